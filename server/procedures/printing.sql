-- Procedures, functions and triggers of the printing area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: hands out unused numbers of the company's pool (g_logistic_postlist, Status
-- 0, oldest first) to the given orders in the order of their ids, marks them used
-- (Status 1) and writes them to the orders. Answers the ids and numbers given out as
-- comma lists; fewer than asked when the pool runs dry. ErrorCode 1: unknown company.
DROP PROCEDURE IF EXISTS `SP_CREATE_POSTID`$$
CREATE PROCEDURE `SP_CREATE_POSTID`(OUT `TradeIDS` TEXT, OUT `PostIDs` TEXT, OUT `ErrorCode` INT, IN `LogisticID` INT, IN `TradeIDs_2` TEXT, IN `Operatorid` INT)
BEGIN
  DECLARE v_rest TEXT DEFAULT IFNULL(`TradeIDs_2`, '');
  DECLARE v_id INT;
  DECLARE v_rec INT;
  DECLARE v_num VARCHAR(64);
  SET `TradeIDS` = '';
  SET `PostIDs` = '';
  SET `ErrorCode` = 0;
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_logisticlist` l WHERE l.`LogisticID` = `LogisticID`) THEN
    SET `ErrorCode` = 1;
  ELSE
    ids: WHILE v_rest <> '' DO
      SET v_id = CAST(SUBSTRING_INDEX(v_rest, ',', 1) AS SIGNED);
      SET v_rest = IF(LOCATE(',', v_rest) > 0, SUBSTRING(v_rest, LOCATE(',', v_rest) + 1), '');
      SET v_rec = NULL;
      SET v_num = NULL;
      SELECT p.`RecID`, p.`PostID` INTO v_rec, v_num FROM `g_logistic_postlist` p
        WHERE p.`LogisticID` = `LogisticID` AND IFNULL(p.`Status`, 0) = 0 ORDER BY p.`RecID` LIMIT 1 FOR UPDATE;
      IF v_rec IS NULL THEN
        LEAVE ids;
      END IF;
      UPDATE `g_logistic_postlist` SET `Status` = 1, `ModifiedTime` = NOW() WHERE `RecID` = v_rec;
      UPDATE `g_trade_tradelist` t SET t.`PostID` = v_num WHERE t.`TradeID` = v_id;
      SET `TradeIDS` = CONCAT(`TradeIDS`, IF(`TradeIDS` = '', '', ','), v_id);
      SET `PostIDs` = CONCAT(`PostIDs`, IF(`PostIDs` = '', '', ','), v_num);
    END WHILE;
  END IF;
END$$

-- Stand-in: the orders holding any of the given numbers (comma list) with their
-- status; the given orders themselves included, the client tells them apart.
DROP PROCEDURE IF EXISTS `SP_EXAMINE_POSTID`$$
CREATE PROCEDURE `SP_EXAMINE_POSTID`(IN `tradeids` TEXT, IN `postids` TEXT)
BEGIN
  SELECT t.`TradeID`, t.`TradeStatus`, t.`PostID` FROM `g_trade_tradelist` t
    WHERE t.`PostID` <> '' AND FIND_IN_SET(t.`PostID`, IFNULL(`postids`, '')) > 0
    ORDER BY t.`TradeID`;
END$$

-- A secondary-sorting batch: the picker (when one is given) on every listed order that
-- waits for shipment (status 5, or 11 as well while trade_Complete_Record_Sorter is 1).
-- Refuses (@Code 1) an empty list, a list with a frozen order and a list of which no
-- order may be sorted; nothing is changed then.
DROP PROCEDURE IF EXISTS `SP_RECORD_SORTER`$$
CREATE PROCEDURE `SP_RECORD_SORTER`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `PickerID` INT, IN `PickerName` VARCHAR(1024), IN `TradeIDs` TEXT)
proc: BEGIN
  DECLARE vCompleted INT DEFAULT 0;
  DECLARE vFrozen VARCHAR(255) DEFAULT NULL;
  DECLARE vCount INT DEFAULT 0;
  SET `Code` = 1;
  IF IFNULL(TRIM(`TradeIDs`), '') = '' THEN SET `ErrorMsg` = '没有要分拣的订单'; LEAVE proc; END IF;
  SELECT IFNULL(MAX(CAST(c.`CfgValue` AS SIGNED)), 0) INTO vCompleted
    FROM `g_cfg_sys` c WHERE c.`CfgKey` = 'trade_Complete_Record_Sorter';
  SELECT MIN(t.`TradeNO`) INTO vFrozen FROM `g_trade_tradelist` t
   WHERE FIND_IN_SET(t.`TradeID`, `TradeIDs`) > 0 AND t.`bFreezed` > 0;
  IF vFrozen IS NOT NULL THEN SET `ErrorMsg` = CONCAT('订单已冻结：', vFrozen); LEAVE proc; END IF;
  SELECT COUNT(1) INTO vCount FROM `g_trade_tradelist` t
   WHERE FIND_IN_SET(t.`TradeID`, `TradeIDs`) > 0 AND (t.`TradeStatus` = 5 OR (vCompleted = 1 AND t.`TradeStatus` = 11));
  IF vCount = 0 THEN SET `ErrorMsg` = '订单状态不正确'; LEAVE proc; END IF;
  IF `PickerID` > 0 THEN
    UPDATE `g_trade_tradelist` t SET t.`PickerID` = `PickerID`, t.`PickerName` = `PickerName`
     WHERE FIND_IN_SET(t.`TradeID`, `TradeIDs`) > 0 AND (t.`TradeStatus` = 5 OR (vCompleted = 1 AND t.`TradeStatus` = 11));
  END IF;
  SET `Code` = 0;
  SET `ErrorMsg` = '';
END$$

-- Stand-in: the listed orders (`TradeID` holds the id list) back to printing, status 5
-- with no print marks and not stocked out, their SN codes released and a log line:
-- FromOrder 1 takes shipped or completed orders (8, 11), 2 stocked-out orders in 5.
-- Refused rows (`TradeNO`, `Error`). No COMMIT: it joins the caller's transaction.
DROP PROCEDURE IF EXISTS `SP_TRADE_SEND_TO_PRINT`$$
CREATE PROCEDURE `SP_TRADE_SEND_TO_PRINT`(IN `TradeID` TEXT, IN `OperatorID` INT, IN `FromOrder` VARCHAR(1024))
BEGIN
  DECLARE vFrom INT DEFAULT IF(IFNULL(FromOrder, '') REGEXP '^[0-9]+$', CAST(FromOrder AS SIGNED), 0);
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeID);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`bFreezed`, 0) <> 0 THEN '订单已冻结'
                WHEN vFrom = 1 AND (t.`TradeStatus` NOT IN (8, 11) OR IFNULL(t.`bStockout`, 0) = 0)
                  THEN '订单不是已发货状态'
                WHEN vFrom = 2 AND (t.`TradeStatus` <> 5 OR IFNULL(t.`bStockout`, 0) = 0) THEN '订单未出库'
                WHEN vFrom NOT IN (1, 2) THEN '未知的撤销类型'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`)
    SELECT i.`TradeID`, OperatorID, IF(vFrom = 1, '批量取消发货', '批量撤销出库'), NOW(), 0
    FROM tmp_standin_trade_ids i
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`)
    ORDER BY i.`Pos`;
  UPDATE `g_goods_sncode` n JOIN tmp_standin_trade_ids i ON n.`TradeID` = i.`TradeID`
    SET n.`SNStatus` = 0, n.`TradeID` = 0
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`);
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_trade_ids i ON t.`TradeID` = i.`TradeID`
    SET t.`TradeStatus` = 5, t.`bStockout` = 0, t.`bSnd` = 0, t.`SndTime` = NULL,
        t.`bPrintExpress` = 0, t.`bPrintSndBill` = 0
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = t.`TradeID`);
  SELECT `TradeNO`, `ErrorMsg` AS `Error` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Postage of an order for a weight: the fee row of its company for its province, else
-- the company's row for any province; the first weight at FirstFee, each further
-- kilogram begun at AddFee. No row: 0. MatchKeyID (shop or warehouse) picks nothing here.
DROP FUNCTION IF EXISTS `FN_CALC_POST_COST`$$
CREATE FUNCTION `FN_CALC_POST_COST`(`TradeID` INT, `MatchKeyID` INT, `Weight` DECIMAL(19,4)) RETURNS DECIMAL(19,4) READS SQL DATA
BEGIN
  DECLARE vFirstWeight, vFirstFee, vAddFee DECIMAL(19,4) DEFAULT NULL;
  SELECT f.FirstWeight, f.FirstFee, f.AddFee INTO vFirstWeight, vFirstFee, vAddFee
    FROM g_trade_tradelist t JOIN g_cfg_logistics_fee f ON f.LogisticID = t.LogisticID
   WHERE t.TradeID = `TradeID` AND (f.Province = t.Province OR IFNULL(f.Province, '') = '')
   ORDER BY IFNULL(f.Province, '') = '', f.RecID LIMIT 1;
  IF vFirstFee IS NULL THEN
    RETURN 0;
  END IF;
  RETURN vFirstFee + CEIL(GREATEST(IFNULL(`Weight`, 0) - IFNULL(vFirstWeight, 0), 0)) * IFNULL(vAddFee, 0);
END$$

-- Postage of a typed-in order: the company's fee row for the province, else its row
-- for any province; the first weight at FirstFee, each further kilogram begun at
-- AddFee. No row: 0. MatchID (shop or warehouse), city and town pick nothing here.
DROP FUNCTION IF EXISTS `FN_CALC_POST_COST_I`$$
CREATE FUNCTION `FN_CALC_POST_COST_I`(`MatchID` INT, `LogisticID` INT, `Province` VARCHAR(1024), `City` VARCHAR(1024), `Town` VARCHAR(1024), `Weight` DECIMAL(19,4)) RETURNS DECIMAL(19,4) READS SQL DATA
BEGIN
  DECLARE vFirstWeight, vFirstFee, vAddFee DECIMAL(19,4) DEFAULT NULL;
  SELECT f.FirstWeight, f.FirstFee, f.AddFee INTO vFirstWeight, vFirstFee, vAddFee
    FROM g_cfg_logistics_fee f
   WHERE f.LogisticID = `LogisticID` AND (f.Province = IFNULL(`Province`, '') OR IFNULL(f.Province, '') = '')
   ORDER BY IFNULL(f.Province, '') = '', f.RecID LIMIT 1;
  IF vFirstFee IS NULL THEN
    RETURN 0;
  END IF;
  RETURN vFirstFee + CEIL(GREATEST(IFNULL(`Weight`, 0) - IFNULL(vFirstWeight, 0), 0)) * IFNULL(vAddFee, 0);
END$$

-- Print centre filter panel
-- The query-parameter text of a page ("NN-name:VVVV-value" items joined by ";"): the
-- value of one name, NULL when absent.
DROP FUNCTION IF EXISTS `FN_STANDIN_QUERY_PARAM`$$
CREATE FUNCTION `FN_STANDIN_QUERY_PARAM`(`params` TEXT, `pname` VARCHAR(64)) RETURNS TEXT DETERMINISTIC
BEGIN
  DECLARE vKey TEXT;
  DECLARE vPos INT;
  SET vKey = CONCAT(LPAD(CHAR_LENGTH(`pname`), 2, '0'), '-', `pname`, ':');
  SET vPos = LOCATE(vKey, IFNULL(`params`, ''));
  WHILE vPos > 1 AND SUBSTRING(`params`, vPos - 1, 1) <> ';' DO
    SET vPos = LOCATE(vKey, `params`, vPos + 1);
  END WHILE;
  IF vPos = 0 THEN
    RETURN NULL;
  END IF;
  SET vPos = vPos + CHAR_LENGTH(vKey);
  RETURN SUBSTRING(`params`, vPos + 5, CAST(SUBSTRING(`params`, vPos, 4) AS UNSIGNED));
END$$

-- Orders of one status holding a combination pack (by the pack's merchant code): packs
-- ordered whole (lines split from the pack) and, unless "noinccollect" is 1, packs the
-- loose member lines make up; "fitgoodscount" above 0 asks for exactly that many packs,
-- "bonlyfitgoods" 1 for orders holding nothing but the pack's members. The orders go
-- into the session's tmp_trade_fitgoods_filter (rows of other statuses stay).
DROP PROCEDURE IF EXISTS `SP_TRADE_FITGOODS_FILTER`$$
CREATE PROCEDURE `SP_TRADE_FITGOODS_FILTER`(OUT `fitgoodsfilter_code` INT, OUT `fitgoodsfilter_msg` VARCHAR(1024), IN `params` TEXT)
BEGIN
  DECLARE vStatus INT;
  DECLARE vCode VARCHAR(255);
  DECLARE vCount INT;
  DECLARE vOnlyFit INT;
  DECLARE vNoLoose INT;
  DECLARE vFitID INT DEFAULT NULL;
  SET vStatus = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`params`, 'tradestatus'), ''), '-1') AS SIGNED);
  SET vCode = IFNULL(FN_STANDIN_QUERY_PARAM(`params`, 'fitspecbarcode'), '');
  SET vCount = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`params`, 'fitgoodscount'), ''), '-1') AS SIGNED);
  SET vOnlyFit = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`params`, 'bonlyfitgoods'), ''), '0') AS SIGNED);
  SET vNoLoose = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`params`, 'noinccollect'), ''), '0') AS SIGNED);
  CREATE TEMPORARY TABLE IF NOT EXISTS `tmp_trade_fitgoods_filter` (`TradeID` INT, `TradeStatus` INT);
  DELETE FROM `tmp_trade_fitgoods_filter` WHERE `TradeStatus` = vStatus;
  SELECT gs.`GoodsID` INTO vFitID FROM `g_goods_goodsspec` gs JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE gs.`SpecBarcode` = vCode AND g.`bFit` = 1 LIMIT 1;
  IF vFitID IS NULL THEN
    SET `fitgoodsfilter_code` = 1;
    SET `fitgoodsfilter_msg` = CONCAT('组合装编码不存在:', vCode);
  ELSE
    INSERT INTO `tmp_trade_fitgoods_filter` (`TradeID`, `TradeStatus`)
    SELECT p.`TradeID`, vStatus FROM (
      SELECT t.`TradeID`,
             MIN(FLOOR(IFNULL(a.`WholeCount`, 0) / fd.`GoodsCount`)) AS `Whole`,
             MIN(FLOOR(IFNULL(a.`LooseCount`, 0) / fd.`GoodsCount`)) AS `Loose`
      FROM `g_trade_tradelist` t
      JOIN `g_goods_fitdetail` fd ON fd.`FitID` = vFitID
      LEFT JOIN (SELECT `TradeID`, `SpecID`, SUM(IF(`SplitFitID` = vFitID, `SellCount`, 0)) AS `WholeCount`,
                        SUM(IF(IFNULL(`SplitFitID`, 0) = 0, `SellCount`, 0)) AS `LooseCount`
                 FROM `g_trade_goodslist` GROUP BY `TradeID`, `SpecID`) a
        ON a.`TradeID` = t.`TradeID` AND a.`SpecID` = fd.`SpecID`
      WHERE t.`TradeStatus` = vStatus
        AND (vOnlyFit <> 1 OR NOT EXISTS (SELECT 1 FROM `g_trade_goodslist` o WHERE o.`TradeID` = t.`TradeID`
             AND o.`SpecID` NOT IN (SELECT `SpecID` FROM `g_goods_fitdetail` WHERE `FitID` = vFitID)))
      GROUP BY t.`TradeID`) p
    WHERE p.`Whole` + IF(vNoLoose = 1, 0, p.`Loose`) >= 1
      AND (vCount <= 0 OR p.`Whole` + IF(vNoLoose = 1, 0, p.`Loose`) = vCount);
    SET `fitgoodsfilter_code` = 0;
    SET `fitgoodsfilter_msg` = '';
  END IF;
END$$

-- Stand-in helper: puts the listed orders that are frozen, or neither awaiting review
-- nor shipment (futures orders apart), into the refused table (after SP_STANDIN_REFUSE_LOCKED).
DROP PROCEDURE IF EXISTS `SP_STANDIN_REFUSE_NOT_EDITABLE`$$
CREATE PROCEDURE `SP_STANDIN_REFUSE_NOT_EDITABLE`()
BEGIN
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, t.`TradeNO`,
           IF(IFNULL(t.`bFreezed`, 0) <> 0, '订单已冻结', '订单状态不允许修改')
    FROM tmp_standin_trade_ids i JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
    WHERE (IFNULL(t.`bFreezed`, 0) <> 0
           OR (IFNULL(t.`TradeStatus`, 0) NOT IN (1, 2, 4, 5)
               -- futures orders (status 10 in a futures warehouse) are edited on their desk
               AND NOT (t.`TradeStatus` = 10 AND EXISTS (SELECT 1 FROM `g_cfg_warehouselist` w
                         WHERE w.`WarehouseID` = t.`WarehouseID` AND w.`WarehouseType` = 10))))
      AND NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`);
END$$

-- Stand-in: the warehouse of each listed order from the enabled address rules first
-- (g_cfg_warehouseadr: the order's full address contains Adr, the longest Adr wins, then
-- the lower RecID), else from the coverage of its city, else of its province
-- (g_cfg_warehouse_area); refuses as SP_TRADES_MODIFY_BATCH and "地址未匹配到仓库".
DROP PROCEDURE IF EXISTS `SP_TRADES_MODIFY_WA_BATCH`$$
CREATE PROCEDURE `SP_TRADES_MODIFY_WA_BATCH`(OUT `PassCount` INT, IN `TradeIDStr` TEXT, IN `OperatorID` INT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDStr);
  CALL SP_STANDIN_REFUSE_LOCKED(OperatorID);
  CALL SP_STANDIN_REFUSE_NOT_EDITABLE();
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_wa;
  CREATE TEMPORARY TABLE tmp_standin_wa (`Pos` INT, `TradeID` INT, `TradeNO` VARCHAR(255), `WarehouseID` INT);
  INSERT INTO tmp_standin_wa
    SELECT i.`Pos`, i.`TradeID`, t.`TradeNO`,
           IFNULL(
             (SELECT r.`WarehouseID` FROM `g_cfg_warehouseadr` r
              WHERE r.`bBlockUp` = 0 AND r.`Adr` <> '' AND IFNULL(r.`WarehouseID`, 0) <> 0
                AND LOCATE(r.`Adr`, CONCAT(IFNULL(t.`Province`, ''), IFNULL(t.`City`, ''), IFNULL(t.`Town`, ''),
                                           IFNULL(t.`Adr`, ''))) > 0
              ORDER BY CHAR_LENGTH(r.`Adr`) DESC, r.`RecID` LIMIT 1),
             (SELECT a.`WarehouseID` FROM `g_cfg_warehouse_area` a WHERE a.`Province` = t.`Province`
              ORDER BY a.`City` = IFNULL(t.`City`, '') DESC, a.`RecID` LIMIT 1))
    FROM tmp_standin_trade_ids i JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`);
  INSERT INTO tmp_standin_refused
    SELECT w.`Pos`, w.`TradeID`, w.`TradeNO`, '地址未匹配到仓库' FROM tmp_standin_wa w WHERE w.`WarehouseID` IS NULL;
  SET @standin_each_user = OperatorID, @standin_each_text = '按地址刷新仓库';
  CALL SP_STANDIN_EACH_TRADE(CONCAT(
    'UPDATE `g_trade_tradelist` t JOIN tmp_standin_wa w ON w.`TradeID` = t.`TradeID` SET t.`WarehouseID` = w.`WarehouseID` ',
    'WHERE t.`TradeID` = @standin_each_id;;', FN_STANDIN_EACH_LOG_STEP()), '修改失败，请重试');
  SET PassCount = (SELECT COUNT(*) FROM tmp_standin_each);
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: orders waiting for shipment or for the finance check, and outsourced
-- orders (status 10) their outer system no longer holds, back to review
-- (status 2) with the reason in their log; clears the waybill and send-bill marks as
-- the session options @TRADE_REVERT_CHECK_OPTIONS_bClearExpress / _bClearSendbill say.
-- Refuses missing orders, other statuses, frozen orders and, with NeedCheckLock 1,
-- another user's lock.
DROP PROCEDURE IF EXISTS `SP_REVERT_CHECK_TRADES`$$
CREATE PROCEDURE `SP_REVERT_CHECK_TRADES`(IN `CurrentUserID` INT, IN `Reason` VARCHAR(1024), IN `TradeIDs` TEXT, IN `NeedCheckLock` VARCHAR(1024))
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) NOT IN (4, 5, 10) THEN '订单不在待发货状态'
                WHEN IFNULL(t.`bFreezed`, 0) <> 0 THEN '订单已冻结'
                WHEN IFNULL(NeedCheckLock, '0') = '1' AND IFNULL(t.`CheckoutOperatorID`, 0) <> 0
                     AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = CurrentUserID, @standin_each_text = IFNULL(Reason, '');
  CALL SP_STANDIN_EACH_TRADE(CONCAT(
    'UPDATE `g_trade_tradelist` SET `TradeStatus` = 2, ',
    '`bPrintExpress` = IF(IFNULL(@TRADE_REVERT_CHECK_OPTIONS_bClearExpress, 0) <> 0, 0, `bPrintExpress`), ',
    '`bPrintSndBill` = IF(IFNULL(@TRADE_REVERT_CHECK_OPTIONS_bClearSendbill, 0) <> 0, 0, `bPrintSndBill`) ',
    'WHERE `TradeID` = @standin_each_id;;', FN_STANDIN_EACH_LOG_STEP()), '驳回审核失败，请重试');
  SELECT `TradeID` AS `BillID`, `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: ships the listed orders waiting for shipment (status 8, bSnd 1, SndTime)
-- with a log line; refuses missing orders, other statuses, frozen orders, another
-- user's lock, orders without logistics company and, unless bForceSend, refunded ones.
DROP PROCEDURE IF EXISTS `SP_DIRECT_SEND_TRADES`$$
CREATE PROCEDURE `SP_DIRECT_SEND_TRADES`(IN `CurrentUserID` INT, IN `bForceSend` INT, IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 5 THEN '订单不在待发货状态'
                WHEN IFNULL(t.`bFreezed`, 0) <> 0 THEN '订单已冻结'
                WHEN IFNULL(t.`CheckoutOperatorID`, 0) <> 0 AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                WHEN IFNULL(t.`LogisticID`, 0) = 0 THEN '订单未设置物流公司'
                WHEN IFNULL(bForceSend, 0) = 0 AND IFNULL(t.`RefundStatus`, 0) <> 0 THEN '订单有退款'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = CurrentUserID, @standin_each_text = IF(IFNULL(bForceSend, 0) <> 0, '强制发货', '直接发货');
  CALL SP_STANDIN_EACH_TRADE(CONCAT(
    'UPDATE `g_trade_tradelist` SET `TradeStatus` = 8, `bSnd` = 1, `SndTime` = NOW() WHERE `TradeID` = @standin_each_id;;',
    FN_STANDIN_EACH_LOG_STEP()), '发货失败，请重试');
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: takes a stocked-out order back (bStockout 0) with a log line; 1 "订单不存在",
-- 2 "订单未出库". It commits nothing itself: the caller's transaction holds it.
DROP PROCEDURE IF EXISTS `SP_CANCEL_STOCKOUT_TRADE`$$
CREATE PROCEDURE `SP_CANCEL_STOCKOUT_TRADE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `TradeID` INT)
proc: BEGIN
  DECLARE vStockout INT DEFAULT NULL;
  SELECT IFNULL(t.`bStockout`, 0) INTO vStockout FROM `g_trade_tradelist` t WHERE t.`TradeID` = TradeID;
  IF vStockout IS NULL THEN
    SET ResultCode = 1, ErrorMsg = '订单不存在';
    LEAVE proc;
  END IF;
  IF vStockout = 0 THEN
    SET ResultCode = 2, ErrorMsg = '订单未出库';
    LEAVE proc;
  END IF;
  UPDATE `g_trade_tradelist` t SET t.`bStockout` = 0 WHERE t.`TradeID` = TradeID;
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`)
    VALUES (TradeID, OperatorID, '撤销出库', NOW(), 0);
  SET ResultCode = 0, ErrorMsg = '';
END$$

-- Stand-in: the goods lines of one order into the session's temporary
-- temp_trade_collapse_goods, a combination pack as its member lines, each line with
-- the position and priority of the order's warehouse. Code 1 for a missing order.
DROP PROCEDURE IF EXISTS `SP_TRADE_COLLAPSE_GOODS`$$
CREATE PROCEDURE `SP_TRADE_COLLAPSE_GOODS`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `pTradeID` INT)
BEGIN
  DECLARE vWarehouseID INT DEFAULT NULL;
  DECLARE vPrintOrder INT DEFAULT 0;
  SET `ResultCode` = 0, `ErrorMsg` = '';
  DROP TEMPORARY TABLE IF EXISTS temp_trade_collapse_goods;
  SELECT t.`WarehouseID`, IFNULL(t.`PrintOrder`, 0) INTO vWarehouseID, vPrintOrder
    FROM `g_trade_tradelist` t WHERE t.`TradeID` = pTradeID;
  IF vWarehouseID IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '订单不存在';
  ELSE
    CREATE TEMPORARY TABLE temp_trade_collapse_goods AS
      SELECT g.`GoodsID`, g.`SpecID`, vWarehouseID AS `WareHouseID`, vPrintOrder AS `PrintOrder`,
             g.`TradeGoodsNO`, g.`TradeGoodsName`, g.`TradeSpecCode`, g.`TradeSpecName`,
             IFNULL(sp.`SpecBarcode`, '') AS `SpecBarcode`, IFNULL(sp.`Barcode`, '') AS `Barcode`,
             IFNULL(gg.`GoodsName2`, '') AS `GoodsName2`, g.`PlatGoodsName`, g.`PlatSpecName`,
             IFNULL(p.`PositionsName`, '') AS `PositionsName`, IFNULL(p.`Priority`, 0) AS `Priority`,
             g.`SellCount`, g.`SellPrice`, g.`DiscountMoney`
      FROM `g_trade_goodslist` g
      LEFT JOIN `g_goods_goodsspec` sp ON sp.`SpecID` = g.`SpecID`
      LEFT JOIN `g_goods_goodslist` gg ON gg.`GoodsID` = g.`GoodsID`
      LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = g.`SpecID` AND ss.`WarehouseID` = vWarehouseID
      LEFT JOIN `g_cfg_positionslist` p ON p.`PositionsID` = ss.`PositionsID`
      WHERE g.`TradeID` = pTradeID AND IFNULL(gg.`bFit`, 0) = 0
      UNION ALL
      SELECT msp.`GoodsID`, fd.`SpecID`, vWarehouseID, vPrintOrder,
             IFNULL(mg.`GoodsNO`, ''), IFNULL(mg.`GoodsName`, ''), IFNULL(msp.`SpecCode`, ''),
             IFNULL(msp.`SpecName`, ''), IFNULL(msp.`SpecBarcode`, ''), IFNULL(msp.`Barcode`, ''),
             IFNULL(mg.`GoodsName2`, ''), g.`PlatGoodsName`, g.`PlatSpecName`,
             IFNULL(p.`PositionsName`, ''), IFNULL(p.`Priority`, 0),
             g.`SellCount` * fd.`GoodsCount`, fd.`Price`, 0
      FROM `g_trade_goodslist` g
      JOIN `g_goods_goodslist` gg ON gg.`GoodsID` = g.`GoodsID` AND gg.`bFit` = 1
      JOIN `g_goods_fitdetail` fd ON fd.`FitID` = g.`GoodsID`
      LEFT JOIN `g_goods_goodsspec` msp ON msp.`SpecID` = fd.`SpecID`
      LEFT JOIN `g_goods_goodslist` mg ON mg.`GoodsID` = msp.`GoodsID`
      LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = fd.`SpecID` AND ss.`WarehouseID` = vWarehouseID
      LEFT JOIN `g_cfg_positionslist` p ON p.`PositionsID` = ss.`PositionsID`
      WHERE g.`TradeID` = pTradeID;
  END IF;
END$$

-- Clears the waybill numbers of every order under the order's SF master number (with
-- a log line each) and forgets the master number.
DROP PROCEDURE IF EXISTS `SP_CANCEL_POSTID_SF`$$
CREATE PROCEDURE `SP_CANCEL_POSTID_SF`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `pTradeID` INT, IN `pOperatorID` INT)
BEGIN
  DECLARE vMaster VARCHAR(64) DEFAULT NULL;
  DECLARE vLogistic INT DEFAULT NULL;
  SET vMaster = (SELECT lp.`MasterPostID` FROM `g_logistic_print` lp JOIN `g_trade_tradelist` t
                   ON t.`TradeID` = lp.`TradeID` AND t.`LogisticID` = lp.`LogisticID`
                 WHERE lp.`TradeID` = pTradeID LIMIT 1);
  SET vLogistic = (SELECT t.`LogisticID` FROM `g_trade_tradelist` t WHERE t.`TradeID` = pTradeID);
  IF IFNULL(vMaster, '') = '' THEN
    SET ResultCode = 1, ErrorMsg = '订单没有顺丰母单号';
  ELSE
    DROP TEMPORARY TABLE IF EXISTS tmp_cancel_postid_sf;
    CREATE TEMPORARY TABLE tmp_cancel_postid_sf AS
      SELECT `TradeID` FROM `g_logistic_print` WHERE `MasterPostID` = vMaster AND `LogisticID` = vLogistic;
    UPDATE `g_trade_tradelist` t JOIN tmp_cancel_postid_sf x ON x.`TradeID` = t.`TradeID` SET t.`PostID` = '';
    INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`)
      SELECT x.`TradeID`, pOperatorID, CONCAT('作废顺丰子母单号,母单号:', vMaster) FROM tmp_cancel_postid_sf x;
    DELETE FROM `g_logistic_print` WHERE `MasterPostID` = vMaster AND `LogisticID` = vLogistic;
    DROP TEMPORARY TABLE tmp_cancel_postid_sf;
    SET ResultCode = 0, ErrorMsg = '';
  END IF;
END$$

-- Replaces the SKU of the order's line: goods, names, codes and the SKU's retail
-- price, with a log line; refuses a missing line or SKU.
DROP PROCEDURE IF EXISTS `SP_TRADE_CHANGEGOODS`$$
CREATE PROCEDURE `SP_TRADE_CHANGEGOODS`(OUT `error_code` INT, OUT `error_msg` VARCHAR(1024), IN `pTradeID` INT, IN `pOldSpecID` INT, IN `pNewSpecID` INT, IN `pOperatorID` INT)
BEGIN
  DECLARE vRecID INT DEFAULT NULL;
  DECLARE vOldName VARCHAR(512) DEFAULT '';
  SET vRecID = (SELECT MIN(`RecID`) FROM `g_trade_goodslist` WHERE `TradeID` = pTradeID AND `SpecID` = pOldSpecID);
  IF vRecID IS NULL THEN
    SET error_code = 1, error_msg = '订单中没有该货品';
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_goods_goodsspec` WHERE `SpecID` = pNewSpecID) THEN
    SET error_code = 2, error_msg = '替换的货品不存在';
  ELSE
    SET vOldName = (SELECT CONCAT(`TradeGoodsName`, ' ', `TradeSpecName`) FROM `g_trade_goodslist` WHERE `RecID` = vRecID);
    UPDATE `g_trade_goodslist` tg
      JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = pNewSpecID
      JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
      SET tg.`SpecID` = gs.`SpecID`, tg.`GoodsID` = gs.`GoodsID`, tg.`TradeGoodsNO` = g.`GoodsNO`,
          tg.`TradeGoodsName` = g.`GoodsName`, tg.`TradeSpecCode` = gs.`SpecCode`,
          tg.`TradeSpecName` = gs.`SpecName`,
          tg.`SellPrice` = IF(gs.`SpecPriceDetail` > 0, gs.`SpecPriceDetail`, g.`PriceDetail`)
      WHERE tg.`RecID` = vRecID;
    INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`)
      SELECT pTradeID, pOperatorID, CONCAT('货品替换:', vOldName, ' 替换为 ', g.`GoodsName`, ' ', gs.`SpecName`)
      FROM `g_goods_goodsspec` gs JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID` WHERE gs.`SpecID` = pNewSpecID;
    SET error_code = 0, error_msg = '';
  END IF;
END$$

-- Delivery notes: the status report takes the printed ids as one text ("12,15,20",
-- which the reference's INT parameter cannot hold) and is recorded as an outer
-- command; the goods lines as ordered fill the session's own temp_trades_goodsinfo,
-- a split combination pack coming back whole as one line of the pack.
-- The reference declares `TadeID` INT (here TEXT).
DROP PROCEDURE IF EXISTS `SP_TRADE_TOPSTATUS`$$
CREATE PROCEDURE `SP_TRADE_TOPSTATUS`(OUT `Confirm_TradeGoods_ResultCode` INT, IN `TadeID` TEXT, IN `p3` INT, IN `p4` VARCHAR(1024))
BEGIN
  INSERT INTO `dev_ext_cmd_log` (`bAsync`, `Module`, `Method`, `Args`)
    VALUES (0, 'trade', 'SP_TRADE_TOPSTATUS', JSON_ARRAY(`TadeID`, `p3`, `p4`));
  SET `Confirm_TradeGoods_ResultCode` = 0;
END$$

DROP PROCEDURE IF EXISTS `SP_TRADE_GET_GOODSINFO`$$
CREATE PROCEDURE `SP_TRADE_GET_GOODSINFO`(OUT `TRADE_GET_INFO_CODE` INT, OUT `TRADE_GET_INFO_MSG` VARCHAR(1024), IN `TradeIDs` TEXT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS `temp_trades_goodsinfo`;
  CREATE TEMPORARY TABLE `temp_trades_goodsinfo` (
    `GoodsID` INT NULL DEFAULT 0, `PositionsID` INT NULL DEFAULT 0, `SpecID` INT NULL DEFAULT 0,
    `TradeID` INT NULL DEFAULT 0, `WarehouseID` INT NULL DEFAULT 0, `Barcode` VARCHAR(255) NULL DEFAULT '',
    `DiscountMoney` DECIMAL(19,4) NULL DEFAULT 0, `GoodsName2` VARCHAR(255) NULL DEFAULT '',
    `PicName` VARCHAR(255) NULL DEFAULT '', `PlatGoodsName` VARCHAR(255) NULL DEFAULT '',
    `PlatSpecName` VARCHAR(255) NULL DEFAULT '', `PositionsName` VARCHAR(255) NULL DEFAULT '',
    `Remark` VARCHAR(255) NULL DEFAULT '', `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
    `SellPrice` DECIMAL(19,4) NULL DEFAULT 0, `SellSkuCount` DECIMAL(19,4) NULL DEFAULT 0,
    `SellTotal` DECIMAL(19,4) NULL DEFAULT 0, `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
    `TradeGoodsName` VARCHAR(255) NULL DEFAULT '', `TradeGoodsNO` VARCHAR(255) NULL DEFAULT '',
    `TradeSpecCode` VARCHAR(255) NULL DEFAULT '', `TradeSpecName` VARCHAR(255) NULL DEFAULT ''
  ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
  INSERT INTO `temp_trades_goodsinfo` (`GoodsID`, `PositionsID`, `SpecID`, `TradeID`, `WarehouseID`, `Barcode`,
      `DiscountMoney`, `GoodsName2`, `PicName`, `PlatGoodsName`, `PlatSpecName`, `PositionsName`, `Remark`,
      `SellCount`, `SellPrice`, `SellSkuCount`, `SellTotal`, `SpecBarcode`, `TradeGoodsName`, `TradeGoodsNO`,
      `TradeSpecCode`, `TradeSpecName`)
    SELECT tg.`GoodsID`, tg.`PositionsID`, tg.`SpecID`, tg.`TradeID`, tg.`WareHouseID`, tg.`Barcode`,
           tg.`DiscountMoney`, tg.`GoodsName2`, tg.`PicName`, tg.`PlatGoodsName`, tg.`PlatSpecName`,
           tg.`PositionsName`, tg.`Remark`, tg.`SellCount`, tg.`SellPrice`, t.`SellSkuCount`, tg.`SellTotal`,
           tg.`SpecBarcode`, tg.`TradeGoodsName`, tg.`TradeGoodsNO`, tg.`TradeSpecCode`, tg.`TradeSpecName`
    FROM `V_TradeGoodsList` tg JOIN `g_trade_tradelist` t ON t.`TradeID` = tg.`TradeID`
    WHERE FIND_IN_SET(tg.`TradeID`, `TradeIDs`) AND tg.`bSplitFit` = 0;
  INSERT INTO `temp_trades_goodsinfo` (`GoodsID`, `SpecID`, `TradeID`, `WarehouseID`, `Barcode`, `GoodsName2`,
      `PicName`, `SellCount`, `SellPrice`, `SellSkuCount`, `SellTotal`, `SpecBarcode`, `TradeGoodsName`,
      `TradeGoodsNO`, `TradeSpecCode`, `TradeSpecName`)
    SELECT g.`GoodsID`, MIN(sp.`SpecID`), x.`TradeID`, t.`WarehouseID`, IFNULL(MIN(sp.`Barcode`), ''),
           IFNULL(g.`GoodsName2`, ''), IFNULL(g.`PicName`, ''), x.`Packs`, 0, t.`SellSkuCount`, x.`Total`,
           IFNULL(MIN(sp.`SpecBarcode`), ''), g.`GoodsName`, g.`GoodsNO`, IFNULL(MIN(sp.`SpecCode`), ''),
           IFNULL(MIN(sp.`SpecName`), '')
    FROM (SELECT l.`TradeID`, l.`SplitFitID`,
                 ROUND(MIN(l.`SellCount` / IF(IFNULL(fd.`GoodsCount`, 0) > 0, fd.`GoodsCount`, 1))) AS `Packs`,
                 SUM(l.`SellCount` * l.`SellPrice` - l.`DiscountMoney`) AS `Total`
          FROM `g_trade_goodslist` l
          LEFT JOIN `g_goods_fitdetail` fd ON fd.`FitID` = l.`SplitFitID` AND fd.`SpecID` = l.`SpecID`
          WHERE FIND_IN_SET(l.`TradeID`, `TradeIDs`) AND l.`SplitFitID` > 0
          GROUP BY l.`TradeID`, l.`SplitFitID`) x
    JOIN `g_trade_tradelist` t ON t.`TradeID` = x.`TradeID`
    JOIN `g_goods_goodslist` g ON g.`GoodsID` = x.`SplitFitID`
    LEFT JOIN `g_goods_goodsspec` sp ON sp.`GoodsID` = g.`GoodsID`
    GROUP BY x.`TradeID`, x.`SplitFitID`;
  SET `TRADE_GET_INFO_CODE` = 0;
  SET `TRADE_GET_INFO_MSG` = '';
END$$

DELIMITER ;
