-- Quick inspect-and-ship desk (订单 > 快速验货发货): 13100 (waybill YT1310000001, one
-- 纯棉T恤 小码) waits to be stocked out and sent (trade_bOpenSendGoods is on, file 546);
-- 13101 (waybill YT1310000002) is stocked out already and not sent: a scan sends it.
--
-- Ids owned here:
--   g_trade_tradelist: 13100-13101
--   g_trade_goodslist: 13100-13101
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `RcvTotal`, `EstimateWeight`, `TradeTime`, `PayTime`, `PostID`, `bStockout`, `bSnd`) VALUES
  (13100, 'QVKS13100', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 5, 1, 1, 19.9, 19.9, 0.5, '2026-12-18 12:00:00', '2026-12-18 12:01:00', 'YT1310000001', 0, 0),
  (13101, 'QVKS13101', 1, 1, 1, 2, '周宁', '13913000002', '浙江省', '宁波市', '鄞州区', '天童路2号', 5, 1, 1, 15, 15, 0.4, '2026-12-18 12:10:00', '2026-12-18 12:11:00', 'YT1310000002', 1, 0);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecName`, `SellCount`, `SellPrice`, `Remark`) VALUES
  (13100, 13100, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13101, 13101, 2, 4, 'QV0002', '连帽卫衣', '小码', 1, 59.9, '');
