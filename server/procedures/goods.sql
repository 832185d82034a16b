-- Procedures, functions and triggers of the goods area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: packs priced from their members' SKU price of the type asked (0-7); see
-- server/procedures/README.md. Answers the refused packs (FitNO, ErrorMsg).
DROP PROCEDURE IF EXISTS `SP_FITGOODS_UPDAATE_PRICE`$$
CREATE PROCEDURE `SP_FITGOODS_UPDAATE_PRICE`(IN `FitIDS` TEXT, IN `SpecPriceType` INT, IN `FitPriceType` INT, IN `bChengeFitPrice` INT, IN `bChengeFitDetailPrice` INT)
BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(`FitIDS`, '');
  DECLARE vPiece VARCHAR(32);
  DECLARE vFit INT;
  DECLARE vNO VARCHAR(255);
  DECLARE vMissing VARCHAR(255);
  DECLARE vBase DECIMAL(19,4);
  DECLARE vTotal DECIMAL(19,4);
  DECLARE vLast INT;
  DROP TEMPORARY TABLE IF EXISTS standin_fitprice_refused;
  CREATE TEMPORARY TABLE standin_fitprice_refused (`FitNO` VARCHAR(255), `ErrorMsg` VARCHAR(1024));
  DROP TEMPORARY TABLE IF EXISTS standin_fitprice_member;
  CREATE TEMPORARY TABLE standin_fitprice_member (`RecID` INT PRIMARY KEY, `SpecBarcode` VARCHAR(255),
    `GoodsCount` DECIMAL(19,4), `bFixFlag` INT, `OldPrice` DECIMAL(19,4), `NewPrice` DECIMAL(19,4));
  WHILE vRest <> '' DO
    SET vPiece = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    SET vFit = IF(vPiece REGEXP '^[0-9]+$', CAST(vPiece AS UNSIGNED), 0);
    SET vNO = NULL;
    SELECT `GoodsNO` INTO vNO FROM `g_goods_goodslist` WHERE `GoodsID` = vFit AND `bFit` = 1;
    IF vNO IS NULL THEN
      INSERT INTO standin_fitprice_refused VALUES (vPiece, '组合装不存在');
    ELSE
      DELETE FROM standin_fitprice_member;
      INSERT INTO standin_fitprice_member
        SELECT fd.`RecID`, gs.`SpecBarcode`, fd.`GoodsCount`, fd.`bFixFlag`, fd.`Price`,
               CASE `SpecPriceType` WHEN 0 THEN gs.`SpecPriceDetail` WHEN 1 THEN gs.`SpecPriceWholesale`
                 WHEN 2 THEN gs.`SpecPriceMember` WHEN 3 THEN gs.`SpecPriceBottom` WHEN 4 THEN gs.`SpecPricePurchase`
                 WHEN 5 THEN gs.`SpecPrice1` WHEN 6 THEN gs.`SpecPrice2` WHEN 7 THEN gs.`SpecPrice3` END
        FROM `g_goods_fitdetail` fd LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = fd.`SpecID`
        WHERE fd.`FitID` = vFit;
      SET vMissing = NULL;
      SELECT IFNULL(`SpecBarcode`, '') INTO vMissing FROM standin_fitprice_member
        WHERE `bFixFlag` = 0 AND IFNULL(`NewPrice`, 0) <= 0 ORDER BY `RecID` LIMIT 1;
      IF NOT EXISTS (SELECT 1 FROM standin_fitprice_member) THEN
        INSERT INTO standin_fitprice_refused VALUES (vNO, '组合装没有单品');
      ELSEIF vMissing IS NOT NULL THEN
        INSERT INTO standin_fitprice_refused VALUES (vNO, CONCAT('单品[', vMissing, ']没有该价格'));
      ELSE
        -- Fixed-price members keep their own price.
        UPDATE standin_fitprice_member SET `NewPrice` = `OldPrice` WHERE `bFixFlag` <> 0;
        SELECT SUM(`NewPrice` * `GoodsCount`) INTO vTotal FROM standin_fitprice_member;
        IF `bChengeFitDetailPrice` = 1 THEN
          SELECT SUM(`NewPrice` * `GoodsCount`), MAX(`RecID`) INTO vBase, vLast FROM standin_fitprice_member
            WHERE `bFixFlag` = 0;
          UPDATE `g_goods_fitdetail` fd JOIN standin_fitprice_member m ON m.`RecID` = fd.`RecID`
            SET fd.`Price` = m.`NewPrice`,
                fd.`WeightRate` = IF(m.`bFixFlag` <> 0, fd.`WeightRate`, ROUND(m.`NewPrice` * m.`GoodsCount` / vBase, 4));
          UPDATE `g_goods_fitdetail` SET `WeightRate` = 1 - (SELECT IFNULL(SUM(ROUND(`NewPrice` * `GoodsCount` / vBase, 4)), 0)
              FROM standin_fitprice_member WHERE `bFixFlag` = 0 AND `RecID` <> vLast)
            WHERE `RecID` = vLast;
        END IF;
        IF `bChengeFitPrice` = 1 THEN
          UPDATE `g_goods_goodslist` g JOIN `g_goods_goodsspec` gs ON gs.`GoodsID` = g.`GoodsID`
            SET g.`PriceDetail` = IF(`FitPriceType` = 0, vTotal, g.`PriceDetail`),
                g.`PriceWholesale` = IF(`FitPriceType` = 1, vTotal, g.`PriceWholesale`),
                g.`PriceMember` = IF(`FitPriceType` = 2, vTotal, g.`PriceMember`),
                gs.`SpecPriceDetail` = IF(`FitPriceType` = 0, vTotal, gs.`SpecPriceDetail`),
                gs.`SpecPriceWholesale` = IF(`FitPriceType` = 1, vTotal, gs.`SpecPriceWholesale`),
                gs.`SpecPriceMember` = IF(`FitPriceType` = 2, vTotal, gs.`SpecPriceMember`)
            WHERE g.`GoodsID` = vFit;
        END IF;
      END IF;
    END IF;
  END WHILE;
  DROP TEMPORARY TABLE standin_fitprice_member;
  SELECT `FitNO`, `ErrorMsg` FROM standin_fitprice_refused;
  DROP TEMPORARY TABLE standin_fitprice_refused;
END$$

-- Stand-in: shares of the listed packs recomputed from their members' prices (first set
-- to the SKUs' retail prices with bUpdatePrice 1); see server/procedures/README.md.
-- Answers the refused packs (FitNO, ErrorMsg).
DROP PROCEDURE IF EXISTS `SP_FITGOODS_UPDAATE_WEIGHT`$$
CREATE PROCEDURE `SP_FITGOODS_UPDAATE_WEIGHT`(IN `IDS` TEXT, IN `bUpdatePrice` INT)
BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(`IDS`, '');
  DECLARE vPiece VARCHAR(32);
  DECLARE vFit INT;
  DECLARE vNO VARCHAR(255);
  DECLARE vBase DECIMAL(19,4);
  DECLARE vLast INT;
  DROP TEMPORARY TABLE IF EXISTS standin_fitweight_refused;
  CREATE TEMPORARY TABLE standin_fitweight_refused (`FitNO` VARCHAR(255), `ErrorMsg` VARCHAR(1024));
  DROP TEMPORARY TABLE IF EXISTS standin_fitweight_member;
  CREATE TEMPORARY TABLE standin_fitweight_member (`RecID` INT PRIMARY KEY, `Amount` DECIMAL(19,4));
  WHILE vRest <> '' DO
    SET vPiece = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    SET vFit = IF(vPiece REGEXP '^[0-9]+$', CAST(vPiece AS UNSIGNED), 0);
    SET vNO = NULL;
    SELECT `GoodsNO` INTO vNO FROM `g_goods_goodslist` WHERE `GoodsID` = vFit AND `bFit` = 1;
    IF vNO IS NULL THEN
      INSERT INTO standin_fitweight_refused VALUES (vPiece, '组合装不存在');
    ELSE
      IF `bUpdatePrice` = 1 THEN
        UPDATE `g_goods_fitdetail` fd JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = fd.`SpecID`
          SET fd.`Price` = gs.`SpecPriceDetail` WHERE fd.`FitID` = vFit AND fd.`bFixFlag` = 0;
      END IF;
      DELETE FROM standin_fitweight_member;
      INSERT INTO standin_fitweight_member
        SELECT `RecID`, `Price` * `GoodsCount` FROM `g_goods_fitdetail` WHERE `FitID` = vFit AND `bFixFlag` = 0;
      SELECT SUM(`Amount`), MAX(`RecID`) INTO vBase, vLast FROM standin_fitweight_member;
      IF IFNULL(vBase, 0) <= 0 THEN
        INSERT INTO standin_fitweight_refused VALUES (vNO, '非固定价格单品金额合计为0，无法计算金额占比');
      ELSE
        UPDATE `g_goods_fitdetail` fd JOIN standin_fitweight_member m ON m.`RecID` = fd.`RecID`
          SET fd.`WeightRate` = ROUND(m.`Amount` / vBase, 4);
        UPDATE `g_goods_fitdetail` SET `WeightRate` = 1 - (SELECT IFNULL(SUM(ROUND(`Amount` / vBase, 4)), 0)
            FROM standin_fitweight_member WHERE `RecID` <> vLast)
          WHERE `RecID` = vLast;
      END IF;
    END IF;
  END WHILE;
  DROP TEMPORARY TABLE standin_fitweight_member;
  SELECT `FitNO`, `ErrorMsg` FROM standin_fitweight_refused;
  DROP TEMPORARY TABLE standin_fitweight_refused;
END$$

-- Stand-in: one processing run, n times the template. Refuses (Code 1, ErrorMsg) a run
-- count that is no positive whole number, a template without lines, lines whose SKU or
-- goods is blocked, materials the material warehouse cannot supply, and a fee without
-- a usable account. Otherwise writes the run (g_goods_processlog with its lines), its
-- checked stock-out (OperationType 5, BillID the log id) and stock-in (OperationType 4,
-- TargetID the log id), moves the stock and takes the fee off the account's balance.
-- The fee given is the run's whole fee. It opens no transaction: the caller's holds it.
-- Columns are always qualified, since the parameters share their names.
DROP PROCEDURE IF EXISTS `SP_GOODS_PROCESS`$$
CREATE PROCEDURE `SP_GOODS_PROCESS`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `Remark` VARCHAR(1024), IN `AccountID` INT, IN `OperatorID` INT, IN `ProcessID` INT, IN `ProcessNumber` VARCHAR(1024), IN `ProductsWarehouseID` INT, IN `MaterialWarehouseID` INT, IN `OtherFee` DECIMAL(19,4))
run: BEGIN
  DECLARE vN DECIMAL(19,4) DEFAULT 0;
  DECLARE vName VARCHAR(255) DEFAULT NULL;
  DECLARE vLines INT DEFAULT 0;
  DECLARE vList TEXT DEFAULT NULL;
  DECLARE vLog INT DEFAULT 0;
  DECLARE vDoc INT DEFAULT 0;
  SET `Code` = 1;
  SET `ErrorMsg` = '';
  IF IFNULL(`ProcessNumber`, '') NOT REGEXP '^[0-9]+$' OR CAST(`ProcessNumber` AS DECIMAL(19,4)) <= 0 THEN
    SET `ErrorMsg` = '加工次数必须大于0';
    LEAVE run;
  END IF;
  SET vN = CAST(`ProcessNumber` AS DECIMAL(19,4));
  SELECT p.`ProcessName` INTO vName FROM `g_goods_process` p WHERE p.`ProcessID` = `ProcessID`;
  SELECT COUNT(*) INTO vLines FROM `g_goods_processdetail` d WHERE d.`ProcessID` = `ProcessID`;
  IF vName IS NULL OR vLines = 0 THEN
    SET `ErrorMsg` = '加工模板不存在或没有货品';
    LEAVE run;
  END IF;
  SELECT GROUP_CONCAT(IFNULL(gs.`SpecBarcode`, d.`SpecID`) ORDER BY d.`ProcessDetailID` SEPARATOR ',') INTO vList
    FROM `g_goods_processdetail` d
    LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = d.`SpecID`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE d.`ProcessID` = `ProcessID` AND (gs.`SpecID` IS NULL OR gs.`bBlockUp` = 1 OR g.`bBlockUp` = 1);
  IF vList IS NOT NULL THEN
    SET `ErrorMsg` = CONCAT('货品[', vList, ']不存在或已停用，无法加工');
    LEAVE run;
  END IF;
  SELECT GROUP_CONCAT(gs.`SpecBarcode` ORDER BY d.`ProcessDetailID` SEPARATOR ',') INTO vList
    FROM `g_goods_processdetail` d
    JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = d.`SpecID`
    LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = d.`SpecID` AND ss.`WarehouseID` = `MaterialWarehouseID`
    WHERE d.`ProcessID` = `ProcessID` AND d.`bProduct` = 0 AND d.`Number` * vN > IFNULL(ss.`Stock`, 0);
  IF vList IS NOT NULL THEN
    SET `ErrorMsg` = CONCAT('原料[', vList, ']库存不足，无法加工');
    LEAVE run;
  END IF;
  IF IFNULL(`OtherFee`, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM `g_cfg_inoutaccountlist` a
                                               WHERE a.`AccountID` = `AccountID` AND a.`bBlockUp` = 0) THEN
    SET `ErrorMsg` = '支出账户不存在或已停用';
    LEAVE run;
  END IF;

  INSERT INTO `g_goods_processlog` (`ProcessName`, `OtherFee`, `ProcessNum`, `OperatorID`, `ProcessTime`, `Status`,
                                    `CancelOperatorID`, `CancelTime`, `Remark`)
    VALUES (vName, IFNULL(`OtherFee`, 0), vN, `OperatorID`, NOW(), 1, 0, NULL, IFNULL(`Remark`, ''));
  SET vLog = LAST_INSERT_ID();
  INSERT INTO `g_goods_processlogdetail` (`ProcessLogID`, `SpecID`, `WarehouseID`, `bProduct`, `Number`)
    SELECT vLog, d.`SpecID`, IF(d.`bProduct` = 1, `ProductsWarehouseID`, `MaterialWarehouseID`), d.`bProduct`,
           d.`Number` * vN
    FROM `g_goods_processdetail` d WHERE d.`ProcessID` = `ProcessID` ORDER BY d.`ProcessDetailID`;

  IF EXISTS (SELECT 1 FROM `g_goods_processdetail` d WHERE d.`ProcessID` = `ProcessID` AND d.`bProduct` = 0) THEN
    INSERT INTO `g_stock_stockout` (`StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`,
                                    `OperationType`, `BillID`, `ProcessLogID`, `bUseSN`, `CreateTime`, `CHKOperatorID`, `CHKTime`)
      VALUES (CONCAT('JGCK', LPAD(vLog, 8, '0')), `MaterialWarehouseID`, `OperatorID`, IFNULL(`Remark`, ''), 1,
              '加工出库', 5, vLog, vLog, 0, NOW(), `OperatorID`, NOW());
    SET vDoc = LAST_INSERT_ID();
    INSERT INTO `g_stock_stockoutdetail` (`StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`)
      SELECT vDoc, d.`SpecID`, SUM(d.`Number`) * vN, 0, '', 0
      FROM `g_goods_processdetail` d WHERE d.`ProcessID` = `ProcessID` AND d.`bProduct` = 0 GROUP BY d.`SpecID`;
    UPDATE `g_stock_spec` ss
      JOIN (SELECT d.`SpecID`, SUM(d.`Number`) AS `Number` FROM `g_goods_processdetail` d
            WHERE d.`ProcessID` = `ProcessID` AND d.`bProduct` = 0 GROUP BY d.`SpecID`) m ON m.`SpecID` = ss.`SpecID`
      SET ss.`Stock` = ss.`Stock` - m.`Number` * vN
      WHERE ss.`WarehouseID` = `MaterialWarehouseID`;
  END IF;

  IF EXISTS (SELECT 1 FROM `g_goods_processdetail` d WHERE d.`ProcessID` = `ProcessID` AND d.`bProduct` = 1) THEN
    INSERT INTO `g_stock_stockin` (`StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`,
                                   `TargetID`, `ProcessLogID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`,
                                   `CreateTime`, `ChkOperatorID`, `ChkTime`)
      VALUES (CONCAT('JGRK', LPAD(vLog, 8, '0')), `ProductsWarehouseID`, `OperatorID`, IFNULL(`Remark`, ''), 1, 0,
              IFNULL(`OtherFee`, 0), vLog, vLog, '加工入库', 4, 0, 0, NOW(), `OperatorID`, NOW());
    SET vDoc = LAST_INSERT_ID();
    INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`)
      SELECT vDoc, d.`SpecID`, SUM(d.`Number`) * vN, 0, '', 0
      FROM `g_goods_processdetail` d WHERE d.`ProcessID` = `ProcessID` AND d.`bProduct` = 1 GROUP BY d.`SpecID`;
    INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`)
      SELECT `ProductsWarehouseID`, d.`SpecID`, SUM(d.`Number`) * vN
      FROM `g_goods_processdetail` d WHERE d.`ProcessID` = `ProcessID` AND d.`bProduct` = 1 GROUP BY d.`SpecID`
      ON DUPLICATE KEY UPDATE `Stock` = `g_stock_spec`.`Stock` + VALUES(`Stock`);
  END IF;

  IF IFNULL(`OtherFee`, 0) <> 0 THEN
    UPDATE `g_cfg_inoutaccountlist` a SET a.`Balance` = a.`Balance` - `OtherFee` WHERE a.`AccountID` = `AccountID`;
  END IF;
  SET `Code` = 0;
END$$

-- Stand-in: the staged codes (every one a known code of that warehouse in state 1 or 5)
-- become a stock-out of the warehouse (one line per SKU), each code goes to state 6
-- (type 1, returned) or 7 (type 2, lost) with an io row of type 4 and a log line, and
-- the staging is emptied. Refuses an empty staging, a type other than 1 or 2 and a
-- staged code that does not qualify, changing nothing.
DROP PROCEDURE IF EXISTS `SP_OUTERSNCODE_BLSAVE`$$
CREATE PROCEDURE `SP_OUTERSNCODE_BLSAVE`(OUT `ErrorCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockoutID` INT, IN `WarehouseID` INT, IN `Type` INT, IN `OperatorID` INT)
BEGIN
  DECLARE vBad VARCHAR(255);
  DECLARE vNo VARCHAR(255);
  SET `ErrorCode` = 0, `ErrorMsg` = '', `StockoutID` = 0;
  CREATE TEMPORARY TABLE IF NOT EXISTS `tmp_outersncode_import` (`SnCode` VARCHAR(50) NULL DEFAULT '');
  SET vBad = (SELECT t.`SnCode` FROM `tmp_outersncode_import` t
    LEFT JOIN `g_cfg_sncode` c ON c.`SnCode` = t.`SnCode` AND c.`WarehouseID` = `WarehouseID` AND c.`CurStatus` IN (1, 5)
    WHERE c.`RecID` IS NULL LIMIT 1);
  IF NOT EXISTS (SELECT 1 FROM `tmp_outersncode_import`) THEN
    SET `ErrorCode` = 1, `ErrorMsg` = '没有要处理的SN码';
  ELSEIF `Type` NOT IN (1, 2) THEN
    SET `ErrorCode` = 2, `ErrorMsg` = '操作类型不正确';
  ELSEIF vBad IS NOT NULL THEN
    SET `ErrorCode` = 3, `ErrorMsg` = CONCAT('SN码', vBad, '不在该仓库或状态不正确');
  ELSE
    INSERT INTO `g_stock_stockout` (`StockoutNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `TheCause`,
                                    `OperationType`, `BillID`, `bUseSN`, `CreateTime`)
      VALUES ('', `WarehouseID`, `OperatorID`, '', 1, IF(`Type` = 1, '返厂', '丢失'), 7, 0, 1, NOW());
    SET `StockoutID` = LAST_INSERT_ID();
    SET vNo = CONCAT('FCDS', LPAD(`StockoutID`, 8, '0'));
    UPDATE `g_stock_stockout` s SET s.`StockoutNO` = vNo WHERE s.`StockoutID` = `StockoutID`;
    INSERT INTO `g_stock_stockoutdetail` (`StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`)
      SELECT `StockoutID`, c.`SpecID`, COUNT(*), 0, '', 0 FROM `tmp_outersncode_import` t
      JOIN `g_cfg_sncode` c ON c.`SnCode` = t.`SnCode` AND c.`WarehouseID` = `WarehouseID` GROUP BY c.`SpecID`;
    UPDATE `g_cfg_sncode` c JOIN (SELECT DISTINCT `SnCode` FROM `tmp_outersncode_import`) t ON t.`SnCode` = c.`SnCode`
      SET c.`CurStatus` = IF(`Type` = 1, 6, 7), c.`ModifyTime` = NOW() WHERE c.`WarehouseID` = `WarehouseID`;
    INSERT INTO `g_cfg_sncode_io` (`SnCode`, `Type`, `BillID`, `BillNO`, `CreateTime`)
      SELECT DISTINCT t.`SnCode`, 4, `StockoutID`, vNo, NOW() FROM `tmp_outersncode_import` t;
    INSERT INTO `g_cfg_sncode_log` (`SnCode`, `OperatorID`, `LogDetail`)
      SELECT DISTINCT t.`SnCode`, `OperatorID`, CONCAT(IF(`Type` = 1, '返厂', '丢失'), ',出库单', vNo)
      FROM `tmp_outersncode_import` t;
    DELETE FROM `tmp_outersncode_import`;
  END IF;
END$$

-- Stand-in: the codes of the comma-joined text (empty pieces skipped) join the
-- connection's staging (a session temporary table, so two users do not share it);
-- a code already staged is not staged twice. With `bOver` 1 it answers (ErrorMsg,
-- SnCode) for every staged code that is no warehouse SN code ("SN码不存在") or has
-- left stock (state 4, 6, 7, 8: "SN码已出库"); those stay staged, so the dialog lists
-- only known codes and its save refuses the rest.
DROP PROCEDURE IF EXISTS `SP_OUTERSNCODE_IMPORT`$$
CREATE PROCEDURE `SP_OUTERSNCODE_IMPORT`(IN `SnCodes` TEXT, IN `bOver` INT)
BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(`SnCodes`, '');
  DECLARE vCode VARCHAR(255);
  DECLARE vAt INT;
  CREATE TEMPORARY TABLE IF NOT EXISTS `tmp_outersncode_import` (`SnCode` VARCHAR(50) NULL DEFAULT '');
  WHILE vRest <> '' DO
    SET vAt = LOCATE(',', vRest);
    IF vAt = 0 THEN
      SET vCode = TRIM(vRest), vRest = '';
    ELSE
      SET vCode = TRIM(LEFT(vRest, vAt - 1)), vRest = SUBSTRING(vRest, vAt + 1);
    END IF;
    IF vCode <> '' AND NOT EXISTS (SELECT 1 FROM `tmp_outersncode_import` WHERE `SnCode` = vCode) THEN
      INSERT INTO `tmp_outersncode_import` (`SnCode`) VALUES (vCode);
    END IF;
  END WHILE;
  IF `bOver` = 1 THEN
    SELECT IF(c.`RecID` IS NULL, 'SN码不存在', 'SN码已出库') AS `ErrorMsg`, t.`SnCode`
      FROM `tmp_outersncode_import` t LEFT JOIN `g_cfg_sncode` c ON c.`SnCode` = t.`SnCode`
      WHERE c.`RecID` IS NULL OR c.`CurStatus` IN (4, 6, 7, 8) ORDER BY t.`SnCode`;
  END IF;
END$$

-- Stand-in: every class's and brand's `TreeIndex` written afresh from `FatherID`
-- ("0>", then each id from the top-level ancestor down, each followed by ">"), level by
-- level; a node whose father does not exist, or that lies in a cycle, keeps an empty path.
-- The reference also refreshes indexes the developer's server does not keep.
DROP PROCEDURE IF EXISTS `SP_REFRESH_CLASSBRAND_INDEX`$$
CREATE PROCEDURE `SP_REFRESH_CLASSBRAND_INDEX`()
BEGIN
  DECLARE vLevel INT DEFAULT 0;
  UPDATE g_goods_goodsclass SET TreeIndex = IF(FatherID = 0, CONCAT('0>', ClassID, '>'), '');
  UPDATE g_goods_goodsbrand SET TreeIndex = IF(FatherID = 0, CONCAT('0>', BrandID, '>'), '');
  WHILE vLevel < 64 DO
    UPDATE g_goods_goodsclass c JOIN g_goods_goodsclass f ON f.ClassID = c.FatherID
      SET c.TreeIndex = CONCAT(f.TreeIndex, c.ClassID, '>')
      WHERE c.FatherID <> 0 AND c.TreeIndex = '' AND f.TreeIndex <> '';
    UPDATE g_goods_goodsbrand c JOIN g_goods_goodsbrand f ON f.BrandID = c.FatherID
      SET c.TreeIndex = CONCAT(f.TreeIndex, c.BrandID, '>')
      WHERE c.FatherID <> 0 AND c.TreeIndex = '' AND f.TreeIndex <> '';
    SET vLevel = vLevel + 1;
  END WHILE;
END$$

-- Stand-in: the whole number of packs the members' stock allows in the listed
-- warehouses ("1,2"); kind 1 counts `Stock`, 2 `Stock` - `SndCount` - `OrderCount`.
-- 0 for a pack without members or when a member has no stock row there.
DROP FUNCTION IF EXISTS `FN_GET_FITGOODS_STOCK`$$
CREATE FUNCTION `FN_GET_FITGOODS_STOCK`(`pFitID` INT, `pWarehouseIDList` TEXT, `pKind` INT) RETURNS DECIMAL(19,4) READS SQL DATA
BEGIN
  DECLARE vMembers INT DEFAULT 0;
  DECLARE vMissing INT DEFAULT 0;
  DECLARE vPacks DECIMAL(19,4) DEFAULT 0;
  SELECT COUNT(*) INTO vMembers FROM `g_goods_fitdetail` fd WHERE fd.`FitID` = pFitID;
  IF vMembers = 0 THEN
    RETURN 0;
  END IF;
  SELECT COUNT(*) INTO vMissing FROM `g_goods_fitdetail` fd
    WHERE fd.`FitID` = pFitID AND NOT EXISTS (
      SELECT 1 FROM `g_stock_spec` ss
      WHERE ss.`SpecID` = fd.`SpecID` AND FIND_IN_SET(ss.`WarehouseID`, REPLACE(IFNULL(pWarehouseIDList, ''), ' ', '')) > 0);
  IF vMissing > 0 THEN
    RETURN 0;
  END IF;
  SELECT MIN(FLOOR(IFNULL(m.`Have`, 0) / IF(IFNULL(fd.`GoodsCount`, 0) <= 0, 1, fd.`GoodsCount`))) INTO vPacks
    FROM `g_goods_fitdetail` fd
    LEFT JOIN (
      SELECT ss.`SpecID`,
             SUM(IFNULL(ss.`Stock`, 0) - IF(pKind = 2, IFNULL(ss.`SndCount`, 0) + IFNULL(ss.`OrderCount`, 0), 0)) AS `Have`
      FROM `g_stock_spec` ss
      WHERE FIND_IN_SET(ss.`WarehouseID`, REPLACE(IFNULL(pWarehouseIDList, ''), ' ', '')) > 0
      GROUP BY ss.`SpecID`) m ON m.`SpecID` = fd.`SpecID`
    WHERE fd.`FitID` = pFitID;
  RETURN GREATEST(IFNULL(vPacks, 0), 0);
END$$

-- Stand-in for trying and testing the client (listed in server/procedures/README.md): the priced
-- SKU picker's search. `query` is a JSON object of conditions, never SQL text:
-- {"class": [ids], "brand": [ids], "provider": id (-1 none), "warehouse": id (0 all),
--  "type": keyword kind 1-7, "keyword": LIKE pattern (kind 2: the exact barcode)}.
-- Ids are read as integers and the keyword is bound, so nothing typed becomes code.
-- Pages by @sys_page_no (from 0) and @sys_page_size; with @sys_calc_rows = 1 the full
-- count goes to @sys_found_rows.
DROP PROCEDURE IF EXISTS `SP_GOODSSPEC_MULTIPLE_SELECT_FILTER`$$
CREATE PROCEDURE `SP_GOODSSPEC_MULTIPLE_SELECT_FILTER`(IN `query` TEXT)
BEGIN
  DECLARE vJoin TEXT DEFAULT '';
  DECLARE vWhere TEXT DEFAULT '';
  DECLARE vIds TEXT;
  DECLARE vProvider INT;
  DECLARE vWarehouse INT;
  DECLARE vType INT;
  DECLARE vPaged INT DEFAULT 0;
  IF `query` IS NULL OR JSON_VALID(`query`) = 0 OR JSON_TYPE(`query`) <> 'OBJECT' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '查询条件无效';
  END IF;
  SET vProvider = IFNULL(CAST(JSON_VALUE(`query`, '$.provider') AS SIGNED), -1);
  SET vWarehouse = IFNULL(CAST(JSON_VALUE(`query`, '$.warehouse') AS SIGNED), 0);
  SET vType = IFNULL(CAST(JSON_VALUE(`query`, '$.type') AS SIGNED), 0);
  SET @standin_pick_kw = IFNULL(JSON_VALUE(`query`, '$.keyword'), '');
  SELECT GROUP_CONCAT(jt.id) INTO vIds
    FROM JSON_TABLE(`query`, '$.class[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
  IF vIds IS NOT NULL THEN SET vWhere = CONCAT(vWhere, ' AND g.ClassID IN (', vIds, ')'); END IF;
  SET vIds = NULL;
  SELECT GROUP_CONCAT(jt.id) INTO vIds
    FROM JSON_TABLE(`query`, '$.brand[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
  IF vIds IS NOT NULL THEN SET vWhere = CONCAT(vWhere, ' AND g.BrandID IN (', vIds, ')'); END IF;
  IF vProvider <> -1 THEN
    SET vJoin = CONCAT(vJoin, ' JOIN g_goods_provider gp ON gp.SpecID = ss.SpecID AND gp.ProviderID = ', vProvider);
  END IF;
  IF vWarehouse > 0 THEN SET vWhere = CONCAT(vWhere, ' AND ss.WarehouseID = ', vWarehouse); END IF;
  IF @standin_pick_kw = '' THEN
    SET vType = 0;
  END IF;
  CASE vType
    WHEN 1 THEN SET vWhere = CONCAT(vWhere, ' AND g.GoodsName LIKE ?');
    WHEN 2 THEN
      SET vJoin = CONCAT(vJoin, ' JOIN g_goods_barcode gbar ON gbar.SpecID = gs.SpecID');
      SET vWhere = CONCAT(vWhere, ' AND gbar.Barcode = ?');
    WHEN 3 THEN SET vWhere = CONCAT(vWhere, ' AND gs.SpecBarcode LIKE ?');
    WHEN 4 THEN SET vWhere = CONCAT(vWhere, ' AND g.GoodsNO LIKE ?');
    WHEN 5 THEN SET vWhere = CONCAT(vWhere, ' AND gs.SpecName LIKE ?');
    WHEN 6 THEN SET vWhere = CONCAT(vWhere, ' AND gs.OuterCode LIKE ?');
    WHEN 7 THEN SET vWhere = CONCAT(vWhere, ' AND g.GoodsName2 LIKE ?');
    ELSE SET vType = 0;
  END CASE;
  SET vPaged = IFNULL(@sys_page_size, 0) > 0;
  SET @standin_pick_offset = GREATEST(IFNULL(@sys_page_no, 0), 0) * IFNULL(@sys_page_size, 0);
  SET @standin_pick_size = IFNULL(@sys_page_size, 0);
  SET @standin_pick_sql = CONCAT(
    'SELECT SQL_CALC_FOUND_ROWS gs.SpecID, gs.SpecBarcode AS SpecBarCode, g.GoodsNO, g.GoodsName, g.GoodsName2,',
    ' g.bMultiSpec, gs.SpecCode, gs.SpecName, g.GaugeCase, SUM(ss.Stock) AS stock, SUM(ss.OnwayCount) AS OnwayCount,',
    ' SUM(ss.OrderCount) AS OrderCount, SUM(ss.SndCount) AS SndCount, g.Remark AS GoodsRemark, gs.SpecRemark,',
    ' gs.OuterCode, gs.SpecWeight, CONCAT(IFNULL(gs.SpecLength, 0), ''*'', IFNULL(gs.SpecWidth, 0), ''*'',',
    ' IFNULL(gs.SpecHeight, 0)) AS Volume',
    ' FROM g_stock_spec ss JOIN g_goods_goodsspec gs ON gs.SpecID = ss.SpecID',
    ' JOIN g_goods_goodslist g ON g.GoodsID = gs.GoodsID',
    ' JOIN g_cfg_warehouselist w ON w.WarehouseID = ss.WarehouseID', vJoin,
    ' WHERE g.bFit = 0 AND g.bBlockUp = 0 AND gs.bBlockUp = 0 AND w.bBlockUp = 0', vWhere,
    ' GROUP BY gs.SpecID ORDER BY g.GoodsID, gs.SpecID', IF(vPaged, ' LIMIT ?, ?', ''));
  PREPARE standin_pick FROM @standin_pick_sql;
  IF vType > 0 AND vPaged THEN
    EXECUTE standin_pick USING @standin_pick_kw, @standin_pick_offset, @standin_pick_size;
  ELSEIF vType > 0 THEN
    EXECUTE standin_pick USING @standin_pick_kw;
  ELSEIF vPaged THEN
    EXECUTE standin_pick USING @standin_pick_offset, @standin_pick_size;
  ELSE
    EXECUTE standin_pick;
  END IF;
  DEALLOCATE PREPARE standin_pick;
  IF IFNULL(@sys_calc_rows, 0) = 1 THEN SET @sys_found_rows = FOUND_ROWS(); END IF;
END$$

-- New SN codes of a SKU: "<merchant code>-<batch>-<n>", the batch being the load's
-- second count and the numbering 1..count; nothing for an unknown SKU.
DROP PROCEDURE IF EXISTS `GOODS_SNCODE_NEW_BATCH`$$
CREATE PROCEDURE `GOODS_SNCODE_NEW_BATCH`(IN `SNCodeNum` INT, IN `SpecID` INT, IN `SNStatus` INT, IN `SNRemark` VARCHAR(1024))
BEGIN
  DECLARE vCode VARCHAR(255) DEFAULT NULL;
  DECLARE vBatch VARCHAR(32);
  DECLARE i INT DEFAULT 1;
  SELECT `SpecBarcode` INTO vCode FROM `g_goods_goodsspec` WHERE `g_goods_goodsspec`.`SpecID` = `SpecID`;
  SET vBatch = CONCAT(DATE_FORMAT(NOW(), '%Y%m%d%H%i%s'), LPAD(FLOOR(RAND() * 1000), 3, '0'));
  WHILE vCode IS NOT NULL AND i <= `SNCodeNum` DO
    INSERT INTO `g_goods_sncode` (`SpecID`, `SNcode`, `SNRemark`, `SNStatus`, `StockinBatchNO`)
      VALUES (`SpecID`, CONCAT(vCode, '-', vBatch, '-', LPAD(i, 4, '0')), IFNULL(`SNRemark`, ''), `SNStatus`, vBatch);
    SET i = i + 1;
  END WHILE;
END$$

DELIMITER ;
