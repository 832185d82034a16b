-- Views of the settings area (run after every table exists).
SET NAMES utf8mb4;
USE `quorv`;

-- The list views are placeholder tables in the reference; here views over the real
-- tables, limited to the session user's grants (g_sys_user_shopright,
-- g_sys_user_warehouseright): a user without grant rows sees all, as does a session
-- nobody logged in on. The print centre's order list joins the warehouses the user may see.
CREATE OR REPLACE VIEW `quorv`.`V_ShopList` AS
  SELECT s.`ShopID`, s.`ShopName`, s.`ShopType`, s.`SubType`, s.`bBlockUp`, s.`OrderPos` FROM `quorv`.`g_cfg_shoplist` s
  WHERE NOT EXISTS (SELECT 1 FROM `quorv`.`g_sys_user_shopright` r WHERE r.`UserID` = `quorv`.FN_CUR_USER_ID())
     OR s.`ShopID` IN (SELECT r.`ShopID` FROM `quorv`.`g_sys_user_shopright` r WHERE r.`UserID` = `quorv`.FN_CUR_USER_ID());

CREATE OR REPLACE VIEW `quorv`.`V_WarehouseList` AS
  SELECT w.`WarehouseID`, w.`WarehouseName`, w.`WarehouseType`, w.`bBlockUp`, w.`OrderPos` FROM `quorv`.`g_cfg_warehouselist` w
  WHERE NOT EXISTS (SELECT 1 FROM `quorv`.`g_sys_user_warehouseright` r WHERE r.`UserID` = `quorv`.FN_CUR_USER_ID())
     OR w.`WarehouseID` IN (SELECT r.`WarehouseID` FROM `quorv`.`g_sys_user_warehouseright` r
                            WHERE r.`UserID` = `quorv`.FN_CUR_USER_ID());
