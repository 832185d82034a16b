-- Dues ledgers (待结算账款, 已结算账款, 应收应付汇总帐): customer 32400 and provider 32400
-- with open dues of this month from every origin (sale 1, arrival 2, sales return 3,
-- purchase return 4, opening balance 7, purchase order 16), one of last month, one of 0,
-- one overdue by its term, one whose receipt 32400 awaits check, and settled, cancelled
-- and written-off ones; due 32405 carries two offsets and an advance use (the use shares
-- RecID 32400 with an offset). Customer 32401 owes 100 and is owed 30 (net 70), beside a
-- cancelled due of 500 and a settled one of 40. The dates follow the day the data is
-- loaded.
--
-- Ids owned here:
--   g_customer_customerlist: 32400-32401
--   g_cfg_providerlist: 32400
--   g_money_due: 32400-32499
--   g_money_duecharge: 32400-32401
--   g_money_prelog: 32400
--   g_money_inout: 32400
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Balance`, `RegTime`) VALUES
  (32400, '钱账款', '账款演示客户', '13800032400', 0, '2026-12-01 09:00:00'),
  (32401, '孙汇总', '汇总演示客户', '13800032401', 0, '2026-12-01 09:00:00');
INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`, `Balance`) VALUES
  (32400, 'GYS32400', '账款演示供货商', '郑经理', '0571-32400', '杭州市滨江区', 0, 0, 0);

-- This month's rows sit on its first day, so they are inside "this month" whatever the day.
INSERT INTO `g_money_due` (`DueID`, `CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `MoneyTotal`, `MoneyPay`,
  `Summary`, `CurStatus`, `Operator`, `CreateTime`, `DeadLine`, `CheckTime`, `CheckOperator`) VALUES
  (32400, 2, 32400, 1, 32100, -100, 0, '销售应收,已过账期', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:00:00'),
    DATE_FORMAT(NOW() - INTERVAL 3 DAY, '%Y-%m-%d 08:00:00'), NULL, ''),
  (32401, 1, 32400, 2, 0, 80, 0, '采购到货应付', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:01:00'), '0000-00-00', NULL, ''),
  (32402, 1, 32400, 16, 32100, 40, 0, '采购单预付应付', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:02:00'), '0000-00-00', NULL, ''),
  (32403, 1, 32400, 4, 0, -30, 0, '采购退货应收', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:03:00'), '0000-00-00', NULL, ''),
  (32404, 2, 32400, 3, 0, 25, 0, '销售退货应付', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:04:00'), '0000-00-00', NULL, ''),
  (32405, 2, 32400, 7, 0, -60, 30, '期初应收,部分已冲', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:05:00'), '0000-00-00', NULL, ''),
  (32406, 2, 32400, 1, 32100, -50, 0, '上月销售应收', 0, '1', DATE_FORMAT(NOW() - INTERVAL 1 MONTH, '%Y-%m-05 10:00:00'),
    '0000-00-00', NULL, ''),
  (32407, 2, 32400, 1, 32100, 0, 0, '零金额应收', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:07:00'), '0000-00-00', NULL, ''),
  (32408, 2, 32400, 1, 32100, -70, 70, '已结算应收', 1, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:08:00'), '0000-00-00',
    DATE_FORMAT(NOW(), '%Y-%m-01 12:00:00'), '1'),
  (32409, 1, 32400, 2, 0, 45, 0, '已取消应付', 2, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:09:00'), '0000-00-00',
    DATE_FORMAT(NOW(), '%Y-%m-01 12:01:00'), '1'),
  (32410, 2, 32400, 1, 32100, -15, 0, '已核销应收', 3, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:10:00'), '0000-00-00',
    DATE_FORMAT(NOW(), '%Y-%m-01 12:02:00'), '1'),
  (32411, 2, 32400, 1, 32100, -90, 0, '收款待审核应收', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:11:00'), '0000-00-00', NULL, ''),
  (32412, 2, 32401, 1, 32100, -100, 0, '汇总应收', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:12:00'), '0000-00-00', NULL, ''),
  (32413, 2, 32401, 3, 0, 30, 0, '汇总应付', 0, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:13:00'), '0000-00-00', NULL, ''),
  (32414, 2, 32401, 1, 32100, -500, 0, '汇总已取消', 2, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:14:00'), '0000-00-00',
    DATE_FORMAT(NOW(), '%Y-%m-01 12:03:00'), '1'),
  (32415, 2, 32401, 1, 32100, -40, 40, '汇总上月已结', 1, '1', DATE_FORMAT(NOW() - INTERVAL 1 MONTH, '%Y-%m-06 10:00:00'),
    '0000-00-00', DATE_FORMAT(NOW() - INTERVAL 1 MONTH, '%Y-%m-07 10:00:00'), '1'),
  (32416, 1, 32400, 16, 32100, 60, -60, '已结算应付', 1, '1', DATE_FORMAT(NOW(), '%Y-%m-01 09:16:00'), '0000-00-00',
    DATE_FORMAT(NOW(), '%Y-%m-01 12:04:00'), '1');

-- Due 32405: two offsets of 10 and 15 and an advance use of 5 (30 settled in all).
INSERT INTO `g_money_duecharge` (`RecID`, `DueID`, `Operator`, `OperationType`, `OperationID`, `MoneyTotal`, `Summary`, `ChargeTime`) VALUES
  (32400, 32405, '1', 5, 0, 10, '往来对冲', DATE_FORMAT(NOW(), '%Y-%m-01 10:00:00')),
  (32401, 32405, '1', 5, 0, 15, '往来对冲', DATE_FORMAT(NOW(), '%Y-%m-01 10:05:00'));
INSERT INTO `g_money_prelog` (`RecID`, `DueID`, `CreateTime`, `CurStatus`, `CustomerType`, `CustomerID`, `PreMoney`,
  `RegOperator`, `Summary`, `OperationType`, `OperationID`) VALUES
  (32400, 32405, DATE_FORMAT(NOW(), '%Y-%m-01 10:10:00'), 1, 2, 32400, 5, '1', '预收款冲销应收', 7, 0);

-- The receipt of due 32411 awaits check.
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`) VALUES
  (32400, 32100, 0, 32100, 2, 32400, '1', 1, 32100, 1, 20.00, 0, 32411, '账款演示待审核收款', 0, DATE_FORMAT(NOW(), '%Y-%m-01 11:00:00'));
