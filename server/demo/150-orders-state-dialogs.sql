-- Order state changes, order dialogs and order page helpers
-- Shop 4 is a JD shop of sub type 1 (shop 3 is one without); warehouses 3 and 4 are
-- the platforms' own (物流宝 type 2, FBP type 4) and keep no stock. Awaiting review:
-- order 15 (Taobao, warehouse 2), order 14 (now of shop 4, warehouse 1), order 16
-- without a warehouse, order 13 frozen. Pre-orders: order 8 frozen, order 5 locked by
-- zhangmin, order 7 free. Orders 9 and 10 hold several platform numbers (10 holds
-- eight). The force passwords are hashes of the test settings listed in
-- server/README.md; futures orders may only be changed while checked out.
--
-- Ids owned here:
--   g_cfg_shoplist: 4
--   g_cfg_warehouselist: 3-4
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `SubType`, `OrderPos`, `bBlockUp`, `PlatformAccount`, `Tel`, `Adr`, `Website`) VALUES
  (4, '雀洛京东自营店', 3, 1, 4, 0, 'quorv_jd', '0571-88880004', '浙江省杭州市余杭区文一西路4号', 'https://shop4.example.com');

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `bNODealStock`, `OrderPos`, `bBlockUp`) VALUES
  (3, '物流宝仓', 2, 1, 0, 0),
  (4, '京东FBP仓', 4, 1, 0, 0);

UPDATE `g_trade_tradelist` SET `TradeNO2` = `OuterTradeNO` WHERE `TradeNO2` = '';
UPDATE `g_trade_tradelist` SET `TradeNO2` = 'TB000880000333,TB000880000334 TB000880000335' WHERE `TradeID` = 9;
UPDATE `g_trade_tradelist` SET `TradeNO2` = 'TB000880000371,TB000880000372, TB000880000373 TB000880000374,TB000880000375 TB000880000376,TB000880000377,TB000880000378' WHERE `TradeID` = 10;
UPDATE `g_trade_tradelist` SET `ShopID` = 4 WHERE `TradeID` = 14;
UPDATE `g_trade_tradelist` SET `WarehouseID` = 0 WHERE `TradeID` = 16;
UPDATE `g_trade_tradelist` SET `bFreezed` = 1, `FreezeReason` = '客户要求暂缓发货' WHERE `TradeID` = 13;
UPDATE `g_trade_tradelist` SET `bFreezed` = 1, `FreezeReason` = '缺货待补' WHERE `TradeID` = 8;
UPDATE `g_trade_tradelist` SET `CheckoutOperatorID` = 2, `CheckoutOperatorName` = 'zhangmin',
  `CheckoutTime` = '2026-12-17 09:40:00' WHERE `TradeID` = 5;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_ForceCheckPassWord', 'pbkdf2_sha256$10000$8e21c0a7d3f94b56$cc01f374c93f205b611179a4fe2c0c1df0c6546ccd7785f43aca48cfc8f54be9', '强制审核密码'),
  ('trade_ForceSendPassWord', 'pbkdf2_sha256$10000$3b7f0d92a1c84e65$34b7b188d33fb09578137de1b43701c30403336ad90ee961fcccbeb43180b809', '强制发货密码'),
  ('trade_bCheckoutWhenEdit_qh', '1', '编辑期货订单需要签出');

INSERT INTO `quorv_dict`.`g_cfg_sys` (`CfgKey`, `CfgValue`) VALUES
  ('tradeurl_shop_1', 'https://trade.example.com/taobao/detail?id='),
  ('tradeurl_shop_2', 'NOURL'),
  ('tradeurl_shop_3', 'https://trade.example.com/jd/order?id=');

-- Futures unique codes of SKU 1 in every status (0 void to 4 sent).
INSERT INTO `g_goods_ucode` (`SpecID`, `TradeID`, `bArrive`, `Status`, `Ucode`) VALUES
  (1, 12, 0, 0, 'QH2026120000'),
  (1, 12, 0, 1, 'QH2026120001'),
  (1, 12, 1, 2, 'QH2026120002'),
  (1, 12, 1, 3, 'QH2026120003'),
  (1, 45, 1, 4, 'QH2026120004');

-- Cancel reasons (other list 3) and revert-review reasons (other list 6).
INSERT INTO `g_cfg_otherlist` (`ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (3, '1', '客户不想要了', 1, 0),
  (3, '2', '重复下单', 2, 0),
  (3, '3', '缺货无法发出', 3, 0),
  (6, '1', '地址有误', 1, 0),
  (6, '2', '需要修改商品', 2, 0);
