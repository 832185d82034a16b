-- Returned parcels and the service-case detail. Goods 28801 (预入库演示衬衫, two SKUs:
-- 28801 白色S, 28802 白色M), 28802 (预入库演示短裤, SKU 28803) and the combination goods
-- 28803 (预入库演示礼盒: three 28801 and one 28803; its own SKU 28804), so SKU 28803 and
-- pack 28803 share their number. Barcodes 6928800000011-6928800000013 (the SKUs) and
-- 6928800000014 (the pack). Stock in warehouse 1 for the SKUs. The goods are blocked,
-- away from the goods lists' counts; the tests unblock them.
-- Parcels: 28801 (SF2880100001, flag 待核对, its stock-in 28801 unchecked: two 白色S and
-- one 礼盒), 28802 (YT2880200002 外箱破损, no flag, its stock-in 28802 checked: one 短裤), 28803
-- (ZT 2880300003 "退回 客户", flag 客户已联系, checked stock-in 28803: one 白色M). Flags 28801 and
-- 28802 of flag type 12.
-- Service cases: 28801 (SW202612188801, of order 28801 QT2026128801, shop disabled in its
-- detail, two log lines, a handling note) and 28802 (SW202612188802, no order, priority
-- 一般, no handling note yet). The case types 包裹异常 > 少件 and 错发. The returns' stock-in
-- is not checked automatically (stock_bStockinSellbackAutoCheck 0).
--
-- Ids owned here:
--   g_goods_goodslist: 28801-28803
--   g_goods_goodsspec: 28801-28804
--   g_goods_barcode: 28801-28804
--   g_goods_fitdetail: 28801-28802
--   g_stock_spec: 28801-28803
--   g_stock_stockin: 28801-28803
--   g_stock_stockindetail: 28801-28804
--   g_sellback_preback: 28801-28803
--   g_cfg_recordflag: 28801-28802
--   g_trade_tradelist: 28801
--   g_services_caselist: 28801-28802
--   g_services_caselog: 28801-28803
--   g_cfg_treelist: 28801-28803
--   g_cfg_sys: 28801
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `LastPurchasePrice`, `NewTime`) VALUES
  (28801, 1, 'YR28801', '预入库演示衬衫', 80, 30, 1, 0, 1, '', 0, '2026-12-01 09:00:00'),
  (28802, 1, 'YR28802', '预入库演示短裤', 40, 15, 0, 0, 1, '', 0, '2026-12-01 09:00:00'),
  (28803, 1, 'YR28803', '预入库演示礼盒', 260, 100, 0, 1, 1, '', 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `SpecLastPurchasePrice`, `bBlockUp`, `CreateTime`) VALUES
  (28801, 28801, 'WS', '白色S', 'YR28801-WS', '6928800000011', 80, 60, 70, 30, 30, 0, '2026-12-01 09:00:00'),
  (28802, 28801, 'WM', '白色M', 'YR28801-WM', '6928800000012', 80, 60, 70, 30, 30, 0, '2026-12-01 09:00:00'),
  (28803, 28802, '', '标准', 'YR28802', '6928800000013', 40, 30, 35, 15, 15, 0, '2026-12-01 09:00:00'),
  (28804, 28803, '', '', 'YR28803', '6928800000014', 260, 220, 240, 100, 0, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (28801, 28801, '6928800000011', 1, 0),
  (28802, 28802, '6928800000012', 1, 0),
  (28803, 28803, '6928800000013', 1, 0),
  (28804, 28804, '6928800000014', 1, 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (28801, 28803, 28801, 3, 80, 0.8),
  (28802, 28803, 28803, 1, 40, 0.2);
INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`) VALUES
  (28801, 1, 28801, 20, 0, 0, 0, 30, 0),
  (28802, 1, 28802, 20, 0, 0, 0, 30, 0),
  (28803, 1, 28803, 20, 0, 0, 0, 15, 0);

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (28801, 'RK202611288801', 1, 1, '先到的包裹', 0, 0, 0, 0, '售后退货预入库', 3, 0, 0, '2026-11-28 09:00:00'),
  (28802, 'RK202611288802', 1, 1, '外箱破损', 1, 0, 0, 0, '售后退货预入库', 3, 0, 0, '2026-11-28 10:00:00'),
  (28803, 'RK202611298803', 1, 2, '', 1, 0, 0, 0, '售后退货预入库', 3, 0, 0, '2026-11-29 11:00:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (28801, 28801, 28801, 5, 0, '', 0),
  (28802, 28801, 28803, 1, 0, '', 0),
  (28803, 28802, 28803, 1, 0, '', 0),
  (28804, 28803, 28802, 1, 0, '', 0);

INSERT INTO `g_cfg_recordflag` (`FlagID`, `FlagName`, `BgColor`, `FlagType`) VALUES
  (28801, '待核对', '#FFE0B3', 12),
  (28802, '客户已联系', '#C8E6C9', 12);

INSERT INTO `g_sellback_preback` (`RegisteID`, `StockInID`, `WarehouseID`, `LogisticID`, `PostID`, `Postage`, `RegOperator`, `FlagID`, `Remark`, `CreateTime`, `StockInTime`) VALUES
  (28801, 28801, 1, 1, 'SF2880100001', 12, '1', 28801, '先到的包裹', '2026-11-28 09:00:00', '2026-11-28 09:00:00'),
  (28802, 28802, 1, 1, 'YT2880200002', 0, '1', 0, '外箱破损', '2026-11-28 10:00:00', '2026-11-28 10:00:00'),
  (28803, 28803, 1, 1, 'ZT 2880300003', 8.5, '2', 28802, '退回 客户', '2026-11-29 11:00:00', '2026-11-29 11:00:00');
INSERT INTO `g_sellback_prebackgoodslist` (`RegisteID`, `bFit`, `SpecID`, `SellCount`, `Remark`, `GoodsNo`, `GoodsName`, `SpecCode`, `SpecName`, `bMultiSpec`, `SpecBarCode`) VALUES
  (28801, 0, 28801, 2, '', 'YR28801', '预入库演示衬衫', 'WS', '白色S', 1, 'YR28801-WS'),
  (28801, 1, 28803, 1, '礼盒压扁', 'YR28803', '预入库演示礼盒', '', '', 0, 'YR28803'),
  (28802, 0, 28803, 1, '', 'YR28802', '预入库演示短裤', '', '标准', 0, 'YR28802'),
  (28803, 0, 28802, 1, '', 'YR28801', '预入库演示衬衫', 'WM', '白色M', 1, 'YR28801-WM');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeStatus`, `ShopID`, `WarehouseID`, `CustomerID`, `LogisticID`, `PostID`,
  `SndTo`, `Tel`, `Adr`, `RegOperatorID`, `GoodsTotal`, `TradeTime`, `RegTime`) VALUES
  (28801, 'QT2026128801', 11, 1, 1, 0, 1, 'SF2880100101', '周宁', '13928800001', '上海市浦东新区世纪大道288号', 1, 80, '2026-12-10 09:00:00', '2026-12-10 09:00:00');

INSERT INTO `g_cfg_treelist` (`RecID`, `FatherID`, `NodeName`, `TreeIndex`, `TreeType`) VALUES
  (28801, 0, '包裹异常', '28801>', 1),
  (28802, 28801, '少件', '28801>28802>', 1),
  (28803, 28801, '错发', '28801>28803>', 1);

INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `CaseType`, `CaseMoney`, `RegTime`, `RegOperator`, `Summary`, `CustomerID`, `NickName`,
  `CustomerName`, `Tel`, `Email`, `Adr`, `QQ`, `CaseInfo`, `HandleInfo`, `AssignedStaff`, `DeadLine`, `CurStatus`, `ShopID`, `FlagID`, `TradeID`,
  `LastModifyTime`) VALUES
  (28801, 'SW202612188801', 28802, 30, '2026-12-18 09:30:00', 1, '礼盒少件', 0, 'zhouning_288', '周宁', '13928800001', 'zhouning@example.com', '上海市浦东新区世纪大道288号', '', '客户收到礼盒少一件白色S', '已请仓库核对\r', 2, '2026-12-20 09:30:00', 0, 1, 3, 28801, '2026-12-18 10:00:00'),
  (28802, 'SW202612188802', 28803, 0, '2026-12-19 14:00:00', 2, '颜色发错', 0, 'wangfang_288', '王芳', '13928800002', '', '北京市朝阳区建国路88号', '', '订购白色M收到蓝色', NULL, 1, '2026-12-21 14:00:00', 0, 2, 3, 0, '2026-12-19 14:00:00');
INSERT INTO `g_services_caselog` (`RecID`, `CaseID`, `Operator`, `LogDetail`, `LogTime`) VALUES
  (28801, 28801, 1, '新建事务', '2026-12-18 09:30:00'),
  (28802, 28801, 1, '追加处理:已请仓库核对(admin 2026-12-18 10:00:00)', '2026-12-18 10:00:00'),
  (28803, 28802, 2, '新建事务', '2026-12-19 14:00:00');

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (28801, 'stock_bStockinSellbackAutoCheck', '0', '售后退货入库单自动审核');
