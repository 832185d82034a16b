-- The daily purchase alarm, purchase-order printing and the abort reasons: warehouses
-- 26850 预警主仓 and 26851 预警分仓 with the outsourced 26852 预警委外仓; providers 26850
-- 预警供货商甲 (SKUs 26850-26852) and 26851 预警供货商乙 (SKU 26854); the brand 26850 预警品牌
-- with its sub-brand 26851 and that one's 26852; goods 26850 预警水杯 (SKUs 26850 白色,
-- 26851 黑色), 26851 预警毛巾 (SKU 26852, brand 26852), 26852 预警牙刷 (SKU 26853, no brand,
-- no provider), 26853 预警饭盒 (SKU 26854, held by the open order CG26850) and 26854
-- 预警勺子 (SKU 26855, demand equal to stock: never in the alarm). Over both warehouses the
-- alarm lists 26850 (10), 26851 (4, short only in 26851), 26852 (4) and 26853 (4);
-- 已开采购单 lists 26854. Purchase orders CG26851 (completed, two lines, two notes) and
-- CG26852 (arrived) to print from the templates print_purchase_order_data (sum row on)
-- and print_purchase_order_data-3; purchase_alarm_setting "26850,26851"; abort
-- reasons (other list 22).
--
-- Ids owned here:
--   g_cfg_warehouselist: 26850-26852
--   g_cfg_providerlist: 26850-26851
--   g_goods_goodsbrand: 26850-26852
--   g_goods_goodslist: 26850-26854
--   g_goods_goodsspec: 26850-26855
--   g_goods_barcode: 26850-26855
--   g_goods_provider: 26850-26853
--   g_stock_spec: 26850-26859
--   g_purchase_order: 26850-26852
--   g_purchase_orderdetail: 26850-26853
--   g_note_list: 26850-26851
--   g_cfg_otherlist: 26850-26852
--   g_cfg_sys: 26850-26853
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (26850, '预警主仓', 0, 0, 0),
  (26851, '预警分仓', 0, 0, 0),
  (26852, '预警委外仓', 1, 0, 0);
INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `Balance`, `OrderPos`, `bBlockUp`) VALUES
  (26850, 'P26850', '预警供货商甲', '钱预', '0571-26850001', '浙江省杭州市滨江区江南大道8号', -300, 0, 0),
  (26851, 'P26851', '预警供货商乙', '孙警', '0571-26850002', '浙江省宁波市鄞州区天童路9号', 0, 0, 0);
INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (26850, 0, '预警品牌', 0, '0>26850>'),
  (26851, 26850, '预警子品牌', 0, '0>26850>26851>'),
  (26852, 26851, '预警孙品牌', 0, '0>26850>26851>26852>');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `NewTime`) VALUES
  (26850, 1, 26850, 'YJ26850', '预警水杯', '水杯', 39, 8.5, 1, 0, 1, '24', '2026-12-01 09:00:00'),
  (26851, 1, 26852, 'YJ26851', '预警毛巾', '毛巾', 19, 6, 0, 0, 1, '50', '2026-12-01 09:00:00'),
  (26852, 1, 0, 'YJ26852', '预警牙刷', '牙刷', 9, 2, 0, 0, 1, '100', '2026-12-01 09:00:00'),
  (26853, 1, 26851, 'YJ26853', '预警饭盒', '饭盒', 29, 11, 0, 0, 1, '30', '2026-12-01 09:00:00'),
  (26854, 1, 26850, 'YJ26854', '预警勺子', '勺子', 5, 1, 0, 0, 1, '200', '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `SpecRemark`, `bBlockUp`, `CreateTime`) VALUES
  (26850, 26850, 'W', '白色', 'YJ26850-W', '6926850000001', 39, 8.5, '易碎', 0, '2026-12-01 09:00:00'),
  (26851, 26850, 'B', '黑色', 'YJ26850-B', '6926850000002', 39, 8.5, '', 0, '2026-12-01 09:00:00'),
  (26852, 26851, '', '纯棉', 'YJ26851', '6926850000003', 19, 6, '', 0, '2026-12-01 09:00:00'),
  (26853, 26852, '', '软毛', 'YJ26852', '6926850000004', 9, 2, '', 0, '2026-12-01 09:00:00'),
  (26854, 26853, '', '双层', 'YJ26853', '6926850000005', 29, 11, '', 0, '2026-12-01 09:00:00'),
  (26855, 26854, '', '不锈钢', 'YJ26854', '6926850000006', 5, 1, '', 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (26850, 26850, '6926850000001', '1.0000', 0),
  (26851, 26851, '6926850000002', '1.0000', 0),
  (26852, 26852, '6926850000003', '1.0000', 0),
  (26853, 26853, '6926850000004', '1.0000', 0),
  (26854, 26854, '6926850000005', '1.0000', 0),
  (26855, 26855, '6926850000006', '1.0000', 0);
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`) VALUES
  (26850, 26850, 26850, 8.5, 'JA-01W'),
  (26851, 26850, 26851, 8.5, 'JA-01B'),
  (26852, 26850, 26852, 6, 'JA-02'),
  (26853, 26851, 26854, 11, 'YI-01');

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `OrderCount`, `SndCount`, `OnwayCount`, `AlarmCount`, `AlarmDays`, `PriceCost`) VALUES
  (26850, 26850, 26850, 2, 3, 1, 0, 5, 10, 8.5),
  (26851, 26851, 26850, 1, 0, 2, 1, 3, 10, 8.5),
  (26852, 26850, 26851, 10, 1, 1, 0, 4, 7, 8.5),
  (26853, 26851, 26851, 0, 2, 0, 0, 6, 7, 8.5),
  (26854, 26850, 26852, 0, 2, 0, 0, 2, 5, 6),
  (26855, 26850, 26853, 1, 1, 1, 0, 3, 3, 2),
  (26856, 26850, 26854, 0, 1, 0, 0, 5, 5, 11),
  (26857, 26850, 26855, 5, 2, 1, 0, 2, 2, 1),
  (26858, 26852, 26850, 0, 0, 0, 0, 9, 9, 8.5),
  (26859, 26851, 26855, 3, 0, 0, 0, 0, 0, 1);
INSERT INTO `g_sta_specallsell` (`SpecID`, `WarehouseID`, `SellCount7`, `SellCount14`, `SellCount30`, `SellCountAll`) VALUES
  (26850, 26850, 5, 9, 20, '120'),
  (26850, 26851, 3, 6, 12, '40'),
  (26852, 26850, 2, 4, 8, '30');

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `StockinStatus`, `WarehouseIDList`, `PriceID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`, `CHKOperatorID`, `CHKDate`) VALUES
  (26850, 'CG26850', 26851, 1, 0, '26850', 1, '2026-12-24', 55, 0, 55, '饭盒补货', 1, '2026-12-15 09:00:00', 1, '2026-12-15 10:00:00'),
  (26851, 'CG26851', 26850, 5, 2, '26850,26851', 1, '2026-12-12', 157, 5, 162, '预警演示采购', 1, '2026-12-05 09:00:00', 1, '2026-12-05 10:00:00'),
  (26852, 'CG26852', 26850, 4, 0, '26851', 1, '2026-12-18', 34, 0, 34, '', 1, '2026-12-09 09:00:00', 1, '2026-12-09 10:00:00');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`, `GoodsCount`, `StockinCount`) VALUES
  (26850, 26850, 26854, 5, 11, 1, 55, '', 5, 0, 0),
  (26851, 26851, 26850, 10, 8.5, 1, 85, '白色优先', 0, 0, 10),
  (26852, 26851, 26852, 12, 6, 1, 72, '', 0, 0, 12),
  (26853, 26852, 26851, 4, 8.5, 1, 34, '', 0, 4, 0);
INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `CreateTime`, `RegOperator`, `NoteInfo`) VALUES
  (26850, 26850, 1, 26851, '2026-12-05 11:00:00', '1', '供货商已确认发货'),
  (26851, 26851, 1, 26851, '2026-12-06 15:30:00', '1', '到货请先验外箱');

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`) VALUES
  (26850, 22, 0, '供货商缺货', 0),
  (26851, 22, 0, '采购价格变动', 0),
  (26852, 22, 0, '需求取消', 0);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (26850, 'purchase_alarm_setting', '{"WarehouseIDList":"26850,26851"}', '每日预警仓库'),
  (26851, 'print_purchase_order_data', '{"width":"210","height":"140","title":{"rows":[{"field":"StaticText","name":"采购单","font_size":"16pt","text_align":"center"}]},"header":{"rows":[{"fields":[{"field":"OrderNO","name":"采购单号","width":"50.000000%"},{"field":"ProviderName","name":"供货商名称","width":"50.000000%"}]},{"fields":[{"field":"TotalFee","name":"合计总额","width":"50.000000%"},{"field":"TotalFeeBig","name":"合计总额大写","width":"50.000000%"}]},{"fields":[{"field":"Note","name":"便签","width":"100.000000%"}]}]},"table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsNO","name":"货品编号"},{"field":"GoodsName","name":"货品名称"},{"field":"SpecName","name":"规格"},{"field":"PurchaseCount","name":"采购数量"},{"field":"Price","name":"单价"},{"field":"Amount","name":"总额"}]},"footer":{"rows":[{"fields":[{"field":"PrintOperator","name":"制单人"},{"field":"CurrentTime","name":"制单时间"}]}]}}', '采购单打印模板'),
  (26852, 'print_purchase_order_bshowcollect', '1', '采购单汇总行'),
  (26853, 'print_purchase_order_data-3', '{"width":"210","height":"100","title":{"rows":[{"field":"StaticText","name":"采购单（简）","font_size":"14pt","text_align":"center"}]},"header":{"rows":[{"fields":[{"field":"OrderNO","name":"采购单号"},{"field":"RegDate","name":"开单时间"}]}]},"table":{"grid":false,"rows":[null,{"field":"GoodsName","name":"货品名称"},{"field":"PurchaseCount","name":"采购数量","breplace":"true","replacename":"数量"}]},"footer":{"rows":[]}}', '采购单打印模板3')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
