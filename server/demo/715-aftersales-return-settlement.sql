-- Returns to settle and to print. 29301 waits for settlement with goods 100, exchange
-- 30 and postage 10 (proposal 60); 29302 waits with the exchange above the goods
-- (40 - 80 - 5 = -45, money collected); 29303 waits and comes from the distributor's
-- shop 29301 (amounts locked in the settlement dialog); 29304 (cancelled) and 29305
-- (awaiting review) print their own exchange lines; 29306 waits and its exchange order
-- 29303 carries a discount of 6 on 2 x 30 (discount 0.9, total 54). Goods 29301-29302
-- have pictures by name. The shop and the goods are blocked so the lists' counts keep
-- theirs. The default return bill template print_sellback_data is set here.
--
-- Ids owned here:
--   g_cfg_shoplist: 29301
--   g_goods_goodslist: 29301-29302
--   g_goods_goodsspec: 29301-29303
--   g_trade_tradelist: 29301-29303
--   g_trade_goodslist: 29301-29302
--   g_sellback_list: 29301-29306
--   g_sellback_goodslist: 29301-29307
--   g_sellback_goodslist_out: 29301-29305
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `OrderPos`, `bBlockUp`, `PlatformAccount`, `Tel`, `Adr`, `Website`, `bDistribute`, `DistributorID`) VALUES
  (29301, '退结演示分销店', 1, 0, 1, 'quorv_dist29301', '0571-29300001', '浙江省杭州市拱墅区分销路1号', 'https://dist29301.example.com', 1, 29301);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `PicName`, `NewTime`) VALUES
  (29301, 1, 'TJ29301', '退结演示外套', '外套', 100, 40, 1, 0, 1, 'tj29301.jpg', '2026-12-01 09:00:00'),
  (29302, 1, 'TJ29302', '退结演示围巾', '围巾', 30, 10, 0, 0, 1, 'tj29302.jpg', '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPicName`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (29301, 29301, 'L-RED', '红色L', 'TJ2930101', '6929300000001', 'tj29301-red.jpg', 100, 40, 0, '2026-12-01 09:00:00'),
  (29302, 29302, '', '标准', 'TJ29302', '6929300000002', '', 30, 10, 0, '2026-12-01 09:00:00'),
  (29303, 29301, 'M-BLUE', '蓝色M', 'TJ2930102', '6929300000003', '', 100, 40, 0, '2026-12-01 09:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFrom`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `TradeTime`, `RegTime`) VALUES
  (29301, 'TJ2026029301', 1, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, '2', 100, 0, 100, '2026-12-01 10:00:00', '2026-12-01 10:00:00'),
  (29302, 'TJ2026029302', 29301, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, '2', 100, 0, 100, '2026-12-01 10:00:00', '2026-12-01 10:00:00'),
  (29303, 'TJ2026029303', 1, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 4, '5', 54, 0, 54, '2026-12-05 10:00:00', '2026-12-05 10:00:00');
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `bGift`, `Remark`) VALUES
  (29301, 29303, 29302, 29302, 'TJ29302', '退结演示围巾', '', '标准', 2, 30, 6, 0, ''),
  (29302, 29303, 29301, 29303, 'TJ29301', '退结演示外套', 'M-BLUE', '蓝色M', 1, 100, 0, 0, '');

INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `ShopID`, `CustomerID`, `OrigTradeID`, `NewTradeID`, `WarehouseID`, `LogisticID`, `GoodsTotalPay`, `GoodsTotalRcv`, `PostageTotal`, `postage`, `AllTotalPay`, `PayTotal`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TheCause`, `Remark`, `RegOperator`, `RegTime`) VALUES
  (29301, 'TH29301', 1, 1, 1, 29301, 0, 1, 1, 100, 30, 10, 0, 60, 0, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', '尺码不合适', '结算演示', 1, '2026-12-02 09:00:00'),
  (29302, 'TH29302', 1, 1, 1, 29301, 0, 1, 1, 40, 80, 5, 0, -45, 0, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', '换更贵的款', '补差价', 1, '2026-12-02 09:10:00'),
  (29303, 'TH29303', 1, 29301, 1, 29302, 0, 1, 1, 100, 30, 10, 0, 60, 0, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', '质量问题', '分销店退货', 1, '2026-12-02 09:20:00'),
  (29304, 'TH29304', 2, 1, 1, 29301, 0, 1, 1, 100, 30, 0, 0, 70, 0, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', '买家取消', '已取消', 1, '2026-12-02 09:30:00'),
  (29305, 'TH29305', 4, 1, 1, 29301, 0, 1, 1, 100, 60, 0, 0, 40, 0, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', '颜色不符', '待审核', 1, '2026-12-02 09:40:00'),
  (29306, 'TH29306', 1, 1, 1, 29301, 29303, 1, 1, 100, 54, 0, 0, 46, 0, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', '换围巾', '换货单有折扣', 1, '2026-12-02 09:50:00');
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (29301, 29301, 29301, 29301, 1, 100, 1, '退回外套'),
  (29302, 29302, 29302, 29302, 1, 40, 1, ''),
  (29303, 29303, 29301, 29301, 1, 100, 1, ''),
  (29304, 29304, 29301, 29301, 1, 100, 1, ''),
  (29305, 29305, 29301, 29301, 1, 100, 1, ''),
  (29306, 29305, 29302, 29302, 1, 30, 1, '围巾一起退'),
  (29307, 29306, 29301, 29301, 1, 100, 1, '');
INSERT INTO `g_sellback_goodslist_out` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (29301, 29304, 29301, 29303, 1, 100, 0.3, '换蓝色'),
  (29302, 29305, 29301, 29303, 1, 100, 0.6, '换蓝色M'),
  (29303, 29306, 29302, 29302, 2, 30, 1, '换两条围巾'),
  (29304, 29301, 29302, 29302, 1, 30, 1, ''),
  (29305, 29302, 29301, 29303, 1, 80, 1, '');

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('print_sellback_data', '{"width":"210","height":"140","title":{"rows":[{"field":"StaticText","name":"售后退换单","font_size":"16pt","text_align":"center"}]},"header":{"rows":[{"fields":[{"field":"SellbackNO","name":"退换单号","width":"34%"},{"field":"TradeStatus","name":"退换状态","width":"33%"},{"field":"NickName","name":"客户网名","width":"33%"}]},{"fields":[{"field":"OrigTradeNO","name":"原始单号","width":"34%"},{"field":"NewTradeNO","name":"换货单号","width":"33%"},{"field":"PayTotal","name":"实退金额","width":"33%"}]}]},"table":{"border_style":"solid","rows":[{"field":"SeqNO","name":"序号"},{"field":"GoodsType","name":"退换货"},{"field":"GoodsNO","name":"货品编号"},{"field":"GoodsName","name":"货品名称"},{"field":"SpecName","name":"规格"},{"field":"SellCount","name":"数量"},{"field":"SellPrice","name":"单价"},{"field":"SellDis","name":"折扣"},{"field":"SellTotal","name":"总额"},{"field":"Remark","name":"备注"}]},"footer":{"rows":[{"fields":[{"field":"CurrentOperator","name":"制单人","width":"50%"},{"field":"CurrentTime","name":"制单时间","width":"50%"}]}]}}', '售后退换单打印模板');
