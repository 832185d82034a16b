-- Order log and notes, order edit lock, saved filter groups
-- Orders 11 and 12 (awaiting review) are locked by the clerk zhangmin; 13 and 14 have
-- refunds; orders 9 to 11 carry log lines and notes; admin has saved filter groups of
-- the order review (1), print center (3) and order query (4) in the stored double
-- JSON form; editing does not demand the lock.
SET NAMES utf8mb4;
USE `quorv`;

UPDATE `g_trade_tradelist` SET `CheckoutOperatorID` = 2, `CheckoutOperatorName` = 'zhangmin',
  `CheckoutTime` = '2026-12-17 09:30:00' WHERE `TradeID` IN (11, 12);
UPDATE `g_trade_tradelist` SET `RefundStatus` = 1 WHERE `TradeID` IN (13, 14);
UPDATE `g_trade_tradelist` SET `AppendRemark` = '加急' WHERE `TradeID` = 9;

INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (9, 1, 0, '下载订单', '2026-12-10 18:10:00'),
  (9, 2, 1, '客户要求周末送达', '2026-12-10 18:30:00'),
  (9, 1, 0, '打印备注从[] 修改到 [加急]', '2026-12-11 09:00:00'),
  (10, 1, 0, '下载订单', '2026-11-11 09:11:00'),
  (10, 2, 1, '电话未接通,已短信联系', '2026-11-11 10:00:00'),
  (10, 2, 1, '客户确认地址无误', '2026-11-11 14:20:00'),
  (11, 1, 0, '下载订单', '2026-12-12 10:12:00'),
  (11, 2, 0, '签出订单', '2026-12-17 09:30:00');

INSERT INTO `g_cfg_filter` (`Type`, `Uid`, `Name`, `Value`, `btnValue`) VALUES
  (1, 1, '待审核订单', '{"edt_tradeno":"\\"QT2026\\"","chk_refund":"true","sel_status":"2","dt_begin":"\\"2026-12-01\\""}', ''),
  (3, 1, '今日打印', '{"edt_postid":"\\"SF\\"","chk_printed":"false","sel_logistic":"1"}', ''),
  (4, 1, '已发货订单', '{"sel_status":"8","edt_receiver":"\\"张\\"","dt_begin":"\\"2026-11-01\\""}', '');

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_bCheckoutWhenEdit', '0', '编辑订单需要签出');
