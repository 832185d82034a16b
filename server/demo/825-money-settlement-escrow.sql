-- Distributor settlement and escrow reconciliation: a week of unsettled orders of
-- distributors 31101 (shops 31101, 31102) and 31102 (shop 31103) with goods lines of
-- rank-priced SKUs; three older orders of 31101 settled by the settlements 31800 (from
-- the balance), 31801 (cancelled, its order open again) and 31802 (paid by the receipt
-- 31800); the income item 分销商结算 and the number plan of the settlement number.
-- Escrow bills 31800-31809 on the account 31800: open ones (ChkStatus 1 and 2, platform
-- sums equal to RcvTotal and not, a customer whose name holds "%"), reconciled and
-- cancelled ones; platform orders of them and two receipts of the platform
-- reconciliation (OperationType 12) of the platform order PT31830A (BillID 31800).
--
-- Ids owned here:
--   g_cfg_inoutitemlist: 31800
--   g_cfg_inoutaccountlist: 31800
--   g_customer_customerlist: 31800-31801
--   g_trade_tradelist: 31800-31839
--   g_trade_goodslist: 31800-31899
--   g_trade_extend: 31820-31822
--   g_distri_balance_order: 31800-31802
--   g_distri_balance_orderdetail: 31800-31805
--   g_money_inout: 31800-31802
--   g_money_agent: 31800-31809
--   g_api_tradelist: 31800-31809
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (31800, '分销商结算', 0, 0, 0, 1);

INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`) VALUES
  (31800, '支付宝担保收款', 2, 0, 0, 0, 0);

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`)
  SELECT 'OrderNO', 'g_distri_balance_order', 'FXJS' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_FieldName` = 'OrderNO' AND `_TableName` = 'g_distri_balance_order');

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `RegTime`) VALUES
  (31800, '担保买家甲', 'escrow_buyer_a', '2026-11-01 09:00:00'),
  (31801, '百分%买家', 'percent_buyer', '2026-11-01 09:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `TradeStatus`, `GoodsTotal`, `PostCost`, `RcvTotal`, `TradeNO2`, `TradeTime`, `ChkTime`, `SndTime`, `RegOperatorID`) VALUES
  (31800, 'QVT2026FX31800', 31101, 1, 1, 1, '演示买家', 5, 0, 8, 0, '', DATE_SUB(CURDATE(), INTERVAL 0 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 0 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 0 DAY) + INTERVAL 10 HOUR, 1),
  (31801, 'QVT2026FX31801', 31102, 1, 1, 1, '演示买家', 5, 0, 8, 0, '', DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 10 HOUR, 1),
  (31802, 'QVT2026FX31802', 31101, 1, 1, 1, '演示买家', 5, 0, 8, 0, '', DATE_SUB(CURDATE(), INTERVAL 2 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 2 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 2 DAY) + INTERVAL 10 HOUR, 1),
  (31803, 'QVT2026FX31803', 31101, 1, 1, 1, '演示买家', 5, 0, 8, 0, '', DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 10 HOUR, 1),
  (31804, 'QVT2026FX31804', 31102, 1, 1, 1, '演示买家', 5, 0, 8, 0, '', DATE_SUB(CURDATE(), INTERVAL 4 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 4 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 4 DAY) + INTERVAL 10 HOUR, 1),
  (31805, 'QVT2026FX31805', 31101, 1, 1, 1, '演示买家', 5, 0, 8, 0, '', DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 10 HOUR, 1),
  (31806, 'QVT2026FX31806', 31103, 1, 1, 1, '演示买家', 5, 0, 10, 0, '', DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 10 HOUR, 1),
  (31807, 'QVT2026FX31807', 31103, 1, 1, 1, '演示买家', 5, 0, 10, 0, '', DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 10 HOUR, 1),
  (31808, 'QVT2026FX31808', 31103, 1, 1, 1, '演示买家', 5, 0, 10, 0, '', DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 10 HOUR, DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 10 HOUR, 1),
  (31820, 'QVT2026FX31820', 31101, 1, 1, 1, '演示买家', 11, 0, 6, 0, '', DATE_SUB(CURDATE(), INTERVAL 40 DAY) + INTERVAL 9 HOUR, DATE_SUB(CURDATE(), INTERVAL 40 DAY) + INTERVAL 9 HOUR, DATE_SUB(CURDATE(), INTERVAL 40 DAY) + INTERVAL 9 HOUR, 1),
  (31821, 'QVT2026FX31821', 31102, 1, 1, 1, '演示买家', 11, 0, 6, 0, '', DATE_SUB(CURDATE(), INTERVAL 41 DAY) + INTERVAL 9 HOUR, DATE_SUB(CURDATE(), INTERVAL 41 DAY) + INTERVAL 9 HOUR, DATE_SUB(CURDATE(), INTERVAL 41 DAY) + INTERVAL 9 HOUR, 1),
  (31822, 'QVT2026FX31822', 31101, 1, 1, 1, '演示买家', 11, 0, 6, 0, '', DATE_SUB(CURDATE(), INTERVAL 42 DAY) + INTERVAL 9 HOUR, DATE_SUB(CURDATE(), INTERVAL 42 DAY) + INTERVAL 9 HOUR, DATE_SUB(CURDATE(), INTERVAL 42 DAY) + INTERVAL 9 HOUR, 1),
  (31830, 'QVT2026DB31830', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31830A', DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 1 DAY) + INTERVAL 11 HOUR, 1),
  (31831, 'QVT2026DB31831', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31831A,PT31831B', DATE_SUB(CURDATE(), INTERVAL 2 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 2 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 2 DAY) + INTERVAL 11 HOUR, 1),
  (31832, 'QVT2026DB31832', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31832A', DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 3 DAY) + INTERVAL 11 HOUR, 1),
  (31833, 'QVT2026DB31833', 1, 1, 1, 31801, '演示买家', 11, 0, 0, 0, 'PT31833A', DATE_SUB(CURDATE(), INTERVAL 4 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 4 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 4 DAY) + INTERVAL 11 HOUR, 1),
  (31834, 'QVT2026DB31834', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31834A', DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 5 DAY) + INTERVAL 11 HOUR, 1),
  (31835, 'QVT2026DB31835', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31835A', DATE_SUB(CURDATE(), INTERVAL 6 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 6 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 6 DAY) + INTERVAL 11 HOUR, 1),
  (31836, 'QVT2026DB31836', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31836A', DATE_SUB(CURDATE(), INTERVAL 7 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 7 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 7 DAY) + INTERVAL 11 HOUR, 1),
  (31837, 'QVT2026DB31837', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31837A', DATE_SUB(CURDATE(), INTERVAL 8 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 8 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 8 DAY) + INTERVAL 11 HOUR, 1),
  (31838, 'QVT2026DB31838', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31838A', DATE_SUB(CURDATE(), INTERVAL 9 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 9 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 9 DAY) + INTERVAL 11 HOUR, 1),
  (31839, 'QVT2026DB31839', 1, 1, 1, 31800, '演示买家', 11, 0, 0, 0, 'PT31839A', DATE_SUB(CURDATE(), INTERVAL 10 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 10 DAY) + INTERVAL 11 HOUR, DATE_SUB(CURDATE(), INTERVAL 10 DAY) + INTERVAL 11 HOUR, 1);
-- The unsettled week waits for shipment: no send time.
UPDATE `g_trade_tradelist` SET `SndTime` = NULL WHERE `TradeID` BETWEEN 31800 AND 31808;

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `SpecID`, `GoodsID`, `SellCount`, `SellPrice`) VALUES
  (31800, 31800, 1, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 1), 1, 10),
  (31801, 31800, 2, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 2), 2, 10),
  (31802, 31801, 2, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 2), 1, 10),
  (31803, 31802, 3, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 3), 1, 10),
  (31804, 31802, 5, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 5), 2, 10),
  (31805, 31803, 5, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 5), 1, 10),
  (31806, 31804, 8, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 8), 1, 10),
  (31807, 31804, 1, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 1), 2, 10),
  (31808, 31805, 1, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 1), 1, 10),
  (31809, 31806, 2, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 2), 1, 10),
  (31810, 31806, 3, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 3), 2, 10),
  (31811, 31807, 3, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 3), 1, 10),
  (31812, 31808, 5, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 5), 1, 10),
  (31813, 31808, 8, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 8), 2, 10),
  (31814, 31820, 1, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 1), 1, 10),
  (31815, 31820, 2, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 2), 2, 10),
  (31816, 31821, 2, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 2), 1, 10),
  (31817, 31822, 3, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 3), 1, 10),
  (31818, 31822, 5, (SELECT `GoodsID` FROM `g_goods_goodsspec` WHERE `SpecID` = 5), 2, 10);

-- The settled orders; 31821's settlement was cancelled, so it is open again.
INSERT INTO `g_trade_extend` (`TradeID`, `bBalance`) VALUES (31820, 1), (31821, 0), (31822, 1);

INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`, `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`) VALUES
  (31800, 31101, 0, 31800, 6, 31101, '1', 18, 31802, 3, 50.00, 0, 0, '分销商结算:收款结算', 0, DATE_SUB(NOW(), INTERVAL 38 DAY)),
  (31801, 31800, 1, 5501, 2, 31800, '1', 12, 31800, 3, 30.00, 0, 0, '原始单对账', 1, DATE_SUB(NOW(), INTERVAL 2 DAY)),
  (31802, 31800, 1, 5501, 2, 31800, '1', 12, 31800, 3, 20.00, 0, 0, '原始单对账', 1, DATE_SUB(NOW(), INTERVAL 2 DAY));

INSERT INTO `g_distri_balance_order` (`OrderID`, `OrderNO`, `CreateTime`, `OperatorID`, `InOutID`, `PostTotal`, `GoodsTotal`, `TradeTotal`, `MoneyPay`, `bBalance`, `Summary`, `DistributorID`, `CurStatus`) VALUES
  (31800, 'FXJS202611200001', DATE_SUB(NOW(), INTERVAL 39 DAY), 1, 0, 6.00, 100.00, 106.00, 106.00, 1, '余额结算', 31101, 1),
  (31801, 'FXJS202611200002', DATE_SUB(NOW(), INTERVAL 39 DAY), 2, 0, 6.00, 50.00, 56.00, 56.00, 1, '结错后取消', 31101, -1),
  (31802, 'FXJS''2611\\X', DATE_SUB(NOW(), INTERVAL 38 DAY), 1, 31800, 6.00, 44.00, 50.00, 50.00, 0, '收款结算', 31101, 1);

INSERT INTO `g_distri_balance_orderdetail` (`RecID`, `OrderID`, `RankID`, `SpecID`, `TradeID`, `SellCount`, `RankPrice`, `SpecTotal`, `GoodsTotal`, `PostCost`, `SpecTradeTotal`) VALUES
  (31800, 31800, 31101, 1, 31820, 1, 50.00, 50.00, 100.00, 6.00, 106.00),
  (31801, 31800, 31101, 2, 31820, 2, 25.00, 50.00, 100.00, 6.00, 106.00),
  (31802, 31801, 31101, 3, 31821, 1, 50.00, 50.00, 50.00, 6.00, 56.00),
  (31803, 31802, 31101, 5, 31822, 1, 44.00, 44.00, 44.00, 6.00, 50.00),
  (31804, 31802, 31101, 8, 31822, 0, 0.00, 0.00, 44.00, 6.00, 50.00),
  (31805, 31801, 31101, 1, 31821, 0, 0.00, 0.00, 50.00, 6.00, 56.00);

INSERT INTO `g_money_agent` (`AgentID`, `AccountID`, `CustomerID`, `ShopID`, `TradeID`, `RcvTotal`, `BackValue`, `TradeNo2`, `ChkedTradeNO`, `ChkStatus`, `CurStatus`, `Summary`, `CreateTime`, `ChargeTime`, `ChargeOperator`) VALUES
  (31800, 31800, 31800, 1, 31830, 50.00, 0, 'PT31830A', '', 1, 0, '担保交易', DATE_SUB(NOW(), INTERVAL 1 HOUR), NULL, ''),
  (31801, 31800, 31800, 1, 31831, 80.00, 0, 'PT31831A,PT31831B', 'PT31831A', 2, 0, '担保交易', DATE_SUB(NOW(), INTERVAL 2 HOUR), NULL, ''),
  (31802, 31800, 31800, 1, 31832, 66.00, 0, '', '', 1, 0, '担保交易', DATE_SUB(NOW(), INTERVAL 3 HOUR), NULL, ''),
  (31803, 31800, 31801, 1, 31833, 120.00, 0, 'PT31833A', '', 1, 0, '担保交易', DATE_SUB(NOW(), INTERVAL 4 HOUR), NULL, ''),
  (31804, 31800, 31800, 1, 31834, 45.00, 0, 'PT31834A', '', 1, 0, '担保交易', DATE_SUB(NOW(), INTERVAL 5 HOUR), NULL, ''),
  (31805, 31800, 31800, 1, 31835, 99.00, 0, 'PT31835A', '', 2, 0, '担保交易', DATE_SUB(NOW(), INTERVAL 6 HOUR), NULL, ''),
  (31806, 31800, 31800, 1, 31836, 70.00, 0, 'PT31836A', '', 1, 0, '担保交易', DATE_SUB(NOW(), INTERVAL 7 HOUR), NULL, ''),
  (31807, 31800, 31800, 1, 31837, 88.00, 0, 'PT31837A', '', 1, 1, '担保交易;', DATE_SUB(NOW(), INTERVAL 8 HOUR), DATE_SUB(NOW(), INTERVAL 1 DAY), 'admin'),
  (31808, 31800, 31800, 1, 31838, 30.00, 0, 'PT31838A', '', 1, 2, '担保交易[已取消]', DATE_SUB(NOW(), INTERVAL 9 HOUR), NULL, ''),
  (31809, 31800, 31800, 1, 31839, 12.00, 0, 'PT31839A', '', 1, 2, '担保交易[已取消]', DATE_SUB(NOW(), INTERVAL 10 HOUR), NULL, '');

-- Platform orders: 31800 and 31803-31806 add up to their bill's RcvTotal, 31801 and 31804
-- do not (so only the forced reconciliation books them), 31802 has none.
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `TotalMoney`, `PayTime`) VALUES
  ('31800', 1, 31830, 'PT31830A', 50.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31801', 1, 31831, 'PT31831A', 50.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31803', 1, 31833, 'PT31833A', 120.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31804', 1, 31834, 'PT31834A', 40.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31805', 1, 31835, 'PT31835A', 99.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31806', 1, 31836, 'PT31836A', 70.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31807', 1, 31837, 'PT31837A', 88.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31808', 1, 31838, 'PT31838A', 30.00, DATE_SUB(NOW(), INTERVAL 3 DAY)),
  ('31809', 1, 31839, 'PT31839A', 12.00, DATE_SUB(NOW(), INTERVAL 3 DAY));
