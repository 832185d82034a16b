-- Review desk searches, filter panel and automatic review: orders 6761-6765 awaiting
-- review. Nicknames with a quote (6761), "_" (6762) and "%" (6763); addresses with
-- blanks; platform payments for TB6761 (its buyer is a known customer) and TB6764
-- (a buyer unknown here). Flag 6761 "自动审核" marks 6761, 6762 and 6765: the sample
-- rules of server/demo/README.md (that flag, no customer remark, no village address)
-- pick 6761 and 6765; 6762 has a customer remark, 6763 a village address.
--
-- Ids owned here:
--   g_customer_customerlist: 6761-6763
--   g_trade_tradelist: 6761-6765
--   g_cfg_recordflag: 6761
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_recordflag` (`FlagID`, `FlagName`, `BgColor`, `FlagType`) VALUES
  (6761, '自动审核', '#66FF99', 2);
INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`, `TradeCount`) VALUES
  (6761, '欧布莱恩', 'O''Brien', '13867610001', '浙江省', '杭州市', '西湖区', '浙江省 杭州市 中山 路1号', '2025-06-01 10:00:00', 4),
  (6762, '林下划', 'lin_xia', '13867610002', '浙江省', '杭州市', '滨江区', '江南大道2号', '2025-06-02 10:00:00', 1),
  (6763, '满百', '满100%好评', '13867610003', '广东省', '广州市', '天河区', '石牌村3号', '2025-06-03 10:00:00', 2);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`,
  `TradeFlagID`, `RemarkFlag`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`,
  `GoodsTypeCount`, `EstimateWeight`, `bInvoice`, `TradeTime`, `PayTime`, `RegTime`, `CustomerRemark`, `Remark`,
  `LastModifyTime`) VALUES
  (6761, 'SH2026126761', 'TB6761', 1, 1, 1, 6761, '欧布莱恩', '13867610001', '浙江省', '杭州市', '西湖区', '浙江省 杭州市 中山 路1号', 2, '1', 1, 1, 6761, 0, 59.9, 0, 0, 59.9, 1, 1, 0.5, 0, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW(), '', '', NOW()),
  (6762, 'SH2026126762', 'TB6762', 1, 1, 1, 6762, '林下划', '13867610002', '浙江省', '杭州市', '滨江区', '江南大道2号', 2, '1', 1, 1, 6761, 1, 59.9, 0, 0, 59.9, 1, 1, 0.5, 0, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW(), '送人的，别放发票', '', NOW()),
  (6763, 'SH2026126763', 'TB6763', 2, 1, 1, 6763, '满百', '13867610003', '广东省', '广州市', '天河区', '石牌村3号', 2, '1', 1, 4, 0, 0, 129, 0, 10, 119, 1, 1, 0.9, 1, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW(), '', '客服：O''Brien 说\\不急', NOW()),
  (6764, 'SH2026126764', 'TB6764', 2, 1, 1, 0, '周 晓 梅', '13867610004', '浙江省', '宁波市', '江北区', '浙江省宁波市 江北区 人民路4号', 2, '1', 1, 1, 0, 0, 59.9, 0, 0, 59.9, 1, 1, 0.5, 0, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 4 DAY, NOW(), '', '', NOW()),
  (6765, 'SH2026126765', 'TB6765-1', 1, 1, 1, 6761, '欧布莱恩', '13867610001', '浙江省', '杭州市', '西湖区', '文三路5号', 2, '1', 1, 1, 6761, 0, 59.9, 0, 0, 59.9, 1, 1, 0.5, 0, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', NOW());
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (6761, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (6762, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (6763, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 129, '平台连帽卫衣', '平台小码'),
  (6764, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (6765, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码');
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `NickName`, `TotalMoney`, `PayTime`) VALUES
  ('QVPAY6761', 1, 6761, 'TB6761', 'O''Brien', 59.90, NOW() - INTERVAL 2 DAY),
  ('QVPAY6764', 2, 6764, 'TB6764', '宁波买家', 59.90, NOW() - INTERVAL 4 DAY);
-- Logistics matching rules of SP_REFRESH_LOGISTICS: shop 2's orders go by company 2.
INSERT INTO `g_cfg_logisticmatch` (`ShopID`, `Province`, `LogisticID`, `Priority`) VALUES
  (2, '', 2, 1);
