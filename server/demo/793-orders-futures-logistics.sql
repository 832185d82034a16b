-- Futures order desk, logistics operations (订  单 > 期货订单 > 期货订单管理): seven
-- futures orders QH77500-QH77506 in 期货仓 (75001), reviewed on 2026-12-19 so they follow
-- the desk's forty orders of 2026-12-20. Companies: 圆通速递 (3, numbers typed by hand)
-- and 韵达电子面单 (54, numbers from the logistics-print service). Held by admin:
-- QH77500 (two pieces, unprinted, the waybill number change), QH77501 (printed, 待发货),
-- QH77502 (e-waybill without number), QH77504 (manual order, no platform number) and
-- QH77505 (refunded); QH77503 is held by zhangmin; QH77506 (e-waybill, printed) by
-- nobody. The platform orders have g_api_tradelist rows in CurStatus 0 for the
-- pre-synchronisation. Unique codes waiting for verification: UC77500-01 (arrived)
-- and UC77500-02 (not) of the two-piece order, UC77506-01 of the single-piece one, so
-- the arrival summary lists the last only with 包含一单一件.
--
-- Ids owned here:
--   g_trade_tradelist: 77500-77506
--   g_trade_goodslist: 77500-77506
--   g_api_tradelist: PT775000-PT775006
--   g_goods_ucode: UC77500-01, UC77500-02, UC77506-01
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `OuterTradeStatus`, `TradeType`, `ChargeType`, `TradeFrom`, `TradeFlagID`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`, `GoodsTypeCount`, `RegTime`, `TradeTime`, `PayTime`, `ChkTime`, `PostID`, `bFreezed`, `FreezeReason`, `TradeNO2`, `CustomerRemark`, `Remark`, `AppendRemark`, `CheckoutOperatorID`, `CheckoutOperatorName`, `bPrintExpress`, `RefundStatus`) VALUES
  (77500, 'QH77500', 1, 75001, 3, 1, '物流收件人0', '13700775000', '浙江省', '杭州市', '滨江区', '江南大道1号', 10, 0, 1, 1, 1, 0, 198, 10, 0, 208, 2, 1, '2026-12-19 09:00:00', '2026-12-19 09:00:00', '2026-12-19 09:00:30', '2026-12-19 15:00:00', 'YT7750000000', 0, '', 'PT775000', '', '', '', 1, 'admin', 0, 0),
  (77501, 'QH77501', 1, 75001, 3, 1, '物流收件人1', '13700775001', '浙江省', '杭州市', '滨江区', '江南大道2号', 10, 2, 1, 1, 1, 0, 99, 10, 0, 109, 1, 1, '2026-12-19 09:01:00', '2026-12-19 09:01:00', '2026-12-19 09:01:30', '2026-12-19 15:01:00', 'YT7750000001', 0, '', 'PT775001', '', '', '', 1, 'admin', 1, 0),
  (77502, 'QH77502', 1, 75001, 54, 1, '物流收件人2', '13700775002', '浙江省', '杭州市', '滨江区', '江南大道3号', 10, 0, 1, 1, 1, 0, 99, 10, 0, 109, 1, 1, '2026-12-19 09:02:00', '2026-12-19 09:02:00', '2026-12-19 09:02:30', '2026-12-19 15:02:00', '', 0, '', 'PT775002', '', '', '', 1, 'admin', 0, 0),
  (77503, 'QH77503', 1, 75001, 3, 1, '物流收件人3', '13700775003', '浙江省', '杭州市', '滨江区', '江南大道4号', 10, 0, 1, 1, 1, 0, 99, 10, 0, 109, 1, 1, '2026-12-19 09:03:00', '2026-12-19 09:03:00', '2026-12-19 09:03:30', '2026-12-19 15:03:00', 'YT7750000003', 0, '', 'PT775003', '', '', '', 2, 'zhangmin', 0, 0),
  (77504, 'QH77504', 1, 75001, 3, 1, '物流收件人4', '13700775004', '浙江省', '杭州市', '滨江区', '江南大道5号', 10, 0, 1, 1, 1, 0, 99, 10, 0, 109, 1, 1, '2026-12-19 09:04:00', '2026-12-19 09:04:00', '2026-12-19 09:04:30', '2026-12-19 15:04:00', 'YT7750000004', 0, '', '', '', '', '', 1, 'admin', 0, 0),
  (77505, 'QH77505', 1, 75001, 3, 1, '物流收件人5', '13700775005', '浙江省', '杭州市', '滨江区', '江南大道6号', 10, 2, 1, 1, 1, 0, 99, 10, 0, 109, 1, 1, '2026-12-19 09:05:00', '2026-12-19 09:05:00', '2026-12-19 09:05:30', '2026-12-19 15:05:00', 'YT7750000005', 0, '', 'PT775005', '', '', '', 1, 'admin', 0, 1),
  (77506, 'QH77506', 1, 75001, 54, 1, '物流收件人6', '13700775006', '浙江省', '杭州市', '滨江区', '江南大道7号', 10, 0, 1, 1, 1, 0, 99, 10, 0, 109, 1, 1, '2026-12-19 09:06:00', '2026-12-19 09:06:00', '2026-12-19 09:06:30', '2026-12-19 15:06:00', '', 0, '', 'PT775006', '', '', '', 0, '', 1, 0);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`) VALUES
  (77500, 77500, 1, 1, 'QV0001', '纯棉T恤', 'QV0001-S', '小码', 2, 99, 0, ''),
  (77501, 77501, 1, 1, 'QV0001', '纯棉T恤', 'QV0001-S', '小码', 1, 99, 0, ''),
  (77502, 77502, 1, 1, 'QV0001', '纯棉T恤', 'QV0001-S', '小码', 1, 99, 0, ''),
  (77503, 77503, 1, 1, 'QV0001', '纯棉T恤', 'QV0001-S', '小码', 1, 99, 0, ''),
  (77504, 77504, 1, 1, 'QV0001', '纯棉T恤', 'QV0001-S', '小码', 1, 99, 0, ''),
  (77505, 77505, 1, 1, 'QV0001', '纯棉T恤', 'QV0001-S', '小码', 1, 99, 0, ''),
  (77506, 77506, 1, 1, 'QV0001', '纯棉T恤', 'QV0001-S', '小码', 1, 99, 0, '');

INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `NickName`, `TotalMoney`, `PayTime`, `CurStatus`) VALUES
  ('PT775000', 1, 77500, 'PT775000', '物流演示买家', 208, '2026-12-19 09:00:30', 0),
  ('PT775001', 1, 77501, 'PT775001', '物流演示买家', 109, '2026-12-19 09:00:30', 0),
  ('PT775002', 1, 77502, 'PT775002', '物流演示买家', 109, '2026-12-19 09:00:30', 0),
  ('PT775003', 1, 77503, 'PT775003', '物流演示买家', 109, '2026-12-19 09:00:30', 0),
  ('PT775005', 1, 77505, 'PT775005', '物流演示买家', 109, '2026-12-19 09:00:30', 0),
  ('PT775006', 1, 77506, 'PT775006', '物流演示买家', 109, '2026-12-19 09:00:30', 0);

INSERT INTO `g_goods_ucode` (`SpecID`, `TradeID`, `bArrive`, `Status`, `Ucode`) VALUES
  (1, 77500, 1, 2, 'UC77500-01'),
  (1, 77500, 0, 2, 'UC77500-02'),
  (1, 77506, 0, 2, 'UC77506-01');
