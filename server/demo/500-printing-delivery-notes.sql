-- Delivery notes: orders 9301-9303 of shop 3 (no package code) waiting for shipment,
-- batch QVSEND77: 9301 by the paper courier with a waybill number, 9302 by the
-- e-waybill courier without one and a remark holding escaped line breaks, 9303 cash
-- on delivery with the split combination pack 31 beside a plain line.
--
-- Ids owned here:
--   g_trade_tradelist: 9301-9303
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `PostID`, `Remark`, `PrintBatchNO`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (9301, 'QVS202609301', 'TB9301', 3, 1, 1, 1, '林晓', '13912349301', '浙江省杭州市西湖区文三路9301号', 5, 1, 1, 119.80, 0, 119.80, '2026-12-12 09:00:00', '2026-12-12 09:00:00', 'SF930100001', '', 'QVSEND77', 3, 2),
  (9302, 'QVS202609302', 'TB9302', 3, 1, 6701, 2, '高峰', '13912349302', '浙江省宁波市江北区人民路9302号', 5, 1, 2, 59.90, 0, 59.90, '2026-12-12 09:10:00', '2026-12-12 09:10:00', '', '先发\\r\\n易碎轻放', 'QVSEND77', 1, 1),
  (9303, 'QVS202609303', 'TB9303', 3, 1, 1, 3, '钱程', '13912349303', '浙江省温州市鹿城区五马街9303号', 5, 1, 4, 258.90, 0, 258.90, '2026-12-12 09:20:00', '2026-12-12 09:20:00', 'SF930300001', '', 'QVSEND77', 4, 3);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SplitFitID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (9301, 1, 1, 0, 'QV0001', '纯棉T恤', 'S', '小码', 2, 29.95, '平台纯棉T恤', '平台小码'),
  (9301, 3, 7, 0, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (9302, 2, 4, 0, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (9303, 1, 1, 31, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台标准套装', '标准套装'),
  (9303, 2, 4, 31, 'QV0002', '连帽卫衣', 'S', '小码', 2, 50, '平台标准套装', '标准套装'),
  (9303, 3, 7, 0, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码');
