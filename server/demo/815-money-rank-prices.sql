-- Distributor rank prices: rank 31301 without prices; prices of ranks 31101 and 31102
-- (80 % and 90 % of retail) for the usable base SKUs 1-68 and the distribution goods
-- 31301, whose SKU 31301 is coded "FX_100%"; its SKU 31302 is in no rank, 31304 is
-- blocked (priced in 31101), and the pack SKU 69 is priced in 31101 too; log rows of
-- the salesman zhangmin (Uid 2) and of fenxiao_a, who is none. The goods has no class
-- and a brand of its own kind, and its SKUs are old, so the goods lists' cases keep
-- their rows.
--
-- Ids owned here:
--   g_cfg_distri_ranklist: 31301
--   g_goods_goodslist: 31301
--   g_goods_goodsspec: 31301-31304
--   g_distri_rankspec_price_editlog: 31301-31304
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_distri_ranklist` (`RankID`, `RankName`) VALUES
  (31301, '新设铜牌分销');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (31301, 0, 3, 'FX31301', '分销演示卫衣', '演示卫衣', 199, 90, 1, 0, 0, '2026-01-15 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (31301, 31301, 'M', '演示M', 'FX_100%', 199, 90, 0, '2026-01-15 09:00:00'),
  (31302, 31301, 'XL', '演示XL', 'FX31302', 209, 95, 0, '2026-01-15 09:00:00'),
  (31303, 31301, 'L', '演示L', 'FX31303', 199, 90, 0, '2026-01-15 09:00:00'),
  (31304, 31301, 'S', '演示S', 'FX31304', 189, 85, 1, '2026-01-15 09:00:00');

INSERT INTO `g_distri_rankspec_price` (`RankID`, `SpecID`, `RankPrice`, `CreateTime`)
  SELECT r.`RankID`, gs.`SpecID`, ROUND(gs.`SpecPriceDetail` * IF(r.`RankID` = 31101, 0.8, 0.9), 2), '2026-11-02 09:00:00'
  FROM `g_goods_goodsspec` gs JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
  JOIN `g_cfg_distri_ranklist` r ON r.`RankID` IN (31101, 31102)
  WHERE gs.`bBlockUp` <> 1 AND g.`bBlockUp` <> 1 AND g.`bFit` = 0
    AND (gs.`SpecID` BETWEEN 1 AND 68 OR gs.`SpecID` IN (31301, 31303));

INSERT INTO `g_distri_rankspec_price` (`RankID`, `SpecID`, `RankPrice`, `CreateTime`) VALUES
  (31101, 31304, 150.00, '2026-11-02 09:00:00'),
  (31101, 69, 160.00, '2026-11-02 09:00:00');

INSERT INTO `g_distri_rankspec_price_editlog` (`RecID`, `OperatorID`, `RankID`, `SpecID`, `LogDetail`, `LogTime`) VALUES
  (31301, 2, 31101, 31301, '新建级别初始化分销价格', '2026-11-02 09:00:00'),
  (31302, 2, 31102, 31301, '新建级别初始化分销价格', '2026-11-02 09:00:00'),
  (31303, 2, 31101, 31301, '修改价格，原来的价格：199.00,修改后的价格：159.20', DATE_SUB(NOW(), INTERVAL 3 DAY)),
  (31304, 31101, 31101, 31303, '修改价格，原来的价格：159.20,修改后的价格：159.20', DATE_SUB(NOW(), INTERVAL 1 DAY));
