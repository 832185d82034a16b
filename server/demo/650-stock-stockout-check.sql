-- Stock-out check and search windows: warehouse 44001 (出库审核演示仓) with shelf 44001
-- and position 44001 (CK44-01); goods 44001 (SKUs 44001 and 44002), blocked (the
-- windows' tests unblock them while they run), stocked in 44001 at 10 and 1.
-- Unchecked stock-outs of kind 0: 44001 (2 of SKU 44001), 44002 by zhangmin (5 of SKU
-- 44002: more than the stock, so its check is refused), 44003 (3 of SKU 44001).
-- Checked 44004 (kind 0, 1 of SKU 44001; notes by admin and zhangmin, two log lines),
-- 44005 (sales stock-out of order 50), cancelled 44006; the outer warehouses: 44007
-- (GSM仓储 57, push failed), 44008 (GSM仓储 57, waiting for its push), 44009 (科捷委外仓
-- 51, push failed); and one document in each other status and kind: 44010 (已推送,
-- transfer), 44011 (已接单, purchase return), 44012 (接单失败, outer interface), 44013
-- (已中止, warranty), 44014 (processing, of no processing run), 44015 (return to the factory), 44016 (lost).
--
-- Ids owned here:
--   g_cfg_warehouselist: 44001
--   g_cfg_shelflist: 44001
--   g_cfg_positionslist: 44001
--   g_goods_goodslist: 44001
--   g_goods_goodsspec: 44001-44002
--   g_goods_barcode: 44001-44002
--   g_stock_spec: 44001-44002
--   g_stock_positions: 44001-44002
--   g_stock_stockout: 44001-44016
--   g_stock_stockoutdetail: 44001-44010
--   g_stockout_log: 44001-44002
--   g_note_list: 44001-44002
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (44001, '出库审核演示仓', 0, 0, 0);
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (44001, 44001, '出库演示货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (44001, 44001, 'CK44-01', 1);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (44001, 1, 'QV44001', '出库演示卫衣', 129, 50, 1, 0, 1, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (44001, 44001, 'L', '灰色L', 'QV44001-L', '6944000000001', 129, 50, 0, 0, '2026-03-01 09:00:00'),
  (44002, 44001, 'XL', '灰色XL', 'QV44001-XL', '6944000000002', 129, 50, 0, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (44001, 44001, '6944000000001', '1.0000', 0),
  (44002, 44002, '6944000000002', '1.0000', 0);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`) VALUES
  (44001, 44001, 44001, 10, 50, 44001),
  (44002, 44001, 44002, 1, 50, 44001);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (44001, 44001, 44001, 44001, 1, 10),
  (44002, 44001, 44002, 44001, 1, 1);

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `CHKOperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `OuterOrderNO`, `CreateTime`, `CHKTime`) VALUES
  (44001, 'CK2026120444001', 44001, 1, 0, '出库审核演示一', 0, '样品出库', 0, 0, '', '2026-12-04 09:00:00', NULL),
  (44002, 'CK2026120444002', 44001, 2, 0, '出库审核演示二', 0, '赠品出库', 0, 0, '', '2026-12-04 09:10:00', NULL),
  (44003, 'CK2026120444003', 44001, 1, 0, '出库审核演示三', 0, '样品出库', 0, 0, '', '2026-12-04 09:20:00', NULL),
  (44004, 'CK2026120444004', 44001, 1, 1, '出库查询演示', 1, '样品出库', 0, 0, '', '2026-12-04 10:00:00', '2026-12-04 10:05:00'),
  (44005, 'CK2026120444005', 44001, 1, 1, '销售出库演示', 1, '', 1, 50, '', '2026-12-04 10:10:00', '2026-12-04 10:15:00'),
  (44006, 'CK2026120444006', 44001, 1, 0, '', -1, '样品出库', 0, 0, '', '2026-12-04 10:20:00', NULL),
  (44007, 'CK2026120444007', 57, 1, 1, 'GSM推送失败演示', 4, '样品出库', 0, 0, 'GSM44007', '2026-12-04 10:30:00', '2026-12-04 10:31:00'),
  (44008, 'CK2026120444008', 57, 1, 1, 'GSM待推送演示', 6, '样品出库', 0, 0, '', '2026-12-04 10:40:00', '2026-12-04 10:41:00'),
  (44009, 'CK2026120444009', 51, 1, 1, '委外推送失败演示', 4, '样品出库', 0, 0, 'KJ44009', '2026-12-04 10:50:00', '2026-12-04 10:51:00'),
  (44010, 'CK2026120444010', 51, 1, 1, '调拨出库演示', 2, '', 2, 0, 'KJ44010', '2026-12-04 11:00:00', '2026-12-04 11:01:00'),
  (44011, 'CK2026120444011', 51, 1, 1, '采购退货演示', 3, '', 4, 0, 'KJ44011', '2026-12-04 11:10:00', '2026-12-04 11:11:00'),
  (44012, 'CK2026120444012', 51, 1, 1, '外部推送演示', 5, '', 6, 0, 'KJ44012', '2026-12-04 11:20:00', '2026-12-04 11:21:00'),
  (44013, 'CK2026120444013', 57, 1, 1, '保修出库演示', 7, '', 7, 0, 'GSM44013', '2026-12-04 11:30:00', '2026-12-04 11:31:00'),
  (44014, 'CK2026120444014', 44001, 1, 1, '加工出库演示', 1, '', 5, 44014, '', '2026-12-04 11:40:00', '2026-12-04 11:41:00'),
  (44015, 'CK2026120444015', 44001, 1, 1, '返厂演示', 1, '', 8, 0, '', '2026-12-04 11:50:00', '2026-12-04 11:51:00'),
  (44016, 'CK2026120444016', 44001, 1, 1, '丢失演示', 1, '', 9, 0, '', '2026-12-04 12:00:00', '2026-12-04 12:01:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (44001, 44001, 44001, 2, 50, '', 44001),
  (44002, 44002, 44002, 5, 50, '', 44001),
  (44003, 44003, 44001, 3, 50, '', 44001),
  (44004, 44004, 44001, 1, 50, '出库查询演示行', 44001),
  (44005, 44005, 44002, 1, 50, '', 44001),
  (44006, 44006, 44001, 1, 50, '', 44001),
  (44007, 44007, 44001, 2, 50, '', 0),
  (44008, 44008, 44001, 1, 50, '', 0),
  (44009, 44009, 44002, 1, 50, '', 0),
  (44010, 44001, 44002, 0.5, 50, '', 44001);
INSERT INTO `g_stockout_log` (`RecID`, `StockID`, `Content`, `OperatorID`, `CreateTime`) VALUES
  (44001, 44004, '样品出库', 1, '2026-12-04 10:00:00'),
  (44002, 44004, '审核出库单', 1, '2026-12-04 10:05:00');
INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `CreateTime`, `RegOperator`, `NoteInfo`) VALUES
  (44001, 44001, 7, 44004, '2026-12-04 11:00:00', '1', '管理员的出库便签'),
  (44002, 44002, 7, 44004, '2026-12-04 11:05:00', '2', '张敏的出库便签');
