-- Session tables: filled by server procedures, or made by the client with CREATE
-- TEMPORARY TABLE; kept here as plain tables so the statements naming them prepare (a
-- session's own temporary table hides them). Notes: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `temp_api_tradegoods_filter` (
  `RecID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `GoodsType` INT NULL DEFAULT 0,
  `SpecCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecDiscount` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecTotal` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_query_distri_shoplist` (
  `ShopID` INT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The collapsed goods lines of one order live in a session temporary table of this
-- name; this empty table of the same shape only lets their statements prepare before
-- any session made one (the temporary table shadows it).
CREATE TABLE `temp_trade_collapse_goods` (
  `GoodsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `WareHouseID` INT NULL DEFAULT 0,
  `PrintOrder` INT NULL DEFAULT 0,
  `TradeGoodsNO` VARCHAR(255) NULL DEFAULT '',
  `TradeGoodsName` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecCode` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecName` VARCHAR(255) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `GoodsName2` VARCHAR(255) NULL DEFAULT '',
  `PlatGoodsName` VARCHAR(255) NULL DEFAULT '',
  `PlatSpecName` VARCHAR(255) NULL DEFAULT '',
  `PositionsName` VARCHAR(255) NULL DEFAULT '',
  `Priority` INT NULL DEFAULT 0,
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SellPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `DiscountMoney` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_trade_goods_sort` (
  `RecID` INT NULL DEFAULT 0,
  `GoodsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_trade_log` (
  `RecID` INT NOT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `bGood` TINYINT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_trades_common_goods` (
  `SpecID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_trades_goodsinfo` (
  `GoodsID` INT NULL DEFAULT 0,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `Barcode` VARCHAR(255) NULL DEFAULT '',
  `DiscountMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsName2` VARCHAR(255) NULL DEFAULT '',
  `PicName` VARCHAR(255) NULL DEFAULT '',
  `PlatGoodsName` VARCHAR(255) NULL DEFAULT '',
  `PlatSpecName` VARCHAR(255) NULL DEFAULT '',
  `PositionsName` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SellPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `SellSkuCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SellTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `TradeGoodsName` VARCHAR(255) NULL DEFAULT '',
  `TradeGoodsNO` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecCode` VARCHAR(255) NULL DEFAULT '',
  `TradeSpecName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The settlement's work table; SP_DISTRIBUT_GET_DATA makes a temporary one of this
-- shape in the session, this one only lets the list statement prepare.
CREATE TABLE `tmp_distribute_balance_info` (
  `RecID` INT NOT NULL DEFAULT 0,
  `DistributorID` INT NULL DEFAULT 0,
  `RankID` INT NULL DEFAULT 0,
  `TradeID` INT NULL DEFAULT 0,
  `ShopID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `TradeNO` VARCHAR(64) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `SpecName` VARCHAR(255) NULL DEFAULT '',
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `RankPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `PostCost` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecTradeTotal` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_distribute_shoplist` (
  `ShopID` INT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_goods_select_specbarcode` (
  `SpecBarcode` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_goodscycle_detail` (
  `CycleID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `CycleNumber` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_import_purchase_by_barcode_target` (
  `SpecID` INT NULL DEFAULT 0,
  `AlarmCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Amount` DECIMAL(19,4) NULL DEFAULT 0,
  `Brand` VARCHAR(255) NULL DEFAULT '',
  `GaugeCase` VARCHAR(255) NULL DEFAULT '',
  `GoodsName` VARCHAR(255) NULL DEFAULT '',
  `GoodsNO` VARCHAR(255) NULL DEFAULT '',
  `num` VARCHAR(255) NULL DEFAULT '',
  `PicName` VARCHAR(255) NULL DEFAULT '',
  `Price` DECIMAL(19,4) NULL DEFAULT 0,
  `PriceDis` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SellCount14` DECIMAL(19,4) NULL DEFAULT 0,
  `SellCount30` DECIMAL(19,4) NULL DEFAULT 0,
  `SellCount7` DECIMAL(19,4) NULL DEFAULT 0,
  `SellCountAll` VARCHAR(255) NULL DEFAULT '',
  `SndCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
  `SpecCode` VARCHAR(255) NULL DEFAULT '',
  `SpecName` VARCHAR(255) NULL DEFAULT '',
  `Stock` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_outersncode_import` (
  `SnCode` VARCHAR(50) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_pretrade_nicknames` (
  `NickName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_pretrade_tradeno2` (
  `Count` DECIMAL(19,4) NULL DEFAULT 0,
  `TradeNO2` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_pretrade_tradeno2s` (
  `TradeNO2` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_stock_hislist` (
  -- The shape SP_STOCK_HISTORY gives its per-session copy.
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `SpecID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `BeginStock` DECIMAL(19,4) NULL DEFAULT 0,
  `BeginCost` DECIMAL(19,4) NULL DEFAULT 0,
  `BeginCostTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `EndStock` DECIMAL(19,4) NULL DEFAULT 0,
  `EndCost` DECIMAL(19,4) NULL DEFAULT 0,
  `EndCostTotal` DECIMAL(19,4) NULL DEFAULT 0,
  `StockoutCount` DECIMAL(19,4) NULL DEFAULT 0,
  `StockoutCost` DECIMAL(19,4) NULL DEFAULT 0,
  `StockoutMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `StockinCount` DECIMAL(19,4) NULL DEFAULT 0,
  `StockinMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `ManualStockoutCount` DECIMAL(19,4) NULL DEFAULT 0,
  `ManualStockoutCost` DECIMAL(19,4) NULL DEFAULT 0,
  `ManualStockoutMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SellCost` DECIMAL(19,4) NULL DEFAULT 0,
  `SellMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `TransferOutCount` DECIMAL(19,4) NULL DEFAULT 0,
  `TransferOutCost` DECIMAL(19,4) NULL DEFAULT 0,
  `TransferOutMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseBackCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseBackCost` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseBackMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `ProcessOutCount` DECIMAL(19,4) NULL DEFAULT 0,
  `ProcessOutCost` DECIMAL(19,4) NULL DEFAULT 0,
  `ProcessOutMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PushOutCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PushOutCost` DECIMAL(19,4) NULL DEFAULT 0,
  `PushOutMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `ManualinCount` DECIMAL(19,4) NULL DEFAULT 0,
  `ManualinMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseinCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseinMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `TransferInCount` DECIMAL(19,4) NULL DEFAULT 0,
  `TransferInMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `SalesBackCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SalesBackMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `ProcessInCount` DECIMAL(19,4) NULL DEFAULT 0,
  `ProcessInMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PdInCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PdInMoney` DECIMAL(19,4) NULL DEFAULT 0,
  `PushInCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PushInMoney` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_fitgoods_filter` (
  `TradeID` INT NULL DEFAULT 0,
  `TradeStatus` INT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The codes one print pick or picker list reads; each session fills its own
-- TEMPORARY copy.
CREATE TABLE `tmp_qh_ucode_pick` (
  `Ucode` VARCHAR(255) NOT NULL,
  PRIMARY KEY (`Ucode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_splite_goodsinfo` (
  `RecID` INT NULL DEFAULT 0,
  `GoodsRecid` INT NULL DEFAULT 0,
  `Ucode` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_trade_query_postinfo` (
  `ImportPostID` VARCHAR(100) NULL DEFAULT '',
  `TradeID` INT NULL DEFAULT 0,
  `ImportPostage` DECIMAL(19,4) NULL DEFAULT 0,
  `ImportWeight` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`ImportPostID`),
  KEY `IDX_TradeID` (`TradeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_trade_split_goodslist` (
  `SpecID` INT NULL DEFAULT 0,
  `SellCount` INT NULL DEFAULT 0,
  PRIMARY KEY (`SpecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `temp_warehouseidlist` (
  `WarehouseID` INT NULL DEFAULT 0,
  PRIMARY KEY (`WarehouseID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_apply_pricecost` (
  `SpecID` INT NULL DEFAULT 0,
  `PriceCost` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_fast_pd_entry_new` (
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `Remark` VARCHAR(150) NULL DEFAULT '',
  `Stock` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_goods_select_goodsno` (
  `GoodsNO` VARCHAR(100) NULL DEFAULT '',
  UNIQUE KEY `IDX_UNIQUE` (`GoodsNO`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_outerstock_order_detail` (
  `SpecID` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsPrice` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(2048) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_pre_trade_query_tradeids` (
  `TradeID` INT NULL DEFAULT 0,
  `TradeIDType` INT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_process_detail` (
  `ProcessID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `bBlockUp` INT NULL DEFAULT 0,
  `bError` INT NULL DEFAULT 0,
  `InOutType` INT NULL DEFAULT 0,
  `Number` DECIMAL(19,4) NULL DEFAULT 0,
  `OtherFee` DECIMAL(19,4) NULL DEFAULT 0,
  `ProcessName` VARCHAR(50) NULL DEFAULT '',
  `Remark` VARCHAR(128) NULL DEFAULT '',
  `SpecBarcode` VARCHAR(50) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_sell_tradeid` (
  `TradeID` INT NULL DEFAULT 0,
  `TradeTime` TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (`TradeID`),
  KEY `IDX_TradeTime` (`TradeTime`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_sncode_check` (
  `SpecID` INT NULL DEFAULT 0,
  `SNcode` VARCHAR(50) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_stock_checkspec_detail` (
  `GoodsID` INT NULL DEFAULT 0,
  `PositionsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `bFit` TINYINT(1) NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(2048) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_stock_lock_spec` (
  `SpecID` INT NULL DEFAULT 0,
  `ALLStock` DECIMAL(19,4) NULL DEFAULT 0,
  `Num` DECIMAL(19,4) NULL DEFAULT 0,
  `SpecBarcode` VARCHAR(50) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_stock_transferdetail` (
  `GoodsID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `bFit` TINYINT(1) NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `Remark` VARCHAR(200) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_table_cycletrade_goodsinfo` (
  `CycleID` INT NULL DEFAULT 0,
  `SellCount` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_table_purchaseheck_update` (
  `OrderID` INT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `CountType` INT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `OnwayCount` DECIMAL(19,4) NULL DEFAULT 0,
  `PurchaseCount` DECIMAL(19,4) NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_in` (
  `TradeID` INT NULL DEFAULT 0,
  `nCount` INT NULL DEFAULT 0,
  PRIMARY KEY (`TradeID`),
  KEY `index_name` (`nCount`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_not_in` (
  `TradeID` INT NULL DEFAULT 0,
  `nCount` INT NULL DEFAULT 0,
  PRIMARY KEY (`TradeID`),
  KEY `index_name` (`nCount`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_print_in` (
  `TradeID` INT NULL DEFAULT 0,
  `nCount` INT NULL DEFAULT 0,
  PRIMARY KEY (`TradeID`),
  KEY `index_name` (`nCount`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_print_not_in` (
  `TradeID` INT NULL DEFAULT 0,
  `nCount` INT NULL DEFAULT 0,
  PRIMARY KEY (`TradeID`),
  KEY `index_name` (`nCount`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_query_nickname` (
  `Count` VARCHAR(4) NULL DEFAULT '',
  `NickName` VARCHAR(50) NULL DEFAULT '',
  PRIMARY KEY (`NickName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_query_nicknames` (
  `NickName` VARCHAR(50) NULL DEFAULT '',
  UNIQUE KEY `IDX_UNIQUE` (`NickName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_query_tradeno2` (
  `Count` VARCHAR(4) NULL DEFAULT '',
  `TradeNO2` VARCHAR(100) NULL DEFAULT '',
  PRIMARY KEY (`TradeNO2`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_query_tradeno2s` (
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `TradeNO2` VARCHAR(100) NULL DEFAULT '',
  UNIQUE KEY `IDX_UNIQUE` (`TradeNO2`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_trade_select_postid` (
  `PostID` VARCHAR(50) NULL DEFAULT '',
  UNIQUE KEY `IDX_UNIQUE` (`PostID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tmp_import_blacklist` (
  `NickName` VARCHAR(255) NULL DEFAULT '',
  `SendToName` VARCHAR(255) NULL DEFAULT '',
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
