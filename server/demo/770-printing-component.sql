-- Component batch printing: a Cainiao e-waybill company (12251) and a Pinduoduo one
-- (12252, code "PDD") with a platform template each (12251 Type 1, 12252 Type 2),
-- five Cainiao orders 12251-12255 waiting in the print centre (12254 without stored
-- print data, 12255 whose stored text is no JSON) and two Pinduoduo orders 12256-12257.
-- Goods lines 12251-12259. Cainiao order 12258 holds one combination pack of goods 31
-- (one SKU 1 and two SKU 4, goods lines 12260-12261): its waybill names the pack when
-- the express prints packs whole (trade_print_bprint_fitgoods_info_express), else the
-- two lines.
--
-- Ids owned here:
--   g_cfg_logisticlist: 12251-12252
--   g_logistic_printinfo_template: 12251-12252
--   g_trade_tradelist: 12251-12258
--   g_trade_goodslist: 12251-12261
--   g_logistic_printinfo: tradeid 12251-12258
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (12251, '菜鸟中通电子面单', 'ZTO', 'ZTO', 1, 12251, 0, ''),
  (12252, '拼多多韵达电子面单', 'YUNDA', 'PDD', 1, 12252, 0, '');

INSERT INTO `g_logistic_printinfo_template` (`RecID`, `TemplateID`, `TemplateName`, `Type`, `bBlockUp`, `ModifyTime`, `LogisticsIDs`, `SimpleGoodsDetail`, `FieldInterval`, `GoodsInterval`, `UserStdTemplateUrl`, `UserStdTemplateCustomUrl`, `CustomFields`) VALUES
  (12251, 12251, '菜鸟中通一联单', 1, 0, '2026-12-18 09:00:00', '12251', '["seq","goods_name","num"]', ' ', ';', 'https://cloudprint.example.com/template/standard/12251.xml', 'https://cloudprint.example.com/template/custom/12251.xml', '[{"key_name":"_data.order_seq"},{"key_name":"_data.buyer_nick"},{"key_name":"_data.simple_goods_detail_list"},{"key_name":"_data.goods.detail[i].goods_name"}]'),
  (12252, 12252, '拼多多韵达一联单', 2, 0, '2026-12-18 09:10:00', '12252', '[]', '', '', 'https://pddprint.example.com/template/standard/12252.xml', 'https://pddprint.example.com/template/custom/12252.xml', '');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Country`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFlagID`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `ChkTime`, `bPrintExpress`, `bPrintSndBill`, `bPrintInvoice`, `bInvoice`, `PostID`, `ChargeType`, `SellSkuCount`, `GoodsTypeCount`, `PickerID`, `bStockout`, `RefundStatus`, `bFreezed`, `PrintBatchNO`, `PrintCollectNO`, `CustomerRemark`, `Remark`, `AppendRemark`, `TradeFrom`, `PrintOrder`) VALUES
  (12251, 'QVCN202612251', 'TB12251', 1, 1, 12251, 1, '周演示', '13912312251', '中国', '浙江省', '杭州市', '西湖区', '文三路1组件路12251号', 5, 0, 59.90, 0, 59.90, '2026-12-18 08:00:00', '2026-12-18 08:00:00', '2026-12-18 08:00:00', 0, 0, 0, 0, '75100012251', 1, 1, 1, 0, 0, 0, 0, '', '', '', '', '', '淘宝', 0),
  (12252, 'QVCN202612252', 'TB12252', 1, 1, 12251, 1, '吴演示', '13912312252', '中国', '浙江省', '杭州市', '滨江区', '江南大道2组件路12252号', 5, 0, 109.80, 0, 109.80, '2026-12-18 08:10:00', '2026-12-18 08:10:00', '2026-12-18 08:10:00', 0, 0, 0, 0, '75100012252', 1, 2, 2, 0, 0, 0, 0, '', '', '', '', '', '淘宝', 0),
  (12253, 'QVCN202612253', 'TB12253', 1, 1, 12251, 1, '郑演示', '13912312253', '中国', '江苏省', '苏州市', '姑苏区', '人民路3组件路12253号', 5, 0, 99.00, 0, 99.00, '2026-12-18 08:20:00', '2026-12-18 08:20:00', '2026-12-18 08:20:00', 0, 0, 0, 0, '75100012253', 1, 1, 1, 0, 0, 0, 0, '', '', '', '', '', '淘宝', 0),
  (12254, 'QVCN202612254', 'TB12254', 1, 1, 12251, 1, '王演示', '13912312254', '中国', '上海', '上海市', '徐汇区', '漕溪路4组件路12254号', 5, 0, 49.90, 0, 49.90, '2026-12-18 08:30:00', '2026-12-18 08:30:00', '2026-12-18 08:30:00', 0, 0, 0, 0, '75100012254', 1, 1, 1, 0, 0, 0, 0, '', '', '', '', '', '淘宝', 0),
  (12255, 'QVCN202612255', 'TB12255', 1, 1, 12251, 1, '冯演示', '13912312255', '中国', '上海', '上海市', '静安区', '南京西路5组件路12255号', 5, 0, 49.90, 0, 49.90, '2026-12-18 08:40:00', '2026-12-18 08:40:00', '2026-12-18 08:40:00', 0, 0, 0, 0, '75100012255', 1, 1, 1, 0, 0, 0, 0, '', '', '', '', '', '淘宝', 0),
  (12256, 'QVPD202612256', 'PDD12256', 1, 1, 12252, 1, '陈演示', '13912312256', '中国', '广东省', '深圳市', '南山区', '科技园6组件路12256号', 5, 0, 59.90, 0, 59.90, '2026-12-18 09:00:00', '2026-12-18 09:00:00', '2026-12-18 09:00:00', 0, 0, 0, 0, 'YD100012256', 1, 1, 1, 0, 0, 0, 0, '', '', '', '', '', '拼多多', 0),
  (12257, 'QVPD202612257', 'PDD12257', 1, 1, 12252, 1, '褚演示', '13912312257', '中国', '广东省', '深圳市', '福田区', '华强北7组件路12257号', 5, 0, 49.90, 0, 49.90, '2026-12-18 09:10:00', '2026-12-18 09:10:00', '2026-12-18 09:10:00', 0, 0, 0, 0, 'YD100012257', 1, 1, 1, 0, 0, 0, 0, '', '', '', '', '', '拼多多', 0),
  (12258, 'QVCN202612258', 'TB12258', 1, 1, 12251, 1, '蒋演示', '13912312258', '中国', '浙江省', '杭州市', '上城区', '解放路8组件路12258号', 5, 0, 199.00, 0, 199.00, '2026-12-18 08:50:00', '2026-12-18 08:50:00', '2026-12-18 08:50:00', 0, 0, 0, 0, '75100012258', 1, 3, 2, 0, 0, 0, 0, '', '', '', '', '', '淘宝', 0);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`) VALUES
  (12251, 12251, 2, 6, 'QV0002', '连帽卫衣', 'L', '大码', '1.0000', '59.9000'),
  (12252, 12252, 2, 6, 'QV0002', '连帽卫衣', 'L', '大码', '1.0000', '59.9000'),
  (12253, 12252, 6, 17, 'QV0006', '运动短裤', 'M', '中码', '1.0000', '49.9000'),
  (12254, 12253, 2, 6, 'QV0002', '连帽卫衣', 'L', '大码', '1.0000', '49.5000'),
  (12255, 12253, 6, 17, 'QV0006', '运动短裤', 'M', '中码', '1.0000', '49.5000'),
  (12256, 12254, 6, 17, 'QV0006', '运动短裤', 'M', '中码', '1.0000', '49.9000'),
  (12257, 12255, 6, 17, 'QV0006', '运动短裤', 'M', '中码', '1.0000', '49.9000'),
  (12258, 12256, 2, 6, 'QV0002', '连帽卫衣', 'L', '大码', '1.0000', '59.9000'),
  (12259, 12257, 6, 17, 'QV0006', '运动短裤', 'M', '中码', '1.0000', '49.9000');

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SplitFitID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`) VALUES
  (12260, 12258, 1, 1, '31', 'QV0001', '纯棉T恤', 'S', '小码', '1.0000', '99.0000'),
  (12261, 12258, 2, 4, '31', 'QV0002', '连帽卫衣', 'S', '小码', '2.0000', '50.0000');

INSERT INTO `g_logistic_printinfo` (`tradeid`, `logisticid`, `printdata`) VALUES
  ('12251', '12251', '{"encryptedData":"CN-ENC-12251","signature":"SIG12251","templateURL":"","waybillCode":"75100012251"}'),
  ('12252', '12251', '{"data":{"recipient":{"name":"吴演示"},"sender":{"name":"仓库"}},"waybillCode":"75100012252"}'),
  ('12253', '12251', '{"encryptedData":"CN-ENC-12253","signature":"SIG12253","waybillCode":"75100012253"}'),
  ('12255', '12251', 'not json: the platform service was cut off'),
  ('12256', '12252', '{"encryptedData":"PDD-ENC-12256","signature":"PSIG12256","templateUrl":""}'),
  ('12257', '12252', '{"encryptedData":"PDD-ENC-12257","signature":"PSIG12257","templateUrl":""}'),
  ('12258', '12251', '{"encryptedData":"CN-ENC-12258","signature":"SIG12258","waybillCode":"75100012258"}');
