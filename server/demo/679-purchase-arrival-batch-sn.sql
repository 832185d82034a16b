-- The batch arrival check: provider 26501 批量验货供货商 with reviewed purchase orders
-- 26501 (执行中, reviewed first: 白 5, 黑 2), 26502 (部分到货, reviewed second: 白 3 of 4
-- on the way, 毛巾 4) and 26503 (执行中, reviewed last: 黑 2, 毛巾 1) sharing SKUs; 26504
-- names only the outsourced warehouse 26502, 26505 has no lines, 26506 holds the blocked
-- SKU 26504 and 26507 is already 已到货. Provider 26502 has order 26508 (白 1), never
-- offered for 26501. Goods 26501 批量水杯 (SKUs 26501 白色, 26502 黑色), 26502 批量毛巾
-- (SKU 26503), 26503 批量停用碗 (SKU 26504, blocked) and 26504 批量耳机 (SKU 26505, on
-- order 26509 of provider 26501 for the SN check, with registered SN code QVSN26501).
-- Counting sheet 26501 (白 2, 毛巾 1) and 26502 (黑 1). The SKUs' PurchaseCount is the
-- sum of their on-way counts. The goods are blocked like the other purchase demos; the
-- tests unblock 26501, 26502 and 26504.
--
-- Ids owned here:
--   g_cfg_providerlist: 26501-26502
--   g_cfg_warehouselist: 26501-26502
--   g_goods_goodslist: 26501-26504
--   g_goods_goodsspec: 26501-26505
--   g_goods_barcode: 26501-26505
--   g_purchase_order: 26501-26509
--   g_purchase_orderdetail: 26501-26511
--   g_goods_sncode: 26501
--   g_stock_checkspec: 26501-26502
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (26501, 'P26501', '批量验货供货商', '钱批', '0571-26500001', '浙江省杭州市西湖区文三路6号', 0, 0),
  (26502, 'P26502', '批量验货另一供货商', '李另', '0571-26500002', '浙江省杭州市西湖区文三路7号', 0, 0);
INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (26501, '批量验货仓', 0, 0, 0),
  (26502, '批量委外仓', 1, 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `NewTime`) VALUES
  (26501, 1, 'QVB26501', '批量水杯', 29, 10, 1, 0, 1, '24', '2026-12-01 09:00:00'),
  (26502, 1, 'QVB26502', '批量毛巾', 15, 6, 0, 0, 1, '50', '2026-12-01 09:00:00'),
  (26503, 1, 'QVB26503', '批量停用碗', 9, 3, 0, 0, 1, '', '2026-12-01 09:00:00'),
  (26504, 1, 'QVB26504', '批量耳机', 99, 40, 0, 0, 1, '', '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (26501, 26501, 'W', '白色', 'QVB26501-W', '6926500000011', 29, 20, 25, 10, 10, 0, '2026-12-01 09:00:00'),
  (26502, 26501, 'K', '黑色', 'QVB26501-K', '6926500000021', 29, 20, 25, 10, 4, 0, '2026-12-01 09:00:00'),
  (26503, 26502, '', '均码', 'QVB26502', '6926500000031', 15, 10, 12, 6, 5, 0, '2026-12-01 09:00:00'),
  (26504, 26503, '', '', 'QVB26503', '6926500000041', 9, 7, 8, 3, 1, 1, '2026-12-01 09:00:00'),
  (26505, 26504, '', '黑色', 'QVB26504', '6926500000051', 99, 80, 90, 40, 5, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (26501, 26501, '6926500000011', '1.0000', 0),
  (26502, 26502, '6926500000021', '1.0000', 0),
  (26503, 26503, '6926500000031', '1.0000', 0),
  (26504, 26504, '6926500000041', '1.0000', 0),
  (26505, 26505, '6926500000051', '1.0000', 0);

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `StockinStatus`, `WarehouseIDList`, `PriceID`, `FlagID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`, `CHKDate`) VALUES
  (26501, 'CGB26501', 26501, 1, 0, '26501', 1, 0, '2026-12-20', 70, 5, 75, 'it''s 第一张', 1, '2026-12-16 09:00:00', '2026-12-16 10:00:00'),
  (26502, 'CGB26502', 26501, 3, 0, '26501,26502', 1, 0, '2026-12-20', 64, 0, 64, '第二张', 1, '2026-12-17 09:00:00', '2026-12-17 10:00:00'),
  (26503, 'CGB26503', 26501, 1, 0, '26501', 1, 0, '2026-12-20', 26, 0, 26, '第三张', 1, '2026-12-18 09:00:00', '2026-12-18 10:00:00'),
  (26504, 'CGB26504', 26501, 1, 0, '26502', 1, 0, '2026-12-20', 10, 0, 10, '委外仓', 1, '2026-12-18 11:00:00', '2026-12-18 12:00:00'),
  (26505, 'CGB26505', 26501, 1, 0, '26501', 1, 0, '2026-12-20', 0, 0, 0, '没有货品', 1, '2026-12-18 13:00:00', '2026-12-18 14:00:00'),
  (26506, 'CGB26506', 26501, 1, 0, '26501', 1, 0, '2026-12-20', 3, 0, 3, '含停用货品', 1, '2026-12-18 15:00:00', '2026-12-18 16:00:00'),
  (26507, 'CGB26507', 26501, 4, 0, '26501', 1, 0, '2026-12-20', 10, 0, 10, '已到货', 1, '2026-12-15 09:00:00', '2026-12-15 10:00:00'),
  (26508, 'CGB26508', 26502, 1, 0, '26501', 1, 0, '2026-12-20', 10, 0, 10, '另一供货商', 1, '2026-12-18 17:00:00', '2026-12-18 18:00:00'),
  (26509, 'CGB26509', 26501, 1, 0, '26501', 1, 0, '2026-12-20', 200, 0, 200, 'SN耳机', 1, '2026-12-14 09:00:00', '2026-12-14 10:00:00');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`, `GoodsCount`, `StockinCount`) VALUES
  (26501, 26501, 26501, 5, 10, 1, 50, '', 5, 0, 0),
  (26502, 26501, 26502, 2, 10, 1, 20, '', 2, 0, 0),
  (26503, 26502, 26501, 4, 10, 0.9, 36, '', 3, 1, 0),
  (26504, 26502, 26503, 4, 6, 1, 24, '', 4, 0, 0),
  (26505, 26503, 26502, 2, 10, 1, 20, '', 2, 0, 0),
  (26506, 26503, 26503, 1, 6, 1, 6, '', 1, 0, 0),
  (26507, 26504, 26501, 1, 10, 1, 10, '', 1, 0, 0),
  (26508, 26506, 26504, 1, 3, 1, 3, '', 1, 0, 0),
  (26509, 26507, 26501, 1, 10, 1, 10, '', 0, 1, 0),
  (26510, 26508, 26501, 1, 10, 1, 10, '', 1, 0, 0),
  (26511, 26509, 26505, 5, 40, 1, 200, '', 5, 0, 0);

INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`, `StockinBatchNO`) VALUES
  (26501, 26505, 'QVSN26501', 0, 'DH26500');

INSERT INTO `g_stock_checkspec` (`StockCheckID`, `StockCheckNO`, `StockCheckType`, `OperatorID`, `WarehouseID`, `Remark`, `CreateTime`, `bUsed`, `MergeID`, `bHavePositions`, `bDel`) VALUES
  (26501, 'JS2026121926501', 0, 1, 26501, '批量计数一', '2026-12-19 09:00:00', 0, 0, 0, 0),
  (26502, 'JS2026121926502', 0, 1, 26501, '批量计数二', '2026-12-19 09:10:00', 0, 0, 0, 0);
INSERT INTO `g_stock_checkspec_detail` (`StockCheckID`, `SpecID`, `GoodsID`, `bFit`, `GoodsCount`, `PositionsID`, `Remark`) VALUES
  (26501, 26501, 26501, 0, 2, 0, ''),
  (26501, 26503, 26502, 0, 1, 0, ''),
  (26502, 26502, 26501, 0, 1, 0, '');
