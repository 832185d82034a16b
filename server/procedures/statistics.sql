-- Procedures of the statistics area; what the stand-ins do: server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: the sales detail ledger, one row per goods line of the orders whose chosen
-- time lies in [date_begin time_begin, date_end time_end], narrowed by shops, warehouses and gifts of the
-- query-parameter text. Dates are parsed and bound, ids read as integers, so nothing of
-- the text becomes code. Paged by @sys_page_no/@sys_page_size (count in @sys_found_rows);
-- the @selldetail_ sums cover the whole selection. Costs and profits are NULL for a user
-- without their page right; a line without cost adds profit only with
-- @sta_sell_bzero_calcprofit 1.
DROP PROCEDURE IF EXISTS `SP_SALES_DETAIL_QUERY`$$
CREATE PROCEDURE `SP_SALES_DETAIL_QUERY`(IN `query` TEXT)
BEGIN
  DECLARE vBegin DATETIME DEFAULT STR_TO_DATE(CONCAT(LEFT(FN_STANDIN_QUERY_PARAM(`query`, 'date_begin'), 10), ' ',
    IFNULL(NULLIF(TRIM(FN_STANDIN_QUERY_PARAM(`query`, 'time_begin')), ''), '00:00:00')), '%Y-%m-%d %H:%i:%s');
  DECLARE vEnd DATETIME DEFAULT STR_TO_DATE(CONCAT(LEFT(FN_STANDIN_QUERY_PARAM(`query`, 'date_end'), 10), ' ',
    IFNULL(NULLIF(TRIM(FN_STANDIN_QUERY_PARAM(`query`, 'time_end')), ''), '23:59:59')), '%Y-%m-%d %H:%i:%s');
  DECLARE vTime VARCHAR(32);
  DECLARE vList TEXT;
  DECLARE vIds TEXT;
  DECLARE vGift INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'containgift'), ''), '1') AS SIGNED);
  DECLARE vWhere TEXT DEFAULT '';
  DECLARE vOffset BIGINT DEFAULT GREATEST(IFNULL(@sys_page_no, 0), 0) * IFNULL(@sys_page_size, 0);
  DECLARE vSize BIGINT DEFAULT IF(IFNULL(@sys_page_size, 0) > 0, @sys_page_size, 9223372036854775807);
  DECLARE vCost INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_TotalGoodsCost');
  DECLARE vProfit INT DEFAULT FN_CUR_USER_HOLDS_RIGHT('sell_detail', 'sta_field_right_TotalProfit');
  SET vTime = CASE CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'time_type'), ''), '4') AS SIGNED)
    WHEN 1 THEN 't.TradeTime' WHEN 2 THEN 't.RegTime' WHEN 3 THEN 't.ChkTime' WHEN 5 THEN 't.PayTime'
    WHEN 6 THEN 't.PayTime' WHEN 7 THEN 't.PrinterTime' ELSE 't.SndTime' END;
  IF vBegin IS NOT NULL THEN SET vWhere = CONCAT(vWhere, ' AND ', vTime, ' >= @standin_sd_begin'); END IF;
  IF vEnd IS NOT NULL THEN SET vWhere = CONCAT(vWhere, ' AND ', vTime, ' <= @standin_sd_end'); END IF;
  SET @standin_sd_begin = vBegin, @standin_sd_end = vEnd;
  SET vList = CONCAT('[', IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'shopid'), ''), ']');
  IF JSON_VALID(vList) THEN
    SELECT GROUP_CONCAT(jt.id) INTO vIds FROM JSON_TABLE(vList, '$[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
    IF vIds IS NOT NULL THEN SET vWhere = CONCAT(vWhere, ' AND t.ShopID IN (', vIds, ')'); END IF;
  END IF;
  SET vIds = NULL;
  SET vList = CONCAT('[', IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'warehouseid'), ''), ']');
  IF JSON_VALID(vList) THEN
    SELECT GROUP_CONCAT(jt.id) INTO vIds FROM JSON_TABLE(vList, '$[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
    IF vIds IS NOT NULL THEN SET vWhere = CONCAT(vWhere, ' AND t.WarehouseID IN (', vIds, ')'); END IF;
  END IF;
  IF vGift = 2 THEN SET vWhere = CONCAT(vWhere, ' AND tg.bGift = 0'); END IF;
  IF vGift = 3 THEN SET vWhere = CONCAT(vWhere, ' AND tg.bGift = 1'); END IF;
  SET @standin_sd_zero = IFNULL(@sta_sell_bzero_calcprofit, 0);
  SET @standin_sd_from = CONCAT(
    ' FROM g_trade_goodslist tg JOIN g_trade_tradelist t ON t.TradeID = tg.TradeID',
    ' LEFT JOIN g_goods_goodsspec gs ON gs.SpecID = tg.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID = tg.GoodsID',
    ' LEFT JOIN g_cfg_shoplist s ON s.ShopID = t.ShopID WHERE t.bSnd > 0', vWhere);
  SET @standin_sd_sql = CONCAT(
    'SELECT SQL_CALC_FOUND_ROWS t.TradeID, t.TradeNO, s.ShopName, t.TradeType, t.TradeFrom, t.TradeStatus, t.TradeTime,',
    ' t.PayTime, t.SndTime, t.SalesManName, t.SndTo, gs.SpecBarcode, g.GoodsNO, gs.SpecCode, g.GoodsName, g.GoodsName2,',
    ' gs.SpecName, t.WarehouseID, tg.SellCount, tg.BackCount, tg.SellPrice,',
    ' IF(', vProfit, ' = 1, tg.SellPrice - tg.DiscountMoney / NULLIF(tg.SellCount, 0), NULL) AS DealPrice,',
    ' tg.DiscountMoney, tg.SellPrice * tg.SellCount - tg.DiscountMoney AS TotalMoney,',
    ' IF(', vCost, ' = 1, tg.GoodsCost, NULL) AS UnitGoodsCost,',
    ' IF(', vCost, ' = 1, tg.GoodsCost * tg.SellCount, NULL) AS TotalGoodsCost,',
    ' IF(', vProfit, ' = 1, IF(tg.GoodsCost = 0 AND @standin_sd_zero = 0, 0,',
    ' tg.SellPrice * tg.SellCount - tg.DiscountMoney - tg.GoodsCost * tg.SellCount), NULL) AS TotalProfit,',
    ' IF(', vProfit, ' = 1, t.alltotal, NULL) AS AllTotal, t.RcvTotal, t.LogisticID, t.PostID, t.Province, t.City',
    @standin_sd_from, ' ORDER BY t.TradeID, tg.RecID LIMIT ?, ?');
  SET @standin_sd_offset = vOffset, @standin_sd_size = vSize;
  PREPARE standin_sd FROM @standin_sd_sql;
  EXECUTE standin_sd USING @standin_sd_offset, @standin_sd_size;
  DEALLOCATE PREPARE standin_sd;
  SET @sys_found_rows = FOUND_ROWS();
  SET @standin_sd_sql = CONCAT(
    'SELECT SUM(tg.SellCount), SUM(tg.SellPrice * tg.SellCount - tg.DiscountMoney),',
    ' IF(', vCost, ' = 1, SUM(tg.GoodsCost * tg.SellCount), NULL),',
    ' IF(', vProfit, ' = 1, SUM(IF(tg.GoodsCost = 0 AND @standin_sd_zero = 0, 0,',
    ' tg.SellPrice * tg.SellCount - tg.DiscountMoney - tg.GoodsCost * tg.SellCount)), NULL),',
    ' SUM(tg.SellCount - tg.BackCount),',
    ' SUM((tg.SellPrice * tg.SellCount - tg.DiscountMoney) * (tg.SellCount - tg.BackCount) / NULLIF(tg.SellCount, 0)),',
    ' IF(', vCost, ' = 1, SUM(tg.GoodsCost * (tg.SellCount - tg.BackCount)), NULL),',
    ' IF(', vProfit, ' = 1, SUM(IF(tg.GoodsCost = 0 AND @standin_sd_zero = 0, 0, (tg.SellPrice * tg.SellCount -',
    ' tg.DiscountMoney) * (tg.SellCount - tg.BackCount) / NULLIF(tg.SellCount, 0) - tg.GoodsCost *',
    ' (tg.SellCount - tg.BackCount))), NULL)',
    ' INTO @selldetail_totalcount, @selldetail_totalmoney, @selldetail_totalcost, @selldetail_totalprofit,',
    ' @selldetail_realcount, @selldetail_realmoney, @selldetail_realcost, @selldetail_realprofit', @standin_sd_from);
  PREPARE standin_sd FROM @standin_sd_sql;
  EXECUTE standin_sd;
  DEALLOCATE PREPARE standin_sd;
  SET @selldetail_avgpostcost = 0, @selldetail_avgcommissionfee = 0, @selldetail_allavgrcvtotal = 0;
END$$

DELIMITER ;
