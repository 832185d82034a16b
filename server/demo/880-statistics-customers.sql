-- Customer reports (统 计 > 客户统计, 订单分析): customers registered and trading over this
-- month and the last in 浙江省, 江苏省, 广东省 and one without a province, in two classes
-- (and a class id 36799 with no record), two purchasing powers (and none), both sexes;
-- their orders by order time and by send time for the ranking (36706 ordered ten days
-- ago and shipped today), and customer 36710 with orders in statuses 1, 0, 5, 8, 10, 11
-- (none waiting on a desk).
-- Dated from the load day.
-- Ids owned here:
--   g_cfg_customerclass: 36700-36701
--   g_cfg_customerpower: 36700-36701
--   g_customer_customerlist: 36700-36719
--   g_trade_tradelist: 36700-36759
SET NAMES utf8mb4;
USE `quorv`;

SET @m0 = CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY;

INSERT INTO `g_cfg_customerclass` (`ClassID`, `ClassName`, `TreeFlag`) VALUES
  (36700, '统计老客户', 0), (36701, '统计新客户', 0);
INSERT INTO `g_cfg_customerpower` (`PowerID`, `PowerName`) VALUES
  (36700, '统计高购买力'), (36701, '统计低购买力');

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `ClassID`, `PowerID`, `sex`, `Province`, `city`, `Tel`, `RegTime`, `LastTradeDate`, `TradeCount`, `Remark`) VALUES
  (36700, 'rank_zj_a', '钱一', 36700, 36700, '男', '浙江省', '杭州市', '13900136700', @m0 + INTERVAL 9 HOUR, CURDATE() + INTERVAL 9 HOUR, 3, ''),
  (36701, 'rank_zj_b', '钱二', 36700, 36701, '女', '浙江省', '宁波市', '13900136701', @m0 + INTERVAL 10 HOUR, CURDATE() + INTERVAL 9 HOUR, 2, ''),
  (36702, 'rank_zj_c', '钱三', 36701, 36700, '女', '浙江省', '温州市', '13900136702', @m0 + INTERVAL 11 HOUR, CURDATE() + INTERVAL 10 HOUR, 1, ''),
  (36703, 'rank_js_a', '孙一', 36701, 0, '男', '江苏省', '南京市', '13900136703', @m0 + INTERVAL 12 HOUR, CURDATE() + INTERVAL 10 HOUR, 1, ''),
  (36704, 'rank_js_b', '孙二', 36799, 36701, '女', '江苏省', '苏州市', '13900136704', @m0 + INTERVAL 13 HOUR, CURDATE() + INTERVAL 11 HOUR, 1, ''),
  (36705, 'rank_gd_a', '李一', 0, 36799, '男', '广东省', '广州市', '13900136705', @m0 + INTERVAL 14 HOUR, CURDATE() + INTERVAL 11 HOUR, 1, ''),
  (36706, 'rank_gd_b', '李二', 36700, 36700, '女', '广东省', '深圳市', '13900136706', @m0 - INTERVAL 20 DAY, CURDATE() - INTERVAL 10 DAY, 1, ''),
  (36707, 'rank_none', '周一', 36701, 0, '男', '', '', '13900136707', @m0 - INTERVAL 25 DAY, CURDATE() - INTERVAL 30 DAY, 0, ''),
  (36710, 'tradelist_demo', '吴一', 36700, 36700, '男', '浙江省', '杭州市', '13900136710', @m0 - INTERVAL 40 DAY, CURDATE() - INTERVAL 2 DAY, 6, '');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `CustomerID`, `ShopID`, `WarehouseID`, `TradeStatus`, `TradeType`, `TradeTime`, `SndTime`, `LastModifyTime`, `GoodsTotal`, `AllTotal`, `RcvTotal`, `TotalProfit`, `Province`, `City`, `RegOperatorID`, `CustomerRemark`) VALUES
  (36700, 'CR36700', 36700, 1, 1, 11, 1, CURDATE() + INTERVAL 9 HOUR, CURDATE() + INTERVAL 15 HOUR, NOW(), 300, 300, 300, 90, '浙江省', '杭州市', 1, ''),
  (36701, 'CR36701', 36700, 2, 1, 8, 1, CURDATE() + INTERVAL 10 HOUR, CURDATE() + INTERVAL 16 HOUR, NOW(), 200, 200, 200, 40, '浙江省', '杭州市', 1, ''),
  (36702, 'CR36702', 36700, 1, 1, 5, 1, CURDATE() + INTERVAL 11 HOUR, NULL, NOW(), 100, 100, 100, 20, '浙江省', '杭州市', 1, ''),
  (36703, 'CR36703', 36701, 1, 1, 11, 1, CURDATE() + INTERVAL 9 HOUR, CURDATE() + INTERVAL 15 HOUR, NOW(), 800, 800, 800, 50, '浙江省', '宁波市', 2, ''),
  (36704, 'CR36704', 36701, 3, 1, 11, 1, CURDATE() + INTERVAL 12 HOUR, CURDATE() + INTERVAL 17 HOUR, NOW(), 50, 50, 50, 5, '浙江省', '宁波市', 2, ''),
  (36705, 'CR36705', 36702, 2, 1, 8, 1, CURDATE() + INTERVAL 10 HOUR, CURDATE() + INTERVAL 18 HOUR, NOW(), 120, 120, 120, 60, '浙江省', '温州市', 1, ''),
  (36706, 'CR36706', 36703, 1, 1, 8, 1, CURDATE() + INTERVAL 10 HOUR, NULL, NOW(), 60, 60, 60, 12, '江苏省', '南京市', 1, ''),
  (36707, 'CR36707', 36704, 2, 1, 2, 1, CURDATE() + INTERVAL 11 HOUR, NULL, NOW(), 30, 30, 0, 0, '江苏省', '苏州市', 1, ''),
  (36708, 'CR36708', 36705, 3, 1, 11, 1, CURDATE() + INTERVAL 11 HOUR, CURDATE() + INTERVAL 19 HOUR, NOW(), 90, 90, 90, 9, '', '', 1, ''),
  (36709, 'CR36709', 36706, 1, 1, 11, 1, CURDATE() - INTERVAL 10 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 8 HOUR, NOW(), 1500, 1500, 1500, 300, '广东省', '深圳市', 1, ''),
  (36710, 'CR36710', 36706, 1, 1, 11, 1, CURDATE() - INTERVAL 40 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 39 DAY, NOW(), 400, 400, 400, 80, '广东省', '深圳市', 1, ''),
  (36711, 'CR36711', 36707, 1, 1, 11, 1, CURDATE() - INTERVAL 30 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 29 DAY, NOW(), 70, 70, 70, 7, '', '', 1, ''),
  (36740, 'CR36740', 36710, 1, 1, 1, 1, CURDATE() - INTERVAL 2 DAY + INTERVAL 9 HOUR, NULL, NOW(), 10, 10, 0, 1, '浙江省', '杭州市', 1, '未付款'),
  (36741, 'CR36741', 36710, 1, 1, 0, 1, CURDATE() - INTERVAL 3 DAY + INTERVAL 9 HOUR, NULL, NOW(), 20, 20, 20, 2, '浙江省', '杭州市', 1, ''),
  (36742, 'CR36742', 36710, 1, 1, 5, 1, CURDATE() - INTERVAL 4 DAY + INTERVAL 9 HOUR, NULL, NOW(), 30, 30, 30, 3, '浙江省', '杭州市', 1, '待发货'),
  (36743, 'CR36743', 36710, 2, 2, 8, 1, CURDATE() - INTERVAL 5 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 4 DAY, NOW(), 40, 40, 40, 4, '浙江省', '杭州市', 2, '已发货'),
  (36744, 'CR36744', 36710, 3, 1, 10, 1, CURDATE() - INTERVAL 6 DAY + INTERVAL 9 HOUR, NULL, NOW(), 50, 50, 50, 5, '浙江省', '杭州市', 1, ''),
  (36745, 'CR36745', 36710, 1, 1, 11, 1, CURDATE() - INTERVAL 7 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 6 DAY, NOW(), 60, 60, 60, 6, '浙江省', '杭州市', 1, '已完成');
