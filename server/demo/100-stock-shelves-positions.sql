-- Shelves and positions of both warehouses (names unique per warehouse and per
-- shelf), and the position groups (other list 13, `ExtraID` = warehouse).
--
-- Ids owned here:
--   g_cfg_positionslist: 1-6
--   g_cfg_shelflist: 1-3
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (1, 1, 'A区货架'),
  (2, 1, 'B区货架'),
  (3, 2, '广州1号货架');

INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (1, 1, 'A-01-01', 1),
  (2, 1, 'A-01-02', 2),
  (3, 1, 'A-02-01', 3),
  (4, 2, 'B-01-01', 1),
  (5, 2, 'B-01-02', 2),
  (6, 3, 'GZ-01-01', 1);
