-- Money check list and account fund ledger: a second bank account and bills awaiting
-- check of today, yesterday, this month and last month on accounts 32100 and 32200, both
-- directions and every source kind (receivable 32200 and payable 32201 paid by two of
-- them; 32204 carries a 95-character summary), checked bills with the balance their
-- approval recorded, cancelled and written-off bills. The stock the check list values
-- is that of 130-goods-stock.sql (priced at the SKUs' purchase prices).
--
-- Ids owned here:
--   g_cfg_inoutaccountlist: 32200
--   g_money_due: 32200-32201
--   g_money_inout: 32200-32299
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`) VALUES
  (32200, '建设银行账户', 3, 5000.00, 0, 0, 1);

INSERT INTO `g_money_due` (`DueID`, `CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `Operator`, `MoneyTotal`,
  `MoneyPay`, `Summary`, `CurStatus`, `CreateTime`) VALUES
  (32200, 2, 32100, 1, 32100, '1', -120.00, 0, '销售订单XS2026120032100应收', 0, NOW() - INTERVAL 2 DAY),
  (32201, 1, 32100, 2, 0, '1', 80.00, 0, '采购到货应付', 0, NOW() - INTERVAL 2 DAY);

-- Awaiting check (0); the dates follow the day the data is loaded.
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`, `Balance`) VALUES
  (32200, 32100, 1, 5501, 2, 32100, '1', 8, 0, 1, 120.00, 0, 32200, '收销售货款', 0, NOW() - INTERVAL 1 MINUTE, 0),
  (32201, 32200, 0, 32102, 1, 32100, '1', 8, 0, 4, 0, 80.00, 32201, '付采购货款', 0, NOW() - INTERVAL 2 MINUTE, 0),
  (32202, 32100, 0, 32101, 2, 32100, '2', 8, 0, 2, 200.00, 0, 0, '客户预付定金', 0, NOW() - INTERVAL 1 DAY, 0),
  (32203, 32200, 0, 32103, 1, 32100, '2', 8, 0, 5, 0, 60.00, 0, '预付供货商货款', 0, NOW() - INTERVAL 1 DAY, 0),
  (32204, 32100, 0, 32100, 5, 32100, '1', 8, 0, 3, 35.50, 0, 0,
   '园区物业退回的押金与废品回收款合并入账，含十二月份纸箱、泡沫、旧货架与包装带的回收收入，经办人核对了过磅单与收据后登记，待财务复核后审核入账并归档备查，如有差异请联系仓库主管与财务部出纳核实', 0, DATE_FORMAT(NOW(), '%Y-%m-01 00:00:01'), 0),
  (32205, 32200, 0, 32102, 5, 32101, '1', 8, 0, 6, 0, 1500.00, 0, '十二月房租', 0, DATE_FORMAT(NOW(), '%Y-%m-01 00:00:02'), 0),
  (32206, 32100, 0, 32100, 4, 2, '2', 8, 0, 3, 10.00, 0, 0, '员工交回备用金', 0, NOW() - INTERVAL 1 MONTH, 0),
  (32207, 32200, 0, 32102, 4, 1, '1', 8, 0, 6, 0, 25.80, 0, '快递杂费报销', 0, NOW() - INTERVAL 1 MONTH, 0);

-- Checked (1) with the balance the approval left, cancelled (2) and written off (3).
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`,
  `ChkTime`, `ChkOperator`, `Balance`) VALUES
  (32210, 32100, 0, 32100, 5, 32100, '1', 8, 0, 3, 300.00, 0, 0, '十一月废品回收', 1, NOW() - INTERVAL 20 DAY,
   NOW() - INTERVAL 19 DAY, '1', 2000.00),
  (32211, 32200, 0, 32102, 5, 32101, '1', 8, 0, 6, 0, 100.00, 0, '十一月水电', 1, NOW() - INTERVAL 10 DAY,
   NOW() - INTERVAL 9 DAY, '1', 5000.00),
  (32212, 32100, 0, 32100, 5, 32100, '2', 8, 0, 3, 45.00, 0, 0, '重复登记;重复', 2, NOW() - INTERVAL 5 DAY,
   NULL, '', 0),
  (32213, 32200, 0, 32102, 5, 32101, '2', 8, 0, 6, 0, 18.00, 0, '金额有误;金额有误', 2, NOW() - INTERVAL 4 DAY,
   NULL, '', 0),
  (32214, 32100, 0, 32100, 5, 32100, '1', 8, 0, 3, 66.00, 0, 0, '十月回收款;对方退回', 3, NOW() - INTERVAL 40 DAY,
   NOW() - INTERVAL 39 DAY, '1', 1700.00);
