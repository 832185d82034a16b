-- Tables of the system area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_login_admin_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `UserID` INT NULL DEFAULT 0,
  `Content` TEXT NULL,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `Type` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_login_ip_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `UserID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `IpValue` INT UNSIGNED NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_login_ip_whitelist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `IpMaxValue` INT UNSIGNED NULL DEFAULT 0,
  `IpMinValue` INT UNSIGNED NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_login_user_whitelist` (
  `UID` INT NULL DEFAULT 0,
  `UserID` INT NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bSMSAuth` TINYINT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `PhoneList` TEXT NULL,
  UNIQUE KEY `uk_login_user_whitelist_user` (`UserID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_note_list` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `NoteID` INT NULL DEFAULT 0,
  `TargetID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `NoteInfo` TEXT NULL,
  `NoteType` INT NULL DEFAULT 0,
  `RegOperator` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_noplan` (
  `_FieldName` VARCHAR(255) NULL DEFAULT '',
  `_TableName` VARCHAR(255) NULL DEFAULT '',
  `PrefixStr` TEXT NULL,
  -- Document numbers: PrefixStr + yyyymmdd + a four-digit counter of the day, kept in
  -- the two columns added to g_sys_noplan. NULL for a table without a plan.
  `NoDate` DATE NULL DEFAULT NULL,
  `NoCounter` INT NOT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_right` (
  `RightID` INT NOT NULL AUTO_INCREMENT,
  `GroupID` INT NULL DEFAULT 0,
  `KeyValue` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RightID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_rightdetail` (
  `RightID` INT NULL DEFAULT 0,
  `ElementName` VARCHAR(255) NULL DEFAULT '',
  `OrderPos` INT NULL DEFAULT 0,
  `RightClass` INT NULL DEFAULT 0,
  `RightName` VARCHAR(255) NULL DEFAULT '',
  `RightType` INT NULL DEFAULT 0,
  `Summary` VARCHAR(255) NULL DEFAULT '',
  `WindowName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_rightgroup` (
  `GroupID` INT NULL DEFAULT 0,
  `GroupName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_seetellog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `modual` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `Uid` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A settings change lists every changed key in one row: the events run past 255
-- characters.
CREATE TABLE `g_sys_systemlog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `Events` TEXT NULL,
  `Modual` VARCHAR(255) NULL DEFAULT '',
  `Uid` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  -- The log browser filters by day range and operator.
  KEY `IX_CreateTime` (`CreateTime`),
  KEY `IX_Uid` (`Uid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_userlist` (
  `DistributorID` INT NULL DEFAULT 0,
  `GroupID` VARCHAR(255) NULL DEFAULT '',
  `WangID` VARCHAR(255) NULL DEFAULT '',
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `bBindPlugin` TINYINT NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bCharger` TINYINT NULL DEFAULT 0,
  `bChecker` TINYINT NULL DEFAULT 0,
  `bDCAuth` TINYINT NULL DEFAULT 0,
  `bDispayTel` TINYINT NULL DEFAULT 0,
  `bDistribute` TINYINT NULL DEFAULT 0,
  `bPackager` TINYINT NULL DEFAULT 0,
  `bPicker` TINYINT NULL DEFAULT 0,
  `bPrinter` TINYINT NULL DEFAULT 0,
  `bSalesman` TINYINT NULL DEFAULT 0,
  `bScaner` TINYINT NULL DEFAULT 0,
  `bSender` TINYINT NULL DEFAULT 0,
  `bWatcher` TINYINT NULL DEFAULT 0,
  `DyncCode` VARCHAR(255) NULL DEFAULT '',
  `LoginFailCnt` INT NULL DEFAULT 0,
  `PassWord` VARCHAR(255) NULL DEFAULT '',
  `Phone` VARCHAR(255) NULL DEFAULT '',
  `PlatformName` VARCHAR(255) NULL DEFAULT '',
  `RoleID` INT NULL DEFAULT 0,
  `Uid` INT NOT NULL AUTO_INCREMENT,
  `UserName` VARCHAR(255) NULL DEFAULT '',
  `UserNO` VARCHAR(255) NULL DEFAULT '',
  `UserRemark` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`Uid`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Internal messages and announcements: one row per message; `ReceiverList` holds the
-- receivers' Uids, comma-separated, empty for every user; `bSent` once the message
-- server was told.
CREATE TABLE `g_msg_list` (
  `MsgID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `MsgType` INT NULL DEFAULT 0,
  `MsgTitle` VARCHAR(255) NULL DEFAULT '',
  `MsgBody` TEXT NULL,
  `MsgUrl` VARCHAR(1024) NULL DEFAULT '',
  `SenderID` INT NULL DEFAULT 0,
  `ReceiverList` VARCHAR(1024) NULL DEFAULT '',
  `bSent` TINYINT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The shops and warehouses a user may see through V_ShopList and V_WarehouseList; a user
-- without rows of a table sees all of its kind, and a row of id 0 alone grants none.
CREATE TABLE `g_sys_user_shopright` (
  `UserID` INT NOT NULL,
  `ShopID` INT NOT NULL,
  PRIMARY KEY (`UserID`, `ShopID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_user_warehouseright` (
  `UserID` INT NOT NULL,
  `WarehouseID` INT NOT NULL,
  PRIMARY KEY (`UserID`, `WarehouseID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
