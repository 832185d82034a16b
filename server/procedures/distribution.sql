-- Procedures, functions and triggers of the distribution area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_DISTRIBUT_BALANCE`$$
CREATE PROCEDURE `SP_DISTRIBUT_BALANCE`(OUT `resultcode` INT, OUT `resultmsg` VARCHAR(1024), IN `p1` VARCHAR(1024), IN `p2` VARCHAR(1024), IN `p3` VARCHAR(1024), IN `p4` VARCHAR(1024), IN `p5` VARCHAR(1024), IN `p6` VARCHAR(1024), IN `p7` VARCHAR(1024), IN `p8` VARCHAR(1024), IN `p9` VARCHAR(1024), IN `p10` VARCHAR(1024))
BEGIN
  SET `resultcode` = 0;
  SET `resultmsg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_DISTRIBUT_BALANCE_WRITEOFF`$$
CREATE PROCEDURE `SP_DISTRIBUT_BALANCE_WRITEOFF`(OUT `resultcode` INT, OUT `resultmsg` VARCHAR(1024), IN `OrderID` INT, IN `OperatorID` INT)
BEGIN
  SET `resultcode` = 0;
  SET `resultmsg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_DISTRIBUT_GET_DATA`$$
CREATE PROCEDURE `SP_DISTRIBUT_GET_DATA`(OUT `code` INT, OUT `msg` VARCHAR(1024), IN `p1` VARCHAR(1024), IN `p2` VARCHAR(1024), IN `p3` VARCHAR(1024))
BEGIN
  SET `code` = 0;
  SET `msg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_DISTRI_SALES_DETAIL_QUERY`$$
CREATE PROCEDURE `SP_DISTRI_SALES_DETAIL_QUERY`(IN `query` TEXT)
BEGIN
  DO 0;
END$$

-- Stand-in: every usable SKU (neither it nor its goods blocked, no combination pack)
-- that a rank with prices lacks enters that rank at its retail price, one log row each.
-- A rank without any price is left to its initialisation.
DROP PROCEDURE IF EXISTS `SP_DISTRI_SYNC_SPEC`$$
CREATE PROCEDURE `SP_DISTRI_SYNC_SPEC`(OUT `resultcode` INT, OUT `errormsg` VARCHAR(1024), IN `P1` VARCHAR(1024))
BEGIN
  DECLARE own INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  IF NOT EXISTS (SELECT 1 FROM `g_sys_userlist` WHERE `Uid` = P1) THEN
    SET `resultcode` = 1;
    SET `errormsg` = '操作员不存在';
  ELSE
    DROP TEMPORARY TABLE IF EXISTS `standin_distri_sync`;
    CREATE TEMPORARY TABLE `standin_distri_sync` AS
      SELECT r.`RankID`, gs.`SpecID`, gs.`SpecPriceDetail`
      FROM (SELECT DISTINCT `RankID` FROM `g_distri_rankspec_price`) r
      JOIN `g_cfg_distri_ranklist` rl ON rl.`RankID` = r.`RankID`
      JOIN `g_goods_goodsspec` gs
      JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
      WHERE gs.`bBlockUp` <> 1 AND g.`bBlockUp` <> 1 AND g.`bFit` = 0
        AND NOT EXISTS (SELECT 1 FROM `g_distri_rankspec_price` p WHERE p.`RankID` = r.`RankID` AND p.`SpecID` = gs.`SpecID`);
    IF own = 1 THEN START TRANSACTION; END IF;
    INSERT INTO `g_distri_rankspec_price` (`RankID`, `SpecID`, `RankPrice`)
      SELECT `RankID`, `SpecID`, `SpecPriceDetail` FROM `standin_distri_sync`;
    INSERT INTO `g_distri_rankspec_price_editlog` (`RankID`, `SpecID`, `OperatorID`, `LogDetail`)
      SELECT `RankID`, `SpecID`, P1, '同步单品，按零售价加入级别' FROM `standin_distri_sync`;
    IF own = 1 THEN COMMIT; END IF;
    DROP TEMPORARY TABLE `standin_distri_sync`;
    SET `resultcode` = 0;
    SET `errormsg` = '';
  END IF;
END$$

-- Stand-in: the rows of the session's temp_import_distri_updateprice, the rank by its
-- exact name and the SKU by its merchant code. Refused rows come back (ErrorMsg,
-- SpecBarcode, RankName) in sheet order: "分销级别不存在", "商家编码不存在", "单品已停用或为组合装".
-- The others update an existing price or insert a missing one, one log row per change.
DROP PROCEDURE IF EXISTS `SP_IMPORT_UPDATE_DISTRI_PRICE`$$
CREATE PROCEDURE `SP_IMPORT_UPDATE_DISTRI_PRICE`(IN `OperatorID` INT)
BEGIN
  DECLARE own INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_price`;
  CREATE TEMPORARY TABLE `standin_distri_price` (
    `RowNo` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    `RankName` VARCHAR(50), `SpecBarcode` VARCHAR(50), `RankPrice` DECIMAL(19,4),
    `RankID` INT NULL, `SpecID` INT NULL, `bUsable` TINYINT DEFAULT 0,
    `bExists` TINYINT DEFAULT 0, `OldPrice` DECIMAL(19,4) NULL, `ErrorMsg` VARCHAR(64) DEFAULT '',
    KEY (`SpecBarcode`), KEY (`RankName`), KEY (`RankID`, `SpecID`));
  INSERT INTO `standin_distri_price` (`RankName`, `SpecBarcode`, `RankPrice`)
    SELECT `RankName`, `SpecBarcode`, `RankPrice` FROM `temp_import_distri_updateprice`;
  UPDATE `standin_distri_price` t
    JOIN `g_cfg_distri_ranklist` r ON r.`RankName` = t.`RankName` AND BINARY r.`RankName` = BINARY t.`RankName`
    SET t.`RankID` = r.`RankID`;
  -- The SKUs of the sheet's codes, indexed: merchant codes have no index of their own.
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_codes`;
  CREATE TEMPORARY TABLE `standin_distri_codes` (`SpecBarcode` VARCHAR(255), `SpecID` INT, `bUsable` TINYINT,
    KEY (`SpecBarcode`)) AS
    SELECT gs.`SpecBarcode`, gs.`SpecID`, IF(gs.`bBlockUp` <> 1 AND g.`bBlockUp` <> 1 AND g.`bFit` = 0, 1, 0) AS `bUsable`
    FROM `g_goods_goodsspec` gs JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE gs.`SpecBarcode` IN (SELECT `SpecBarcode` FROM `standin_distri_price`);
  UPDATE `standin_distri_price` t
    JOIN `standin_distri_codes` c ON c.`SpecBarcode` = t.`SpecBarcode` AND BINARY c.`SpecBarcode` = BINARY t.`SpecBarcode`
    SET t.`SpecID` = c.`SpecID`, t.`bUsable` = c.`bUsable`;
  DROP TEMPORARY TABLE `standin_distri_codes`;
  UPDATE `standin_distri_price` SET `ErrorMsg` = CASE
    WHEN `RankID` IS NULL THEN '分销级别不存在'
    WHEN `SpecID` IS NULL THEN '商家编码不存在'
    WHEN `bUsable` = 0 THEN '单品已停用或为组合装'
    ELSE '' END;
  UPDATE `standin_distri_price` t JOIN `g_distri_rankspec_price` p ON p.`RankID` = t.`RankID` AND p.`SpecID` = t.`SpecID`
    SET t.`bExists` = 1, t.`OldPrice` = p.`RankPrice` WHERE t.`ErrorMsg` = '';
  IF own = 1 THEN START TRANSACTION; END IF;
  INSERT INTO `g_distri_rankspec_price` (`RankID`, `SpecID`, `RankPrice`)
    SELECT `RankID`, `SpecID`, `RankPrice` FROM `standin_distri_price` WHERE `ErrorMsg` = '' ORDER BY `RowNo`
    ON DUPLICATE KEY UPDATE `RankPrice` = VALUES(`RankPrice`);
  INSERT INTO `g_distri_rankspec_price_editlog` (`RankID`, `SpecID`, `OperatorID`, `LogDetail`)
    SELECT `RankID`, `SpecID`, OperatorID,
      IF(`bExists` = 1,
         CONCAT('导入更新价格，原来的价格：', CAST(`OldPrice` AS DECIMAL(19,2)), ',修改后的价格：', CAST(`RankPrice` AS DECIMAL(19,2))),
         CONCAT('导入新增价格：', CAST(`RankPrice` AS DECIMAL(19,2))))
    FROM `standin_distri_price` WHERE `ErrorMsg` = '' AND (`bExists` = 0 OR `OldPrice` <> `RankPrice`) ORDER BY `RowNo`;
  IF own = 1 THEN COMMIT; END IF;
  SELECT `ErrorMsg`, `SpecBarcode`, `RankName` FROM `standin_distri_price` WHERE `ErrorMsg` <> '' ORDER BY `RowNo`;
  DROP TEMPORARY TABLE `standin_distri_price`;
END$$

-- Stand-in: the distributor goods import. The distributor is found by its exact name
-- (blocked ones count as missing), the SKU by its merchant code. Refused rows come back
-- (DistributorName, SpecBarcode, ErrorMsg) in sheet order: "分销商不存在", "商家编码不存在",
-- "该分销商已有该货品" (an existing assignment, or a repeat within the sheet, is kept as it
-- was). The others become assignments with their remark.
DROP PROCEDURE IF EXISTS `SP_IMPORT_DISTRIBUTOR_GOODS`$$
CREATE PROCEDURE `SP_IMPORT_DISTRIBUTOR_GOODS`(IN `OperatorID` INT)
BEGIN
  DECLARE own INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_goods`;
  CREATE TEMPORARY TABLE `standin_distri_goods` (
    `RowNo` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    `DistributorName` VARCHAR(50), `SpecBarcode` VARCHAR(50), `Remark` VARCHAR(200),
    `DistributorID` INT NULL, `SpecID` INT NULL, `ErrorMsg` VARCHAR(64) DEFAULT '',
    KEY (`SpecBarcode`), KEY (`DistributorName`), KEY (`DistributorID`, `SpecID`));
  INSERT INTO `standin_distri_goods` (`DistributorName`, `SpecBarcode`, `Remark`)
    SELECT `DistributorName`, `SpecBarcode`, `Remark` FROM `temp_import_distri_goods`;
  UPDATE `standin_distri_goods` t
    JOIN `g_cfg_distributorlist` d ON d.`DistributorName` = t.`DistributorName`
      AND BINARY d.`DistributorName` = BINARY t.`DistributorName` AND d.`bBlockUp` = 0
    SET t.`DistributorID` = d.`DistributorID`;
  UPDATE `standin_distri_goods` t
    JOIN `g_goods_goodsspec` gs ON gs.`SpecBarcode` = t.`SpecBarcode` AND BINARY gs.`SpecBarcode` = BINARY t.`SpecBarcode`
    SET t.`SpecID` = gs.`SpecID`;
  UPDATE `standin_distri_goods` SET `ErrorMsg` = CASE
    WHEN `DistributorID` IS NULL THEN '分销商不存在'
    WHEN `SpecID` IS NULL THEN '商家编码不存在'
    ELSE '' END;
  UPDATE `standin_distri_goods` t JOIN `g_distri_speclist` ds
      ON ds.`DistributorID` = t.`DistributorID` AND ds.`SpecID` = t.`SpecID`
    SET t.`ErrorMsg` = '该分销商已有该货品' WHERE t.`ErrorMsg` = '';
  -- A pair repeated within the sheet: its first row counts.
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_first`;
  CREATE TEMPORARY TABLE `standin_distri_first` (PRIMARY KEY (`RowNo`)) AS
    SELECT MIN(`RowNo`) AS `RowNo` FROM `standin_distri_goods` WHERE `ErrorMsg` = ''
    GROUP BY `DistributorID`, `SpecID`;
  UPDATE `standin_distri_goods` t LEFT JOIN `standin_distri_first` f ON f.`RowNo` = t.`RowNo`
    SET t.`ErrorMsg` = '该分销商已有该货品' WHERE t.`ErrorMsg` = '' AND f.`RowNo` IS NULL;
  DROP TEMPORARY TABLE `standin_distri_first`;
  IF own = 1 THEN START TRANSACTION; END IF;
  INSERT INTO `g_distri_speclist` (`DistributorID`, `SpecID`, `Remark`)
    SELECT `DistributorID`, `SpecID`, IFNULL(`Remark`, '') FROM `standin_distri_goods` WHERE `ErrorMsg` = ''
    ORDER BY `RowNo`;
  IF own = 1 THEN COMMIT; END IF;
  SELECT `DistributorName`, `SpecBarcode`, `ErrorMsg` FROM `standin_distri_goods` WHERE `ErrorMsg` <> '' ORDER BY `RowNo`;
  DROP TEMPORARY TABLE `standin_distri_goods`;
END$$

DELIMITER ;
