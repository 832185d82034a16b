-- Advance money query and detail: approved advance bills of a customer and a provider,
-- direct pre-deposit bookings (a zero amount of a provider, a refund of 12.5 to the
-- customer, an advance of another unit) and uses of advances against a receivable and
-- a payable. Counterparts are those of 810-money-entry-windows.sql. For the daily and
-- monthly reports: checked bills at the edges of February 2014 and one of October 2014
-- (a month's end as text put October before February), and bills over the days of the
-- load month on both accounts in every state, by creation and check time.
--
-- Ids owned here:
--   g_money_inout: 32850-32899
--   g_money_due: 32850-32851
--   g_money_prelog: 32850-32899
--   g_cfg_inoutitemlist: 32850
--   g_money_log: 32850-32899
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`,
  `ChkTime`, `ChkOperator`, `Balance`) VALUES
  (32850, 32100, 0, 32101, 2, 32100, '1', 8, 32850, 2, 200.00, 0, 0, '老客户预存货款', 1, NOW() - INTERVAL 3 DAY,
   NOW() - INTERVAL 3 DAY, '1', 1200.00),
  (32851, 32100, 0, 32103, 1, 32100, '1', 8, 32851, 5, 0, 60.00, 0, '预付供货商定金', 1, NOW() - INTERVAL 2 DAY,
   NOW() - INTERVAL 2 DAY, '1', 1140.00);

INSERT INTO `g_money_due` (`DueID`, `CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `Operator`, `MoneyTotal`,
  `MoneyPay`, `Summary`, `CurStatus`, `CreateTime`) VALUES
  (32850, 2, 32100, 1, 32100, '1', -50.00, 50.00, '销售订单XS2026120032100应收', 1, NOW() - INTERVAL 1 DAY),
  (32851, 1, 32100, 2, 0, '1', 30.00, -30.00, '采购到货应付', 1, NOW() - INTERVAL 1 DAY);

INSERT INTO `g_money_prelog` (`RecID`, `DueID`, `CreateTime`, `CurStatus`, `CustomerType`, `CustomerID`, `PreMoney`,
  `RegOperator`, `Summary`, `OperationType`, `OperationID`, `InOutID`, `Balance`) VALUES
  (32850, 0, NOW() - INTERVAL 3 DAY, 1, 2, 32100, 200.00, '1', '老客户预存货款', 8, 32850, 32850, 300.00),
  (32851, 0, NOW() - INTERVAL 2 DAY, 1, 1, 32100, -60.00, '1', '预付供货商定金', 8, 32851, 32851, -160.00),
  (32852, 0, NOW() - INTERVAL 2 DAY, 1, 1, 32100, 0, '2', '供货商预付款调整为零', 0, 0, 0, -160.00),
  (32853, 0, NOW() - INTERVAL 1 DAY, 1, 5, 32100, 35.50, '2', '物业押金转预存', 0, 0, 0, 35.50),
  (32854, 0, NOW() - INTERVAL 1 DAY, 1, 2, 32100, -12.50, '1', '退回客户部分预存款', 0, 0, 0, 287.50),
  (32855, 32850, NOW() - INTERVAL 1 DAY, 1, 2, 32100, 50.00, '1', '预存款冲销应收', 1, 32100, 0, 237.50),
  (32856, 32851, NOW() - INTERVAL 1 DAY, 1, 1, 32100, -30.00, '1', '预付款冲销应付', 2, 0, 0, -130.00);

INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`,
  `ChkTime`, `ChkOperator`, `Balance`) VALUES
  (32860, 32100, 0, 32100, 5, 32100, '1', 8, 32860, 3, 11.00, 0, 0, '二月末的回收款', 1, '2014-02-28 23:59:59',
   '2014-02-28 23:59:59', '1', 0),
  (32861, 32100, 0, 32100, 5, 32100, '1', 8, 32861, 3, 13.00, 0, 0, '三月初的回收款', 1, '2014-03-01 00:00:00',
   '2014-03-01 00:00:00', '1', 0),
  (32862, 32200, 0, 32102, 5, 32101, '1', 8, 32862, 6, 0, 17.00, 0, '十月房租', 1, '2014-10-15 10:00:00',
   '2014-10-16 10:00:00', '1', 0),
  (32863, 32100, 0, 32100, 5, 32100, '1', 8, 32863, 3, 21.00, 0, 0, '月初回收款', 1,
   DATE_FORMAT(NOW(), '%Y-%m-01 08:00:00'), NOW() - INTERVAL 1 MINUTE, '1', 0),
  (32864, 32200, 0, 32102, 5, 32101, '1', 8, 32864, 6, 0, 9.50, 0, '月初杂费', 3,
   DATE_FORMAT(NOW(), '%Y-%m-01 09:00:00'), DATE_FORMAT(NOW(), '%Y-%m-01 10:00:00'), '1', 0),
  (32865, 32100, 0, 32100, 5, 32100, '1', 8, 32865, 3, 4.00, 0, 0, '取消的回收款', 2,
   DATE_FORMAT(NOW(), '%Y-%m-01 11:00:00'), NULL, '', 0);

-- 收支汇总: an item whose name holds a quote, and a checked bill without item.
INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (32850, '客户''s 返利', 0, 0, 0, 1);
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`,
  `ChkTime`, `ChkOperator`, `Balance`) VALUES
  (32866, 32100, 0, 32850, 5, 32100, '1', 8, 32866, 3, 7.00, 0, 0, '返利入账', 1,
   DATE_FORMAT(NOW(), '%Y-%m-01 12:00:00'), DATE_FORMAT(NOW(), '%Y-%m-01 12:30:00'), '1', 0),
  (32867, 32200, 0, 0, 5, 32101, '1', 8, 32867, 6, 0, 3.00, 0, '未分项目的支出', 1,
   DATE_FORMAT(NOW(), '%Y-%m-01 13:00:00'), DATE_FORMAT(NOW(), '%Y-%m-01 13:30:00'), '1', 0);

-- 账款日志管理: a log row of every bill kind, results unknown (-1), done (0) and failed (1).
INSERT INTO `g_money_log` (`RecID`, `BillID`, `BillType`, `CreateTime`, `LogDetail`, `LogType`, `Operator`, `OptResult`) VALUES
  (32850, '32850', 5, NOW() - INTERVAL 3 DAY, '审核收支单 老客户预存货款', 2, '1', '0'),
  (32851, '32200', 3, NOW() - INTERVAL 2 DAY, '结算应收 销售订单', 2, '1', '-1'),
  (32852, '32851', 5, NOW() - INTERVAL 2 DAY, '审核收支单失败', 2, '2', '1'),
  (32853, '1', 1, NOW() - INTERVAL 1 DAY, '担保交易对账', 2, '2', '0'),
  (32854, '1', 2, NOW() - INTERVAL 1 DAY, '货到付款结算', 2, '1', '0'),
  (32855, '1', 4, NOW() - INTERVAL 1 DAY, '往来对冲', 2, '1', '0'),
  (32856, '1', 6, NOW() - INTERVAL 1 HOUR, '日志的日志', 2, '1', '0'),
  (32857, '1', 7, NOW() - INTERVAL 1 HOUR, '邮资结算', 2, '2', '0');
