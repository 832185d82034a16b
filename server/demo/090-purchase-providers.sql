-- Providers (names are unique).
--
-- Ids owned here:
--   g_cfg_providerlist: 1-4
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (1, 'P001', '杭州织造有限公司', '陈明', '0571-86660001', '浙江省杭州市余杭区临平大道10号', 1, 0),
  (2, 'P002', '宁波家居用品厂', '周丽', '0574-87770002', '浙江省宁波市海曙区中山路20号', 2, 0),
  (3, 'P003', '深圳极电科技', '吴刚', '0755-26660003', '广东省深圳市南山区科技园30号', 3, 0),
  (4, 'P004', '旧供应商（停用）', '', '', '', 4, 1);
