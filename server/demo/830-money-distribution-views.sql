-- Orders of the distributors' shops for the distributor order query and the sales
-- detail ledger: 40 orders of 杭州星河分销 (shops 31101, 31102) and 宁波海港分销 (31103 and
-- the blocked 31650) in statuses 0, 1, 2, 4, 5, 10 and 11, with platform numbers,
-- settlement flags, log lines, a goods line without cost (order 31650), a returned line
-- (31654) and a two-word nickname (星河 老客户).
--
-- Ids owned here:
--   g_cfg_shoplist: 31650
--   g_customer_customerlist: 31650-31654
--   g_trade_tradelist: 31650-31689
--   g_trade_goodslist: 31650-31709
--   g_trade_extend: 31650-31689
--   g_trade_log: 31650-31655
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `OrderPos`, `bBlockUp`, `PlatformAccount`, `bDistribute`, `DistributorID`) VALUES
  (31650, '海港分销停用店', 1, 31650, 1, 'fx_haigang_closed', 1, 31102);

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `Province`, `City`, `Town`, `Adr`, `RegTime`) VALUES
  (31650, '星河 老客户', '郑一', '13800031650', '浙江省', '杭州市', '西湖区', '分销路1号', '2026-06-01 10:00:00'),
  (31651, 'O''Brien', '欧布', '13800031651', '江苏省', '南京市', '玄武区', '分销路2号', '2026-06-01 10:00:00'),
  (31652, '分销客户甲', '钱二', '13800031652', '上海市', '上海市', '徐汇区', '分销路3号', '2026-06-01 10:00:00'),
  (31653, 'AB_1', '孙三', '13800031653', '浙江省', '宁波市', '鄞州区', '分销路4号', '2026-06-01 10:00:00'),
  (31654, '海港客户', '李四', '13800031654', '浙江省', '宁波市', '海曙区', '分销路5号', '2026-06-01 10:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFrom`, `ChargeType`, `GoodsTotal`, `PostageTotal`, `PostCost`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`, `GoodsTypeCount`, `LogisticID`, `PostID`, `TradeTime`, `PayTime`, `RegTime`, `SndTime`, `CustomerRemark`) VALUES
  (31650, 'QVT2026FX31650', 'FXP31650', 31101, 1, 31650, '收件人0', '13800031650', '浙江省', '杭州市', '西湖区', '分销路31650号', 0, 1, 2, 2, 85, 5, 4, 0, 90, 3, 2, 1, 'YT31650', DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), NULL, '分销演示'),
  (31651, 'QVT2026FX31651', 'FXP31651', 31102, 1, 31651, '收件人1', '13800031651', '江苏省', '杭州市', '西湖区', '分销路31651号', 1, 1, 2, 2, 100, 5, 4, 0, 105, 2, 1, 2, 'YT31651', DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), NULL, '分销演示'),
  (31652, 'QVT2026FX31652', 'FXP31652', 31103, 1, 31652, '收件人2', '13800031652', '上海市', '杭州市', '西湖区', '分销路31652号', 2, 1, 2, 2, 190, 5, 4, 0, 195, 5, 2, 1, 'YT31652', DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), NULL, '分销演示'),
  (31653, 'QVT2026FX31653', 'FXP31653', 31650, 1, 31653, '收件人3', '13800031653', '浙江省', '杭州市', '西湖区', '分销路31653号', 4, 1, 2, 2, 50, 5, 4, 0, 55, 1, 1, 2, 'YT31653', DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), NULL, '分销演示'),
  (31654, 'QVT2026FX31654', 'FXP31654', 31101, 1, 31654, '收件人4', '13800031654', '江苏省', '杭州市', '西湖区', '分销路31654号', 5, 1, 2, 2, 140, 5, 4, 0, 145, 4, 2, 1, 'YT31654', DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), NULL, '分销演示'),
  (31655, 'QVT2026FX31655', 'FXP31655', 31102, 1, 31650, '收件人0', '13800031655', '上海市', '杭州市', '西湖区', '分销路31655号', 10, 1, 2, 2, 145, 5, 4, 0, 150, 3, 1, 2, 'YT31655', DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '分销演示'),
  (31656, 'QVT2026FX31656', 'FXP31656', 31103, 1, 31651, '收件人1', '13800031656', '浙江省', '杭州市', '西湖区', '分销路31656号', 11, 1, 2, 2, 90, 5, 4, 0, 95, 3, 2, 1, 'YT31656', DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), '分销演示'),
  (31657, 'QVT2026FX31657', 'FXP31657', 31650, 1, 31652, '收件人2', '13800031657', '江苏省', '杭州市', '西湖区', '分销路31657号', 0, 1, 2, 2, 100, 5, 4, 0, 105, 2, 1, 2, 'YT31657', DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), NULL, '分销演示'),
  (31658, 'QVT2026FX31658', 'FXP31658', 31101, 1, 31653, '收件人3', '13800031658', '上海市', '杭州市', '西湖区', '分销路31658号', 1, 1, 2, 2, 190, 5, 4, 0, 195, 5, 2, 1, 'YT31658', DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), NULL, '分销演示'),
  (31659, 'QVT2026FX31659', 'FXP31659', 31102, 1, 31654, '收件人4', '13800031659', '浙江省', '杭州市', '西湖区', '分销路31659号', 2, 1, 2, 2, 50, 5, 4, 0, 55, 1, 1, 2, 'YT31659', DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), NULL, '分销演示'),
  (31660, 'QVT2026FX31660', 'FXP31660', 31103, 1, 31650, '收件人0', '13800031660', '江苏省', '杭州市', '西湖区', '分销路31660号', 4, 1, 2, 2, 135, 5, 4, 0, 140, 4, 2, 1, 'YT31660', DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), NULL, '分销演示'),
  (31661, 'QVT2026FX31661', 'FXP31661', 31650, 1, 31651, '收件人1', '13800031661', '上海市', '杭州市', '西湖区', '分销路31661号', 5, 1, 2, 2, 150, 5, 4, 0, 155, 3, 1, 2, 'YT31661', DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), NULL, '分销演示'),
  (31662, 'QVT2026FX31662', 'FXP31662', 31101, 1, 31652, '收件人2', '13800031662', '浙江省', '杭州市', '西湖区', '分销路31662号', 10, 1, 2, 2, 90, 5, 4, 0, 95, 3, 2, 1, 'YT31662', DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 DAY), '分销演示'),
  (31663, 'QVT2026FX31663', 'FXP31663', 31102, 1, 31653, '收件人3', '13800031663', '江苏省', '杭州市', '西湖区', '分销路31663号', 11, 1, 2, 2, 100, 5, 4, 0, 105, 2, 1, 2, 'YT31663', DATE_SUB(NOW(), INTERVAL 13 DAY), DATE_SUB(NOW(), INTERVAL 13 DAY), DATE_SUB(NOW(), INTERVAL 13 DAY), DATE_SUB(NOW(), INTERVAL 13 DAY), '分销演示'),
  (31664, 'QVT2026FX31664', 'FXP31664', 31103, 1, 31654, '收件人4', '13800031664', '上海市', '杭州市', '西湖区', '分销路31664号', 0, 1, 2, 2, 190, 5, 4, 0, 195, 5, 2, 1, 'YT31664', DATE_SUB(NOW(), INTERVAL 14 DAY), DATE_SUB(NOW(), INTERVAL 14 DAY), DATE_SUB(NOW(), INTERVAL 14 DAY), NULL, '分销演示'),
  (31665, 'QVT2026FX31665', 'FXP31665', 31650, 1, 31650, '收件人0', '13800031665', '浙江省', '杭州市', '西湖区', '分销路31665号', 1, 1, 2, 2, 45, 5, 4, 0, 50, 1, 1, 2, 'YT31665', DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), NULL, '分销演示'),
  (31666, 'QVT2026FX31666', 'FXP31666', 31101, 1, 31651, '收件人1', '13800031666', '江苏省', '杭州市', '西湖区', '分销路31666号', 2, 1, 2, 2, 140, 5, 4, 0, 145, 4, 2, 1, 'YT31666', DATE_SUB(NOW(), INTERVAL 16 DAY), DATE_SUB(NOW(), INTERVAL 16 DAY), DATE_SUB(NOW(), INTERVAL 16 DAY), NULL, '分销演示'),
  (31667, 'QVT2026FX31667', 'FXP31667', 31102, 1, 31652, '收件人2', '13800031667', '上海市', '杭州市', '西湖区', '分销路31667号', 4, 1, 2, 2, 150, 5, 4, 0, 155, 3, 1, 2, 'YT31667', DATE_SUB(NOW(), INTERVAL 17 DAY), DATE_SUB(NOW(), INTERVAL 17 DAY), DATE_SUB(NOW(), INTERVAL 17 DAY), NULL, '分销演示'),
  (31668, 'QVT2026FX31668', 'FXP31668', 31103, 1, 31653, '收件人3', '13800031668', '浙江省', '杭州市', '西湖区', '分销路31668号', 5, 1, 2, 2, 90, 5, 4, 0, 95, 3, 2, 1, 'YT31668', DATE_SUB(NOW(), INTERVAL 18 DAY), DATE_SUB(NOW(), INTERVAL 18 DAY), DATE_SUB(NOW(), INTERVAL 18 DAY), NULL, '分销演示'),
  (31669, 'QVT2026FX31669', 'FXP31669', 31650, 1, 31654, '收件人4', '13800031669', '江苏省', '杭州市', '西湖区', '分销路31669号', 10, 1, 2, 2, 100, 5, 4, 0, 105, 2, 1, 2, 'YT31669', DATE_SUB(NOW(), INTERVAL 19 DAY), DATE_SUB(NOW(), INTERVAL 19 DAY), DATE_SUB(NOW(), INTERVAL 19 DAY), DATE_SUB(NOW(), INTERVAL 19 DAY), '分销演示'),
  (31670, 'QVT2026FX31670', 'FXP31670', 31101, 1, 31650, '收件人0', '13800031670', '上海市', '杭州市', '西湖区', '分销路31670号', 11, 1, 2, 2, 185, 5, 4, 0, 190, 5, 2, 1, 'YT31670', DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 DAY), '分销演示'),
  (31671, 'QVT2026FX31671', 'FXP31671', 31102, 1, 31651, '收件人1', '13800031671', '浙江省', '杭州市', '西湖区', '分销路31671号', 0, 1, 2, 2, 50, 5, 4, 0, 55, 1, 1, 2, 'YT31671', DATE_SUB(NOW(), INTERVAL 21 DAY), DATE_SUB(NOW(), INTERVAL 21 DAY), DATE_SUB(NOW(), INTERVAL 21 DAY), NULL, '分销演示'),
  (31672, 'QVT2026FX31672', 'FXP31672', 31103, 1, 31652, '收件人2', '13800031672', '江苏省', '杭州市', '西湖区', '分销路31672号', 1, 1, 2, 2, 140, 5, 4, 0, 145, 4, 2, 1, 'YT31672', DATE_SUB(NOW(), INTERVAL 22 DAY), DATE_SUB(NOW(), INTERVAL 22 DAY), DATE_SUB(NOW(), INTERVAL 22 DAY), NULL, '分销演示'),
  (31673, 'QVT2026FX31673', 'FXP31673', 31650, 1, 31653, '收件人3', '13800031673', '上海市', '杭州市', '西湖区', '分销路31673号', 2, 1, 2, 2, 150, 5, 4, 0, 155, 3, 1, 2, 'YT31673', DATE_SUB(NOW(), INTERVAL 23 DAY), DATE_SUB(NOW(), INTERVAL 23 DAY), DATE_SUB(NOW(), INTERVAL 23 DAY), NULL, '分销演示'),
  (31674, 'QVT2026FX31674', 'FXP31674', 31101, 1, 31654, '收件人4', '13800031674', '浙江省', '杭州市', '西湖区', '分销路31674号', 4, 1, 2, 2, 90, 5, 4, 0, 95, 3, 2, 1, 'YT31674', DATE_SUB(NOW(), INTERVAL 24 DAY), DATE_SUB(NOW(), INTERVAL 24 DAY), DATE_SUB(NOW(), INTERVAL 24 DAY), NULL, '分销演示'),
  (31675, 'QVT2026FX31675', 'FXP31675', 31102, 1, 31650, '收件人0', '13800031675', '江苏省', '杭州市', '西湖区', '分销路31675号', 5, 1, 2, 2, 95, 5, 4, 0, 100, 2, 1, 2, 'YT31675', DATE_SUB(NOW(), INTERVAL 25 DAY), DATE_SUB(NOW(), INTERVAL 25 DAY), DATE_SUB(NOW(), INTERVAL 25 DAY), NULL, '分销演示'),
  (31676, 'QVT2026FX31676', 'FXP31676', 31103, 1, 31651, '收件人1', '13800031676', '上海市', '杭州市', '西湖区', '分销路31676号', 10, 1, 2, 2, 190, 5, 4, 0, 195, 5, 2, 1, 'YT31676', DATE_SUB(NOW(), INTERVAL 26 DAY), DATE_SUB(NOW(), INTERVAL 26 DAY), DATE_SUB(NOW(), INTERVAL 26 DAY), DATE_SUB(NOW(), INTERVAL 26 DAY), '分销演示'),
  (31677, 'QVT2026FX31677', 'FXP31677', 31650, 1, 31652, '收件人2', '13800031677', '浙江省', '杭州市', '西湖区', '分销路31677号', 11, 1, 2, 2, 50, 5, 4, 0, 55, 1, 1, 2, 'YT31677', DATE_SUB(NOW(), INTERVAL 27 DAY), DATE_SUB(NOW(), INTERVAL 27 DAY), DATE_SUB(NOW(), INTERVAL 27 DAY), DATE_SUB(NOW(), INTERVAL 27 DAY), '分销演示'),
  (31678, 'QVT2026FX31678', 'FXP31678', 31101, 1, 31653, '收件人3', '13800031678', '江苏省', '杭州市', '西湖区', '分销路31678号', 0, 1, 2, 2, 140, 5, 4, 0, 145, 4, 2, 1, 'YT31678', DATE_SUB(NOW(), INTERVAL 28 DAY), DATE_SUB(NOW(), INTERVAL 28 DAY), DATE_SUB(NOW(), INTERVAL 28 DAY), NULL, '分销演示'),
  (31679, 'QVT2026FX31679', 'FXP31679', 31102, 1, 31654, '收件人4', '13800031679', '上海市', '杭州市', '西湖区', '分销路31679号', 1, 1, 2, 2, 150, 5, 4, 0, 155, 3, 1, 2, 'YT31679', DATE_SUB(NOW(), INTERVAL 29 DAY), DATE_SUB(NOW(), INTERVAL 29 DAY), DATE_SUB(NOW(), INTERVAL 29 DAY), NULL, '分销演示'),
  (31680, 'QVT2026FX31680', 'FXP31680', 31103, 1, 31650, '收件人0', '13800031680', '浙江省', '杭州市', '西湖区', '分销路31680号', 2, 1, 2, 2, 85, 5, 4, 0, 90, 3, 2, 1, 'YT31680', DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), NULL, '分销演示'),
  (31681, 'QVT2026FX31681', 'FXP31681', 31650, 1, 31651, '收件人1', '13800031681', '江苏省', '杭州市', '西湖区', '分销路31681号', 4, 1, 2, 2, 100, 5, 4, 0, 105, 2, 1, 2, 'YT31681', DATE_SUB(NOW(), INTERVAL 31 DAY), DATE_SUB(NOW(), INTERVAL 31 DAY), DATE_SUB(NOW(), INTERVAL 31 DAY), NULL, '分销演示'),
  (31682, 'QVT2026FX31682', 'FXP31682', 31101, 1, 31652, '收件人2', '13800031682', '上海市', '杭州市', '西湖区', '分销路31682号', 5, 1, 2, 2, 190, 5, 4, 0, 195, 5, 2, 1, 'YT31682', DATE_SUB(NOW(), INTERVAL 32 DAY), DATE_SUB(NOW(), INTERVAL 32 DAY), DATE_SUB(NOW(), INTERVAL 32 DAY), NULL, '分销演示'),
  (31683, 'QVT2026FX31683', 'FXP31683', 31102, 1, 31653, '收件人3', '13800031683', '浙江省', '杭州市', '西湖区', '分销路31683号', 10, 1, 2, 2, 50, 5, 4, 0, 55, 1, 1, 2, 'YT31683', DATE_SUB(NOW(), INTERVAL 33 DAY), DATE_SUB(NOW(), INTERVAL 33 DAY), DATE_SUB(NOW(), INTERVAL 33 DAY), DATE_SUB(NOW(), INTERVAL 33 DAY), '分销演示'),
  (31684, 'QVT2026FX31684', 'FXP31684', 31103, 1, 31654, '收件人4', '13800031684', '江苏省', '杭州市', '西湖区', '分销路31684号', 11, 1, 2, 2, 140, 5, 4, 0, 145, 4, 2, 1, 'YT31684', DATE_SUB(NOW(), INTERVAL 34 DAY), DATE_SUB(NOW(), INTERVAL 34 DAY), DATE_SUB(NOW(), INTERVAL 34 DAY), DATE_SUB(NOW(), INTERVAL 34 DAY), '分销演示'),
  (31685, 'QVT2026FX31685', 'FXP31685', 31650, 1, 31650, '收件人0', '13800031685', '上海市', '杭州市', '西湖区', '分销路31685号', 0, 1, 2, 2, 145, 5, 4, 0, 150, 3, 1, 2, 'YT31685', DATE_SUB(NOW(), INTERVAL 35 DAY), DATE_SUB(NOW(), INTERVAL 35 DAY), DATE_SUB(NOW(), INTERVAL 35 DAY), NULL, '分销演示'),
  (31686, 'QVT2026FX31686', 'FXP31686', 31101, 1, 31651, '收件人1', '13800031686', '浙江省', '杭州市', '西湖区', '分销路31686号', 1, 1, 2, 2, 90, 5, 4, 0, 95, 3, 2, 1, 'YT31686', DATE_SUB(NOW(), INTERVAL 36 DAY), DATE_SUB(NOW(), INTERVAL 36 DAY), DATE_SUB(NOW(), INTERVAL 36 DAY), NULL, '分销演示'),
  (31687, 'QVT2026FX31687', 'FXP31687', 31102, 1, 31652, '收件人2', '13800031687', '江苏省', '杭州市', '西湖区', '分销路31687号', 2, 1, 2, 2, 100, 5, 4, 0, 105, 2, 1, 2, 'YT31687', DATE_SUB(NOW(), INTERVAL 37 DAY), DATE_SUB(NOW(), INTERVAL 37 DAY), DATE_SUB(NOW(), INTERVAL 37 DAY), NULL, '分销演示'),
  (31688, 'QVT2026FX31688', 'FXP31688', 31103, 1, 31653, '收件人3', '13800031688', '上海市', '杭州市', '西湖区', '分销路31688号', 4, 1, 2, 2, 190, 5, 4, 0, 195, 5, 2, 1, 'YT31688', DATE_SUB(NOW(), INTERVAL 38 DAY), DATE_SUB(NOW(), INTERVAL 38 DAY), DATE_SUB(NOW(), INTERVAL 38 DAY), NULL, '分销演示'),
  (31689, 'QVT2026FX31689', 'FXP31689', 31650, 1, 31654, '收件人4', '13800031689', '浙江省', '杭州市', '西湖区', '分销路31689号', 5, 1, 2, 2, 50, 5, 4, 0, 55, 1, 1, 2, 'YT31689', DATE_SUB(NOW(), INTERVAL 39 DAY), DATE_SUB(NOW(), INTERVAL 39 DAY), DATE_SUB(NOW(), INTERVAL 39 DAY), NULL, '分销演示');

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `GoodsCost`, `BackCount`, `Remark`) VALUES
  (31650, 31650, 1, 1, 50, 5, 30, 0, ''),
  (31651, 31650, 2, 2, 20, 0, 0, 0, ''),
  (31652, 31651, 2, 2, 50, 0, 30, 0, ''),
  (31653, 31652, 3, 3, 50, 0, 30, 0, ''),
  (31654, 31652, 2, 2, 20, 0, 12, 0, ''),
  (31655, 31653, 4, 1, 50, 0, 30, 0, ''),
  (31656, 31654, 1, 2, 50, 0, 30, 0, ''),
  (31657, 31654, 2, 2, 20, 0, 12, 1, ''),
  (31658, 31655, 2, 3, 50, 5, 30, 0, ''),
  (31659, 31656, 3, 1, 50, 0, 30, 0, ''),
  (31660, 31656, 2, 2, 20, 0, 12, 0, ''),
  (31661, 31657, 4, 2, 50, 0, 30, 0, ''),
  (31662, 31658, 1, 3, 50, 0, 30, 0, ''),
  (31663, 31658, 2, 2, 20, 0, 12, 0, ''),
  (31664, 31659, 2, 1, 50, 0, 30, 0, ''),
  (31665, 31660, 3, 2, 50, 5, 30, 0, ''),
  (31666, 31660, 2, 2, 20, 0, 12, 0, ''),
  (31667, 31661, 4, 3, 50, 0, 30, 0, ''),
  (31668, 31662, 1, 1, 50, 0, 30, 0, ''),
  (31669, 31662, 2, 2, 20, 0, 12, 0, ''),
  (31670, 31663, 2, 2, 50, 0, 30, 0, ''),
  (31671, 31664, 3, 3, 50, 0, 30, 0, ''),
  (31672, 31664, 2, 2, 20, 0, 12, 0, ''),
  (31673, 31665, 4, 1, 50, 5, 30, 0, ''),
  (31674, 31666, 1, 2, 50, 0, 30, 0, ''),
  (31675, 31666, 2, 2, 20, 0, 12, 0, ''),
  (31676, 31667, 2, 3, 50, 0, 30, 0, ''),
  (31677, 31668, 3, 1, 50, 0, 30, 0, ''),
  (31678, 31668, 2, 2, 20, 0, 12, 0, ''),
  (31679, 31669, 4, 2, 50, 0, 30, 0, ''),
  (31680, 31670, 1, 3, 50, 5, 30, 0, ''),
  (31681, 31670, 2, 2, 20, 0, 12, 0, ''),
  (31682, 31671, 2, 1, 50, 0, 30, 0, ''),
  (31683, 31672, 3, 2, 50, 0, 30, 0, ''),
  (31684, 31672, 2, 2, 20, 0, 12, 0, ''),
  (31685, 31673, 4, 3, 50, 0, 30, 0, ''),
  (31686, 31674, 1, 1, 50, 0, 30, 0, ''),
  (31687, 31674, 2, 2, 20, 0, 12, 0, ''),
  (31688, 31675, 2, 2, 50, 5, 30, 0, ''),
  (31689, 31676, 3, 3, 50, 0, 30, 0, ''),
  (31690, 31676, 2, 2, 20, 0, 12, 0, ''),
  (31691, 31677, 4, 1, 50, 0, 30, 0, ''),
  (31692, 31678, 1, 2, 50, 0, 30, 0, ''),
  (31693, 31678, 2, 2, 20, 0, 12, 0, ''),
  (31694, 31679, 2, 3, 50, 0, 30, 0, ''),
  (31695, 31680, 3, 1, 50, 5, 30, 0, ''),
  (31696, 31680, 2, 2, 20, 0, 12, 0, ''),
  (31697, 31681, 4, 2, 50, 0, 30, 0, ''),
  (31698, 31682, 1, 3, 50, 0, 30, 0, ''),
  (31699, 31682, 2, 2, 20, 0, 12, 0, ''),
  (31700, 31683, 2, 1, 50, 0, 30, 0, ''),
  (31701, 31684, 3, 2, 50, 0, 30, 0, ''),
  (31702, 31684, 2, 2, 20, 0, 12, 0, ''),
  (31703, 31685, 4, 3, 50, 5, 30, 0, ''),
  (31704, 31686, 1, 1, 50, 0, 30, 0, ''),
  (31705, 31686, 2, 2, 20, 0, 12, 0, ''),
  (31706, 31687, 2, 2, 50, 0, 30, 0, ''),
  (31707, 31688, 3, 3, 50, 0, 30, 0, ''),
  (31708, 31688, 2, 2, 20, 0, 12, 0, ''),
  (31709, 31689, 4, 1, 50, 0, 30, 0, '');
UPDATE `g_trade_goodslist` tg JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = tg.`SpecID`
  SET tg.`GoodsID` = gs.`GoodsID`, tg.`TradeGoodsNO` = '', tg.`TradeGoodsName` = ''
  WHERE tg.`RecID` BETWEEN 31650 AND 31709;
UPDATE `g_trade_goodslist` tg JOIN `g_goods_goodslist` g ON g.`GoodsID` = tg.`GoodsID` JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = tg.`SpecID`
  SET tg.`TradeGoodsNO` = g.`GoodsNO`, tg.`TradeGoodsName` = g.`GoodsName`, tg.`TradeSpecCode` = gs.`SpecCode`, tg.`TradeSpecName` = gs.`SpecName`
  WHERE tg.`RecID` BETWEEN 31650 AND 31709;

INSERT INTO `g_trade_extend` (`TradeID`, `bBalance`) VALUES
  (31650, 1), (31651, 0), (31652, 0), (31653, 1), (31654, 0), (31655, 0), (31656, 1), (31657, 0), (31658, 0), (31659, 1), (31660, 0), (31661, 0), (31662, 1), (31663, 0), (31664, 0), (31665, 1), (31666, 0), (31667, 0), (31668, 1), (31669, 0), (31670, 0), (31671, 1), (31672, 0), (31673, 0), (31674, 1), (31675, 0), (31676, 0), (31677, 1), (31678, 0), (31679, 0), (31680, 1), (31681, 0), (31682, 0), (31683, 1), (31684, 0), (31685, 0), (31686, 1), (31687, 0), (31688, 0), (31689, 1);

INSERT INTO `g_trade_log` (`RecID`, `TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`) VALUES
  (31650, 31650, 31101, '手工新建分销订单', DATE_SUB(NOW(), INTERVAL 0 DAY), 0),
  (31651, 31651, 31101, '手工新建分销订单', DATE_SUB(NOW(), INTERVAL 1 DAY), 0),
  (31652, 31652, 31101, '手工新建分销订单', DATE_SUB(NOW(), INTERVAL 2 DAY), 0),
  (31653, 31653, 31101, '手工新建分销订单', DATE_SUB(NOW(), INTERVAL 3 DAY), 0),
  (31654, 31654, 31101, '手工新建分销订单', DATE_SUB(NOW(), INTERVAL 4 DAY), 0),
  (31655, 31655, 31101, '手工新建分销订单', DATE_SUB(NOW(), INTERVAL 5 DAY), 0);
