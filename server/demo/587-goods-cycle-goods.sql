-- Cycle goods of the archive (周期货品档案): both goods types and both frequency types,
-- one of a combination pack, one with a quote in its name, log rows, and records made
-- today, this month and earlier (dates relative to the load).
--
-- Ids owned here:
--   g_goods_cyclelist: 21101-21199
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_cyclelist` (`CycleID`, `SpecID`, `CreateTime`, `CycleName`, `CycleNO`, `Frequency`, `FrequencyType`, `GoodsCount`, `GoodsType`, `SendDate`, `Remark`) VALUES
  (21101, 25, NOW(), '毛巾月月换', 'ZQ21101', 0, 0, 2, 1, 10, '家居订阅'),
  (21102, 0, DATE_FORMAT(NOW(), '%Y-%m-01 08:00:00'), '零食茶饮季度包', 'ZQ21102', 30, 1, 0, 2, 0, '三期不同货品'),
  (21103, 55, '2026-10-15 09:00:00', 'Tom''s 龙井周期装', 'ZQ21103', 15, 1, 1, 1, 0, '名称带引号'),
  (21104, 69, '2026-09-01 09:00:00', '套装每月送', 'ZQ21104', 0, 0, 1, 1, 1, '组合装');
INSERT INTO `g_goods_cycle_extend` (`CycleID`, `SpecID`, `CycleNumber`, `GoodsCount`) VALUES
  (21102, 55, 1, 1),
  (21102, 56, 2, 2),
  (21102, 25, 3, 1);
INSERT INTO `g_goods_cycle_log` (`CycleID`, `OperatorID`, `LogTime`, `Summary`) VALUES
  (21101, 1, NOW(), '新建周期货品'),
  (21102, 1, DATE_FORMAT(NOW(), '%Y-%m-01 08:00:00'), '新建周期货品'),
  (21102, 1, DATE_FORMAT(NOW(), '%Y-%m-01 08:30:00'), '修改每期货品;'),
  (21103, 1, '2026-10-15 09:00:00', '新建周期货品');
-- The numbers of new records (ZQ + date + counter).
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES ('CycleNO', 'g_goods_cyclelist', 'ZQ');
