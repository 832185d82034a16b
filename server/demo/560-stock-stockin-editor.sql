-- The stock-in editor: outsourced warehouse 41001 (type 1) and warehouse 41002 with
-- shelf 41001 and positions 41001-41002; goods 41001 (SKU 41001 stocked in 41002 at
-- cost 12.5 on position 41001, also on 41002; SKU 41002 without a stock row), SN goods
-- 41002 (SKU 41003, codes SN41-0001 used and SN41-0002 free), pack 41003 (SKU 41004:
-- one 41001 at weight 0.6, three 41002 at 0.4); unchecked stock-ins of kind 0: 41001
-- with lines on the default, a chosen and the temporary position, SN stock-ins 41002
-- (two pieces, two codes) and 41003 (three pieces, two codes); stock-in causes of
-- other list 8; the switch stock_bStockinOtherAutoCheck (off). The goods are blocked
-- (see below); SKUs 1-68 scan into warehouse 41002 without a stock row there.
--
-- Ids owned here:
--   g_cfg_warehouselist: 41001-41002
--   g_cfg_shelflist: 41001
--   g_cfg_positionslist: 41001-41002
--   g_goods_goodslist: 41001-41003
--   g_goods_goodsspec: 41001-41004
--   g_goods_barcode: 41001-41004
--   g_goods_fitdetail: 41001-41002
--   g_stock_spec: 41001
--   g_stock_positions: 41001-41002
--   g_goods_sncode: 41001-41006
--   g_stock_stockin: 41001-41003
--   g_stock_stockindetail: 41001-41005
--   g_cfg_otherlist: 41001-41005
--   g_cfg_sys: 41001
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (41001, '入库演示委外仓', 1, 0, 0),
  (41002, '入库演示仓', 0, 0, 0);

INSERT INTO `g_cfg_shelflist` (`ShelfID`, `WarehouseID`, `ShelfName`) VALUES
  (41001, 41002, '入库演示货架');
INSERT INTO `g_cfg_positionslist` (`PositionsID`, `ShelfID`, `PositionsName`, `Priority`) VALUES
  (41001, 41001, 'RK-01-01', 1),
  (41002, 41001, 'RK-01-02', 2);

-- The goods are blocked, so the goods lists and pickers keep their demo rows; the
-- editor's tests unblock them while they run. Merchant codes scan them all the same.
INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `bNeedSNcode`, `NewTime`) VALUES
  (41001, 1, 'QV41001', '入库演示T恤', 59, 20, 1, 0, 1, 0, '2026-03-01 09:00:00'),
  (41002, 1, 'QV41002', '入库演示耳机', 299, 150, 0, 0, 1, 1, '2026-03-01 09:00:00'),
  (41003, 1, 'QV41003', '入库演示套装', 199, 80, 0, 1, 1, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (41001, 41001, 'A', '白色', 'QV41001-A', '6941000000001', 59, 20, 0, '2026-03-01 09:00:00'),
  (41002, 41001, 'B', '黑色', 'QV41001-B', '6941000000002', 59, 20, 0, '2026-03-01 09:00:00'),
  (41003, 41002, '', '标准', 'QV41002', '6941000000003', 299, 150, 0, '2026-03-01 09:00:00'),
  (41004, 41003, '', '', 'QV41003', '6941000000004', 199, 80, 0, '2026-03-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (41001, 41001, '6941000000001', '1.0000', 0),
  (41002, 41002, '6941000000002', '1.0000', 0),
  (41003, 41003, '6941000000003', '1.0000', 0),
  (41004, 41004, '6941000000004', '1.0000', 2);
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (41001, 41003, 41001, 1, 20, 0.6),
  (41002, 41003, 41002, 3, 20, 0.4);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`) VALUES
  (41001, 41002, 41001, 5, 12.5, 41001);
INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Priority`, `Stock`) VALUES
  (41001, 41001, 41001, 41002, 1, 5),
  (41002, 41002, 41001, 41002, 2, 0);

INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`, `StockinBatchNO`, `StockinNO`) VALUES
  (41001, 41003, 'SN41-0001', 1, 'RK202612010001', 'RK202612010001'),
  (41002, 41003, 'SN41-0002', 0, '', ''),
  (41003, 41003, 'SN41-RK2-01', 0, 'RK202612010002', 'RK202612010002'),
  (41004, 41003, 'SN41-RK2-02', 0, 'RK202612010002', 'RK202612010002'),
  (41005, 41003, 'SN41-RK3-01', 0, 'RK202612010003', 'RK202612010003'),
  (41006, 41003, 'SN41-RK3-02', 0, 'RK202612010003', 'RK202612010003');

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `Remark`, `Status`, `GoodsTotal`, `OtherCost`, `TargetID`, `TheCause`, `OperationType`, `ProviderID`, `bUseSN`, `LogisticID`, `LogisticNO`, `CreateTime`) VALUES
  (41001, 'RK202612010001', 41002, 1, '月初补货', 0, 0, 5, 0, '样品入库', 0, 0, 0, 0, '', '2026-12-01 10:00:00'),
  (41002, 'RK202612010002', 41002, 1, '', 0, 0, 0, 0, 'SN入库', 0, 0, 1, 0, '', '2026-12-01 10:10:00'),
  (41003, 'RK202612010003', 41002, 1, '', 0, 0, 0, 0, 'SN入库', 0, 0, 1, 0, '', '2026-12-01 10:20:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (41001, 41001, 41001, 2.5, 12.5, '默认货位', 41001),
  (41002, 41001, 41001, 1, 12.5, '选定货位', 41002),
  (41003, 41001, 41002, 4, 8, '暂存', -41002),
  (41004, 41002, 41003, 2, 150, '', -41002),
  (41005, 41003, 41003, 3, 150, '', -41002);

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListValue`, `OrderPos`) VALUES
  (41001, 8, '样品入库', 1),
  (41002, 8, '赠品入库', 2),
  (41003, 8, '采购入库', 1),
  (41004, 8, '盘盈入库', 2),
  (41005, 8, '退货入库', 3);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (41001, 'stock_bStockinOtherAutoCheck', '0', '其它入库自动审核')
  ON DUPLICATE KEY UPDATE `CfgValue` = '0';

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('OuterOrderNO', 'g_stock_stockin', 'WR');
