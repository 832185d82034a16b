-- Goods and SKU pickers
-- A third class level (7 短袖 under 5 上衣 under 1 服装) and a sub-brand (5 under 1);
-- goods 32 (class 7, brand 5) with SKUs 71 (two barcodes, every price, provider 1
-- sells it at 45.5) and 72 (no price 1: null; only provider 2 sells it) and the
-- blocked SKU 74; goods 33 (a quote and a backslash in its name, no brand, price 12.5)
-- with the zero-price SKU 75 and SKU 76 stocked only in the blocked warehouse 8; the
-- blocked goods 34 (SKU 73); the pack 35 (one SKU 25, two SKU 31) and the blocked
-- pack 36.
--
-- Ids owned here:
--   g_cfg_warehouselist: 8
--   g_goods_goodsbrand: 5
--   g_goods_goodsclass: 7
--   g_goods_goodslist: 32-36
--   g_goods_goodsspec: 71-76
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (8, '停用仓库', 0, 0, 1);

INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (7, 5, '短袖', 1, 7);

INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (5, 1, '雀洛运动', 1, 5);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `GaugeCase`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `FlagID`, `NewTime`) VALUES
  (32, 7, 5, 'QV0032', '速干T恤', '速干短袖', '20', 79, 40, 1, 0, 0, 0, '2026-02-02 09:00:00'),
  (33, 6, 0, 'QV0033', '加绒''裤\\冬款', '冬裤', '', 12.5, 6, 1, 0, 0, 0, '2026-02-03 09:00:00'),
  (34, 1, 1, 'QV0034', '停产围巾', '围巾', '', 39, 20, 0, 0, 1, 0, '2026-02-04 09:00:00'),
  (35, 2, 2, 'QV-FIT02', '居家三件套', '', '6', 88, 50, 0, 1, 0, 0, '2026-02-05 09:00:00'),
  (36, 2, 2, 'QV-FIT03', '停售礼包', '', '', 66, 40, 0, 1, 1, 0, '2026-02-06 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `OuterCode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `SpecPrice1`, `SpecPrice2`, `SpecPrice3`, `bBlockUp`, `CreateTime`) VALUES
  (71, 32, 'S', '小码', 'QV32-S', '6932000000071', 'OUT-71', 79, 60, 70, 40, 11, 12, 13, 0, '2026-02-02 09:00:00'),
  (72, 32, 'M', '中码', 'QV32-M', '6932000000072', 'OUT-72', 79, NULL, NULL, NULL, NULL, NULL, NULL, 0, '2026-02-02 09:00:00'),
  (73, 34, 'F', '均码', 'QV34-F', '6934000000073', '', 39, NULL, NULL, NULL, NULL, NULL, NULL, 0, '2026-02-04 09:00:00'),
  (74, 32, 'XL', '加大码', 'QV32-XL', '6932000000074', '', 79, NULL, NULL, NULL, NULL, NULL, NULL, 1, '2026-02-02 09:00:00'),
  (75, 33, 'F', '均码', 'QV33-F', '6933000000075', '', 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, '2026-02-03 09:00:00'),
  (76, 33, 'XL', '加大', 'QV33-XL', '6933000000076', '', 12.5, NULL, NULL, NULL, NULL, NULL, NULL, 0, '2026-02-03 09:00:00');

INSERT INTO `g_goods_barcode` (`SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (71, '6932000000071', '1.0000', 0),
  (71, '6932000000099', '1.0000', 0),
  (72, '6932000000072', '1.0000', 0);

INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `OnwayCount`, `AlarmCount`, `PriceCost`) VALUES
  (1, 71, 15, 1, 0, 2, 5, 40),
  (2, 71, 5, 0, 0, 0, 5, 40),
  (1, 72, 8, 0, 1, 0, 5, 40),
  (1, 74, 3, 0, 0, 0, 5, 40),
  (2, 73, 4, 0, 0, 0, 5, 20),
  (2, 75, 6, 0, 0, 0, 5, 6),
  (8, 76, 9, 0, 0, 0, 5, 6);

INSERT INTO `g_goods_provider` (`ProviderID`, `SpecID`, `Price`, `bBlockUp`) VALUES
  (1, 71, 45.5, 0),
  (2, 72, 30, 0);

INSERT INTO `g_goods_fitdetail` (`FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (35, 25, 1, 40),
  (35, 31, 2, 24);
