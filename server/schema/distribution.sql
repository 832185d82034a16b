-- Tables of the distribution area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_distri_rankspec_price` (
  `RankID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `RankPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  UNIQUE KEY `UK_RankID_SpecID` (`RankID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_distri_rankspec_price_editlog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `RankID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  `LogTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`),
  KEY `IX_Rank_Spec` (`RankID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_distri_validbalance_chglog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `DistributorID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `TargetID` INT NULL DEFAULT 0,
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `Eachfee` DECIMAL(19,4) NULL DEFAULT 0,
  `IOType` INT NULL DEFAULT 0,
  `OperationType` INT NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `UnPayTradeFee` DECIMAL(19,4) NULL DEFAULT 0,
  `ValidBalance` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  KEY `IX_Distributor_Time` (`DistributorID`, `CreateTime`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_distri_speclist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `DistributorID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_Distributor_Spec` (`DistributorID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A distributor settlement (SP_DISTRIBUT_BALANCE); CurStatus 1 settled, -1 cancelled.
CREATE TABLE `g_distri_balance_order` (
  `OrderID` INT NOT NULL AUTO_INCREMENT,
  `OrderNO` VARCHAR(64) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `OperatorID` INT NULL DEFAULT 0,
  `InOutID` INT NULL DEFAULT 0,
  `PostTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `TradeTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `MoneyPay` DECIMAL(19,4) NULL DEFAULT 0,
  `bBalance` TINYINT NULL DEFAULT 1,
  `Summary` VARCHAR(1024) NULL DEFAULT '',
  `DistributorID` INT NULL DEFAULT 0,
  `CurStatus` INT NULL DEFAULT 1,
  PRIMARY KEY (`OrderID`),
  KEY `IX_Distributor_Time` (`DistributorID`, `CreateTime`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_distri_balance_orderdetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OrderID` INT NULL DEFAULT 0,
  `RankID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `RankPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `PostCost` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecTradeTotal` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  KEY `IX_Order` (`OrderID`),
  KEY `IX_Trade` (`TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
