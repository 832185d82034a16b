-- The return worklists after review: returns awaiting their parcel (status 0) on the goods,
-- customer and order QT2026128104 of the new-return demo (700). 28601 has an exchange order
-- still open (28601, with a 蓝色L line), 28602 one already cancelled (28602); 28603 has its
-- return-review SMS waiting (28601) beside a sent one (28602) and a waiting SMS of another
-- kind (28603); 28604 was accepted by the Kejie warehouse (status 9, outer number
-- KJ28604); 28605-28607 are plain returns of the own warehouse (28606 on shop 2, 28607 in
-- warehouse 2). Received and awaiting settlement (status 1): 28611 with its unchecked
-- stock-in 28611 (batch B1), 28612 with its checked stock-in 28612 (batch B10), 28613
-- received by the SF warehouse 53 (stock-in 28613).
--
-- Ids owned here:
--   g_sellback_list: 28601-28613
--   g_sellback_goodslist: 28601-28613
--   g_sellback_log: 28601-28613
--   g_stock_stockin: 28611-28613
--   g_stock_stockindetail: 28611-28613
--   g_trade_tradelist: 28601-28602
--   g_trade_goodslist: 28601-28602
--   g_sms_send: 28601-28603
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`) VALUES
  (28601, 'HH2026121728601', 1, 1, 1, 28101, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', 1, 55, 0, '2026-12-17 09:00:00'),
  (28602, 'HH2026121728602', 1, 1, 1, 28101, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', 0, 55, 0, '2026-12-17 10:00:00');
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`) VALUES
  (28601, 28601, 28101, 28112, 1, 55, 0, '换货'),
  (28602, 28602, 28101, 28112, 1, 55, 5, '换货');

INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OuterWarehouseID`, `OuterOrderNO`, `OrigTradeID`, `NewTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`, `PostageTotal`, `AllTotalPay`, `GoodsList`, `FlagID`, `bSFManual`, `RegOperator`, `RegTime`, `Remark`) VALUES
  (28601, 'RB2026121728601', 0, 0, 0, '', 28104, 28601, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '尺码不合适', 1, 'SF2860100001', 50, 55, 0, -5, '退换演示T恤/', 0, 0, 1, '2026-12-17 09:00:00', '换蓝色L'),
  (28602, 'RB2026121728602', 0, 0, 0, '', 28104, 28602, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '尺码不合适', 1, 'SF2860200002', 50, 55, 0, -5, '退换演示T恤/', 28101, 0, 2, '2026-12-17 10:00:00', '换货单已取消'),
  (28603, 'RB2026121728603', 0, 0, 0, '', 28104, 0, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 2, 'ZT2860300003', 10, 0, 0, 10, '退换演示袜子/', 0, 0, 1, '2026-12-17 11:00:00', ''),
  (28604, 'RB2026121728604', 9, 1, 51, 'KJ28604', 28104, 0, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2860400004', 10, 0, 0, 10, '退换演示袜子/', 0, 0, 1, '2026-12-17 12:00:00', '科捷已接单'),
  (28605, 'RB2026121728605', 0, 0, 0, '', 28104, 0, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2860500005', 100, 0, 0, 100, '退换演示帽子/', 0, 0, 2, '2026-12-18 09:00:00', ''),
  (28606, 'RB2026121728606', 0, 0, 0, '', 28104, 0, 28101, 2, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 3, 'YT2860600006', 50, 0, 0, 50, '退换演示T恤/', 0, 0, 1, '2026-12-18 10:00:00', ''),
  (28607, 'RB2026121728607', 0, 0, 0, '', 28104, 0, 28101, 1, 2, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2860700007', 10, 0, 0, 10, '退换演示袜子/', 0, 0, 2, '2026-12-18 11:00:00', '');
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (28601, 28601, 28101, 28111, 1, 50, 1, ''),
  (28602, 28602, 28101, 28111, 1, 50, 1, ''),
  (28603, 28603, 28103, 28114, 1, 10, 1, ''),
  (28604, 28604, 28103, 28114, 1, 10, 1, ''),
  (28605, 28605, 28102, 28113, 1, 100, 1, ''),
  (28606, 28606, 28101, 28111, 1, 50, 1, ''),
  (28607, 28607, 28103, 28114, 1, 10, 1, '');
INSERT INTO `g_sellback_log` (`RecID`, `SellbackID`, `operator`, `LogTime`, `LogDetail`) VALUES
  (28601, 28601, 1, '2026-12-17 09:00:00', '退换单审核'),
  (28602, 28602, 2, '2026-12-17 10:00:00', '退换单审核'),
  (28603, 28603, 1, '2026-12-17 11:00:00', '退换单审核'),
  (28604, 28604, 1, '2026-12-17 12:00:00', '退换单递交外部仓储'),
  (28605, 28605, 2, '2026-12-18 09:00:00', '退换单审核'),
  (28606, 28606, 1, '2026-12-18 10:00:00', '退换单审核'),
  (28607, 28607, 2, '2026-12-18 11:00:00', '退换单审核');
INSERT INTO `g_sms_send` (`RecID`, `OperatorID`, `TargetID`, `CreateTime`, `CurStatus`, `Msg`, `Phones`, `SmsType`) VALUES
  (28601, 1, 28603, '2026-12-17 11:00:00', 2, '您的退换单已审核', '13928100001', 15),
  (28602, 1, 28603, '2026-12-17 11:00:00', 3, '您的退换单已受理', '13928100001', 15),
  (28603, 1, 28603, '2026-12-17 11:00:00', 2, '您的快递已签收', '13928100001', 14);

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (28611, 'RK202612190611', 1, 1, '退货入库', 0, 50, 0, 28611, '退货入库', 3, 0, 0, '2026-12-19 09:00:00'),
  (28612, 'RK202612190612', 1, 1, '退货入库', 1, 10, 0, 28612, '退货入库', 3, 0, 0, '2026-12-19 10:00:00'),
  (28613, 'RK202612190613', 53, 1, '退货入库', 1, 10, 0, 28613, '退货入库', 3, 0, 0, '2026-12-19 11:00:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (28611, 28611, 28111, 1, 50, '', 0),
  (28612, 28612, 28114, 1, 10, '', 0),
  (28613, 28613, 28114, 1, 10, '', 0);
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OuterWarehouseID`, `OrigTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`, `PostageTotal`, `AllTotalPay`, `GoodsList`, `StockinID`, `bStockin`, `RcvOperator`, `RcvTime`, `BatchNo`, `RegOperator`, `RegTime`, `Remark`) VALUES
  (28611, 'RB2026121928611', 1, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2861100011', 50, 0, 0, 50, '退换演示T恤/', 28611, 1, 1, '2026-12-19 09:00:00', 'B1', 1, '2026-12-16 09:00:00', ''),
  (28612, 'RB2026121928612', 1, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2861200012', 10, 0, 0, 10, '退换演示袜子/', 28612, 1, 1, '2026-12-19 10:00:00', 'B10', 2, '2026-12-16 10:00:00', '已验货'),
  (28613, 'RB2026121928613', 1, 3, 53, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2861300013', 10, 0, 0, 10, '退换演示袜子/', 28613, 1, 1, '2026-12-19 11:00:00', '', 1, '2026-12-16 11:00:00', '顺丰仓收货');
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (28611, 28611, 28101, 28111, 1, 50, 1, ''),
  (28612, 28612, 28103, 28114, 1, 10, 1, ''),
  (28613, 28613, 28103, 28114, 1, 10, 1, '');
INSERT INTO `g_sellback_log` (`RecID`, `SellbackID`, `operator`, `LogTime`, `LogDetail`) VALUES
  (28611, 28611, 1, '2026-12-19 09:00:00', '退换单收货入库'),
  (28612, 28612, 1, '2026-12-19 10:00:00', '退换单收货入库'),
  (28613, 28613, 1, '2026-12-19 11:00:00', '退换单收货入库');
