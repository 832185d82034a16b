-- Periodic goods: 8301 and 8304 the same SKU every period (monthly on a day),
-- 8303 every 7 days with a quote in its name, 8302 different goods in three periods.
--
-- Ids owned here:
--   g_goods_cyclelist: 8301-8304
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_cyclelist` (`CycleID`, `SpecID`, `CreateTime`, `CycleName`, `CycleNO`, `Frequency`, `FrequencyType`, `GoodsCount`, `GoodsType`, `SendDate`) VALUES
  (8301, 1, '2026-11-01 09:00:00', '月度T恤', 'ZQ8301', 0, 0, 1, 1, 5),
  (8302, 0, '2026-11-02 09:00:00', '季度零食月包', 'ZQ8302', 30, 1, 0, 2, 0),
  (8303, 7, '2026-11-03 09:00:00', 'O''Brien 周期袜', 'ZQ8303', 7, 1, 2, 1, 0),
  (8304, 4, '2026-11-04 09:00:00', '半年月刊', 'ZQ8304-1', 0, 0, 1, 1, 15);
INSERT INTO `g_goods_cycle_extend` (`CycleID`, `SpecID`, `CycleNumber`, `GoodsCount`) VALUES
  (8302, 4, 2, 1),
  (8302, 7, 1, 2),
  (8302, 1, 3, 1);
