-- Class, brand and barcode pickers: the barcode 6920200000001 held by SKU 20103 (goods
-- 20102, 雀洛手机X2 白色) and by the combination pack 31, so a scan of it asks which
-- one was meant. The class and brand trees three levels deep are the goods archive's
-- (classes 20101 > 20103 > 20104). The remark markers "【", "】" and "件;" of the
-- remark builder: a SKU QV32-S with count 2 is written 【QV32-S】2件;.
--
-- Ids owned here:
--   g_goods_barcode: 20201-20299
--   g_cfg_sys: 20201-20299
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `type`, `modified_time`) VALUES
  (20201, 20103, '6920200000001', 1, '2026-03-01 00:00:00'),
  (20202, 69, '6920200000001', 2, '2026-03-01 00:00:00');

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (20201, 'RemarkSpecbarcodeMacroBegin', '【', '备注商家编码前缀'),
  (20202, 'RemarkSpecbarcodeManMacroEnd', '】', '备注商家编码后缀'),
  (20203, 'RemarkSpecbarcodeManMacroNumEnd', '件;', '备注数量后缀');
