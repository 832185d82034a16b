-- Finance check (status 4): orders 16301-16312 over shops 1-3 and 0 to 45 days back;
-- 16302 and 16309 cash on delivery, 16303 and 16309 with an invoice, 16304 with its
-- amount changed and a favour of 30 (above trade_FavourableLimit 20), flags 4 on 16304
-- and 16310 and 5 on 16307, 16305 frozen, 16306 held by zhangmin, 16308 short of
-- stock (999 pieces), 16310 from warehouse 2; notes of admin and zhangmin on 16301.
-- Pre-orders 16321-16322 (16322 cash on delivery) for the warehouse change.
--
-- Ids owned here:
--   g_customer_customerlist: 16301-16302
--   g_trade_tradelist: 16301-16340
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_FavourableLimit', '20', '优惠金额超过此值进财审');

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`) VALUES
  (16301, '沈佳', '佳佳小铺', '13912316301', '浙江省', '杭州市', '西湖区', '财审路1号', '2025-06-01 10:00:00'),
  (16302, '钱程', 'qian_cheng', '13912316302', '浙江省', '宁波市', '海曙区', '财审路2号', '2025-06-02 10:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFrom`, `TradeFlagID`, `bFreezed`, `FreezeReason`, `CheckoutOperatorID`, `CheckoutOperatorName`, `ChargeType`, `bInvoice`, `InvoiceTitle`, `InvoiceContent`, `GoodsChanged`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (16301, 'QVF202616301', 'TB-16301-A', 1, 1, 1, 16301, '沈佳', '13912316301', '浙江省', '杭州市', '西湖区', '财审路1号', 4, 1, '1', 0, 0, '', 0, '', 1, 0, '', '', 0, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '周末送货', '已核对付款', '', 1, 1),
  (16302, 'QVF202616302', 'TB-16302-A', 2, 1, 2, 16302, '钱程', '13912316302', '浙江省', '杭州市', '西湖区', '财审路2号', 4, 1, '1', 0, 0, '', 0, '', 4, 0, '', '', 0, 119.8, 10, 0, 0, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '', '货到付款', '', 2, 1),
  (16303, 'QVF202616303', 'TB-16303-A', 3, 1, 3, 1, '李磊', '13912316303', '浙江省', '杭州市', '西湖区', '财审路3号', 4, 1, '1', 0, 0, '', 0, '', 1, 1, '杭州雀洛科技有限公司', '办公用品', 0, 129, 0, 0, 129, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '要开发票', '', '发票随货', 1, 1),
  (16304, 'QVF202616304', 'TB-16304-A', 1, 1, 1, 2, '张涛', '13912316304', '浙江省', '杭州市', '西湖区', '财审路4号', 4, 1, '1', 4, 0, '', 0, '', 1, 0, '', '', 10, 119.8, 0, 30, 89.8, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '改价后优惠30', '', 2, 1),
  (16305, 'QVF202616305', 'TB-16305-A', 2, 1, 2, 3, '刘强', '13912316305', '浙江省', '杭州市', '西湖区', '财审路5号', 4, 1, '1', 0, 1, '核对付款', 0, '', 1, 0, '', '', 0, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), '', '', '', 1, 1),
  (16306, 'QVF202616306', 'TB-16306-A', 3, 1, 3, 4, '陈娟', '13912316306', '浙江省', '杭州市', '西湖区', '财审路6号', 4, 1, '1', 0, 0, '', 2, 'zhangmin', 1, 0, '', '', 0, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '', '张敏处理中', '', 1, 1),
  (16307, 'QVF202616307', 'TB-16307-A', 1, 1, 1, 5, '杨丽', '13912316307', '浙江省', '杭州市', '西湖区', '财审路7号', 4, 1, '1', 5, 0, '', 0, '', 1, 0, '', '', 0, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), '', '', '', 1, 1),
  (16308, 'QVF202616308', 'TB-16308-A', 2, 1, 2, 6, '黄静', '13912316308', '浙江省', '杭州市', '西湖区', '财审路8号', 4, 1, '1', 0, 0, '', 0, '', 1, 0, '', '', 0, 59840.1, 0, 0, 59840.1, DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), '', '库存不足待确认', '', 999, 1),
  (16309, 'QVF202616309', 'TB-16309-A', 3, 1, 3, 7, '赵敏', '13912316309', '浙江省', '杭州市', '西湖区', '财审路9号', 4, 1, '1', 0, 0, '', 0, '', 4, 1, '赵敏', '办公用品', 0, 188.9, 10, 0, 0, DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), '要发票', '', '', 2, 2),
  (16310, 'QVF202616310', 'TB-16310-A', 1, 2, 2, 8, '周艳', '13912316310', '浙江省', '杭州市', '西湖区', '财审路10号', 4, 1, '1', 4, 0, '', 0, '', 1, 0, '', '', 0, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), '', '', '', 1, 1),
  (16311, 'QVF202616311', 'TB-16311-A', 2, 1, 1, 9, '吴刚', '13912316311', '浙江省', '杭州市', '西湖区', '财审路11号', 4, 1, '1', 0, 0, '', 0, '', 1, 0, '', '', 0, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), '', '', '', 1, 1),
  (16312, 'QVF202616312', 'TB-16312-A', 3, 1, 3, 10, '徐勇', '13912316312', '浙江省', '杭州市', '西湖区', '财审路12号', 4, 1, '1', 0, 0, '', 0, '', 1, 0, '', '', 0, 119.8, 0, 0, 119.8, DATE_SUB(NOW(), INTERVAL 45 DAY), DATE_SUB(NOW(), INTERVAL 45 DAY), '', '', '', 2, 1),
  (16321, 'QVF202616321', 'TB-16321-A', 1, 1, 1, 11, '孙娜', '13912316321', '浙江省', '杭州市', '西湖区', '财审路21号', 1, 1, '1', 0, 0, '', 0, '', 1, 0, '', '', 0, 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '', '预订单', '', 1, 1),
  (16322, 'QVF202616322', 'TB-16322-A', 2, 1, 2, 12, '胡军', '13912316322', '浙江省', '杭州市', '西湖区', '财审路22号', 1, 1, '1', 0, 0, '', 0, '', 4, 0, '', '', 0, 59.9, 0, 0, 0, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '预订单 货到付款', '', 1, 1);

INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (16301, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (16302, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 2, 59.9, '平台牛仔裤', '平台小码'),
  (16303, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码'),
  (16304, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码'),
  (16305, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (16306, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (16307, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (16308, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 999, 59.9, '平台牛仔裤', '平台小码'),
  (16309, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码'),
  (16309, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (16310, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (16311, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (16312, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码'),
  (16321, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (16322, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码');

INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (16301, 1, 0, '订单进入财务审核', NOW() - INTERVAL 3 HOUR),
  (16301, 1, 1, '付款已到账，待财务确认', NOW() - INTERVAL 2 HOUR),
  (16301, 2, 1, '客户催发货', NOW() - INTERVAL 1 HOUR),
  (16304, 1, 0, '修改货品金额', NOW() - INTERVAL 1 HOUR),
  (16305, 1, 0, '冻结订单:核对付款', NOW() - INTERVAL 1 HOUR);
