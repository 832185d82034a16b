-- Procedures, functions and triggers of the purchase area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Cancels an arrival (locked while it runs). Awaiting review (0): its counts go back
-- to the purchase order lines (on the way again) and to the SKUs on purchase, its
-- unused SN codes are deleted. In stock (1): its stock-in is written off first
-- (SP_STOCKIN_WRITEOFF, whose refusal is answered with 10 + its code) and the stocked
-- counts go back the same way. Refused: 1 "到货单不存在", 2 "到货单已结算，不能取消",
-- 3 "到货单已取消", 4 "其他入库生成到货单无法取消". Cancelled arrivals are in 3.
DROP PROCEDURE IF EXISTS `SP_AORDER_CANCEL`$$
CREATE PROCEDURE `SP_AORDER_CANCEL`(OUT `aorder_cancel_code` INT, OUT `aorder_cancel_msg` VARCHAR(1024), IN `OperatorID` INT, IN `AOrderID` INT)
BEGIN
  DECLARE vA INT DEFAULT `AOrderID`;
  DECLARE vOp INT DEFAULT `OperatorID`;
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vOther INT DEFAULT 0;
  DECLARE vOrder INT DEFAULT 0;
  DECLARE vNo VARCHAR(255) DEFAULT '';
  DECLARE vStockin INT DEFAULT NULL;
  DECLARE vCode INT DEFAULT 0;
  DECLARE vMsg VARCHAR(1024) DEFAULT '';
  SET `aorder_cancel_code` = 0, `aorder_cancel_msg` = '';
  SELECT a.`CurStatus`, IFNULL(a.`bOtherStockIn`, 0), IFNULL(a.`OrderID`, 0), IFNULL(a.`AOrderNO`, '')
    INTO vStatus, vOther, vOrder, vNo FROM `g_purchase_arrivalorder` a WHERE a.`AOrderID` = vA FOR UPDATE;
  IF vStatus IS NULL THEN
    SET `aorder_cancel_code` = 1, `aorder_cancel_msg` = '到货单不存在';
  ELSEIF vOther <> 0 THEN
    SET `aorder_cancel_code` = 4, `aorder_cancel_msg` = '其他入库生成到货单无法取消';
  ELSEIF vStatus = 2 THEN
    SET `aorder_cancel_code` = 2, `aorder_cancel_msg` = '到货单已结算，不能取消';
  ELSEIF vStatus <> 0 AND vStatus <> 1 THEN
    SET `aorder_cancel_code` = 3, `aorder_cancel_msg` = '到货单已取消';
  ELSE
    IF vStatus = 1 THEN
      SELECT MAX(si.`StockinID`) INTO vStockin FROM `g_stock_stockin` si
        WHERE si.`TargetID` = vA AND si.`OperationType` = 1 AND si.`Status` = 1 AND IFNULL(si.`bWriteOff`, 0) = 0;
      IF vStockin IS NOT NULL THEN
        CALL SP_STOCKIN_WRITEOFF(vCode, vMsg, vOp, vStockin, '取消到货单');
      END IF;
    END IF;
    IF vCode <> 0 THEN
      SET `aorder_cancel_code` = 10 + vCode, `aorder_cancel_msg` = vMsg;
    ELSE
      UPDATE `g_purchase_orderdetail` pod JOIN `g_purchase_arrivalorderdetail` d
          ON d.`AOrderID` = vA AND pod.`OrderID` = vOrder AND pod.`SpecID` = d.`SpecID`
        SET pod.`GoodsCount` = pod.`GoodsCount` - d.`GoodsCount`, pod.`StockinCount` = pod.`StockinCount` - d.`StockinCount`,
            pod.`OnwayCount` = pod.`OnwayCount` + d.`GoodsCount` + d.`StockinCount`;
      UPDATE `g_goods_goodsspec` gs JOIN `g_purchase_arrivalorderdetail` d ON d.`AOrderID` = vA AND gs.`SpecID` = d.`SpecID`
        JOIN `g_purchase_orderdetail` pod ON pod.`OrderID` = vOrder AND pod.`SpecID` = d.`SpecID`
        SET gs.`PurchaseCount` = gs.`PurchaseCount` + d.`GoodsCount` + d.`StockinCount`;
      DELETE FROM `g_goods_sncode` WHERE `StockinBatchNO` = vNo AND vNo <> '' AND IFNULL(`SNStatus`, 0) = 0;
      UPDATE `g_purchase_arrivalorder` a SET a.`CurStatus` = 3, a.`StockInStatus` = 0 WHERE a.`AOrderID` = vA;
      INSERT INTO `g_purchase_arrivallog` (`AOrderID`, `OperatorID`, `LogDetail`) VALUES (vA, vOp, '取消到货单');
    END IF;
  END IF;
END$$

-- Stand-in: reviews each listed order in state 0 (reviewer and time, log line), each
-- order in a transaction of its own, and answers the refused ones as rows of OrderNO,
-- ErrorMsg: "采购单不存在", "采购单状态非待审核", or "审核失败，请重试" for an order whose
-- review failed on the server (it is left as it was, without a log line).
DROP PROCEDURE IF EXISTS `SP_CHECK_PURCHASE_ORDERS`$$
CREATE PROCEDURE `SP_CHECK_PURCHASE_ORDERS`(IN `CurrentUserID` INT, IN `OrderIDs` TEXT)
BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vRest TEXT DEFAULT IFNULL(`OrderIDs`, '');
  DECLARE vPiece VARCHAR(64);
  DECLARE vId, vS INT;
  DECLARE vNo VARCHAR(255);
  DROP TEMPORARY TABLE IF EXISTS `tmp_purchase_refused`;
  CREATE TEMPORARY TABLE `tmp_purchase_refused` (`Pos` INT AUTO_INCREMENT PRIMARY KEY, `OrderNO` VARCHAR(255),
                                                 `ErrorMsg` VARCHAR(1024)) ENGINE=MEMORY;
  WHILE vRest <> '' DO
    SET vPiece = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    IF vPiece REGEXP '^[0-9]{1,9}$' THEN
      SET vId = CAST(vPiece AS SIGNED), vS = NULL, vNo = NULL;
      item: BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          CALL SP_STANDIN_ITEM_UNDO(vOwn);
          INSERT INTO `tmp_purchase_refused` (`OrderNO`, `ErrorMsg`)
            VALUES (IFNULL(vNo, vPiece), '审核失败，请重试');
        END;
        -- A plain read (a SET from a subquery would wait for the row's lock), so a
        -- refusal names the order even when its row is held elsewhere.
        SELECT `OrderNO` INTO vNo FROM `g_purchase_order` WHERE `OrderID` = vId;
        CALL SP_STANDIN_ITEM_BEGIN(vOwn);
        SELECT `CurStatus`, `OrderNO` INTO vS, vNo FROM `g_purchase_order` WHERE `OrderID` = vId FOR UPDATE;
        IF vS IS NULL THEN
          INSERT INTO `tmp_purchase_refused` (`OrderNO`, `ErrorMsg`) VALUES (vPiece, '采购单不存在');
        ELSEIF vS <> 0 THEN
          INSERT INTO `tmp_purchase_refused` (`OrderNO`, `ErrorMsg`) VALUES (vNo, '采购单状态非待审核');
        ELSE
          UPDATE `g_purchase_order` SET `CurStatus` = 1, `CHKOperatorID` = `CurrentUserID`, `CHKDate` = NOW()
           WHERE `OrderID` = vId;
          INSERT INTO `g_purchase_log` (`OrderID`, `OperatorID`, `LogDetail`) VALUES (vId, `CurrentUserID`, '审核采购单');
        END IF;
        CALL SP_STANDIN_ITEM_DONE(vOwn);
      END item;
    END IF;
  END WHILE;
  SELECT `OrderNO`, `ErrorMsg` FROM `tmp_purchase_refused` ORDER BY `Pos`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_purchase_refused`;
END$$

-- Stand-in helper: the order's open on-way counts leave its first warehouse's stock
-- and the SKUs' purchase counts (never below 0), and its lines keep none.
DROP PROCEDURE IF EXISTS `SP_STANDIN_PURCHASE_RELEASE_ONWAY`$$
CREATE PROCEDURE `SP_STANDIN_PURCHASE_RELEASE_ONWAY`(IN pOrderID INT, IN pWarehouseID INT)
BEGIN
  UPDATE `g_stock_spec` ss JOIN `g_purchase_orderdetail` d ON d.`SpecID` = ss.`SpecID`
     SET ss.`OnwayCount` = IF(ss.`OnwayCount` < d.`OnwayCount`, 0, ss.`OnwayCount` - d.`OnwayCount`)
   WHERE d.`OrderID` = pOrderID AND d.`OnwayCount` > 0 AND ss.`WarehouseID` = pWarehouseID;
  UPDATE `g_goods_goodsspec` gs JOIN `g_purchase_orderdetail` d ON d.`SpecID` = gs.`SpecID`
     SET gs.`PurchaseCount` = IF(gs.`PurchaseCount` < d.`OnwayCount`, 0, gs.`PurchaseCount` - d.`OnwayCount`)
   WHERE d.`OrderID` = pOrderID AND d.`OnwayCount` > 0;
  UPDATE `g_purchase_orderdetail` SET `OnwayCount` = 0 WHERE `OrderID` = pOrderID AND `OnwayCount` > 0;
END$$

-- Stand-in: 执行中 (1) and the outsourced states 7, 8, 9 become 已中止 (6) with the
-- reason in the log and the on-way counts released; other states are refused.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_ABORT`$$
CREATE PROCEDURE `SP_PURCHASE_ABORT`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT, IN `Reason` VARCHAR(1024))
BEGIN
  DECLARE vS INT DEFAULT NULL;
  DECLARE vW VARCHAR(1024) DEFAULT '';
  DECLARE vId INT DEFAULT `OrderID`;
  SELECT `CurStatus`, IFNULL(`WarehouseIDList`, '') INTO vS, vW FROM `g_purchase_order`
   WHERE `g_purchase_order`.`OrderID` = vId FOR UPDATE;
  IF vS IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '采购单不存在';
  ELSEIF vS NOT IN (1, 7, 8, 9) THEN
    SET `ResultCode` = 2, `ErrorMsg` = '采购单状态错误，不能中止';
  ELSE
    CALL `SP_STANDIN_PURCHASE_RELEASE_ONWAY`(vId, CAST(SUBSTRING_INDEX(vW, ',', 1) AS SIGNED));
    UPDATE `g_purchase_order` SET `CurStatus` = 6 WHERE `g_purchase_order`.`OrderID` = vId;
    INSERT INTO `g_purchase_log` (`OrderID`, `OperatorID`, `LogDetail`)
      VALUES (vId, `OperatorID`, CONCAT('中止采购单，原因：', IFNULL(`Reason`, '')));
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Books the money of a settlement: without the pre-payment the cash leaves the account
-- and what is left is owed to the provider (a payable due of the document); with it the
-- whole payable is taken from the provider's pre-payment (beyond it the provider is
-- owed) and the purchase order's open pre-payments are used.
DROP PROCEDURE IF EXISTS `SP_STANDIN_PURCHASE_BALANCE_MONEY`$$
CREATE PROCEDURE `SP_STANDIN_PURCHASE_BALANCE_MONEY`(IN pOperatorID INT, IN pProviderID INT, IN pAccountID INT,
  IN pTotal DECIMAL(19,4), IN pCash DECIMAL(19,4), IN pUsePre INT, IN pOperationID INT, IN pOrderID INT,
  IN pSummary VARCHAR(1024))
BEGIN
  DECLARE vFound INT DEFAULT 0;
  IF pUsePre = 1 THEN
    CALL `SP_STANDIN_MONEY_ADD_BALANCE`(1, pProviderID, pTotal, vFound);
    UPDATE `g_money_pre` SET `CurStatus` = 2 WHERE `OperationType` = 2 AND `OperationID` = pOrderID AND pOrderID > 0
      AND `CurStatus` = 1;
  ELSE
    UPDATE `g_cfg_inoutaccountlist` SET `Balance` = IFNULL(`Balance`, 0) - pCash WHERE `AccountID` = pAccountID;
    IF pTotal - pCash <> 0 THEN
      INSERT INTO `g_money_due` (`CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `MoneyTotal`, `MoneyPay`,
          `CurStatus`, `CreateTime`, `Operator`, `Summary`)
        VALUES (1, pProviderID, 2, pOperationID, pTotal - pCash, 0, 0, NOW(), pOperatorID, pSummary);
    END IF;
  END IF;
END$$

-- Settles an arrival awaiting settlement (CurStatus 1, locked while it runs) with the
-- provider it was stored with: 1 "到货单不存在", 2 "到货单不是待结算状态", 3 "供货商与到货单不一致",
-- 4 "结算账户不存在或已停用" (cash paid without the pre-payment). The money as
-- SP_STANDIN_PURCHASE_BALANCE_MONEY books it, the freight company and waybill number on
-- its stock-in; the arrival goes to 2 (已完成).
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AORDER_BALANCE`$$
CREATE PROCEDURE `SP_PURCHASE_AORDER_BALANCE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT, IN `WarehouseID` INT, IN `LogisticID` INT, IN `AccountID` INT, IN `ProviderID` INT, IN `OtherFee` DECIMAL(19,4), IN `TotalFee` DECIMAL(19,4), IN `CashFee` DECIMAL(19,4), IN `PostageFee` DECIMAL(19,4), IN `PostID` VARCHAR(1024), IN `FavourableTotal` DECIMAL(19,4))
BEGIN
  DECLARE vA INT DEFAULT `OrderID`;
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vProvider INT DEFAULT 0;
  DECLARE vOrder INT DEFAULT 0;
  DECLARE vNo VARCHAR(255) DEFAULT '';
  DECLARE vUsePre INT DEFAULT IF(IFNULL(@purchase_balance_busepre, 0) = 1, 1, 0);
  DECLARE vCash DECIMAL(19,4) DEFAULT IF(IFNULL(@purchase_balance_busepre, 0) = 1, 0, IFNULL(`CashFee`, 0));
  DECLARE vAccount INT DEFAULT 0;
  SET `ResultCode` = 0, `ErrorMsg` = '';
  SELECT a.`CurStatus`, IFNULL(a.`ProviderID`, 0), IFNULL(a.`OrderID`, 0), IFNULL(a.`AOrderNO`, '')
    INTO vStatus, vProvider, vOrder, vNo FROM `g_purchase_arrivalorder` a WHERE a.`AOrderID` = vA FOR UPDATE;
  SELECT COUNT(*) INTO vAccount FROM `g_cfg_inoutaccountlist` x WHERE x.`AccountID` = `AccountID` AND IFNULL(x.`bBlockUp`, 0) = 0;
  IF vStatus IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '到货单不存在';
  ELSEIF vStatus <> 1 THEN
    SET `ResultCode` = 2, `ErrorMsg` = '到货单不是待结算状态';
  ELSEIF vProvider <> `ProviderID` THEN
    SET `ResultCode` = 3, `ErrorMsg` = '供货商与到货单不一致';
  ELSEIF vUsePre = 0 AND vCash <> 0 AND vAccount = 0 THEN
    SET `ResultCode` = 4, `ErrorMsg` = '结算账户不存在或已停用';
  ELSE
    CALL `SP_STANDIN_PURCHASE_BALANCE_MONEY`(`OperatorID`, vProvider, `AccountID`, `TotalFee`, vCash, vUsePre, vA, vOrder,
      CONCAT('到货单结算 ', vNo));
    UPDATE `g_stock_stockin` si SET si.`LogisticID` = `LogisticID`, si.`LogisticNO` = LEFT(IFNULL(`PostID`, ''), 255)
      WHERE si.`TargetID` = vA AND si.`OperationType` = 1 AND si.`Status` >= 0;
    UPDATE `g_purchase_arrivalorder` a SET a.`CurStatus` = 2, a.`OtherFee` = `OtherFee`,
        a.`FavourableTotal` = `FavourableTotal`, a.`TotalFee` = `TotalFee`
      WHERE a.`AOrderID` = vA;
    INSERT INTO `g_purchase_arrivallog` (`AOrderID`, `OperatorID`, `LogDetail`) VALUES (vA, `OperatorID`, '到货单结算');
  END IF;
END$$

-- Books an arrival's arrived lines into a new checked stock-in of kind 1 (TargetID =
-- the arrival) in the warehouse, on its temporary position: the purchase order lines
-- and the arrival lines move their counts from arrived to stocked-in.
DROP PROCEDURE IF EXISTS `I_PURCHASE_AORDER_STOCKIN`$$
CREATE PROCEDURE `I_PURCHASE_AORDER_STOCKIN`(IN pOperatorID INT, IN pAOrderID INT, IN pWarehouseID INT, IN pOtherFee DECIMAL(19,4), OUT pStockinID INT)
BEGIN
  DECLARE vOrderID INT DEFAULT 0;
  DECLARE vProviderID INT DEFAULT 0;
  DECLARE vNo VARCHAR(255) DEFAULT '';
  DECLARE vCode INT DEFAULT 0;
  DECLARE vMsg VARCHAR(1024) DEFAULT '';
  DECLARE vStockinNO VARCHAR(1024) DEFAULT '';
  DECLARE vEarlier INT DEFAULT 0;
  SELECT COUNT(*) INTO vEarlier FROM `g_stock_stockin` x WHERE x.`TargetID` = pAOrderID AND x.`OperationType` = 1;
  SELECT a.`OrderID`, a.`ProviderID`, a.`AOrderNO` INTO vOrderID, vProviderID, vNo FROM `g_purchase_arrivalorder` a
    WHERE a.`AOrderID` = pAOrderID;
  INSERT INTO `g_stock_stockin` (`StockinNO`, `WarehouseID`, `ProviderID`, `TargetID`, `OperationType`, `OperatorID`,
      `OtherCost`, `GoodsTotal`, `Status`, `CreateTime`, `Remark`)
    SELECT CONCAT('RK', IFNULL(vNo, ''), '-', vEarlier + 1), pWarehouseID,
      vProviderID, pAOrderID, 1, pOperatorID, pOtherFee, IFNULL(SUM(d.`Price` * d.`PriceDis` * d.`GoodsCount`), 0),
      0, NOW(), '到货单入库'
    FROM `g_purchase_arrivalorderdetail` d WHERE d.`AOrderID` = pAOrderID;
  SET pStockinID = LAST_INSERT_ID();
  INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`)
    SELECT pStockinID, d.`SpecID`, -pWarehouseID, d.`GoodsCount`, d.`Price` * d.`PriceDis`, IFNULL(d.`Remark`, '')
    FROM `g_purchase_arrivalorderdetail` d WHERE d.`AOrderID` = pAOrderID AND d.`GoodsCount` > 0;
  CALL SP_STOCKIN_CHECK(vCode, vMsg, vStockinNO, pOperatorID, pStockinID);
  UPDATE `g_purchase_orderdetail` pod JOIN `g_purchase_arrivalorderdetail` d
      ON d.`AOrderID` = pAOrderID AND pod.`OrderID` = vOrderID AND pod.`SpecID` = d.`SpecID`
    SET pod.`GoodsCount` = pod.`GoodsCount` - d.`GoodsCount`, pod.`StockinCount` = pod.`StockinCount` + d.`GoodsCount`;
  UPDATE `g_purchase_arrivalorderdetail` d SET d.`StockinCount` = d.`StockinCount` + d.`GoodsCount`, d.`GoodsCount` = 0
    WHERE d.`AOrderID` = pAOrderID;
END$$

-- Reviews an arrival awaiting review (CurStatus 0, locked while it runs) into stock:
-- 1 "到货单不存在", 2 "到货单不是待审核状态"; else the arrival goes to 1 (已入库).
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AORDER_CHECK`$$
CREATE PROCEDURE `SP_PURCHASE_AORDER_CHECK`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockInID` INT, IN `OperatorID` INT, IN `OrderID` INT, IN `AOrderID` INT, IN `WarehouseID` INT, IN `OtherFee` DECIMAL(19,4), IN `TotalFee` DECIMAL(19,4))
BEGIN
  DECLARE vA INT DEFAULT `AOrderID`;
  DECLARE vOp INT DEFAULT `OperatorID`;
  DECLARE vWh INT DEFAULT `WarehouseID`;
  DECLARE vFee DECIMAL(19,4) DEFAULT `OtherFee`;
  DECLARE vTotal DECIMAL(19,4) DEFAULT `TotalFee`;
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vStockin INT DEFAULT 0;
  SET `ResultCode` = 0, `ErrorMsg` = '', `StockInID` = 0;
  SELECT a.`CurStatus` INTO vStatus FROM `g_purchase_arrivalorder` a WHERE a.`AOrderID` = vA FOR UPDATE;
  IF vStatus IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '到货单不存在';
  ELSEIF vStatus <> 0 THEN
    SET `ResultCode` = 2, `ErrorMsg` = '到货单不是待审核状态';
  ELSE
    CALL I_PURCHASE_AORDER_STOCKIN(vOp, vA, vWh, vFee, vStockin);
    UPDATE `g_purchase_arrivalorder` a SET a.`CurStatus` = 1, a.`StockInStatus` = 2, a.`CHKOperatorID` = vOp,
        a.`ChkDate` = NOW(), a.`WarehouseID` = vWh, a.`OtherFee` = vFee, a.`TotalFee` = vTotal
      WHERE a.`AOrderID` = vA;
    SET `StockInID` = vStockin;
  END IF;
END$$

-- Takes an edited arrival in stock (CurStatus 1) into stock again: its earlier stock-in
-- is written off (SP_STOCKIN_WRITEOFF, whose refusal is answered unchanged) and a new
-- one is made of the edited lines. 1 "到货单不存在", 2 "到货单不是待结算状态",
-- 3 "到货单没有入库单". The arrival stays in 1.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AORDER_RETURNCHECK`$$
CREATE PROCEDURE `SP_PURCHASE_AORDER_RETURNCHECK`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockInID` INT, IN `OperatorID` INT, IN `OrderID` INT, IN `AOrderID` INT, IN `WarehouseID` INT, IN `OtherFee` DECIMAL(19,4), IN `TotalFee` DECIMAL(19,4), IN `ProviderID` INT)
BEGIN
  DECLARE vA INT DEFAULT `AOrderID`;
  DECLARE vOp INT DEFAULT `OperatorID`;
  DECLARE vWh INT DEFAULT `WarehouseID`;
  DECLARE vFee DECIMAL(19,4) DEFAULT `OtherFee`;
  DECLARE vTotal DECIMAL(19,4) DEFAULT `TotalFee`;
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vOld INT DEFAULT NULL;
  DECLARE vStockin INT DEFAULT 0;
  DECLARE vCode INT DEFAULT 0;
  DECLARE vMsg VARCHAR(1024) DEFAULT '';
  SET `ResultCode` = 0, `ErrorMsg` = '', `StockInID` = 0;
  SELECT a.`CurStatus` INTO vStatus FROM `g_purchase_arrivalorder` a WHERE a.`AOrderID` = vA FOR UPDATE;
  SELECT MAX(si.`StockinID`) INTO vOld FROM `g_stock_stockin` si
    WHERE si.`TargetID` = vA AND si.`OperationType` = 1 AND si.`Status` = 1 AND IFNULL(si.`bWriteOff`, 0) = 0;
  IF vStatus IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '到货单不存在';
  ELSEIF vStatus <> 1 THEN
    SET `ResultCode` = 2, `ErrorMsg` = '到货单不是待结算状态';
  ELSEIF vOld IS NULL THEN
    SET `ResultCode` = 3, `ErrorMsg` = '到货单没有入库单';
  ELSE
    CALL SP_STOCKIN_WRITEOFF(vCode, vMsg, vOp, vOld, '到货单驳回审核再入库');
    IF vCode <> 0 THEN
      SET `ResultCode` = 10 + vCode, `ErrorMsg` = vMsg;
    ELSE
      CALL I_PURCHASE_AORDER_STOCKIN(vOp, vA, vWh, vFee, vStockin);
      UPDATE `g_purchase_arrivalorder` a SET a.`StockInStatus` = 2, a.`WarehouseID` = vWh, a.`OtherFee` = vFee,
          a.`TotalFee` = vTotal
        WHERE a.`AOrderID` = vA;
      SET `StockInID` = vStockin;
    END IF;
  END IF;
END$$

-- Smart purchase by shortage and alarm stock with the provider chosen by price: per SKU
-- over the listed warehouses, [SndCount] + [OrderCount] + [CEILING(percentage/100 x
-- AlarmCount)] - Stock - OnwayCount, the bracketed terms by their flags; with
-- nbWaitToSendCount a SKU must still have goods to send. ProviderID 0 takes each SKU's
-- cheapest provider price (no provider: ProviderName empty), -1 only the SKUs without a
-- provider, any other id only that provider's SKUs at its price.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AUTO`$$
CREATE PROCEDURE `SP_PURCHASE_AUTO`(IN `bSndCount` INT, IN `bOrderCount` INT, IN `bAlarmCount` INT, IN `ProviderID` INT, IN `WarehouseIDList` TEXT, IN `nbWaitToSendCount` INT, IN `bAlarmPrepareCount` INT)
BEGIN
  SELECT a.`SpecID`, a.`SpecBarcode` AS `SpecBarCode`, a.`GoodsNO`, a.`GoodsName`, a.`SpecCode`, a.`SpecName`,
         a.`Barcode`, a.`Brand`, a.`GaugeCase`, a.`AllStock`, a.`AllOrderCount`, a.`AllSndCount`, a.`AllOnwayCount`,
         a.`AllSellCount7`, a.`AllSellCount14`, a.`AllSellCount30`, a.`AllSellCount`, a.`IncRate`,
         a.`AllPurchaseCount`, IFNULL(p.`ProviderName`, '') AS `ProviderName`,
         IFNULL(gp.`ProviderGoodsNO`, '') AS `ProviderGoodsNO`, IFNULL(gp.`Price`, 0) AS `Price`, a.`PicName`
  FROM (SELECT vp.`SpecID`, MAX(vp.`SpecBarcode`) AS `SpecBarcode`, MAX(vp.`GoodsNO`) AS `GoodsNO`,
               MAX(vp.`GoodsName`) AS `GoodsName`, MAX(vp.`SpecCode`) AS `SpecCode`, MAX(vp.`SpecName`) AS `SpecName`,
               MAX(vp.`Barcode`) AS `Barcode`, MAX(vp.`Brand`) AS `Brand`, MAX(vp.`GaugeCase`) AS `GaugeCase`,
               IFNULL(SUM(vp.`Stock`), 0) AS `AllStock`, IFNULL(SUM(vp.`OrderCount`), 0) AS `AllOrderCount`,
               IFNULL(SUM(vp.`SndCount`), 0) AS `AllSndCount`, IFNULL(SUM(vp.`OnwayCount`), 0) AS `AllOnwayCount`,
               IFNULL(SUM(vp.`SellCount7`), 0) AS `AllSellCount7`, IFNULL(SUM(vp.`SellCount14`), 0) AS `AllSellCount14`,
               IFNULL(SUM(vp.`SellCount30`), 0) AS `AllSellCount30`, IFNULL(SUM(vp.`SellCountAll`), 0) AS `AllSellCount`,
               MAX(vp.`IncRate`) AS `IncRate`, MAX(vp.`PicName`) AS `PicName`,
               IF(IFNULL(`bSndCount`, 0) > 0, IFNULL(SUM(vp.`SndCount`), 0), 0)
               + IF(IFNULL(`bOrderCount`, 0) > 0, IFNULL(SUM(vp.`OrderCount`), 0), 0)
               + IF(IFNULL(`bAlarmCount`, 0) > 0, CEILING(IFNULL(`bAlarmPrepareCount`, 0) / 100 * IFNULL(SUM(vp.`AlarmCount`), 0)), 0)
               - IFNULL(SUM(vp.`Stock`), 0) - IFNULL(SUM(vp.`OnwayCount`), 0) AS `AllPurchaseCount`
        FROM `V_PurchaseAlarmList` vp
        WHERE FIND_IN_SET(vp.`WarehouseID`, REPLACE(IFNULL(`WarehouseIDList`, ''), ' ', '')) > 0
        GROUP BY vp.`SpecID`) a
  LEFT JOIN `g_goods_provider` gp
    ON gp.`RecID` = (SELECT g2.`RecID` FROM `g_goods_provider` g2
                     WHERE g2.`SpecID` = a.`SpecID` AND IFNULL(g2.`bBlockUp`, 0) = 0
                       AND (IFNULL(`ProviderID`, 0) <= 0 OR g2.`ProviderID` = `ProviderID`)
                     ORDER BY g2.`Price` ASC, g2.`ProviderID` ASC LIMIT 1)
  LEFT JOIN `g_cfg_providerlist` p ON p.`ProviderID` = gp.`ProviderID`
  WHERE a.`AllPurchaseCount` > 0
    AND (IFNULL(`nbWaitToSendCount`, 0) <= 0 OR a.`AllSndCount` > 0)
    AND (IFNULL(`ProviderID`, 0) = 0
         OR (`ProviderID` = -1 AND NOT EXISTS (SELECT 1 FROM `g_goods_provider` g3
                                               WHERE g3.`SpecID` = a.`SpecID` AND IFNULL(g3.`bBlockUp`, 0) = 0))
         OR (`ProviderID` > 0 AND gp.`RecID` IS NOT NULL))
  ORDER BY a.`SpecID`;
END$$

-- Goods settled without an arrival, sent in batches of one session: InfoStr holds five
-- fields a line (SpecID, count, price, discount rate, remark). A call finding
-- @StockInID at 0 starts a new settlement (the client sets it so first); each batch's
-- lines are checked and staged in the session (tmp_purchase_balance_lines) and
-- StockInID is -1 while more are to come. Last = 1 makes one stock-in of the warehouse
-- with every staged line (priced price x rate on its temporary position), checks it
-- through SP_STOCKIN_CHECK, books the money as SP_STANDIN_PURCHASE_BALANCE_MONEY does
-- and answers its id. Refusals (StockInID 0): 1 "第N行货品数据有误", 2 "第N行单品不存在或已停用",
-- 3 "仓库不存在或已停用", 4 "供货商不存在或已停用", 5 "结算账户不存在或已停用", 6 "没有要结算的货品",
-- 10 + the stock-in check's code.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_BALANCE`$$
CREATE PROCEDURE `SP_PURCHASE_BALANCE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockInID` INT, IN `OperatorID` INT, IN `WarehouseID` INT, IN `ProviderID` INT, IN `FlagID` INT, IN `LogisticID` INT, IN `AccountID` INT, IN `OtherFee` DECIMAL(19,4), IN `GoodsTotal` DECIMAL(19,4), IN `AllTotal` DECIMAL(19,4), IN `PostageFee` DECIMAL(19,4), IN `CashFee` DECIMAL(19,4), IN `PostID` VARCHAR(1024), IN `Remark` VARCHAR(1024), IN `InfoStr` TEXT, IN `Last` VARCHAR(1024), IN `FavourableTotal` DECIMAL(19,4))
proc: BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(`InfoStr`, '');
  DECLARE vField TEXT;
  DECLARE vSpec TEXT;
  DECLARE vCount TEXT;
  DECLARE vPrice TEXT;
  DECLARE vDis TEXT;
  DECLARE vRemark TEXT;
  DECLARE vI INT DEFAULT 0;
  DECLARE vLine INT DEFAULT 0;
  DECLARE vBad INT DEFAULT 0;
  DECLARE vPos INT DEFAULT 0;
  DECLARE vStaged INT DEFAULT 0;
  DECLARE vStockin INT DEFAULT 0;
  DECLARE vCode INT DEFAULT 0;
  DECLARE vMsg VARCHAR(1024) DEFAULT '';
  DECLARE vNo VARCHAR(1024) DEFAULT '';
  DECLARE vUsePre INT DEFAULT IF(IFNULL(@purchase_balance_busepre, 0) = 1, 1, 0);
  DECLARE vCash DECIMAL(19,4) DEFAULT IF(IFNULL(@purchase_balance_busepre, 0) = 1, 0, IFNULL(`CashFee`, 0));
  SET `ResultCode` = 0, `ErrorMsg` = '', `StockInID` = 0;
  CREATE TEMPORARY TABLE IF NOT EXISTS `tmp_purchase_balance_lines` (
    `RecNo` INT NOT NULL AUTO_INCREMENT, `SpecID` INT, `GoodsCount` DECIMAL(19,4), `Price` DECIMAL(19,4),
    `Remark` VARCHAR(255), PRIMARY KEY (`RecNo`)) ENGINE=InnoDB;
  IF IFNULL(@StockInID, 0) <> -1 THEN
    DELETE FROM `tmp_purchase_balance_lines`;
  END IF;
  SELECT COUNT(*) INTO vStaged FROM `tmp_purchase_balance_lines`;
  WHILE vRest <> '' AND vBad = 0 DO
    SET vLine = vLine + 1, vI = 0;
    WHILE vI < 5 DO
      SET vPos = LOCATE(',', vRest);
      SET vField = IF(vPos = 0, vRest, LEFT(vRest, vPos - 1));
      SET vRest = IF(vPos = 0, '', SUBSTRING(vRest, vPos + 1));
      CASE vI WHEN 0 THEN SET vSpec = vField; WHEN 1 THEN SET vCount = vField; WHEN 2 THEN SET vPrice = vField;
        WHEN 3 THEN SET vDis = vField; ELSE SET vRemark = vField; END CASE;
      SET vI = vI + 1;
    END WHILE;
    IF vSpec NOT REGEXP '^[0-9]+$' OR vCount NOT REGEXP '^[0-9]+([.][0-9]+)?$' OR vPrice NOT REGEXP '^[0-9]+([.][0-9]+)?$'
        OR vDis NOT REGEXP '^[0-9]+([.][0-9]+)?$' OR CAST(vCount AS DECIMAL(19,4)) <= 0 OR CAST(vDis AS DECIMAL(19,4)) > 1 THEN
      SET vBad = 1;
    ELSEIF NOT EXISTS (SELECT 1 FROM `g_goods_goodsspec` gs WHERE gs.`SpecID` = CAST(vSpec AS SIGNED)
        AND IFNULL(gs.`bBlockUp`, 0) = 0) THEN
      SET vBad = 2;
    ELSE
      INSERT INTO `tmp_purchase_balance_lines` (`SpecID`, `GoodsCount`, `Price`, `Remark`)
        VALUES (CAST(vSpec AS SIGNED), CAST(vCount AS DECIMAL(19,4)),
          CAST(vPrice AS DECIMAL(19,4)) * CAST(vDis AS DECIMAL(19,4)), LEFT(IFNULL(vRemark, ''), 255));
    END IF;
  END WHILE;
  IF vBad = 1 THEN
    SET `ResultCode` = 1, `ErrorMsg` = CONCAT('第', vStaged + vLine, '行货品数据有误');
    LEAVE proc;
  ELSEIF vBad = 2 THEN
    SET `ResultCode` = 2, `ErrorMsg` = CONCAT('第', vStaged + vLine, '行单品不存在或已停用');
    LEAVE proc;
  END IF;
  IF IFNULL(`Last`, '0') <> '1' THEN
    SET `StockInID` = -1;
    LEAVE proc;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_warehouselist` w WHERE w.`WarehouseID` = `WarehouseID` AND IFNULL(w.`bBlockUp`, 0) = 0) THEN
    SET `ResultCode` = 3, `ErrorMsg` = '仓库不存在或已停用';
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_cfg_providerlist` p WHERE p.`ProviderID` = `ProviderID` AND IFNULL(p.`bBlockUp`, 0) = 0) THEN
    SET `ResultCode` = 4, `ErrorMsg` = '供货商不存在或已停用';
  ELSEIF vUsePre = 0 AND vCash <> 0 AND NOT EXISTS (SELECT 1 FROM `g_cfg_inoutaccountlist` x
      WHERE x.`AccountID` = `AccountID` AND IFNULL(x.`bBlockUp`, 0) = 0) THEN
    SET `ResultCode` = 5, `ErrorMsg` = '结算账户不存在或已停用';
  ELSEIF NOT EXISTS (SELECT 1 FROM `tmp_purchase_balance_lines`) THEN
    SET `ResultCode` = 6, `ErrorMsg` = '没有要结算的货品';
  END IF;
  IF `ResultCode` <> 0 THEN
    DELETE FROM `tmp_purchase_balance_lines`;
    LEAVE proc;
  END IF;
  INSERT INTO `g_stock_stockin` (`StockinNO`, `WarehouseID`, `ProviderID`, `TargetID`, `OperationType`, `OperatorID`,
      `OtherCost`, `GoodsTotal`, `Status`, `CreateTime`, `Remark`, `FlagID`, `LogisticID`, `LogisticNO`)
    VALUES ('', `WarehouseID`, `ProviderID`, 0, 1, `OperatorID`, `OtherFee`, `GoodsTotal`, 0, NOW(), LEFT(IFNULL(`Remark`, ''), 255),
      `FlagID`, `LogisticID`, LEFT(IFNULL(`PostID`, ''), 255));
  SET vStockin = LAST_INSERT_ID();
  UPDATE `g_stock_stockin` SET `StockinNO` = CONCAT('JS', vStockin) WHERE `StockinID` = vStockin;
  INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`)
    SELECT vStockin, t.`SpecID`, -`WarehouseID`, t.`GoodsCount`, t.`Price`, t.`Remark` FROM `tmp_purchase_balance_lines` t
    ORDER BY t.`RecNo`
    ON DUPLICATE KEY UPDATE `GoodsCount` = `g_stock_stockindetail`.`GoodsCount` + VALUES(`GoodsCount`);
  DELETE FROM `tmp_purchase_balance_lines`;
  CALL SP_STOCKIN_CHECK(vCode, vMsg, vNo, `OperatorID`, vStockin);
  IF vCode <> 0 THEN
    SET `ResultCode` = 10 + vCode, `ErrorMsg` = vMsg;
    LEAVE proc;
  END IF;
  CALL `SP_STANDIN_PURCHASE_BALANCE_MONEY`(`OperatorID`, `ProviderID`, `AccountID`, `AllTotal`, vCash, vUsePre, vStockin, 0,
    CONCAT('到货结算 JS', vStockin));
  SET `StockInID` = vStockin;
END$$

-- Stand-in: an order awaiting review becomes 被取消 (2) with a log line; other states are refused.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_CANCEL`$$
CREATE PROCEDURE `SP_PURCHASE_CANCEL`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  DECLARE vS INT DEFAULT NULL;
  DECLARE vId INT DEFAULT `OrderID`;
  SELECT `CurStatus` INTO vS FROM `g_purchase_order` WHERE `g_purchase_order`.`OrderID` = vId FOR UPDATE;
  IF vS IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '采购单不存在';
  ELSEIF vS <> 0 THEN
    SET `ResultCode` = 2, `ErrorMsg` = '只有待审核的采购单才能取消';
  ELSE
    UPDATE `g_purchase_order` SET `CurStatus` = 2 WHERE `g_purchase_order`.`OrderID` = vId;
    INSERT INTO `g_purchase_log` (`OrderID`, `OperatorID`, `LogDetail`) VALUES (vId, `OperatorID`, '取消采购单');
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Stand-in: 待审核 (0) becomes 执行中 (1) with the reviewer, the time and a log line;
-- other states are refused.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_CHECK`$$
CREATE PROCEDURE `SP_PURCHASE_CHECK`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `OrderNO` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  DECLARE vS INT DEFAULT NULL;
  DECLARE vNo VARCHAR(255) DEFAULT '';
  DECLARE vId INT DEFAULT `OrderID`;
  SELECT `CurStatus`, `g_purchase_order`.`OrderNO` INTO vS, vNo FROM `g_purchase_order`
   WHERE `g_purchase_order`.`OrderID` = vId FOR UPDATE;
  SET `OrderNO` = IFNULL(vNo, '');
  IF vS IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '采购单不存在';
  ELSEIF vS <> 0 THEN
    SET `ResultCode` = 2, `ErrorMsg` = '采购单状态非待审核，不能审核';
  ELSE
    UPDATE `g_purchase_order` SET `CurStatus` = 1, `CHKOperatorID` = `OperatorID`, `CHKDate` = NOW()
     WHERE `g_purchase_order`.`OrderID` = vId;
    INSERT INTO `g_purchase_log` (`OrderID`, `OperatorID`, `LogDetail`) VALUES (vId, `OperatorID`, '审核采购单');
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Stand-in: an order awaiting review goes with its lines; other states are refused.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_DELETE`$$
CREATE PROCEDURE `SP_PURCHASE_DELETE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OrderID` INT)
BEGIN
  DECLARE vS INT DEFAULT NULL;
  DECLARE vId INT DEFAULT `OrderID`;
  SELECT `CurStatus` INTO vS FROM `g_purchase_order` WHERE `g_purchase_order`.`OrderID` = vId FOR UPDATE;
  IF vS IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '采购单不存在';
  ELSEIF vS <> 0 THEN
    SET `ResultCode` = 2, `ErrorMsg` = '只有待审核的采购单才能被删除';
  ELSE
    DELETE FROM `g_purchase_orderdetail` WHERE `g_purchase_orderdetail`.`OrderID` = vId;
    DELETE FROM `g_purchase_order` WHERE `g_purchase_order`.`OrderID` = vId;
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Stand-in: checks the rows the editor's goods import wrote (unknown barcode, blocked
-- goods, combination pack, price mismatch when p5 and p6 are 1), returns the refused
-- rows and leaves the accepted ones, with stock and sales figures over the warehouses
-- of p2, in the session's tmp_import_purchase_by_barcode_target. The import table is
-- read once: it is the session's temporary copy.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_IMPORT_BY_BARCODE`$$
CREATE PROCEDURE `SP_PURCHASE_IMPORT_BY_BARCODE`(IN `OperatorID` INT, IN `p2` VARCHAR(1024), IN `p3` VARCHAR(1024), IN `p4` VARCHAR(1024), IN `p5` VARCHAR(1024), IN `p6` VARCHAR(1024))
BEGIN
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_purchase_by_barcode_row`;
  CREATE TEMPORARY TABLE `tmp_import_purchase_by_barcode_row` (
    `RowNo` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `Barcode` VARCHAR(255), `num` VARCHAR(255),
    `Price` VARCHAR(255), `PriceDis` VARCHAR(255), `Remark` VARCHAR(255), `GoodsName` VARCHAR(255),
    `SpecID` INT NULL, `SysPrice` DECIMAL(19,4) NULL);
  INSERT INTO `tmp_import_purchase_by_barcode_row` (`Barcode`, `num`, `Price`, `PriceDis`, `Remark`, `GoodsName`)
    SELECT `Barcode`, `num`, `Price`, `PriceDis`, `Remark`, `GoodsName` FROM `g_temp_import_purchase_goods_by_barcode`;
  UPDATE `tmp_import_purchase_by_barcode_row` r SET r.`SpecID` = IFNULL(
    (SELECT b.`SpecID` FROM `g_goods_barcode` b WHERE b.`Barcode` = r.`Barcode` ORDER BY b.`RecID` LIMIT 1),
    (SELECT gs.`SpecID` FROM `g_goods_goodsspec` gs WHERE gs.`Barcode` = r.`Barcode` AND r.`Barcode` <> '' ORDER BY gs.`SpecID` LIMIT 1));
  UPDATE `tmp_import_purchase_by_barcode_row` r JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = r.`SpecID`
    SET r.`SysPrice` = IFNULL(CASE CAST(`p4` AS SIGNED)
      WHEN 1 THEN (SELECT gp.`Price` FROM `g_goods_provider` gp WHERE gp.`SpecID` = r.`SpecID` AND gp.`ProviderID` = CAST(`p3` AS SIGNED) LIMIT 1)
      WHEN 2 THEN gs.`SpecPriceDetail` WHEN 3 THEN gs.`SpecPriceWholesale` WHEN 4 THEN gs.`SpecPriceMember`
      WHEN 5 THEN gs.`SpecPricePurchase` ELSE 0 END, 0);

  DROP TEMPORARY TABLE IF EXISTS `tmp_import_purchase_by_barcode_error`;
  CREATE TEMPORARY TABLE `tmp_import_purchase_by_barcode_error` (
    `RowNo` INT, `Barcode` VARCHAR(255), `GoodsName` VARCHAR(255), `SpecName` VARCHAR(255), `ErrorMsg` VARCHAR(1024));
  INSERT INTO `tmp_import_purchase_by_barcode_error`
    SELECT r.`RowNo`, r.`Barcode`, r.`GoodsName`, ' ', '条码不存在' FROM `tmp_import_purchase_by_barcode_row` r
    WHERE r.`SpecID` IS NULL;
  INSERT INTO `tmp_import_purchase_by_barcode_error`
    SELECT r.`RowNo`, r.`Barcode`, r.`GoodsName`, ' ',
      IF(IFNULL(gs.`bBlockUp`, 0) = 1 OR IFNULL(g.`bBlockUp`, 0) = 1, '商品已停用', '该商品是组合装，请拆分成单品，再导入')
    FROM `tmp_import_purchase_by_barcode_row` r JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = r.`SpecID`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE IFNULL(gs.`bBlockUp`, 0) = 1 OR IFNULL(g.`bBlockUp`, 0) = 1 OR IFNULL(g.`bFit`, 0) = 1;
  IF `p5` = '1' AND `p6` = '1' THEN
    INSERT INTO `tmp_import_purchase_by_barcode_error`
      SELECT r.`RowNo`, r.`Barcode`, r.`GoodsName`, ' ',
        CONCAT('导入单价和系统单价不一致,系统单价为:', FORMAT(r.`SysPrice`, 4, 'en_US'), ',导入单价为：', r.`Price`,
               ';或者是系统中该供货商的报价不存在')
      FROM `tmp_import_purchase_by_barcode_row` r
      WHERE r.`SpecID` IS NOT NULL AND r.`RowNo` NOT IN (SELECT e.`RowNo` FROM `tmp_import_purchase_by_barcode_error` e)
        AND IF(r.`Price` REGEXP '^-?[0-9]+([.][0-9]+)?$', CAST(r.`Price` AS DECIMAL(19,4)), 0) <> r.`SysPrice`;
  END IF;

  DROP TEMPORARY TABLE IF EXISTS `tmp_import_purchase_by_barcode_target`;
  CREATE TEMPORARY TABLE `tmp_import_purchase_by_barcode_target` (
    `RowNo` INT, `SpecID` INT, `SpecBarcode` VARCHAR(255), `GoodsNO` VARCHAR(255), `GoodsName` VARCHAR(255),
    `PicName` VARCHAR(1024), `Brand` VARCHAR(255), `SpecName` VARCHAR(255), `SpecCode` VARCHAR(255),
    `GaugeCase` VARCHAR(255), `num` VARCHAR(255), `Stock` DECIMAL(19,4), `AlarmCount` DECIMAL(19,4),
    `SndCount` DECIMAL(19,4), `SellCount7` DECIMAL(19,4), `SellCount14` DECIMAL(19,4), `SellCount30` DECIMAL(19,4),
    `SellCountAll` DECIMAL(19,4), `Price` DECIMAL(19,4), `PriceDis` DECIMAL(19,4), `Amount` DECIMAL(19,4),
    `Remark` VARCHAR(255));
  INSERT INTO `tmp_import_purchase_by_barcode_target`
    SELECT r.`RowNo`, r.`SpecID`, gs.`SpecBarcode`, g.`GoodsNO`, g.`GoodsName`,
      IF(IFNULL(gs.`SpecPicName`,'')='',IF(IFNULL(gs.`SpecPicUrl`,'')='',IF(IFNULL(g.`PicName`,'')='',IFNULL(g.`PicUrl`,''),g.`PicName`),gs.`SpecPicUrl`),gs.`SpecPicName`),
      gb.`Brand`, gs.`SpecName`, gs.`SpecCode`, g.`GaugeCase`, r.`num`,
      IFNULL((SELECT SUM(ss.`Stock`) FROM `g_stock_spec` ss WHERE ss.`SpecID` = r.`SpecID` AND FIND_IN_SET(ss.`WarehouseID`, `p2`)), 0),
      IFNULL((SELECT SUM(ss.`AlarmCount`) FROM `g_stock_spec` ss WHERE ss.`SpecID` = r.`SpecID` AND FIND_IN_SET(ss.`WarehouseID`, `p2`)), 0),
      IFNULL((SELECT SUM(ss.`SndCount`) FROM `g_stock_spec` ss WHERE ss.`SpecID` = r.`SpecID` AND FIND_IN_SET(ss.`WarehouseID`, `p2`)), 0),
      IFNULL((SELECT SUM(sta.`SellCount7`) FROM `g_sta_specallsell` sta WHERE sta.`SpecID` = r.`SpecID` AND FIND_IN_SET(sta.`WarehouseID`, `p2`)), 0),
      IFNULL((SELECT SUM(sta.`SellCount14`) FROM `g_sta_specallsell` sta WHERE sta.`SpecID` = r.`SpecID` AND FIND_IN_SET(sta.`WarehouseID`, `p2`)), 0),
      IFNULL((SELECT SUM(sta.`SellCount30`) FROM `g_sta_specallsell` sta WHERE sta.`SpecID` = r.`SpecID` AND FIND_IN_SET(sta.`WarehouseID`, `p2`)), 0),
      IFNULL((SELECT SUM(sta.`SellCountAll`) FROM `g_sta_specallsell` sta WHERE sta.`SpecID` = r.`SpecID` AND FIND_IN_SET(sta.`WarehouseID`, `p2`)), 0),
      IF(r.`Price` REGEXP '^-?[0-9]+([.][0-9]+)?$', CAST(r.`Price` AS DECIMAL(19,4)), r.`SysPrice`),
      IF(r.`PriceDis` REGEXP '^-?[0-9]+([.][0-9]+)?$', CAST(r.`PriceDis` AS DECIMAL(19,4)), 1),
      0, r.`Remark`
    FROM `tmp_import_purchase_by_barcode_row` r JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = r.`SpecID`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    LEFT JOIN `g_goods_goodsbrand` gb ON gb.`BrandID` = g.`BrandID`
    WHERE r.`RowNo` NOT IN (SELECT e.`RowNo` FROM `tmp_import_purchase_by_barcode_error` e)
    ORDER BY r.`RowNo`;
  SELECT `Barcode`, `GoodsName`, `SpecName`, `ErrorMsg` FROM `tmp_import_purchase_by_barcode_error` ORDER BY `RowNo`;
END$$

-- Stand-in: 已取消 (2) and 已中止 (6) go back to 待审核 (0) with a log line; other
-- states are refused.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_RESUME`$$
CREATE PROCEDURE `SP_PURCHASE_RESUME`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  DECLARE vS INT DEFAULT NULL;
  DECLARE vId INT DEFAULT `OrderID`;
  SELECT `CurStatus` INTO vS FROM `g_purchase_order` WHERE `g_purchase_order`.`OrderID` = vId FOR UPDATE;
  IF vS IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '采购单不存在';
  ELSEIF vS NOT IN (2, 6) THEN
    SET `ResultCode` = 2, `ErrorMsg` = '只有已取消或已中止的采购单才能恢复';
  ELSE
    UPDATE `g_purchase_order` SET `CurStatus` = 0, `CHKOperatorID` = 0, `CHKDate` = NULL
     WHERE `g_purchase_order`.`OrderID` = vId;
    INSERT INTO `g_purchase_log` (`OrderID`, `OperatorID`, `LogDetail`) VALUES (vId, `OperatorID`, '恢复采购单');
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Stand-in: 部分到货 (3) and 待结算 (4) become 已完成 (5), the open on-way counts
-- released, with a log line; other states are refused.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_STOPWAIT`$$
CREATE PROCEDURE `SP_PURCHASE_STOPWAIT`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  DECLARE vS INT DEFAULT NULL;
  DECLARE vW VARCHAR(1024) DEFAULT '';
  DECLARE vId INT DEFAULT `OrderID`;
  SELECT `CurStatus`, IFNULL(`WarehouseIDList`, '') INTO vS, vW FROM `g_purchase_order`
   WHERE `g_purchase_order`.`OrderID` = vId FOR UPDATE;
  IF vS IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '采购单不存在';
  ELSEIF vS NOT IN (3, 4) THEN
    SET `ResultCode` = 2, `ErrorMsg` = '采购单状态错误，不能停止等待';
  ELSE
    CALL `SP_STANDIN_PURCHASE_RELEASE_ONWAY`(vId, CAST(SUBSTRING_INDEX(vW, ',', 1) AS SIGNED));
    UPDATE `g_purchase_order` SET `CurStatus` = 5 WHERE `g_purchase_order`.`OrderID` = vId;
    INSERT INTO `g_purchase_log` (`OrderID`, `OperatorID`, `LogDetail`) VALUES (vId, `OperatorID`, '停止等待到货');
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

DELIMITER ;
