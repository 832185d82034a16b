-- Order query state actions: orders 15301-15312 of customer 1, one SKU each (SKU 2,
-- in stock in warehouse 1): 15301/15302 awaiting review, 15303 awaiting review but
-- frozen, 15304 cancelled, 15305 awaiting the finance check, 15306 stocked out (5),
-- 15307 in transit (8), 15308 shipping from the outsourced warehouse 15301 (type 1),
-- 15309 from 15302 (type 2), 15310 completed (11), 15311 with the YUNDA-RM and 15312
-- with the SF-RM e-waybill company. Try 订单 > 订单查询, search QVA2026153, tick
-- 15301-15303, right-click > 审核订单: two pass, 15303 is listed as frozen.
-- For the undo actions: 15313 shipped (8) and 15317 completed (11), both stocked out,
-- 15314 stocked out (5) with an SN code, 15306 with two SN codes and two extra parcels
-- (one with a waybill number, one without); 15315/15316 carry refund marks; 15301 has a
-- note by admin and one by zhangmin.
--
-- Ids owned here:
--   g_cfg_warehouselist: 15301-15302
--   g_cfg_logisticlist: 15301-15302
--   g_trade_tradelist: 15301-15317
--   g_goods_sncode: 15301-15303
--   g_trade_moreorder: 15301-15302
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (15301, '动作演示委外仓', 1, 0, 0),
  (15302, '动作演示物流宝仓', 2, 0, 0);
INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (15301, '韵达电子面单演示', 'YUNDA', 'YUNDA-RM', 0, 15301, 0, ''),
  (15302, '顺丰电子面单演示', 'SF', 'SF-RM', 0, 15302, 0, '');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFlagID`, `bFreezed`, `bStockout`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `PostCost`, `GoodsCost`, `TradeTime`, `PayTime`, `RegTime`, `LastModifyTime`, `PostID`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`, `InvoiceTitle`, `PrintBatchNO`, `OuterTradeNO`) VALUES
  (15301, 'QVA202615301', 'TB-15301', 1, 1, 1, 1, '周演示', '139123515301', '浙江省', '杭州市', '西湖区', '动作路1号', 2, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '审核演示', '', 1, 1, '', '', ''),
  (15302, 'QVA202615302', 'TB-15302', 1, 1, 2, 1, '周演示', '139123515302', '浙江省', '杭州市', '西湖区', '动作路2号', 2, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '审核演示', '', 1, 1, '', '', ''),
  (15303, 'QVA202615303', 'TB-15303', 1, 1, 1, 1, '周演示', '139123515303', '浙江省', '杭州市', '西湖区', '动作路3号', 2, 1, 0, 1, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '已冻结不可审核', '', 1, 1, '', '', ''),
  (15304, 'QVA202615304', 'TB-15304', 1, 1, 1, 1, '周演示', '139123515304', '浙江省', '杭州市', '西湖区', '动作路4号', 0, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '已取消可恢复', '', 1, 1, '', '', ''),
  (15305, 'QVA202615305', 'TB-15305', 1, 1, 1, 1, '周演示', '139123515305', '浙江省', '杭州市', '西湖区', '动作路5号', 4, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '待财审', '', 1, 1, '', '', ''),
  (15306, 'QVA202615306', 'TB-15306', 1, 1, 1, 1, '周演示', '139123515306', '浙江省', '杭州市', '西湖区', '动作路6号', 5, 1, 0, 0, 1, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF1515306', '', '已出库', '', 1, 1, '', '', ''),
  (15307, 'QVA202615307', 'TB-15307', 1, 1, 1, 1, '周演示', '139123515307', '浙江省', '杭州市', '西湖区', '动作路7号', 8, 1, 0, 0, 1, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF1515307', '', '已发货', '', 1, 1, '', '', ''),
  (15308, 'QVA202615308', 'TB-15308', 1, 15301, 1, 1, '周演示', '139123515308', '浙江省', '杭州市', '西湖区', '动作路8号', 10, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '委外仓科捷', '', 1, 1, '', '', ''),
  (15309, 'QVA202615309', 'TB-15309', 1, 15302, 1, 1, '周演示', '139123515309', '浙江省', '杭州市', '西湖区', '动作路9号', 10, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '物流宝仓', '', 1, 1, '', '', ''),
  (15310, 'QVA202615310', 'TB-15310', 1, 1, 1, 1, '周演示', '139123515310', '浙江省', '杭州市', '西湖区', '动作路10号', 11, 1, 0, 0, 1, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF1515310', '', '已完成', '', 1, 1, '', '', ''),
  (15311, 'QVA202615311', 'TB-15311', 1, 1, 15301, 1, '周演示', '139123515311', '浙江省', '杭州市', '西湖区', '动作路11号', 2, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '韵达电子面单', '', 1, 1, '', '', ''),
  (15312, 'QVA202615312', 'TB-15312', 1, 1, 15302, 1, '周演示', '139123515312', '浙江省', '杭州市', '西湖区', '动作路12号', 2, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '顺丰电子面单', '', 1, 1, '', '', ''),
  (15313, 'QVA202615313', 'TB-15313', 1, 1, 1, 1, '周演示', '139123515313', '浙江省', '杭州市', '西湖区', '动作路13号', 8, 1, 0, 0, 1, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF1515313', '', '批量取消发货演示', '', 1, 1, '', '', ''),
  (15314, 'QVA202615314', 'TB-15314', 1, 1, 1, 1, '周演示', '139123515314', '浙江省', '杭州市', '西湖区', '动作路14号', 5, 1, 0, 0, 1, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF1515314', '', '批量撤销出库演示', '', 1, 1, '', '', ''),
  (15315, 'QVA202615315', 'TB-15315', 1, 1, 1, 1, '周演示', '139123515315', '浙江省', '杭州市', '西湖区', '动作路15号', 2, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '退款标记演示', '', 1, 1, '', '', ''),
  (15316, 'QVA202615316', 'TB-15316', 1, 1, 1, 1, '周演示', '139123515316', '浙江省', '杭州市', '西湖区', '动作路16号', 2, 1, 0, 0, 0, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '退款标记演示', '', 1, 1, '', '', ''),
  (15317, 'QVA202615317', 'TB-15317', 1, 1, 1, 1, '周演示', '139123515317', '浙江省', '杭州市', '西湖区', '动作路17号', 11, 1, 0, 0, 1, 59.9, 8, 0, 67.9, 6, 23.96, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF1515317', '', '已完成可取消发货', '', 1, 1, '', '', '');
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`, `Remark`) VALUES
  (15301, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15302, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15303, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15304, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15305, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15306, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15307, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15308, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15309, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15310, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15311, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15312, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15313, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15314, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15315, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15316, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', ''),
  (15317, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, '纯棉T恤', '中码', '');
UPDATE `g_trade_tradelist` SET `RefundStatus` = 1 WHERE `TradeID` = 15315;
UPDATE `g_trade_tradelist` SET `RefundStatus` = 2 WHERE `TradeID` = 15316;
INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `TradeID`, `SNcode`, `SNStatus`) VALUES
  (15301, 2, 15306, 'SN-QVA-15306-A', 2),
  (15302, 2, 15306, 'SN-QVA-15306-B', 2),
  (15303, 2, 15314, 'SN-QVA-15314-A', 2);
INSERT INTO `g_trade_moreorder` (`RecID`, `TradeID`, `LogisticID`, `PostID`, `bPrint`, `CreateTime`) VALUES
  (15301, 15306, 1, 'SF-EXTRA-15306', 0, DATE_SUB(NOW(), INTERVAL 1 DAY)),
  (15302, 15306, 2, '', 0, DATE_SUB(NOW(), INTERVAL 1 DAY));
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (15301, 1, 1, '管理员便签：核对地址', DATE_SUB(NOW(), INTERVAL 1 DAY)),
  (15301, 2, 1, '张敏便签：客户要求周末送达', DATE_SUB(NOW(), INTERVAL 1 DAY));
