-- Waybill print marks: orders 12100-12104 of the demo company 12000 waiting for shipment;
-- 12100-12102 unprinted, 12103 printed in batch PC20261218090000 (print order 1), 12104
-- completed (status 11) and printed in the same batch (print order 2). The double-print
-- switches and the print mode are written out at 0 so they can be turned on for trying
-- (server/demo/README.md).
--
-- Ids owned here:
--   g_trade_tradelist: 12100-12104
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_bPreventPrintTwice', '0', '物流单防止重复打印'),
  ('trade_overtrade_bPreventPrintTwice', '0', '已完成订单不做重复打印检查'),
  ('trade_Print_logistic_usenew', '0', '物流单逐单打印'),
  ('print_postorder_cutstring', '0', '物流单每个面单单独一页');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`, `bPrintExpress`, `PrintBatchNO`, `PrinterID`, `PrinterName`, `PrinterTime`, `PrintOrder`) VALUES
  (12100, 'QVE202612100', 'TB12100', 1, 1, 12000, 1, '林一12100', '139000012100', '浙江省', '杭州市', '西湖区', '文三路12100号', 5, 1, 1, 39.9, 0, 39.9, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'QVD00012100', 1, 1, 0, '', 0, '', NULL, 0),
  (12101, 'QVE202612101', 'TB12101', 1, 1, 12000, 1, '王二12101', '139000012101', '浙江省', '杭州市', '西湖区', '文三路12101号', 5, 1, 1, 39.9, 0, 39.9, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'QVD00012101', 1, 1, 0, '', 0, '', NULL, 0),
  (12102, 'QVE202612102', 'TB12102', 1, 1, 12000, 1, '张三12102', '139000012102', '浙江省', '杭州市', '西湖区', '文三路12102号', 5, 1, 1, 39.9, 0, 39.9, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'QVD00012102', 1, 1, 0, '', 0, '', NULL, 0),
  (12103, 'QVE202612103', 'TB12103', 1, 1, 12000, 1, '李四12103', '139000012103', '浙江省', '杭州市', '西湖区', '文三路12103号', 5, 1, 1, 39.9, 0, 39.9, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'QVD00012103', 1, 1, 1, 'PC20261218090000', 1, 'admin', '2026-12-18 09:00:00', 1),
  (12104, 'QVE202612104', 'TB12104', 1, 1, 12000, 1, '赵五12104', '139000012104', '浙江省', '杭州市', '西湖区', '文三路12104号', 11, 1, 1, 39.9, 0, 39.9, '2026-12-18 10:00:00', '2026-12-18 10:00:00', 'QVD00012104', 1, 1, 1, 'PC20261218090000', 1, 'admin', '2026-12-18 09:00:00', 2);
