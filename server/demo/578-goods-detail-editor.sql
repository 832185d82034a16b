-- Goods for the goods editor: 20401 a single-SKU goods whose picture is a file name
-- (gd20401.jpg, missing on a fresh workstation, so its address is shown), 20402 a
-- multi-SKU goods with a picture address only and a blocked third SKU, 20403 with stock
-- above 0 in warehouse 1 and below 0 in warehouse 2 (both stop questions). SKU 20402's
-- merchant code QV20402-A and barcode 6920401000009 are in use, so a new goods with
-- either number is refused or asked about.
--
-- Ids owned here:
--   g_goods_goodsclass: 20401-20403
--   g_goods_goodsbrand: 20401
--   g_goods_goodslist: 20401-20403
--   g_goods_goodsspec: 20401-20405
--   g_goods_barcode: 20401-20405
--   g_stock_spec: 20401-20402

SET NAMES utf8mb4;
USE `quorv`;

-- Their own class tree (a top class with two leaves) and brand, so the other lists'
-- class and brand filters keep their rows.
INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (20401, 0, '编辑演示', 0, '0>20401>'),
  (20402, 20401, '杯壶', 2, '0>20401>20402>'),
  (20403, 20401, '衬衫', 1, '0>20401>20403>');
INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (20401, 0, '雀洛家居', 0, '0>20401>');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `Origin`, `Weight`,
  `PriceDetail`, `PriceMember`, `PriceWholesale`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `PicName`, `PicUrl`,
  `GWIDList`, `Remark`, `NewTime`) VALUES
  (20401, 20403, 20401, 'QV20401', '编辑演示纯棉衬衫', '衬衫', '杭州', 0.3, 129, 119, 99, 60, 0, 0, 0, 'gd20401.jpg',
   'http://127.0.0.1:1/goods/gd20401.jpg', '1,2', '单规格货品', '2026-10-01 09:00:00'),
  (20402, 20402, 20401, 'QV20402', '编辑演示陶瓷马克杯', '马克杯', '景德镇', 0.4, 39, 35, 25, 12, 1, 0, 0, '',
   'http://127.0.0.1:1/goods/gd20402.jpg', '', '多规格货品', '2026-10-01 09:00:00'),
  (20403, 20402, 20401, 'QV20403', '编辑演示收纳箱', '收纳箱', '义乌', 1.2, 59, 55, 45, 30, 0, 0, 0, '', '', '1', '', '2026-10-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPicName`, `SpecPicUrl`,
  `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (20401, 20401, '', '', 'QV20401', '6920401000001', 'gd20401.jpg', '', 129, 60, 0, '2026-10-01 09:00:00'),
  (20402, 20402, 'W', '白色', 'QV20402-A', '6920401000002', '', 'http://127.0.0.1:1/goods/gd20402.jpg', 39, 12, 0, '2026-10-01 09:00:00'),
  (20403, 20402, 'B', '黑色', 'QV20402-B', '6920401000003', '', '', 39, 12, 0, '2026-10-01 09:00:00'),
  (20404, 20402, 'R', '红色', 'QV20402-C', '6920401000004', '', '', 39, 12, 1, '2026-10-01 09:00:00'),
  (20405, 20403, '', '', 'QV20403', '6920401000005', '', '', 59, 30, 0, '2026-10-01 09:00:00');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `type`) VALUES
  (20401, 20401, '6920401000001', 1),
  (20402, 20402, '6920401000002', 1),
  (20403, 20402, '6920401000009', 2),
  (20404, 20403, '6920401000003', 1),
  (20405, 20405, '6920401000005', 1);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PositionsID`) VALUES
  (20401, 1, 20405, 5, -1),
  (20402, 2, 20405, -2, -2);

-- Numbers of new goods: HP + date + counter.
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES ('GoodsNO', 'g_goods_goodslist', 'HP');
