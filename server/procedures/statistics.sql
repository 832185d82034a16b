-- Procedures of the statistics area; what the stand-ins do: server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- How many characters of `s` from `pos` make `units` UTF-16 units: a character outside
-- the BMP (four bytes in utf8mb4) is two units.
DROP FUNCTION IF EXISTS `FN_STA_UTF16_CHARS`$$
CREATE FUNCTION `FN_STA_UTF16_CHARS`(`s` TEXT CHARACTER SET utf8mb4, `pos` INT, `units` INT) RETURNS INT DETERMINISTIC
BEGIN
  DECLARE k INT DEFAULT 0;
  DECLARE u INT DEFAULT 0;
  DECLARE n INT DEFAULT CHAR_LENGTH(`s`);
  IF OCTET_LENGTH(SUBSTRING(`s`, `pos`, `units`)) < 4 * `units` AND
     OCTET_LENGTH(SUBSTRING(`s`, `pos`, `units`)) = CHAR_LENGTH(SUBSTRING(`s`, `pos`, `units`)) THEN
    RETURN LEAST(`units`, GREATEST(n - `pos` + 1, 0));  -- plain ASCII: one unit per character
  END IF;
  WHILE u < `units` AND `pos` + k <= n DO
    SET u = u + IF(OCTET_LENGTH(SUBSTRING(`s`, `pos` + k, 1)) = 4, 2, 1);
    SET k = k + 1;
  END WHILE;
  RETURN k;
END$$

-- The value of one name in a page's query-parameter text, read item by item by the
-- length prefixes ("NN-name:VVVV-value", lengths in UTF-16 units, items joined by ";"),
-- so a value holding ";" or the text of another item, or characters outside the BMP,
-- arrives whole. NULL when absent or when the text is malformed.
DROP FUNCTION IF EXISTS `FN_STA_QUERY_PARAM`$$
CREATE FUNCTION `FN_STA_QUERY_PARAM`(`params` TEXT CHARACTER SET utf8mb4, `pname` VARCHAR(64)) RETURNS TEXT CHARACTER SET utf8mb4 DETERMINISTIC
BEGIN
  DECLARE p INT DEFAULT 1;
  DECLARE n INT DEFAULT CHAR_LENGTH(IFNULL(`params`, ''));
  DECLARE nl INT;
  DECLARE vl INT;
  DECLARE vc INT;
  DECLARE nm TEXT;
  WHILE p + 2 <= n DO
    IF SUBSTRING(`params`, p, 2) NOT REGEXP '^[0-9]{2}$' OR SUBSTRING(`params`, p + 2, 1) <> '-' THEN RETURN NULL; END IF;
    SET nl = CAST(SUBSTRING(`params`, p, 2) AS UNSIGNED);
    SET nm = SUBSTRING(`params`, p + 3, FN_STA_UTF16_CHARS(`params`, p + 3, nl));
    SET p = p + 3 + CHAR_LENGTH(nm);
    IF SUBSTRING(`params`, p, 1) <> ':' OR SUBSTRING(`params`, p + 1, 4) NOT REGEXP '^[0-9]{4}$'
       OR SUBSTRING(`params`, p + 5, 1) <> '-' THEN
      RETURN NULL;
    END IF;
    SET vl = CAST(SUBSTRING(`params`, p + 1, 4) AS UNSIGNED);
    SET p = p + 6;
    SET vc = FN_STA_UTF16_CHARS(`params`, p, vl);
    IF BINARY nm = BINARY `pname` THEN RETURN SUBSTRING(`params`, p, vc); END IF;
    SET p = p + vc + 1;
  END WHILE;
  RETURN NULL;
END$$

-- The integers of a comma-separated choice ("1,2,3") as plain digits and commas, or NULL
-- when nothing was chosen; an item that is no integer becomes 0, which no row carries.
DROP FUNCTION IF EXISTS `FN_STA_ID_LIST`$$
CREATE FUNCTION `FN_STA_ID_LIST`(`txt` TEXT) RETURNS TEXT DETERMINISTIC
BEGIN
  DECLARE vIds TEXT DEFAULT '';
  DECLARE vRest TEXT DEFAULT TRIM(IFNULL(`txt`, ''));
  DECLARE vItem TEXT;
  IF vRest = '' THEN RETURN NULL; END IF;
  WHILE vRest <> '' DO
    SET vItem = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    IF vItem <> '' THEN
      SET vIds = CONCAT(vIds, IF(vIds = '', '', ','), IF(vItem REGEXP '^-?[0-9]{1,9}$', CAST(vItem AS SIGNED), 0));
    END IF;
  END WHILE;
  RETURN NULLIF(vIds, '');
END$$

-- An integer choice of the query text, `dflt` when absent, empty or no integer.
DROP FUNCTION IF EXISTS `FN_STA_QUERY_INT`$$
CREATE FUNCTION `FN_STA_QUERY_INT`(`params` TEXT CHARACTER SET utf8mb4, `pname` VARCHAR(64), `dflt` INT) RETURNS INT DETERMINISTIC
BEGIN
  DECLARE v TEXT DEFAULT TRIM(IFNULL(FN_STA_QUERY_PARAM(`params`, `pname`), ''));
  IF v NOT REGEXP '^-?[0-9]{1,9}$' THEN RETURN `dflt`; END IF;
  RETURN CAST(v AS SIGNED);
END$$

-- The conditions the sales reports share, over g_trade_tradelist t, g_trade_goodslist tg
-- and g_goods_goodslist g, as code that holds only column names, integers and session
-- variables: typed texts, dates and amounts are left in @standin_sw_* for the caller's
-- prepared statement. `kind` 1 is the sales detail ledger (date type 5 到账, 6 付款,
-- 7 打印), 2 the sales summary (5 付款, 6 打印).
DROP PROCEDURE IF EXISTS `SP_STANDIN_SALES_WHERE`$$
CREATE PROCEDURE `SP_STANDIN_SALES_WHERE`(IN `query` TEXT CHARACTER SET utf8mb4, IN `kind` INT, OUT `oWhere` TEXT)
BEGIN
  DECLARE vType INT DEFAULT FN_STA_QUERY_INT(`query`, 'time_type', 4);
  DECLARE vTime VARCHAR(32);
  DECLARE vIds TEXT;
  DECLARE vInt INT;
  DECLARE vText TEXT;
  SET oWhere = '';
  SET @standin_sw_begin = STR_TO_DATE(CONCAT(LEFT(TRIM(FN_STA_QUERY_PARAM(`query`, 'date_begin')), 10), ' ',
    IFNULL(NULLIF(TRIM(FN_STA_QUERY_PARAM(`query`, 'time_begin')), ''), '00:00:00')), '%Y-%m-%d %H:%i:%s');
  SET @standin_sw_end = STR_TO_DATE(CONCAT(LEFT(TRIM(FN_STA_QUERY_PARAM(`query`, 'date_end')), 10), ' ',
    IFNULL(NULLIF(TRIM(FN_STA_QUERY_PARAM(`query`, 'time_end')), ''), '23:59:59')), '%Y-%m-%d %H:%i:%s');
  SET vTime = CASE
    WHEN vType = 1 THEN 't.TradeTime' WHEN vType = 2 THEN 't.RegTime' WHEN vType = 3 THEN 't.ChkTime'
    WHEN vType = 4 THEN 't.SndTime'
    WHEN `kind` = 1 AND vType = 5 THEN 't.ConfirmTime' WHEN `kind` = 1 AND vType = 6 THEN 't.PayTime'
    WHEN `kind` = 1 AND vType = 7 THEN 't.PrinterTime'
    WHEN `kind` = 2 AND vType = 5 THEN 't.PayTime' WHEN `kind` = 2 AND vType = 6 THEN 't.PrinterTime'
    ELSE NULL END;
  IF vTime IS NOT NULL AND @standin_sw_begin IS NOT NULL THEN
    SET oWhere = CONCAT(oWhere, ' AND ', vTime, ' >= @standin_sw_begin');
  END IF;
  IF vTime IS NOT NULL AND @standin_sw_end IS NOT NULL THEN
    SET oWhere = CONCAT(oWhere, ' AND ', vTime, ' <= @standin_sw_end');
  END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'shopid'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND t.ShopID IN (', vIds, ')'); END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'warehouseid'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND t.WarehouseID IN (', vIds, ')'); END IF;
  -- With the reports limited to granted shops and warehouses, nothing else is summed.
  IF IFNULL((SELECT CfgValue FROM g_cfg_sys WHERE CfgKey = 'statistic_bWarehouseShopRight' LIMIT 1), '0') NOT IN ('', '0') THEN
    SET oWhere = CONCAT(oWhere, ' AND t.ShopID IN (SELECT ShopID FROM V_ShopList)',
      ' AND t.WarehouseID IN (SELECT WarehouseID FROM V_WarehouseList)');
  END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'logisticid'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND t.LogisticID IN (', vIds, ')'); END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'tradeflagid'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND IFNULL(t.TradeFlagID, 0) IN (', vIds, ')'); END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'salesmanid'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND t.SalesManID IN (', vIds, ')'); END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'tradefrom'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND t.TradeFrom IN (', vIds, ')'); END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'chargetype'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND t.ChargeType IN (', vIds, ')'); END IF;
  SET vIds = FN_STA_ID_LIST(FN_STA_QUERY_PARAM(`query`, 'goodsflagid'));
  IF vIds IS NOT NULL THEN SET oWhere = CONCAT(oWhere, ' AND IFNULL(g.FlagID, 0) IN (', vIds, ')'); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'customerid', 0);
  IF vInt > 0 THEN SET oWhere = CONCAT(oWhere, ' AND t.CustomerID = ', vInt); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'goodsid', 0);
  IF vInt > 0 THEN SET oWhere = CONCAT(oWhere, ' AND tg.GoodsID = ', vInt); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'goodsclassid', -1);
  IF vInt > 0 THEN SET oWhere = CONCAT(oWhere, ' AND g.ClassID = ', vInt); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'goodsbrandid', -1);
  IF vInt > 0 THEN SET oWhere = CONCAT(oWhere, ' AND g.BrandID = ', vInt); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'tradetype', -1);
  IF vInt >= 0 THEN SET oWhere = CONCAT(oWhere, ' AND t.TradeType = ', vInt); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'tradestatus', -1);
  SET oWhere = CONCAT(oWhere, CASE
    WHEN vInt >= 0 THEN CONCAT(' AND t.TradeStatus = ', vInt)
    WHEN vInt = -2 THEN ' AND t.TradeStatus = 5 AND t.bStockout = 0 AND t.bPrintExpress = 0'
    WHEN vInt = -3 THEN ' AND t.TradeStatus = 5 AND t.bStockout = 0 AND t.bPrintExpress > 0 AND t.PickerID = 0'
    WHEN vInt = -4 THEN ' AND t.TradeStatus = 5 AND t.bStockout = 0 AND t.bPrintExpress > 0 AND t.PickerID > 0'
    WHEN vInt = -5 THEN ' AND t.TradeStatus = 5 AND t.bStockout = 1'
    ELSE '' END);
  SET vInt = FN_STA_QUERY_INT(`query`, 'confirmstatus', -1);
  IF vInt >= 0 THEN SET oWhere = CONCAT(oWhere, ' AND IFNULL(t.ConfirmStatus, 0) = ', vInt); END IF;
  IF FN_STA_QUERY_INT(`query`, 'containcancel', 1) = 2 THEN SET oWhere = CONCAT(oWhere, ' AND t.TradeStatus <> 0'); END IF;
  IF FN_STA_QUERY_INT(`query`, 'containchange', 1) = 2 THEN SET oWhere = CONCAT(oWhere, ' AND IFNULL(t.bSellback, 0) <> 1'); END IF;
  IF FN_STA_QUERY_INT(`query`, 'containsellback', 1) = 2 THEN SET oWhere = CONCAT(oWhere, ' AND t.TradeType <> 4'); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'containgift', 1);
  IF vInt = 2 THEN SET oWhere = CONCAT(oWhere, ' AND tg.bGift <> 1'); END IF;
  IF vInt = 3 THEN SET oWhere = CONCAT(oWhere, ' AND tg.bGift = 1'); END IF;
  SET vInt = FN_STA_QUERY_INT(`query`, 'containinvoice', 1);
  IF vInt = 2 THEN SET oWhere = CONCAT(oWhere, ' AND t.bInvoice = 1'); END IF;
  IF vInt = 3 THEN SET oWhere = CONCAT(oWhere, ' AND IFNULL(t.bInvoice, 0) = 0'); END IF;
  SET @standin_sw_goodsname = NULLIF(FN_STA_QUERY_PARAM(`query`, 'goodsname'), '');
  IF @standin_sw_goodsname IS NOT NULL THEN
    SET oWhere = CONCAT(oWhere, ' AND LOCATE(@standin_sw_goodsname, g.GoodsName) > 0');
  END IF;
  SET @standin_sw_goodsname2 = NULLIF(FN_STA_QUERY_PARAM(`query`, 'goodsname2'), '');
  IF @standin_sw_goodsname2 IS NOT NULL THEN
    SET oWhere = CONCAT(oWhere, ' AND LOCATE(@standin_sw_goodsname2, g.GoodsName2) > 0');
  END IF;
  SET vText = TRIM(IFNULL(FN_STA_QUERY_PARAM(`query`, 'totalmoneybegin'), ''));
  SET @standin_sw_mbegin = IF(vText REGEXP '^[0-9]{1,12}(\\.[0-9]{0,4})?$', CAST(vText AS DECIMAL(19,4)), NULL);
  IF @standin_sw_mbegin IS NOT NULL THEN
    SET oWhere = CONCAT(oWhere, ' AND tg.SellPrice * tg.SellCount - tg.DiscountMoney >= @standin_sw_mbegin');
  END IF;
  SET vText = TRIM(IFNULL(FN_STA_QUERY_PARAM(`query`, 'totalmoneyend'), ''));
  SET @standin_sw_mend = IF(vText REGEXP '^[0-9]{1,12}(\\.[0-9]{0,4})?$', CAST(vText AS DECIMAL(19,4)), NULL);
  IF @standin_sw_mend IS NOT NULL THEN
    SET oWhere = CONCAT(oWhere, ' AND tg.SellPrice * tg.SellCount - tg.DiscountMoney <= @standin_sw_mend');
  END IF;
END$$

-- Stand-in: the sales detail ledger, one row per goods line of the shipped orders the
-- query-parameter text selects (SP_STANDIN_SALES_WHERE). Paged by
-- @sys_page_no/@sys_page_size (count in @sys_found_rows); the @selldetail_ sums cover the
-- whole selection. A guarded column is NULL for a user without its page right; a line
-- without cost adds profit only with @sta_sell_bzero_calcprofit 1. The shares of postage,
-- payments, discounts and commission follow the line's part of its order's goods money.
DROP PROCEDURE IF EXISTS `SP_SALES_DETAIL_QUERY`$$
CREATE PROCEDURE `SP_SALES_DETAIL_QUERY`(IN `query` TEXT CHARACTER SET utf8mb4)
BEGIN
  DECLARE vWhere TEXT;
  DECLARE vOffset BIGINT DEFAULT GREATEST(IFNULL(@sys_page_no, 0), 0) * IFNULL(@sys_page_size, 0);
  DECLARE vSize BIGINT DEFAULT IF(IFNULL(@sys_page_size, 0) > 0, @sys_page_size, 9223372036854775807);
  DECLARE vCost INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_TotalGoodsCost');
  DECLARE vUnitCost INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_UnitGoodsCost');
  DECLARE vProfit INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_TotalProfit');
  DECLARE vOneProfit INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_TotalOneProfit');
  DECLARE vAll INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_AllTotal');
  DECLARE vDeal INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_DealPrice');
  CALL SP_STANDIN_SALES_WHERE(`query`, 1, vWhere);
  SET @standin_sd_zero = IFNULL(@sta_sell_bzero_calcprofit, 0);
  SET @standin_sd_from = CONCAT(
    ' FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID = tg.TradeID',
    ' LEFT JOIN g_goods_goodsspec gs ON gs.SpecID = tg.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID = tg.GoodsID',
    ' WHERE t.bSnd > 0', vWhere);
  -- line money, the line's share of its order, and the line's profit
  SET @standin_sd_money = '(tg.SellPrice * tg.SellCount - tg.DiscountMoney)';
  SET @standin_sd_share = CONCAT('IFNULL(', @standin_sd_money, ' / NULLIF(ls.LinesMoney, 0), 1 / ls.LineCount)');
  SET @standin_sd_profit = CONCAT('IF(tg.GoodsCost = 0 AND @standin_sd_zero = 0, 0, ', @standin_sd_money,
    ' - tg.GoodsCost * tg.SellCount)');
  SET @standin_sd_sql = CONCAT(
    'SELECT SQL_CALC_FOUND_ROWS t.TradeID, t.TradeNO, s.ShopName, t.TradeType, t.TradeFrom, t.TradeStatus, t.TradeTime,',
    ' t.PayTime, t.SndTime, t.SalesManName, t.SndTo, gs.SpecBarcode, g.GoodsNO, gs.SpecCode, gs.Barcode AS BarCode,',
    ' g.GoodsName, g.GoodsName2, gc.ClassName, gb.Brand, gs.SpecName, gs.SalesGrades, t.WarehouseID AS WareHouseID,',
    ' tg.SellCount, tg.BackCount, tg.SellPrice,',
    ' IF(', vDeal, ' = 1, tg.SellPrice - tg.DiscountMoney / NULLIF(tg.SellCount, 0), NULL) AS DealPrice,',
    ' tg.DiscountMoney / NULLIF(tg.SellCount, 0) AS UnitDiscount, tg.DiscountMoney, ', @standin_sd_money, ' AS TotalMoney,',
    ' IF(', vUnitCost, ' = 1, tg.GoodsCost, NULL) AS UnitGoodsCost,',
    ' IF(', vCost, ' = 1, tg.GoodsCost * tg.SellCount, NULL) AS TotalGoodsCost,',
    ' IF(', vOneProfit, ' = 1, ', @standin_sd_profit, ' / NULLIF(tg.SellCount, 0), NULL) AS TotalOneProfit,',
    ' IF(', vProfit, ' = 1, ', @standin_sd_profit, ', NULL) AS TotalProfit,',
    ' IF(', vAll, ' = 1, t.alltotal, NULL) AS AllTotal, t.RcvTotal, t.FavourableTotal, t.ChargeType, ia.AccountName,',
    ' t.DrawbackValue, t.PostageTotal * ', @standin_sd_share, ' AS AvgPostage,',
    ' t.PostCost * ', @standin_sd_share, ' AS AvgPostCost, t.RcvTotal * ', @standin_sd_share, ' AS AvgRcvTotal,',
    ' t.FavourableTotal * ', @standin_sd_share, ' AS AvgFavourableTotal,',
    ' t.CommissionFee * ', @standin_sd_share, ' AS AvgCommissionFee,',
    ' t.DrawbackValue * ', @standin_sd_share, ' AS AvgDrawbackValue,',
    ' IFNULL(t.ConfirmStatus, 0) AS ConfirmStatus, t.ConfirmTime, t.ConfirmTotal, t.OtherFee, t.ChargeID, t.TradeNO2,',
    ' t.PrintCollectNO, t.LogisticID, t.PostID, t.PostageTotal, t.PostCost, t.Zip, t.Province, t.City, t.Town, t.Adr,',
    ' cu.NickName, t.bInvoice, t.InvoiceTitle, t.InvoiceContent, t.Remark, t.CustomerRemark, t.AppendRemark,',
    ' tg.Remark AS TradeRemark, gs.SpecPrice1, gs.SpecPrice1 * tg.SellCount AS SpecPrice1Total, t.Reserved3,',
    ' t.PackageCost, ', @standin_sd_money, ' * (tg.SellCount - tg.BackCount) / NULLIF(tg.SellCount, 0) AS RealMoney',
    ' FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID = tg.TradeID',
    ' LEFT JOIN g_goods_goodsspec gs ON gs.SpecID = tg.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID = tg.GoodsID',
    ' LEFT JOIN g_cfg_shoplist s ON s.ShopID = t.ShopID LEFT JOIN g_goods_goodsclass gc ON gc.ClassID = g.ClassID',
    ' LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID = g.BrandID',
    ' LEFT JOIN g_cfg_inoutaccountlist ia ON ia.AccountID = t.AccountID',
    ' LEFT JOIN g_customer_customerlist cu ON cu.CustomerID = t.CustomerID',
    ' JOIN (SELECT TradeID, SUM(SellPrice * SellCount - DiscountMoney) AS LinesMoney, COUNT(*) AS LineCount',
    ' FROM g_trade_goodslist GROUP BY TradeID) ls ON ls.TradeID = tg.TradeID',
    ' WHERE t.bSnd > 0', vWhere, ' ORDER BY t.TradeID, tg.RecID LIMIT ?, ?');
  SET @standin_sd_offset = vOffset, @standin_sd_size = vSize;
  PREPARE standin_sd FROM @standin_sd_sql;
  EXECUTE standin_sd USING @standin_sd_offset, @standin_sd_size;
  DEALLOCATE PREPARE standin_sd;
  SET @sys_found_rows = FOUND_ROWS();
  SET @standin_sd_sql = CONCAT(
    'SELECT SUM(tg.SellCount), SUM(', @standin_sd_money, '),',
    ' IF(', vCost, ' = 1, IFNULL(SUM(tg.GoodsCost * tg.SellCount), 0), NULL),',
    ' IF(', vProfit, ' = 1, IFNULL(SUM(', @standin_sd_profit, '), 0), NULL),',
    ' SUM(tg.SellCount - tg.BackCount),',
    ' SUM(', @standin_sd_money, ' * (tg.SellCount - tg.BackCount) / NULLIF(tg.SellCount, 0)),',
    ' IF(', vCost, ' = 1, IFNULL(SUM(tg.GoodsCost * (tg.SellCount - tg.BackCount)), 0), NULL),',
    ' IF(', vProfit, ' = 1, IFNULL(SUM(IF(tg.GoodsCost = 0 AND @standin_sd_zero = 0, 0, ', @standin_sd_money,
    ' * (tg.SellCount - tg.BackCount) / NULLIF(tg.SellCount, 0) - tg.GoodsCost * (tg.SellCount - tg.BackCount))), 0), NULL),',
    ' SUM(t.PostCost * ', @standin_sd_share, '), SUM(t.CommissionFee * ', @standin_sd_share, '),',
    ' SUM(t.RcvTotal * ', @standin_sd_share, ')',
    ' INTO @selldetail_totalcount, @selldetail_totalmoney, @selldetail_totalcost, @selldetail_totalprofit,',
    ' @selldetail_realcount, @selldetail_realmoney, @selldetail_realcost, @selldetail_realprofit,',
    ' @selldetail_avgpostcost, @selldetail_avgcommissionfee, @selldetail_allavgrcvtotal',
    ' FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID = tg.TradeID',
    ' LEFT JOIN g_goods_goodslist g ON g.GoodsID = tg.GoodsID',
    ' JOIN (SELECT TradeID, SUM(SellPrice * SellCount - DiscountMoney) AS LinesMoney, COUNT(*) AS LineCount',
    ' FROM g_trade_goodslist GROUP BY TradeID) ls ON ls.TradeID = tg.TradeID',
    ' WHERE t.bSnd > 0', vWhere);
  PREPARE standin_sd FROM @standin_sd_sql;
  EXECUTE standin_sd;
  DEALLOCATE PREPARE standin_sd;
END$$

-- Stand-in: the sales summary, one row per SKU of the order lines the query-parameter
-- text selects (SP_STANDIN_SALES_WHERE, any order status), paged like the detail ledger,
-- with the @selldetail_ sums of the whole selection. Lines whose SKU id names no SKU (0
-- for goods never matched) get a row of that id with empty goods columns, so the rows
-- add up to the totals and a double click on it lists those lines. The average price, money, profit
-- and cost are NULL for a user without the `sell_collect` page right of the column; a
-- line without cost adds profit only with @sta_sell_bzero_calcprofit 1.
DROP PROCEDURE IF EXISTS `SP_SALES_COLLECT_QUERY`$$
CREATE PROCEDURE `SP_SALES_COLLECT_QUERY`(IN `QUERYPARAMS` TEXT CHARACTER SET utf8mb4)
BEGIN
  DECLARE vWhere TEXT;
  DECLARE vOffset BIGINT DEFAULT GREATEST(IFNULL(@sys_page_no, 0), 0) * IFNULL(@sys_page_size, 0);
  DECLARE vSize BIGINT DEFAULT IF(IFNULL(@sys_page_size, 0) > 0, @sys_page_size, 9223372036854775807);
  DECLARE vAvg INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_collect', 'sta_field_right_AvgPrice');
  DECLARE vMoney INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_collect', 'sta_field_right_TotalMoney');
  DECLARE vProfit INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_collect', 'sta_field_right_TotalProfit');
  DECLARE vCost INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_collect', 'sta_field_right_TotalCost');
  CALL SP_STANDIN_SALES_WHERE(`QUERYPARAMS`, 2, vWhere);
  SET @standin_sc_zero = IFNULL(@sta_sell_bzero_calcprofit, 0);
  SET @standin_sc_money = '(tg.SellPrice * tg.SellCount - tg.DiscountMoney)';
  SET @standin_sc_profit = CONCAT('IF(tg.GoodsCost = 0 AND @standin_sc_zero = 0, 0, ', @standin_sc_money,
    ' - tg.GoodsCost * tg.SellCount)');
  SET @standin_sc_from = CONCAT(
    ' FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID = tg.TradeID',
    ' LEFT JOIN g_goods_goodslist g ON g.GoodsID = tg.GoodsID WHERE TRUE', vWhere);
  SET @standin_sc_sql = CONCAT(
    'SELECT SQL_CALC_FOUND_ROWS x.SpecID, gs.SpecBarcode, g.GoodsNO, gb.Brand, gc.ClassName, g.GoodsName, g.GoodsName2,',
    ' gs.SpecCode, gs.SpecName, gs.GaugeCase,',
    ' IF(', vAvg, ' = 1, x.TotalMoney / NULLIF(x.TotalCount, 0), NULL) AS AvgPrice, gs.SpecPriceDetail,',
    ' x.DiscountMoney AS AvgDiscountMoney, x.TotalCount, x.TotalBackCount, x.TotalBackCountMoney,',
    ' IF(', vMoney, ' = 1, x.TotalMoney, NULL) AS TotalMoney, IF(', vProfit, ' = 1, x.TotalProfit, NULL) AS TotalProfit,',
    ' IF(', vCost, ' = 1, x.TotalCost, NULL) AS TotalCost, gs.SpecWeight * x.TotalCount AS TotalWeight,',
    ' gs.SpecPrice1, gs.SpecPrice1 * x.TotalCount AS TotalSpecPrice1',
    ' FROM (SELECT tg.SpecID, SUM(tg.SellCount) AS TotalCount, SUM(tg.BackCount) AS TotalBackCount,',
    ' SUM(', @standin_sc_money, ' * tg.BackCount / NULLIF(tg.SellCount, 0)) AS TotalBackCountMoney,',
    ' SUM(', @standin_sc_money, ') AS TotalMoney, SUM(tg.DiscountMoney) AS DiscountMoney,',
    ' SUM(', @standin_sc_profit, ') AS TotalProfit, SUM(tg.GoodsCost * tg.SellCount) AS TotalCost',
    @standin_sc_from, ' GROUP BY tg.SpecID) x',
    ' LEFT JOIN g_goods_goodsspec gs ON gs.SpecID = x.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID = gs.GoodsID',
    ' LEFT JOIN g_goods_goodsclass gc ON gc.ClassID = g.ClassID LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID = g.BrandID',
    ' ORDER BY x.SpecID LIMIT ?, ?');
  SET @standin_sc_offset = vOffset, @standin_sc_size = vSize;
  PREPARE standin_sc FROM @standin_sc_sql;
  EXECUTE standin_sc USING @standin_sc_offset, @standin_sc_size;
  DEALLOCATE PREPARE standin_sc;
  SET @sys_found_rows = FOUND_ROWS();
  SET @standin_sc_sql = CONCAT(
    'SELECT SUM(tg.SellCount), IF(', vMoney, ' = 1, IFNULL(SUM(', @standin_sc_money, '), 0), NULL),',
    ' IF(', vCost, ' = 1, IFNULL(SUM(tg.GoodsCost * tg.SellCount), 0), NULL), SUM(tg.DiscountMoney),',
    ' SUM(', @standin_sc_money, ' * tg.BackCount / NULLIF(tg.SellCount, 0)),',
    ' IF(', vProfit, ' = 1, IFNULL(SUM(', @standin_sc_profit, '), 0), NULL), SUM(tg.SellCount - tg.BackCount),',
    ' IF(', vMoney, ' = 1, IFNULL(SUM(', @standin_sc_money, ' * (tg.SellCount - tg.BackCount) / NULLIF(tg.SellCount, 0)), 0), NULL),',
    ' IF(', vCost, ' = 1, IFNULL(SUM(tg.GoodsCost * (tg.SellCount - tg.BackCount)), 0), NULL),',
    ' IF(', vProfit, ' = 1, IFNULL(SUM(IF(tg.GoodsCost = 0 AND @standin_sc_zero = 0, 0, ', @standin_sc_money,
    ' * (tg.SellCount - tg.BackCount) / NULLIF(tg.SellCount, 0) - tg.GoodsCost * (tg.SellCount - tg.BackCount))), 0), NULL)',
    ' INTO @selldetail_totalcount, @selldetail_totalmoney, @selldetail_totalcost, @selldetail_discountmoney,',
    ' @selldetail_backcountmoney, @selldetail_totalprofit, @selldetail_realcount, @selldetail_realmoney,',
    ' @selldetail_realcost, @selldetail_realprofit', @standin_sc_from);
  PREPARE standin_sc FROM @standin_sc_sql;
  EXECUTE standin_sc;
  DEALLOCATE PREPARE standin_sc;
END$$

-- Stand-in: the session's temporary temp_generate_table, made again on each call, with
-- one TempValue per day (Type 3, YYYY-MM-DD) or month (Type 4, YYYY-MM) from ValueBegin
-- to ValueEnd; any other type, or a bound that is no date, leaves it empty.
DROP PROCEDURE IF EXISTS `SP_GENERATE_LIST_TABLE`$$
CREATE PROCEDURE `SP_GENERATE_LIST_TABLE`(IN `Type` INT, IN `ValueBegin` VARCHAR(1024), IN `ValueEnd` VARCHAR(1024))
BEGIN
  DECLARE d DATE DEFAULT DATE(ValueBegin);
  DECLARE e DATE DEFAULT DATE(ValueEnd);
  DROP TEMPORARY TABLE IF EXISTS temp_generate_table;
  CREATE TEMPORARY TABLE temp_generate_table (`TempValue` VARCHAR(10) NOT NULL PRIMARY KEY) ENGINE=MEMORY;
  IF `Type` = 4 THEN
    SET d = d - INTERVAL (DAYOFMONTH(d) - 1) DAY;
  END IF;
  WHILE d IS NOT NULL AND e IS NOT NULL AND d <= e AND `Type` IN (3, 4) DO
    INSERT INTO temp_generate_table (`TempValue`) VALUES (IF(`Type` = 3, DATE_FORMAT(d, '%Y-%m-%d'), DATE_FORMAT(d, '%Y-%m')));
    SET d = IF(`Type` = 3, d + INTERVAL 1 DAY, d + INTERVAL 1 MONTH);
  END WHILE;
END$$

DELIMITER ;
