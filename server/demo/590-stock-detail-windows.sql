-- Stock documents of one SKU and the warehouse SKU picker: warehouse 46001 with shelf
-- 46001 and position 46001 'CR-01'; goods 46001 '出入库演示10%_a\款' (SKUs 46001
-- with its own picture name and 46002 showing the goods' picture; 46002 lies on
-- 'CR-01') and goods 46002 '出入库演示10a\款' (SKU 46003, no picture), all stocked in
-- 46001; stock-ins 46001-46008 and stock-outs 46001-46008 of SKU 46001 in 46001, one
-- of each operation type 0-7, in October and November 2026 (stock-in 46002 carries a
-- second line of SKU 46002). The goods are blocked so the goods lists and pickers
-- keep their counts; the tests that need them unblock them while they run.
-- Interface warehouse 46002 (interface 46001) stocks SKUs 46001 (4) and 46003 (2);
-- its outer stock rows 46001-46003 (46003 unmatched, 46004 blocked) and sync records
-- 46001-46003.
--
-- Ids owned here:
--   g_cfg_warehouselist: 46001-46002
--   g_cfg_shelflist: 46001
--   g_cfg_positionslist: 46001
--   g_goods_goodslist: 46001-46002
--   g_goods_goodsspec: 46001-46003
--   g_goods_barcode: 46001-46003
--   g_stock_spec: 46001-46005
--   g_stock_other: 46001-46004
--   g_stock_interface_sync_log: 46001-46003
--   g_stock_positions: 46001
--   g_stock_stockin: 46001-46008
--   g_stock_stockindetail: 46001-46009
--   g_stock_stockout: 46001-46008
--   g_stock_stockoutdetail: 46001-46008
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (46001, '出入库演示仓', 0, 0, 0),
  (46002, '外部接口演示仓', 0, 0, 0);
INSERT INTO `g_cfg_interfacewarehouse` (`InterfaceID`, `WarehouseID`, `WarehouseNO`) VALUES
  (46001, 46002, 'EXT-46002');
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (46001, 46001, '出入库演示货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (46001, 46001, 'CR-01', 1);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PicName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (46001, 0, 0, 'QV46001', '出入库演示10%_a\\款', '演示简称', 'goods46001.jpg', 59, 20, 1, 0, 1, '2026-10-01 09:00:00'),
  (46002, 0, 0, 'QV46002', '出入库演示10a\\款', '', '', 39, 15, 0, 0, 1, '2026-10-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPicName`, `SpecLength`, `SpecWidth`, `SpecHeight`, `bBlockUp`, `CreateTime`) VALUES
  (46001, 46001, 'A', '红色', 'QV46001-A', '6946000000001', 'spec46001.jpg', 10, 5, 2, 0, '2026-10-01 09:00:00'),
  (46002, 46001, 'B', '蓝色', 'QV46001-B', '6946000000002', '', 0, 0, 0, 0, '2026-10-01 09:00:00'),
  (46003, 46002, '', '标准', 'QV46002', '6946000000003', '', 0, 0, 0, 0, '2026-10-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (46001, 46001, '6946000000001', '1.0000', 0),
  (46002, 46002, '6946000000002', '1.0000', 0),
  (46003, 46003, '6946000000003', '1.0000', 0);
INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `OrderCount`, `SndCount`, `PositionsID`) VALUES
  (46001, 46001, 46001, 12, 1, 2, 0),
  (46002, 46001, 46002, 3, 0, 0, 46001),
  (46003, 46001, 46003, 7.5, 0, 0, 0),
  (46004, 46002, 46001, 4, 0, 1, 0),
  (46005, 46002, 46003, 2, 0, 0, 0);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (46001, 46001, 46002, 46001, 1, 3);

-- TargetID is the source document of the type; 46008 (type 7) keeps 0 to show the refusal.
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Status`, `OperationType`, `TargetID`, `TheCause`, `Remark`, `CreateTime`, `ChkTime`) VALUES
  (46001, 'RK46001', 46001, 1, 1, 1, 0, 0, '其它', '演示其它入库', '2026-10-03 10:00:00', '2026-10-03 11:00:00'),
  (46002, 'RK46002', 46001, 1, 1, 1, 1, 46101, '', '演示采购入库', '2026-10-10 10:00:00', '2026-10-10 11:00:00'),
  (46003, 'RK46003', 46001, 1, 0, 0, 2, 46102, '', '演示调拨入库', '2026-10-17 10:00:00', NULL),
  (46004, 'RK46004', 46001, 1, 1, 1, 3, 46103, '', '演示退换入库', '2026-10-24 10:00:00', '2026-10-24 11:00:00'),
  (46005, 'RK46005', 46001, 1, 1, 1, 4, 46104, '', '演示加工入库', '2026-11-02 10:00:00', '2026-11-02 11:00:00'),
  (46006, 'RK46006', 46001, 1, 1, 1, 5, 46105, '', '演示盘点入库', '2026-11-09 10:00:00', '2026-11-09 11:00:00'),
  (46007, 'RK46007', 46001, 1, 0, -1, 6, 46106, '', '演示外部接口推送', '2026-11-16 10:00:00', NULL),
  (46008, 'RK46008', 46001, 1, 1, 1, 7, 0, '', '演示保修入库', '2026-11-23 10:00:00', '2026-11-23 11:00:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (46001, 46001, 46001, 5, 20, '', 0),
  (46002, 46002, 46001, 2.5, 18.5, '首批', 0),
  (46003, 46002, 46002, 3, 19, '', 46001),
  (46004, 46003, 46001, 1, 20, '', 0),
  (46005, 46004, 46001, 1, 20, '', 0),
  (46006, 46005, 46001, 4, 0, '', 0),
  (46007, 46006, 46001, 2, 20, '', 0),
  (46008, 46007, 46001, 6, 20, '', 0),
  (46009, 46008, 46001, 1, 20, '', 0);

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `CHKOperatorID`, `Status`, `OperationType`, `BillID`, `TheCause`, `Remark`, `CreateTime`, `CHKTime`) VALUES
  (46001, 'CK46001', 46001, 1, 1, 1, 0, 0, '其它', '演示其它出库', '2026-10-05 10:00:00', '2026-10-05 11:00:00'),
  (46002, 'CK46002', 46001, 1, 1, 1, 1, 46201, '', '演示销售出库', '2026-10-12 10:00:00', '2026-10-12 11:00:00'),
  (46003, 'CK46003', 46001, 1, 1, 6, 2, 46202, '', '演示调拨出库', '2026-10-19 10:00:00', '2026-10-19 11:00:00'),
  (46004, 'CK46004', 46001, 1, 0, 0, 3, 46203, '', '演示盘点出库', '2026-10-26 10:00:00', NULL),
  (46005, 'CK46005', 46001, 1, 1, 7, 4, 46204, '', '演示采购退货出库', '2026-11-04 10:00:00', '2026-11-04 11:00:00'),
  (46006, 'CK46006', 46001, 1, 1, 1, 5, 46205, '', '演示加工出库', '2026-11-11 10:00:00', '2026-11-11 11:00:00'),
  (46007, 'CK46007', 46001, 1, 1, 1, 6, 46206, '', '演示外部出库', '2026-11-18 10:00:00', '2026-11-18 11:00:00'),
  (46008, 'CK46008', 46001, 1, 1, 1, 7, 46207, '', '演示保修出库', '2026-11-25 10:00:00', '2026-11-25 11:00:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (46001, 46001, 46001, 1, 20, '', 0),
  (46002, 46002, 46001, 2, 20, '', 0),
  (46003, 46003, 46001, 1.5, 20, '', 0),
  (46004, 46004, 46001, 1, 20, '', 0),
  (46005, 46005, 46001, 1, 20, '', 0),
  (46006, 46006, 46001, 1, 20, '', 0),
  (46007, 46007, 46001, 1, 20, '', 0),
  (46008, 46008, 46001, 3, 20, '', 0);

INSERT INTO `g_stock_other` (`RecID`, `WarehouseID`, `SpecID`, `SpecBarcode`, `OtherSkuCode`, `OtherSkuName`, `LastModifyTime`, `Stock`, `OtherStock`, `OtherAvaStock`, `bBlockUp`) VALUES
  (46001, 46002, 46001, 'QV46001-A', 'EXT-A', '外部红色', '2026-11-20 08:00:00', 3, 9, 8, 0),
  (46002, 46002, 46003, 'QV46002', 'EXT-B', '外部标准', '2026-11-20 08:00:00', 2, 5, 5, 0),
  (46003, 46002, 0, 'EXT-ONLY', 'EXT-C', '外部独有', '2026-11-20 08:00:00', 0, 6, 6, 0),
  (46004, 46002, 46002, 'QV46001-B', 'EXT-D', '外部停用', '2026-11-20 08:00:00', 0, 1, 1, 1);
INSERT INTO `g_stock_interface_sync_log` (`RecID`, `WarehouseID`, `SpecID`, `InterfaceID`, `CreateTime`, `OldStock`, `NewStock`) VALUES
  (46001, 46002, 46001, 46001, '2026-11-18 08:00:00', 1, 3),
  (46002, 46002, 46003, 46001, '2026-11-19 08:00:00', 0, 2),
  (46003, 46002, 46001, 46001, '2026-11-20 08:00:00', 3, 4);
