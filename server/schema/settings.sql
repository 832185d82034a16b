-- Tables of the settings area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `g_cfg_barcode_template` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `Data` TEXT NULL,
  `TemplateName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_customerclass` (
  `ClassID` INT NOT NULL AUTO_INCREMENT,
  `ClassName` VARCHAR(255) NULL DEFAULT '',
  `CustomerClassRecord` VARCHAR(255) NULL DEFAULT '',
  `data` TEXT NULL,
  `statement` TEXT NULL,
  `TreeFlag` INT NULL DEFAULT 0,
  PRIMARY KEY (`ClassID`),
  UNIQUE KEY `UQ_TreeFlag_ClassName` (`TreeFlag`, `ClassName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_customerpower` (
  `PowerID` INT NOT NULL AUTO_INCREMENT,
  `PowerName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`PowerID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_distri_ranklist` (
  `RankID` INT NOT NULL AUTO_INCREMENT,
  `RankName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RankID`),
  UNIQUE KEY `UK_RankName` (`RankName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_distributorlist` (
  `DistributorID` INT NOT NULL AUTO_INCREMENT,
  `RankID` INT NULL DEFAULT 0,
  `AccountIDList` VARCHAR(1024) NULL DEFAULT '',
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bDisablelackfee` TINYINT NULL DEFAULT 0,
  `City` VARCHAR(255) NULL DEFAULT '',
  `DistributorName` VARCHAR(255) NULL DEFAULT '',
  `DistributorNO` VARCHAR(255) NULL DEFAULT '',
  `Email` VARCHAR(255) NULL DEFAULT '',
  `Fax` VARCHAR(255) NULL DEFAULT '',
  `LinkMan` VARCHAR(255) NULL DEFAULT '',
  `Province` VARCHAR(255) NULL DEFAULT '',
  `QQ` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `ShopIDList` VARCHAR(1024) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `Town` VARCHAR(255) NULL DEFAULT '',
  `UIDList` VARCHAR(1024) NULL DEFAULT '',
  `ValidBalance` DECIMAL(19,4) NULL DEFAULT 0,
  `Zip` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`DistributorID`),
  UNIQUE KEY `UK_DistributorName` (`DistributorName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_districtalias` (
  `LogisticID` INT NULL DEFAULT 0,
  `City` VARCHAR(255) NULL DEFAULT '',
  `District` VARCHAR(255) NULL DEFAULT '',
  `DistrictAlias` VARCHAR(255) NULL DEFAULT '',
  `ModifiedTime` DATETIME NULL DEFAULT NULL,
  `Province` VARCHAR(255) NULL DEFAULT '',
  UNIQUE KEY `UK_LogisticID_Province_City_District` (`LogisticID`, `Province`, `City`, `District`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_filter` (
  `btnValue` TEXT NULL,
  `Name` VARCHAR(255) NULL DEFAULT '',
  `Type` INT NULL DEFAULT 0,
  `Uid` INT NULL DEFAULT 0,
  -- A saved group's double JSON form outgrows 255 characters (btnValue, Value: TEXT).
  `Value` TEXT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_giftsetting` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `SettingName` VARCHAR(255) NULL DEFAULT '',
  `ShopIDList` TEXT NULL DEFAULT '',
  `TimeClass` INT NULL DEFAULT 0,
  `StartTime` DATETIME NULL DEFAULT NULL,
  `EndTime` DATETIME NULL DEFAULT NULL,
  `Priority` INT NULL DEFAULT 0,
  `GroupName` VARCHAR(255) NULL DEFAULT '',
  `bBlockup` TINYINT NULL DEFAULT 0,
  `bGiftDouble` TINYINT NULL DEFAULT 0,
  `GiftRound` INT NULL DEFAULT 0,
  `AddGiftCount` INT NULL DEFAULT 0,
  `MaxGiftCount` DECIMAL(19,4) NULL DEFAULT 0,
  `NowGiftCount` DECIMAL(19,4) NULL DEFAULT 0,
  `bNoCustomerRemark` TINYINT NULL DEFAULT 0,
  `bNoRemark` TINYINT NULL DEFAULT 0,
  `MoneyType` INT NULL DEFAULT 1,
  `MoneyTypeCB` INT NULL DEFAULT 0,
  `bAmount` TINYINT NULL DEFAULT 0,
  `MinAmount` DECIMAL(19,4) NULL DEFAULT 0,
  `MaxAmount` DECIMAL(19,4) NULL DEFAULT 0,
  `CountType` INT NULL DEFAULT 1,
  `CountTypeID` INT NULL DEFAULT 0,
  `CountGoodsType` INT NULL DEFAULT 0,
  `TradeGoodsNO2` VARCHAR(255) NULL DEFAULT '',
  `bCount` TINYINT NULL DEFAULT 0,
  `TotalCount` DECIMAL(19,4) NULL DEFAULT 0,
  `CountMax` DECIMAL(19,4) NULL DEFAULT 0,
  `bGoods` TINYINT NULL DEFAULT 0,
  `SpecID` INT NULL DEFAULT 0,
  `SpecID2` INT NULL DEFAULT 0,
  `SpecID3` INT NULL DEFAULT 0,
  `bGoodsType` TINYINT NULL DEFAULT 0,
  `bGoodsType2` TINYINT NULL DEFAULT 0,
  `bGoodsType3` TINYINT NULL DEFAULT 0,
  `GoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsCount2` DECIMAL(19,4) NULL DEFAULT 0,
  `GoodsCount3` DECIMAL(19,4) NULL DEFAULT 0,
  `bBrand` TINYINT NULL DEFAULT 0,
  `BrandID` INT NULL DEFAULT 0,
  `BrandGoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `bClass` TINYINT NULL DEFAULT 0,
  `ClassID` INT NULL DEFAULT 0,
  `ClassGoodsCount` DECIMAL(19,4) NULL DEFAULT 0,
  `bTradeGoodsNO` TINYINT NULL DEFAULT 0,
  `TradeGoodsType` INT NULL DEFAULT 0,
  `TradeGoodsNO` VARCHAR(255) NULL DEFAULT '',
  `TradeGoodsCount` INT NULL DEFAULT 0,
  `bPayTime` TINYINT NULL DEFAULT 0,
  `PayStartTime` TIME NULL DEFAULT '00:00:00',
  `PayEndTime` TIME NULL DEFAULT '00:00:00',
  `bCusBuyCount` TINYINT NULL DEFAULT 0,
  `CusBuyCountMin` DECIMAL(19,4) NULL DEFAULT 0,
  `CusBuyCountMax` DECIMAL(19,4) NULL DEFAULT 0,
  `bCusBuyMoney` TINYINT NULL DEFAULT 0,
  `CusBuyMoneyMin` DECIMAL(19,4) NULL DEFAULT 0,
  `CusBuyMoneyMax` DECIMAL(19,4) NULL DEFAULT 0,
  `bMemberPoint` TINYINT NULL DEFAULT 0,
  `MemberPointMin` INT NULL DEFAULT 0,
  `MemberPointMax` INT NULL DEFAULT 0,
  `bExtract` TINYINT NULL DEFAULT 0,
  `ExtractUnit` TEXT NULL DEFAULT '',
  `Keyword` TEXT NULL DEFAULT '',
  `bGoodsNameExtract` TINYINT NULL DEFAULT 0,
  `GoodsKeyword` TEXT NULL DEFAULT '',
  `GoodsExceptword` TEXT NULL DEFAULT '',
  `bSpecNameExtract` TINYINT NULL DEFAULT 0,
  `SpecKeyword` TEXT NULL DEFAULT '',
  `SpecExceptword` TEXT NULL DEFAULT '',
  `GiftSpecID` TEXT NULL DEFAULT '',
  `GiftGoodsCount` TEXT NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_goodsspec` (
  `OptionClassID` INT NULL DEFAULT 0,
  `OptionID` INT NOT NULL AUTO_INCREMENT,
  `OptionName` VARCHAR(255) NULL DEFAULT '',
  `OptionNO` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`OptionID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_inoutaccountlist` (
  `AccountID` INT NOT NULL AUTO_INCREMENT,
  `AccountName` VARCHAR(255) NULL DEFAULT '',
  `AccountType` INT NULL DEFAULT 0,
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bCHK` TINYINT NULL DEFAULT 0,
  `InOutAccountRecord` VARCHAR(255) NULL DEFAULT '',
  `OrderPos` INT NULL DEFAULT 0,
  `bDistribute` TINYINT NULL DEFAULT 0,
  `DistributorID` INT NULL DEFAULT 0,
  PRIMARY KEY (`AccountID`),
  UNIQUE KEY `UK_AccountName` (`AccountName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_inoutitemlist` (
  `ItemID` INT NOT NULL AUTO_INCREMENT,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bCost` TINYINT NULL DEFAULT 0,
  `bOtherIn` TINYINT NULL DEFAULT 0,
  `InOutItemRecord` VARCHAR(255) NULL DEFAULT '',
  `ItemName` VARCHAR(255) NULL DEFAULT '',
  `ItemType` INT NULL DEFAULT 0,
  PRIMARY KEY (`ItemID`),
  UNIQUE KEY `UK_ItemName_ItemType` (`ItemName`, `ItemType`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_interfacelist` (
  `Recid` INT NOT NULL AUTO_INCREMENT,
  -- The interface account name the outer system logs in with.
  `InterfaceID` VARCHAR(64) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `InterfaceInfo` TEXT NULL,
  `InterfaceName` VARCHAR(255) NULL DEFAULT '',
  `InterfaceType` INT NULL DEFAULT 0,
  `ModifyTime` DATETIME NULL DEFAULT NULL,
  PRIMARY KEY (`Recid`),
  UNIQUE KEY `UK_InterfaceID` (`InterfaceID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_interfacewarehouse` (
  `InterfaceID` VARCHAR(64) NULL DEFAULT '',
  `WarehouseID` INT NULL DEFAULT 0,
  `WarehouseNO` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_logisticlist` (
  `LogisticID` INT NOT NULL AUTO_INCREMENT,
  `CustomerID` VARCHAR(255) NULL DEFAULT '',
  `JosLogisticID` INT NULL DEFAULT 0,
  `ShopID` INT NULL DEFAULT 0,
  `AliLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `ALogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `BillData` TEXT NULL,
  `billStyle` VARCHAR(255) NULL DEFAULT '',
  `bSendStyle` TINYINT NULL DEFAULT 0,
  `bUnChkRegExp` INT NULL DEFAULT 0,
  `Coo8LogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `CustomerCode` VARCHAR(255) NULL DEFAULT '',
  `CustomerPwd` VARCHAR(255) NULL DEFAULT '',
  `DDLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `EcshopLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `ErpLogisticCode` VARCHAR(255) NULL DEFAULT '',
  `InsureAmount` DECIMAL(19,4) NULL DEFAULT 0,
  `JdLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `JumeiLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `LogisticCode` VARCHAR(255) NULL DEFAULT '',
  `LogisticName` VARCHAR(255) NULL DEFAULT '',
  `LogisticType` INT NULL DEFAULT 0,
  `LogisticWeight` DECIMAL(19,4) NULL DEFAULT 0,
  `MklLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `MonthCard` VARCHAR(255) NULL DEFAULT '',
  `OrderPos` INT NULL DEFAULT 0,
  `PayType` INT NULL DEFAULT 0,
  `PPLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `RegMailNO` VARCHAR(255) NULL DEFAULT '',
  `SosLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `TransmitGoods` VARCHAR(255) NULL DEFAULT '',
  `VipshopLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `VjiaLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  `YhdLogisticsCode` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`LogisticID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The logistics matching rules: a rule gives a company to the orders of a shop (0: any)
-- and province ('': any); the first rule by Priority wins. The reference knows no
-- column of this table (the client only empties it): its key is a placeholder.
CREATE TABLE `g_cfg_logisticmatch` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `ShopID` INT NULL DEFAULT 0,
  `Province` VARCHAR(255) NULL DEFAULT '',
  `LogisticID` INT NULL DEFAULT 0,
  `Priority` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The client only empties it; the columns are those of the postage stand-in
-- (FN_CALC_POST_COST): per company and province ('' any), the fee of the first weight
-- and the fee of each further kilogram begun.
CREATE TABLE `g_cfg_logistics_fee` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `LogisticID` INT NULL DEFAULT 0,
  `Province` VARCHAR(255) NULL DEFAULT '',
  `FirstWeight` DECIMAL(19,4) NULL DEFAULT 1,
  `FirstFee` DECIMAL(19,4) NULL DEFAULT 0,
  `AddFee` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_logistictemplate` (
  `TemplateID` INT NOT NULL AUTO_INCREMENT,
  `LogisticID` INT NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `BillData` TEXT NULL,
  `BillStyle` VARCHAR(255) NULL DEFAULT '',
  `TemplateName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`TemplateID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_mailaccount` (
  `AccountID` INT NOT NULL AUTO_INCREMENT,
  `AccountName` VARCHAR(255) NULL DEFAULT '',
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `LoginName` VARCHAR(255) NULL DEFAULT '',
  `LoginPwd` VARCHAR(255) NULL DEFAULT '',
  `Smtp` VARCHAR(255) NULL DEFAULT '',
  `SmtpPort` VARCHAR(16) NULL DEFAULT '25',
  PRIMARY KEY (`AccountID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_mailtemplate` (
  `TemplateID` INT NOT NULL AUTO_INCREMENT,
  `bHtml` TINYINT NULL DEFAULT 0,
  `MailBody` TEXT NULL,
  `MailTitle` VARCHAR(255) NULL DEFAULT '',
  `TemplateName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`TemplateID`),
  UNIQUE KEY `UK_TemplateName` (`TemplateName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_maplist` (
  `MapKey` VARCHAR(255) NULL DEFAULT '',
  `MapType` INT NULL DEFAULT 0,
  `MapValue` VARCHAR(255) NULL DEFAULT '',
  `MapValue2` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_otherlist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `ExtraID` INT NULL DEFAULT 0,
  `Extra` VARCHAR(255) NULL DEFAULT '',
  -- A number: position group ids are allocated as MAX + 1 (as text 9 sorts after 10).
  `ListNO` INT NOT NULL DEFAULT 0,
  `ListType` INT NULL DEFAULT 0,
  `ListValue` VARCHAR(255) NULL DEFAULT '',
  `OrderPos` INT NULL DEFAULT 0,
  `OtherListType` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_otherunits` (
  `UnitID` INT NULL DEFAULT 0,
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `UnitName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_positionsgroup` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `GroupID` INT NULL DEFAULT 0,
  `PositionsID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_GroupID_PositionsID` (`GroupID`, `PositionsID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_positionslist` (
  `PositionsID` INT NOT NULL AUTO_INCREMENT,
  `ShelfID` INT NULL DEFAULT 0,
  `Height` DECIMAL(19,4) NULL DEFAULT 0,
  `Length` DECIMAL(19,4) NULL DEFAULT 0,
  `PositionsName` VARCHAR(255) NULL DEFAULT '',
  `Priority` INT NULL DEFAULT 0,
  `Width` DECIMAL(19,4) NULL DEFAULT 0,
  PRIMARY KEY (`PositionsID`),
  UNIQUE KEY `uk_position_name` (`ShelfID`, `PositionsName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_providerlist` (
  `ProviderID` INT NOT NULL AUTO_INCREMENT,
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `Balance` DECIMAL(19,4) NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bSyncOuter` TINYINT NULL DEFAULT 0,
  `City` VARCHAR(255) NULL DEFAULT '',
  `Country` VARCHAR(255) NULL DEFAULT '',
  `Email` VARCHAR(255) NULL DEFAULT '',
  `Fax` VARCHAR(255) NULL DEFAULT '',
  `IM` VARCHAR(255) NULL DEFAULT '',
  `LinkMan` VARCHAR(255) NULL DEFAULT '',
  `OrderPos` INT NULL DEFAULT 0,
  `Products` VARCHAR(255) NULL DEFAULT '',
  `ProviderName` VARCHAR(255) NULL DEFAULT '',
  `ProviderNO` VARCHAR(255) NULL DEFAULT '',
  `Province` VARCHAR(255) NULL DEFAULT '',
  `QQ` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `Town` VARCHAR(255) NULL DEFAULT '',
  `WebSite` VARCHAR(255) NULL DEFAULT '',
  `Zip` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`ProviderID`),
  UNIQUE KEY `uk_provider_name` (`ProviderName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_recordflag` (
  `FlagID` INT NOT NULL AUTO_INCREMENT,
  `BgColor` VARCHAR(255) NULL DEFAULT '',
  `FlagName` VARCHAR(255) NULL DEFAULT '',
  `FlagType` INT NULL DEFAULT 0,
  PRIMARY KEY (`FlagID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_sendbilltemplate` (
  `TemplateID` INT NOT NULL AUTO_INCREMENT,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `BillData` TEXT NULL,
  `TemplateName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`TemplateID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_shelflist` (
  `ShelfID` INT NOT NULL AUTO_INCREMENT,
  `WarehouseID` INT NULL DEFAULT 0,
  `ShelfName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`ShelfID`),
  UNIQUE KEY `uk_shelf_name` (`WarehouseID`, `ShelfName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_shop_warehouse` (
  `ShopID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `Priority` INT NULL DEFAULT 0,
  UNIQUE KEY `UK_ShopID_WarehouseID` (`ShopID`, `WarehouseID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One-time values that tie a platform's authorisation answer to the shop and flow
-- that asked for it; the relay takes a value once, before it expires.
CREATE TABLE `g_cfg_shopauth_nonce` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `ShopID` INT NULL DEFAULT 0,
  `Nonce` VARCHAR(64) NULL DEFAULT '',
  `ExpireTime` DATETIME NULL DEFAULT NULL,
  `bUsed` TINYINT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_Nonce` (`Nonce`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_shoplist` (
  `ShopID` INT NOT NULL AUTO_INCREMENT,
  `AccountID` INT NULL DEFAULT 0,
  `DistributorID` INT NULL DEFAULT 0,
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `AppKey` VARCHAR(255) NULL DEFAULT '',
  `AppSecret` VARCHAR(255) NULL DEFAULT '',
  `bAuthorize` TINYINT NULL DEFAULT 0,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bDistribute` TINYINT NULL DEFAULT 0,
  `ChargeType` INT NULL DEFAULT 0,
  `City` VARCHAR(255) NULL DEFAULT '',
  `OrderPos` INT NULL DEFAULT 0,
  `PlatformAccount` VARCHAR(255) NULL DEFAULT '',
  `Province` VARCHAR(255) NULL DEFAULT '',
  `Remark` VARCHAR(255) NULL DEFAULT '',
  `SessionDate` DATETIME NULL DEFAULT NULL,
  `SessionKey` VARCHAR(255) NULL DEFAULT '',
  `SessionKey2` VARCHAR(255) NULL DEFAULT '',
  `ShopName` VARCHAR(255) NULL DEFAULT '',
  `ShopType` INT NULL DEFAULT 0,
  `Sign` VARCHAR(255) NULL DEFAULT '',
  `SubType` INT NULL DEFAULT 0,
  `Tel` VARCHAR(255) NULL DEFAULT '',
  `TopPackageCode` VARCHAR(255) NULL DEFAULT '',
  `Website` VARCHAR(255) NULL DEFAULT '',
  -- The shopping site of a cross-border shop (codes of the consumer identities).
  `OrderFrom` INT NULL DEFAULT 0,
  PRIMARY KEY (`ShopID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Goods-summary groups and conditions take their ids from the server: without a key
-- every condition the editor inserts would get TypeID 0.
CREATE TABLE `g_cfg_simplegoodsclass` (
  `ClassID` INT NOT NULL AUTO_INCREMENT,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `ClassCondition` VARCHAR(255) NULL DEFAULT '',
  `ClassName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`ClassID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_simplegoodstype` (
  `ClassID` INT NULL DEFAULT 0,
  `TypeID` INT NOT NULL AUTO_INCREMENT,
  `Data` TEXT NULL,
  `Statement` VARCHAR(255) NULL DEFAULT '',
  `TypeName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`TypeID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_sncode` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `SpecID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `CurStatus` INT NULL DEFAULT 0,
  `ModifyTime` DATETIME NULL DEFAULT NULL,
  `SnCode` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_sncode_io` (
  `BillID` INT NULL DEFAULT 0,
  `BillNO` VARCHAR(255) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT NULL,
  `SnCode` VARCHAR(255) NULL DEFAULT '',
  `Type` INT NULL DEFAULT 0
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_sncode_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `SnCode` VARCHAR(255) NULL DEFAULT '',
  `OperatorID` INT NULL DEFAULT 0,
  `LogDetail` VARCHAR(1024) NULL DEFAULT '',
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_sys` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `CfgKey` VARCHAR(255) NULL DEFAULT '',
  -- The JSON layouts of table-style bills run to tens of kilobytes: the settings value
  -- of `quorv`.`g_cfg_sys` holds them whole.
  `CfgValue` MEDIUMTEXT NULL DEFAULT '',
  `Description` VARCHAR(255) NULL DEFAULT '',
  `PurchaseAlarmSetting` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_CfgKey` (`CfgKey`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_tradegoodssplit` (
  `OperatorID` INT NULL DEFAULT 0,
  -- Schemes get their ids from the server.
  `SplitID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `SplitCount` DECIMAL(19,4) NULL DEFAULT 0,
  `SplitName` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_tradegoodssplitdetail` (
  `SpecID` INT NULL DEFAULT 0,
  `SplitID` INT NULL DEFAULT 0,
  `Num` DECIMAL(19,4) NULL DEFAULT 0,
  KEY `IDX_SplitID` (`SplitID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_treelist` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `FatherID` INT NULL DEFAULT 0,
  `CaseTypeRecord` VARCHAR(255) NULL DEFAULT '',
  `NodeName` VARCHAR(255) NULL DEFAULT '',
  -- The ids from the top node down, each followed by ">" ("3>7>12>").
  `TreeIndex` VARCHAR(255) NULL DEFAULT '',
  `TreeType` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_NodeName` (`NodeName`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_udf_option_value` (
  `OptionValueID` INT NOT NULL AUTO_INCREMENT,
  `UdfID` INT NULL DEFAULT 0,
  `OptionValue` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`OptionValueID`),
  KEY `IX_UdfID` (`UdfID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_ui_layout` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `UserID` INT NULL DEFAULT 0,
  `LayoutData` TEXT NULL,
  `LayoutName` VARCHAR(255) NULL DEFAULT '',
  `Type` INT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_UserID_LayoutName_Type` (`UserID`, `LayoutName`, `Type`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_user_defined_field` (
  `UdfID` INT NOT NULL AUTO_INCREMENT,
  `bUsed` TINYINT NULL DEFAULT 0,
  `UdfClass` INT NULL DEFAULT 0,
  `UdfName` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`UdfID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_warehouse_area` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `CityID` INT NULL DEFAULT 0,
  `ProvinceID` INT NULL DEFAULT 0,
  `WarehouseID` INT NULL DEFAULT 0,
  `bEditFlag` TINYINT NULL DEFAULT 0,
  `City` VARCHAR(255) NULL DEFAULT '',
  -- Set at the first write: the coverage's rows go out bound, many a statement.
  `CreateTime` DATETIME NULL DEFAULT CURRENT_TIMESTAMP,
  `Province` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`),
  UNIQUE KEY `UK_WarehouseID_CityID` (`WarehouseID`, `CityID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_warehouseadr` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `WarehouseID` INT NULL DEFAULT 0,
  `Adr` VARCHAR(255) NULL DEFAULT '',
  `bBlockUp` TINYINT NULL DEFAULT 0,
  PRIMARY KEY (`RecID`),
  -- Two rules of one address would leave the order's warehouse to chance.
  UNIQUE KEY `UK_Adr` (`Adr`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `g_cfg_warehouselist` (
  `WarehouseID` INT NOT NULL AUTO_INCREMENT,
  `bBlockUp` TINYINT NULL DEFAULT 0,
  `bNODealStock` TINYINT NULL DEFAULT 0,
  `OrderPos` INT NULL DEFAULT 0,
  -- The customs enterprise code of a cross-border warehouse (kind 8).
  `OuterID` VARCHAR(64) NULL DEFAULT '',
  `OuterInfo` TEXT NULL,
  `w` VARCHAR(255) NULL DEFAULT '',
  `WarehouseName` VARCHAR(255) NULL DEFAULT '',
  -- The warehouse's number in outer systems; copied into their authorisation links.
  `WarehouseNO` VARCHAR(64) NULL DEFAULT '',
  `WarehouseType` INT NULL DEFAULT 0,
  PRIMARY KEY (`WarehouseID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
