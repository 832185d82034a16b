-- The new-return window: goods 28101 (退换演示T恤, SKUs 28111 红色M and 28112 蓝色L), 28102
-- (退换演示帽子, SKU 28113), 28103 (退换演示袜子, SKU 28114) and the combination goods 28104
-- (退换演示套装, its own SKU 28115: one 28111 and two 28113); SKU 28112 has no stock row in
-- warehouse 1 and 28113 only one piece there. Customers 28101 (nick name 退换演示客户)
-- and 28102 (no nick name). Orders: 28101 (QT2026128101, completed, 11) with a plain
-- line, a discounted one, a gift at price 0 and a combination line; 28102 (QT2026128102,
-- in transit, 8, the customer without nick name); 28103 (QT2026128103, awaiting review, 5);
-- 28104 (QT2026128104, completed) that already has the return 28101 (waybill
-- SF2810100001). The registered parcel 28101 (waybill SF2810100009: two 套装 and one T恤
-- 红色M). Return flags 28101-28102 (`FlagType` 9), the number plan "RB" of
-- `g_sellback_list.SellBackNO` and `other_bSellbackCheckAutoCheck` 0. The goods are
-- blocked, away from the goods lists' counts; the window's tests unblock them.
--
-- Ids owned here:
--   g_goods_goodslist: 28101-28104
--   g_goods_goodsspec: 28111-28115
--   g_goods_fitdetail: 28101-28102
--   g_stock_spec: 28101-28104
--   g_customer_customerlist: 28101-28102
--   g_trade_tradelist: 28101-28104
--   g_trade_goodslist: 28101-28107
--   g_sellback_list: 28101
--   g_sellback_goodslist: 28101
--   g_sellback_log: 28101
--   g_sellback_preback: 28101
--   g_cfg_recordflag: 28101-28102
--   g_cfg_sys: 28101
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `LastPurchasePrice`, `NewTime`) VALUES
  (28101, 1, 'TH28101', '退换演示T恤', 50, 20, 1, 0, 1, '', 0, '2026-12-01 09:00:00'),
  (28102, 1, 'TH28102', '退换演示帽子', 100, 40, 0, 0, 1, '', 0, '2026-12-01 09:00:00'),
  (28103, 1, 'TH28103', '退换演示袜子', 10, 3, 0, 0, 1, '', 0, '2026-12-01 09:00:00'),
  (28104, 1, 'TH28104', '退换演示套装', 199, 90, 0, 1, 1, '', 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `SpecLastPurchasePrice`, `bBlockUp`, `CreateTime`) VALUES
  (28111, 28101, 'RM', '红色M', 'TH28101-RM', '6928100000011', 50, 40, 45, 20, 20, 0, '2026-12-01 09:00:00'),
  (28112, 28101, 'BL', '蓝色L', 'TH28101-BL', '6928100000012', 55, 42, 48, 22, 22, 0, '2026-12-01 09:00:00'),
  (28113, 28102, '', '标准', 'TH28102', '6928100000013', 100, 80, 90, 40, 40, 0, '2026-12-01 09:00:00'),
  (28114, 28103, '', '标准', 'TH28103', '6928100000014', 10, 8, 9, 3, 3, 0, '2026-12-01 09:00:00'),
  (28115, 28104, '', '', 'TH28104', '6928100000015', 199, 180, 190, 90, 0, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`) VALUES
  (28101, 28104, 28111, 1, 50, 0.4),
  (28102, 28104, 28113, 2, 100, 0.6);
INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`) VALUES
  (28101, 1, 28111, 40, 0, 0, 0, 20, 0),
  (28102, 1, 28113, 1, 0, 0, 0, 40, 0),
  (28103, 1, 28114, 100, 0, 0, 0, 3, 0),
  (28104, 1, 28115, 10, 0, 0, 0, 90, 0);

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `TradeCount`, `RegTime`) VALUES
  (28101, '林晓', '退换演示客户', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', 3, '2026-11-01 09:00:00'),
  (28102, '陈默', '', '13928100002', '江苏省', '南京市', '鼓楼区', '中山路282号', 1, '2026-11-02 09:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `TradeStatus`, `TradeType`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `alltotal`, `RcvTotal`, `TradeTime`, `PayTime`, `SndTime`, `PostID`, `CustomerRemark`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (28101, 'QT2026128101', 'TB2810100001', 1, 1, 1, 28101, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', 11, 1, 389, 10, 10, 389, 389, '2026-12-01 10:00:00', '2026-12-01 10:01:00', '2026-12-02 09:00:00', 'SF2810100101', '衣服要大一号', 5, 4),
  (28102, 'QT2026128102', 'TB2810200001', 1, 1, 1, 28102, '陈默', '13928100002', '江苏省', '南京市', '鼓楼区', '中山路282号', '210008', 8, 1, 55, 0, 0, 55, 55, '2026-12-03 10:00:00', '2026-12-03 10:01:00', '2026-12-04 09:00:00', 'SF2810200101', '', 1, 1),
  (28103, 'QT2026128103', 'TB2810300001', 1, 1, 1, 28101, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', 5, 1, 100, 0, 0, 100, 100, '2026-12-05 10:00:00', '2026-12-05 10:01:00', NULL, '', '', 1, 1),
  (28104, 'QT2026128104', 'TB2810400001', 1, 1, 1, 28101, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', 11, 1, 100, 0, 0, 100, 100, '2026-11-20 10:00:00', '2026-11-20 10:01:00', '2026-11-21 09:00:00', 'SF2810400101', '', 1, 1);
INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `bGift`, `Remark`) VALUES
  (28101, 28101, 28101, 28111, 'TH28101', '退换演示T恤', 'RM', '红色M', 2, 50, 0, 0, ''),
  (28102, 28101, 28102, 28113, 'TH28102', '退换演示帽子', '', '标准', 1, 100, 10, 0, '店铺满减'),
  (28103, 28101, 28103, 28114, 'TH28103', '退换演示袜子', '', '标准', 1, 0, 0, 1, '赠品'),
  (28104, 28101, 28104, 28115, 'TH28104', '退换演示套装', '', '', 1, 199, 0, 0, ''),
  (28105, 28102, 28101, 28112, 'TH28101', '退换演示T恤', 'BL', '蓝色L', 1, 55, 0, 0, ''),
  (28106, 28103, 28102, 28113, 'TH28102', '退换演示帽子', '', '标准', 1, 100, 0, 0, ''),
  (28107, 28104, 28102, 28113, 'TH28102', '退换演示帽子', '', '标准', 1, 100, 0, 0, '');

INSERT INTO `g_cfg_recordflag` (`FlagID`, `FlagName`, `BgColor`, `FlagType`) VALUES
  (28101, '待寄回', '#FFE0B3', 9),
  (28102, '已联系客户', '#C8E6C9', 9);

INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OuterWarehouseID`, `OrigTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`, `PostageTotal`, `AllTotalPay`, `GoodsList`, `FlagID`, `RegOperator`, `RegTime`, `Remark`) VALUES
  (28101, 'RB2026112100001', 4, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2810100001', 100, 0, 0, 100, '退换演示帽子/', 28101, 1, '2026-11-25 09:00:00', '帽檐开线');
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (28101, 28101, 28102, 28113, 1, 100, 1, '');
INSERT INTO `g_sellback_log` (`RecID`, `SellbackID`, `operator`, `LogTime`, `LogDetail`) VALUES
  (28101, 28101, '1', '2026-11-25 09:00:00', '新建退换单');

INSERT INTO `g_sellback_preback` (`RegisteID`, `StockInID`, `WarehouseID`, `LogisticID`, `PostID`, `Postage`, `RegOperator`, `Remark`, `CreateTime`) VALUES
  (28101, 0, 1, 1, 'SF2810100009', 0, '1', '先到的退货包裹', '2026-12-10 08:00:00');
INSERT INTO `g_sellback_prebackgoodslist` (`RegisteID`, `bFit`, `SpecID`, `SellCount`, `Remark`, `GoodsName`, `GoodsNo`, `SpecBarCode`, `SpecCode`, `SpecName`) VALUES
  (28101, 1, 28104, 2, '包装压坏', '退换演示套装', 'TH28104', 'TH28104', '', ''),
  (28101, 0, 28111, 1, '', '退换演示T恤', 'TH28101', 'TH28101-RM', 'RM', '红色M');

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('SellBackNO', 'g_sellback_list', 'RB');
INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (28101, 'other_bSellbackCheckAutoCheck', '0', '新建退换单后自动审核');
