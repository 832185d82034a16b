-- Storage positions, position assignment and expiry-date shelving: warehouse 51001
-- 货位演示仓 with shelves HW-A区 (HW-A-01, HW-A-02, HW-A-03) and HW-B区 (HW-B-01,
-- HW-B-02); goods 51001 货位演示保温杯 (blocked like the other stock demos) with SKUs
-- 51001 蓝色 (12 on HW-A-01 made 2026-03-01, its default; none on HW-A-02; 8 waiting
-- on the temporary position -51001), 51002 红色 (3 on HW-A-01, 5 on HW-A-02, default
-- HW-A-01), 51003 白色 (12 on the temporary position only), 51004 黑色 (2 on HW-A-02)
-- and 51005 灰色 (4 on HW-B-01 and 6 waiting, no default position); a log line of
-- 51001. Expiry management (`stock_bStartLimitDateManagement`) is on.
--
-- Ids owned here:
--   g_cfg_warehouselist: 51001
--   g_cfg_shelflist: 51001-51002
--   g_cfg_positionslist: 51001-51005
--   g_goods_goodslist: 51001
--   g_goods_goodsspec: 51001-51005
--   g_goods_barcode: 51001-51005
--   g_stock_spec: 51001-51005
--   g_stock_positions: 51001-51009
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (51001, '货位演示仓', 0, 0, 0);
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (51001, 51001, 'HW-A区'),
  (51002, 51001, 'HW-B区');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (51001, 51001, 'HW-A-01', 1),
  (51002, 51001, 'HW-A-02', 2),
  (51003, 51001, 'HW-A-03', 3),
  (51004, 51002, 'HW-B-01', 1),
  (51005, 51002, 'HW-B-02', 2);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (51001, 1, 0, 'QV51001', '货位演示保温杯', 59, 20, 1, 0, 1, 0, '2026-05-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (51001, 51001, 'BU', '蓝色', 'QV51001-BU', '6951000000001', 59, 20, 0, 0, '2026-05-01 09:00:00'),
  (51002, 51001, 'RD', '红色', 'QV51001-RD', '6951000000002', 59, 20, 0, 0, '2026-05-01 09:00:00'),
  (51003, 51001, 'WH', '白色', 'QV51001-WH', '6951000000003', 59, 20, 0, 0, '2026-05-01 09:00:00'),
  (51004, 51001, 'BK', '黑色', 'QV51001-BK', '6951000000004', 59, 20, 0, 0, '2026-05-01 09:00:00'),
  (51005, 51001, 'GY', '灰色', 'QV51001-GY', '6951000000005', 59, 20, 0, 0, '2026-05-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (51001, 51001, '6951000000001', '1.0000', 0),
  (51002, 51002, '6951000000002', '1.0000', 0),
  (51003, 51003, '6951000000003', '1.0000', 0),
  (51004, 51004, '6951000000004', '1.0000', 0),
  (51005, 51005, '6951000000005', '1.0000', 0);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`) VALUES
  (51001, 51001, 51001, 20, 20, 51001),
  (51002, 51001, 51002, 8, 20, 51001),
  (51003, 51001, 51003, 12, 20, -51001),
  (51004, 51001, 51004, 2, 20, 51002),
  (51005, 51001, 51005, 10, 20, 0);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`, `ProductionDate`, `Shelflife`) VALUES
  (51001, 51001, 51001, 51001, 100, 12, '2026-03-01', '2027-03-01'),
  (51002, 51002, 51001, 51001, 200, 0, NULL, NULL),
  (51003, -51001, 51001, 51001, 300, 8, NULL, NULL),
  (51004, 51001, 51002, 51001, 100, 3, '2026-04-01', '2027-04-01'),
  (51005, 51002, 51002, 51001, 200, 5, '2026-05-01', '2027-05-01'),
  (51006, -51001, 51003, 51001, 100, 12, NULL, NULL),
  (51007, 51002, 51004, 51001, 100, 2, '2026-04-01', NULL),
  (51008, 51004, 51005, 51001, 200, 4, NULL, NULL),
  (51009, -51001, 51005, 51001, 300, 6, NULL, NULL);
INSERT INTO `g_stock_operpositionslog` (`SpecID`, `OperatorID`, `OperateDetail`, `WarehouseID`, `OperateTime`) VALUES
  (51001, 1, '添加货位[HW-A-01],设置为默认货位，单品的保质期为：[2027-03-01]，单品的生产日期为：[2026-03-01]', 51001, '2026-03-02 10:00:00');

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('stock_bStartLimitDateManagement', '1', '启动有效期管理');
