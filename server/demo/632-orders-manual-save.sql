-- Saving manual orders: customer 16201 found by nickname, customer 16202 whose
-- nickname was made from his telephone ("SG" + 11 digits); the shipped order 16201
-- holding pay number PAY16201 (a save with it is refused) and the cancelled order
-- 16202 holding PAY16202 (a save with it passes); the save's two settings at 0.
--
-- Ids owned here:
--   g_customer_customerlist: 16201-16202
--   g_trade_tradelist: 16201-16202
--   g_trade_goodslist: 16201-16202
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `Remark`, `TradeCount`, `TradeTotal`, `RegTime`) VALUES
  (16201, 'qv_save16201', '周保存', '13900016201', '浙江省', '杭州市', '西湖区', '保俶路201号', '电话下单', 1, 129, '2026-11-20 09:00:00'),
  (16202, 'SG13900162020', '吴电话', '13900162020', '广东省', '广州市', '', '某路202号', '', 0, 0, '2026-12-02 09:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`, `ChargeID`, `AccountID`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `RegOperatorID`, `TradeTime`, `SndTime`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (16201, 'QVM202616201', 1, 1, 2, 16201, '周保存', '13900016201', '浙江省', '杭州市', '西湖区', '保俶路201号', 5, '2', 1, 2, 'PAY16201', 1, 129, 0, 0, 129, 1, '2026-12-05 10:00:00', '2026-12-05 15:00:00', 1, 1),
  (16202, 'QVM202616202', 1, 1, 2, 16201, '周保存', '13900016201', '浙江省', '杭州市', '西湖区', '保俶路201号', 0, '2', 1, 2, 'PAY16202', 1, 59.9, 0, 0, 59.9, 1, '2026-12-06 10:00:00', NULL, 1, 1);
UPDATE `g_trade_tradelist` SET `SndTime` = NULL WHERE `TradeID` = 16201;

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`) VALUES
  (16201, 16201, 1, 1, 1, 129, 0, '', 'QV0001', '纯棉T恤', 'S', '小码'),
  (16202, 16202, 2, 4, 1, 59.9, 0, '', 'QV0002', '连帽卫衣', 'S', '小码');

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_bPreTradeHoldOrderCount', '0', '预订单占用订购量'),
  ('trade_create_need_tradeno2', '0', '手工建单必须填写原始单号')
ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
