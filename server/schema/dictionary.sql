-- Tables of the dictionary area; why they depart from the reference: server/schema/README.md.
SET NAMES utf8mb4;
USE `quorv`;

CREATE TABLE `city` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `AreaID` VARCHAR(255) NULL DEFAULT '',
  `CityID` INT NULL DEFAULT 0,
  `ProvinceID` INT NULL DEFAULT 0,
  `CityName` VARCHAR(255) NULL DEFAULT '',
  `CityType` VARCHAR(255) NULL DEFAULT '',
  `CityTypeNum` INT NULL DEFAULT 0,
  `Level` INT NULL DEFAULT 0,
  `PostCode` VARCHAR(255) NULL DEFAULT '',
  `ShortName` VARCHAR(255) NULL DEFAULT '',
  `Spell` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `district` (
  `RecID` INT NOT NULL AUTO_INCREMENT,
  `AreaID` VARCHAR(255) NULL DEFAULT '',
  `CityID` INT NULL DEFAULT 0,
  `DistrictID` INT NULL DEFAULT 0,
  `DistrictName` VARCHAR(255) NULL DEFAULT '',
  `DistrictType` VARCHAR(255) NULL DEFAULT '',
  `DistrictTypeNum` INT NULL DEFAULT 0,
  `Level` INT NULL DEFAULT 0,
  `PostCode` VARCHAR(255) NULL DEFAULT '',
  `ShortName` VARCHAR(255) NULL DEFAULT '',
  `Spell` VARCHAR(255) NULL DEFAULT '',
  PRIMARY KEY (`RecID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `province` (
  `AreaID` VARCHAR(255) NULL DEFAULT '',
  `CountryID` INT NULL DEFAULT 0,
  `ProvinceID` INT NULL DEFAULT 0,
  `SerialID` INT NULL DEFAULT 0,
  `LEVEL` INT NULL DEFAULT 0,
  `PostCode` VARCHAR(255) NULL DEFAULT '',
  `ProvinceName` VARCHAR(255) NULL DEFAULT '',
  `ProvinceType` VARCHAR(255) NULL DEFAULT '',
  `ProvinceTypeNum` INT NULL DEFAULT 0,
  `ShortName` VARCHAR(255) NULL DEFAULT '',
  `Spell` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv_dict`.`dict_syscfg` (
  `CfgKey` VARCHAR(255) NULL DEFAULT '',
  `CfgValue` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv_dict`.`districtcover` (
  `DistrictID` INT NULL DEFAULT 0,
  `LogisticID` INT NULL DEFAULT 0,
  `CoverRemark` VARCHAR(255) NULL DEFAULT '',
  `UnCoverRemark` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv_dict`.`g_cfg_logisticlist` (
  `LogisticID` INT NOT NULL AUTO_INCREMENT,
  `BillData` TEXT NULL,
  PRIMARY KEY (`LogisticID`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv_dict`.`g_cfg_shopauthorize` (
  `ManualInfo` TEXT NULL,
  `MasterAuthURL` TEXT NULL,
  `ShopType` INT NULL DEFAULT 0,
  `ShopURL` TEXT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv_dict`.`g_cfg_sys` (
  `CfgKey` VARCHAR(255) NULL DEFAULT '',
  `CfgValue` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `quorv_dict`.`g_cfg_toplogistic` (
  `BillData` TEXT NULL,
  `CustomerPwd` VARCHAR(255) NULL DEFAULT '',
  `ErpLogisticCode` VARCHAR(255) NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
