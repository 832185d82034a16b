-- Combination packs: 20601 洗护两件套 (SKU 1 once, SKU 4 twice; pack barcode of type 2,
-- a platform mapping and an edit-log row), 20602 三件套 (SKUs 13, 16, 19), 20603 固定价组合
-- (SKU 7 at a fixed 10.00, SKU 10), 20604 占比不对组合 (shares adding to 0.9, for the
-- share-mismatch list) and 20605 停用组合 (SKU 3). The members' stock in warehouses 1
-- and 2 is the base stock of SKUs 1-68. 20601-20604 are in use, 20605 is blocked.
--
-- Ids owned here:
--   g_goods_goodslist: 20601-20605
--   g_goods_goodsspec: 20601-20605
--   g_goods_barcode: 20601
--   g_goods_fitdetail: 20601-20610
--   g_goods_editlog: 20601
--   g_api_specmatch: 20601
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PriceWholesale`, `PriceMember`, `bMultiSpec`, `bFit`, `bBlockUp`, `Remark`, `NewTime`) VALUES
  (20601, 1, 0, 'QVF20601', '洗护两件套', '两件套', 248.80, 230.00, 240.00, 0, 1, 0, '热卖组合', '2026-11-01 09:00:00'),
  (20602, 1, 0, 'QVF20602', '三件套', '三件套', 169.70, 150.00, 160.00, 0, 1, 0, '', '2026-11-02 09:00:00'),
  (20603, 1, 0, 'QVF20603', '固定价组合', '', 139.00, 120.00, 130.00, 0, 1, 0, '含固定价格单品', '2026-11-03 09:00:00'),
  (20604, 1, 0, 'QVF20604', '占比不对组合', '', 188.90, 0, 0, 0, 1, 0, '金额占比合计0.9', '2026-11-04 09:00:00'),
  (20605, 1, 0, 'QVF20605', '停用组合', '', 129.00, 0, 0, 0, 1, 1, '已停用', '2026-11-05 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `OuterCode`, `CreateTime`) VALUES
  (20601, 20601, '', '', 'QVF20601', '6920601000001', 248.80, 230.00, 240.00, 'WB-20601', '2026-11-01 09:00:00'),
  (20602, 20602, '', '', 'QVF20602', '', 169.70, 150.00, 160.00, '', '2026-11-02 09:00:00'),
  (20603, 20603, '', '', 'QVF20603', '', 139.00, 120.00, 130.00, '', '2026-11-03 09:00:00'),
  (20604, 20604, '', '', 'QVF20604', '', 188.90, 0, 0, '', '2026-11-04 09:00:00'),
  (20605, 20605, '', '', 'QVF20605', '', 129.00, 0, 0, '', '2026-11-05 09:00:00');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `type`, `modified_time`) VALUES
  (20601, 20601, '6920601000001', 2, '2026-11-01 09:00:00');

INSERT INTO `g_goods_fitdetail` (`RecID`, `FitID`, `SpecID`, `GoodsCount`, `Price`, `WeightRate`, `bFixFlag`) VALUES
  (20601, 20601, 1, 1.0000, 129.0000, 0.5185, 0),
  (20602, 20601, 4, 2.0000, 59.9000, 0.4815, 0),
  (20603, 20602, 13, 1.0000, 29.9000, 0.1762, 0),
  (20604, 20602, 16, 1.0000, 49.9000, 0.2940, 0),
  (20605, 20602, 19, 1.0000, 89.9000, 0.5298, 0),
  (20606, 20603, 7, 1.0000, 10.0000, 0.0000, 1),
  (20607, 20603, 10, 1.0000, 129.0000, 1.0000, 0),
  (20608, 20604, 2, 1.0000, 129.0000, 0.4000, 0),
  (20609, 20604, 5, 1.0000, 59.9000, 0.5000, 0),
  (20610, 20605, 3, 1.0000, 129.0000, 1.0000, 0);

INSERT INTO `g_goods_editlog` (`RecID`, `GoodsID`, `OperatorID`, `OperatorTime`, `Summary`) VALUES
  (20601, 20601, 1, '2026-11-01 09:00:00', '新建组合装');

INSERT INTO `g_api_specmatch` (`RecID`, `GoodsID`, `SpecID`, `ShopID`, `NumIID`, `SkuID`, `bFit`) VALUES
  (20601, 20601, 20601, 1, 'NUM20601', 'SKU20601', 1);
