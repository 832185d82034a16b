-- Returns reports (统 计 > 订单分析), registered on the load day.
-- Returns 35700-35711 in statuses 0-5 (two of each) in shops 1-3: 35700 has three lines
-- (the red T-shirt twice in two sizes and the sports T-shirt of sub-brand 5) and money
-- 90 that counts once; 35702 and 35703 have no reason; 35704-35711 carry flags 9100 or
-- 9101 by turns; stock-ins 35700-35705 belong to 35700, 35703, 35705, 35707, 35709 and
-- 35711, the others have none. The orders they come from are 36400-36411 of the shipment demo (salesmen 1-3).
-- Returns 36400-36409 for the summary: settled (1) and completed (3) returns of the
-- buyers buyer_001-buyer_003 with stock-ins 36400-36409 holding part of their lines, and
-- 36410-36413 in statuses 0, 2, 4 and 5 holding the same SKUs, which it never counts.
-- Ids owned here:
--   g_sellback_list: 35700-35711, 36400-36413
--   g_sellback_goodslist: 35700-35729, 36400-36439
--   g_stock_stockin: 35700-35705, 36400-36409
--   g_stock_stockindetail: 35700-35719, 36400-36429
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OrigTradeID`, `CustomerID`,
  `ShopID`, `WarehouseID`, `SndTo`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`,
  `PostageTotal`, `AllTotalPay`, `PayTotal`, `GoodsCost`, `Profit`, `GoodsList`, `FlagID`, `StockinID`, `bStockin`,
  `RcvTime`, `ChargeTime`, `RegOperator`, `RegTime`, `Remark`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11)
SELECT 35700 + i, CONCAT('RT', 35700 + i), i DIV 2, 1, 36400 + i, i % 4 + 1, i % 3 + 1, i % 2 + 1, CONCAT('退货人', i),
  CASE WHEN i IN (2, 3) THEN IF(i = 2, NULL, '') WHEN i % 2 = 0 THEN '质量问题' ELSE '七天无理由' END,
  1, CONCAT('TH', 35700 + i), IF(i = 0, 90, 20 + i), IF(i % 3 = 0, 15, 0), 5, IF(i = 0, 90, 20 + i),
  IF(i = 0, 85, 18 + i), IF(i = 0, 50, 10 + i), IF(i = 0, 40, 10), '统计演示退货/', IF(i >= 4, 9100 + i % 2, 0),
  CASE i WHEN 0 THEN 35700 WHEN 3 THEN 35701 WHEN 5 THEN 35702 WHEN 7 THEN 35703 WHEN 9 THEN 35704 WHEN 11 THEN 35705 ELSE 0 END,
  IF(i IN (0, 3, 5, 7, 9, 11), 1, 0), IF(i IN (0, 3, 5, 7, 9, 11), TIMESTAMP(CURDATE(), '11:00:00'), NULL),
  IF(i DIV 2 = 3, TIMESTAMP(CURDATE(), '12:00:00'), NULL), i % 3 + 1, TIMESTAMP(CURDATE(), '00:10:00') + INTERVAL i MINUTE,
  ''
FROM n;

-- Lines: return 35700 three (specs 1, 2, 71), every other one line of spec 1 or 25.
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `GoodsCost`, `Remark`) VALUES
  (35700, 35700, 1, 1, 1, 30, 1, 20, ''), (35701, 35700, 1, 2, 2, 25, 1, 20, ''), (35702, 35700, 32, 71, 1, 10, 1, 5, '运动款'),
  (35703, 35701, 1, 1, 1, 21, 1, 10, ''), (35704, 35702, 9, 25, 1, 22, 1, 12, ''), (35705, 35703, 1, 1, 1, 23, 1, 13, ''),
  (35706, 35704, 9, 25, 1, 24, 1, 14, ''), (35707, 35705, 1, 1, 1, 25, 1, 15, ''), (35708, 35706, 9, 25, 1, 26, 1, 16, ''),
  (35709, 35707, 1, 1, 1, 27, 1, 17, ''), (35710, 35708, 9, 25, 1, 28, 1, 18, ''), (35711, 35709, 1, 1, 1, 29, 1, 19, ''),
  (35712, 35710, 9, 25, 1, 30, 1, 20, ''), (35713, 35711, 1, 1, 1, 31, 1, 21, '');

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (35700, 'RK35700', 1, 1, '退换单号：RT35700', 1, 80, 0, 35700, '退货入库', 3, 0, 0, '2026-01-05 11:00:00'),
  (35701, 'RK35701', 2, 1, '退换单号：RT35703', 1, 23, 0, 35703, '退货入库', 3, 0, 0, '2026-01-05 11:00:00'),
  (35702, 'RK35702', 2, 1, '退换单号：RT35705', 1, 25, 0, 35705, '退货入库', 3, 0, 0, '2026-01-05 11:00:00'),
  (35703, 'RK35703', 2, 1, '退换单号：RT35707', 1, 27, 0, 35707, '退货入库', 3, 0, 0, '2026-01-05 11:00:00'),
  (35704, 'RK35704', 2, 1, '退换单号：RT35709', 1, 29, 0, 35709, '退货入库', 3, 0, 0, '2026-01-05 11:00:00'),
  (35705, 'RK35705', 2, 1, '退换单号：RT35711', 1, 31, 0, 35711, '退货入库', 3, 0, 0, '2026-01-05 11:00:00');

-- Return 35700's stock-in holds spec 1 and both of spec 2 (in two positions): 3 of its 4.
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`) VALUES
  (35700, 35700, 1, 0, 1, 20, ''), (35701, 35700, 2, 0, 1, 20, ''), (35707, 35700, 2, 1, 1, 20, ''),
  (35702, 35701, 1, 0, 1, 13, ''), (35703, 35702, 1, 0, 1, 15, ''), (35704, 35703, 1, 0, 1, 17, ''),
  (35705, 35704, 1, 0, 1, 19, ''), (35706, 35705, 1, 0, 1, 21, '');

-- The summary's returns: buyer i % 3 + 1, spec 3 (two returned, one stocked in) and
-- spec 26 (one returned, none stocked in for the odd ones).
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OrigTradeID`, `CustomerID`,
  `ShopID`, `WarehouseID`, `SndTo`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`,
  `PostageTotal`, `AllTotalPay`, `PayTotal`, `GoodsCost`, `Profit`, `GoodsList`, `FlagID`, `StockinID`, `bStockin`,
  `RcvTime`, `ChargeTime`, `RegOperator`, `RegTime`, `Remark`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 13)
SELECT 36400 + i, CONCAT('RS', 36400 + i), IF(i < 10, IF(i % 2 = 0, 1, 3), ELT(i - 9, 0, 2, 4, 5)), 1, 36420 + i,
  i % 3 + 1, i % 3 + 1, 1, CONCAT('汇总', i), '尺码不合适', 1, CONCAT('HS', 36400 + i), 40, 0, 0, 40, 40, 30, 10,
  '汇总演示退货/', 0, IF(i < 10, 36400 + i, 0), IF(i < 10, 1, 0), IF(i < 10, TIMESTAMP(CURDATE(), '13:00:00'), NULL),
  IF(i < 10 AND i % 2 = 1, TIMESTAMP(CURDATE(), '14:00:00'), NULL), 1, TIMESTAMP(CURDATE(), '00:20:00') + INTERVAL i MINUTE, ''
FROM n;

INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `GoodsCost`, `Remark`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 13)
SELECT 36400 + i * 2, 36400 + i, 1, 3, 2, 12.5, 0.8, 7, '' FROM n
UNION ALL
SELECT 36401 + i * 2, 36400 + i, 9, 26, 1, 30, 1, 18, '' FROM n;

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9)
SELECT 36400 + i, CONCAT('RK', 36400 + i), i % 2 + 1, 1, CONCAT('退换单号：RS', 36400 + i), 1, 40, 0, 36400 + i, '退货入库', 3, 0, 0, '2026-01-05 11:00:00' FROM n;

INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9)
SELECT 36400 + i * 2, 36400 + i, 3, 0, 1, 7, '' FROM n
UNION ALL
SELECT 36401 + i * 2, 36400 + i, 26, 0, 1, 18, '' FROM n WHERE i % 2 = 0;
