-- Total stock: three warehouses 总库存演示一仓/二仓/三仓 (47001-47003) holding the goods
-- QV47001 总库存演示外套 (SKUs QV47001-01, QV47001-02; class 总库存演示类, brand
-- 总库存演示牌, provider 总库存演示供货商), QV47002 总库存演示长裤 (SKU QV47002-01 in the
-- sub-class 总库存演示子类, without a cost price) and the blocked SKU QV47003-01, with
-- alarm and capacity stock, sales figures, the stock flag 待补货 (type 10) on QV47001-02,
-- and the order TD47001 holding QV47001-01 on two lines. The goods are blocked like the
-- other stock demos' (the tests unblock QV47001 and QV47002 while they run).
--
-- Ids owned here:
--   g_cfg_warehouselist: 47001-47003
--   g_goods_goodsclass: 47001-47002
--   g_goods_goodsbrand: 47001
--   g_cfg_providerlist: 47001
--   g_goods_provider: 47001-47002
--   g_goods_goodslist: 47001-47003
--   g_goods_goodsspec: 47001-47004
--   g_stock_spec: 47001-47010
--   g_trade_tradelist: 47001
--   g_trade_goodslist: 47001-47002
--   g_cfg_recordflag: 47001
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (47001, '总库存演示一仓', 0, 0, 0),
  (47002, '总库存演示二仓', 0, 0, 0),
  (47003, '总库存演示三仓', 0, 0, 0);
INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`) VALUES
  (47001, 0, '总库存演示类', 0),
  (47002, 47001, '总库存演示子类', 0);
INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`) VALUES
  (47001, 0, '总库存演示牌', 0);
INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `bBlockUp`, `OrderPos`) VALUES
  (47001, 'GYS47001', '总库存演示供货商', 0, 0);
INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `Remark`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (47001, 47001, 47001, 'QV47001', '总库存演示外套', '外套', '冬季款', 199, 80, 1, 0, 1, '2026-06-01 09:00:00'),
  (47002, 47002, 0, 'QV47002', '总库存演示长裤', '长裤', '', 99, 40, 0, 0, 1, '2026-06-01 09:00:00'),
  (47003, 47001, 47001, 'QV47003', '总库存演示停用', '停用', '', 59, 20, 0, 0, 1, '2026-06-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `SpecWeight`, `SpecRemark`, `bBlockUp`, `CreateTime`) VALUES
  (47001, 47001, 'C01', '黑色 L', 'QV47001-01', '6947000000001', 199, 80, 0.5, '', 0, '2026-06-01 09:00:00'),
  (47002, 47001, 'C02', '白色 M', 'QV47001-02', '6947000000002', 199, 80, 0.5, '补货中', 0, '2026-06-01 09:00:00'),
  (47003, 47002, 'C01', '均码', 'QV47002-01', '6947000000003', 99, 40, 0.3, '', 0, '2026-06-01 09:00:00'),
  (47004, 47003, 'C01', '均码', 'QV47003-01', '6947000000004', 59, 20, 0.2, '', 1, '2026-06-01 09:00:00');
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`) VALUES
  (47001, 47001, 47001, 78),
  (47002, 47001, 47002, 79);
INSERT INTO `g_cfg_recordflag` (`FlagID`, `BgColor`, `FlagName`, `FlagType`) VALUES
  (47001, '#ffe0e0', '待补货', 10);
INSERT INTO `g_stock_spec` (`RecID`, `SpecID`, `WarehouseID`, `Stock`, `SndCount`, `OrderCount`, `OnwayCount`, `AlarmCount`, `Capacitycount`, `PriceCost`, `FlagID`) VALUES
  (47001, 47001, 47001, 10, 2, 1, 5, 4, 30, 80, 0),
  (47002, 47001, 47002, 6, 1, 0, 0, 4, 30, 90, 0),
  (47003, 47001, 47003, 0, 0, 0, 0, 4, 30, 85, 0),
  (47004, 47002, 47001, 3, 0, 0, 0, 8, 20, 82, 47001),
  (47005, 47002, 47002, 2, 0, 1, 0, 8, 20, 82, 47001),
  (47006, 47003, 47001, 40, 3, 0, 0, 5, 10, 0, 0),
  (47007, 47003, 47003, 5, 0, 0, 0, 5, 10, 0, 0),
  (47008, 47004, 47001, 7, 0, 0, 0, 0, 0, 18, 0);
INSERT INTO `g_sta_specallsell` (`SpecID`, `WarehouseID`, `SellCount7`, `SellCount14`, `SellCount30`, `SellCountAll`) VALUES
  (47001, 47001, 3, 6, 12, '40'),
  (47001, 47002, 1, 2, 4, '9'),
  (47002, 47001, 2, 4, 9, '20'),
  (47003, 47001, 0, 1, 2, '5');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `TradeStatus`, `TradeTime`) VALUES
  (47001, 'TD47001', 1, 47001, 11, NOW() - INTERVAL 1 HOUR);
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `bGift`) VALUES
  (47001, 47001, 47001, 47001, 1, 199, 0),
  (47002, 47001, 47001, 47001, 1, 0, 1);
