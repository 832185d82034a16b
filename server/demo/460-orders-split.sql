-- Order split: 9601 and 9602 await review and share SKUs 1 (6 pieces each) and 4 (3
-- and 2 pieces; 9601's line of 3 carries a discount of 1); 9603 holds SKU 1 only.
-- Schemes 9601 "两件T恤" (SKU 1 × 2, three times) and 9602 "T恤加牛仔裤" (SKU 7 is in
-- none of the orders).
--
-- Ids owned here:
--   g_cfg_tradegoodssplit: 9601-9602
--   g_trade_extend: 9601-9603
--   g_trade_goodslist: 96011-96031
--   g_trade_tradelist: 9601-9603
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`,
  `TradeFlagID`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`, `GoodsTypeCount`,
  `TradeTime`, `PayTime`, `RegTime`, `CustomerRemark`, `Remark`, `LastModifyTime`) VALUES
  (9601, 'QS2026129601', 'TB9601', 1, 1, 1, 1, '李磊', '13896010001', '浙江省', '杭州市', '西湖区', '文一路1号', 2, '1', 1, 1, 0, 389.4, 8, 1, 396.4, 9, 2, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', NOW()),
  (9602, 'QS2026129602', 'TB9602', 1, 1, 1, 2, '张涛', '13896010002', '浙江省', '杭州市', '滨江区', '江南大道2号', 2, '1', 1, 1, 0, 479.2, 0, 0, 479.2, 8, 2, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', NOW()),
  (9603, 'QS2026129603', 'TB9603', 1, 1, 1, 3, '刘强', '13896010003', '浙江省', '宁波市', '江北区', '人民路3号', 2, '1', 1, 1, 0, 119.8, 0, 0, 119.8, 2, 1, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', NOW());
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `PlatGoodsName`, `PlatSpecName`, `Remark`) VALUES
  (96011, 9601, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 6, 59.9, 0, '平台纯棉T恤', '平台小码', '加急'),
  (96012, 9601, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 3, 10, 1, '平台连帽卫衣', '平台小码', ''),
  (96021, 9602, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 6, 59.9, 0, '平台纯棉T恤', '平台小码', ''),
  (96022, 9602, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, 0, '平台连帽卫衣', '平台小码', ''),
  (96031, 9603, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 59.9, 0, '平台纯棉T恤', '平台小码', '');
INSERT INTO `g_trade_extend` (`TradeID`, `PayAccount`) VALUES
  (9601, 'buyer9601@pay'), (9602, ''), (9603, '');
INSERT INTO `g_cfg_tradegoodssplit` (`SplitID`, `SplitName`, `SplitCount`, `OperatorID`) VALUES
  (9601, '两件T恤', 3, 1),
  (9602, 'T恤加牛仔裤', 0, 1);
INSERT INTO `g_cfg_tradegoodssplitdetail` (`SplitID`, `SpecID`, `Num`) VALUES
  (9601, 1, 2),
  (9602, 1, 1),
  (9602, 7, 1);
