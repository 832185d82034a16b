-- Views of the settings area (run after every table exists).
SET NAMES utf8mb4;
USE `quorv`;

-- The list views are placeholder tables in the reference; here views over the real
-- tables. Shop and warehouse rights are the application server's: these show all.
-- The print centre's order list joins the warehouses the user may see.
CREATE OR REPLACE VIEW `quorv`.`V_ShopList` AS
  SELECT `ShopID`, `ShopName`, `ShopType`, `SubType`, `bBlockUp`, `OrderPos` FROM `quorv`.`g_cfg_shoplist`;

CREATE OR REPLACE VIEW `quorv`.`V_WarehouseList` AS
  SELECT `WarehouseID`, `WarehouseName`, `WarehouseType`, `bBlockUp`, `OrderPos` FROM `quorv`.`g_cfg_warehouselist`;
