-- Purchase-return bill: its template (退货单设计) and the summary-row switch.
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('purchase_ReturnBillTemplate', '{"width":"210","height":"140","title":{"rows":[{"field":"StaticText","name":"采购退货单","width":"100.000000%","font_size":"16pt","bold":true}]},"header":{"rows":[{"field":"ProviderName","name":"供货商","width":"100.000000%"}]},"table":{"rows":[{"field":"GoodsName","name":"货品名称"},{"field":"GoodsCount","name":"数量"}]},"footer":{"rows":[]}}', '采购退货单打印模板'),
  ('purchase_ReturnBill_bshowcollect', '1', '采购退货单货品列表显示汇总行');
