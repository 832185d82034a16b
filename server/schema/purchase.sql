-- Tables of the purchase area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_purchase_arrivallog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `AOrderID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  -- Arrival log rows carry the server's time: the client writes no LogTime.
  `LogTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_arrivalorder` (
  `AOrderID` INT NOT NULL AUTO_INCREMENT,
  `CHKOperatorID` INT NULL DEFAULT 0,
  `FlagID` INT NULL DEFAULT 0,
  `OrderID` INT NULL DEFAULT 0,
  `PriceID` INT NULL DEFAULT 0,
  `ProviderID` INT NULL DEFAULT 0,
  `RegOperatorID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `AOrderNO` VARCHAR(255) NULL DEFAULT '',
  `bOtherStockIn` TINYINT NULL DEFAULT 0,
  `bUseSN` TINYINT NULL DEFAULT 0,
  `ChkDate` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `FavourableTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  -- Changed by the server on every change of the row: the editor's save compares it.
  `LastModifyTime` DATETIME NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP,
  `OtherFee` DECIMAL(19,4) NULL DEFAULT 0,
  `RegDate` DATETIME NULL DEFAULT NULL,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `StockInStatus` INT NULL DEFAULT 0,
  `TotalFee` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`AOrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_arrivalorder_goodsbarcode` (
  `AOrderID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `BarcodeCount` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_arrivalorderdetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `AOrderID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Amount` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `PriceDis` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `StockinCount` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_AOrderID_SpecID` (`AOrderID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `OrderID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  `LogTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`),
  KEY `IX_OrderID` (`OrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_order` (
  `OrderID` INT NOT NULL AUTO_INCREMENT,
  `CHKOperatorID` INT NULL DEFAULT 0,
  `FlagID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(255) NULL DEFAULT '',
  `PriceID` INT NULL DEFAULT 0,
  `ProviderID` INT NULL DEFAULT 0,
  `RegOperatorID` INT NULL DEFAULT 0,
  `CHKDate` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `OrderNO` VARCHAR(255) NULL DEFAULT '',
  `OtherFee` DECIMAL(19,4) NULL DEFAULT 0,
  `OuterOrderNO` VARCHAR(255) NULL DEFAULT '',
  `OuterOrderNO2` VARCHAR(255) NULL DEFAULT '',
  `PurchaseOrderStatus` INT NULL DEFAULT 0,
  `RcvDate` DATE NULL DEFAULT NULL,
  `RegDate` DATETIME NULL DEFAULT NULL,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  -- When the supplier sent the goods; the purchase ledger shows it.
  `SndDate` DATETIME NULL DEFAULT NULL,
  `StockinStatus` INT NULL DEFAULT 0,
  `TotalFee` DECIMAL(19,4) NULL DEFAULT 0,
  `WarehouseIDList` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`OrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_orderdetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OrderID` INT NULL DEFAULT 0,
  `ProviderID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Amount` DECIMAL(19,4) NULL DEFAULT 0,
  `CurStatus` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `OnwayCount` DECIMAL(19,4) NULL DEFAULT 0,
  `OrderNO` VARCHAR(255) NULL DEFAULT '',
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `PriceDis` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseOrderLineRecord` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `StockinCount` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_OrderID_SpecID` (`OrderID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_return` (
  `OrderID` INT NOT NULL AUTO_INCREMENT,
  `AOrderID` INT NULL DEFAULT 0,
  `ChargeOperatorID` INT NULL DEFAULT 0,
  `FlagID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(255) NULL DEFAULT '',
  `ProviderID` INT NULL DEFAULT 0,
  `RegOperatorID` INT NULL DEFAULT 0,
  `SndOperatorID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `bCharge` TINYINT NULL DEFAULT 0,
  `bChk` TINYINT NULL DEFAULT 0,
  `bSnd` TINYINT NULL DEFAULT 0,
  `ChargeDate` DATETIME NULL DEFAULT NULL,
  `ChargeMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `CurStatus` INT NULL DEFAULT 0,
  `MoneyTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `OrderNO` VARCHAR(255) NULL DEFAULT '',
  `PostageFee` DECIMAL(19,4) NULL DEFAULT 0,
  `RegDate` DATETIME NULL DEFAULT NULL,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SndDate` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`OrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_returnbarcode` (
  `OrderID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `BarcodeCount` DECIMAL(19,4) NULL DEFAULT 0,
  `bFit` TINYINT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchase_returndetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OrderID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `PriceDis` DECIMAL(19,4) NULL DEFAULT 0,
  `Amount` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_purchasereturn_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `OrderID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  `LogTime` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`RecID`),
  -- An edit reads its return's newest line locked: key added, so only that return's
  -- lines are locked.
  KEY `IX_OrderID` (`OrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

