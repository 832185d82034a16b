-- Order goods labels: five orders awaiting shipment 13400-13404. Sorting bill
-- "FJ13400" holds 13400 and 13401 (four goods lines, the last of 13401 of quantity 0),
-- "FJ13401" holds 13402 (flag 新品); 13403 has no sorting bill; 13404 (sorting bill
-- "FJ13402") carries a line of the base data's combination pack 31, whose barcode
-- "6900001000069" the label desk refuses. The goods of these lines are blocked so the
-- goods lists and pickers keep their own demo rows; they are found by merchant code
-- ("QVTS-RM", "QVTS-RL", "QVCUP-W5"), as barcodes are looked up among goods in use.
-- The label format that prints these lines is server/demo-labels/货品标签.glabels.
--
-- Ids owned here:
--   g_goods_goodslist: 13400-13401
--   g_goods_goodsspec: 13400-13402
--   g_trade_tradelist: 13400-13404
--   g_trade_goodslist: 13400-13408
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `bMultiSpec`, `bFit`, `bBlockUp`, `FlagID`, `NewTime`) VALUES
  (13400, 1, 'QV13400', '纯棉T恤', 'T恤', 59, 1, 0, 1, 0, '2026-12-01 09:00:00'),
  (13401, 1, 'QV13401', '保温杯', '杯子', 39, 0, 0, 1, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `CreateTime`) VALUES
  (13400, 13400, 'RM', '红色 M', 'QVTS-RM', '6913400000011', 59, '2026-12-01 09:00:00'),
  (13401, 13400, 'RL', '红色 L', 'QVTS-RL', '6913400000028', 59, '2026-12-01 09:00:00'),
  (13402, 13401, 'W5', '白色 500ml', 'QVCUP-W5', '6913401000016', 39, '2026-12-01 09:00:00');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `PostID`, `PrintCollectNO`, `PrintOrder`, `TradeFlagID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (13400, 'QVL202613400', 1, 1, 1, 1, '林一13400', '139000013400', '浙江省杭州市西湖区文三路13400号', 5, 1, 1, 177, 177, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'SF0013400', 'FJ13400', 1, 0, 3, 2),
  (13401, 'QVL202613401', 1, 1, 1, 1, '王二13401', '139000013401', '浙江省杭州市西湖区文三路13401号', 5, 1, 1, 59, 59, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'SF0013401', 'FJ13400', 2, 0, 1, 2),
  (13402, 'QVL202613402', 1, 1, 2, 1, '张三13402', '139000013402', '浙江省杭州市西湖区文三路13402号', 5, 1, 1, 78, 78, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'ZT0013402', 'FJ13401', 1, 4, 2, 1),
  (13403, 'QVL202613403', 1, 1, 2, 1, '李四13403', '139000013403', '浙江省杭州市西湖区文三路13403号', 5, 1, 1, 59, 59, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'ZT0013403', '', 0, 0, 1, 1),
  (13404, 'QVL202613404', 1, 1, 1, 1, '赵五13404', '139000013404', '浙江省杭州市西湖区文三路13404号', 5, 1, 1, 89, 89, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'SF0013404', 'FJ13402', 1, 0, 1, 1);
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`) VALUES
  (13400, 13400, 13400, 13400, 2, 59, 'QV13400', '纯棉T恤', 'RM', '红色 M'),
  (13401, 13400, 13401, 13402, 1, 39, 'QV13401', '保温杯', 'W5', '白色 500ml'),
  (13402, 13401, 13400, 13401, 1, 59, 'QV13400', '纯棉T恤', 'RL', '红色 L'),
  (13403, 13401, 13401, 13402, 0, 39, 'QV13401', '保温杯', 'W5', '白色 500ml'),
  (13404, 13402, 13401, 13402, 2, 39, 'QV13401', '保温杯', 'W5', '白色 500ml'),
  (13405, 13403, 13400, 13400, 1, 59, 'QV13400', '纯棉T恤', 'RM', '红色 M'),
  (13406, 13404, 31, 69, 1, 199, 'QV-FIT01', 'T恤卫衣套装', 'FIT', '标准套装'),
  (13407, 13400, 13400, 13401, 0, 59, 'QV13400', '纯棉T恤', 'RL', '红色 L'),
  (13408, 13402, 13400, 13400, 1, 59, 'QV13400', '纯棉T恤', 'RM', '红色 M');
