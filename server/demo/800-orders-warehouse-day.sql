-- A warehouse day from one order: QVDAY13500 awaits review (status 2) with one 纯棉T恤
-- 小码 (barcode 6900001000001) for 林一日 in warehouse 1, sent with the demo courier
-- 12000 (its waybill template prints from the print centre) under waybill QVD00013500.
-- Reviewed, its delivery note and waybill printed, stocked out by scanning, weighed at
-- its estimate (0.5 kg) and sent, its log holds a line for each step.
--
-- Ids owned here:
--   g_trade_tradelist: 13500
--   g_trade_goodslist: 13500
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `EstimateWeight`, `TradeTime`, `PayTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`, `bStockout`, `bSnd`, `bFreezed`, `FreezeReason`) VALUES
  (13500, 'QVDAY13500', 'TB13500', 1, 1, 12000, 1, '林一日13500', '139000013500', '浙江省', '杭州市', '西湖区', '文三路13500号', 2, 1, 1, 129, 0, 129, 0.5, '2026-12-18 08:00:00', '2026-12-18 08:01:00', 'QVD00013500', 1, 1, 0, 0, 0, '');

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecName`, `SellCount`, `SellPrice`, `Remark`) VALUES
  (13500, 13500, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, '');
