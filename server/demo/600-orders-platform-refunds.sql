-- Order download log, scan-to-export desk and platform refunds: download log rows
-- 15701-15730 of the three ways over shops 1-3 and users 1-3 (way 3 newest first);
-- orders 15741-15750 in status 5 and 8, 15741 and 15742 sharing the waybill
-- number 'YT157410000', 15743 with a waybill of its own.
-- Platform refunds 15701-15712 in statuses 0-5 over shop 1 (淘宝, sub type 0), shop
-- 15701 (淘宝, sub type 1) and shop 4 (JD), applied today, yesterday, on the first of
-- this month and earlier; refund 15703 with three goods lines; orders 15711-15713 of
-- customers 15701-15702 match refunds 15702 and 15703 (15712 lists three platform
-- numbers, 15713 only a longer look-alike).
--
-- Ids owned here:
--   g_api_tradedown_log: 15701-15730
--   g_trade_tradelist: 15711-15713, 15741-15750
--   g_api_refundlist: 15701-15712
--   g_api_refundgoods: 15701-15714
--   g_cfg_shoplist: 15701
--   g_customer_customerlist: 15701-15702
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

INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `SubType`, `OrderPos`, `bBlockUp`, `PlatformAccount`, `Tel`, `Adr`, `Website`) VALUES
  (15701, '雀洛天猫店', 1, 1, 15701, 0, 'quorv_tmall', '0571-88815701', '浙江省杭州市西湖区退款路1号', 'https://shop15701.example.com');

INSERT INTO `g_api_refundlist` (`RecID`, `RefundID`, `RefundStatus`, `bChecked`, `bTmallPrime`, `RefundCreateTime`, `RefundModifiedTime`, `ShopID`, `SellerNickName`, `BuyerNickName`, `PayID`, `Reason`, `Description`, `TradeNO`, `OrderNO`, `TradeStatus`, `CurrentPhaseTimeout`, `CompanyName`, `Sid`, `Remark`) VALUES
  (15701, 'RF15701', 0, 0, 0, NOW() - INTERVAL 1 HOUR, NOW(), 1, 'quorv_flagship', '退款买家15701', 'PAY15701', '不想要了', '拍多了一件', 'TB-R15701', 'TB-R15701-1', 2, NOW() + INTERVAL 3 DAY, '', '', ''),
  (15702, 'RF15702', 0, 0, 1, NOW() - INTERVAL 2 HOUR, NOW(), 15701, 'quorv_tmall', '退款买家15702', 'PAY15702', '协商一致退款', '和客服说好了退差价', 'TB-R15702', 'TB-R15702-1', 3, NOW() + INTERVAL 3 DAY, '', '', ''),
  (15703, 'RF15703', 1, 1, 1, CURDATE() - INTERVAL 1 DAY + INTERVAL 10 HOUR, NOW(), 15701, 'quorv_tmall', '退款买家15703', 'PAY15703', '收到商品破损', '三件都压坏了', 'TB-R15703', 'TB-R15703-1', 4, NOW() + INTERVAL 5 DAY, '圆通速递', 'YT15703000', '买家寄回中'),
  (15704, 'RF15704', 0, 0, 0, DATE_FORMAT(NOW(), '%Y-%m-01 08:00:00'), NOW(), 4, 'quorv_jd', 'jd_buyer_15704', 'PAY15704', '缺货', '等不及了', 'JD-R15704', 'JD-R15704-1', 2, NOW() + INTERVAL 2 DAY, '', '', ''),
  (15705, 'RF15705', 2, 1, 0, NOW() - INTERVAL 40 DAY, NOW() - INTERVAL 38 DAY, 1, 'quorv_flagship', '退款买家15705', 'PAY15705', '商品质量问题', '开线了', 'TB-R15705', 'TB-R15705-1', 6, NOW() - INTERVAL 30 DAY, '中通快递', 'ZT15705000', ''),
  (15706, 'RF15706', 3, 0, 0, NOW() - INTERVAL 45 DAY, NOW() - INTERVAL 44 DAY, 1, 'quorv_flagship', '退款买家15706', 'PAY15706', '其他', '买家说\'不合适\'', 'TB-R15706', 'TB-R15706-1', 5, NULL, '', '', ''),
  (15707, 'RF15707', 4, 0, 0, NOW() - INTERVAL 50 DAY, NOW() - INTERVAL 49 DAY, 15701, 'quorv_tmall', '退款买家15707', 'PAY15707', '七天无理由退换货', '不要了', 'TB-R15707', 'TB-R15707-1', 6, NULL, '', '', ''),
  (15708, 'RF15708', 5, 1, 0, NOW() - INTERVAL 3 HOUR, NOW(), 1, 'quorv_flagship', '退款买家15708', 'PAY15708', '退运费', '运费险', 'TB-R15708', 'TB-R15708-1', 5, NULL, '', '', ''),
  (15709, 'RF15709', 5, 1, 1, NOW() - INTERVAL 60 DAY, NOW() - INTERVAL 58 DAY, 15701, 'quorv_tmall', '退款买家15709', 'PAY15709', '商品错发/漏发', '少发一件', 'TB-R15709', 'TB-R15709-1', 5, NULL, '韵达快递', 'YD15709000', ''),
  (15710, 'RF15710', 0, 0, 0, NOW() - INTERVAL 4 HOUR, NOW(), 1, 'quorv_flagship', '退款买家15710', 'PAY15710', '卖家说\'可退\'', '颜色100%不符', 'TB-R15710', 'TB-R15710-1', 2, NOW() + INTERVAL 3 DAY, '', '', ''),
  (15711, 'RF15711', 1, 0, 0, NOW() - INTERVAL 5 HOUR, NOW(), 4, 'quorv_jd', 'jd_buyer_15711', 'PAY15711', '收到假货', '包装不对', 'JD-R15711', 'JD-R15711-1', 3, NOW() + INTERVAL 7 DAY, '京东物流', 'JD15711000', ''),
  (15712, 'RF15712', 0, 0, 0, DATE_FORMAT(NOW(), '%Y-%m-01 09:00:00'), NOW(), 1, 'quorv_flagship', 'buyer%15712', 'PAY15712', '发票问题', '要专票', 'TB-R15712', 'TB-R15712-1', 3, NOW() + INTERVAL 1 DAY, '', '', '');

INSERT INTO `g_api_refundgoods` (`RecID`, `RefundRecID`, `RefundID`, `GoodsStatus`, `bGoodsReturn`, `Payment`, `RefundFee`, `Title`, `Properties`, `TotalFee`, `GoodsPrice`) VALUES
  (15701, 15701, 'RF15701', 0, 0, 59.9, 59.9, '雀洛纯棉T恤', '颜色:白;尺码:L', 59.9, 59.9),
  (15702, 15702, 'RF15702', 1, 0, 99, 20, '雀洛牛仔裤', '尺码:30', 99, 99),
  (15703, 15703, 'RF15703', 2, 1, 30, 30, '雀洛陶瓷杯 大号', '颜色:蓝', 30, 30),
  (15704, 15703, 'RF15703', 2, 1, 30, 25.5, '雀洛陶瓷杯 中号', '颜色:蓝', 30, 30),
  (15705, 15703, 'RF15703', 2, 1, 30, 12.25, '雀洛陶瓷杯 小号', '颜色:蓝', 30, 30),
  (15706, 15704, 'RF15704', 0, 0, 129, 129, '雀洛保温杯', '容量:500ml', 129, 129),
  (15707, 15705, 'RF15705', 1, 1, 199, 199, '雀洛双肩包', '颜色:黑', 199, 199),
  (15708, 15706, 'RF15706', 1, 0, 45, 45, '雀洛帆布鞋', '尺码:40', 45, 45),
  (15709, 15707, 'RF15707', 0, 0, 88, 88, '雀洛围巾', '颜色:灰', 88, 88),
  (15710, 15708, 'RF15708', 1, 0, 10, 10, '雀洛运费补差', '', 10, 10),
  (15711, 15709, 'RF15709', 1, 0, 66, 33, '雀洛袜子 五双装', '颜色:混色', 66, 66),
  (15712, 15710, 'RF15710', 0, 0, 79, 79, '雀洛卫衣', '颜色:红;尺码:M', 79, 79),
  (15713, 15711, 'RF15711', 1, 1, 259, 259, '雀洛蓝牙耳机', '', 259, 259),
  (15714, 15712, 'RF15712', 0, 0, 15, 15, '雀洛笔记本', '', 15, 15);

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`) VALUES
  (15701, '孙悦', '退款买家15702', '13900015701', '浙江省', '杭州市', '西湖区', '退款路2号', NOW() - INTERVAL 90 DAY),
  (15702, '钱程', '退款买家15703小号', '13900015702', '浙江省', '杭州市', '西湖区', '退款路3号', NOW() - INTERVAL 90 DAY);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `DistrictAlias`, `Adr`, `TradeStatus`, `TradeType`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (15711, 'QVT2026015711', 'TB-R15702', 15701, 1, 1, 15701, '孙悦', '13900015701', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区退款路2号', 5, 1, 99, 0, 0, 99, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 6 DAY, 'YT1515711', 1, 1),
  (15712, 'QVT2026015712', 'TB-X15712,TB-R15703, TB-Y15712', 15701, 1, 1, 15702, '钱程', '13900015702', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区退款路3号', 5, 1, 90, 0, 0, 90, NOW() - INTERVAL 7 DAY, NOW() - INTERVAL 7 DAY, 'YT1515712', 3, 1),
  (15713, 'QVT2026015713', 'TB-R157030', 15701, 1, 1, 15702, '钱程', '13900015702', '浙江省', '杭州市', '西湖区', '', '浙江省杭州市西湖区退款路3号', 5, 1, 30, 0, 0, 30, NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 8 DAY, 'YT1515713', 1, 1);
