-- Order download log, scan-to-export desk and platform refunds: download log rows
-- 15701-15730 of the three ways over shops 1-3 and users 1-3 (way 3 newest first);
-- orders 15741-15750 in status 5 and 8, 15741 and 15742 sharing the waybill
-- number 'YT157410000', 15743 with a waybill of its own.
--
-- Ids owned here:
--   g_api_tradedown_log: 15701-15730
--   g_trade_tradelist: 15741-15750
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_api_tradedown_log` (`LogID`, `TradedownTime`, `ShopID`, `TradedownWay`, `TradeNO`, `NickName`, `StartTime`, `EndTime`, `OperatorID`) VALUES
  (15701, DATE_SUB(NOW(), INTERVAL 0 HOUR), 1, '1', 'TB157701', '', NULL, NULL, 1),
  (15702, DATE_SUB(NOW(), INTERVAL 5 HOUR), 1, '2', '', '', DATE_SUB(NOW(), INTERVAL 29 HOUR), DATE_SUB(NOW(), INTERVAL 5 HOUR), 1),
  (15703, DATE_SUB(NOW(), INTERVAL 10 HOUR), 1, '3', '', '买家_15703', NULL, NULL, 2),
  (15704, DATE_SUB(NOW(), INTERVAL 15 HOUR), 2, '1', 'TB157704', '', NULL, NULL, 2),
  (15705, DATE_SUB(NOW(), INTERVAL 20 HOUR), 2, '2', '', '', DATE_SUB(NOW(), INTERVAL 44 HOUR), DATE_SUB(NOW(), INTERVAL 20 HOUR), 3),
  (15706, DATE_SUB(NOW(), INTERVAL 25 HOUR), 2, '3', '', '买家_15706', NULL, NULL, 3),
  (15707, DATE_SUB(NOW(), INTERVAL 30 HOUR), 3, '1', 'TB157707', '', NULL, NULL, 1),
  (15708, DATE_SUB(NOW(), INTERVAL 35 HOUR), 3, '2', '', '', DATE_SUB(NOW(), INTERVAL 59 HOUR), DATE_SUB(NOW(), INTERVAL 35 HOUR), 1),
  (15709, DATE_SUB(NOW(), INTERVAL 40 HOUR), 3, '3', '', '买家_15709', NULL, NULL, 2),
  (15710, DATE_SUB(NOW(), INTERVAL 45 HOUR), 1, '1', 'TB157710', '', NULL, NULL, 2),
  (15711, DATE_SUB(NOW(), INTERVAL 50 HOUR), 1, '2', '', '', DATE_SUB(NOW(), INTERVAL 74 HOUR), DATE_SUB(NOW(), INTERVAL 50 HOUR), 3),
  (15712, DATE_SUB(NOW(), INTERVAL 55 HOUR), 1, '3', '', '买家_15712', NULL, NULL, 3),
  (15713, DATE_SUB(NOW(), INTERVAL 60 HOUR), 2, '1', 'TB157713', '', NULL, NULL, 1),
  (15714, DATE_SUB(NOW(), INTERVAL 65 HOUR), 2, '2', '', '', DATE_SUB(NOW(), INTERVAL 89 HOUR), DATE_SUB(NOW(), INTERVAL 65 HOUR), 1),
  (15715, DATE_SUB(NOW(), INTERVAL 70 HOUR), 2, '3', '', '买家_15715', NULL, NULL, 2),
  (15716, DATE_SUB(NOW(), INTERVAL 75 HOUR), 3, '1', 'TB157716', '', NULL, NULL, 2),
  (15717, DATE_SUB(NOW(), INTERVAL 80 HOUR), 3, '2', '', '', DATE_SUB(NOW(), INTERVAL 104 HOUR), DATE_SUB(NOW(), INTERVAL 80 HOUR), 3),
  (15718, DATE_SUB(NOW(), INTERVAL 85 HOUR), 3, '3', '', '买家_15718', NULL, NULL, 3),
  (15719, DATE_SUB(NOW(), INTERVAL 90 HOUR), 1, '1', 'TB157719', '', NULL, NULL, 1),
  (15720, DATE_SUB(NOW(), INTERVAL 95 HOUR), 1, '2', '', '', DATE_SUB(NOW(), INTERVAL 119 HOUR), DATE_SUB(NOW(), INTERVAL 95 HOUR), 1),
  (15721, DATE_SUB(NOW(), INTERVAL 100 HOUR), 1, '3', '', '买家_15721', NULL, NULL, 2),
  (15722, DATE_SUB(NOW(), INTERVAL 105 HOUR), 2, '1', 'TB157722', '', NULL, NULL, 2),
  (15723, DATE_SUB(NOW(), INTERVAL 110 HOUR), 2, '2', '', '', DATE_SUB(NOW(), INTERVAL 134 HOUR), DATE_SUB(NOW(), INTERVAL 110 HOUR), 3),
  (15724, DATE_SUB(NOW(), INTERVAL 115 HOUR), 2, '3', '', '买家_15724', NULL, NULL, 3),
  (15725, DATE_SUB(NOW(), INTERVAL 120 HOUR), 3, '1', 'TB157725', '', NULL, NULL, 1),
  (15726, DATE_SUB(NOW(), INTERVAL 125 HOUR), 3, '2', '', '', DATE_SUB(NOW(), INTERVAL 149 HOUR), DATE_SUB(NOW(), INTERVAL 125 HOUR), 1),
  (15727, DATE_SUB(NOW(), INTERVAL 130 HOUR), 3, '3', '', '买家_15727', NULL, NULL, 2),
  (15728, DATE_SUB(NOW(), INTERVAL 135 HOUR), 1, '1', 'TB157728', '', NULL, NULL, 2),
  (15729, DATE_SUB(NOW(), INTERVAL 140 HOUR), 1, '2', '', '', DATE_SUB(NOW(), INTERVAL 164 HOUR), DATE_SUB(NOW(), INTERVAL 140 HOUR), 3),
  (15730, DATE_SUB(NOW(), INTERVAL 145 HOUR), 1, '3', '', '买家_15730', NULL, NULL, 3);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `DistrictAlias`, `Adr`, `TradeStatus`, `TradeType`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (15741, 'QVT2026015741', 'TB-15741', 1, 1, 1, 1, '方圆', '13900015741', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路1号', 5, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), 'YT157410000', 1, 1),
  (15742, 'QVT2026015742', 'TB-15742', 2, 1, 2, 1, '邓超', '13900015742', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路2号', 8, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), 'YT157410000', 2, 1),
  (15743, 'QVT2026015743', 'TB-15743', 3, 1, 3, 1, '冯雪', '13900015743', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路3号', 5, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'YT1515743', 3, 1),
  (15744, 'QVT2026015744', 'TB-15744', 1, 1, 1, 1, '曹宇', '13900015744', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路4号', 8, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), 'YT1515744', 1, 1),
  (15745, 'QVT2026015745', 'TB-15745', 2, 1, 2, 1, '彭丽', '13900015745', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路5号', 5, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), 'YT1515745', 2, 1),
  (15746, 'QVT2026015746', 'TB-15746', 3, 1, 3, 1, '袁野', '13900015746', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路6号', 8, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), 'YT1515746', 3, 1),
  (15747, 'QVT2026015747', 'TB-15747', 1, 1, 1, 1, '蒋梅', '13900015747', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路7号', 5, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), 'YT1515747', 1, 1),
  (15748, 'QVT2026015748', 'TB-15748', 2, 1, 2, 1, '韩冰', '13900015748', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路8号', 8, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), 'YT1515748', 2, 1),
  (15749, 'QVT2026015749', 'TB-15749', 3, 1, 3, 1, '唐宁', '13900015749', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路9号', 5, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), 'YT1515749', 3, 1),
  (15750, 'QVT2026015750', 'TB-15750', 1, 1, 1, 1, '许诺', '13900015750', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区扫描路10号', 8, 1, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), 'YT1515750', 1, 1);
