-- The stock-out editor: outsourced warehouse 43001 (type 1) and warehouse 43002; goods
-- 43001 with SKU 43001 (10 in stock in both), SKU 43002 (1 in stock in 43002: short)
-- and SKU 43003 (no stock row); SN goods 43002 (SKU 43004, 3 in stock in 43002) with
-- codes SN43-01 and SN43-03 free, SN43-02 used by another document, SN43-04 booked to
-- the unchecked SN stock-out 43001; pack 43003 (SKU 43005: one 43001 and three 43002,
-- so its member 43002 makes it short); stock-out causes of other list 9; the switch
-- stock_bStockoutOtherAutoCheck (off). The goods are blocked, so the goods lists and
-- pickers keep their demo rows; the editor's tests unblock them while they run.
--
-- Ids owned here:
--   g_cfg_warehouselist: 43001-43002
--   g_goods_goodslist: 43001-43003
--   g_goods_goodsspec: 43001-43005
--   g_goods_barcode: 43001-43005
--   g_goods_fitdetail: 43001-43002
--   g_stock_spec: 43001-43005
--   g_goods_sncode: 43001-43004
--   g_stock_stockout: 43001
--   g_stock_stockoutdetail: 43001
--   g_cfg_otherlist: 43001-43005
--   g_cfg_sys: 43001
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (43001, '出库演示委外仓', 1, 0, 0),
  (43002, '出库演示仓', 0, 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (43001, 1, 'QV43001', '出库演示卫衣', 99, 40, 1, 0, 1, 0, '2026-03-01 09:00:00'),
  (43002, 1, 'QV43002', '出库演示手表', 499, 200, 0, 0, 1, 1, '2026-03-01 09:00:00'),
  (43003, 1, 'QV43003', '出库演示礼盒', 299, 120, 0, 1, 1, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (43001, 43001, 'A', '灰色', 'QV43001-A', '6943000000001', 99, 40, 0, '2026-03-01 09:00:00'),
  (43002, 43001, 'B', '蓝色', 'QV43001-B', '6943000000002', 99, 40, 0, '2026-03-01 09:00:00'),
  (43003, 43001, 'C', '红色', 'QV43001-C', '6943000000003', 99, 40, 0, '2026-03-01 09:00:00'),
  (43004, 43002, '', '标准', 'QV43002', '6943000000004', 499, 200, 0, '2026-03-01 09:00:00'),
  (43005, 43003, '', '', 'QV43003', '6943000000005', 299, 120, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (43001, 43001, '6943000000001', '1.0000', 0),
  (43002, 43002, '6943000000002', '1.0000', 0),
  (43003, 43003, '6943000000003', '1.0000', 0),
  (43004, 43004, '6943000000004', '1.0000', 0),
  (43005, 43005, '6943000000005', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (43001, 43003, 43001, 1, 100, 0.5),
  (43002, 43003, 43002, 3, 60, 0.5);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`) VALUES
  (43001, 43002, 43001, 10, 40, 0),
  (43002, 43002, 43002, 1, 40, 0),
  (43003, 43002, 43004, 3, 200, 0),
  (43004, 43001, 43001, 10, 40, 0),
  (43005, 43001, 43002, 10, 40, 0);

INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`, `StockoutID`) VALUES
  (43001, 43004, 'SN43-01', 0, 0),
  (43002, 43004, 'SN43-02', 1, 0),
  (43003, 43004, 'SN43-03', 0, 0),
  (43004, 43004, 'SN43-04', 1, 43001);

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `bUseSN`, `CreateTime`) VALUES
  (43001, 'CK202612010001', 43002, 1, '', 0, 'SN出库', 0, 1, '2026-12-01 10:00:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (43001, 43001, 43004, 1, 0, '', -43002);

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListValue`, `OrderPos`) VALUES
  (43001, 9, '样品出库', 1),
  (43002, 9, '报损出库', 2),
  (43003, 9, '销售出库', 1),
  (43004, 9, '盘亏出库', 2),
  (43005, 9, '报损出库', 3);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (43001, 'stock_bStockoutOtherAutoCheck', '0', '其它出库自动审核')
  ON DUPLICATE KEY UPDATE `CfgValue` = '0';

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('OuterOrderNO', 'g_stock_stockout', 'WC');
