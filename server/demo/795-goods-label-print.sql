-- Label printing: goods 21401 标签演示保温杯 (blocked like the other goods demos, so
-- the SKU lists of other cases keep their rows) with SKUs 21401 红色 (two barcodes) and
-- 21402 蓝色 (one barcode), stocked in warehouse 1 at position 21401 标签-A01 (12 and 5
-- pieces). Goods SN codes 21401-21406 of the two SKUs: 21401-21405 not printed yet,
-- 21406 printed, with its print log line. One document of each kind the
-- label window imports from, each with both SKUs: purchase order 21401 (12 and 3
-- pieces), its arrival 21401 (3 arrived and 2 stocked in of the red SKU, 1 of the
-- blue), stock-in 21401 (4 and 2) and stock-out 21401 (1 and 6), dated early in the year so
-- that the newest documents other cases list stay on their first pages.
--
-- Ids owned here:
--   g_goods_goodslist: 21401
--   g_goods_goodsspec: 21401-21402
--   g_goods_barcode: 21401-21403
--   g_cfg_positionslist: 21401
--   g_stock_spec: 21401-21402
--   g_goods_sncode: 21401-21406
--   g_purchase_order: 21401
--   g_purchase_orderdetail: 21401-21402
--   g_purchase_arrivalorder: 21401
--   g_purchase_arrivalorderdetail: 21401-21402
--   g_stock_stockin: 21401
--   g_stock_stockindetail: 21401-21402
--   g_stock_stockout: 21401
--   g_stock_stockoutdetail: 21401-21402
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `GaugeCase`, `Remark`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (21401, 1, 0, 'QV21401', '标签演示保温杯', '演示保温杯', '24', '标签演示', 89, 30, 1, 0, 1, 1, '2026-11-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `SpecWeight`, `bBlockUp`, `CreateTime`) VALUES
  (21401, 21401, 'RD', '红色', 'QV21401-RD', '6921401000001', 89, 30, 0.35, 0, '2026-12-01 09:00:00'),
  (21402, 21401, 'BL', '蓝色', 'QV21401-BL', '6921401000002', 89, 30, 0.35, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (21401, 21401, '6921401000001', '1.0000', 0),
  (21402, 21401, '6921401000011', '1.0000', 0),
  (21403, 21402, '6921401000002', '1.0000', 0);

INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (21401, 0, '标签-A01', 0);
INSERT INTO `g_stock_spec` (`RecID`, `SpecID`, `WarehouseID`, `PositionsID`, `Stock`) VALUES
  (21401, 21401, 1, 21401, 12),
  (21402, 21402, 1, 21401, 5);

INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`, `StockinBatchNO`, `StockinTime`, `StockoutTime`, `StockoutID`, `TradeID`, `SNRemark`, `bPrint`) VALUES
  (21401, 21401, 'QVLB-21401-A', 0, 'RK21401', '2026-12-02 09:00:00', NULL, 0, 0, '', 0),
  (21402, 21401, 'QVLB-21401-B', 0, 'RK21401', '2026-12-02 09:00:00', NULL, 0, 0, '', 0),
  (21403, 21402, 'QVLB-21402-A', 0, 'RK21401', '2026-12-02 09:00:00', NULL, 0, 0, '', 0),
  (21404, 21402, 'QVLB-21402-B', 0, 'RK21401', '2026-12-02 09:00:00', NULL, 0, 0, '', 0),
  (21405, 21401, 'QVLB-21401-C', 0, 'RK21401', '2026-12-02 09:00:00', NULL, 0, 0, '', 0),
  (21406, 21402, 'QVLB-21402-C', 0, 'RK21401', '2026-12-02 09:00:00', NULL, 0, 0, '已贴标', 1);
INSERT INTO `g_goods_snlog` (`OperatorID`, `SNID`, `CreateTime`, `LogDetail`, `SNcode`) VALUES
  (1, 21406, '2026-12-02 10:00:00', '打印SN码', 'QVLB-21402-C');

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `RegOperatorID`, `CurStatus`, `GoodsTotal`, `RegDate`, `Remark`) VALUES
  (21401, 'QVCG21401', 1, 1, 1, 450, '2026-01-03 09:00:00', '标签演示');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `GoodsCount`, `StockinCount`, `Price`, `Amount`) VALUES
  (21401, 21401, 21401, 12, 3, 2, 30, 360),
  (21402, 21401, 21402, 3, 1, 0, 30, 90);
INSERT INTO `g_purchase_arrivalorder` (`AOrderID`, `AOrderNO`, `OrderID`, `ProviderID`, `WarehouseID`, `RegOperatorID`, `CurStatus`, `StockInStatus`, `GoodsTotal`, `RegDate`) VALUES
  (21401, 'QVDH21401', 21401, 1, 1, 1, 0, 1, 180, '2026-01-04 09:00:00');
INSERT INTO `g_purchase_arrivalorderdetail` (`RecID`, `AOrderID`, `SpecID`, `GoodsCount`, `StockinCount`, `Price`, `Amount`) VALUES
  (21401, 21401, 21401, 3, 2, 30, 150),
  (21402, 21401, 21402, 1, 0, 30, 30);
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `OperationType`, `Status`, `TheCause`, `Remark`, `CreateTime`) VALUES
  (21401, 'QVRK21401', 1, 1, 0, 1, '标签演示', '标签演示', '2026-01-05 09:00:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`) VALUES
  (21401, 21401, 21401, 21401, 4, 30),
  (21402, 21401, 21402, 21401, 2, 30);
INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `bUseSN`, `CreateTime`) VALUES
  (21401, 'QVCK21401', 1, 1, '标签演示', 1, '标签演示', 0, 0, 0, '2026-01-06 09:00:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`) VALUES
  (21401, 21401, 21401, 21401, 1, 30),
  (21402, 21401, 21402, 21401, 6, 30);
