-- Buyer ratings (统 计 > 评价管理): neutral and negative ratings of today and the last ten
-- days in shops 1-3 by salesmen 1-3 in all four handling states; buyers rate_buyer_a and
-- rate_buyer_b with customer records (and QQ, mail), O'Hara with one, and rate_nobody
-- without a record. The rated platform order lines carry the goods values. Dated from the
-- load day.
-- Ids owned here:
--   g_sta_comment: 35900-35911
--   g_customer_customerlist: 35900-35902
--   g_api_tradegoods: 35900-35911
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `QQ`, `EMail`, `TradeCount`, `RegTime`) VALUES
  (35900, 'rate_buyer_a', '评价甲', '13700135900', '35900', 'buyer_a@example.com', 4, CURDATE() - INTERVAL 90 DAY),
  (35901, 'rate_buyer_b', '评价乙', '13700135901', '', '', 0, CURDATE() - INTERVAL 90 DAY),
  (35902, 'O''Hara', '奥尼尔', '13700135902', '', 'oneil@example.com', 2, CURDATE() - INTERVAL 90 DAY);

INSERT INTO `g_sta_comment` (`RecID`, `TradeID`, `SpecCode`, `SpecName`, `TradeNO`, `CommentWords`, `SalesManID`, `CustomerName`, `RateLevel`, `PriceDetail`, `OrderNO`, `SubOrderNO`, `ShopID`, `CreateTime`, `Status`) VALUES
  (35900, 35900, 'RATE-A', '评价货品A', 'RT35900', '发货太慢', 1, 'rate_buyer_a', 1, 100, 'PO35900', 'SO35900', 1, CURDATE() + INTERVAL 9 HOUR, 0),
  (35901, 35901, 'RATE-A', '评价货品A', 'RT35901', '颜色不对', 2, 'rate_buyer_a', 2, 120, 'PO35901', 'SO35901', 1, CURDATE() + INTERVAL 10 HOUR, 1),
  (35902, 35902, 'RATE-B', '评价货品B', 'RT35902', '一般', 1, 'rate_buyer_b', 1, 80, 'PO35902', 'SO35902', 2, CURDATE() + INTERVAL 11 HOUR, 2),
  (35903, 35903, 'RATE-B', '评价货品B', 'RT35903', '质量差', 3, 'O''Hara', 2, 60, 'PO35903', 'SO35903', 3, CURDATE() + INTERVAL 12 HOUR, 3),
  (35904, NULL, 'RATE-C', '评价货品C', '', '没有订单的评价', 0, 'rate_nobody', 2, 50, 'PO35904', 'SO35904', 2, CURDATE() + INTERVAL 13 HOUR, 0),
  (35905, 35905, 'RATE-A', '评价货品A', 'RT35905', '包装破损', 1, 'rate_buyer_a', 2, 90, 'PO35905', 'SO35905', 1, CURDATE() - INTERVAL 1 DAY + INTERVAL 9 HOUR, 0),
  (35906, 35906, 'RATE-A', '评价货品A', 'RT35906', '尺码偏小', 2, 'rate_buyer_b', 1, 70, 'PO35906', 'SO35906', 2, CURDATE() - INTERVAL 2 DAY + INTERVAL 9 HOUR, 1),
  (35907, 35907, 'RATE-B', '评价货品B', 'RT35907', '不满意', 3, 'O''Hara', 2, 40, 'PO35907', 'SO35907', 3, CURDATE() - INTERVAL 3 DAY + INTERVAL 9 HOUR, 2),
  (35908, 35908, 'RATE-A', '评价货品A', 'RT35908', '物流慢', 1, 'rate_buyer_a', 1, 30, 'PO35908', 'SO35908', 1, CURDATE() - INTERVAL 5 DAY + INTERVAL 9 HOUR, 3),
  (35909, 35909, 'RATE-C', '评价货品C', 'RT35909', '掉色', 2, 'rate_nobody', 2, 20, 'PO35909', 'SO35909', 2, CURDATE() - INTERVAL 7 DAY + INTERVAL 9 HOUR, 0),
  (35910, 35910, 'RATE-A', '评价货品A', 'RT35910', '还行', 3, 'rate_buyer_b', 1, 10, 'PO35910', 'SO35910', 3, CURDATE() - INTERVAL 9 DAY + INTERVAL 9 HOUR, 1),
  (35911, 35911, 'RATE-B', '评价货品B', 'RT35911', '有异味', 1, 'rate_buyer_a', 2, 110, 'PO35911', 'SO35911', 1, CURDATE() - INTERVAL 9 DAY + INTERVAL 18 HOUR, 2);

INSERT INTO `g_api_tradegoods` (`RecID`, `BillID`, `SpecCode`, `SpecName`, `GoodsCount`, `GoodsTotal`, `OrderNO`) VALUES
  (35900, 'PO35900', 'RATE-A', '评价货品A', 1, 100, 'SO35900'),
  (35901, 'PO35901', 'RATE-A', '评价货品A', 1, 120, 'SO35901'),
  (35902, 'PO35902', 'RATE-B', '评价货品B', 1, 80, 'SO35902'),
  (35903, 'PO35903', 'RATE-B', '评价货品B', 1, 60, 'SO35903'),
  (35904, 'PO35904', 'RATE-C', '评价货品C', 1, 50, 'SO35904'),
  (35905, 'PO35905', 'RATE-A', '评价货品A', 1, 90, 'SO35905'),
  (35906, 'PO35906', 'RATE-A', '评价货品A', 1, 70, 'SO35906'),
  (35907, 'PO35907', 'RATE-B', '评价货品B', 1, 40, 'SO35907'),
  (35908, 'PO35908', 'RATE-A', '评价货品A', 1, 30, 'SO35908'),
  (35909, 'PO35909', 'RATE-C', '评价货品C', 1, 20, 'SO35909'),
  (35910, 'PO35910', 'RATE-A', '评价货品A', 1, 10, 'SO35910'),
  (35911, 'PO35911', 'RATE-B', '评价货品B', 1, 110, 'SO35911');
