-- SN codes: goods 21201 SN演示蓝牙耳机 (blocked like the other goods demos) with SKUs
-- 21201 黑色, 21202 白色 and the blocked SKU 21203 粉色 (second barcode 6921201000011 of
-- 21201). Goods SN codes 21201-21206: free and used, printed and not, one shipped with
-- order 21201 (QVSN202621201, shop 1), one used by stock-out 21201, one of the blocked
-- SKU, one added by hand (batch number of 14 digits); log lines on 21201 and 21203.
-- Warehouse SN codes in the type-7 warehouses 21201 SN演示外仓 (one code in every state
-- 0-9, three more waiting for use) and 21202 SN演示FAIL仓 (its pushes are refused: two
-- codes waiting), with document rows (a purchase order, an order, a return, a
-- return-to-factory stock-out; SNW-4 moved by two documents) and log lines.
--
-- Ids owned here:
--   g_cfg_warehouselist: 21201-21202
--   g_goods_goodslist: 21201
--   g_goods_goodsspec: 21201-21203
--   g_goods_barcode: 21201-21204
--   g_trade_tradelist: 21201
--   g_stock_stockout: 21201-21202
--   g_goods_sncode: 21201-21206
--   g_cfg_sncode: 21201-21216
--   g_cfg_sncode_log: 21201-21204
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (21201, 'SN演示外仓', 7, 0, 0),
  (21202, 'SN演示FAIL仓', 7, 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (21201, 1, 0, 'QV21201', 'SN演示蓝牙耳机', '演示耳机', 199, 80, 1, 0, 1, 1, '2026-11-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (21201, 21201, 'BK', '黑色', 'QV21201-BK', '6921201000001', 199, 80, 0, 0, '2026-11-01 09:00:00'),
  (21202, 21201, 'WH', '白色', 'QV21201-WH', '6921201000002', 199, 80, 0, 0, '2026-11-01 09:00:00'),
  (21203, 21201, 'PK', '粉色', 'QV21201-PK', '6921201000003', 199, 80, 0, 1, '2026-11-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (21201, 21201, '6921201000001', '1.0000', 0),
  (21202, 21202, '6921201000002', '1.0000', 0),
  (21203, 21203, '6921201000003', '1.0000', 0),
  (21204, 21201, '6921201000011', '1.0000', 0);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `RegTime`, `SndTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (21201, 'QVSN202621201', 'TB-21201', 1, 1, 1, 1, '钱演示', '13912321201', '浙江省', '杭州市', '西湖区', '耳机路1号', 11, 1, 199, 199, '2026-11-20 10:00:00', '2026-11-20 10:00:00', '2026-11-21 16:00:00', 'SF2120100001', 1, 1);

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `bUseSN`, `CreateTime`) VALUES
  (21201, 'QVCK21201', 1, 1, 'SN演示出库', 1, '其他出库', 1, 0, 1, '2026-11-22 09:00:00'),
  (21202, 'FCDS21202', 21201, 1, '', 2, '返厂', 7, 0, 1, '2026-11-25 09:00:00');

INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`, `StockinBatchNO`, `StockinTime`, `StockoutTime`, `StockoutID`, `TradeID`, `SNRemark`, `bPrint`) VALUES
  (21201, 21201, 'QVSN-21201-A', 0, 'RK21201', '2026-11-02 09:00:00', NULL, 0, 0, '', 0),
  (21202, 21201, 'QVSN-21201-B', 0, 'RK21201', '2026-11-02 09:00:00', NULL, 0, 0, '已贴标', 1),
  (21203, 21201, 'QVSN-21201-C', 1, 'RK21201', '2026-11-02 09:00:00', '2026-11-21 16:00:00', 0, 21201, '', 1),
  (21204, 21202, 'QVSN-21202-A', 1, 'RK21202', '2026-11-03 09:00:00', '2026-11-22 09:00:00', 21201, 0, '', 0),
  (21205, 21203, 'QVSN-21203-A', 0, 'RK21203', '2026-11-03 09:00:00', NULL, 0, 0, '停用规格', 1),
  (21206, 21202, 'QVSN-21202-B', 0, '20261201093000', '2026-12-01 09:30:00', NULL, 0, 0, '手工', 0);
INSERT INTO `g_goods_snlog` (`OperatorID`, `SNID`, `CreateTime`, `LogDetail`, `SNcode`) VALUES
  (1, 21201, '2026-11-02 09:00:00', 'SN码入库 RK21201', 'QVSN-21201-A'),
  (1, 21203, '2026-11-02 09:00:00', 'SN码入库 RK21201', 'QVSN-21201-C'),
  (1, 21203, '2026-11-21 16:00:00', '订单出库 QVSN202621201', 'QVSN-21201-C');

INSERT INTO `g_cfg_sncode` (`RecID`, `SpecID`, `WarehouseID`, `SnCode`, `CurStatus`, `CreateTime`, `ModifyTime`) VALUES
  (21201, 21201, 21201, 'SNW-0', 0, '2026-11-05 09:00:00', '2026-11-05 09:00:00'),
  (21202, 21201, 21201, 'SNW-1', 1, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21203, 21201, 21201, 'SNW-2', 2, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21204, 21201, 21201, 'SNW-3', 3, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21205, 21201, 21201, 'SNW-4', 4, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21206, 21201, 21201, 'SNW-5', 5, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21207, 21202, 21201, 'SNW-6', 6, '2026-11-05 09:00:00', '2026-11-25 09:00:00'),
  (21208, 21202, 21201, 'SNW-7', 7, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21209, 21202, 21201, 'SNW-8', 8, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21210, 21202, 21201, 'SNW-9', 9, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21211, 21201, 21201, 'SNW-1A', 1, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21212, 21201, 21201, 'SNW-1B', 1, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21213, 21202, 21201, 'SNW-1C', 1, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21214, 21201, 21202, 'SNW-F1', 1, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21215, 21202, 21202, 'SNW-F2', 1, '2026-11-05 09:00:00', '2026-11-06 09:00:00'),
  (21216, 21202, 21202, 'SNW-F3', 5, '2026-11-05 09:00:00', '2026-11-06 09:00:00');
INSERT INTO `g_cfg_sncode_io` (`SnCode`, `Type`, `BillID`, `BillNO`, `CreateTime`) VALUES
  ('SNW-1', 1, 21201, 'CG21201', '2026-11-06 09:00:00'),
  ('SNW-4', 1, 21201, 'CG21201', '2026-11-06 09:00:00'),
  ('SNW-4', 2, 21201, 'QVSN202621201', '2026-11-21 16:00:00'),
  ('SNW-3', 3, 21201, 'TH21201', '2026-11-23 09:00:00'),
  ('SNW-6', 4, 21202, 'FCDS21202', '2026-11-25 09:00:00');
INSERT INTO `g_cfg_sncode_log` (`RecID`, `SnCode`, `OperatorID`, `LogDetail`, `CreateTime`) VALUES
  (21201, 'SNW-1', 1, '采购入库,采购单CG21201', '2026-11-06 09:00:00'),
  (21202, 'SNW-4', 1, '订单发货,订单QVSN202621201', '2026-11-21 16:00:00'),
  (21203, 'SNW-6', 1, '返厂,出库单FCDS21202', '2026-11-25 09:00:00'),
  (21204, 'SNW-5', 1, '盘点发现破损', '2026-11-07 09:00:00');
