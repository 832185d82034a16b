-- Money: accounts, items, dues, receipts and payments, settlement bills
-- Accounts 5501 (cash) and 5502 (Alipay); items "销售收款" and "内部转账" (both
-- kinds); dues 5501 (open receivable of customer 1 with three unapproved receipts),
-- 5502 (open payable of provider 1), 5503 settled, 5504 cancelled, 5505 written off,
-- 5506 (opening balance -100 with 40 offset), 5507 (freight payable of the settled
-- freight bill 5502) and 5508 (cancelled due of the settled freight bill 5503);
-- approved receipt 5504 and payment 5505; escrow bills 5501 (no platform number) and
-- 5502 (platform orders of 100.00 against 99.99 received); freight bill 5501 open;
-- cash-on-delivery bill 5501 open; pre-payments: customer 1 has 50 received in
-- advance, provider 1 has 20 paid in advance.
--
-- Ids owned here:
--   g_cfg_inoutaccountlist: 5501-5502
--   g_cfg_inoutitemlist: 5501-5503
--   g_money_agent: 5501-5502
--   g_money_codlist: 5501
--   g_money_due: 5501-5508
--   g_money_inout: 5501-5505
--   g_money_postagecharge: 5501-5503
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`) VALUES
  (5501, '现金账户', 1, 1000.00, 0, 0, 0),
  (5502, '支付宝账户', 2, 500.00, 0, 0, 0);
INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (5501, '销售收款', 0, 0, 0, 1),
  (5502, '内部转账', 0, 0, 0, 0),
  (5503, '内部转账', 1, 0, 0, 0);
UPDATE `g_customer_customerlist` SET `Balance` = 50 WHERE `CustomerID` = 1;
UPDATE `g_cfg_providerlist` SET `Balance` = -20 WHERE `ProviderID` = 1;
INSERT INTO `g_money_due` (`DueID`, `CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `MoneyTotal`, `MoneyPay`,
  `Summary`, `CurStatus`, `Operator`, `CreateTime`, `CheckOperator`, `CheckTime`) VALUES
  (5501, 2, 1, 1, 1, -300.00, 0, '销售应收', 0, '1', '2026-12-10 09:00:00', '', NULL),
  (5502, 1, 1, 2, 5501, 200.00, 0, '采购应付', 0, '1', '2026-12-10 10:00:00', '', NULL),
  (5503, 2, 2, 1, 2, -80.00, 80.00, '已结清', 1, '1', '2026-12-09 09:00:00', '1', '2026-12-11 09:00:00'),
  (5504, 2, 3, 1, 3, -60.00, 0, '已取消', 2, '1', '2026-12-08 09:00:00', '', NULL),
  (5505, 1, 2, 4, 5501, 45.00, 0, '已核销', 3, '1', '2026-12-07 09:00:00', '1', '2026-12-12 09:00:00'),
  (5506, 5, 1, 7, 0, -100.00, 40.00, '期初应收', 0, '1', '2026-12-01 09:00:00', '', NULL),
  (5507, 3, 1, 10, 5502, 12.00, 0, '邮资结算', 0, '1', '2026-12-12 09:00:00', '', NULL),
  (5508, 3, 1, 10, 5503, 8.00, 0, '邮资结算', 2, '1', '2026-12-12 10:00:00', '', NULL);
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`) VALUES
  (5501, 5501, 1, 5501, 2, 1, '1', 1, 1, 1, 100.00, 0, 5501, '分期收款一', 0, '2026-12-11 09:00:00'),
  (5502, 5501, 1, 5501, 2, 1, '1', 1, 1, 1, 100.00, 0, 5501, '分期收款二', 0, '2026-12-11 10:00:00'),
  (5503, 5502, 1, 5501, 2, 1, '1', 1, 1, 1, 50.00, 0, 5501, '分期收款三', 0, '2026-12-11 11:00:00'),
  (5504, 5501, 1, 5501, 2, 2, '1', 1, 2, 1, 80.00, 0, 5503, '结清收款', 1, '2026-12-11 09:00:00'),
  (5505, 5501, 0, 2, 1, 2, '1', 8, 0, 6, 0, 35.00, 0, '办公用品', 1, '2026-12-11 12:00:00');
INSERT INTO `g_money_agent` (`AgentID`, `AccountID`, `CustomerID`, `ShopID`, `TradeID`, `RcvTotal`, `TradeNo2`, `Summary`,
  `CreateTime`, `CurStatus`) VALUES
  (5501, 5502, 1, 1, 21, 88.00, '', '担保交易', '2026-12-12 08:00:00', 0),
  (5502, 5502, 2, 1, 22, 99.99, 'TB5502001', '担保交易', '2026-12-12 08:30:00', 0);
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `TotalMoney`, `PayTime`) VALUES
  ('QVPAY5502A', 1, 22, 'TB5502001', 60.00, '2026-12-12 08:00:00'),
  ('QVPAY5502B', 1, 22, 'TB5502001', 40.00, '2026-12-12 08:00:00');
INSERT INTO `g_money_postagecharge` (`ChargeID`, `Operator`, `OperationType`, `OperationID`, `LogisticID`, `PostID`, `Area`,
  `Postage`, `Summary`, `CreateTime`, `CurStatus`, `DueID`, `ChargeTime`) VALUES
  (5501, '1', 4, 5501, 1, 'SF5501000001', '浙江省 杭州市', 12.00, '退货运费', '2026-12-12 09:00:00', 0, 0, NULL),
  (5502, '1', 4, 5502, 1, 'SF5502000001', '广东省 广州市', 12.00, '退货运费', '2026-12-12 09:00:00', 1, 5507, '2026-12-12 09:30:00'),
  (5503, '1', 4, 5503, 1, 'SF5503000001', '广东省 深圳市', 8.00, '退货运费', '2026-12-12 10:00:00', 1, 5508, '2026-12-12 10:30:00');
INSERT INTO `g_money_codlist` (`ChargeID`, `LogisticID`, `PostID`, `TradeID`, `Area`, `CurStatus`, `SndTime`, `Summary`, `TradeMoney`) VALUES
  (5501, 1, 'SF5501000009', 23, '浙江省 杭州市', 0, '2026-12-12 11:00:00', '货到付款', 66.00);
