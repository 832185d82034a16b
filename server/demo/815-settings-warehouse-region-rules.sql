-- Warehouse and region rules: address-to-warehouse rules (38602 disabled, 38603 with a
-- quote, 38601 a shorter text the longer 38600 wins over), the warehouses of shops 1
-- and 2 with priorities, the coverage of warehouse 1 (浙江省 whole, 广东省 only 深圳市),
-- district aliases of 顺丰速运 and 中通快递, position groups 9 and 10 of warehouse 1 (the
-- next group id is 11, where a text maximum would say 10), and orders 38600-38601
-- awaiting review whose addresses match rules 38600 and 38603.
--
-- Ids owned here:
--   g_cfg_warehouseadr: 38600-38603
--   g_cfg_warehouse_area: 38600-38602
--   g_cfg_otherlist: 38600-38601
--   g_cfg_positionsgroup: 38600-38602
--   g_trade_tradelist: 38600-38601
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouseadr` (`RecID`, `WarehouseID`, `Adr`, `bBlockUp`) VALUES
  (38600, 1, '西湖区文三路', 0),
  (38601, 2, '文三路', 0),
  (38602, 2, '天河区幸福路', 1),
  (38603, 2, 'O''Neil大厦', 0);

INSERT INTO `g_cfg_shop_warehouse` (`ShopID`, `WarehouseID`, `Priority`, `CreateTime`) VALUES
  (1, 1, 10, '2026-12-01 09:00:00'),
  (1, 2, 5, '2026-12-01 09:00:00'),
  (2, 2, 8, '2026-12-01 09:00:00');

INSERT INTO `g_cfg_warehouse_area` (`RecID`, `WarehouseID`, `Province`, `City`, `ProvinceID`, `CityID`, `CreateTime`) VALUES
  (38600, 1, '浙江省', '杭州市', 330000, 330100, '2026-12-01 09:00:00'),
  (38601, 1, '浙江省', '宁波市', 330000, 330200, '2026-12-01 09:00:00'),
  (38602, 1, '广东省', '深圳市', 440000, 440300, '2026-12-01 09:00:00');

INSERT INTO `g_cfg_districtalias` (`LogisticID`, `Province`, `City`, `District`, `DistrictAlias`, `ModifiedTime`) VALUES
  (1, '浙江省', '杭州市', '西湖区', '西湖', '2026-12-01 09:00:00'),
  (1, '广东省', '深圳市', '南山区', '南山区(顺丰)', '2026-12-01 09:00:00'),
  (2, '浙江省', '杭州市', '西湖区', '西湖区(中通)', '2026-12-01 09:00:00');

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (38600, 13, 9, '杭州发货区', 0, 1),
  (38601, 13, 10, '杭州退货区', 0, 1);

INSERT INTO `g_cfg_positionsgroup` (`RecID`, `GroupID`, `PositionsID`, `WarehouseID`) VALUES
  (38600, 9, 1, 1),
  (38601, 9, 3, 1),
  (38602, 10, 4, 1);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`,
  `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeTime`) VALUES
  (38600, 'QT2026123860', 1, 2, 1, 4, '陈娟', '13810031676', '浙江省', '杭州市', '西湖区', '文三路88号',
   2, '2026-12-20 10:00:00'),
  (38601, 'QT2026123861', 2, 1, 2, 7, '黄静', '13810055433', '广东省', '深圳市', '南山区',
   '广东省深圳市南山区O''Neil大厦5楼', 2, '2026-12-20 11:00:00');
