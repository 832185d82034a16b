-- Base data (Chinese texts, for trying and testing only): 3 shops, 2 warehouses (listed
-- by `OrderPos` descending), 3 logistics companies and the record flags; the goods,
-- customers, orders, settings, users and rights follow in 020-050, then the catalogues
-- the windows read, one file each.
--
-- Ids owned here:
--   g_cfg_logisticlist: 1-3
--   g_cfg_shoplist: 1-3
--   g_cfg_warehouselist: 1-2
--   g_cfg_recordflag: 1-5
SET NAMES utf8mb4;
USE `quorv`;


INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `OrderPos`, `bBlockUp`, `PlatformAccount`, `Tel`, `Adr`, `Website`) VALUES
  (1, '雀洛旗舰店', 1, 1, 0, 'quorv_flagship', '0571-88880001', '浙江省杭州市西湖区文三路1号', 'https://shop1.example.com'),
  (2, '雀洛家居专营店', 2, 2, 0, 'quorv_home', '0571-88880002', '浙江省杭州市滨江区江南大道2号', 'https://shop2.example.com'),
  (3, '雀洛折扣店', 3, 3, 0, 'quorv_outlet', '0571-88880003', '浙江省杭州市余杭区文一西路3号', 'https://shop3.example.com');

-- Lists order warehouses by `OrderPos` descending: the two everyday warehouses come
-- first; the platform, outsourced and blocked ones added below keep `OrderPos` 0.
INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (1, '杭州主仓', 0, 1, 0),
  (2, '广州分仓', 0, 2, 0);

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (1, '顺丰速运', 'SF', 'SF', 0, 1, 0, 'demo-sf-account'),
  (2, '中通快递', 'ZTO', 'ZTO', 0, 2, 0, ''),
  (3, '圆通速递', 'YTO', 'YTO', 0, 3, 0, '');

INSERT INTO `g_cfg_recordflag` (`FlagID`, `FlagName`, `BgColor`, `FlagType`) VALUES
  (1, '加急', '#FF6666', 1),
  (2, '大客户', '#FFCC66', 1),
  (3, '需核对地址', '#66CCFF', 1),
  (4, '新品', '#99FF99', 2),
  (5, '清仓', '#CCCCCC', 2);
