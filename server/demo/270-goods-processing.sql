-- Processing runs (newest first in the history): 1 completed with stock-in and
-- stock-out not yet checked, 2 both checked, 3 stock-in pushed (2) and stock-out
-- checked, 4 cancelled, 5 completed without a stock-out. Materials leave warehouse
-- 2, products enter warehouse 1.
--
-- Ids owned here:
--   g_goods_process: 1-3
--   g_goods_processdetail: 1-7
--   g_goods_processlog: 1-5
--   g_stock_stockin: 5301-5305
--   g_stock_stockout: 5301-5304
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_processlog` (`ProcessLogID`, `ProcessName`, `OtherFee`, `ProcessNum`, `OperatorID`, `ProcessTime`, `Status`, `CancelOperatorID`, `CancelTime`, `Remark`) VALUES
  (1, '毛巾礼盒包装', 10, 2, 1, '2026-12-10 09:00:00', 1, 0, NULL, ''),
  (2, '毛巾礼盒包装', 5, 1, 1, '2026-12-09 09:00:00', 1, 0, NULL, ''),
  (3, 'T恤 印花', 8, 4, 1, '2026-12-08 09:00:00', 1, 0, NULL, '外仓'),
  (4, 'T恤印花', 8, 1, 1, '2026-12-07 09:00:00', 0, 1, '2026-12-07 10:00:00', '已撤销'),
  (5, '短裤改码', 0, 1, 1, '2026-12-06 09:00:00', 1, 0, NULL, '');
INSERT INTO `g_goods_processlogdetail` (`ProcessLogID`, `SpecID`, `WarehouseID`, `bProduct`, `Number`) VALUES
  (1, 25, 1, 1, 2), (1, 28, 2, 0, 4), (1, 31, 2, 0, 2),
  (2, 25, 1, 1, 1), (2, 28, 2, 0, 2),
  (3, 1, 1, 1, 4), (3, 2, 2, 0, 4),
  (4, 1, 1, 1, 1), (4, 2, 2, 0, 1),
  (5, 16, 1, 1, 1), (5, 17, 2, 0, 1);
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (5301, 'RK202612100001', 1, 1, '', 0, 0, 0, 1, '加工入库', 4, 0, 0, '2026-12-10 09:00:00'),
  (5302, 'RK202612090001', 1, 1, '', 1, 0, 0, 2, '加工入库', 4, 0, 0, '2026-12-09 09:00:00'),
  (5303, 'RK202612080001', 1, 1, '', 2, 0, 0, 3, '加工入库', 4, 0, 0, '2026-12-08 09:00:00'),
  (5304, 'RK202612070001', 1, 1, '', -1, 0, 0, 4, '加工入库', 4, 0, 0, '2026-12-07 09:00:00'),
  (5305, 'RK202612060001', 1, 1, '', 1, 0, 0, 5, '加工入库', 4, 0, 0, '2026-12-06 09:00:00');
INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (5301, 25, 2, 0, '', -1), (5302, 25, 1, 0, '', -1), (5303, 1, 4, 0, '', -1), (5304, 1, 1, 0, '', -1),
  (5305, 16, 1, 0, '', -1);
INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `bUseSN`, `CreateTime`) VALUES
  (5301, 'CK202612100001', 2, 1, '', 0, '加工出库', 5, 1, 0, '2026-12-10 09:00:00'),
  (5302, 'CK202612090001', 2, 1, '', 1, '加工出库', 5, 2, 0, '2026-12-09 09:00:00'),
  (5303, 'CK202612080001', 2, 1, '', 1, '加工出库', 5, 3, 0, '2026-12-08 09:00:00'),
  (5304, 'CK202612070001', 2, 1, '', -1, '加工出库', 5, 4, 0, '2026-12-07 09:00:00');
INSERT INTO `g_stock_stockoutdetail` (`StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (5301, 28, 4, 0, '', -2), (5301, 31, 2, 0, '', -2), (5302, 28, 2, 0, '', -2), (5303, 2, 4, 0, '', -2),
  (5304, 2, 1, 0, '', -2);

-- Processing rules: 1 active; 2 and 3 blocked, each with a product and materials.
INSERT INTO `g_goods_process` (`ProcessID`, `ProcessName`, `OtherFee`, `Remark`, `bBlockUp`) VALUES
  (1, '毛巾礼盒包装', 5, '', 0),
  (2, 'T恤印花', 8, '旧工艺', 1),
  (3, '短裤改码', 0, '', 1);
INSERT INTO `g_goods_processdetail` (`ProcessDetailID`, `ProcessID`, `SpecID`, `bProduct`, `Number`) VALUES
  (1, 1, 25, 1, 1), (2, 1, 28, 0, 2),
  (3, 2, 1, 1, 1), (4, 2, 2, 0, 1), (5, 2, 31, 0, 0.5),
  (6, 3, 16, 1, 1), (7, 3, 17, 0, 1);
