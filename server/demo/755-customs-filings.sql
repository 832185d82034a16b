-- Customs goods filings and consumer identities: the cross-border warehouse 82001
-- 跨境演示杭州保税仓 (kind 8, customs code 3301960001) beside 81008 委外演示跨境仓 (given
-- the code 3302961234 here); filings 82001 (SKU 1, approved) and 82002 (the pack SKU
-- 69, awaiting approval) in 81008, 82003 (unbound, not declared), 82004 (SKU 2, locked,
-- inspection lock) and 82005 (unbound, rejected) in 82001; consumers of 淘宝 (82001,
-- CRM customer 1, verified; 82002 without customer), 天猫 (82003, customer 2; 82004 not
-- verified) and 京东国际 (82005, verification failed; 82006); the extraction rules for
-- remarks written as 【账号+姓名+身份证】. Identity numbers and phones are made up.
--
-- Ids owned here:
--   g_cfg_warehouselist: 82001
--   g_hg_specmatch: 82001-82005
--   g_hg_customer: 82001-82006
--   g_cfg_sys: 82001-82009

SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`, `OuterID`) VALUES
  (82001, '跨境演示杭州保税仓', 8, 0, 0, '3301960001');
UPDATE `g_cfg_warehouselist` SET `OuterID` = '3302961234' WHERE `WarehouseID` = 81008;

INSERT INTO `g_hg_specmatch` (`RecID`, `OrgID`, `ProductID`, `SpecID`, `bGjLock`, `BindTime`, `ConsumptionTax`, `CreateTime`, `HgBrand`, `HgGoodsEnName`, `HgGoodsName`, `HgStatus`, `HgUnit`, `HsCode`, `NetWeight`, `OriginPlace`, `Property`, `TariffNO`, `Tax`, `ValueAddedTax`) VALUES
  (82001, 81008, 'KJ-82001', 1, 0, '2026-12-02 10:00:00', 0, '2026-12-01 09:00:00', '雀洛', 'Demo T-shirt', '演示短袖T恤', 2, '件', '6109100021', 0.2500, '日本', 'S码', '04010100', 0.1190, 0.1300),
  (82002, 81008, 'KJ-82002', 69, 0, '2026-12-03 10:00:00', 0, '2026-12-01 09:30:00', '雀洛', 'Demo gift pack', '演示组合礼盒', 1, '盒', '6109100099', 0.8000, '韩国', '礼盒装', '04010200', 0.1190, 0.1300),
  (82003, 82001, 'KJ-82003', 0, 0, NULL, 0.1500, '2026-12-05 14:00:00', 'Sakura', 'Face cream', '樱花面霜', 0, '瓶', '3304990099', 0.0500, '日本', '50g', '09010100', 0.2800, 0.1700),
  (82004, 82001, 'KJ-82004', 2, 1, '2026-12-06 10:00:00', 0, '2026-12-06 09:00:00', '雀洛', 'Demo T-shirt M', '演示短袖T恤M', 9, '件', '6109100021', 0.2600, '日本', 'M码', '04010100', 0.1190, 0.1300),
  (82005, 82001, 'KJ-82005', 0, 0, NULL, 0, '2026-12-08 16:00:00', 'Koala', 'Milk powder 900g', '婴儿奶粉', 3, '罐', '1901101000', 0.9000, '澳大利亚', '900g', '01010700', 0.1190, 0.1300);

INSERT INTO `g_hg_customer` (`RecID`, `CustomerID`, `Account`, `CreateTime`, `Email`, `IDNum`, `Name`, `OrderFrom`, `Phone`, `RegStatus`) VALUES
  (82001, 1, 'tb_kj_buyer01', '2026-12-01 08:00:00', 'buyer01@example.com', '330106199001011234', '王晓', 1, '13800082001', 1),
  (82002, 0, 'tb_kj_buyer02', '2026-12-02 08:00:00', '', '330106199102022345', '赵琳', 1, '13800082002', 0),
  (82003, 2, 'tm_kj_buyer03', '2026-12-03 08:00:00', 'buyer03@example.com', '33010619920303345X', '孙宁', 2, '13800082003', 1),
  (82004, 0, 'tm_kj_buyer04', '2026-12-04 08:00:00', '', '330106199304044567', '周航', 2, '', 0),
  (82005, 0, 'jd_kj_buyer05', '2026-12-05 08:00:00', '', '330106199405055678', '吴迪', 18, '13800082005', 2),
  (82006, 0, 'jd_kj_buyer06', '2026-12-06 08:00:00', 'buyer06@example.com', '330106199506066789', '郑洁', 18, '13800082006', 0);

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`) VALUES
  (82001, 'trade-hg-remark-customer-bUseAccount', '1'),
  (82002, 'trade-hg-remark-customer-AccountPre', '【'),
  (82003, 'trade-hg-remark-customer-AccountTail', '+'),
  (82004, 'trade-hg-remark-customer-bAutoAccount', '0'),
  (82005, 'trade-hg-remark-customer-bUseIDNum', '1'),
  (82006, 'trade-hg-remark-customer-NamePre', ''),
  (82007, 'trade-hg-remark-customer-NameTail', '+'),
  (82008, 'trade-hg-remark-customer-IDNumPre', ''),
  (82009, 'trade-hg-remark-customer-IDNumTail', '】');
