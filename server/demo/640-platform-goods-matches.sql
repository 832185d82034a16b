-- Platform goods matches of shops 1 and 2 (库 存 > 平台货品管理) and three stock-sync rules of
-- different priority: single SKUs, a pack, unmatched SKUs, a forced binding, own settings,
-- forced pushes, matches created today, yesterday and 20 days ago. The matched goods are
-- goods of their own, blocked (away from the goods lists and their counts): 72001-72006
-- with SKUs 72001-72008 and the pack 72007 (SKU 72009: one SKU 72001, two SKU 72003).
-- Before the rules are applied the matches carry stale rule names; applying them gives
-- 72001, 72002, 72006 and 72011 the rule 72002 (shop 1, class 1, priority 5), 72007 the
-- rule 72003 (shop 2, brand 2, priority 3), 72008 the rule 72001 (all shops, priority 1)
-- and the unmatched 72003 and 72009 none; the forced bindings 72004 and 72010 and the own
-- settings of 72005 stay as they are.
--
-- Ids owned here:
--   g_goods_goodslist: 72001-72007
--   g_goods_goodsspec: 72001-72009
--   g_goods_fitdetail: 72001-72002
--   g_stock_synrule: 72001-72003
--   g_api_specmatch: 72001-72011
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `bMultiSpec`,
  `bFit`, `bBlockUp`, `NewTime`) VALUES
  (72001, 1, 1, 'QV72001', '纯棉T恤(平台)', 129, 1, 0, 1, '2026-12-01 09:00:00'),
  (72002, 1, 1, 'QV72002', '连帽卫衣(平台)', 59.9, 1, 0, 1, '2026-12-01 09:00:00'),
  (72003, 1, 1, 'QV72003', '牛仔裤(平台)', 59.9, 0, 0, 1, '2026-12-01 09:00:00'),
  (72004, 2, 2, 'QV72004', '记忆棉枕头(平台)', 89.9, 0, 0, 1, '2026-12-01 09:00:00'),
  (72005, 3, 3, 'QV72005', '快充数据线(平台)', 89.9, 0, 0, 1, '2026-12-01 09:00:00'),
  (72006, 2, 2, 'QV72006', '四件套床品(平台)', 129, 0, 0, 1, '2026-12-01 09:00:00'),
  (72007, 1, 1, 'QV72007', 'T恤卫衣套装(平台)', 199, 0, 1, 1, '2026-12-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `SpecPriceDetail`,
  `bBlockUp`, `CreateTime`) VALUES
  (72001, 72001, 'S', '小码', '6972001000001', 129, 1, '2026-12-01 09:00:00'),
  (72002, 72001, 'M', '中码', '6972001000002', 129, 1, '2026-12-01 09:00:00'),
  (72003, 72002, 'S', '小码', '6972002000003', 59.9, 1, '2026-12-01 09:00:00'),
  (72004, 72002, 'L', '大码', '6972002000004', 59.9, 1, '2026-12-01 09:00:00'),
  (72005, 72003, 'L', '大码', '6972003000005', 59.9, 1, '2026-12-01 09:00:00'),
  (72006, 72004, 'W', '白色', '6972004000006', 89.9, 1, '2026-12-01 09:00:00'),
  (72007, 72005, 'WH', '白色', '6972005000007', 89.9, 1, '2026-12-01 09:00:00'),
  (72008, 72006, 'G', '灰色', '6972006000008', 129, 1, '2026-12-01 09:00:00'),
  (72009, 72007, 'FIT', '标准套装', '6972007000009', 199, 1, '2026-12-01 09:00:00');

INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (72001, 72007, 72001, 1, 99),
  (72002, 72007, 72003, 2, 50);

INSERT INTO `g_stock_synrule` (`RecID`, `SynRuleName`, `ShopID`, `ClassID`, `BrandID`, `bAutoSyn`, `WarehouseIDList`,
  `SynModeID`, `SynPercent`, `MinSynStock`, `bSynEmpty`, `bAutoListing`, `Priority`, `SaveStock`) VALUES
  (72001, '全店基础策略', '0', 0, 0, 1, '1,2', 1, 100, 0, 1, 0, 1, 0),
  (72002, '旗舰店服装策略', '1', 1, 0, 1, '1', 2, 80, 0, 0, 1, 5, 2),
  (72003, '家居店品牌策略', '2', 0, 2, 1, '2', 4, 90, 1, 0, 0, 3, 0);

INSERT INTO `g_api_specmatch` (`RecID`, `ShopID`, `NumIID`, `SkuID`, `OuterID`, `Title`, `SkuOuterID`, `PlatBarcode`,
  `SkuName`, `Price`, `GoodsID`, `SpecID`, `bFit`, `bUseCustomerBind`, `bUseCustomerRule`, `SynRuleID`, `SynRuleName`,
  `bAutoSyn`, `WarehouseIDList`, `SynModeID`, `SynPercent`, `MinSynStock`, `bSynEmpty`, `bAutoListing`, `SaveStock`,
  `bForceUpdate`, `LastSynStock`, `LastSynTime`, `LastModifyTime`, `CreateTime`) VALUES
  (72001, 1, 'NUM72001', 'SKU72001', 'PT72001', '雀洛纯棉T恤 夏季款', '6972001000001', '6972001000001', '小码', 129.00,
   72001, 72001, 0, 0, 0, 72001, '全店基础策略', 1, '1,2', 1, 100, 0, 1, 0, 0, 0, 8, '2026-12-01 10:00:00',
   '2026-12-01 09:00:00', NOW()),
  (72002, 1, 'NUM72002', 'SKU72002', 'PT72002', '联名款 a_b% 限量卫衣', 'SK72002', '6972002000003', '小码', 59.90,
   72002, 72003, 0, 0, 0, 0, '', 1, '1', 1, 100, 0, 0, 0, 0, 0, 0, NULL, '2026-12-01 09:00:00', NOW()),
  (72003, 1, 'NUM72003', 'SKU72003', 'PT72003', '联名款 axbz 常规卫衣', 'SK72003', 'PB72003', '均码', 49.90,
   0, 0, 0, 0, 0, 72001, '全店基础策略', 0, '', 1, 100, 0, 0, 0, 0, 0, 0, NULL, '2026-12-01 09:00:00', NOW()),
  (72004, 1, 'NUM72004', 'SKU72004', 'PT72004', '纯棉T恤 中码 手工绑定', 'SK72004', 'PB72004', '中码', 129.00,
   72001, 72002, 0, 1, 0, 0, '', 1, '1', 1, 100, 0, 0, 0, 0, 0, 5, '2026-12-02 10:00:00', '2026-12-02 09:00:00',
   DATE_SUB(NOW(), INTERVAL 1 DAY)),
  (72005, 1, 'NUM72005', 'SKU72005', 'PT72005', '牛仔裤 自定义同步', '6972003000005', '6972003000005', '大码', 59.90,
   72003, 72005, 0, 0, 1, 0, '', 1, '1', 3, 50, 0, 1, 1, 1, 0, 0, NULL, '2026-12-02 09:00:00', DATE_SUB(NOW(), INTERVAL 1 DAY)),
  (72006, 1, 'NUM72006', 'SKU72006', 'PT72006', 'T恤卫衣套装 组合', '', '6972007000009', '标准套装', 199.00,
   72007, 72009, 1, 0, 0, 72001, '全店基础策略', 1, '1,2', 1, 100, 0, 1, 0, 0, 1, 3, '2026-11-20 10:00:00',
   '2026-11-20 09:00:00', DATE_SUB(NOW(), INTERVAL 20 DAY)),
  (72007, 2, 'NUM72007', 'SKU72007', 'PT72007', '记忆棉枕头 家居', 'SK72007', '6972004000006', '张小三同款', 89.90,
   72004, 72006, 0, 0, 0, 0, '', 0, '2', 1, 100, 0, 0, 0, 0, 0, 0, NULL, '2026-12-01 09:00:00', DATE_SUB(NOW(), INTERVAL 1 DAY)),
  (72008, 2, 'NUM72008', 'SKU72008', 'O''Brien', '快充数据线 O''Brien 联名', 'SK72008', '6972005000007', '白色', 89.90,
   72005, 72007, 0, 0, 0, 72003, '家居店品牌策略', 1, '2', 4, 90, 1, 0, 0, 0, 1, 2, '2026-12-03 10:00:00',
   '2026-12-03 09:00:00', NOW()),
  (72009, 2, 'NUM72009', 'SKU72009', 'PT72009', '未匹配的平台货品', '', 'PB72009', '默认', 19.90,
   0, 0, 0, 0, 0, 0, '', 0, '', 1, 100, 0, 0, 0, 0, 0, 0, NULL, '2026-11-20 09:00:00', DATE_SUB(NOW(), INTERVAL 20 DAY)),
  (72010, 2, 'NUM72010', 'SKU72010', 'PT72010', '四件套床品 不同步', '', 'PB72010', '灰色', 129.00,
   72006, 72008, 0, 1, 0, 0, '', 0, '2', 1, 100, 0, 0, 0, 0, 0, 0, NULL, '2026-12-01 09:00:00', NOW()),
  (72011, 1, 'NUM72011', 'SKU72011', 'PT72011', '连帽卫衣 大码', 'SK72011', '6972002000004', '大码', 59.90,
   72002, 72004, 0, 0, 0, 72003, '家居店品牌策略', 1, '2', 1, 100, 0, 0, 0, 0, 0, 0, NULL, '2026-12-01 09:00:00', NOW());
