-- Views of the purchase area (run after every table exists).
SET NAMES utf8mb4;
USE `quorv`;

-- The daily purchase alarm's figures: one row per stock row (SKU and warehouse) with
-- its goods, brand (0: none) and the sales of that warehouse. bPurchaseOrder is 1 while
-- an open purchase order (待审核, 执行中, 部分到货) of that warehouse holds the SKU, so
-- the alarm can leave out what is already being bought. A placeholder table in the
-- reference. The open orders come as a joined set of (SKU, warehouse), not as a subquery
-- column: MariaDB 10.11 answers wrong rows when it executes again a prepared statement
-- (or a procedure's statement) that filters or groups on a merged view's subquery column.
CREATE OR REPLACE VIEW `quorv`.`V_PurchaseAlarmList` AS
  SELECT ss.`SpecID`, ss.`WarehouseID`, IFNULL(g.`BrandID`, 0) AS `BrandID`,
         IF(po.`SpecID` IS NULL, 0, 1) AS `bPurchaseOrder`,
         IFNULL(g.`GoodsName`, '') AS `GoodsName`, IFNULL(g.`GoodsNO`, '') AS `GoodsNO`,
         IFNULL(sp.`SpecName`, '') AS `SpecName`, IFNULL(sp.`SpecCode`, '') AS `SpecCode`,
         IFNULL(sp.`SpecBarcode`, '') AS `SpecBarcode`, IFNULL(sp.`Barcode`, '') AS `Barcode`,
         IFNULL(gb.`Brand`, '') AS `Brand`, IFNULL(g.`GaugeCase`, '') AS `GaugeCase`,
         ss.`Stock`, ss.`OrderCount`, ss.`SndCount`, ss.`OnwayCount`, ss.`AlarmCount`, ss.`AlarmDays`,
         IFNULL(sa.`SellCount7`, 0) AS `SellCount7`, IFNULL(sa.`SellCount14`, 0) AS `SellCount14`,
         IFNULL(sa.`SellCount30`, 0) AS `SellCount30`, IFNULL(sa.`SellCountAll` + 0, 0) AS `SellCountAll`,
         IF(IFNULL(sa.`SellCount14`, 0) - IFNULL(sa.`SellCount7`, 0) > 0,
            ROUND((2 * IFNULL(sa.`SellCount7`, 0) - IFNULL(sa.`SellCount14`, 0))
                  / (IFNULL(sa.`SellCount14`, 0) - IFNULL(sa.`SellCount7`, 0)), 4), 0) AS `IncRate`,
         IF(IFNULL(sp.`SpecPicName`, '') <> '', sp.`SpecPicName`, IFNULL(g.`PicName`, '')) AS `PicName`
  FROM `quorv`.`g_stock_spec` ss
  LEFT JOIN `quorv`.`g_goods_goodsspec` sp ON sp.`SpecID` = ss.`SpecID`
  LEFT JOIN `quorv`.`g_goods_goodslist` g ON g.`GoodsID` = sp.`GoodsID`
  LEFT JOIN `quorv`.`g_goods_goodsbrand` gb ON gb.`BrandID` = g.`BrandID`
  LEFT JOIN (SELECT `SpecID`, `WarehouseID`, SUM(`SellCount7`) AS `SellCount7`, SUM(`SellCount14`) AS `SellCount14`,
                    SUM(`SellCount30`) AS `SellCount30`, SUM(`SellCountAll` + 0) AS `SellCountAll`
             FROM `quorv`.`g_sta_specallsell` GROUP BY `SpecID`, `WarehouseID`) sa
    ON sa.`SpecID` = ss.`SpecID` AND sa.`WarehouseID` = ss.`WarehouseID`
  LEFT JOIN (SELECT DISTINCT d.`SpecID`, s2.`WarehouseID`
             FROM `quorv`.`g_purchase_orderdetail` d
             JOIN `quorv`.`g_purchase_order` o ON o.`OrderID` = d.`OrderID`
             JOIN `quorv`.`g_stock_spec` s2 ON s2.`SpecID` = d.`SpecID`
                                           AND FIND_IN_SET(s2.`WarehouseID`, o.`WarehouseIDList`) > 0
             WHERE o.`CurStatus` IN (0, 1, 3)) po
    ON po.`SpecID` = ss.`SpecID` AND po.`WarehouseID` = ss.`WarehouseID`;

-- The smart purchase suggestions per provider: the alarm figures once per provider of
-- the SKU (ProviderID 0 and no provider goods number for a SKU without one).
CREATE OR REPLACE VIEW `quorv`.`V_PurchaseAutoList` AS
  SELECT a.*, IFNULL(gp.`ProviderID`, 0) AS `ProviderID`, IFNULL(gp.`ProviderGoodsNO`, '') AS `ProviderGoodsNO`,
         IFNULL(gp.`Price`, 0) AS `Price`
  FROM `quorv`.`V_PurchaseAlarmList` a
  LEFT JOIN `quorv`.`g_goods_provider` gp ON gp.`SpecID` = a.`SpecID` AND IFNULL(gp.`bBlockUp`, 0) = 0;
