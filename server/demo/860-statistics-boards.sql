-- Phone views, goods lack and the to-do board's queues (统 计 > 日志管理, 待办事项): phone
-- views of the five writers' modual texts over this month and the last by admin and
-- zhangmin; goods-lack records of shops 1-2 and warehouses 1-2 (one whose SKU is gone,
-- one under the number "O'Brien\\"); a purchase return to settle, a stocktaking not
-- entered, and 平台退款 (li_m_li_ptrefund) granted to group 1 only, so liqiang (group 2)
-- lacks it. Dated from the load day.
-- Ids owned here:
--   g_sys_seetellog: 36600-36619
--   g_purchase_return: 36600
--   g_stock_pd: 36600
--   g_sys_right: 36600
--   g_sys_rightdetail: 36600
--   g_api_tradelist: PT36600-PT36603
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sys_seetellog` (`RecID`, `CreateTime`, `modual`, `Tel`, `Uid`) VALUES
  (36600, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 0 HOUR, '右键查看电话号', '13800138000', 1),
  (36601, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 1 HOUR, '会员管理点击修改', '13800138001', 2),
  (36602, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 2 HOUR, '客户档案修改(新)', '13800138002', 1),
  (36603, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 3 HOUR, '发送短信查看', '13800138003', 2),
  (36604, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 4 HOUR, '订单审核修改(新)', '13800138004', 1),
  (36605, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 5 HOUR, '右键查看电话号', '13800138005', 2),
  (36606, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 6 HOUR, '会员管理点击修改', '13800138006', 1),
  (36607, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 7 HOUR, '客户档案修改(新)', '13800138007', 2),
  (36608, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 8 HOUR, '发送短信查看', '13800138008', 1),
  (36609, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY + INTERVAL 9 HOUR, '订单审核修改(新)', '13800138009', 2),
  (36610, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 10 DAY + INTERVAL 9 HOUR, '右键查看电话号', '13800138010', 1),
  (36611, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 11 DAY + INTERVAL 9 HOUR, '会员管理点击修改', '13800138011', 2),
  (36612, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 12 DAY + INTERVAL 9 HOUR, '客户档案修改(新)', '13800138012', 1),
  (36613, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 13 DAY + INTERVAL 9 HOUR, '发送短信查看', '13800138013', 2),
  (36614, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 14 DAY + INTERVAL 9 HOUR, '订单审核修改(新)', '13800138014', 1),
  (36615, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 15 DAY + INTERVAL 9 HOUR, '右键查看电话号', '13800138015', 2),
  (36616, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 16 DAY + INTERVAL 9 HOUR, '会员管理点击修改', '13800138016', 1),
  (36617, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 17 DAY + INTERVAL 9 HOUR, '客户档案修改(新)', '13800138017', 2),
  (36618, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 18 DAY + INTERVAL 9 HOUR, '发送短信查看', '13800138018', 1),
  (36619, CURDATE() - INTERVAL (DAYOFMONTH(CURDATE())-1) DAY - INTERVAL 19 DAY + INTERVAL 9 HOUR, '订单审核修改(新)', '13800138019', 2);

INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`) VALUES
  ('PT36600', 1, 0, 'TB36600'),
  ('PT36601', 2, 0, 'JD36601'),
  ('PT36602', 1, 0, 'O''Brien\\'),
  ('PT36603', 2, 0, 'JD36603');

INSERT INTO `g_trade_goodslack` (`BillID`, `ShopID`, `SpecID`, `WarehouseID`, `CreateTime`, `OrderCount`, `SellCount`, `SndCount`, `Stock`) VALUES
  ('PT36600', 1, 72, 1, CURDATE() + INTERVAL -5 DAY + INTERVAL 9 HOUR, 3, 0, 3, 1),
  ('PT36601', 2, 76, 2, CURDATE() + INTERVAL -2 DAY + INTERVAL 9 HOUR, 2, 0, 2, 0),
  ('PT36602', 1, 76, 1, CURDATE() + INTERVAL -1 DAY + INTERVAL 9 HOUR, 1, 0, 1, 0),
  ('PT36603', 2, 999999, 2, CURDATE() + INTERVAL 0 DAY + INTERVAL 9 HOUR, 4, 0, 4, 2);

INSERT INTO `g_purchase_return` (`OrderID`, `OrderNO`, `CurStatus`, `ProviderID`, `WarehouseID`, `RegDate`, `Remark`) VALUES
  (36600, 'CT36600', 0, 1, 1, CURDATE(), '待办事项演示：待结算的采购退货');

INSERT INTO `g_stock_pd` (`PdID`, `PdNO`, `WarehouseID`, `Status`, `CreateTime`, `Summary`) VALUES
  (36600, 'PD36600', 1, 0, CURDATE(), '待办事项演示：未录入的盘点单');

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (36600, 1, '1');

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (36600, 'main', 'li_m_li_ptrefund', '平台退款', 0, 2, 36600);
