-- Print-centre settings: goods-summary conditions and print templates
-- Group 1 needs all its conditions, group 2 one of them; the summaries of orders 1-4
-- match them (order 3's holds a quote: "c'd").
--
-- Ids owned here:
--   g_cfg_logistictemplate: 1-3
--   g_cfg_sendbilltemplate: 1-2
--   g_cfg_simplegoodsclass: 1-2
--   g_cfg_simplegoodstype: 1-3
--   g_trade_extend: 1-4
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_simplegoodsclass` (`ClassID`, `ClassName`, `ClassCondition`, `bBlockUp`) VALUES
  (1, '红色衬衫', '1', 0),
  (2, '卫衣或联名款', '2', 0);
INSERT INTO `g_cfg_simplegoodstype` (`TypeID`, `ClassID`, `TypeName`, `Statement`, `Data`) VALUES
  (1, 1, '含红色', '%红色%', '{"0":"{\\"source_btn\\":\\"btn_add_percent\\"}","1":"{\\"source_btn\\":\\"btn_add_keyword1\\",\\"value\\":\\"红色\\"}","2":"{\\"source_btn\\":\\"btn_add_percent\\"}","max":3}'),
  (2, 1, '含衬衫', '%衬衫%', '{"0":"{\\"source_btn\\":\\"btn_add_percent\\"}","1":"{\\"source_btn\\":\\"btn_add_keyword1\\",\\"value\\":\\"衬衫\\"}","2":"{\\"source_btn\\":\\"btn_add_percent\\"}","max":3}'),
  (3, 2, '卫衣开头', '卫衣%', '{"0":"{\\"source_btn\\":\\"btn_add_keyword1\\",\\"value\\":\\"卫衣\\"}","1":"{\\"source_btn\\":\\"btn_add_percent\\"}","max":2}');
INSERT INTO `g_trade_extend` (`TradeID`, `SimpleGoods`) VALUES
  (1, '红色纯棉衬衫x1'),
  (2, '卫衣x2;牛仔裤x1'),
  (3, 'c''d联名T恤x1'),
  (4, '蓝色衬衫x1;红色袜子x2');

-- The companies' own waybill layouts and pictures (a new named template copies them),
-- named waybill templates of companies 1 and 3, and two delivery-note templates. The
-- layouts here print nothing; 885-printing-courier-waybills.sql gives them real ones.
UPDATE `g_cfg_logisticlist` SET `billStyle` = 'sf.jpg',
  `BillData` = '{"width":100,"height":150,"sprites":[{"left":0.05,"top":0.1,"width":0.4,"height":0.05,"field":"ReceiverName","desc":"收件人"}]}'
  WHERE `LogisticID` = 1;
UPDATE `g_cfg_logisticlist` SET `billStyle` = 'yto.jpg',
  `BillData` = '{"width":100,"height":180,"sprites":[{"left":0.1,"top":0.2,"width":0.5,"height":0.05,"field":"ReceiverAddress","desc":"地址"}]}'
  WHERE `LogisticID` = 3;
INSERT INTO `g_cfg_logistictemplate` (`TemplateID`, `LogisticID`, `TemplateName`, `BillStyle`, `bBlockUp`, `BillData`) VALUES
  (1, 1, '顺丰标准', 'sf.jpg', 0, '{"width":100,"height":150,"sprites":[]}'),
  (2, 1, '顺丰加宽', 'sf.jpg', 1, '{"width":120,"height":150,"sprites":[]}'),
  (3, 3, '圆通标准', 'yto.jpg', 0, '{"width":100,"height":180,"sprites":[]}');
INSERT INTO `g_cfg_sendbilltemplate` (`TemplateID`, `TemplateName`, `bBlockUp`, `BillData`) VALUES
  (1, '标准发货单', 0, '{"width":"210","height":"140","table":{"rows":[{"field":"TradeGoodsName","name":"货品名称"},{"field":"SellCount","name":"数量"}]}}'),
  (2, '旧版发货单', 1, '{"width":"210","height":"297","table":{"rows":[{"field":"TradeGoodsNO","name":"货品编号"}]}}');
