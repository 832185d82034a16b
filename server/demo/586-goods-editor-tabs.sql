-- The goods editor's tabs: goods QV20501 with three SKUs kept in 杭州主仓, 广州分仓 and
-- the outsourced 科捷委外仓 (51), positions of 蓝色 in 杭州主仓, providers with their
-- prices, cost prices per stock row (and a warehouse-0 row not listed), a platform
-- match, edit-log rows (one about 标准采购价) and province-to-warehouse rules.
-- Goods QV20502 keeps its one SKU only in 奇门仓储 (59), an outer system that takes
-- master-data pushes, so its stock row's 同步更新到委外仓 is accepted; a goods of its
-- own, so that QV20501's lists keep their rows.
--
-- Ids owned here:
--   g_goods_goodslist: 20501-20502
--   g_goods_goodsspec: 20501-20504
--   g_goods_barcode: 20501-20504
--   g_stock_spec: 20501-20507
--   g_stock_positions: 20501-20503
--   g_goods_provider: 20501-20502
--   g_api_specmatch: 20501
--   g_goods_editlog: 20501-20503
--   g_goods_warehouse: 20501-20502

SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `Origin`, `Weight`,
  `PriceDetail`, `PriceMember`, `PriceWholesale`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `PicName`, `PicUrl`,
  `GWIDList`, `Remark`, `NewTime`) VALUES
  (20501, 20402, 20401, 'QV20501', '编辑演示保温杯', '保温杯', '永康', 0.35, 89, 79, 60, 35, 1, 0, 0, '', '', '1,2',
   '标签页演示货品', '2026-10-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`,
  `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (20501, 20501, 'BL', '蓝色', 'QV20501-BL', '6920501000001', 89, 35, 0, '2026-10-01 09:00:00'),
  (20502, 20501, 'PK', '粉色', 'QV20501-PK', '6920501000002', 89, 35, 0, '2026-10-01 09:00:00'),
  (20503, 20501, 'GY', '灰色', 'QV20501-GY', '6920501000003', 89, 35, 0, '2026-10-01 09:00:00');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `type`) VALUES
  (20501, 20501, '6920501000001', 1),
  (20502, 20502, '6920501000002', 1),
  (20503, 20503, '6920501000003', 1);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `AlarmCount`, `AlarmType`, `PriceCost`, `PositionsID`, `bSyncOuter`) VALUES
  (20501, 1, 20501, 8, 2, 0, 30.5, 1, 0),
  (20502, 2, 20501, 0, 0, 0, 31, 0, 0),
  (20503, 51, 20501, 3, 0, 0, 32, 0, 1),
  (20504, 1, 20502, 0, 0, 0, 30, 3, 0),
  (20505, 2, 20503, 0, 0, 0, 0, 0, 0),
  (20506, 0, 20502, 0, 0, 0, 0, 0, 0);

INSERT INTO `g_stock_positions` (`RecID`, `PositionsID`, `SpecID`, `WarehouseID`, `Stock`, `Priority`) VALUES
  (20501, 1, 20501, 1, 5, 1),
  (20502, 2, 20501, 1, 3, 2),
  (20503, 3, 20502, 1, 0, 1);

INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`, `bBlockUp`, `Remark`) VALUES
  (20501, 3, 20501, 33, 'SZ-BW-01', 0, '主供'),
  (20502, 3, 20502, 34.5, 'SZ-BW-02', 0, '');

INSERT INTO `g_api_specmatch` (`RecID`, `GoodsID`, `SpecID`, `ShopID`, `NumIID`, `OuterID`, `Title`, `SkuID`, `SkuOuterID`, `SkuName`) VALUES
  (20501, 20501, 20501, 3, '620501', 'QV20501', '雀洛保温杯 500ml', '6205011', 'QV20501-BL', '蓝色');

INSERT INTO `g_goods_editlog` (`RecID`, `GoodsID`, `OperatorID`, `OperatorTime`, `Summary`) VALUES
  (20501, 20501, 1, '2026-10-01 09:00:00', '新建'),
  (20502, 20501, 1, '2026-10-02 10:00:00', '标准采购价:“30.0000”修改为“35”'),
  (20503, 20501, 1, '2026-10-03 11:00:00', '零售价:“99.0000”修改为“89”');

INSERT INTO `g_goods_warehouse` (`RecID`, `GoodsID`, `SpecID`, `WarehouseID`, `Province`, `bForce`) VALUES
  (20501, 20501, 20501, 1, '浙江省', 1),
  (20502, 20501, 20502, 2, '广东省', 0);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `Origin`, `Weight`,
  `PriceDetail`, `PriceMember`, `PriceWholesale`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `PicName`, `PicUrl`,
  `GWIDList`, `Remark`, `NewTime`) VALUES
  (20502, 20402, 20401, 'QV20502', '委外同步演示保温杯', '保温杯', '永康', 0.35, 99, 89, 70, 40, 1, 0, 0, '', '', '',
   '奇门仓储代管', '2026-10-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`,
  `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (20504, 20502, 'WH', '白色', 'QV20502-WH', '6920502000001', 99, 40, 0, '2026-10-01 09:00:00');

INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `type`) VALUES
  (20504, 20504, '6920502000001', 1);

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `AlarmCount`, `AlarmType`, `PriceCost`, `PositionsID`, `bSyncOuter`) VALUES
  (20507, 59, 20504, 6, 0, 0, 38, 0, 1);
