-- Collect and sorting bills: orders 9201-9205 awaiting shipment share the SKUs of
-- goods 9201 (barcodes "9", "10", "11"; stopped, so the goods pickers and lists keep
-- their counts), on positions of shelf 4 with priorities; 9205 is in warehouse 2;
-- lines of 12.5 (9201) and 0.25 (9203) on SKU 9201; pickers on 9202 and 9204;
-- collect numbers "JH" + date + counter.
--
-- Ids owned here:
--   g_cfg_positionslist: 9201-9202
--   g_goods_goodslist: 9201
--   g_goods_goodsspec: 9201-9203
--   g_trade_tradelist: 9201-9205
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `bMultiSpec`, `bFit`, `bBlockUp`, `FlagID`, `NewTime`) VALUES
  (9201, 1, 'QV9201', '分拣演示杯', '演示杯', 10, 1, 0, 1, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `CreateTime`) VALUES
  (9201, 9201, 'R', '红色', '6909201000001', '9', 10, '2026-12-01 09:00:00'),
  (9202, 9201, 'B', '蓝色', '6909201000002', '10', 10, '2026-12-01 09:00:00'),
  (9203, 9201, 'W', '白色', '6909201000003', '11', 5, '2026-12-01 09:00:00');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (9201, 4, 'C-01-01', 5),
  (9202, 4, 'C-01-02', 9);
INSERT INTO `g_stock_spec` (`WarehouseID`, `SpecID`, `Stock`, `PositionsID`) VALUES
  (1, 9201, 50, 9201),
  (1, 9202, 50, 9202),
  (1, 9203, 50, 9201);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `ChkTime`, `SellSkuCount`, `GoodsTypeCount`, `PickerName`, `TradeFrom`) VALUES
  (9201, 'QVJH20269201', 'TB920100001', 1, 1, 1, 1, '李磊', '13912349201', '广东省', '广州市', '天河区', '汇总路1号', 5, 22.50, 22.50, '2026-12-10 08:00:00', '2026-12-10 08:00:00', '2026-12-10 09:00:00', 3, 2, '', '淘宝'),
  (9202, 'QVJH20269202', 'TB920100002', 1, 1, 1, 2, '张涛', '13912349202', '江苏省', '南京市', '鼓楼区', '汇总路2号', 5, 20.00, 20.00, '2026-12-10 08:01:00', '2026-12-10 08:01:00', '2026-12-10 09:01:00', 2, 1, '钱拣货', '淘宝'),
  (9203, 'QVJH20269203', 'TB920100003', 1, 1, 1, 3, '刘强', '13912349203', '上海市', '上海市', '浦东新区', '汇总路3号', 5, 15.25, 15.25, '2026-12-10 08:02:00', '2026-12-10 08:02:00', '2026-12-10 09:02:00', 4, 2, '', '淘宝'),
  (9204, 'QVJH20269204', 'TB920100004', 1, 1, 1, 4, '陈娟', '13912349204', '北京市', '北京市', '朝阳区', '汇总路4号', 5, 5.00, 5.00, '2026-12-10 08:03:00', '2026-12-10 08:03:00', '2026-12-10 09:03:00', 1, 1, '孙拣货', '淘宝'),
  (9205, 'QVJH20269205', 'TB920100005', 1, 2, 1, 5, '杨丽', '13912349205', '广东省', '广州市', '天河区', '汇总路5号', 5, 20.00, 20.00, '2026-12-10 08:04:00', '2026-12-10 08:04:00', '2026-12-10 09:04:00', 2, 1, '', '淘宝');
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`) VALUES
  (9201, 9201, 9201, 'QV9201', '分拣演示杯', 'R', '红色', 2, 6.25),
  (9201, 9201, 9202, 'QV9201', '分拣演示杯', 'B', '蓝色', 1, 10),
  (9202, 9201, 9202, 'QV9201', '分拣演示杯', 'B', '蓝色', 2, 10),
  (9203, 9201, 9201, 'QV9201', '分拣演示杯', 'R', '红色', 1, 0.25),
  (9203, 9201, 9203, 'QV9201', '分拣演示杯', 'W', '白色', 3, 5),
  (9204, 9201, 9203, 'QV9201', '分拣演示杯', 'W', '白色', 1, 5),
  (9205, 9201, 9202, 'QV9201', '分拣演示杯', 'B', '蓝色', 2, 10);
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('PrintCollectNO', 'g_trade_tradelist', 'JH');
UPDATE `g_cfg_sys` SET `CfgValue` = '1' WHERE `CfgKey` IN ('trade_sendbill_collect_bshowcollect', 'trade_sendbill_collect_single_bshowcollect');
