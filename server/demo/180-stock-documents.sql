-- Stock-in and stock-out documents, stock logs and outsourced stock orders
-- Stock-ins 5201 (awaiting check, two lines) and 5202 (checked); SN stock-ins 5203
-- (its two codes match) and 5204 (three counted, two codes). Stock-outs 5201
-- (awaiting check) and 5202 (checked), SN stock-out 5203 holding its two codes;
-- GSM warehouse 57's stock-outs 5204 (push failed) and 5205 (awaiting push) holding
-- SN codes. Outsourced orders 5201-5208 in the states the commands tell apart.
--
-- Ids owned here:
--   g_outerstock_order: 5201-5208
--   g_stock_stockin: 5201-5204
--   g_stock_stockout: 5201-5205
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('StockinNO', 'g_stock_stockin', 'RK'),
  ('StockoutNO', 'g_stock_stockout', 'CK'),
  ('OuterOrderNO', 'g_outerstock_order', 'WW');

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (5201, 'RK202612160001', 1, 3, '', 0, 140, 0, 0, '其它入库', 0, 0, 0, '2026-12-16 10:00:00'),
  (5202, 'RK202612160002', 1, 3, '', 1, 50, 0, 0, '采购入库', 1, 1, 0, '2026-12-16 10:10:00'),
  (5203, 'RK202612160003', 1, 3, '', 0, 1998, 0, 0, 'SN入库', 0, 0, 1, '2026-12-16 10:20:00'),
  (5204, 'RK202612160004', 1, 3, '', 0, 2997, 0, 0, 'SN入库', 0, 0, 1, '2026-12-16 10:30:00');
INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (5201, 21, 2, 10, '', 1),
  (5201, 22, 3, 40, '', -1),
  (5202, 23, 5, 10, '', 1),
  (5203, 68, 2, 999, '', -1),
  (5204, 68, 3, 999, '', -1);
INSERT INTO `g_goods_sncode` (`SpecID`, `SNcode`, `SNStatus`, `StockinBatchNO`, `StockinNO`) VALUES
  (68, 'SNRK5203-01', 0, 'RK202612160003', 'RK202612160003'),
  (68, 'SNRK5203-02', 0, 'RK202612160003', 'RK202612160003'),
  (68, 'SNRK5204-01', 0, 'RK202612160004', 'RK202612160004'),
  (68, 'SNRK5204-02', 0, 'RK202612160004', 'RK202612160004');
INSERT INTO `g_stockin_log` (`StockID`, `Content`, `OperatorID`) VALUES
  (5201, '其它入库', 3), (5202, '采购入库', 3), (5203, 'SN入库', 3), (5204, 'SN入库', 3);

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `bUseSN`, `CreateTime`) VALUES
  (5201, 'CK202612160001', 1, 3, '', 0, '其它出库', 0, 0, 0, '2026-12-16 11:00:00'),
  (5202, 'CK202612160002', 1, 3, '', 1, '采购退货出库', 4, 0, 0, '2026-12-16 11:10:00'),
  (5203, 'CK202612160003', 1, 3, '', 0, 'SN出库', 0, 0, 1, '2026-12-16 11:20:00'),
  (5204, 'CK202612160004', 57, 3, '', 4, '其它出库', 0, 0, 1, '2026-12-16 11:30:00'),
  (5205, 'CK202612160005', 57, 3, '', 6, '其它出库', 0, 0, 1, '2026-12-16 11:40:00');
INSERT INTO `g_stock_stockoutdetail` (`StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (5201, 21, 1, 10, '', 1),
  (5202, 23, 1, 10, '', 1),
  (5203, 68, 2, 999, '', -1),
  (5204, 68, 1, 999, '', -57),
  (5205, 68, 2, 999, '', -57);
INSERT INTO `g_goods_sncode` (`SpecID`, `SNcode`, `SNStatus`, `StockoutID`, `StockoutTime`) VALUES
  (68, 'SNCK5203-01', 1, 5203, '2026-12-16 11:20:00'),
  (68, 'SNCK5203-02', 1, 5203, '2026-12-16 11:20:00');
INSERT INTO `g_stockout_log` (`StockID`, `Content`, `OperatorID`) VALUES
  (5201, '其它出库', 3), (5202, '采购退货出库', 3), (5203, 'SN出库', 3), (5204, '其它出库', 3), (5205, '其它出库', 3);
INSERT INTO `g_cfg_sncode` (`SpecID`, `WarehouseID`, `SnCode`, `CurStatus`, `CreateTime`) VALUES
  (68, 57, 'GSM5204-01', 0, '2026-12-16 11:30:00'),
  (68, 57, 'GSM5205-01', 0, '2026-12-16 11:40:00'),
  (68, 57, 'GSM5205-02', 0, '2026-12-16 11:40:00');
INSERT INTO `g_cfg_sncode_io` (`BillID`, `BillNO`, `SnCode`, `Type`, `CreateTime`) VALUES
  (5204, 'CK202612160004', 'GSM5204-01', 4, '2026-12-16 11:30:00'),
  (5205, 'CK202612160005', 'GSM5205-01', 4, '2026-12-16 11:40:00'),
  (5205, 'CK202612160005', 'GSM5205-02', 4, '2026-12-16 11:40:00');

INSERT INTO `g_outerstock_order` (`OrderID`, `OrderNO`, `OuterType`, `OuterSubType`, `WarehouseID`, `WarehouseID2`, `WarehouseType`, `bInferior`, `OuterStatus`, `StockStatus`, `OuterOrderNO`, `CheckMsg`, `RegOperatorID`, `LogisticID`) VALUES
  (5201, 'WWD202612160001', 0, 0, 51, 0, 1, 0, 0, 0, '', '', 3, 1),
  (5202, 'WWD202612160002', 1, 1, 51, 1, 1, 0, 0, 0, '', '', 3, 1),
  (5203, 'WWD202612160003', 0, 0, 53, 0, 3, 0, 1, 0, '', '', 3, 2),
  (5204, 'WWD202612160004', 0, 0, 53, 0, 3, 0, 2, 0, 'WW202612150001', '', 3, 2),
  (5205, 'WWD202612160005', 1, 0, 51, 0, 1, 1, 3, 0, 'WW202612150002', '仓库停止接单', 3, 1),
  (5206, 'WWD202612160006', 0, 0, 51, 0, 1, 0, 12, 0, 'WW202612150003', '', 3, 1),
  (5207, 'WWD202612160007', 1, 0, 53, 0, 3, 0, 13, 2, 'WW202612150004', '', 3, 2),
  (5208, 'WWD202612160008', 0, 0, 53, 0, 3, 0, 2, 1, 'WW202612150005', '', 3, 2);
INSERT INTO `g_outerstock_orderdetail` (`OrderID`, `SpecID`, `GoodsCount`, `GoodsPrice`) VALUES
  (5201, 21, 2, 10), (5202, 22, 3, 40), (5203, 23, 1, 10), (5204, 24, 1, 10),
  (5205, 25, 1, 10), (5206, 26, 1, 10), (5207, 27, 1, 10), (5208, 28, 4, 10);
