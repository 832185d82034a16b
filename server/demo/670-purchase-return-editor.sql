-- The purchase-return editor: provider 27101 (prices of SKUs 27101 and 27103); goods
-- 27101 (SKU 27101 退货演示毛巾, default barcode 6927100000001 and a second barcode
-- 6927100000011), 27102 (SKU 27102 退货演示水杯 without a default barcode, barcodes
-- 6927100000002 and 6927100000022), the pack 27103 (SKU 27103 退货演示礼盒, barcode
-- 6927100000003: three 27101 weight 0.4 and two 27102 weight 0.6) and 27104 (SKU
-- 27104, a pack without members), stocked in warehouse 1; the purchase order 27101
-- with the arrival order 27101 (SKUs 27101 and 27102 stocked in, SKU 27104 not on the
-- order); stock checks 27101 and 27102 that both counted SKU 27101; pending returns
-- 27101 (two lines with barcode tallies) and 27102 (one line); purchase-return flags
-- 27101-27102; the number plan "CT" and trade_bPurchaseOrder_ShowBarcodeInfo 1. The
-- goods are blocked (the goods lists' tests count theirs); the editor's tests unblock
-- them while they run.
--
-- Ids owned here:
--   g_cfg_providerlist: 27101
--   g_goods_goodslist: 27101-27104
--   g_goods_goodsspec: 27101-27104
--   g_goods_barcode: 27101-27106
--   g_goods_fitdetail: 27101-27102
--   g_goods_provider: 27101-27102
--   g_stock_spec: 27101-27104
--   g_purchase_order: 27101
--   g_purchase_orderdetail: 27101-27102
--   g_purchase_arrivalorder: 27101
--   g_purchase_arrivalorderdetail: 27101-27103
--   g_purchase_return: 27101-27102
--   g_purchase_returndetail: 27101-27103
--   g_purchasereturn_log: 27101-27102
--   g_cfg_recordflag: 27101-27102
--   g_cfg_sys: 27101
--   g_stock_checkspec: 27101-27102
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (27101, 'P27101', '退货演示供货商', '周敏', '0571-27100001', '浙江省杭州市西湖区文三路3号', 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `LastPurchasePrice`, `NewTime`) VALUES
  (27101, 1, 'QR27101', '退货演示毛巾', 25, 8, 0, 0, 1, '50', 0, '2026-12-01 09:00:00'),
  (27102, 1, 'QR27102', '退货演示水杯', 39, 15, 0, 0, 1, '24', 0, '2026-12-01 09:00:00'),
  (27103, 1, 'QR27103', '退货演示礼盒', 60, 50, 0, 1, 1, '', 0, '2026-12-01 09:00:00'),
  (27104, 1, 'QR27104', '退货演示空礼盒', 20, 10, 0, 1, 1, '', 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `SpecLastPurchasePrice`, `bBlockUp`, `CreateTime`) VALUES
  (27101, 27101, 'W', '白色', 'QR27101', '6927100000001', 25, 18, 22, 8, 8, 0, '2026-12-01 09:00:00'),
  (27102, 27102, '', '标准', 'QR27102', '', 39, 28, 35, 15, 15, 0, '2026-12-01 09:00:00'),
  (27103, 27103, '', '', 'QR27103', '6927100000003', 60, 55, 58, 50, 0, 0, '2026-12-01 09:00:00'),
  (27104, 27104, '', '', 'QR27104', '6927100000004', 20, 15, 18, 10, 0, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (27101, 27101, '6927100000001', '1.0000', 0),
  (27102, 27101, '6927100000011', '1.0000', 0),
  (27103, 27102, '6927100000002', '1.0000', 0),
  (27104, 27102, '6927100000022', '1.0000', 0),
  (27105, 27103, '6927100000003', '1.0000', 2),
  (27106, 27104, '6927100000004', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (27101, 27103, 27101, 3, 8, 0.4),
  (27102, 27103, 27102, 2, 15, 0.6);
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`) VALUES
  (27101, 27101, 27101, 7.5, 'TH-01'),
  (27102, 27101, 27103, 50, 'TH-03');
INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`) VALUES
  (27101, 1, 27101, 40, 0, 0, 0, 8, 0),
  (27102, 1, 27102, 30, 0, 0, 0, 15, 0),
  (27103, 1, 27103, 5, 0, 0, 0, 50, 0),
  (27104, 1, 27104, 0, 0, 0, 0, 10, 0);

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `WarehouseIDList`, `PriceID`, `FlagID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`) VALUES
  (27101, 'CG27101', 27101, 4, '1', 1, 0, '2026-12-10', 135, 0, 135, '退货演示采购单', 1, '2026-12-05 09:00:00');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`) VALUES
  (27101, 27101, 27101, 10, 7.5, 1, 75, '', 0),
  (27102, 27101, 27102, 4, 15, 1, 60, '', 0);
INSERT INTO `g_purchase_arrivalorder` (`AOrderID`, `AOrderNO`, `OrderID`, `ProviderID`, `WarehouseID`, `PriceID`, `CurStatus`, `StockInStatus`, `GoodsTotal`, `TotalFee`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (27101, 'DH27101', 27101, 27101, 1, 1, 2, 2, 135, 135, 1, '2026-12-10 10:00:00', '退货演示到货单');
INSERT INTO `g_purchase_arrivalorderdetail` (`RecID`, `AOrderID`, `SpecID`, `GoodsCount`, `StockinCount`, `Price`, `PriceDis`, `Amount`, `Remark`) VALUES
  (27101, 27101, 27101, 10, 8, 7.5, 1, 60, '两件破损'),
  (27102, 27101, 27102, 4, 4, 15, 0.9, 54, ''),
  (27103, 27101, 27104, 1, 1, 10, 1, 10, '不在采购单上');

INSERT INTO `g_stock_checkspec` (`StockCheckID`, `StockCheckNO`, `WarehouseID`, `OperatorID`, `CreateTime`, `Remark`) VALUES
  (27101, 'JS27101', 1, 1, '2026-12-12 09:00:00', '退货演示计数单一'),
  (27102, 'JS27102', 1, 1, '2026-12-12 10:00:00', '退货演示计数单二');
INSERT INTO `g_stock_checkspec_detail` (`StockCheckID`, `GoodsID`, `SpecID`, `GoodsCount`, `Remark`) VALUES
  (27101, 27101, 27101, 2, ''),
  (27101, 27102, 27102, 1, ''),
  (27102, 27101, 27101, 3, '');

INSERT INTO `g_purchase_return` (`OrderID`, `OrderNO`, `ProviderID`, `WarehouseID`, `AOrderID`, `FlagID`, `MoneyTotal`, `CurStatus`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (27101, 'CT27101', 27101, 1, 0, 27101, 30, 0, 1, '2026-12-15 09:00:00', '质量问题退回'),
  (27102, 'CT27102', 27101, 1, 0, 0, 15, 0, 1, '2026-12-16 09:00:00', '');
INSERT INTO `g_purchase_returndetail` (`RecID`, `OrderID`, `SpecID`, `GoodsCount`, `Price`, `PriceDis`, `Amount`, `Remark`) VALUES
  (27101, 27101, 27101, 2, 7.5, 1, 15, ''),
  (27102, 27101, 27102, 1, 15, 1, 15, ''),
  (27103, 27102, 27102, 1, 15, 1, 15, '');
INSERT INTO `g_purchase_returnbarcode` (`OrderID`, `SpecID`, `Barcode`, `BarcodeCount`, `bFit`) VALUES
  (27101, 27101, '6927100000011', 1, 0),
  (27101, 27101, '6927100000001', 1, 0),
  (27101, 27102, '6927100000022', 1, 0);
INSERT INTO `g_purchasereturn_log` (`RecID`, `OrderID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (27101, 27101, 1, '手工新建采购退货单', '2026-12-15 09:00:00'),
  (27102, 27102, 1, '手工新建采购退货单', '2026-12-16 09:00:00');

INSERT INTO `g_cfg_recordflag` (`FlagID`, `BgColor`, `FlagName`, `FlagType`) VALUES
  (27101, '#ffd8a8', '急退', 4),
  (27102, '#c3f0ca', '待协商', 4);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (27101, 'trade_bPurchaseOrder_ShowBarcodeInfo', '1', '采购单显示条码统计')
  ON DUPLICATE KEY UPDATE `CfgValue` = '1';

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('OrderNO', 'g_purchase_return', 'CT');
