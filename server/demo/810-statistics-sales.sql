-- Sales reports (统 计 > 销售统计): the daily sums of shops 1-3 from January of last year
-- to the load day, and the reports' cost and profit columns kept from group 1 (zhangmin)
-- while group 2 (liqiang) and the administrator see them.
-- Orders 35101-35110 shipped today and over the last 60 days (shops 1-3) with their goods
-- lines 35101-35112 (a zero-cost line, a gift, a returned line), an order cancelled today
-- (35111) and a flagged, invoiced and fully confirmed one shipped today (35112), for the
-- sales detail ledger and the sales summary,
-- whose cost and profit columns are kept from group 1 the same way, as are the sales
-- summary's average price, money, profit and cost; liqiang's shop and warehouse grants.
-- Ids owned here:
--   g_sys_right: 35101-35122
--   g_sys_rightdetail: 35101-35122
--   g_trade_tradelist: 35101-35112
--   g_trade_goodslist: 35101-35114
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

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (35113, 'sell_detail', 'sta_field_right_TotalGoodsCost', '总成本', 1, 35, 13),
  (35114, 'sell_detail', 'sta_field_right_TotalProfit', '总毛利', 1, 35, 14),
  (35115, 'sell_detail', 'sta_field_right_AllTotal', '订单金额', 1, 35, 15),
  (35116, 'sell_detail', 'sta_field_right_UnitGoodsCost', '单位成本', 1, 35, 16),
  (35117, 'sell_detail', 'sta_field_right_DealPrice', '单品成交价', 1, 35, 17),
  (35118, 'sell_detail', 'sta_field_right_TotalOneProfit', '单品毛利', 1, 35, 18);

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (35113, 2, '1'), (35114, 2, '1'), (35115, 2, '1'), (35116, 2, '1'), (35117, 2, '1'), (35118, 2, '1');

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (35119, 'sell_collect', 'sta_field_right_AvgPrice', '均价', 1, 35, 19),
  (35120, 'sell_collect', 'sta_field_right_TotalMoney', '总金额', 1, 35, 20),
  (35121, 'sell_collect', 'sta_field_right_TotalProfit', '总利润', 1, 35, 21),
  (35122, 'sell_collect', 'sta_field_right_TotalCost', '总成本', 1, 35, 22);

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (35119, 2, '1'), (35120, 2, '1'), (35121, 2, '1'), (35122, 2, '1');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`,
  `Tel`, `Province`, `City`, `TradeStatus`, `TradeType`, `TradeFrom`, `bSnd`, `bStockout`, `alltotal`, `RcvTotal`,
  `TradeTime`, `PayTime`, `ChkTime`, `SndTime`, `PrinterTime`, `SalesManName`, `PostID`) VALUES
  (35101, 'SD35101', 1, 1, 1, 1, '周明', '13900035101', '浙江省', '杭州市', 11, 1, 1, 1, 1, 230, 230,
   NOW() - INTERVAL 2 HOUR, NOW() - INTERVAL 2 HOUR, NOW() - INTERVAL 1 HOUR, NOW(), NOW(), 'zhangmin', 'YT35101'),
  (35102, 'SD35102', 2, 1, 1, 2, '吴芳', '13900035102', '江苏省', '南京市', 11, 1, 2, 1, 1, 99, 99,
   NOW() - INTERVAL 3 HOUR, NOW() - INTERVAL 3 HOUR, NOW() - INTERVAL 2 HOUR, NOW(), NOW(), 'zhangmin', 'YT35102'),
  (35103, 'SD35103', 3, 2, 2, 3, '郑强', '13900035103', '广东省', '深圳市', 11, 2, 4, 1, 1, 500, 480,
   NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 'liqiang', 'ST35103'),
  (35104, 'SD35104', 1, 1, 1, 4, '王丽', '13900035104', '上海', '上海市', 11, 1, 1, 1, 1, 60, 60,
   NOW() - INTERVAL 10 DAY, NOW() - INTERVAL 10 DAY, NOW() - INTERVAL 10 DAY, NOW() - INTERVAL 10 DAY, NOW() - INTERVAL 10 DAY, 'zhangmin', 'YT35104'),
  (35105, 'SD35105', 2, 2, 2, 5, '李娜', '13900035105', '北京', '北京市', 11, 1, 1, 1, 1, 150, 150,
   NOW() - INTERVAL 30 DAY, NOW() - INTERVAL 30 DAY, NOW() - INTERVAL 30 DAY, NOW() - INTERVAL 30 DAY, NOW() - INTERVAL 30 DAY, 'zhangmin', 'ST35105'),
  (35106, 'SD35106', 3, 1, 1, 6, '赵军', '13900035106', '四川省', '成都市', 11, 4, 5, 1, 1, 80, 80,
   NOW() - INTERVAL 60 DAY, NOW() - INTERVAL 60 DAY, NOW() - INTERVAL 60 DAY, NOW() - INTERVAL 60 DAY, NOW() - INTERVAL 60 DAY, 'liqiang', 'YT35106'),
  (35107, 'SD35107', 1, 1, 1, 7, '孙伟', '13900035107', '湖北省', '武汉市', 5, 1, 1, 0, 1, 45, 45,
   NOW() - INTERVAL 1 HOUR, NOW() - INTERVAL 1 HOUR, NOW(), NULL, NULL, 'zhangmin', ''),
  (35108, 'SD35108', 2, 1, 1, 8, '钱多', '13900035108', '湖南省', '长沙市', 11, 1, 3, 1, 1, 70, 70,
   NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, 'zhangmin', 'YT35108'),
  (35109, 'SD35109', 3, 2, 2, 9, '冯静', '13900035109', '福建省', '厦门市', 11, 1, 1, 1, 1, 120, 120,
   NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, 'zhangmin', 'ST35109'),
  (35110, 'SD35110', 1, 2, 2, 10, '陈晨', '13900035110', '山东省', '青岛市', 11, 1, 1, 1, 1, 35, 35,
   NOW() - INTERVAL 45 DAY, NOW() - INTERVAL 45 DAY, NOW() - INTERVAL 45 DAY, NOW() - INTERVAL 45 DAY, NOW() - INTERVAL 45 DAY, 'zhangmin', 'YT35110');

-- Line 35102 has no cost, 35104 is a gift, 35106 came back once.
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`,
  `GoodsCost`, `bGift`, `BackCount`)
SELECT v.RecID, v.TradeID, gs.GoodsID, v.SpecID, v.SellCount, v.SellPrice, v.DiscountMoney, v.GoodsCost, v.bGift, v.BackCount
FROM (
  SELECT 35101 AS RecID, 35101 AS TradeID, 1 AS SpecID, 2 AS SellCount, 100 AS SellPrice, 10 AS DiscountMoney, 60 AS GoodsCost, 0 AS bGift, 0 AS BackCount
  UNION ALL SELECT 35102, 35101, 5, 1, 40, 0, 0, 0, 0
  UNION ALL SELECT 35103, 35102, 2, 1, 99, 0, 50, 0, 0
  UNION ALL SELECT 35104, 35102, 3, 1, 0, 0, 5, 1, 0
  UNION ALL SELECT 35105, 35103, 10, 5, 100, 20, 55, 0, 0
  UNION ALL SELECT 35106, 35104, 11, 2, 30, 0, 12, 0, 1
  UNION ALL SELECT 35107, 35105, 20, 3, 50, 0, 25, 0, 0
  UNION ALL SELECT 35108, 35106, 30, 1, 80, 0, 40, 0, 0
  UNION ALL SELECT 35109, 35107, 40, 1, 45, 0, 20, 0, 0
  UNION ALL SELECT 35110, 35108, 50, 2, 35, 0, 15, 0, 0
  UNION ALL SELECT 35111, 35109, 60, 4, 30, 0, 14, 0, 0
  UNION ALL SELECT 35112, 35110, 68, 1, 35, 0, 18, 0, 0
) v JOIN `g_goods_goodsspec` gs ON gs.SpecID = v.SpecID;

-- liqiang (3) is granted shop 1 and warehouse 1 only; the other users have no grant rows
-- and see every shop and warehouse.
INSERT INTO `g_sys_user_shopright` (`UserID`, `ShopID`) VALUES (3, 1);
INSERT INTO `g_sys_user_warehouseright` (`UserID`, `WarehouseID`) VALUES (3, 1);

-- 35111 was cancelled today before shipping; 35112, shipped today, carries the flag 清仓
-- (5), an invoice and a full confirmation of its money.
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`,
  `Tel`, `Province`, `City`, `TradeStatus`, `TradeType`, `TradeFrom`, `bSnd`, `bStockout`, `alltotal`, `RcvTotal`,
  `TradeTime`, `PayTime`, `ChkTime`, `SndTime`, `PrinterTime`, `SalesManName`, `PostID`, `TradeFlagID`, `bInvoice`,
  `InvoiceTitle`, `ConfirmStatus`, `ConfirmTime`, `ConfirmTotal`) VALUES
  (35111, 'SD35111', 1, 1, 1, 11, '蒋涛', '13900035111', '浙江省', '宁波市', 0, 1, 1, 0, 0, 59.9, 59.9,
   NOW() - INTERVAL 3 HOUR, NOW() - INTERVAL 3 HOUR, NULL, NULL, NULL, 'zhangmin', '', 0, 0, '', 0, NULL, 0),
  (35112, 'SD35112', 2, 1, 1, 12, '沈悦', '13900035112', '江苏省', '苏州市', 11, 1, 1, 1, 1, 119.8, 119.8,
   NOW() - INTERVAL 4 HOUR, NOW() - INTERVAL 4 HOUR, NOW() - INTERVAL 3 HOUR, NOW(), NOW(), 'zhangmin', 'YT35112', 5, 1,
   '苏州悦享贸易有限公司', 2, NOW(), 119.8);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`,
  `GoodsCost`, `bGift`, `BackCount`)
SELECT v.RecID, v.TradeID, gs.GoodsID, v.SpecID, v.SellCount, v.SellPrice, 0, v.GoodsCost, 0, 0
FROM (
  SELECT 35113 AS RecID, 35111 AS TradeID, 4 AS SpecID, 1 AS SellCount, 59.9 AS SellPrice, 30 AS GoodsCost
  UNION ALL SELECT 35114, 35112, 6, 2, 59.9, 25
) v JOIN `g_goods_goodsspec` gs ON gs.SpecID = v.SpecID;
