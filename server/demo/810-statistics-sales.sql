-- Sales reports (统 计 > 销售统计): the daily sums of shops 1-3 from January of last year
-- to the load day, and the reports' cost and profit columns kept from group 1 (zhangmin)
-- while group 2 (liqiang) and the administrator see them; liqiang's shop and warehouse
-- grants (shop 1, warehouse 1) for the rights-limited lists.
-- Ids owned here:
--   g_sys_right: 35101-35112
--   g_sys_rightdetail: 35101-35112
SET NAMES utf8mb4;
USE `quorv`;

-- Day n's sums are made from n and the shop, so each day and shop differ and a sum over
-- a range is plain arithmetic; shop 3 sold nothing on Sundays.
INSERT INTO `g_sta_daysell` (`ShopID`, `TradeDateTime`, `NewTrades`, `NewTradeMoney`, `CheckTrades`,
  `CheckTradeMoney`, `SendTrades`, `SendTradeMoney`, `SendGoodsCost`, `SendCommissionFee`, `SendDrawbackValue`,
  `SendPackageCost`, `SendPostCost`, `SendTradeProfit`, `SendPostage`)
WITH RECURSIVE days(d) AS (
  SELECT MAKEDATE(YEAR(CURDATE()) - 1, 1)
  UNION ALL SELECT d + INTERVAL 1 DAY FROM days WHERE d < CURDATE()
)
SELECT s.ShopID, days.d,
  (DAYOFMONTH(days.d) % 7) + s.ShopID,
  ((DAYOFMONTH(days.d) % 7) + s.ShopID) * 100.5,
  (DAYOFMONTH(days.d) % 5) + s.ShopID,
  ((DAYOFMONTH(days.d) % 5) + s.ShopID) * 98.25,
  (DAYOFMONTH(days.d) % 4) + s.ShopID,
  ((DAYOFMONTH(days.d) % 4) + s.ShopID) * 95,
  ((DAYOFMONTH(days.d) % 4) + s.ShopID) * 60,
  ((DAYOFMONTH(days.d) % 4) + s.ShopID) * 1.5,
  IF(DAYOFMONTH(days.d) = 15, 10, 0),
  ((DAYOFMONTH(days.d) % 4) + s.ShopID) * 0.5,
  ((DAYOFMONTH(days.d) % 4) + s.ShopID) * 6,
  ((DAYOFMONTH(days.d) % 4) + s.ShopID) * 33,
  ((DAYOFMONTH(days.d) % 4) + s.ShopID) * 8
FROM days JOIN (SELECT 1 AS ShopID UNION ALL SELECT 2 UNION ALL SELECT 3) s
WHERE NOT (s.ShopID = 3 AND DAYOFWEEK(days.d) = 1);

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (35101, 'day_sell', 'sta_sensitive_info_SendGoodsCostSum', '货品成本', 1, 35, 1),
  (35102, 'day_sell', 'sta_sensitive_info_SendCommissionFeeSum', '佣金成本', 1, 35, 2),
  (35103, 'day_sell', 'sta_sensitive_info_SendPackageCostSum', '包装成本', 1, 35, 3),
  (35104, 'day_sell', 'sta_sensitive_info_SendTradeProfitSum', '发货订单毛利', 1, 35, 4),
  (35105, 'day_sell', 'sta_sensitive_info_SendPostCostSum', '邮资成本', 1, 35, 5),
  (35106, 'day_sell', 'sta_sensitive_info_SendPostProfitSum', '邮资收益', 1, 35, 6),
  (35107, 'month_sell', 'sta_sensitive_info_SendGoodsCostSum', '货品成本', 1, 35, 7),
  (35108, 'month_sell', 'sta_sensitive_info_SendCommissionFeeSum', '佣金成本', 1, 35, 8),
  (35109, 'month_sell', 'sta_sensitive_info_SendPackageCostSum', '包装成本', 1, 35, 9),
  (35110, 'month_sell', 'sta_sensitive_info_SendTradeProfitSum', '发货订单毛利', 1, 35, 10),
  (35111, 'month_sell', 'sta_sensitive_info_SendPostCostSum', '邮资成本', 1, 35, 11),
  (35112, 'month_sell', 'sta_sensitive_info_SendPostProfitSum', '邮资收益', 1, 35, 12);

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (35101, 2, '1'), (35102, 2, '1'), (35103, 2, '1'), (35104, 2, '1'), (35105, 2, '1'), (35106, 2, '1'),
  (35107, 2, '1'), (35108, 2, '1'), (35109, 2, '1'), (35110, 2, '1'), (35111, 2, '1'), (35112, 2, '1');

-- liqiang (3) sees shop 1 and warehouse 1 in the rights-limited lists; the others see all.
INSERT INTO `g_sys_user_shopright` (`UserID`, `ShopID`) VALUES (3, 1);
INSERT INTO `g_sys_user_warehouseright` (`UserID`, `WarehouseID`) VALUES (3, 1);
