-- Goods classes (the goods above use 1 to 4) and brands.
--
-- Ids owned here:
--   g_goods_goodsbrand: 1-4
--   g_goods_goodsclass: 1-6
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (1, 0, '服装', 1, 1),
  (2, 0, '家居', 2, 2),
  (3, 0, '数码配件', 3, 3),
  (4, 0, '食品', 4, 4),
  (5, 1, '上衣', 1, 5),
  (6, 1, '裤装', 2, 6);

INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (1, 0, '雀洛', 1, 1),
  (2, 0, '山禾', 2, 2),
  (3, 0, '极电', 3, 3),
  (4, 0, '田园记', 4, 4);

UPDATE `g_goods_goodslist` SET `BrandID` = `ClassID` WHERE `GoodsID` BETWEEN 1 AND 30;
