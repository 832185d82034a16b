-- Outer-system push: completed orders awaiting their push
-- Interface 1 (type 0) serves warehouse 72; interface 2 (type 1) serves warehouse 2,
-- whose completed orders are not this window's. In warehouse 72: awaiting (0) 7201,
-- 7205, 7206, 7208, 7212; failed (1, reason in CheckMsg) 7202, 7207; pushed (2)
-- 7203; marked by hand (3) 7204; 7209 not completed. 7210 (warehouse 1, no interface)
-- and 7211 (warehouse 2) are completed elsewhere. Pay times lie 0 to 40 days back, so
-- every time filter finds orders; 7201 is cash on delivery, 7205 has an invoice and
-- both remarks, 7206 a discount, 7212 a quote and a backslash in its remark.
--
-- Ids owned here:
--   g_cfg_warehouselist: 72
--   g_trade_tradelist: 7201-7212
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (72, '接口推送仓', 0, 0, 0);
INSERT INTO `g_cfg_interfacelist` (`InterfaceID`, `CreateTime`, `InterfaceInfo`, `InterfaceName`, `InterfaceType`) VALUES
  (1, '2026-12-01 09:00:00', '{}', '外部ERP接口', 0),
  (2, '2026-12-01 09:00:00', '{}', '外部WMS接口', 1);
INSERT INTO `g_cfg_interfacewarehouse` (`InterfaceID`, `WarehouseID`, `WarehouseNO`) VALUES
  (1, 72, 'EXT-WH-72'),
  (2, 2, 'EXT-WH-02');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `OuterTradeStatus`, `CheckMsg`, `TradeFlagID`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `ChargeType`, `bInvoice`, `SellSkuCount`, `GoodsTypeCount`, `EstimateWeight`, `CustomerRemark`, `Remark`, `AppendRemark`, `TradeFrom`) VALUES
  (7201, 'QV_PUSH_01', 'TB772000001', 1, 72, 1, 1, '李磊', '13912347201', '广东省', '广州市', '天河区', '推送路1号', 11, 0, '', 0, 59.90, 0, 0, 59.90, NOW(), NOW(), 4, 0, 1, 1, 0.9, '', '', '', '1'),
  (7202, 'QVT202607202', 'TB772000002', 1, 72, 2, 2, '张涛', '13912347202', '江苏省', '南京市', '鼓楼区', '推送路2号', 11, 1, '仓库编码不存在', 1, 119.80, 0, 0, 119.80, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), 1, 0, 2, 2, 2.8, '尽快发货', '', '', '1'),
  (7203, 'QVT202607203', 'TB772000003', 2, 72, 1, 3, '刘强', '13912347203', '上海市', '上海市', '浦东新区', '推送路3号', 11, 2, '', 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 1, 0, 1, 1, 0.4, '', '', '', '1'),
  (7204, 'QVT202607204', 'TB772000004', 2, 72, 2, 4, '陈娟', '13912347204', '北京市', '北京市', '朝阳区', '推送路4号', 11, 3, '', 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), 1, 0, 1, 1, 0.9, '', '', '', '1'),
  (7205, 'QVT202607205', 'TB772000005', 1, 72, 1, 5, '杨丽', '13912347205', '广东省', '广州市', '天河区', '推送路5号', 11, 0, '', 2, 189.80, 10, 0, 199.80, DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), 1, 1, 3, 2, 3.3, '要发票', '客服已确认', '轻放', '1'),
  (7206, 'QVT202607206', 'TB772000006', 2, 72, 3, 6, '黄静', '13912347206', '江苏省', '南京市', '鼓楼区', '推送路6号', 11, 0, '', 0, 129.00, 0, 10, 119.00, DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), 1, 0, 1, 1, 0.9, '', '', '', '2'),
  (7207, 'QVT202607207', 'TB772000007', 3, 72, 3, 7, '赵敏', '13912347207', '上海市', '上海市', '浦东新区', '推送路7号', 11, 1, '收件地址不完整', 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 25 DAY), DATE_SUB(NOW(), INTERVAL 25 DAY), 1, 0, 1, 1, 0.4, '', '客服已确认', '', '1'),
  (7208, 'QVT202607208', 'TB772000008', 3, 72, 1, 8, '周艳', '13912347208', '北京市', '北京市', '朝阳区', '推送路8号', 11, 0, '', 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), 1, 0, 1, 1, 1.9, '', '', '', '1'),
  (7209, 'QVT202607209', 'TB772000009', 1, 72, 1, 9, '吴刚', '13912347209', '广东省', '广州市', '天河区', '推送路9号', 5, 0, '', 0, 59.90, 0, 0, 59.90, NOW(), NOW(), 1, 0, 1, 1, 0.9, '', '', '', '1'),
  (7210, 'QVT202607210', 'TB772000010', 1, 1, 1, 10, '徐勇', '13912347210', '江苏省', '南京市', '鼓楼区', '推送路10号', 11, 0, '', 0, 59.90, 0, 0, 59.90, NOW(), NOW(), 1, 0, 1, 1, 0.9, '', '', '', '1'),
  (7211, 'QVT202607211', 'TB772000011', 2, 2, 2, 11, '孙娜', '13912347211', '上海市', '上海市', '浦东新区', '推送路11号', 11, 0, '', 0, 59.90, 0, 0, 59.90, NOW(), NOW(), 1, 0, 1, 1, 0.9, '', '', '', '1'),
  (7212, 'QVT202607212', 'TB772000012', 1, 72, 2, 12, '胡军', '13912347212', '北京市', '北京市', '朝阳区', '推送路12号', 11, 0, '', 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), 1, 0, 1, 1, 0.9, '', 'O''Brien 说\\不急', '', '1');
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`, `bGift`) VALUES
  (7201, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉T恤', '平台小码', 0),
  (7202, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码', 0),
  (7202, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码', 0),
  (7203, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码', 0),
  (7204, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉T恤', '平台小码', 0),
  (7205, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码', 0),
  (7205, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 70.0, '平台牛仔裤', '平台小码', 1),
  (7206, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', 0),
  (7207, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码', 0),
  (7208, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码', 0),
  (7209, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉T恤', '平台小码', 0),
  (7210, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉T恤', '平台小码', 0),
  (7211, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉T恤', '平台小码', 0),
  (7212, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59.9, '平台纯棉T恤', '平台小码', 0);
