-- Best and slow sellers (统 计 > 货品分析): daily sales of SKUs 1-8 this month in both
-- warehouses (SKU 2 the best seller, SKUs 7 and 8 selling little), dated from the first
-- of the load day's month, so the default searches of both analyses list rows.
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sta_specdaysell` (`SpecID`, `WarehouseID`, `Stadate`, `SellCount`, `MoneyTotal`) VALUES
  (1, 1, DATE_FORMAT(CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY, '%Y-%m-%d'), 6, 360),
  (2, 1, DATE_FORMAT(CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY, '%Y-%m-%d'), 20, 1200),
  (2, 2, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 12, 720),
  (3, 1, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 9, 540),
  (4, 2, DATE_FORMAT(CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY, '%Y-%m-%d'), 5, 300),
  (5, 1, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 8, 480),
  (6, 2, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 7, 420),
  (7, 1, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 1, 60),
  (8, 2, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 2, 120);
