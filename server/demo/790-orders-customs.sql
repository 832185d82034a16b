-- Customs orders (订单 > 跨境电商 > 跨境订单管理): the cross-border warehouse 83001
-- 跨境演示宁波保税仓 (kind 8, customs code 3302960002) beside 82001 of the filings, the
-- cross-border shops 83001 (淘宝, site 1) and 83002 (天猫, site 2), the buyer 83001
-- O'Brien (orders 83006 and 83018), and 30 status-10 orders 83001-83030 in the two warehouses, cycling through
-- the customs states 0..10 (83001 state 0, 83002 state 1, ... 83011 state 10, and on):
-- bound to the consumers 82001 (淘宝, customer 1) or 82003 (天猫, customer 2) or to none,
-- without customer 83004, 83015 and 83026; payment numbers "ZF<id>" on every third;
-- cash on delivery 83007 and 83020; an invoice on 83005. Goods lines of SKU 2 in 82001
-- have a filing (82004 of the filings' demo); SKU 1 lines in 83001 and SKU 4 lines
-- (83007, 83014, 83021, 83028 and the second line of 83011) have none. Notes on 83002, a service
-- case on 83003, platform orders KJ83001-KJ83003 of the buyer tb_kj_buyer01.
-- Try: state 9 is 83010, 83021; tick both, right-click > 重新推送: both go to 订单待推送.
--
-- Ids owned here:
--   g_cfg_warehouselist: 83001
--   g_cfg_shoplist: 83001-83002
--   g_customer_customerlist: 83001
--   g_trade_tradelist: 83001-83030
--   g_trade_goodslist: 83001-83030, 83111
--   g_trade_log: 83001-83002
--   g_services_caselist: 83001
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`, `OuterID`) VALUES
  (83001, '跨境演示宁波保税仓', 8, 0, 0, '3302960002');
INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `OrderPos`, `bBlockUp`, `OrderFrom`) VALUES
  (83001, '跨境演示淘宝店', 1, 83001, 0, 1),
  (83002, '跨境演示天猫店', 2, 83002, 0, 2);
INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`) VALUES
  (83001, 'O''Brien', 'O''Brien', '13912830001', '浙江省', '宁波市', '北仑区', '保税路6号', NOW());
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `bInvoice`, `InvoiceTitle`, `bOperating`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `ChargeID`, `TradeTime`, `PayTime`, `RegTime`, `ChkTime`, `LastModifyTime`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`, `OuterTradeStatus`, `OuterTradeNO`, `OuterTradeNO2`, `CheckMsg`, `ChkOperatorID`, `TradeFlagID`) VALUES
  (83001, 'QVH202683001', 'KJ83001', 83001, 82001, 1, 1, '跨境演示', '13912830000', '浙江省', '宁波市', '北仑区', '保税路1号', 10, 1, 1, 0, '', 82001, 198, 3, 0, 201, 'ZF83001', DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 HOUR), DATE_SUB(NOW(), INTERVAL 0 DAY), '', '', '', 2, 1, 0, '', '', '', 1, 0),
  (83002, 'QVH202683002', 'KJ83002', 83001, 83001, 1, 1, '跨境演示', '13912830001', '浙江省', '宁波市', '北仑区', '保税路2号', 10, 1, 1, 0, '', 0, 100, 0, 0, 100, '', DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 HOUR), DATE_SUB(NOW(), INTERVAL 1 DAY), '', '', '', 1, 1, 1, '', '', '身份证号与姓名不符', 1, 0),
  (83003, 'QVH202683003', 'KJ83003', 83002, 82001, 1, 2, '跨境演示', '13912830002', '浙江省', '宁波市', '北仑区', '保税路3号', 10, 1, 1, 0, '', 82003, 101, 3, 0, 104, '', DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 HOUR), DATE_SUB(NOW(), INTERVAL 2 DAY), '请尽快清关', '', '', 1, 1, 2, 'HG83003', '', '', 1, 0),
  (83004, 'QVH202683004', 'KJ83004', 83001, 83001, 1, 0, '跨境演示', '13912830003', '浙江省', '宁波市', '北仑区', '保税路4号', 10, 1, 1, 0, '', 0, 102, 0, 0, 102, 'ZF83004', DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 HOUR), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '海关退单待处理', '', 1, 1, 3, 'HG83004', '', '订单报文校验失败', 1, 0),
  (83005, 'QVH202683005', 'KJ83005', 83001, 82001, 1, 1, '跨境演示', '13912830004', '浙江省', '宁波市', '北仑区', '保税路5号', 10, 1, 1, 1, '宁波演示贸易有限公司', 82001, 103, 3, 0, 106, '', DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 HOUR), DATE_SUB(NOW(), INTERVAL 4 DAY), '', '', '', 1, 1, 4, 'HG83005', '', '', 1, 0),
  (83006, 'QVH202683006', 'KJ83006', 83002, 83001, 1, 83001, 'O''Brien', '13912830005', '浙江省', '宁波市', '北仑区', '保税路6号', 10, 1, 1, 0, '', 0, 208, 0, 0, 208, '', DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 HOUR), DATE_SUB(NOW(), INTERVAL 5 DAY), '', '', '', 2, 1, 5, 'HG83006', '', '支付单号不存在', 1, 0),
  (83007, 'QVH202683007', 'KJ83007', 83001, 82001, 1, 1, '跨境演示', '13912830006', '浙江省', '宁波市', '北仑区', '保税路7号', 10, 1, 4, 0, '', 82001, 105, 3, 0, 108, 'ZF83007', DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 HOUR), DATE_SUB(NOW(), INTERVAL 6 DAY), '', '', '', 1, 1, 6, 'HG83007', '', '', 1, 0),
  (83008, 'QVH202683008', 'KJ83008', 83001, 83001, 1, 1, '跨境演示', '13912830007', '浙江省', '宁波市', '北仑区', '保税路8号', 10, 1, 1, 0, '', 82001, 106, 0, 0, 106, '', DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 HOUR), DATE_SUB(NOW(), INTERVAL 7 DAY), '', '', '', 1, 1, 7, 'HG83008', '', '运单号重复', 1, 0),
  (83009, 'QVH202683009', 'KJ83009', 83002, 82001, 1, 2, '跨境演示', '13912830008', '浙江省', '宁波市', '北仑区', '保税路9号', 10, 1, 1, 0, '', 82003, 107, 3, 0, 110, '', DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 HOUR), DATE_SUB(NOW(), INTERVAL 8 DAY), '', '', '保税发货', 1, 1, 8, 'HG83009', '', '申报单已放行', 1, 0),
  (83010, 'QVH202683010', 'KJ83010', 83001, 83001, 1, 1, '跨境演示', '13912830009', '浙江省', '宁波市', '北仑区', '保税路10号', 10, 1, 1, 0, '', 0, 108, 0, 0, 108, 'ZF83010', DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 HOUR), DATE_SUB(NOW(), INTERVAL 9 DAY), '', '海关退单待处理', '', 1, 1, 9, 'HG83010', '', '预校验失败:商品备案价格不符', 1, 0),
  (83011, 'QVH202683011', 'KJ83011', 83001, 82001, 1, 1, '跨境演示', '13912830010', '浙江省', '宁波市', '北仑区', '保税路11号', 10, 1, 1, 0, '', 82001, 218, 3, 0, 221, '', DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 HOUR), DATE_SUB(NOW(), INTERVAL 10 DAY), '', '', '', 2, 1, 10, 'HG83011', '', '', 1, 0),
  (83012, 'QVH202683012', 'KJ83012', 83002, 83001, 1, 2, '跨境演示', '13912830011', '浙江省', '宁波市', '北仑区', '保税路12号', 10, 1, 1, 0, '', 82003, 110, 0, 0, 110, '', DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 HOUR), DATE_SUB(NOW(), INTERVAL 11 DAY), '', '', '', 1, 1, 0, '', '', '', 1, 0),
  (83013, 'QVH202683013', 'KJ83013', 83001, 82001, 1, 1, '跨境演示', '13912830012', '浙江省', '宁波市', '北仑区', '保税路13号', 10, 1, 1, 0, '', 82001, 111, 3, 0, 114, 'ZF83013', DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 HOUR), DATE_SUB(NOW(), INTERVAL 12 DAY), '', '', '', 1, 1, 1, '', '', '身份证号与姓名不符', 1, 0),
  (83014, 'QVH202683014', 'KJ83014', 83001, 83001, 1, 1, '跨境演示', '13912830013', '浙江省', '宁波市', '北仑区', '保税路14号', 10, 1, 1, 0, '', 0, 112, 0, 0, 112, '', DATE_SUB(NOW(), INTERVAL 13 DAY), DATE_SUB(NOW(), INTERVAL 13 DAY), DATE_SUB(NOW(), INTERVAL 13 DAY), DATE_SUB(NOW(), INTERVAL 13 HOUR), DATE_SUB(NOW(), INTERVAL 13 DAY), '请尽快清关', '', '', 1, 1, 2, 'HG83014', '', '', 1, 0),
  (83015, 'QVH202683015', 'KJ83015', 83002, 82001, 1, 0, '跨境演示', '13912830014', '浙江省', '宁波市', '北仑区', '保税路15号', 10, 1, 1, 0, '', 0, 113, 3, 0, 116, '', DATE_SUB(NOW(), INTERVAL 14 DAY), DATE_SUB(NOW(), INTERVAL 14 DAY), DATE_SUB(NOW(), INTERVAL 14 DAY), DATE_SUB(NOW(), INTERVAL 14 HOUR), DATE_SUB(NOW(), INTERVAL 14 DAY), '', '海关退单待处理', '', 1, 1, 3, 'HG83015', '', '订单报文校验失败', 1, 0),
  (83016, 'QVH202683016', 'KJ83016', 83001, 83001, 1, 1, '跨境演示', '13912830015', '浙江省', '宁波市', '北仑区', '保税路16号', 10, 1, 1, 0, '', 82001, 228, 0, 0, 228, 'ZF83016', DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 HOUR), DATE_SUB(NOW(), INTERVAL 15 DAY), '', '', '', 2, 1, 4, 'HG83016', '', '', 1, 0),
  (83017, 'QVH202683017', 'KJ83017', 83001, 82001, 1, 1, '跨境演示', '13912830016', '浙江省', '宁波市', '北仑区', '保税路17号', 10, 1, 1, 0, '', 82001, 115, 3, 0, 118, '', DATE_SUB(NOW(), INTERVAL 16 DAY), DATE_SUB(NOW(), INTERVAL 16 DAY), DATE_SUB(NOW(), INTERVAL 16 DAY), DATE_SUB(NOW(), INTERVAL 16 HOUR), DATE_SUB(NOW(), INTERVAL 16 DAY), '', '', '', 1, 1, 5, 'HG83017', '', '支付单号不存在', 1, 0),
  (83018, 'QVH202683018', 'KJ83018', 83002, 83001, 1, 83001, 'O''Brien', '13912830017', '浙江省', '宁波市', '北仑区', '保税路18号', 10, 1, 1, 0, '', 0, 116, 0, 0, 116, '', DATE_SUB(NOW(), INTERVAL 17 DAY), DATE_SUB(NOW(), INTERVAL 17 DAY), DATE_SUB(NOW(), INTERVAL 17 DAY), DATE_SUB(NOW(), INTERVAL 17 HOUR), DATE_SUB(NOW(), INTERVAL 17 DAY), '', '', '', 1, 1, 6, 'HG83018', '', '', 1, 0),
  (83019, 'QVH202683019', 'KJ83019', 83001, 82001, 1, 1, '跨境演示', '13912830018', '浙江省', '宁波市', '北仑区', '保税路19号', 10, 1, 1, 0, '', 82001, 117, 3, 0, 120, 'ZF83019', DATE_SUB(NOW(), INTERVAL 18 DAY), DATE_SUB(NOW(), INTERVAL 18 DAY), DATE_SUB(NOW(), INTERVAL 18 DAY), DATE_SUB(NOW(), INTERVAL 18 HOUR), DATE_SUB(NOW(), INTERVAL 18 DAY), '', '', '', 1, 1, 7, 'HG83019', '', '运单号重复', 1, 0),
  (83020, 'QVH202683020', 'KJ83020', 83001, 83001, 1, 1, '跨境演示', '13912830019', '浙江省', '宁波市', '北仑区', '保税路20号', 10, 1, 4, 0, '', 82001, 118, 0, 0, 118, '', DATE_SUB(NOW(), INTERVAL 19 DAY), DATE_SUB(NOW(), INTERVAL 19 DAY), DATE_SUB(NOW(), INTERVAL 19 DAY), DATE_SUB(NOW(), INTERVAL 19 HOUR), DATE_SUB(NOW(), INTERVAL 19 DAY), '', '', '', 1, 1, 8, 'HG83020', '', '申报单已放行', 1, 0),
  (83021, 'QVH202683021', 'KJ83021', 83002, 82001, 1, 2, '跨境演示', '13912830020', '浙江省', '宁波市', '北仑区', '保税路21号', 10, 1, 1, 0, '', 82003, 238, 3, 0, 241, '', DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 HOUR), DATE_SUB(NOW(), INTERVAL 20 DAY), '', '海关退单待处理', '', 2, 1, 9, 'HG83021', '', '预校验失败:商品备案价格不符', 1, 0),
  (83022, 'QVH202683022', 'KJ83022', 83001, 83001, 1, 1, '跨境演示', '13912830021', '浙江省', '宁波市', '北仑区', '保税路22号', 10, 1, 1, 0, '', 0, 120, 0, 0, 120, 'ZF83022', DATE_SUB(NOW(), INTERVAL 21 DAY), DATE_SUB(NOW(), INTERVAL 21 DAY), DATE_SUB(NOW(), INTERVAL 21 DAY), DATE_SUB(NOW(), INTERVAL 21 HOUR), DATE_SUB(NOW(), INTERVAL 21 DAY), '', '', '', 1, 1, 10, 'HG83022', '', '', 1, 0),
  (83023, 'QVH202683023', 'KJ83023', 83001, 82001, 1, 1, '跨境演示', '13912830022', '浙江省', '宁波市', '北仑区', '保税路23号', 10, 1, 1, 0, '', 82001, 121, 3, 0, 124, '', DATE_SUB(NOW(), INTERVAL 22 DAY), DATE_SUB(NOW(), INTERVAL 22 DAY), DATE_SUB(NOW(), INTERVAL 22 DAY), DATE_SUB(NOW(), INTERVAL 22 HOUR), DATE_SUB(NOW(), INTERVAL 22 DAY), '', '', '', 1, 1, 0, '', '', '', 1, 0),
  (83024, 'QVH202683024', 'KJ83024', 83002, 83001, 1, 2, '跨境演示', '13912830023', '浙江省', '宁波市', '北仑区', '保税路24号', 10, 1, 1, 0, '', 82003, 122, 0, 0, 122, '', DATE_SUB(NOW(), INTERVAL 23 DAY), DATE_SUB(NOW(), INTERVAL 23 DAY), DATE_SUB(NOW(), INTERVAL 23 DAY), DATE_SUB(NOW(), INTERVAL 23 HOUR), DATE_SUB(NOW(), INTERVAL 23 DAY), '', '', '', 1, 1, 1, '', '', '身份证号与姓名不符', 1, 0),
  (83025, 'QVH202683025', 'KJ83025', 83001, 82001, 1, 1, '跨境演示', '13912830024', '浙江省', '宁波市', '北仑区', '保税路25号', 10, 1, 1, 0, '', 82001, 123, 3, 0, 126, 'ZF83025', DATE_SUB(NOW(), INTERVAL 24 DAY), DATE_SUB(NOW(), INTERVAL 24 DAY), DATE_SUB(NOW(), INTERVAL 24 DAY), DATE_SUB(NOW(), INTERVAL 24 HOUR), DATE_SUB(NOW(), INTERVAL 24 DAY), '', '', '', 1, 1, 2, 'HG83025', '', '', 1, 0),
  (83026, 'QVH202683026', 'KJ83026', 83001, 83001, 1, 0, '跨境演示', '13912830025', '浙江省', '宁波市', '北仑区', '保税路26号', 10, 1, 1, 0, '', 0, 248, 0, 0, 248, '', DATE_SUB(NOW(), INTERVAL 25 DAY), DATE_SUB(NOW(), INTERVAL 25 DAY), DATE_SUB(NOW(), INTERVAL 25 DAY), DATE_SUB(NOW(), INTERVAL 25 HOUR), DATE_SUB(NOW(), INTERVAL 25 DAY), '', '海关退单待处理', '', 2, 1, 3, 'HG83026', '', '订单报文校验失败', 1, 0),
  (83027, 'QVH202683027', 'KJ83027', 83002, 82001, 1, 2, '跨境演示', '13912830026', '浙江省', '宁波市', '北仑区', '保税路27号', 10, 1, 1, 0, '', 82003, 125, 3, 0, 128, '', DATE_SUB(NOW(), INTERVAL 26 DAY), DATE_SUB(NOW(), INTERVAL 26 DAY), DATE_SUB(NOW(), INTERVAL 26 DAY), DATE_SUB(NOW(), INTERVAL 26 HOUR), DATE_SUB(NOW(), INTERVAL 26 DAY), '', '', '', 1, 1, 4, 'HG83027', '', '', 1, 0),
  (83028, 'QVH202683028', 'KJ83028', 83001, 83001, 1, 1, '跨境演示', '13912830027', '浙江省', '宁波市', '北仑区', '保税路28号', 10, 1, 1, 0, '', 82001, 126, 0, 0, 126, 'ZF83028', DATE_SUB(NOW(), INTERVAL 27 DAY), DATE_SUB(NOW(), INTERVAL 27 DAY), DATE_SUB(NOW(), INTERVAL 27 DAY), DATE_SUB(NOW(), INTERVAL 27 HOUR), DATE_SUB(NOW(), INTERVAL 27 DAY), '', '', '', 1, 1, 5, 'HG83028', '', '支付单号不存在', 1, 0),
  (83029, 'QVH202683029', 'KJ83029', 83001, 82001, 1, 1, '跨境演示', '13912830028', '浙江省', '宁波市', '北仑区', '保税路29号', 10, 1, 1, 0, '', 82001, 127, 3, 0, 130, '', DATE_SUB(NOW(), INTERVAL 28 DAY), DATE_SUB(NOW(), INTERVAL 28 DAY), DATE_SUB(NOW(), INTERVAL 28 DAY), DATE_SUB(NOW(), INTERVAL 28 HOUR), DATE_SUB(NOW(), INTERVAL 28 DAY), '', '', '', 1, 1, 6, 'HG83029', '', '', 1, 0),
  (83030, 'QVH202683030', 'KJ83030', 83002, 83001, 1, 2, '跨境演示', '13912830029', '浙江省', '宁波市', '北仑区', '保税路30号', 10, 1, 1, 0, '', 0, 128, 0, 0, 128, '', DATE_SUB(NOW(), INTERVAL 29 DAY), DATE_SUB(NOW(), INTERVAL 29 DAY), DATE_SUB(NOW(), INTERVAL 29 DAY), DATE_SUB(NOW(), INTERVAL 29 HOUR), DATE_SUB(NOW(), INTERVAL 29 DAY), '', '', '', 1, 1, 7, 'HG83030', '', '运单号重复', 1, 0);
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (83001, 83001, 1, 2, 2, 99, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83002, 83002, 1, 1, 1, 100, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83003, 83003, 1, 2, 1, 101, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83004, 83004, 1, 1, 1, 102, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83005, 83005, 1, 2, 1, 103, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83006, 83006, 1, 1, 2, 104, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83007, 83007, 1, 4, 1, 105, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83008, 83008, 1, 1, 1, 106, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83009, 83009, 1, 2, 1, 107, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83010, 83010, 1, 1, 1, 108, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83011, 83011, 1, 2, 2, 109, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83111, 83011, 2, 4, 1, 20, 0, 'QV0002', '连帽卫衣', 'S', '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83012, 83012, 1, 1, 1, 110, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83013, 83013, 1, 2, 1, 111, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83014, 83014, 1, 4, 1, 112, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83015, 83015, 1, 2, 1, 113, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83016, 83016, 1, 1, 2, 114, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83017, 83017, 1, 2, 1, 115, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83018, 83018, 1, 1, 1, 116, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83019, 83019, 1, 2, 1, 117, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83020, 83020, 1, 1, 1, 118, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83021, 83021, 1, 4, 2, 119, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83022, 83022, 1, 1, 1, 120, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83023, 83023, 1, 2, 1, 121, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83024, 83024, 1, 1, 1, 122, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83025, 83025, 1, 2, 1, 123, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83026, 83026, 1, 1, 2, 124, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83027, 83027, 1, 2, 1, 125, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83028, 83028, 1, 4, 1, 126, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83029, 83029, 1, 2, 1, 127, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格'),
  (83030, 83030, 1, 1, 1, 128, 0, 'QV0001', '纯棉T恤', 'S' , '跨境演示规格', '跨境演示平台货品', '跨境演示平台规格');
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `NickName`, `TotalMoney`, `PayTime`) VALUES
  ('KJ83001', 83001, 83001, 'KJ83001', 'tb_kj_buyer01', 201, DATE_SUB(NOW(), INTERVAL 0 DAY)),
  ('KJ83002', 83001, 83002, 'KJ83002', 'tb_kj_buyer01', 100, DATE_SUB(NOW(), INTERVAL 1 DAY)),
  ('KJ83003', 83001, 83003, 'KJ83003', 'tb_kj_buyer01', 104, DATE_SUB(NOW(), INTERVAL 2 DAY));
INSERT INTO `g_trade_log` (`RecID`, `TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`) VALUES
  (83001, 83002, 1, '身份证照片已补传', NOW(), 1),
  (83002, 83002, 1, '认证失败已联系买家', NOW(), 1);
-- Registered early in the year, so the service-case lists' pages of this month keep their own rows.
INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `TradeID`, `CustomerID`, `Summary`, `CaseInfo`, `CurStatus`, `AssignedStaff`, `RegTime`, `LastModifyTime`) VALUES
  (83001, 'SW83001', 83003, 1, '清关延误', '买家询问清关进度', 0, 1, '2026-01-15 10:00:00', NOW());
