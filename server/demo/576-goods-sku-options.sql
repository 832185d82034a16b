-- Spec classes and options (货品管理 > 规格管理, and the SKU generator): class 21621 颜色
-- with 红 (R), 蓝 (B) and 米白 (no number), class 21622 尺码 with S, M and L, class 21623
-- 款式 without options. SKU 21631 of goods 21631 (QVGG21631, one SKU) was generated
-- from 红 and S, so those two options are in use; goods 21632 (QVGG21632) has no SKU
-- yet and waits for the generator. The goods are blocked like the other goods demos.
--
-- Ids owned here:
--   g_cfg_otherlist: 21621-21623
--   g_cfg_goodsspec: 21621-21626
--   g_goods_goodslist: 21631-21632
--   g_goods_goodsspec: 21631
--   g_goods_barcode: 21631
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`) VALUES
  (21621, 12, 0, '颜色', 0),
  (21622, 12, 0, '尺码', 0),
  (21623, 12, 0, '款式', 0);

INSERT INTO `g_cfg_goodsspec` (`OptionID`, `OptionClassID`, `OptionName`, `OptionNO`) VALUES
  (21621, 21621, '红', 'R'),
  (21622, 21621, '蓝', 'B'),
  (21623, 21621, '米白', ''),
  (21624, 21622, 'S', 'S'),
  (21625, 21622, 'M', 'M'),
  (21626, 21622, 'L', 'L');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PriceWholesale`, `PriceMember`, `PriceBottom`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `Weight`, `GoodsLength`, `GoodsWidth`, `GoodsHeight`, `NewTime`) VALUES
  (21631, 1, 1, 'QVGG21631', '规格T恤', 99, 80, 90, 70, 40, 0, 0, 1, 0.2, 30, 20, 2, '2026-12-01 10:00:00'),
  (21632, 1, 1, 'QVGG21632', '规格卫衣', 159, 130, 149, 120, 70, 0, 0, 1, 0.5, 40, 30, 5, '2026-12-01 10:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecOptionID`, `SpecPriceDetail`, `bBlockUp`, `CreateTime`) VALUES
  (21631, 21631, 'RS', '红S', 'QVGG21631RS', 'QVGG21631RS', '21621,21624', 99, 0, '2026-12-01 10:00:00');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (21631, 21631, 'QVGG21631RS', 1, 1);
