-- Procedures, functions and triggers of the imports area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: registers the users of the session's import table as an operator of the
-- orders. Orders are found by waybill number (`PostID`, ImportTypeNO 0) or order number
-- (`TradeNO`, 1), users by `UserNO`; ImportType 0 sets the picker, 1 the scanner, 2 the
-- packer (id and name). With Cover 0 an order that has that operator keeps it. Rows go
-- in sheet order, so of a repeated number the first one registers and, without Cover,
-- the later ones are refused. Answers (TradeUseID, UserNO, ErrorMsg) for every refused
-- row: "订单不存在", "用户不存在" or "已登记操作员".
DROP PROCEDURE IF EXISTS `SP_IMPORT_BATCH_PERFORMANCE`$$
CREATE PROCEDURE `SP_IMPORT_BATCH_PERFORMANCE`(IN `ImportTypeNO` VARCHAR(1024), IN `ImportType` INT, IN `Cover` VARCHAR(1024))
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vRow INT;
  DECLARE vNo VARCHAR(255);
  DECLARE vUserNo VARCHAR(255);
  DECLARE vTrade INT;
  DECLARE vUid INT;
  DECLARE vName VARCHAR(255);
  DECLARE vHas INT;
  DECLARE cur CURSOR FOR SELECT ImportRowID, TradeUseID, UserNO FROM g_temp_import_matchper ORDER BY ImportRowID;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  DROP TEMPORARY TABLE IF EXISTS tmp_import_matchper_error;
  CREATE TEMPORARY TABLE tmp_import_matchper_error (ImportRowID INT, TradeUseID VARCHAR(255), UserNO VARCHAR(255), ErrorMsg VARCHAR(255));
  OPEN cur;
  rows_loop: LOOP
    FETCH cur INTO vRow, vNo, vUserNo;
    IF vDone = 1 THEN LEAVE rows_loop; END IF;
    SET vTrade = NULL, vUid = NULL, vName = NULL;
    IF CAST(ImportTypeNO AS SIGNED) = 1 THEN
      SELECT MIN(TradeID) INTO vTrade FROM g_trade_tradelist WHERE TradeNO = vNo;
    ELSE
      SELECT MIN(TradeID) INTO vTrade FROM g_trade_tradelist WHERE PostID = vNo AND vNo <> '';
    END IF;
    SELECT MIN(Uid) INTO vUid FROM g_sys_userlist WHERE UserNO = vUserNo AND vUserNo <> '';
    IF vTrade IS NULL THEN
      INSERT INTO tmp_import_matchper_error VALUES (vRow, vNo, vUserNo, '订单不存在');
    ELSEIF vUid IS NULL THEN
      INSERT INTO tmp_import_matchper_error VALUES (vRow, vNo, vUserNo, '用户不存在');
    ELSE
      SELECT UserName INTO vName FROM g_sys_userlist WHERE Uid = vUid;
      SELECT CASE ImportType WHEN 0 THEN PickerID WHEN 1 THEN ScannerID ELSE PackagerID END INTO vHas
        FROM g_trade_tradelist WHERE TradeID = vTrade;
      IF CAST(Cover AS SIGNED) = 0 AND IFNULL(vHas, 0) > 0 THEN
        INSERT INTO tmp_import_matchper_error VALUES (vRow, vNo, vUserNo, '已登记操作员');
      ELSEIF ImportType = 0 THEN
        UPDATE g_trade_tradelist SET PickerID = vUid, PickerName = vName WHERE TradeID = vTrade;
      ELSEIF ImportType = 1 THEN
        UPDATE g_trade_tradelist SET ScannerID = vUid, ScannerName = vName WHERE TradeID = vTrade;
      ELSE
        UPDATE g_trade_tradelist SET PackagerID = vUid, PackagerName = vName WHERE TradeID = vTrade;
      END IF;
    END IF;
  END LOOP;
  CLOSE cur;
  SELECT TradeUseID, UserNO, ErrorMsg FROM tmp_import_matchper_error ORDER BY ImportRowID;
  DROP TEMPORARY TABLE IF EXISTS tmp_import_matchper_error;
END$$

-- Stand-in: the district aliases of the session's import table. Each row's company,
-- province, city and district are found by name (the district within its city, the
-- city within its province); an unknown one refuses the row with its ErrorMsg, the
-- others are stored (a repeated company and region replaces the alias). Answers the
-- refused rows in sheet order.
DROP PROCEDURE IF EXISTS `SP_IMPORT_DISTRICTALIAS`$$
CREATE PROCEDURE `SP_IMPORT_DISTRICTALIAS`(IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_districtalias_rows;
  CREATE TEMPORARY TABLE tmp_districtalias_rows (`Pos` INT AUTO_INCREMENT PRIMARY KEY,
    `LogisticName` VARCHAR(255), `ProvinceName` VARCHAR(255), `CityName` VARCHAR(255), `DistrictName` VARCHAR(255),
    `DistrictAlias` VARCHAR(255), `LogisticID` INT, `ProvinceID` INT, `CityID` INT, `DistrictID` INT,
    `ErrorMsg` VARCHAR(255) NOT NULL DEFAULT '');
  INSERT INTO tmp_districtalias_rows (`LogisticName`, `ProvinceName`, `CityName`, `DistrictName`, `DistrictAlias`)
    SELECT TRIM(IFNULL(`LogisticName`, '')), TRIM(IFNULL(`ProvinceName`, '')), TRIM(IFNULL(`CityName`, '')),
           TRIM(IFNULL(`DistrictName`, '')), IFNULL(`DistrictAlias`, '')
    FROM g_temp_import_districtalias;
  UPDATE tmp_districtalias_rows r SET
    r.`LogisticID` = (SELECT MIN(l.`LogisticID`) FROM `g_cfg_logisticlist` l WHERE l.`LogisticName` = r.`LogisticName`),
    r.`ProvinceID` = (SELECT MIN(p.`ProvinceID`) FROM `province` p WHERE p.`ProvinceName` = r.`ProvinceName`);
  UPDATE tmp_districtalias_rows r SET
    r.`CityID` = (SELECT MIN(c.`CityID`) FROM `city` c WHERE c.`ProvinceID` = r.`ProvinceID` AND c.`CityName` = r.`CityName`);
  UPDATE tmp_districtalias_rows r SET
    r.`DistrictID` = (SELECT MIN(d.`DistrictID`) FROM `district` d WHERE d.`CityID` = r.`CityID`
                      AND d.`DistrictName` = r.`DistrictName`);
  UPDATE tmp_districtalias_rows SET `ErrorMsg` = CASE
      WHEN `LogisticID` IS NULL THEN CONCAT('物流公司不存在：', `LogisticName`)
      WHEN `ProvinceID` IS NULL THEN CONCAT('省份不存在：', `ProvinceName`)
      WHEN `CityID` IS NULL THEN CONCAT('城市不存在：', `CityName`)
      WHEN `DistrictID` IS NULL THEN CONCAT('区县不存在：', `DistrictName`)
      WHEN `DistrictAlias` = '' THEN '区县别名不能为空'
      ELSE '' END;
  INSERT INTO `g_cfg_districtalias` (`LogisticID`, `Province`, `City`, `District`, `DistrictAlias`, `ModifiedTime`)
    SELECT `LogisticID`, `ProvinceName`, `CityName`, `DistrictName`, `DistrictAlias`, NOW()
    FROM tmp_districtalias_rows WHERE `ErrorMsg` = '' ORDER BY `Pos`
    ON DUPLICATE KEY UPDATE `DistrictAlias` = VALUES(`DistrictAlias`), `ModifiedTime` = NOW();
  SELECT `LogisticName`, `ProvinceName`, `CityName`, `DistrictName`, `DistrictAlias`, `ErrorMsg`
    FROM tmp_districtalias_rows WHERE `ErrorMsg` <> '' ORDER BY `Pos`;
  DROP TEMPORARY TABLE IF EXISTS tmp_districtalias_rows;
END$$

-- A staged call time, "YYYY-MM-DD[ hh:mm[:ss]]" ("/" for "-" too): NULL for none (empty
-- or the zero time the client sends) and for a text that is no time. The parts are
-- checked before a date is made of them: a strict server fails on an impossible date.
DROP FUNCTION IF EXISTS `FN_STANDIN_HISCALL_TIME`$$
CREATE FUNCTION `FN_STANDIN_HISCALL_TIME`(`t` VARCHAR(64)) RETURNS DATETIME DETERMINISTIC
BEGIN
  DECLARE y, m, d, hh, mi, ss INT DEFAULT 0;
  SET t = REPLACE(TRIM(IFNULL(t, '')), '/', '-');
  IF NOT t REGEXP '^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}( [0-9]{1,2}:[0-9]{1,2}(:[0-9]{1,2})?)?$' THEN RETURN NULL; END IF;
  SET y = SUBSTRING_INDEX(t, '-', 1), m = SUBSTRING_INDEX(SUBSTRING_INDEX(t, '-', 2), '-', -1),
      d = SUBSTRING_INDEX(SUBSTRING_INDEX(SUBSTRING_INDEX(t, ' ', 1), '-', 3), '-', -1);
  IF LOCATE(' ', t) > 0 THEN
    SET t = SUBSTRING_INDEX(t, ' ', -1);
    SET hh = SUBSTRING_INDEX(t, ':', 1), mi = SUBSTRING_INDEX(SUBSTRING_INDEX(t, ':', 2), ':', -1);
    IF LENGTH(t) - LENGTH(REPLACE(t, ':', '')) = 2 THEN SET ss = SUBSTRING_INDEX(t, ':', -1); END IF;
  END IF;
  IF y < 1000 OR m < 1 OR m > 12 OR d < 1 OR d > DAY(LAST_DAY(MAKEDATE(y, 1) + INTERVAL (m - 1) MONTH))
     OR hh > 23 OR mi > 59 OR ss > 59 THEN
    RETURN NULL;
  END IF;
  RETURN TIMESTAMP(MAKEDATE(y, 1) + INTERVAL (m - 1) MONTH + INTERVAL (d - 1) DAY, MAKETIME(hh, mi, ss));
END$$

-- An empty cell or the zero time: no time at all, as opposed to one that cannot be read.
DROP FUNCTION IF EXISTS `FN_STANDIN_HISCALL_NO_TIME`$$
CREATE FUNCTION `FN_STANDIN_HISCALL_NO_TIME`(`t` VARCHAR(64)) RETURNS INT DETERMINISTIC
  RETURN TRIM(IFNULL(t, '')) IN ('', '0000-00-00 00:00:00', '0000-00-00')$$

-- Stand-in: the session's staged rows of g_tmp_hiscalllist become calls, in sheet order
-- (ImportRowID is the sheet row). A time that cannot be read refuses the whole import
-- before anything is written (code 1, "第N行…时间无法识别：…"); rows without a number are
-- left out. The operator is found by user name, the call type by its name in list type
-- 10 (unknown: 0), the customer by net name, else by number; the handling text becomes
-- the call's first note. The rows are written in one transaction: a row the server
-- refuses takes the whole run back (code 2, "第N行导入失败，本批未导入：…"). A row repeating
-- a call already stored (same number, times, handling text, operator and customer) is
-- skipped, whether an earlier import, an earlier part or an earlier row of this run
-- stored it, so a run repeated after a lost reply stores nothing twice and a sheet's
-- repeats go the same way wherever its parts end. @HISCALL_Stored and @HISCALL_Skipped
-- tell the client how many rows were stored and skipped (both 0 when refused).
DROP PROCEDURE IF EXISTS `SP_IMPORT_HISCALL`$$
CREATE PROCEDURE `SP_IMPORT_HISCALL`(OUT `HISCALL_ResultCode` INT, OUT `HISCALL_ErrorMsg` VARCHAR(1024))
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vRow INT;
  DECLARE vBus, vLast VARCHAR(64);
  DECLARE vCall INT;
  DECLARE vStored, vSkipped INT DEFAULT 0;
  DECLARE vTel, vInfo VARCHAR(255);
  DECLARE vBusDay DATE;
  DECLARE vLastAt DATETIME;
  DECLARE vOperator, vCustomer INT;
  DECLARE cur CURSOR FOR SELECT ImportRowID, BusTime, LastHandleTime FROM g_tmp_hiscalllist ORDER BY ImportRowID;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    GET DIAGNOSTICS CONDITION 1 @hiscall_error = MESSAGE_TEXT;
    ROLLBACK;
    DROP TEMPORARY TABLE IF EXISTS tmp_hiscall_rows;
    SET @HISCALL_Stored = 0, @HISCALL_Skipped = 0;
    SET `HISCALL_ResultCode` = 2,
        `HISCALL_ErrorMsg` = LEFT(CONCAT('第', IFNULL(vRow, 0), '行导入失败，本批未导入：', @hiscall_error), 1024);
  END;
  SET `HISCALL_ResultCode` = 0;
  SET `HISCALL_ErrorMsg` = '';
  SET @HISCALL_Stored = 0, @HISCALL_Skipped = 0;
  OPEN cur;
  check_loop: LOOP
    FETCH cur INTO vRow, vBus, vLast;
    IF vDone THEN LEAVE check_loop; END IF;
    IF NOT FN_STANDIN_HISCALL_NO_TIME(vBus) AND FN_STANDIN_HISCALL_TIME(vBus) IS NULL THEN
      SET `HISCALL_ResultCode` = 1, `HISCALL_ErrorMsg` = CONCAT('第', vRow, '行业务日期无法识别：', vBus);
      LEAVE check_loop;
    END IF;
    IF NOT FN_STANDIN_HISCALL_NO_TIME(vLast) AND FN_STANDIN_HISCALL_TIME(vLast) IS NULL THEN
      SET `HISCALL_ResultCode` = 1, `HISCALL_ErrorMsg` = CONCAT('第', vRow, '行处理时间无法识别：', vLast);
      LEAVE check_loop;
    END IF;
  END LOOP;
  CLOSE cur;
  IF `HISCALL_ResultCode` = 0 THEN
    DROP TEMPORARY TABLE IF EXISTS tmp_hiscall_rows;
    CREATE TEMPORARY TABLE tmp_hiscall_rows (Pos INT PRIMARY KEY, Tel VARCHAR(255), HandleInfo VARCHAR(255),
      BusAt DATETIME, LastAt DATETIME, OperatorID INT, TelTypeID INT, CustomerID INT);
    INSERT INTO tmp_hiscall_rows (Pos, Tel, HandleInfo, BusAt, LastAt, OperatorID, TelTypeID, CustomerID)
      SELECT t.ImportRowID, t.Tel, LEFT(IFNULL(t.HandleInfo, ''), 255),
        FN_STANDIN_HISCALL_TIME(t.BusTime), FN_STANDIN_HISCALL_TIME(t.LastHandleTime),
        IFNULL((SELECT u.Uid FROM g_sys_userlist u WHERE u.UserName = t.Operator ORDER BY u.Uid LIMIT 1), 0),
        IFNULL((SELECT ol.RecID FROM g_cfg_otherlist ol WHERE ol.ListType = 10 AND ol.ListValue = t.TelType
                ORDER BY ol.RecID LIMIT 1), 0),
        IFNULL(IFNULL((SELECT c.CustomerID FROM g_customer_customerlist c WHERE t.NickName <> '' AND c.NickName = t.NickName
                       ORDER BY c.CustomerID LIMIT 1),
                      (SELECT c.CustomerID FROM g_customer_customerlist c WHERE c.Tel = t.Tel ORDER BY c.CustomerID LIMIT 1)), 0)
      FROM g_tmp_hiscalllist t WHERE IFNULL(t.Tel, '') <> '';
    SET vDone = 0;
    START TRANSACTION;
    BEGIN
      DECLARE rows_cur CURSOR FOR
        SELECT Pos, Tel, HandleInfo, DATE(BusAt), LastAt, OperatorID, CustomerID FROM tmp_hiscall_rows ORDER BY Pos;
      DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
      OPEN rows_cur;
      rows_loop: LOOP
        FETCH rows_cur INTO vRow, vTel, vInfo, vBusDay, vLastAt, vOperator, vCustomer;
        IF vDone THEN LEAVE rows_loop; END IF;
        -- Looked up row by row, so the rows this run stored count too.
        IF EXISTS (SELECT 1 FROM g_callcenter_list c WHERE c.Tel = vTel AND c.BusTime <=> vBusDay
                     AND c.LastHandleTime <=> vLastAt AND c.HandleInfo = vInfo
                     AND c.OperatorID = vOperator AND c.CustomerID = vCustomer) THEN
          SET vSkipped = vSkipped + 1;
        ELSE
          INSERT INTO g_callcenter_list (CreateTime, Tel, TelTypeID, OperatorID, CustomerID, TradeID, HandleInfo,
              BusTime, LastHandleTime, Reserve1, Reserve2, Reserve3, Reserve4, Reserve5, Reserve6, Reserve7, Reserve8,
              Reserve9, Reserve10, Reserve11, Reserve12, Reserve13, Reserve14, Reserve15, Reserve16, Reserve17,
              Reserve18, Reserve19, Reserve20)
            SELECT COALESCE(r.LastAt, r.BusAt, NOW()), t.Tel, r.TelTypeID, r.OperatorID, r.CustomerID, 0,
              r.HandleInfo, DATE(r.BusAt), r.LastAt, t.Reserve1, t.Reserve2, t.Reserve3,
              t.Reserve4, t.Reserve5, t.Reserve6, t.Reserve7, t.Reserve8, t.Reserve9, t.Reserve10, t.Reserve11,
              t.Reserve12, t.Reserve13, t.Reserve14, t.Reserve15, t.Reserve16, t.Reserve17, t.Reserve18,
              t.Reserve19, t.Reserve20
            FROM tmp_hiscall_rows r JOIN g_tmp_hiscalllist t ON t.ImportRowID = r.Pos WHERE r.Pos = vRow;
          SET vCall = LAST_INSERT_ID();
          INSERT INTO g_note_list (NoteID, NoteType, TargetID, CreateTime, RegOperator, NoteInfo)
            SELECT 0, 5, vCall, COALESCE(r.LastAt, r.BusAt, NOW()), r.OperatorID, t.HandleInfo
            FROM tmp_hiscall_rows r JOIN g_tmp_hiscalllist t ON t.ImportRowID = r.Pos
            WHERE r.Pos = vRow AND IFNULL(t.HandleInfo, '') <> '';
          SET vStored = vStored + 1;
        END IF;
      END LOOP;
      CLOSE rows_cur;
    END;
    COMMIT;
    DROP TEMPORARY TABLE IF EXISTS tmp_hiscall_rows;
    SET @HISCALL_Stored = vStored, @HISCALL_Skipped = vSkipped;
  END IF;
END$$

-- Reads the calling session's temp_import_money_postage (its own temporary table):
-- the fee, weight and remark of each row go to the open freight bills of its waybill;
-- answers (PostID, ErrorMsg) of the rows refused, a waybill without an open bill or a
-- fee or weight that is no number.
DROP PROCEDURE IF EXISTS `SP_IMPORT_MONEY_POSTAGE`$$
CREATE PROCEDURE `SP_IMPORT_MONEY_POSTAGE`()
BEGIN
  UPDATE `g_money_postagecharge` mp JOIN `temp_import_money_postage` tp ON tp.`PostID` = mp.`PostID`
    SET mp.`ImportPostage` = CAST(TRIM(tp.`PostFee`) AS DECIMAL(19,4)),
        mp.`ImportWeight` = CAST(TRIM(tp.`Weight`) AS DECIMAL(19,4)),
        mp.`ImportSummary` = IFNULL(tp.`Summary`, '')
    WHERE mp.`CurStatus` = 0 AND TRIM(tp.`PostFee`) REGEXP '^-?[0-9]+(\\.[0-9]+)?$'
      AND TRIM(tp.`Weight`) REGEXP '^-?[0-9]+(\\.[0-9]+)?$';
  SELECT tp.`PostID`,
         IF(NOT EXISTS (SELECT 1 FROM `g_money_postagecharge` mp WHERE mp.`PostID` = tp.`PostID` AND mp.`CurStatus` = 0),
            '没有该物流单号的未结算物流单', '费用或重量不是数字') AS `ErrorMsg`
    FROM `temp_import_money_postage` tp
    WHERE NOT EXISTS (SELECT 1 FROM `g_money_postagecharge` mp WHERE mp.`PostID` = tp.`PostID` AND mp.`CurStatus` = 0)
       OR NOT TRIM(tp.`PostFee`) REGEXP '^-?[0-9]+(\\.[0-9]+)?$'
       OR NOT TRIM(tp.`Weight`) REGEXP '^-?[0-9]+(\\.[0-9]+)?$'
    ORDER BY tp.`PostID`;
  -- What is left is what was taken: the list, the totals and the settlement read the
  -- table, and a refused row must not count there with the fee it had before.
  DELETE tp FROM `temp_import_money_postage` tp
    WHERE NOT EXISTS (SELECT 1 FROM `g_money_postagecharge` mp WHERE mp.`PostID` = tp.`PostID` AND mp.`CurStatus` = 0)
       OR NOT TRIM(tp.`PostFee`) REGEXP '^-?[0-9]+(\\.[0-9]+)?$'
       OR NOT TRIM(tp.`Weight`) REGEXP '^-?[0-9]+(\\.[0-9]+)?$';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_IMPORT_PRICECOST`$$
CREATE PROCEDURE `SP_IMPORT_PRICECOST`()
BEGIN
  -- An empty cell leaves its value as it is; a refused row changes nothing.
  DROP TEMPORARY TABLE IF EXISTS tmp_pricecost_rows;
  CREATE TEMPORARY TABLE tmp_pricecost_rows (
    WarehouseName VARCHAR(255), SpecBarcode VARCHAR(255), PriceCost VARCHAR(255), AlarmStock VARCHAR(255),
    CapacityStock VARCHAR(255), WarehouseID INT, SpecID INT, ErrorMsg VARCHAR(255) NOT NULL DEFAULT '');
  INSERT INTO tmp_pricecost_rows (WarehouseName, SpecBarcode, PriceCost, AlarmStock, CapacityStock, WarehouseID, SpecID)
    SELECT t.WarehouseName, t.SpecBarcode, TRIM(IFNULL(t.PriceCost, '')), TRIM(IFNULL(t.AlarmStock, '')),
      TRIM(IFNULL(t.CapacityStock, '')),
      (SELECT MIN(w.WarehouseID) FROM g_cfg_warehouselist w WHERE w.WarehouseName=t.WarehouseName),
      (SELECT MIN(gs.SpecID) FROM g_goods_goodsspec gs WHERE gs.SpecBarcode=t.SpecBarcode)
    FROM g_temp_update_pricecost t;
  UPDATE tmp_pricecost_rows SET ErrorMsg=CONCAT('仓库不存在：', WarehouseName) WHERE WarehouseID IS NULL;
  UPDATE tmp_pricecost_rows SET ErrorMsg=CONCAT('商家编码不存在：', SpecBarcode) WHERE ErrorMsg='' AND SpecID IS NULL;
  UPDATE tmp_pricecost_rows SET ErrorMsg='成本价、警戒库存和容量库存须为不小于0的数字'
    WHERE ErrorMsg='' AND ((PriceCost<>'' AND PriceCost NOT REGEXP '^[0-9]{1,12}([.][0-9]{1,4})?$')
      OR (AlarmStock<>'' AND AlarmStock NOT REGEXP '^[0-9]{1,12}([.][0-9]{1,4})?$')
      OR (CapacityStock<>'' AND CapacityStock NOT REGEXP '^[0-9]{1,12}([.][0-9]{1,4})?$'));
  UPDATE g_stock_spec ss JOIN tmp_pricecost_rows r ON r.SpecID=ss.SpecID AND r.WarehouseID=ss.WarehouseID AND r.ErrorMsg=''
    SET ss.PriceCost=IF(r.PriceCost='', ss.PriceCost, r.PriceCost),
        ss.AlarmCount=IF(r.AlarmStock='', ss.AlarmCount, r.AlarmStock),
        ss.Capacitycount=IF(r.CapacityStock='', ss.Capacitycount, r.CapacityStock);
  INSERT IGNORE INTO g_stock_spec (SpecID, WarehouseID, PriceCost, AlarmCount, Capacitycount)
    SELECT r.SpecID, r.WarehouseID, IF(r.PriceCost='', 0, r.PriceCost), IF(r.AlarmStock='', 0, r.AlarmStock),
      IF(r.CapacityStock='', 0, r.CapacityStock)
    FROM tmp_pricecost_rows r
    WHERE r.ErrorMsg='' AND NOT EXISTS (SELECT 1 FROM g_stock_spec s2 WHERE s2.SpecID=r.SpecID AND s2.WarehouseID=r.WarehouseID);
  SELECT ErrorMsg, SpecBarcode, WarehouseName FROM tmp_pricecost_rows WHERE ErrorMsg<>'';
  DROP TEMPORARY TABLE IF EXISTS tmp_pricecost_rows;
END$$

-- Stand-in: templates from the session's tmp_process_detail, one per ProcessName. A
-- template is refused as a whole (one row of ProcessName, ErrorMsg) when a row of it
-- carries bError 1, a merchant code names no SKU, it lacks a product or a material, a
-- SKU is both, or (bUpdate 0) a template of that name exists; with bUpdate 1 the
-- same-named templates are replaced. The other templates are created with their lines.
-- Each temporary table is named once per statement (the server cannot reopen one).
DROP PROCEDURE IF EXISTS `SP_IMPORT_PROCESS`$$
CREATE PROCEDURE `SP_IMPORT_PROCESS`(IN `bUpdate` INT)
BEGIN
  DECLARE vBefore INT DEFAULT 0;
  UPDATE tmp_process_detail t LEFT JOIN g_goods_goodsspec gs ON gs.SpecBarcode = t.SpecBarcode
    SET t.SpecID = IFNULL(gs.SpecID, 0);
  DROP TEMPORARY TABLE IF EXISTS standin_process_refused;
  CREATE TEMPORARY TABLE standin_process_refused (ProcessName VARCHAR(50), ErrorMsg VARCHAR(255));
  INSERT INTO standin_process_refused
    SELECT ProcessName, '导入数据有误，整个方案未导入' FROM tmp_process_detail WHERE bError = 1 GROUP BY ProcessName;
  INSERT INTO standin_process_refused
    SELECT ProcessName, CONCAT('商家编码[', SpecBarcode, ']不存在') FROM tmp_process_detail
    WHERE IFNULL(bError, 0) = 0 AND SpecID = 0;
  INSERT INTO standin_process_refused
    SELECT ProcessName, IF(SUM(InOutType = 1) = 0, '没有成品', '没有原料') FROM tmp_process_detail
    GROUP BY ProcessName HAVING SUM(InOutType = 1) = 0 OR SUM(InOutType = 0) = 0;
  INSERT INTO standin_process_refused
    SELECT ProcessName, CONCAT('货品[', SpecBarcode, ']既是原料又是成品') FROM tmp_process_detail
    WHERE SpecID > 0 GROUP BY ProcessName, SpecBarcode HAVING COUNT(DISTINCT InOutType) > 1;
  IF IFNULL(`bUpdate`, 0) = 0 THEN
    INSERT INTO standin_process_refused
      SELECT t.ProcessName, '已存在同名方案' FROM tmp_process_detail t
      WHERE EXISTS (SELECT 1 FROM g_goods_process p WHERE p.ProcessName = t.ProcessName) GROUP BY t.ProcessName;
  END IF;
  DROP TEMPORARY TABLE IF EXISTS standin_process_names;
  CREATE TEMPORARY TABLE standin_process_names (ProcessName VARCHAR(50) PRIMARY KEY);
  INSERT INTO standin_process_names SELECT DISTINCT ProcessName FROM standin_process_refused;
  IF IFNULL(`bUpdate`, 0) = 1 THEN
    DELETE d FROM g_goods_processdetail d JOIN g_goods_process p ON p.ProcessID = d.ProcessID
      JOIN tmp_process_detail t ON t.ProcessName = p.ProcessName
      LEFT JOIN standin_process_names r ON r.ProcessName = p.ProcessName
      WHERE r.ProcessName IS NULL;
    DELETE p FROM g_goods_process p JOIN tmp_process_detail t ON t.ProcessName = p.ProcessName
      LEFT JOIN standin_process_names r ON r.ProcessName = p.ProcessName
      WHERE r.ProcessName IS NULL;
  END IF;
  SELECT IFNULL(MAX(ProcessID), 0) INTO vBefore FROM g_goods_process;
  INSERT INTO g_goods_process (ProcessName, OtherFee, bBlockUp, Remark)
    SELECT t.ProcessName, MAX(IFNULL(t.OtherFee, 0)), MAX(IFNULL(t.bBlockUp, 0)), MAX(IFNULL(t.Remark, ''))
    FROM tmp_process_detail t LEFT JOIN standin_process_names r ON r.ProcessName = t.ProcessName
    WHERE r.ProcessName IS NULL GROUP BY t.ProcessName ORDER BY MIN(t.ProcessName);
  INSERT INTO g_goods_processdetail (ProcessID, SpecID, bProduct, Number)
    SELECT p.ProcessID, t.SpecID, t.InOutType, t.Number
    FROM tmp_process_detail t JOIN g_goods_process p ON p.ProcessName = t.ProcessName AND p.ProcessID > vBefore;
  SELECT ProcessName, GROUP_CONCAT(ErrorMsg SEPARATOR '；') AS ErrorMsg FROM standin_process_refused
    GROUP BY ProcessName ORDER BY ProcessName;
  DROP TEMPORARY TABLE standin_process_refused;
  DROP TEMPORARY TABLE standin_process_names;
END$$

-- Stand-ins of the goods import procedures (they replaced the reference's empty bodies): each works on the session's copy of its
-- import table (the client hides the shared one for the run), answers the rows it
-- refuses first and then applies the others to the goods by merchant code, goods
-- number, provider, warehouse and province names.
-- Whether an imported text reads as a number; empty reads as 0.
DROP FUNCTION IF EXISTS `FN_STANDIN_IS_NUMBER`$$
CREATE FUNCTION `FN_STANDIN_IS_NUMBER`(v VARCHAR(255)) RETURNS TINYINT DETERMINISTIC
  RETURN IFNULL(v, '') = '' OR TRIM(v) REGEXP '^-?([0-9]+[.]?[0-9]*|[.][0-9]+)$'$$

DROP FUNCTION IF EXISTS `FN_STANDIN_NUMBER`$$
CREATE FUNCTION `FN_STANDIN_NUMBER`(v VARCHAR(255)) RETURNS DECIMAL(19,4) DETERMINISTIC
  RETURN IF(FN_STANDIN_IS_NUMBER(v) AND IFNULL(v, '') <> '', CAST(TRIM(v) AS DECIMAL(19,4)), 0)$$

DROP PROCEDURE IF EXISTS `SP_IMPORT_BARCODE`$$
CREATE PROCEDURE `SP_IMPORT_BARCODE`()
BEGIN
  SELECT IF(s.`SpecID` IS NULL, '商家编码不存在', '条码为空') AS `ErrorMsg`, t.`Barcode`, t.`SpecBarCode` AS `SpecBarcode`
    FROM `g_temp_import_barcode` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarCode`
    WHERE s.`SpecID` IS NULL OR IFNULL(t.`Barcode`, '') = '';
  INSERT IGNORE INTO `g_goods_barcode` (`SpecID`, `Barcode`, `GoodsCount`, `modified_time`)
    SELECT s.`SpecID`, t.`Barcode`, 1, NOW()
    FROM `g_temp_import_barcode` t JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarCode`
    WHERE IFNULL(t.`Barcode`, '') <> '';
END$$

DROP PROCEDURE IF EXISTS `SP_IMPORT_SNCODE`$$
CREATE PROCEDURE `SP_IMPORT_SNCODE`()
BEGIN
  SELECT CASE WHEN s.`SpecID` IS NULL THEN '商家编码不存在' WHEN IFNULL(t.`SNcode`, '') = '' THEN 'SN码为空'
              ELSE 'SN码已存在' END AS `ErrorMsg`, t.`SNcode`, t.`SpecBarCode` AS `SpecBarcode`
    FROM `g_temp_import_sncode` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarCode`
    LEFT JOIN `g_goods_sncode` n ON n.`SNcode` = t.`SNcode`
    WHERE s.`SpecID` IS NULL OR IFNULL(t.`SNcode`, '') = '' OR n.`SNID` IS NOT NULL;
  INSERT INTO `g_goods_sncode` (`SpecID`, `SNcode`, `SNRemark`, `SNStatus`)
    SELECT s.`SpecID`, t.`SNcode`, t.`SNRemark`, 0
    FROM `g_temp_import_sncode` t JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarCode`
    LEFT JOIN `g_goods_sncode` n ON n.`SNcode` = t.`SNcode`
    WHERE IFNULL(t.`SNcode`, '') <> '' AND n.`SNID` IS NULL;
END$$

-- Reports through ErrorMsg only: the merchant codes of the rows whose prices,
-- weights or measures are no numbers, which are left out.
-- The reference declares OUT `ErrorMsg` VARCHAR(1024) (here OUT VARCHAR(2048)).
DROP PROCEDURE IF EXISTS `SP_IMPORT_GOODSSPEC`$$
CREATE PROCEDURE `SP_IMPORT_GOODSSPEC`(OUT `ErrorMsg` VARCHAR(2048), IN `OperatorID` INT)
BEGIN
  DECLARE vBad INT DEFAULT 0;
  DECLARE vList TEXT DEFAULT NULL;
  SELECT COUNT(*), GROUP_CONCAT(`SpecBarcode` SEPARATOR ',') INTO vBad, vList FROM `g_temp_import_goodsspec`
    WHERE NOT (FN_STANDIN_IS_NUMBER(`PriceDetail`) AND FN_STANDIN_IS_NUMBER(`PriceWholesale`)
      AND FN_STANDIN_IS_NUMBER(`PriceBottom`) AND FN_STANDIN_IS_NUMBER(`PriceMember`)
      AND FN_STANDIN_IS_NUMBER(`PricePurchase`) AND FN_STANDIN_IS_NUMBER(`LastPurchasePrice`)
      AND FN_STANDIN_IS_NUMBER(`Price1`) AND FN_STANDIN_IS_NUMBER(`Price2`) AND FN_STANDIN_IS_NUMBER(`Price3`)
      AND FN_STANDIN_IS_NUMBER(`Weight`) AND FN_STANDIN_IS_NUMBER(`PackGrades`)
      AND FN_STANDIN_IS_NUMBER(`SpecLength`) AND FN_STANDIN_IS_NUMBER(`SpecWidth`)
      AND FN_STANDIN_IS_NUMBER(`SpecHeight`));
  DELETE FROM `g_temp_import_goodsspec`
    WHERE NOT (FN_STANDIN_IS_NUMBER(`PriceDetail`) AND FN_STANDIN_IS_NUMBER(`PriceWholesale`)
      AND FN_STANDIN_IS_NUMBER(`PriceBottom`) AND FN_STANDIN_IS_NUMBER(`PriceMember`)
      AND FN_STANDIN_IS_NUMBER(`PricePurchase`) AND FN_STANDIN_IS_NUMBER(`LastPurchasePrice`)
      AND FN_STANDIN_IS_NUMBER(`Price1`) AND FN_STANDIN_IS_NUMBER(`Price2`) AND FN_STANDIN_IS_NUMBER(`Price3`)
      AND FN_STANDIN_IS_NUMBER(`Weight`) AND FN_STANDIN_IS_NUMBER(`PackGrades`)
      AND FN_STANDIN_IS_NUMBER(`SpecLength`) AND FN_STANDIN_IS_NUMBER(`SpecWidth`)
      AND FN_STANDIN_IS_NUMBER(`SpecHeight`));
  INSERT INTO `g_goods_goodslist` (`GoodsNO`, `GoodsName`, `GoodsName2`, `Origin`, `Remark`, `GaugeCase`,
      `PriceDetail`, `PriceWholesale`, `PricePurchase`, `Weight`, `bNegativeStock`, `bNOCheckStockout`, `bLarge`,
      `bPackage`, `bNOScan`, `bMultiSpec`, `NewTime`)
    SELECT t.`GoodsNO`, MAX(t.`GoodsName`), MAX(t.`GoodsName2`), MAX(t.`Origin`), MAX(t.`Remark`),
      MAX(t.`GaugeCase`), MAX(FN_STANDIN_NUMBER(t.`PriceDetail`)), MAX(FN_STANDIN_NUMBER(t.`PriceWholesale`)),
      MAX(FN_STANDIN_NUMBER(t.`PricePurchase`)), MAX(FN_STANDIN_NUMBER(t.`Weight`)), MAX(t.`bNegativeStock`),
      MAX(t.`bNOCheckStockout`), MAX(t.`bLarge`), MAX(t.`bPackage`), MAX(t.`bNOScan`), 1, NOW()
    FROM `g_temp_import_goodsspec` t LEFT JOIN `g_goods_goodslist` g ON g.`GoodsNO` = t.`GoodsNO`
    WHERE g.`GoodsID` IS NULL GROUP BY t.`GoodsNO`;
  UPDATE `g_goods_goodsspec` s JOIN `g_temp_import_goodsspec` t ON s.`SpecBarcode` = t.`SpecBarcode`
    SET s.`SpecCode` = t.`SpecCode`, s.`SpecName` = t.`SpecName`, s.`SpecRemark` = t.`SpecRemark`,
      s.`SpecPriceDetail` = FN_STANDIN_NUMBER(t.`PriceDetail`), s.`SpecPricePurchase` = FN_STANDIN_NUMBER(t.`PricePurchase`),
      s.`SpecWeight` = FN_STANDIN_NUMBER(t.`Weight`);
  INSERT INTO `g_goods_goodsspec` (`GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecRemark`,
      `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceBottom`, `SpecPriceMember`, `SpecPricePurchase`,
      `SpecPrice1`, `SpecPrice2`, `SpecPrice3`, `SpecWeight`, `SpecLength`, `SpecWidth`, `SpecHeight`, `CreateTime`)
    SELECT g.`GoodsID`, t.`SpecCode`, t.`SpecName`, t.`SpecBarcode`, t.`Barcode`, t.`SpecRemark`,
      FN_STANDIN_NUMBER(t.`PriceDetail`), FN_STANDIN_NUMBER(t.`PriceWholesale`), FN_STANDIN_NUMBER(t.`PriceBottom`),
      FN_STANDIN_NUMBER(t.`PriceMember`), FN_STANDIN_NUMBER(t.`PricePurchase`), FN_STANDIN_NUMBER(t.`Price1`),
      FN_STANDIN_NUMBER(t.`Price2`), FN_STANDIN_NUMBER(t.`Price3`), FN_STANDIN_NUMBER(t.`Weight`),
      FN_STANDIN_NUMBER(t.`SpecLength`), FN_STANDIN_NUMBER(t.`SpecWidth`), FN_STANDIN_NUMBER(t.`SpecHeight`), NOW()
    FROM `g_temp_import_goodsspec` t JOIN `g_goods_goodslist` g ON g.`GoodsNO` = t.`GoodsNO`
    LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE s.`SpecID` IS NULL;
  INSERT IGNORE INTO `g_goods_barcode` (`SpecID`, `Barcode`, `GoodsCount`, `modified_time`)
    SELECT s.`SpecID`, t.`Barcode`, 1, NOW()
    FROM `g_temp_import_goodsspec` t JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE IFNULL(t.`Barcode`, '') <> '';
  SET `ErrorMsg` = IF(vBad > 0, CONCAT('价格、重量或尺寸不是数字,未导入:', vList), NULL);
END$$

-- A pack is refused whole when a member's merchant code is unknown, a quantity is no
-- positive number or its merchant code belongs to goods that are no pack.
DROP PROCEDURE IF EXISTS `SP_IMPORT_GOODSFIT`$$
CREATE PROCEDURE `SP_IMPORT_GOODSFIT`(IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_fit_refused;
  CREATE TEMPORARY TABLE tmp_standin_fit_refused (
    `FitNo` VARCHAR(255), `FitName` VARCHAR(255), `ErrorMsg` VARCHAR(255), PRIMARY KEY (`FitNo`));
  INSERT IGNORE INTO tmp_standin_fit_refused
    SELECT t.`GoodsNO`, MAX(t.`GoodsName`),
      CASE WHEN SUM(s.`SpecID` IS NULL) > 0 THEN '单品商家编码不存在'
           WHEN SUM(NOT FN_STANDIN_IS_NUMBER(t.`Stock`) OR FN_STANDIN_NUMBER(t.`Stock`) <= 0) > 0 THEN '数量无效'
           ELSE '组合装商家编码已被单品使用' END
    FROM `g_temp_import_goodsspec` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    LEFT JOIN `g_goods_goodsspec` fs ON fs.`SpecBarcode` = t.`GoodsNO`
    LEFT JOIN `g_goods_goodslist` fg ON fg.`GoodsID` = fs.`GoodsID`
    GROUP BY t.`GoodsNO`
    HAVING SUM(s.`SpecID` IS NULL) > 0 OR SUM(NOT FN_STANDIN_IS_NUMBER(t.`Stock`) OR FN_STANDIN_NUMBER(t.`Stock`) <= 0) > 0
      OR SUM(IFNULL(fg.`bFit`, 1) = 0) > 0;
  INSERT INTO `g_goods_goodslist` (`GoodsNO`, `GoodsName`, `GoodsName2`, `Remark`, `PriceDetail`, `PriceWholesale`,
      `PriceMember`, `bFit`, `NewTime`)
    SELECT t.`GoodsNO`, MAX(t.`GoodsName`), MAX(t.`GoodsName2`), MAX(t.`Remark`), MAX(FN_STANDIN_NUMBER(t.`PriceDetail`)),
      MAX(FN_STANDIN_NUMBER(t.`PriceWholesale`)), MAX(FN_STANDIN_NUMBER(t.`PriceMember`)), 1, NOW()
    FROM `g_temp_import_goodsspec` t LEFT JOIN tmp_standin_fit_refused r ON r.`FitNo` = t.`GoodsNO`
    LEFT JOIN `g_goods_goodsspec` fs ON fs.`SpecBarcode` = t.`GoodsNO`
    WHERE r.`FitNo` IS NULL AND fs.`SpecID` IS NULL GROUP BY t.`GoodsNO`;
  INSERT INTO `g_goods_goodsspec` (`GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `CreateTime`)
    SELECT g.`GoodsID`, g.`GoodsNO`, g.`GoodsName`, g.`GoodsNO`, '', g.`PriceDetail`, NOW()
    FROM `g_goods_goodslist` g LEFT JOIN `g_goods_goodsspec` s ON s.`GoodsID` = g.`GoodsID`
    WHERE g.`bFit` = 1 AND s.`SpecID` IS NULL;
  DELETE d FROM `g_goods_fitdetail` d JOIN `g_goods_goodsspec` fs ON fs.`GoodsID` = d.`FitID`
    JOIN `g_temp_import_goodsspec` t ON t.`GoodsNO` = fs.`SpecBarcode`
    LEFT JOIN tmp_standin_fit_refused r ON r.`FitNo` = t.`GoodsNO` WHERE r.`FitNo` IS NULL;
  INSERT INTO `g_goods_fitdetail` (`FitID`, `SpecID`, `bFixFlag`, `GoodsCount`, `Price`)
    SELECT fs.`GoodsID`, s.`SpecID`, t.`bFixFlag`, FN_STANDIN_NUMBER(t.`Stock`), FN_STANDIN_NUMBER(t.`Price1`)
    FROM `g_temp_import_goodsspec` t JOIN `g_goods_goodsspec` fs ON fs.`SpecBarcode` = t.`GoodsNO`
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    LEFT JOIN tmp_standin_fit_refused r ON r.`FitNo` = t.`GoodsNO` WHERE r.`FitNo` IS NULL;
  SELECT `ErrorMsg`, `FitName`, `FitNo` FROM tmp_standin_fit_refused ORDER BY `FitNo`;
END$$

DROP PROCEDURE IF EXISTS `SP_IMPORT_OUTERCODE`$$
CREATE PROCEDURE `SP_IMPORT_OUTERCODE`()
BEGIN
  SELECT t.`SpecBarcode`, '商家编码不存在' AS `ErrorMsg`
    FROM `g_temp_import_goodsspec` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE s.`SpecID` IS NULL;
  UPDATE `g_goods_goodsspec` s JOIN `g_temp_import_goodsspec` t ON s.`SpecBarcode` = t.`SpecBarcode`
    SET s.`OuterCode` = t.`OuterCode`;
END$$

DROP PROCEDURE IF EXISTS `SP_IMPORT_SALESGRADE`$$
CREATE PROCEDURE `SP_IMPORT_SALESGRADE`()
BEGIN
  SELECT t.`SpecBarcode`, IF(s.`SpecID` IS NULL, '商家编码不存在', '积分不是数字') AS `ErrorMsg`
    FROM `g_temp_import_goodsspec` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE s.`SpecID` IS NULL OR IFNULL(t.`OuterCode`, '') = '' OR NOT FN_STANDIN_IS_NUMBER(t.`OuterCode`);
  UPDATE `g_goods_goodsspec` s JOIN `g_temp_import_goodsspec` t ON s.`SpecBarcode` = t.`SpecBarcode`
    SET s.`SalesGrades` = ROUND(FN_STANDIN_NUMBER(t.`OuterCode`))
    WHERE IFNULL(t.`OuterCode`, '') <> '' AND FN_STANDIN_IS_NUMBER(t.`OuterCode`);
END$$

-- The default-provider flag has no column here and is not kept.
DROP PROCEDURE IF EXISTS `SP_IMPORT_PROVIDERGOODS`$$
CREATE PROCEDURE `SP_IMPORT_PROVIDERGOODS`()
BEGIN
  SELECT t.`ProviderName`, t.`SpecBarcode`,
      CASE WHEN p.`ProviderID` IS NULL THEN '供应商不存在' WHEN s.`SpecID` IS NULL THEN '商家编码不存在'
           ELSE '进货价不是数字' END AS `ErrorMsg`
    FROM `g_temp_import_goodsprovider` t LEFT JOIN `g_cfg_providerlist` p ON p.`ProviderName` = t.`ProviderName`
    LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE p.`ProviderID` IS NULL OR s.`SpecID` IS NULL OR NOT FN_STANDIN_IS_NUMBER(t.`Price`);
  INSERT INTO `g_goods_provider` (`ProviderID`, `SpecID`, `Price`, `bBlockUp`, `ProviderGoodsNO`, `Remark`)
    SELECT p.`ProviderID`, s.`SpecID`, FN_STANDIN_NUMBER(t.`Price`), t.`bBlockUp`, t.`ProviderGoodsNO`, t.`Remark`
    FROM `g_temp_import_goodsprovider` t JOIN `g_cfg_providerlist` p ON p.`ProviderName` = t.`ProviderName`
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE FN_STANDIN_IS_NUMBER(t.`Price`)
  ON DUPLICATE KEY UPDATE `Price` = VALUES(`Price`), `bBlockUp` = VALUES(`bBlockUp`),
    `ProviderGoodsNO` = VALUES(`ProviderGoodsNO`), `Remark` = VALUES(`Remark`);
END$$

-- The goods' shipping warehouse is kept as its id in GWIDList.
DROP PROCEDURE IF EXISTS `SP_IMPORT_GOODSWAREHOUSE`$$
CREATE PROCEDURE `SP_IMPORT_GOODSWAREHOUSE`()
BEGIN
  SELECT t.`GoodsNO` AS `SpecBarcode`, IF(g.`GoodsID` IS NULL, '货品编号不存在', '仓库不存在') AS `ErrorMsg`
    FROM `g_temp_import_goodsspec` t LEFT JOIN `g_goods_goodslist` g ON g.`GoodsNO` = t.`GoodsNO`
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`OuterCode`
    WHERE g.`GoodsID` IS NULL OR w.`WarehouseID` IS NULL;
  UPDATE `g_goods_goodslist` g JOIN `g_temp_import_goodsspec` t ON g.`GoodsNO` = t.`GoodsNO`
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`OuterCode`
    SET g.`GWIDList` = CAST(w.`WarehouseID` AS CHAR);
END$$

-- Provinces by full or short name.
DROP PROCEDURE IF EXISTS `SP_IMPORT_GOODSWAREHOUSEPROVINCE`$$
CREATE PROCEDURE `SP_IMPORT_GOODSWAREHOUSEPROVINCE`()
BEGIN
  SELECT t.`SpecBarcode`, t.`Barcode` AS `Province`,
      CASE WHEN s.`SpecID` IS NULL THEN '商家编码不存在' WHEN p.`ProvinceID` IS NULL THEN '省份不存在'
           ELSE '仓库不存在' END AS `ErrorMsg`
    FROM `g_temp_import_goodsspec` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    LEFT JOIN `province` p ON t.`Barcode` IN (p.`ProvinceName`, p.`ShortName`)
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`OuterCode`
    WHERE s.`SpecID` IS NULL OR p.`ProvinceID` IS NULL OR w.`WarehouseID` IS NULL;
  INSERT INTO `g_goods_warehouse` (`GoodsID`, `SpecID`, `WarehouseID`, `bForce`, `Province`)
    SELECT s.`GoodsID`, s.`SpecID`, w.`WarehouseID`, t.`bNegativeStock`, p.`ProvinceName`
    FROM `g_temp_import_goodsspec` t JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    JOIN `province` p ON t.`Barcode` IN (p.`ProvinceName`, p.`ShortName`)
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`OuterCode`
  ON DUPLICATE KEY UPDATE `WarehouseID` = VALUES(`WarehouseID`), `bForce` = VALUES(`bForce`);
END$$

-- Answers the refused rows (`Input` the merchant code, `ErrorMsg`), then sets the
-- stock and cost of the others in g_stock_spec and g_stock_positions, creating
-- shelves and positions by name (an empty shelf is "暂存"); a default-position row
-- makes its position the SKU's position in the warehouse.
DROP PROCEDURE IF EXISTS `SP_IMPORT_STOCK`$$
CREATE PROCEDURE `SP_IMPORT_STOCK`(IN `OperatorID` INT)
BEGIN
  SELECT t.`SpecBarcode` AS `Input`,
         CASE WHEN s.`SpecID` IS NULL THEN '商家编码不存在'
              WHEN w.`WarehouseID` IS NULL THEN '仓库不存在'
              WHEN IFNULL(t.`Stock`, '') = '' OR NOT FN_STANDIN_IS_NUMBER(t.`Stock`) THEN '库存数不是数字'
              ELSE '成本价不是数字' END AS `ErrorMsg`
    FROM `g_temp_import_stock` t
    LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    WHERE s.`SpecID` IS NULL OR w.`WarehouseID` IS NULL OR IFNULL(t.`Stock`, '') = ''
       OR NOT FN_STANDIN_IS_NUMBER(t.`Stock`) OR NOT FN_STANDIN_IS_NUMBER(t.`PriceCost`);

  INSERT IGNORE INTO `g_cfg_shelflist` (`WarehouseID`, `ShelfName`)
    SELECT DISTINCT w.`WarehouseID`, IF(IFNULL(t.`ShelfName`, '') = '', '暂存', t.`ShelfName`)
    FROM `g_temp_import_stock` t
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    WHERE IFNULL(t.`Stock`, '') <> '' AND FN_STANDIN_IS_NUMBER(t.`Stock`) AND FN_STANDIN_IS_NUMBER(t.`PriceCost`);
  INSERT IGNORE INTO `g_cfg_positionslist` (`ShelfID`, `PositionsName`)
    SELECT DISTINCT sh.`ShelfID`, t.`PositionsName`
    FROM `g_temp_import_stock` t
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    JOIN `g_cfg_shelflist` sh ON sh.`WarehouseID` = w.`WarehouseID`
     AND sh.`ShelfName` = IF(IFNULL(t.`ShelfName`, '') = '', '暂存', t.`ShelfName`)
    WHERE IFNULL(t.`Stock`, '') <> '' AND FN_STANDIN_IS_NUMBER(t.`Stock`) AND FN_STANDIN_IS_NUMBER(t.`PriceCost`);

  INSERT INTO `g_stock_positions` (`PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`)
    SELECT p.`PositionsID`, s.`SpecID`, w.`WarehouseID`, 1, FN_STANDIN_NUMBER(t.`Stock`)
    FROM `g_temp_import_stock` t
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    JOIN `g_cfg_shelflist` sh ON sh.`WarehouseID` = w.`WarehouseID`
     AND sh.`ShelfName` = IF(IFNULL(t.`ShelfName`, '') = '', '暂存', t.`ShelfName`)
    JOIN `g_cfg_positionslist` p ON p.`ShelfID` = sh.`ShelfID` AND p.`PositionsName` = t.`PositionsName`
    WHERE IFNULL(t.`Stock`, '') <> '' AND FN_STANDIN_IS_NUMBER(t.`Stock`) AND FN_STANDIN_IS_NUMBER(t.`PriceCost`)
  ON DUPLICATE KEY UPDATE `Stock` = VALUES(`Stock`);

  INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`)
    SELECT w.`WarehouseID`, s.`SpecID`, SUM(FN_STANDIN_NUMBER(t.`Stock`)), MAX(FN_STANDIN_NUMBER(t.`PriceCost`)),
           MAX(IF(t.`bDefPos` = 1, p.`PositionsID`, 0))
    FROM `g_temp_import_stock` t
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    JOIN `g_cfg_shelflist` sh ON sh.`WarehouseID` = w.`WarehouseID`
     AND sh.`ShelfName` = IF(IFNULL(t.`ShelfName`, '') = '', '暂存', t.`ShelfName`)
    JOIN `g_cfg_positionslist` p ON p.`ShelfID` = sh.`ShelfID` AND p.`PositionsName` = t.`PositionsName`
    WHERE IFNULL(t.`Stock`, '') <> '' AND FN_STANDIN_IS_NUMBER(t.`Stock`) AND FN_STANDIN_IS_NUMBER(t.`PriceCost`)
    GROUP BY w.`WarehouseID`, s.`SpecID`
  ON DUPLICATE KEY UPDATE `Stock` = VALUES(`Stock`), `PriceCost` = VALUES(`PriceCost`),
    `PositionsID` = IF(VALUES(`PositionsID`) = 0, `g_stock_spec`.`PositionsID`, VALUES(`PositionsID`));
END$$

-- Adds a g_trade_drawback row per imported row of a known order (responsible user by
-- name, time "YYYY-MM-DD[ hh:mm:ss]" or now when empty); names the unknown orders and
-- the rows with a bad amount or time in ErrorMsg (NULL when all went in).
DROP PROCEDURE IF EXISTS `SP_IMPORT_TRADEDRAWBACK`$$
CREATE PROCEDURE `SP_IMPORT_TRADEDRAWBACK`(OUT `ErrorMsg` VARCHAR(1024))
BEGIN
  DECLARE vUnknown, vBad VARCHAR(1024);
  SELECT GROUP_CONCAT(DISTINCT t.`TradeNO` SEPARATOR ',') INTO vUnknown
    FROM `g_temp_import_tradedrawback` t LEFT JOIN `g_trade_tradelist` tr ON tr.`TradeNO` = t.`TradeNO`
    WHERE tr.`TradeID` IS NULL;
  SELECT GROUP_CONCAT(t.`TradeNO` SEPARATOR ',') INTO vBad
    FROM `g_temp_import_tradedrawback` t JOIN `g_trade_tradelist` tr ON tr.`TradeNO` = t.`TradeNO`
    WHERE IFNULL(t.`DrawBackValue`, '') = '' OR NOT FN_STANDIN_IS_NUMBER(t.`DrawBackValue`)
       OR IFNULL(t.`CreateTime`, '') NOT REGEXP '^([0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?)?$';
  INSERT INTO `g_trade_drawback` (`TradeID`, `OperatorID`, `CreateTime`, `DrawBackMonth`, `DrawBackValue`, `Reason`, `Remark`)
    SELECT tr.`TradeID`, IFNULL(u.`Uid`, 0), IF(IFNULL(t.`CreateTime`, '') = '', NOW(), CAST(t.`CreateTime` AS DATETIME)),
           CAST(DATE_FORMAT(IF(IFNULL(t.`CreateTime`, '') = '', NOW(), CAST(t.`CreateTime` AS DATETIME)), '%Y%m') AS UNSIGNED),
           FN_STANDIN_NUMBER(t.`DrawBackValue`), t.`Reason`, t.`Remark`
    FROM `g_temp_import_tradedrawback` t JOIN `g_trade_tradelist` tr ON tr.`TradeNO` = t.`TradeNO`
    LEFT JOIN `g_sys_userlist` u ON u.`UserName` = t.`OperatorName`
    WHERE IFNULL(t.`DrawBackValue`, '') <> '' AND FN_STANDIN_IS_NUMBER(t.`DrawBackValue`)
      AND IFNULL(t.`CreateTime`, '') REGEXP '^([0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?)?$';
  SET `ErrorMsg` = NULLIF(CONCAT_WS('；', CONCAT('订单不存在:', vUnknown), CONCAT('金额或时间无效:', vBad)), '');
END$$

-- An imported time "YYYY-MM-DD[ hh:mm[:ss]]" ("/" between the date's parts too) as a
-- DATETIME; NULL for an empty text or one that names no real time. It converts
-- nothing the server would warn about, so it is safe inside an INSERT.
DROP FUNCTION IF EXISTS `FN_STANDIN_DATETIME`$$
CREATE FUNCTION `FN_STANDIN_DATETIME`(v VARCHAR(255)) RETURNS DATETIME DETERMINISTIC
BEGIN
  DECLARE d VARCHAR(255) DEFAULT REPLACE(TRIM(IFNULL(v, '')), '/', '-');
  DECLARE datePart, timePart VARCHAR(255);
  DECLARE y, m, dd, hh, mi, ss INT DEFAULT 0;
  IF d NOT REGEXP '^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}( [0-9]{1,2}:[0-9]{1,2}(:[0-9]{1,2})?)?$' THEN
    RETURN NULL;
  END IF;
  SET datePart = SUBSTRING_INDEX(d, ' ', 1);
  SET timePart = IF(LOCATE(' ', d) > 0, SUBSTRING(d, LOCATE(' ', d) + 1), '0:0');
  SET y = SUBSTRING_INDEX(datePart, '-', 1);
  SET m = SUBSTRING_INDEX(SUBSTRING_INDEX(datePart, '-', 2), '-', -1);
  SET dd = SUBSTRING_INDEX(datePart, '-', -1);
  SET hh = SUBSTRING_INDEX(timePart, ':', 1);
  SET mi = SUBSTRING_INDEX(SUBSTRING_INDEX(timePart, ':', 2), ':', -1);
  SET ss = IF(timePart REGEXP '^[0-9]+:[0-9]+:[0-9]+$', SUBSTRING_INDEX(timePart, ':', -1), 0);
  IF y < 1000 OR m < 1 OR m > 12 OR dd < 1 OR hh > 23 OR mi > 59 OR ss > 59 THEN
    RETURN NULL;
  END IF;
  IF dd > DAY(LAST_DAY(MAKEDATE(y, 1) + INTERVAL (m - 1) MONTH)) THEN
    RETURN NULL;
  END IF;
  RETURN TIMESTAMP(MAKEDATE(y, 1) + INTERVAL (m - 1) MONTH + INTERVAL (dd - 1) DAY, MAKETIME(hh, mi, ss));
END$$

DROP FUNCTION IF EXISTS `FN_STANDIN_IS_DATETIME`$$
CREATE FUNCTION `FN_STANDIN_IS_DATETIME`(v VARCHAR(255)) RETURNS TINYINT DETERMINISTIC
  RETURN IFNULL(v, '') = '' OR FN_STANDIN_DATETIME(v) IS NOT NULL$$

-- Creates an order per order number with its lines, all or nothing per order: a
-- number already in use, an unknown shop, warehouse or merchant code, a status
-- other than 待审核, 已完成 and 交易失败, a count that is no positive number, an
-- amount that is no number or a time that is none refuses the line and keeps the
-- other lines of its order out. The order's fields come from its first line.
-- Answers the refused lines (`ErrorMsg`, `SpecBarcode`, `GoodsName`, `TradeNO`).
DROP PROCEDURE IF EXISTS `SP_IMPORT_TRADE`$$
CREATE PROCEDURE `SP_IMPORT_TRADE`(IN `OperatorID` INT)
BEGIN
  -- A temporary table may appear only once per statement, hence three of them.
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_trade_line`, `tmp_import_trade_bad`, `tmp_import_trade_first`;
  CREATE TEMPORARY TABLE `tmp_import_trade_line` (
    `RecID` INT NOT NULL PRIMARY KEY,
    `TradeNO` VARCHAR(255) NOT NULL DEFAULT '',
    `ShopID` INT NULL, `WarehouseID` INT NULL, `SpecID` INT NULL, `GoodsID` INT NULL, `TradeStatus` INT NULL,
    `ErrorMsg` VARCHAR(255) NULL
  );
  INSERT INTO `tmp_import_trade_line` (`RecID`, `TradeNO`, `ShopID`, `WarehouseID`, `SpecID`, `TradeStatus`)
    SELECT t.`RecID`, IFNULL(t.`TradeNO`, ''),
           (SELECT MIN(sh.`ShopID`) FROM `g_cfg_shoplist` sh WHERE sh.`ShopName` = t.`ShopName`),
           (SELECT MIN(w.`WarehouseID`) FROM `g_cfg_warehouselist` w WHERE w.`WarehouseName` = t.`WareHouseName`),
           (SELECT MIN(s.`SpecID`) FROM `g_goods_goodsspec` s WHERE s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''),
           CASE t.`TradeStatusName` WHEN '待审核' THEN 2 WHEN '已完成' THEN 11 WHEN '交易失败' THEN 0 END
    FROM `g_temp_import_trade` t;
  UPDATE `tmp_import_trade_line` l JOIN `g_goods_goodsspec` s ON s.`SpecID` = l.`SpecID` SET l.`GoodsID` = s.`GoodsID`;
  UPDATE `tmp_import_trade_line` l JOIN `g_temp_import_trade` t ON t.`RecID` = l.`RecID`
    SET l.`ErrorMsg` = CASE
      WHEN l.`TradeNO` = '' THEN '订单编号为空'
      WHEN EXISTS (SELECT 1 FROM `g_trade_tradelist` tr WHERE tr.`TradeNO` = l.`TradeNO`) THEN '订单编号已存在'
      WHEN l.`ShopID` IS NULL THEN '店铺不存在'
      WHEN l.`WarehouseID` IS NULL THEN '仓库不存在'
      WHEN l.`SpecID` IS NULL THEN '商家编码不存在'
      WHEN l.`TradeStatus` IS NULL THEN '订单状态无效'
      WHEN IFNULL(t.`SellCount`, '') = '' OR NOT FN_STANDIN_IS_NUMBER(t.`SellCount`)
        OR FN_STANDIN_NUMBER(t.`SellCount`) <= 0 THEN '卖出数量无效'
      WHEN NOT (FN_STANDIN_IS_NUMBER(t.`SellPrice`) AND FN_STANDIN_IS_NUMBER(t.`SellDis`)
        AND FN_STANDIN_IS_NUMBER(t.`GoodsTotal`) AND FN_STANDIN_IS_NUMBER(t.`RcvTotal`)
        AND FN_STANDIN_IS_NUMBER(t.`PostCost`) AND FN_STANDIN_IS_NUMBER(t.`PostageTotal`)
        AND FN_STANDIN_IS_NUMBER(t.`FavourableTotal`) AND FN_STANDIN_IS_NUMBER(t.`TotalProfit`)
        AND FN_STANDIN_IS_NUMBER(t.`Weight`)) THEN '金额、重量或折扣不是数字'
      WHEN NOT (FN_STANDIN_IS_DATETIME(t.`RegTime`) AND FN_STANDIN_IS_DATETIME(t.`TradeTime`)
        AND FN_STANDIN_IS_DATETIME(t.`PayTime`) AND FN_STANDIN_IS_DATETIME(t.`ChkTime`)
        AND FN_STANDIN_IS_DATETIME(t.`PrinterTime`) AND FN_STANDIN_IS_DATETIME(t.`StockOutTime`)
        AND FN_STANDIN_IS_DATETIME(t.`SndTime`)) THEN '时间格式无效'
      END;
  CREATE TEMPORARY TABLE `tmp_import_trade_bad` AS
    SELECT DISTINCT `TradeNO` FROM `tmp_import_trade_line` WHERE `ErrorMsg` IS NOT NULL;
  UPDATE `tmp_import_trade_line` l JOIN `tmp_import_trade_bad` b ON b.`TradeNO` = l.`TradeNO`
    SET l.`ErrorMsg` = '同一订单的其他货品有误' WHERE l.`ErrorMsg` IS NULL;
  CREATE TEMPORARY TABLE `tmp_import_trade_first` AS
    SELECT `TradeNO`, MIN(`RecID`) AS `RecID`, COUNT(*) AS `LineCount`
    FROM `tmp_import_trade_line` WHERE `ErrorMsg` IS NULL GROUP BY `TradeNO`;

  INSERT INTO `g_trade_tradelist` (`TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
      `TradeStatus`, `RegTime`, `TradeTime`, `PayTime`, `ChkTime`, `PrinterTime`, `SndTime`, `ChkOperatorName`,
      `PackagerName`, `PickerName`, `SndTo`, `Adr`, `Zip`, `Tel`, `Province`, `City`, `Town`, `CustomerRemark`,
      `Remark`, `AppendRemark`, `PostCost`, `PostID`, `GoodsTotal`, `alltotal`, `RcvTotal`, `TotalProfit`,
      `FavourableTotal`, `Weight`, `SalesManName`, `TradeFrom`, `PostageTotal`, `InvoiceTitle`, `InvoiceContent`,
      `bInvoice`, `ChargeID`, `RegOperatorID`, `GoodsTypeCount`)
    SELECT f.`TradeNO`, t.`TradeNO2`, l.`ShopID`, l.`WarehouseID`,
           IFNULL((SELECT MIN(g.`LogisticID`) FROM `g_cfg_logisticlist` g WHERE g.`LogisticName` = t.`Logistic`), 0),
           IFNULL((SELECT MIN(c.`CustomerID`) FROM `g_customer_customerlist` c
                    WHERE c.`NickName` = t.`NickName` AND t.`NickName` <> ''), 0),
           l.`TradeStatus`, IFNULL(FN_STANDIN_DATETIME(t.`RegTime`), NOW()), FN_STANDIN_DATETIME(t.`TradeTime`),
           FN_STANDIN_DATETIME(t.`PayTime`), FN_STANDIN_DATETIME(t.`ChkTime`), FN_STANDIN_DATETIME(t.`PrinterTime`),
           FN_STANDIN_DATETIME(t.`SndTime`), t.`ChkOperatorName`, t.`PackagerName`, t.`PickerName`, t.`SndTo`,
           t.`Adr`, t.`Zip`, t.`Tel`, t.`Province`, t.`City`, t.`Town`, t.`CustomerRemark`, t.`Remark`,
           t.`AppendRemark`, FN_STANDIN_NUMBER(t.`PostCost`), t.`PostID`, FN_STANDIN_NUMBER(t.`GoodsTotal`),
           t.`AllTotal`, FN_STANDIN_NUMBER(t.`RcvTotal`), FN_STANDIN_NUMBER(t.`TotalProfit`),
           FN_STANDIN_NUMBER(t.`FavourableTotal`), FN_STANDIN_NUMBER(t.`Weight`), t.`SalesmanName`,
           t.`TradeFromName`, FN_STANDIN_NUMBER(t.`PostageTotal`), t.`InvoiceTitle`, t.`InvoiceContent`,
           IFNULL(t.`InvoiceTitle`, '') <> '', IF(t.`ChargeID` REGEXP '^[0-9]{1,9}$', t.`ChargeID`, 0), `OperatorID`,
           f.`LineCount`
    FROM `tmp_import_trade_first` f JOIN `tmp_import_trade_line` l ON l.`RecID` = f.`RecID`
    JOIN `g_temp_import_trade` t ON t.`RecID` = f.`RecID`;
  INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `TradeGoodsName`,
      `TradeGoodsNO`, `TradeSpecCode`, `TradeSpecName`)
    SELECT tr.`TradeID`, l.`GoodsID`, l.`SpecID`, FN_STANDIN_NUMBER(t.`SellCount`), FN_STANDIN_NUMBER(t.`SellPrice`),
           t.`GoodsName`, t.`GoodsNO`, t.`SpecCode`, t.`SpecName`
    FROM `tmp_import_trade_line` l JOIN `g_temp_import_trade` t ON t.`RecID` = l.`RecID`
    JOIN `g_trade_tradelist` tr ON tr.`TradeNO` = l.`TradeNO`
    WHERE l.`ErrorMsg` IS NULL ORDER BY l.`RecID`;
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`)
    SELECT tr.`TradeID`, `OperatorID`, 0, '导入订单'
    FROM `tmp_import_trade_first` f JOIN `g_trade_tradelist` tr ON tr.`TradeNO` = f.`TradeNO`;

  SELECT l.`ErrorMsg`, t.`SpecBarcode`, t.`GoodsName`, t.`TradeNO`
    FROM `tmp_import_trade_line` l JOIN `g_temp_import_trade` t ON t.`RecID` = l.`RecID`
    WHERE l.`ErrorMsg` IS NOT NULL ORDER BY l.`RecID`;
END$$

-- Writes the imported weight and postage to the order of each waybill number (the
-- lowest order id when several share it) with a log line; answers the unknown
-- numbers (`ErrorMsg`, `PostID`). Works on the session's temporary table.
DROP PROCEDURE IF EXISTS `SP_IMPORT_TRADEPOSTINFO`$$
CREATE PROCEDURE `SP_IMPORT_TRADEPOSTINFO`()
BEGIN
  UPDATE `temp_trade_query_postinfo` p
    SET p.`TradeID` = IFNULL((SELECT MIN(tr.`TradeID`) FROM `g_trade_tradelist` tr
                               WHERE tr.`PostID` = p.`ImportPostID` AND p.`ImportPostID` <> ''), 0);
  UPDATE `g_trade_tradelist` tr JOIN `temp_trade_query_postinfo` p ON p.`TradeID` = tr.`TradeID`
    SET tr.`Weight` = p.`ImportWeight`, tr.`PostCost` = p.`ImportPostage`;
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`)
    SELECT p.`TradeID`, IFNULL(FN_CUR_USER_ID(), 0), 0,
           CONCAT('导入实际重量', p.`ImportWeight`, ',邮资成本', p.`ImportPostage`)
    FROM `temp_trade_query_postinfo` p WHERE p.`TradeID` > 0;
  SELECT '物流单号不存在' AS `ErrorMsg`, p.`ImportPostID` AS `PostID`
    FROM `temp_trade_query_postinfo` p WHERE p.`TradeID` = 0 ORDER BY p.`ImportPostID`;
END$$

-- Answers the refused rows (`Input` the merchant code, `ErrorMsg`). A position is
-- found by its name in the warehouse; a missing one is created once, on the first
-- shelf its rows name (created as needed; no shelf gives "未知货架"). The SKU gets a
-- g_stock_positions row there with the dates (the zero date keeps what was stored); a
-- default-position row makes it the SKU's position in the warehouse. Options, for the
-- SKUs of the sheet in its warehouses: bSetZero moves the stock of the positions the
-- sheet does not name onto one imported position (the sheet's default, else the
-- first), bClearPosition removes those of them that hold no stock, bDefPositon gives
-- an SKU without a default position the first of its imported ones. One transaction,
-- so a failure half way never leaves stock taken off without being put back.
DROP PROCEDURE IF EXISTS `SP_IMPORT_POSITIONS`$$
CREATE PROCEDURE `SP_IMPORT_POSITIONS`(IN `OperatorID` INT, IN `bSetZero` INT, IN `bClearPosition` INT, IN `bDefPositon` INT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    DROP TEMPORARY TABLE IF EXISTS `tmp_import_new_positions`;
    DROP TEMPORARY TABLE IF EXISTS `tmp_import_positions`;
    DROP TEMPORARY TABLE IF EXISTS `tmp_import_position_skus`;
    DROP TEMPORARY TABLE IF EXISTS `tmp_import_position_moves`;
    RESIGNAL;
  END;
  START TRANSACTION;
  SELECT t.`SpecBarcode` AS `Input`, IF(s.`SpecID` IS NULL, '商家编码不存在', '仓库不存在') AS `ErrorMsg`
    FROM `g_temp_import_positions` t
    LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    WHERE s.`SpecID` IS NULL OR w.`WarehouseID` IS NULL;

  -- A position new to the warehouse is created once, on the first of the shelves its
  -- rows name.
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_new_positions`;
  CREATE TEMPORARY TABLE `tmp_import_new_positions` AS
    SELECT w.`WarehouseID`, t.`PositionsName`,
           MIN(IF(IFNULL(t.`ShelfName`, '') = '', '未知货架', t.`ShelfName`)) AS `ShelfName`
    FROM `g_temp_import_positions` t
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    WHERE NOT EXISTS (SELECT 1 FROM `g_cfg_positionslist` p JOIN `g_cfg_shelflist` sh ON sh.`ShelfID` = p.`ShelfID`
                      WHERE sh.`WarehouseID` = w.`WarehouseID` AND p.`PositionsName` = t.`PositionsName`)
    GROUP BY w.`WarehouseID`, t.`PositionsName`;
  INSERT IGNORE INTO `g_cfg_shelflist` (`WarehouseID`, `ShelfName`)
    SELECT DISTINCT `WarehouseID`, `ShelfName` FROM `tmp_import_new_positions`;
  INSERT IGNORE INTO `g_cfg_positionslist` (`ShelfID`, `PositionsName`)
    SELECT sh.`ShelfID`, n.`PositionsName` FROM `tmp_import_new_positions` n
    JOIN `g_cfg_shelflist` sh ON sh.`WarehouseID` = n.`WarehouseID` AND sh.`ShelfName` = n.`ShelfName`;
  DROP TEMPORARY TABLE `tmp_import_new_positions`;

  -- The rows with their ids; a temporary table is opened once per statement, so the
  -- steps below read this one and the SKUs' list.
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_positions`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_import_position_skus`;
  CREATE TEMPORARY TABLE `tmp_import_positions` AS
    SELECT s.`SpecID`, w.`WarehouseID`, MIN(p.`PositionsID`) AS `PositionsID`, MAX(t.`bDefPos`) AS `bDefPos`,
           MAX(IF(YEAR(t.`ProductionDate`) = 0, NULL, DATE(t.`ProductionDate`))) AS `ProductionDate`,
           MAX(IF(YEAR(t.`Shelflife`) = 0, NULL, DATE(t.`Shelflife`))) AS `Shelflife`
    FROM `g_temp_import_positions` t
    JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode` AND t.`SpecBarcode` <> ''
    JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    JOIN `g_cfg_shelflist` sh ON sh.`WarehouseID` = w.`WarehouseID`
    JOIN `g_cfg_positionslist` p ON p.`ShelfID` = sh.`ShelfID` AND p.`PositionsName` = t.`PositionsName`
    GROUP BY s.`SpecID`, w.`WarehouseID`, t.`PositionsName`;
  CREATE TEMPORARY TABLE `tmp_import_position_skus` AS
    SELECT `SpecID`, `WarehouseID`, IFNULL(MAX(IF(`bDefPos` = 1, `PositionsID`, NULL)), MIN(`PositionsID`)) AS `TargetID`
    FROM `tmp_import_positions` GROUP BY `SpecID`, `WarehouseID`;

  INSERT INTO `g_stock_positions` (`PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`, `ProductionDate`, `Shelflife`)
    SELECT `PositionsID`, `SpecID`, `WarehouseID`, 1, 0, `ProductionDate`, `Shelflife` FROM `tmp_import_positions`
  ON DUPLICATE KEY UPDATE `ProductionDate` = IFNULL(VALUES(`ProductionDate`), `g_stock_positions`.`ProductionDate`),
    `Shelflife` = IFNULL(VALUES(`Shelflife`), `g_stock_positions`.`Shelflife`);

  IF bSetZero = 1 THEN
    DROP TEMPORARY TABLE IF EXISTS `tmp_import_position_moves`;
    CREATE TEMPORARY TABLE `tmp_import_position_moves` AS
      SELECT k.`SpecID`, k.`WarehouseID`, k.`TargetID`, SUM(sp.`Stock`) AS `Moved`
      FROM `g_stock_positions` sp
      JOIN `tmp_import_position_skus` k ON k.`SpecID` = sp.`SpecID` AND k.`WarehouseID` = sp.`WarehouseID`
      LEFT JOIN `tmp_import_positions` r ON r.`SpecID` = sp.`SpecID` AND r.`PositionsID` = sp.`PositionsID`
      WHERE r.`SpecID` IS NULL AND sp.`Stock` <> 0
      GROUP BY k.`SpecID`, k.`WarehouseID`, k.`TargetID`;
    UPDATE `g_stock_positions` sp
      JOIN `tmp_import_position_moves` m
        ON m.`SpecID` = sp.`SpecID` AND m.`WarehouseID` = sp.`WarehouseID` AND m.`TargetID` = sp.`PositionsID`
      SET sp.`Stock` = sp.`Stock` + m.`Moved`;
    DROP TEMPORARY TABLE `tmp_import_position_moves`;
    UPDATE `g_stock_positions` sp
      JOIN `tmp_import_position_skus` k ON k.`SpecID` = sp.`SpecID` AND k.`WarehouseID` = sp.`WarehouseID`
      LEFT JOIN `tmp_import_positions` r ON r.`SpecID` = sp.`SpecID` AND r.`PositionsID` = sp.`PositionsID`
      SET sp.`Stock` = 0 WHERE r.`SpecID` IS NULL;
  END IF;
  -- The positions the sheet does not name go, the temporary one stays; what they hold
  -- moves onto the imported position first, and a default that pointed at one of them
  -- points there too.
  IF bClearPosition = 1 THEN
    DROP TEMPORARY TABLE IF EXISTS `tmp_import_position_moves`;
    CREATE TEMPORARY TABLE `tmp_import_position_moves` AS
      SELECT sp.`RecID`, k.`SpecID`, k.`WarehouseID`, k.`TargetID`, sp.`PositionsID`, IFNULL(sp.`Stock`, 0) AS `Moved`
      FROM `g_stock_positions` sp
      JOIN `tmp_import_position_skus` k ON k.`SpecID` = sp.`SpecID` AND k.`WarehouseID` = sp.`WarehouseID`
      LEFT JOIN `tmp_import_positions` r ON r.`SpecID` = sp.`SpecID` AND r.`PositionsID` = sp.`PositionsID`
      WHERE r.`SpecID` IS NULL AND sp.`PositionsID` <> -k.`WarehouseID`
      FOR UPDATE;
    UPDATE `g_stock_positions` sp
      JOIN (SELECT `SpecID`, `TargetID`, SUM(`Moved`) AS `Moved` FROM `tmp_import_position_moves`
            GROUP BY `SpecID`, `TargetID`) m ON m.`SpecID` = sp.`SpecID` AND m.`TargetID` = sp.`PositionsID`
      SET sp.`Stock` = IFNULL(sp.`Stock`, 0) + m.`Moved` WHERE m.`Moved` <> 0;
    DELETE sp FROM `g_stock_positions` sp JOIN `tmp_import_position_moves` m ON m.`RecID` = sp.`RecID`;
    UPDATE `g_stock_spec` ss
      JOIN (SELECT DISTINCT `SpecID`, `WarehouseID`, `PositionsID`, `TargetID` FROM `tmp_import_position_moves`) m
        ON m.`SpecID` = ss.`SpecID` AND m.`WarehouseID` = ss.`WarehouseID` AND m.`PositionsID` = ss.`PositionsID`
      SET ss.`PositionsID` = m.`TargetID`;
    DROP TEMPORARY TABLE `tmp_import_position_moves`;
  END IF;

  INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `PositionsID`)
    SELECT `WarehouseID`, `SpecID`, MAX(`PositionsID`) FROM `tmp_import_positions` WHERE `bDefPos` = 1
    GROUP BY `WarehouseID`, `SpecID`
  ON DUPLICATE KEY UPDATE `PositionsID` = VALUES(`PositionsID`);
  IF bDefPositon = 1 THEN
    INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `PositionsID`)
      SELECT `WarehouseID`, `SpecID`, MIN(`PositionsID`) FROM `tmp_import_positions` GROUP BY `WarehouseID`, `SpecID`
    ON DUPLICATE KEY UPDATE `PositionsID` = IF(IFNULL(`g_stock_spec`.`PositionsID`, 0) = 0, VALUES(`PositionsID`),
                                               `g_stock_spec`.`PositionsID`);
  END IF;
  DROP TEMPORARY TABLE `tmp_import_positions`;
  DROP TEMPORARY TABLE `tmp_import_position_skus`;
  COMMIT;
END$$

-- Answers the refused rows (`Input` warehouse, shelf and position joined by blanks,
-- `ErrorMsg`): an unknown warehouse, no shelf, a position the warehouse keeps on
-- another shelf. Creates the other shelves, and their positions unless empty.
DROP PROCEDURE IF EXISTS `SP_IMPORT_SHELFPOSITIONS`$$
CREATE PROCEDURE `SP_IMPORT_SHELFPOSITIONS`(IN `OperatorID` INT)
BEGIN
  SELECT CONCAT_WS(' ', t.`WarehouseName`, t.`ShelfName`, t.`PositionsName`) AS `Input`,
         CASE WHEN w.`WarehouseID` IS NULL THEN '仓库不存在' WHEN IFNULL(t.`ShelfName`, '') = '' THEN '货架名称不能为空'
              ELSE '货位已在其他货架' END AS `ErrorMsg`
    FROM `g_temp_import_positions` t
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    WHERE w.`WarehouseID` IS NULL OR IFNULL(t.`ShelfName`, '') = ''
       OR EXISTS (SELECT 1 FROM `g_cfg_positionslist` p JOIN `g_cfg_shelflist` sh ON sh.`ShelfID` = p.`ShelfID`
                  WHERE sh.`WarehouseID` = w.`WarehouseID` AND p.`PositionsName` = t.`PositionsName`
                    AND t.`PositionsName` <> '' AND sh.`ShelfName` <> t.`ShelfName`);

  INSERT IGNORE INTO `g_cfg_shelflist` (`WarehouseID`, `ShelfName`)
    SELECT DISTINCT w.`WarehouseID`, t.`ShelfName`
    FROM `g_temp_import_positions` t JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    WHERE IFNULL(t.`ShelfName`, '') <> ''
      AND NOT EXISTS (SELECT 1 FROM `g_cfg_positionslist` p JOIN `g_cfg_shelflist` sh ON sh.`ShelfID` = p.`ShelfID`
                      WHERE sh.`WarehouseID` = w.`WarehouseID` AND p.`PositionsName` = t.`PositionsName`
                        AND t.`PositionsName` <> '' AND sh.`ShelfName` <> t.`ShelfName`);
  INSERT IGNORE INTO `g_cfg_positionslist` (`ShelfID`, `PositionsName`)
    SELECT DISTINCT sh.`ShelfID`, t.`PositionsName`
    FROM `g_temp_import_positions` t JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    JOIN `g_cfg_shelflist` sh ON sh.`WarehouseID` = w.`WarehouseID` AND sh.`ShelfName` = t.`ShelfName`
    WHERE IFNULL(t.`ShelfName`, '') <> '' AND t.`PositionsName` <> ''
      AND NOT EXISTS (SELECT 1 FROM `g_cfg_positionslist` p JOIN `g_cfg_shelflist` sh2 ON sh2.`ShelfID` = p.`ShelfID`
                      WHERE sh2.`WarehouseID` = w.`WarehouseID` AND p.`PositionsName` = t.`PositionsName`
                        AND sh2.`ShelfName` <> t.`ShelfName`);
END$$

-- Answers (`OrgName`, `ProductID`, `ErrorMsg`) the rows naming an unknown merchant
-- code; updates the filing of a known goods number (-1 keeps the stored value) and
-- adds the others (-1 stores 0). No table names the customs companies, so the code is
-- not kept.
DROP PROCEDURE IF EXISTS `SP_IMPORT_HG_SPECMATCH`$$
CREATE PROCEDURE `SP_IMPORT_HG_SPECMATCH`()
BEGIN
  SELECT t.`OrgName`, t.`ProductID`, '商家编码不存在' AS `ErrorMsg`
    FROM `g_temp_hg_specmatch` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarCode`
    WHERE IFNULL(t.`SpecBarCode`, '') <> '' AND s.`SpecID` IS NULL;
  UPDATE `g_hg_specmatch` h JOIN `g_temp_hg_specmatch` t ON t.`ProductID` = h.`ProductID`
    LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarCode` AND t.`SpecBarCode` <> ''
    SET h.`SpecID` = IFNULL(s.`SpecID`, h.`SpecID`), h.`HgGoodsName` = t.`HgGoodsName`,
        h.`HgGoodsEnName` = t.`HgGoodsEnName`, h.`TariffNO` = t.`TariffNO`, h.`HsCode` = t.`HsCode`,
        h.`Property` = t.`Property`, h.`HgBrand` = t.`HgBrand`, h.`OriginPlace` = t.`OriginPlace`,
        h.`HgUnit` = t.`HgUnit`, h.`Tax` = IF(t.`Tax` = -1, h.`Tax`, t.`Tax`),
        h.`NetWeight` = IF(t.`NetWeight` = -1, h.`NetWeight`, t.`NetWeight`),
        h.`ValueAddedTax` = IF(t.`ValueAddedTax` = -1, h.`ValueAddedTax`, t.`ValueAddedTax`),
        h.`ConsumptionTax` = IF(t.`ConsumptionTax` = -1, h.`ConsumptionTax`, t.`ConsumptionTax`),
        h.`HgStatus` = IF(t.`HgStatus` = -1, h.`HgStatus`, t.`HgStatus`),
        h.`bGjLock` = IF(t.`bGjLock` = -1, h.`bGjLock`, t.`bGjLock`)
    WHERE IFNULL(t.`SpecBarCode`, '') = '' OR s.`SpecID` IS NOT NULL;
  INSERT INTO `g_hg_specmatch` (`OrgID`, `ProductID`, `SpecID`, `HgGoodsName`, `HgGoodsEnName`, `TariffNO`, `HsCode`,
                                `Property`, `HgBrand`, `OriginPlace`, `HgUnit`, `Tax`, `NetWeight`, `ValueAddedTax`,
                                `ConsumptionTax`, `HgStatus`, `bGjLock`, `CreateTime`, `BindTime`)
    SELECT 0, t.`ProductID`, IFNULL(s.`SpecID`, 0), t.`HgGoodsName`, t.`HgGoodsEnName`, t.`TariffNO`, t.`HsCode`,
           t.`Property`, t.`HgBrand`, t.`OriginPlace`, t.`HgUnit`, GREATEST(t.`Tax`, 0), GREATEST(t.`NetWeight`, 0),
           GREATEST(t.`ValueAddedTax`, 0), GREATEST(t.`ConsumptionTax`, 0), GREATEST(t.`HgStatus`, 0),
           GREATEST(t.`bGjLock`, 0), NOW(), IF(s.`SpecID` IS NULL, NULL, NOW())
    FROM `g_temp_hg_specmatch` t
    LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarCode` AND t.`SpecBarCode` <> ''
    LEFT JOIN `g_hg_specmatch` h ON h.`ProductID` = t.`ProductID`
    WHERE h.`RecID` IS NULL AND (IFNULL(t.`SpecBarCode`, '') = '' OR s.`SpecID` IS NOT NULL)
    GROUP BY t.`ProductID`;
END$$

-- Answers (`OrderFrom` the site as written, `Account`, `ErrorMsg`) the rows whose
-- identity number is not 15 digits or 17 and a check character; updates the consumer
-- of a known site and account and adds the others.
DROP PROCEDURE IF EXISTS `SP_IMPORT_HG_CUSTOMER`$$
CREATE PROCEDURE `SP_IMPORT_HG_CUSTOMER`()
BEGIN
  SELECT t.`OrderFromEx` AS `OrderFrom`, t.`Account`, '身份证号无效' AS `ErrorMsg`
    FROM `g_temp_hg_customer` t WHERE IFNULL(t.`IDNum`, '') NOT REGEXP '^([0-9]{15}|[0-9]{17}[0-9Xx])$';
  UPDATE `g_hg_customer` c JOIN `g_temp_hg_customer` t ON c.`OrderFrom` = t.`OrderFrom` AND c.`Account` = t.`Account`
    SET c.`IDNum` = t.`IDNum`, c.`Name` = t.`Name`, c.`Phone` = t.`Phone`, c.`Email` = t.`Email`
    WHERE t.`IDNum` REGEXP '^([0-9]{15}|[0-9]{17}[0-9Xx])$';
  INSERT INTO `g_hg_customer` (`OrderFrom`, `Account`, `RegStatus`, `IDNum`, `Name`, `Phone`, `Email`, `CreateTime`)
    SELECT t.`OrderFrom`, t.`Account`, 0, t.`IDNum`, t.`Name`, t.`Phone`, t.`Email`, NOW()
    FROM `g_temp_hg_customer` t
    LEFT JOIN `g_hg_customer` c ON c.`OrderFrom` = t.`OrderFrom` AND c.`Account` = t.`Account`
    WHERE c.`RecID` IS NULL AND t.`IDNum` REGEXP '^([0-9]{15}|[0-9]{17}[0-9Xx])$'
    GROUP BY t.`OrderFrom`, t.`Account`;
END$$

-- SKU list imports. New SKUs and SKU updates answer one row per refused sheet row
-- (ErrorMsg, SpecName, GoodsName, SpecBarcode); the flags come as 1, 0 or -1 (not given).
DROP PROCEDURE IF EXISTS `SP_STANDIN_SPEC_REFUSALS`$$
CREATE PROCEDURE `SP_STANDIN_SPEC_REFUSALS`(IN `bNew` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_spec_refused;
  CREATE TEMPORARY TABLE tmp_standin_spec_refused (
    `SpecBarcode` VARCHAR(255), `ErrorMsg` VARCHAR(255), PRIMARY KEY (`SpecBarcode`));
  INSERT IGNORE INTO tmp_standin_spec_refused
    SELECT `SpecBarcode`, '商家编码重复' FROM `g_temp_import_goodsspec` GROUP BY `SpecBarcode` HAVING COUNT(*) > 1;
  IF `bNew` = 1 THEN
    INSERT IGNORE INTO tmp_standin_spec_refused
      SELECT t.`SpecBarcode`, '商家编码已存在'
      FROM `g_temp_import_goodsspec` t JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`;
  ELSE
    INSERT IGNORE INTO tmp_standin_spec_refused
      SELECT t.`SpecBarcode`, '商家编码不存在'
      FROM `g_temp_import_goodsspec` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
      WHERE s.`SpecID` IS NULL;
  END IF;
  INSERT IGNORE INTO tmp_standin_spec_refused
    SELECT `SpecBarcode`, '价格、重量或尺寸不是数字' FROM `g_temp_import_goodsspec`
    WHERE NOT (FN_STANDIN_IS_NUMBER(`PriceDetail`) AND FN_STANDIN_IS_NUMBER(`PriceWholesale`)
      AND FN_STANDIN_IS_NUMBER(`PriceBottom`) AND FN_STANDIN_IS_NUMBER(`PriceMember`)
      AND FN_STANDIN_IS_NUMBER(`PricePurchase`) AND FN_STANDIN_IS_NUMBER(`LastPurchasePrice`)
      AND FN_STANDIN_IS_NUMBER(`Price1`) AND FN_STANDIN_IS_NUMBER(`Price2`) AND FN_STANDIN_IS_NUMBER(`Price3`)
      AND FN_STANDIN_IS_NUMBER(`Weight`) AND FN_STANDIN_IS_NUMBER(`PackGrades`)
      AND FN_STANDIN_IS_NUMBER(`SpecLength`) AND FN_STANDIN_IS_NUMBER(`SpecWidth`)
      AND FN_STANDIN_IS_NUMBER(`SpecHeight`));
  -- The accepted rows, so that no statement below names the import table twice.
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_spec_rows;
  CREATE TEMPORARY TABLE tmp_standin_spec_rows AS
    SELECT t.* FROM `g_temp_import_goodsspec` t LEFT JOIN tmp_standin_spec_refused r ON r.`SpecBarcode` = t.`SpecBarcode`
    WHERE r.`SpecBarcode` IS NULL;
END$$

DROP PROCEDURE IF EXISTS `SP_IMPORT_NEWGOODSSPEC`$$
CREATE PROCEDURE `SP_IMPORT_NEWGOODSSPEC`(IN `OperatorID` INT)
BEGIN
  CALL SP_STANDIN_SPEC_REFUSALS(1);
  INSERT INTO `g_goods_goodslist` (`GoodsNO`, `GoodsName`, `GoodsName2`, `ClassID`, `BrandID`, `FlagID`, `Origin`,
      `Remark`, `GaugeCase`, `PriceDetail`, `PriceWholesale`, `PricePurchase`, `Weight`, `bNegativeStock`,
      `bNOCheckStockout`, `bLarge`, `bPackage`, `bNOScan`, `bMultiSpec`, `NewTime`)
    SELECT t.`GoodsNO`, MAX(t.`GoodsName`), MAX(t.`GoodsName2`), MAX(IFNULL(c.`ClassID`, 0)), MAX(IFNULL(b.`BrandID`, 0)),
      MAX(IFNULL(f.`FlagID`, 0)), MAX(t.`Origin`), MAX(t.`Remark`), MAX(t.`GaugeCase`),
      MAX(FN_STANDIN_NUMBER(t.`PriceDetail`)), MAX(FN_STANDIN_NUMBER(t.`PriceWholesale`)),
      MAX(FN_STANDIN_NUMBER(t.`PricePurchase`)), MAX(FN_STANDIN_NUMBER(t.`Weight`)), GREATEST(MAX(t.`bNegativeStock`), 0),
      GREATEST(MAX(t.`bNOCheckStockout`), 0), GREATEST(MAX(t.`bLarge`), 0), GREATEST(MAX(t.`bPackage`), 0),
      GREATEST(MAX(t.`bNOScan`), 0), IF(COUNT(*) > 1, 1, 0), NOW()
    FROM tmp_standin_spec_rows t LEFT JOIN `g_goods_goodslist` g ON g.`GoodsNO` = t.`GoodsNO`
    LEFT JOIN `g_goods_goodsclass` c ON c.`ClassName` = t.`ClassName`
    LEFT JOIN `g_goods_goodsbrand` b ON b.`Brand` = t.`Brand`
    LEFT JOIN `g_cfg_recordflag` f ON f.`FlagName` = t.`FlagName` AND f.`FlagType` = 0
    WHERE g.`GoodsID` IS NULL GROUP BY t.`GoodsNO`;
  INSERT INTO `g_goods_goodsspec` (`GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecRemark`,
      `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceBottom`, `SpecPriceMember`, `SpecPricePurchase`,
      `SpecLastPurchasePrice`, `SpecPrice1`, `SpecPrice2`, `SpecPrice3`, `SpecWeight`, `PackGrades`, `SpecLength`,
      `SpecWidth`, `SpecHeight`, `CreateTime`)
    SELECT g.`GoodsID`, t.`SpecCode`, t.`SpecName`, t.`SpecBarcode`, t.`Barcode`, t.`SpecRemark`,
      FN_STANDIN_NUMBER(t.`PriceDetail`), FN_STANDIN_NUMBER(t.`PriceWholesale`), FN_STANDIN_NUMBER(t.`PriceBottom`),
      FN_STANDIN_NUMBER(t.`PriceMember`), FN_STANDIN_NUMBER(t.`PricePurchase`), FN_STANDIN_NUMBER(t.`LastPurchasePrice`),
      FN_STANDIN_NUMBER(t.`Price1`), FN_STANDIN_NUMBER(t.`Price2`), FN_STANDIN_NUMBER(t.`Price3`),
      FN_STANDIN_NUMBER(t.`Weight`), FN_STANDIN_NUMBER(t.`PackGrades`), FN_STANDIN_NUMBER(t.`SpecLength`),
      FN_STANDIN_NUMBER(t.`SpecWidth`), FN_STANDIN_NUMBER(t.`SpecHeight`), NOW()
    FROM tmp_standin_spec_rows t JOIN `g_goods_goodslist` g ON g.`GoodsNO` = t.`GoodsNO`;
  UPDATE `g_goods_goodslist` g JOIN (SELECT s.`GoodsID` FROM `g_goods_goodsspec` s GROUP BY s.`GoodsID`
      HAVING COUNT(*) > 1) m ON m.`GoodsID` = g.`GoodsID`
    JOIN (SELECT DISTINCT `GoodsNO` FROM tmp_standin_spec_rows) n ON n.`GoodsNO` = g.`GoodsNO`
    SET g.`bMultiSpec` = 1;
  INSERT IGNORE INTO `g_goods_barcode` (`SpecID`, `Barcode`, `GoodsCount`, `modified_time`)
    SELECT s.`SpecID`, t.`Barcode`, 1, NOW()
    FROM tmp_standin_spec_rows t JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE IFNULL(t.`Barcode`, '') <> '';
  SELECT r.`ErrorMsg`, t.`SpecName`, t.`GoodsName`, t.`SpecBarcode`
    FROM `g_temp_import_goodsspec` t JOIN tmp_standin_spec_refused r ON r.`SpecBarcode` = t.`SpecBarcode`
    ORDER BY t.`SpecBarcode`, t.`SpecName`;
END$$

-- An empty cell keeps what the SKU (or its goods) has; a flag of -1 too.
DROP PROCEDURE IF EXISTS `SP_IMPORT_UPDATEGOODSSPEC`$$
CREATE PROCEDURE `SP_IMPORT_UPDATEGOODSSPEC`(IN `OperatorID` INT)
BEGIN
  CALL SP_STANDIN_SPEC_REFUSALS(0);
  UPDATE `g_goods_goodsspec` s JOIN tmp_standin_spec_rows t ON s.`SpecBarcode` = t.`SpecBarcode`
    SET s.`SpecCode` = IF(t.`SpecCode` = '', s.`SpecCode`, t.`SpecCode`),
      s.`SpecName` = IF(t.`SpecName` = '', s.`SpecName`, t.`SpecName`),
      s.`SpecRemark` = IF(t.`SpecRemark` = '', s.`SpecRemark`, t.`SpecRemark`),
      s.`SpecPriceDetail` = IF(t.`PriceDetail` = '', s.`SpecPriceDetail`, FN_STANDIN_NUMBER(t.`PriceDetail`)),
      s.`SpecPriceWholesale` = IF(t.`PriceWholesale` = '', s.`SpecPriceWholesale`, FN_STANDIN_NUMBER(t.`PriceWholesale`)),
      s.`SpecPriceBottom` = IF(t.`PriceBottom` = '', s.`SpecPriceBottom`, FN_STANDIN_NUMBER(t.`PriceBottom`)),
      s.`SpecPriceMember` = IF(t.`PriceMember` = '', s.`SpecPriceMember`, FN_STANDIN_NUMBER(t.`PriceMember`)),
      s.`SpecPricePurchase` = IF(t.`PricePurchase` = '', s.`SpecPricePurchase`, FN_STANDIN_NUMBER(t.`PricePurchase`)),
      s.`SpecWeight` = IF(t.`Weight` = '', s.`SpecWeight`, FN_STANDIN_NUMBER(t.`Weight`));
  UPDATE `g_goods_goodslist` g JOIN `g_goods_goodsspec` s ON s.`GoodsID` = g.`GoodsID`
    JOIN tmp_standin_spec_rows t ON s.`SpecBarcode` = t.`SpecBarcode`
    SET g.`GoodsName` = IF(t.`GoodsName` = '', g.`GoodsName`, t.`GoodsName`),
      g.`GoodsName2` = IF(t.`GoodsName2` = '', g.`GoodsName2`, t.`GoodsName2`),
      g.`Origin` = IF(t.`Origin` = '', g.`Origin`, t.`Origin`),
      g.`bNegativeStock` = IF(t.`bNegativeStock` < 0, g.`bNegativeStock`, t.`bNegativeStock`),
      g.`bNOCheckStockout` = IF(t.`bNOCheckStockout` < 0, g.`bNOCheckStockout`, t.`bNOCheckStockout`),
      g.`bLarge` = IF(t.`bLarge` < 0, g.`bLarge`, t.`bLarge`),
      g.`bPackage` = IF(t.`bPackage` < 0, g.`bPackage`, t.`bPackage`),
      g.`bNOScan` = IF(t.`bNOScan` < 0, g.`bNOScan`, t.`bNOScan`);
  INSERT IGNORE INTO `g_goods_barcode` (`SpecID`, `Barcode`, `GoodsCount`, `modified_time`)
    SELECT s.`SpecID`, t.`Barcode`, 1, NOW()
    FROM tmp_standin_spec_rows t JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    WHERE IFNULL(t.`Barcode`, '') <> '';
  SELECT r.`ErrorMsg`, t.`SpecName`, t.`GoodsName`, t.`SpecBarcode`
    FROM `g_temp_import_goodsspec` t JOIN tmp_standin_spec_refused r ON r.`SpecBarcode` = t.`SpecBarcode`
    ORDER BY t.`SpecBarcode`, t.`SpecName`;
END$$

-- Sets the picture names and links of the SKUs named by merchant code and of their
-- goods; answers (ErrorMsg, SpecBarcode, GoodsNO) for unknown codes and for a goods
-- number that is not the SKU's.
DROP PROCEDURE IF EXISTS `SP_IMPORT_PICTURE`$$
CREATE PROCEDURE `SP_IMPORT_PICTURE`()
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_picture_rows;
  CREATE TEMPORARY TABLE tmp_standin_picture_rows AS
    SELECT t.*, s.`SpecID`, s.`GoodsID`,
      CASE WHEN s.`SpecID` IS NULL THEN '商家编码不存在' WHEN g.`GoodsNO` <> t.`GoodsNO` THEN '货品编号与商家编码不符'
           ELSE '' END AS `ErrorMsg`
    FROM `g_temp_import_picture` t LEFT JOIN `g_goods_goodsspec` s ON s.`SpecBarcode` = t.`SpecBarcode`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = s.`GoodsID`;
  UPDATE `g_goods_goodsspec` s JOIN tmp_standin_picture_rows t ON t.`SpecID` = s.`SpecID` AND t.`ErrorMsg` = ''
    SET s.`SpecPicName` = t.`SpecPicName`, s.`SpecPicUrl` = t.`SpecPicUrl`;
  UPDATE `g_goods_goodslist` g JOIN tmp_standin_picture_rows t ON t.`GoodsID` = g.`GoodsID` AND t.`ErrorMsg` = ''
    SET g.`PicName` = t.`PicName`, g.`PicUrl` = t.`PicUrl`;
  SELECT `ErrorMsg`, `SpecBarcode`, `GoodsNO` FROM tmp_standin_picture_rows WHERE `ErrorMsg` <> ''
    ORDER BY `SpecBarcode`;
END$$

-- Arrival orders: one per new order number, lines by merchant code; refused rows
-- come back as (ErrorMsg, SpecBarcode, OrderNO).
DROP PROCEDURE IF EXISTS `SP_IMPORT_ARRIVALORDER`$$
CREATE PROCEDURE `SP_IMPORT_ARRIVALORDER`()
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_import_aorder;
  CREATE TEMPORARY TABLE tmp_import_aorder AS
    SELECT i.`OrderNO`, i.`SpecBarcode`, i.`GoodsCount`, i.`Price`, i.`Amount`, w.`WarehouseID`, p.`ProviderID`,
      s.`SpecID`,
      CASE WHEN s.`SpecID` IS NULL THEN '商家编码不存在'
           WHEN w.`WarehouseID` IS NULL THEN '仓库不存在'
           WHEN p.`ProviderID` IS NULL THEN '供应商不存在'
           WHEN IFNULL(i.`GoodsCount`, '') NOT REGEXP '^[0-9]+([.][0-9]+)?$' THEN '数量不是数字'
           WHEN EXISTS (SELECT 1 FROM `g_purchase_arrivalorder` a WHERE a.`AOrderNO` = i.`OrderNO`) THEN '到货单号已存在'
           ELSE NULL END AS `ErrorMsg`
    FROM `g_temp_import_arrivalorder` i
    LEFT JOIN (SELECT MIN(`SpecID`) AS `SpecID`, `SpecBarcode` FROM `g_goods_goodsspec` GROUP BY `SpecBarcode`) s
      ON s.`SpecBarcode` = i.`SpecBarcode`
    LEFT JOIN (SELECT MIN(`WarehouseID`) AS `WarehouseID`, `WarehouseName` FROM `g_cfg_warehouselist`
      GROUP BY `WarehouseName`) w ON w.`WarehouseName` = i.`WarehouseName`
    LEFT JOIN `g_cfg_providerlist` p ON p.`ProviderName` = i.`ProviderName`;
  INSERT INTO `g_purchase_arrivalorder` (`AOrderNO`, `WarehouseID`, `ProviderID`, `RegDate`, `CurStatus`, `Remark`)
    SELECT `OrderNO`, MIN(`WarehouseID`), MIN(`ProviderID`), NOW(), 0, '表格导入' FROM tmp_import_aorder
    WHERE `ErrorMsg` IS NULL GROUP BY `OrderNO`;
  INSERT INTO `g_purchase_arrivalorderdetail` (`AOrderID`, `SpecID`, `GoodsCount`, `Price`, `Amount`)
    SELECT a.`AOrderID`, t.`SpecID`, t.`GoodsCount`,
      IF(t.`Price` REGEXP '^-?[0-9]+([.][0-9]+)?$', t.`Price`, 0),
      IF(t.`Amount` REGEXP '^-?[0-9]+([.][0-9]+)?$', t.`Amount`, 0)
    FROM tmp_import_aorder t JOIN `g_purchase_arrivalorder` a ON a.`AOrderNO` = t.`OrderNO`
    WHERE t.`ErrorMsg` IS NULL
    ON DUPLICATE KEY UPDATE `GoodsCount` = `g_purchase_arrivalorderdetail`.`GoodsCount` + VALUES(`GoodsCount`),
      `Amount` = `g_purchase_arrivalorderdetail`.`Amount` + VALUES(`Amount`);
  SELECT `ErrorMsg`, `SpecBarcode`, `OrderNO` FROM tmp_import_aorder WHERE `ErrorMsg` IS NOT NULL;
  DROP TEMPORARY TABLE IF EXISTS tmp_import_aorder;
END$$

-- Purchase returns: the same rules on g_purchase_return and its lines.
DROP PROCEDURE IF EXISTS `SP_IMPORT_RETURNORDER`$$
CREATE PROCEDURE `SP_IMPORT_RETURNORDER`()
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_import_rorder;
  CREATE TEMPORARY TABLE tmp_import_rorder AS
    SELECT i.`OrderNO`, i.`SpecBarcode`, i.`GoodsCount`, i.`Price`, i.`Remark`, w.`WarehouseID`, p.`ProviderID`,
      s.`SpecID`,
      CASE WHEN s.`SpecID` IS NULL THEN '商家编码不存在'
           WHEN w.`WarehouseID` IS NULL THEN '仓库不存在'
           WHEN p.`ProviderID` IS NULL THEN '供应商不存在'
           WHEN IFNULL(i.`GoodsCount`, '') NOT REGEXP '^[0-9]+([.][0-9]+)?$' THEN '数量不是数字'
           WHEN EXISTS (SELECT 1 FROM `g_purchase_return` r WHERE r.`OrderNO` = i.`OrderNO`) THEN '退货单号已存在'
           ELSE NULL END AS `ErrorMsg`
    FROM `g_temp_import_returnorder` i
    LEFT JOIN (SELECT MIN(`SpecID`) AS `SpecID`, `SpecBarcode` FROM `g_goods_goodsspec` GROUP BY `SpecBarcode`) s
      ON s.`SpecBarcode` = i.`SpecBarcode`
    LEFT JOIN (SELECT MIN(`WarehouseID`) AS `WarehouseID`, `WarehouseName` FROM `g_cfg_warehouselist`
      GROUP BY `WarehouseName`) w ON w.`WarehouseName` = i.`WarehouseName`
    LEFT JOIN `g_cfg_providerlist` p ON p.`ProviderName` = i.`ProviderName`;
  INSERT INTO `g_purchase_return` (`OrderNO`, `WarehouseID`, `ProviderID`, `RegDate`, `CurStatus`, `Remark`)
    SELECT `OrderNO`, MIN(`WarehouseID`), MIN(`ProviderID`), NOW(), 0, MIN(`Remark`) FROM tmp_import_rorder
    WHERE `ErrorMsg` IS NULL GROUP BY `OrderNO`;
  INSERT INTO `g_purchase_returndetail` (`OrderID`, `SpecID`, `GoodsCount`, `Price`)
    SELECT r.`OrderID`, t.`SpecID`, SUM(t.`GoodsCount`),
      MAX(IF(t.`Price` REGEXP '^-?[0-9]+([.][0-9]+)?$', t.`Price`, 0))
    FROM tmp_import_rorder t JOIN `g_purchase_return` r ON r.`OrderNO` = t.`OrderNO`
    WHERE t.`ErrorMsg` IS NULL GROUP BY r.`OrderID`, t.`SpecID`;
  SELECT `ErrorMsg`, `SpecBarcode`, `OrderNO` FROM tmp_import_rorder WHERE `ErrorMsg` IS NOT NULL;
  DROP TEMPORARY TABLE IF EXISTS tmp_import_rorder;
END$$

-- Sellbacks: one per new sellback number with its goods lines; unknown merchant codes
-- are counted in ErrorMsg.
DROP PROCEDURE IF EXISTS `SP_IMPORT_SELLBACK`$$
CREATE PROCEDURE `SP_IMPORT_SELLBACK`(OUT `ErrorMsg` VARCHAR(1024))
BEGIN
  DECLARE vUnknown INT DEFAULT 0;
  DROP TEMPORARY TABLE IF EXISTS tmp_import_sellback;
  CREATE TEMPORARY TABLE tmp_import_sellback AS
    SELECT i.*, s.`SpecID`, s.`GoodsID` FROM `g_temp_import_sellback` i
    LEFT JOIN (SELECT MIN(`SpecID`) AS `SpecID`, MIN(`GoodsID`) AS `GoodsID`, `SpecBarcode` FROM `g_goods_goodsspec`
      GROUP BY `SpecBarcode`) s ON s.`SpecBarcode` = i.`SpecBarCode`
    WHERE NOT EXISTS (SELECT 1 FROM `g_sellback_list` l WHERE l.`SellBackNO` = i.`SellbackNO`);
  SELECT COUNT(*) INTO vUnknown FROM tmp_import_sellback WHERE `SpecID` IS NULL;
  INSERT INTO `g_sellback_list` (`SellBackNO`, `CustomerID`, `ShopID`, `WarehouseID`, `RegTime`, `TradeStatus`,
      `Remark`, `TheCause`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `RcvPostID`)
    SELECT t.`SellbackNO`, IFNULL(MIN(c.`CustomerID`), 0), IFNULL(MIN(sh.`ShopID`), 0), IFNULL(MIN(w.`WarehouseID`), 0),
      NOW(), 0, MIN(t.`SellbackRemark`), MIN(t.`TheCause`), MIN(t.`SndTo`), MIN(t.`Tel`), MIN(t.`Province`),
      MIN(t.`City`), MIN(t.`Town`), MIN(t.`Adr`), MIN(t.`RcvPostID`)
    FROM tmp_import_sellback t
    LEFT JOIN `g_customer_customerlist` c ON c.`NickName` = t.`NickName`
    LEFT JOIN `g_cfg_shoplist` sh ON sh.`ShopName` = t.`ShopName`
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseName` = t.`WarehouseName`
    WHERE t.`SpecID` IS NOT NULL GROUP BY t.`SellbackNO`;
  INSERT INTO `g_sellback_goodslist` (`SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`,
      `GoodsCost`, `Remark`)
    SELECT l.`SellbackID`, t.`GoodsID`, t.`SpecID`,
      IF(t.`SellCount` REGEXP '^-?[0-9]+([.][0-9]+)?$', t.`SellCount`, 0),
      IF(t.`SellPrice` REGEXP '^-?[0-9]+([.][0-9]+)?$', t.`SellPrice`, 0),
      IF(t.`SellDis` REGEXP '^-?[0-9]+([.][0-9]+)?$', t.`SellDis`, 1),
      IF(t.`GoodsCost` REGEXP '^-?[0-9]+([.][0-9]+)?$', t.`GoodsCost`, 0), t.`GoodsRemark`
    FROM tmp_import_sellback t JOIN `g_sellback_list` l ON l.`SellBackNO` = t.`SellbackNO`
    WHERE t.`SpecID` IS NOT NULL
    ON DUPLICATE KEY UPDATE `SellCount` = `g_sellback_goodslist`.`SellCount` + VALUES(`SellCount`);
  DROP TEMPORARY TABLE IF EXISTS tmp_import_sellback;
  SET `ErrorMsg` = IF(vUnknown > 0, CONCAT(vUnknown, '行商家编码不存在'), '');
END$$

-- Customers: new nicks are added; nicks already in the archive are left as they are
-- and named in ErrorMsg.
DROP PROCEDURE IF EXISTS `SP_IMPORT_CUSTOMER`$$
CREATE PROCEDURE `SP_IMPORT_CUSTOMER`(OUT `ErrorMsg` VARCHAR(1024))
BEGIN
  DECLARE vKnown TEXT DEFAULT NULL;
  SELECT GROUP_CONCAT(DISTINCT i.`NickName` ORDER BY i.`NickName` SEPARATOR ',') INTO vKnown
    FROM `g_temp_import_customer` i JOIN `g_customer_customerlist` c ON c.`NickName` = i.`NickName`;
  INSERT INTO `g_customer_customerlist` (`NickName`, `CustomerName`, `Tel`, `Province`, `city`, `Town`, `Adr`,
      `EMail`, `QQ`, `sex`, `age`, `BirthDay`, `TradeCount`, `TradeTotal`, `Remark`, `bBlack`, `RegTime`)
    SELECT i.`NickName`, i.`CustomerName`, i.`Tel`, i.`Province`, i.`City`, i.`Town`, i.`Adr`, i.`Email`, i.`QQ`,
      i.`Sex`, i.`Age`, IF(i.`BirthDay` REGEXP '^[0-9]+$', i.`BirthDay`, 0),
      IF(i.`TradeCount` REGEXP '^[0-9]+([.][0-9]+)?$', i.`TradeCount`, 0),
      IF(i.`TradeTotal` REGEXP '^[0-9]+([.][0-9]+)?$', i.`TradeTotal`, 0), i.`Remark`, i.`bBlack`, NOW()
    FROM `g_temp_import_customer` i
    WHERE NOT EXISTS (SELECT 1 FROM `g_customer_customerlist` c WHERE c.`NickName` = i.`NickName`);
  SET `ErrorMsg` = IF(vKnown IS NULL, '', CONCAT('客户网名已存在，未导入：', vKnown));
END$$

-- Members: a row whose nick names no customer is refused; others set the customer's
-- member points. Refused rows come back as (ErrorMsg, NickName, MemberNO).
DROP PROCEDURE IF EXISTS `SP_IMPORT_MEMBER`$$
CREATE PROCEDURE `SP_IMPORT_MEMBER`(IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_import_member;
  CREATE TEMPORARY TABLE tmp_import_member AS
    SELECT i.`CustomerName` AS `MemberNO`, i.`NickName`, i.`TradeCount`, i.`Age`,
      (SELECT MIN(c.`CustomerID`) FROM `g_customer_customerlist` c WHERE c.`NickName` = i.`NickName`) AS `CustomerID`
    FROM `g_temp_import_customer` i;
  DELETE m FROM `g_customer_memberlist` m JOIN tmp_import_member t ON t.`CustomerID` = m.`CustomerID`;
  INSERT INTO `g_customer_memberlist` (`CustomerID`, `Poits`, `PointsCanUsed`)
    SELECT `CustomerID`, `TradeCount`, `Age` FROM tmp_import_member WHERE `CustomerID` IS NOT NULL;
  SELECT '客户不存在' AS `ErrorMsg`, `NickName`, `MemberNO` FROM tmp_import_member WHERE `CustomerID` IS NULL;
  DROP TEMPORARY TABLE IF EXISTS tmp_import_member;
END$$

-- Applies the rows of the session's import table: the order by TradeNO (TradeNO2
-- when pImportType is not 0), the courier by its name; writes courier, waybill number
-- and (when given) the print remark with a log line. Answers the refused rows.
DROP PROCEDURE IF EXISTS `SP_IMPORT_TRADELOGISTIC`$$
CREATE PROCEDURE `SP_IMPORT_TRADELOGISTIC`(IN `pOperatorID` INT, IN `pImportType` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_import_tradelogistic;
  CREATE TEMPORARY TABLE tmp_import_tradelogistic (
    `Seq` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    `TradeNO` VARCHAR(255) NULL, `LogisticName` VARCHAR(255) NULL, `PostID` VARCHAR(64) NULL,
    `AppendRemark` VARCHAR(255) NULL, `TradeID` INT NULL, `LogisticID` INT NULL,
    `ErrorMsg` VARCHAR(255) NOT NULL DEFAULT '');
  INSERT INTO tmp_import_tradelogistic (`TradeNO`, `LogisticName`, `PostID`, `AppendRemark`)
    SELECT `TradeNO`, `LogisticName`, `PostID`, `AppendRemark` FROM `g_temp_import_tradelogistic`;
  UPDATE tmp_import_tradelogistic x SET
    x.`TradeID` = (SELECT MIN(t.`TradeID`) FROM `g_trade_tradelist` t
                   WHERE (pImportType = 0 AND t.`TradeNO` = x.`TradeNO`)
                      OR (pImportType <> 0 AND t.`TradeNO2` = x.`TradeNO`)),
    x.`LogisticID` = (SELECT MIN(l.`LogisticID`) FROM `g_cfg_logisticlist` l
                      WHERE l.`LogisticName` = x.`LogisticName` AND l.`bBlockUp` = 0);
  UPDATE tmp_import_tradelogistic x LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = x.`TradeID`
    SET x.`ErrorMsg` = CASE WHEN x.`TradeID` IS NULL THEN '订单不存在'
                            WHEN x.`LogisticID` IS NULL THEN '物流公司不存在'
                            WHEN t.`bFreezed` > 0 THEN '订单已冻结'
                            WHEN t.`TradeStatus` NOT IN (2, 5) THEN '订单状态不允许导入物流信息'
                            ELSE '' END;
  UPDATE `g_trade_tradelist` t JOIN tmp_import_tradelogistic x ON x.`TradeID` = t.`TradeID` AND x.`ErrorMsg` = ''
    SET t.`LogisticID` = x.`LogisticID`, t.`PostID` = x.`PostID`,
        t.`AppendRemark` = IF(IFNULL(x.`AppendRemark`, '') = '', t.`AppendRemark`, x.`AppendRemark`);
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`)
    SELECT x.`TradeID`, pOperatorID, CONCAT('导入物流公司:', x.`LogisticName`, ',物流单号:', x.`PostID`)
    FROM tmp_import_tradelogistic x WHERE x.`ErrorMsg` = '' ORDER BY x.`Seq`;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_import_tradelogistic WHERE `ErrorMsg` <> '' ORDER BY `Seq`;
  DROP TEMPORARY TABLE tmp_import_tradelogistic;
END$$

DELIMITER ;
