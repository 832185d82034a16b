-- Periodic orders: cycle goods over the counter sale's SKUs, which carry a price of
-- every type: 16203 the same SKU 13200 each month on the 5th (the day of 8301, so the
-- two may share one order), 16204 different goods on the 5th with two sends (SKU
-- 13200, then SKU 13201), so beside 8301 over three months the same goods are charged
-- for two sends only.
--
-- Ids owned here:
--   g_goods_cyclelist: 16203-16204
--   g_goods_cycle_extend: rows of CycleID 16204
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_cyclelist` (`CycleID`, `SpecID`, `CreateTime`, `CycleName`, `CycleNO`, `Frequency`, `FrequencyType`, `GoodsCount`, `GoodsType`, `SendDate`) VALUES
  (16203, 13200, '2026-12-10 09:00:00', '帆布包订阅', 'ZQ16203', 0, 0, 1, 1, 5),
  (16204, 0, '2026-12-10 09:00:00', '双色帆布包礼盒', 'ZQ16204', 0, 0, 0, 2, 5);
INSERT INTO `g_goods_cycle_extend` (`CycleID`, `SpecID`, `CycleNumber`, `GoodsCount`) VALUES
  (16204, 13200, 1, 1),
  (16204, 13201, 2, 2);
