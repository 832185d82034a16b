-- Manual order entry: customer 16101 (浙江省 杭州市 西湖区) with two completed orders of
-- SKUs 1-5, the later one giving SKUs 1 and 2 their last prices; customer 16102 with a
-- province only; the completed order 16103 of 16101 to copy, with a zero-price line;
-- postage rules of 中通快递 for 浙江省 and 广东省; the manual order's settings.
--
-- Ids owned here:
--   g_customer_customerlist: 16101-16102
--   g_trade_tradelist: 16101-16103
--   g_trade_goodslist: 16101-16109
--   g_cfg_logistics_fee: 16101-16102
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `EMail`, `Province`, `city`, `Town`, `Adr`, `Remark`, `TradeCount`, `TradeTotal`, `RegTime`) VALUES
  (16101, 'qv_manual16101', '钱手工', '13900016101', 'manual16101@example.com', '浙江省', '杭州市', '西湖区', '文三路161号', '老客户，电话下单', 3, 1290.4, '2026-10-01 09:00:00'),
  (16102, 'qv_manual16102', '孙新客', '13900016102', '', '广东省', '', '', '广东省某路162号', '', 0, 0, '2026-12-01 09:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Zip`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `Remark`, `AppendRemark`, `CustomerRemark`, `DistrictAlias`, `RegOperatorID`, `TradeTime`, `SndTime`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (16101, 'QVM202616101', '', 1, 1, 2, 16101, '钱手工', '13900016101', '310013', '浙江省', '杭州市', '西湖区', '文三路161号', 11, '2', 1, 2, 506.6, 0, 0, 506.6, '', '', '', '杭州市 西湖区', 1, '2026-11-01 10:00:00', '2026-11-01 15:00:00', 5, 2),
  (16102, 'QVM202616102', '', 1, 1, 2, 16101, '钱手工', '13900016101', '310013', '浙江省', '杭州市', '西湖区', '文三路161号', 11, '2', 1, 2, 258, 0, 18, 240, '', '', '', '杭州市 西湖区', 1, '2026-12-01 10:00:00', '2026-12-01 15:00:00', 2, 1),
  (16103, 'QVM202616103', 'TB16103', 2, 2, 2, 16101, '钱手工的同事', '13900016111', '310013', '浙江省', '杭州市', '西湖区', '文二路88号', 11, '2', 2, 3, 258, 8, 18, 248, '按上次的来', '轻放', '送公司前台', '杭州市 西湖区', 1, '2026-12-10 10:00:00', '2026-12-10 15:00:00', 3, 2);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`) VALUES
  (16101, 16101, 1, 1, 1, 129, 0, '', 'QV0001', '纯棉T恤', 'S', '小码'),
  (16102, 16101, 1, 2, 1, 129, 0, '', 'QV0001', '纯棉T恤', 'M', '中码'),
  (16103, 16101, 1, 3, 1, 129, 0, '', 'QV0001', '纯棉T恤', 'L', '大码'),
  (16104, 16101, 2, 4, 1, 59.9, 0, '', 'QV0002', '连帽卫衣', 'S', '小码'),
  (16105, 16101, 2, 5, 1, 59.9, 0, '', 'QV0002', '连帽卫衣', 'M', '中码'),
  (16106, 16102, 1, 1, 1, 129, 9, '', 'QV0001', '纯棉T恤', 'S', '小码'),
  (16107, 16102, 1, 2, 1, 129, 9, '', 'QV0001', '纯棉T恤', 'M', '中码'),
  (16108, 16103, 1, 3, 2, 129, 18, '加急', 'QV0001', '纯棉T恤', 'L', '大码'),
  (16109, 16103, 2, 6, 1, 0, 0, '赠品', 'QV0002', '连帽卫衣', 'L', '大码');

INSERT INTO `g_cfg_logistics_fee` (`RecID`, `LogisticID`, `Province`, `FirstWeight`, `FirstFee`, `AddFee`) VALUES
  (16101, 2, '浙江省', 1, 6, 2),
  (16102, 2, '广东省', 1, 10, 4);

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_manual_bmodify_pricedetail', '0', '手工建单可修改原价'),
  ('statistic_bWarehouseShopRight', '0', '仓库店铺权限'),
  ('warehouse_changed_refresh_interface', '0', '手工建单切换仓库清空订单')
ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
