-- Tables of the money area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_money_acc_detail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `PlatformID` VARCHAR(64) NULL DEFAULT '',
  `ShopID` INT NULL DEFAULT 0,
  `AccountTime` DATETIME NULL DEFAULT NULL,
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `InAmount` DECIMAL(19,4) NULL DEFAULT 0,
  `Memo` TEXT NULL,
  `OrderNO` VARCHAR(255) NULL DEFAULT '',
  `OutAmount` DECIMAL(19,4) NULL DEFAULT 0,
  `PayOrderNO` VARCHAR(255) NULL DEFAULT '',
  `Status` INT NULL DEFAULT 0,
  `SubType` INT NULL DEFAULT 0,
  `Summary` VARCHAR(255) NULL DEFAULT '',
  `Type` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  KEY `IDX_ACCOUNTTIME` (`AccountTime`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_money_agent` (
  `AgentID` INT NOT NULL AUTO_INCREMENT,
  `AccountID` INT NULL DEFAULT 0,
  `CustomerID` INT NULL DEFAULT 0,
  `ShopID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `BackValue` DECIMAL(19,4) NULL DEFAULT 0,
  `ChargeOperator` VARCHAR(255) NULL DEFAULT '',
  `ChargeTime` DATETIME NULL DEFAULT NULL,
  `ChkedTradeNO` VARCHAR(255) NULL DEFAULT '',
  `ChkStatus` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `RcvTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `Summary` VARCHAR(1024) NULL DEFAULT '',
  `TradeNo2` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`AgentID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One row per money booking a client sent, under the key the client made for it: a
-- booking whose reply was lost is found by its key, and the key refuses a second copy.
CREATE TABLE `g_money_booking` (
  `ClientKey` VARCHAR(64) NOT NULL,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`ClientKey`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_money_codlist` (
  `ChargeID` INT NOT NULL AUTO_INCREMENT,
  `LogisticID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `TradeID` INT NULL DEFAULT 0,
  `Area` VARCHAR(255) NULL DEFAULT '',
  `ChargeTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `SndTime` DATETIME NULL DEFAULT NULL,
  `Summary` VARCHAR(1024) NULL DEFAULT '',
  `TradeMoney` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`ChargeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_money_due` (
  `DueID` INT NOT NULL AUTO_INCREMENT,
  `CustomerID` INT NULL DEFAULT 0,
  `OperationID` INT NULL DEFAULT 0,
  `WriteOffID` INT NULL DEFAULT 0,
  `CheckOperator` VARCHAR(255) NULL DEFAULT '',
  `CheckTime` DATETIME NULL DEFAULT NULL,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `CustomerType` INT NULL DEFAULT 0,
  -- "0000-00-00" while no settlement term is set; a term is the server's time it falls due.
  `DeadLine` VARCHAR(255) NULL DEFAULT '0000-00-00',
  `MoneyDueRecord` DECIMAL(19,4) NULL DEFAULT 0,
  `MoneyPay` DECIMAL(19,4) NULL DEFAULT 0,
  `MoneySettleStatus` DECIMAL(19,4) NULL DEFAULT 0,
  `MoneyTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `OperationType` INT NULL DEFAULT 0,
  `Operator` VARCHAR(255) NULL DEFAULT '',
  -- Operations append their remarks to these summaries.
  `Summary` VARCHAR(1024) NULL DEFAULT '',
  PRIMARY KEY (`DueID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_money_duecharge` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `DueID` INT NULL DEFAULT 0,
  `OperationID` INT NULL DEFAULT 0,
  `ChargeTime` DATETIME NULL DEFAULT NULL,
  `MoneyTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `OperationType` INT NULL DEFAULT 0,
  `Operator` VARCHAR(255) NULL DEFAULT '',
  `Summary` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_money_inout` (
  `InOutID` INT NOT NULL AUTO_INCREMENT,
  `DueID` INT NULL DEFAULT 0,
  `ItemID` INT NULL DEFAULT 0,
  `OperationID` INT NULL DEFAULT 0,
  `AmountIn` DECIMAL(19,4) NULL DEFAULT 0,
  `AmountOut` DECIMAL(19,4) NULL DEFAULT 0,
  `ChkTime` DATETIME NULL DEFAULT NULL,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `InOutType` INT NULL DEFAULT 0,
  `OperationType` INT NULL DEFAULT 0,
  `Summary` VARCHAR(1024) NULL DEFAULT '',
  `AccountID` INT NULL DEFAULT 0,
  `ShopID` INT NULL DEFAULT 0,
  `CustomerType` INT NULL DEFAULT 0,
  `CustomerID` INT NULL DEFAULT 0,
  `Operator` VARCHAR(255) NULL DEFAULT '',
  `ChkOperator` VARCHAR(255) NULL DEFAULT '',
  `PayTime` DATETIME NULL DEFAULT NULL,
  -- The account's balance after the approval moved it; 0 while awaiting check.
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`InOutID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_money_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `BillID` VARCHAR(64) NULL DEFAULT '',
  `BillType` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `LogDetail` TEXT NULL,
  `LogType` INT NULL DEFAULT 0,
  `MoneyBillType` DECIMAL(19,4) NULL DEFAULT 0,
  `Operator` VARCHAR(255) NULL DEFAULT '',
  `OptResult` VARCHAR(255) NULL DEFAULT '',
  `Uid` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_money_postagecharge` (
  `ChargeID` INT NOT NULL AUTO_INCREMENT,
  `DueID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `OperationID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `Area` VARCHAR(255) NULL DEFAULT '',
  `ChargeTime` DATETIME NULL DEFAULT NULL,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `ImportPostage` DECIMAL(19,4) NULL DEFAULT 0,
  `ImportSummary` VARCHAR(255) NULL DEFAULT '',
  `ImportWeight` DECIMAL(19,4) NULL DEFAULT 0,
  `OperationType` INT NULL DEFAULT 0,
  `Operator` VARCHAR(255) NULL DEFAULT '',
  `Postage` DECIMAL(19,4) NULL DEFAULT 0,
  `Summary` VARCHAR(1024) NULL DEFAULT '',
  `Weight` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`ChargeID`),
  KEY `IDX_CREATETIME` (`CreateTime`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A pre-payment to or from a counterpart, kept against the document it was paid for
-- (OperationType 2 with a purchase order's id); CurStatus 1 open, 2 used.
CREATE TABLE `g_money_pre` (
  `PreID` INT NOT NULL AUTO_INCREMENT,
  `OperationID` INT NULL DEFAULT 0,
  `CurStatus` INT NULL DEFAULT 0,
  `OperationType` INT NULL DEFAULT 0,
  `CustomerType` INT NULL DEFAULT 0,
  `CustomerID` INT NULL DEFAULT 0,
  `PreMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `Summary` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`PreID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One movement of a counterpart's advance balance: DueID 0 an advance received
-- (PreMoney > 0) or paid (< 0), by an approved advance bill (InOutID) or booked straight;
-- DueID > 0 a use against that due, positive against a receivable, negative against a
-- payable. Balance is the counterpart's balance after it.
CREATE TABLE `g_money_prelog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `DueID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `CustomerType` INT NULL DEFAULT 0,
  `PreMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `RegOperator` VARCHAR(255) NULL DEFAULT '',
  `Summary` VARCHAR(255) NULL DEFAULT '',
  `CustomerID` INT NULL DEFAULT 0,
  `OperationType` INT NULL DEFAULT 0,
  `OperationID` INT NULL DEFAULT 0,
  `InOutID` INT NULL DEFAULT 0,
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
