-- Staff performance reports, part two (统 计 > 绩效考核 and 批量登记操作员): orders whose
-- waybill and delivery note users 1-3 printed (35610: waybill by admin, note by zhangmin;
-- 35614 three days ago), orders packed, sent and picked with weights and points, every
-- order type of salesmen zhangmin and liqiang (36201-36205, 36208), returns flagged on
-- 36204-36205, a cancelled order (36206, never a salesman's), one without salesman (36207),
-- pick errors (36202: three), goods lines of the demo goods 32 (a class two levels under
-- 服装), 33 (裤装, no brand; the line named "Tom's 裤装") and 46001 (no class, no brand), and
-- orders 36209-36212 with the sample import's waybill
-- numbers (36211 already has a picker). The salesman report's seven money columns and the
-- sender report's goods amount are page rights of group 2 only: zhangmin (group 1) sees
-- none of them.
-- Ids owned here:
--   g_sys_right: 36201-36208
--   g_sys_rightdetail: 36201-36208
--   g_trade_tradelist: 35610-35614, 36201-36212
--   g_trade_goodslist: 36201-36212
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `PostID`, `ShopID`, `WarehouseID`, `TradeStatus`, `TradeType`, `TradeTime`, `SndTime`, `PayTime`, `PickTime`, `PrinterTime`, `PrintSendTime`, `GoodsTotal`, `AllTotal`, `RcvTotal`, `TotalProfit`, `DrawbackValue`, `PostageTotal`, `SellSkuCount`, `GoodsTypeCount`, `PickErrorCount`, `Weight`, `PackGrades`, `SalesGrades`, `bSellback`, `PackagerID`, `PackagerName`, `SndOperatorID`, `SndOperatorName`, `PickerID`, `PickerName`, `SalesManID`, `SalesManName`, `PrinterID`, `PrinterName`, `PrintSendID`, `PrintSendName`) VALUES
  (35610, 'SP35610', 'QVP35610', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 1, 'admin', 2, 'zhangmin'),
  (35611, 'SP35611', 'QVP35611', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 1, 'admin', 1, 'admin'),
  (35612, 'SP35612', 'QVP35612', 1, 1, 11, 1, CURDATE() + INTERVAL -1 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 11 HOUR, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 3, 'liqiang', 0, ''),
  (35613, 'SP35613', 'QVP35613', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 15 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 15 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 15 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 15 HOUR, NULL, CURDATE() + INTERVAL 0 DAY + INTERVAL 15 HOUR, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 0, '', 3, 'liqiang'),
  (35614, 'SP35614', 'QVP35614', 1, 1, 11, 1, CURDATE() + INTERVAL -3 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 12 HOUR, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 1, 'admin', 1, 'admin'),
  (36201, 'SP36201', 'QVP36201', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.5, 2, 3, 0, 1, 'admin', 1, 'admin', 3, 'liqiang', 2, 'zhangmin', 0, '', 0, ''),
  (36202, 'SP36202', 'QVP36202', 1, 1, 11, 2, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 3, 2.0, 3, 4, 0, 1, 'admin', 3, 'liqiang', 3, 'liqiang', 2, 'zhangmin', 0, '', 0, ''),
  (36203, 'SP36203', 'QVP36203', 1, 1, 11, 3, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 0, 0.5, 1, 1, 0, 3, 'liqiang', 3, 'liqiang', 1, 'admin', 3, 'liqiang', 0, '', 0, ''),
  (36204, 'SP36204', 'QVP36204', 1, 1, 11, 4, CURDATE() + INTERVAL -1 DAY + INTERVAL 14 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 14 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 14 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 14 HOUR, NULL, NULL, 100, 100, 100, 50, 10, 5, 2, 1, 0, 1.0, 1, 2, 1, 3, 'liqiang', 1, 'admin', 1, 'admin', 3, 'liqiang', 0, '', 0, ''),
  (36205, 'SP36205', 'QVP36205', 1, 1, 11, 1, CURDATE() + INTERVAL -2 DAY + INTERVAL 20 HOUR, CURDATE() + INTERVAL -2 DAY + INTERVAL 20 HOUR, CURDATE() + INTERVAL -2 DAY + INTERVAL 20 HOUR, CURDATE() + INTERVAL -2 DAY + INTERVAL 20 HOUR, NULL, NULL, 100, 100, 100, 50, 10, 5, 2, 1, 0, 1.0, 2, 2, 1, 1, 'admin', 1, 'admin', 3, 'liqiang', 2, 'zhangmin', 0, '', 0, ''),
  (36206, 'SP36206', 'QVP36206', 1, 1, 0, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 12 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 12 HOUR, NULL, NULL, 500, 500, 500, 250, 0, 5, 2, 1, 0, 1.0, 0, 9, 0, 1, 'admin', 1, 'admin', 3, 'liqiang', 2, 'zhangmin', 0, '', 0, ''),
  (36207, 'SP36207', 'QVP36207', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 13 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 13 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 13 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 13 HOUR, NULL, NULL, 60, 60, 60, 30, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 0, '', 0, ''),
  (36208, 'SP36208', 'QVP36208', 1, 1, 11, 2, CURDATE() + INTERVAL 0 DAY + INTERVAL 16 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 16 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 16 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 16 HOUR, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 1, 1.0, 0, 0, 0, 3, 'liqiang', 3, 'liqiang', 3, 'liqiang', 3, 'liqiang', 0, '', 0, ''),
  (36209, 'SP36209', 'QVIMP001', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, NULL, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 0, '', 0, ''),
  (36210, 'SP36210', 'QVIMP002', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, NULL, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 0, '', 0, ''),
  (36211, 'SP36211', 'QVIMP003', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, NULL, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 2, 'zhangmin', 0, '', 0, '', 0, ''),
  (36212, 'SP36212', 'QVIMP004', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, NULL, NULL, NULL, 100, 100, 100, 50, 0, 5, 2, 1, 0, 1.0, 0, 0, 0, 0, '', 0, '', 0, '', 0, '', 0, '', 0, '');

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`) VALUES
  (36201, 36201, 32, 72, 'QV0032', '速干T恤', 'M', '中码', 1, 99),
  (36202, 36202, 46001, 46001, 'QV46001', '出入库演示10%_a\\款', 'A', '红色', 1, 19),
  (36203, 36203, 33, 76, 'QV0033', 'Tom''s 裤装', 'XL', '加大', 1, 59),
  (36204, 36204, 32, 72, 'QV0032', '速干T恤', 'M', '中码', 1, 99),
  (36205, 36205, 46001, 46001, 'QV46001', '出入库演示10%_a\\款', 'A', '红色', 2, 19),
  (36206, 36206, 32, 72, 'QV0032', '速干T恤', 'M', '中码', 5, 99),
  (36207, 36207, 33, 76, 'QV0033', 'Tom''s 裤装', 'XL', '加大', 1, 59),
  (36208, 36208, 33, 76, 'QV0033', 'Tom''s 裤装', 'XL', '加大', 1, 59),
  (36209, 36209, 32, 72, 'QV0032', '速干T恤', 'M', '中码', 1, 99),
  (36210, 36210, 32, 72, 'QV0032', '速干T恤', 'M', '中码', 1, 99),
  (36211, 36211, 32, 72, 'QV0032', '速干T恤', 'M', '中码', 1, 99),
  (36212, 36212, 32, 72, 'QV0032', '速干T恤', 'M', '中码', 1, 99);

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (36201, 'SalesManPerformanceWindow', 'sta_sensitive_info_goodsalltotal', '货款总额', 1, 36, 1),
  (36202, 'SalesManPerformanceWindow', 'sta_sensitive_info_tradeprofit', '总毛利', 1, 36, 2),
  (36203, 'SalesManPerformanceWindow', 'sta_sensitive_info_tradetotal', '订单总额', 1, 36, 3),
  (36204, 'SalesManPerformanceWindow', 'sta_sensitive_info_tradedrawbacktotal', '退款总额', 1, 36, 4),
  (36205, 'SalesManPerformanceWindow', 'sta_sensitive_info_tradetotalact', '订单总额[扣除退款]', 1, 36, 5),
  (36206, 'SalesManPerformanceWindow', 'sta_sensitive_info_posttotal', '邮资总额', 1, 36, 6),
  (36207, 'SalesManPerformanceWindow', 'sta_sensitive_info_tradeavg', '客单价', 1, 36, 7),
  (36208, 'SenderPerformanceWindow', 'sta_sensitive_info_allgoodstotal', '货款总额', 1, 36, 8);

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (36201, 2, '1'), (36202, 2, '1'), (36203, 2, '1'), (36204, 2, '1'), (36205, 2, '1'), (36206, 2, '1'), (36207, 2, '1'), (36208, 2, '1');
