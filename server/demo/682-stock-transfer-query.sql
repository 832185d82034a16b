-- Transfer approval, query, detail and discrepancy statistics: the source warehouse
-- 24851 (调拨查询发货仓, position DB48-01) and the target 24852 (调拨查询收货仓, DB48-02);
-- goods 24851 调拨查询卫衣 (class 上衣, brand 山禾; SKUs 24851 灰色L and 24852 黑色L),
-- 24852 调拨查询袜子 (class 服装, brand 极电; SKU 24853 白色) and the pack 24853
-- 调拨查询套装 (its own SKU 24854: one 24851 and two 24853), blocked like the other stock
-- demos. Orders in every status: 24851 and 24853 (no lines) await their approval, 24852
-- too as an outsourced one; 24854 awaits its stock-out; 24855 was refused by the outer
-- warehouse (5); 24856 was taken out (2, stock-out 24851); 24857 is partly received (8:
-- 2 of 5 灰色L and no pack yet, stock-out 24852, stock-in 24851), so 24856 and 24857 both
-- carry 灰色L towards the target (9 in transit); 24858 and 24859 are done with counts
-- that did not match (24858: 灰色L 10/10/8, 袜子 10/10/10, 黑色L 10/8/8, received in
-- June; 24859: 灰色L 6/6/5 received by two stock-ins in May; the documents are dated back
-- so that the document lists show the other demos' documents first); 24861 cancelled,
-- 24862 submitting (4), 24863 accepted (6) and 24864 posted (7) by the outer warehouse.
--
-- Ids owned here:
--   g_cfg_warehouselist: 24851-24852
--   g_cfg_shelflist: 24851-24852
--   g_cfg_positionslist: 24851-24852
--   g_goods_goodslist: 24851-24853
--   g_goods_goodsspec: 24851-24854
--   g_goods_barcode: 24851-24854
--   g_goods_fitdetail: 24851-24852
--   g_stock_spec: 24851-24856
--   g_stock_positions: 24851-24856
--   g_stock_transfer: 24851-24864
--   g_stock_transferdetail: 24851-24866
--   g_stock_transferlog: 24851-24862
--   g_stock_stockout: 24851-24854
--   g_stock_stockoutdetail: 24851-24857
--   g_stock_stockin: 24851-24854
--   g_stock_stockindetail: 24851-24856
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (24851, '调拨查询发货仓', 0, 0, 0),
  (24852, '调拨查询收货仓', 0, 0, 0);
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (24851, 24851, '调拨查询发货架'),
  (24852, 24852, '调拨查询收货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (24851, 24851, 'DB48-01', 1),
  (24852, 24852, 'DB48-02', 1);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (24851, 5, 2, 'QV24851', '调拨查询卫衣', 129, 45, 1, 0, 1, 0, '2026-05-01 09:00:00'),
  (24852, 1, 3, 'QV24852', '调拨查询袜子', 19, 5, 0, 0, 1, 0, '2026-05-01 09:00:00'),
  (24853, 1, 0, 'QV24853', '调拨查询套装', 159, 55, 0, 1, 1, 0, '2026-05-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (24851, 24851, 'GL', '灰色L', 'QV24851-GL', '6948500000001', 129, 45, 0, 0, '2026-05-01 09:00:00'),
  (24852, 24851, 'BL', '黑色L', 'QV24851-BL', '6948500000002', 129, 45, 0, 0, '2026-05-01 09:00:00'),
  (24853, 24852, 'W', '白色', 'QV24852-W', '6948500000003', 19, 5, 0, 0, '2026-05-01 09:00:00'),
  (24854, 24853, '', '套装', 'QV24853', '6948500000004', 159, 55, 0, 0, '2026-05-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (24851, 24851, '6948500000001', '1.0000', 0),
  (24852, 24852, '6948500000002', '1.0000', 0),
  (24853, 24853, '6948500000003', '1.0000', 0),
  (24854, 24854, '6948500000004', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (24851, 24853, 24851, 1, 45),
  (24852, 24853, 24853, 2, 5);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`, `TransferCount`) VALUES
  (24851, 24851, 24851, 50, 45, 24851, 0),
  (24852, 24851, 24852, 20, 45, 24851, 0),
  (24853, 24851, 24853, 40, 5, 24851, 0),
  (24854, 24852, 24851, 20, 45, 24852, 9),
  (24855, 24852, 24852, 10, 45, 24852, 0),
  (24856, 24852, 24853, 12, 5, 24852, 4);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (24851, 24851, 24851, 24851, 1, 50),
  (24852, 24851, 24852, 24851, 1, 20),
  (24853, 24851, 24853, 24851, 1, 40),
  (24854, 24852, 24851, 24852, 1, 20),
  (24855, 24852, 24852, 24852, 1, 10),
  (24856, 24852, 24853, 24852, 1, 12);

INSERT INTO `g_stock_transfer` (`TransferID`, `TransferNO`, `Status`, `OutWarehouseID`, `InWarehouseID`, `OperatorID`, `CreateTime`, `TheCause`, `bOuterOrder`, `OuterOrderNO`, `Remark`) VALUES
  (24851, 'DB2026121824851', 0, 24851, 24852, 1, '2026-12-18 09:00:00', '门店 补货', 0, '', '待审一'),
  (24852, 'DB2026121824852', 0, 24851, 24852, 1, '2026-12-18 09:10:00', '委外补货', 1, '', '委外待审'),
  (24853, 'DB2026121824853', 0, 24851, 24852, 2, '2026-12-18 09:20:00', '空单', 0, '', ''),
  (24854, 'DB2026121724854', 1, 24851, 24852, 1, '2026-12-17 09:00:00', 'D''Arcy补货', 0, '', ''),
  (24855, 'DB2026121724855', 5, 24851, 24852, 1, '2026-12-17 10:00:00', '委外补货', 1, 'WT2026121700001', '接单失败'),
  (24856, 'DB2026121624856', 2, 24851, 24852, 1, '2026-12-16 09:00:00', '门店补货', 0, '', ''),
  (24857, 'DB2026121524857', 8, 24851, 24852, 1, '2026-12-15 09:00:00', '损坏补发', 0, '', ''),
  (24858, 'DB2026060424858', 3, 24851, 24852, 1, '2026-06-04 09:00:00', '门店补货', 0, '', ''),
  (24859, 'DB2026050824859', 3, 24851, 24852, 2, '2026-05-08 09:00:00', '换季调拨', 0, '', ''),
  (24861, 'DB2026051024861', -1, 24851, 24852, 1, '2026-05-10 09:00:00', '取消的调拨', 0, '', ''),
  (24862, 'DB2026121424862', 4, 24851, 24852, 1, '2026-12-14 09:00:00', '委外补货', 1, 'WT2026121400001', ''),
  (24863, 'DB2026121324863', 6, 24851, 24852, 1, '2026-12-13 09:00:00', '委外补货', 1, 'WT2026121300001', ''),
  (24864, 'DB2026121224864', 7, 24851, 24852, 1, '2026-12-12 09:00:00', '委外补货', 1, 'WT2026121200001', '');
INSERT INTO `g_stock_transferdetail` (`RecID`, `TransferID`, `SpecID`, `bFit`, `GoodsID`, `GoodsCount`, `TransferoutCount`, `TransferinCount`, `Remark`) VALUES
  (24851, 24851, 24851, 0, 24851, 3, 0, 0, ''),
  (24852, 24852, 24852, 0, 24851, 2, 0, 0, ''),
  (24853, 24854, 24853, 0, 24852, 5, 0, 0, ''),
  (24854, 24855, 24851, 0, 24851, 1, 0, 0, ''),
  (24855, 24856, 24851, 0, 24851, 4, 4, 0, ''),
  (24856, 24857, 24851, 0, 24851, 5, 5, 2, ''),
  (24857, 24857, 24854, 1, 24853, 2, 2, 0, ''),
  (24858, 24858, 24851, 0, 24851, 10, 10, 8, '少收2件'),
  (24859, 24858, 24853, 0, 24852, 10, 10, 10, ''),
  (24860, 24858, 24852, 0, 24851, 10, 8, 8, '少发2件'),
  (24861, 24859, 24851, 0, 24851, 6, 6, 5, ''),
  (24862, 24861, 24852, 0, 24851, 1, 0, 0, ''),
  (24863, 24862, 24852, 0, 24851, 1, 0, 0, ''),
  (24864, 24863, 24853, 0, 24852, 3, 0, 0, ''),
  (24865, 24864, 24853, 0, 24852, 2, 2, 2, ''),
  (24866, 24851, 24853, 0, 24852, 6, 0, 0, '');
INSERT INTO `g_stock_transferlog` (`RecID`, `TransferID`, `Content`, `OperatorID`, `CreateTime`) VALUES
  (24851, 24851, '调拨开单', 1, '2026-12-18 09:00:00'),
  (24852, 24855, '调拨开单', 1, '2026-12-17 10:00:00'),
  (24853, 24855, '委外仓库返回错误：库存不足', 1, '2026-12-17 10:05:00'),
  (24854, 24856, '调拨出库', 1, '2026-12-16 10:00:00'),
  (24855, 24857, '调拨出库', 1, '2026-12-15 10:00:00'),
  (24856, 24857, '调拨入库', 1, '2026-12-15 15:00:00'),
  (24857, 24858, '调拨出库', 1, '2026-06-04 10:00:00'),
  (24858, 24858, '调拨入库', 1, '2026-06-05 10:00:00'),
  (24859, 24859, '调拨出库', 2, '2026-05-09 10:00:00'),
  (24860, 24859, '调拨入库', 2, '2026-05-10 10:00:00'),
  (24861, 24859, '调拨入库', 2, '2026-05-20 10:00:00'),
  (24862, 24861, '取消调拨单', 1, '2026-05-10 11:00:00');

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `CHKOperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `OuterOrderNO`, `CreateTime`, `CHKTime`) VALUES
  (24851, 'CK2026121624851', 24851, 1, 1, '调拨单号：DB2026121624856', 1, '库存调拨', 2, 24856, '', '2026-06-16 10:00:00', '2026-06-16 10:00:00'),
  (24852, 'CK2026121524852', 24851, 1, 1, '调拨单号：DB2026121524857', 1, '库存调拨', 2, 24857, '', '2026-06-15 10:00:00', '2026-06-15 10:00:00'),
  (24853, 'CK2026060424853', 24851, 1, 1, '调拨单号：DB2026060424858', 1, '库存调拨', 2, 24858, '', '2026-06-04 10:00:00', '2026-06-04 10:00:00'),
  (24854, 'CK2026050924854', 24851, 2, 2, '调拨单号：DB2026050824859', 1, '库存调拨', 2, 24859, '', '2026-05-09 10:00:00', '2026-05-09 10:00:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (24851, 24851, 24851, 4, 0, '', 24851),
  (24852, 24852, 24851, 7, 0, '', 24851),
  (24853, 24852, 24853, 4, 0, '', 24851),
  (24854, 24853, 24851, 10, 0, '', 24851),
  (24855, 24853, 24853, 10, 0, '', 24851),
  (24856, 24853, 24852, 8, 0, '', 24851),
  (24857, 24854, 24851, 6, 0, '', 24851);
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `TargetID`, `OtherCost`, `CreateTime`, `ChkTime`) VALUES
  (24851, 'RK2026121524851', 24852, 1, 1, '调拨单号：DB2026121524857', 1, '库存调拨', 2, 24857, 0, '2026-06-15 15:00:00', '2026-06-15 15:00:00'),
  (24852, 'RK2026060524852', 24852, 1, 1, '调拨单号：DB2026060424858', 1, '库存调拨', 2, 24858, 0, '2026-06-05 10:00:00', '2026-06-05 10:00:00'),
  (24853, 'RK2026051024853', 24852, 2, 2, '调拨单号：DB2026050824859', 1, '库存调拨', 2, 24859, 0, '2026-05-10 10:00:00', '2026-05-10 10:00:00'),
  (24854, 'RK2026052024854', 24852, 2, 2, '调拨单号：DB2026050824859', 1, '库存调拨', 2, 24859, 0, '2026-05-20 10:00:00', '2026-05-20 10:00:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (24851, 24851, 24851, 2, 45, '', 24852),
  (24852, 24852, 24851, 8, 45, '', 24852),
  (24853, 24852, 24853, 10, 5, '', 24852),
  (24854, 24852, 24852, 8, 45, '', 24852),
  (24855, 24853, 24851, 3, 45, '', 24852),
  (24856, 24854, 24851, 2, 45, '', 24852);

-- Outsourced transfers take their outer numbers from this plan.
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`)
  SELECT 'OuterOrderNO', 'g_stock_transfer', 'WT' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_FieldName` = 'OuterOrderNO' AND `_TableName` = 'g_stock_transfer');
