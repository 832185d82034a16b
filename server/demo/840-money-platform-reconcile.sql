-- Platform reconciliation: the account-line categories (g_cfg_otherlist type 11, 支付 with
-- its sub-categories 交易付款 and 退款, 收费 with 服务费), account lines of shops 1 and 2
-- booked today and earlier this month in several categories and states (a memo 退货款,
-- payment numbers 2015…), platform orders JD32650-JD32657 of shop 1 with extension rows
-- confirmed today (32650), booked (32651), in rights protection (32652) and none (32653,
-- 32654-32657), goods lines of a SKU, a pack and a line matching no SKU; orders
-- JD32654-JD32656 are those of the sample settlement sheet demo-imports/jd_settlement.csv.
--
-- Ids owned here:
--   g_cfg_otherlist: 32650-32659
--   g_money_acc_detail: 32650-32669
--   g_api_tradelist: 32650-32659
--   g_api_tradeextend: 32650-32652
--   g_api_tradegoods: 32650-32659
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (32650, 11, 1, '充值', 0, 0),
  (32651, 11, 2, '提现', 0, 0),
  (32652, 11, 3, '转账', 0, 0),
  (32653, 11, 4, '支付', 0, 0),
  (32654, 11, 4, '交易付款', 1, 0),
  (32655, 11, 4, '退款', 2, 0),
  (32656, 11, 5, '收费', 0, 0),
  (32657, 11, 5, '服务费', 1, 0),
  (32658, 11, 7, '其它', 0, 0);

INSERT INTO `g_money_acc_detail` (`RecID`, `PlatformID`, `ShopID`, `AccountTime`, `Balance`, `CreateTime`, `InAmount`, `Memo`, `OrderNO`, `OutAmount`, `PayOrderNO`, `Status`, `SubType`, `Summary`, `Type`) VALUES
  (32650, '1', 1, CONCAT(CURDATE(), ' 00:00:00'), 1200.00, NOW(), 200.00, '订单收款', 'JD32650', 0, '2015060100001', 1, 1, '对账成功', 4),
  (32651, '1', 1, CONCAT(CURDATE(), ' 09:30:00'), 1150.00, NOW(), 0, '退货款', 'JD32650', 50.00, '2015060100002', 0, 2, '', 4),
  (32652, '1', 2, CONCAT(CURDATE(), ' 10:00:00'), 880.00, NOW(), 80.00, '订单收款', 'JD32651', 0, '2016060100003', 2, 1, '金额不符', 4),
  (32653, '1', 1, CONCAT(CURDATE(), ' 11:00:00'), 1145.00, NOW(), 0, '技术服务费', 'JD32650', 5.00, '2016060100004', 0, 1, '', 5),
  (32654, '1', 1, CONCAT(CURDATE(), ' 23:59:59'), 1645.00, NOW(), 500.00, '账户充值', '', 0, '2017060100005', 1, 0, '', 1),
  (32655, '1', 2, CONCAT(DATE_FORMAT(NOW(), '%Y-%m-01'), ' 08:00:00'), 800.00, NOW(), 120.00, '订单收款', 'JD32652', 0, '2017060100006', 1, 1, '', 4),
  (32656, '1', 2, CONCAT(DATE_FORMAT(NOW(), '%Y-%m-01'), ' 08:30:00'), 700.00, NOW(), 0, '提现到银行卡', '', 100.00, '2017060100007', 1, 0, '', 2),
  (32657, '1', 1, DATE_SUB(CONCAT(DATE_FORMAT(NOW(), '%Y-%m-01'), ' 08:00:00'), INTERVAL 1 DAY), 900.00, NOW(), 0, '上月服务费', '', 9.00, '2017060100008', 1, 1, '', 5);

INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `TradeTime`, `PayTime`, `SndTime`, `CustomerName`, `NickName`, `CurStatus`, `GoodsFee`, `PostFee`, `TotalMoney`, `Province`, `City`, `Town`, `Phone`, `Mobile`, `ChargeType`, `RefundStatus`) VALUES
  ('32650', 1, 0, 'JD32650', DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '王小明', '京东买家甲', 7, 190.00, 10.00, 200.00, '浙江省', '杭州市', '西湖区', '0571-1000001', '200.00', 1, 0),
  ('32651', 1, 0, 'JD32651', DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '李小红', '京东买家乙', 5, 80.00, 0, 80.00, '浙江省', '杭州市', '滨江区', '0571-1000002', '80.00', 1, 0),
  ('32652', 1, 0, 'JD32652', DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), '赵大勇', '京东买家丙', 5, 120.00, 0, 120.00, '江苏省', '南京市', '玄武区', '025-1000003', '120.00', 1, 1),
  ('32653', 1, 0, 'JD32653', DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), NULL, '钱多多', '京东买家丁', 2, 60.00, 0, 60.00, '上海市', '上海市', '浦东新区', '021-1000004', '60.00', 1, 0),
  ('32654', 1, 0, 'JD32654', DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '孙一', '京东买家戊', 7, 99.00, 0, 99.00, '浙江省', '宁波市', '鄞州区', '0574-1000005', '99.00', 1, 0),
  ('32655', 1, 0, 'JD32655', DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '周二', '京东买家己', 7, 158.00, 0, 158.00, '浙江省', '温州市', '鹿城区', '0577-1000006', '158.00', 1, 0),
  ('32656', 1, 0, 'JD32656', DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '吴三', '京东买家庚', 7, 45.50, 0, 45.50, '浙江省', '绍兴市', '越城区', '0575-1000007', '45.50', 1, 0),
  ('32657', 2, 0, 'JD32657', DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '郑四', '京东买家辛', 7, 30.00, 0, 30.00, '浙江省', '湖州市', '吴兴区', '0572-1000008', '30.00', 1, 0);

INSERT INTO `g_api_tradeextend` (`BillID`, `ConfirmStatus`, `ConfirmTime`, `ConfirmTotal`, `OtherFee`, `bInRight`, `RightCost`, `RightCostTime`, `bMarked`) VALUES
  ('32650', 1, CONCAT(CURDATE(), ' 09:00:00'), 195.00, 5.00, 0, 0, NULL, 0),
  ('32651', 1, CONCAT(CURDATE(), ' 10:00:00'), 80.00, 0, 0, 0, NULL, 1),
  ('32652', 0, NULL, 0, 0, 1, 20.00, CONCAT(CURDATE(), ' 08:00:00'), 0);

INSERT INTO `g_api_tradegoods` (`RecID`, `BillID`, `SkuID`, `GoodsNO`, `GoodsName`, `SpecCode`, `SpecName`, `GoodsCount`, `Price`, `GoodsTotal`, `DiscountMoney`, `RefundStatus`) VALUES
  (32650, '32650', '', 'JDG1', '纯棉T恤 小码', '6900001000001', '小码', 1, 129.00, 129.00, 0, 0),
  (32651, '32650', '', 'JDG2', '洗护两件套', 'QVF20601', '', 1, 61.00, 61.00, 0, 5),
  (32652, '32651', '', 'JDG3', '下架的旧款', 'NOSUCH-32652', '', 2, 40.00, 80.00, 0, 3),
  (32653, '32652', '', 'JDG1', '纯棉T恤 中码', '6900001000002', '中码', 1, 120.00, 120.00, 0, 1);
