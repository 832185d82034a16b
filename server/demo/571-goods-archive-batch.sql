-- Goods archive batch edits: providers 20301 雀洛'联合供货 (a quote in its name),
-- 20302 华东电子 and the blocked 20303; goods 20301 (two active SKUs), 20302 (one active SKU and a
-- stopped one), 20303 (only a stopped SKU) and the stopped goods 20304 with an active SKU.
--
-- Ids owned here:
--   g_cfg_providerlist: 20301-20303
--   g_goods_goodsclass: 20301, 20310-20311
--   g_goods_goodsbrand: 20301, 20310
--   g_goods_goodslist: 20301-20304, 20310-20313
--   g_goods_goodsspec: 20301-20306, 20310-20316
--   g_goods_barcode: 20310-20311
--   g_stock_spec: 20310
--   g_goods_provider: 20310
--
-- The blocked goods and SKU windows: class 20310 with its subclass 20311 and brand 20310;
-- the blocked goods 20310 (two SKUs, one blocked, the other only through its goods;
-- a barcode, stock in warehouse 1, provider 20302) and 20311 (one SKU, no barcode), the
-- blocked pack 20312 (never listed) and the active single-SKU goods 20313 whose second SKU
-- 20316 is blocked (restoring it makes the goods multi-SKU).
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (20301, 'P20301', '雀洛\'联合供货', '林青', '0571-20301', '杭州市滨江区20301号', 20301, 0),
  (20302, 'P20302', '华东电子', '许安', '021-20302', '上海市徐汇区20302号', 20302, 0),
  (20303, 'P20303', '华东旧仓（停用）', '', '', '', 20303, 1);

INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (20301, 0, '批量音频', 20301, '0>20301>');

INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (20301, 0, '雀洛声学', 20301, '0>20301>');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `GWIDList`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (20301, 20301, 20301, 'QB20301', '批量耳机', 59.00, '1', 1, 0, 0, '2026-05-01 10:00:00'),
  (20302, 20301, 20301, 'QB20302', '批量音箱', 99.00, '1', 0, 0, 0, '2026-05-02 10:00:00'),
  (20303, 20301, 20301, 'QB20303', '批量支架', 19.00, '1', 0, 0, 0, '2026-05-03 10:00:00'),
  (20304, 20301, 20301, 'QB20304', '批量旧耳机', 29.00, '1', 0, 0, 1, '2026-05-04 10:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `bBlockUp`, `CreateTime`) VALUES
  (20301, 20301, 'C1', '黑色', 'QB20301-1', '6900000020301', 59.00, 0, '2026-05-01 10:00:00'),
  (20302, 20301, 'C2', '白色', 'QB20301-2', '6900000020302', 59.00, 0, '2026-05-01 10:00:00'),
  (20303, 20302, 'C1', '标准', 'QB20302-1', '6900000020303', 99.00, 0, '2026-05-02 10:00:00'),
  (20304, 20302, 'C2', '旧款', 'QB20302-2', '6900000020304', 99.00, 1, '2026-05-02 10:00:00'),
  (20305, 20303, 'C1', '标准', 'QB20303-1', '6900000020305', 19.00, 1, '2026-05-03 10:00:00'),
  (20306, 20304, 'C1', '标准', 'QB20304-1', '6900000020306', 29.00, 0, '2026-05-04 10:00:00');

INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (20310, 0, '停用演示类', 20310, '0>20310>'),
  (20311, 20310, '停用演示子类', 20311, '0>20310>20311>');

INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (20310, 0, '停用演示牌', 20310, '0>20310>');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `GWIDList`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (20310, 20311, 20310, 'TY20310', '停用演示 蓝牙音箱', '旧音箱', 129.00, '1', 1, 0, 1, '2026-04-10 10:00:00'),
  (20311, 20310, 0, 'TY20311', '停用演示 充电线', '旧线', 9.90, '1', 0, 0, 1, '2026-04-11 10:00:00'),
  (20312, 20310, 20310, 'TY20312', '停用演示 组合装', '', 139.00, '1', 0, 1, 1, '2026-04-12 10:00:00'),
  (20313, 20310, 20310, 'TY20313', '停用演示 台灯', '', 49.00, '1', 0, 0, 0, '2026-04-13 10:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `bBlockUp`, `CreateTime`) VALUES
  (20310, 20310, 'C1', '红色', 'TY20310-1', '6900000020310', 129.00, 0, '2026-04-10 10:00:00'),
  (20311, 20310, 'C2', '蓝色', 'TY20310-2', '6900000020311', 129.00, 1, '2026-04-10 10:00:00'),
  (20312, 20311, 'C1', '1米', 'TY20311-1', '', 9.90, 0, '2026-04-11 10:00:00'),
  (20313, 20312, 'C1', '套装', 'TY20312-1', '', 139.00, 0, '2026-04-12 10:00:00'),
  (20315, 20313, 'C1', '白光', 'TY20313-1', '', 49.00, 0, '2026-04-13 10:00:00'),
  (20316, 20313, 'C2', '暖光', 'TY20313-2', '6900000020316', 49.00, 1, '2026-04-13 10:00:00');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`) VALUES
  (20310, 20310, '6900000020310', 1),
  (20311, 20316, '6900000020316', 1);

INSERT INTO `g_stock_spec` (`RecID`, `SpecID`, `WarehouseID`, `Stock`) VALUES
  (20310, 20311, 1, 5);

INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`) VALUES
  (20310, 20302, 20310, 80);
