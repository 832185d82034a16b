-- Transfer stock-out and stock-in by scanning: the source warehouse 24701 (调拨演示发货仓,
-- position DB47-01) and the target warehouse 24702 (调拨演示收货仓, position DB47-02);
-- goods 24701 (SKUs 24701 白色M, 24702 白色L, 24703 黑色M, 24704 灰色M) and the pack
-- 24702 (调拨演示礼盒, its own SKU 24705: two 24701 and one 24702), blocked like the
-- other stock demos (the windows' tests unblock them while they run). In the source:
-- 30, 10, 5 and 8 pieces, SKU 24704 at the cost price -3. In the target: SKU 24701 (1
-- piece, 11 in transit), 24702 (6 in transit) and 24704 (3 in transit); no row of SKU
-- 24703. Orders awaiting their stock-out (status 1): 24701 (3 of 24701 with the remark
-- 旧, 2 of 24702), 24702 (3 packs), 24703 (2 of 24701 and 1 pack: SKU 24701 as a line
-- and a member), 24704 (2 of 24703, cause O'Neil补货). Taken out (status 2): 24705 (5 of
-- 24701, stock-out 24701), 24707 (3 packs, stock-out 24703). Partly received (status
-- 8): 24706 (24702: 4 out, 1 in; 24704: 3 out; cause 损坏补发; stock-out 24702, stock-in
-- 24701). 24708 awaits its approval (0) and 24709 is done (3). Received transfers are
-- checked at once (stock_bTransferInAutoCheck 1). The documents are dated back in June, so
-- the document lists show the other demos' documents first.
--
-- Ids owned here:
--   g_cfg_warehouselist: 24701-24702
--   g_cfg_shelflist: 24701-24702
--   g_cfg_positionslist: 24701-24702
--   g_goods_goodslist: 24701-24702
--   g_goods_goodsspec: 24701-24705
--   g_goods_barcode: 24701-24705
--   g_goods_fitdetail: 24701-24702
--   g_stock_spec: 24701-24708
--   g_stock_positions: 24701-24708
--   g_stock_transfer: 24701-24709
--   g_stock_transferdetail: 24701-24713
--   g_stock_transferlog: 24701-24708
--   g_stock_stockout: 24701-24703
--   g_stock_stockoutdetail: 24701-24705
--   g_stock_stockin: 24701
--   g_stock_stockindetail: 24701
--   g_cfg_sys: 24701
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (24701, '调拨演示发货仓', 0, 0, 0),
  (24702, '调拨演示收货仓', 0, 0, 0);
INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (24701, 24701, '调拨发货货架'),
  (24702, 24702, '调拨收货货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (24701, 24701, 'DB47-01', 1),
  (24702, 24702, 'DB47-02', 1);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (24701, 1, 'QV24701', '调拨演示T恤', 59, 20, 1, 0, 1, 0, '2026-12-10 09:00:00'),
  (24702, 1, 'QV24702', '调拨演示礼盒', 139, 55, 0, 1, 1, 0, '2026-12-10 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (24701, 24701, 'WM', '白色M', 'QV24701-WM', '6947000000001', 59, 20, 0, 0, '2026-12-10 09:00:00'),
  (24702, 24701, 'WL', '白色L', 'QV24701-WL', '6947000000002', 59, 15, 0, 0, '2026-12-10 09:00:00'),
  (24703, 24701, 'BM', '黑色M', 'QV24701-BM', '6947000000003', 59, 12, 0, 0, '2026-12-10 09:00:00'),
  (24704, 24701, 'GM', '灰色M', 'QV24701-GM', '6947000000004', 59, 10, 0, 0, '2026-12-10 09:00:00'),
  (24705, 24702, '', '礼盒', 'QV24702', '6947000000005', 139, 55, 0, 0, '2026-12-10 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (24701, 24701, '6947000000001', '1.0000', 0),
  (24702, 24702, '6947000000002', '1.0000', 0),
  (24703, 24703, '6947000000003', '1.0000', 0),
  (24704, 24704, '6947000000004', '1.0000', 0),
  (24705, 24705, '6947000000005', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (24701, 24702, 24701, 2, 20),
  (24702, 24702, 24702, 1, 15);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`, `TransferCount`) VALUES
  (24701, 24701, 24701, 30, 20, 24701, 0),
  (24702, 24701, 24702, 10, 15, 24701, 0),
  (24703, 24701, 24703, 5, 12, 24701, 0),
  (24704, 24701, 24704, 8, -3, 24701, 0),
  (24705, 24702, 24701, 1, 20, 24702, 11),
  (24706, 24702, 24702, 0, 15, 24702, 6),
  (24707, 24702, 24704, 0, 0, 24702, 3),
  (24708, 24702, 24705, 0, 0, 24702, 0);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (24701, 24701, 24701, 24701, 1, 30),
  (24702, 24701, 24702, 24701, 1, 10),
  (24703, 24701, 24703, 24701, 1, 5),
  (24704, 24701, 24704, 24701, 1, 8),
  (24705, 24702, 24701, 24702, 1, 1),
  (24706, 24702, 24702, 24702, 1, 0),
  (24707, 24702, 24704, 24702, 1, 0),
  (24708, 24702, 24705, 24702, 1, 0);

INSERT INTO `g_stock_transfer` (`TransferID`, `TransferNO`, `Status`, `OutWarehouseID`, `InWarehouseID`, `OperatorID`, `CreateTime`, `TheCause`, `bOuterOrder`, `OuterOrderNO`, `Remark`) VALUES
  (24701, 'DB2026121024701', 1, 24701, 24702, 1, '2026-12-10 09:10:00', '门店补货', 0, '', '调拨演示一'),
  (24702, 'DB2026121024702', 1, 24701, 24702, 1, '2026-12-10 09:20:00', '礼盒补货', 0, '', ''),
  (24703, 'DB2026121024703', 1, 24701, 24702, 2, '2026-12-10 09:30:00', '混合补货', 0, '', ''),
  (24704, 'DB2026121024704', 1, 24701, 24702, 1, '2026-12-10 09:40:00', 'O''Neil补货', 0, '', ''),
  (24705, 'DB2026121024705', 2, 24701, 24702, 1, '2026-12-10 10:00:00', '门店补货', 0, '', ''),
  (24706, 'DB2026121024706', 8, 24701, 24702, 1, '2026-12-10 10:10:00', '损坏补发', 0, '', ''),
  (24707, 'DB2026121024707', 2, 24701, 24702, 1, '2026-12-10 10:20:00', '礼盒补货', 0, '', ''),
  (24708, 'DB2026121024708', 0, 24701, 24702, 1, '2026-12-10 10:30:00', '待审补货', 0, '', ''),
  (24709, 'DB2026121024709', 3, 24701, 24702, 1, '2026-12-10 10:40:00', '门店补货', 0, '', '');
INSERT INTO `g_stock_transferdetail` (`RecID`, `TransferID`, `SpecID`, `bFit`, `GoodsID`, `GoodsCount`, `TransferoutCount`, `TransferinCount`, `Remark`) VALUES
  (24701, 24701, 24701, 0, 24701, 3, 0, 0, '旧'),
  (24702, 24701, 24702, 0, 24701, 2, 0, 0, ''),
  (24703, 24702, 24705, 1, 24702, 3, 0, 0, ''),
  (24704, 24703, 24701, 0, 24701, 2, 0, 0, ''),
  (24705, 24703, 24705, 1, 24702, 1, 0, 0, ''),
  (24706, 24704, 24703, 0, 24701, 2, 0, 0, ''),
  (24707, 24705, 24701, 0, 24701, 5, 5, 0, ''),
  (24708, 24706, 24702, 0, 24701, 4, 4, 1, ''),
  (24709, 24706, 24704, 0, 24701, 3, 3, 0, ''),
  (24710, 24707, 24705, 1, 24702, 3, 3, 0, ''),
  (24711, 24708, 24701, 0, 24701, 1, 0, 0, ''),
  (24712, 24709, 24702, 0, 24701, 1, 1, 1, ''),
  (24713, 24706, 24701, 0, 24701, 1, 0, 0, '未调出');
INSERT INTO `g_stock_transferlog` (`RecID`, `TransferID`, `Content`, `OperatorID`, `CreateTime`) VALUES
  (24701, 24701, '调拨开单', 1, '2026-12-10 09:10:00'),
  (24702, 24705, '调拨出库', 1, '2026-12-10 10:05:00'),
  (24703, 24706, '调拨出库', 1, '2026-12-10 10:15:00'),
  (24704, 24706, '调拨入库', 1, '2026-12-10 10:18:00'),
  (24705, 24707, '调拨出库', 1, '2026-12-10 10:25:00'),
  (24706, 24709, '调拨出库', 1, '2026-12-10 10:45:00'),
  (24707, 24709, '调拨入库', 1, '2026-12-10 10:50:00'),
  (24708, 24708, '调拨开单', 1, '2026-12-10 10:30:00');

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `CHKOperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `BillID`, `OuterOrderNO`, `CreateTime`, `CHKTime`) VALUES
  (24701, 'CK2026121024701', 24701, 1, 1, '调拨单号：DB2026121024705', 1, '库存调拨', 2, 24705, '', '2026-06-10 10:05:00', '2026-06-10 10:05:00'),
  (24702, 'CK2026121024702', 24701, 1, 1, '调拨单号：DB2026121024706', 1, '库存调拨', 2, 24706, '', '2026-06-10 10:15:00', '2026-06-10 10:15:00'),
  (24703, 'CK2026121024703', 24701, 1, 1, '调拨单号：DB2026121024707', 1, '库存调拨', 2, 24707, '', '2026-06-10 10:25:00', '2026-06-10 10:25:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (24701, 24701, 24701, 5, 0, '', 24701),
  (24702, 24702, 24702, 4, 0, '', 24701),
  (24703, 24702, 24704, 3, 0, '', 24701),
  (24704, 24703, 24701, 6, 0, '', 24701),
  (24705, 24703, 24702, 3, 0, '', 24701);
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Remark`, `Status`, `TheCause`, `OperationType`, `TargetID`, `OtherCost`, `CreateTime`, `ChkTime`) VALUES
  (24701, 'RK2026121024701', 24702, 1, 1, '调拨单号：DB2026121024706', 1, '库存调拨', 2, 24706, 0, '2026-06-10 10:18:00', '2026-06-10 10:18:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (24701, 24701, 24702, 1, 15, '', 24702);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`) VALUES
  (24701, 'stock_bTransferInAutoCheck', '1');
