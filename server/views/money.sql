-- Views of the money area (run after every table exists).
SET NAMES utf8mb4;
USE `quorv`;

-- The due list is the dues with their counterpart's name: a receivable's total is 0
-- or below, a payable's above 0; the paid part carries the opposite sign.
CREATE OR REPLACE VIEW `quorv`.`V_MoneyDueList` AS
  SELECT d.`CustomerID`, d.`DueID`, d.`OperationID`, d.`WriteOffID`,
    IFNULL(cu.`UserName`, '') AS `CheckOperatorName`, d.`CheckTime`, d.`CreateTime`, d.`CurStatus`,
    IFNULL(CASE d.`CustomerType`
      WHEN 1 THEN (SELECT p.`ProviderName` FROM `quorv`.`g_cfg_providerlist` p WHERE p.`ProviderID` = d.`CustomerID`)
      WHEN 2 THEN (SELECT c.`NickName` FROM `quorv`.`g_customer_customerlist` c WHERE c.`CustomerID` = d.`CustomerID`)
      WHEN 3 THEN (SELECT l.`LogisticName` FROM `quorv`.`g_cfg_logisticlist` l WHERE l.`LogisticID` = d.`CustomerID`)
      WHEN 4 THEN (SELECT u.`UserName` FROM `quorv`.`g_sys_userlist` u WHERE u.`Uid` = d.`CustomerID`)
      WHEN 5 THEN (SELECT o.`UnitName` FROM `quorv`.`g_cfg_otherunits` o WHERE o.`UnitID` = d.`CustomerID`)
    END, '') AS `CustomerName`,
    d.`CustomerType`, d.`DeadLine`, IF(d.`MoneyTotal` > 0, '应付', '应收') AS `DueType`,
    d.`MoneyPay`, ABS(d.`MoneyPay`) AS `MoneyPayEx`, d.`MoneyTotal`, ABS(d.`MoneyTotal`) AS `MoneyTotalEx`,
    d.`OperationType`, d.`Operator`, d.`Summary`
  FROM `quorv`.`g_money_due` d
  LEFT JOIN `quorv`.`g_sys_userlist` cu ON CAST(cu.`Uid` AS CHAR) = d.`CheckOperator`;

-- Pre-payments kept against documents, with their counterpart's name. A pre-payment kept
-- against a purchase order (2 in g_money_pre) is a purchase-order money row (16) in the
-- money lists.
CREATE OR REPLACE VIEW `quorv`.`V_MoneyPreOrderList` AS
  SELECT p.`PreID`, p.`CreateTime`, p.`CustomerType`, p.`CustomerID`,
    IFNULL(CASE p.`CustomerType`
      WHEN 1 THEN (SELECT pr.`ProviderName` FROM `quorv`.`g_cfg_providerlist` pr WHERE pr.`ProviderID` = p.`CustomerID`)
      WHEN 2 THEN (SELECT c.`NickName` FROM `quorv`.`g_customer_customerlist` c WHERE c.`CustomerID` = p.`CustomerID`)
    END, '') AS `CustomerName`,
    p.`PreMoney`, p.`Summary`, IF(p.`CurStatus` = 1, '未使用', '已使用') AS `CurStatus`,
    IF(p.`OperationType` = 2, 16, p.`OperationType`) AS `OperationType`, p.`OperationID`
  FROM `quorv`.`g_money_pre` p;

-- Receipt and payment bills with their names: the maker and the checker are user ids
-- kept as text, the counterpart is named by its kind. A bill is income ("收") when it
-- brings money in, or brings none and is a receipt kind (1 to 3), as the sums count it.
CREATE OR REPLACE VIEW `quorv`.`V_MoneyInOutList` AS
  SELECT m.`InOutID`, m.`DueID`, IF(IFNULL(m.`DueID`, 0) > 0, CAST(m.`DueID` AS CHAR), '') AS `DueIDEx`,
    m.`AccountID`, IFNULL(a.`AccountName`, '') AS `AccountName`, m.`ItemID`, IFNULL(i.`ItemName`, '') AS `ItemName`,
    m.`ShopID`, IFNULL(sh.`ShopName`, '') AS `ShopName`,
    IF(m.`Operator` REGEXP '^[0-9]+$', CAST(m.`Operator` AS SIGNED), 0) AS `RegOperatorID`,
    IFNULL(ru.`UserName`, '') AS `RegOperator`, IFNULL(cu.`UserName`, '') AS `ChkOperator`, m.`ChkTime`,
    m.`CreateTime`, m.`CurStatus`, m.`CustomerType`, m.`CustomerID`,
    IFNULL(CASE m.`CustomerType`
      WHEN 1 THEN (SELECT p.`ProviderName` FROM `quorv`.`g_cfg_providerlist` p WHERE p.`ProviderID` = m.`CustomerID`)
      WHEN 2 THEN (SELECT c.`NickName` FROM `quorv`.`g_customer_customerlist` c WHERE c.`CustomerID` = m.`CustomerID`)
      WHEN 3 THEN (SELECT l.`LogisticName` FROM `quorv`.`g_cfg_logisticlist` l WHERE l.`LogisticID` = m.`CustomerID`)
      WHEN 4 THEN (SELECT u.`UserName` FROM `quorv`.`g_sys_userlist` u WHERE u.`Uid` = m.`CustomerID`)
      WHEN 5 THEN (SELECT o.`UnitName` FROM `quorv`.`g_cfg_otherunits` o WHERE o.`UnitID` = m.`CustomerID`)
      WHEN 6 THEN (SELECT d.`DistributorName` FROM `quorv`.`g_cfg_distributorlist` d WHERE d.`DistributorID` = m.`CustomerID`)
    END, '') AS `CustomerName`,
    IF(m.`AmountIn` - m.`AmountOut` > 0 OR (m.`AmountIn` = m.`AmountOut` AND m.`InOutType` < 4), '收', '支') AS `InOrOut`,
    m.`InOutType`, m.`OperationType`, m.`OperationID`, m.`AmountIn`, m.`AmountOut`, m.`Balance`, m.`Summary`
  FROM `quorv`.`g_money_inout` m
  LEFT JOIN `quorv`.`g_cfg_inoutaccountlist` a ON a.`AccountID` = m.`AccountID`
  LEFT JOIN `quorv`.`g_cfg_inoutitemlist` i ON i.`ItemID` = m.`ItemID`
  LEFT JOIN `quorv`.`g_cfg_shoplist` sh ON sh.`ShopID` = m.`ShopID`
  LEFT JOIN `quorv`.`g_sys_userlist` ru ON CAST(ru.`Uid` AS CHAR) = m.`Operator`
  LEFT JOIN `quorv`.`g_sys_userlist` cu ON CAST(cu.`Uid` AS CHAR) = m.`ChkOperator`;

-- Advance movements (g_money_prelog rows without a due): a positive amount was received
-- in advance, a negative one paid; a zero amount counts as paid for providers and
-- logistics companies, as the totals count it. Balance is the counterpart's after it.
CREATE OR REPLACE VIEW `quorv`.`V_MoneyPreList` AS
  SELECT p.`RecID`, p.`CreateTime`, IFNULL(ru.`UserName`, p.`RegOperator`) AS `RegOperatorName`, p.`CustomerType`,
    p.`CurStatus`, IFNULL(CASE p.`CustomerType`
      WHEN 1 THEN (SELECT pr.`ProviderName` FROM `quorv`.`g_cfg_providerlist` pr WHERE pr.`ProviderID` = p.`CustomerID`)
      WHEN 2 THEN (SELECT c.`NickName` FROM `quorv`.`g_customer_customerlist` c WHERE c.`CustomerID` = p.`CustomerID`)
      WHEN 3 THEN (SELECT l.`LogisticName` FROM `quorv`.`g_cfg_logisticlist` l WHERE l.`LogisticID` = p.`CustomerID`)
      WHEN 4 THEN (SELECT u.`UserName` FROM `quorv`.`g_sys_userlist` u WHERE u.`Uid` = p.`CustomerID`)
      WHEN 5 THEN (SELECT o.`UnitName` FROM `quorv`.`g_cfg_otherunits` o WHERE o.`UnitID` = p.`CustomerID`)
    END, '') AS `CustomerName`,
    p.`CustomerID`, p.`PreMoney`, p.`Balance`, p.`OperationType`, p.`OperationID`, p.`Summary`,
    IF(p.`PreMoney` > 0 OR (p.`PreMoney` = 0 AND p.`CustomerType` NOT IN (1, 3)), '预收', '预付') AS `PreInOrOut`,
    ABS(p.`PreMoney`) AS `PreMoneyEx`, p.`InOutID`
  FROM `quorv`.`g_money_prelog` p
  LEFT JOIN `quorv`.`g_sys_userlist` ru ON CAST(ru.`Uid` AS CHAR) = p.`RegOperator`
  WHERE IFNULL(p.`DueID`, 0) = 0;

-- Uses of advance money against dues: positive against a receivable, negative against a
-- payable; the state is the due's.
CREATE OR REPLACE VIEW `quorv`.`V_MoneyPreDetailList` AS
  SELECT p.`RecID`, p.`CreateTime`, IFNULL(ru.`UserName`, p.`RegOperator`) AS `RegOperatorName`, p.`CustomerType`,
    IFNULL(d.`CurStatus`, p.`CurStatus`) AS `CurStatus`, IFNULL(CASE p.`CustomerType`
      WHEN 1 THEN (SELECT pr.`ProviderName` FROM `quorv`.`g_cfg_providerlist` pr WHERE pr.`ProviderID` = p.`CustomerID`)
      WHEN 2 THEN (SELECT c.`NickName` FROM `quorv`.`g_customer_customerlist` c WHERE c.`CustomerID` = p.`CustomerID`)
      WHEN 3 THEN (SELECT l.`LogisticName` FROM `quorv`.`g_cfg_logisticlist` l WHERE l.`LogisticID` = p.`CustomerID`)
      WHEN 4 THEN (SELECT u.`UserName` FROM `quorv`.`g_sys_userlist` u WHERE u.`Uid` = p.`CustomerID`)
      WHEN 5 THEN (SELECT o.`UnitName` FROM `quorv`.`g_cfg_otherunits` o WHERE o.`UnitID` = p.`CustomerID`)
    END, '') AS `CustomerName`,
    p.`CustomerID`, p.`PreMoney`, p.`Balance`, p.`OperationType`, p.`OperationID`, p.`Summary`,
    IF(p.`PreMoney` > 0 OR (p.`PreMoney` = 0 AND p.`CustomerType` NOT IN (1, 3)), '冲销应收', '冲销应付') AS `PreType`,
    ABS(p.`PreMoney`) AS `PreMoneyEx`, p.`DueID`
  FROM `quorv`.`g_money_prelog` p
  LEFT JOIN `quorv`.`g_money_due` d ON d.`DueID` = p.`DueID`
  LEFT JOIN `quorv`.`g_sys_userlist` ru ON CAST(ru.`Uid` AS CHAR) = p.`RegOperator`
  WHERE IFNULL(p.`DueID`, 0) > 0;
