-- Bill templates
-- The default delivery note: title, receiver block, goods table and footer.
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_SendBillTemplate', '{"width":"210","height":"140","WRAP_COLS":0,"MAX_ROWS":0,"USE_TABLE_WIDTH":0,"title":{"rows":[{"fields":[{"field":"StaticText","name":"发货单","width":"60.000000%","font_size":"16pt","bold":true,"text_align":"center"},{"field":"TradeNO","name":"订单条码","single":true,"barcode":true,"width":"40.000000%"}]}]},"header":{"rows":[{"fields":[{"field":"SndTo","name":"收货人","width":"50.000000%"},{"field":"Tel","name":"手机","width":"50.000000%"}]},{"field":"Adr","name":"地址"}]},"table":{"rows":[{"field":"TradeGoodsNO","name":"货品编号"},{"field":"TradeGoodsName","name":"货品名称"},{"field":"SellCount","name":"数量"}]},"footer":{"rows":[{"fields":[{"field":"PrintTime","name":"打印时间","width":"50.000000%"},{"field":"PrintOrder","name":"序号","width":"50.000000%"}]}],"border_style":"dashed"}}', '发货单打印模板');
