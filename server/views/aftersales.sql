-- Views of the aftersales area (run after every table exists).
SET NAMES utf8mb4;
USE `quorv`;

-- One row per return with what its lists show beside the record: the customer, the
-- source order, carrier and shop names, the days since registration and the profit
-- (the returned goods' cost less the refund). OuterOrderNO2 is the number the outer
-- warehouse knows the return by, else the source order's platform number.
CREATE OR REPLACE VIEW `quorv`.`V_Sellback2` AS
  SELECT sl.`SellbackID`, sl.`SellBackNO`, sl.`TradeStatus`, sl.`TradeStatus` AS `SellBackStatus`, sl.`SellbackType`,
         sl.`OuterWarehouseID`, sl.`OuterOrderNO`, sl.`CustomerID`, sl.`OrigTradeID`, sl.`NewTradeID`, sl.`ShopID`,
         sl.`WarehouseID`, sl.`SndTo`, sl.`Tel`, sl.`Province`, sl.`City`, sl.`Town`, sl.`Adr`, sl.`Zip`,
         sl.`TheCause`, sl.`LogisticID`, sl.`RcvPostID`, sl.`GoodsTotalPay`, sl.`GoodsTotalRcv`, sl.`PostageTotal`,
         sl.`AllTotalPay`, sl.`postage`, sl.`GoodsCost`, sl.`StockinID`, sl.`bStockin`, sl.`RcvOperator`,
         sl.`RcvTime`, sl.`BatchNo`, sl.`ChargeOperator`, sl.`ChargeTime`, sl.`PayTotal`, sl.`AccountID`,
         sl.`RegOperator`, sl.`RegTime`, sl.`Remark`, sl.`GoodsList`, sl.`FlagID`, sl.`bSFManual`, sl.`PushNO`,
         TO_DAYS(NOW()) - TO_DAYS(sl.`RegTime`) AS `Days`,
         IFNULL(c.`NickName`, '') AS `NickName`, IFNULL(c.`CustomerName`, '') AS `CustomerName`,
         IFNULL(c.`Tel`, '') AS `CustomerTel`,
         CONCAT(IFNULL(c.`Province`, ''), IFNULL(c.`city`, ''), IFNULL(c.`Town`, '')) AS `CusArea`,
         IFNULL(l.`LogisticName`, '') AS `LogisticName`, IFNULL(s.`ShopName`, '') AS `ShopName`,
         IFNULL(t.`TradeNO`, '') AS `OrigTradeNO`, IFNULL(t.`SndTo`, '') AS `OrigSndTo`,
         IFNULL(t.`SalesManName`, '') AS `SalesManName`,
         IFNULL(sl.`GoodsCost`, 0) - IFNULL(sl.`AllTotalPay`, 0) AS `Profit`,
         IF(IFNULL(sl.`OuterOrderNO`, '') <> '', sl.`OuterOrderNO`, IFNULL(t.`TradeNO2`, '')) AS `OuterOrderNO2`
  FROM `quorv`.`g_sellback_list` sl
  LEFT JOIN `quorv`.`g_customer_customerlist` c ON c.`CustomerID` = sl.`CustomerID`
  LEFT JOIN `quorv`.`g_cfg_logisticlist` l ON l.`LogisticID` = sl.`LogisticID`
  LEFT JOIN `quorv`.`g_cfg_shoplist` s ON s.`ShopID` = sl.`ShopID`
  LEFT JOIN `quorv`.`g_trade_tradelist` t ON t.`TradeID` = sl.`OrigTradeID`;

-- One row per return for the returns reports' drill-downs (by reason, by supervised
-- object): the record with the names its lists show, the order's salesman, and the
-- days since registration. FlagID stays for the flags editor's in-use test.
CREATE OR REPLACE VIEW `quorv`.`V_Sellback` AS
  SELECT sl.`SellbackID` AS `SellBackID`, sl.`SellBackNO`, sl.`TradeStatus`, sl.`TradeStatus` AS `SellBackStatus`,
         sl.`ShopID`, sl.`WarehouseID`, sl.`LogisticID`, sl.`RcvPostID`, sl.`TheCause`, sl.`GoodsList`,
         sl.`GoodsTotalPay`, sl.`GoodsTotalRcv`, sl.`PostageTotal`, sl.`AllTotalPay`, sl.`RegOperator`, sl.`RegTime`,
         sl.`FlagID`, TO_DAYS(NOW()) - TO_DAYS(sl.`RegTime`) AS `Days`,
         IFNULL(c.`NickName`, '') AS `NickName`, IFNULL(c.`CustomerName`, '') AS `CustomerName`,
         IFNULL(l.`LogisticName`, '') AS `LogisticName`, IFNULL(s.`ShopName`, '') AS `ShopName`,
         IFNULL(t.`TradeNO`, '') AS `OrigTradeNO`, IFNULL(t.`SalesManID`, 0) AS `SalesManID`,
         IFNULL(u.`UserName`, '') AS `SalesmanName`
  FROM `quorv`.`g_sellback_list` sl
  LEFT JOIN `quorv`.`g_customer_customerlist` c ON c.`CustomerID` = sl.`CustomerID`
  LEFT JOIN `quorv`.`g_cfg_logisticlist` l ON l.`LogisticID` = sl.`LogisticID`
  LEFT JOIN `quorv`.`g_cfg_shoplist` s ON s.`ShopID` = sl.`ShopID`
  LEFT JOIN `quorv`.`g_trade_tradelist` t ON t.`TradeID` = sl.`OrigTradeID`
  LEFT JOIN `quorv`.`g_sys_userlist` u ON u.`Uid` = t.`SalesManID`;
