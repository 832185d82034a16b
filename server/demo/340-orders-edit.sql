-- Order edit (修改订单 of the pre-order list): pre-orders 8001-8006, none awaiting
-- review so the review desk's pages stay as they were. 8001 a manual order, 8002 in the self-pickup warehouse 8001 (type 8:
-- postage and received total editable), 8003 cash on delivery, 8004 split and 8005
-- merged (京邦达 refused for both). Company 8001 is 京邦达 ("JBD") with a district alias for
-- 西湖区; the six settings of the window; every order carries LastModifyTime.
--
-- Ids owned here:
--   g_cfg_logisticlist: 8001
--   g_cfg_warehouselist: 8001
--   g_trade_tradelist: 8001-8006
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (8001, '门店自提仓', 8, 0, 0);
INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (8001, '京邦达', 'JBD', 'JBD', 0, 0, 0, '');
INSERT INTO `g_cfg_districtalias` (`LogisticID`, `Province`, `City`, `District`, `DistrictAlias`) VALUES
  (8001, '浙江省', '杭州市', '西湖区', '西湖区(京邦达)');
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_check_bmodify_sellcount', '1', '审单修改数量需要权限'),
  ('trade_check_bmodify_user_group', '0,1', '可修改数量的权限组'),
  ('trade_infomodify_batchgoods', '1', '修改订单可多选货品'),
  ('trade_bModifySellPriceAndDiscount', '1', '修改订单可改单价折扣'),
  ('trade_Change_GoodsSpec_ADD_1', '1', '添加货品不覆盖原数量')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`, `bSplit`,
  `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`, `GoodsTypeCount`, `TradeTime`,
  `PayTime`, `RegTime`, `Remark`, `LastModifyTime`) VALUES
  (8001, 'SH2026128001', '', 1, 1, 1, 1, '陈娟', '13810038001', '浙江省', '杭州市', '西湖区', '文三路80号', 1, '2', 1, 3, 0, 188.8, 10, 0, 198.8, 2, 2, NOW() - INTERVAL 1 HOUR, NOW() - INTERVAL 1 HOUR, NOW(), '手工单', NOW() - INTERVAL 1 HOUR),
  (8002, 'SH2026128002', 'TB8002', 1, 8001, 1, 2, '黄静', '13810038002', '浙江省', '杭州市', '西湖区', '文二路2号', 1, '1', 1, 1, 0, 59.9, 8, 0, 67.9, 1, 1, NOW() - INTERVAL 2 HOUR, NOW() - INTERVAL 2 HOUR, NOW(), '', NOW() - INTERVAL 2 HOUR),
  (8003, 'SH2026128003', 'TB8003', 2, 1, 1, 3, '徐勇', '13810038003', '广东省', '广州市', '天河区', '体育路3号', 1, '1', 1, 4, 0, 129, 0, 0, 129, 1, 1, NOW() - INTERVAL 3 HOUR, NOW() - INTERVAL 3 HOUR, NOW(), '', NOW() - INTERVAL 3 HOUR),
  (8004, 'SH2026128004', 'TB8004', 1, 1, 1, 4, '朱芳', '13810038004', '浙江省', '杭州市', '西湖区', '古墩路4号', 1, '1', 1, 1, 1, 59.9, 0, 0, 59.9, 1, 1, NOW() - INTERVAL 4 HOUR, NOW() - INTERVAL 4 HOUR, NOW(), '', NOW() - INTERVAL 4 HOUR),
  (8005, 'SH2026128005', 'TB8005A,TB8005B', 1, 1, 1, 5, '何磊', '13810038005', '浙江省', '杭州市', '西湖区', '天目山路5号', 1, '1', 1, 1, 0, 119.8, 0, 0, 119.8, 2, 1, NOW() - INTERVAL 5 HOUR, NOW() - INTERVAL 5 HOUR, NOW(), '', NOW() - INTERVAL 5 HOUR),
  (8006, 'SH2026128006', 'TB8006', 1, 1, 1, 6, '罗娟', '13810038006', '浙江省', '杭州市', '西湖区', '教工路6号', 1, '1', 1, 1, 0, 129, 0, 0, 129, 1, 1, NOW() - INTERVAL 6 HOUR, NOW() - INTERVAL 6 HOUR, NOW(), '', NOW() - INTERVAL 6 HOUR);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`) VALUES
  (8001, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, 0),
  (8001, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, 0),
  (8002, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, 0),
  (8003, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, 0),
  (8004, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, 0),
  (8005, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, 0),
  (8006, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, 0);
-- Orders loaded without a change time get one (the edit's version check compares it).
UPDATE `g_trade_tradelist` SET `LastModifyTime` = NOW() WHERE `LastModifyTime` IS NULL;
