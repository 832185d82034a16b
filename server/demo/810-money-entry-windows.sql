-- Money entry windows: 经办人 users, other units, income and expense items, a third
-- account, customer 32100 with 100 received in advance, provider 32100 with 100 paid
-- in advance, sales order XS2026120032100, and purchase order CG2026120032100 that
-- already has an advance (payment 32100, awaiting check).
--
-- Ids owned here:
--   g_cfg_otherunits: 32100-32101
--   g_cfg_inoutitemlist: 32100-32103
--   g_cfg_inoutaccountlist: 32100
--   g_customer_customerlist: 32100
--   g_cfg_providerlist: 32100
--   g_trade_tradelist: 32100
--   g_purchase_order: 32100
--   g_purchase_orderdetail: 32100
--   g_money_inout: 32100
SET NAMES utf8mb4;
USE `quorv`;

-- Every 经办人 list reads the users marked as one.
UPDATE `g_sys_userlist` SET `bCharger` = 1 WHERE `Uid` IN (1, 2);

INSERT INTO `g_cfg_otherunits` (`UnitID`, `UnitName`, `Balance`, `bBlockUp`) VALUES
  (32100, '园区物业公司', 0, 0),
  (32101, '写字楼房东', 0, 0);
INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (32100, '废品回收收入', 0, 0, 0, 1),
  (32101, '预收货款', 0, 0, 0, 0),
  (32102, '房租水电', 1, 0, 1, 0),
  (32103, '预付货款', 1, 0, 0, 0);
INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`) VALUES
  (32100, '工商银行账户', 3, 2000.00, 0, 0, 0);
INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Balance`, `RegTime`) VALUES
  (32100, '陈预存', '预存款老客户', '13800032100', 100, '2026-12-01 09:00:00');
INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`, `Balance`) VALUES
  (32100, 'GYS32100', '预付款供货商', '周经理', '0571-32100', '杭州市滨江区', 0, 0, -100);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `CustomerID`, `SndTo`, `TradeStatus`, `TradeTime`) VALUES
  (32100, 'XS2026120032100', 1, 1, 32100, '陈预存', 1, '2026-12-20 10:00:00');
INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `StockinStatus`, `WarehouseIDList`, `PriceID`, `OtherFee`, `FlagID`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (32100, 'CG2026120032100', 32100, 2, 0, '1', 0, 0, 0, 1, '2026-12-20 09:00:00', '已付定金的采购单');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `ProviderID`, `SpecID`, `PurchaseCount`, `GoodsCount`, `Price`, `PriceDis`, `OnwayCount`, `StockinCount`, `Remark`) VALUES
  (32100, 32100, 32100, 1, 10, 10, 20, 1, 10, 0, '');
INSERT INTO `g_money_inout` (`InOutID`, `AccountID`, `ShopID`, `ItemID`, `CustomerType`, `CustomerID`, `Operator`,
  `OperationType`, `OperationID`, `InOutType`, `AmountIn`, `AmountOut`, `DueID`, `Summary`, `CurStatus`, `CreateTime`) VALUES
  (32100, 32100, 0, 32103, 1, 32100, '1', 16, 32100, 5, 0, 100.00, 0, '采购定金', 0, '2026-12-20 09:30:00');
