-- Counting sheets (货品计数单): three counting kinds, the StockCheckNO number plan, and
-- sheets of warehouses 1 and 2: 24101 and 24102 plain sheets of warehouse 1 (both hold
-- SKU 1), 24103 and 24104 position sheets of warehouse 1 (SKU 1 at A-01-01 in both,
-- 24103 also at A-01-02 and 暂存), 24105 a position sheet of warehouse 2 (GZ-01-01),
-- 24106 merged into 24101, 24107 deleted, 24108 holding the blocked SKU 70; log rows
-- of 24101, 24106 and 24107.
--
-- Ids owned here:
--   g_cfg_otherlist: 24101-24103
--   g_stock_checkspec: 24101-24108
--   g_stock_checkspec_log: 24101-24106
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListValue`, `OrderPos`) VALUES
  (24101, 20, '日常计数', 1),
  (24102, 20, '到货计数', 2),
  (24103, 20, '盘点前计数', 3);

INSERT INTO `g_stock_checkspec` (`StockCheckID`, `StockCheckNO`, `StockCheckType`, `OperatorID`, `WarehouseID`, `Remark`, `CreateTime`, `bUsed`, `MergeID`, `bHavePositions`, `bDel`) VALUES
  (24101, 'JS2026121824101', 24101, 1, 1, '日常计数演示', '2026-12-18 09:00:00', 0, 0, 0, 0),
  (24102, 'JS2026121824102', 24102, 2, 1, '到货计数演示', '2026-12-18 09:10:00', 0, 0, 0, 0),
  (24103, 'JS2026121824103', 24103, 1, 1, '货位计数演示一', '2026-12-18 09:20:00', 0, 0, 1, 0),
  (24104, 'JS2026121824104', 24103, 1, 1, '货位计数演示二', '2026-12-18 09:30:00', 0, 0, 1, 0),
  (24105, 'JS2026121824105', 0, 1, 2, '广州仓货位计数', '2026-12-18 09:40:00', 0, 0, 1, 0),
  (24106, 'JS2026121824106', 24101, 1, 1, '已合并演示', '2026-12-18 09:50:00', 0, 24101, 0, 0),
  (24107, 'JS2026121824107', 0, 2, 2, '已删除演示', '2026-12-18 10:00:00', 0, 0, 0, 1),
  (24108, 'JS2026121824108', 0, 1, 0, '含停用货品', '2026-12-18 10:10:00', 0, 0, 0, 0);

INSERT INTO `g_stock_checkspec_detail` (`StockCheckID`, `SpecID`, `GoodsID`, `bFit`, `GoodsCount`, `PositionsID`, `Remark`) VALUES
  (24101, 1, 0, 0, 3, 0, '货架上'),
  (24101, 4, 0, 0, 2, 0, ''),
  (24102, 1, 0, 0, 2.5, 0, '地台'),
  (24102, 2, 0, 0, 1, 0, ''),
  (24103, 1, 0, 0, 4, 1, ''),
  (24103, 1, 0, 0, 1, 2, '补点'),
  (24103, 3, 0, 0, 2, -1, ''),
  (24104, 1, 0, 0, 2, 1, '复点'),
  (24105, 5, 0, 0, 3, 6, ''),
  (24106, 1, 0, 0, 1, 0, ''),
  (24107, 6, 0, 0, 5, 0, ''),
  (24108, 67, 0, 0, 1, 0, ''),
  (24108, 70, 0, 0, 2, 0, '');

INSERT INTO `g_stock_checkspec_log` (`RecID`, `StockCheckID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (24101, 24101, 1, '新建计数单', '2026-12-18 09:00:00'),
  (24102, 24101, 1, '合并计数单:JS2026121824106; ', '2026-12-18 11:00:00'),
  (24103, 24106, 1, '新建计数单', '2026-12-18 09:50:00'),
  (24104, 24106, 1, '合并到:JS2026121824101', '2026-12-18 11:00:00'),
  (24105, 24107, 2, '新建计数单', '2026-12-18 10:00:00'),
  (24106, 24107, 2, '删除计数单', '2026-12-18 10:30:00');

-- Sheets saved by the counting editor take their numbers from this plan.
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`)
  SELECT 'StockCheckNO', 'g_stock_checkspec', 'JS' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_FieldName` = 'StockCheckNO' AND `_TableName` = 'g_stock_checkspec');
