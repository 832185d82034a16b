-- Tables of the crm area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_customer_blacklist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SendToName` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  -- The key an imported buyer meets: a known net name takes the sheet's receiver.
  UNIQUE KEY `UK_NickName` (`NickName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_customer_customerlist` (
  `CustomerID` INT NOT NULL AUTO_INCREMENT,
  `ClassID` INT NULL DEFAULT 0,
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `age` VARCHAR(255) NULL DEFAULT '',
  `BackCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `bBlack` TINYINT NULL DEFAULT 0,
  `BirthDay` INT NULL DEFAULT 0,
  `city` VARCHAR(255) NULL DEFAULT '',
  `cl` VARCHAR(255) NULL DEFAULT '',
  `CustomerBlackStatus` INT NULL DEFAULT 0,
  `CustomerName` VARCHAR(255) NULL DEFAULT '',
  `EMail` VARCHAR(255) NULL DEFAULT '',
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `LastTradeDate` DATETIME NULL DEFAULT NULL,
  `MarketingDate` DATETIME NULL DEFAULT NULL,
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `Province` VARCHAR(255) NULL DEFAULT '',
  `QQ` VARCHAR(255) NULL DEFAULT '',
  `RegTime` DATETIME NULL DEFAULT NULL,
  `sex` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `Town` VARCHAR(255) NULL DEFAULT '',
  `TradeCount` DECIMAL(19,4) NULL DEFAULT 0,
  `TradeTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `UserDefineField1` VARCHAR(255) NULL DEFAULT '',
  `UserDefineField2` VARCHAR(255) NULL DEFAULT '',
  `UserDefineField3` VARCHAR(255) NULL DEFAULT '',
  `UserDefineField4` VARCHAR(255) NULL DEFAULT '',
  `UserDefineField5` VARCHAR(255) NULL DEFAULT '',
  `UserDefineField6` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Zip` VARCHAR(255) NULL DEFAULT '',
  `PowerID` INT NULL DEFAULT 0,
  `ScoreTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `CreditAmount` DECIMAL(19,4) NULL DEFAULT 0,
  `RecommenderID` INT NULL DEFAULT 0,
  `RebateCoefficient` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`CustomerID`),
  KEY `IDX_NickName` (`NickName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_customer_marketing` (
  `MarketingID` INT NOT NULL AUTO_INCREMENT,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `DeadLine` VARCHAR(255) NULL DEFAULT '',
  `HistoryDate` DATETIME NULL DEFAULT NULL,
  `MarketingName` VARCHAR(255) NULL DEFAULT '',
  `Summary` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`MarketingID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_customer_marketingaction` (
  `CustomerID` INT NULL DEFAULT 0,
  `MarketingID` INT NULL DEFAULT 0,
  `ActionOperator` VARCHAR(255) NULL DEFAULT '',
  `ActionTime` DATETIME NULL DEFAULT NULL,
  `ActionType` INT NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_customer_marketingdetail` (
  `CustomerID` INT NULL DEFAULT 0,
  `MarketingID` INT NULL DEFAULT 0,
  UNIQUE KEY `UK_MarketingID_CustomerID` (`MarketingID`, `CustomerID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_customer_memberlevel` (
  -- The key the level editor inserts without (the reference leaves it a plain column).
  `LevelID` INT NOT NULL AUTO_INCREMENT,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `LevelName` VARCHAR(255) NULL DEFAULT '',
  `PoitsMin` INT NULL DEFAULT 0,
  `PriceDis` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`LevelID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_customer_memberlist` (
  `MemberID` INT NOT NULL AUTO_INCREMENT,
  `MemberNO` VARCHAR(64) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `CustomerID` INT NULL DEFAULT 0,
  `LevelID` INT NULL DEFAULT 0,
  `MemberClassID` INT NULL DEFAULT 0,
  `PointsCanUsed` VARCHAR(255) NULL DEFAULT '',
  `Poits` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`MemberID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_customer_memberlog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `MemberID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_marketing_analysis` (
  `MarketingID` INT NULL DEFAULT 0,
  `AvgTradeMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `Date` DATETIME NULL DEFAULT NULL,
  `RepeatCount` DECIMAL(19,4) NULL DEFAULT 0,
  `RepeatPercent` DECIMAL(19,4) NULL DEFAULT 0,
  `TotalCount` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sms_rule` (
  `RuleID` INT NOT NULL AUTO_INCREMENT,
  `ShopID` INT NULL DEFAULT 0,
  `TemplateID` INT NULL DEFAULT 0,
  `ActiveStep` INT NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `MaxSndDelay` INT NULL DEFAULT 0,
  `MinSndDelay` INT NULL DEFAULT 0,
  `SndDelay` INT NULL DEFAULT 0,
  PRIMARY KEY (`RuleID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sms_send` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `TargetID` INT NULL DEFAULT 0,
  `BatchNO` VARCHAR(255) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `Msg` TEXT NULL,
  -- A bulk SMS row holds up to 100 numbers: more than 255 characters.
  `Phones` TEXT NULL,
  `SendCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SmsCount` INT NULL DEFAULT 0,
  `SmsSendRecord` VARCHAR(255) NULL DEFAULT '',
  `SmsType` INT NULL DEFAULT 0,
  -- What the application server writes back while it sends: the SMS log shows them.
  `WaitSendTime` DATETIME NULL DEFAULT NULL,
  `SendTime` DATETIME NULL DEFAULT NULL,
  `FailMsg` VARCHAR(255) NULL DEFAULT '',
  `TryTimes` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sms_template` (
  `TemplateID` INT NOT NULL AUTO_INCREMENT,
  `bAfterSales` TINYINT NULL DEFAULT 0,
  `bGroupByTradeNO2` TINYINT NULL DEFAULT 0,
  `Msg` VARCHAR(255) NULL DEFAULT '',
  `TemplateName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`TemplateID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_sys_mailsend` (
  `TemplateID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `bHtml` INT NULL DEFAULT 0,
  `CreateTime` VARCHAR(255) NULL DEFAULT '',
  `CurStatus` INT NULL DEFAULT 0,
  -- A mail keeps its whole body (more than 255 characters).
  `MailBody` TEXT NULL,
  `MailTitle` TEXT NULL,
  `Operator` INT NULL DEFAULT 0,
  `Sender` VARCHAR(255) NULL DEFAULT '',
  `SndTime` VARCHAR(255) NULL DEFAULT '',
  `SndTo` VARCHAR(255) NULL DEFAULT '',
  `TryTimes` INT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The SMS account the balance stand-in answers: ErrorMsg set makes it fail.
CREATE TABLE `dev_sms_account` (
  `Balance` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `Price` DECIMAL(19,4) NOT NULL DEFAULT 0,
  `ErrorMsg` TEXT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
