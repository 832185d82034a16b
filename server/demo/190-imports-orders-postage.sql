-- Order import and postage import
-- The system's own order numbers begin with "QT", so imported numbers may not.
-- Completed orders 5401 and 5402 share the waybill number YT5400000001 (a postage
-- import updates only the first), 5403 has YT5400000003; demo-imports/postinfo.csv
-- names them.
--
-- Ids owned here:
--   g_trade_tradelist: 5401-5403
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('TradeNO', 'g_trade_tradelist', 'QT');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `SndTime`, `PostID`, `Weight`, `PostCost`, `GoodsTypeCount`) VALUES
  (5401, 'QT2026121401', 'TB000880005401', 1, 1, 3, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 129, 129, '2026-12-14 09:00:00', '2026-12-14 09:00:00', '2026-12-14 18:00:00', 'YT5400000001', 0.887, 0, 1),
  (5402, 'QT2026121402', 'TB000880005402', 1, 1, 3, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 59.9, 59.9, '2026-12-14 09:05:00', '2026-12-14 09:05:00', '2026-12-14 18:00:00', 'YT5400000001', 1.925, 0, 1),
  (5403, 'QT2026121403', 'TB000880005403', 2, 2, 3, 2, '张涛', '13810015838', '江苏省', '南京市', '鼓楼区', '幸福路2号', 11, 59.9, 59.9, '2026-12-14 10:00:00', '2026-12-14 10:00:00', '2026-12-14 18:00:00', 'YT5400000003', 0.432, 0, 1);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`) VALUES
  (5401, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129),
  (5402, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9),
  (5403, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9);
