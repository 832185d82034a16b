-- Collecting receivables and paying payables: customer 32300 with open receivables
-- of 100, 80 and 30 (newest first), a payable of 50 and 80 received in advance; provider
-- 32300 with payables of 60 and 40 and 80 paid in advance; a receivable whose receipt
-- 32300 awaits check; dues from sales, purchases and opening balances.
--
-- Ids owned here:
--   g_customer_customerlist: 32300
--   g_cfg_providerlist: 32300
--   g_money_due: 32300-32307
--   g_money_inout: 32300
--   g_cfg_sys: 32300
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Balance`, `RegTime`) VALUES
  (32300, '林对账', '应收款老客户', '13800032300', 80, '2026-12-01 09:00:00');
INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`, `Balance`) VALUES
  (32300, 'GYS32300', '应付款供货商', '吴经理', '0571-32300', '杭州市西湖区', 0, 0, -80);
-- OperationType: 1 sale, 16 purchase, 10 opening balance.
INSERT INTO `g_money_due` (`DueID`, `CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `MoneyTotal`, `MoneyPay`,
  `Summary`, `CurStatus`, `Operator`, `CreateTime`) VALUES
  (32300, 2, 32300, 1, 32100, -100, 0, '十二月货款', 0, '1', '2026-12-22 10:00:00'),
  (32301, 2, 32300, 1, 32100, -120, 40, '十一月货款', 0, '1', '2026-12-21 10:00:00'),
  (32302, 2, 32300, 10, 0, -30, 0, '期初应收', 0, '1', '2026-12-20 10:00:00'),
  (32303, 2, 32300, 10, 0, 50, 0, '期初应付', 0, '1', '2026-12-20 10:00:00'),
  (32304, 1, 32300, 16, 32100, 60, 0, '采购货款', 0, '1', '2026-12-22 11:00:00'),
  (32305, 1, 32300, 10, 0, 40, 0, '期初应付', 0, '1', '2026-12-20 11:00:00'),
  (32306, 1, 32300, 10, 0, -25, 0, '期初应收', 0, '1', '2026-12-19 11:00:00'),
  (32307, 2, 32300, 10, 0, -20, 0, '收款待审核', 0, '1', '2026-12-18 10:00:00');
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`) VALUES
  (32300, 32100, 0, 32100, 2, 32300, '1', 10, 0, 1, 20.00, 0, 32307, '收款待审核', 0, '2026-12-23 09:30:00');
-- The creation-date filter of 收应收款 / 付应付款 is off.
INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (32300, 'money_receive_or_pay_createtime_filter', '0', '收应收款/付应付款按建单时间筛选');
