-- Orders in transit (status 8): 8301-8315 paid and sent 0 to 40 days back (two each
-- today and two days back), in shops 1-3 with companies 1-3; flags 4 on 8302 and
-- 8310, 5 on 8306; 8307 frozen; 8308 with a line matched to no goods; notes on 8301;
-- customers 8301 (a quote in the nickname) and 8302 (two words).
--
-- Ids owned here:
--   g_customer_customerlist: 8301-8302
--   g_trade_tradelist: 8301-8315
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`) VALUES
  (8301, '陈晨', 'O''Neil 小店', '13912348301', '浙江省', '杭州市', '西湖区', '在途路1号', '2025-05-01 10:00:00'),
  (8302, '吴敏', 'hua mei_shop', '13912348302', '浙江省', '杭州市', '西湖区', '在途路2号', '2025-05-02 10:00:00');
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFlagID`, `bFreezed`, `FreezeReason`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `SndTime`, `PostID`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (8301, 'QVT202608301', 'TB-8301-A', 1, 1, 1, 8301, '陈晨', '13912348301', '浙江省', '杭州市', '西湖区', '在途路1号', 8, 1, 0, 0, '', 129, 0, 0, 129, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), 'SF830008301', '请尽快送达', '', '', 1, 1),
  (8302, 'QVT202608302', 'TB-8302-A', 2, 1, 2, 8302, '吴敏', '13912348302', '浙江省', '杭州市', '西湖区', '在途路2号', 8, 1, 4, 0, '', 119.8, 0, 0, 119.8, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), 'SF830008302', '', '', '易碎轻放', 2, 1),
  (8303, 'QVT202608303', 'TB-8303-A', 3, 1, 3, 1, '李磊', '13912348303', '浙江省', '杭州市', '西湖区', '在途路3号', 8, 1, 0, 0, '', 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), 'SF830008303', '', '已电话确认', '', 1, 1),
  (8304, 'QVT202608304', 'TB-8304-A', 1, 1, 2, 2, '张涛', '13912348304', '浙江省', '杭州市', '西湖区', '在途路4号', 8, 1, 0, 0, '', 258, 0, 0, 258, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF830008304', '', '客户O''Brien要求放门卫', '', 2, 1),
  (8305, 'QVT202608305', 'TB-8305-A', 2, 1, 1, 3, '刘强', '13912348305', '浙江省', '杭州市', '西湖区', '在途路5号', 8, 1, 0, 0, '', 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), 'SF830008305', '请尽快送达', '', '', 1, 1),
  (8306, 'QVT202608306', 'TB-8306-A', 3, 1, 3, 4, '陈娟', '13912348306', '浙江省', '杭州市', '西湖区', '在途路6号', 8, 1, 5, 0, '', 119.8, 0, 0, 119.8, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), 'SF830008306', '', '', '', 2, 1),
  (8307, 'QVT202608307', 'TB-8307-A', 1, 1, 1, 5, '杨丽', '13912348307', '浙江省', '杭州市', '西湖区', '在途路7号', 8, 1, 0, 1, '地址待确认', 129, 0, 0, 129, DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), 'SF830008307', '', '', '', 1, 1),
  (8308, 'QVT202608308', 'TB-8308-A', 2, 1, 2, 6, '黄静', '13912348308', '浙江省', '杭州市', '西湖区', '在途路8号', 8, 1, 0, 0, '', 119.8, 0, 0, 119.8, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), 'SF830008308', '', '', '', 2, 1),
  (8309, 'QVT202608309', 'TB-8309-A', 3, 1, 1, 7, '赵敏', '13912348309', '浙江省', '杭州市', '西湖区', '在途路9号', 8, 1, 0, 0, '', 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), 'SF830008309', '', '', '', 1, 1),
  (8310, 'QVT202608310', 'TB-8310-A', 1, 1, 3, 8, '周艳', '13912348310', '浙江省', '杭州市', '西湖区', '在途路10号', 8, 1, 4, 0, '', 258, 0, 0, 258, DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), DATE_SUB(NOW(), INTERVAL 15 DAY), 'SF830008310', '', '', '', 2, 1),
  (8311, 'QVT202608311', 'TB-8311-A', 2, 1, 2, 9, '吴刚', '13912348311', '浙江省', '杭州市', '西湖区', '在途路11号', 8, 1, 0, 0, '', 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 DAY), DATE_SUB(NOW(), INTERVAL 20 DAY), 'SF830008311', '', '', '', 1, 1),
  (8312, 'QVT202608312', 'TB-8312-A', 3, 1, 1, 10, '徐勇', '13912348312', '浙江省', '杭州市', '西湖区', '在途路12号', 8, 1, 0, 0, '', 119.8, 0, 0, 119.8, DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), DATE_SUB(NOW(), INTERVAL 30 DAY), 'SF830008312', '', '', '', 2, 1),
  (8313, 'QVT202608313', 'TB-8313-A', 1, 1, 3, 11, '孙娜', '13912348313', '浙江省', '杭州市', '西湖区', '在途路13号', 8, 1, 0, 0, '', 129, 0, 0, 129, DATE_SUB(NOW(), INTERVAL 31 DAY), DATE_SUB(NOW(), INTERVAL 31 DAY), DATE_SUB(NOW(), INTERVAL 31 DAY), 'SF830008313', '', '', '', 1, 1),
  (8314, 'QVT202608314', 'TB-8314-A', 2, 1, 1, 12, '胡军', '13912348314', '浙江省', '杭州市', '西湖区', '在途路14号', 8, 1, 0, 0, '', 119.8, 0, 0, 119.8, DATE_SUB(NOW(), INTERVAL 35 DAY), DATE_SUB(NOW(), INTERVAL 35 DAY), DATE_SUB(NOW(), INTERVAL 35 DAY), 'SF830008314', '', '', '', 2, 1),
  (8315, 'QVT202608315', 'TB-8315-A', 3, 1, 2, 13, '何磊', '13912348315', '浙江省', '杭州市', '西湖区', '在途路15号', 8, 1, 0, 0, '', 59.9, 0, 0, 59.9, DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), 'SF830008315', '', '', '', 1, 1);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (8301, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码'),
  (8302, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码'),
  (8303, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (8304, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 129, '平台纯棉T恤', '平台小码'),
  (8305, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (8306, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 2, 59.9, '平台牛仔裤', '平台小码'),
  (8307, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码'),
  (8308, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码'),
  (8308, 0, 0, 'PT8308', '平台围巾', 'R', '红色', 1, 19.9, '平台围巾', '红色'),
  (8309, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (8310, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 129, '平台纯棉T恤', '平台小码'),
  (8311, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (8312, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 2, 59.9, '平台牛仔裤', '平台小码'),
  (8313, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码'),
  (8314, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码'),
  (8315, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码');
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (8301, 1, 0, '订单发货', NOW() - INTERVAL 2 HOUR),
  (8301, 1, 1, '客户要求周末送货', NOW() - INTERVAL 1 HOUR),
  (8301, 2, 1, '已通知快递', NOW());
