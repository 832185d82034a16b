-- Goods and stock: stock per warehouse, sales, positions, a combination pack,
-- barcodes and SN codes for scanning, goods matches and edit-log lines
-- Goods 29 (挂面) may go negative; goods 30 (咖啡豆) is scanned by SN code and has a
-- blocked SKU 70 sharing a barcode with SKU 67. Goods 31 is a combination pack (SKU
-- 69, FitID 31) of one SKU 1 and two SKU 4, with a barcode of type 2. SKU 1 in
-- warehouse 1: Stock 10, SndCount 4, OrderCount 3. Shelf 4 has no positions and
-- position 5 holds nothing.
--
-- Ids owned here:
--   g_cfg_shelflist: 4
--   g_goods_goodslist: 31
--   g_goods_goodsspec: 69-70
SET NAMES utf8mb4;
USE `quorv`;

UPDATE `g_goods_goodslist` SET `bNegativeStock` = 1 WHERE `GoodsID` = 29;
UPDATE `g_goods_goodslist` SET `bNeedSNcode` = 1 WHERE `GoodsID` = 30;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `Weight`, `bMultiSpec`, `bFit`, `FlagID`, `NewTime`) VALUES
  (31, 1, 1, 'QV-FIT01', 'T恤卫衣套装', 199, 130, 2.8, 0, 1, 0, '2026-02-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (69, 31, 'FIT', '标准套装', '6900001000069', 199, 130, 0, '2026-02-01 09:00:00'),
  (70, 30, '1000', '1千克(停用)', '6900009000001', 99, 60, 1, '2026-02-01 09:00:00');

INSERT INTO `g_goods_fitdetail` (`FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (31, 1, 1, 99),
  (31, 4, 2, 50);

INSERT INTO `g_goods_barcode` (`SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (69, '6900001000069', '1.0000', 2),
  (67, '6900009000001', '1.0000', 0),
  (70, '6900009000001', '1.0000', 0),
  (2, '6900009000002', '1.0000', 0),
  (3, '6900009000002', '1.0000', 0),
  (65, '6900009000006', '6.0000', 0);

INSERT INTO `g_goods_sncode` (`SpecID`, `SNcode`, `SNStatus`) VALUES
  (68, 'SN2026000001', 0),
  (68, 'SN2026000002', 1),
  (66, '6900001000066', 1);

-- Every SKU of goods 1 to 30 in both warehouses; warehouse 1 on positions 1 to 4.
INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`)
  SELECT w.`WarehouseID`, gs.`SpecID`,
         IF(w.`WarehouseID` = 1, 20 + MOD(gs.`SpecID` * 13, 80), 5 + MOD(gs.`SpecID` * 7, 30)),
         MOD(gs.`SpecID`, 5), MOD(gs.`SpecID`, 3), 5, gs.`SpecPricePurchase`,
         IF(w.`WarehouseID` = 1, 1 + MOD(gs.`SpecID`, 4), 6)
  FROM `g_goods_goodsspec` gs JOIN `g_cfg_warehouselist` w
  WHERE gs.`SpecID` BETWEEN 1 AND 68 AND NOT (gs.`SpecID` = 1 AND w.`WarehouseID` = 1);
INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`) VALUES
  (1, 1, 10, 4, 3, 2, 70.9500, 1);

INSERT INTO `g_sta_specallsell` (`SpecID`, `WarehouseID`, `SellCount7`, `SellCount14`, `SellCount30`, `SellCountAll`)
  SELECT `SpecID`, `WarehouseID`, MOD(`SpecID`, 7), MOD(`SpecID`, 7) * 2, MOD(`SpecID`, 7) * 4 + 1, `SpecID` * 10
  FROM `g_stock_spec`;

INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (4, 1, 'C区备用货架');

INSERT INTO `g_stock_positions` (`PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`)
  SELECT `PositionsID`, `SpecID`, `WarehouseID`, 1, `Stock` FROM `g_stock_spec` WHERE `SpecID` BETWEEN 1 AND 20;
INSERT INTO `g_stock_positions` (`PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (3, 1, 1, 2, 0);

INSERT INTO `g_api_specmatch` (`GoodsID`, `SpecID`, `ShopID`, `NumIID`, `SkuID`, `LastModifyTime`) VALUES
  (1, 1, 1, '600000000001', '500000000001', '2026-01-01 00:00:00'),
  (2, 4, 1, '600000000002', '500000000004', '2026-01-01 00:00:00'),
  (31, 0, 1, '600000000031', '', '2026-01-01 00:00:00'),
  (31, 69, 2, '600000000131', '500000000069', '2026-01-01 00:00:00'),
  (3, 7, 2, '600000000003', '500000000007', '2026-01-01 00:00:00');

INSERT INTO `g_goods_editlog` (`GoodsID`, `OperatorID`, `OperatorTime`, `Summary`) VALUES
  (1, 1, '2026-01-02 09:10:00', '新建货品'),
  (1, 1, '2026-03-05 14:00:00', '零售价从 119 修改为 129'),
  (31, 1, '2026-02-01 09:05:00', '新建组合装');
