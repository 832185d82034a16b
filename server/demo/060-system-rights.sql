-- Rights of the landed windows. Admin (group 0) sees everything; 货位设置 is the
-- warehouse's (group 2), 店铺授权 the customer service's (group 1), so each group
-- misses one visible menu item. Deleting a shelf is granted to no group.
--
-- Ids owned here:
--   g_sys_right: 7-8
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sys_rightgroup` (`GroupID`, `GroupName`) VALUES
  (0, '管理员'),
  (1, '客服'),
  (2, '仓库');

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (7, 2, '1'),
  (8, 1, '1');

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (7, 'main', 'li_m_cargosetting', '货位设置', 0, 2, 1),
  (8, 'main', 'li_m_shop_authorize', '店铺授权', 0, 2, 2),
  (9, 'CargoSettingWindow', 'btn_del_shelf', '删除货架', 2, 2, 3);
