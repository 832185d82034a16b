-- SKU providers: pairings with provider numbers and remarks across classes and
-- brands (SKU 25 of goods 9 in class 2; provider 1 only on SKU 73 besides the older 71,
-- which the priced picker's provider filter counts on); hidden from the provider list: one of the blocked provider 4 (SKU 5),
-- one of the blocked goods 34 (SKU 73) and one of the blocked SKU 74.
--
-- Ids owned here:
--   g_goods_provider: 11-19
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `LastPurchasePrice`, `ProviderGoodsNO`, `Remark`, `bBlockUp`) VALUES
  (11, 3, 4, 30, 31.5, 'SZ-W01-S', '主供', 0),
  (12, 2, 4, 29, 0, 'NB-W01-S', '', 0),
  (13, 2, 7, 28, 28, 'NB-J01-S', '', 0),
  (14, 3, 10, 60, 0, '', '', 0),
  (15, 3, 75, 6, 6, 'SZ-33F', '冬款', 0),
  (16, 4, 5, 30, 0, 'OLD-W01-M', '', 0),
  (17, 1, 73, 20, 0, 'HZ-34F', '', 0),
  (18, 2, 74, 40, 0, 'NB-32XL', '', 0),
  (19, 3, 25, 50, 0, 'SZ-TW-S', '', 0);
