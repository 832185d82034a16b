-- Tables of the logistics area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_logistic_address` (
  `LogisticID` INT NULL DEFAULT 0,
  `LAdr` VARCHAR(255) NULL DEFAULT '',
  `LCity` VARCHAR(255) NULL DEFAULT '',
  `LLinkMan` VARCHAR(255) NULL DEFAULT '',
  `LPhone` VARCHAR(255) NULL DEFAULT '',
  `LProvince` VARCHAR(255) NULL DEFAULT '',
  `LTown` VARCHAR(255) NULL DEFAULT '',
  `LZip` VARCHAR(255) NULL DEFAULT '',
  -- One sender address per company: two editors saving at once update one row.
  UNIQUE KEY `UK_LogisticID` (`LogisticID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_logistic_postlist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `LogisticID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `ModifiedTime` DATETIME NULL DEFAULT NULL,
  `Status` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_LogisticID_PostID` (`LogisticID`, `PostID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_logistic_print` (
  `LogisticID` INT NULL DEFAULT 0,
  -- Master numbers are waybill numbers, not counts.
  `MasterPostID` VARCHAR(64) NULL DEFAULT '',
  `TradeID` INT NULL DEFAULT 0,
  -- What the courier's system returned with the number, printed on the waybill.
  `TradeSequence` VARCHAR(64) NULL DEFAULT '',
  `PostIDCode` VARCHAR(64) NULL DEFAULT '',
  `QRCode` VARCHAR(255) NULL DEFAULT '',
  `PackageWD` VARCHAR(64) NULL DEFAULT '',
  `PackageAdr` VARCHAR(255) NULL DEFAULT '',
  `Position` VARCHAR(64) NULL DEFAULT '',
  `PositionNO` VARCHAR(64) NULL DEFAULT '',
  `SenderAdr` VARCHAR(255) NULL DEFAULT '',
  `DestCode` VARCHAR(64) NULL DEFAULT '',
  `OrignCode` VARCHAR(64) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_logistic_printinfo` (
  `logisticid` VARCHAR(255) NULL DEFAULT '',
  `printdata` TEXT NULL,
  `tradeid` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_logistic_printinfo_template` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `TemplateID` INT NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `CustomFields` VARCHAR(255) NULL DEFAULT '',
  `FieldInterval` VARCHAR(255) NULL DEFAULT '',
  `GoodsInterval` VARCHAR(255) NULL DEFAULT '',
  `LogisticsIDs` VARCHAR(255) NULL DEFAULT '',
  `ModifyTime` DATETIME NULL DEFAULT NULL,
  `SimpleGoodsDetail` VARCHAR(255) NULL DEFAULT '',
  `TemplateName` VARCHAR(255) NULL DEFAULT '',
  `Type` INT NULL DEFAULT 0,
  `UserStdTemplateCustomUrl` VARCHAR(255) NULL DEFAULT '',
  `UserStdTemplateUrl` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
