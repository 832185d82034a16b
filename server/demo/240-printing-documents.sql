-- Document prints: arrival orders 6501 (25 lines), 6502 and 6503 of provider 1;
-- processing plans 6501 and 6502; combination packs 6510 (3 components) and 6511
-- (25 components, its Remark holding the escaped line break), both stopped so the
-- pickers' pack lists stay as they were; the templates of the three kinds, the
-- arrival sum row on and pictures of 30 mm.
--
-- Ids owned here:
--   g_goods_goodslist: 6510-6511
--   g_goods_goodsspec: 6510-6511
--   g_goods_process: 6501-6502
--   g_goods_processdetail: 6501-6505
--   g_purchase_arrivalorder: 6501-6503
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_purchase_arrivalorder` (`AOrderID`, `AOrderNO`, `ProviderID`, `WarehouseID`, `RegOperatorID`, `CurStatus`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegDate`) VALUES
  (6501, 'DH-6501', 1, 1, 1, 1, 1250, 0, 1250, '整单到货', '2026-03-01 09:00:00'),
  (6502, 'DH-6502', 1, 1, 1, 1, 123.45, 5, 128.45, '', '2026-03-02 09:00:00'),
  (6503, 'DH-6503', 1, 1, 1, 1, 60, 0, 60, '', '2026-03-03 09:00:00');
INSERT INTO `g_purchase_arrivalorderdetail` (`AOrderID`, `SpecID`, `GoodsCount`, `Price`, `PriceDis`, `Amount`, `StockinCount`) VALUES
  (6501, 1, 2, 25, 0, 50, 0),
  (6501, 2, 2, 25, 0, 50, 0),
  (6501, 3, 2, 25, 0, 50, 0),
  (6501, 4, 2, 25, 0, 50, 0),
  (6501, 5, 2, 25, 0, 50, 0),
  (6501, 6, 2, 25, 0, 50, 0),
  (6501, 7, 2, 25, 0, 50, 0),
  (6501, 8, 2, 25, 0, 50, 0),
  (6501, 9, 2, 25, 0, 50, 0),
  (6501, 10, 2, 25, 0, 50, 0),
  (6501, 11, 2, 25, 0, 50, 0),
  (6501, 12, 2, 25, 0, 50, 0),
  (6501, 13, 2, 25, 0, 50, 0),
  (6501, 14, 2, 25, 0, 50, 0),
  (6501, 15, 2, 25, 0, 50, 0),
  (6501, 16, 2, 25, 0, 50, 0),
  (6501, 17, 2, 25, 0, 50, 0),
  (6501, 18, 2, 25, 0, 50, 0),
  (6501, 19, 2, 25, 0, 50, 0),
  (6501, 20, 2, 25, 0, 50, 0),
  (6501, 21, 2, 25, 0, 50, 0),
  (6501, 22, 2, 25, 0, 50, 0),
  (6501, 23, 2, 25, 0, 50, 0),
  (6501, 24, 2, 25, 0, 50, 0),
  (6501, 25, 2, 25, 0, 50, 0),
  (6502, 1, 3, 41.15, 0, 123.45, 0),
  (6503, 2, 1, 60, 0, 60, 0);
INSERT INTO `g_goods_process` (`ProcessID`, `ProcessName`, `OtherFee`, `Remark`) VALUES
  (6501, '夏装加工', 10, ''),
  (6502, '礼盒加工', 0, '');
INSERT INTO `g_goods_processdetail` (`ProcessDetailID`, `ProcessID`, `SpecID`, `bProduct`, `Number`) VALUES
  (6501, 6501, 1, 1, 1),
  (6502, 6501, 2, 0, 2),
  (6503, 6501, 3, 0, 1),
  (6504, 6502, 4, 1, 1),
  (6505, 6502, 5, 0, 3);
INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `FlagID`, `Remark`, `NewTime`) VALUES
  (6510, 1, 1, 'QV-FIT3', '三件套组合', 299, 180, 0, 1, 1, 0, '', '2026-03-01 09:00:00'),
  (6511, 1, 1, 'QV-FIT25', '二十五件大礼包', 1999, 1200, 0, 1, 1, 0, '第一行\\r\\n第二行', '2026-03-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (6510, 6510, 'FIT3', '标准', '6900001006510', 299, 180, 1, '2026-03-01 09:00:00'),
  (6511, 6511, 'FIT25', '标准', '6900001006511', 1999, 1200, 1, '2026-03-01 09:00:00');
INSERT INTO `g_goods_fitdetail` (`FitID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (6510, 1, 1, 99),
  (6510, 2, 1, 100),
  (6510, 3, 1, 100),
  (6511, 1, 1, 80),
  (6511, 2, 1, 80),
  (6511, 3, 1, 80),
  (6511, 4, 1, 80),
  (6511, 5, 1, 80),
  (6511, 6, 1, 80),
  (6511, 7, 1, 80),
  (6511, 8, 1, 80),
  (6511, 9, 1, 80),
  (6511, 10, 1, 80),
  (6511, 11, 1, 80),
  (6511, 12, 1, 80),
  (6511, 13, 1, 80),
  (6511, 14, 1, 80),
  (6511, 15, 1, 80),
  (6511, 16, 1, 80),
  (6511, 17, 1, 80),
  (6511, 18, 1, 80),
  (6511, 19, 1, 80),
  (6511, 20, 1, 80),
  (6511, 21, 1, 80),
  (6511, 22, 1, 80),
  (6511, 23, 1, 80),
  (6511, 24, 1, 80),
  (6511, 25, 1, 80);
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('print_purchase_aorder_data', '{"width":"210","height":"140","title":{"rows":[{"field":"StaticText","name":"采购到货单","font_size":"16pt","text_align":"center"}]},"header":{"rows":[{"fields":[{"field":"AOrderNO","name":"到货单号","width":"50.000000%"},{"field":"ProviderName","name":"供应商","width":"50.000000%"}]},{"fields":[{"field":"TotalFee","name":"总金额","width":"50.000000%"},{"field":"TotalFeeBig","name":"大写","width":"50.000000%"}]}]},"table":{"border_style":"solid","rows":[{"field":"GoodsNO","name":"货品编号"},{"field":"GoodsName","name":"货品名称"},{"field":"SpecName","name":"规格"},{"field":"GoodsCount","name":"数量"},{"field":"Price","name":"单价"},{"field":"Amount","name":"金额"}]},"footer":{"rows":[{"field":"PrintOperator","name":"打印人"}]}}', '采购到货单打印模板'),
  ('print_purchase_aorder_bshowcollect', '1', '采购到货单打印合计行'),
  ('goods_ProcessPrint_Template', '{"width":"210","height":"140","title":{"rows":[{"field":"ProcessName","name":"加工模板","single":true,"font_size":"16pt"}]},"header":{"rows":[{"field":"Remark","name":"备注"}]},"table":{"border_style":"solid","rows":[{"field":"GoodsNO","name":"货品编号"},{"field":"GoodsName","name":"货品名称"},{"field":"bProduct","name":"类型"},{"field":"Number","name":"数量"}]},"footer":{"rows":[]}}', '加工单打印模板'),
  ('Goods_Fit_DetailTemplate', '{"width":"210","height":"297","WRAP_COLS":0,"MAX_ROWS_FIT":10,"USE_TABLE_WIDTH":0,"print_style":"PORTRAIT","title":{"rows":[{"fields":[{"field":"GoodsNO","name":"组合装编号","width":"50.000000%"},{"field":"GoodsName","name":"组合装名称","width":"50.000000%"}]},{"field":"Remark","name":"备注"}]},"table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsNO","name":"货品编号"},{"field":"GoodsName","name":"货品名称"},{"field":"SpecName","name":"规格"},{"field":"GoodsCount","name":"数量"}]}}', '组合装详单打印模板'),
  ('trade_sendbillImageSize', '30', '发货单图片尺寸');
