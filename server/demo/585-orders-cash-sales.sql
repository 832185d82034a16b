-- Counter sale: goods with every price column (SKUs 13200, barcode 6913200000012,
-- and 13201, barcode 6913200000029) and a combination pack 13202 (barcode
-- 6913202000010, two of SKU 13200 at 90), stock
-- of both SKUs in both warehouses, a member customer 13200 (level 13200, price
-- discount 0.9, 500 points) and an ordinary customer 13201, and a completed order
-- 13200 of customer 13200 that gives SKU 13200 the last price 80.
--
-- Ids owned here:
--   g_goods_goodslist: 13200-13202
--   g_goods_goodsspec: 13200-13202
--   g_goods_fitdetail: 13200
--   g_goods_barcode: 13200-13202
--   g_stock_spec: 13200-13203
--   g_customer_customerlist: 13200-13201
--   g_customer_memberlevel: 13200
--   g_customer_memberlist: 13200
--   g_trade_tradelist: 13200
--   g_trade_goodslist: 13200
SET NAMES utf8mb4;
USE `quorv`;

-- The goods are blocked, so the goods lists and pickers keep their demo rows; the
-- counter sale's tests unblock them while they run.
INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PriceWholesale`, `PriceMember`, `PricePurchase`, `Price1`, `Price2`, `Price3`, `GaugeCase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (13200, 1, 'QV13200', '柜台帆布包', 100, 70, 90, 50, 95, 85, 75, '20', 1, 0, 1, '2026-12-01 09:00:00'),
  (13202, 1, 'QV13202', '帆布包双件套', 180, 130, 160, 100, 170, 150, 140, '10', 0, 1, 1, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `SpecPrice1`, `SpecPrice2`, `SpecPrice3`, `SpecLastPurchasePrice`, `CreateTime`) VALUES
  (13200, 13200, 'BK', '黑色', 'QVCS-13200', '6913200000012', 100, 70, 90, 50, 95, 85, 75, 48, '2026-12-01 09:00:00'),
  (13201, 13200, 'WT', '白色', 'QVCS-13201', '6913200000029', 110, 77, 99, 55, 105, 95, 85, 52, '2026-12-01 09:00:00'),
  (13202, 13202, 'FIT', '双件套', 'QVCS-FIT', '6913202000010', 180, 130, 160, 100, 170, 150, 140, 96, '2026-12-01 09:00:00');
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (13200, 13202, 13200, 2, 90);
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (13200, 13200, '6913200000012', 1, 0),
  (13201, 13201, '6913200000029', 1, 0),
  (13202, 13202, '6913202000010', 1, 2);
INSERT INTO `g_stock_spec` (`RecID`, `SpecID`, `WarehouseID`, `Stock`) VALUES
  (13200, 13200, 1, 50),
  (13201, 13200, 2, 20),
  (13202, 13201, 1, 30),
  (13203, 13201, 2, 10);
INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `Adr`, `TradeCount`, `TradeTotal`, `Balance`, `RegTime`) VALUES
  (13200, 'qv_member13200', '陈会员', '13900013200', '浙江省杭州市西湖区文三路13200号', 1, 80, 0, '2026-12-01 09:00:00'),
  (13201, 'qv_guest13201', '周顾客', '13900013201', '浙江省杭州市西湖区文三路13201号', 0, 0, 0, '2026-12-01 09:00:00');
INSERT INTO `g_customer_memberlevel` (`LevelID`, `bBlockUp`, `LevelName`, `PoitsMin`, `PriceDis`) VALUES
  (13200, 0, '柜台金卡', 0, 0.9);
INSERT INTO `g_customer_memberlist` (`MemberID`, `CustomerID`, `LevelID`, `PointsCanUsed`, `Poits`) VALUES
  (13200, 13200, 13200, 500, 500);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `CustomerID`, `SndTo`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `SndTime`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (13200, 'QVX202613200', 1, 1, 13200, '陈会员', 11, 1, 3, 80, 80, '2026-12-10 10:00:00', '2026-12-10 10:00:00', 1, 1);
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`) VALUES
  (13200, 13200, 13200, 13200, 1, 85, 5, 'QV13200', '柜台帆布包', 'BK', '黑色');
