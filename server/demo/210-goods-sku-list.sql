-- SKU list: goods flags (FlagType 0) on goods 2 and 3; SKUs created today (75),
-- yesterday (76) and earlier this month (72), relative to the load; SKU 71 with
-- three providers; SKU 60 below 0 in warehouse 2.
--
-- Ids owned here:
--   g_cfg_recordflag: 6-7
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_recordflag` (`FlagID`, `FlagName`, `BgColor`, `FlagType`) VALUES
  (6, '热销', '#FF9999', 0),
  (7, '滞销', '#9999FF', 0);
UPDATE `g_goods_goodslist` SET `FlagID` = 6 WHERE `GoodsID` = 2;
UPDATE `g_goods_goodslist` SET `FlagID` = 7 WHERE `GoodsID` = 3;
UPDATE `g_goods_goodsspec` SET `CreateTime` = NOW() WHERE `SpecID` = 75;
UPDATE `g_goods_goodsspec` SET `CreateTime` = NOW() - INTERVAL 1 DAY WHERE `SpecID` = 76;
UPDATE `g_goods_goodsspec` SET `CreateTime` = NOW() - INTERVAL 10 DAY WHERE `SpecID` = 72;
INSERT INTO `g_goods_provider` (`ProviderID`, `SpecID`, `Price`, `bBlockUp`) VALUES
  (2, 71, 44, 0),
  (3, 71, 46, 0);
UPDATE `g_stock_spec` SET `Stock` = -2 WHERE `SpecID` = 60 AND `WarehouseID` = 2;
