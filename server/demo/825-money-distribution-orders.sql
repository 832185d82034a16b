-- Distribution orders entered by a distributor's login: the customers a new order
-- finds by nickname (分销老客户, and the one the telephone 13800031452 keys as
-- "SG13800031452") and two orders holding bank payment numbers, PAY31451 awaiting
-- review (a new order may not reuse it) and PAY31452 cancelled (it may).
--
-- Ids owned here:
--   g_customer_customerlist: 31451-31452
--   g_trade_tradelist: 31451-31452
--   g_trade_goodslist: 31451
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `Zip`, `Province`, `City`, `Town`, `Adr`, `Remark`, `RegTime`, `TradeCount`) VALUES
  (31451, '分销老客户', '陈静', '13800031451', '310012', '浙江省', '杭州市', '西湖区', '文二路31451号', '分销回头客', '2026-06-01 10:00:00', 1),
  (31452, 'SG13800031452', '周平', '13800031452', '', '浙江省', '宁波市', '鄞州区', '天童路31452号', '', '2026-07-01 10:00:00', 1);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `CustomerID`, `SndTo`, `TradeStatus`, `TradeType`, `TradeFrom`, `ChargeType`, `ChargeID`, `AccountID`, `GoodsTotal`, `RcvTotal`, `SellSkuCount`, `GoodsTypeCount`, `TradeTime`, `RegTime`) VALUES
  (31451, 'QVT2026FX31451', 31101, 1, 31451, '陈静', 2, 1, 2, 2, 'PAY31451', 31101, 120, 120, 2, 1, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY)),
  (31452, 'QVT2026FX31452', 31102, 1, 31452, '周平', 0, 1, 2, 2, 'PAY31452', 31101, 80, 80, 0, 0, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY));

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`)
  SELECT 31451, 31451, gs.`GoodsID`, gs.`SpecID`, 2, 60, 0, '' FROM `g_goods_goodsspec` gs WHERE gs.`SpecID` = 1;
