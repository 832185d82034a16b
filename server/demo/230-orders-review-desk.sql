-- Order review desk: orders 6701-6734 awaiting review, one or more for every quick
-- filter node, paid 0 to 40 days back (relative to the load time); companies
-- 6701 (SF-RM, platform e-waybill) and 6702 (YTO-RM, pooled); order 6728 locked by
-- zhangmin, 6722 frozen, 6708's only line has no stock row in its warehouse, 6704
-- is short of stock; 6731-6734 pass a review. Orders of a few hours ago never date
-- before today's midnight, so the day filters count them as today's in the small hours.
--
-- Ids owned here:
--   g_cfg_logisticlist: 6701-6702
--   g_trade_tradelist: 6701-6734
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (6701, '顺丰电子面单', 'SF', 'SF-RM', 0, 0, 0, 'demo-sf-rm'),
  (6702, '圆通电子面单', 'YTO', 'YTO-RM', 0, 0, 0, 'demo-yto-rm');
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_TradeCheck_ShowPicture', '1', '审单显示货品图片'),
  ('global_bopen_redeliver_trade', '1', '允许取消订单并重新递交'),
  ('trade_Get_LogisticsNo_Manual', '0', '手动获取电子面单号')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
UPDATE `g_goods_goodslist` SET `bLarge` = 1 WHERE `GoodsID` = 27;
UPDATE `g_goods_goodsspec` SET `SpecPicName` = CONCAT('sku_', `SpecID`, '.jpg') WHERE `SpecID` IN (5, 8, 10);
UPDATE `g_goods_goodsspec` SET `SpecPicUrl` = 'https://img.example.com/sku_12.jpg' WHERE `SpecID` = 12;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`,
  `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`, `TradeTime`, `PayTime`, `RegTime`,
  `CustomerRemark`, `Remark`, `RemarkFlag`, `TradeFlagID`, `SalesManName`) VALUES
  (6701, 'SH2026126701', 'TB6701', 1, 1, 6701, 1, '陈娟', '13810036701', '浙江省', '杭州市', '西湖区', '文三路67号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, GREATEST(CURDATE() + INTERVAL 3 MINUTE, NOW() - INTERVAL 2 HOUR), GREATEST(CURDATE() + INTERVAL 4 MINUTE, NOW() - INTERVAL 1 HOUR), NOW(), '周末送达', '已电话确认', 1, 4, 'admin'),
  (6702, 'SH2026126702', 'TB6702', 2, 1, 6702, 2, '黄静', '13810036702', '广东省', '广州市', '天河区', '体育路2号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, GREATEST(CURDATE() + INTERVAL 2 MINUTE, NOW() - INTERVAL 3 HOUR), GREATEST(CURDATE() + INTERVAL 3 MINUTE, NOW() - INTERVAL 2 HOUR), NOW(), '请用纸箱', '', 0, 0, ''),
  (6703, 'SH2026126703', 'TB6703', 1, 2, 1, 3, '徐勇', '13810036703', '北京市', '北京市', '朝阳区', '幸福路3号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '改地址已处理', 1, 0, ''),
  (6704, 'SH2026126704', 'TB6704', 3, 1, 2, 4, '朱芳', '13810036704', '江苏省', '南京市', '鼓楼区', '中山路4号', 2, '1', 1, 1, 6450, 0, 0, 6450, 50, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW(), '', '', 0, 0, ''),
  (6705, 'SH2026126705', 'TB6705', 1, 1, 1, 5, '何磊', '13810036705', '浙江省', '杭州市', '滨江区', '江南大道5号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 2, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW(), '', '', 0, 0, ''),
  (6706, 'SH2026126706', 'TB6706', 2, 1, 0, 6, '罗娟', '13810036706', '浙江省', '杭州市', '余杭区', '文一西路6号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW(), '', '', 0, 0, ''),
  (6707, 'SH2026126707', 'TB6707', 1, 0, 1, 7, '张涛', '13810036707', '江苏省', '南京市', '玄武区', '北京东路7号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 7 DAY, NOW() - INTERVAL 7 DAY, NOW(), '', '', 0, 0, ''),
  (6708, 'SH2026126708', 'TB6708', 1, 1, 1, 8, '李娜', '13810036708', '上海市', '上海市', '浦东新区', '世纪大道8号', 2, '1', 1, 1, 12.5, 0, 0, 12.5, 1, NOW() - INTERVAL 10 DAY, NOW() - INTERVAL 10 DAY, NOW(), '', '', 0, 0, ''),
  (6709, 'SH2026126709', 'TB6709', 2, 1, 1, 9, '王强', '13810036709', '上海市', '上海市', '徐汇区', '漕溪路9号', 2, '1', 4, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 20 DAY, NOW() - INTERVAL 20 DAY, NOW(), '', '', 0, 0, ''),
  (6710, 'SH2026126710', 'TB6710', 1, 1, 1, 11, '刘洋', '13810036710', '浙江省', '宁波市', '鄞州区', '天童路10号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 31 DAY, NOW() - INTERVAL 31 DAY, NOW(), '', '', 0, 0, ''),
  (6711, 'SH2026126711', 'TB6711', 1, 1, 1, 11, '刘洋', '13810036710', '浙江省', '宁波市', '鄞州区', '天童路10号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 40 DAY, NOW() - INTERVAL 40 DAY, NOW(), '', '', 0, 0, ''),
  (6712, 'SH2026126712', 'TB6712A,TB6712B', 1, 1, 1, 12, '杨敏', '13810036712', '浙江省', '温州市', '鹿城区', '人民路12号', 2, '1', 1, 1, 119.8, 0, 0, 119.8, 2, GREATEST(CURDATE() + INTERVAL 1 MINUTE, NOW() - INTERVAL 4 HOUR), GREATEST(CURDATE() + INTERVAL 2 MINUTE, NOW() - INTERVAL 3 HOUR), NOW(), '', '', 0, 0, ''),
  (6713, 'SH2026126713', 'TB6713', 2, 1, 1, 13, '赵静', '13810036713', '广东省', '深圳市', '南山区', '科技园13号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 2, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', 0, 0, ''),
  (6714, 'SH2026126714', 'TB6714', 1, 1, 1, 14, '孙丽', '13810036714', '广东省', '深圳市', '福田区', '深南大道14号', 2, '1', 1, 1, 59.9, 0, 5, 54.9, 1, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW(), '', '', 0, 0, ''),
  (6715, 'SH2026126715', 'TB6715', 3, 1, 1, 15, '周杰', '13810036715', '湖北省', '武汉市', '洪山区', '珞喻路15号', 2, '1', 1, 4, 59.9, 0, 0, 0, 1, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW(), '', '', 0, 0, ''),
  (6716, 'SH2026126716', '', 1, 1, 1, 16, '吴敏', '13810036716', '湖北省', '武汉市', '武昌区', '中南路16号', 2, '2', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 4 DAY, NOW(), '', '', 0, 0, ''),
  (6717, 'SH2026126717', 'TB6717', 1, 1, 1, 17, '郑伟', '13810036717', '四川省', '成都市', '武侯区', '人民南路17号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW(), '', '', 0, 0, ''),
  (6718, 'SH2026126718', 'TB6718', 2, 1, 1, 18, '冯军', '13810036718', '四川省', '成都市', '锦江区', '春熙路18号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 6 DAY, NOW(), '', '', 0, 0, ''),
  (6719, 'SH2026126719', 'TB6719', 1, 1, 1, 19, '陈静', '13810036719', '福建省', '厦门市', '思明区', '中山路19号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 8 DAY, NOW(), '', '', 0, 0, ''),
  (6720, 'SH2026126720', 'TB6720', 1, 1, 1, 20, '褚红', '13810036720', '福建省', '福州市', '鼓楼区', '五四路20号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 9 DAY, NOW() - INTERVAL 9 DAY, NOW(), '', '', 0, 0, ''),
  (6721, 'SH2026126721', 'TB6721', 3, 1, 1, 1, '陈娟', '13810036701', '浙江省', '杭州市', '西湖区', '文三路67号', 2, '2', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 12 DAY, NOW() - INTERVAL 12 DAY, NOW(), '', '', 0, 0, ''),
  (6722, 'SH2026126722', 'TB6722', 1, 1, 1, 2, '黄静', '13810036702', '广东省', '广州市', '天河区', '体育路2号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 15 DAY, NOW() - INTERVAL 15 DAY, NOW(), '', '', 0, 0, ''),
  (6723, 'SH2026126723', 'TB6723', 1, 1, 1, 3, '徐勇', '13810036703', '北京市', '北京市', '朝阳区', '幸福路3号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, GREATEST(CURDATE() + INTERVAL 4 MINUTE, NOW() - INTERVAL 1 HOUR), GREATEST(CURDATE() + INTERVAL 4 MINUTE, NOW() - INTERVAL 1 HOUR), NOW(), '', '', 0, 0, ''),
  (6724, 'SH2026126724', 'TB6724', 2, 1, 1, 4, '朱芳', '13810036704', '江苏省', '南京市', '鼓楼区', '中山路4号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', 2, 0, ''),
  (6725, 'SH2026126725', 'TB6725', 1, 1, 1, 5, '何磊', '13810036705', '浙江省', '杭州市', '滨江区', '江南大道5号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW(), '', '', 3, 0, ''),
  (6726, 'SH2026126726', 'TB6726', 1, 1, 1, 6, '罗娟', '13810036706', '浙江省', '杭州市', '余杭区', '文一西路6号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW(), '', '', 4, 0, ''),
  (6727, 'SH2026126727', 'TB6727', 3, 1, 1, 7, '张涛', '13810036707', '江苏省', '南京市', '玄武区', '北京东路7号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 4 DAY, NOW(), '', '', 5, 0, ''),
  (6728, 'SH2026126728', 'TB6728', 1, 1, 1, 8, '李娜', '13810036708', '上海市', '上海市', '浦东新区', '世纪大道8号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW(), '', '', 0, 0, ''),
  (6729, 'SH2026126729', 'TB6729', 2, 1, 1, 9, '王强', '13810036709', '上海市', '上海市', '徐汇区', '漕溪路9号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 6 DAY, NOW(), '', '', 0, 5, ''),
  (6730, 'SH2026126730', 'TB6730', 1, 1, 6701, 10, '刘洋', '13810036730', '浙江省', '宁波市', '海曙区', '中山西路30号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', 0, 0, ''),
  (6731, 'SH2026126731', 'TB6731', 1, 1, 6701, 12, '杨敏', '13810036731', '浙江省', '温州市', '鹿城区', '人民路31号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, GREATEST(CURDATE() + INTERVAL 3 MINUTE, NOW() - INTERVAL 2 HOUR), GREATEST(CURDATE() + INTERVAL 3 MINUTE, NOW() - INTERVAL 2 HOUR), NOW(), '', '', 0, 0, ''),
  (6732, 'SH2026126732', 'TB6732', 2, 1, 6702, 13, '赵静', '13810036732', '广东省', '深圳市', '南山区', '科技园32号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, GREATEST(CURDATE() + INTERVAL 2 MINUTE, NOW() - INTERVAL 3 HOUR), GREATEST(CURDATE() + INTERVAL 2 MINUTE, NOW() - INTERVAL 3 HOUR), NOW(), '', '', 0, 0, ''),
  (6733, 'SH2026126733', 'TB6733', 1, 2, 1, 14, '孙丽', '13810036733', '广东省', '深圳市', '福田区', '深南大道33号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW(), '', '', 0, 0, ''),
  (6734, 'SH2026126734', 'TB6734', 3, 1, 2, 15, '周杰', '13810036734', '湖北省', '武汉市', '洪山区', '珞喻路34号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW(), '', '', 0, 0, '');
UPDATE `g_trade_tradelist` SET `bInvoice` = 1, `InvoiceTitle` = '杭州雀洛科技有限公司' WHERE `TradeID` = 6717;
UPDATE `g_trade_tradelist` SET `RefundStatus` = 1 WHERE `TradeID` = 6720;
UPDATE `g_trade_tradelist` SET `bFreezed` = 1, `FreezeReason` = '客户要求暂缓发货' WHERE `TradeID` = 6722;
UPDATE `g_trade_tradelist` SET `CheckoutOperatorID` = 2, `CheckoutOperatorName` = 'zhangmin', `CheckoutTime` = NOW()
  WHERE `TradeID` = 6728;
UPDATE `g_trade_tradelist` SET `AppendRemark` = '易碎品' WHERE `TradeID` = 6730;

-- One line per order (SKU 5, one piece) unless listed below.
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `bGift`, `TradeGoodsNO`,
  `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`)
  SELECT o.`TradeID`, gs.`GoodsID`, gs.`SpecID`, o.`Cnt`, gs.`SpecPriceDetail`, o.`Gift`, g.`GoodsNO`, g.`GoodsName`,
         gs.`SpecCode`, gs.`SpecName`
  FROM (SELECT t.`TradeID`, 5 AS `SpecID`, 1 AS `Cnt`, 0 AS `Gift` FROM `g_trade_tradelist` t
        WHERE t.`TradeID` BETWEEN 6701 AND 6734 AND t.`TradeID` NOT IN (6704, 6705, 6708, 6713, 6721)
        UNION ALL SELECT 6701, 8, 1, 0 UNION ALL SELECT 6702, 10, 1, 0 UNION ALL SELECT 6712, 12, 1, 0
        UNION ALL SELECT 6704, 1, 50, 0
        UNION ALL SELECT 6705, 8, 1, 0
        UNION ALL SELECT 6708, 76, 1, 0
        UNION ALL SELECT 6713, 5, 1, 0 UNION ALL SELECT 6713, 14, 1, 1
        UNION ALL SELECT 6721, gs2.`SpecID`, 1, 0 FROM `g_goods_goodsspec` gs2 WHERE gs2.`GoodsID` = 27 AND gs2.`SpecID` =
          (SELECT MIN(`SpecID`) FROM `g_goods_goodsspec` WHERE `GoodsID` = 27)) o
  JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = o.`SpecID`
  JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`;
-- A platform line that matches no goods of the system.
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (6705, 0, 0, 1, 19.9, '平台赠品贴纸', '默认');
INSERT INTO `g_trade_extend` (`TradeID`, `SimpleGoods`, `PayAccount`)
  SELECT `TradeID`, CONCAT('货品x', 0 + `SellSkuCount`), CONCAT('buyer', `TradeID`, '@example.com')
  FROM `g_trade_tradelist` WHERE `TradeID` BETWEEN 6701 AND 6734;
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `TotalMoney`, `PayTime`) VALUES
  ('PAY6701', 1, 6701, 'TB6701', 59.9, GREATEST(CURDATE() + INTERVAL 4 MINUTE, NOW() - INTERVAL 1 HOUR)),
  ('PAY6730', 1, 6730, 'TB6730', 59.9, NOW() - INTERVAL 1 DAY);
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`) VALUES
  (6701, 1, '订单递交', GREATEST(CURDATE() + INTERVAL 4 MINUTE, NOW() - INTERVAL 1 HOUR), 0),
  (6701, 2, '客户来电要求周末送达', NOW() - INTERVAL 30 MINUTE, 1),
  (6730, 1, '订单递交', NOW() - INTERVAL 1 DAY, 0),
  (6730, 2, '易碎品请加泡沫', NOW() - INTERVAL 20 HOUR, 1),
  (6730, 1, '已通知仓库', NOW() - INTERVAL 19 HOUR, 1);
INSERT INTO `g_sellback_list` (`OrigTradeID`, `ShopID`, `CustomerID`) VALUES (6718, 2, 18);
INSERT INTO `g_trade_drawback` (`TradeID`, `OperatorID`, `CreateTime`, `DrawBackValue`, `Reason`) VALUES
  (6719, 1, NOW() - INTERVAL 7 DAY, 10, '补运费');
UPDATE `g_customer_customerlist` SET `Remark` = '老客户，优先发货' WHERE `CustomerID` IN (1, 11);
