-- Order compensation: orders 15501-15506 awaiting shipment (5), in transit (8, 15504
-- frozen) and completed (11) of customers 15501-15502; compensations of both
-- directions booked today with bills waiting (15501), checked (15502) and cancelled
-- (15503), and one written off two days ago (15504); the money item "补偿退款", the
-- reasons (list type 7) and months (19) of the booking dialog, a case template
-- (rule type 0) and a fault template (1) with order placeholders, a service case on
-- 15502 and a return on 15503. Frozen orders may be compensated
-- (sys_trade_drawback_needbFreezed 0).
--
-- Ids owned here:
--   g_customer_customerlist: 15501-15502
--   g_trade_tradelist: 15501-15506
--   g_money_inout: 15501-15504
--   g_trade_drawback: 15501-15504
--   g_cfg_inoutitemlist: 15501
--   g_cfg_otherlist: 15501-15505
--   g_services_rule: 15501-15502
--   g_services_caselist: 15501
--   g_sellback_list: 15501
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `QQ`, `EMail`, `Province`, `city`, `Town`, `Adr`, `RegTime`, `TradeCount`) VALUES
  (15501, '孙补款', 'sun bukuan', '13912315501', '15501', 'sun@example.com', '浙江省', '杭州市', '西湖区', '补款路1号', '2025-05-01 10:00:00', 3),
  (15502, '周退款', 'zhou tuikuan', '13912315502', '', '', '江苏省', '南京市', '鼓楼区', '补款路2号', '2025-05-02 10:00:00', 2);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `bFreezed`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `PostCost`, `GoodsCost`, `DrawbackValue`, `TotalProfit`, `TradeTime`, `PayTime`, `RegTime`, `LastModifyTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (15501, 'QVB202615501', 'TB-15501', 1, 1, 1, 15501, '孙补款', '13912315501', '浙江省', '杭州市', '西湖区', '补款路1号', 5, 1, 0, 120, 8, 128, 6, 48, 0, 74, NOW(), NOW(), NOW(), NOW(), '', 1, 1),
  (15502, 'QVB202615502', 'TB-15502', 2, 1, 2, 15502, '周退款', '13912315502', '江苏省', '南京市', '鼓楼区', '补款路2号', 8, 1, 0, 200, 8, 208, 6, 80, 12.5, 109.5, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, 'SF1515502', 2, 2),
  (15503, 'QVB202615503', 'TB-15503', 1, 1, 1, 15501, '孙补款', '13912315501', '浙江省', '杭州市', '西湖区', '补款路1号', 11, 1, 0, 60, 8, 68, 6, 24, 3, 35, NOW() - INTERVAL 9 DAY, NOW() - INTERVAL 9 DAY, NOW() - INTERVAL 9 DAY, NOW() - INTERVAL 9 DAY, 'SF1515503', 1, 1),
  (15504, 'QVB202615504', 'TB-15504', 3, 1, 3, 15502, '周退款', '13912315502', '江苏省', '南京市', '鼓楼区', '补款路2号', 8, 1, 1, 90, 8, 98, 6, 36, 0, 56, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, 'SF1515504', 1, 1),
  (15505, 'QVB202615505', 'TB-15505', 2, 1, 2, 15501, '孙补款', '13912315501', '浙江省', '杭州市', '西湖区', '补款路1号', 5, 1, 0, 45, 8, 53, 6, 18, 0, 29, NOW(), NOW(), NOW(), NOW(), '', 1, 1),
  (15506, 'QVB202615506', 'TB-15506', 3, 1, 3, 15502, '周退款', '13912315502', '江苏省', '南京市', '鼓楼区', '补款路2号', 11, 1, 0, 300, 8, 308, 6, 120, 20, 162, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, 'SF1515506', 1, 1);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`, `Remark`) VALUES
  (15501, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 120, '平台纯棉T恤', '平台小码', ''),
  (15502, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 120, '平台纯棉T恤', '平台小码', ''),
  (15502, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 80, '平台连帽卫衣', '平台小码', ''),
  (15503, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 60, '平台连帽卫衣', '平台小码', ''),
  (15504, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 90, '平台牛仔裤', '平台小码', ''),
  (15505, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 45, '平台牛仔裤', '平台小码', ''),
  (15506, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 150, '平台纯棉T恤', '平台小码', '');
INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (15501, '补偿退款', 1, 0, 1, 0);
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`, `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`, `ChkTime`, `ChkOperator`) VALUES
  (15501, 5501, 2, 15501, 2, 15502, '1', 1, 15502, 6, 0, 12.5, 0, '原因:运费补偿 备注:快递延误', 0, NOW(), NULL, ''),
  (15502, 5502, 1, 15501, 2, 15501, '1', 1, 15503, 6, 5, 0, 0, '原因:少发漏发 备注:客户补差价', 1, NOW(), NOW(), '1'),
  (15503, 5501, 1, 15501, 2, 15501, '1', 1, 15503, 6, 0, 8, 0, '原因:质量问题补偿 备注:', 2, NOW(), NULL, ''),
  (15504, 5501, 3, 15501, 2, 15502, '1', 1, 15506, 6, 0, 20, 0, '原因:运费补偿 备注:;重复补款', 3, NOW() - INTERVAL 2 DAY, NULL, '');
INSERT INTO `g_trade_drawback` (`RecID`, `TradeID`, `OperatorID`, `CreateTime`, `DrawBackValue`, `Reason`, `DrawBackMonth`, `Remark`, `InOutID`) VALUES
  (15501, 15502, 1, NOW(), -12.5, '运费补偿', '2026年12月', '快递延误', 15501),
  (15502, 15503, 1, NOW(), 5, '少发漏发', '', '客户补差价', 15502),
  (15503, 15503, 1, NOW(), -8, '质量问题补偿', '2026年11月', '', 15503),
  (15504, 15506, 1, NOW() - INTERVAL 2 DAY, -20, '运费补偿', '2026年12月', '重复补款', 15504);
INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (15501, 7, '1', '运费补偿', 1, 0),
  (15502, 7, '2', '质量问题补偿', 2, 0),
  (15503, 7, '3', '少发漏发', 3, 0),
  (15504, 19, '1', '2026年11月', 1, 0),
  (15505, 19, '2', '2026年12月', 2, 0);
INSERT INTO `g_services_rule` (`RuleID`, `RuleName`, `RuleType`, `RuleInfo`) VALUES
  (15501, '催件事务', 0, '订单{TradeNO}的客户{NickName}催件，收件人{SndTo}'),
  (15502, '少发追责', 1, '订单{TradeNO}少发货品，收件人{SndTo}');
-- Registered before this month, so the case lists' default span leaves it to their own demo.
INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `TradeID`, `CustomerID`, `Summary`, `CaseInfo`, `CurStatus`, `AssignedStaff`, `RegTime`, `LastModifyTime`) VALUES
  (15501, 'SW15501', 15502, 15502, '快递延误', '客户要求补偿运费', 0, 2, NOW() - INTERVAL 40 DAY, NOW());
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `OrigTradeID`, `CustomerID`, `SellbackType`, `TradeStatus`, `RegTime`, `TheCause`, `GoodsList`, `PayTotal`, `Remark`) VALUES
  (15501, 'TH15501', 15503, 15501, 1, 0, NOW(), '质量问题', '连帽卫衣 x1', 60, '');
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('sys_trade_drawback_needbFreezed', '0', '冻结订单不能补款')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
