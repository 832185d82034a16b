-- Procedures, functions and triggers of the orders-goods area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: records the platform item (NumIID, SkuID) as matched to the SKU of the
-- merchant code and matches the open lines of that item again. The reference declares
-- the four texts INT; platform ids overflow it and codes hold letters, so they are texts.
DROP PROCEDURE IF EXISTS `SP_TRADE_GOODS_ASSOCIATED`$$
CREATE PROCEDURE `SP_TRADE_GOODS_ASSOCIATED`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `SpecCode` VARCHAR(255), IN `SpecBarcode` VARCHAR(255), IN `OperatorID` INT, IN `SkuID` VARCHAR(64), IN `NumIID` VARCHAR(64))
BEGIN
  DECLARE vSpec INT DEFAULT NULL;
  DECLARE vGoods INT DEFAULT NULL;
  SELECT s.`SpecID`, s.`GoodsID` INTO vSpec, vGoods FROM `g_goods_goodsspec` s
    WHERE s.`SpecBarcode` = `SpecBarcode` AND `SpecBarcode` <> '' ORDER BY s.`SpecID` LIMIT 1;
  IF vSpec IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '商家编码不存在';
  ELSE
    UPDATE `g_api_specmatch` m SET m.`SpecID` = vSpec, m.`GoodsID` = vGoods, m.`LastModifyTime` = NOW()
      WHERE m.`NumIID` = IFNULL(`NumIID`, '') AND m.`SkuID` = IFNULL(`SkuID`, '');
    IF ROW_COUNT() = 0 THEN
      INSERT INTO `g_api_specmatch` (`NumIID`, `SkuID`, `SpecID`, `GoodsID`, `CreateTime`, `LastModifyTime`)
        VALUES (IFNULL(`NumIID`, ''), IFNULL(`SkuID`, ''), vSpec, vGoods, NOW(), NOW());
    END IF;
    CALL `SP_REFRESH_INVALID_GOODS`(`OperatorID`);
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- One goods line of an order with the goods' names; a missing order or SKU refuses.
-- The reference declares `SellCount` INT (here DECIMAL(19,4)).
DROP PROCEDURE IF EXISTS `SP_INSERT_TRADE_GOODS`$$
CREATE PROCEDURE `SP_INSERT_TRADE_GOODS`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `TradeID` INT, IN `GoodsID` INT, IN `SpecID` INT, IN `SellCount` DECIMAL(19,4), IN `SellPrice` DECIMAL(19,4), IN `DiscountMoney` DECIMAL(19,4), IN `Remark` VARCHAR(1024), IN `p10` INT, IN `p11` INT, IN `bUpdateOrderCount` INT)
BEGIN
  DECLARE vWarehouse INT DEFAULT NULL;
  SELECT `WarehouseID` INTO vWarehouse FROM `g_trade_tradelist` t WHERE t.`TradeID` = `TradeID`;
  IF vWarehouse IS NULL THEN
    SET `ResultCode` = 1, `ErrorMsg` = '订单不存在';
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_goods_goodsspec` s WHERE s.`SpecID` = `SpecID` AND s.`GoodsID` = `GoodsID`) THEN
    SET `ResultCode` = 2, `ErrorMsg` = CONCAT('货品不存在:', `SpecID`);
  ELSE
    INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`,
                                     `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`)
      SELECT `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, IFNULL(`Remark`, ''),
             g.`GoodsNO`, g.`GoodsName`, s.`SpecCode`, s.`SpecName`
      FROM `g_goods_goodsspec` s LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = s.`GoodsID` WHERE s.`SpecID` = `SpecID`;
    IF `bUpdateOrderCount` = 1 THEN
      INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `OrderCount`) VALUES (vWarehouse, `SpecID`, `SellCount`)
        ON DUPLICATE KEY UPDATE `OrderCount` = `g_stock_spec`.`OrderCount` + VALUES(`OrderCount`);
    END IF;
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Stand-in: changes the SKU, count and remark of one line of an order awaiting review
-- and recounts the order. Refusals change nothing; no transaction statements of its
-- own (the caller's holds it).
-- The reference declares `SellCount` INT (here DECIMAL(19,4)).
DROP PROCEDURE IF EXISTS `SP_MODIFY_TRADEGOODS`$$
CREATE PROCEDURE `SP_MODIFY_TRADEGOODS`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `TradeID` INT, IN `RecID` INT, IN `SpecID` INT, IN `SellCount` DECIMAL(19,4), IN `Remark` VARCHAR(1024))
BEGIN
  DECLARE vTrade INT DEFAULT TradeID;
  DECLARE vLine INT DEFAULT RecID;
  DECLARE vSpec INT DEFAULT SpecID;
  DECLARE vCount DECIMAL(19,4) DEFAULT SellCount;
  DECLARE vOldSpec INT DEFAULT (SELECT g.`SpecID` FROM `g_trade_goodslist` g WHERE g.`RecID` = vLine AND g.`TradeID` = vTrade);
  DECLARE vOldCount DECIMAL(19,4) DEFAULT (SELECT g.`SellCount` FROM `g_trade_goodslist` g WHERE g.`RecID` = vLine);
  DECLARE vRefusal VARCHAR(255) DEFAULT FN_STANDIN_REVIEW_REFUSAL(vTrade, OperatorID);
  SET ResultCode = 0, ErrorMsg = '';
  IF vCount IS NULL OR vCount <= 0 THEN
    SET ResultCode = 1, ErrorMsg = '货品数量必须大于0';
  ELSEIF vRefusal IS NOT NULL THEN
    SET ResultCode = 2, ErrorMsg = vRefusal;
  ELSEIF vOldSpec IS NULL THEN
    SET ResultCode = 3, ErrorMsg = '订单货品不存在';
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_goods_goodsspec` s WHERE s.`SpecID` = vSpec) THEN
    SET ResultCode = 4, ErrorMsg = CONCAT('货品不存在(SpecID=', IFNULL(vSpec, 0), ')');
  ELSE
    IF vSpec <> vOldSpec THEN
      UPDATE `g_trade_goodslist` g JOIN `g_goods_goodsspec` s ON s.`SpecID` = vSpec
        LEFT JOIN `g_goods_goodslist` gg ON gg.`GoodsID` = s.`GoodsID`
        SET g.`SpecID` = vSpec, g.`GoodsID` = s.`GoodsID`, g.`TradeGoodsNO` = IFNULL(gg.`GoodsNO`, ''),
            g.`TradeGoodsName` = IFNULL(gg.`GoodsName`, ''), g.`TradeSpecCode` = s.`SpecCode`,
            g.`TradeSpecName` = s.`SpecName`, g.`SellPrice` = s.`SpecPriceDetail`
        WHERE g.`RecID` = vLine;
    END IF;
    UPDATE `g_trade_goodslist` g SET g.`SellCount` = vCount, g.`Remark` = IFNULL(Remark, '') WHERE g.`RecID` = vLine;
    CALL SP_STANDIN_RECOUNT_TRADE(vTrade);
    CALL SP_STANDIN_LOG(vTrade, OperatorID,
                        CONCAT('修改订单货品:数量', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM vOldCount)), '->',
                               TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM vCount)),
                               IF(vSpec <> vOldSpec, CONCAT(',货品换为SpecID=', vSpec), '')));
  END IF;
END$$

-- The set with the value added unless it is already one of its members.
DROP FUNCTION IF EXISTS `FN_SET_APPEND`$$
CREATE FUNCTION `FN_SET_APPEND`(`SetList` TEXT, `NewValue` TEXT) RETURNS TEXT DETERMINISTIC
  RETURN CASE WHEN IFNULL(`NewValue`, '') = '' THEN IFNULL(`SetList`, '')
              WHEN IFNULL(`SetList`, '') = '' THEN `NewValue`
              WHEN FIND_IN_SET(`NewValue`, `SetList`) > 0 THEN `SetList`
              ELSE CONCAT(`SetList`, ',', `NewValue`) END$$

-- The order's goods summary ("name spec*count" per line, ";" between) in
-- g_trade_extend.SimpleGoods, which the order filters search.
DROP PROCEDURE IF EXISTS `I_TRADE_SIMPLEGOODS`$$
CREATE PROCEDURE `I_TRADE_SIMPLEGOODS`(IN `pTradeID` INT)
BEGIN
  DECLARE vSummary TEXT;
  IF NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` t WHERE t.`TradeID` = pTradeID) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '订单不存在';
  END IF;
  SELECT IFNULL(GROUP_CONCAT(CONCAT(tg.`TradeGoodsName`, ' ', tg.`TradeSpecName`, '*',
                TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM CAST(tg.`SellCount` AS CHAR))))
                ORDER BY tg.`RecID` SEPARATOR ';'), '')
    INTO vSummary FROM `g_trade_goodslist` tg WHERE tg.`TradeID` = pTradeID;
  INSERT INTO `g_trade_extend` (`TradeID`, `SimpleGoods`) VALUES (pTradeID, LEFT(vSummary, 255))
    ON DUPLICATE KEY UPDATE `SimpleGoods` = VALUES(`SimpleGoods`);
END$$

-- Batch goods stand-ins: the ids of tmp_standin_trade_ids that fail the common
-- checks go to tmp_standin_refused; the rest are copied to tmp_standin_batch_ok.
-- pSpecID > 0 also refuses an order without that SKU, pCount > 0 one holding fewer
-- pieces of it.
DROP PROCEDURE IF EXISTS `SP_STANDIN_BATCH_GOODS_CHECK`$$
CREATE PROCEDURE `SP_STANDIN_BATCH_GOODS_CHECK`(IN pOperatorID INT, IN pSpecID INT, IN pCount DECIMAL(19,4))
BEGIN
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, CAST(i.`TradeID` AS CHAR)),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 2 THEN '订单不是待审核状态'
                WHEN IFNULL(t.`bFreezed`, 0) <> 0 THEN '订单已冻结'
                WHEN IFNULL(t.`CheckoutOperatorID`, 0) NOT IN (0, pOperatorID)
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                WHEN pSpecID > 0 AND NOT EXISTS (SELECT 1 FROM `g_trade_goodslist` g
                                                  WHERE g.`TradeID` = t.`TradeID` AND g.`SpecID` = pSpecID)
                  THEN '订单中没有该货品'
                WHEN pSpecID > 0 AND pCount > 0 AND (SELECT SUM(g.`SellCount`) FROM `g_trade_goodslist` g
                                                      WHERE g.`TradeID` = t.`TradeID` AND g.`SpecID` = pSpecID) < pCount
                  THEN '订单中该货品数量不足'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_batch_ok;
  CREATE TEMPORARY TABLE tmp_standin_batch_ok (`TradeID` INT PRIMARY KEY, `WarehouseID` INT);
  INSERT INTO tmp_standin_batch_ok
    SELECT i.`TradeID`, t.`WarehouseID` FROM tmp_standin_trade_ids i
    JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`);
END$$

-- Counts and amounts of the changed orders again from their lines.
DROP PROCEDURE IF EXISTS `SP_STANDIN_BATCH_GOODS_TOTALS`$$
CREATE PROCEDURE `SP_STANDIN_BATCH_GOODS_TOTALS`()
BEGIN
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_batch_ok ok ON ok.`TradeID` = t.`TradeID`
    SET t.`GoodsTotal` = (SELECT IFNULL(SUM(g.`SellCount` * g.`SellPrice`), 0) FROM `g_trade_goodslist` g
                           WHERE g.`TradeID` = t.`TradeID`),
        t.`SellSkuCount` = (SELECT IFNULL(SUM(g.`SellCount`), 0) FROM `g_trade_goodslist` g WHERE g.`TradeID` = t.`TradeID`),
        t.`GoodsTypeCount` = (SELECT COUNT(1) FROM `g_trade_goodslist` g WHERE g.`TradeID` = t.`TradeID`);
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_batch_ok ok ON ok.`TradeID` = t.`TradeID`
    SET t.`AllTotal` = t.`GoodsTotal` + t.`PostageTotal` - t.`FavourableTotal`;
END$$

-- Adds one line of the SKU to every order that passes the checks; the line's
-- discount joins the order's favourable total.
-- The reference declares `SellCount` INT (here DECIMAL(19,4)).
DROP PROCEDURE IF EXISTS `SP_INSERT_TRADE_GOODS_MUITI`$$
CREATE PROCEDURE `SP_INSERT_TRADE_GOODS_MUITI`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN pTradeIDs TEXT, IN pGoodsID INT, IN pSpecID INT, IN pSellCount DECIMAL(19,4), IN pSellPrice DECIMAL(19,4), IN pDiscountMoney DECIMAL(19,4), IN pRemark VARCHAR(1024), IN pGift INT, IN pOperatorID INT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(pTradeIDs);
  IF NOT EXISTS (SELECT 1 FROM `g_goods_goodsspec` s WHERE s.`SpecID` = pSpecID) THEN
    INSERT INTO tmp_standin_refused
      SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, CAST(i.`TradeID` AS CHAR)), '货品不存在'
      FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
    DROP TEMPORARY TABLE IF EXISTS tmp_standin_batch_ok;
    CREATE TEMPORARY TABLE tmp_standin_batch_ok (`TradeID` INT PRIMARY KEY, `WarehouseID` INT);
  ELSE
    CALL SP_STANDIN_BATCH_GOODS_CHECK(pOperatorID, 0, 0);
  END IF;
  INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`,
      `TradeSpecName`, `PlatGoodsName`, `PlatSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`, `bGift`)
    SELECT ok.`TradeID`, s.`GoodsID`, s.`SpecID`, IFNULL(g.`GoodsNO`, ''), IFNULL(g.`GoodsName`, ''), s.`SpecCode`,
           s.`SpecName`, IFNULL(g.`GoodsName`, ''), s.`SpecName`, pSellCount, pSellPrice, IFNULL(pDiscountMoney, 0),
           IFNULL(pRemark, ''), IF(pGift <> 0, 1, 0)
    FROM tmp_standin_batch_ok ok JOIN `g_goods_goodsspec` s ON s.`SpecID` = pSpecID
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = s.`GoodsID`;
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_batch_ok ok ON ok.`TradeID` = t.`TradeID`
    SET t.`FavourableTotal` = t.`FavourableTotal` + IFNULL(pDiscountMoney, 0);
  CALL SP_STANDIN_BATCH_GOODS_TOTALS();
  INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `OrderCount`)
    SELECT ok.`WarehouseID`, pSpecID, COUNT(1) * pSellCount FROM tmp_standin_batch_ok ok GROUP BY ok.`WarehouseID`
    ON DUPLICATE KEY UPDATE `OrderCount` = `g_stock_spec`.`OrderCount` + VALUES(`OrderCount`);
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`)
    SELECT ok.`TradeID`, pOperatorID, 0, CONCAT('批量添加货品:', s.`SpecCode`, ' ', s.`SpecName`, ' 数量:',
           TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM CAST(pSellCount AS CHAR)))), NOW()
    FROM tmp_standin_batch_ok ok JOIN `g_goods_goodsspec` s ON s.`SpecID` = pSpecID;
  SET `ResultCode` = 0, `ErrorMsg` = '';
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Takes pCount pieces of the SKU out of every order that passes the checks, line by
-- line in RecID order; a line left with nothing goes, and its discount leaves the
-- order's favourable total.
-- The reference declares `Count` INT (here DECIMAL(19,4)).
DROP PROCEDURE IF EXISTS `SP_DELETE_TRADEGOODS_MULTI`$$
CREATE PROCEDURE `SP_DELETE_TRADEGOODS_MULTI`(IN pTradeIDs TEXT, IN pSpecID INT, IN pCount DECIMAL(19,4), IN pOperatorID INT)
BEGIN
  DECLARE vTrade, vLine INT;
  DECLARE vLeft, vLineCount, vDiscount DECIMAL(19,4);
  CALL SP_STANDIN_SPLIT_TRADE_IDS(pTradeIDs);
  CALL SP_STANDIN_BATCH_GOODS_CHECK(pOperatorID, IF(pSpecID > 0, pSpecID, -1), IF(pCount > 0, pCount, 0));
  IF pSpecID <= 0 OR pCount <= 0 THEN
    INSERT INTO tmp_standin_refused
      SELECT 0, ok.`TradeID`, t.`TradeNO`, '删除数量或货品不正确'
      FROM tmp_standin_batch_ok ok JOIN `g_trade_tradelist` t ON t.`TradeID` = ok.`TradeID`;
    DELETE FROM tmp_standin_batch_ok;
  END IF;
  SET vTrade = (SELECT MIN(`TradeID`) FROM tmp_standin_batch_ok);
  WHILE vTrade IS NOT NULL DO
    SET vLeft = pCount;
    WHILE vLeft > 0 DO
      SET vLine = NULL;
      SELECT g.`RecID`, g.`SellCount`, g.`DiscountMoney` INTO vLine, vLineCount, vDiscount
        FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade AND g.`SpecID` = pSpecID ORDER BY g.`RecID` LIMIT 1;
      IF vLine IS NULL THEN
        SET vLeft = 0;
      ELSEIF vLineCount <= vLeft THEN
        DELETE FROM `g_trade_goodslist` WHERE `RecID` = vLine;
        UPDATE `g_trade_tradelist` SET `FavourableTotal` = `FavourableTotal` - IFNULL(vDiscount, 0) WHERE `TradeID` = vTrade;
        SET vLeft = vLeft - vLineCount;
      ELSE
        UPDATE `g_trade_goodslist` SET `SellCount` = `SellCount` - vLeft WHERE `RecID` = vLine;
        SET vLeft = 0;
      END IF;
    END WHILE;
    SET vTrade = (SELECT MIN(`TradeID`) FROM tmp_standin_batch_ok WHERE `TradeID` > vTrade);
  END WHILE;
  CALL SP_STANDIN_BATCH_GOODS_TOTALS();
  UPDATE `g_stock_spec` st JOIN (SELECT ok.`WarehouseID`, COUNT(1) AS n FROM tmp_standin_batch_ok ok
                                 GROUP BY ok.`WarehouseID`) w ON w.`WarehouseID` = st.`WarehouseID`
    SET st.`OrderCount` = st.`OrderCount` - w.n * pCount WHERE st.`SpecID` = pSpecID;
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`)
    SELECT ok.`TradeID`, pOperatorID, 0, CONCAT('批量删除货品:', IFNULL(s.`SpecCode`, ''), ' ', IFNULL(s.`SpecName`, ''),
           ' 数量:', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM CAST(pCount AS CHAR)))), NOW()
    FROM tmp_standin_batch_ok ok LEFT JOIN `g_goods_goodsspec` s ON s.`SpecID` = pSpecID;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Puts the new SKU in place of the old one in every order that passes the checks:
-- count and discount stay, the price becomes the new SKU's retail price.
-- The reference declares `SpecIDout` VARCHAR(1024) (here INT); `SpecIDin` VARCHAR(1024) (here INT).
DROP PROCEDURE IF EXISTS `SP_REPLACE_TRADE_GOODS_MULTI`$$
CREATE PROCEDURE `SP_REPLACE_TRADE_GOODS_MULTI`(OUT `ErrorCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN pTradeIDs TEXT, IN pSpecOut INT, IN pSpecIn INT, IN pOperatorID INT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(pTradeIDs);
  CALL SP_STANDIN_BATCH_GOODS_CHECK(pOperatorID, IF(pSpecOut > 0, pSpecOut, -1), 0);
  IF pSpecIn <= 0 OR NOT EXISTS (SELECT 1 FROM `g_goods_goodsspec` s WHERE s.`SpecID` = pSpecIn) THEN
    INSERT INTO tmp_standin_refused
      SELECT 0, ok.`TradeID`, t.`TradeNO`, '换入货品不存在'
      FROM tmp_standin_batch_ok ok JOIN `g_trade_tradelist` t ON t.`TradeID` = ok.`TradeID`;
    DELETE FROM tmp_standin_batch_ok;
  END IF;
  UPDATE `g_stock_spec` st
    JOIN (SELECT ok.`WarehouseID`, SUM(g.`SellCount`) AS n FROM tmp_standin_batch_ok ok
          JOIN `g_trade_goodslist` g ON g.`TradeID` = ok.`TradeID` AND g.`SpecID` = pSpecOut
          GROUP BY ok.`WarehouseID`) w ON w.`WarehouseID` = st.`WarehouseID`
    SET st.`OrderCount` = st.`OrderCount` - w.n WHERE st.`SpecID` = pSpecOut;
  INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `OrderCount`)
    SELECT ok.`WarehouseID`, pSpecIn, SUM(g.`SellCount`) FROM tmp_standin_batch_ok ok
    JOIN `g_trade_goodslist` g ON g.`TradeID` = ok.`TradeID` AND g.`SpecID` = pSpecOut
    GROUP BY ok.`WarehouseID`
    ON DUPLICATE KEY UPDATE `OrderCount` = `g_stock_spec`.`OrderCount` + VALUES(`OrderCount`);
  UPDATE `g_trade_goodslist` tg JOIN tmp_standin_batch_ok ok ON ok.`TradeID` = tg.`TradeID`
    JOIN `g_goods_goodsspec` s ON s.`SpecID` = pSpecIn LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = s.`GoodsID`
    SET tg.`SpecID` = s.`SpecID`, tg.`GoodsID` = s.`GoodsID`, tg.`TradeGoodsNO` = IFNULL(g.`GoodsNO`, ''),
        tg.`TradeGoodsName` = IFNULL(g.`GoodsName`, ''), tg.`TradeSpecCode` = s.`SpecCode`,
        tg.`TradeSpecName` = s.`SpecName`, tg.`SellPrice` = s.`SpecPriceDetail`
    WHERE tg.`SpecID` = pSpecOut;
  CALL SP_STANDIN_BATCH_GOODS_TOTALS();
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`)
    SELECT ok.`TradeID`, pOperatorID, 0, CONCAT('批量换货:', IFNULL(so.`SpecBarCode`, ''), ' 换为 ', IFNULL(si.`SpecBarCode`, '')), NOW()
    FROM tmp_standin_batch_ok ok LEFT JOIN `g_goods_goodsspec` so ON so.`SpecID` = pSpecOut
    LEFT JOIN `g_goods_goodsspec` si ON si.`SpecID` = pSpecIn;
  SET `ErrorCode` = 0, `ErrorMsg` = '';
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

DELIMITER ;
