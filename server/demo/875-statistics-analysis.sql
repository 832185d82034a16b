-- Shipped-package and order goods analyses (统 计 > 其他分析). Orders 35500-35509 shipped
-- today in the first hours of the day (so every default query of the day sees them),
-- 35510-35519 earlier this week; shops 1-3, warehouses 1-2, logistics companies 1-3,
-- packers and pickers 1-3, five provinces, weights, weighed or not, flag 1 on every
-- fourth, one or two goods lines each (SKUs 1-4, goods numbers G001-G004). Saved groups of
-- admin: type 8 "按物流店铺" (one stored tile the page lacks), "外部位置" (a selector naming
-- no tile area), type 9 "按拣货员品牌". Dated from the load day.
-- Ids owned here:
--   g_trade_tradelist: 35500-35519
--   g_trade_goodslist: 35500-35529
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `PostID`, `TradeStatus`, `TradeType`, `TradeFrom`, `TradeTime`, `SndTime`, `PickTime`, `ChkTime`, `StockoutTime`, `bStockout`, `GoodsTotal`, `AllTotal`, `RcvTotal`, `PostageTotal`, `PostCost`, `SellSkuCount`, `PickErrorCount`, `Province`, `Town`, `SndTo`, `Weight`, `bWeight`, `TradeFlagID`, `PackagerID`, `PackagerName`, `PickerID`, `PickerName`, `PackGrades`, `SalesManID`, `SalesManName`, `CustomerID`, `ChargeType`) VALUES
  (35500, 'PA35500', 1, 1, 1, 'SF35500', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 10 MINUTE, 1, 100, 105, 105, 5, 4, 1, 0, '浙江省', '城区', '收件人0', 0.50, 0, 1, 1, 'admin', 2, 'zhangmin', 0, 1, 'admin', 6, 0),
  (35501, 'PA35501', 2, 2, 2, 'SF35501', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 17 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 17 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 17 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 17 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 17 MINUTE, 1, 110, 116, 116, 6, 5, 2, 1, '江苏省', '城区', '收件人1', 0.75, 1, 0, 2, 'zhangmin', 3, 'liqiang', 1, 1, 'admin', 7, 1),
  (35502, 'PA35502', 3, 1, 3, 'SF35502', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 24 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 24 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 24 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 24 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 24 MINUTE, 1, 120, 127, 127, 7, 6, 3, 0, '广东省', '城区', '收件人2', 1.00, 1, 0, 3, 'liqiang', 1, 'admin', 2, 1, 'admin', 8, 2),
  (35503, 'PA35503', 1, 2, 1, 'SF35503', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 31 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 31 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 31 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 31 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 31 MINUTE, 1, 130, 135, 135, 5, 4, 1, 1, '上海', '城区', '收件人3', 1.25, 1, 0, 1, 'admin', 2, 'zhangmin', 0, 1, 'admin', 9, 0),
  (35504, 'PA35504', 2, 1, 2, 'SF35504', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 38 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 38 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 38 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 38 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 38 MINUTE, 1, 140, 146, 146, 6, 5, 2, 0, '北京', '城区', '收件人4', 1.50, 1, 1, 2, 'zhangmin', 3, 'liqiang', 1, 1, 'admin', 6, 1),
  (35505, 'PA35505', 3, 2, 3, 'SF35505', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 45 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 45 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 45 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 45 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 45 MINUTE, 1, 150, 157, 157, 7, 6, 3, 1, '浙江省', '城区', '收件人5', 1.75, 0, 0, 3, 'liqiang', 1, 'admin', 2, 1, 'admin', 7, 2),
  (35506, 'PA35506', 1, 1, 1, 'SF35506', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 52 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 52 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 52 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 52 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 52 MINUTE, 1, 160, 165, 165, 5, 4, 1, 0, '江苏省', '城区', '收件人6', 2.00, 1, 0, 1, 'admin', 2, 'zhangmin', 0, 1, 'admin', 8, 0),
  (35507, 'PA35507', 2, 2, 2, 'SF35507', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 59 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 59 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 59 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 59 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 59 MINUTE, 1, 170, 176, 176, 6, 5, 2, 1, '广东省', '城区', '收件人7', 2.25, 1, 0, 2, 'zhangmin', 3, 'liqiang', 1, 1, 'admin', 9, 1),
  (35508, 'PA35508', 3, 1, 3, 'SF35508', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 66 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 66 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 66 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 66 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 66 MINUTE, 1, 180, 187, 187, 7, 6, 3, 0, '上海', '城区', '收件人8', 2.50, 1, 1, 3, 'liqiang', 1, 'admin', 2, 1, 'admin', 6, 2),
  (35509, 'PA35509', 1, 2, 1, 'SF35509', 11, 1, 1, CURDATE() + INTERVAL 0 DAY + INTERVAL 73 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 73 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 73 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL 0 DAY + INTERVAL 73 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL 0 DAY + INTERVAL 73 MINUTE, 1, 190, 195, 195, 5, 4, 1, 1, '北京', '城区', '收件人9', 2.75, 1, 0, 1, 'admin', 2, 'zhangmin', 0, 1, 'admin', 7, 0),
  (35510, 'PA35510', 2, 1, 2, 'SF35510', 11, 1, 1, CURDATE() + INTERVAL -1 DAY + INTERVAL 80 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 80 MINUTE, CURDATE() + INTERVAL -1 DAY + INTERVAL 80 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 80 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -1 DAY + INTERVAL 80 MINUTE, 1, 200, 206, 206, 6, 5, 2, 0, '浙江省', '城区', '收件人10', 3.00, 0, 0, 2, 'zhangmin', 3, 'liqiang', 1, 1, 'admin', 8, 1),
  (35511, 'PA35511', 3, 2, 3, 'SF35511', 11, 1, 1, CURDATE() + INTERVAL -2 DAY + INTERVAL 87 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -2 DAY + INTERVAL 87 MINUTE, CURDATE() + INTERVAL -2 DAY + INTERVAL 87 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -2 DAY + INTERVAL 87 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -2 DAY + INTERVAL 87 MINUTE, 1, 210, 217, 217, 7, 6, 3, 1, '江苏省', '城区', '收件人11', 3.25, 1, 0, 3, 'liqiang', 1, 'admin', 2, 1, 'admin', 9, 2),
  (35512, 'PA35512', 1, 1, 1, 'SF35512', 11, 1, 1, CURDATE() + INTERVAL -3 DAY + INTERVAL 94 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 94 MINUTE, CURDATE() + INTERVAL -3 DAY + INTERVAL 94 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 94 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -3 DAY + INTERVAL 94 MINUTE, 1, 220, 225, 225, 5, 4, 1, 0, '广东省', '城区', '收件人12', 3.50, 1, 1, 1, 'admin', 2, 'zhangmin', 0, 1, 'admin', 6, 0),
  (35513, 'PA35513', 2, 2, 2, 'SF35513', 11, 1, 1, CURDATE() + INTERVAL -4 DAY + INTERVAL 101 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -4 DAY + INTERVAL 101 MINUTE, CURDATE() + INTERVAL -4 DAY + INTERVAL 101 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -4 DAY + INTERVAL 101 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -4 DAY + INTERVAL 101 MINUTE, 1, 230, 236, 236, 6, 5, 2, 1, '上海', '城区', '收件人13', 3.75, 1, 0, 2, 'zhangmin', 3, 'liqiang', 1, 1, 'admin', 7, 1),
  (35514, 'PA35514', 3, 1, 3, 'SF35514', 11, 1, 1, CURDATE() + INTERVAL -5 DAY + INTERVAL 108 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -5 DAY + INTERVAL 108 MINUTE, CURDATE() + INTERVAL -5 DAY + INTERVAL 108 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -5 DAY + INTERVAL 108 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -5 DAY + INTERVAL 108 MINUTE, 1, 240, 247, 247, 7, 6, 3, 0, '北京', '城区', '收件人14', 4.00, 1, 0, 3, 'liqiang', 1, 'admin', 2, 1, 'admin', 8, 2),
  (35515, 'PA35515', 1, 2, 1, 'SF35515', 11, 1, 1, CURDATE() + INTERVAL -6 DAY + INTERVAL 115 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -6 DAY + INTERVAL 115 MINUTE, CURDATE() + INTERVAL -6 DAY + INTERVAL 115 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -6 DAY + INTERVAL 115 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -6 DAY + INTERVAL 115 MINUTE, 1, 250, 255, 255, 5, 4, 1, 1, '浙江省', '城区', '收件人15', 4.25, 0, 0, 1, 'admin', 2, 'zhangmin', 0, 1, 'admin', 9, 0),
  (35516, 'PA35516', 2, 1, 2, 'SF35516', 11, 1, 1, CURDATE() + INTERVAL -1 DAY + INTERVAL 122 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 122 MINUTE, CURDATE() + INTERVAL -1 DAY + INTERVAL 122 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -1 DAY + INTERVAL 122 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -1 DAY + INTERVAL 122 MINUTE, 1, 260, 266, 266, 6, 5, 2, 0, '江苏省', '城区', '收件人16', 4.50, 1, 1, 2, 'zhangmin', 3, 'liqiang', 1, 1, 'admin', 6, 1),
  (35517, 'PA35517', 3, 2, 3, 'SF35517', 11, 1, 1, CURDATE() + INTERVAL -2 DAY + INTERVAL 129 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -2 DAY + INTERVAL 129 MINUTE, CURDATE() + INTERVAL -2 DAY + INTERVAL 129 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -2 DAY + INTERVAL 129 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -2 DAY + INTERVAL 129 MINUTE, 1, 270, 277, 277, 7, 6, 3, 1, '广东省', '城区', '收件人17', 4.75, 1, 0, 3, 'liqiang', 1, 'admin', 2, 1, 'admin', 7, 2),
  (35518, 'PA35518', 1, 1, 1, 'SF35518', 11, 1, 1, CURDATE() + INTERVAL -3 DAY + INTERVAL 136 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 136 MINUTE, CURDATE() + INTERVAL -3 DAY + INTERVAL 136 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -3 DAY + INTERVAL 136 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -3 DAY + INTERVAL 136 MINUTE, 1, 280, 285, 285, 5, 4, 1, 0, '上海', '城区', '收件人18', 5.00, 1, 0, 1, 'admin', 2, 'zhangmin', 0, 1, 'admin', 8, 0),
  (35519, 'PA35519', 2, 2, 2, 'SF35519', 11, 1, 1, CURDATE() + INTERVAL -4 DAY + INTERVAL 143 MINUTE - INTERVAL 2 HOUR, CURDATE() + INTERVAL -4 DAY + INTERVAL 143 MINUTE, CURDATE() + INTERVAL -4 DAY + INTERVAL 143 MINUTE - INTERVAL 1 HOUR, CURDATE() + INTERVAL -4 DAY + INTERVAL 143 MINUTE - INTERVAL 90 MINUTE, CURDATE() + INTERVAL -4 DAY + INTERVAL 143 MINUTE, 1, 290, 296, 296, 6, 5, 2, 1, '北京', '城区', '收件人19', 5.25, 1, 0, 2, 'zhangmin', 3, 'liqiang', 1, 1, 'admin', 9, 1);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `GoodsCost`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecName`, `TradeSpecCode`) VALUES
  (35500, 35500, 1, 1, 1, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35501, 35501, 2, 2, 1, 60, 0, 22, 'G002', '演示货品2', '默认', 'S002'),
  (35502, 35501, 3, 3, 2, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35503, 35502, 3, 3, 1, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35504, 35503, 4, 4, 1, 70, 0, 24, 'G004', '演示货品4', '默认', 'S004'),
  (35505, 35503, 1, 1, 2, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35506, 35504, 1, 1, 1, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35507, 35505, 2, 2, 1, 60, 0, 22, 'G002', '演示货品2', '默认', 'S002'),
  (35508, 35505, 3, 3, 2, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35509, 35506, 3, 3, 1, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35510, 35507, 4, 4, 1, 70, 0, 24, 'G004', '演示货品4', '默认', 'S004'),
  (35511, 35507, 1, 1, 2, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35512, 35508, 1, 1, 1, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35513, 35509, 2, 2, 1, 60, 0, 22, 'G002', '演示货品2', '默认', 'S002'),
  (35514, 35509, 3, 3, 2, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35515, 35510, 3, 3, 1, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35516, 35511, 4, 4, 1, 70, 0, 24, 'G004', '演示货品4', '默认', 'S004'),
  (35517, 35511, 1, 1, 2, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35518, 35512, 1, 1, 1, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35519, 35513, 2, 2, 1, 60, 0, 22, 'G002', '演示货品2', '默认', 'S002'),
  (35520, 35513, 3, 3, 2, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35521, 35514, 3, 3, 1, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35522, 35515, 4, 4, 1, 70, 0, 24, 'G004', '演示货品4', '默认', 'S004'),
  (35523, 35515, 1, 1, 2, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35524, 35516, 1, 1, 1, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001'),
  (35525, 35517, 2, 2, 1, 60, 0, 22, 'G002', '演示货品2', '默认', 'S002'),
  (35526, 35517, 3, 3, 2, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35527, 35518, 3, 3, 1, 65, 0, 23, 'G003', '演示货品3', '默认', 'S003'),
  (35528, 35519, 4, 4, 1, 70, 0, 24, 'G004', '演示货品4', '默认', 'S004'),
  (35529, 35519, 1, 1, 2, 55, 0, 21, 'G001', '演示货品1', '默认', 'S001');

INSERT INTO `g_cfg_filter` (`Type`, `Uid`, `Name`, `Value`, `btnValue`) VALUES
  (8, 1, '按物流店铺', '', '{"LogisticID":"#field_group","ShopID":"#field_group","Num":"#field_data","Weight":"#field_data","AllTotal":"#field_undata","NoSuchTile":"#field_group"}'),
  (8, 1, '外部位置', '', '{"SndDate":"#field_group","ShopID":"body > div"}'),
  (9, 1, '按拣货员品牌', '', '{"PickerName":"#field_group","BrandID":"#field_group","Num":"#field_data","SellPrice":"#field_data"}');
