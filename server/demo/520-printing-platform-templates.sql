-- Platform standard templates of the Cainiao and Pinduoduo print components: three
-- Cainiao templates (Type 1; 12202 blocked; 12201 matched to 顺丰速运 and 中通快递 with
-- a simple goods list and separators, its custom area naming order and goods fields)
-- and two Pinduoduo ones (Type 2 and 3, 12212 matched to 圆通速递). The download
-- stand-ins add Cainiao templates 12240 + shop (12241-12243).
--
-- Ids owned here:
--   g_logistic_printinfo_template: 12200-12249
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_logistic_printinfo_template` (`RecID`, `TemplateID`, `TemplateName`, `Type`, `bBlockUp`, `ModifyTime`, `LogisticsIDs`, `SimpleGoodsDetail`, `FieldInterval`, `GoodsInterval`, `UserStdTemplateUrl`, `UserStdTemplateCustomUrl`, `CustomFields`) VALUES
  (12201, 12201, '菜鸟顺丰标准一联单', 1, 0, '2026-12-10 09:00:00', '1,2', '["goods_name","spec_name","num"]', ' ', ';', 'https://cloudprint.example.com/template/standard/101.xml', 'https://cloudprint.example.com/template/custom/12201.xml', '[{"key_name":"_data.buyer_remark"},{"key_name":"_data.goods.detail[i].goods_name"},{"key_name":"_data.goods.detail[i].num"}]'),
  (12202, 12202, '菜鸟中通二联单', 1, 1, '2026-12-10 09:10:00', '', '[]', '', '', 'https://cloudprint.example.com/template/standard/102.xml', '', ''),
  (12203, 12203, '菜鸟圆通标准模板', 1, 0, '2026-12-10 09:20:00', '', '', '', '', 'https://cloudprint.example.com/template/standard/103.xml', 'https://cloudprint.example.com/template/custom/12203.xml', '[{"key_name":"_data.simple_goods_detail_list"}]'),
  (12211, 12211, '拼多多韵达标准模板', 2, 0, '2026-12-11 10:00:00', '', '', '', '', 'https://pddprint.example.com/template/standard/12211.xml', 'https://pddprint.example.com/template/custom/12211.xml', '[{"key_name":"_data.seller_memo"}]'),
  (12212, 12212, '拼多多圆通一联单', 3, 0, '2026-12-11 10:10:00', '3', '["seq","goods_no","num"]', ',', '/', 'https://pddprint.example.com/template/standard/12212.xml', '', '');
