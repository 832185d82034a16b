-- Goods barcodes and label templates: goods 21301 条码演示T恤 with SKUs 21301 (one barcode,
-- its default), 21302 (two barcodes, no default), 21303 (none) and 21306 (sharing
-- 6921301000028 with 21302); the pack 21302 条码演示礼盒 (its SKU 21304, a barcode of type 2);
-- the blocked goods 21303 (SKU 21305, a barcode no list shows). Label templates 21301
-- 货品标签60x40 (four elements) and 21302 空白标签 (no layout yet). The SKUs are kept in
-- warehouse 1, so the SKU pickers list them.
--
-- Ids owned here:
--   g_goods_goodsclass: 21301
--   g_goods_goodsbrand: 21301
--   g_goods_goodslist: 21301-21303
--   g_goods_goodsspec: 21301-21306
--   g_goods_barcode: 21301-21306
--   g_cfg_barcode_template: 21301-21302
--   g_stock_spec: 21301-21306
SET NAMES utf8mb4;
USE `quorv`;

-- A class and brand of their own, so the goods lists of other features keep their counts.
INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (21301, 0, '条码演示', 0, '0>21301>');
INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (21301, 0, '条码演示', 0, '0>21301>');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `bMultiSpec`, `bFit`, `bBlockUp`, `Remark`, `NewTime`) VALUES
  (21301, 21301, 21301, 'QVB21301', '条码演示T恤', '演示T恤', 59.00, 1, 0, 0, '', '2026-06-01 09:00:00'),
  (21302, 21301, 21301, 'QVB21302', '条码演示礼盒', '演示礼盒', 99.00, 0, 1, 0, '', '2026-06-01 09:00:00'),
  (21303, 21301, 21301, 'QVB21303', '条码停用货品', '', 19.00, 0, 0, 1, '已停用', '2026-06-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `CreateTime`) VALUES
  (21301, 21301, 'R', '红色', 'QVB21301-R', '6921301000011', 59.00, '2026-06-01 09:00:00'),
  (21302, 21301, 'B', '蓝色', 'QVB21301-B', '', 59.00, '2026-06-01 09:00:00'),
  (21303, 21301, 'W', '白色', 'QVB21301-W', '', 59.00, '2026-06-01 09:00:00'),
  (21304, 21302, '', '', 'QVB21302', '6921301000042', 99.00, '2026-06-01 09:00:00'),
  (21305, 21303, '', '', 'QVB21303', '', 19.00, '2026-06-01 09:00:00'),
  (21306, 21301, 'G', '绿色', 'QVB21301-G', '', 59.00, '2026-06-01 09:00:00');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`, `modified_time`) VALUES
  (21301, 21301, '6921301000011', 1, 1, '2026-06-01 09:00:00'),
  (21302, 21302, '6921301000028', 1, 1, '2026-06-01 09:00:00'),
  (21303, 21302, '6921301000035', 2, 1, '2026-06-01 09:00:00'),
  (21304, 21304, '6921301000042', 1, 2, '2026-06-01 09:00:00'),
  (21305, 21305, '6921301000059', 1, 1, '2026-06-01 09:00:00'),
  (21306, 21306, '6921301000028', 1, 1, '2026-06-01 09:00:00');

INSERT INTO `g_cfg_barcode_template` (`RecID`, `TemplateName`, `Data`) VALUES
  (21301, '货品标签60x40', '{"width":227,"height":151,"page_width":"60","page_height":"40","sprites":[{"left":0.04,"top":0.05,"field":"GoodsName","width":0.6,"height":0.15,"xoff":0.02,"yoff":0.02,"desc":"货品名称","indent":0,"indenty":0,"size":"12pt","bold":true},{"left":0.04,"top":0.25,"field":"SpecName","width":0.5,"height":0.13,"xoff":0.02,"yoff":0.02,"desc":"规格名称","indent":0,"indenty":0,"single_line":1,"text_align":"left"},{"left":0.04,"top":0.45,"field":"Barcode","barcode":1,"line_height":10},{"left":0.66,"top":0.05,"field":"StaticText","width":0.3,"height":0.13,"xoff":0.02,"yoff":0.02,"desc":"合格证","indent":0,"indenty":0}]}'),
  (21302, '空白标签', '');

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`) VALUES
  (21301, 1, 21301, 10), (21302, 1, 21302, 5), (21303, 1, 21303, 0),
  (21304, 1, 21304, 2), (21305, 1, 21305, 0), (21306, 1, 21306, 3);
