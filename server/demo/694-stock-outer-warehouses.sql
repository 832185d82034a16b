-- Outsourced warehouses with their outer systems' access settings (OuterInfo) and the
-- stock they hold beside the system's: 81001 委外演示科捷仓 (kind 1), 81003 委外演示顺丰仓
-- (3), 81005 委外演示京东仓 (5), 81007 委外演示GSM仓 (7), 81008 委外演示跨境仓 (8, codes of
-- shops 1 and 2), 81009 委外演示奇门仓 (9). Goods 81001 委外演示毛巾 with SKUs 81001 白色
-- (both sides 10), 81002 蓝色 (system 5, outsourced 8), 81003 灰色 (system 9, outsourced 6)
-- and 81004 粉色 (system 4, outsourced 2; its outer SKU "REFUSE-81004" makes the outer
-- system's stand-in refuse every document that holds it) in 81001; 白色 and 蓝色 also in
-- 81003 (equal) and 81005 (the WMS holds 7 of 白色 where the system counts 6).
-- The access settings are demo values, not accounts of any system.
--
-- Ids owned here:
--   g_cfg_warehouselist: 81001-81009
--   g_goods_goodslist: 81001
--   g_goods_goodsspec: 81001-81004
--   g_goods_barcode: 81001-81004
--   g_stock_spec: 81001-81008
-- The goods is blocked like the other stock demos', away from the goods lists' cases;
-- the outsourced stock cases unblock it while they run.
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`, `OuterInfo`) VALUES
  (81001, '委外演示科捷仓', 1, 0, 0,
   '{"WMSType":1,"Key":"demo-kj-key","CustID":"KJ8100","CompID":"C81","PlanID":"P81","StockID":"S81","StockName":"演示库存地","VendeeCode":"V81","GoodsGroup":"G81"}'),
  (81003, '委外演示顺丰仓', 3, 0, 0,
   '{"WMSType":3,"SFcompany":"SF81003","SFwarehouse":"571DCA","SFcheckword":"demo-sf-check","SFaccount":"5710000000","SFValueInsured":"1"}'),
  (81005, '委外演示京东仓', 5, 0, 0, '{"WMSType":5}'),
  (81007, '委外演示GSM仓', 7, 0, 0,
   '{"WMSType":7,"GSMvendor":"GV81","GSMcompany":"GC81","Key":"demo-gsm-key","Salecompany":"演示销售部"}'),
  (81008, '委外演示跨境仓', 8, 0, 0,
   '{"WMSType":8,"UserID":"hg-demo","Password":"demo-hg-pass","CustomsCode":"3302961234","OrgName":"雀洛演示电商","customs":"3105","bNoPayOrder":"0","ShopKeyInfo":"{\\"1\\":\\"NB-SHOP-1\\",\\"2\\":\\"NB-SHOP-2\\"}"}'),
  (81009, '委外演示奇门仓', 9, 0, 0,
   '{"WMSType":9,"use_id":"1","customer_id":"QM81009","ext_warehouse_code":"QMWH81","api_url":"https://qimen.example.com/router"}');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (81001, 1, 0, 'QV81001', '委外演示毛巾', '演示毛巾', 29, 11, 1, 0, 1, 0, '2026-06-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `PurchaseCount`, `bBlockUp`, `CreateTime`) VALUES
  (81001, 81001, 'W', '白色', 'QV81001-W', '6981000000001', 29, 11, 0, 0, '2026-06-01 09:00:00'),
  (81002, 81001, 'B', '蓝色', 'QV81001-B', '6981000000002', 29, 11, 0, 0, '2026-06-01 09:00:00'),
  (81003, 81001, 'G', '灰色', 'QV81001-G', '6981000000003', 29, 11, 0, 0, '2026-06-01 09:00:00'),
  (81004, 81001, 'P', '粉色', 'QV81001-P', '6981000000004', 29, 11, 0, 0, '2026-06-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (81001, 81001, '6981000000001', '1.0000', 0),
  (81002, 81002, '6981000000002', '1.0000', 0),
  (81003, 81003, '6981000000003', '1.0000', 0),
  (81004, 81004, '6981000000004', '1.0000', 0);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OldStock`, `OldSnd`, `OuterStock`, `OuterSnd`, `OuterSpecNO`, `LastPushTime`, `PositionsID`) VALUES
  (81001, 81001, 81001, 10, 0, 10, '0', 10, '0', 'KJ-81001', '2026-12-01 08:00:00', -81001),
  (81002, 81001, 81002, 5, 0, 5, '0', 8, '0', 'KJ-81002', '2026-12-01 08:00:00', -81001),
  (81003, 81001, 81003, 9, 1, 9, '1', 6, '1', 'KJ-81003', '2026-12-01 08:00:00', -81001),
  (81004, 81001, 81004, 4, 0, 4, '0', 2, '0', 'REFUSE-81004', '2026-12-01 08:00:00', -81001),
  (81005, 81003, 81001, 3, 0, 3, '0', 3, '0', 'SF-81001', '2026-12-01 08:00:00', -81003),
  (81006, 81003, 81002, 2, 0, 2, '0', 2, '0', 'SF-81002', '2026-12-01 08:00:00', -81003),
  (81007, 81005, 81001, 7, 0, 6, '0', 6, '0', 'JD-81001', '2026-12-01 08:00:00', -81005),
  (81008, 81005, 81002, 1, 0, 1, '0', 1, '0', 'JD-81002', '2026-12-01 08:00:00', -81005);
