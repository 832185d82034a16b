-- Buyer ratings (统 计 > 评价管理): neutral and negative ratings of today and the last ten
-- days in shops 1-3 by salesmen 1-3 in all four handling states; buyers rate_buyer_a and
-- rate_buyer_b with customer records (and QQ, mail), O'Hara with one, and rate_nobody
-- without a record. The rated platform order lines carry the goods values. Thirty-four
-- neutral ratings of today by rate_buyer_b, each of its own SKU, give the per-SKU
-- analysis a second page. Dated from the load day.
-- Ids owned here:
--   g_sta_comment: 35900-35945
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

INSERT INTO `g_sta_comment` (`RecID`, `TradeID`, `SpecCode`, `SpecName`, `TradeNO`, `CommentWords`, `SalesManID`, `CustomerName`, `RateLevel`, `PriceDetail`, `OrderNO`, `SubOrderNO`, `ShopID`, `CreateTime`, `Status`) VALUES
  (35912, 35912, 'RATE-P01', '评价货品P01', 'RT35912', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35912', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35913, 35913, 'RATE-P02', '评价货品P02', 'RT35913', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35913', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35914, 35914, 'RATE-P03', '评价货品P03', 'RT35914', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35914', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35915, 35915, 'RATE-P04', '评价货品P04', 'RT35915', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35915', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35916, 35916, 'RATE-P05', '评价货品P05', 'RT35916', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35916', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35917, 35917, 'RATE-P06', '评价货品P06', 'RT35917', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35917', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35918, 35918, 'RATE-P07', '评价货品P07', 'RT35918', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35918', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35919, 35919, 'RATE-P08', '评价货品P08', 'RT35919', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35919', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35920, 35920, 'RATE-P09', '评价货品P09', 'RT35920', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35920', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35921, 35921, 'RATE-P10', '评价货品P10', 'RT35921', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35921', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35922, 35922, 'RATE-P11', '评价货品P11', 'RT35922', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35922', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35923, 35923, 'RATE-P12', '评价货品P12', 'RT35923', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35923', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35924, 35924, 'RATE-P13', '评价货品P13', 'RT35924', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35924', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35925, 35925, 'RATE-P14', '评价货品P14', 'RT35925', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35925', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35926, 35926, 'RATE-P15', '评价货品P15', 'RT35926', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35926', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35927, 35927, 'RATE-P16', '评价货品P16', 'RT35927', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35927', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35928, 35928, 'RATE-P17', '评价货品P17', 'RT35928', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35928', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35929, 35929, 'RATE-P18', '评价货品P18', 'RT35929', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35929', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35930, 35930, 'RATE-P19', '评价货品P19', 'RT35930', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35930', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35931, 35931, 'RATE-P20', '评价货品P20', 'RT35931', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35931', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35932, 35932, 'RATE-P21', '评价货品P21', 'RT35932', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35932', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35933, 35933, 'RATE-P22', '评价货品P22', 'RT35933', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35933', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35934, 35934, 'RATE-P23', '评价货品P23', 'RT35934', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35934', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35935, 35935, 'RATE-P24', '评价货品P24', 'RT35935', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35935', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35936, 35936, 'RATE-P25', '评价货品P25', 'RT35936', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35936', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35937, 35937, 'RATE-P26', '评价货品P26', 'RT35937', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35937', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35938, 35938, 'RATE-P27', '评价货品P27', 'RT35938', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35938', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35939, 35939, 'RATE-P28', '评价货品P28', 'RT35939', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35939', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35940, 35940, 'RATE-P29', '评价货品P29', 'RT35940', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35940', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35941, 35941, 'RATE-P30', '评价货品P30', 'RT35941', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35941', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35942, 35942, 'RATE-P31', '评价货品P31', 'RT35942', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35942', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35943, 35943, 'RATE-P32', '评价货品P32', 'RT35943', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35943', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35944, 35944, 'RATE-P33', '评价货品P33', 'RT35944', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35944', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0),
  (35945, 35945, 'RATE-P34', '评价货品P34', 'RT35945', '一般', 1, 'rate_buyer_b', 1, 10, 'PO35945', NULL, 1, CURDATE() + INTERVAL 14 HOUR, 0);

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
