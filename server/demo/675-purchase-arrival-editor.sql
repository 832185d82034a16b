-- The arrival order editor: provider 26101 (a price of SKU 26103), warehouses 26101
-- 到货演示主仓 and 26102 到货演示分仓; goods 26101 (SKUs 26101 红 and 26102 绿), 26102
-- (SKU 26103, ordered by nobody), 26103 (SKU 26104, SN codes) and the pack 26104 (SKU
-- 26105); purchase orders 26101 (warehouses 26101,26102; two arrivals of it await
-- review, 26101 also with the unordered SKU 26103, and 26102), 26102 (warehouse 26101;
-- arrival 26103 in stock with its checked stock-in 26101, arrival 26104 settled) and
-- 26103 (SN arrivals 26105, whose three codes match and one is in use, and 26106, whose
-- two codes do not match its three pieces). Every ordered line keeps PurchaseCount =
-- OnwayCount + GoodsCount + StockinCount. Settings
-- trade_bcan_modify_aorder_all_warehouse 0 and purchase_arrivalorder_canchangeremark 1.
-- The goods are blocked (the goods lists' tests count theirs); the editor's tests
-- unblock them while they run.
--
-- Ids owned here:
--   g_cfg_providerlist: 26101
--   g_cfg_warehouselist: 26101-26102
--   g_goods_goodslist: 26101-26104
--   g_goods_goodsspec: 26101-26105
--   g_goods_barcode: 26101-26105
--   g_goods_fitdetail: 26101
--   g_goods_provider: 26101
--   g_goods_sncode: 26101-26105
--   g_stock_spec: 26101-26103
--   g_stock_stockin: 26101
--   g_stock_stockindetail: 26101
--   g_purchase_order: 26101-26103
--   g_purchase_orderdetail: 26101-26107
--   g_purchase_arrivalorder: 26101-26106
--   g_purchase_arrivalorderdetail: 26101-26108
--   g_cfg_sys: 26101-26102
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (26101, 'P26101', '到货演示供货商', '周到', '0571-26100001', '浙江省杭州市西湖区文三路3号', 0, 0);
INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (26101, '到货演示主仓', 0, 0, 0),
  (26102, '到货演示分仓', 0, 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `NewTime`) VALUES
  (26101, 1, 'QV26101', '到货演示雨伞', 49, 20, 1, 0, 1, '20', '2026-12-01 09:00:00'),
  (26102, 1, 'QV26102', '到货演示手套', 29, 12, 0, 0, 1, '50', '2026-12-01 09:00:00'),
  (26103, 1, 'QV26103', '到货演示耳机', 199, 90, 0, 0, 1, '10', '2026-12-01 09:00:00'),
  (26104, 1, 'QV26104', '到货演示套装', 69, 30, 0, 1, 1, '', '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (26101, 26101, 'R', '红色', 'QV26101-R', '6926100000001', 49, 35, 45, 20, 0, '2026-12-01 09:00:00'),
  (26102, 26101, 'G', '绿色', 'QV26101-G', '6926100000002', 49, 35, 45, 20, 0, '2026-12-01 09:00:00'),
  (26103, 26102, '', '均码', 'QV26102', '6926100000003', 29, 20, 25, 12, 0, '2026-12-01 09:00:00'),
  (26104, 26103, '', '标准', 'QV26103', '6926100000004', 199, 150, 180, 90, 0, '2026-12-01 09:00:00'),
  (26105, 26104, '', '', 'QV26104', '6926100000005', 69, 50, 60, 30, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (26101, 26101, '6926100000001', '1.0000', 0),
  (26102, 26102, '6926100000002', '1.0000', 0),
  (26103, 26103, '6926100000003', '1.0000', 0),
  (26104, 26104, '6926100000004', '1.0000', 0),
  (26105, 26105, '6926100000005', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (26101, 26104, 26101, 2, 20, 1);
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`) VALUES
  (26101, 26101, 26103, 11.5, 'DH-03');

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `OnwayCount`, `PriceCost`, `PositionsID`) VALUES
  (26101, 26101, 26101, 5, 6, 20, -26101),
  (26103, 26102, 26101, 0, 0, 20, -26102);

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `WarehouseIDList`, `PriceID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`) VALUES
  (26101, 'CG26101', 26101, 3, '26101,26102', 1, '2026-12-20', 320, 0, 320, '到货演示', 1, '2026-12-10 09:00:00'),
  (26102, 'CG26102', 26101, 3, '26101', 1, '2026-12-18', 200, 0, 200, '', 1, '2026-12-08 09:00:00'),
  (26103, 'CG26103', 26101, 3, '26101', 1, '2026-12-18', 510, 0, 510, 'SN到货', 1, '2026-12-08 09:00:00');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`, `GoodsCount`, `StockinCount`) VALUES
  (26101, 26101, 26101, 10, 20, 1, 200, '', 3, 7, 0),
  (26102, 26101, 26102, 6, 20, 1, 120, '', 4, 2, 0),
  (26103, 26101, 26103, 0, 12, 1, 0, '', 0, 1, 0),
  (26104, 26102, 26101, 8, 20, 1, 160, '', 3, 0, 5),
  (26105, 26102, 26102, 2, 20, 1, 40, '', 0, 0, 2),
  (26106, 26103, 26104, 5, 90, 1, 450, '', 2, 3, 0),
  (26107, 26103, 26102, 3, 20, 1, 60, '', 0, 3, 0);

INSERT INTO `g_purchase_arrivalorder` (`AOrderID`, `AOrderNO`, `OrderID`, `ProviderID`, `WarehouseID`, `PriceID`, `CurStatus`, `StockInStatus`, `GoodsTotal`, `OtherFee`, `FavourableTotal`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`, `LastModifyTime`, `bUseSN`) VALUES
  (26101, 'DH26101', 26101, 26101, 26101, 1, 0, 0, 132, 5, 0, 137, '第一批', 1, '2026-12-12 10:00:00', '2026-12-12 10:00:00', 0),
  (26102, 'DH26102', 26101, 26101, 26102, 1, 0, 0, 60, 0, 0, 60, '第二批', 1, '2026-12-13 10:00:00', '2026-12-13 10:00:00', 0),
  (26103, 'DH26103', 26102, 26101, 26101, 1, 1, 2, 100, 0, 0, 100, '已入库', 1, '2026-12-11 10:00:00', '2026-12-11 11:00:00', 0),
  (26104, 'DH26104', 26102, 26101, 26101, 1, 2, 2, 40, 0, 0, 40, '已结清', 1, '2026-12-10 10:00:00', '2026-12-10 12:00:00', 0),
  (26105, 'DH26105', 26103, 26101, 26101, 1, 0, 0, 270, 0, 0, 270, 'SN到货', 1, '2026-12-14 10:00:00', '2026-12-14 10:00:00', 1),
  (26106, 'DH26106', 26103, 26101, 26101, 1, 0, 0, 60, 0, 0, 60, 'SN缺码', 1, '2026-12-14 11:00:00', '2026-12-14 11:00:00', 1);
INSERT INTO `g_purchase_arrivalorderdetail` (`RecID`, `AOrderID`, `SpecID`, `GoodsCount`, `StockinCount`, `Price`, `PriceDis`, `Amount`, `Remark`) VALUES
  (26101, 26101, 26101, 4, 0, 20, 1, 80, ''),
  (26102, 26101, 26102, 2, 0, 20, 1, 40, ''),
  (26103, 26101, 26103, 1, 0, 12, 1, 12, '未订货'),
  (26104, 26102, 26101, 3, 0, 20, 1, 60, ''),
  (26105, 26103, 26101, 0, 5, 20, 1, 100, ''),
  (26106, 26104, 26102, 0, 2, 20, 1, 40, ''),
  (26107, 26105, 26104, 3, 0, 90, 1, 270, ''),
  (26108, 26106, 26102, 3, 0, 20, 1, 60, '');

INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`, `StockinBatchNO`) VALUES
  (26101, 26104, 'SN26104-001', 0, 'DH26105'),
  (26102, 26104, 'SN26104-002', 1, 'DH26105'),
  (26103, 26104, 'SN26104-003', 0, 'DH26105'),
  (26104, 26102, 'SN26102-001', 0, 'DH26106'),
  (26105, 26102, 'SN26102-002', 0, 'DH26106');

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Remark`, `Status`, `GoodsTotal`, `TargetID`, `OperationType`, `ProviderID`, `CreateTime`, `ChkTime`) VALUES
  (26101, 'RKDH26103-1', 26101, 1, 1, '到货单入库', 1, 100, 26103, 1, 26101, '2026-12-11 11:00:00', '2026-12-11 11:00:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (26101, 26101, 26101, 5, 20, '', -26101);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (26101, 'trade_bcan_modify_aorder_all_warehouse', '0', '到货单可改为任意仓库'),
  (26102, 'purchase_arrivalorder_canchangeremark', '1', '已结算到货单可改备注')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
