-- Pre-orders (status 1): 16401-16412 over shops 1-3 and 1 to 12 days back, lines of
-- the pictured SKUs 5, 8 and 10 (picture files) and 12 (picture address). Covered in
-- their warehouse: 16401, 16403 (entered by hand, warehouse 2), 16408 (warehouse 2),
-- 16409 (flag 4, two lines, paid first); short: 16402 (999 pieces), 16410 (50 in
-- warehouse 2); 16404 cash on delivery (reserved by its trade time), 16405 after-sales
-- (TradeFrom 5), 16406 frozen, 16407 refunded, 16411 held by zhangmin, 16412 of
-- another source (TradeFrom 3, never moved by the stock refresh). Notes on 16409,
-- activation time on 16401. Goods pictures shown, stock reserved by pay time.
--
-- Ids owned here:
--   g_trade_extend: 16401-16440
--   g_trade_tradelist: 16401-16440
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_PreTrade_ShowPicture', '1', '预订单显示货品图片'),
  ('trade_bPreTradeStockByPayTime', '1', '预订单按付款时间占用库存');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFrom`, `TradeFlagID`, `bFreezed`, `FreezeReason`, `CheckoutOperatorID`, `CheckoutOperatorName`, `ChargeType`, `RefundStatus`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `RegTime`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (16401, 'QVP202616401', 'TB-16401-P', 1, 1, 1, 2, '预订客户1', '139123116401', '浙江省', '杭州市', '西湖区', '预订路1号', 1, 1, '1', 0, 0, '', 0, '', 1, 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '尽快发货', '等待到货', '', 1, 1),
  (16402, 'QVP202616402', 'TB-16402-P', 2, 1, 2, 3, '预订客户2', '139123116402', '浙江省', '杭州市', '西湖区', '预订路2号', 1, 1, '1', 0, 0, '', 0, '', 1, 0, 59840.10, 0, 0, 59840.10, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '库存不足', '', 999, 1),
  (16403, 'QVP202616403', 'TB-16403-P', 3, 2, 3, 4, '预订客户3', '139123116403', '浙江省', '杭州市', '西湖区', '预订路3号', 1, 1, '2', 0, 0, '', 0, '', 1, 0, 89.00, 0, 0, 89.00, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '尽快发货', '手工新建', '', 1, 1),
  (16404, 'QVP202616404', 'TB-16404-P', 1, 1, 1, 5, '预订客户4', '139123116404', '浙江省', '杭州市', '西湖区', '预订路4号', 1, 1, '1', 0, 0, '', 0, '', 4, 0, 119.80, 0, 0, 0, DATE_SUB(NOW(), INTERVAL 5 DAY), '0000-00-00 00:00:00', DATE_SUB(NOW(), INTERVAL 5 DAY), '', '货到付款', '', 2, 1),
  (16405, 'QVP202616405', 'TB-16405-P', 2, 1, 2, 6, '预订客户5', '139123116405', '浙江省', '杭州市', '西湖区', '预订路5号', 1, 1, '5', 0, 0, '', 0, '', 1, 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '尽快发货', '售后换货', '', 1, 1),
  (16406, 'QVP202616406', 'TB-16406-P', 3, 1, 3, 7, '预订客户6', '139123116406', '浙江省', '杭州市', '西湖区', '预订路6号', 1, 1, '1', 0, 1, '待确认', 0, '', 1, 0, 79.00, 0, 0, 79.00, DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), '', '冻结待确认', '', 1, 1),
  (16407, 'QVP202616407', 'TB-16407-P', 1, 1, 1, 8, '预订客户7', '139123116407', '浙江省', '杭州市', '西湖区', '预订路7号', 1, 1, '1', 0, 0, '', 0, '', 1, 1, 79.00, 0, 0, 79.00, DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), '尽快发货', '买家申请退款', '', 1, 1),
  (16408, 'QVP202616408', 'TB-16408-P', 2, 2, 2, 9, '预订客户8', '139123116408', '浙江省', '杭州市', '西湖区', '预订路8号', 1, 1, '1', 0, 0, '', 0, '', 1, 0, 59.90, 0, 0, 59.90, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), '', '', '', 1, 1),
  (16409, 'QVP202616409', 'TB-16409-P', 3, 1, 3, 10, '预订客户9', '139123116409', '浙江省', '杭州市', '西湖区', '预订路9号', 1, 1, '1', 4, 0, '', 0, '', 1, 0, 138.90, 0, 0, 138.90, DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), '尽快发货', '加急', '', 2, 2),
  (16410, 'QVP202616410', 'TB-16410-P', 1, 2, 1, 11, '预订客户10', '139123116410', '浙江省', '杭州市', '西湖区', '预订路10号', 1, 1, '1', 0, 0, '', 0, '', 1, 0, 2995.00, 0, 0, 2995.00, DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), '', '二号仓缺货', '', 50, 1),
  (16411, 'QVP202616411', 'TB-16411-P', 2, 1, 2, 12, '预订客户11', '139123116411', '浙江省', '杭州市', '西湖区', '预订路11号', 1, 1, '1', 0, 0, '', 2, 'zhangmin', 1, 0, 79.00, 0, 0, 79.00, DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), '尽快发货', '张敏处理中', '', 1, 1),
  (16412, 'QVP202616412', 'TB-16412-P', 3, 1, 3, 13, '预订客户12', '139123116412', '浙江省', '杭州市', '西湖区', '预订路12号', 1, 1, '3', 0, 0, '', 0, '', 1, 0, 79.00, 0, 0, 79.00, DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 DAY), DATE_SUB(NOW(), INTERVAL 12 DAY), '', '其他来源', '', 1, 1);

INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (16401, 2, 5, 'QV0002', '连帽卫衣', 'M', '中码', 1, 59.9, '平台连帽卫衣', '平台中码'),
  (16402, 3, 8, 'QV0003', '牛仔裤', 'M', '中码', 999, 59.9, '平台牛仔裤', '平台中码'),
  (16403, 4, 12, 'QV0004', '羽绒背心', 'L', '大码', 1, 89, '平台羽绒背心', '平台大码'),
  (16404, 2, 5, 'QV0002', '连帽卫衣', 'M', '中码', 2, 59.9, '平台连帽卫衣', '平台中码'),
  (16405, 2, 5, 'QV0002', '连帽卫衣', 'M', '中码', 1, 59.9, '平台连帽卫衣', '平台中码'),
  (16406, 4, 10, 'QV0004', '羽绒背心', 'S', '小码', 1, 79, '平台羽绒背心', '平台小码'),
  (16407, 4, 10, 'QV0004', '羽绒背心', 'S', '小码', 1, 79, '平台羽绒背心', '平台小码'),
  (16408, 3, 8, 'QV0003', '牛仔裤', 'M', '中码', 1, 59.9, '平台牛仔裤', '平台中码'),
  (16409, 2, 5, 'QV0002', '连帽卫衣', 'M', '中码', 1, 59.9, '平台连帽卫衣', '平台中码'),
  (16409, 4, 10, 'QV0004', '羽绒背心', 'S', '小码', 1, 79, '平台羽绒背心', '平台小码'),
  (16410, 2, 5, 'QV0002', '连帽卫衣', 'M', '中码', 50, 59.9, '平台连帽卫衣', '平台中码'),
  (16411, 4, 10, 'QV0004', '羽绒背心', 'S', '小码', 1, 79, '平台羽绒背心', '平台小码'),
  (16412, 4, 10, 'QV0004', '羽绒背心', 'S', '小码', 1, 79, '平台羽绒背心', '平台小码');

INSERT INTO `g_trade_extend` (`TradeID`, `activatetime`) VALUES
  (16401, '2026-11-11');

INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (16409, 1, 0, '订单转为预订单', NOW() - INTERVAL 3 HOUR),
  (16409, 1, 1, '客户要求加急', NOW() - INTERVAL 2 HOUR),
  (16409, 2, 1, '到货后优先发', NOW() - INTERVAL 1 HOUR),
  (16406, 1, 0, '冻结订单:待确认', NOW() - INTERVAL 1 HOUR);
