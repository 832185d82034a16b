-- Procedures, functions and triggers of the crm area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Queues the after-sales SMS of that type to the return's phone, waiting (2), the
-- state the cancels of a return withdraw.
DROP PROCEDURE IF EXISTS `I_SMS_SEND_REGULAR_AFTERSALES`$$
CREATE PROCEDURE `I_SMS_SEND_REGULAR_AFTERSALES`(IN `SellbackID` INT, IN `p2` INT)
proc: BEGIN
  -- Repair orders (types 12 review, 13 stock-in, 14 ship-out): the id is a RepairID;
  -- the row waits (2) so the step back can withdraw it.
  IF `p2` BETWEEN 12 AND 14 THEN
    INSERT INTO `g_sms_send` (`TargetID`, `SmsType`, `CurStatus`, `Phones`, `Msg`, `SmsCount`, `CreateTime`, `OperatorID`)
      SELECT rl.`RepairID`, `p2`, 2, IFNULL(rl.`FromTel`, ''),
             CONCAT('您的保修单', IFNULL(rl.`RepairNO`, ''), ELT(`p2` - 11, '已审核', '已入库', '已寄回')), 1,
             NOW(), IFNULL(FN_CUR_USER_ID(), 0)
      FROM `g_repair_list` rl WHERE rl.`RepairID` = `SellbackID`;
    LEAVE proc;
  END IF;
  INSERT INTO `g_sms_send` (`TargetID`, `SmsType`, `CurStatus`, `Phones`, `Msg`, `SmsCount`, `CreateTime`, `OperatorID`)
    SELECT sl.`SellbackID`, `p2`, 2, IFNULL(sl.`Tel`, ''), CONCAT('您的退换单', IFNULL(sl.`SellBackNO`, ''), '已审核'), 1,
           NOW(), IFNULL(FN_CUR_USER_ID(), 0)
    FROM `g_sellback_list` sl WHERE sl.`SellbackID` = `SellbackID`;
END$$

-- The SMS account's balance and price per SMS (dev_sms_account).
DROP PROCEDURE IF EXISTS `sys_query_sid_blance`$$
CREATE PROCEDURE `sys_query_sid_blance`(IN `pKind` INT)
BEGIN
  DECLARE vError TEXT DEFAULT NULL;
  SELECT `ErrorMsg` INTO vError FROM `dev_sms_account` LIMIT 1;
  IF vError IS NOT NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = vError;
  END IF;
  SELECT `Balance`, `Price` FROM `dev_sms_account` LIMIT 1;
END$$

DELIMITER ;
