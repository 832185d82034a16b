-- Stock-ins from purchase orders, counting sheets and spreadsheets, and the stock-in
-- check and search windows: warehouse 42001 with shelf 42001 and positions 42001-42002
-- (RK42-01, RK42-02); goods 42001 (SKUs 42001 and 42002) and 42002 (SKU 42003), both
-- blocked (the windows' tests unblock them while they run), stocked in 42001 at 20, 5
-- and 1; purchase orders 42001 (state 2 "已审核": 10 of SKU 42001 and 10 of SKU 42002
-- on the way, SKU purchase counts 10 and 14) and 42002 (state 3 "部分到货": SKU 42001
-- all received, 2.5 of SKU 42002 on the way, 4 of SKU 42003); counting sheets 42001
-- (3 of SKU 42001, 2 of SKU 42003) and 42002 (4 of SKU 42001); stock-ins in warehouse
-- 42001: unchecked 42001-42003 of kind 0 (42002 from zhangmin, 42003 holding a line of
-- SKU 42001), checked 42004 (kind 0, logistics number SF42000001), 42005 (kind 1,
-- purchase), 42006 (kind 5, stocktaking), 42007 (kind 0, 30 pieces: more than the
-- stock, so its write-off is refused), cancelled 42008; notes on 42004 by admin and by
-- zhangmin; log lines on 42004.
--
-- Ids owned here:
--   g_cfg_warehouselist: 42001
--   g_cfg_shelflist: 42001
--   g_cfg_positionslist: 42001-42002
--   g_goods_goodslist: 42001-42002
--   g_goods_goodsspec: 42001-42003
--   g_goods_barcode: 42001-42003
--   g_stock_spec: 42001-42003
--   g_stock_positions: 42001-42003
--   g_purchase_order: 42001-42002
--   g_purchase_orderdetail: 42001-42005
--   g_stock_stockin: 42001-42008
--   g_stock_stockindetail: 42001-42010
--   g_stockin_log: 42001-42002
--   g_note_list: 42001-42002
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (42001, '入库审核演示仓', 0, 0, 0);
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (42001, 42001, '审核演示货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (42001, 42001, 'RK42-01', 1),
  (42002, 42001, 'RK42-02', 2);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (42001, 1, 'QV42001', '审核演示衬衫', 89, 30, 1, 0, 1, 0, '2026-03-01 09:00:00'),
  (42002, 1, 'QV42002', '审核演示帆布包', 49, 15, 0, 0, 1, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (42001, 42001, 'S', '白色S', 'QV42001-S', '6942000000001', 89, 30, 10, 0, '2026-03-01 09:00:00'),
  (42002, 42001, 'M', '白色M', 'QV42001-M', '6942000000002', 89, 30, 14, 0, '2026-03-01 09:00:00'),
  (42003, 42002, '', '标准', 'QV42002', '6942000000003', 49, 15, 4, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (42001, 42001, '6942000000001', '1.0000', 0),
  (42002, 42002, '6942000000002', '1.0000', 0),
  (42003, 42003, '6942000000003', '1.0000', 0);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`) VALUES
  (42001, 42001, 42001, 20, 30, 42001),
  (42002, 42001, 42002, 5, 30, 42001),
  (42003, 42001, 42003, 1, 15, 42002);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (42001, 42001, 42001, 42001, 1, 20),
  (42002, 42001, 42002, 42001, 1, 5),
  (42003, 42002, 42003, 42001, 1, 1);

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `StockinStatus`, `WarehouseIDList`, `PriceID`, `OtherFee`, `FlagID`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (42001, 'CG2026120042001', 1, 2, 0, '42001', 0, 8, 0, 1, '2026-12-02 09:00:00', '入库演示采购单'),
  (42002, 'CG2026120042002', 1, 3, 1, '42001', 0, 0, 0, 1, '2026-12-02 09:30:00', '部分到货演示');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `ProviderID`, `SpecID`, `PurchaseCount`, `GoodsCount`, `Price`, `PriceDis`, `OnwayCount`, `StockinCount`, `Remark`) VALUES
  (42001, 42001, 1, 42001, 10, 10, 30, 1, 10, 0, '首批'),
  (42002, 42001, 1, 42002, 10, 10, 30, 0.9, 10, 0, ''),
  (42003, 42002, 1, 42001, 6, 6, 30, 1, 0, 6, ''),
  (42004, 42002, 1, 42002, 5, 5, 30, 1, 2.5, 2.5, ''),
  (42005, 42002, 1, 42003, 4, 4, 15, 1, 4, 0, '');

INSERT INTO `g_stock_checkspec_detail` (`StockCheckID`, `SpecID`, `GoodsID`, `bFit`, `GoodsCount`, `PositionsID`, `Remark`) VALUES
  (42001, 42001, 42001, 0, 3, 0, ''),
  (42001, 42003, 42002, 0, 2, 0, ''),
  (42002, 42001, 42001, 0, 4, 0, '');

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Remark`, `Status`, `OtherCost`, `TheCause`, `OperationType`, `LogisticID`, `LogisticNO`, `CreateTime`, `ChkTime`) VALUES
  (42001, 'RK2026120342001', 42001, 1, 0, '审核演示一', 0, 0, '样品入库', 0, 0, '', '2026-12-03 09:00:00', NULL),
  (42002, 'RK2026120342002', 42001, 2, 0, '审核演示二', 0, 0, '赠品入库', 0, 0, '', '2026-12-03 09:10:00', NULL),
  (42003, 'RK2026120342003', 42001, 1, 0, '审核演示三', 0, 0, '样品入库', 0, 0, '', '2026-12-03 09:20:00', NULL),
  (42004, 'RK2026120342004', 42001, 1, 1, '查询演示', 1, 0, '样品入库', 0, 1, 'SF42000001', '2026-12-03 10:00:00', '2026-12-03 10:05:00'),
  (42005, 'RK2026120342005', 42001, 1, 1, '采购入库演示', 1, 0, '', 1, 0, 'SF42000002', '2026-12-03 10:10:00', '2026-12-03 10:15:00'),
  (42006, 'RK2026120342006', 42001, 1, 1, '盘点入库演示', 1, 0, '', 5, 0, '', '2026-12-03 10:20:00', '2026-12-03 10:25:00'),
  (42007, 'RK2026120342007', 42001, 1, 1, '冲销不足演示', 1, 0, '样品入库', 0, 0, '', '2026-12-03 10:30:00', '2026-12-03 10:35:00'),
  (42008, 'RK2026120342008', 42001, 1, 0, '已取消演示', -1, 0, '样品入库', 0, 0, '', '2026-12-03 10:40:00', NULL);
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (42001, 42001, 42001, 2, 30, '', 42001),
  (42002, 42001, 42003, 1.5, 15, '', 42002),
  (42003, 42002, 42002, 3, 30, '', 42001),
  (42004, 42003, 42001, 4, 30, '', 42001),
  (42005, 42004, 42001, 2, 30, '查询演示行', 42001),
  (42006, 42004, 42002, 1, 28, '', 42001),
  (42007, 42005, 42002, 1, 27, '', 42001),
  (42008, 42006, 42003, 1, 15, '', 42002),
  (42009, 42007, 42003, 30, 15, '', 42002),
  (42010, 42008, 42001, 1, 30, '', 42001);
INSERT INTO `g_stockin_log` (`RecID`, `StockID`, `Content`, `OperatorID`, `CreateTime`) VALUES
  (42001, 42004, '样品入库', 1, '2026-12-03 10:00:00'),
  (42002, 42004, '审核入库单', 1, '2026-12-03 10:05:00');
INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `CreateTime`, `RegOperator`, `NoteInfo`) VALUES
  (42001, 42001, 6, 42004, '2026-12-03 11:00:00', '1', '管理员的便签'),
  (42002, 42002, 6, 42004, '2026-12-03 11:05:00', '2', '张敏的便签');

-- Arrival orders made by the stock-in editor take their numbers from this plan.
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`)
  SELECT 'AOrderNO', 'g_purchase_arrivalorder', 'DH' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_FieldName` = 'AOrderNO' AND `_TableName` = 'g_purchase_arrivalorder');
