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

-- Pre-payments with their counterpart's name. A pre-payment kept against a purchase
-- order (2 in g_money_pre) is a purchase-order money row (16) in the money lists.
CREATE OR REPLACE VIEW `quorv`.`V_MoneyPreList` AS
  SELECT p.`PreID`, p.`CreateTime`, p.`CustomerType`, p.`CustomerID`,
    IFNULL(CASE p.`CustomerType`
      WHEN 1 THEN (SELECT pr.`ProviderName` FROM `quorv`.`g_cfg_providerlist` pr WHERE pr.`ProviderID` = p.`CustomerID`)
      WHEN 2 THEN (SELECT c.`NickName` FROM `quorv`.`g_customer_customerlist` c WHERE c.`CustomerID` = p.`CustomerID`)
    END, '') AS `CustomerName`,
    p.`PreMoney`, p.`Summary`, IF(p.`CurStatus` = 1, '未使用', '已使用') AS `CurStatus`,
    IF(p.`OperationType` = 2, 16, p.`OperationType`) AS `OperationType`, p.`OperationID`
  FROM `quorv`.`g_money_pre` p;
