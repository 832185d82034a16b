-- Procedures, functions and triggers of the aftersales area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Settles a return awaiting settlement (1) on an active account: the return is
-- completed (3) with its refund total and account; the amount refunded now becomes
-- a money row awaiting review (a payment out, or in when negative) and what is left a
-- payable due. The argument after SellbackID is unused here.
DROP PROCEDURE IF EXISTS `I_SELLBACK_CHARGE`$$
CREATE PROCEDURE `I_SELLBACK_CHARGE`(OUT `SELLBACK_CHARGE_ResultCode` INT, OUT `SELLBACK_CHARGE_ErrorMsg` VARCHAR(1024), IN `SellbackID` INT, IN `p4` INT, IN `PayTotal` DECIMAL(19,4), IN `CurPayTotal` DECIMAL(19,4), IN `AccountID` INT, IN `OperatorID` INT)
proc: BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vShop, vCustomer INT DEFAULT 0;
  DECLARE vNo VARCHAR(255) DEFAULT '';
  DECLARE vPay, vCur DECIMAL(19,4) DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET vPay = IFNULL(`PayTotal`, 0), vCur = IFNULL(`CurPayTotal`, 0);
  START TRANSACTION;
  SELECT `TradeStatus`, IFNULL(`ShopID`, 0), IFNULL(`CustomerID`, 0), IFNULL(`SellBackNO`, '')
    INTO vStatus, vShop, vCustomer, vNo FROM `g_sellback_list`
    WHERE `g_sellback_list`.`SellbackID` = `SellbackID` FOR UPDATE;
  IF vStatus IS NULL THEN
    ROLLBACK;
    SET `SELLBACK_CHARGE_ResultCode` = 1, `SELLBACK_CHARGE_ErrorMsg` = '退换单不存在';
    LEAVE proc;
  END IF;
  IF vStatus <> 1 THEN
    ROLLBACK;
    SET `SELLBACK_CHARGE_ResultCode` = 2, `SELLBACK_CHARGE_ErrorMsg` = '退换单不是待结算状态';
    LEAVE proc;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_inoutaccountlist` a WHERE a.`AccountID` = `AccountID` AND a.`bBlockUp` = 0) THEN
    ROLLBACK;
    SET `SELLBACK_CHARGE_ResultCode` = 3, `SELLBACK_CHARGE_ErrorMsg` = '收款账户不存在或已停用';
    LEAVE proc;
  END IF;
  UPDATE `g_sellback_list` SET `TradeStatus` = 3, `ChargeTime` = NOW(), `ChargeOperator` = `OperatorID`,
    `PayTotal` = vPay, `AccountID` = `AccountID` WHERE `g_sellback_list`.`SellbackID` = `SellbackID`;
  IF vCur <> 0 THEN
    INSERT INTO `g_money_inout` (`AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
      `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `PayTime`,
      `CurStatus`, `CreateTime`)
      VALUES (`AccountID`, vShop, 0, 2, vCustomer, `OperatorID`, 3, `SellbackID`, IF(vCur > 0, 6, 3),
      IF(vCur < 0, -vCur, 0), IF(vCur > 0, vCur, 0), 0, CONCAT('退换单结算 ', vNo), NOW(), 0, NOW());
  END IF;
  IF vPay - vCur <> 0 THEN
    INSERT INTO `g_money_due` (`CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `Operator`,
      `MoneyTotal`, `MoneyPay`, `Summary`, `CurStatus`, `CreateTime`)
      VALUES (2, vCustomer, 3, `SellbackID`, `OperatorID`, vPay - vCur, 0, CONCAT('退换单挂账 ', vNo), 0, NOW());
  END IF;
  COMMIT;
  SET `SELLBACK_CHARGE_ResultCode` = 0, `SELLBACK_CHARGE_ErrorMsg` = '结算完成';
END$$

-- The stock-in review of several returns, each on its own as I_SELLBACK_STOCKINCHK
-- does it (a refused one rolls back alone); answers one row (SellbackNO, ErrorMsg)
-- per refusal. The ids are read as integers: anything else in the list is no id.
DROP PROCEDURE IF EXISTS `I_SELLBACK_STOCKINCHKS`$$
CREATE PROCEDURE `I_SELLBACK_STOCKINCHKS`(IN `CurrentUserID` INT, IN `TradeIDs` TEXT)
BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(`TradeIDs`, '');
  DECLARE vPart VARCHAR(64);
  DECLARE vId INT;
  DECLARE vCode INT;
  DECLARE vMsg VARCHAR(1024);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; DROP TEMPORARY TABLE IF EXISTS `tmp_stockinchks`; RESIGNAL; END;
  DROP TEMPORARY TABLE IF EXISTS `tmp_stockinchks`;
  CREATE TEMPORARY TABLE `tmp_stockinchks` (`n` INT AUTO_INCREMENT PRIMARY KEY, `SellbackNO` VARCHAR(255), `ErrorMsg` VARCHAR(1024));
  WHILE vRest <> '' DO
    SET vPart = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    IF vPart REGEXP '^[0-9]+$' AND CAST(vPart AS UNSIGNED) > 0 THEN
      SET vId = CAST(vPart AS UNSIGNED);
      START TRANSACTION;
      CALL I_SELLBACK_STOCKINCHK(vCode, vMsg, vId, `CurrentUserID`);
      IF vCode = 0 THEN
        COMMIT;
      ELSE
        ROLLBACK;
        INSERT INTO `tmp_stockinchks` (`SellbackNO`, `ErrorMsg`)
          SELECT IFNULL((SELECT `SellbackNO` FROM `g_sellback_list` WHERE `SellbackID` = vId), vPart), vMsg;
      END IF;
    END IF;
  END WHILE;
  SELECT `SellbackNO`, `ErrorMsg` FROM `tmp_stockinchks` ORDER BY `n`;
  DROP TEMPORARY TABLE `tmp_stockinchks`;
END$$

-- Stand-in: the return's exchange lines as they were entered (g_sellback_goodslist_out),
-- whatever became of its exchange order, with the goods data; nothing for an
-- unknown return.
DROP PROCEDURE IF EXISTS `SP_SELLBACK_ORIGINAL_GOODSLIST`$$
CREATE PROCEDURE `SP_SELLBACK_ORIGINAL_GOODSLIST`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `SellbackID` INT)
BEGIN
  SET `Code` = 0;
  SET `ErrorMsg` = '';
  SELECT o.`RecID`, o.`SpecID`, o.`GoodsID`, IFNULL(g.`bFit`, 0) AS `bFit`, IFNULL(gs.`SpecBarcode`, '') AS `SpecBarCode`,
         IFNULL(g.`GoodsNO`, '') AS `GoodsNO`, IFNULL(g.`GoodsName`, '') AS `GoodsName`, IFNULL(gs.`SpecCode`, '') AS `SpecCode`,
         IFNULL(gs.`SpecName`, '') AS `SpecName`, o.`SellCount`, o.`SellPrice`, o.`SellDis`,
         ROUND(o.`SellPrice` * o.`SellDis`, 2) AS `DisPrice`, ROUND(o.`SellPrice` * o.`SellCount` * o.`SellDis`, 2) AS `TotalPrice`,
         o.`Remark`
    FROM `g_sellback_goodslist_out` o
    LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = o.`SpecID`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = o.`GoodsID`
   WHERE o.`SellbackID` = `SellbackID`
   ORDER BY o.`RecID`;
END$$

-- Returns and purchase orders through the outer-system commands, the return's
-- goods lines and its exchange order, its SMS and its stock-in check.
-- A received return (status 5) whose stock-in is still to be checked: the stock-in
-- is checked into stock and the return waits for its settlement (1).
DROP PROCEDURE IF EXISTS `I_SELLBACK_STOCKINCHK`$$
CREATE PROCEDURE `I_SELLBACK_STOCKINCHK`(OUT `Sellback_ResultCode` INT, OUT `Sellback_ErrorMsg` VARCHAR(1024), IN `SellbackID` INT, IN `OperatorID` INT)
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vStockin INT DEFAULT 0;
  DECLARE vNo VARCHAR(1024) DEFAULT '';
  SELECT `TradeStatus`, IFNULL(`StockinID`, 0) INTO vStatus, vStockin FROM `g_sellback_list`
    WHERE `g_sellback_list`.`SellbackID` = `SellbackID` FOR UPDATE;
  IF IFNULL(vStatus, -1) <> 5 THEN
    SET `Sellback_ResultCode` = 1, `Sellback_ErrorMsg` = '退换单不是入库待审核状态';
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_stock_stockin` WHERE `StockinID` = vStockin AND `Status` = 0) THEN
    SET `Sellback_ResultCode` = 2, `Sellback_ErrorMsg` = '退换单没有待审核的入库单';
  ELSE
    CALL SP_STOCKIN_CHECK(`Sellback_ResultCode`, `Sellback_ErrorMsg`, vNo, `OperatorID`, vStockin);
    IF `Sellback_ResultCode` = 0 THEN
      UPDATE `g_sellback_list` SET `TradeStatus` = 1, `bStockin` = 1 WHERE `g_sellback_list`.`SellbackID` = `SellbackID`;
    END IF;
  END IF;
END$$

-- One returned line; a SKU already on the return gets the count added. A combination
-- goods may come with its GoodsID as SpecID (the new-return window sends it so): it
-- is stored under the combination's own SKU, so one goods keeps one id on the return.
-- The reference declares `SellCount` INT (here DECIMAL(19,4)).
DROP PROCEDURE IF EXISTS `SP_INSERT_SELLBACK_GOODS`$$
CREATE PROCEDURE `SP_INSERT_SELLBACK_GOODS`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `SellbackID` INT, IN `GoodsID` INT, IN `SpecID` INT, IN `SellCount` DECIMAL(19,4), IN `SellPrice` DECIMAL(19,4), IN `SellDis` DECIMAL(19,4), IN `Remark` VARCHAR(1024))
BEGIN
  DECLARE vSpec INT DEFAULT NULL;
  SELECT s.`SpecID` INTO vSpec FROM `g_goods_goodsspec` s WHERE s.`SpecID` = `SpecID` AND s.`GoodsID` = `GoodsID` LIMIT 1;
  IF vSpec IS NULL AND `SpecID` = `GoodsID` THEN
    SELECT s.`SpecID` INTO vSpec FROM `g_goods_goodsspec` s JOIN `g_goods_goodslist` g ON g.`GoodsID` = s.`GoodsID`
      WHERE s.`GoodsID` = `GoodsID` AND g.`bFit` = 1 ORDER BY s.`SpecID` LIMIT 1;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM `g_sellback_list` WHERE `g_sellback_list`.`SellbackID` = `SellbackID`) THEN
    SET `ResultCode` = 1, `ErrorMsg` = '退换单不存在';
  ELSEIF vSpec IS NULL THEN
    SET `ResultCode` = 2, `ErrorMsg` = '货品不存在';
  ELSE
    INSERT INTO `g_sellback_goodslist` (`SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`)
      VALUES (`SellbackID`, `GoodsID`, vSpec, `SellCount`, `SellPrice`, `SellDis`, IFNULL(`Remark`, ''))
      ON DUPLICATE KEY UPDATE `SellCount` = `g_sellback_goodslist`.`SellCount` + `SellCount`;
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Serial numbers of a GSM return: refused while the return has no goods lines.
DROP PROCEDURE IF EXISTS `SP_SELLBACK_SNCODE_ASSIGN`$$
CREATE PROCEDURE `SP_SELLBACK_SNCODE_ASSIGN`(OUT `ErrorCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `SellBackID` INT, IN `OperatorID` INT)
BEGIN
  IF NOT EXISTS (SELECT 1 FROM `g_sellback_goodslist` g WHERE g.`SellbackID` = `SellBackID` AND g.`SellCount` > 0) THEN
    SET `ErrorCode` = 1, `ErrorMsg` = '退货货品没有可分配的SN码';
  ELSE
    SET `ErrorCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Every change of a service case moves LastModifyTime on, even twice within one second
-- (the column holds whole seconds): the case detail compares it to refuse saving over
-- another user's change made since it loaded the case.
DROP TRIGGER IF EXISTS `TRG_SERVICES_CASE_LASTMODIFYTIME`$$
CREATE TRIGGER `TRG_SERVICES_CASE_LASTMODIFYTIME` BEFORE UPDATE ON `g_services_caselist` FOR EACH ROW
BEGIN
  SET NEW.`LastModifyTime` = GREATEST(NOW(), IFNULL(OLD.`LastModifyTime`, NOW()) + INTERVAL 1 SECOND);
END$$

DELIMITER ;
