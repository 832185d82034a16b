-- Transfer order editor (货品调拨开单): the out warehouse 24551 (调拨开单演示出仓) and the
-- in warehouse 24552 (调拨开单演示入仓); the outer warehouses 24553 and 24554 (type 2) and
-- 24555 (type 1), blocked so the other windows' warehouse lists stay as they were. Goods
-- 24551 (调拨开单演示衬衫: SKUs 24551 蓝色S, 24552 蓝色M, 24553 蓝色L, 24554 白色S), goods
-- 24552 (调拨开单演示袜子, SKU 24555, may go negative) and the pack 24553 (调拨开单演示套装,
-- its own SKU 24556: one 24551 and two 24552), blocked like the other stock demos' goods.
-- Out warehouse: 24551 20 pieces (2 to send, 1 ordered, alarm 4), 24552 6 (1 to send,
-- alarm 10), 24554 3, 24555 1; no row of 24553. In warehouse: 24551 1 piece with 4 to
-- send and 2 ordered (alarm 5), 24552 none with 3 to send, 24553 none with 3 to send, 24554
-- 10. Orders: 24551 awaiting approval (2 蓝色S with the remark 旧单, one pack, one 蓝色L
-- without a stock row in the out warehouse), 24552 awaiting its stock-out. Counting
-- sheets 24551 (3 蓝色S, remark A) and 24552 (4 蓝色S, 2 蓝色M with the remark B).
--
-- Ids owned here:
--   g_cfg_warehouselist: 24551-24555
--   g_goods_goodslist: 24551-24553
--   g_goods_goodsspec: 24551-24556
--   g_goods_barcode: 24551-24556
--   g_goods_fitdetail: 24551-24552
--   g_stock_spec: 24551-24561
--   g_stock_transfer: 24551-24552
--   g_stock_transferdetail: 24551-24554
--   g_stock_transferlog: 24551-24552
--   g_stock_checkspec: 24551-24552
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (24551, '调拨开单演示出仓', 0, 0, 0),
  (24552, '调拨开单演示入仓', 0, 0, 0),
  (24553, '调拨开单委外甲仓', 2, 0, 1),
  (24554, '调拨开单委外乙仓', 2, 0, 1),
  (24555, '调拨开单委外丙仓', 1, 0, 1);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `bNegativeStock`, `NewTime`) VALUES
  (24551, 1, 'QV24551', '调拨开单演示衬衫', 79, 30, 1, 0, 1, 0, 0, '2026-12-12 09:00:00'),
  (24552, 1, 'QV24552', '调拨开单演示袜子', 9, 2, 0, 0, 1, 0, 1, '2026-12-12 09:00:00'),
  (24553, 1, 'QV24553', '调拨开单演示套装', 129, 50, 0, 1, 1, 0, 0, '2026-12-12 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (24551, 24551, 'BS', '蓝色S', 'QV24551-BS', '6945500000001', 79, 30, 0, 0, '2026-12-12 09:00:00'),
  (24552, 24551, 'BM', '蓝色M', 'QV24551-BM', '6945500000002', 79, 30, 0, 0, '2026-12-12 09:00:00'),
  (24553, 24551, 'BL', '蓝色L', 'QV24551-BL', '6945500000003', 79, 30, 0, 0, '2026-12-12 09:00:00'),
  (24554, 24551, 'WS', '白色S', 'QV24551-WS', '6945500000004', 79, 30, 0, 0, '2026-12-12 09:00:00'),
  (24555, 24552, '', '均码', 'QV24552', '6945500000005', 9, 2, 0, 0, '2026-12-12 09:00:00'),
  (24556, 24553, '', '套装', 'QV24553', '6945500000006', 129, 50, 0, 0, '2026-12-12 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (24551, 24551, '6945500000001', '1.0000', 0),
  (24552, 24552, '6945500000002', '1.0000', 0),
  (24553, 24553, '6945500000003', '1.0000', 0),
  (24554, 24554, '6945500000004', '1.0000', 0),
  (24555, 24555, '6945500000005', '1.0000', 0),
  (24556, 24556, '6945500000006', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (24551, 24553, 24551, 1, 30),
  (24552, 24553, 24552, 2, 10);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`) VALUES
  (24551, 24551, 24551, 20, 2, 1, 4, 30),
  (24552, 24551, 24552, 6, 1, 0, 10, 30),
  (24553, 24551, 24554, 3, 0, 0, 0, 30),
  (24554, 24551, 24555, 1, 0, 0, 0, 2),
  (24555, 24551, 24556, 0, 0, 0, 0, 0),
  (24556, 24552, 24551, 1, 4, 2, 5, 30),
  (24557, 24552, 24552, 0, 3, 0, 0, 30),
  (24558, 24552, 24553, 0, 3, 0, 0, 30),
  (24559, 24552, 24554, 10, 0, 0, 0, 30),
  (24560, 24553, 24551, 5, 0, 0, 0, 30),
  (24561, 24554, 24551, 0, 0, 0, 0, 30);

INSERT INTO `g_stock_transfer` (`TransferID`, `TransferNO`, `Status`, `OutWarehouseID`, `InWarehouseID`, `OperatorID`, `CreateTime`, `TheCause`, `bOuterOrder`, `OuterOrderNO`, `Remark`) VALUES
  (24551, 'DB2026121224551', 0, 24551, 24552, 1, '2026-06-12 09:10:00', '开单演示补货', 0, '', ''),
  (24552, 'DB2026121224552', 1, 24551, 24552, 1, '2026-06-12 09:20:00', '开单演示已审', 0, '', '');
INSERT INTO `g_stock_transferdetail` (`RecID`, `TransferID`, `SpecID`, `bFit`, `GoodsID`, `GoodsCount`, `TransferoutCount`, `TransferinCount`, `Remark`) VALUES
  (24551, 24551, 24551, 0, 0, 2, 0, 0, '旧单'),
  (24552, 24551, 24556, 1, 24553, 1, 0, 0, ''),
  (24553, 24551, 24553, 0, 0, 1, 0, 0, ''),
  (24554, 24552, 24552, 0, 0, 1, 0, 0, '');
INSERT INTO `g_stock_transferlog` (`RecID`, `TransferID`, `Content`, `OperatorID`, `CreateTime`) VALUES
  (24551, 24551, '调拨开单', 1, '2026-06-12 09:10:00'),
  (24552, 24552, '调拨开单', 1, '2026-06-12 09:20:00');

INSERT INTO `g_stock_checkspec` (`StockCheckID`, `StockCheckNO`, `StockCheckType`, `OperatorID`, `WarehouseID`, `Remark`, `CreateTime`, `bUsed`, `MergeID`, `bHavePositions`, `bDel`) VALUES
  (24551, 'JS2026061224551', 0, 1, 24551, '调拨计数演示一', '2026-06-12 08:00:00', 0, 0, 0, 0),
  (24552, 'JS2026061224552', 0, 1, 24551, '调拨计数演示二', '2026-06-12 08:10:00', 0, 0, 0, 0);
INSERT INTO `g_stock_checkspec_detail` (`StockCheckID`, `SpecID`, `GoodsID`, `bFit`, `GoodsCount`, `PositionsID`, `Remark`) VALUES
  (24551, 24551, 24551, 0, 3, 0, 'A'),
  (24552, 24551, 24551, 0, 4, 0, ''),
  (24552, 24552, 24551, 0, 2, 0, 'B');

-- New transfer orders take their numbers from this plan.
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`)
  SELECT 'TransferNO', 'g_stock_transfer', 'DB' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_FieldName` = 'TransferNO' AND `_TableName` = 'g_stock_transfer');
