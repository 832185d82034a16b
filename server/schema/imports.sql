-- Tables of the imports area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

-- Staging of the goods import (SP_API_GOODS_MATCH). Workstations share it, so each
-- call marks its rows with its connection and removes only those.
CREATE TABLE `g_temp_api_goods_match` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `ConnID` BIGINT NULL DEFAULT 0,
  `NumIID` VARCHAR(64) NULL DEFAULT '',
  `SkuID` VARCHAR(64) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  KEY `IX_Conn` (`ConnID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_hg_customer` (
  `Account` VARCHAR(255) NULL DEFAULT '',
  `Email` VARCHAR(255) NULL DEFAULT '',
  -- The identity number is text (it may end in "X"); the sheet gives no registration
  -- state, so the client sends ''.
  `IDNum` VARCHAR(255) NULL DEFAULT '',
  `Name` VARCHAR(255) NULL DEFAULT '',
  `OrderFrom` VARCHAR(255) NULL DEFAULT '',
  `OrderFromEx` VARCHAR(255) NULL DEFAULT '',
  `Phone` VARCHAR(255) NULL DEFAULT '',
  `RegStatus` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_hg_specmatch` (
  `ProductID` VARCHAR(64) NULL DEFAULT '',
  `bGjLock` TINYINT NULL DEFAULT 0,
  `ConsumptionTax` DECIMAL(19,4) NULL DEFAULT 0,
  `HgBrand` VARCHAR(255) NULL DEFAULT '',
  `HgGoodsEnName` VARCHAR(255) NULL DEFAULT '',
  `HgGoodsName` VARCHAR(255) NULL DEFAULT '',
  `HgStatus` INT NULL DEFAULT 0,
  `HgUnit` VARCHAR(255) NULL DEFAULT '',
  `HsCode` VARCHAR(255) NULL DEFAULT '',
  `NetWeight` DECIMAL(19,4) NULL DEFAULT 0,
  `OrgName` VARCHAR(255) NULL DEFAULT '',
  `OriginPlace` VARCHAR(255) NULL DEFAULT '',
  `Property` VARCHAR(255) NULL DEFAULT '',
  `SpecBarCode` VARCHAR(255) NULL DEFAULT '',
  `TariffNO` VARCHAR(255) NULL DEFAULT '',
  `Tax` DECIMAL(19,4) NULL DEFAULT 0,
  `ValueAddedTax` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Import tables take cell text as written (dates, amounts, counts); the procedures
-- judge it, as in the goods imports.
CREATE TABLE `g_temp_import_arrivalorder` (
  `Amount` VARCHAR(255) NULL DEFAULT '',
  `ChargeDate` VARCHAR(255) NULL DEFAULT '',
  `CHKDate` VARCHAR(255) NULL DEFAULT '',
  `CHKOperatorName` VARCHAR(255) NULL DEFAULT '',
  `CreateDate` VARCHAR(255) NULL DEFAULT '',
  `GoodsCount` VARCHAR(255) NULL DEFAULT '',
  `OrderNO` VARCHAR(255) NULL DEFAULT '',
  `Price` VARCHAR(255) NULL DEFAULT '',
  `ProviderName` VARCHAR(255) NULL DEFAULT '',
  `PurchaseCost` VARCHAR(255) NULL DEFAULT '',
  `RcvDate` VARCHAR(255) NULL DEFAULT '',
  `RegDate` VARCHAR(255) NULL DEFAULT '',
  `RegOperatorName` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `WarehouseName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_barcode` (
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `SpecBarCode` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cell text as written (dates, amounts, counts), as in g_temp_import_arrivalorder.
CREATE TABLE `g_temp_import_customer` (
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `Age` VARCHAR(255) NULL DEFAULT '',
  `bBlack` TINYINT NULL DEFAULT 0,
  `BirthDay` VARCHAR(255) NULL DEFAULT '',
  `City` VARCHAR(255) NULL DEFAULT '',
  `ClassName` VARCHAR(255) NULL DEFAULT '',
  `Country` VARCHAR(255) NULL DEFAULT '',
  `CustomerName` VARCHAR(255) NULL DEFAULT '',
  `Email` VARCHAR(255) NULL DEFAULT '',
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `Province` VARCHAR(255) NULL DEFAULT '',
  `QQ` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Sex` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `Town` VARCHAR(255) NULL DEFAULT '',
  `TradeCount` VARCHAR(255) NULL DEFAULT '',
  `TradeTotal` VARCHAR(255) NULL DEFAULT '',
  `Zip` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_districtalias` (
  `CityName` VARCHAR(255) NULL DEFAULT '',
  `DistrictAlias` VARCHAR(255) NULL DEFAULT '',
  `DistrictName` VARCHAR(255) NULL DEFAULT '',
  `LogisticName` VARCHAR(255) NULL DEFAULT '',
  `ProvinceName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_goodsprovider` (
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bDefault` TINYINT NULL DEFAULT 0,
  `Price` VARCHAR(255) NULL DEFAULT '',
  `ProviderGoodsNO` VARCHAR(255) NULL DEFAULT '',
  `ProviderName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Import columns that receive a cell as written are texts: the
-- procedures judge them, where a typed column would make a strict server refuse the
-- whole batch ('' into DECIMAL) or a lax one store 0 without a word.
CREATE TABLE `g_temp_import_goodsspec` (
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `bFixFlag` TINYINT NULL DEFAULT 0,
  `bLarge` TINYINT NULL DEFAULT 0,
  `bNegativeStock` TINYINT NULL DEFAULT 0,
  `bNOCheckStockout` TINYINT NULL DEFAULT 0,
  `bNOScan` TINYINT NULL DEFAULT 0,
  `bPackage` TINYINT NULL DEFAULT 0,
  `Brand` VARCHAR(255) NULL DEFAULT '',
  `ClassName` VARCHAR(255) NULL DEFAULT '',
  `FlagName` VARCHAR(255) NULL DEFAULT '',
  `GaugeCase` VARCHAR(255) NULL DEFAULT '',
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `GoodsName2` VARCHAR(255) NULL DEFAULT '',
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `LastPurchasePrice` VARCHAR(255) NULL DEFAULT '',
  `Origin` VARCHAR(255) NULL DEFAULT '',
  `OuterCode` VARCHAR(255) NULL DEFAULT '',
  `PackGrades` VARCHAR(255) NULL DEFAULT '',
  `Price1` VARCHAR(255) NULL DEFAULT '',
  `Price2` VARCHAR(255) NULL DEFAULT '',
  `Price3` VARCHAR(255) NULL DEFAULT '',
  `PriceBottom` VARCHAR(255) NULL DEFAULT '',
  `PriceDetail` VARCHAR(255) NULL DEFAULT '',
  `PriceMember` VARCHAR(255) NULL DEFAULT '',
  `PricePurchase` VARCHAR(255) NULL DEFAULT '',
  `PriceWholesale` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `SpecCode` VARCHAR(255) NULL DEFAULT '',
  `SpecHeight` VARCHAR(255) NULL DEFAULT '',
  `SpecLength` VARCHAR(255) NULL DEFAULT '',
  `SpecName` VARCHAR(255) NULL DEFAULT '',
  `SpecRemark` VARCHAR(255) NULL DEFAULT '',
  `SpecWidth` VARCHAR(255) NULL DEFAULT '',
  `Stock` VARCHAR(255) NULL DEFAULT '',
  `Weight` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- `TradeUseID` holds a waybill or order number as written in the sheet (an INT cannot);
-- `ImportRowID` keeps the sheet's order for the procedure.
CREATE TABLE `g_temp_import_matchper` (
  `ImportRowID` INT NOT NULL AUTO_INCREMENT,
  `TradeUseID` VARCHAR(255) NULL DEFAULT '',
  `UserNO` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`ImportRowID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_picture` (
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `PicName` VARCHAR(255) NULL DEFAULT '',
  `PicUrl` TEXT NULL,
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `SpecPicName` VARCHAR(255) NULL DEFAULT '',
  `SpecPicUrl` TEXT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Dates arrive as the client read them, the zero date when it could not. The key lets
-- a repeated merchant code, warehouse and position update the row sent before
-- (positions) or be dropped (shelves, whose merchant code is empty). A shelves row
-- without position names only its shelf, so the shelf stands in for the position
-- there: else every such row of a warehouse after the first would be dropped.
CREATE TABLE `g_temp_import_positions` (
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `bDefPos` TINYINT NULL DEFAULT 0,
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `PositionsName` VARCHAR(255) NULL DEFAULT '',
  `ProductionDate` DATETIME NULL DEFAULT NULL,
  `Shelflife` DATETIME NULL DEFAULT NULL,
  `ShelfName` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `SpecCode` VARCHAR(255) NULL DEFAULT '',
  `SpecName` VARCHAR(255) NULL DEFAULT '',
  `WarehouseName` VARCHAR(255) NULL DEFAULT '',
  `PositionKey` VARCHAR(255) AS (IF(IFNULL(`PositionsName`, '') = '',
      CONCAT(CHAR(9 USING utf8mb4), LEFT(IFNULL(`ShelfName`, ''), 254)), `PositionsName`)) PERSISTENT,
  UNIQUE KEY `uk_import_positions` (`SpecBarcode`, `WarehouseName`, `PositionKey`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_purchase_goods_by_barcode` (
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `ErrorMsg` TEXT NULL,
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `num` VARCHAR(255) NULL DEFAULT '',
  `Price` VARCHAR(255) NULL DEFAULT '',
  `PriceDis` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cell text as written (dates, amounts, counts), as in g_temp_import_arrivalorder.
CREATE TABLE `g_temp_import_returnorder` (
  `Amount` VARCHAR(255) NULL DEFAULT '',
  `ChargeDate` VARCHAR(255) NULL DEFAULT '',
  `ChargeOperatorName` VARCHAR(255) NULL DEFAULT '',
  `CreateDate` VARCHAR(255) NULL DEFAULT '',
  `GoodsCount` VARCHAR(255) NULL DEFAULT '',
  `OrderNO` VARCHAR(255) NULL DEFAULT '',
  `Price` VARCHAR(255) NULL DEFAULT '',
  `ProviderName` VARCHAR(255) NULL DEFAULT '',
  `RegOperatorName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SndDate` VARCHAR(255) NULL DEFAULT '',
  `SndOperatorName` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `WarehouseName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cell text as written (dates, amounts, counts), as in g_temp_import_arrivalorder.
CREATE TABLE `g_temp_import_sellback` (
  `RcvPostID` VARCHAR(255) NULL DEFAULT '',
  `AccountName` VARCHAR(255) NULL DEFAULT '',
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `AllTotalPay` VARCHAR(255) NULL DEFAULT '',
  `ChargeOperatorName` VARCHAR(255) NULL DEFAULT '',
  `ChargeTime` VARCHAR(255) NULL DEFAULT '',
  `City` VARCHAR(255) NULL DEFAULT '',
  `GoodsCost` VARCHAR(255) NULL DEFAULT '',
  `GoodsRemark` VARCHAR(255) NULL DEFAULT '',
  `GoodsTotalPay` VARCHAR(255) NULL DEFAULT '',
  `LogisticName` VARCHAR(255) NULL DEFAULT '',
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `OrigTradeNO` VARCHAR(255) NULL DEFAULT '',
  `Province` VARCHAR(255) NULL DEFAULT '',
  `RcvOperatorName` VARCHAR(255) NULL DEFAULT '',
  `RcvTime` VARCHAR(255) NULL DEFAULT '',
  `RegOperatorName` VARCHAR(255) NULL DEFAULT '',
  `RegTime` VARCHAR(255) NULL DEFAULT '',
  `SellbackNO` VARCHAR(255) NULL DEFAULT '',
  `SellbackRemark` VARCHAR(255) NULL DEFAULT '',
  `SellCount` VARCHAR(255) NULL DEFAULT '',
  `SellDis` VARCHAR(255) NULL DEFAULT '',
  `SellPrice` VARCHAR(255) NULL DEFAULT '',
  `ShopName` VARCHAR(255) NULL DEFAULT '',
  `SndTo` VARCHAR(255) NULL DEFAULT '',
  `SpecBarCode` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `TheCause` VARCHAR(255) NULL DEFAULT '',
  `Town` VARCHAR(255) NULL DEFAULT '',
  `WarehouseName` VARCHAR(255) NULL DEFAULT '',
  -- A repeated goods line of one sellback adds its count (the import's ON DUPLICATE KEY).
  UNIQUE KEY `UK_SellbackNO_SpecBarCode` (`SellbackNO`, `SpecBarCode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_sncode` (
  `SNcode` VARCHAR(255) NULL DEFAULT '',
  `SNRemark` VARCHAR(255) NULL DEFAULT '',
  `SpecBarCode` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Cost and stock arrive as written (the procedure judges them); the key lets a
-- repeated merchant code, warehouse and position update the row sent before.
CREATE TABLE `g_temp_import_stock` (
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `bDefPos` TINYINT NULL DEFAULT 0,
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `PositionsName` VARCHAR(255) NULL DEFAULT '',
  `PriceCost` VARCHAR(255) NULL DEFAULT '',
  `ShelfName` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `SpecCode` VARCHAR(255) NULL DEFAULT '',
  `SpecName` VARCHAR(255) NULL DEFAULT '',
  `Stock` VARCHAR(255) NULL DEFAULT '',
  `WarehouseName` VARCHAR(255) NULL DEFAULT '',
  UNIQUE KEY `uk_import_stock` (`SpecBarcode`, `WarehouseName`, `PositionsName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_stockpd_goods_by_barcode` (
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `ErrorMsg` TEXT NULL,
  `PositionsName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Stock` VARCHAR(255) NULL DEFAULT '',
  `StockPd` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Times, amounts, counts and the payment number arrive as written (the procedure
-- judges them); the remarks hold the client's cuts, and so do the orders they
-- become. RecID keeps the sheet's order of lines.
CREATE TABLE `g_temp_import_trade` (
  `ChargeID` VARCHAR(255) NULL DEFAULT '',
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `AccountName` VARCHAR(255) NULL DEFAULT '',
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `AllTotal` VARCHAR(255) NULL DEFAULT '',
  `AppendRemark` VARCHAR(512) NULL DEFAULT '',
  `ChargeTypeName` VARCHAR(255) NULL DEFAULT '',
  `ChkOperatorName` VARCHAR(255) NULL DEFAULT '',
  `ChkTime` VARCHAR(255) NULL DEFAULT '',
  `City` VARCHAR(255) NULL DEFAULT '',
  `CustomerRemark` VARCHAR(512) NULL DEFAULT '',
  `FavourableTotal` VARCHAR(255) NULL DEFAULT '',
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `GoodsTotal` VARCHAR(255) NULL DEFAULT '',
  `InvoiceContent` TEXT NULL,
  `InvoiceTitle` VARCHAR(255) NULL DEFAULT '',
  `Logistic` VARCHAR(255) NULL DEFAULT '',
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `PackagerName` VARCHAR(255) NULL DEFAULT '',
  `PayTime` VARCHAR(255) NULL DEFAULT '',
  `PickerName` VARCHAR(255) NULL DEFAULT '',
  `PostageTotal` VARCHAR(255) NULL DEFAULT '',
  `PostCost` VARCHAR(255) NULL DEFAULT '',
  `PrinterTime` VARCHAR(255) NULL DEFAULT '',
  `Province` VARCHAR(255) NULL DEFAULT '',
  `RcvTotal` VARCHAR(255) NULL DEFAULT '',
  `RegTime` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(1024) NULL DEFAULT '',
  `SalesmanName` VARCHAR(255) NULL DEFAULT '',
  `SellCount` VARCHAR(255) NULL DEFAULT '',
  `SellDis` VARCHAR(255) NULL DEFAULT '',
  `SellPrice` VARCHAR(255) NULL DEFAULT '',
  `ShopName` VARCHAR(255) NULL DEFAULT '',
  `SndOperatorName` VARCHAR(255) NULL DEFAULT '',
  `SndTime` VARCHAR(255) NULL DEFAULT '',
  `SndTo` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `SpecCode` VARCHAR(255) NULL DEFAULT '',
  `SpecName` VARCHAR(255) NULL DEFAULT '',
  `StockOutTime` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `TotalProfit` VARCHAR(255) NULL DEFAULT '',
  `Town` VARCHAR(255) NULL DEFAULT '',
  `TradeFromName` VARCHAR(255) NULL DEFAULT '',
  `TradeNO` VARCHAR(255) NULL DEFAULT '',
  `TradeNO2` VARCHAR(255) NULL DEFAULT '',
  `TradeStatusName` VARCHAR(255) NULL DEFAULT '',
  `TradeTime` VARCHAR(255) NULL DEFAULT '',
  `TradeTypeName` VARCHAR(255) NULL DEFAULT '',
  `WareHouseName` VARCHAR(255) NULL DEFAULT '',
  `Weight` VARCHAR(255) NULL DEFAULT '',
  `Zip` VARCHAR(255) NULL DEFAULT '',
  `RecID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Amount and time arrive as written; the procedure judges them.
CREATE TABLE `g_temp_import_tradedrawback` (
  `CreateTime` VARCHAR(255) NULL DEFAULT '',
  `DrawBackValue` VARCHAR(255) NULL DEFAULT '',
  `OperatorName` VARCHAR(255) NULL DEFAULT '',
  `Reason` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `TradeNO` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_import_tradelogistic` (
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `AppendRemark` VARCHAR(255) NULL DEFAULT '',
  `LogisticName` VARCHAR(255) NULL DEFAULT '',
  `TradeNO` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_specnum_detail` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `SpecID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `EndPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `OuterNO` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  KEY `IX_OuterNO` (`OuterNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_temp_update_pricecost` (
  `AlarmStock` VARCHAR(255) NULL DEFAULT '',
  `CapacityStock` VARCHAR(255) NULL DEFAULT '',
  `PriceCost` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `WarehouseName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_tmp_hiscalllist` (
  -- The staged row's place in the sheet, so the procedure can name a row it refuses.
  `ImportRowID` INT NOT NULL AUTO_INCREMENT,
  -- Times, call type and attributes arrive as the sheet's text (all 20 attributes): the
  -- procedure reads them, and refuses a time it cannot read instead of the insert.
  `BusTime` VARCHAR(64) NULL DEFAULT '',
  `HandleInfo` TEXT NULL,
  `LastHandleTime` VARCHAR(64) NULL DEFAULT '',
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `Operator` VARCHAR(255) NULL DEFAULT '',
  `Reserve1` VARCHAR(255) NULL DEFAULT '',
  `Reserve2` VARCHAR(255) NULL DEFAULT '',
  `Reserve3` VARCHAR(255) NULL DEFAULT '',
  `Reserve4` VARCHAR(255) NULL DEFAULT '',
  `Reserve5` VARCHAR(255) NULL DEFAULT '',
  `Reserve6` VARCHAR(255) NULL DEFAULT '',
  `Reserve7` VARCHAR(255) NULL DEFAULT '',
  `Reserve8` VARCHAR(255) NULL DEFAULT '',
  `Reserve9` VARCHAR(255) NULL DEFAULT '',
  `Reserve10` VARCHAR(255) NULL DEFAULT '',
  `Reserve11` VARCHAR(255) NULL DEFAULT '',
  `Reserve12` VARCHAR(255) NULL DEFAULT '',
  `Reserve13` VARCHAR(255) NULL DEFAULT '',
  `Reserve14` VARCHAR(255) NULL DEFAULT '',
  `Reserve15` VARCHAR(255) NULL DEFAULT '',
  `Reserve16` VARCHAR(255) NULL DEFAULT '',
  `Reserve17` VARCHAR(255) NULL DEFAULT '',
  `Reserve18` VARCHAR(255) NULL DEFAULT '',
  `Reserve19` VARCHAR(255) NULL DEFAULT '',
  `Reserve20` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `TelType` VARCHAR(255) NULL DEFAULT '',
  `TradeNO` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`ImportRowID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_import_money_postage` (
  `PostID` VARCHAR(64) NULL DEFAULT '',
  `PostFee` DECIMAL(19,4) NULL DEFAULT 0,
  `Summary` VARCHAR(255) NULL DEFAULT '',
  `Weight` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_import_stockpd_target` (
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `PositionsName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `SpecCode` VARCHAR(255) NULL DEFAULT '',
  `SpecName` VARCHAR(255) NULL DEFAULT '',
  `StockOld` VARCHAR(255) NULL DEFAULT '',
  `StockPd` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_tmp_jd_over_money_import` (
  `RecID` INT NULL DEFAULT 0,
  `ChkableMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `Commission` DECIMAL(19,4) NULL DEFAULT 0,
  `CxMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `DqMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `JqMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `MjMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `OverTime` TIMESTAMP NULL DEFAULT NULL,
  `TradeNO2` VARCHAR(50) NULL DEFAULT '',
  `TradeTotal` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_import_distri_goods` (
  `DistributorName` VARCHAR(50) NULL DEFAULT '',
  `Remark` VARCHAR(200) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(50) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_import_distri_updateprice` (
  `RankName` VARCHAR(50) NULL DEFAULT '',
  `RankPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(200) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(50) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
