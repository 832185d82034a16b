-- Stock lock strategies for 设  置 > 策略设置 > 库存锁定策略: one in force in each
-- warehouse, one to come, one ended, one disabled that the server has not re-evaluated yet
-- (bLock still 1, so it can be modified and deleted), with lines of demo SKUs 1-6.
--
-- Ids owned here:
--   g_stock_lock: 38500-38599
--   g_stock_lockdetail: LockID 38500-38599
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('LockNO', 'g_stock_lock', 'SL');

INSERT INTO `g_stock_lock` (`LockID`, `LockNO`, `LockName`, `WarehouseID`, `StartTime`, `EndTime`, `Remark`,
  `bBlockUp`, `bLock`, `CreateTime`) VALUES
  (38500, 'SL385000001', '双十一大促锁库', 1, NOW() - INTERVAL 2 DAY, NOW() + INTERVAL 20 DAY, '活动备货', 0, 1, NOW() - INTERVAL 3 DAY),
  (38501, 'SL385000002', '广州直播预留', 2, NOW() - INTERVAL 1 DAY, NOW() + INTERVAL 5 DAY, '', 0, 1, NOW() - INTERVAL 2 DAY),
  (38502, 'SL385000003', '年货节预留', 1, NOW() + INTERVAL 10 DAY, NOW() + INTERVAL 30 DAY, '未开始', 0, 0, NOW() - INTERVAL 1 DAY),
  (38503, 'SL385000004', '国庆锁库', 1, NOW() - INTERVAL 60 DAY, NOW() - INTERVAL 50 DAY, '已结束', 0, 0, NOW() - INTERVAL 61 DAY),
  (38504, 'SL385000005', '停用的会员日', 2, NOW() - INTERVAL 2 DAY, NOW() + INTERVAL 8 DAY, '刚停用', 1, 1, NOW() - INTERVAL 4 DAY);

INSERT INTO `g_stock_lockdetail` (`LockID`, `SpecID`, `Stock`) VALUES
  (38500, 1, 5), (38500, 2, 3), (38500, 4, 2.5),
  (38501, 1, 2), (38501, 5, 4),
  (38502, 3, 10),
  (38503, 6, 1),
  (38504, 2, 1), (38504, 6, 2);
