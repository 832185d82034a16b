-- After-sales and purchase services. Returns (against order 1, customer 4, shop 2):
-- 5601-5609 awaiting review (4) of each receiver type, 5602 with exchange lines and
-- 5609 waiting for the SF screening; 5611-5614 received (5) with stock-ins awaiting
-- review, reviewed, status 2 and a registered parcel's; 5621-5623 awaiting settlement
-- (1): with postage and its freight bill, an outer warehouse's, and one whose stock-in
-- is in the stopped warehouse 8 (its write-off is refused).
--
-- Ids owned here:
--   g_money_postagecharge: 5621
--   g_sellback_list: 5601-5623
--   g_stock_stockin: 5611-5623
--   g_sellback_preback: 5614
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('OuterOrderNO', 'g_sellback_list', 'TH'),
  ('CaseNO', 'g_services_caselist', 'SW');
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OuterWarehouseID`, `bSFManual`,
  `OrigTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`,
  `Remark`, `GoodsTotalRcv`, `GoodsTotalPay`, `AllTotalPay`, `postage`, `StockinID`, `RegTime`) VALUES
  (5601, 'TH5601', 4, 0, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '510000', '尺码不合适', 59.9, 0, 0, 0, 0, '2026-12-15 09:00:00'),
  (5602, 'TH5602', 4, 0, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '510000', '换货', 259.9, 0, 0, 0, 0, '2026-12-15 09:10:00'),
  (5603, 'TH5603', 4, 1, 51, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 0, '2026-12-15 09:20:00'),
  (5604, 'TH5604', 4, 3, 53, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 0, '2026-12-15 09:30:00'),
  (5605, 'TH5605', 4, 5, 55, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 0, '2026-12-15 09:40:00'),
  (5606, 'TH5606', 4, 7, 57, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 0, '2026-12-15 09:50:00'),
  (5607, 'TH5607', 4, 9, 59, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 0, '2026-12-15 10:00:00'),
  (5608, 'TH5608', 4, -1, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 0, '2026-12-15 10:10:00'),
  (5609, 'TH5609', 4, 0, 0, 1, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 0, '2026-12-15 10:20:00'),
  (5611, 'TH5611', 5, 0, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 5611, '2026-12-14 09:00:00'),
  (5612, 'TH5612', 5, 0, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 5612, '2026-12-14 09:10:00'),
  (5613, 'TH5613', 5, 0, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 5613, '2026-12-14 09:20:00'),
  (5614, 'TH5614', 5, 0, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 0, 0, 0, 5614, '2026-12-14 09:30:00'),
  (5621, 'TH5621', 1, 0, 0, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 59.9, 59.9, 10, 5621, '2026-12-13 09:00:00'),
  (5622, 'TH5622', 1, 5, 55, 0, 1, 4, 2, 1, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 59.9, 59.9, 0, 5622, '2026-12-13 09:10:00'),
  (5623, 'TH5623', 1, 0, 0, 0, 1, 4, 2, 8, '朱芳', '13810102947', '广东省', '广州市', '天河区', '幸福路13号', '', '', 59.9, 59.9, 59.9, 0, 5623, '2026-12-13 09:20:00');
INSERT INTO `g_sellback_goodslist` (`SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `GoodsCost`) VALUES
  (5601, 2, 6, 1, 59.9, 1, 0), (5606, 2, 6, 1, 59.9, 1, 0), (5611, 2, 6, 1, 59.9, 1, 0), (5612, 2, 6, 1, 59.9, 1, 0),
  (5613, 2, 6, 1, 59.9, 1, 0), (5614, 2, 6, 1, 59.9, 1, 0), (5614, 1, 1, 0, 129, 1, 0),
  (5621, 2, 6, 1, 59.9, 1, 32.95), (5622, 2, 6, 1, 59.9, 1, 32.95), (5623, 2, 6, 1, 59.9, 1, 32.95);
-- Exchange lines of 5602: a discounted line (0.9 of 100 for two: 20 off) and a full-price one.
INSERT INTO `g_sellback_goodslist_out` (`SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (5602, 1, 1, 2, 100, 0.9, ''),
  (5602, 2, 5, 1, 59.9, 1, '');
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `CreateTime`) VALUES
  (5611, 'RK202612145611', 1, 1, '', 0, 59.9, 0, 5611, '退货入库', 3, 0, 0, '2026-12-14 09:00:00'),
  (5612, 'RK202612145612', 1, 1, '', 1, 59.9, 0, 5612, '退货入库', 3, 0, 0, '2026-12-14 09:10:00'),
  (5613, 'RK202612145613', 1, 1, '', 2, 59.9, 0, 5613, '退货入库', 3, 0, 0, '2026-12-14 09:20:00'),
  (5614, 'RK202612145614', 1, 1, '', 1, 59.9, 0, 5614, '退货入库', 3, 0, 0, '2026-12-14 09:30:00'),
  (5621, 'RK202612135621', 1, 1, '', 1, 59.9, 0, 5621, '退货入库', 3, 0, 0, '2026-12-13 09:00:00'),
  (5622, 'RK202612135622', 1, 1, '', 1, 59.9, 0, 5622, '退货入库', 3, 0, 0, '2026-12-13 09:10:00'),
  (5623, 'RK202612135623', 8, 1, '', 1, 59.9, 0, 5623, '退货入库', 3, 0, 0, '2026-12-13 09:20:00');
INSERT INTO `g_stock_stockindetail` (`StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (5611, 6, 1, 59.9, '', 1), (5612, 6, 1, 59.9, '', 1), (5613, 6, 1, 59.9, '', 1), (5614, 6, 1, 59.9, '', 1),
  (5621, 6, 1, 59.9, '', 1), (5622, 6, 1, 59.9, '', 1), (5623, 6, 1, 59.9, '', 1);
INSERT INTO `g_sellback_preback` (`RegisteID`, `StockInID`, `WarehouseID`, `LogisticID`, `PostID`, `Postage`, `RegOperator`, `Remark`, `CreateTime`) VALUES
  (5614, 5614, 1, 1, 'SF5614000001', 0, '1', '先登记的退货包裹', '2026-12-14 08:00:00');
INSERT INTO `g_money_postagecharge` (`ChargeID`, `Operator`, `OperationType`, `OperationID`, `LogisticID`, `PostID`, `Area`,
  `Postage`, `Summary`, `CreateTime`, `CurStatus`, `DueID`, `ChargeTime`) VALUES
  (5621, '1', 3, 5621, 1, 'SF5621000001', '广东省 广州市', 10.00, '退换运费', '2026-12-13 09:00:00', 0, 0, NULL);
