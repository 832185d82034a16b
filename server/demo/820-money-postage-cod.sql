-- Freight and cash-on-delivery settlement: bills of 中通快递 (2) and 圆通速递 (3) made
-- this month, open, settled with their due, and cancelled. The freight statement
-- sample (demo-imports/postage_statement.csv) names the open 中通 bills, one waybill
-- without a bill and one weight off by more than the default threshold.
--
-- Ids owned here:
--   g_money_due: 32500-32501
--   g_money_postagecharge: 32500-32549
--   g_money_codlist: 32550-32599
SET NAMES utf8mb4;
USE `quorv`;

SET @qv_month = DATE_FORMAT(NOW(), '%Y-%m-01 08:00:00');

INSERT INTO `g_money_due` (`DueID`, `CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `MoneyTotal`, `MoneyPay`,
  `Summary`, `CurStatus`, `Operator`, `CreateTime`, `CheckOperator`, `CheckTime`) VALUES
  (32500, 3, 2, 10, 0, 15.00, 0, '中通上期运费', 0, '1', @qv_month, '', NULL),
  (32501, 3, 2, 11, 0, -80.00, 0, '中通上期代收', 0, '1', @qv_month, '', NULL);

INSERT INTO `g_money_postagecharge` (`ChargeID`, `Operator`, `OperationType`, `OperationID`, `LogisticID`, `PostID`, `Area`,
  `Postage`, `Weight`, `Summary`, `CreateTime`, `CurStatus`, `DueID`, `ChargeTime`) VALUES
  (32500, '1', 1, 0, 2, 'ZT32500001', '浙江省 杭州市', 10.00, 1.00, '发货运费', @qv_month, 0, 0, NULL),
  (32501, '1', 1, 0, 2, 'ZT32500002', '江苏省 南京市', 12.00, 1.50, '发货运费', @qv_month + INTERVAL 1 DAY, 0, 0, NULL),
  (32502, '1', 1, 0, 2, 'ZT32500003', '上海市 浦东新区', 8.00, 0.80, '发货运费', @qv_month + INTERVAL 1 DAY, 0, 0, NULL),
  (32503, '1', 4, 0, 2, 'ZT32500004', '广东省 广州市', 15.00, 2.00, '退货运费', @qv_month + INTERVAL 2 DAY, 0, 0, NULL),
  (32504, '1', 1, 0, 3, 'YT32500001', '北京市 朝阳区', 9.00, 1.00, '发货运费', @qv_month, 0, 0, NULL),
  (32505, '1', 1, 0, 3, 'YT32500002', '天津市 和平区', 11.00, 1.20, '发货运费', @qv_month + INTERVAL 1 DAY, 0, 0, NULL),
  (32510, '1', 1, 0, 2, 'ZT32500010', '浙江省 宁波市', 15.00, 1.00, '发货运费;上期', @qv_month, 1, 32500, @qv_month),
  (32511, '1', 1, 0, 2, 'ZT32500011', '浙江省 温州市', 7.00, 0.50, '发货运费;取消', @qv_month, 2, 0, NULL);

INSERT INTO `g_money_codlist` (`ChargeID`, `LogisticID`, `PostID`, `TradeID`, `Area`, `CurStatus`, `SndTime`, `Summary`, `TradeMoney`) VALUES
  (32550, 2, 'ZT32550001', 0, '浙江省 杭州市', 0, @qv_month, '货到付款', 100.00),
  (32551, 2, 'ZT32550002', 0, '江苏省 苏州市', 0, @qv_month + INTERVAL 1 DAY, '货到付款', 58.50),
  (32552, 3, 'YT32550001', 0, '北京市 海淀区', 0, @qv_month + INTERVAL 1 DAY, '货到付款', 66.00),
  (32553, 2, 'ZT32550010', 0, '浙江省 绍兴市', 1, @qv_month, '货到付款', 80.00),
  (32554, 2, 'ZT32550011', 0, '浙江省 湖州市', 2, @qv_month, '货到付款', 45.00);
