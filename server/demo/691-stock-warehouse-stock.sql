-- Per-warehouse stock and the stock ledger: the warehouse 分仓演示仓 (48001) with empty
-- and non-empty stock rows of the goods QV48001 分仓演示衬衫 (class 分仓演示类, brand
-- 分仓演示牌, two providers on QV48001-01), QV48002 分仓演示100%棉T恤 and QV48003
-- 分仓演示O'Neil帽 (sub-class 分仓演示子类), the blocked SKU QV48004-01 and the pack QV48005;
-- the second warehouse 分仓演示二仓 (48002) holding two of the SKUs at other cost prices;
-- open purchase orders of both providers (states 1 and 3) and a finished one; stock change
-- log rows over October and November 2026. The goods are blocked like the other stock
-- demos' (the tests unblock QV48001-QV48003 while they run).
--
-- Ids owned here:
--   g_cfg_warehouselist: 48001-48002
--   g_goods_goodsclass: 48001-48002
--   g_goods_goodsbrand: 48001
--   g_cfg_providerlist: 48001-48002
--   g_goods_provider: 48001-48003
--   g_goods_goodslist: 48001-48005
--   g_goods_goodsspec: 48001-48007
--   g_cfg_shelflist: 48001
--   g_cfg_positionslist: 48001-48002
--   g_stock_positions: 48001-48003
--   g_stock_spec: 48001-48010
--   g_purchase_order: 48001-48003
--   g_purchase_orderdetail: 48001-48003
--   g_stock_chglog: 48001-48009
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (48001, '分仓演示仓', 0, 0, 0),
  (48002, '分仓演示二仓', 0, 0, 0);
INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`) VALUES
  (48001, 0, '分仓演示类', 0),
  (48002, 48001, '分仓演示子类', 0);
INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`) VALUES
  (48001, 0, '分仓演示牌', 0);
INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `bBlockUp`, `OrderPos`) VALUES
  (48001, 'GYS48001', '分仓演示供货商', 0, 0),
  (48002, 'GYS48002', '分仓演示二供', 0, 0);
INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `Remark`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (48001, 48001, 48001, 'QV48001', '分仓演示衬衫', '衬衫', '春季款', 129, 30, 1, 0, 1, '2026-06-01 09:00:00'),
  (48002, 48001, 0, 'QV48002', '分仓演示100%棉T恤', 'T恤', '', 59, 12, 0, 0, 1, '2026-06-01 09:00:00'),
  (48003, 48002, 48001, 'QV48003', '分仓演示O''Neil帽', '帽子', '', 39, 10, 1, 0, 1, '2026-06-01 09:00:00'),
  (48004, 48001, 0, 'QV48004', '分仓演示停用', '停用', '', 19, 9, 0, 0, 1, '2026-06-01 09:00:00'),
  (48005, 48001, 0, 'QV48005', '分仓演示组合', '组合', '', 99, 40, 0, 1, 1, '2026-06-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `SpecWeight`, `SpecRemark`, `bBlockUp`, `CreateTime`) VALUES
  (48001, 48001, 'C01', '蓝色 L', 'QV48001-01', '6948000000001', 129, 30, 0.2, '', 0, '2026-06-01 09:00:00'),
  (48002, 48001, 'C02', '蓝色 M', 'QV48001-02', '6948000000002', 129, 30, 0.2, '', 0, '2026-06-01 09:00:00'),
  (48003, 48002, 'C01', '均码', 'QV48002-01', '6948000000003', 59, 12, 0.15, '', 0, '2026-06-01 09:00:00'),
  (48004, 48003, 'C01', '黑色', 'QV48003-01', '6948000000004', 39, 10, 0.1, '', 0, '2026-06-01 09:00:00'),
  (48005, 48004, 'C01', '均码', 'QV48004-01', '6948000000005', 19, 9, 0.1, '', 1, '2026-06-01 09:00:00'),
  (48006, 48005, 'C01', '均码', 'QV48005-01', '6948000000006', 99, 40, 0.5, '', 0, '2026-06-01 09:00:00'),
  (48007, 48003, 'C02', '白色', 'QV48003-02', '6948000000007', 39, 10, 0.1, '', 0, '2026-06-01 09:00:00');
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`) VALUES
  (48001, 48001, 48001, 28),
  (48002, 48002, 48001, 29),
  (48003, 48002, 48003, 11);
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (48001, 48001, '分仓演示货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (48001, 48001, 'FC-01', 1),
  (48002, 48001, 'FC-02', 2);
-- 48002 and 48004 hold nothing; 48010 holds nothing but waits for 4 on the way; 48009
-- is synced to an outer warehouse.
INSERT INTO `g_stock_spec` (`RecID`, `SpecID`, `WarehouseID`, `PositionsID`, `Stock`, `SndCount`, `OrderCount`, `OnwayCount`, `UnpayCount`, `TransferCount`, `AlarmCount`, `Capacitycount`, `PriceCost`, `bSyncOuter`) VALUES
  (48001, 48001, 48001, 48001, 20, 2, 1, 5, 0, 0, 5, 50, 30, 0),
  (48002, 48002, 48001, 48002, 0, 0, 0, 0, 0, 3, 3, 0, 30, 0),
  (48003, 48003, 48001, 0, 8, 0, 0, 6, 0, 0, 10, 0, 12.5, 0),
  (48004, 48004, 48001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  (48005, 48005, 48001, 0, 3, 0, 0, 0, 0, 0, 0, 0, 9, 0),
  (48006, 48006, 48001, 0, 1, 0, 0, 0, 0, 0, 0, 0, 40, 0),
  (48007, 48001, 48002, 0, 5, 0, 0, 0, 0, 0, 0, 0, 33, 0),
  (48008, 48003, 48002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 0),
  (48009, 48007, 48001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 1),
  (48010, 48004, 48002, 0, 0, 0, 0, 4, 0, 0, 0, 0, 10, 0);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (48001, 48001, 48001, 48001, 1, 20),
  (48002, 48002, 48002, 48001, 1, 0),
  (48003, 48001, 48004, 48001, 2, 0);
INSERT INTO `g_sta_specallsell` (`SpecID`, `WarehouseID`, `SellCount7`, `SellCount14`, `SellCount30`, `SellCountAll`) VALUES
  (48001, 48001, 2, 5, 12, '30'),
  (48003, 48001, 1, 2, 9, '6');
INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `StockinStatus`, `WarehouseIDList`, `RegDate`, `RcvDate`) VALUES
  (48001, 'CG48001', 48001, 1, 0, '48001', '2026-11-20 10:00:00', '2026-12-30'),
  (48002, 'CG48002', 48002, 3, 1, '48001,48002', '2026-11-22 10:00:00', '2026-12-30'),
  (48003, 'CG48003', 48001, 5, 2, '48001', '2026-10-02 10:00:00', '2026-10-05');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `ProviderID`, `SpecID`, `PurchaseCount`, `StockinCount`, `Price`) VALUES
  (48001, 48001, 48001, 48001, 10, 5, 28),
  (48002, 48002, 48002, 48003, 6, 0, 11),
  (48003, 48003, 48001, 48001, 15, 15, 30);
-- QV48001-01 in 48001: 10 before October; +15 purchase, -3 sale, -4 transfer, +4
-- stocktaking in the period (22 at its end); -2 sale in December (20 now).
-- QV48002-01 in 48001: +10 other stock-in, -2 other stock-out (8).
-- QV48001-01 in 48002: +5 transfer in (5).
INSERT INTO `g_stock_chglog` (`RecID`, `OperatorID`, `SpecID`, `TargetID`, `WarehouseID`, `CreateTime`, `CurCost`, `CurStock`, `InCount`, `InPrice`, `InType`, `OutCount`, `OutPrice`, `OutType`, `Summary`) VALUES
  (48001, 1, 48001, 48003, 48001, '2026-09-20 10:00:00', 30, 10, 10, 30, 1, 0, 0, 0, '采购入库'),
  (48002, 1, 48001, 48003, 48001, '2026-10-05 10:00:00', 30, 25, 15, 30, 1, 0, 0, 0, '采购入库'),
  (48003, 1, 48001, 0, 48001, '2026-10-12 15:00:00', 30, 22, 0, 0, 0, 3, 59, 1, '销售出库'),
  (48004, 1, 48001, 0, 48001, '2026-11-03 09:30:00', 30, 18, 0, 0, 0, 4, 30, 2, '调拨出库'),
  (48005, 1, 48001, 0, 48001, '2026-11-20 17:00:00', 30, 22, 4, 0, 5, 0, 0, 0, '盘点入库'),
  (48006, 1, 48001, 0, 48001, '2026-12-01 11:00:00', 30, 20, 0, 0, 0, 2, 59, 1, '销售出库'),
  (48007, 1, 48003, 0, 48001, '2026-10-08 10:00:00', 12.5, 10, 10, 12.5, 0, 0, 0, 0, '其它入库'),
  (48008, 1, 48003, 0, 48001, '2026-11-15 10:00:00', 12.5, 8, 0, 0, 0, 2, 12.5, 0, '其它出库'),
  (48009, 1, 48001, 0, 48002, '2026-10-10 10:00:00', 33, 5, 5, 33, 2, 0, 0, 0, '调拨入库');
