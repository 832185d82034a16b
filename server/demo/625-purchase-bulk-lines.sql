-- Purchase lines in bulk: provider 25701 (price 10 of SKU 25701 only); goods 25701
-- (SKUs 25701 QVB25701-A and 25702 QVB25701-B), 25702 (SKU 25703, itself blocked),
-- the pack 25703 (SKU 25704) and 25704 (SKU 25705 "QVB25704-Case", for a code typed
-- in another letter case), with barcodes 6925700000001-6925700000005 and stock in
-- warehouses 1 and 2. The goods are blocked (the goods lists' tests count theirs);
-- the import's tests unblock them while they run and may add SKUs 25750-25999.
--
-- Ids owned here:
--   g_cfg_providerlist: 25701-25701
--   g_goods_goodslist: 25701-25999
--   g_goods_goodsspec: 25701-25999
--   g_goods_barcode: 25701-25999
--   g_goods_provider: 25701-25701
--   g_stock_spec: 25701-25704
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (25701, 'P25701', '批量采购演示供货商', '周密', '0571-25700001', '浙江省杭州市西湖区文三路7号', 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `LastPurchasePrice`, `NewTime`) VALUES
  (25701, 1, 'QVB25701', '批量导入毛巾', 20, 9, 1, 0, 1, '40', 0, '2026-12-01 09:00:00'),
  (25702, 1, 'QVB25702', '批量导入停用杯', 30, 12, 0, 0, 1, '', 0, '2026-12-01 09:00:00'),
  (25703, 1, 'QVB25703', '批量导入礼盒', 50, 20, 0, 1, 1, '', 0, '2026-12-01 09:00:00'),
  (25704, 1, 'QVB25704', '批量导入抱枕', 60, 25, 0, 0, 1, '', 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `SpecLastPurchasePrice`, `SpecPicName`, `bBlockUp`, `CreateTime`) VALUES
  (25701, 25701, 'A', '白色', 'QVB25701-A', '6925700000001', 20, 15, 18, 9, 0, '', 0, '2026-12-01 09:00:00'),
  (25702, 25701, 'B', '灰色', 'QVB25701-B', '6925700000002', 20, 15, 18, 9, 0, '', 0, '2026-12-01 09:00:00'),
  (25703, 25702, '', '标准', 'QVB25702', '6925700000003', 30, 22, 26, 12, 0, '', 1, '2026-12-01 09:00:00'),
  (25704, 25703, '', '', 'QVB25703', '6925700000004', 50, 40, 45, 20, 0, '', 0, '2026-12-01 09:00:00'),
  (25705, 25704, '', '标准', 'QVB25704-Case', '6925700000005', 60, 45, 52, 25, 0, '', 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (25701, 25701, '6925700000001', '1.0000', 0),
  (25702, 25702, '6925700000002', '1.0000', 0),
  (25703, 25703, '6925700000003', '1.0000', 0),
  (25704, 25704, '6925700000004', '1.0000', 2),
  (25705, 25705, '6925700000005', '1.0000', 0);
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`) VALUES
  (25701, 25701, 25701, 10, 'ZM-01');
INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `AlarmDays`, `PriceCost`, `PositionsID`) VALUES
  (25701, 1, 25701, 5, 2, 0, 20, 10, 9, 0),
  (25702, 2, 25701, 3, 0, 0, 10, 10, 9, 0),
  (25703, 1, 25702, 1, 1, 0, 8, 4, 9, 0),
  (25704, 1, 25705, 0, 0, 0, 4, 8, 25, 0);
-- Sales for the smart purchase suggestions (采  购 > 智能采购).
INSERT INTO `g_sta_specallsell` (`SpecID`, `WarehouseID`, `SellCount7`, `SellCount14`, `SellCount30`, `SellCountAll`) VALUES
  (25701, 1, 14, 20, 40, '120'),
  (25702, 1, 7, 12, 30, '64'),
  (25705, 1, 3, 5, 12, '20');
