-- Review desk batch commands: orders 6801-6806 awaiting review; company 6801
-- "YUNDA-RM" (platform e-waybill) on 6801 and 6806; 6801 cash on delivery with 3
-- pieces; 6802 locked by zhangmin with a refund mark; 6803 without lines (0 pieces);
-- 6804 and 6805 with a line matched to no goods (with and without spec name); 6806
-- one piece with a refund mark; notes of admin and zhangmin on 6801; the forced
-- check-out password "demo-force" (stored as its hash).
--
-- Ids owned here:
--   g_cfg_logisticlist: 6801
--   g_trade_tradelist: 6801-6806
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (6801, '韵达电子面单', 'YUNDA', 'YUNDA-RM', 0, 0, 0, 'demo-yunda-rm');
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_ForceCheckoutPassWord', 'pbkdf2_sha256$10000$68a1c0ffee6801aa$eec66d53889316470079b1f54b5dce1acbcee1f366da8ef12bcfe731cd49f93f', '强制签出密码')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`,
  `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`, `TradeTime`, `PayTime`, `RegTime`,
  `CustomerRemark`, `Remark`, `RemarkFlag`, `TradeFlagID`, `SalesManName`) VALUES
  (6801, 'SH2026126801', 'TB6801', 1, 1, 6801, 1, '陈娟', '13810036801', '浙江省', '杭州市', '西湖区', '文三路68号', 2, '1', 1, 4, 179.7, 0, 0, 179.7, 3, NOW() - INTERVAL 5 HOUR, NOW() - INTERVAL 5 HOUR, NOW(), '', '', 0, 0, ''),
  (6802, 'SH2026126802', 'TB6802', 1, 1, 1, 2, '黄静', '13810036802', '广东省', '广州市', '天河区', '体育路68号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 5 HOUR, NOW() - INTERVAL 5 HOUR, NOW(), '', '', 0, 0, ''),
  (6803, 'SH2026126803', 'TB6803', 1, 1, 1, 3, '徐勇', '13810036803', '北京市', '北京市', '朝阳区', '幸福路68号', 2, '1', 1, 1, 0, 0, 0, 0, 0, NOW() - INTERVAL 5 HOUR, NOW() - INTERVAL 5 HOUR, NOW(), '', '', 0, 0, ''),
  (6804, 'SH2026126804', 'TB6804', 1, 1, 1, 4, '朱芳', '13810036804', '江苏省', '南京市', '鼓楼区', '中山路68号', 2, '1', 1, 1, 39.8, 0, 0, 39.8, 2, NOW() - INTERVAL 5 HOUR, NOW() - INTERVAL 5 HOUR, NOW(), '', '', 0, 0, ''),
  (6805, 'SH2026126805', 'TB6805', 1, 1, 1, 5, '何磊', '13810036805', '浙江省', '杭州市', '滨江区', '江南大道68号', 2, '1', 1, 1, 39.8, 0, 0, 39.8, 2, NOW() - INTERVAL 5 HOUR, NOW() - INTERVAL 5 HOUR, NOW(), '', '', 0, 0, ''),
  (6806, 'SH2026126806', 'TB6806', 1, 1, 6801, 6, '罗娟', '13810036806', '浙江省', '杭州市', '余杭区', '文一西路68号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, NOW() - INTERVAL 5 HOUR, NOW() - INTERVAL 5 HOUR, NOW(), '', '', 0, 0, '');
UPDATE `g_trade_tradelist` SET `CheckoutOperatorID` = 2, `CheckoutOperatorName` = 'zhangmin', `CheckoutTime` = NOW()
  WHERE `TradeID` = 6802;
UPDATE `g_trade_tradelist` SET `RefundStatus` = 1 WHERE `TradeID` IN (6802, 6806);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `bGift`, `TradeGoodsNO`,
  `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`)
  SELECT o.`TradeID`, gs.`GoodsID`, gs.`SpecID`, o.`Cnt`, gs.`SpecPriceDetail`, 0, g.`GoodsNO`, g.`GoodsName`,
         gs.`SpecCode`, gs.`SpecName`
  FROM (SELECT 6801 AS `TradeID`, 5 AS `SpecID`, 3 AS `Cnt` UNION ALL SELECT 6802, 5, 1 UNION ALL SELECT 6804, 5, 1
        UNION ALL SELECT 6805, 5, 1 UNION ALL SELECT 6806, 5, 1) o
  JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = o.`SpecID`
  JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`;
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecName`) VALUES
  (6804, 0, 0, 1, 19.9, 'PT6804', '平台围巾', '红色'),
  (6805, 0, 0, 1, 19.9, 'PT6805', '平台手套', '');
INSERT INTO `g_trade_extend` (`TradeID`, `SimpleGoods`, `PayAccount`)
  SELECT `TradeID`, CONCAT('货品x', 0 + `SellSkuCount`), CONCAT('buyer', `TradeID`, '@example.com')
  FROM `g_trade_tradelist` WHERE `TradeID` BETWEEN 6801 AND 6806;
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`) VALUES
  (6801, 1, '订单递交', NOW() - INTERVAL 5 HOUR, 0),
  (6801, 1, '请核对地址', NOW() - INTERVAL 4 HOUR, 1),
  (6801, 2, '客户要求货到付款', NOW() - INTERVAL 3 HOUR, 1);
