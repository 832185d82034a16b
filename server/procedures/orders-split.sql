-- Procedures, functions and triggers of the orders-split area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: moves the pieces listed in the session's tmp_trade_splite_goodsinfo
-- (goods line and code) from a futures order waiting for verification to a new
-- order (SP_STANDIN_COPY_TRADE): a line loses one piece per listed code, a line
-- left without pieces goes; the codes follow their pieces. Code 1 when nothing is
-- listed, 2 when the order is no futures order waiting for verification.
DROP PROCEDURE IF EXISTS `SP_SPLITE_TRADE_LEFT_QH`$$
CREATE PROCEDURE `SP_SPLITE_TRADE_LEFT_QH`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `TradeID` INT, IN `OperatorID` INT)
proc: BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vTrade, vNew, vLine, vCount INT;
  DECLARE cLines CURSOR FOR SELECT `GoodsRecID`, COUNT(1) FROM tmp_standin_qh_split GROUP BY `GoodsRecID`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  SET vTrade = `TradeID`;
  SET `Code` = 0, `ErrorMsg` = '';
  IF NOT EXISTS (SELECT 1 FROM tmp_trade_splite_goodsinfo) THEN
    SET `Code` = 1, `ErrorMsg` = '没有需要拆分的货品';
    LEAVE proc;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` t WHERE t.`TradeID` = vTrade AND t.`TradeStatus` = 10
                 AND IFNULL(t.`OuterTradeStatus`, 0) = 0) THEN
    SET `Code` = 2, `ErrorMsg` = '订单不是待验货的期货订单';
    LEAVE proc;
  END IF;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_split;
  CREATE TEMPORARY TABLE tmp_standin_qh_split ENGINE=MEMORY AS
    SELECT s.`GoodsRecID`, s.`Ucode` FROM tmp_trade_splite_goodsinfo s
    JOIN `g_trade_goodslist` g ON g.`RecID` = s.`GoodsRecID` AND g.`TradeID` = vTrade;
  CALL SP_STANDIN_COPY_TRADE(vTrade, vNew);
  OPEN cLines;
  pieces: LOOP
    FETCH cLines INTO vLine, vCount;
    IF vDone THEN LEAVE pieces; END IF;
    DROP TEMPORARY TABLE IF EXISTS tmp_standin_line;
    CREATE TEMPORARY TABLE tmp_standin_line SELECT * FROM `g_trade_goodslist` WHERE `RecID` = vLine;
    UPDATE tmp_standin_line SET `RecID` = 0, `TradeID` = vNew, `SellCount` = LEAST(`SellCount`, vCount);
    INSERT INTO `g_trade_goodslist` SELECT * FROM tmp_standin_line;
    DROP TEMPORARY TABLE IF EXISTS tmp_standin_line;
    UPDATE `g_trade_goodslist` SET `SellCount` = `SellCount` - vCount WHERE `RecID` = vLine;
    DELETE FROM `g_trade_goodslist` WHERE `RecID` = vLine AND `SellCount` <= 0;
  END LOOP;
  CLOSE cLines;
  UPDATE `g_goods_ucode` u JOIN tmp_standin_qh_split s ON s.`Ucode` = u.`Ucode`
    SET u.`TradeID` = vNew WHERE u.`TradeID` = vTrade;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_split;
  CALL SP_STANDIN_RECOUNT_TRADE(vNew);
  CALL SP_STANDIN_RECOUNT_TRADE(vTrade);
  CALL SP_STANDIN_LOG(vNew, OperatorID, CONCAT('期货订单拆分自订单[',
                      (SELECT o.`TradeNO` FROM `g_trade_tradelist` o WHERE o.`TradeID` = vTrade), ']'));
  CALL SP_STANDIN_LOG(vTrade, OperatorID, '期货订单未扫描货品拆分成新订单');
END$$

-- Stand-in helper: a new order awaiting review with the fields of vTrade and no lines;
-- its number is the old one with "-<new id>".
DROP PROCEDURE IF EXISTS `SP_STANDIN_COPY_TRADE`$$
CREATE PROCEDURE `SP_STANDIN_COPY_TRADE`(IN vTrade INT, OUT vNew INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_copy;
  CREATE TEMPORARY TABLE tmp_standin_copy SELECT * FROM `g_trade_tradelist` WHERE `TradeID` = vTrade;
  UPDATE tmp_standin_copy SET `TradeID` = 0, `bSplit` = 1;
  INSERT INTO `g_trade_tradelist` SELECT * FROM tmp_standin_copy;
  SET vNew = LAST_INSERT_ID();
  UPDATE `g_trade_tradelist` SET `TradeNO` = CONCAT(`TradeNO`, '-', vNew) WHERE `TradeID` = vNew;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_copy;
END$$

-- Stand-in: splits each order into orders of one piece each; the order keeps the
-- first piece, every other piece moves to a new order with its share of the discount.
DROP PROCEDURE IF EXISTS `SP_TRADE_DEEPSPLITS`$$
CREATE PROCEDURE `SP_TRADE_DEEPSPLITS`(IN `TradeIDs` TEXT, IN `OperatorID` INT)
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade, vLine, vNew INT;
  DECLARE vMsg VARCHAR(255);
  DECLARE vShare DECIMAL(19,4);
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vMsg = FN_STANDIN_REVIEW_REFUSAL(vTrade, OperatorID);
    IF vMsg IS NULL AND EXISTS (SELECT 1 FROM `g_trade_goodslist` WHERE `TradeID` = vTrade
                                AND `SellCount` <> FLOOR(`SellCount`)) THEN
      SET vMsg = '货品数量不是整数，不能深度拆分';
    END IF;
    IF vMsg IS NULL AND (SELECT IFNULL(SUM(`SellCount`), 0) FROM `g_trade_goodslist` WHERE `TradeID` = vTrade) <= 1 THEN
      SET vMsg = '订单只有一个货品，无需拆分';
    END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      WHILE (SELECT SUM(`SellCount`) FROM `g_trade_goodslist` WHERE `TradeID` = vTrade) > 1 DO
        SET vLine = (SELECT `RecID` FROM `g_trade_goodslist` WHERE `TradeID` = vTrade AND `SellCount` >= 1
                     ORDER BY `RecID` DESC LIMIT 1);
        CALL SP_STANDIN_COPY_TRADE(vTrade, vNew);
        SET vShare = (SELECT ROUND(`DiscountMoney` / `SellCount`, 4) FROM `g_trade_goodslist` WHERE `RecID` = vLine);
        DROP TEMPORARY TABLE IF EXISTS tmp_standin_line;
        CREATE TEMPORARY TABLE tmp_standin_line SELECT * FROM `g_trade_goodslist` WHERE `RecID` = vLine;
        UPDATE tmp_standin_line SET `RecID` = 0, `TradeID` = vNew, `SellCount` = 1, `DiscountMoney` = vShare;
        INSERT INTO `g_trade_goodslist` SELECT * FROM tmp_standin_line;
        DROP TEMPORARY TABLE IF EXISTS tmp_standin_line;
        UPDATE `g_trade_goodslist` SET `SellCount` = `SellCount` - 1, `DiscountMoney` = `DiscountMoney` - vShare
          WHERE `RecID` = vLine;
        DELETE FROM `g_trade_goodslist` WHERE `RecID` = vLine AND `SellCount` <= 0;
        CALL SP_STANDIN_RECOUNT_TRADE(vNew);
        CALL SP_STANDIN_LOG(vNew, OperatorID, CONCAT('深度拆分自订单[',
                            (SELECT `TradeNO` FROM `g_trade_tradelist` WHERE `TradeID` = vTrade), ']'));
      END WHILE;
      UPDATE `g_trade_tradelist` SET `bSplit` = 1 WHERE `TradeID` = vTrade;
      CALL SP_STANDIN_RECOUNT_TRADE(vTrade);
      CALL SP_STANDIN_LOG(vTrade, OperatorID, '深度拆分订单');
    END IF;
  END LOOP;
  CLOSE cIds;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: moves the lines whose available stock (Stock - SndCount in the order's
-- warehouse, none counting 0) is below their count into a new order; orders without
-- such lines, or with nothing else, are refused. split_passcount: orders split.
DROP PROCEDURE IF EXISTS `SP_TRADE_SPLIT_OUTOFSTOCK`$$
CREATE PROCEDURE `SP_TRADE_SPLIT_OUTOFSTOCK`(OUT `split_passcount` INT, IN `TradeIDs` TEXT, IN `OperatorID` INT)
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade, vNew, vOut, vAll INT;
  DECLARE vMsg VARCHAR(255);
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  SET split_passcount = 0;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vMsg = FN_STANDIN_REVIEW_REFUSAL(vTrade, OperatorID);
    SET vAll = (SELECT COUNT(*) FROM `g_trade_goodslist` WHERE `TradeID` = vTrade);
    SET vOut = (SELECT COUNT(*) FROM `g_trade_goodslist` g JOIN `g_trade_tradelist` t ON t.`TradeID` = g.`TradeID`
                WHERE g.`TradeID` = vTrade AND g.`SellCount` >
                  IFNULL((SELECT SUM(s.`Stock` - s.`SndCount`) FROM `g_stock_spec` s
                          WHERE s.`SpecID` = g.`SpecID` AND s.`WarehouseID` = t.`WarehouseID`), 0));
    IF vMsg IS NULL AND vOut = 0 THEN SET vMsg = '订单没有缺货货品'; END IF;
    IF vMsg IS NULL AND vOut = vAll THEN SET vMsg = '订单货品全部缺货，无需拆分'; END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      CALL SP_STANDIN_COPY_TRADE(vTrade, vNew);
      UPDATE `g_trade_goodslist` g JOIN `g_trade_tradelist` t ON t.`TradeID` = g.`TradeID`
        SET g.`TradeID` = vNew
        WHERE g.`TradeID` = vTrade AND g.`SellCount` >
          IFNULL((SELECT SUM(s.`Stock` - s.`SndCount`) FROM `g_stock_spec` s
                  WHERE s.`SpecID` = g.`SpecID` AND s.`WarehouseID` = t.`WarehouseID`), 0);
      UPDATE `g_trade_tradelist` SET `bSplit` = 1 WHERE `TradeID` = vTrade;
      CALL SP_STANDIN_RECOUNT_TRADE(vTrade);
      CALL SP_STANDIN_RECOUNT_TRADE(vNew);
      CALL SP_STANDIN_LOG(vTrade, OperatorID, '拆分缺货货品到新订单');
      CALL SP_STANDIN_LOG(vNew, OperatorID, CONCAT('缺货拆分自订单[',
                          (SELECT `TradeNO` FROM `g_trade_tradelist` WHERE `TradeID` = vTrade), ']'));
      SET split_passcount = split_passcount + 1;
    END IF;
  END LOOP;
  CLOSE cIds;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: each SKU that every listed order holds, with the smallest count any of
-- them holds, in the session's own temp_trades_common_goods; code 14 when none.
-- The columns are written out: a temporary table may not be made LIKE the table it
-- hides.
DROP PROCEDURE IF EXISTS `SP_TRADE_COMMON_GOODS`$$
CREATE PROCEDURE `SP_TRADE_COMMON_GOODS`(OUT `common_goods_code` INT, OUT `common_goods_msg` VARCHAR(1024), IN `TradeIDStr` TEXT, IN `TradeCount` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS temp_trades_common_goods;
  CREATE TEMPORARY TABLE temp_trades_common_goods (`SpecID` INT NOT NULL DEFAULT 0,
    `GoodsCount` DECIMAL(19,4) NOT NULL DEFAULT 0, PRIMARY KEY (`SpecID`));
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDStr);
  INSERT INTO temp_trades_common_goods
    SELECT x.`SpecID`, MIN(x.`Pieces`) FROM
      (SELECT g.`TradeID`, g.`SpecID`, SUM(g.`SellCount`) AS `Pieces` FROM `g_trade_goodslist` g
       JOIN tmp_standin_trade_ids i ON i.`TradeID` = g.`TradeID`
       WHERE g.`SpecID` > 0 GROUP BY g.`TradeID`, g.`SpecID`) x
    GROUP BY x.`SpecID` HAVING COUNT(*) = (SELECT COUNT(*) FROM tmp_standin_trade_ids);
  IF (SELECT COUNT(*) FROM temp_trades_common_goods) = 0 THEN
    SET common_goods_code = 14, common_goods_msg = '所选订单没有共同的货品，不能自定义拆分';
  ELSE
    SET common_goods_code = 0, common_goods_msg = '';
  END IF;
END$$

-- Stand-in helper: why an order may not be split by the batch splits; NULL when it may.
DROP FUNCTION IF EXISTS `FN_STANDIN_SPLIT_REFUSAL`$$
CREATE FUNCTION `FN_STANDIN_SPLIT_REFUSAL`(vTrade INT) RETURNS VARCHAR(255) NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vMsg VARCHAR(255) DEFAULT FN_STANDIN_REVIEW_REFUSAL(vTrade, FN_CUR_USER_ID());
  IF vMsg IS NULL AND (SELECT IFNULL(`bFreezed`, 0) FROM `g_trade_tradelist` WHERE `TradeID` = vTrade) <> 0 THEN
    SET vMsg = '订单已冻结';
  END IF;
  RETURN vMsg;
END$$

-- Stand-in helper: moves vCount pieces of a SKU from one order's lines to another's,
-- each moved line with its price and its share of the discount rounded to 4
-- decimals; the line keeps the rest of its discount, so the two add up.
DROP PROCEDURE IF EXISTS `SP_STANDIN_SPLIT_MOVE_SPEC`$$
CREATE PROCEDURE `SP_STANDIN_SPLIT_MOVE_SPEC`(IN vFrom INT, IN vTo INT, IN vSpec INT, IN vCount DECIMAL(19,4))
BEGIN
  DECLARE vLine INT;
  DECLARE vHave, vDiscount, vTake, vShare DECIMAL(19,4);
  WHILE vCount > 0 DO
    -- Subqueries, not SELECT INTO: an empty read must not raise NOT FOUND into the
    -- caller's cursor loop.
    SET vLine = (SELECT MIN(g.`RecID`) FROM `g_trade_goodslist` g
                 WHERE g.`TradeID` = vFrom AND g.`SpecID` = vSpec AND g.`SellCount` > 0);
    SET vHave = (SELECT `SellCount` FROM `g_trade_goodslist` WHERE `RecID` = vLine);
    SET vDiscount = (SELECT `DiscountMoney` FROM `g_trade_goodslist` WHERE `RecID` = vLine);
    IF vLine IS NULL THEN
      SET vCount = 0;
    ELSE
      SET vTake = LEAST(vHave, vCount);
      SET vShare = ROUND(vTake * IFNULL(vDiscount, 0) / vHave, 4);
      INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SplitFitID`, `bGift`, `DiscountMoney`,
                                       `PlatGoodsName`, `PlatSpecName`, `Remark`, `SellCount`, `SellPrice`,
                                       `TradeGoodsName`, `TradeGoodsNO`, `TradeSpecCode`, `TradeSpecName`)
        SELECT vTo, g.`GoodsID`, g.`SpecID`, g.`SplitFitID`, g.`bGift`, vShare, g.`PlatGoodsName`, g.`PlatSpecName`,
               g.`Remark`, vTake, g.`SellPrice`, g.`TradeGoodsName`, g.`TradeGoodsNO`, g.`TradeSpecCode`,
               g.`TradeSpecName`
        FROM `g_trade_goodslist` g WHERE g.`RecID` = vLine;
      IF vTake = vHave THEN
        DELETE FROM `g_trade_goodslist` WHERE `RecID` = vLine;
      ELSE
        UPDATE `g_trade_goodslist` SET `SellCount` = `SellCount` - vTake, `DiscountMoney` = `DiscountMoney` - vShare
          WHERE `RecID` = vLine;
      END IF;
      SET vCount = vCount - vTake;
    END IF;
  END WHILE;
END$$

-- Stand-in helper: after lines moved from vTrade to the new order vNew: the new
-- order's amounts from its lines (no postage), the main order's reduced by them, the
-- counts of both, and a log line on each naming the other.
DROP PROCEDURE IF EXISTS `SP_STANDIN_SPLIT_FINISH`$$
CREATE PROCEDURE `SP_STANDIN_SPLIT_FINISH`(IN vTrade INT, IN vNew INT)
BEGIN
  DECLARE vGoods, vFavourable DECIMAL(19,4);
  SELECT IFNULL(SUM(`SellCount` * `SellPrice`), 0), IFNULL(SUM(`DiscountMoney`), 0) INTO vGoods, vFavourable
    FROM `g_trade_goodslist` WHERE `TradeID` = vNew;
  UPDATE `g_trade_tradelist` SET `GoodsTotal` = vGoods, `PostageTotal` = 0, `FavourableTotal` = vFavourable,
    `RcvTotal` = vGoods - vFavourable, `bSplit` = 1 WHERE `TradeID` = vNew;
  UPDATE `g_trade_tradelist` SET `GoodsTotal` = `GoodsTotal` - vGoods, `FavourableTotal` = `FavourableTotal` - vFavourable,
    `RcvTotal` = `RcvTotal` - (vGoods - vFavourable), `bSplit` = 1 WHERE `TradeID` = vTrade;
  UPDATE `g_trade_tradelist` t SET
    t.`SellSkuCount` = (SELECT IFNULL(SUM(g.`SellCount`), 0) FROM `g_trade_goodslist` g WHERE g.`TradeID` = t.`TradeID`),
    t.`GoodsTypeCount` = (SELECT COUNT(g.`RecID`) FROM `g_trade_goodslist` g WHERE g.`TradeID` = t.`TradeID`),
    t.`EstimateWeight` = (SELECT IFNULL(SUM(s.`SpecWeight` * g.`SellCount`), 0) FROM `g_trade_goodslist` g
                          LEFT JOIN `g_goods_goodsspec` s ON s.`SpecID` = g.`SpecID` WHERE g.`TradeID` = t.`TradeID`)
  WHERE t.`TradeID` IN (vTrade, vNew);
  CALL SP_STANDIN_LOG(vTrade, FN_CUR_USER_ID(), CONCAT('订单拆分,子订单编号：',
                      (SELECT `TradeNO` FROM `g_trade_tradelist` WHERE `TradeID` = vNew)));
  CALL SP_STANDIN_LOG(vNew, FN_CUR_USER_ID(), CONCAT('订单拆分,父订单编号：',
                      (SELECT `TradeNO` FROM `g_trade_tradelist` WHERE `TradeID` = vTrade)));
END$$

-- Stand-in: splits each listed order RepeatCount times by the session's request in
-- temp_trade_split_goodslist (SpecID, pieces per split). Refuses (TradeNO, ErrorMsg)
-- an order not awaiting review, frozen, checked out by another user, short of a
-- requested SKU, or that would keep nothing. trade_split_passcount: orders split.
DROP PROCEDURE IF EXISTS `SP_TRADE_SPLIT`$$
CREATE PROCEDURE `SP_TRADE_SPLIT`(OUT `trade_split_passcount` INT, IN `TradeIDStr` TEXT, IN `TradeCount` INT, IN `RepeatCount` INT)
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade, vNew, vRound, vSpec INT;
  DECLARE vPieces DECIMAL(19,4);
  DECLARE vMsg VARCHAR(255);
  DECLARE vTimes INT DEFAULT GREATEST(IFNULL(RepeatCount, 1), 1);
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  SET trade_split_passcount = 0;
  CREATE TEMPORARY TABLE IF NOT EXISTS temp_trade_split_goodslist(SpecID INT(11) NOT NULL DEFAULT 0,
    SellCount INT(11) NOT NULL DEFAULT 0, PRIMARY KEY(SpecID));
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_split_request;
  CREATE TEMPORARY TABLE tmp_standin_split_request SELECT `SpecID`, `SellCount` FROM temp_trade_split_goodslist
    WHERE `SellCount` > 0;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDStr);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vMsg = FN_STANDIN_SPLIT_REFUSAL(vTrade);
    IF vMsg IS NULL AND NOT EXISTS (SELECT 1 FROM tmp_standin_split_request) THEN
      SET vMsg = '没有要拆分的货品';
    END IF;
    IF vMsg IS NULL AND EXISTS (SELECT 1 FROM tmp_standin_split_request r WHERE r.`SellCount` * vTimes >
         (SELECT IFNULL(SUM(g.`SellCount`), 0) FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade
          AND g.`SpecID` = r.`SpecID`)) THEN
      SET vMsg = '订单货品数量不足，不能拆分';
    END IF;
    IF vMsg IS NULL AND (SELECT IFNULL(SUM(`SellCount`), 0) FROM `g_trade_goodslist` WHERE `TradeID` = vTrade) <=
         (SELECT SUM(`SellCount`) FROM tmp_standin_split_request) * vTimes THEN
      SET vMsg = '不能把订单的所有货品都拆分出去';
    END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      SET vRound = 0;
      WHILE vRound < vTimes DO
        CALL SP_STANDIN_COPY_TRADE(vTrade, vNew);
        DELETE FROM `g_trade_extend` WHERE `TradeID` = vNew;
        INSERT INTO `g_trade_extend` (`TradeID`) VALUES (vNew);
        -- One SKU at a time: the cursor above owns the NOT FOUND flag.
        SET vSpec = (SELECT MIN(`SpecID`) FROM tmp_standin_split_request);
        WHILE vSpec IS NOT NULL DO
          SET vPieces = (SELECT `SellCount` FROM tmp_standin_split_request WHERE `SpecID` = vSpec);
          CALL SP_STANDIN_SPLIT_MOVE_SPEC(vTrade, vNew, vSpec, vPieces);
          SET vSpec = (SELECT MIN(`SpecID`) FROM tmp_standin_split_request WHERE `SpecID` > vSpec);
        END WHILE;
        CALL SP_STANDIN_SPLIT_FINISH(vTrade, vNew);
        SET vRound = vRound + 1;
      END WHILE;
      SET trade_split_passcount = trade_split_passcount + 1;
    END IF;
  END LOOP;
  CLOSE cIds;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_split_request;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: splits one SKU, named by its merchant code (text), out of each listed
-- order. Type 1 moves all its pieces to one new order; type 2 moves SplitCount
-- pieces, again while pieces remain when bSplitAll, at most 10 splits of an order
-- with bCheckSplitTimes. Refuses an order without the SKU, short of pieces, or that
-- would keep nothing else. trade_split_passcount: orders split.
-- The reference declares `SpecBarCode` INT (here VARCHAR(255)).
DROP PROCEDURE IF EXISTS `SP_TRADE_SPLIT_SPEC_BATCH`$$
CREATE PROCEDURE `SP_TRADE_SPLIT_SPEC_BATCH`(OUT `trade_split_passcount` INT, IN `TradeIDStr` TEXT, IN `SplitType` INT, IN `SpecBarCode` VARCHAR(255), IN `SplitCount` INT, IN `bSplitAll` INT, IN `bCheckSplitTimes` INT)
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade, vNew, vSpec, vTimes INT;
  DECLARE vHave, vAll, vMove DECIMAL(19,4);
  DECLARE vMsg VARCHAR(255);
  DECLARE vCode VARCHAR(255) DEFAULT TRIM(IFNULL(SpecBarCode, ''));
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  SET trade_split_passcount = 0;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDStr);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vSpec = (SELECT MIN(g.`SpecID`) FROM `g_trade_goodslist` g JOIN `g_goods_goodsspec` s ON s.`SpecID` = g.`SpecID`
                 WHERE g.`TradeID` = vTrade AND s.`SpecBarcode` = vCode);
    SET vHave = (SELECT IFNULL(SUM(`SellCount`), 0) FROM `g_trade_goodslist` WHERE `TradeID` = vTrade AND `SpecID` = vSpec);
    SET vAll = (SELECT IFNULL(SUM(`SellCount`), 0) FROM `g_trade_goodslist` WHERE `TradeID` = vTrade);
    SET vMove = IF(SplitType = 1, vHave, IFNULL(SplitCount, 0));
    SET vMsg = FN_STANDIN_SPLIT_REFUSAL(vTrade);
    IF vMsg IS NULL AND (vSpec IS NULL OR vHave <= 0) THEN SET vMsg = '订单中没有该货品'; END IF;
    IF vMsg IS NULL AND SplitType NOT IN (1, 2) THEN SET vMsg = '拆分类型不正确'; END IF;
    IF vMsg IS NULL AND (vMove <= 0 OR vMove > vHave) THEN SET vMsg = '订单中该货品数量不足'; END IF;
    IF vMsg IS NULL AND vMove >= vAll THEN SET vMsg = '订单没有其它货品，不需要拆分'; END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      SET vTimes = 0;
      REPEAT
        CALL SP_STANDIN_COPY_TRADE(vTrade, vNew);
        DELETE FROM `g_trade_extend` WHERE `TradeID` = vNew;
        INSERT INTO `g_trade_extend` (`TradeID`) VALUES (vNew);
        CALL SP_STANDIN_SPLIT_MOVE_SPEC(vTrade, vNew, vSpec, vMove);
        CALL SP_STANDIN_SPLIT_FINISH(vTrade, vNew);
        SET vTimes = vTimes + 1, vHave = vHave - vMove, vAll = vAll - vMove;
      UNTIL SplitType = 1 OR IFNULL(bSplitAll, 0) = 0 OR vHave < vMove OR vMove >= vAll
            OR (IFNULL(bCheckSplitTimes, 0) <> 0 AND vTimes >= 10)
      END REPEAT;
      SET trade_split_passcount = trade_split_passcount + 1;
    END IF;
  END LOOP;
  CLOSE cIds;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

DELIMITER ;
