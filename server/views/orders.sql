-- Views of the orders area (run after every table exists).
SET NAMES utf8mb4;
USE `quorv`;

-- The goods lines of an order as the order windows read them: the line itself, its
-- goods and SKU, and the stock and position of the SKU in the order's warehouse (the
-- position's priority is what the print centre sorts by). A goods line's PrintOrder is
-- its order's place on the sorting bill, which the sorting bill's distribution text
-- ("[2]x3") reads. The reference gives it as a placeholder table.
CREATE OR REPLACE VIEW `quorv`.`V_TradeGoodsList` AS
  SELECT g.`RecID`, g.`TradeID`, g.`GoodsID`, g.`SpecID`, t.`WarehouseID` AS `WareHouseID`, t.`TradeStatus`,
         IFNULL(ss.`PositionsID`, 0) AS `PositionsID`, IFNULL(p.`PositionsName`, '') AS `PositionsName`,
         IFNULL(p.`Priority`, 0) AS `PositionsPriority`,
         IFNULL(sp.`Barcode`, '') AS `Barcode`, IFNULL(sp.`SpecBarcode`, '') AS `SpecBarcode`,
         IFNULL(sp.`SpecCode`, '') AS `SpecCode`, IFNULL(sp.`SpecName`, '') AS `SpecName`,
         IFNULL(sp.`SpecRemark`, '') AS `SpecRemark`, IFNULL(sp.`SpecPicName`, '') AS `SpecPicName`,
         IFNULL(sp.`SpecPicUrl`, '') AS `SpecPicUrl`, IFNULL(sp.`SpecWeight`, 0) AS `SpecWeight`,
         IFNULL(sp.`PurchaseCount`, 0) AS `PurchaseCount`,
         IFNULL(gg.`GoodsNO`, '') AS `GoodsNO`, IFNULL(gg.`GoodsName`, '') AS `GoodsName`,
         IFNULL(gg.`GoodsName2`, '') AS `GoodsName2`, IFNULL(gg.`PicName`, '') AS `PicName`,
         IFNULL(gg.`PicUrl`, '') AS `PicUrl`, IFNULL(gg.`GaugeCase`, '') AS `GaugeCase`,
         IFNULL(gg.`bNOByAir`, 0) AS `bNOByAir`, IFNULL(gb.`Brand`, '') AS `Brand`,
         t.`PrintOrder`,
         g.`TradeGoodsNO`, g.`TradeGoodsName`, g.`TradeSpecCode`, g.`TradeSpecName`,
         g.`PlatGoodsName`, g.`PlatSpecName`, g.`Remark`, g.`SellCount`, g.`SellPrice`, g.`DiscountMoney`,
         g.`SellCount` * g.`SellPrice` - g.`DiscountMoney` AS `SellTotal`,
         CASE WHEN t.`TradeStatus` >= 8 THEN g.`SellCount` ELSE 0 END AS `SndCount`,
         IF(t.`bStockout` = 1, 0, g.`SellCount` - g.`BackCount`) AS `RemainderSndCount`, g.`BackCount`,
         IFNULL(ss.`Stock`, 0) AS `Stock`,
         CASE WHEN g.`SplitFitID` > 0 THEN 1 ELSE 0 END AS `bSplitFit`, g.`bGift`
  FROM `quorv`.`g_trade_goodslist` g
  JOIN `quorv`.`g_trade_tradelist` t ON t.`TradeID` = g.`TradeID`
  LEFT JOIN `quorv`.`g_goods_goodsspec` sp ON sp.`SpecID` = g.`SpecID`
  LEFT JOIN `quorv`.`g_goods_goodslist` gg ON gg.`GoodsID` = g.`GoodsID`
  LEFT JOIN `quorv`.`g_goods_goodsbrand` gb ON gb.`BrandID` = gg.`BrandID`
  LEFT JOIN `quorv`.`g_stock_spec` ss ON ss.`SpecID` = g.`SpecID` AND ss.`WarehouseID` = t.`WarehouseID`
  LEFT JOIN `quorv`.`g_cfg_positionslist` p ON p.`PositionsID` = ss.`PositionsID`;

-- Orders with their shop, logistics company, customer and flag names and the fields
-- the order windows load (a placeholder table in the reference).
CREATE OR REPLACE VIEW `quorv`.`V_TradeList3` AS
  SELECT t.`TradeID`, t.`TradeNO`, t.`TradeStatus`, t.`ShopID`, IFNULL(s.`ShopName`, '') AS `ShopName`,
         t.`WarehouseID`, t.`LogisticID`, IFNULL(l.`LogisticName`, '') AS `LogisticName`,
         IFNULL(l.`ErpLogisticCode`, '') AS `ErpLogisticCode`, t.`PostID`, t.`TopLogisticID`, t.`TopLogisticMsg`,
         t.`TradeFlagID`, t.`TradeFrom`, t.`TradeType`, t.`Adr`, t.`AppendRemark`, t.`bInvoice`, t.`ChargeType`,
         t.`EstimateWeight`, t.`GoodsTypeCount`, t.`SellSkuCount`, IFNULL(c.`NickName`, '') AS `NickName`,
         t.`PayTime`, t.`Remark`, t.`SndTo`,
         t.`TradeNO2`, t.`OuterTradeStatus`, t.`OuterTradeNO`, t.`OuterTradeNO2`, t.`CheckMsg`, t.`bOperating`,
         TO_DAYS(NOW()) - TO_DAYS(CASE WHEN t.`PayTime` IS NULL OR t.`TradeType` = 4 THEN t.`TradeTime`
                                       ELSE t.`PayTime` END) AS `HandleDays`,
         CONCAT(IFNULL(t.`Province`, ''), IFNULL(t.`City`, ''), IFNULL(t.`Town`, '')) AS `CusArea`,
         t.`GoodsTotal`, t.`PostageTotal`, t.`FavourableTotal`,
         t.`GoodsTotal` + t.`PostageTotal` - t.`FavourableTotal` AS `AllTotal`, t.`RcvTotal`,
         t.`CustomerRemark`, t.`bFreezed`, t.`CheckoutOperatorID`, t.`RefundStatus`, t.`Tel`, t.`RemarkFlag`,
         t.`Province`, t.`City`, t.`Town`, t.`SalesManID`, t.`Zip`, t.`CustomerID`, t.`InvoiceTitle`,
         t.`InvoiceContent`, t.`TradeTime`, t.`AccountID`, t.`DistrictAlias`, t.`LastModifyTime`,
         IFNULL((SELECT f.`FlagName` FROM `quorv`.`g_cfg_recordflag` f
                 WHERE f.`FlagID` = t.`TradeFlagID` AND t.`TradeFlagID` <> 0 AND f.`FlagType` = 2 LIMIT 1), '')
           AS `FlagName`, t.`GoodsChanged`, t.`ChkOperatorID`, t.`ChkTime`
  FROM `quorv`.`g_trade_tradelist` t
  LEFT JOIN `quorv`.`g_cfg_shoplist` s ON s.`ShopID` = t.`ShopID`
  LEFT JOIN `quorv`.`g_cfg_logisticlist` l ON l.`LogisticID` = t.`LogisticID`
  LEFT JOIN `quorv`.`g_customer_customerlist` c ON c.`CustomerID` = t.`CustomerID`;

-- The SKU's own barcode counts too, as a search by barcode expects.
CREATE OR REPLACE VIEW `quorv`.`V_TradeBarCodeList` AS
  SELECT g.`TradeID`, g.`SpecID`, b.`Barcode`, b.`GoodsCount`, b.`type`
  FROM `quorv`.`g_trade_goodslist` g JOIN `quorv`.`g_goods_barcode` b ON b.`SpecID` = g.`SpecID`
  UNION SELECT g.`TradeID`, g.`SpecID`, gs.`Barcode`, 1, 0
  FROM `quorv`.`g_trade_goodslist` g JOIN `quorv`.`g_goods_goodsspec` gs ON gs.`SpecID` = g.`SpecID`
  WHERE gs.`Barcode` <> '';
