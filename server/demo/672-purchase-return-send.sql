-- The purchase-return send list (退货结算): pending returns of provider 27101 (goods of
-- 670) in warehouse 1 unless told otherwise, price 7.5, discount 1:
--   27701 logistics 1, postage 8, waybill SF27701, lines 2 x SKU 27101 and 1 x SKU 27102,
--         flag 27101 急退, a note and a log row (sends);
--   27702 without a logistics company (refused "该退货单物流方式无效");
--   27703 logistics 1, its second line 999 x SKU 27102 lacks stock (refused, nothing written);
--   27704 settled, not sent, logistics 2, postage 0 (sending completes it, freight bill of 0);
--   27705 checked (undo check);
--   27706 and 27707 2 and 3 x SKU 27101, mergeable into one line of 5;
--   27708 sent: checked stock-out 27701, open freight bill 27701 (undo send keeps CurStatus);
--   27709 sent: checked stock-out 27702, settled freight bill 27702 (undo send refused);
--   27710 warehouse 2 (a merge with it stops at it).
-- stock_bStockoutPurchaseReturnAutoCheck 1: a sending checks its stock-out at once.
--
-- Ids owned here:
--   g_purchase_return: 27701-27710
--   g_purchase_returndetail: 27701-27711
--   g_purchasereturn_log: 27701
--   g_note_list: 27701
--   g_stock_stockout: 27701-27702
--   g_stock_stockoutdetail: 27701-27702
--   g_money_postagecharge: 27701-27702
--   g_cfg_sys: 27701
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_purchase_return` (`OrderID`, `OrderNO`, `ProviderID`, `WarehouseID`, `AOrderID`, `FlagID`, `LogisticID`, `PostID`, `MoneyTotal`, `PostageFee`, `CurStatus`, `bChk`, `bSnd`, `SndDate`, `bCharge`, `ChargeDate`, `ChargeMoney`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (27701, 'CT27701', 27101, 1, 0, 27101, 1, 'SF27701', 22.5, 8, 0, 0, 0, NULL, 0, NULL, 0, 1, '2026-12-19 09:10:00', '发货演示'),
  (27702, 'CT27702', 27101, 1, 0, 0, 0, '', 7.5, 0, 0, 0, 0, NULL, 0, NULL, 0, 1, '2026-12-19 09:09:00', '未设物流'),
  (27703, 'CT27703', 27101, 1, 0, 0, 1, '', 7500, 5, 0, 0, 0, NULL, 0, NULL, 0, 1, '2026-12-19 09:08:00', '库存不足'),
  (27704, 'CT27704', 27101, 1, 0, 0, 2, 'ZT27704', 7.5, 0, 0, 0, 0, NULL, 1, '2026-12-18 15:00:00', 7.5, 1, '2026-12-19 09:07:00', '已结算未发货'),
  (27705, 'CT27705', 27101, 1, 0, 0, 1, '', 7.5, 0, 0, 1, 0, NULL, 0, NULL, 0, 1, '2026-12-19 09:06:00', '已验货'),
  (27706, 'CT27706', 27101, 1, 0, 0, 0, '', 15, 0, 0, 0, 0, NULL, 0, NULL, 0, 1, '2026-12-19 09:05:00', '合并演示A'),
  (27707, 'CT27707', 27101, 1, 0, 0, 0, '', 22.5, 0, 0, 0, 0, NULL, 0, NULL, 0, 1, '2026-12-19 09:04:00', '合并演示B'),
  (27708, 'CT27708', 27101, 1, 0, 0, 1, 'SF27708', 15, 6, 0, 1, 1, '2026-12-18 10:00:00', 0, NULL, 0, 1, '2026-12-19 09:03:00', '已发货'),
  (27709, 'CT27709', 27101, 1, 0, 0, 1, 'SF27709', 15, 6, 0, 1, 1, '2026-12-18 10:00:00', 0, NULL, 0, 1, '2026-12-19 09:02:00', '运费已结算'),
  (27710, 'CT27710', 27101, 2, 0, 0, 0, '', 7.5, 0, 0, 0, 0, NULL, 0, NULL, 0, 1, '2026-12-19 09:01:00', '另一仓库');
INSERT INTO `g_purchase_returndetail` (`RecID`, `OrderID`, `SpecID`, `GoodsCount`, `Price`, `PriceDis`, `Amount`, `Remark`) VALUES
  (27701, 27701, 27101, 2, 7.5, 1, 15, ''), (27702, 27701, 27102, 1, 7.5, 1, 7.5, ''),
  (27703, 27702, 27101, 1, 7.5, 1, 7.5, ''), (27704, 27703, 27101, 1, 7.5, 1, 7.5, ''),
  (27705, 27703, 27102, 999, 7.5, 1, 7492.5, ''), (27706, 27704, 27101, 1, 7.5, 1, 7.5, ''),
  (27707, 27705, 27101, 1, 7.5, 1, 7.5, ''), (27708, 27706, 27101, 2, 7.5, 1, 15, ''),
  (27709, 27707, 27101, 3, 7.5, 1, 22.5, ''), (27710, 27708, 27101, 2, 7.5, 1, 15, ''),
  (27711, 27710, 27101, 1, 7.5, 1, 7.5, '');
INSERT INTO `g_purchasereturn_log` (`RecID`, `OrderID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (27701, 27701, 1, '手工新建采购退货单', '2026-12-19 09:10:00');
INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `RegOperator`, `NoteInfo`, `CreateTime`) VALUES
  (27701, 27701, 11, 27701, '1', '周五前发出', '2026-12-19 09:20:00');

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperationType`, `BillID`, `TheCause`, `Status`, `bWriteOff`, `WriteOffType`, `OperatorID`, `CreateTime`, `Remark`) VALUES
  (27701, 'CK27701', 1, 4, 27708, '采购退货出库', 1, 0, 0, 1, '2026-11-18 10:00:00', ''),
  (27702, 'CK27702', 1, 4, 27709, '采购退货出库', 1, 0, 0, 1, '2026-11-18 10:00:00', '');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`) VALUES
  (27701, 27701, 27101, 0, 2, 7.5, ''), (27702, 27702, 27101, 0, 2, 7.5, '');
INSERT INTO `g_money_postagecharge` (`ChargeID`, `OperationType`, `OperationID`, `LogisticID`, `PostID`, `Postage`, `CurStatus`, `CreateTime`, `Summary`) VALUES
  (27701, 4, 27708, 1, 'SF27708', 6, 0, '2026-12-18 10:00:00', '采购退货'),
  (27702, 4, 27709, 1, 'SF27709', 6, 1, '2026-12-18 10:00:00', '采购退货');

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (27701, 'stock_bStockoutPurchaseReturnAutoCheck', '1', '采购退货出库单自动审核')
  ON DUPLICATE KEY UPDATE `CfgValue` = '1';
