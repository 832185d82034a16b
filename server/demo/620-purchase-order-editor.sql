-- The purchase order editor: providers 25101 (prices of SKUs 25101 and 25103) and
-- 25102 (none); goods 25101 (SKUs 25101 白 and 25102 蓝), 25102 (SKU 25103), 25103
-- (SKU 25104) and the pack 25104 (SKU 25105: one 25101 and two 25102, weights 0.5 and
-- 0.5), stocked with alarm counts, pending counts and sales in warehouses 1 and 2;
-- purchase orders 25101 (待审核, to modify), 25102 (执行中) and 25103 (已到货) with
-- their lines; purchase-order flags 25101-25102; the order number plan "CG" and
-- trade_bPurchaseOrderImage 1 with pictures of the SKUs. The goods are blocked (the
-- goods lists' tests count theirs); the editor's tests unblock them while they run.
--
-- Ids owned here:
--   g_cfg_providerlist: 25101-25102
--   g_goods_goodslist: 25101-25104
--   g_goods_goodsspec: 25101-25105
--   g_goods_barcode: 25101-25105
--   g_goods_fitdetail: 25101-25102
--   g_goods_provider: 25101-25102
--   g_stock_spec: 25101-25108
--   g_purchase_order: 25101-25103
--   g_purchase_orderdetail: 25101-25106
--   g_cfg_sys: 25101
--   g_cfg_recordflag: 25101-25102
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (25101, 'P25101', '采购演示供货商甲', '孙倩', '0571-25100001', '浙江省杭州市上城区解放路1号', 0, 0),
  (25102, 'P25102', '采购演示供货商乙', '钱进', '0571-25100002', '浙江省杭州市拱墅区湖墅路2号', 0, 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `LastPurchasePrice`, `NewTime`) VALUES
  (25101, 1, 'QV25101', '采购演示毛巾', 25, 8, 1, 0, 1, '50', 0, '2026-12-01 09:00:00'),
  (25102, 1, 'QV25102', '采购演示水杯', 39, 15, 0, 0, 1, '24', 0, '2026-12-01 09:00:00'),
  (25103, 1, 'QV25103', '采购演示抱枕', 69, 30, 0, 0, 1, '10', 0, '2026-12-01 09:00:00'),
  (25104, 1, 'QV25104', '采购演示礼盒', 45, 16, 0, 1, 1, '', 16, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `SpecLastPurchasePrice`, `SpecPicName`, `bBlockUp`, `CreateTime`) VALUES
  (25101, 25101, 'W', '白色', 'QV25101-W', '6925100000001', 25, 18, 22, 8, 8, 'qv25101-w.png', 0, '2026-12-01 09:00:00'),
  (25102, 25101, 'B', '蓝色', 'QV25101-B', '6925100000002', 25, 18, 22, 8, 0, 'qv25101-b.png', 0, '2026-12-01 09:00:00'),
  (25103, 25102, '', '标准', 'QV25102', '6925100000003', 39, 28, 35, 15, 15, 'qv25102.png', 0, '2026-12-01 09:00:00'),
  (25104, 25103, '', '标准', 'QV25103', '6925100000004', 69, 50, 60, 30, 0, 'qv25103.png', 0, '2026-12-01 09:00:00'),
  (25105, 25104, '', '', 'QV25104', '6925100000005', 45, 35, 40, 16, 0, '', 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (25101, 25101, '6925100000001', '1.0000', 0),
  (25102, 25102, '6925100000002', '1.0000', 0),
  (25103, 25103, '6925100000003', '1.0000', 0),
  (25104, 25104, '6925100000004', '1.0000', 0),
  (25105, 25105, '6925100000005', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (25101, 25104, 25101, 1, 8, 0.5),
  (25102, 25104, 25102, 2, 8, 0.5);
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`) VALUES
  (25101, 25101, 25101, 7.5, 'JA-01'),
  (25102, 25101, 25103, 14, 'JA-03');

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`) VALUES
  (25101, 1, 25101, 12, 3, 0, 20, 8, 0),
  (25102, 2, 25101, 6, 1, 0, 10, 8, 0),
  (25103, 1, 25102, 4, 5, 0, 20, 8, 0),
  (25104, 2, 25102, 0, 0, 0, 10, 8, 0),
  (25105, 1, 25103, 30, 2, 0, 15, 15, 0),
  (25106, 2, 25103, 8, 0, 0, 5, 15, 0),
  (25107, 1, 25104, 2, 4, 0, 6, 30, 0),
  (25108, 2, 25104, 1, 0, 0, 3, 30, 0);
INSERT INTO `g_sta_specallsell` (`SpecID`, `WarehouseID`, `SellCount7`, `SellCount14`, `SellCount30`, `SellCountAll`) VALUES
  (25101, 1, 7, 15, 40, '300'),
  (25101, 2, 2, 5, 12, '80'),
  (25102, 1, 3, 6, 20, '150'),
  (25103, 1, 10, 18, 35, '260'),
  (25104, 1, 1, 2, 6, '40');

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `WarehouseIDList`, `PriceID`, `FlagID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`) VALUES
  (25101, 'CG25101', 25101, 0, '1,2', 1, 25101, '2026-12-25', 77.5, 5, 82.5, '月底补货', 1, '2026-12-18 09:00:00'),
  (25102, 'CG25102', 25101, 1, '1', 1, 0, '2026-12-22', 150, 0, 150, '', 1, '2026-12-17 09:00:00'),
  (25103, 'CG25103', 25102, 4, '2', 2, 25102, '2026-12-20', 276, 0, 276, '已到齐', 1, '2026-12-15 09:00:00');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`) VALUES
  (25101, 25101, 25101, 5, 7.5, 1, 37.5, '', 5),
  (25102, 25101, 25103, 2, 20, 1, 40, '加急', 2),
  (25103, 25102, 25101, 10, 7.5, 1, 75, '', 10),
  (25104, 25102, 25102, 10, 7.5, 1, 75, '', 10),
  (25105, 25103, 25104, 4, 69, 1, 276, '', 0),
  (25106, 25103, 25103, 0, 0, 1, 0, '赠品', 0);

INSERT INTO `g_cfg_recordflag` (`FlagID`, `BgColor`, `FlagName`, `FlagType`) VALUES
  (25101, '#ffd8a8', '急采', 3),
  (25102, '#c3f0ca', '样品', 3);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (25101, 'trade_bPurchaseOrderImage', '1', '采购单显示图片')
  ON DUPLICATE KEY UPDATE `CfgValue` = '1';

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('OrderNO', 'g_purchase_order', 'CG');
