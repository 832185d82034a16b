-- Procedures, functions and triggers of the system area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in helpers of the batch procedures: each item of a batch is one transaction of
-- its own (or, inside a caller's transaction, one savepoint), so a failing item leaves
-- nothing behind and the items done before and after it stay done. pOwn is the
-- batch's IF(@@in_transaction = 0, 1, 0), taken once before its first item.
DROP PROCEDURE IF EXISTS `SP_STANDIN_ITEM_BEGIN`$$
CREATE PROCEDURE `SP_STANDIN_ITEM_BEGIN`(IN pOwn INT)
BEGIN
  IF pOwn = 1 THEN START TRANSACTION; ELSE SAVEPOINT standin_item; END IF;
END$$

DROP PROCEDURE IF EXISTS `SP_STANDIN_ITEM_DONE`$$
CREATE PROCEDURE `SP_STANDIN_ITEM_DONE`(IN pOwn INT)
BEGIN
  IF pOwn = 1 THEN COMMIT; ELSE RELEASE SAVEPOINT standin_item; END IF;
END$$

DROP PROCEDURE IF EXISTS `SP_STANDIN_ITEM_UNDO`$$
CREATE PROCEDURE `SP_STANDIN_ITEM_UNDO`(IN pOwn INT)
BEGIN
  IF pOwn = 1 THEN ROLLBACK; ELSE ROLLBACK TO SAVEPOINT standin_item; END IF;
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_EXEC`$$
CREATE PROCEDURE `SP_EXEC`(IN `sql` TEXT)
BEGIN
  DO 0;
END$$

-- A random Base32 text of p1 characters (at most 255), each from one random byte:
-- the dynamic-code key of an operator. RANDOM_BYTES draws from the server's secure
-- generator; 256 is a multiple of 32, so every letter is equally likely.
DROP FUNCTION IF EXISTS `FN_RAND_BASE32_STRING`$$
CREATE FUNCTION `FN_RAND_BASE32_STRING`(`p1` INT) RETURNS VARCHAR(255) NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE n INT DEFAULT LEAST(GREATEST(IFNULL(p1, 0), 0), 255);
  DECLARE bytes VARBINARY(255);
  DECLARE out_text VARCHAR(255) DEFAULT '';
  DECLARE i INT DEFAULT 1;
  IF n = 0 THEN
    RETURN '';
  END IF;
  SET bytes = RANDOM_BYTES(n);
  WHILE i <= n DO
    SET out_text = CONCAT(out_text, SUBSTRING('ABCDEFGHIJKLMNOPQRSTUVWXYZ234567', (ASCII(SUBSTRING(bytes, i, 1)) % 32) + 1, 1));
    SET i = i + 1;
  END WHILE;
  RETURN out_text;
END$$

DROP PROCEDURE IF EXISTS `I_MSG_WRITE_MSG`$$
CREATE PROCEDURE `I_MSG_WRITE_MSG`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `NewMsgID` INT, IN `pSenderID` INT, IN `pMsgType` INT, IN `pMsgTitle` VARCHAR(255), IN `pMsgBody` TEXT, IN `pReceiverList` VARCHAR(1024))
BEGIN
  INSERT INTO `g_msg_list` (`MsgType`, `MsgTitle`, `MsgBody`, `SenderID`, `ReceiverList`, `bSent`, `CreateTime`)
    VALUES (pMsgType, pMsgTitle, pMsgBody, pSenderID, IFNULL(pReceiverList, ''), 0, NOW());
  SET NewMsgID = LAST_INSERT_ID();
  SET ResultCode = 0;
  SET ErrorMsg = '';
END$$

-- The session's user, set by the login; NULL when nobody logged in on the session.
DROP FUNCTION IF EXISTS `FN_CUR_USER_ID`$$
CREATE FUNCTION `FN_CUR_USER_ID`() RETURNS INT NOT DETERMINISTIC NO SQL
  RETURN @cur_user_id$$

DROP FUNCTION IF EXISTS `FN_GENERATE_SYS_NO`$$
CREATE FUNCTION `FN_GENERATE_SYS_NO`(`pTableName` VARCHAR(64), `pFieldName` VARCHAR(64)) RETURNS VARCHAR(64) MODIFIES SQL DATA
BEGIN
  DECLARE vPrefix TEXT DEFAULT NULL;
  DECLARE vCounter INT DEFAULT 0;
  IF NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_TableName` = pTableName AND `_FieldName` = pFieldName) THEN
    RETURN NULL;
  END IF;
  UPDATE `g_sys_noplan`
    SET `NoCounter` = IF(`NoDate` = CURDATE(), `NoCounter` + 1, 1), `NoDate` = CURDATE()
    WHERE `_TableName` = pTableName AND `_FieldName` = pFieldName;
  SELECT IFNULL(`PrefixStr`, ''), `NoCounter` INTO vPrefix, vCounter FROM `g_sys_noplan`
    WHERE `_TableName` = pTableName AND `_FieldName` = pFieldName LIMIT 1;
  RETURN CONCAT(vPrefix, DATE_FORMAT(CURDATE(), '%Y%m%d'), LPAD(vCounter, 4, '0'));
END$$

-- Whether the session's user holds a page right of a window, as the client's rights
-- decide it: administrators (group 0) hold all, a right no group is restricted by is
-- held by everyone, else a grant to the user's group. Nobody logged in holds none.
DROP FUNCTION IF EXISTS `FN_CUR_USER_HOLDS_RIGHT`$$
CREATE FUNCTION `FN_CUR_USER_HOLDS_RIGHT`(`pWindow` VARCHAR(255), `pElement` VARCHAR(255)) RETURNS TINYINT NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vGroup VARCHAR(64) DEFAULT (SELECT CAST(`GroupID` AS CHAR) FROM `g_sys_userlist` WHERE `Uid` = FN_CUR_USER_ID() LIMIT 1);
  IF vGroup IS NULL THEN
    RETURN 0;
  END IF;
  IF vGroup = '0' OR NOT EXISTS (SELECT 1 FROM `g_sys_rightdetail` WHERE `WindowName` = pWindow AND `ElementName` = pElement) THEN
    RETURN 1;
  END IF;
  RETURN EXISTS (SELECT 1 FROM `g_sys_right` sr JOIN `g_sys_rightdetail` d ON d.`RightID` = sr.`RightID`
                  WHERE d.`WindowName` = pWindow AND d.`ElementName` = pElement AND sr.`KeyValue` = '1'
                    AND FIND_IN_SET(sr.`GroupID`, vGroup));
END$$

DELIMITER ;
