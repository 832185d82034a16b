-- Order query filters: orders 15201-15210 meeting the quick-filter nodes: 15201 paid
-- today, 15202 shipped yesterday (problem parcel, tracking not updated for 5 days),
-- 15203 with a gift line, 15204 with a refund asked, 15205 with a note, 15206 with a
-- compensation, 15207 with a return (15201 here), 15208 an after-sales exchange in
-- cash on delivery, 15209 from an import, 15210 outsourced; zhangmin's saved group
-- "已发货订单" beside admin's of the same name (type 4).
--
-- Ids owned here:
--   g_trade_tradelist: 15201-15210
--   g_sellback_list: 15201
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `TradeFrom`, `RefundStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `SndTime`, `LastModifyTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (15201, 'QVF202615201', 'TB-15201', 1, 1, 1, 15101, '欧布莱恩', '13912315201', '浙江省', '杭州市', '西湖区', '过滤路1号', 2, 1, 1, '1', 0, 129, 129, NOW(), NOW(), NULL, NOW(), '', 1, 1),
  (15202, 'QVF202615202', 'TB-15202', 2, 1, 2, 15102, '钱多多', '13912315202', '浙江省', '杭州市', '西湖区', '过滤路2号', 8, 1, 1, '1', 0, 59.9, 59.9, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 'SF1515202', 1, 1),
  (15203, 'QVF202615203', 'TB-15203', 3, 1, 1, 15101, '欧布莱恩', '13912315203', '浙江省', '杭州市', '西湖区', '过滤路3号', 5, 1, 1, '1', 0, 119.8, 119.8, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NULL, NOW() - INTERVAL 3 DAY, '', 2, 2),
  (15204, 'QVF202615204', 'TB-15204', 1, 1, 1, 15102, '钱多多', '13912315204', '浙江省', '杭州市', '西湖区', '过滤路4号', 2, 1, 1, '1', 1, 59.9, 59.9, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 4 DAY, NULL, NOW() - INTERVAL 4 DAY, '', 1, 1),
  (15205, 'QVF202615205', 'TB-15205', 2, 1, 1, 15101, '欧布莱恩', '13912315205', '浙江省', '杭州市', '西湖区', '过滤路5号', 4, 1, 1, '2', 0, 59.9, 59.9, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NULL, NOW() - INTERVAL 5 DAY, '', 1, 1),
  (15206, 'QVF202615206', 'TB-15206', 3, 1, 3, 15102, '钱多多', '13912315206', '浙江省', '杭州市', '西湖区', '过滤路6号', 11, 1, 1, '1', 0, 258, 258, NOW() - INTERVAL 40 DAY, NOW() - INTERVAL 40 DAY, NOW() - INTERVAL 38 DAY, NOW() - INTERVAL 30 DAY, 'YT1515206', 2, 1),
  (15207, 'QVF202615207', 'TB-15207', 1, 1, 2, 15101, '欧布莱恩', '13912315207', '浙江省', '杭州市', '西湖区', '过滤路7号', 11, 1, 1, '1', 0, 129, 129, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 19 DAY, NOW() - INTERVAL 10 DAY, 'ZT1515207', 1, 1),
  (15208, 'QVF202615208', 'TB-15208', 2, 1, 1, 15102, '钱多多', '13912315208', '浙江省', '杭州市', '西湖区', '过滤路8号', 1, 4, 4, '5', 0, 59.9, 0, NOW() - INTERVAL 6 DAY, NULL, NULL, NOW() - INTERVAL 6 DAY, '', 1, 1),
  (15209, 'QVF202615209', 'TB-15209', 3, 1, 1, 15101, '欧布莱恩', '13912315209', '浙江省', '杭州市', '西湖区', '过滤路9号', 2, 2, 2, '4', 0, 119.8, 119.8, NOW() - INTERVAL 7 DAY, NOW() - INTERVAL 7 DAY, NULL, NOW() - INTERVAL 7 DAY, '', 2, 1),
  (15210, 'QVF202615210', 'TB-15210', 1, 1, 1, 15102, '钱多多', '13912315210', '浙江省', '杭州市', '西湖区', '过滤路10号', 10, 1, 1, '1', 0, 59.9, 59.9, NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 8 DAY, NULL, NOW() - INTERVAL 8 DAY, '', 1, 1);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `SellCount`, `SellPrice`, `bGift`) VALUES
  (15201, 1, 1, 'QV0001', '纯棉T恤', 1, 129, 0),
  (15203, 2, 4, 'QV0002', '连帽卫衣', 1, 59.9, 0),
  (15203, 1, 1, 'QV0001', '纯棉T恤（赠品）', 1, 0, 1),
  (15206, 3, 7, 'QV0003', '牛仔裤', 2, 129, 0);
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (15205, 2, 1, '客户要求改期送货', NOW());
INSERT INTO `g_trade_drawback` (`TradeID`, `OperatorID`, `CreateTime`, `DrawBackValue`, `Reason`, `DrawBackMonth`, `Remark`) VALUES
  (15206, 1, NOW() - INTERVAL 30 DAY, -5, '包装破损补偿', 0, '');
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `OrigTradeID`, `CustomerID`, `SellbackType`, `TradeStatus`, `RegTime`, `TheCause`, `GoodsList`, `PayTotal`, `Remark`) VALUES
  (15201, 'TH15201', 15207, 15101, 1, 0, NOW() - INTERVAL 9 DAY, '质量问题', '纯棉T恤 x1', 129, '');
INSERT INTO `g_api_logisticlist` (`LogisticID`, `OrderID`, `PostID`, `LastDetailTime`, `PostStatus`) VALUES
  (2, 15202, 'SF1515202', NOW() - INTERVAL 5 DAY, 4);
INSERT INTO `g_cfg_filter` (`Type`, `Uid`, `Name`, `Value`, `btnValue`) VALUES
  (4, 2, '已发货订单', '{"sel_tradefrom":"1","tradetype":"1"}', '');
