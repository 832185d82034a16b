-- Procedures, functions and triggers of the money area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in for trying and testing the client (listed in server/procedures/README.md): the
-- session's g_tmp_jd_over_money_import rows matched by number to the shop's platform
-- orders. A missing order, and unless forced an amount due that differs from the order's
-- total, is refused with one row (TradeNO2, ErrorMsg); every other row records the
-- confirmation in g_api_tradeextend (ConfirmStatus 1, the time, the amount due, the
-- commission as other fee) and a money log row of the operator. SuccessCount is the
-- number of rows that reconciled.
DROP PROCEDURE IF EXISTS `SP_MONEY_JD_OVER_IMPORT`$$
CREATE PROCEDURE `SP_MONEY_JD_OVER_IMPORT`(OUT `SuccessCount` INT, IN `ShopID` INT, IN `bForceChk` INT, IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_jd_check`;
  CREATE TEMPORARY TABLE `tmp_standin_jd_check` AS
    SELECT i.`RecID`, i.`TradeNO2`, i.`ChkableMoney`, i.`Commission`, t.`BillID`,
           CASE WHEN t.`BillID` IS NULL THEN '订单不存在'
                WHEN IFNULL(`bForceChk`, 0) = 0 AND i.`ChkableMoney` <> IFNULL(t.`TotalMoney`, 0)
                  THEN CONCAT('应结货款与订单金额不符(', CAST(IFNULL(t.`TotalMoney`, 0) AS CHAR), ')')
                ELSE NULL END AS ErrorMsg
    FROM `g_tmp_jd_over_money_import` i
      LEFT JOIN `g_api_tradelist` t ON t.`TradeNO` = i.`TradeNO2` AND t.`ShopID` = `ShopID`;
  INSERT INTO `g_api_tradeextend` (`BillID`, `ConfirmStatus`, `ConfirmTime`, `ConfirmTotal`, `OtherFee`)
    SELECT c.`BillID`, 1, NOW(), c.`ChkableMoney`, c.`Commission` FROM `tmp_standin_jd_check` c WHERE c.`ErrorMsg` IS NULL
    ON DUPLICATE KEY UPDATE `ConfirmStatus` = 1, `ConfirmTime` = NOW(), `ConfirmTotal` = VALUES(`ConfirmTotal`),
      `OtherFee` = VALUES(`OtherFee`);
  INSERT INTO `g_money_log` (`CreateTime`, `Uid`, `Operator`, `BillType`, `BillID`, `LogType`, `LogDetail`, `OptResult`)
    SELECT NOW(), `OperatorID`, `OperatorID`, 0, c.`BillID`, 2, CONCAT('Excel导入对账,平台订单:', c.`TradeNO2`), '0'
    FROM `tmp_standin_jd_check` c WHERE c.`ErrorMsg` IS NULL;
  SELECT COUNT(*) INTO `SuccessCount` FROM `tmp_standin_jd_check` WHERE `ErrorMsg` IS NULL;
  SELECT `TradeNO2`, `ErrorMsg` FROM `tmp_standin_jd_check` WHERE `ErrorMsg` IS NOT NULL ORDER BY `RecID`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_jd_check`;
END$$

-- The item of that name and kind (0 income, 1 expense); 0 when there is none.
DROP FUNCTION IF EXISTS `quorv`.`FN_GET_MONEY_ITEMID`$$
CREATE FUNCTION `quorv`.`FN_GET_MONEY_ITEMID`(`pItemName` VARCHAR(1024), `pInOrOut` VARCHAR(1024)) RETURNS INT
  READS SQL DATA
BEGIN
  DECLARE vID INT DEFAULT 0;
  SELECT `ItemID` INTO vID FROM `quorv`.`g_cfg_inoutitemlist`
    WHERE `ItemName` = pItemName AND `ItemType` = pInOrOut AND `bBlockUp` = 0 ORDER BY `ItemID` LIMIT 1;
  RETURN IFNULL(vID, 0);
END$$

-- Stand-in helper: adds a signed amount to a counterpart's pre-payment balance;
-- 0 rows when the counterpart does not exist.
DROP PROCEDURE IF EXISTS `quorv`.`SP_STANDIN_MONEY_ADD_BALANCE`$$
CREATE PROCEDURE `quorv`.`SP_STANDIN_MONEY_ADD_BALANCE`(IN pType INT, IN pID INT, IN pDelta DECIMAL(19,4),
  OUT pFound INT)
BEGIN
  CASE pType
    WHEN 1 THEN UPDATE `g_cfg_providerlist` SET `Balance` = IFNULL(`Balance`, 0) + pDelta WHERE `ProviderID` = pID;
    WHEN 2 THEN UPDATE `g_customer_customerlist` SET `Balance` = IFNULL(`Balance`, 0) + pDelta WHERE `CustomerID` = pID;
    WHEN 3 THEN UPDATE `g_cfg_logisticlist` SET `Balance` = IFNULL(`Balance`, 0) + pDelta WHERE `LogisticID` = pID;
    WHEN 4 THEN UPDATE `g_sys_userlist` SET `Balance` = IFNULL(`Balance`, 0) + pDelta WHERE `Uid` = pID;
    WHEN 5 THEN UPDATE `g_cfg_otherunits` SET `Balance` = IFNULL(`Balance`, 0) + pDelta WHERE `UnitID` = pID;
    ELSE DO 0;
  END CASE;
  SET pFound = ROW_COUNT() > 0 OR pDelta = 0 AND pType BETWEEN 1 AND 5;
END$$

-- Stand-in helper: a counterpart's pre-payment balance, 0 when it does not exist.
DROP FUNCTION IF EXISTS `quorv`.`FN_STANDIN_MONEY_BALANCE`$$
CREATE FUNCTION `quorv`.`FN_STANDIN_MONEY_BALANCE`(pType INT, pID INT) RETURNS DECIMAL(19,4)
  READS SQL DATA
BEGIN
  RETURN IFNULL(CASE pType
      WHEN 1 THEN (SELECT `Balance` FROM `g_cfg_providerlist` WHERE `ProviderID` = pID)
      WHEN 2 THEN (SELECT `Balance` FROM `g_customer_customerlist` WHERE `CustomerID` = pID)
      WHEN 3 THEN (SELECT `Balance` FROM `g_cfg_logisticlist` WHERE `LogisticID` = pID)
      WHEN 4 THEN (SELECT `Balance` FROM `g_sys_userlist` WHERE `Uid` = pID)
      WHEN 5 THEN (SELECT `Balance` FROM `g_cfg_otherunits` WHERE `UnitID` = pID) END, 0);
END$$

DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_WRITE_DUE`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_WRITE_DUE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `DueID` INT,
  IN pCustomerType INT, IN pCustomerID INT, IN pOperationType INT, IN pOperationID INT, IN pOperator VARCHAR(1024),
  IN pMoneyTotal DECIMAL(19,4), IN pSummary VARCHAR(1024))
BEGIN
  SET `DueID` = 0;
  IF IFNULL(pCustomerType, 0) NOT BETWEEN 1 AND 6 THEN
    SET `ResultCode` = 1; SET `ErrorMsg` = '无效的对象类别';
  ELSEIF IFNULL(pMoneyTotal, 0) = 0 THEN
    SET `ResultCode` = 2; SET `ErrorMsg` = '金额不能为0';
  ELSE
    INSERT INTO `g_money_due` (`CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `Operator`, `MoneyTotal`,
      `MoneyPay`, `Summary`, `CurStatus`, `CreateTime`)
      VALUES (pCustomerType, pCustomerID, pOperationType, pOperationID, pOperator, pMoneyTotal, 0, IFNULL(pSummary, ''), 0, NOW());
    SET `DueID` = LAST_INSERT_ID();
    SET `ResultCode` = 0; SET `ErrorMsg` = '';
  END IF;
END$$

-- PayTime comes as text, empty when not given.
-- The reference declares `PayTime` DATETIME (here VARCHAR(64)).
DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_WRITE_INOUT`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_WRITE_INOUT`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `InOutID` INT,
  IN pAccountID INT, IN pShopID INT, IN pItemID INT, IN pCustomerType INT, IN pCustomerID INT, IN pOperator VARCHAR(1024),
  IN pOperationType INT, IN pOperationID INT, IN pInOutType INT, IN pAmountIn VARCHAR(1024), IN pAmountOut VARCHAR(1024),
  IN pDueID INT, IN pSummary VARCHAR(1024), IN pPayTime VARCHAR(64))
BEGIN
  DECLARE vIn DECIMAL(19,4) DEFAULT 0;
  DECLARE vOut DECIMAL(19,4) DEFAULT 0;
  DECLARE vDueStatus INT DEFAULT NULL;
  SET `InOutID` = 0;
  IF FN_STANDIN_IS_NUMBER(pAmountIn) AND FN_STANDIN_IS_NUMBER(pAmountOut) THEN
    SET vIn = FN_STANDIN_NUMBER(pAmountIn);
    SET vOut = FN_STANDIN_NUMBER(pAmountOut);
  END IF;
  IF IFNULL(pDueID, 0) > 0 THEN
    SELECT `CurStatus` INTO vDueStatus FROM `g_money_due` WHERE `g_money_due`.`DueID` = pDueID;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_inoutaccountlist` a WHERE a.`AccountID` = pAccountID AND a.`bBlockUp` = 0) THEN
    SET `ResultCode` = 1; SET `ErrorMsg` = '账户不存在或已停用';
  ELSEIF IFNULL(pInOutType, 0) NOT BETWEEN 1 AND 6 THEN
    SET `ResultCode` = 2; SET `ErrorMsg` = '无效的收支类型';
  ELSEIF vIn = 0 AND vOut = 0 THEN
    SET `ResultCode` = 3; SET `ErrorMsg` = '收支金额无效';
  ELSEIF IFNULL(pDueID, 0) > 0 AND IFNULL(vDueStatus, -1) <> 0 THEN
    SET `ResultCode` = 4; SET `ErrorMsg` = '应收应付单不存在或不是待结算状态';
  ELSE
    INSERT INTO `g_money_inout` (`AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
      `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `PayTime`,
      `CurStatus`, `CreateTime`)
      VALUES (pAccountID, IFNULL(pShopID, 0), IFNULL(pItemID, 0), pCustomerType, pCustomerID, pOperator,
      pOperationType, pOperationID, pInOutType, vIn, vOut, IFNULL(pDueID, 0), IFNULL(pSummary, ''),
      FN_STANDIN_DATETIME(pPayTime), 0, NOW());
    SET `InOutID` = LAST_INSERT_ID();
    SET `ResultCode` = 0; SET `ErrorMsg` = '';
  END IF;
END$$

-- Approves a receipt or payment: the account's balance moves and the bill records the
-- balance after the move, a due it pays gets the amount (settled when paid in full), an
-- advance moves the counterpart's balance.
DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_INOUT_CHK`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_INOUT_CHK`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN pInOutID INT,
  IN pOperator VARCHAR(1024))
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vAccount, vDue, vType, vCType, vCID, vFound INT DEFAULT 0;
  DECLARE vSettles INT DEFAULT 0;
  DECLARE vNet DECIMAL(19,4) DEFAULT 0;
  SELECT `CurStatus`, `AccountID`, `DueID`, `InOutType`, `CustomerType`, `CustomerID`, `AmountIn` - `AmountOut`
    INTO vStatus, vAccount, vDue, vType, vCType, vCID, vNet
    FROM `g_money_inout` WHERE `InOutID` = pInOutID FOR UPDATE;
  IF vStatus IS NULL THEN
    SET `ResultCode` = 1; SET `ErrorMsg` = '收支单不存在';
  ELSEIF vStatus <> 0 THEN
    SET `ResultCode` = 2; SET `ErrorMsg` = '收支单不是待审核状态';
  ELSE
    UPDATE `g_cfg_inoutaccountlist` SET `Balance` = IFNULL(`Balance`, 0) + vNet WHERE `AccountID` = vAccount;
    UPDATE `g_money_inout` SET `CurStatus` = 1, `ChkTime` = NOW(), `ChkOperator` = pOperator,
      `Balance` = IFNULL((SELECT a.`Balance` FROM `g_cfg_inoutaccountlist` a WHERE a.`AccountID` = vAccount), 0)
      WHERE `InOutID` = pInOutID;
    IF vDue > 0 THEN
      -- Settled or not is decided before the update: MariaDB assigns left to right, so
      -- a test on MoneyPay after its own assignment would count the amount twice.
      SELECT IFNULL(`MoneyTotal` + `MoneyPay` + vNet = 0 AND `CurStatus` = 0, 0) INTO vSettles
        FROM `g_money_due` WHERE `DueID` = vDue FOR UPDATE;
      UPDATE `g_money_due` SET `CurStatus` = IF(vSettles, 1, `CurStatus`), `CheckTime` = IF(vSettles, NOW(), `CheckTime`),
        `CheckOperator` = IF(vSettles, IFNULL(pOperator, ''), `CheckOperator`),
        `MoneyPay` = `MoneyPay` + vNet WHERE `DueID` = vDue;
    END IF;
    IF vType IN (2, 5) THEN
      CALL `SP_STANDIN_MONEY_ADD_BALANCE`(vCType, vCID, vNet, vFound);
      -- The advance movement, with the bill that moved it.
      INSERT INTO `g_money_prelog` (`DueID`, `CreateTime`, `CurStatus`, `CustomerType`, `CustomerID`, `PreMoney`,
        `RegOperator`, `Summary`, `OperationType`, `OperationID`, `InOutID`, `Balance`)
        SELECT 0, NOW(), 1, vCType, vCID, vNet, m.`Operator`, IFNULL(m.`Summary`, ''), m.`OperationType`,
          m.`OperationID`, pInOutID, `FN_STANDIN_MONEY_BALANCE`(vCType, vCID)
        FROM `g_money_inout` m WHERE m.`InOutID` = pInOutID;
    END IF;
    SET `ResultCode` = 0; SET `ErrorMsg` = '';
  END IF;
END$$

-- Cancels a bill awaiting check (2) and writes off a checked one (3), which gives its
-- amount back to the account, its due (which reopens) and, for an advance, the
-- counterpart's pre-deposit (with the movement that takes it back).
DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_INOUT_WRITEOFF`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_INOUT_WRITEOFF`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN pInOutID INT,
  IN pOperatorID INT, IN pSummary VARCHAR(1024))
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vAccount, vDue, vType, vCType, vCID, vFound INT DEFAULT 0;
  DECLARE vNet DECIMAL(19,4) DEFAULT 0;
  SELECT `CurStatus`, `AccountID`, `DueID`, `InOutType`, `CustomerType`, `CustomerID`, `AmountIn` - `AmountOut`
    INTO vStatus, vAccount, vDue, vType, vCType, vCID, vNet
    FROM `g_money_inout` WHERE `InOutID` = pInOutID FOR UPDATE;
  IF vStatus IS NULL THEN
    SET `ResultCode` = 1; SET `ErrorMsg` = '收支单不存在';
  ELSEIF vStatus NOT IN (0, 1) THEN
    SET `ResultCode` = 2; SET `ErrorMsg` = '收支单已取消或已核销';
  ELSE
    IF vStatus = 1 THEN
      UPDATE `g_cfg_inoutaccountlist` SET `Balance` = IFNULL(`Balance`, 0) - vNet WHERE `AccountID` = vAccount;
      IF vDue > 0 THEN
        -- The time goes before the state: MariaDB assigns left to right.
        UPDATE `g_money_due` SET `MoneyPay` = `MoneyPay` - vNet, `CheckTime` = IF(`CurStatus` = 1, NULL, `CheckTime`),
          `CurStatus` = 0 WHERE `DueID` = vDue AND `CurStatus` IN (0, 1);
      END IF;
      IF vType IN (2, 5) THEN
        CALL `SP_STANDIN_MONEY_ADD_BALANCE`(vCType, vCID, -vNet, vFound);
        INSERT INTO `g_money_prelog` (`DueID`, `CreateTime`, `CurStatus`, `CustomerType`, `CustomerID`, `PreMoney`,
          `RegOperator`, `Summary`, `OperationType`, `OperationID`, `InOutID`, `Balance`)
          SELECT 0, NOW(), 1, vCType, vCID, -vNet, pOperatorID, CONCAT('核销:', IFNULL(m.`Summary`, '')),
            m.`OperationType`, m.`OperationID`, pInOutID, `FN_STANDIN_MONEY_BALANCE`(vCType, vCID)
          FROM `g_money_inout` m WHERE m.`InOutID` = pInOutID;
      END IF;
    END IF;
    UPDATE `g_money_inout` SET `CurStatus` = IF(vStatus = 0, 2, 3),
      `Summary` = CONCAT(IFNULL(`Summary`, ''), ';', IFNULL(pSummary, '')) WHERE `InOutID` = pInOutID;
    SET `ResultCode` = 0; SET `ErrorMsg` = '';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_DUE_WRITEOFF`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_DUE_WRITEOFF`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN pDueID INT,
  IN pOperatorID INT, IN pSummary VARCHAR(1024))
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  SELECT `CurStatus` INTO vStatus FROM `g_money_due` WHERE `DueID` = pDueID FOR UPDATE;
  IF vStatus IS NULL THEN
    SET `ResultCode` = 1; SET `ErrorMsg` = '应收应付单不存在';
  ELSEIF vStatus NOT IN (0, 1) THEN
    SET `ResultCode` = 2; SET `ErrorMsg` = '应收应付单已取消或已核销';
  ELSE
    UPDATE `g_money_due` SET `CurStatus` = 3, `WriteOffID` = IFNULL(pOperatorID, 0), `CheckTime` = NOW(),
      `CheckOperator` = IFNULL(pOperatorID, ''), `Summary` = CONCAT(IFNULL(`Summary`, ''), ';', IFNULL(pSummary, ''))
      WHERE `DueID` = pDueID;
    SET `ResultCode` = 0; SET `ErrorMsg` = '';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `quorv`.`I_MONEY_DUE_WRITEOFF`$$
CREATE PROCEDURE `quorv`.`I_MONEY_DUE_WRITEOFF`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN pDueID INT,
  IN pOperatorID INT, IN pSummary VARCHAR(1024))
BEGIN
  CALL `SP_MONEY_DUE_WRITEOFF`(`ResultCode`, `ErrorMsg`, pDueID, pOperatorID, pSummary);
END$$

-- Pays an open due from its counterpart's pre-payment. PreTotal is what the
-- pre-payment balance moves by: below 0 for a receivable (money received in advance,
-- a balance above 0, is used up), above 0 for a payable (money paid in advance, a
-- balance below 0, is used up); the due's MoneyPay moves by -PreTotal.
DROP PROCEDURE IF EXISTS `quorv`.`SP_STANDIN_MONEY_LOCK_BALANCE`$$
CREATE PROCEDURE `quorv`.`SP_STANDIN_MONEY_LOCK_BALANCE`(IN pType INT, IN pID INT, OUT pBalance DECIMAL(19,4))
BEGIN
  SET pBalance = NULL;
  CASE pType
    WHEN 1 THEN SELECT `Balance` INTO pBalance FROM `g_cfg_providerlist` WHERE `ProviderID` = pID FOR UPDATE;
    WHEN 2 THEN SELECT `Balance` INTO pBalance FROM `g_customer_customerlist` WHERE `CustomerID` = pID FOR UPDATE;
    WHEN 3 THEN SELECT `Balance` INTO pBalance FROM `g_cfg_logisticlist` WHERE `LogisticID` = pID FOR UPDATE;
    WHEN 4 THEN SELECT `Balance` INTO pBalance FROM `g_sys_userlist` WHERE `Uid` = pID FOR UPDATE;
    WHEN 5 THEN SELECT `Balance` INTO pBalance FROM `g_cfg_otherunits` WHERE `UnitID` = pID FOR UPDATE;
    ELSE DO 0;
  END CASE;
  SET pBalance = IFNULL(pBalance, 0);
END$$

DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_WRITE_PRECHARGE`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_WRITE_PRECHARGE`(OUT `PRE_ResultCode` INT, OUT `Pre_ErrorMsg` VARCHAR(1024),
  IN pOperatorID INT, IN pDueID INT, IN pPreTotal DECIMAL(19,4), IN pSummary VARCHAR(1024))
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vCType, vCID, vFound INT DEFAULT 0;
  DECLARE vTotal, vPay, vBalance, vAmount DECIMAL(19,4) DEFAULT 0;
  SELECT `CurStatus`, `CustomerType`, `CustomerID`, `MoneyTotal`, `MoneyPay` INTO vStatus, vCType, vCID, vTotal, vPay
    FROM `g_money_due` WHERE `DueID` = pDueID FOR UPDATE;
  -- The settled amount, with the sign of MoneyPay (positive against a receivable).
  SET vAmount = -IFNULL(pPreTotal, 0);
  IF vStatus IS NOT NULL THEN
    CALL `SP_STANDIN_MONEY_LOCK_BALANCE`(vCType, vCID, vBalance);
  END IF;
  IF vStatus IS NULL THEN
    SET `PRE_ResultCode` = 1; SET `Pre_ErrorMsg` = '应收应付单不存在';
  ELSEIF vStatus <> 0 THEN
    SET `PRE_ResultCode` = 2; SET `Pre_ErrorMsg` = '应收应付单不是待结算状态';
  ELSEIF vAmount = 0 OR (vTotal <= 0 AND vAmount < 0) OR (vTotal > 0 AND vAmount > 0) THEN
    SET `PRE_ResultCode` = 4; SET `Pre_ErrorMsg` = '冲销金额无效';
  ELSEIF ABS(vAmount) > ABS(vTotal + vPay) THEN
    SET `PRE_ResultCode` = 5; SET `Pre_ErrorMsg` = '冲销金额大于未结算金额';
  ELSEIF (vTotal <= 0 AND vBalance + pPreTotal < 0) OR (vTotal > 0 AND vBalance + pPreTotal > 0) THEN
    SET `PRE_ResultCode` = 3; SET `Pre_ErrorMsg` = '预存款余额不足';
  ELSE
    CALL `SP_STANDIN_MONEY_ADD_BALANCE`(vCType, vCID, pPreTotal, vFound);
    UPDATE `g_money_due` SET `MoneyPay` = vPay + vAmount, `CurStatus` = IF(vTotal + vPay + vAmount = 0, 1, 0),
      `CheckTime` = IF(vTotal + vPay + vAmount = 0, NOW(), `CheckTime`),
      `CheckOperator` = IF(vTotal + vPay + vAmount = 0, IFNULL(pOperatorID, ''), `CheckOperator`)
      WHERE `DueID` = pDueID;
    INSERT INTO `g_money_prelog` (`DueID`, `CreateTime`, `CurStatus`, `CustomerType`, `CustomerID`, `PreMoney`,
      `RegOperator`, `Summary`, `OperationType`, `OperationID`, `Balance`)
      SELECT pDueID, NOW(), 1, vCType, vCID, vAmount, pOperatorID, IFNULL(pSummary, ''),
        d.`OperationType`, d.`OperationID`, `FN_STANDIN_MONEY_BALANCE`(vCType, vCID)
      FROM `g_money_due` d WHERE d.`DueID` = pDueID;
    SET `PRE_ResultCode` = 0; SET `Pre_ErrorMsg` = '';
  END IF;
END$$

-- Books a signed amount straight to a counterpart's pre-payment balance.
DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_WRITE_OTHER_PRECHARGE`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_WRITE_OTHER_PRECHARGE`(OUT `PRE_ResultCode` INT, OUT `Pre_ErrorMsg` VARCHAR(1024),
  IN pOperatorID INT, IN pCustomerType INT, IN pCustomerID INT, IN pOperationType INT, IN pOperationID INT,
  IN pPreTotal DECIMAL(19,4), IN pSummary VARCHAR(1024))
BEGIN
  DECLARE vFound INT DEFAULT 0;
  IF IFNULL(pPreTotal, 0) = 0 THEN
    SET `PRE_ResultCode` = 2; SET `Pre_ErrorMsg` = '金额不能为0';
  ELSE
    CALL `SP_STANDIN_MONEY_ADD_BALANCE`(pCustomerType, pCustomerID, pPreTotal, vFound);
    IF vFound = 0 THEN
      SET `PRE_ResultCode` = 1; SET `Pre_ErrorMsg` = '往来单位不存在';
    ELSE
      INSERT INTO `g_money_prelog` (`DueID`, `CreateTime`, `CurStatus`, `CustomerType`, `CustomerID`, `PreMoney`,
        `RegOperator`, `Summary`, `OperationType`, `OperationID`, `Balance`)
        VALUES (0, NOW(), 1, pCustomerType, pCustomerID, pPreTotal, pOperatorID, IFNULL(pSummary, ''), pOperationType,
          pOperationID, `FN_STANDIN_MONEY_BALANCE`(pCustomerType, pCustomerID));
      SET `PRE_ResultCode` = 0; SET `Pre_ErrorMsg` = '';
    END IF;
  END IF;
END$$

-- Moves money between two accounts: an approved payment out of one and receipt
-- into the other under the item of that name.
DROP PROCEDURE IF EXISTS `quorv`.`SP_MONEY_TRANSFER`$$
CREATE PROCEDURE `quorv`.`SP_MONEY_TRANSFER`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024),
  IN pAccountFrom VARCHAR(1024), IN pAccountTo VARCHAR(1024), IN pTransferMoney DECIMAL(19,4), IN pItemName VARCHAR(1024),
  IN pShopID INT, IN pCustomerType INT, IN pCustomerID INT, IN pOperatorID INT, IN pSummary VARCHAR(1024))
BEGIN
  DECLARE vFromBalance DECIMAL(19,4) DEFAULT NULL;
  DECLARE vToExists INT DEFAULT 0;
  DECLARE vOutItem, vInItem, vOutID INT DEFAULT 0;
  SELECT `Balance` INTO vFromBalance FROM `g_cfg_inoutaccountlist`
    WHERE CAST(`AccountID` AS CHAR) = pAccountFrom AND `bBlockUp` = 0 FOR UPDATE;
  SELECT COUNT(*) INTO vToExists FROM `g_cfg_inoutaccountlist` WHERE CAST(`AccountID` AS CHAR) = pAccountTo AND `bBlockUp` = 0;
  IF vFromBalance IS NULL THEN
    SET `ResultCode` = 1; SET `ErrorMsg` = '转出账户不存在或已停用';
  ELSEIF vToExists = 0 THEN
    SET `ResultCode` = 2; SET `ErrorMsg` = '转入账户不存在或已停用';
  ELSEIF pAccountFrom = pAccountTo THEN
    SET `ResultCode` = 3; SET `ErrorMsg` = '转出和转入账户不能相同';
  ELSEIF IFNULL(pTransferMoney, 0) <= 0 THEN
    SET `ResultCode` = 4; SET `ErrorMsg` = '转账金额必须大于0';
  ELSEIF vFromBalance < pTransferMoney THEN
    SET `ResultCode` = 5; SET `ErrorMsg` = '转出账户余额不足';
  ELSE
    SET vOutItem = FN_GET_MONEY_ITEMID(pItemName, 1);
    SET vInItem = FN_GET_MONEY_ITEMID(pItemName, 0);
    INSERT INTO `g_money_inout` (`AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`, `OperationType`,
      `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`, `ChkTime`, `ChkOperator`)
      VALUES (pAccountFrom, pShopID, vOutItem, pCustomerType, pCustomerID, pOperatorID, 6, 0, 6, 0, pTransferMoney, 0,
      IFNULL(pSummary, ''), 1, NOW(), NOW(), pOperatorID);
    SET vOutID = LAST_INSERT_ID();
    INSERT INTO `g_money_inout` (`AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`, `OperationType`,
      `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`, `ChkTime`, `ChkOperator`)
      VALUES (pAccountTo, pShopID, vInItem, pCustomerType, pCustomerID, pOperatorID, 9, vOutID, 3, pTransferMoney, 0, 0,
      IFNULL(pSummary, ''), 1, NOW(), NOW(), pOperatorID);
    UPDATE `g_money_inout` SET `OperationID` = LAST_INSERT_ID() WHERE `InOutID` = vOutID;
    UPDATE `g_cfg_inoutaccountlist` SET `Balance` = `Balance` - pTransferMoney WHERE CAST(`AccountID` AS CHAR) = pAccountFrom;
    UPDATE `g_cfg_inoutaccountlist` SET `Balance` = IFNULL(`Balance`, 0) + pTransferMoney WHERE CAST(`AccountID` AS CHAR) = pAccountTo;
    -- Both bills are approved at once: each keeps its account's balance after the move.
    UPDATE `g_money_inout` m JOIN `g_cfg_inoutaccountlist` a ON a.`AccountID` = m.`AccountID`
      SET m.`Balance` = a.`Balance` WHERE m.`InOutID` IN (vOutID, LAST_INSERT_ID());
    SET `ResultCode` = 0; SET `ErrorMsg` = '';
  END IF;
END$$

DELIMITER ;
