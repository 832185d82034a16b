-- Distributor goods lists: 杭州星河分销 (31101) may order 20 SKUs, among them 31302
-- (no rank price), the blocked 31304 and the pack SKU 69; 宁波海港分销 (31102) five.
--
-- Ids owned here:
--   g_distri_speclist: 31450-31474
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_distri_speclist` (`RecID`, `DistributorID`, `SpecID`, `Remark`)
  SELECT 31449 + gs.`SpecID`, 31101, gs.`SpecID`, IF(gs.`SpecID` = 1, '主推', '')
  FROM `g_goods_goodsspec` gs WHERE gs.`SpecID` BETWEEN 1 AND 16;

INSERT INTO `g_distri_speclist` (`RecID`, `DistributorID`, `SpecID`, `Remark`) VALUES
  (31466, 31101, 31301, '含通配符的编码'),
  (31467, 31101, 31302, '无级别价格'),
  (31468, 31101, 31304, '已停用'),
  (31469, 31101, 69, '组合装'),
  (31470, 31102, 1, ''),
  (31471, 31102, 2, ''),
  (31472, 31102, 3, ''),
  (31473, 31102, 4, ''),
  (31474, 31102, 31301, '');
