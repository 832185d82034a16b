-- Procedures, functions and triggers of the stock area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: records the call in `dev_procedure_call_log`, then gives every match that
-- follows the rules (`bUseCustomerRule` 0) and is not bound by hand (`bUseCustomerBind` 0)
-- the covering rule with the largest `Priority` (ties: the lower `RecID`) and copies that
-- rule's settings into it; a match no rule covers gets `SynRuleID` 0 and an empty name and
-- keeps its settings. A rule covers the matches of existing goods in its shops ("0" or
-- empty: all), of its class and brand (0: all).
DROP PROCEDURE IF EXISTS `SP_CALC_STOCKSYN_RULE_ALL`$$
CREATE PROCEDURE `SP_CALC_STOCKSYN_RULE_ALL`()
BEGIN
  INSERT INTO dev_procedure_call_log (ProcName) VALUES ('SP_CALC_STOCKSYN_RULE_ALL');
  UPDATE `g_api_specmatch` m
    SET m.`SynRuleID` = IFNULL((
      SELECT r.`RecID` FROM `g_stock_synrule` r JOIN `g_goods_goodslist` g ON g.`GoodsID` = m.`GoodsID`
      WHERE (TRIM(IFNULL(r.`ShopID`, '')) IN ('', '0') OR FIND_IN_SET(m.`ShopID`, REPLACE(r.`ShopID`, ' ', '')) > 0)
        AND (IFNULL(r.`ClassID`, 0) <= 0 OR r.`ClassID` = g.`ClassID`)
        AND (IFNULL(r.`BrandID`, 0) <= 0 OR r.`BrandID` = g.`BrandID`)
      ORDER BY r.`Priority` DESC, r.`RecID` ASC LIMIT 1), 0)
    WHERE IFNULL(m.`bUseCustomerRule`, 0) = 0 AND IFNULL(m.`bUseCustomerBind`, 0) = 0;
  UPDATE `g_api_specmatch` m LEFT JOIN `g_stock_synrule` r ON r.`RecID` = m.`SynRuleID` AND m.`SynRuleID` > 0
    SET m.`SynRuleName` = IFNULL(r.`SynRuleName`, ''),
        m.`bAutoSyn` = IFNULL(r.`bAutoSyn`, m.`bAutoSyn`),
        m.`WarehouseIDList` = IFNULL(r.`WarehouseIDList`, m.`WarehouseIDList`),
        m.`SynModeID` = IFNULL(r.`SynModeID`, m.`SynModeID`),
        m.`SynPercent` = IFNULL(r.`SynPercent`, m.`SynPercent`),
        m.`MinSynStock` = IFNULL(r.`MinSynStock`, m.`MinSynStock`),
        m.`bSynEmpty` = IFNULL(r.`bSynEmpty`, m.`bSynEmpty`),
        m.`bAutoListing` = IFNULL(r.`bAutoListing`, m.`bAutoListing`),
        m.`SaveStock` = IFNULL(r.`SaveStock`, m.`SaveStock`)
    WHERE IFNULL(m.`bUseCustomerRule`, 0) = 0 AND IFNULL(m.`bUseCustomerBind`, 0) = 0;
END$$

-- Stand-in: the quick count of one SKU's positions staged in the session's
-- `tmp_fast_pd_entry_new`. Refused (1) for a warehouse that is missing or blocked, (2)
-- with nothing staged, (3) for a staged position the SKU does not hold in the warehouse;
-- a refusal writes nothing. Otherwise a posted sheet (`Status` 1, `Summary` = `Remark`)
-- with a line per staged row against the position's stock, the differences booked as a
-- checked count stock-in (kind 5) into the positions and the warehouse, `LastPdCount`
-- set. No commit of its own.
DROP PROCEDURE IF EXISTS `SP_FAST_PD_ENTRY_NEW`$$
CREATE PROCEDURE `SP_FAST_PD_ENTRY_NEW`(OUT `errcode` INT, OUT `errmsg` VARCHAR(1024), IN `OperatorID` INT, IN `WarehouseID` INT, IN `AccountID` INT, IN `Remark` VARCHAR(1024))
proc: BEGIN
  DECLARE vWarehouseID INT DEFAULT `WarehouseID`;
  DECLARE vOperatorID INT DEFAULT `OperatorID`;
  DECLARE vSummary VARCHAR(1024) DEFAULT IFNULL(`Remark`, '');
  DECLARE vRows INT DEFAULT 0;
  DECLARE vPdID INT DEFAULT 0;
  DECLARE vStockinID INT DEFAULT 0;
  SET `errcode` = 0, `errmsg` = '';
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_warehouselist` w WHERE w.`WarehouseID` = vWarehouseID AND IFNULL(w.`bBlockUp`, 0) = 0) THEN
    SET `errcode` = 1, `errmsg` = '仓库不存在或已停用';
    LEAVE proc;
  END IF;
  SELECT COUNT(*) INTO vRows FROM `tmp_fast_pd_entry_new`;
  IF vRows = 0 THEN
    SET `errcode` = 2, `errmsg` = '没有盘点数据';
    LEAVE proc;
  END IF;
  IF EXISTS (SELECT 1 FROM `tmp_fast_pd_entry_new` t LEFT JOIN `g_stock_positions` sp ON sp.`SpecID` = t.`SpecID`
             AND sp.`PositionsID` = t.`PositionsID` AND sp.`WarehouseID` = vWarehouseID WHERE sp.`RecID` IS NULL) THEN
    SET `errcode` = 3, `errmsg` = '盘点的货位不在该仓库中';
    LEAVE proc;
  END IF;
  INSERT INTO `g_stock_pd` (`PdNO`, `OperatorID`, `Status`, `Summary`, `WarehouseID`, `PdUid`, `CreateTime`, `PdTime`)
    VALUES (IFNULL(FN_GENERATE_SYS_NO('g_stock_pd', 'PdNO'), CONCAT('PD', DATE_FORMAT(NOW(), '%Y%m%d%H%i%s'))),
            vOperatorID, 1, vSummary, vWarehouseID, vOperatorID, NOW(), NOW());
  SET vPdID = LAST_INSERT_ID();
  INSERT INTO `g_stock_pddetail` (`PdID`, `SpecID`, `PositionsID`, `StockOld`, `StockPd`, `Remark`, `PriceCost`,
                                  `ExceedCount`, `ExceedMoney`)
    SELECT vPdID, t.`SpecID`, t.`PositionsID`, sp.`Stock`, t.`Stock`, IFNULL(t.`Remark`, ''), IFNULL(ss.`PriceCost`, 0),
           t.`Stock` - sp.`Stock`, (t.`Stock` - sp.`Stock`) * IFNULL(ss.`PriceCost`, 0)
    FROM `tmp_fast_pd_entry_new` t
    JOIN `g_stock_positions` sp ON sp.`SpecID` = t.`SpecID` AND sp.`PositionsID` = t.`PositionsID` AND sp.`WarehouseID` = vWarehouseID
    LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = t.`SpecID` AND ss.`WarehouseID` = vWarehouseID;
  INSERT INTO `g_stock_stockin` (`StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Remark`, `Status`,
                                 `OperationType`, `TargetID`, `CreateTime`, `ChkTime`)
    VALUES (CONCAT('RKPD', vPdID), vWarehouseID, vOperatorID, vOperatorID, '盘点入库', 1, 5, vPdID, NOW(), NOW());
  SET vStockinID = LAST_INSERT_ID();
  INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`)
    SELECT vStockinID, d.`SpecID`, d.`PositionsID`, SUM(d.`ExceedCount`), MAX(d.`PriceCost`), ''
    FROM `g_stock_pddetail` d WHERE d.`PdID` = vPdID AND d.`ExceedCount` <> 0 GROUP BY d.`SpecID`, d.`PositionsID`;
  UPDATE `g_stock_positions` p JOIN `g_stock_pddetail` d ON d.`SpecID` = p.`SpecID` AND d.`PositionsID` = p.`PositionsID`
    SET p.`Stock` = p.`Stock` + d.`ExceedCount`, p.`LastPdCount` = d.`StockPd`
    WHERE d.`PdID` = vPdID AND p.`WarehouseID` = vWarehouseID;
  INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`)
    SELECT vWarehouseID, d.`SpecID`, SUM(d.`ExceedCount`) FROM `g_stock_pddetail` d WHERE d.`PdID` = vPdID GROUP BY d.`SpecID`
    ON DUPLICATE KEY UPDATE `Stock` = `g_stock_spec`.`Stock` + VALUES(`Stock`);
END$$

-- Stand-in: stores one chunk of counts of an open sheet. `InfoStr` is a flat list of
-- RecID,PositionsID,StockPd,Remark per line; "-1" leaves a line at its book quantity,
-- which is the position's stock when the chunk is stored (a sheet made by the import
-- carries none of its own).
-- With `bLast` 1 the differences are booked as a checked count stock-in (kind 5) into
-- the positions and the warehouse, and the sheet is closed. Refused (1) for a sheet not
-- open, (2) for a malformed list or count. It does not commit: the caller's transaction
-- decides.
DROP PROCEDURE IF EXISTS `SP_PD_ENTRY`$$
CREATE PROCEDURE `SP_PD_ENTRY`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `pPdID` INT, IN `InfoStr` TEXT, IN `bLast` INT, IN `AccountID` INT, IN `CallNum` INT)
proc: BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vWarehouseID INT DEFAULT 0;
  DECLARE vRest TEXT;
  DECLARE vRecID VARCHAR(32);
  DECLARE vCount VARCHAR(64);
  DECLARE vRemark VARCHAR(255);
  DECLARE vParts INT DEFAULT 0;
  DECLARE vStockinID INT DEFAULT 0;
  SET `ResultCode` = 0, `ErrorMsg` = '';
  SELECT `Status`, `WarehouseID` INTO vStatus, vWarehouseID FROM `g_stock_pd` WHERE `PdID` = pPdID FOR UPDATE;
  IF IFNULL(vStatus, -99) <> 0 THEN
    SET `ResultCode` = 1, `ErrorMsg` = '盘点单不存在或不是未盘点状态';
    LEAVE proc;
  END IF;
  SET vRest = IFNULL(`InfoStr`, '');
  IF vRest <> '' THEN
    SET vParts = LENGTH(vRest) - LENGTH(REPLACE(vRest, ',', '')) + 1;
    IF vParts % 4 <> 0 THEN
      SET `ResultCode` = 2, `ErrorMsg` = '盘点数据格式不正确';
      LEAVE proc;
    END IF;
  END IF;
  WHILE vRest <> '' DO
    SET vRecID = SUBSTRING_INDEX(vRest, ',', 1);
    SET vCount = SUBSTRING_INDEX(SUBSTRING_INDEX(vRest, ',', 3), ',', -1);
    SET vRemark = TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(vRest, ',', 4), ',', -1));
    SET vRest = IF(vParts > 4, SUBSTRING(vRest, CHAR_LENGTH(SUBSTRING_INDEX(vRest, ',', 4)) + 2), '');
    SET vParts = vParts - 4;
    IF vRecID NOT REGEXP '^[0-9]+$' OR (vCount <> '-1' AND vCount NOT REGEXP '^([0-9]+[.]?[0-9]*|[.][0-9]+)$') THEN
      SET `ResultCode` = 2, `ErrorMsg` = CONCAT('盘点数量不合法:', vCount);
      LEAVE proc;
    END IF;
    UPDATE `g_stock_pddetail` d
      LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = d.`SpecID` AND ss.`WarehouseID` = vWarehouseID
      LEFT JOIN `g_stock_positions` sp ON sp.`SpecID` = d.`SpecID` AND sp.`PositionsID` = d.`PositionsID`
        AND sp.`WarehouseID` = vWarehouseID
      SET d.`StockOld` = IFNULL(sp.`Stock`, 0),
          d.`StockPd` = IF(vCount = '-1', IFNULL(sp.`Stock`, 0), CAST(vCount AS DECIMAL(19,4))),
          d.`ExceedCount` = IF(vCount = '-1', 0, CAST(vCount AS DECIMAL(19,4)) - IFNULL(sp.`Stock`, 0)),
          d.`PriceCost` = IFNULL(ss.`PriceCost`, d.`PriceCost`),
          d.`ExceedMoney` = IF(vCount = '-1', 0, CAST(vCount AS DECIMAL(19,4)) - IFNULL(sp.`Stock`, 0)) * IFNULL(ss.`PriceCost`, d.`PriceCost`),
          d.`Remark` = vRemark
      WHERE d.`RecID` = CAST(vRecID AS UNSIGNED) AND d.`PdID` = pPdID;
  END WHILE;
  IF `bLast` = 1 THEN
    INSERT INTO `g_stock_stockin` (`StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Remark`, `Status`,
                                   `OperationType`, `TargetID`, `CreateTime`, `ChkTime`)
      VALUES (CONCAT('RKPD', pPdID), vWarehouseID, `OperatorID`, `OperatorID`, '盘点入库', 1, 5, pPdID, NOW(), NOW());
    SET vStockinID = LAST_INSERT_ID();
    INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`)
      SELECT vStockinID, d.`SpecID`, d.`PositionsID`, SUM(d.`ExceedCount`), MAX(d.`PriceCost`), ''
      FROM `g_stock_pddetail` d WHERE d.`PdID` = pPdID AND d.`ExceedCount` <> 0 GROUP BY d.`SpecID`, d.`PositionsID`;
    INSERT INTO `g_stock_positions` (`PositionsID`, `SpecID`, `WarehouseID`, `Stock`)
      SELECT d.`PositionsID`, d.`SpecID`, vWarehouseID, d.`GoodsCount` FROM `g_stock_stockindetail` d
      WHERE d.`StockinID` = vStockinID
      ON DUPLICATE KEY UPDATE `Stock` = `g_stock_positions`.`Stock` + VALUES(`Stock`);
    INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`)
      SELECT vWarehouseID, d.`SpecID`, SUM(d.`GoodsCount`) FROM `g_stock_stockindetail` d
      WHERE d.`StockinID` = vStockinID GROUP BY d.`SpecID`
      ON DUPLICATE KEY UPDATE `Stock` = `g_stock_spec`.`Stock` + VALUES(`Stock`);
    UPDATE `g_stock_positions` p JOIN `g_stock_pddetail` d ON d.`SpecID` = p.`SpecID` AND d.`PositionsID` = p.`PositionsID`
      SET p.`LastPdCount` = d.`StockPd` WHERE d.`PdID` = pPdID;
    UPDATE `g_stock_pd` SET `Status` = 1, `PdTime` = NOW(), `PdUid` = `OperatorID` WHERE `PdID` = pPdID;
  END IF;
END$$

-- Stand-in. A NULL `SpecIDS` takes every SKU of the warehouse (the warehouse shelving).
DROP PROCEDURE IF EXISTS `SP_POSITIONS_TRANSFER_CHECKED`$$
CREATE PROCEDURE `SP_POSITIONS_TRANSFER_CHECKED`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `SpecIDS` TEXT, IN `WarehouseID` INT, IN `OperatorID` INT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    DROP TEMPORARY TABLE IF EXISTS `tmp_standin_shelve`;
    SET `Code` = 1;
    SET `ErrorMsg` = '上架失败';
  END;
  START TRANSACTION;
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_shelve`;
  -- Only SKUs with a default position that has a row of its own can be shelved.
  CREATE TEMPORARY TABLE `tmp_standin_shelve` AS
    SELECT t.`SpecID`, t.`Stock` AS `Cnt`, ss.`PositionsID`,
           TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM CAST(t.`Stock` AS CHAR))) AS `CntText`
      FROM `g_stock_positions` t
      JOIN `g_stock_spec` ss ON ss.`SpecID` = t.`SpecID` AND ss.`WarehouseID` = t.`WarehouseID`
      JOIN `g_stock_positions` d ON d.`SpecID` = t.`SpecID` AND d.`WarehouseID` = t.`WarehouseID` AND d.`PositionsID` = ss.`PositionsID`
     WHERE t.`WarehouseID` = `WarehouseID` AND t.`PositionsID` = -`WarehouseID` AND t.`Stock` > 0 AND ss.`PositionsID` > 0
       AND (`SpecIDS` IS NULL OR FIND_IN_SET(t.`SpecID`, `SpecIDS`) > 0);
  UPDATE `g_stock_positions` p JOIN `tmp_standin_shelve` x ON x.`SpecID` = p.`SpecID` AND x.`PositionsID` = p.`PositionsID`
    SET p.`Stock` = p.`Stock` + x.`Cnt` WHERE p.`WarehouseID` = `WarehouseID`;
  UPDATE `g_stock_positions` p JOIN `tmp_standin_shelve` x ON x.`SpecID` = p.`SpecID`
    SET p.`Stock` = p.`Stock` - x.`Cnt` WHERE p.`WarehouseID` = `WarehouseID` AND p.`PositionsID` = -`WarehouseID`;
  INSERT INTO `g_stock_operpositionslog` (`SpecID`, `OperatorID`, `OperateDetail`, `WarehouseID`)
    SELECT x.`SpecID`, `OperatorID`, CONCAT('修改货位信息：货位[', IFNULL(pl.`PositionsName`, ''), '],库存增加[', x.`CntText`,
           '],暂存货位上减少[', x.`CntText`, ']'), `WarehouseID`
      FROM `tmp_standin_shelve` x LEFT JOIN `g_cfg_positionslist` pl ON pl.`PositionsID` = x.`PositionsID`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_shelve`;
  COMMIT;
  SET `Code` = 0;
  SET `ErrorMsg` = '';
END$$

-- Stand-in.
DROP PROCEDURE IF EXISTS `SP_POSITIONS_TRANSFER_BAT`$$
CREATE PROCEDURE `SP_POSITIONS_TRANSFER_BAT`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `WarehouseID` INT, IN `OperatorID` INT)
BEGIN
  CALL `SP_POSITIONS_TRANSFER_CHECKED`(`Code`, `ErrorMsg`, NULL, `WarehouseID`, `OperatorID`);
END$$

-- Stand-in: records the call with its arguments in `dev_procedure_call_log`.
DROP PROCEDURE IF EXISTS `SP_REFRESH_STOCK_SYNCRULE`$$
CREATE PROCEDURE `SP_REFRESH_STOCK_SYNCRULE`(IN `p1` INT, IN `GoodsID` INT)
BEGIN
  INSERT INTO dev_procedure_call_log (ProcName)
    VALUES (CONCAT('SP_REFRESH_STOCK_SYNCRULE(', IFNULL(`p1`, 'NULL'), ',', IFNULL(`GoodsID`, 'NULL'), ')'));
END$$

-- Stand-in: the counted rows the stocktaking import wrote, for warehouse p2. A barcode is
-- looked up in `g_goods_barcode`, then as a SKU's own barcode; the position by name among
-- the warehouse's shelves (its temporary position, of a negative id, as -WarehouseID).
-- Refused rows (unknown barcode, combination pack, unknown position, the same SKU and
-- position again) come back as the result set; the others are left, with the file's
-- 系统库存 when it is a figure and the position's stock otherwise, in the session's
-- `temp_import_stockpd_target`. The import table is the session's copy: read once.
DROP PROCEDURE IF EXISTS `SP_STOCKPD_IMPORT_BY_BARCODE`$$
CREATE PROCEDURE `SP_STOCKPD_IMPORT_BY_BARCODE`(IN `OperatorID` INT, IN `p2` VARCHAR(1024))
BEGIN
  DECLARE vWarehouseID INT DEFAULT CAST(`p2` AS SIGNED);
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_stockpd_row`;
  CREATE TEMPORARY TABLE `tmp_import_stockpd_row` (
    `RowNo` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `Barcode` VARCHAR(255), `PositionsName` VARCHAR(255),
    `StockPd` VARCHAR(255), `Stock` VARCHAR(255), `Remark` VARCHAR(255), `SpecID` INT NULL, `PositionsID` INT NULL,
    `ErrorMsg` VARCHAR(1024) NULL);
  INSERT INTO `tmp_import_stockpd_row` (`Barcode`, `PositionsName`, `StockPd`, `Stock`, `Remark`)
    SELECT `Barcode`, `PositionsName`, `StockPd`, `Stock`, `Remark` FROM `g_temp_import_stockpd_goods_by_barcode`;
  UPDATE `tmp_import_stockpd_row` r SET r.`SpecID` = IFNULL(
    (SELECT b.`SpecID` FROM `g_goods_barcode` b WHERE b.`Barcode` = r.`Barcode` ORDER BY b.`RecID` LIMIT 1),
    (SELECT gs.`SpecID` FROM `g_goods_goodsspec` gs WHERE gs.`Barcode` = r.`Barcode` AND r.`Barcode` <> '' ORDER BY gs.`SpecID` LIMIT 1));
  UPDATE `tmp_import_stockpd_row` r SET r.`PositionsID` = (
    SELECT IF(pl.`PositionsID` < 0, -vWarehouseID, pl.`PositionsID`) FROM `g_cfg_positionslist` pl
    JOIN `g_cfg_shelflist` sh ON sh.`ShelfID` = pl.`ShelfID`
    WHERE sh.`WarehouseID` = vWarehouseID AND pl.`PositionsName` = r.`PositionsName` ORDER BY pl.`PositionsID` LIMIT 1);
  UPDATE `tmp_import_stockpd_row` r SET r.`ErrorMsg` = '条码不存在' WHERE r.`SpecID` IS NULL;
  UPDATE `tmp_import_stockpd_row` r JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = r.`SpecID`
    JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    SET r.`ErrorMsg` = '组合装不能盘点' WHERE r.`ErrorMsg` IS NULL AND IFNULL(g.`bFit`, 0) = 1;
  UPDATE `tmp_import_stockpd_row` r SET r.`ErrorMsg` = CONCAT('未找到货位：', r.`PositionsName`)
    WHERE r.`ErrorMsg` IS NULL AND r.`PositionsID` IS NULL;
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_stockpd_first`;
  CREATE TEMPORARY TABLE `tmp_import_stockpd_first` (`RowNo` INT PRIMARY KEY);
  INSERT INTO `tmp_import_stockpd_first`
    SELECT MIN(r.`RowNo`) FROM `tmp_import_stockpd_row` r WHERE r.`ErrorMsg` IS NULL GROUP BY r.`SpecID`, r.`PositionsID`;
  UPDATE `tmp_import_stockpd_row` r LEFT JOIN `tmp_import_stockpd_first` f ON f.`RowNo` = r.`RowNo`
    SET r.`ErrorMsg` = CONCAT(r.`StockPd`, '--有重复单品记录') WHERE r.`ErrorMsg` IS NULL AND f.`RowNo` IS NULL;

  DROP TEMPORARY TABLE IF EXISTS `temp_import_stockpd_target`;
  CREATE TEMPORARY TABLE `temp_import_stockpd_target` (
    `RowNo` INT, `SpecID` INT, `PositionsID` INT, `SpecBarcode` VARCHAR(255), `Barcode` VARCHAR(255),
    `GoodsNO` VARCHAR(255), `GoodsName` VARCHAR(255), `SpecCode` VARCHAR(255), `SpecName` VARCHAR(255),
    `PositionsName` VARCHAR(255), `StockOld` DECIMAL(19,4), `StockPd` DECIMAL(19,4), `Remark` VARCHAR(255));
  INSERT INTO `temp_import_stockpd_target`
    SELECT r.`RowNo`, r.`SpecID`, r.`PositionsID`, gs.`SpecBarcode`, r.`Barcode`, g.`GoodsNO`, g.`GoodsName`,
      gs.`SpecCode`, gs.`SpecName`, r.`PositionsName`,
      IF(r.`Stock` REGEXP '^([0-9]+[.]?[0-9]*|[.][0-9]+)$', CAST(r.`Stock` AS DECIMAL(19,4)),
         IFNULL((SELECT sp.`Stock` FROM `g_stock_positions` sp WHERE sp.`SpecID` = r.`SpecID`
                 AND sp.`PositionsID` = r.`PositionsID` AND sp.`WarehouseID` = vWarehouseID LIMIT 1), 0)),
      CAST(r.`StockPd` AS DECIMAL(19,4)), r.`Remark`
    FROM `tmp_import_stockpd_row` r JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = r.`SpecID`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE r.`ErrorMsg` IS NULL ORDER BY r.`RowNo`;
  SELECT r.`Barcode`, IFNULL(gs.`SpecBarcode`, ' ') AS `SpecBarcode`, IFNULL(gs.`SpecName`, ' ') AS `SpecName`, r.`ErrorMsg`
    FROM `tmp_import_stockpd_row` r LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = r.`SpecID`
    WHERE r.`ErrorMsg` IS NOT NULL ORDER BY r.`RowNo`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_stockpd_first`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_stockpd_row`;
END$$

-- Stand-in: the session's ledger of the period from the stock change log. Opening
-- balance: the stock and cost after the last change before the start (or before the
-- first change of the period); closing: after the last change up to the end. The
-- movements are the period's changes summed by type. Show-all adds the stock rows
-- without any change as rows of their current stock. The query text's warehouseid
-- (when above 0) limits the warehouses.
DROP PROCEDURE IF EXISTS `SP_STOCK_HISTORY`$$
CREATE PROCEDURE `SP_STOCK_HISTORY`(OUT `STOCK_HISTORY_ResultCode` INT, OUT `STOCK_HISTORY_ErrorMsg` VARCHAR(1024), IN `StartTime` DATETIME, IN `EndTime` DATETIME, IN `bShowAll` INT, IN `tmp_query` TEXT)
proc: BEGIN
  DECLARE vWarehouse INT DEFAULT 0;
  SET `STOCK_HISTORY_ResultCode` = 0;
  SET `STOCK_HISTORY_ErrorMsg` = '';
  IF `StartTime` IS NULL OR `EndTime` IS NULL OR `StartTime` > `EndTime` THEN
    SET `STOCK_HISTORY_ResultCode` = 1;
    SET `STOCK_HISTORY_ErrorMsg` = '起止时间无效';
    LEAVE proc;
  END IF;
  SET vWarehouse = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`tmp_query`, 'warehouseid'), ''), '0') AS SIGNED);
  DROP TEMPORARY TABLE IF EXISTS `tmp_stock_hislist`;
  CREATE TEMPORARY TABLE `tmp_stock_hislist` (
    `RecID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    `SpecID` INT NOT NULL DEFAULT 0,
    `WarehouseID` INT NOT NULL DEFAULT 0,
    `BeginStock` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `BeginCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `BeginCostTotal` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `EndStock` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `EndCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `EndCostTotal` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `StockoutCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `StockoutCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `StockoutMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `StockinCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `StockinMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ManualStockoutCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ManualStockoutCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ManualStockoutMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `SellCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `SellCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `SellMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `TransferOutCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `TransferOutCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `TransferOutMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PurchaseBackCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PurchaseBackCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PurchaseBackMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ProcessOutCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ProcessOutCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ProcessOutMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PushOutCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PushOutCost` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PushOutMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ManualinCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ManualinMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PurchaseinCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PurchaseinMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `TransferInCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `TransferInMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `SalesBackCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `SalesBackMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ProcessInCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `ProcessInMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PdInCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PdInMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PushInCount` DECIMAL(19,4) NOT NULL DEFAULT 0,
    `PushInMoney` DECIMAL(19,4) NOT NULL DEFAULT 0,
    UNIQUE KEY `UK_Spec_Warehouse` (`SpecID`, `WarehouseID`)
  );
  -- One row per SKU and warehouse with a change up to the end.
  INSERT INTO `tmp_stock_hislist` (`SpecID`, `WarehouseID`)
    SELECT `SpecID`, `WarehouseID` FROM `g_stock_chglog`
    WHERE `CreateTime` <= `EndTime` AND (vWarehouse <= 0 OR `WarehouseID` = vWarehouse)
    GROUP BY `SpecID`, `WarehouseID` ORDER BY `SpecID`, `WarehouseID`;
  UPDATE `tmp_stock_hislist` h SET
    h.`BeginStock` = IFNULL((SELECT l.`CurStock` FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`CreateTime` < `StartTime` ORDER BY l.`CreateTime` DESC, l.`RecID` DESC LIMIT 1),
                     IFNULL((SELECT l.`CurStock` - l.`InCount` + l.`OutCount` FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`CreateTime` >= `StartTime` ORDER BY l.`CreateTime`, l.`RecID` LIMIT 1), 0)),
    h.`BeginCost` = IFNULL((SELECT l.`CurCost` FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`CreateTime` < `StartTime` ORDER BY l.`CreateTime` DESC, l.`RecID` DESC LIMIT 1),
                    IFNULL((SELECT l.`CurCost` FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`CreateTime` >= `StartTime` ORDER BY l.`CreateTime`, l.`RecID` LIMIT 1), 0)),
    h.`EndStock` = IFNULL((SELECT l.`CurStock` FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`CreateTime` <= `EndTime` ORDER BY l.`CreateTime` DESC, l.`RecID` DESC LIMIT 1), 0),
    h.`EndCost` = IFNULL((SELECT l.`CurCost` FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`CreateTime` <= `EndTime` ORDER BY l.`CreateTime` DESC, l.`RecID` DESC LIMIT 1), 0);
  UPDATE `tmp_stock_hislist` h JOIN (
    SELECT l.`SpecID`, l.`WarehouseID`, SUM(l.`OutCount`) AS o1, SUM(l.`OutCount`*l.`CurCost`) AS o2, SUM(l.`OutCount`*l.`OutPrice`) AS o3,
           SUM(l.`InCount`) AS i1, SUM(l.`InCount`*l.`InPrice`) AS i2
    FROM `g_stock_chglog` l WHERE l.`CreateTime` BETWEEN `StartTime` AND `EndTime` GROUP BY l.`SpecID`, l.`WarehouseID`) m
    ON m.`SpecID` = h.`SpecID` AND m.`WarehouseID` = h.`WarehouseID`
  SET h.`StockoutCount` = m.o1, h.`StockoutCost` = m.o2, h.`StockoutMoney` = m.o3, h.`StockinCount` = m.i1, h.`StockinMoney` = m.i2;
  UPDATE `tmp_stock_hislist` h SET
    h.`ManualStockoutCount` = (SELECT IFNULL(SUM(l.`OutCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 0 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ManualStockoutCost` = (SELECT IFNULL(SUM(l.`OutCount`*l.`CurCost`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 0 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ManualStockoutMoney` = (SELECT IFNULL(SUM(l.`OutCount`*l.`OutPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 0 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`SellCount` = (SELECT IFNULL(SUM(l.`OutCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 1 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`SellCost` = (SELECT IFNULL(SUM(l.`OutCount`*l.`CurCost`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 1 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`SellMoney` = (SELECT IFNULL(SUM(l.`OutCount`*l.`OutPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 1 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`TransferOutCount` = (SELECT IFNULL(SUM(l.`OutCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 2 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`TransferOutCost` = (SELECT IFNULL(SUM(l.`OutCount`*l.`CurCost`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 2 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`TransferOutMoney` = (SELECT IFNULL(SUM(l.`OutCount`*l.`OutPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 2 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PurchaseBackCount` = (SELECT IFNULL(SUM(l.`OutCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 4 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PurchaseBackCost` = (SELECT IFNULL(SUM(l.`OutCount`*l.`CurCost`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 4 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PurchaseBackMoney` = (SELECT IFNULL(SUM(l.`OutCount`*l.`OutPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 4 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ProcessOutCount` = (SELECT IFNULL(SUM(l.`OutCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 5 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ProcessOutCost` = (SELECT IFNULL(SUM(l.`OutCount`*l.`CurCost`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 5 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ProcessOutMoney` = (SELECT IFNULL(SUM(l.`OutCount`*l.`OutPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 5 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PushOutCount` = (SELECT IFNULL(SUM(l.`OutCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 6 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PushOutCost` = (SELECT IFNULL(SUM(l.`OutCount`*l.`CurCost`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 6 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PushOutMoney` = (SELECT IFNULL(SUM(l.`OutCount`*l.`OutPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`OutType` = 6 AND l.`OutCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ManualinCount` = (SELECT IFNULL(SUM(l.`InCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 0 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ManualinMoney` = (SELECT IFNULL(SUM(l.`InCount`*l.`InPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 0 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PurchaseinCount` = (SELECT IFNULL(SUM(l.`InCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 1 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PurchaseinMoney` = (SELECT IFNULL(SUM(l.`InCount`*l.`InPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 1 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`TransferInCount` = (SELECT IFNULL(SUM(l.`InCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 2 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`TransferInMoney` = (SELECT IFNULL(SUM(l.`InCount`*l.`InPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 2 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`SalesBackCount` = (SELECT IFNULL(SUM(l.`InCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 3 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`SalesBackMoney` = (SELECT IFNULL(SUM(l.`InCount`*l.`InPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 3 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ProcessInCount` = (SELECT IFNULL(SUM(l.`InCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 4 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`ProcessInMoney` = (SELECT IFNULL(SUM(l.`InCount`*l.`InPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 4 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PdInCount` = (SELECT IFNULL(SUM(l.`InCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 5 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PdInMoney` = (SELECT IFNULL(SUM(l.`InCount`*l.`InPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 5 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PushInCount` = (SELECT IFNULL(SUM(l.`InCount`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 6 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`),
    h.`PushInMoney` = (SELECT IFNULL(SUM(l.`InCount`*l.`InPrice`),0) FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`InType` = 6 AND l.`InCount` <> 0 AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`);
  -- Without show-all, a SKU that did not change in the period is left out.
  IF IFNULL(`bShowAll`, 0) = 0 THEN
    DELETE h FROM `tmp_stock_hislist` h WHERE NOT EXISTS (SELECT 1 FROM `g_stock_chglog` l WHERE l.`SpecID` = h.`SpecID` AND l.`WarehouseID` = h.`WarehouseID` AND l.`CreateTime` BETWEEN `StartTime` AND `EndTime`);
  ELSE
    INSERT IGNORE INTO `tmp_stock_hislist` (`SpecID`, `WarehouseID`, `BeginStock`, `BeginCost`, `EndStock`, `EndCost`)
      SELECT ss.`SpecID`, ss.`WarehouseID`, ss.`Stock`, ss.`PriceCost`, ss.`Stock`, ss.`PriceCost` FROM `g_stock_spec` ss
      WHERE (vWarehouse <= 0 OR ss.`WarehouseID` = vWarehouse) ORDER BY ss.`SpecID`, ss.`WarehouseID`;
  END IF;
  UPDATE `tmp_stock_hislist` SET `BeginCostTotal` = `BeginStock` * `BeginCost`, `EndCostTotal` = `EndStock` * `EndCost`;
END$$

-- Stand-in: a stock lock strategy is in force (bLock 1) exactly while it is enabled and
-- StartTime <= now < EndTime; every other strategy gets 0.
DROP PROCEDURE IF EXISTS `SP_STOCK_LOCK_CHECKLOCK`$$
CREATE PROCEDURE `SP_STOCK_LOCK_CHECKLOCK`()
BEGIN
  UPDATE `g_stock_lock`
    SET `bLock` = IF(IFNULL(`bBlockUp`, 0) = 0 AND `StartTime` <= NOW() AND NOW() < `EndTime`, 1, 0);
END$$

-- Stand-in: approves a transfer awaiting its approval (0 -> 1) and answers its number;
-- refuses another status or an order without lines.
DROP PROCEDURE IF EXISTS `SP_TRANSFER_CHECK`$$
CREATE PROCEDURE `SP_TRANSFER_CHECK`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `TransferNO` VARCHAR(1024), IN `OperatorID` INT, IN `TransferID` INT)
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vNo VARCHAR(1024) DEFAULT '';
  SELECT t.`Status`, IFNULL(t.`TransferNO`, '') INTO vStatus, vNo FROM `g_stock_transfer` t
    WHERE t.`TransferID` = `TransferID` FOR UPDATE;
  SET `TransferNO` = vNo;
  IF vStatus IS NULL THEN
    SET `Code` = 1, `ErrorMsg` = '调拨单不存在';
  ELSEIF vStatus <> 0 THEN
    SET `Code` = 2, `ErrorMsg` = '调拨单不是待审核状态';
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_stock_transferdetail` d WHERE d.`TransferID` = `TransferID`) THEN
    SET `Code` = 3, `ErrorMsg` = '调拨单没有货品';
  ELSE
    UPDATE `g_stock_transfer` SET `Status` = 1 WHERE `g_stock_transfer`.`TransferID` = `TransferID`;
    SET `Code` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Stand-in: writes off the checked transfer stock-ins (type 2) of a finished transfer:
-- their goods leave the target warehouse's stock and positions and are in transit
-- again, the lines have nothing received, and the order awaits its stock-in (2).
-- Refused when the order is not finished or a SKU's stock would go below zero.
DROP PROCEDURE IF EXISTS `SP_TRANSFER_WRITEOFF_STOCKINORDERS`$$
CREATE PROCEDURE `SP_TRANSFER_WRITEOFF_STOCKINORDERS`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `TransferID` INT)
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vShortSpec INT DEFAULT NULL;
  SELECT t.`Status` INTO vStatus FROM `g_stock_transfer` t WHERE t.`TransferID` = `TransferID` FOR UPDATE;
  SELECT x.`SpecID` INTO vShortSpec FROM (
      SELECT si.`WarehouseID`, d.`SpecID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockin` si
      JOIN `g_stock_stockindetail` d ON d.`StockinID` = si.`StockinID`
      WHERE si.`TargetID` = `TransferID` AND si.`OperationType` = 2 AND si.`Status` = 1
      GROUP BY si.`WarehouseID`, d.`SpecID`) x
    LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = x.`SpecID` AND ss.`WarehouseID` = x.`WarehouseID`
    WHERE IFNULL(ss.`Stock`, 0) - x.`Cnt` < 0 ORDER BY x.`SpecID` LIMIT 1;
  IF IFNULL(vStatus, -99) <> 3 THEN
    SET `ResultCode` = 1, `ErrorMsg` = '调拨单不是已完成状态';
  ELSEIF vShortSpec IS NOT NULL THEN
    SET `ResultCode` = 2, `ErrorMsg` = CONCAT('库存不足，不能撤销入库，单品ID：', vShortSpec);
  ELSE
    UPDATE `g_stock_spec` ss JOIN (
        SELECT si.`WarehouseID`, d.`SpecID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockin` si
        JOIN `g_stock_stockindetail` d ON d.`StockinID` = si.`StockinID`
        WHERE si.`TargetID` = `TransferID` AND si.`OperationType` = 2 AND si.`Status` = 1
        GROUP BY si.`WarehouseID`, d.`SpecID`) x ON x.`SpecID` = ss.`SpecID` AND x.`WarehouseID` = ss.`WarehouseID`
      SET ss.`Stock` = ss.`Stock` - x.`Cnt`, ss.`TransferCount` = ss.`TransferCount` + x.`Cnt`;
    UPDATE `g_stock_positions` sp JOIN (
        SELECT si.`WarehouseID`, d.`SpecID`, d.`PositionsID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockin` si
        JOIN `g_stock_stockindetail` d ON d.`StockinID` = si.`StockinID`
        WHERE si.`TargetID` = `TransferID` AND si.`OperationType` = 2 AND si.`Status` = 1
        GROUP BY si.`WarehouseID`, d.`SpecID`, d.`PositionsID`) x
        ON x.`SpecID` = sp.`SpecID` AND x.`PositionsID` = sp.`PositionsID` AND x.`WarehouseID` = sp.`WarehouseID`
      SET sp.`Stock` = sp.`Stock` - x.`Cnt`;
    INSERT INTO `g_stockin_log` (`StockID`, `Content`, `OperatorID`)
      SELECT si.`StockinID`, '调拨单撤销入库', `OperatorID` FROM `g_stock_stockin` si
      WHERE si.`TargetID` = `TransferID` AND si.`OperationType` = 2 AND si.`Status` = 1;
    UPDATE `g_stock_stockin` si SET si.`Status` = -1, si.`bWriteOff` = 1, si.`WriteOffID` = `OperatorID`
      WHERE si.`TargetID` = `TransferID` AND si.`OperationType` = 2 AND si.`Status` = 1;
    UPDATE `g_stock_transferdetail` d SET d.`TransferinCount` = 0 WHERE d.`TransferID` = `TransferID`;
    UPDATE `g_stock_transfer` t SET t.`Status` = 2 WHERE t.`TransferID` = `TransferID`;
    INSERT INTO `g_stock_transferlog` (`TransferID`, `Content`, `OperatorID`) VALUES (`TransferID`, '撤销入库', `OperatorID`);
    SET `ResultCode` = 0, `ErrorMsg` = '';
  END IF;
END$$

-- Books the lines of a stock-in awaiting its check into the SKU's stock and its
-- positions, and marks the document checked.
DROP PROCEDURE IF EXISTS `SP_STOCKIN_CHECK`$$
CREATE PROCEDURE `SP_STOCKIN_CHECK`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockinNO` VARCHAR(1024), IN `OperatorID` INT, IN `pStockinID` INT)
BEGIN
  DECLARE vWarehouseID INT DEFAULT NULL;
  SET `Code` = 0, `ErrorMsg` = '', `StockinNO` = '';
  SELECT s.`WarehouseID`, s.`StockinNO` INTO vWarehouseID, `StockinNO` FROM `g_stock_stockin` s
    WHERE s.`StockinID` = pStockinID AND s.`Status` = 0;
  IF vWarehouseID IS NULL THEN
    SET `Code` = 1, `ErrorMsg` = '入库单不存在或不是待审核状态';
  ELSE
    INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`, `PositionsID`)
      SELECT vWarehouseID, d.`SpecID`, SUM(d.`GoodsCount`), MIN(d.`PositionsID`) FROM `g_stock_stockindetail` d
      WHERE d.`StockinID` = pStockinID GROUP BY d.`SpecID`
      ON DUPLICATE KEY UPDATE `Stock` = `g_stock_spec`.`Stock` + VALUES(`Stock`);
    INSERT INTO `g_stock_positions` (`PositionsID`, `SpecID`, `WarehouseID`, `Stock`)
      SELECT d.`PositionsID`, d.`SpecID`, vWarehouseID, SUM(d.`GoodsCount`) FROM `g_stock_stockindetail` d
      WHERE d.`StockinID` = pStockinID GROUP BY d.`PositionsID`, d.`SpecID`
      ON DUPLICATE KEY UPDATE `Stock` = `g_stock_positions`.`Stock` + VALUES(`Stock`);
    UPDATE `g_stock_stockin` SET `Status` = 1, `ChkOperatorID` = `OperatorID`, `ChkTime` = NOW()
      WHERE `StockinID` = pStockinID;
  END IF;
END$$

-- Takes the lines of a stock-out awaiting its check from the SKU's stock and its
-- positions; refused when goods that may not go negative would.
DROP PROCEDURE IF EXISTS `SP_STOCKOUT_CHECK`$$
CREATE PROCEDURE `SP_STOCKOUT_CHECK`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockinNO` VARCHAR(1024), IN `OperatorID` INT, IN `pStockoutID` INT, IN `p6` INT)
BEGIN
  DECLARE vWarehouseID INT DEFAULT NULL;
  DECLARE vShortSpec INT DEFAULT NULL;
  SET `Code` = 0, `ErrorMsg` = '', `StockinNO` = '';
  SELECT `WarehouseID` INTO vWarehouseID FROM `g_stock_stockout` WHERE `StockoutID` = pStockoutID AND `Status` = 0;
  IF vWarehouseID IS NULL THEN
    SET `Code` = 1, `ErrorMsg` = '出库单不存在或不是待审核状态';
  ELSE
    SELECT t.`SpecID` INTO vShortSpec FROM (
        SELECT d.`SpecID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockoutdetail` d
        WHERE d.`StockoutID` = pStockoutID GROUP BY d.`SpecID`) t
      LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = t.`SpecID` AND ss.`WarehouseID` = vWarehouseID
      LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = t.`SpecID`
      LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
      WHERE IFNULL(g.`bNegativeStock`, 0) = 0 AND IFNULL(ss.`Stock`, 0) - t.`Cnt` < 0
      ORDER BY t.`SpecID` LIMIT 1;
    IF vShortSpec IS NOT NULL THEN
      SET `Code` = 2, `ErrorMsg` = CONCAT('库存不足，不能出库，单品ID：', vShortSpec);
    ELSE
      INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`)
        SELECT vWarehouseID, d.`SpecID`, -SUM(d.`GoodsCount`) FROM `g_stock_stockoutdetail` d
        WHERE d.`StockoutID` = pStockoutID GROUP BY d.`SpecID`
        ON DUPLICATE KEY UPDATE `Stock` = `g_stock_spec`.`Stock` + VALUES(`Stock`);
      INSERT INTO `g_stock_positions` (`PositionsID`, `SpecID`, `WarehouseID`, `Stock`)
        SELECT d.`PositionsID`, d.`SpecID`, vWarehouseID, -SUM(d.`GoodsCount`) FROM `g_stock_stockoutdetail` d
        WHERE d.`StockoutID` = pStockoutID GROUP BY d.`PositionsID`, d.`SpecID`
        ON DUPLICATE KEY UPDATE `Stock` = `g_stock_positions`.`Stock` + VALUES(`Stock`);
      UPDATE `g_stock_stockout` SET `Status` = 1, `CHKOperatorID` = `OperatorID`, `CHKTime` = NOW()
        WHERE `StockoutID` = pStockoutID;
    END IF;
  END IF;
END$$

-- Writing off a checked document takes its lines back out of (stock-in) or into
-- (stock-out) the warehouse's stock and ends it at -1 with a "冲销" log line.
-- Refused (Code 1) when the document is not checked, (Code 2) when its warehouse is
-- blocked, (Code 3) when a stock-in's goods would go below zero (goods that may go
-- negative excepted); a refusal changes nothing.
DROP PROCEDURE IF EXISTS `SP_STOCKIN_WRITEOFF`$$
CREATE PROCEDURE `SP_STOCKIN_WRITEOFF`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `StockinID` INT, IN `Remark` VARCHAR(1024))
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vBlocked INT DEFAULT 0;
  DECLARE vWarehouseID INT DEFAULT 0;
  DECLARE vShortSpec INT DEFAULT NULL;
  SELECT si.`Status`, IFNULL(w.`bBlockUp`, 0), si.`WarehouseID` INTO vStatus, vBlocked, vWarehouseID FROM `g_stock_stockin` si
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = si.`WarehouseID` WHERE si.`StockinID` = `StockinID` FOR UPDATE;
  SELECT t.`SpecID` INTO vShortSpec FROM (
      SELECT d.`SpecID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockindetail` d
      WHERE d.`StockinID` = `StockinID` GROUP BY d.`SpecID`) t
    LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = t.`SpecID` AND ss.`WarehouseID` = vWarehouseID
    LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = t.`SpecID`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE IFNULL(g.`bNegativeStock`, 0) = 0 AND IFNULL(ss.`Stock`, 0) - t.`Cnt` < 0
    ORDER BY t.`SpecID` LIMIT 1;
  IF IFNULL(vStatus, -99) <> 1 THEN
    SET `Code` = 1;
    SET `ErrorMsg` = '入库单状态不正确';
  ELSEIF vBlocked = 1 THEN
    SET `Code` = 2;
    SET `ErrorMsg` = '仓库已停用，不能冲销';
  ELSEIF vShortSpec IS NOT NULL THEN
    SET `Code` = 3;
    SET `ErrorMsg` = CONCAT('库存不足，不能冲销，单品ID：', vShortSpec);
  ELSE
    UPDATE `g_stock_spec` ss JOIN (
        SELECT d.`SpecID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockindetail` d
        WHERE d.`StockinID` = `StockinID` GROUP BY d.`SpecID`) t ON t.`SpecID` = ss.`SpecID`
      SET ss.`Stock` = ss.`Stock` - t.`Cnt` WHERE ss.`WarehouseID` = vWarehouseID;
    UPDATE `g_stock_positions` sp JOIN (
        SELECT d.`SpecID`, d.`PositionsID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockindetail` d
        WHERE d.`StockinID` = `StockinID` GROUP BY d.`SpecID`, d.`PositionsID`) t
        ON t.`SpecID` = sp.`SpecID` AND t.`PositionsID` = sp.`PositionsID`
      SET sp.`Stock` = sp.`Stock` - t.`Cnt` WHERE sp.`WarehouseID` = vWarehouseID;
    UPDATE `g_stock_stockin` SET `Status` = -1, `bWriteOff` = 1, `WriteOffID` = `OperatorID`
      WHERE `g_stock_stockin`.`StockinID` = `StockinID`;
    INSERT INTO `g_stockin_log` (`StockID`, `Content`, `OperatorID`) VALUES (`StockinID`, CONCAT('冲销入库单', IFNULL(`Remark`, '')), `OperatorID`);
    SET `Code` = 0;
    SET `ErrorMsg` = '';
  END IF;
END$$

DROP PROCEDURE IF EXISTS `SP_STOCKOUT_WRITEOFF`$$
CREATE PROCEDURE `SP_STOCKOUT_WRITEOFF`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `StockoutID` INT, IN `Remark` VARCHAR(1024))
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vBlocked INT DEFAULT 0;
  SELECT so.`Status`, IFNULL(w.`bBlockUp`, 0) INTO vStatus, vBlocked FROM `g_stock_stockout` so
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = so.`WarehouseID` WHERE so.`StockoutID` = `StockoutID`
    FOR UPDATE;
  IF IFNULL(vStatus, -99) <> 1 THEN
    SET `Code` = 1;
    SET `ErrorMsg` = '出库单不是已审核状态，不能冲销';
  ELSEIF vBlocked = 1 THEN
    SET `Code` = 2;
    SET `ErrorMsg` = '仓库已停用，不能冲销';
  ELSE
    UPDATE `g_stock_spec` ss JOIN `g_stock_stockout` so ON so.`StockoutID` = `StockoutID` AND ss.`WarehouseID` = so.`WarehouseID`
      JOIN `g_stock_stockoutdetail` d ON d.`StockoutID` = so.`StockoutID` AND d.`SpecID` = ss.`SpecID`
      SET ss.`Stock` = ss.`Stock` + d.`GoodsCount`;
    -- The check took the lines from their positions too.
    UPDATE `g_stock_positions` sp JOIN `g_stock_stockout` so ON so.`StockoutID` = `StockoutID` AND sp.`WarehouseID` = so.`WarehouseID`
      JOIN (SELECT d.`PositionsID`, d.`SpecID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockoutdetail` d
            WHERE d.`StockoutID` = `StockoutID` GROUP BY d.`PositionsID`, d.`SpecID`) t
        ON t.`PositionsID` = sp.`PositionsID` AND t.`SpecID` = sp.`SpecID`
      SET sp.`Stock` = sp.`Stock` + t.`Cnt`;
    -- A transfer's stock-out booked its goods in transit towards the target warehouse.
    UPDATE `g_stock_spec` ss JOIN `g_stock_stockout` so ON so.`StockoutID` = `StockoutID` AND so.`OperationType` = 2
      JOIN `g_stock_transfer` t ON t.`TransferID` = so.`BillID` AND ss.`WarehouseID` = t.`InWarehouseID`
      JOIN (SELECT d.`SpecID`, SUM(d.`GoodsCount`) AS `Cnt` FROM `g_stock_stockoutdetail` d
            WHERE d.`StockoutID` = `StockoutID` GROUP BY d.`SpecID`) x ON x.`SpecID` = ss.`SpecID`
      SET ss.`TransferCount` = GREATEST(ss.`TransferCount` - x.`Cnt`, 0);
    -- WriteOffType 1: written off; the lists that look for a live stock-out take 0 only.
    UPDATE `g_stock_stockout` SET `Status` = -1, `bWriteOff` = 1, `WriteOffType` = 1
      WHERE `g_stock_stockout`.`StockoutID` = `StockoutID`;
    INSERT INTO `g_stockout_log` (`StockID`, `Content`, `OperatorID`) VALUES (`StockoutID`, CONCAT('冲销出库单', IFNULL(`Remark`, '')), `OperatorID`);
    SET `Code` = 0;
    SET `ErrorMsg` = '';
  END IF;
END$$

DELIMITER ;
