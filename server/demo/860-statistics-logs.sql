-- Log browsers and live boards (统 计 > 日志管理, 实时看板, 待办事项). Order log lines and
-- notes over 40 days on orders 35800-35805 of shops 1-3 by admin and zhangmin; goods log
-- lines, some about 标准采购价 (hidden from zhangmin: 570 writes goods_pricepurchase_editlog
-- 1 and goods_editlog_userlist "1"); purchase and arrival log lines of today, yesterday,
-- this month and earlier, of the statistics demo's documents 35300 and 35301 (so a line
-- opens its document) and of document 35299, which is gone (below the tables' demo ids,
-- so no document made later takes its number): its lines still show, without a number; orders packed, picked, scanned and sold today by users 1-3
-- (35810 packed before midnight and shipped after it; 35811 shipped at 00:00:00, which no
-- ranking counts). Dated from the load day.
-- Ids owned here:
--   g_trade_tradelist: 35800-35815
--   g_trade_log: 35800-35899
--   g_goods_editlog: 35800-35809
--   g_purchase_log: 35800-35807
--   g_purchase_arrivallog: 35800-35807
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `TradeStatus`, `TradeType`, `TradeTime`, `SndTime`, `PickTime`, `StockoutTime`, `LastModifyTime`, `bStockout`, `GoodsTotal`, `AllTotal`, `RcvTotal`, `PostageTotal`, `SellSkuCount`, `PackGrades`, `SalesGrades`, `PackagerID`, `PackagerName`, `PickerID`, `PickerName`, `ScannerID`, `ScannerName`, `SalesManID`, `SalesManName`) VALUES
  (35800, 'LG35800', 1, 1, 11, 1, CURDATE() + INTERVAL -40 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, NULL, NULL, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, 1, 100, 105, 105, 5, 1, 1, 1, 0, '', 0, '', 0, '', 0, ''),
  (35801, 'LG35801', 2, 1, 11, 1, CURDATE() + INTERVAL -40 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, NULL, NULL, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, 1, 100, 105, 105, 5, 1, 1, 1, 0, '', 0, '', 0, '', 0, ''),
  (35802, 'LG35802', 3, 1, 11, 1, CURDATE() + INTERVAL -40 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, NULL, NULL, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, 1, 100, 105, 105, 5, 1, 1, 1, 0, '', 0, '', 0, '', 0, ''),
  (35803, 'LG35803', 1, 1, 11, 1, CURDATE() + INTERVAL -40 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, NULL, NULL, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, 1, 100, 105, 105, 5, 1, 1, 1, 0, '', 0, '', 0, '', 0, ''),
  (35804, 'LG35804', 2, 1, 11, 1, CURDATE() + INTERVAL -40 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, NULL, NULL, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, 1, 100, 105, 105, 5, 1, 1, 1, 0, '', 0, '', 0, '', 0, ''),
  (35805, 'LG35805', 3, 1, 11, 1, CURDATE() + INTERVAL -40 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, NULL, NULL, CURDATE() + INTERVAL -40 DAY + INTERVAL 12 HOUR, 1, 100, 105, 105, 5, 1, 1, 1, 0, '', 0, '', 0, '', 0, ''),
  (35806, 'LG35806', 1, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, 1, 100, 105, 105, 5, 2, 2, 2, 1, 'admin', 2, 'zhangmin', 3, 'liqiang', 1, 'admin'),
  (35807, 'LG35807', 2, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, 1, 100, 105, 105, 5, 3, 3, 3, 2, 'zhangmin', 2, 'zhangmin', 3, 'liqiang', 2, 'zhangmin'),
  (35808, 'LG35808', 3, 1, 11, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, 1, 100, 105, 105, 5, 1, 1, 1, 2, 'zhangmin', 3, 'liqiang', 1, 'admin', 2, 'zhangmin'),
  (35809, 'LG35809', 1, 1, 5, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, NULL, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, NULL, CURDATE() + INTERVAL 0 DAY + INTERVAL 11 HOUR, 0, 100, 105, 105, 5, 4, 4, 4, 0, '', 3, 'liqiang', 0, '', 3, 'liqiang'),
  (35810, 'LG35810', 2, 1, 11, 1, CURDATE() + INTERVAL -1 DAY + INTERVAL 20 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 0 HOUR + INTERVAL 30 MINUTE, CURDATE() + INTERVAL -1 DAY + INTERVAL 21 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 23 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 0 HOUR + INTERVAL 30 MINUTE, 1, 100, 105, 105, 5, 2, 2, 2, 3, 'liqiang', 1, 'admin', 2, 'zhangmin', 0, ''),
  (35811, 'LG35811', 3, 1, 11, 1, CURDATE() + INTERVAL -1 DAY + INTERVAL 20 HOUR, CURDATE(), CURDATE(), CURDATE(), CURDATE(), 1, 100, 105, 105, 5, 5, 5, 5, 3, 'liqiang', 3, 'liqiang', 3, 'liqiang', 0, '');

-- Completed orders were sent: their send time goes with the sent flag.
UPDATE `g_trade_tradelist` SET `bSnd` = 1 WHERE `TradeID` BETWEEN 35800 AND 35811 AND `TradeStatus` = 11;

INSERT INTO `g_trade_log` (`RecID`, `OperatorID`, `TradeID`, `LogDetail`, `LogTime`, `Type`) VALUES
  (35800, 1, 35800, '审核订单', CURDATE() + INTERVAL -39 DAY + INTERVAL 8 HOUR, 0),
  (35801, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -39 DAY + INTERVAL 9 HOUR, 0),
  (35802, 1, 35802, '打印物流单', CURDATE() + INTERVAL -38 DAY + INTERVAL 10 HOUR, 0),
  (35803, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -38 DAY + INTERVAL 11 HOUR, 0),
  (35804, 1, 35804, '备注：客户来电催单', CURDATE() + INTERVAL -37 DAY + INTERVAL 12 HOUR, 1),
  (35805, 2, 35805, '发货', CURDATE() + INTERVAL -36 DAY + INTERVAL 13 HOUR, 0),
  (35806, 1, 35800, '审核订单', CURDATE() + INTERVAL -36 DAY + INTERVAL 14 HOUR, 0),
  (35807, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -35 DAY + INTERVAL 15 HOUR, 0),
  (35808, 1, 35802, '打印物流单', CURDATE() + INTERVAL -34 DAY + INTERVAL 16 HOUR, 0),
  (35809, 2, 35803, '备注：客户来电催单', CURDATE() + INTERVAL -34 DAY + INTERVAL 17 HOUR, 1),
  (35810, 1, 35804, '拆分订单', CURDATE() + INTERVAL -33 DAY + INTERVAL 8 HOUR, 0),
  (35811, 2, 35805, '发货', CURDATE() + INTERVAL -32 DAY + INTERVAL 9 HOUR, 0),
  (35812, 1, 35800, '审核订单', CURDATE() + INTERVAL -32 DAY + INTERVAL 10 HOUR, 0),
  (35813, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -31 DAY + INTERVAL 11 HOUR, 0),
  (35814, 1, 35802, '备注：客户来电催单', CURDATE() + INTERVAL -30 DAY + INTERVAL 12 HOUR, 1),
  (35815, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -30 DAY + INTERVAL 13 HOUR, 0),
  (35816, 1, 35804, '拆分订单', CURDATE() + INTERVAL -29 DAY + INTERVAL 14 HOUR, 0),
  (35817, 2, 35805, '发货', CURDATE() + INTERVAL -28 DAY + INTERVAL 15 HOUR, 0),
  (35818, 1, 35800, '审核订单', CURDATE() + INTERVAL -28 DAY + INTERVAL 16 HOUR, 0),
  (35819, 2, 35801, '备注：客户来电催单', CURDATE() + INTERVAL -27 DAY + INTERVAL 17 HOUR, 1),
  (35820, 1, 35802, '打印物流单', CURDATE() + INTERVAL -26 DAY + INTERVAL 8 HOUR, 0),
  (35821, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -26 DAY + INTERVAL 9 HOUR, 0),
  (35822, 1, 35804, '拆分订单', CURDATE() + INTERVAL -25 DAY + INTERVAL 10 HOUR, 0),
  (35823, 2, 35805, '发货', CURDATE() + INTERVAL -24 DAY + INTERVAL 11 HOUR, 0),
  (35824, 1, 35800, '备注：客户来电催单', CURDATE() + INTERVAL -24 DAY + INTERVAL 12 HOUR, 1),
  (35825, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -23 DAY + INTERVAL 13 HOUR, 0),
  (35826, 1, 35802, '打印物流单', CURDATE() + INTERVAL -22 DAY + INTERVAL 14 HOUR, 0),
  (35827, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -22 DAY + INTERVAL 15 HOUR, 0),
  (35828, 1, 35804, '拆分订单', CURDATE() + INTERVAL -21 DAY + INTERVAL 16 HOUR, 0),
  (35829, 2, 35805, '备注：客户来电催单', CURDATE() + INTERVAL -20 DAY + INTERVAL 17 HOUR, 1),
  (35830, 1, 35800, '审核订单', CURDATE() + INTERVAL -20 DAY + INTERVAL 8 HOUR, 0),
  (35831, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -19 DAY + INTERVAL 9 HOUR, 0),
  (35832, 1, 35802, '打印物流单', CURDATE() + INTERVAL -18 DAY + INTERVAL 10 HOUR, 0),
  (35833, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -18 DAY + INTERVAL 11 HOUR, 0),
  (35834, 1, 35804, '备注：客户来电催单', CURDATE() + INTERVAL -17 DAY + INTERVAL 12 HOUR, 1),
  (35835, 2, 35805, '发货', CURDATE() + INTERVAL -16 DAY + INTERVAL 13 HOUR, 0),
  (35836, 1, 35800, '审核订单', CURDATE() + INTERVAL -16 DAY + INTERVAL 14 HOUR, 0),
  (35837, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -15 DAY + INTERVAL 15 HOUR, 0),
  (35838, 1, 35802, '打印物流单', CURDATE() + INTERVAL -14 DAY + INTERVAL 16 HOUR, 0),
  (35839, 2, 35803, '备注：客户来电催单', CURDATE() + INTERVAL -14 DAY + INTERVAL 17 HOUR, 1),
  (35840, 1, 35804, '拆分订单', CURDATE() + INTERVAL -13 DAY + INTERVAL 8 HOUR, 0),
  (35841, 2, 35805, '发货', CURDATE() + INTERVAL -12 DAY + INTERVAL 9 HOUR, 0),
  (35842, 1, 35800, '审核订单', CURDATE() + INTERVAL -12 DAY + INTERVAL 10 HOUR, 0),
  (35843, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -11 DAY + INTERVAL 11 HOUR, 0),
  (35844, 1, 35802, '备注：客户来电催单', CURDATE() + INTERVAL -10 DAY + INTERVAL 12 HOUR, 1),
  (35845, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -10 DAY + INTERVAL 13 HOUR, 0),
  (35846, 1, 35804, '拆分订单', CURDATE() + INTERVAL -9 DAY + INTERVAL 14 HOUR, 0),
  (35847, 2, 35805, '发货', CURDATE() + INTERVAL -8 DAY + INTERVAL 15 HOUR, 0),
  (35848, 1, 35800, '审核订单', CURDATE() + INTERVAL -8 DAY + INTERVAL 16 HOUR, 0),
  (35849, 2, 35801, '备注：客户来电催单', CURDATE() + INTERVAL -7 DAY + INTERVAL 17 HOUR, 1),
  (35850, 1, 35802, '打印物流单', CURDATE() + INTERVAL -6 DAY + INTERVAL 8 HOUR, 0),
  (35851, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -6 DAY + INTERVAL 9 HOUR, 0),
  (35852, 1, 35804, '拆分订单', CURDATE() + INTERVAL -5 DAY + INTERVAL 10 HOUR, 0),
  (35853, 2, 35805, '发货', CURDATE() + INTERVAL -4 DAY + INTERVAL 11 HOUR, 0),
  (35854, 1, 35800, '备注：客户来电催单', CURDATE() + INTERVAL -4 DAY + INTERVAL 12 HOUR, 1),
  (35855, 2, 35801, '修改收件地址', CURDATE() + INTERVAL -3 DAY + INTERVAL 13 HOUR, 0),
  (35856, 1, 35802, '打印物流单', CURDATE() + INTERVAL -2 DAY + INTERVAL 14 HOUR, 0),
  (35857, 2, 35803, '添加备注：加急', CURDATE() + INTERVAL -2 DAY + INTERVAL 15 HOUR, 0),
  (35858, 1, 35804, '拆分订单', CURDATE() + INTERVAL -1 DAY + INTERVAL 16 HOUR, 0),
  (35859, 2, 35805, '备注：客户来电催单', CURDATE() + INTERVAL 0 DAY + INTERVAL 17 HOUR, 1);

INSERT INTO `g_goods_editlog` (`RecID`, `GoodsID`, `OperatorID`, `OperatorTime`, `Summary`) VALUES
  (35800, 32, 1, CURDATE() + INTERVAL -3 DAY + INTERVAL 9 HOUR, '修改货品 零售价“99.0000”修改为“89.0000”'),
  (35801, 32, 1, CURDATE() + INTERVAL -3 DAY + INTERVAL 10 HOUR, '修改货品 标准采购价“40.0000”修改为“42.0000”'),
  (35802, 33, 2, CURDATE() + INTERVAL -2 DAY + INTERVAL 9 HOUR, '修改货品 货品名称“裤装”修改为“Tom''s 裤装”'),
  (35803, 33, 1, CURDATE() + INTERVAL -2 DAY + INTERVAL 11 HOUR, '修改货品 标准采购价“30.0000”修改为“31.0000”'),
  (35804, 32, 2, CURDATE() + INTERVAL -1 DAY + INTERVAL 9 HOUR, '修改货品 重量“0.3000”修改为“0.3500”'),
  (35805, 32, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 8 HOUR, '修改货品 标准采购价“42.0000”修改为“43.0000” 零售价“89.0000”修改为“88.0000”');

INSERT INTO `g_purchase_log` (`RecID`, `OrderID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (35800, 35300, 1, '今日：审核单据', CURDATE() + INTERVAL 9 HOUR),
  (35801, 35301, 2, '今日：修改单据', CURDATE() + INTERVAL 10 HOUR),
  (35802, 35299, 1, '昨日：审核单据', CURDATE() - INTERVAL 1 DAY + INTERVAL 9 HOUR),
  (35803, 35300, 2, '昨日：修改单据', CURDATE() - INTERVAL 1 DAY + INTERVAL 23 HOUR),
  (35804, 35301, 1, '本月一日：审核单据', CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 1 HOUR),
  (35805, 35299, 2, '上月最后一日：修改单据', CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 1 HOUR),
  (35806, 35300, 1, '四十天前：审核单据', CURDATE() - INTERVAL 40 DAY + INTERVAL 9 HOUR),
  (35807, 35301, 2, '七十天前：修改单据', CURDATE() - INTERVAL 70 DAY + INTERVAL 9 HOUR);

INSERT INTO `g_purchase_arrivallog` (`RecID`, `AOrderID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (35800, 35300, 1, '今日：审核单据', CURDATE() + INTERVAL 9 HOUR),
  (35801, 35301, 2, '今日：修改单据', CURDATE() + INTERVAL 10 HOUR),
  (35802, 35299, 1, '昨日：审核单据', CURDATE() - INTERVAL 1 DAY + INTERVAL 9 HOUR),
  (35803, 35300, 2, '昨日：修改单据', CURDATE() - INTERVAL 1 DAY + INTERVAL 23 HOUR),
  (35804, 35301, 1, '本月一日：审核单据', CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 1 HOUR),
  (35805, 35299, 2, '上月最后一日：修改单据', CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 1 HOUR),
  (35806, 35300, 1, '四十天前：审核单据', CURDATE() - INTERVAL 40 DAY + INTERVAL 9 HOUR),
  (35807, 35301, 2, '七十天前：修改单据', CURDATE() - INTERVAL 70 DAY + INTERVAL 9 HOUR);
