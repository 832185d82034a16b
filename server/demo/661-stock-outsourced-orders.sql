-- Outsourced stock orders (委外出入库单): a second outsourced warehouse of type 3
-- (24250 顺丰委外二仓) and of type 9 (24251 奇门委外二仓) beside 53 and 59, their stock
-- with cost prices (SKU 11 short in 24250, SKU 12 without a stock row there), stock-in
-- and stock-out causes, orders awaiting their check of each type and subtype
-- (24250-24254), an outbound transfer already sent (24255) to make an inbound order
-- from, their lines and log rows, and the OrderNO number plan.
--
-- Ids owned here:
--   g_cfg_warehouselist: 24250-24251
--   g_cfg_otherlist: 24250-24253
--   g_outerstock_order: 24250-24255
--   g_outerstock_orderlog: 24250-24255
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (24250, '顺丰委外二仓', 3, 0, 0),
  (24251, '奇门委外二仓', 9, 0, 0);

INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`) VALUES
  (24250, 10, 10, 0, 0, 0, 66.5, 0),
  (24250, 11, 1, 0, 0, 0, 68.25, 0),
  (24251, 10, 5, 0, 0, 0, 71, 0),
  (24251, 13, 8, 0, 0, 0, 30.5, 0);

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (24250, 8, '24250', '委外补货入库', 50, 0),
  (24251, 8, '24251', '委外退回入库', 51, 0),
  (24252, 9, '24252', '委外发货补仓', 50, 0),
  (24253, 9, '24253', '委外调出', 51, 0);

INSERT INTO `g_outerstock_order` (`OrderID`, `OrderNO`, `OuterType`, `OuterSubType`, `WarehouseID`, `WarehouseID2`, `WarehouseType`, `bInferior`, `Cause`, `Remark`, `OuterStatus`, `StockStatus`, `OuterOrderNO`, `RegOperatorID`, `CreateTime`) VALUES
  (24250, 'WWD2026121924250', 0, 0, 24250, 0, 3, 0, '24252', '顺丰出库演示', 0, 0, '', 1, '2026-12-19 09:00:00'),
  (24251, 'WWD2026121924251', 0, 1, 24250, 53, 3, 0, '24253', '顺丰调拨出库演示', 0, 0, '', 1, '2026-12-19 09:10:00'),
  (24252, 'WWD2026121924252', 1, 0, 24251, 0, 9, 0, '24250', '奇门入库演示', 0, 0, '', 2, '2026-12-19 09:20:00'),
  (24253, 'WWD2026121924253', 1, 1, 24251, 59, 9, 0, '24251', '奇门调拨入库演示', 0, 0, '', 1, '2026-12-19 09:30:00'),
  (24254, 'WWD2026121924254', 0, 0, 24251, 0, 9, 1, '24252', '奇门次品出库演示', 0, 0, '', 1, '2026-12-19 09:40:00'),
  (24255, 'WWD2026121924255', 0, 1, 53, 24250, 3, 0, '24253', '已递交的调拨出库', 2, 0, 'WW2026121924255', 1, '2026-12-19 09:50:00');

INSERT INTO `g_outerstock_orderdetail` (`OrderID`, `SpecID`, `GoodsCount`, `GoodsPrice`, `Remark`) VALUES
  (24250, 10, 2, 66.5, '整箱'),
  (24250, 11, 1, 68.25, ''),
  (24251, 10, 3, 66.5, ''),
  (24252, 10, 4, 71, ''),
  (24253, 13, 2, 30.5, ''),
  (24254, 13, 1.5, 30.5, '外包装破损'),
  (24255, 10, 5, 0, ''),
  (24255, 12, 2, 0, '');

INSERT INTO `g_outerstock_orderlog` (`RecID`, `OrderID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (24250, 24250, 1, '新建委外出入库单', '2026-12-19 09:00:00'),
  (24251, 24251, 1, '新建委外出入库单', '2026-12-19 09:10:00'),
  (24252, 24252, 2, '新建委外出入库单', '2026-12-19 09:20:00'),
  (24253, 24253, 1, '新建委外出入库单', '2026-12-19 09:30:00'),
  (24254, 24254, 1, '新建委外出入库单', '2026-12-19 09:40:00'),
  (24255, 24255, 1, '新建委外出入库单', '2026-12-19 09:50:00');

-- Orders saved by the outsourced order editor take their numbers from this plan.
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`)
  SELECT 'OrderNO', 'g_outerstock_order', 'WWD' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_FieldName` = 'OrderNO' AND `_TableName` = 'g_outerstock_order');
