-- Tables of the orders area.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_trade_drawback` (
  `InOutID` INT NULL DEFAULT 0,
  `OperatorID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `DrawBackMonth` INT NULL DEFAULT 0,
  `DrawBackValue` DECIMAL(19,4) NULL DEFAULT 0,
  `Reason` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_extend` (
  `TradeID` INT NOT NULL AUTO_INCREMENT,
  `activatetime` VARCHAR(255) NULL DEFAULT '',
  `bBalance` TINYINT NULL DEFAULT 0,
  `bPreLogisticSyn` TINYINT NULL DEFAULT 0,
  `exc2` VARCHAR(255) NULL DEFAULT '',
  `LbpCky2Name` VARCHAR(255) NULL DEFAULT '',
  `LbpDataLoaded` VARCHAR(255) NULL DEFAULT '',
  `LbpPartner` VARCHAR(255) NULL DEFAULT '',
  -- The platform's LBP print fields are texts.
  `LbpSendAlarmFlag` VARCHAR(255) NULL DEFAULT '',
  -- Station data carry the platform's delivery-time name, not a date.
  `LbpSndTime` VARCHAR(64) NULL DEFAULT '',
  `LogisticError` VARCHAR(255) NULL DEFAULT '',
  `LogisticStatus` INT NULL DEFAULT 0,
  `PayAccount` VARCHAR(255) NULL DEFAULT '',
  `SimpleGoods` VARCHAR(255) NULL DEFAULT '',
  `te` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_goodsaddinfo` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `AddInfo` TEXT NULL,
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_goodsbarcode` (
  `SpecID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `BarcodeCount` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_goodslack` (
  `BillID` VARCHAR(64) NULL DEFAULT '',
  `ShopID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `OrderCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SndCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Stock` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_goodslist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `GoodsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `SplitFitID` VARCHAR(255) NULL DEFAULT '0',
  `TradeID` INT NULL DEFAULT 0,
  `BackCount` DECIMAL(19,4) NULL DEFAULT 0,
  `bGift` TINYINT NULL DEFAULT 0,
  `bscan` VARCHAR(255) NULL DEFAULT '',
  `CheckMsg` TEXT NULL,
  `DiscountMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PlatGoodsName` VARCHAR(255) NULL DEFAULT '',
  `PlatSpecName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SellPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `TradeGoodsName` VARCHAR(255) NULL DEFAULT '',
  `TradeGoodsNO` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecCode` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecName` VARCHAR(255) NULL DEFAULT '',
  -- The platform item a goods line was sold as, for matching it to a SKU later.
  `SkuID` VARCHAR(64) NULL DEFAULT '',
  `NumIID` VARCHAR(64) NULL DEFAULT '',
  -- ===== Order merge, batch common fields and batch goods changes.
  -- A merged line may stand for several packs: SplitFitID becomes a comma list of
  -- pack ids, bSplitFit marks a line taken from a pack.
  `bSplitFit` TINYINT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  KEY `IDX_TRADE` (`TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  -- ===== Order log, order edit lock and saved filter groups.
  -- Stand-ins for trying and testing the client (listed in server/README.md), not the
  -- production server's procedures.
  -- Log lines get their time from the server; a line quotes two remarks, so it may be
  -- longer than one; a saved group's double JSON form outgrows 255 characters.
  `LogTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `TradeLogRecord` VARCHAR(255) NULL DEFAULT '',
  `Type` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  KEY `IDX_TRADE` (`TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_moreorder` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `LogisticID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `TradeID` INT NULL DEFAULT 0,
  `bPrint` TINYINT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_trade_tradelist` (
  `TradeID` INT NOT NULL AUTO_INCREMENT,
  `AccountID` INT NULL DEFAULT 0,
  `ChargeID` VARCHAR(255) NULL DEFAULT '',
  `CheckoutOperatorID` INT NULL DEFAULT 0,
  `CustomerID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `PackageID` INT NULL DEFAULT 0,
  `PackagerID` INT NULL DEFAULT 0,
  `PickerID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `PrinterID` INT NULL DEFAULT 0,
  `RegOperatorID` INT NULL DEFAULT 0,
  `SalesManID` INT NULL DEFAULT 0,
  `ShopID` INT NULL DEFAULT 0,
  `TopLogisticID` INT NULL DEFAULT 0,
  `TradeFlagID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `WatcherID` INT NULL DEFAULT 0,
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `alltotal` VARCHAR(255) NULL DEFAULT '',
  `AppendRemark` VARCHAR(512) NULL DEFAULT '',
  `bFreezed` TINYINT NULL DEFAULT 0,
  `bInvoice` TINYINT NULL DEFAULT 0,
  `bOperating` INT NULL DEFAULT 0,
  `bPrintExpress` TINYINT NULL DEFAULT 0,
  `bPrintSndBill` TINYINT NULL DEFAULT 0,
  `bSellback` TINYINT NULL DEFAULT 0,
  `bSnd` TINYINT NULL DEFAULT 0,
  `bSplit` TINYINT NULL DEFAULT 0,
  `bStockout` TINYINT NULL DEFAULT 0,
  `bWeight` TINYINT NULL DEFAULT 0,
  `ChargeOperatorName` VARCHAR(255) NULL DEFAULT '',
  `ChargeType` INT NULL DEFAULT 0,
  `CheckMsg` VARCHAR(255) NULL DEFAULT '',
  `CheckoutOperatorName` VARCHAR(255) NULL DEFAULT '',
  `CheckoutTime` DATETIME NULL DEFAULT NULL,
  `ChkOperatorName` VARCHAR(255) NULL DEFAULT '',
  `ChkTime` DATETIME NULL DEFAULT NULL,
  `City` VARCHAR(255) NULL DEFAULT '',
  `CommissionFee` DECIMAL(19,4) NULL DEFAULT 0,
  `Country` VARCHAR(255) NULL DEFAULT '',
  `CustomerRemark` VARCHAR(512) NULL DEFAULT '',
  `DistrictAlias` VARCHAR(255) NULL DEFAULT '',
  `DrawbackValue` DECIMAL(19,4) NULL DEFAULT 0,
  `EstimateWeight` DECIMAL(19,4) NULL DEFAULT 0,
  `FavourableTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `FreezeReason` VARCHAR(255) NULL DEFAULT '',
  `GoodsChanged` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsCost` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTypeCount` DECIMAL(19,4) NULL DEFAULT 0,
  `InvoiceContent` TEXT NULL,
  `InvoiceTitle` VARCHAR(255) NULL DEFAULT '',
  `LastModifyTime` DATETIME NULL DEFAULT NULL,
  `OuterTradeNO` VARCHAR(255) NULL DEFAULT '',
  `OuterTradeNO2` VARCHAR(255) NULL DEFAULT '',
  `OuterTradeStatus` INT NULL DEFAULT 0,
  `PackageCost` DECIMAL(19,4) NULL DEFAULT 0,
  `PackagerName` VARCHAR(255) NULL DEFAULT '',
  `PayTime` DATETIME NULL DEFAULT NULL,
  `PickerName` VARCHAR(255) NULL DEFAULT '',
  `PickErrorCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PickTime` DATETIME NULL DEFAULT NULL,
  `PostageTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `PostCost` DECIMAL(19,4) NULL DEFAULT 0,
  `PrintBatchNO` VARCHAR(255) NULL DEFAULT '',
  `PrintCollectNO` VARCHAR(255) NULL DEFAULT '',
  `PrinterName` VARCHAR(255) NULL DEFAULT '',
  `PrinterTime` DATETIME NULL DEFAULT NULL,
  `PrintOrder` INT NULL DEFAULT 0,
  `Province` VARCHAR(255) NULL DEFAULT '',
  `RcvTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `RefundStatus` INT NULL DEFAULT 0,
  `RegTime` DATETIME NULL DEFAULT NULL,
  `Remark` VARCHAR(1024) NULL DEFAULT '',
  `Reserved1` VARCHAR(255) NULL DEFAULT '',
  `Reserved2` VARCHAR(255) NULL DEFAULT '',
  `Reserved3` VARCHAR(255) NULL DEFAULT '',
  `SalesManName` VARCHAR(255) NULL DEFAULT '',
  `SellSkuCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SndTime` DATETIME NULL DEFAULT NULL,
  `SndTo` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `TopLogisticMsg` TEXT NULL,
  `TotalProfit` DECIMAL(19,4) NULL DEFAULT 0,
  `Town` VARCHAR(255) NULL DEFAULT '',
  `TradeFrom` VARCHAR(255) NULL DEFAULT '',
  `TradeNO` VARCHAR(255) NULL DEFAULT '',
  `TradeNO2` VARCHAR(255) NULL DEFAULT '',
  `TradeStatus` INT NULL DEFAULT 0,
  `TradeTime` DATETIME NULL DEFAULT NULL,
  `TradeType` INT NULL DEFAULT 0,
  `WatcherName` VARCHAR(255) NULL DEFAULT '',
  `WatchTime` DATETIME NULL DEFAULT NULL,
  `Weight` DECIMAL(19,4) NULL DEFAULT 0,
  `WeightTime` DATETIME NULL DEFAULT NULL,
  `Zip` VARCHAR(255) NULL DEFAULT '',
  -- Order detail and estimators
  -- The detail names the reviewer and the sender by id; the goods lines tell split
  -- fittings and gifts apart.
  `ChkOperatorID` INT NULL DEFAULT 0,
  `SndOperatorID` INT NULL DEFAULT 0,
  -- Order picker and order detail
  -- The goods lines of an order as the order windows read them: the line itself, its
  -- goods and SKU, and the stock of the SKU in the order's warehouse.
  -- (the view itself is made with the review desk's list views below)
  -- ===== Order review desk
  -- Columns the review list shows that the reference lacks: the platform's remark
  -- flag colour, the notify remark and the customer file's own remark.
  `RemarkFlag` INT NULL DEFAULT 0,
  `NotifyRemark` VARCHAR(255) NULL DEFAULT '',
  -- Print centre
  -- Its order list joins the warehouses the user may see and its filters and searches
  -- read the goods lines with stock, so these stand as views over the real tables.
  `bPrintInvoice` TINYINT NULL DEFAULT 0,
  `PrintSendID` INT NULL DEFAULT 0,
  `PrintSendName` VARCHAR(255) NULL DEFAULT '',
  `PrintSendTime` DATETIME NULL DEFAULT NULL,
  -- A merged order keeps the charge ids of all its parts, joined by ",".
  `TaxValue` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`TradeID`),
  KEY `IDX_PAY_TIME` (`PayTime`),
  KEY `IDX_SND_TIME` (`SndTime`),
  KEY `IDX_TRADE_TIME` (`TradeTime`),
  KEY `itradestatus` (`TradeStatus`),
  KEY `IDX_STATUS_TRADE` (`TradeStatus`, `TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Order archive
-- The archive tables take the live tables' columns; the run copies the columns both
-- have, so a column added to a live table later never breaks it.
CREATE TABLE `quorv`.`g_trade_his_tradelist` (
  `TradeID` INT NOT NULL AUTO_INCREMENT,
  `AccountID` INT NULL DEFAULT 0,
  `ChargeID` VARCHAR(255) NULL DEFAULT '',
  `CheckoutOperatorID` INT NULL DEFAULT 0,
  `CustomerID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `PackageID` INT NULL DEFAULT 0,
  `PackagerID` INT NULL DEFAULT 0,
  `PickerID` INT NULL DEFAULT 0,
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `PrinterID` INT NULL DEFAULT 0,
  `RegOperatorID` INT NULL DEFAULT 0,
  `SalesManID` INT NULL DEFAULT 0,
  `ShopID` INT NULL DEFAULT 0,
  `TopLogisticID` INT NULL DEFAULT 0,
  `TradeFlagID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `WatcherID` INT NULL DEFAULT 0,
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `alltotal` VARCHAR(255) NULL DEFAULT '',
  `AppendRemark` VARCHAR(512) NULL DEFAULT '',
  `bFreezed` TINYINT NULL DEFAULT 0,
  `bInvoice` TINYINT NULL DEFAULT 0,
  `bOperating` INT NULL DEFAULT 0,
  `bPrintExpress` TINYINT NULL DEFAULT 0,
  `bPrintSndBill` TINYINT NULL DEFAULT 0,
  `bSellback` TINYINT NULL DEFAULT 0,
  `bSnd` TINYINT NULL DEFAULT 0,
  `bSplit` TINYINT NULL DEFAULT 0,
  `bStockout` TINYINT NULL DEFAULT 0,
  `bWeight` TINYINT NULL DEFAULT 0,
  `ChargeOperatorName` VARCHAR(255) NULL DEFAULT '',
  `ChargeType` INT NULL DEFAULT 0,
  `CheckMsg` VARCHAR(255) NULL DEFAULT '',
  `CheckoutOperatorName` VARCHAR(255) NULL DEFAULT '',
  `CheckoutTime` DATETIME NULL DEFAULT NULL,
  `ChkOperatorName` VARCHAR(255) NULL DEFAULT '',
  `ChkTime` DATETIME NULL DEFAULT NULL,
  `City` VARCHAR(255) NULL DEFAULT '',
  `CommissionFee` DECIMAL(19,4) NULL DEFAULT 0,
  `Country` VARCHAR(255) NULL DEFAULT '',
  `CustomerRemark` VARCHAR(512) NULL DEFAULT '',
  `DistrictAlias` VARCHAR(255) NULL DEFAULT '',
  `DrawbackValue` DECIMAL(19,4) NULL DEFAULT 0,
  `EstimateWeight` DECIMAL(19,4) NULL DEFAULT 0,
  `FavourableTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `FreezeReason` VARCHAR(255) NULL DEFAULT '',
  `GoodsChanged` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsCost` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTypeCount` DECIMAL(19,4) NULL DEFAULT 0,
  `InvoiceContent` TEXT NULL,
  `InvoiceTitle` VARCHAR(255) NULL DEFAULT '',
  `LastModifyTime` DATETIME NULL DEFAULT NULL,
  `OuterTradeNO` VARCHAR(255) NULL DEFAULT '',
  `OuterTradeNO2` VARCHAR(255) NULL DEFAULT '',
  `OuterTradeStatus` INT NULL DEFAULT 0,
  `PackageCost` DECIMAL(19,4) NULL DEFAULT 0,
  `PackagerName` VARCHAR(255) NULL DEFAULT '',
  `PayTime` DATETIME NULL DEFAULT NULL,
  `PickerName` VARCHAR(255) NULL DEFAULT '',
  `PickErrorCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PickTime` DATETIME NULL DEFAULT NULL,
  `PostageTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `PostCost` DECIMAL(19,4) NULL DEFAULT 0,
  `PrintBatchNO` VARCHAR(255) NULL DEFAULT '',
  `PrintCollectNO` VARCHAR(255) NULL DEFAULT '',
  `PrinterName` VARCHAR(255) NULL DEFAULT '',
  `PrinterTime` DATETIME NULL DEFAULT NULL,
  `PrintOrder` INT NULL DEFAULT 0,
  `Province` VARCHAR(255) NULL DEFAULT '',
  `RcvTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `RefundStatus` INT NULL DEFAULT 0,
  `RegTime` DATETIME NULL DEFAULT NULL,
  `Remark` VARCHAR(1024) NULL DEFAULT '',
  `Reserved1` VARCHAR(255) NULL DEFAULT '',
  `Reserved2` VARCHAR(255) NULL DEFAULT '',
  `Reserved3` VARCHAR(255) NULL DEFAULT '',
  `SalesManName` VARCHAR(255) NULL DEFAULT '',
  `SellSkuCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SndTime` DATETIME NULL DEFAULT NULL,
  `SndTo` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `TopLogisticMsg` TEXT NULL,
  `TotalProfit` DECIMAL(19,4) NULL DEFAULT 0,
  `Town` VARCHAR(255) NULL DEFAULT '',
  `TradeFrom` VARCHAR(255) NULL DEFAULT '',
  `TradeNO` VARCHAR(255) NULL DEFAULT '',
  `TradeNO2` VARCHAR(255) NULL DEFAULT '',
  `TradeStatus` INT NULL DEFAULT 0,
  `TradeTime` DATETIME NULL DEFAULT NULL,
  `TradeType` INT NULL DEFAULT 0,
  `WatcherName` VARCHAR(255) NULL DEFAULT '',
  `WatchTime` DATETIME NULL DEFAULT NULL,
  `Weight` DECIMAL(19,4) NULL DEFAULT 0,
  `WeightTime` DATETIME NULL DEFAULT NULL,
  `Zip` VARCHAR(255) NULL DEFAULT '',
  `ChkOperatorID` INT NULL DEFAULT 0,
  `SndOperatorID` INT NULL DEFAULT 0,
  `RemarkFlag` INT NULL DEFAULT 0,
  `NotifyRemark` VARCHAR(255) NULL DEFAULT '',
  `bPrintInvoice` TINYINT NULL DEFAULT 0,
  `PrintSendID` INT NULL DEFAULT 0,
  `PrintSendName` VARCHAR(255) NULL DEFAULT '',
  `PrintSendTime` DATETIME NULL DEFAULT NULL,
  `TaxValue` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`TradeID`),
  KEY `IDX_PAY_TIME` (`PayTime`),
  KEY `IDX_SND_TIME` (`SndTime`),
  KEY `IDX_TRADE_TIME` (`TradeTime`),
  KEY `itradestatus` (`TradeStatus`),
  KEY `IDX_STATUS_TRADE` (`TradeStatus`, `TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv`.`g_trade_his_goodslist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `GoodsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `SplitFitID` VARCHAR(255) NULL DEFAULT '0',
  `TradeID` INT NULL DEFAULT 0,
  `BackCount` DECIMAL(19,4) NULL DEFAULT 0,
  `bGift` TINYINT NULL DEFAULT 0,
  `bscan` VARCHAR(255) NULL DEFAULT '',
  `CheckMsg` TEXT NULL,
  `DiscountMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PlatGoodsName` VARCHAR(255) NULL DEFAULT '',
  `PlatSpecName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SellPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `TradeGoodsName` VARCHAR(255) NULL DEFAULT '',
  `TradeGoodsNO` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecCode` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecName` VARCHAR(255) NULL DEFAULT '',
  -- The archive keeps the live tables' columns, so archived rows copy over whole.
  `bSplitFit` TINYINT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  KEY `IDX_TRADE` (`TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv`.`g_trade_his_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `OperatorID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `LogDetail` TEXT NULL,
  `LogTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `TradeLogRecord` VARCHAR(255) NULL DEFAULT '',
  `Type` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  KEY `IDX_TRADE` (`TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_gift_unuseinfo` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `BillID` VARCHAR(64) NULL DEFAULT '',
  `GiftID` INT NULL DEFAULT 0,
  `UnUseType` INT NULL DEFAULT 0,
  `UnUseInfo` VARCHAR(255) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`RecID`),
  KEY `IX_gift_unuseinfo_bill` (`BillID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
