-- Shipment reports (统 计 > 发货统计), dated from the load day.
-- Orders 36400-36439 shipped today and on each of the three days before (ten a day), in
-- shops 1-3, warehouses 1-2, companies 1-3 and the provinces and cities of the region
-- tables; each was paid the day before it left and weighed an hour before; salesmen
-- 1-3 by turns (the returns demo's source orders).
-- Tracked waybills (物流追踪明细账): orders 35700-35709 shipped a week ago whose
-- tracking changed today, one waybill in every status (问题件 twice: 35704 and 35709),
-- and waybill 35710 (问题件) whose order is not in the system; messages 35700-35727.
-- Each order's receivable (AllTotal) is its received amount (RcvTotal) except where a
-- part was paid on delivery (every fourth order from the second: 20 more) and where the
-- buyer still owes for a changed line (the eighth of each day: 12.5 more).
-- The ledgers' postage, postage cost and order amount are page rights of group 2: the
-- server leaves them out for group 1 (zhangmin), the page hides them.
-- Ids owned here:
--   g_sys_right: 35700-35705
--   g_sys_rightdetail: 35700-35705
--   g_trade_tradelist: 35700-35709, 36400-36439
--   g_api_logisticdetail: 35700-35727
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeStatus`, `bSnd`, `ShopID`, `WarehouseID`, `LogisticID`,
  `PostID`, `CustomerID`, `SndTo`, `Tel`, `Zip`, `Province`, `City`, `DistrictAlias`, `Adr`, `Weight`, `PostageTotal`,
  `PostCost`, `RcvTotal`, `GoodsCost`, `TotalProfit`, `SellSkuCount`, `Reserved3`, `TradeTime`, `PayTime`,
  `WeightTime`, `ChkTime`, `SndTime`, `SalesManID`, `alltotal`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39),
  places(k, p, c) AS (SELECT 0, '北京市', '北京市' UNION ALL SELECT 1, '浙江省', '杭州市' UNION ALL
    SELECT 2, '浙江省', '宁波市' UNION ALL SELECT 3, '广东省', '广州市' UNION ALL SELECT 4, '广东省', '深圳市')
SELECT 36400 + i, CONCAT('FH', 36400 + i), 11, 1, i % 3 + 1, i % 2 + 1, (i DIV 3) % 3 + 1,
  CONCAT('SH', 36400 + i), i % 4 + 1, CONCAT('收件人', i), CONCAT('1390036', LPAD(i, 4, '0')), '310000', places.p,
  places.c, '', CONCAT(places.p, places.c, '发货路', i, '号'), 0.5 + i % 3, 8 + i % 3, 5 + i % 4, 100 + i * 3.5,
  60 + i, 40 + i * 3.5 - i, i % 3 + 1, IF(i % 5 = 0, CONCAT('FP', 36400 + i), ''),
  TIMESTAMP(CURDATE() - INTERVAL (i DIV 10) DAY, '08:00:00') - INTERVAL 1 DAY,
  TIMESTAMP(CURDATE() - INTERVAL (i DIV 10) DAY, '09:00:00') - INTERVAL 1 DAY,
  TIMESTAMP(CURDATE() - INTERVAL (i DIV 10) DAY, '09:00:00') + INTERVAL i MINUTE,
  TIMESTAMP(CURDATE() - INTERVAL (i DIV 10) DAY, '08:30:00') - INTERVAL 1 DAY,
  TIMESTAMP(CURDATE() - INTERVAL (i DIV 10) DAY, '10:00:00') + INTERVAL i MINUTE, i % 3 + 1,
  CAST(100 + i * 3.5 + IF(i % 4 = 1, 20, 0) + IF(i % 10 = 7, 12.5, 0) AS CHAR)
FROM n JOIN places ON places.k = n.i % 5;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeStatus`, `bSnd`, `ShopID`, `WarehouseID`, `LogisticID`,
  `PostID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Adr`, `Weight`, `PostageTotal`, `PostCost`,
  `RcvTotal`, `SellSkuCount`, `TradeTime`, `PayTime`, `ChkTime`, `SndTime`, `alltotal`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9)
SELECT 35700 + i, CONCAT('WL', 35700 + i), 11, 1, i % 3 + 1, i % 2 + 1, 2, CONCAT('ZT', 35700 + i), 1,
  CONCAT('追踪', i), CONCAT('1390035', LPAD(i, 4, '0')), '浙江省', '杭州市', CONCAT('浙江省杭州市追踪路', i, '号'),
  1, 10, 6, 120 + i * 10, 1,
  TIMESTAMP(CURDATE() - INTERVAL 8 DAY, '09:00:00'), TIMESTAMP(CURDATE() - INTERVAL 8 DAY, '10:00:00'),
  TIMESTAMP(CURDATE() - INTERVAL 8 DAY, '11:00:00'), TIMESTAMP(CURDATE() - INTERVAL 7 DAY, '10:00:00'),
  CAST(120 + i * 10 AS CHAR)
FROM n;

-- Tracking records: the order's company and waybill; statuses 0-7 and 99 (push failed),
-- 4 again for 35709; the latest message today, the first a day after sending.
INSERT INTO `g_api_logisticlist` (`LogisticID`, `OrderID`, `PostID`, `PostStatus`, `FirstDetailTime`, `LastDetailTime`, `LogisticCode`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9)
SELECT 2, 35700 + i, CONCAT('ZT', 35700 + i), IF(i = 8, 99, IF(i = 9, 4, i)),
  TIMESTAMP(CURDATE() - INTERVAL 6 DAY, '08:00:00'), TIMESTAMP(CURDATE(), '00:30:00') + INTERVAL i MINUTE, 'ZTO'
FROM n;
INSERT INTO `g_api_logisticlist` (`LogisticID`, `OrderID`, `PostID`, `PostStatus`, `FirstDetailTime`, `LastDetailTime`, `LogisticCode`) VALUES
  (2, 35710, 'NOORDER35710', 4, TIMESTAMP(CURDATE() - INTERVAL 2 DAY, '08:00:00'), TIMESTAMP(CURDATE(), '00:45:00'), 'ZTO');

INSERT INTO `g_api_logisticdetail` (`RecID`, `OrderID`, `AcceptStation`, `AcceptTime`)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 10)
SELECT 35700 + i * 2, 35700 + i, '【杭州】快件已揽收', TIMESTAMP(CURDATE() - INTERVAL 6 DAY, '08:00:00') FROM n
UNION ALL
SELECT 35701 + i * 2, 35700 + i, IF(i IN (4, 9, 10), '【杭州】快件异常：地址不详', '【宁波】快件已到达'),
  TIMESTAMP(CURDATE(), '00:30:00') + INTERVAL i MINUTE FROM n;

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (35700, 'SendDetailWindow', 'sta_sensitive_info_PostageTotal', '邮资总额', 1, 36, 1),
  (35701, 'SendDetailWindow', 'sta_sensitive_info_PostCost', '邮资成本', 1, 36, 2),
  (35702, 'SendDetailWindow', 'sta_sensitive_info_AllTotal', '订单金额', 1, 36, 3),
  (35703, 'LogisticPostDetailWindow', 'sta_logistic_post_info_PostageTotal', '邮资总额', 1, 35, 4),
  (35704, 'LogisticPostDetailWindow', 'sta_logistic_post_info_PostCost', '邮资成本', 1, 35, 5),
  (35705, 'LogisticPostDetailWindow', 'sta_logistic_post_info_AllTotal', '订单金额', 1, 35, 6);

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (35700, 2, '1'), (35701, 2, '1'), (35702, 2, '1'), (35703, 2, '1'), (35704, 2, '1'), (35705, 2, '1');
