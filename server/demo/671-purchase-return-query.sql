-- The purchase-return query window: returns 27401-27409 of provider 27101 (goods of
-- 670) in every status and flag combination, one line each of SKU 27101:
--   27401 pending, never sent, flag 27101 急退, two notes (users 1 and 2), two logs;
--   27402 checked and sent: its checked stock-out 27401 and open freight bill 27401
--         (the undo of sending succeeds);
--   27403 sent, its stock-out 27402 already written off ("未找到退货出库单");
--   27404 sent, its stock-out 27403 never checked (the write-off is refused);
--   27405 sent, its stock-out 27404 checked, its freight bill 27402 settled (rolled back);
--   27406 settled with the open due 27401 (the undo of settlement succeeds);
--   27407 settled, its due 27402 already written off ("未找到关联的应收应付单号!");
--   27408 cancelled, flag 27102, without a logistics company (printing stops);
--   27409 completed (sent and settled): stock-out 27405, freight bill 27403, due 27403.
-- RegDate is relative to the load day so that 今日新建, 昨天新建 and 月内新建 find rows.
--
-- Ids owned here:
--   g_purchase_return: 27401-27409
--   g_purchase_returndetail: 27401-27409
--   g_purchasereturn_log: 27401-27402
--   g_note_list: 27401-27402
--   g_stock_stockout: 27401-27405
--   g_stock_stockoutdetail: 27401-27405
--   g_money_postagecharge: 27401-27403
--   g_money_due: 27401-27403
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_purchase_return` (`OrderID`, `OrderNO`, `ProviderID`, `WarehouseID`, `AOrderID`, `FlagID`, `LogisticID`, `PostID`, `MoneyTotal`, `PostageFee`, `CurStatus`, `bChk`, `bSnd`, `SndDate`, `bCharge`, `ChargeDate`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (27401, 'CT27401', 27101, 1, 27101, 27101, 1, '', 15, 0, 0, 0, 0, NULL, 0, NULL, 1, NOW(), '查询演示 50%_折扣'),
  (27402, 'CT27402', 27101, 1, 0, 0, 1, 'SF27402', 15, 12, 0, 1, 1, '2026-12-17 10:00:00', 0, NULL, 1, NOW() - INTERVAL 1 DAY, '待撤销发货'),
  (27403, 'CT27403', 27101, 1, 0, 0, 1, 'SF27403', 15, 12, 0, 1, 1, '2026-12-17 10:00:00', 0, NULL, 1, '2026-11-20 09:00:00', '出库单已冲销'),
  (27404, 'CT27404', 27101, 1, 0, 0, 2, 'ZT27404', 15, 12, 0, 0, 1, '2026-12-17 10:00:00', 0, NULL, 1, '2026-11-21 09:00:00', '出库单未审核'),
  (27405, 'CT27405', 27101, 1, 0, 0, 2, 'ZT27405', 15, 12, 0, 1, 1, '2026-12-17 10:00:00', 0, NULL, 1, '2026-11-22 09:00:00', '运费已结算'),
  (27406, 'CT27406', 27101, 1, 0, 0, 1, '', 15, 0, 0, 0, 0, NULL, 1, '2026-12-18 10:00:00', 1, '2026-11-23 09:00:00', '待撤销结算'),
  (27407, 'CT27407', 27101, 1, 0, 0, 1, '', 15, 0, 0, 0, 0, NULL, 1, '2026-12-18 10:00:00', 1, '2026-11-24 09:00:00', '应付单已核销'),
  (27408, 'CT27408', 27101, 1, 0, 27102, 0, '', 15, 0, 1, 0, 0, NULL, 0, NULL, 2, '2026-11-25 09:00:00', '已取消'),
  (27409, 'CT27409', 27101, 1, 0, 0, 1, 'SF27409', 15, 12, 2, 1, 1, '2026-12-18 11:00:00', 1, '2026-12-18 12:00:00', 1, '2026-11-26 09:00:00', '已完成');
INSERT INTO `g_purchase_returndetail` (`RecID`, `OrderID`, `SpecID`, `GoodsCount`, `Price`, `PriceDis`, `Amount`, `Remark`) VALUES
  (27401, 27401, 27101, 2, 7.5, 1, 15, ''), (27402, 27402, 27101, 2, 7.5, 1, 15, ''),
  (27403, 27403, 27101, 2, 7.5, 1, 15, ''), (27404, 27404, 27101, 2, 7.5, 1, 15, ''),
  (27405, 27405, 27101, 2, 7.5, 1, 15, ''), (27406, 27406, 27101, 2, 7.5, 1, 15, ''),
  (27407, 27407, 27101, 2, 7.5, 1, 15, ''), (27408, 27408, 27101, 2, 7.5, 1, 15, ''),
  (27409, 27409, 27101, 2, 7.5, 1, 15, '');
INSERT INTO `g_purchasereturn_log` (`RecID`, `OrderID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (27401, 27401, 1, '手工新建采购退货单', '2026-12-15 09:00:00'),
  (27402, 27401, 2, '添加便签：供货商同意退货', '2026-12-15 10:00:00');
INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `RegOperator`, `NoteInfo`, `CreateTime`) VALUES
  (27401, 27401, 11, 27401, '1', '电话确认过退货数量', '2026-12-15 09:30:00'),
  (27402, 27402, 11, 27401, '2', '供货商同意退货', '2026-12-15 10:00:00');

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperationType`, `BillID`, `TheCause`, `Status`, `bWriteOff`, `WriteOffType`, `OperatorID`, `CreateTime`, `Remark`) VALUES
  (27401, 'CK27401', 1, 4, 27402, '采购退货出库', 1, 0, 0, 1, '2026-12-17 10:00:00', ''),
  (27402, 'CK27402', 1, 4, 27403, '采购退货出库', -1, 1, 1, 1, '2026-12-17 10:00:00', ''),
  (27403, 'CK27403', 1, 4, 27404, '采购退货出库', 0, 0, 0, 1, '2026-12-17 10:00:00', ''),
  (27404, 'CK27404', 1, 4, 27405, '采购退货出库', 1, 0, 0, 1, '2026-12-17 10:00:00', ''),
  (27405, 'CK27405', 1, 4, 27409, '采购退货出库', 1, 0, 0, 1, '2026-12-18 11:00:00', '');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`) VALUES
  (27401, 27401, 27101, 0, 2, 7.5, ''), (27402, 27402, 27101, 0, 2, 7.5, ''),
  (27403, 27403, 27101, 0, 2, 7.5, ''), (27404, 27404, 27101, 0, 2, 7.5, ''),
  (27405, 27405, 27101, 0, 2, 7.5, '');
INSERT INTO `g_money_postagecharge` (`ChargeID`, `OperationType`, `OperationID`, `LogisticID`, `PostID`, `Postage`, `CurStatus`, `CreateTime`, `Summary`) VALUES
  (27401, 4, 27402, 1, 'SF27402', 12, 0, '2026-12-17 10:00:00', '采购退货运费'),
  (27402, 4, 27405, 2, 'ZT27405', 12, 1, '2026-12-17 10:00:00', '采购退货运费'),
  (27403, 4, 27409, 1, 'SF27409', 12, 0, '2026-12-18 11:00:00', '采购退货运费');
INSERT INTO `g_money_due` (`DueID`, `CustomerType`, `CustomerID`, `OperationType`, `OperationID`, `MoneyTotal`, `MoneyPay`, `CurStatus`, `CreateTime`, `Summary`) VALUES
  (27401, 2, 27101, 4, 27406, 15, 0, 0, '2026-12-18 10:00:00', '采购退货结算'),
  (27402, 2, 27101, 4, 27407, 15, 0, 3, '2026-12-18 10:00:00', '采购退货结算'),
  (27403, 2, 27101, 4, 27409, 15, 0, 0, '2026-12-18 12:00:00', '采购退货结算');
