-- Weigh-and-send desk (订单 > 称重发货): 13102 (waybill YT1310000003, two 纯棉T恤 小码,
-- a freight bill waiting for its weight) is packed and waits to be weighed, stocked out
-- and sent; 13103 is frozen and refused. Packager 钱打包 (job number DB13100); package 1
-- of the base data is used on every order; the small box has a barcode. Weights more
-- than 0.5 kg from the estimate ask before they are stored. Company 1 charges 8 for the
-- first kilogram and 2 for each further one begun. Sending is on (trade_bOpenSendGoods,
-- the tab 拣货发货设置 of the system settings editor 系统设置, still to come), so a
-- confirmed parcel leaves shipped (status 8 with its send time) and the freight bill
-- takes its weight and postage at the send; the quick inspect-and-ship desk (545)
-- sends by the same switch. The demo's desk has no scale: the weight is typed, so the
-- cursor goes to 重量 once the waybill is scanned (trade_bWeightEditGetFocus).
--
-- Ids owned here:
--   g_trade_tradelist: 13102-13103
--   g_trade_goodslist: 13102-13103
--   g_sys_userlist: 13100
--   g_goods_package: 13100-13101
--   g_money_postagecharge: 13100
--   g_cfg_logistics_fee: 13100
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_bAutoConfirmGoodsWhenWeight', '1', '称重后自动出库'),
  ('trade_bOpenSendGoods', '1', '称重、快速验货后发货'),
  ('trade_bAlarmWeightExceedingRange', '1', '称重超出范围提示'),
  ('trade_WeightWay', '0', '按重量差额超标'),
  ('trade_WeightRange', '0.5', '重量差额(kg)'),
  ('trade_bWeightEditGetFocus', '1', '称重发货时扫描物流单号后光标移动到重量处');

INSERT INTO `g_sys_userlist` (`Uid`, `GroupID`, `UserName`, `UserNO`, `UserRemark`, `PassWord`, `bBlockUp`, `bPackager`) VALUES
  (13100, 2, '钱打包', 'DB13100', '打包员 钱打包', '', 0, 1);

INSERT INTO `g_goods_package` (`PackageID`, `PackageName`, `Barcode`, `bAutomaticUse`, `bBlockUp`, `Weight`, `PackageCost`) VALUES
  (13100, '标准纸箱', '', 0, 0, 0.15, 1.2),
  (13101, '小号纸盒', 'QV-BOX-S', 0, 0, 0.05, 0.6);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `RcvTotal`, `EstimateWeight`, `TradeTime`, `PayTime`, `PostID`, `bStockout`, `bSnd`, `bFreezed`, `FreezeReason`) VALUES
  (13102, 'QVCZ13102', 1, 1, 1, 1, '孙悦', '13913000004', '浙江省', '杭州市', '滨江区', '江南大道3号', 5, 1, 1, 258, 258, 0.8, '2026-12-18 13:00:00', '2026-12-18 13:01:00', 'YT1310000003', 0, 0, 0, ''),
  (13103, 'QVCZ13103', 1, 1, 1, 2, '吴迪', '13913000006', '浙江省', '温州市', '鹿城区', '人民路4号', 5, 1, 1, 59.9, 59.9, 0.5, '2026-12-18 13:10:00', '2026-12-18 13:11:00', 'YT1310000004', 0, 0, 1, '客户要求暂缓发货');

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecName`, `SellCount`, `SellPrice`, `Remark`) VALUES
  (13102, 13102, 1, 1, 'QV0001', '纯棉T恤', '小码', 2, 129, ''),
  (13103, 13103, 2, 4, 'QV0002', '连帽卫衣', '小码', 1, 59.9, '');

INSERT INTO `g_money_postagecharge` (`ChargeID`, `LogisticID`, `OperationID`, `PostID`, `OperationType`, `CurStatus`, `CreateTime`, `Weight`, `Postage`) VALUES
  (13100, 1, 13102, 'YT1310000003', 1, 0, '2026-12-18 13:02:00', 0, 0);

INSERT INTO `g_cfg_logistics_fee` (`RecID`, `LogisticID`, `Province`, `FirstWeight`, `FirstFee`, `AddFee`) VALUES
  (13100, 1, '', 1, 8, 2);
