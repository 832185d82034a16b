-- Tables of the stock area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_outerstock_order` (
  `OrderID` INT NOT NULL AUTO_INCREMENT,
  `CHKOperatorID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `RegOperatorID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `bInferior` INT NULL DEFAULT 0,
  `Cause` VARCHAR(255) NULL DEFAULT '',
  `CheckMsg` VARCHAR(255) NULL DEFAULT '',
  `CHKTime` DATETIME NULL DEFAULT NULL,
  `OrderNO` VARCHAR(255) NULL DEFAULT '',
  `OuterOrderNO` VARCHAR(255) NULL DEFAULT '',
  `OuterSendTime` DATETIME NULL DEFAULT NULL,
  `OuterStatus` INT NULL DEFAULT 0,
  `OuterSubType` INT NULL DEFAULT 0,
  `OuterType` INT NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `StockStatus` INT NULL DEFAULT 0,
  `WarehouseID2` INT NULL DEFAULT 0,
  `WarehouseType` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `OuterOrderNO2` VARCHAR(255) NULL DEFAULT '',
  `LogisticNO` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`OrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_outerstock_orderdetail` (
  `OrderID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(2048) NULL DEFAULT '',
  `OuterCount` DECIMAL(19,4) NULL DEFAULT 0,
  KEY `OrderID` (`OrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_outerstock_orderlog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `OrderID` INT NULL DEFAULT 0,
  `LogTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `LogDetail` TEXT NULL,
  PRIMARY KEY (`RecID`),
  KEY `OrderID` (`OrderID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_checkspec` (
  `MergeID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `StockCheckID` INT NOT NULL AUTO_INCREMENT,
  `WarehouseID` INT NULL DEFAULT 0,
  `bDel` TINYINT NULL DEFAULT 0,
  `bHavePositions` TINYINT NULL DEFAULT 0,
  `bUsed` TINYINT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `ListType` INT NULL DEFAULT 0,
  `ListValue` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `StockCheckNO` VARCHAR(255) NULL DEFAULT '',
  `StockCheckType` INT NULL DEFAULT 0,
  PRIMARY KEY (`StockCheckID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_checkspec_detail` (
  `GoodsID` INT NULL DEFAULT 0,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `StockCheckID` INT NULL DEFAULT 0,
  `bFit` TINYINT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(2048) NULL DEFAULT '',
  KEY `StockCheckID` (`StockCheckID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_checkspec_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `StockCheckID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  `LogTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`),
  -- An edit reads its sheet's newest line locked: key added, so only that sheet's
  -- lines are locked.
  KEY `IX_StockCheckID` (`StockCheckID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_chglog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `TargetID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurCost` DECIMAL(19,4) NULL DEFAULT 0,
  `CurStock` DECIMAL(19,4) NULL DEFAULT 0,
  `InCount` DECIMAL(19,4) NULL DEFAULT 0,
  `InPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `InType` INT NULL DEFAULT 0,
  `OutCount` DECIMAL(19,4) NULL DEFAULT 0,
  `OutPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `OutType` INT NULL DEFAULT 0,
  `Summary` VARCHAR(255) NULL DEFAULT '',
  `th` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  -- The ledger reads a SKU's changes in a warehouse by time.
  KEY `IDX_Spec_Warehouse_Time` (`SpecID`, `WarehouseID`, `CreateTime`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_lock` (
  `LockID` INT NOT NULL AUTO_INCREMENT,
  `WarehouseID` INT NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bLock` TINYINT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `EndTime` DATETIME NULL DEFAULT NULL,
  `LockName` VARCHAR(255) NULL DEFAULT '',
  `LockNO` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `StartTime` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`LockID`),
  -- Two editors saving one name at once: the second insert fails instead of both passing the check.
  UNIQUE KEY `UK_LockName` (`LockName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_lockdetail` (
  `LockID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Stock` DECIMAL(19,4) NULL DEFAULT 0,
  UNIQUE KEY `UK_LockID_SpecID` (`LockID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_operpositionslog` (
  `OperatorID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `OperateDetail` TEXT NULL,
  -- The position log lists its lines newest first: the server stamps each line.
  `OperateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_pd` (
  `PdID` INT NOT NULL AUTO_INCREMENT,
  `FlagID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `PdNO` VARCHAR(255) NULL DEFAULT '',
  `PdTime` DATETIME NULL DEFAULT NULL,
  `PdUid` INT NULL DEFAULT 0,
  `Status` INT NULL DEFAULT 0,
  `Summary` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`PdID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_pddetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `PdID` INT NULL DEFAULT 0,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `ExceedCount` DECIMAL(19,4) NULL DEFAULT 0,
  `ExceedMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PriceCost` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `StockOld` DECIMAL(19,4) NULL DEFAULT 0,
  `StockPd` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_positions` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `LastPdCount` DECIMAL(19,4) NULL DEFAULT 0,
  `LastPdTime` DECIMAL(19,4) NULL DEFAULT 0,
  `LastStockdownTime` DECIMAL(19,4) NULL DEFAULT 0,
  `LastStockupTime` DECIMAL(19,4) NULL DEFAULT 0,
  `Priority` INT NULL DEFAULT 0,
  `ProductionDate` DATE NULL DEFAULT NULL,
  `Shelflife` DATE NULL DEFAULT NULL,
  `Stock` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_SpecID_PositionsID` (`SpecID`, `PositionsID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_spec` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `FlagID` INT NULL DEFAULT 0,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `AlarmCount` DECIMAL(19,4) NULL DEFAULT 0,
  `AlarmDays` INT NULL DEFAULT 0,
  `AlarmType` INT NULL DEFAULT 0,
  `bSyncOuter` TINYINT NULL DEFAULT 0,
  `Capacitycount` DECIMAL(19,4) NULL DEFAULT 0,
  `LastPurchaseTime` DATETIME NULL DEFAULT NULL,
  `LastPushTime` DATETIME NULL DEFAULT NULL,
  `LastStockINTime` DATETIME NULL DEFAULT NULL,
  `OldSnd` VARCHAR(255) NULL DEFAULT '',
  `OldStock` DECIMAL(19,4) NULL DEFAULT 0,
  `OnwayCount` DECIMAL(19,4) NULL DEFAULT 0,
  `OrderCount` DECIMAL(19,4) NULL DEFAULT 0,
  `OuterSnd` VARCHAR(255) NULL DEFAULT '',
  `OuterSpecNO` VARCHAR(255) NULL DEFAULT '',
  `OuterStock` DECIMAL(19,4) NULL DEFAULT 0,
  `PriceCost` DECIMAL(19,4) NULL DEFAULT 0,
  `SndCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Stock` DECIMAL(19,4) NULL DEFAULT 0,
  `TransferCount` DECIMAL(19,4) NULL DEFAULT 0,
  `UnpayCount` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_WarehouseID_SpecID` (`WarehouseID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_stockin` (
  `StockinID` INT NOT NULL AUTO_INCREMENT,
  `ChkOperatorID` INT NULL DEFAULT 0,
  `FlagID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `ProcessLogID` INT NULL DEFAULT 0,
  `ProviderID` INT NULL DEFAULT 0,
  `TargetID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `WriteOffID` INT NULL DEFAULT 0,
  `bUseSN` TINYINT NULL DEFAULT 0,
  `bWriteOff` TINYINT NULL DEFAULT 0,
  `ChkTime` DATETIME NULL DEFAULT NULL,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `LogisticNO` VARCHAR(255) NULL DEFAULT '',
  `OperationLog` VARCHAR(255) NULL DEFAULT '',
  `OperationType` INT NULL DEFAULT 0,
  `OtherCost` DECIMAL(19,4) NULL DEFAULT 0,
  `OuterOrderNO` VARCHAR(255) NULL DEFAULT '',
  `OuterOrderStatus` INT NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Status` INT NULL DEFAULT 0,
  `StockinNO` VARCHAR(255) NULL DEFAULT '',
  `TheCause` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`StockinID`),
  -- The transfer lists reach a transfer's stock-ins by it: key added.
  KEY `IDX_TargetID` (`TargetID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_stockindetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `StockinID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  -- A line per SKU and position: writing the same pair again merges into it.
  UNIQUE KEY `UK_StockinID_SpecID_PositionsID` (`StockinID`, `SpecID`, `PositionsID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_stockout` (
  `StockoutID` INT NOT NULL AUTO_INCREMENT,
  `BillID` INT NULL DEFAULT 0,
  `CHKOperatorID` INT NULL DEFAULT 0,
  `FlagID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `ProcessLogID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `bUseSN` TINYINT NULL DEFAULT 0,
  `bWriteOff` TINYINT NULL DEFAULT 0,
  `CHKTime` DATETIME NULL DEFAULT NULL,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `OperationType` INT NULL DEFAULT 0,
  `OuterOrderNO` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Status` INT NULL DEFAULT 0,
  `StockoutNO` VARCHAR(255) NULL DEFAULT '',
  `TheCause` VARCHAR(255) NULL DEFAULT '',
  `WriteOffType` INT NULL DEFAULT 0,
  PRIMARY KEY (`StockoutID`),
  -- A business document's stock-outs are found by it: key added.
  KEY `IDX_BillID` (`BillID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_stockoutdetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `StockoutID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_StockoutID_SpecID` (`StockoutID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_synrule` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `BrandID` INT NULL DEFAULT 0,
  `ClassID` INT NULL DEFAULT 0,
  `ShopID` VARCHAR(1024) NULL DEFAULT '',
  `SynModeID` INT NULL DEFAULT 1,
  `bAutoListing` TINYINT NULL DEFAULT 0,
  `bAutoSyn` TINYINT NULL DEFAULT 0,
  `bSynEmpty` TINYINT NULL DEFAULT 0,
  `MinSynStock` INT NULL DEFAULT 0,
  `Priority` INT NULL DEFAULT 1,
  `SaveStock` INT NULL DEFAULT 0,
  `SynPercent` INT NULL DEFAULT 100,
  `SynRuleName` VARCHAR(255) NULL DEFAULT '',
  `WarehouseIDList` VARCHAR(1024) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_transfer` (
  `TransferID` INT NOT NULL AUTO_INCREMENT,
  `InWarehouseID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `OutWarehouseID` INT NULL DEFAULT 0,
  `bOuterOrder` TINYINT NULL DEFAULT 0,
  -- The insert time: the editor names none, and the order lists sort by it.
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `OuterOrderNO` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Status` INT NULL DEFAULT 0,
  `TheCause` VARCHAR(255) NULL DEFAULT '',
  `TransferNO` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`TransferID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_transferdetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `GoodsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `TransferID` INT NULL DEFAULT 0,
  `bFit` TINYINT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  -- Wide enough for the remarks the stock-out and the stock-in append.
  `Remark` VARCHAR(1024) NULL DEFAULT '',
  `TransferinCount` DECIMAL(19,4) NULL DEFAULT 0,
  `TransferoutCount` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  -- An order's lines are read by it: key added.
  KEY `IDX_TransferID` (`TransferID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stock_transferlog` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `TransferID` INT NULL DEFAULT 0,
  `Content` TEXT NULL,
  -- The server stamps each line; the writers name no time.
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`),
  -- An edit reads its order's newest line locked: key added, so only that order's
  -- lines are locked.
  KEY `IX_TransferID` (`TransferID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The log is listed by the time and order of its lines: key and time added.
CREATE TABLE `g_stockin_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `StockID` INT NULL DEFAULT 0,
  `StockinID` INT NULL DEFAULT 0,
  `Content` TEXT NULL,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`),
  -- A correction reads its document's newest line locked: key added, so only that
  -- document's lines are locked.
  KEY `IX_StockID` (`StockID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_stockout_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `StockID` INT NULL DEFAULT 0,
  `StockoutID` INT NULL DEFAULT 0,
  `Content` TEXT NULL,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`),
  -- An edit reads its document's newest line locked: key added, so only that
  -- document's lines are locked.
  KEY `IX_StockID` (`StockID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv`.`g_stock_his_stockout` (
  `StockoutID` INT NOT NULL AUTO_INCREMENT,
  `BillID` INT NULL DEFAULT 0,
  `CHKOperatorID` INT NULL DEFAULT 0,
  `FlagID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `ProcessLogID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `bUseSN` TINYINT NULL DEFAULT 0,
  `bWriteOff` TINYINT NULL DEFAULT 0,
  `CHKTime` DATETIME NULL DEFAULT NULL,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `OperationType` INT NULL DEFAULT 0,
  `OuterOrderNO` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Status` INT NULL DEFAULT 0,
  `StockoutNO` VARCHAR(255) NULL DEFAULT '',
  `TheCause` VARCHAR(255) NULL DEFAULT '',
  `WriteOffType` INT NULL DEFAULT 0,
  PRIMARY KEY (`StockoutID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv`.`g_stock_his_stockoutdetail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `StockoutID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_StockoutID_SpecID` (`StockoutID`, `SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The log of archived stock-outs, moved with their documents.
CREATE TABLE `g_stockout_his_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `StockID` INT NULL DEFAULT 0,
  `StockoutID` INT NULL DEFAULT 0,
  `Content` TEXT NULL,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- What an outer warehouse system holds per warehouse and SKU, written by the interface.
CREATE TABLE `g_stock_other` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `WarehouseID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `OtherSkuCode` VARCHAR(255) NULL DEFAULT '',
  `OtherSkuName` VARCHAR(255) NULL DEFAULT '',
  `LastModifyTime` DATETIME NULL DEFAULT NULL,
  `Stock` DECIMAL(19,4) NULL DEFAULT 0,
  `OtherStock` DECIMAL(19,4) NULL DEFAULT 0,
  `OtherAvaStock` DECIMAL(19,4) NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Stock changes the interface applied, one row each.
CREATE TABLE `g_stock_interface_sync_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `WarehouseID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `InterfaceID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `OldStock` DECIMAL(19,4) NULL DEFAULT 0,
  `NewStock` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
