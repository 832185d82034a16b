-- Stock bill printing: stock-ins 45001 (two lines, one without a position) and 45002
-- (one line), the stock-out 45001 (two lines) and the transfer 45001 from warehouse 1 to
-- warehouse 2 (two lines); a template per kind with a picture, the document number as
-- barcode and the goods table's sum row switched on.
--
-- Ids owned here:
--   g_stock_stockin: 45001-45002
--   g_stock_stockindetail: 45001-45003
--   g_stock_stockout: 45001-45001
--   g_stock_stockoutdetail: 45001-45002
--   g_stock_transfer: 45001-45001
--   g_stock_transferdetail: 45001-45002
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `OperationType`, `Status`, `GoodsTotal`, `OtherCost`, `TheCause`, `Remark`, `CreateTime`, `ChkTime`) VALUES
  (45001, 'RK-45001', 1, 1, 1, 1, 1, 205, 5, '盘盈入库', '春季补货', '2026-04-01 09:00:00', '2026-04-01 10:00:00'),
  (45002, 'RK-45002', 1, 1, 0, 1, 0, 36, 0, '其它入库', '', '2026-04-02 09:00:00', NULL);
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`) VALUES
  (45001, 45001, 1, 1, 10, 12.5, '整箱'),
  (45002, 45001, 2, 0, 4, 20, ''),
  (45003, 45002, 3, 2, 3, 12, '');
INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `CHKOperatorID`, `OperationType`, `Status`, `TheCause`, `Remark`, `CreateTime`, `CHKTime`) VALUES
  (45001, 'CK-45001', 1, 1, 1, 1, 1, '报损出库', '破损', '2026-04-03 09:00:00', '2026-04-03 10:00:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`) VALUES
  (45001, 45001, 1, 1, 2, 12.5, ''),
  (45002, 45001, 4, 3, 1, 30, '外包装破损');
INSERT INTO `g_stock_transfer` (`TransferID`, `TransferNO`, `OutWarehouseID`, `InWarehouseID`, `OperatorID`, `Status`, `TheCause`, `Remark`, `CreateTime`) VALUES
  (45001, 'DB-45001', 1, 2, 1, 1, '分仓备货', '周末前到货', '2026-04-04 09:00:00');
INSERT INTO `g_stock_transferdetail` (`RecID`, `TransferID`, `GoodsID`, `SpecID`, `GoodsCount`, `TransferoutCount`, `TransferinCount`, `Remark`) VALUES
  (45001, 45001, 0, 1, 6, 6, 0, ''),
  (45002, 45001, 0, 2, 3, 3, 0, '');
UPDATE `g_stock_transferdetail` d JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = d.`SpecID`
  SET d.`GoodsID` = gs.`GoodsID` WHERE d.`TransferID` = 45001;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('print_stockin_data', '{"width":"210","height":"140","title":{"rows":[{"fields":[{"field":"StaticPicture","name":"logo.png","width":"20.000000%"},{"field":"StaticText","name":"入库单","width":"50.000000%","font_size":"16pt","text_align":"center","bold":true},{"field":"StockinNO","name":"入库单号(条码)","single":true,"barcode":true,"width":"30.000000%"}]}]},"header":{"rows":[{"fields":[{"field":"StockinNO","name":"入库单号","width":"33.333333%"},{"field":"WarehouseID","name":"仓库名称","width":"33.333333%"},{"field":"OperationType","name":"入库类型","width":"33.333333%"}]},{"fields":[{"field":"TheCause","name":"入库原因","width":"50.000000%"},{"field":"Remark","name":"备注","width":"50.000000%"}]}]},"table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号","hstyle":{"table_width":"8.000000%"}},{"field":"GoodsNO","name":"货品编号","hstyle":{"table_width":"16.000000%"}},{"field":"GoodsName","name":"货品名称","hstyle":{"table_width":"28.000000%"}},{"field":"SpecName","name":"规格","hstyle":{"table_width":"12.000000%"}},{"field":"GoodsCount","name":"入库数量","hstyle":{"table_width":"12.000000%"}},{"field":"Price","name":"入库单价","hstyle":{"table_width":"12.000000%"}},{"field":"PriceTotal","name":"总额","hstyle":{"table_width":"12.000000%"}},{"field":"PositionsName","name":"入库货位","hstyle":{"table_width":"12.000000%"}}]},"footer":{"rows":[{"fields":[{"field":"PrintOperator","name":"制单人","width":"50.000000%"},{"field":"PrintTime","name":"制单时间","width":"50.000000%"}]}]},"USE_TABLE_WIDTH":1}', '入库单打印模板'),
  ('print_stockin_bshowcollect', '1', '入库单打印合计行'),
  ('print_stockout_data', '{"width":"210","height":"140","title":{"rows":[{"fields":[{"field":"StaticPicture","name":"logo.png","width":"20.000000%"},{"field":"StaticText","name":"出库单","width":"50.000000%","font_size":"16pt","text_align":"center","bold":true},{"field":"StockoutNO","name":"出库单号(条码)","single":true,"barcode":true,"width":"30.000000%"}]}]},"header":{"rows":[{"fields":[{"field":"StockoutNO","name":"出库单号","width":"33.333333%"},{"field":"WarehouseID","name":"仓库名称","width":"33.333333%"},{"field":"TheCause","name":"出库原因","width":"33.333333%"}]}]},"table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsNO","name":"货品编号"},{"field":"GoodsName","name":"货品名称"},{"field":"SpecName","name":"规格"},{"field":"GoodsCount","name":"出库数量"},{"field":"Price","name":"出库单价"},{"field":"PriceTotal","name":"总额"},{"field":"PositionsName","name":"出库货位"},{"field":"Remark","name":"备注"}]},"footer":{"rows":[{"fields":[{"field":"PrintOperator","name":"制单人","width":"50.000000%"},{"field":"PrintTime","name":"制单时间","width":"50.000000%"}]}]},"USE_TABLE_WIDTH":0}', '出库单打印模板'),
  ('print_stockout_bshowcollect', '1', '出库单打印合计行'),
  ('print_stocktransfer_data', '{"width":"210","height":"140","title":{"rows":[{"fields":[{"field":"StaticPicture","name":"logo.png","width":"20.000000%"},{"field":"StaticText","name":"调拨单","width":"50.000000%","font_size":"16pt","text_align":"center","bold":true},{"field":"TransferNO","name":"调拨单号(条码)","single":true,"barcode":true,"width":"30.000000%"}]}]},"header":{"rows":[{"fields":[{"field":"TransferNO","name":"调拨单号","width":"33.333333%"},{"field":"OutWarehouseID","name":"调出仓库","width":"33.333333%"},{"field":"InWarehouseID","name":"调入仓库","width":"33.333333%"}]},{"fields":[{"field":"TheCause","name":"调拨原因","width":"50.000000%"},{"field":"Status","name":"当前状态","width":"50.000000%"}]}]},"table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsNO","name":"货品编号"},{"field":"GoodsName","name":"货品名称"},{"field":"SpecName","name":"规格"},{"field":"GoodsCount","name":"调拨数量"},{"field":"OutPositionsName","name":"默认出库货位"},{"field":"InPositionsName","name":"默认入库货位"}]},"footer":{"rows":[{"fields":[{"field":"PrintOperator","name":"制单人","width":"50.000000%"},{"field":"PrintTime","name":"制单时间","width":"50.000000%"}]}]}}', '调拨单打印模板'),
  ('print_stocktransfer_bshowcollect', '1', '调拨单打印合计行');
