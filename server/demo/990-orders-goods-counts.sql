-- Orders whose rows leave their goods count (货品总数, SellSkuCount) and number of kinds
-- (GoodsTypeCount) unset take them from their goods lines, and those without a total
-- (alltotal) take goods + postage - discount, as the procedures keep them for orders made
-- in the program: a one-piece order lists 1, not 0, and a return of it is worth its
-- goods. Values a file sets on purpose (a filter's case) are kept. Orders that left the
-- warehouse (shipped, 8; shipped for a distributor, 9; completed with a send time, 11) are
-- marked sent (bSnd), as sending marks them, so the shipment and sales reports count them.
-- Runs last, after every file's orders and goods lines.
SET NAMES utf8mb4;
USE `quorv`;

UPDATE `g_trade_tradelist` t
  JOIN (SELECT g.`TradeID`, SUM(g.`SellCount`) AS n, COUNT(DISTINCT g.`SpecID`) AS k
          FROM `g_trade_goodslist` g GROUP BY g.`TradeID`) x ON x.`TradeID` = t.`TradeID`
   SET t.`SellSkuCount` = IF(IFNULL(t.`SellSkuCount`, 0) = 0, x.n, t.`SellSkuCount`),
       t.`GoodsTypeCount` = IF(IFNULL(t.`GoodsTypeCount`, 0) = 0, x.k, t.`GoodsTypeCount`)
 WHERE IFNULL(t.`SellSkuCount`, 0) = 0 OR IFNULL(t.`GoodsTypeCount`, 0) = 0;

UPDATE `g_trade_tradelist` t
   SET t.`alltotal` = CAST(IFNULL(t.`GoodsTotal`, 0) + IFNULL(t.`PostageTotal`, 0) - IFNULL(t.`FavourableTotal`, 0)
                          AS DECIMAL(19,4))
 WHERE IFNULL(t.`alltotal`, '') = '';

UPDATE `g_trade_tradelist` t SET t.`bSnd` = 1
 WHERE t.`bSnd` = 0 AND (t.`TradeStatus` IN (8, 9) OR (t.`TradeStatus` = 11 AND t.`SndTime` IS NOT NULL));
