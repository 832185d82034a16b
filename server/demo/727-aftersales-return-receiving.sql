-- Return receiving and stock-in review on the goods, customer and order QT2026128104 of
-- the new-return demo (700).
-- Awaiting receipt (status 0): 29111 (two T-shirts and a hat, waybill YT2911100011),
-- 29112 (a line of the pack SKU 28115), 29113 (waybill SF2911300013, known as the
-- registered parcel 29102 whose stock-in 29105 holds socks and one pack; its goods lines
-- under RegisteID 29102), 29114 (the blue T-shirt, no stock row in warehouse 1).
-- Barcodes 29101-29105: two codes of the red T-shirt, the hat's, the pack's, the socks'.
-- Awaiting the review of their stock-in (status 5): batch PC29101: 29101 (stock-in 29101
-- awaiting review) and 29102 (its stock-in 29102 already reviewed, so the review refuses
-- it); batch PC29102: 29103 (its stock-in 29103 owned by the pre-registered parcel 29101)
-- and 29104 (stock-in 29104 in warehouse 2).
--
-- Ids owned here:
--   g_sellback_list: 29101-29104, 29111-29114
--   g_sellback_goodslist: 29101-29104, 29111-29115
--   g_sellback_log: 29101-29104
--   g_sellback_preback: 29101-29102
--   g_stock_stockin: 29101-29105
--   g_stock_stockindetail: 29101-29107
--   g_goods_barcode: 29101-29105
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (29101, 'RK202612191101', 1, 1, '退换单号：RB2026121929101  ', 0, 50, 0, 29101, '退货入库', 3, 0, 0, '2026-11-28 13:00:00'),
  (29102, 'RK202612191102', 1, 1, '退换单号：RB2026121929102  ', 1, 10, 0, 29102, '退货入库', 3, 0, 0, '2026-11-28 13:10:00'),
  (29103, 'RK202612191103', 1, 2, '退换单号：RB2026121929103  ', 0, 10, 0, 29103, '退货入库', 3, 0, 0, '2026-11-28 13:20:00'),
  (29104, 'RK202612191104', 2, 2, '退换单号：RB2026121929104  ', 0, 100, 0, 29104, '退货入库', 3, 0, 0, '2026-11-28 13:30:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (29101, 29101, 28111, 1, 50, '', 0),
  (29102, 29102, 28114, 1, 10, '', 0),
  (29103, 29103, 28114, 1, 10, '', 0),
  (29104, 29104, 28113, 1, 100, '', 0);
INSERT INTO `g_sellback_preback` (`RegisteID`, `StockInID`, `WarehouseID`, `LogisticID`, `PostID`, `Postage`, `CreateTime`, `RegOperator`, `Remark`, `StockInTime`) VALUES
  (29101, 29103, 1, 1, 'SF2910300003', 0, '2026-11-28 08:00:00', '1', '无单退件', '2026-11-28 13:20:00');
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OuterWarehouseID`, `OrigTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`, `PostageTotal`, `AllTotalPay`, `GoodsList`, `StockinID`, `bStockin`, `RcvOperator`, `RcvTime`, `BatchNo`, `RegOperator`, `RegTime`, `Remark`) VALUES
  (29101, 'RB2026121929101', 5, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2910100001', 50, 0, 0, 50, '退换演示T恤/', 29101, 0, 1, '2026-11-28 13:00:00', 'PC29101', 1, '2026-11-27 13:00:00', ''),
  (29102, 'RB2026121929102', 5, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2910200002', 10, 0, 0, 10, '退换演示袜子/', 29102, 0, 1, '2026-11-28 13:10:00', 'PC29101', 2, '2026-11-27 13:10:00', '入库单已审核'),
  (29103, 'RB2026121929103', 5, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2910300003', 10, 0, 0, 10, '退换演示袜子/', 29103, 0, 2, '2026-11-28 13:20:00', 'PC29102', 1, '2026-11-27 13:20:00', '预入库包裹'),
  (29104, 'RB2026121929104', 5, 0, 0, 28104, 28101, 1, 2, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 3, 'YT2910400004', 100, 0, 0, 100, '退换演示帽子/', 29104, 0, 2, '2026-11-28 13:30:00', 'PC29102', 2, '2026-11-27 13:30:00', '');
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (29101, 29101, 28101, 28111, 1, 50, 1, ''),
  (29102, 29102, 28103, 28114, 1, 10, 1, ''),
  (29103, 29103, 28103, 28114, 1, 10, 1, ''),
  (29104, 29104, 28102, 28113, 1, 100, 1, '');
INSERT INTO `g_sellback_log` (`RecID`, `SellbackID`, `operator`, `LogTime`, `LogDetail`) VALUES
  (29101, 29101, 1, '2026-11-28 13:00:00', '退换单收货入库'),
  (29102, 29102, 1, '2026-11-28 13:10:00', '退换单收货入库'),
  (29103, 29103, 2, '2026-11-28 13:20:00', '退换单收货入库'),
  (29104, 29104, 2, '2026-11-28 13:30:00', '退换单收货入库');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (29101, 28111, '6929100000011', 1, 0),
  (29102, 28111, '6929100000911', 1, 0),
  (29103, 28113, '6929100000013', 1, 0),
  (29104, 28115, '6929100000015', 1, 2),
  (29105, 28114, '6929100000014', 1, 0);
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (29105, 'RK202611201105', 1, 1, '预入库包裹', 0, 0, 0, 0, '售后退货预入库', 3, 0, 0, '2026-11-20 09:00:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (29105, 29105, 28114, 1, 0, '', 0),
  (29106, 29105, 28111, 1, 0, '', 0),
  (29107, 29105, 28113, 2, 0, '', 0);
INSERT INTO `g_sellback_preback` (`RegisteID`, `StockInID`, `WarehouseID`, `LogisticID`, `PostID`, `Postage`, `CreateTime`, `RegOperator`, `Remark`, `StockInTime`) VALUES
  (29102, 29105, 1, 1, 'SF2911300013', 6, '2026-11-20 09:00:00', '1', '无单退件', '2026-11-20 09:00:00');
INSERT INTO `g_sellback_prebackgoodslist` (`RegisteID`, `SpecID`, `bFit`, `SellCount`, `Remark`) VALUES
  (29102, 28114, 0, 1, ''),
  (29102, 28104, 1, 1, '');
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OuterWarehouseID`, `OrigTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`, `PostageTotal`, `AllTotalPay`, `GoodsList`, `StockinID`, `bStockin`, `BatchNo`, `RegOperator`, `RegTime`, `Remark`) VALUES
  (29111, 'RB2026112029111', 0, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'YT2911100011', 200, 0, 0, 200, '退换演示T恤/退换演示帽子/', 0, 0, '', 1, '2026-11-20 10:00:00', 'A'),
  (29112, 'RB2026112029112', 0, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, '', 199, 0, 0, 199, '退换演示套装/', 0, 0, '', 1, '2026-11-20 10:10:00', ''),
  (29113, 'RB2026112029113', 0, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2911300013', 10, 0, 0, 10, '退换演示袜子/', 0, 0, '', 1, '2026-11-20 10:20:00', ''),
  (29114, 'RB2026112029114', 0, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, '', 55, 0, 0, 55, '退换演示T恤/', 0, 0, '', 1, '2026-11-20 10:30:00', '');
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (29111, 29111, 28101, 28111, 2, 50, 1, ''),
  (29112, 29111, 28102, 28113, 1, 100, 1, ''),
  (29113, 29112, 28104, 28115, 1, 199, 1, ''),
  (29114, 29113, 28103, 28114, 1, 10, 1, ''),
  (29115, 29114, 28101, 28112, 1, 55, 1, '');
