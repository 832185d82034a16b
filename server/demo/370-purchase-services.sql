-- Purchase orders for each outsourced warehouse type (51 type 1 ... 59 type 9), 5606
-- already taken by its 奇门 warehouse, 5607 of the own warehouse 1.
--
-- Ids owned here:
--   g_purchase_order: 5601-5607
--   g_purchase_return: 5601
--   g_purchase_returndetail: 5601-5604
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `WarehouseIDList`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (5601, 'CG5601', 1, 2, '51', 1, '2026-12-15 09:00:00', ''),
  (5602, 'CG5602', 1, 2, '53', 1, '2026-12-15 09:00:00', ''),
  (5603, 'CG5603', 1, 2, '55', 1, '2026-12-15 09:00:00', ''),
  (5604, 'CG5604', 1, 2, '57', 1, '2026-12-15 09:00:00', ''),
  (5605, 'CG5605', 1, 2, '59', 1, '2026-12-15 09:00:00', ''),
  (5606, 'CG5606', 1, 9, '59', 1, '2026-12-15 09:00:00', ''),
  (5607, 'CG5607', 1, 2, '1', 1, '2026-12-15 09:00:00', '');
-- A purchase return with SKU 1 on three lines (2, 3, 5) and SKU 4 once.
INSERT INTO `g_purchase_return` (`OrderID`, `OrderNO`, `ProviderID`, `WarehouseID`, `CurStatus`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (5601, 'CT5601', 1, 1, 0, 1, '2026-12-15 09:00:00', '');
INSERT INTO `g_purchase_returndetail` (`RecID`, `OrderID`, `SpecID`, `GoodsCount`, `Price`, `PriceDis`) VALUES
  (5601, 5601, 1, 2, 70, 0), (5602, 5601, 4, 1, 30, 0), (5603, 5601, 1, 3, 70, 0), (5604, 5601, 1, 5, 70, 0);
-- Abort reasons of purchase orders (list type 22).
INSERT INTO `g_cfg_otherlist` (`ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (22, '1', '供应商缺货', 1, 0),
  (22, '2', '价格变动', 2, 0),
  (22, '3', '计划取消', 3, 0);
