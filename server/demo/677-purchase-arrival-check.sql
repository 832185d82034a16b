-- The arrival check by scanning: provider 25501 (a price of SKU 25504), warehouses
-- 25501 验货演示仓 (own) and 25502 验货委外仓 (outsourced, type 1); goods 25501 (SKUs
-- 25501 红 and 25502 蓝), 25502 (SKU 25503), 25503 (SKU 25504, on no order), 25504
-- (SKU 25505, stays blocked) and the pack 25505 (SKU 25506, barcode 6925500000061).
-- Every SKU has two barcodes, one of SKU 25502 holding a quote. Purchase orders 25501
-- (执行中, three lines, remark with a quote), 25502 (部分到货: SKU 25501 on the way 6 of
-- 10, SKU 25502 fully arrived, SKU 25503 on the way 3 of 4), 25503 (with the blocked
-- SKU 25505), 25504 (without lines) and 25505 (only the outsourced warehouse, never
-- offered); the SKUs' PurchaseCount is the sum of their on-way counts. Counting sheets
-- 25501 (SKU 25501 2, SKU 25504 1) and 25502 (SKU 25502 1). Settings
-- stock_bStockinShowBarcodeInfo and trade_bAOrder_cantmorenum 0 (the tests switch them).
-- The goods are blocked like the other purchase demos (the goods lists' tests count
-- theirs); the desk's tests unblock 25501-25503 and 25505 while they run.
--
-- Ids owned here:
--   g_cfg_providerlist: 25501
--   g_cfg_warehouselist: 25501-25502
--   g_goods_goodslist: 25501-25505
--   g_goods_goodsspec: 25501-25506
--   g_goods_barcode: 25501-25511
--   g_goods_fitdetail: 25501
--   g_goods_provider: 25501
--   g_purchase_order: 25501-25505
--   g_purchase_orderdetail: 25501-25508
--   g_stock_checkspec: 25501-25502
--   g_cfg_sys: 25501-25502
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (25501, 'P25501', '验货演示供货商', '孙验', '0571-25500001', '浙江省杭州市滨江区江南大道5号', 0, 0);
INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (25501, '验货演示仓', 0, 0, 0),
  (25502, '验货委外仓', 1, 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `NewTime`) VALUES
  (25501, 1, 'QV25501', '验货演示水壶', 39, 15, 1, 0, 1, '24', '2026-12-01 09:00:00'),
  (25502, 1, 'QV25502', '验货演示雨衣', 59, 25, 0, 0, 1, '30', '2026-12-01 09:00:00'),
  (25503, 1, 'QV25503', '验货演示拖鞋', 19, 8, 0, 0, 1, '60', '2026-12-01 09:00:00'),
  (25504, 1, 'QV25504', '验货演示停用杯', 9, 3, 0, 0, 1, '100', '2026-12-01 09:00:00'),
  (25505, 1, 'QV25505', '验货演示礼包', 49, 20, 0, 1, 1, '', '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (25501, 25501, 'R', '红色', 'QV25501-R', '6925500000011', 39, 30, 35, 15, 11, 0, '2026-12-01 09:00:00'),
  (25502, 25501, 'B', '蓝色', 'QV25501-B', '6925500000021', 39, 30, 35, 15, 3, 0, '2026-12-01 09:00:00'),
  (25503, 25502, '', '均码', 'QV25502', '6925500000031', 59, 45, 50, 25, 5, 0, '2026-12-01 09:00:00'),
  (25504, 25503, '', '42码', 'QV25503', '6925500000041', 19, 14, 16, 8, 0, 0, '2026-12-01 09:00:00'),
  (25505, 25504, '', '', 'QV25504', '6925500000051', 9, 7, 8, 3, 4, 1, '2026-12-01 09:00:00'),
  (25506, 25505, '', '', 'QV25505', '6925500000061', 49, 40, 45, 20, 0, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (25501, 25501, '6925500000011', '1.0000', 0),
  (25502, 25501, '6925500000012', '1.0000', 0),
  (25503, 25502, '6925500000021', '1.0000', 0),
  (25504, 25502, 'QV25501-B''X', '1.0000', 0),
  (25505, 25503, '6925500000031', '1.0000', 0),
  (25506, 25503, '6925500000032', '1.0000', 0),
  (25507, 25504, '6925500000041', '1.0000', 0),
  (25508, 25504, '6925500000042', '1.0000', 0),
  (25509, 25505, '6925500000051', '1.0000', 0),
  (25510, 25505, '6925500000052', '1.0000', 0),
  (25511, 25506, '6925500000061', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (25501, 25505, 25501, 2, 15, 1);
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`) VALUES
  (25501, 25501, 25504, 7.5, 'YH-04');

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `StockinStatus`, `WarehouseIDList`, `PriceID`, `FlagID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`) VALUES
  (25501, 'CG25501', 25501, 1, 0, '25501', 1, 0, '2026-12-20', 170, 6, 176, 'O''Neil 到货', 1, '2026-12-15 09:00:00'),
  (25502, 'CG25502', 25501, 3, 0, '25501,25502', 1, 0, '2026-12-20', 280, 0, 280, '第二批', 1, '2026-12-14 09:00:00'),
  (25503, 'CG25503', 25501, 1, 0, '25501', 1, 0, '2026-12-20', 12, 0, 12, '含停用货品', 1, '2026-12-13 09:00:00'),
  (25504, 'CG25504', 25501, 1, 0, '25501', 1, 0, '2026-12-20', 0, 0, 0, '没有货品', 1, '2026-12-12 09:00:00'),
  (25505, 'CG25505', 25501, 1, 0, '25502', 1, 0, '2026-12-20', 30, 0, 30, '委外仓', 1, '2026-12-11 09:00:00');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`, `GoodsCount`, `StockinCount`) VALUES
  (25501, 25501, 25501, 5, 15, 1, 75, '', 5, 0, 0),
  (25502, 25501, 25502, 3, 15, 1, 45, '', 3, 0, 0),
  (25503, 25501, 25503, 2, 25, 1, 50, '易皱', 2, 0, 0),
  (25504, 25502, 25501, 10, 15, 1, 150, '', 6, 4, 0),
  (25505, 25502, 25502, 2, 15, 1, 30, '', 0, 2, 0),
  (25506, 25502, 25503, 4, 25, 1, 100, '', 3, 1, 0),
  (25507, 25503, 25505, 4, 3, 1, 12, '', 4, 0, 0),
  (25508, 25505, 25502, 2, 15, 1, 30, '', 0, 0, 0);

INSERT INTO `g_stock_checkspec` (`StockCheckID`, `StockCheckNO`, `StockCheckType`, `OperatorID`, `WarehouseID`, `Remark`, `CreateTime`, `bUsed`, `MergeID`, `bHavePositions`, `bDel`) VALUES
  (25501, 'JS2026121925501', 0, 1, 25501, '验货计数一', '2026-12-19 09:00:00', 0, 0, 0, 0),
  (25502, 'JS2026121925502', 0, 1, 25501, '验货计数二', '2026-12-19 09:10:00', 0, 0, 0, 0);
INSERT INTO `g_stock_checkspec_detail` (`StockCheckID`, `SpecID`, `GoodsID`, `bFit`, `GoodsCount`, `PositionsID`, `Remark`) VALUES
  (25501, 25501, 25501, 0, 2, 0, ''),
  (25501, 25504, 25503, 0, 1, 0, ''),
  (25502, 25502, 25501, 0, 1, 0, '');

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (25501, 'stock_bStockinShowBarcodeInfo', '0', '到库验货统计条码信息'),
  (25502, 'trade_bAOrder_cantmorenum', '0', '到库验货不允许添加新货品以及超量验货')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
