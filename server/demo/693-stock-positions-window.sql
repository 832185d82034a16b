-- Positions window: two warehouses with their shelves and positions. 52001 货位管理演示仓
-- has shelves 52-A区 (52-A-01, 52-A-02, 52-A-03) and 52-B区 (52-B-01, 52-B-02) and a
-- position left on the unknown shelf -52001 (52-X-01); 52002 货位管理二号仓 has 52-C区
-- (52-C-01). Goods 52001 货位管理演示水杯 (not blocked, so the positions lists show it)
-- with SKUs 52001 大号 (5 on 52-A-01 default, 3 on 52-A-02, 2 on 52-B-01; 52-A-01
-- expires 2027-01-10), 52002 中号 (4 waiting on the temporary position only), 52003
-- 小号 (6 on 52-A-02 default, 7 waiting) and 52004 迷你 (9 on 52-C-01 in 52002).
-- 52-A-03 and 52-B-02 hold nothing (positions without stock). 大号 has a second barcode
-- (52005) and two SN codes with log lines in g_goods_snlog.
--
-- Ids owned here:
--   g_cfg_warehouselist: 52001-52002
--   g_cfg_shelflist: 52001-52003, -52001
--   g_cfg_positionslist: 52001-52007
--   g_goods_goodslist: 52001
--   g_goods_goodsspec: 52001-52004
--   g_goods_barcode: 52001-52005
--   g_stock_spec: 52001-52004
--   g_stock_positions: 52001-52008
--   g_goods_sncode: 52001-52002
-- The goods is blocked like the other goods demos, away from the goods lists' cases;
-- the positions window's cases unblock it while they run.
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (52001, '货位管理演示仓', 0, 0, 0),
  (52002, '货位管理二号仓', 0, 0, 0);
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (52001, 52001, '52-A区'),
  (52002, 52001, '52-B区'),
  (52003, 52002, '52-C区'),
  (-52001, 52001, '未知货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (52001, 52001, '52-A-01', 1),
  (52002, 52001, '52-A-02', 2),
  (52003, 52001, '52-A-03', 3),
  (52004, 52002, '52-B-01', 1),
  (52005, 52002, '52-B-02', 2),
  (52006, 52003, '52-C-01', 1),
  (52007, -52001, '52-X-01', 1);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (52001, 1, 0, 'QV52001', '货位管理演示水杯', '演示水杯', 39, 15, 1, 0, 1, 0, '2026-05-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (52001, 52001, 'L', '大号', 'QV52001-L', '6952000000001', 39, 15, 0, 0, '2026-05-01 09:00:00'),
  (52002, 52001, 'M', '中号', 'QV52001-M', '6952000000002', 39, 15, 0, 0, '2026-05-01 09:00:00'),
  (52003, 52001, 'S', '小号', 'QV52001-S', '6952000000003', 39, 15, 0, 0, '2026-05-01 09:00:00'),
  (52004, 52001, 'XS', '迷你', 'QV52001-XS', '6952000000004', 39, 15, 0, 0, '2026-05-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (52001, 52001, '6952000000001', '1.0000', 0),
  (52002, 52002, '6952000000002', '1.0000', 0),
  (52003, 52003, '6952000000003', '1.0000', 0),
  (52004, 52004, '6952000000004', '1.0000', 0),
  (52005, 52001, '6952000000011', '1.0000', 0);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`) VALUES
  (52001, 52001, 52001, 10, 15, 52001),
  (52002, 52001, 52002, 4, 15, -52001),
  (52003, 52001, 52003, 13, 15, 52002),
  (52004, 52002, 52004, 9, 15, 52006);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`, `ProductionDate`, `Shelflife`) VALUES
  (52001, 52001, 52001, 52001, 100, 5, '2026-01-10', '2027-01-10'),
  (52002, 52002, 52001, 52001, 200, 3, NULL, NULL),
  (52003, 52004, 52001, 52001, 300, 2, NULL, NULL),
  (52004, -52001, 52002, 52001, 100, 4, NULL, NULL),
  (52005, 52002, 52003, 52001, 100, 6, NULL, NULL),
  (52006, -52001, 52003, 52001, 200, 7, NULL, NULL),
  (52007, 52006, 52004, 52002, 100, 9, NULL, NULL),
  (52008, 52007, 52003, 52001, 300, 0, NULL, NULL);
INSERT INTO `g_stock_operpositionslog` (`SpecID`, `OperatorID`, `OperateDetail`, `WarehouseID`, `OperateTime`) VALUES
  (52001, 1, '添加货位[52-A-01],设置为默认货位', 52001, '2026-05-02 10:00:00');
INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`, `StockinBatchNO`, `StockinTime`) VALUES
  (52001, 52001, 'QV52001-L-0001', 1, 'QV52001-L-B1', '2026-05-02 09:30:00'),
  (52002, 52001, 'QV52001-L-0002', 1, 'QV52001-L-B1', '2026-05-02 09:30:00');
INSERT INTO `g_goods_snlog` (`OperatorID`, `SNID`, `CreateTime`, `LogDetail`, `SNcode`) VALUES
  (1, 52001, '2026-05-02 09:30:00', '生成SN码', 'QV52001-L-0001'),
  (1, 52001, '2026-05-02 10:00:00', '入库上架到货位[52-A-01]', 'QV52001-L-0001'),
  (1, 52002, '2026-05-02 09:30:00', '生成SN码', 'QV52001-L-0002');
