-- Print centre: waybill numbers, courier import, SF parent-child waybills, station
-- data, extra parcels, weighing and wait marks (orders 9401-9411, all waiting for
-- shipment). 9401-9403 travel under one SF master number; shop 9401 is an LBP shop
-- (ShopType 3, SubType 2) whose order 9404 has its station data and 9405 not; 9406
-- has one printed and one unprinted extra parcel; 9407 and 9408 carry wait marks;
-- 9409-9411 are the targets of server/demo-imports/trade_logistic*.csv (9411 frozen).
--
-- Ids owned here:
--   g_cfg_shoplist: 9401
--   g_trade_extend: 9404-9408
--   g_trade_moreorder: 9401-9402
--   g_trade_tradelist: 9401-9411
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_import_type', '0', '导入物流单号按订单编号匹配'),
  ('import_competitorid', '0', '导入表头使用本系统格式');
INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `SubType`, `OrderPos`, `bBlockUp`, `PlatformAccount`, `Tel`, `Adr`, `Website`) VALUES
  (9401, '雀洛京东LBP店', 3, 2, 9401, 0, 'quorv_jd_lbp', '0571-88889401', '浙江省杭州市余杭区文一西路9401号', 'https://shop9401.example.com');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `ChkTime`, `PostID`, `bFreezed`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (9401, 'QVW202609401', 'TB9401', 1, 1, 6701, 1, '周敏', '13900009401', '浙江省', '杭州市', '西湖区', '文三路9401号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, 'SFM0000009401', 0, 1, 1),
  (9402, 'QVW202609402', 'TB9402', 1, 1, 6701, 1, '周敏', '13900009401', '浙江省', '杭州市', '西湖区', '文三路9401号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, 'SFC0000009402', 0, 1, 1),
  (9403, 'QVW202609403', 'TB9403', 1, 1, 6701, 1, '周敏', '13900009401', '浙江省', '杭州市', '西湖区', '文三路9401号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, 'SFC0000009403', 0, 1, 1),
  (9404, 'QVW202609404', 'JD9404', 9401, 1, 2, 2, '吴昊', '13900009404', '江苏省', '南京市', '鼓楼区', '中山路9404号', 5, 129, 129, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, 'ZT9404', 0, 1, 1),
  (9405, 'QVW202609405', 'JD9405', 9401, 1, 2, 2, '吴昊', '13900009404', '江苏省', '南京市', '鼓楼区', '中山路9404号', 5, 129, 129, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, 'ZT9405', 0, 1, 1),
  (9406, 'QVW202609406', 'TB9406', 1, 1, 2, 3, '郑洁', '13900009406', '上海市', '上海市', '徐汇区', '漕溪路9406号', 5, 259.8, 259.8, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, 'ZT9406', 0, 2, 1),
  (9407, 'QVW202609407', 'TB9407', 1, 1, 2, 3, '郑洁', '13900009406', '上海市', '上海市', '徐汇区', '漕溪路9406号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, '', 0, 1, 1),
  (9408, 'QVW202609408', 'TB9408', 2, 1, 2, 3, '郑洁', '13900009406', '上海市', '上海市', '徐汇区', '漕溪路9406号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, '', 0, 1, 1),
  (9409, 'QVW202609409', 'TB9409', 1, 1, 0, 1, '钱峰', '13900009409', '广东省', '深圳市', '南山区', '科技园9409号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, '', 0, 1, 1),
  (9410, 'QVW202609410', 'TB9410', 1, 1, 0, 1, '钱峰', '13900009409', '广东省', '深圳市', '南山区', '科技园9409号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, '', 0, 1, 1),
  (9411, 'QVW202609411', 'TB9411', 1, 1, 0, 1, '钱峰', '13900009409', '广东省', '深圳市', '南山区', '科技园9409号', 5, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, '', 1, 1, 1);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (9401, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (9402, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (9403, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (9404, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 129, '平台连帽卫衣', '平台小码'),
  (9405, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 129, '平台连帽卫衣', '平台小码'),
  (9406, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 129.9, '平台连帽卫衣', '平台小码'),
  (9407, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (9408, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (9409, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (9410, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码'),
  (9411, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉 T恤', '平台小码');
INSERT INTO `g_logistic_print` (`LogisticID`, `MasterPostID`, `TradeID`) VALUES
  (6701, 'SFM0000009401', 9401),
  (6701, 'SFM0000009401', 9402),
  (6701, 'SFM0000009401', 9403);
INSERT INTO `g_trade_extend` (`TradeID`, `LbpDataLoaded`, `LbpCky2Name`, `LbpPartner`, `exc2`) VALUES
  (9404, '1', '南京中转仓', '京东物流鼓楼站', '0'),
  (9405, '0', '', '', '0'),
  (9407, '', '', '', '1'),
  (9408, '', '', '', '1');
INSERT INTO `g_trade_moreorder` (`RecID`, `TradeID`, `LogisticID`, `PostID`, `bPrint`, `CreateTime`) VALUES
  (9401, 9406, 3, 'YT9406001', 1, NOW() - INTERVAL 1 DAY),
  (9402, 9406, 2, '', 0, NOW() - INTERVAL 1 HOUR);
