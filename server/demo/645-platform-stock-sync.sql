-- Stock pushes of platform goods matches (库 存 > 库存同步记录, 平台货品管理 > 手工同步):
-- matches of the blocked goods 74001 (SKU 74001, which has a barcode) and of the
-- barcode-less SKU 72001, push records of success and failure for shops 1 and 2. Match
-- 74001 was created 3 days ago and its platform SKU had a successful push 10 days ago
-- (under a match since deleted); 74002 is off the platform ("（已下架）": the push stand-in
-- refuses it) and was created 20 days ago; 74003 is linked to SKU 72001, which has no
-- barcode (the barcode stand-in refuses it). The global settings push every 10 minutes
-- by mode 2, with automatic listing and without zero stock.
--
-- Ids owned here:
--   g_goods_goodslist: 74001
--   g_goods_goodsspec: 74001
--   g_api_specmatch: 74001-74004
--   g_api_synrecord: 74001-74006
--   g_cfg_sys: 74001-74005
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `bMultiSpec`,
  `bFit`, `bBlockUp`, `NewTime`) VALUES
  (74001, 1, 1, 'QV74001', '同步演示毛巾(平台)', 19.9, 0, 0, 1, '2026-12-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`,
  `SpecPriceDetail`, `bBlockUp`, `CreateTime`) VALUES
  (74001, 74001, 'B', '蓝色', '6974001000001', '6974001000018', 19.9, 1, '2026-12-01 09:00:00');

INSERT INTO `g_api_specmatch` (`RecID`, `ShopID`, `NumIID`, `SkuID`, `OuterID`, `Title`, `SkuOuterID`, `PlatBarcode`,
  `SkuName`, `Price`, `GoodsID`, `SpecID`, `bFit`, `bUseCustomerBind`, `bUseCustomerRule`, `SynRuleID`, `SynRuleName`,
  `bAutoSyn`, `WarehouseIDList`, `SynModeID`, `SynPercent`, `MinSynStock`, `bSynEmpty`, `bAutoListing`, `SaveStock`,
  `bForceUpdate`, `LastSynStock`, `LastSynTime`, `LastModifyTime`, `CreateTime`) VALUES
  (74001, 1, 'NUM74001', 'SKU74001', 'PT74001', '纯棉毛巾 新建匹配', 'SK74001', '', '蓝色', 19.90,
   74001, 74001, 0, 0, 1, 0, '', 1, '1,2', 1, 100, 0, 0, 0, 0, 0, 0, NULL, NOW() - INTERVAL 3 DAY,
   NOW() - INTERVAL 3 DAY),
  (74002, 2, 'NUM74002', 'SKU74002', 'PT74002', '纯棉毛巾（已下架）', 'SK74002', '', '蓝色', 19.90,
   74001, 74001, 0, 0, 1, 0, '', 0, '1', 1, 100, 0, 0, 0, 0, 0, 0, NULL, NOW() - INTERVAL 20 DAY,
   NOW() - INTERVAL 20 DAY),
  (74003, 1, 'NUM74003', 'SKU74003', 'PT74003', '纯棉T恤 无条码', 'SK74003', '', '小码', 129.00,
   72001, 72001, 0, 0, 1, 0, '', 1, '1', 1, 100, 0, 0, 0, 0, 0, 0, NULL, NOW() - INTERVAL 20 DAY,
   NOW() - INTERVAL 20 DAY),
  (74004, 2, 'NUM74004', 'SKU74004', 'PT74004', '纯棉毛巾 家居店', 'SK74004', '', '蓝色', 19.90,
   74001, 74001, 0, 0, 1, 0, '', 1, '1,2', 1, 50, 0, 0, 0, 0, 1, 0, NULL, NOW() - INTERVAL 5 DAY,
   NOW() - INTERVAL 5 DAY);

INSERT INTO `g_api_synrecord` (`RecID`, `NumIID`, `ShopID`, `SkuID`, `SpecID`, `Title`, `OuterID`, `SkuName`,
  `SkuOuterID`, `SynStock`, `SynModeID`, `SynPercent`, `bSynSucc`, `SynResult`, `CreateTime`) VALUES
  (74001, 'NUM74001', 1, 'SKU74001', 74001, '纯棉毛巾 旧匹配', 'PT74001', '蓝色', 'SK74001', 12, 1, 100, 1,
   '同步成功', NOW() - INTERVAL 10 DAY),
  (74002, 'NUM74001', 1, 'SKU74001', 74001, '纯棉毛巾 旧匹配', 'PT74001', '蓝色', 'SK74001', 0, 1, 100, 0,
   '平台接口调用超时', NOW() - INTERVAL 12 DAY),
  (74003, 'NUM74002', 2, 'SKU74002', 74001, '纯棉毛巾（已下架）', 'PT74002', '蓝色', 'SK74002', 8, 1, 100, 1,
   '同步成功', NOW() - INTERVAL 25 DAY),
  (74004, 'NUM74002', 2, 'SKU74002', 74001, '纯棉毛巾（已下架）', 'PT74002', '蓝色', 'SK74002', 0, 1, 100, 0,
   '平台商品已下架，无法更新库存', NOW() - INTERVAL 2 DAY),
  (74005, 'NUM74004', 2, 'SKU74004', 74001, '纯棉毛巾 家居店', 'PT74004', '蓝色', 'SK74004', 6, 1, 50, 1,
   '同步成功', NOW() - INTERVAL 1 DAY),
  (74006, 'NUM74003', 1, 'SKU74003', 72001, '纯棉T恤 无条码', 'PT74003', '小码', 'SK74003', 3.5, 2, 100, 1,
   '同步成功', NOW() - INTERVAL 4 DAY);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`) VALUES
  (74001, 'apistock_bAutoSyn', '1'),
  (74002, 'apistock_nSynInterval', '10'),
  (74003, 'apistock_bAutoListing', '1'),
  (74004, 'apistock_bSynEmpty', '0'),
  (74005, 'apistock_nSynModeID', '2');
