-- Order picker, order detail and estimators
-- Every order's receivable total for the picker. Order 45 (何磊, completed) carries
-- its booked gross profit and a compensation paid to the buyer, its reviewer and
-- sender, log lines and a note. SKUs 1-68 weigh something; one package is in
-- automatic use (and one that is not).
SET NAMES utf8mb4;
USE `quorv`;

UPDATE `g_trade_tradelist` SET `alltotal` = CAST(`GoodsTotal` + `PostageTotal` - `FavourableTotal` AS CHAR)
  WHERE IFNULL(`alltotal`, '') = '';
UPDATE `g_trade_tradelist` SET `TotalProfit` = '96.5000', `DrawbackValue` = '-10.0000', `bStockout` = 1,
  `ChkOperatorID` = 1, `ChkTime` = '2026-12-18 15:00:00', `SndOperatorID` = 3, `SndTime` = '2026-12-18 17:30:00',
  `PostID` = 'SF1000045' WHERE `TradeID` = 45;
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (45, 1, 0, '下载订单', '2026-12-18 14:46:00'),
  (45, 2, 1, '客户要求发顺丰', '2026-12-18 14:50:00'),
  (45, 1, 0, '审核订单', '2026-12-18 15:00:00'),
  (45, 3, 0, '订单发货', '2026-12-18 17:30:00');
UPDATE `g_goods_goodsspec` SET `SpecWeight` = 0.2 + MOD(`SpecID`, 10) * 0.15 WHERE `SpecID` BETWEEN 1 AND 68 AND `SpecWeight` = 0;
INSERT INTO `g_goods_package` (`PackageName`, `Barcode`, `bAutomaticUse`, `bBlockUp`, `PackageCost`, `Weight`) VALUES
  ('标准纸箱', 'BOX0001', 1, 0, '1.5000', '0.1500'),
  ('大号纸箱', 'BOX0002', 0, 0, '2.5000', '0.3000');
