-- Regions: the login copies them into the local configuration when
-- `version_location` is newer than the copy there.
--
-- Ids owned here:
--   city: 1-5
--   district: 1-8
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('version_location', '1', '地区数据版本');

INSERT INTO `province` (`SerialID`, `ProvinceID`, `ProvinceName`, `CountryID`, `ProvinceType`, `ProvinceTypeNum`, `ShortName`, `Spell`, `AreaID`, `PostCode`, `LEVEL`) VALUES
  (1, 110000, '北京市', 1, '直辖市', 1, '北京', 'beijing', '110000', '100000', 1),
  (2, 330000, '浙江省', 1, '省', 2, '浙江', 'zhejiang', '330000', '310000', 1),
  (3, 440000, '广东省', 1, '省', 2, '广东', 'guangdong', '440000', '510000', 1);

INSERT INTO `city` (`RecID`, `CityID`, `CityName`, `ProvinceID`, `CityType`, `CityTypeNum`, `ShortName`, `Spell`, `AreaID`, `PostCode`, `Level`) VALUES
  (1, 110100, '北京市', 110000, '市', 1, '北京', 'beijing', '110100', '100000', 2),
  (2, 330100, '杭州市', 330000, '市', 1, '杭州', 'hangzhou', '330100', '310000', 2),
  (3, 330200, '宁波市', 330000, '市', 1, '宁波', 'ningbo', '330200', '315000', 2),
  (4, 440100, '广州市', 440000, '市', 1, '广州', 'guangzhou', '440100', '510000', 2),
  (5, 440300, '深圳市', 440000, '市', 1, '深圳', 'shenzhen', '440300', '518000', 2);

INSERT INTO `district` (`RecID`, `DistrictID`, `DistrictName`, `CityID`, `DistrictType`, `DistrictTypeNum`, `ShortName`, `Spell`, `AreaID`, `PostCode`, `Level`) VALUES
  (1, 110101, '东城区', 110100, '区', 1, '东城', 'dongcheng', '110101', '100010', 3),
  (2, 110105, '朝阳区', 110100, '区', 1, '朝阳', 'chaoyang', '110105', '100020', 3),
  (3, 330106, '西湖区', 330100, '区', 1, '西湖', 'xihu', '330106', '310013', 3),
  (4, 330108, '滨江区', 330100, '区', 1, '滨江', 'binjiang', '330108', '310051', 3),
  (5, 330110, '余杭区', 330100, '区', 1, '余杭', 'yuhang', '330110', '311100', 3),
  (6, 330203, '海曙区', 330200, '区', 1, '海曙', 'haishu', '330203', '315000', 3),
  (7, 440106, '天河区', 440100, '区', 1, '天河', 'tianhe', '440106', '510630', 3),
  (8, 440305, '南山区', 440300, '区', 1, '南山', 'nanshan', '440305', '518052', 3);
