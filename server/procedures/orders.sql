-- Procedures, functions and triggers of the orders area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: SP_CANCEL_CHECKOUT_TRADE_QH for every listed order; one row (TradeNO,
-- Error) per refused order, @ErrorMsg as in SP_SEND_TRADE_BATCH_QH.
DROP PROCEDURE IF EXISTS `SP_CANCEL_CHECKOUT_TRADE_BATCH_QH`$$
CREATE PROCEDURE `SP_CANCEL_CHECKOUT_TRADE_BATCH_QH`(IN `TradeIDs` TEXT, IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_cancel;
  CREATE TEMPORARY TABLE tmp_standin_qh_cancel ENGINE=MEMORY AS
    SELECT t.`TradeID`, t.`TradeNO`,
           IF(t.`TradeStatus` = 10 AND t.`OuterTradeStatus` = 2, '', '订单不是待发货的期货订单') AS `Error`
    FROM `g_trade_tradelist` t WHERE FIND_IN_SET(t.`TradeID`, `TradeIDs`);
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_qh_cancel c ON c.`TradeID` = t.`TradeID` AND c.`Error` = ''
    SET t.`OuterTradeStatus` = 0;
  UPDATE `g_goods_ucode` u JOIN tmp_standin_qh_cancel c ON c.`TradeID` = u.`TradeID` AND c.`Error` = ''
    SET u.`Status` = 2 WHERE u.`Status` = 3;
  SET @ErrorMsg = IF((SELECT COUNT(1) FROM tmp_standin_qh_cancel WHERE `Error` <> '') = 1,
                     (SELECT `Error` FROM tmp_standin_qh_cancel WHERE `Error` <> '' LIMIT 1), '');
  SELECT `TradeNO`, `Error` FROM tmp_standin_qh_cancel WHERE `Error` <> '';
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_cancel;
END$$

-- Stand-in: hands one verified futures order back to verification (OuterTradeStatus
-- 2 -> 0, codes 3 -> 2); ResultCode 1 with the reason otherwise.
DROP PROCEDURE IF EXISTS `SP_CANCEL_CHECKOUT_TRADE_QH`$$
CREATE PROCEDURE `SP_CANCEL_CHECKOUT_TRADE_QH`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `TradeID` INT)
BEGIN
  SET `ResultCode` = 0, `ErrorMsg` = '';
  IF NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` t WHERE t.`TradeID` = `TradeID` AND t.`TradeStatus` = 10
                 AND t.`OuterTradeStatus` = 2) THEN
    SET `ResultCode` = 1, `ErrorMsg` = '订单不是待发货的期货订单';
  ELSE
    UPDATE `g_trade_tradelist` t SET t.`OuterTradeStatus` = 0 WHERE t.`TradeID` = `TradeID`;
    UPDATE `g_goods_ucode` u SET u.`Status` = 2 WHERE u.`TradeID` = `TradeID` AND u.`Status` = 3;
  END IF;
END$$

-- Stand-in: a shipped or completed order (8, 11) that was stocked out goes back to
-- awaiting shipment (5), not stocked out and not sent, with the log line "取消发货";
-- anything else: 1 "订单不是已发货状态". No COMMIT: it joins the caller's transaction.
DROP PROCEDURE IF EXISTS `SP_CANCEL_SEND_TRADE`$$
CREATE PROCEDURE `SP_CANCEL_SEND_TRADE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `TradeID` INT)
proc: BEGIN
  IF NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` t
                 WHERE t.`TradeID` = TradeID AND t.`TradeStatus` IN (8, 11) AND IFNULL(t.`bStockout`, 0) = 1) THEN
    SET `ResultCode` = 1, `ErrorMsg` = '订单不是已发货状态';
    LEAVE proc;
  END IF;
  UPDATE `g_trade_tradelist` t SET t.`TradeStatus` = 5, t.`bStockout` = 0, t.`bSnd` = 0, t.`SndTime` = NULL
    WHERE t.`TradeID` = TradeID;
  CALL SP_STANDIN_LOG(TradeID, OperatorID, '取消发货');
  SET `ResultCode` = 0, `ErrorMsg` = '';
END$$

-- Stand-in: the stock-out of outsourced orders (status 10) the logistics warehouse
-- shipped and then cancelled is taken back (bStockout 0) with a log line; refuses
-- missing orders and orders not outsourced, as rows (TradeNO, ErrorMsg).
DROP PROCEDURE IF EXISTS `SP_CANCEL_STOCKOUT_OUTERTRADE`$$
CREATE PROCEDURE `SP_CANCEL_STOCKOUT_OUTERTRADE`(IN `TradeIDs` TEXT, IN `OperatorID` INT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 10 THEN '订单不是委外订单'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = OperatorID, @standin_each_text = '委外订单取消出库';
  CALL SP_STANDIN_EACH_TRADE(CONCAT('UPDATE `g_trade_tradelist` SET `bStockout` = 0 WHERE `TradeID` = @standin_each_id;;',
                                    FN_STANDIN_EACH_LOG_STEP()), '取消出库失败，请重试');
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- A counter sale from the staged rows of its number (g_temp_specnum_detail, OuterNO =
-- the order number): a completed order (status 11) with one line per ordinary SKU and
-- a pack split into its members, stock lowered in the sale's warehouse, the customer
-- created from the typed fields unless "bsavecustomer" is 1; the staged rows are
-- deleted. An unknown warehouse, no staged row or a count of 0 is refused.
DROP PROCEDURE IF EXISTS `SP_CASHSALES`$$
CREATE PROCEDURE `SP_CASHSALES`(OUT `cash_sales_code` INT, OUT `cash_sales_msg` VARCHAR(1024), IN `OperatorID` INT, IN `QueryParams` TEXT, IN `TradeNO` VARCHAR(1024), IN `TradeNO_2` VARCHAR(1024), IN `p7` INT, IN `p8` INT)
proc: BEGIN
  DECLARE vWarehouse INT;
  DECLARE vShop INT;
  DECLARE vTradeID INT;
  DECLARE vCustomer INT DEFAULT 0;
  DECLARE vNoCustomer VARCHAR(16);
  DECLARE vNick VARCHAR(255);
  SET `cash_sales_code` = 0;
  SET `cash_sales_msg` = '';
  SET vWarehouse = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'warehouseid'), ''), '0') AS SIGNED);
  SET vShop = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'shopid'), ''), '0') AS SIGNED);
  IF NOT EXISTS (SELECT 1 FROM g_cfg_warehouselist WHERE WarehouseID = vWarehouse) THEN
    SET `cash_sales_code` = 1;
    SET `cash_sales_msg` = '仓库不存在';
    LEAVE proc;
  END IF;
  IF IFNULL(`TradeNO`, '') = '' OR NOT EXISTS (SELECT 1 FROM g_temp_specnum_detail WHERE OuterNO = `TradeNO`) THEN
    SET `cash_sales_code` = 2;
    SET `cash_sales_msg` = '订单货品为空';
    LEAVE proc;
  END IF;
  IF EXISTS (SELECT 1 FROM g_temp_specnum_detail WHERE OuterNO = `TradeNO` AND IFNULL(GoodsCount, 0) = 0) THEN
    SET `cash_sales_code` = 3;
    SET `cash_sales_msg` = '订单货品数量不能为0';
    LEAVE proc;
  END IF;
  SET vNoCustomer = IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'bsavecustomer'), '1');
  SET vNick = TRIM(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'nickname'), ''));
  IF vNoCustomer NOT IN ('1', 'true') AND vNick <> '' THEN
    SELECT CustomerID INTO vCustomer FROM g_customer_customerlist WHERE NickName = vNick ORDER BY CustomerID LIMIT 1;
    IF IFNULL(vCustomer, 0) = 0 THEN
      INSERT INTO g_customer_customerlist (NickName, CustomerName, Tel, Adr, Remark, RegTime)
        VALUES (vNick, IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'customername'), ''),
                IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'tel'), ''),
                IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'adr'), ''),
                IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'customerremark'), ''), NOW());
      SET vCustomer = LAST_INSERT_ID();
    END IF;
  END IF;
  INSERT INTO g_trade_tradelist (TradeNO, ShopID, WarehouseID, RegOperatorID, SalesManID, CustomerID, TradeStatus,
      TradeType, TradeTime, RegTime, PayTime, SndTime, ChargeType, AccountID, SndTo, Tel, Adr, Zip, CustomerRemark,
      Remark, Reserved3, RcvTotal, bInvoice, InvoiceTitle, InvoiceContent, TradeFrom)
    VALUES (`TradeNO`, vShop, vWarehouse, `OperatorID`,
      CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'operatorid'), ''), '0') AS SIGNED), IFNULL(vCustomer, 0),
      11, 1, NOW(), NOW(), NOW(), NOW(),
      CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'chargetype'), ''), '0') AS SIGNED),
      CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'accountid'), ''), '0') AS SIGNED),
      IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'customername'), ''), IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'tel'), ''),
      IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'adr'), ''), IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'zip'), ''),
      IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'customerremark'), ''), IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'remark'), ''),
      IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'reserved3'), ''),
      CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'rcvtotal'), ''), '0') AS DECIMAL(19,4)),
      IF(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'binvoice'), '0') IN ('1', 'true'), 1, 0),
      IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'invoicetitle'), ''),
      IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'invoicecontent'), ''), '现款销售');
  SET vTradeID = LAST_INSERT_ID();
  -- Ordinary SKUs as they were sold.
  INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, Remark,
      TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName)
    SELECT vTradeID, gs.GoodsID, t.SpecID, t.GoodsCount, t.Price, (t.Price - t.EndPrice) * t.GoodsCount, IFNULL(t.Remark, ''),
           gg.GoodsNO, gg.GoodsName, gs.SpecCode, gs.SpecName
    FROM g_temp_specnum_detail t JOIN g_goods_goodsspec gs ON gs.SpecID = t.SpecID
    JOIN g_goods_goodslist gg ON gg.GoodsID = gs.GoodsID
    WHERE t.OuterNO = `TradeNO` AND IFNULL(gg.bFit, 0) = 0;
  -- A pack becomes its members, each at its member price, marked as split from the pack.
  INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, Remark,
      TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName, SplitFitID, bSplitFit)
    SELECT vTradeID, ms.GoodsID, fd.SpecID, t.GoodsCount * fd.GoodsCount, fd.Price, 0, IFNULL(t.Remark, ''),
           mg.GoodsNO, mg.GoodsName, ms.SpecCode, ms.SpecName, CAST(gg.GoodsID AS CHAR), 1
    FROM g_temp_specnum_detail t JOIN g_goods_goodsspec gs ON gs.SpecID = t.SpecID
    JOIN g_goods_goodslist gg ON gg.GoodsID = gs.GoodsID
    JOIN g_goods_fitdetail fd ON fd.FitID = gg.GoodsID
    JOIN g_goods_goodsspec ms ON ms.SpecID = fd.SpecID
    JOIN g_goods_goodslist mg ON mg.GoodsID = ms.GoodsID
    WHERE t.OuterNO = `TradeNO` AND gg.bFit = 1;
  INSERT INTO g_stock_spec (SpecID, WarehouseID, Stock)
    SELECT DISTINCT tg.SpecID, vWarehouse, 0 FROM g_trade_goodslist tg
    WHERE tg.TradeID = vTradeID
      AND NOT EXISTS (SELECT 1 FROM g_stock_spec ss WHERE ss.SpecID = tg.SpecID AND ss.WarehouseID = vWarehouse);
  UPDATE g_stock_spec ss JOIN (SELECT SpecID, SUM(SellCount) AS n FROM g_trade_goodslist WHERE TradeID = vTradeID
                               GROUP BY SpecID) x ON x.SpecID = ss.SpecID
    SET ss.Stock = ss.Stock - x.n WHERE ss.WarehouseID = vWarehouse;
  UPDATE g_trade_tradelist tt
    JOIN (SELECT SUM(Price * GoodsCount) AS g, SUM(GoodsCount) AS n, COUNT(*) AS k FROM g_temp_specnum_detail
          WHERE OuterNO = `TradeNO`) x
    SET tt.GoodsTotal = x.g, tt.FavourableTotal = x.g - tt.RcvTotal, tt.SellSkuCount = x.n, tt.GoodsTypeCount = x.k
    WHERE tt.TradeID = vTradeID;
  DELETE FROM g_temp_specnum_detail WHERE OuterNO = `TradeNO`;
END$$

-- Stand-in: verifies the listed futures orders (OuterTradeStatus 0 -> 2, their codes
-- 2 -> 3). One row per listed order: a verified one with its TradeID, a refused one
-- with TradeID 0, its TradeNO and the reason in Error; @ErrorMsg holds the reason
-- when exactly one order is refused.
DROP PROCEDURE IF EXISTS `SP_CHECKOUT_TRADE_BATCH_QH`$$
CREATE PROCEDURE `SP_CHECKOUT_TRADE_BATCH_QH`(IN `TradeIDs` TEXT, IN `ScannerID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_checkout;
  CREATE TEMPORARY TABLE tmp_standin_qh_checkout ENGINE=MEMORY AS
    SELECT t.`TradeID`, t.`TradeNO`, CASE
      WHEN t.`TradeStatus` <> 10 OR IFNULL(w.`WarehouseType`, 0) <> 10 THEN '订单不是期货订单'
      WHEN IFNULL(t.`OuterTradeStatus`, 0) <> 0 THEN '订单已验货'
      WHEN IFNULL(t.`bFreezed`, 0) > 0 THEN '订单已被冻结'
      WHEN IFNULL(t.`RefundStatus`, 0) > 0 THEN '订单已退款'
      WHEN (SELECT COUNT(1) FROM `g_goods_ucode` u WHERE u.`TradeID` = t.`TradeID` AND u.`Status` = 2)
           <> t.`SellSkuCount` THEN '待验货唯一码数目与订单货品数目不符'
      ELSE '' END AS `Error`
    FROM `g_trade_tradelist` t LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`
    WHERE FIND_IN_SET(t.`TradeID`, `TradeIDs`);
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_qh_checkout c ON c.`TradeID` = t.`TradeID` AND c.`Error` = ''
    SET t.`OuterTradeStatus` = 2;
  UPDATE `g_goods_ucode` u JOIN tmp_standin_qh_checkout c ON c.`TradeID` = u.`TradeID` AND c.`Error` = ''
    SET u.`Status` = 3 WHERE u.`Status` = 2;
  SET @ErrorMsg = IF((SELECT COUNT(1) FROM tmp_standin_qh_checkout WHERE `Error` <> '') = 1,
                     (SELECT `Error` FROM tmp_standin_qh_checkout WHERE `Error` <> '' LIMIT 1), '');
  SELECT IF(`Error` = '', `TradeID`, 0) AS `TradeID`, `TradeNO`, `Error` FROM tmp_standin_qh_checkout
    ORDER BY FIND_IN_SET(`TradeID`, `TradeIDs`);
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_checkout;
END$$

-- Stand-in: ships one verified futures order (mode 2): as SP_SEND_TRADE_BATCH_QH for
-- one order; Code 1 with the reason when it is not waiting for shipment.
DROP PROCEDURE IF EXISTS `SP_CHECKOUT_TRADE_QH`$$
CREATE PROCEDURE `SP_CHECKOUT_TRADE_QH`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `TradeID` INT, IN `ScannerID` INT, IN `p5` INT)
BEGIN
  SET `Code` = 0, `ErrorMsg` = '';
  IF NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` t WHERE t.`TradeID` = `TradeID` AND t.`TradeStatus` = 10
                 AND t.`OuterTradeStatus` = 2) THEN
    SET `Code` = 1, `ErrorMsg` = '订单不是待发货的期货订单';
  ELSE
    UPDATE `g_trade_tradelist` t SET t.`TradeStatus` = 8 WHERE t.`TradeID` = `TradeID`;
    UPDATE `g_goods_ucode` u SET u.`Status` = 4 WHERE u.`TradeID` = `TradeID` AND u.`Status` = 3;
  END IF;
END$$

-- Stand-in: the number of listed orders whose warehouse is an outsourced one
-- (WarehouseType above 0).
DROP PROCEDURE IF EXISTS `SP_CHECK_OUTERTRADETYPE`$$
CREATE PROCEDURE `SP_CHECK_OUTERTRADETYPE`(OUT `ResultCode` INT, IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  SET `ResultCode` = (SELECT COUNT(1) FROM tmp_standin_trade_ids i
                      JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
                      JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`
                      WHERE IFNULL(w.`WarehouseType`, 0) > 0);
END$$

-- Stand-in: one `Reason` row per cause of a finance check the order shows (its
-- amount changed, cash on delivery, an invoice, a favour above trade_FavourableLimit
-- when that setting is above 0), in that order; no row for an order without one or
-- one that does not exist.
DROP PROCEDURE IF EXISTS `SP_FINANCECHECK_REASON`$$
CREATE PROCEDURE `SP_FINANCECHECK_REASON`(IN `TradeID` INT)
BEGIN
  DECLARE vLimit DECIMAL(19,4) DEFAULT IFNULL((SELECT CAST(NULLIF(`CfgValue`, '') AS DECIMAL(19,4))
                                               FROM `g_cfg_sys` WHERE `CfgKey` = 'trade_FavourableLimit' LIMIT 1), 0);
  SELECT r.`Reason` FROM (
    SELECT 1 AS `Pos`, '订单金额有变更' AS `Reason` FROM `g_trade_tradelist` t
      WHERE t.`TradeID` = `TradeID` AND IFNULL(t.`GoodsChanged`, 0) <> 0
    UNION ALL SELECT 2, '货到付款订单' FROM `g_trade_tradelist` t
      WHERE t.`TradeID` = `TradeID` AND t.`ChargeType` = 4
    UNION ALL SELECT 3, CONCAT('订单需要开发票', IF(IFNULL(t.`InvoiceTitle`, '') = '', '', CONCAT(':', t.`InvoiceTitle`)))
      FROM `g_trade_tradelist` t WHERE t.`TradeID` = `TradeID` AND IFNULL(t.`bInvoice`, 0) <> 0
    UNION ALL SELECT 4, CONCAT('优惠金额', FORMAT(t.`FavourableTotal`, 2), '超过', FORMAT(vLimit, 2))
      FROM `g_trade_tradelist` t WHERE t.`TradeID` = `TradeID` AND vLimit > 0 AND t.`FavourableTotal` > vLimit
  ) r ORDER BY r.`Pos`;
END$$

-- Stand-in: Type 0 moves the listed archived orders with their goods lines, log lines
-- and extension rows back into the live tables in one transaction (its own only when no
-- caller's is open); ids no longer archived are skipped; administrators only.
DROP PROCEDURE IF EXISTS `SP_HISTORY_RESTORY_DATA`$$
CREATE PROCEDURE `SP_HISTORY_RESTORY_DATA`(OUT `his_trade_restore_P_ResultCode` INT, OUT `his_trade_restore_P_Summary` VARCHAR(1024), IN `Type` INT, IN `ids` TEXT, IN `p5` TEXT)
proc: BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vGroup INT DEFAULT NULL;
  DECLARE nTrades, nGoods, nLogs, nExtend INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    GET DIAGNOSTICS CONDITION 1 @standin_restore_error = MESSAGE_TEXT;
    IF vOwn = 1 THEN ROLLBACK; END IF;
    SET `his_trade_restore_P_ResultCode` = 3;
    SET `his_trade_restore_P_Summary` = LEFT(CONCAT('恢复失败,本次未恢复任何订单:', IFNULL(@standin_restore_error, '')), 1024);
  END;
  SELECT `GroupID` INTO vGroup FROM `g_sys_userlist` WHERE `Uid` = FN_CUR_USER_ID() AND IFNULL(`bBlockUp`, 0) = 0;
  IF vGroup IS NULL OR vGroup <> 0 THEN
    SET `his_trade_restore_P_ResultCode` = 1;
    SET `his_trade_restore_P_Summary` = '只有管理员可以恢复归档订单';
    LEAVE proc;
  END IF;
  IF IFNULL(`Type`, -1) <> 0 THEN
    SET `his_trade_restore_P_ResultCode` = 2;
    SET `his_trade_restore_P_Summary` = '不支持的恢复数据类型';
    LEAVE proc;
  END IF;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(`ids`);
  -- An id restored meanwhile (or never archived) is no longer in the archive: skip it
  -- rather than copy its goods and log lines a second time.
  DELETE i FROM tmp_standin_trade_ids i
    WHERE NOT EXISTS (SELECT 1 FROM `g_trade_his_tradelist` h WHERE h.`TradeID` = i.`TradeID`);
  IF vOwn = 1 THEN START TRANSACTION; END IF;
  CALL SP_STANDIN_HIS_MOVE('g_trade_his_goodslist', 'g_trade_goodslist',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nGoods);
  CALL SP_STANDIN_HIS_MOVE('g_trade_his_log', 'g_trade_log',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nLogs);
  CALL SP_STANDIN_HIS_MOVE('g_trade_his_extend', 'g_trade_extend',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nExtend);
  CALL SP_STANDIN_HIS_MOVE('g_trade_his_tradelist', 'g_trade_tradelist',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nTrades);
  IF vOwn = 1 THEN COMMIT; END IF;
  SET `his_trade_restore_P_ResultCode` = 0;
  SET `his_trade_restore_P_Summary` = CONCAT('恢复订单', nTrades, '个');
END$$

-- Stand-in: cancelled orders (0) go back to awaiting review (2) with a log line;
-- anything else is refused. No COMMIT: it joins the caller's transaction.
DROP PROCEDURE IF EXISTS `SP_RESTORE_TRADES`$$
CREATE PROCEDURE `SP_RESTORE_TRADES`(IN `CurrentUserID` INT, IN `NeedCheckLock` VARCHAR(1024), IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 0 THEN '订单状态不是已取消'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = CurrentUserID, @standin_each_text = '恢复订单';
  CALL SP_STANDIN_EACH_TRADE(CONCAT('UPDATE `g_trade_tradelist` SET `TradeStatus` = 2 WHERE `TradeID` = @standin_each_id;;',
                                    FN_STANDIN_EACH_LOG_STEP()), '恢复失败，请重试');
  SELECT `TradeID` AS `BillID`, `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Sending of a stocked-out order: a status-5 order that is stocked out, not frozen
-- and not refunded goes to status 8 with bSnd, its send time and sender, and the log
-- line "订单发货" (the sender by id and name); anything else is refused with @Code 1 and a message and writes
-- nothing. A weighed order's open freight bill takes its weight and postage: the
-- weighing desk leaves the bill to the send when it sends. No COMMIT: it joins the
-- caller's transaction.
DROP PROCEDURE IF EXISTS `SP_SEND_TRADE`$$
CREATE PROCEDURE `SP_SEND_TRADE`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `TradeID` INT, IN `OperatorID` INT)
proc: BEGIN
  DECLARE vTrade INT DEFAULT `TradeID`;
  DECLARE vFound INT DEFAULT 0;
  DECLARE vStatus INT DEFAULT 0;
  DECLARE vStockout INT DEFAULT 0;
  DECLARE vFreezed INT DEFAULT 0;
  DECLARE vRefund INT DEFAULT 0;
  SELECT COUNT(1), IFNULL(MAX(t.TradeStatus), 0), IFNULL(MAX(t.bStockout), 0), IFNULL(MAX(t.bFreezed), 0),
         IFNULL(MAX(t.RefundStatus), 0)
    INTO vFound, vStatus, vStockout, vFreezed, vRefund
    FROM `g_trade_tradelist` t WHERE t.`TradeID` = vTrade FOR UPDATE;
  SET `Code` = 1;
  IF vFound = 0 THEN SET `ErrorMsg` = '订单不存在'; LEAVE proc; END IF;
  IF vFreezed > 0 THEN SET `ErrorMsg` = '订单已被冻结'; LEAVE proc; END IF;
  IF vRefund > 0 THEN SET `ErrorMsg` = '订单已退款或用户已申请退款'; LEAVE proc; END IF;
  IF vStatus IN (8, 11) THEN SET `ErrorMsg` = '订单已发货'; LEAVE proc; END IF;
  IF vStatus <> 5 THEN SET `ErrorMsg` = '订单状态有误'; LEAVE proc; END IF;
  IF vStockout = 0 THEN SET `ErrorMsg` = '订单尚未出库'; LEAVE proc; END IF;
  UPDATE `g_trade_tradelist` t SET t.`TradeStatus` = 8, t.`bSnd` = 1, t.`SndTime` = NOW(), t.`SndOperatorID` = `OperatorID`,
         t.`SndOperatorName` = IFNULL((SELECT u.`UserName` FROM `g_sys_userlist` u WHERE u.`Uid` = `OperatorID` LIMIT 1), '')
    WHERE t.`TradeID` = vTrade;
  UPDATE `g_money_postagecharge` pc JOIN `g_trade_tradelist` t ON t.`TradeID` = pc.`OperationID`
     SET pc.`Weight` = t.`Weight`, pc.`Postage` = t.`PostCost`
   WHERE pc.`OperationID` = vTrade AND pc.`OperationType` = 1 AND pc.`CurStatus` = 0 AND IFNULL(t.`bWeight`, 0) = 1;
  CALL SP_STANDIN_LOG(vTrade, `OperatorID`, '订单发货');
  SET `Code` = 0;
  SET `ErrorMsg` = '';
END$$

-- Stand-in: ships the listed verified futures orders (TradeStatus 8, codes 3 -> 4).
-- One row (TradeNO, Error) per refused order, not waiting for shipment; @ErrorMsg
-- holds the reason when exactly one is refused.
DROP PROCEDURE IF EXISTS `SP_SEND_TRADE_BATCH_QH`$$
CREATE PROCEDURE `SP_SEND_TRADE_BATCH_QH`(IN `TradeIDs` TEXT, IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_send;
  CREATE TEMPORARY TABLE tmp_standin_qh_send ENGINE=MEMORY AS
    SELECT t.`TradeID`, t.`TradeNO`,
           IF(t.`TradeStatus` = 10 AND t.`OuterTradeStatus` = 2, '', '订单不是待发货的期货订单') AS `Error`
    FROM `g_trade_tradelist` t WHERE FIND_IN_SET(t.`TradeID`, `TradeIDs`);
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_qh_send c ON c.`TradeID` = t.`TradeID` AND c.`Error` = ''
    SET t.`TradeStatus` = 8;
  UPDATE `g_goods_ucode` u JOIN tmp_standin_qh_send c ON c.`TradeID` = u.`TradeID` AND c.`Error` = ''
    SET u.`Status` = 4 WHERE u.`Status` = 3;
  SET @ErrorMsg = IF((SELECT COUNT(1) FROM tmp_standin_qh_send WHERE `Error` <> '') = 1,
                     (SELECT `Error` FROM tmp_standin_qh_send WHERE `Error` <> '' LIMIT 1), '');
  SELECT `TradeNO`, `Error` FROM tmp_standin_qh_send WHERE `Error` <> '';
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_qh_send;
END$$

-- Stand-in: moves the listed orders with their goods lines and log lines into the
-- archive tables in one transaction (its own only when no caller's is open);
-- summary "归档订单N个".
DROP PROCEDURE IF EXISTS `SP_SPECIAL_HISTORY_DATA`$$
CREATE PROCEDURE `SP_SPECIAL_HISTORY_DATA`(OUT `his_trade_P_Summary` VARCHAR(1024), IN `TradeID` TEXT)
BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE nTrades, nGoods, nLogs, nExtend INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF vOwn = 1 THEN ROLLBACK; END IF;
    RESIGNAL;
  END;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(`TradeID`);
  IF vOwn = 1 THEN START TRANSACTION; END IF;
  CALL SP_STANDIN_HIS_MOVE('g_trade_goodslist', 'g_trade_his_goodslist',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nGoods);
  CALL SP_STANDIN_HIS_MOVE('g_trade_log', 'g_trade_his_log',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nLogs);
  CALL SP_STANDIN_HIS_MOVE('g_trade_extend', 'g_trade_his_extend',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nExtend);
  CALL SP_STANDIN_HIS_MOVE('g_trade_tradelist', 'g_trade_his_tradelist',
    '`TradeID` IN (SELECT `TradeID` FROM tmp_standin_trade_ids)', nTrades);
  IF vOwn = 1 THEN COMMIT; END IF;
  SET `his_trade_P_Summary` = CONCAT('归档订单', nTrades, '个');
END$$

-- Stock-out of a verified order: refuses (@Code 1 and a message) an order that is
-- missing, not in status 5, frozen, refunded or stocked out already, and one whose SKU
-- lacks stock in the order's warehouse; otherwise sets bStockout and StockoutTime, the
-- picker (when given, by id and name), the inspector (WatcherID, WatchTime) and the
-- scanner (ScannerID, ScannerName), writes a g_stock_stockout document
-- of OperationType 1 (BillID the order) with one line per SKU, lowers g_stock_spec and
-- the SKU's default position, and writes the log line "订单出库" by the scanner; a refusal writes nothing. Goods marked
-- bNOCheckStockout leave stock as the others do. No COMMIT: it joins the caller's
-- transaction, so a rollback there undoes all of it, the log line included.
DROP PROCEDURE IF EXISTS `SP_STOCKOUT_TRADE`$$
CREATE PROCEDURE `SP_STOCKOUT_TRADE`(OUT `Code` INT, OUT `ErrorMsg` VARCHAR(1024), IN `TradeID` INT, IN `PickerID` INT, IN `ScannerID` INT)
proc: BEGIN
  DECLARE vTrade INT DEFAULT `TradeID`;
  DECLARE vFound INT DEFAULT 0;
  DECLARE vStatus INT DEFAULT 0;
  DECLARE vStockout INT DEFAULT 0;
  DECLARE vFreezed INT DEFAULT 0;
  DECLARE vRefund INT DEFAULT 0;
  DECLARE vWarehouse INT DEFAULT 0;
  DECLARE vShort VARCHAR(255) DEFAULT NULL;
  DECLARE vDoc INT DEFAULT 0;
  SELECT COUNT(1), IFNULL(MAX(t.TradeStatus), 0), IFNULL(MAX(t.bStockout), 0), IFNULL(MAX(t.bFreezed), 0),
         IFNULL(MAX(t.RefundStatus), 0), IFNULL(MAX(t.WarehouseID), 0)
    INTO vFound, vStatus, vStockout, vFreezed, vRefund, vWarehouse
    FROM `g_trade_tradelist` t WHERE t.`TradeID` = vTrade FOR UPDATE;
  SET `Code` = 1;
  IF vFound = 0 THEN SET `ErrorMsg` = '订单不存在'; LEAVE proc; END IF;
  IF vStockout > 0 THEN SET `ErrorMsg` = '订单已出库'; LEAVE proc; END IF;
  IF vFreezed > 0 THEN SET `ErrorMsg` = '订单已被冻结'; LEAVE proc; END IF;
  IF vRefund > 0 THEN SET `ErrorMsg` = '订单已退款或用户已申请退款'; LEAVE proc; END IF;
  IF vStatus <> 5 THEN SET `ErrorMsg` = '订单状态有误，不能出库'; LEAVE proc; END IF;
  SELECT IFNULL(gs.`SpecBarcode`, CAST(n.SpecID AS CHAR)) INTO vShort
    FROM (SELECT g.`SpecID` AS SpecID, SUM(g.`SellCount`) AS Need FROM `g_trade_goodslist` g
           WHERE g.`TradeID` = vTrade GROUP BY g.`SpecID`) n
    LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = n.SpecID AND ss.`WarehouseID` = vWarehouse
    LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = n.SpecID
   WHERE IFNULL(ss.`Stock`, 0) < n.Need ORDER BY n.SpecID LIMIT 1;
  IF vShort IS NOT NULL THEN SET `ErrorMsg` = CONCAT('库存不足，不能出库：', vShort); LEAVE proc; END IF;
  UPDATE `g_trade_tradelist` t
     SET t.`bStockout` = 1, t.`StockoutTime` = NOW(), t.`PickerID` = IF(`PickerID` > 0, `PickerID`, t.`PickerID`),
         t.`PickerName` = IF(`PickerID` > 0, IFNULL((SELECT u.`UserName` FROM `g_sys_userlist` u WHERE u.`Uid` = `PickerID` LIMIT 1), ''),
                             t.`PickerName`),
         t.`WatcherID` = `ScannerID`, t.`WatchTime` = NOW(), t.`ScannerID` = `ScannerID`,
         t.`ScannerName` = IFNULL((SELECT u.`UserName` FROM `g_sys_userlist` u WHERE u.`Uid` = `ScannerID` LIMIT 1), '')
   WHERE t.`TradeID` = vTrade;
  INSERT INTO `g_stock_stockout` (`BillID`, `OperatorID`, `WarehouseID`, `CreateTime`, `CHKTime`, `CHKOperatorID`,
                                  `OperationType`, `Status`, `Remark`)
    VALUES (vTrade, `ScannerID`, vWarehouse, NOW(), NOW(), `ScannerID`, 1, 1, '销售出库');
  SET vDoc = LAST_INSERT_ID();
  -- each line leaves from its SKU's default position, so that the positions still add
  -- up to the warehouse's stock (a count books its difference against them)
  INSERT INTO `g_stock_stockoutdetail` (`StockoutID`, `SpecID`, `PositionsID`, `GoodsCount`)
    SELECT vDoc, n.SpecID, IFNULL(ss.`PositionsID`, 0), n.Need
      FROM (SELECT g.`SpecID` AS SpecID, SUM(g.`SellCount`) AS Need FROM `g_trade_goodslist` g
             WHERE g.`TradeID` = vTrade GROUP BY g.`SpecID`) n
      LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = n.SpecID AND ss.`WarehouseID` = vWarehouse;
  UPDATE `g_stock_spec` ss
    JOIN `g_stock_stockoutdetail` d ON d.`StockoutID` = vDoc AND d.`SpecID` = ss.`SpecID`
     SET ss.`Stock` = ss.`Stock` - d.`GoodsCount`
   WHERE ss.`WarehouseID` = vWarehouse;
  UPDATE `g_stock_positions` sp
    JOIN `g_stock_stockoutdetail` d ON d.`StockoutID` = vDoc AND d.`SpecID` = sp.`SpecID` AND d.`PositionsID` = sp.`PositionsID`
     SET sp.`Stock` = sp.`Stock` - d.`GoodsCount`
   WHERE sp.`WarehouseID` = vWarehouse;
  CALL SP_STANDIN_LOG(vTrade, `ScannerID`, '订单出库');
  SET `Code` = 0;
  SET `ErrorMsg` = '';
END$$

-- A periodic order: one pre-order (status 1, TradeFrom 2) per send date of the period
-- from the session's tmp_table_cycletrade_goodsinfo (CycleID, SellCount) and the
-- header items of the query-parameter text. The dates follow the first cycle goods'
-- schedule (the client refuses goods of different schedules): monthly on SendDate (the
-- month's last day when it is shorter), or every Frequency days from the start (one
-- send when Frequency is not positive). Same goods send SKU x GoodsCount x quantity
-- every time; different goods send their per-send rows of the send's number, and a
-- period with different goods ends with their longest list of per-send rows. Lines
-- are priced by "pricetype"; each order's totals are its lines' sum, its goods summary
-- written; the pieces are
-- reserved (OrderCount) only with trade_bPreTradeHoldOrderCount 1. Refused: no goods
-- ("周期货品为空"), a date that is none, an end before the start, a period without a
-- send date.
DROP PROCEDURE IF EXISTS `SP_TRADE_CYCLE`$$
CREATE PROCEDURE `SP_TRADE_CYCLE`(OUT `trade_cycle_code` INT, OUT `trade_cycle_msg` VARCHAR(1024), IN `OperatorID` INT, IN `CustomerID` INT, IN `QueryParams` TEXT, IN `Province` VARCHAR(1024), IN `City` VARCHAR(1024), IN `Town` VARCHAR(1024), IN `SalesManName` VARCHAR(1024))
proc: BEGIN
  DECLARE vStart DATE;
  DECLARE vEnd DATE;
  DECLARE vSend DATE;
  DECLARE vMonth DATE;
  DECLARE vFirst INT;
  DECLARE vFreqType INT DEFAULT 0;
  DECLARE vFrequency INT DEFAULT 0;
  DECLARE vSendDay INT DEFAULT 0;
  DECLARE vPriceType INT;
  DECLARE vMaxPeriods INT;
  DECLARE vSends INT DEFAULT 0;
  DECLARE vN INT DEFAULT 0;
  DECLARE vTradeID INT;
  DECLARE vHold INT;
  DECLARE vWarehouse INT;
  SET `trade_cycle_code` = 0, `trade_cycle_msg` = '';
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_cycle_goods;
  CREATE TEMPORARY TABLE tmp_standin_cycle_goods ENGINE=MEMORY AS
    SELECT c.CycleID, c.SpecID, c.GoodsCount, c.GoodsType, c.FrequencyType, c.Frequency, c.SendDate,
           CAST(t.SellCount AS DECIMAL(19,4)) AS SellCount
    FROM tmp_table_cycletrade_goodsinfo t JOIN g_goods_cyclelist c ON c.CycleID = t.CycleID
    WHERE IFNULL(t.SellCount, 0) > 0;
  IF NOT EXISTS (SELECT 1 FROM tmp_standin_cycle_goods) THEN
    SET `trade_cycle_code` = 1, `trade_cycle_msg` = '周期货品为空';
    LEAVE proc;
  END IF;
  SET vStart = CAST(LEFT(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'starttime'), ''), 10) AS DATE);
  SET vEnd = CAST(LEFT(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'endtime'), ''), 10) AS DATE);
  IF vStart IS NULL OR vEnd IS NULL THEN
    SET `trade_cycle_code` = 2, `trade_cycle_msg` = '选择的时间为无效日期,请重新选择!';
    LEAVE proc;
  END IF;
  IF vEnd < vStart THEN
    SET `trade_cycle_code` = 3, `trade_cycle_msg` = '开始时间不能大于结束时间!';
    LEAVE proc;
  END IF;
  SET vPriceType = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'pricetype'), ''), '1') AS SIGNED);
  SET vWarehouse = CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'warehouseid'), ''), '0') AS SIGNED);
  SET vHold = IFNULL((SELECT CAST(CfgValue AS SIGNED) FROM g_cfg_sys WHERE CfgKey = 'trade_bPreTradeHoldOrderCount' LIMIT 1), 0);
  SELECT MIN(CycleID) INTO vFirst FROM tmp_standin_cycle_goods;
  SELECT IFNULL(FrequencyType, 0), IFNULL(Frequency, 0), IFNULL(SendDate, 0) INTO vFreqType, vFrequency, vSendDay
    FROM tmp_standin_cycle_goods WHERE CycleID = vFirst LIMIT 1;
  SET vMaxPeriods = (SELECT MAX(n) FROM (SELECT COUNT(e.CycleNumber) AS n FROM tmp_standin_cycle_goods g
                     LEFT JOIN g_goods_cycle_extend e ON e.CycleID = g.CycleID WHERE g.GoodsType <> 1 GROUP BY g.CycleID) x);

  DROP TEMPORARY TABLE IF EXISTS tmp_standin_cycle_sends;
  CREATE TEMPORARY TABLE tmp_standin_cycle_sends (SendNo INT, SendDate DATE) ENGINE=MEMORY;
  IF vFreqType <> 0 THEN
    SET vSend = vStart;
    WHILE vSend <= vEnd AND (vMaxPeriods IS NULL OR vSends < vMaxPeriods) DO
      SET vSends = vSends + 1;
      INSERT INTO tmp_standin_cycle_sends VALUES (vSends, vSend);
      IF vFrequency <= 0 THEN
        SET vSend = vEnd + INTERVAL 1 DAY;
      ELSE
        SET vSend = vSend + INTERVAL vFrequency DAY;
      END IF;
    END WHILE;
  ELSE
    SET vMonth = DATE_FORMAT(vStart, '%Y-%m-01');
    WHILE vMonth <= vEnd AND (vMaxPeriods IS NULL OR vSends < vMaxPeriods) DO
      SET vSend = vMonth + INTERVAL (LEAST(GREATEST(vSendDay, 1), DAY(LAST_DAY(vMonth))) - 1) DAY;
      IF vSend >= vStart AND vSend <= vEnd THEN
        SET vSends = vSends + 1;
        INSERT INTO tmp_standin_cycle_sends VALUES (vSends, vSend);
      END IF;
      SET vMonth = vMonth + INTERVAL 1 MONTH;
    END WHILE;
  END IF;

  IF vSends = 0 THEN
    SET `trade_cycle_code` = 4, `trade_cycle_msg` = '周期内没有发货日期';
    LEAVE proc;
  END IF;
  SET vN = 1;
  WHILE vN <= vSends DO
    SELECT SendDate INTO vSend FROM tmp_standin_cycle_sends WHERE SendNo = vN;
    INSERT INTO g_trade_tradelist (TradeNO, ShopID, WarehouseID, RegOperatorID, SalesManID, SalesManName, CustomerID,
        TradeStatus, TradeType, TradeFrom, TradeTime, RegTime, PayTime, ChargeType, ChargeID, AccountID, LogisticID,
        SndTo, Tel, Zip, Province, City, Town, Adr, DistrictAlias, CustomerRemark, Remark, AppendRemark, TradeFlagID,
        bInvoice, InvoiceTitle, InvoiceContent)
      VALUES (FN_GENERATE_SYS_NO('g_trade_tradelist', 'TradeNO'),
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'shopid'), ''), '0') AS SIGNED), vWarehouse,
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'regoperatorid'), ''), '0') AS SIGNED),
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'regoperatorid'), ''), '0') AS SIGNED),
        IFNULL(`SalesManName`, ''), IFNULL(`CustomerID`, 0), 1,
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'tradetype'), ''), '1') AS SIGNED), '2',
        TIMESTAMP(vSend, CURTIME()), NOW(), NOW(),
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'chargetype'), ''), '0') AS SIGNED),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'chargeid'), ''),
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'accountid'), ''), '0') AS SIGNED),
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'logisticid'), ''), '0') AS SIGNED),
        TRIM(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'customername'), '')),
        TRIM(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'tel'), '')),
        TRIM(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'zip'), '')),
        IFNULL(`Province`, ''), IFNULL(`City`, ''), IFNULL(`Town`, ''),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'adr'), ''),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'districtalias'), ''),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'customerremark'), ''),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'remark'), ''),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'appendremark'), ''),
        CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'tradeflagid'), ''), '0') AS SIGNED),
        IF(IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'binvoiced'), '0') IN ('1', 'true'), 1, 0),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'invoicetitle'), ''),
        IFNULL(FN_STANDIN_QUERY_PARAM(`QueryParams`, 'invoicecontent'), ''));
    SET vTradeID = LAST_INSERT_ID();
    -- Same goods, then the different goods of this send (a temporary table is read
    -- once per statement).
    INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, Remark,
        TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName)
      SELECT vTradeID, gs.GoodsID, g.SpecID, g.GoodsCount * g.SellCount,
             IFNULL(ELT(vPriceType, gs.SpecPriceDetail, gs.SpecPriceWholesale, gs.SpecPriceMember, gs.SpecPricePurchase,
                        gs.SpecPrice1, gs.SpecPrice2, gs.SpecPrice3), 0), 0, '', gg.GoodsNO, gg.GoodsName,
             gs.SpecCode, gs.SpecName
      FROM tmp_standin_cycle_goods g JOIN g_goods_goodsspec gs ON gs.SpecID = g.SpecID
      LEFT JOIN g_goods_goodslist gg ON gg.GoodsID = gs.GoodsID
      WHERE g.GoodsType = 1 AND g.GoodsCount > 0 ORDER BY g.CycleID;
    INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, Remark,
        TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName)
      SELECT vTradeID, gs.GoodsID, e.SpecID, e.GoodsCount * g.SellCount,
             IFNULL(ELT(vPriceType, gs.SpecPriceDetail, gs.SpecPriceWholesale, gs.SpecPriceMember, gs.SpecPricePurchase,
                        gs.SpecPrice1, gs.SpecPrice2, gs.SpecPrice3), 0), 0, '', gg.GoodsNO, gg.GoodsName,
             gs.SpecCode, gs.SpecName
      FROM tmp_standin_cycle_goods g JOIN g_goods_cycle_extend e ON e.CycleID = g.CycleID AND e.CycleNumber = vN
      JOIN g_goods_goodsspec gs ON gs.SpecID = e.SpecID
      LEFT JOIN g_goods_goodslist gg ON gg.GoodsID = gs.GoodsID
      WHERE g.GoodsType <> 1 AND e.GoodsCount > 0 ORDER BY g.CycleID;
    UPDATE g_trade_tradelist tt
      JOIN (SELECT IFNULL(SUM(SellCount * SellPrice), 0) AS g, IFNULL(SUM(SellCount), 0) AS n, COUNT(*) AS k,
                   IFNULL(SUM(SellCount * IFNULL(s.SpecWeight, 0)), 0) AS w
            FROM g_trade_goodslist l LEFT JOIN g_goods_goodsspec s ON s.SpecID = l.SpecID WHERE l.TradeID = vTradeID) x
      SET tt.GoodsTotal = x.g, tt.RcvTotal = x.g, tt.SellSkuCount = x.n, tt.GoodsTypeCount = x.k, tt.EstimateWeight = x.w
      WHERE tt.TradeID = vTradeID;
    IF vHold = 1 THEN
      INSERT INTO g_stock_spec (WarehouseID, SpecID, OrderCount)
        SELECT vWarehouse, l.SpecID, SUM(l.SellCount) FROM g_trade_goodslist l WHERE l.TradeID = vTradeID GROUP BY l.SpecID
        ON DUPLICATE KEY UPDATE OrderCount = g_stock_spec.OrderCount + VALUES(OrderCount);
    END IF;
    INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail, LogTime)
      VALUES (vTradeID, `OperatorID`, CONCAT('周期订单新建预订单:第', vN, '次发货,共', vSends, '次'), NOW());
    CALL I_TRADE_SIMPLEGOODS(vTradeID);
    SET vN = vN + 1;
  END WHILE;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_cycle_sends;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_cycle_goods;
END$$

-- Stand-in: ships outsourced orders (status 10) that the platform's own warehouse
-- holds (物流宝, no warehouse or FBP, outer state 10) to status 8 with a log line;
-- the others come back as rows (TradeNO, ErrorMsg), PassCount the shipped ones.
DROP PROCEDURE IF EXISTS `SP_TRADE_DIRECT_OUTSEND`$$
CREATE PROCEDURE `SP_TRADE_DIRECT_OUTSEND`(OUT `PassCount` INT, IN `TradeIDS` TEXT, IN `OperatorID` INT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDS);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 10 THEN '订单不是委外订单'
                WHEN IFNULL(w.`WarehouseType`, 2) NOT IN (2, 4) THEN '订单类型不正确'
                WHEN IFNULL(t.`OuterTradeStatus`, 0) <> 10 THEN '订单状态不正确'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
    LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = OperatorID, @standin_each_text = '委外发货';
  CALL SP_STANDIN_EACH_TRADE(CONCAT(
    'UPDATE `g_trade_tradelist` SET `TradeStatus` = 8, `bSnd` = 1, `SndTime` = NOW() WHERE `TradeID` = @standin_each_id;;',
    FN_STANDIN_EACH_LOG_STEP()), '发货失败，请重试');
  SET `PassCount` = (SELECT COUNT(*) FROM tmp_standin_each);
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Waybill goods order: numbers the goods lines of the orders (combination packs
-- resolved when bFit is 1, from temp_trades_goodsinfo) into the session's
-- temp_trade_goods_sort by goods number (1), merchant code (2), barcode (3) or, for
-- any other type, goods name; the reference knows more sort types.
DROP PROCEDURE IF EXISTS `SP_TRADE_EXPRESS_GOODSSORT`$$
CREATE PROCEDURE `SP_TRADE_EXPRESS_GOODSSORT`(OUT `goodssort_code` INT, OUT `goodssort_msg` VARCHAR(1024), IN `SortType` INT, IN `bFit` INT, IN `TradeIDStr` TEXT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS `temp_trade_goods_sort`;
  CREATE TEMPORARY TABLE `temp_trade_goods_sort` (
    `RecID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `TradeID` INT NULL DEFAULT 0,
    `GoodsID` INT NULL DEFAULT 0, `SpecID` INT NULL DEFAULT 0
  ) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
  IF `bFit` = 1 THEN
    INSERT INTO `temp_trade_goods_sort` (`TradeID`, `GoodsID`, `SpecID`)
      SELECT g.`TradeID`, g.`GoodsID`, g.`SpecID` FROM `temp_trades_goodsinfo` g
      WHERE FIND_IN_SET(g.`TradeID`, `TradeIDStr`)
      ORDER BY g.`TradeID`, CASE `SortType` WHEN 1 THEN g.`TradeGoodsNO` WHEN 2 THEN g.`SpecBarcode`
                                            WHEN 3 THEN g.`Barcode` ELSE g.`TradeGoodsName` END, g.`SpecID`;
  ELSE
    INSERT INTO `temp_trade_goods_sort` (`TradeID`, `GoodsID`, `SpecID`)
      SELECT g.`TradeID`, g.`GoodsID`, g.`SpecID` FROM `g_trade_goodslist` g
      LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = g.`SpecID`
      WHERE FIND_IN_SET(g.`TradeID`, `TradeIDStr`)
      ORDER BY g.`TradeID`, CASE `SortType` WHEN 1 THEN g.`TradeGoodsNO` WHEN 2 THEN gs.`SpecBarcode`
                                            WHEN 3 THEN gs.`Barcode` ELSE g.`TradeGoodsName` END, g.`SpecID`;
  END IF;
  SET `goodssort_code` = 0;
  SET `goodssort_msg` = '';
END$$

-- Stand-in: the order log's filter. The session's temporary temp_trade_log gets the
-- period's log lines (RecID, TradeID), bGood 1 on those of the operator (-1 any), of one
-- of the shops (a comma list of ids; empty any) and holding the text literally (empty
-- any). A period without both ends, reversed or over 32 days answers code 1.
DROP PROCEDURE IF EXISTS `SP_TRADE_LOG_QUERY`$$
CREATE PROCEDURE `SP_TRADE_LOG_QUERY`(OUT `TRADE_LOG_QUERY_ResultCode` INT, OUT `TRADE_LOG_QUERY_ErrorMsg` VARCHAR(1024), IN `StartTime` DATETIME, IN `EndTime` DATETIME, IN `OperationID` INT, IN `ShopIDs` TEXT, IN `LogDetail` VARCHAR(1024))
proc: BEGIN
  DECLARE v_shops TEXT DEFAULT REPLACE(IFNULL(`ShopIDs`, ''), ' ', '');
  DECLARE v_text VARCHAR(1024) DEFAULT IFNULL(`LogDetail`, '');
  DECLARE v_user INT DEFAULT IFNULL(`OperationID`, -1);
  SET `TRADE_LOG_QUERY_ResultCode` = 0;
  SET `TRADE_LOG_QUERY_ErrorMsg` = '';
  DROP TEMPORARY TABLE IF EXISTS `temp_trade_log`;
  CREATE TEMPORARY TABLE `temp_trade_log` (`RecID` INT NOT NULL PRIMARY KEY, `TradeID` INT NULL, `bGood` TINYINT NULL DEFAULT 0);
  IF `StartTime` IS NULL OR `EndTime` IS NULL OR `EndTime` < `StartTime` OR DATEDIFF(`EndTime`, `StartTime`) > 31 THEN
    SET `TRADE_LOG_QUERY_ResultCode` = 1;
    SET `TRADE_LOG_QUERY_ErrorMsg` = '查询时间段无效';
    LEAVE proc;
  END IF;
  INSERT INTO `temp_trade_log` (`RecID`, `TradeID`, `bGood`)
  SELECT gl.`RecID`, gl.`TradeID`,
         IF((v_user = -1 OR gl.`OperatorID` = v_user)
            AND (v_shops = '' OR FIND_IN_SET(IFNULL(gt.`ShopID`, 0), v_shops) > 0)
            AND (v_text = '' OR INSTR(IFNULL(gl.`LogDetail`, ''), v_text) > 0), 1, 0)
  FROM `g_trade_log` gl LEFT JOIN `g_trade_tradelist` gt ON gt.`TradeID` = gl.`TradeID`
  WHERE gl.`LogTime` BETWEEN `StartTime` AND `EndTime`;
END$$

-- Stand-in: the pre-order list's filter panel. Each item of the query-parameter text
-- (FN_STANDIN_QUERY_PARAM) is compared as a value, never run as SQL. The session's
-- tmp_pre_trade_query_tradeids carries the conditions the client evaluated: a marker
-- row (TradeID 0) per active condition - type 1 the goods condition, types 2 and 3 one
-- per chosen warehouse of lacking or sufficient stock - and the orders that met it;
-- an order passes types 2 and 3 only when listed for every chosen warehouse. Rows in
-- trade_pre__tradelist's columns, newest first, paged by @sys_page_no/@sys_page_size
-- with the count in @sys_found_rows.
DROP PROCEDURE IF EXISTS `SP_TRADE_PRE_QUERY`$$
CREATE PROCEDURE `SP_TRADE_PRE_QUERY`(IN `query` TEXT)
BEGIN
  DECLARE v_paybegin TEXT DEFAULT NULLIF(TRIM(FN_STANDIN_QUERY_PARAM(query, 'paytimebegin')), '');
  DECLARE v_payend TEXT DEFAULT NULLIF(TRIM(FN_STANDIN_QUERY_PARAM(query, 'paytimeend')), '');
  DECLARE v_tradefrom TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'tradefrom'), '');
  DECLARE v_logisticid TEXT DEFAULT NULLIF(REPLACE(REPLACE(FN_STANDIN_QUERY_PARAM(query, 'logisticid'), '"', ''), ' ', ''), '');
  DECLARE v_shopid TEXT DEFAULT NULLIF(REPLACE(REPLACE(FN_STANDIN_QUERY_PARAM(query, 'shopid'), '"', ''), ' ', ''), '');
  DECLARE v_warehouseid TEXT DEFAULT NULLIF(REPLACE(REPLACE(FN_STANDIN_QUERY_PARAM(query, 'warehouseid'), '"', ''), ' ', ''), '');
  DECLARE v_remarkflag TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'remarkflag'), '');
  DECLARE v_address TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'haveaddress'), '');
  DECLARE v_selremark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'selremark'), '');
  DECLARE v_customerremark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'customerremark'), '');
  DECLARE v_remark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'remark'), '');
  DECLARE v_goodsno TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'goodsno'), '');
  DECLARE v_typemin INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(query, 'goodstypecountmin'), ''), '0') AS SIGNED);
  DECLARE v_typemax INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(query, 'goodstypecountmax'), ''), '0') AS SIGNED);
  DECLARE v_totalmin INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(query, 'goodstotalcountmin'), ''), '0') AS SIGNED);
  DECLARE v_totalmax INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(query, 'goodstotalcountmax'), ''), '0') AS SIGNED);
  DECLARE v_havename TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'havegoodsname'), '');
  DECLARE v_nohavename TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'nohavegoodsname'), '');
  DECLARE v_haveflag TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'havetradeflagid'), '');
  DECLARE v_flagid TEXT DEFAULT NULLIF(REPLACE(REPLACE(FN_STANDIN_QUERY_PARAM(query, 'tradeflagid'), '"', ''), ' ', ''), '');
  DECLARE v_cod TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'havefiltercod'), '');
  DECLARE v_refund TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'refundstatus'), '');
  DECLARE v_invoice TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'binvoice'), '');
  DECLARE v_goodsmarks INT DEFAULT 0;
  DECLARE v_lackmarks INT DEFAULT 0;
  DECLARE v_enoughmarks INT DEFAULT 0;
  DECLARE vOffset BIGINT DEFAULT GREATEST(IFNULL(@sys_page_no, 0), 0) * IFNULL(@sys_page_size, 0);
  DECLARE vSize BIGINT DEFAULT IF(IFNULL(@sys_page_size, 0) > 0, @sys_page_size, 9223372036854775807);
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_pre_trade_query_tradeids(TradeID INT, TradeIDType INT);
  SELECT COUNT(IF(TradeIDType = 1, 1, NULL)), COUNT(IF(TradeIDType = 2, 1, NULL)), COUNT(IF(TradeIDType = 3, 1, NULL))
    INTO v_goodsmarks, v_lackmarks, v_enoughmarks
    FROM tmp_pre_trade_query_tradeids WHERE TradeID = 0;
  -- One row per order with its hits, so the list reads the session table once.
  DROP TEMPORARY TABLE IF EXISTS tmp_pre_trade_query_hits;
  CREATE TEMPORARY TABLE tmp_pre_trade_query_hits(TradeID INT PRIMARY KEY, nGoods INT, nLack INT, nEnough INT);
  INSERT INTO tmp_pre_trade_query_hits
    SELECT TradeID, COUNT(IF(TradeIDType = 1, 1, NULL)), COUNT(IF(TradeIDType = 2, 1, NULL)),
           COUNT(IF(TradeIDType = 3, 1, NULL))
    FROM tmp_pre_trade_query_tradeids WHERE TradeID <> 0 GROUP BY TradeID;
  SELECT SQL_CALC_FOUND_ROWS vt3.TradeID, vt3.TradeNO, vt3.HandleDays, vt3.FlagName, vt3.TradeTime, vt3.PayTime, t.RegTime, vt3.EstimateWeight, vt3.NickName, vt3.Tel, vt3.SndTo, vt3.Adr, vt3.SellSkuCount, vt3.GoodsTotal, vt3.PostageTotal, vt3.FavourableTotal, vt3.AllTotal, vt3.RcvTotal, vt3.LogisticName, IFNULL(w.WarehouseName, '') AS WarehouseName, vt3.CustomerRemark, vt3.Remark, vt3.TradeNO2, vt3.TradeFrom, vt3.ShopName, vt3.CusArea, IFNULL(te.activatetime, '') AS ActivateTime, vt3.AppendRemark, vt3.TradeFlagID, vt3.WarehouseID, vt3.bFreezed, vt3.CheckoutOperatorID, vt3.RefundStatus, vt3.ChargeType
  FROM V_TradeList3 vt3 JOIN g_trade_tradelist t ON t.TradeID=vt3.TradeID LEFT JOIN g_trade_extend te ON te.TradeID=vt3.TradeID
    LEFT JOIN g_cfg_warehouselist w ON w.WarehouseID=vt3.WarehouseID
    LEFT JOIN tmp_pre_trade_query_hits h ON h.TradeID=vt3.TradeID
  WHERE vt3.TradeStatus = 1
    AND (v_goodsmarks = 0 OR IFNULL(h.nGoods, 0) > 0)
    AND (v_lackmarks = 0 OR IFNULL(h.nLack, 0) >= v_lackmarks)
    AND (v_enoughmarks = 0 OR IFNULL(h.nEnough, 0) >= v_enoughmarks)
    AND (v_paybegin IS NULL OR v_paybegin NOT REGEXP '^[1-9][0-9]{3}-' OR vt3.PayTime >= v_paybegin)
    AND (v_payend IS NULL OR v_payend NOT REGEXP '^[1-9][0-9]{3}-' OR vt3.PayTime <= v_payend)
    AND (v_tradefrom IS NULL OR v_tradefrom NOT REGEXP '^[1-9]' OR vt3.TradeFrom = v_tradefrom)
    AND (v_logisticid IS NULL OR v_logisticid = '-1' OR FIND_IN_SET(vt3.LogisticID, v_logisticid) > 0)
    AND (v_shopid IS NULL OR v_shopid = '-1' OR FIND_IN_SET(vt3.ShopID, v_shopid) > 0)
    AND (v_warehouseid IS NULL OR v_warehouseid = '-1' OR FIND_IN_SET(vt3.WarehouseID, v_warehouseid) > 0)
    AND (v_remarkflag IS NULL OR v_remarkflag = '-1' OR vt3.RemarkFlag = v_remarkflag)
    AND (v_address IS NULL OR INSTR(vt3.Adr, v_address) > 0)
    AND (v_selremark IS NULL OR v_selremark = '-1'
         OR (v_selremark = '0' AND IFNULL(vt3.CustomerRemark, '') = '' AND IFNULL(vt3.Remark, '') = '')
         OR (v_selremark = '1' AND IFNULL(vt3.CustomerRemark, '') <> '' AND IFNULL(vt3.Remark, '') = '')
         OR (v_selremark = '2' AND IFNULL(vt3.CustomerRemark, '') = '' AND IFNULL(vt3.Remark, '') <> '')
         OR (v_selremark = '3' AND IFNULL(vt3.CustomerRemark, '') <> '' AND IFNULL(vt3.Remark, '') <> '')
         OR (v_selremark = '4' AND (IFNULL(vt3.CustomerRemark, '') <> '' OR IFNULL(vt3.Remark, '') <> '')))
    AND (v_customerremark IS NULL OR INSTR(vt3.CustomerRemark, v_customerremark) > 0)
    AND (v_remark IS NULL OR INSTR(vt3.Remark, v_remark) > 0)
    AND (v_goodsno IS NULL OR EXISTS (SELECT 1 FROM g_trade_goodslist g WHERE g.TradeID = vt3.TradeID AND g.TradeGoodsNO = v_goodsno))
    AND (v_typemin <= 0 OR vt3.GoodsTypeCount >= v_typemin)
    AND (v_typemax <= 0 OR vt3.GoodsTypeCount <= v_typemax)
    AND (v_totalmin <= 0 OR vt3.SellSkuCount >= v_totalmin)
    AND (v_totalmax <= 0 OR vt3.SellSkuCount <= v_totalmax)
    AND (v_havename IS NULL OR EXISTS (SELECT 1 FROM V_TradeGoodsList vg WHERE vg.TradeID = vt3.TradeID
         AND (INSTR(vg.TradeGoodsName, v_havename) > 0 OR INSTR(vg.PlatGoodsName, v_havename) > 0 OR INSTR(vg.GoodsName2, v_havename) > 0)))
    AND (v_nohavename IS NULL OR NOT EXISTS (SELECT 1 FROM V_TradeGoodsList vg WHERE vg.TradeID = vt3.TradeID
         AND (INSTR(vg.TradeGoodsName, v_nohavename) > 0 OR INSTR(vg.PlatGoodsName, v_nohavename) > 0 OR INSTR(vg.GoodsName2, v_nohavename) > 0)))
    AND (v_haveflag IS NULL OR v_haveflag = '-1'
         OR (v_haveflag = '0' AND vt3.TradeFlagID = 0)
         OR (v_haveflag = '1' AND (v_flagid IS NULL OR v_flagid = '-1') AND vt3.TradeFlagID > 0)
         OR (v_haveflag = '1' AND v_flagid IS NOT NULL AND v_flagid <> '-1' AND FIND_IN_SET(vt3.TradeFlagID, v_flagid) > 0))
    AND (v_cod IS NULL OR v_cod NOT IN ('1', '-1') OR (v_cod = '1' AND vt3.ChargeType = 4) OR (v_cod = '-1' AND vt3.ChargeType <> 4))
    AND (v_refund IS NULL OR v_refund = '-1' OR vt3.RefundStatus = v_refund)
    AND (v_invoice IS NULL OR v_invoice NOT IN ('1', '2') OR (v_invoice = '1' AND vt3.bInvoice = 1) OR (v_invoice = '2' AND vt3.bInvoice = 0))
  ORDER BY vt3.TradeID DESC LIMIT vOffset, vSize;
  IF IFNULL(@sys_calc_rows, 0) = 1 THEN SET @sys_found_rows = FOUND_ROWS(); END IF;
END$$

-- Stand-in: the order query's filter panel. Reads each item of the query-parameter
-- text (FN_STANDIN_QUERY_PARAM) and compares it as a value: time ranges (an end that
-- is no date, "0000-00-00" or a reset's "-1", is none), id lists (FIND_IN_SET; -1 none), -1 or 0 for 全部, 有/无 choices, texts
-- contained, the goods-name pair, hours since payment without shipment, orders with a
-- compensation. Rows in trade_query__select_all_trades' columns, newest first, paged
-- by @sys_page_no/@sys_page_size with the count in @sys_found_rows.
DROP PROCEDURE IF EXISTS `SP_TRADE_QUERY`$$
CREATE PROCEDURE `SP_TRADE_QUERY`(IN `query` TEXT)
BEGIN
  DECLARE v_tradetimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'tradetimestart'), '');
  DECLARE v_tradetimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'tradetimeover'), '');
  DECLARE v_paytimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'paytimestart'), '');
  DECLARE v_paytimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'paytimeover'), '');
  DECLARE v_chktimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'chktimestart'), '');
  DECLARE v_chktimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'chktimeover'), '');
  DECLARE v_sndtimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'sndtimestart'), '');
  DECLARE v_sndtimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'sndtimeover'), '');
  DECLARE v_confirmtimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'confirmtimestart'), '');
  DECLARE v_confirmtimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'confirmtimeover'), '');
  DECLARE v_printertimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'printertimestart'), '');
  DECLARE v_printertimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'printertimeover'), '');
  DECLARE v_stockouttimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'stockouttimestart'), '');
  DECLARE v_stockouttimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'stockouttimeover'), '');
  DECLARE v_weighttimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'weighttimestart'), '');
  DECLARE v_weighttimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'weighttimeover'), '');
  DECLARE v_lastmodifytimestart TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'lastmodifytimestart'), '');
  DECLARE v_lastmodifytimeover TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'lastmodifytimeover'), '');
  DECLARE v_selprovince TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'selprovince'), '');
  DECLARE v_shopid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'shopid'), '');
  DECLARE v_warehouseid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'warehouseid'), '');
  DECLARE v_logisticid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'logisticid'), '');
  DECLARE v_salesmanid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'salesmanid'), '');
  DECLARE v_scannerid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'scannerid'), '');
  DECLARE v_pickerid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'pickerid'), '');
  DECLARE v_tradestatus TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'tradestatus'), '');
  DECLARE v_tradetype TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'tradetype'), '');
  DECLARE v_chargetype TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'chargetype'), '');
  DECLARE v_tradefrom TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'tradefrom'), '');
  DECLARE v_remarkflag TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'remarkflag'), '');
  DECLARE v_havetradeflagid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'havetradeflagid'), '');
  DECLARE v_tradeflagid TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'tradeflagid'), '');
  DECLARE v_bprintexpress TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'bprintexpress'), '');
  DECLARE v_bprintsndbill TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'bprintsndbill'), '');
  DECLARE v_binvoice TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'binvoice'), '');
  DECLARE v_invoicetitle TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'invoicetitle'), '');
  DECLARE v_bweight TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'bweight'), '');
  DECLARE v_havecustomerremark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'havecustomerremark'), '');
  DECLARE v_customerremark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'customerremark'), '');
  DECLARE v_haveremark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'haveremark'), '');
  DECLARE v_remark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'remark'), '');
  DECLARE v_haveappendremark TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'haveappendremark'), '');
  DECLARE v_bfreezed TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'bfreezed'), '');
  DECLARE v_goodschanged TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'goodschanged'), '');
  DECLARE v_pickerrorcount TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'pickerrorcount'), '');
  DECLARE v_bsplit TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'bsplit'), '');
  DECLARE v_refundstatus TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'refundstatus'), '');
  DECLARE v_confirmstatus TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'confirmstatus'), '');
  DECLARE v_logisticpoststatus TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'logisticpoststatus'), '');
  DECLARE v_printcollectno TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'printcollectno'), '');
  DECLARE v_havetradegoodsname TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'havetradegoodsname'), '');
  DECLARE v_nohavetradegoodsname TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'nohavetradegoodsname'), '');
  DECLARE v_misssend TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'misssend'), '');
  DECLARE v_havedrawback TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'havedrawback'), '');
  DECLARE v_goodstypecount TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'goodstypecount'), '');
  DECLARE v_sellskucount TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'sellskucount'), '');
  DECLARE v_bmergertrade TEXT DEFAULT NULLIF(FN_STANDIN_QUERY_PARAM(query, 'bmergertrade'), '');
  DECLARE vOffset BIGINT DEFAULT GREATEST(IFNULL(@sys_page_no, 0), 0) * IFNULL(@sys_page_size, 0);
  DECLARE vSize BIGINT DEFAULT IF(IFNULL(@sys_page_size, 0) > 0, @sys_page_size, 9223372036854775807);
  SELECT SQL_CALC_FOUND_ROWS tt.TradeID, tt.TradeNO, tt.TradeStatus, tt.TradeFlagID, DATEDIFF(NOW(), IF(tt.PayTime IS NULL OR DATE(tt.PayTime)='0000-00-00' OR tt.TradeType=4, tt.TradeTime, tt.PayTime)) AS HandleDays, cl.NickName, te.PayAccount, cl.TradeCount, tt.Tel, tt.SndTo, tt.Province, tt.City, tt.Town, tt.Adr, tt.Zip, tt.SellSkuCount, tt.GoodsTotal, tt.GoodsChanged, tt.PostageTotal, tt.PostCost, tt.FavourableTotal, tt.GoodsTotal+tt.PostageTotal-tt.FavourableTotal AS AllTotal, tt.RcvTotal, tt.DrawbackValue, tt.PackageCost, tt.CommissionFee, tt.GoodsCost, tt.TotalProfit, tt.PostCost+tt.PackageCost+tt.DrawbackValue+tt.GoodsCost+tt.CommissionFee AS TotalCost, IFNULL(te.ConfirmStatus,0) AS ConfirmStatus, IFNULL(te.ConfirmTime,'0000-00-00 00:00:00') AS ConfirmTime, te.ConfirmTotal, te.OtherFee, te.CheckedTradeNO2, tt.EstimateWeight, tt.Weight, gp.PackageName, gp.Length*gp.Width*gp.Height AS PackageCubage, tt.LogisticID, tt.PostID, IFNULL(al.PostStatus,-5) AS PostStatus, tt.ShopID, tt.TradeType, tt.TradeFrom, tt.TradeTime, tt.PayTime, tt.RegTime, tt.ChkTime, tt.PrinterTime, tt.PickTime, tt.StockoutTime, tt.WeightTime, tt.SndTime, tt.TradeNO2, tt.bWeight, tt.PrintBatchNO, tt.PrintOrder, tt.bInvoice, tt.InvoiceTitle, tt.InvoiceContent, tt.bPrintInvoice, tt.ChargeType, tt.ChargeID, tt.WarehouseID, tt.ChkOperatorName, tt.ScannerName, tt.PickerName, tt.PickErrorCount, tt.PackagerName, tt.WatcherName, tt.ChargeOperatorName, tt.SndOperatorName, tt.SalesManName, tt.PrintCollectNO, tt.CustomerRemark, tt.Remark, tt.AppendRemark, tt.OuterTradeNO, tt.OuterTradeNO2, tt.Reserved1, tt.Reserved2, tt.Reserved3, te.SimpleGoods, tt.LastModifyTime, tt.bStockout, tt.bFreezed, tt.CustomerID, cl.QQ, cl.EMail AS Email, tt.CheckoutOperatorID, tt.bPrintExpress, tt.bPrintSndBill, tt.RefundStatus FROM g_trade_tradelist tt LEFT JOIN g_trade_extend te ON te.TradeID=tt.TradeID LEFT JOIN g_customer_customerlist cl ON cl.CustomerID=tt.CustomerID LEFT JOIN g_goods_package gp ON gp.PackageID=tt.PackageID LEFT JOIN (SELECT OrderID, MAX(PostStatus) AS PostStatus FROM g_api_logisticlist GROUP BY OrderID) al ON al.OrderID=tt.TradeID
  WHERE (v_tradetimestart IS NULL OR v_tradetimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.TradeTime >= TRIM(v_tradetimestart))
    AND (v_tradetimeover IS NULL OR v_tradetimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.TradeTime <= TRIM(v_tradetimeover))
    AND (v_paytimestart IS NULL OR v_paytimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.PayTime >= TRIM(v_paytimestart))
    AND (v_paytimeover IS NULL OR v_paytimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.PayTime <= TRIM(v_paytimeover))
    AND (v_chktimestart IS NULL OR v_chktimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.ChkTime >= TRIM(v_chktimestart))
    AND (v_chktimeover IS NULL OR v_chktimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.ChkTime <= TRIM(v_chktimeover))
    AND (v_sndtimestart IS NULL OR v_sndtimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.SndTime >= TRIM(v_sndtimestart))
    AND (v_sndtimeover IS NULL OR v_sndtimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.SndTime <= TRIM(v_sndtimeover))
    AND (v_confirmtimestart IS NULL OR v_confirmtimestart NOT REGEXP '^[1-9][0-9]{3}-' OR te.ConfirmTime >= TRIM(v_confirmtimestart))
    AND (v_confirmtimeover IS NULL OR v_confirmtimeover NOT REGEXP '^[1-9][0-9]{3}-' OR te.ConfirmTime <= TRIM(v_confirmtimeover))
    AND (v_printertimestart IS NULL OR v_printertimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.PrinterTime >= TRIM(v_printertimestart))
    AND (v_printertimeover IS NULL OR v_printertimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.PrinterTime <= TRIM(v_printertimeover))
    AND (v_stockouttimestart IS NULL OR v_stockouttimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.StockoutTime >= TRIM(v_stockouttimestart))
    AND (v_stockouttimeover IS NULL OR v_stockouttimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.StockoutTime <= TRIM(v_stockouttimeover))
    AND (v_weighttimestart IS NULL OR v_weighttimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.WeightTime >= TRIM(v_weighttimestart))
    AND (v_weighttimeover IS NULL OR v_weighttimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.WeightTime <= TRIM(v_weighttimeover))
    AND (v_lastmodifytimestart IS NULL OR v_lastmodifytimestart NOT REGEXP '^[1-9][0-9]{3}-' OR tt.LastModifyTime >= TRIM(v_lastmodifytimestart))
    AND (v_lastmodifytimeover IS NULL OR v_lastmodifytimeover NOT REGEXP '^[1-9][0-9]{3}-' OR tt.LastModifyTime <= TRIM(v_lastmodifytimeover))
    AND (v_selprovince IS NULL OR v_selprovince = '-1' OR FIND_IN_SET(tt.Province, REPLACE(REPLACE(v_selprovince, '"', ''), ' ', '')) > 0)
    AND (v_shopid IS NULL OR v_shopid = '-1' OR FIND_IN_SET(tt.ShopID, REPLACE(REPLACE(v_shopid, '"', ''), ' ', '')) > 0)
    AND (v_warehouseid IS NULL OR v_warehouseid = '-1' OR FIND_IN_SET(tt.WarehouseID, REPLACE(REPLACE(v_warehouseid, '"', ''), ' ', '')) > 0)
    AND (v_logisticid IS NULL OR v_logisticid = '-1' OR FIND_IN_SET(tt.LogisticID, REPLACE(REPLACE(v_logisticid, '"', ''), ' ', '')) > 0)
    AND (v_salesmanid IS NULL OR v_salesmanid = '-1' OR FIND_IN_SET(tt.SalesManID, REPLACE(REPLACE(v_salesmanid, '"', ''), ' ', '')) > 0)
    AND (v_pickerid IS NULL OR v_pickerid = '-1' OR FIND_IN_SET(tt.PickerID, REPLACE(REPLACE(v_pickerid, '"', ''), ' ', '')) > 0)
    AND (v_tradestatus IS NULL OR v_tradestatus = '-1' OR FIND_IN_SET(tt.TradeStatus, REPLACE(REPLACE(v_tradestatus, '"', ''), ' ', '')) > 0)
    AND (v_tradeflagid IS NULL OR v_tradeflagid = '-1' OR FIND_IN_SET(tt.TradeFlagID, REPLACE(REPLACE(v_tradeflagid, '"', ''), ' ', '')) > 0)
    AND (v_logisticpoststatus IS NULL OR v_logisticpoststatus = '-1' OR FIND_IN_SET(IFNULL(al.PostStatus,-5), REPLACE(REPLACE(v_logisticpoststatus, '"', ''), ' ', '')) > 0)
    AND (v_scannerid IS NULL OR v_scannerid = '-1' OR tt.ScannerName IN (SELECT u.UserName FROM g_sys_userlist u WHERE FIND_IN_SET(u.UID, v_scannerid) > 0))
    AND (v_tradetype IS NULL OR v_tradetype = '-1' OR tt.TradeType = v_tradetype)
    AND (v_chargetype IS NULL OR v_chargetype = '-1' OR tt.ChargeType = v_chargetype)
    AND (v_tradefrom IS NULL OR v_tradefrom = '-1' OR tt.TradeFrom = v_tradefrom)
    AND (v_remarkflag IS NULL OR v_remarkflag = '-1' OR tt.RemarkFlag = v_remarkflag)
    AND (v_bprintexpress IS NULL OR v_bprintexpress = '-1' OR tt.bPrintExpress = v_bprintexpress)
    AND (v_bprintsndbill IS NULL OR v_bprintsndbill = '-1' OR tt.bPrintSndBill = v_bprintsndbill)
    AND (v_confirmstatus IS NULL OR v_confirmstatus = '-1' OR IFNULL(te.ConfirmStatus,0) = v_confirmstatus)
    AND (v_havetradeflagid IS NULL OR v_havetradeflagid = '-1' OR (v_havetradeflagid = '1') = (tt.TradeFlagID > 0))
    AND (v_binvoice IS NULL OR v_binvoice = '0' OR (v_binvoice = '1') = (tt.bInvoice = 1))
    AND (v_bweight IS NULL OR v_bweight = '0' OR (v_bweight = '1') = (tt.bWeight = 1))
    AND (v_havecustomerremark IS NULL OR v_havecustomerremark = '0' OR (v_havecustomerremark = '1') = (IFNULL(tt.CustomerRemark,'') <> ''))
    AND (v_haveremark IS NULL OR v_haveremark = '0' OR (v_haveremark = '1') = (IFNULL(tt.Remark,'') <> ''))
    AND (v_haveappendremark IS NULL OR v_haveappendremark = '0' OR (v_haveappendremark = '1') = (IFNULL(tt.AppendRemark,'') <> ''))
    AND (v_bfreezed IS NULL OR v_bfreezed = '0' OR (v_bfreezed = '1') = (tt.bFreezed = 0))
    AND (v_goodschanged IS NULL OR v_goodschanged = '0' OR (v_goodschanged = '1') = (tt.GoodsChanged <> 0))
    AND (v_pickerrorcount IS NULL OR v_pickerrorcount = '0' OR (v_pickerrorcount = '1') = (tt.PickErrorCount > 0))
    AND (v_bsplit IS NULL OR v_bsplit = '0' OR (v_bsplit = '1') = (tt.bSplit = 1))
    AND (v_bmergertrade IS NULL OR v_bmergertrade = '0' OR (v_bmergertrade = '1') = (tt.TradeNO2 LIKE '%,%'))
    AND (v_refundstatus IS NULL OR v_refundstatus = '0' OR tt.RefundStatus = v_refundstatus)
    AND (v_invoicetitle IS NULL OR INSTR(tt.InvoiceTitle, v_invoicetitle) > 0)
    AND (v_customerremark IS NULL OR INSTR(tt.CustomerRemark, v_customerremark) > 0)
    AND (v_remark IS NULL OR INSTR(tt.Remark, v_remark) > 0)
    AND (v_printcollectno IS NULL OR tt.PrintCollectNO = v_printcollectno)
    AND (v_havetradegoodsname IS NULL OR tt.TradeID IN (SELECT g.TradeID FROM g_trade_goodslist g WHERE INSTR(g.TradeGoodsName, v_havetradegoodsname) > 0))
    AND (v_nohavetradegoodsname IS NULL OR tt.TradeID NOT IN (SELECT g.TradeID FROM g_trade_goodslist g WHERE INSTR(g.TradeGoodsName, v_nohavetradegoodsname) > 0))
    AND (v_misssend IS NULL OR (tt.TradeStatus BETWEEN 1 AND 5 AND tt.PayTime < NOW() - INTERVAL CAST(v_misssend AS UNSIGNED) HOUR))
    AND (v_havedrawback IS NULL OR v_havedrawback = '0' OR tt.TradeID IN (SELECT d.TradeID FROM g_trade_drawback d))
    AND (v_goodstypecount IS NULL OR tt.GoodsTypeCount = v_goodstypecount)
    AND (v_sellskucount IS NULL OR tt.SellSkuCount = v_sellskucount)
  ORDER BY tt.TradeID DESC LIMIT vOffset, vSize;
  IF IFNULL(@sys_calc_rows, 0) = 1 THEN SET @sys_found_rows = FOUND_ROWS(); END IF;
END$$

-- Stand-in: the text of a case or fault template (g_services_rule.RuleInfo), empty for
-- an unknown rule. When the source is an order, {TradeNO}, {NickName} and {SndTo} take
-- its number, its customer's nick and its receiver; other placeholders stay as written.
DROP FUNCTION IF EXISTS `FN_RULE_FILL_TRADE`$$
CREATE FUNCTION `FN_RULE_FILL_TRADE`(`pText` TEXT, `pTradeID` INT) RETURNS TEXT READS SQL DATA
BEGIN
  DECLARE vText TEXT DEFAULT IFNULL(pText, '');
  DECLARE vNO, vNO2, vNick, vName, vTo, vShop, vLogistic, vPost, vSnd, vTrade, vPostage, vAll, vRcv, vPay, vEst, vWeight
    VARCHAR(255) DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  SELECT t.`TradeNO`, IFNULL(t.`TradeNO2`, ''), IFNULL(c.`NickName`, ''), IFNULL(c.`CustomerName`, ''), IFNULL(t.`SndTo`, ''),
         IFNULL(s.`ShopName`, ''), IFNULL(l.`LogisticName`, ''), IFNULL(t.`PostID`, ''), IFNULL(t.`SndTime`, ''),
         IFNULL(t.`TradeTime`, ''), IFNULL(t.`PostageTotal`, ''), IFNULL(t.`alltotal`, ''), IFNULL(t.`RcvTotal`, ''),
         IFNULL(t.`PayTime`, ''), IFNULL(t.`EstimateWeight`, ''), IFNULL(t.`Weight`, '')
    INTO vNO, vNO2, vNick, vName, vTo, vShop, vLogistic, vPost, vSnd, vTrade, vPostage, vAll, vRcv, vPay, vEst, vWeight
    FROM `g_trade_tradelist` t LEFT JOIN `g_customer_customerlist` c ON c.`CustomerID` = t.`CustomerID`
    LEFT JOIN `g_cfg_shoplist` s ON s.`ShopID` = t.`ShopID` LEFT JOIN `g_cfg_logisticlist` l ON l.`LogisticID` = t.`LogisticID`
    WHERE t.`TradeID` = pTradeID LIMIT 1;
  IF vNO IS NULL THEN
    RETURN vText;
  END IF;
  SET vText = REPLACE(REPLACE(REPLACE(vText, '{TradeNO}', vNO), '{NickName}', vNick), '{SndTo}', vTo);
  SET vText = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.客户网名.}', vNick), '{.原始单号.}', vNO2),
    '{.客户姓名.}', vName), '{.店铺名称.}', vShop), '{.货运方式.}', vLogistic);
  SET vText = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.物流单号.}', vPost), '{.发货时间.}', vSnd),
    '{.成交时间.}', vTrade), '{.应收邮资.}', vPostage), '{.合计应收.}', vAll);
  RETURN REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.实收金额.}', vRcv), '{.收款时间.}', vPay), '{.预估重量.}', vEst),
    '{.称重重量.}', vWeight);
END$$

-- The rule's text with the placeholders of its type filled from the source document
-- (`pSourceID` is the id of the document of that type); unknown placeholders stay.
DROP FUNCTION IF EXISTS `FN_RULE_READ`$$
CREATE FUNCTION `FN_RULE_READ`(`pSourceID` INT, `pRuleID` INT) RETURNS TEXT READS SQL DATA
BEGIN
  DECLARE vText TEXT DEFAULT IFNULL((SELECT r.`RuleInfo` FROM `g_services_rule` r WHERE r.`RuleID` = pRuleID LIMIT 1), '');
  DECLARE vType INT DEFAULT IFNULL((SELECT r.`RuleType` FROM `g_services_rule` r WHERE r.`RuleID` = pRuleID LIMIT 1), -1);
  DECLARE vA, vB, vC, vD, vE, vF, vG, vH VARCHAR(255) DEFAULT NULL;
  DECLARE vTradeID INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND BEGIN END;
  IF vType IN (0, 1) THEN
    RETURN FN_RULE_FILL_TRADE(vText, pSourceID);
  ELSEIF vType = 2 THEN
    SELECT o.`OrderNO`, IFNULL(o.`RegDate`, ''), IFNULL(o.`RcvDate`, ''), IFNULL(p.`ProviderName`, ''),
           IFNULL((SELECT w.`WarehouseName` FROM `g_cfg_warehouselist` w
                   WHERE w.`WarehouseID` = CAST(SUBSTRING_INDEX(o.`WarehouseIDList`, ',', 1) AS SIGNED) LIMIT 1), ''),
           IFNULL(o.`GoodsTotal`, ''), IFNULL(o.`OtherFee`, ''), IFNULL(o.`Remark`, '')
      INTO vA, vB, vC, vD, vE, vF, vG, vH
      FROM `g_purchase_order` o LEFT JOIN `g_cfg_providerlist` p ON p.`ProviderID` = o.`ProviderID`
      WHERE o.`OrderID` = pSourceID LIMIT 1;
    IF vA IS NOT NULL THEN
      SET vText = REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.采购单号.}', vA), '{.创建时间.}', vB), '{.预计到货.}', vC),
        '{.供货商.}', vD);
      SET vText = REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.仓库名称.}', vE), '{.货款.}', vF), '{.其他费用.}', vG),
        '{.备注.}', vH);
    END IF;
  ELSEIF vType = 3 THEN
    SELECT c.`CaseNO`, IFNULL(c.`RegTime`, ''), IFNULL(c.`Summary`, ''),
           IFNULL((SELECT u.`UserName` FROM `g_sys_userlist` u WHERE u.`Uid` = c.`AssignedStaff` LIMIT 1), ''),
           IFNULL(c.`TradeID`, 0)
      INTO vA, vB, vC, vD, vTradeID
      FROM `g_services_caselist` c WHERE c.`CaseID` = pSourceID LIMIT 1;
    IF vA IS NOT NULL THEN
      SET vText = REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.事务单号.}', vA), '{.登记时间.}', vB), '{.事务主题.}', vC),
        '{.责任人.}', vD);
      SET vText = FN_RULE_FILL_TRADE(vText, vTradeID);
    END IF;
  ELSEIF vType = 4 THEN
    SELECT b.`SellBackNO`, IFNULL(b.`RegTime`, ''), IFNULL(t.`TradeNO`, ''), IFNULL(c.`NickName`, ''),
           IFNULL(b.`RcvTime`, ''), IFNULL(b.`AllTotalPay`, ''), IFNULL(b.`PayTotal`, ''), IFNULL(b.`TheCause`, '')
      INTO vA, vB, vC, vD, vE, vF, vG, vH
      FROM `g_sellback_list` b LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = b.`OrigTradeID`
      LEFT JOIN `g_customer_customerlist` c ON c.`CustomerID` = b.`CustomerID`
      WHERE b.`SellbackID` = pSourceID LIMIT 1;
    IF vA IS NOT NULL THEN
      SET vText = REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.退换单号.}', vA), '{.创建时间.}', vB), '{.关联单号.}', vC),
        '{.客户网名.}', vD);
      SET vText = REPLACE(REPLACE(REPLACE(vText, '{.收货时间.}', vE), '{.应退金额.}', vF), '{.实退金额.}', vG);
      -- The return search's templates use the bracketed fields.
      SET vText = REPLACE(REPLACE(REPLACE(vText, '[退换单号]', vA), '[客户网名]', vD), '[退换原因]', vH);
    END IF;
  ELSEIF vType = 5 THEN
    SELECT d.`PdNO`, IFNULL(d.`CreateTime`, ''), IFNULL(d.`PdTime`, ''),
           IFNULL((SELECT w.`WarehouseName` FROM `g_cfg_warehouselist` w WHERE w.`WarehouseID` = d.`WarehouseID` LIMIT 1), ''),
           IFNULL((SELECT u.`UserName` FROM `g_sys_userlist` u WHERE u.`Uid` = d.`OperatorID` LIMIT 1), ''),
           IFNULL((SELECT u.`UserName` FROM `g_sys_userlist` u WHERE u.`Uid` = d.`PdUid` LIMIT 1), ''),
           IFNULL(d.`Summary`, '')
      INTO vA, vB, vC, vD, vE, vF, vG
      FROM `g_stock_pd` d WHERE d.`PdID` = pSourceID LIMIT 1;
    IF vA IS NOT NULL THEN
      SET vText = REPLACE(REPLACE(REPLACE(REPLACE(vText, '{.盘点单号.}', vA), '{.创建时间.}', vB), '{.盘点时间.}', vC),
        '{.仓库名称.}', vD);
      SET vText = REPLACE(REPLACE(REPLACE(vText, '{.创建者.}', vE), '{.盘点员.}', vF), '{.备注.}', vG);
    END IF;
  END IF;
  RETURN vText;
END$$

-- Stand-in helper: the ids of a "1,2,3" text with their first position, in
-- tmp_standin_trade_ids (pieces that are no integers are skipped).
DROP PROCEDURE IF EXISTS `SP_STANDIN_SPLIT_TRADE_IDS`$$
CREATE PROCEDURE `SP_STANDIN_SPLIT_TRADE_IDS`(IN `TradeIDs` TEXT)
BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(TradeIDs, '');
  DECLARE vPiece VARCHAR(64);
  DECLARE vPos INT DEFAULT 0;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_trade_ids;
  CREATE TEMPORARY TABLE tmp_standin_trade_ids (`Pos` INT, `TradeID` INT);
  WHILE vRest <> '' DO
    SET vPiece = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    IF vPiece REGEXP '^-?[0-9]{1,9}$' THEN
      SET vPos = vPos + 1;
      IF NOT EXISTS (SELECT 1 FROM tmp_standin_trade_ids WHERE `TradeID` = CAST(vPiece AS SIGNED)) THEN
        INSERT INTO tmp_standin_trade_ids VALUES (vPos, CAST(vPiece AS SIGNED));
      END IF;
    END IF;
  END WHILE;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_refused;
  CREATE TEMPORARY TABLE tmp_standin_refused (`Pos` INT, `TradeID` INT, `TradeNO` VARCHAR(255),
                                              `ErrorMsg` VARCHAR(255));
END$$

-- Stand-in helper of the batches over orders: for each listed order not refused, in
-- list order, runs pSteps (statements separated by ";;" that name the order as
-- @standin_each_id and take their values from user variables), each order in a
-- transaction of its own (SP_STANDIN_ITEM_BEGIN). An order whose steps fail is left
-- as it was and refused with pFailure; tmp_standin_each keeps the orders done. The
-- steps are the procedures' own texts, never outside input.
DROP PROCEDURE IF EXISTS `SP_STANDIN_EACH_TRADE`$$
CREATE PROCEDURE `SP_STANDIN_EACH_TRADE`(IN pSteps TEXT, IN pFailure VARCHAR(255))
BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vPos INT;
  DECLARE vRest TEXT;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_each;
  CREATE TEMPORARY TABLE tmp_standin_each ENGINE=MEMORY AS
    SELECT i.`Pos`, i.`TradeID` FROM tmp_standin_trade_ids i
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`);
  SET vPos = (SELECT MIN(`Pos`) FROM tmp_standin_each);
  WHILE vPos IS NOT NULL DO
    SET @standin_each_id = (SELECT `TradeID` FROM tmp_standin_each WHERE `Pos` = vPos);
    item: BEGIN
      DECLARE EXIT HANDLER FOR SQLEXCEPTION
      BEGIN
        CALL SP_STANDIN_ITEM_UNDO(vOwn);
        DELETE FROM tmp_standin_each WHERE `Pos` = vPos;
        CALL SP_STANDIN_REFUSE_ONE(vPos, @standin_each_id, pFailure);
      END;
      CALL SP_STANDIN_ITEM_BEGIN(vOwn);
      SET vRest = pSteps;
      WHILE vRest <> '' DO
        SET @standin_each_sql = SUBSTRING_INDEX(vRest, ';;', 1);
        SET vRest = IF(LOCATE(';;', vRest) > 0, SUBSTRING(vRest, LOCATE(';;', vRest) + 2), '');
        PREPARE standin_each_step FROM @standin_each_sql;
        EXECUTE standin_each_step;
        DEALLOCATE PREPARE standin_each_step;
      END WHILE;
      CALL SP_STANDIN_ITEM_DONE(vOwn);
    END item;
    SET vPos = (SELECT MIN(`Pos`) FROM tmp_standin_each WHERE `Pos` > vPos);
  END WHILE;
END$$

-- The order-log step of SP_STANDIN_EACH_TRADE: @standin_each_text by @standin_each_user.
DROP FUNCTION IF EXISTS `FN_STANDIN_EACH_LOG_STEP`$$
CREATE FUNCTION `FN_STANDIN_EACH_LOG_STEP`() RETURNS VARCHAR(255) DETERMINISTIC
  RETURN 'INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`) VALUES (@standin_each_id, IFNULL(@standin_each_user, 0), @standin_each_text, NOW(), 0)'$$

-- Stand-in: locks the orders for the user; refuses a missing order and, without
-- force, an order another user holds. Answers the refused orders.
DROP PROCEDURE IF EXISTS `SP_CHECKOUT_TRADES`$$
CREATE PROCEDURE `SP_CHECKOUT_TRADES`(IN `CurrentUserID` INT, IN `TradeIDs` TEXT, IN `bForce` INT, IN `CheckoutType` INT)
BEGIN
  DECLARE vName VARCHAR(255);
  SET vName = IFNULL((SELECT `UserName` FROM `g_sys_userlist` WHERE `Uid` = CurrentUserID LIMIT 1), '');
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(bForce, 0) = 0 AND IFNULL(t.`CheckoutOperatorID`, 0) <> 0
                     AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_trade_ids i ON t.`TradeID` = i.`TradeID`
    SET t.`CheckoutOperatorID` = CurrentUserID, t.`CheckoutOperatorName` = vName, t.`CheckoutTime` = NOW()
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = t.`TradeID`);
  SELECT `TradeNO`, `ErrorMsg`, `TradeID` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: releases the user's locks; refuses a missing order and an order another
-- user holds. An order nobody holds passes.
DROP PROCEDURE IF EXISTS `SP_CHECKIN_TRADES`$$
CREATE PROCEDURE `SP_CHECKIN_TRADES`(IN `CurrentUserID` INT, IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`CheckoutOperatorID`, 0) <> 0 AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单由', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出,不能签入')
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_trade_ids i ON t.`TradeID` = i.`TradeID`
    SET t.`CheckoutOperatorID` = 0, t.`CheckoutOperatorName` = '', t.`CheckoutTime` = NULL
    WHERE t.`CheckoutOperatorID` = CurrentUserID;
  SELECT `TradeNO`, `ErrorMsg`, `TradeID` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: the orders that may not be changed now, each with its first reason:
-- missing; NeedLock and not held by the user; CheckRefund and a refund;
-- CheckStatus and another status.
DROP PROCEDURE IF EXISTS `SP_CHECK_TRADE_EDITABLE`$$
CREATE PROCEDURE `SP_CHECK_TRADE_EDITABLE`(IN `CurrentUserID` INT, IN `TradeIDs` TEXT, IN `NeedLock` INT, IN `CheckRefund` INT, IN `CheckStatus` INT, IN `TradeStatus` INT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(NeedLock, 0) = 1 AND IFNULL(t.`CheckoutOperatorID`, 0) = 0 THEN '订单未签出,请先签出'
                WHEN IFNULL(NeedLock, 0) = 1 AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                WHEN IFNULL(CheckRefund, 0) = 1 AND IFNULL(t.`RefundStatus`, 0) > 0 THEN '订单有退款'
                WHEN IFNULL(CheckStatus, 0) = 1 AND IFNULL(t.`TradeStatus`, -1) <> TradeStatus THEN '订单状态已改变'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SELECT `TradeID`, `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in for trying and testing the client (listed in server/procedures/README.md), in
-- place of the reference stub; not the production server's procedure.
-- Moves the listed pre-orders to awaiting review with an order-log line each when
-- they are not frozen, no other user holds their lock and, unless forced (fourth
-- argument 1), every line is in stock in the order's warehouse; the OUT count is the
-- number of orders moved, and each refusal is answered as a `TradeNO`, `ErrorMsg` row.
DROP PROCEDURE IF EXISTS `SP_PRETRADES_TO_CHK`$$
CREATE PROCEDURE `SP_PRETRADES_TO_CHK`(OUT `PreTrade_PassCount` INT, IN `pTradeIDs` TEXT, IN `pOperatorID` INT, IN `pForce` INT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(pTradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 1 THEN '订单不是预订单'
                WHEN IFNULL(t.`bFreezed`, 0) > 0 THEN '订单已冻结'
                WHEN IFNULL(t.`CheckoutOperatorID`, 0) <> 0 AND t.`CheckoutOperatorID` <> pOperatorID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                WHEN IFNULL(pForce, 0) = 0 AND EXISTS (
                       SELECT 1 FROM `g_trade_goodslist` g
                       LEFT JOIN `g_stock_spec` s ON s.`SpecID` = g.`SpecID` AND s.`WarehouseID` = t.`WarehouseID`
                       WHERE g.`TradeID` = t.`TradeID` AND IFNULL(s.`Stock` - s.`SndCount`, 0) < g.`SellCount`)
                  THEN '库存不足'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = pOperatorID,
      @standin_each_text = IF(IFNULL(pForce, 0) = 0, '预订单转审核', '预订单强制转审核');
  CALL SP_STANDIN_EACH_TRADE(CONCAT('UPDATE `g_trade_tradelist` SET `TradeStatus` = 2 WHERE `TradeID` = @standin_each_id;;',
                                    FN_STANDIN_EACH_LOG_STEP()), '转审核失败，请重试');
  SET PreTrade_PassCount = (SELECT COUNT(1) FROM tmp_standin_each);
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: moves to review every unfrozen pre-order downloaded or entered by hand
-- (TradeFrom 1 or 2) whose lines are all covered in its warehouse (stock - ordered -
-- to send >= count), in pay-time order when trade_bPreTradeStockByPayTime is 1 (else
-- by id); each move takes its lines from what later orders may use.
DROP PROCEDURE IF EXISTS `SP_PRETRADE_STOCK_REFRESH`$$
CREATE PROCEDURE `SP_PRETRADE_STOCK_REFRESH`(OUT `pCode` INT, OUT `pMsg` VARCHAR(255), IN `pOperatorID` INT)
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vTradeID INT;
  DECLARE vWarehouseID INT;
  DECLARE vMoved INT DEFAULT 0;
  DECLARE vByPay INT DEFAULT 0;
  DECLARE cur CURSOR FOR
    SELECT t.`TradeID`, t.`WarehouseID` FROM `g_trade_tradelist` t
    WHERE t.`TradeStatus` = 1 AND IFNULL(t.`bFreezed`, 0) = 0 AND t.`TradeFrom` IN (1, 2)
    ORDER BY IF(vByPay = 1, t.`PayTime`, NULL), t.`TradeID`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  SET vByPay = IFNULL((SELECT CAST(`CfgValue` AS SIGNED) FROM `g_cfg_sys`
                       WHERE `CfgKey` = 'trade_bPreTradeStockByPayTime' LIMIT 1), 0);
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_taken;
  CREATE TEMPORARY TABLE tmp_standin_taken (`SpecID` INT, `WarehouseID` INT, `Taken` DECIMAL(19,4));
  OPEN cur;
  walk: LOOP
    FETCH cur INTO vTradeID, vWarehouseID;
    IF vDone = 1 THEN LEAVE walk; END IF;
    IF EXISTS (SELECT 1 FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTradeID)
       AND NOT EXISTS (
         SELECT 1 FROM `g_trade_goodslist` g
         LEFT JOIN `g_stock_spec` s ON s.`SpecID` = g.`SpecID` AND s.`WarehouseID` = vWarehouseID
         WHERE g.`TradeID` = vTradeID
           AND IFNULL(s.`Stock` - s.`OrderCount` - s.`SndCount`, 0)
               - IFNULL((SELECT SUM(k.`Taken`) FROM tmp_standin_taken k
                         WHERE k.`SpecID` = g.`SpecID` AND k.`WarehouseID` = vWarehouseID), 0) < g.`SellCount`) THEN
      INSERT INTO tmp_standin_taken
        SELECT g.`SpecID`, vWarehouseID, g.`SellCount` FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTradeID;
      UPDATE `g_trade_tradelist` SET `TradeStatus` = 2 WHERE `TradeID` = vTradeID;
      INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`) VALUES (vTradeID, pOperatorID, '库存充足,预订单转审核');
      SET vMoved = vMoved + 1;
    END IF;
  END LOOP;
  CLOSE cur;
  SET pCode = 0;
  SET pMsg = CONCAT('已转入审核', vMoved, '个订单');
END$$

-- Stand-in: reviews the listed orders. Each refused order is answered once with its
-- first reason; the others move to 5 with a log line. Stock counts only without
-- force; the edit lock only when NeedCheckLock is 1. With bFinanceCheck the orders
-- must await the finance check (4), another user's lock always refuses, and force
-- comes from the session's @trade_finchk_bforce instead of bForceCheck.
DROP PROCEDURE IF EXISTS `SP_CHECK_TRADES`$$
CREATE PROCEDURE `SP_CHECK_TRADES`(IN `CurrentUserID` INT, IN `bForceCheck` INT, IN `bFinanceCheck` INT, IN `bAutoCheck` INT, IN `NeedCheckLock` VARCHAR(1024), IN `TradeIDs` TEXT)
BEGIN
  DECLARE vName VARCHAR(255);
  DECLARE vFinance INT DEFAULT IF(IFNULL(bFinanceCheck, 0) <> 0, 1, 0);
  DECLARE vForce INT DEFAULT IF(vFinance = 1, IFNULL(@trade_finchk_bforce, 0), IFNULL(bForceCheck, 0));
  DECLARE vLock INT DEFAULT IF(vFinance = 1 OR IFNULL(NeedCheckLock, '0') = '1', 1, 0);
  SET vName = (SELECT `UserName` FROM `g_sys_userlist` WHERE `Uid` = CurrentUserID LIMIT 1);
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN vFinance = 0 AND IFNULL(t.`TradeStatus`, 0) <> 2 THEN '订单不在待审核状态'
                WHEN vFinance = 1 AND IFNULL(t.`TradeStatus`, 0) <> 4 THEN '订单不在待财审状态'
                WHEN IFNULL(t.`bFreezed`, 0) <> 0 THEN '订单已冻结'
                WHEN vLock = 1 AND IFNULL(t.`CheckoutOperatorID`, 0) <> 0
                     AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                WHEN NOT EXISTS (SELECT 1 FROM `g_trade_goodslist` g WHERE g.`TradeID` = t.`TradeID`) THEN '订单没有货品'
                WHEN EXISTS (SELECT 1 FROM `g_trade_goodslist` g WHERE g.`TradeID` = t.`TradeID`
                             AND (IFNULL(g.`SpecID`, 0) <= 0 OR IFNULL(g.`GoodsID`, 0) <= 0)) THEN '订单包含无效货品'
                WHEN IFNULL(t.`LogisticID`, 0) = 0 THEN '物流公司为空'
                WHEN IFNULL(t.`WarehouseID`, 0) = 0 THEN '发货仓库为空'
                WHEN vForce = 0 AND EXISTS (
                       SELECT 1 FROM `g_trade_goodslist` g
                       LEFT JOIN `g_stock_spec` s ON s.`SpecID` = g.`SpecID` AND s.`WarehouseID` = t.`WarehouseID`
                       WHERE g.`TradeID` = t.`TradeID` AND IFNULL(s.`Stock` - s.`SndCount`, 0) < g.`SellCount`)
                  THEN '库存不足'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = CurrentUserID, @standin_each_name = IFNULL(vName, ''),
      @standin_each_text = CASE WHEN vFinance = 1 AND vForce = 0 THEN '财务审核订单'
                                WHEN vFinance = 1 THEN '强制财务审核订单'
                                WHEN vForce = 0 THEN '审核订单' ELSE '强制审核订单' END;
  CALL SP_STANDIN_EACH_TRADE(CONCAT(
    'UPDATE `g_trade_tradelist` SET `TradeStatus` = 5, `ChkTime` = NOW(), `ChkOperatorID` = @standin_each_user, ',
    '`ChkOperatorName` = @standin_each_name WHERE `TradeID` = @standin_each_id;;', FN_STANDIN_EACH_LOG_STEP()),
    '审核失败，请重试');
  SELECT `TradeID` AS `BillID`, `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

DROP PROCEDURE IF EXISTS `SP_STANDIN_HIS_MOVE`$$
CREATE PROCEDURE `SP_STANDIN_HIS_MOVE`(IN pLive VARCHAR(64), IN pHis VARCHAR(64), IN pCond TEXT, OUT pMoved INT)
BEGIN
  DECLARE vCols TEXT;
  SELECT GROUP_CONCAT(CONCAT('`', h.`COLUMN_NAME`, '`') ORDER BY h.`ORDINAL_POSITION`) INTO vCols
    FROM information_schema.`COLUMNS` h JOIN information_schema.`COLUMNS` l
      ON l.`TABLE_SCHEMA` = h.`TABLE_SCHEMA` AND l.`TABLE_NAME` = pLive AND l.`COLUMN_NAME` = h.`COLUMN_NAME`
   WHERE h.`TABLE_SCHEMA` = DATABASE() AND h.`TABLE_NAME` = pHis;
  SET @standin_his_sql = CONCAT('INSERT INTO `', pHis, '` (', vCols, ') SELECT ', vCols, ' FROM `', pLive, '` WHERE ', pCond);
  PREPARE standin_his_stmt FROM @standin_his_sql;
  EXECUTE standin_his_stmt;
  SET pMoved = ROW_COUNT();
  DEALLOCATE PREPARE standin_his_stmt;
  SET @standin_his_sql = CONCAT('DELETE FROM `', pLive, '` WHERE ', pCond);
  PREPARE standin_his_stmt FROM @standin_his_sql;
  EXECUTE standin_his_stmt;
  DEALLOCATE PREPARE standin_his_stmt;
END$$

DROP PROCEDURE IF EXISTS `SP_HISTORY_DATA`$$
CREATE PROCEDURE `SP_HISTORY_DATA`(OUT `his_trade_P_ResultCode` INT, OUT `his_trade_P_Summary` VARCHAR(1024), IN `Type` INT, IN `Month` INT, IN `p5` TEXT)
proc: BEGIN
  DECLARE vUser INT DEFAULT FN_CUR_USER_ID();
  DECLARE vGroup INT DEFAULT NULL;
  DECLARE vCut DATETIME;
  DECLARE nTrades, nGoods, nLogs, nApi, nApiGoods, nOut, nOutDetail INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    GET DIAGNOSTICS CONDITION 1 @standin_his_error = MESSAGE_TEXT;
    ROLLBACK;
    DROP TEMPORARY TABLE IF EXISTS `tmp_standin_his_trade`;
    SET `his_trade_P_ResultCode` = 3;
    SET `his_trade_P_Summary` = LEFT(CONCAT('归档失败,本次归档已全部撤销:', IFNULL(@standin_his_error, '')), 1024);
  END;
  -- A mass move is for administrators only, whatever the client checked.
  SELECT `GroupID` INTO vGroup FROM `g_sys_userlist` WHERE `Uid` = vUser AND IFNULL(`bBlockUp`, 0) = 0;
  IF vGroup IS NULL OR vGroup <> 0 THEN
    SET `his_trade_P_ResultCode` = 1;
    SET `his_trade_P_Summary` = '只有管理员可以执行归档,本次未归档任何订单';
    LEAVE proc;
  END IF;
  IF IFNULL(`Type`, -1) <> 0 THEN
    SET `his_trade_P_ResultCode` = 2;
    SET `his_trade_P_Summary` = '不支持的归档数据类型';
    LEAVE proc;
  END IF;
  SET vCut = DATE_SUB(NOW(), INTERVAL `Month` MONTH);
  SET SESSION group_concat_max_len = 1048576;
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_his_trade`;
  CREATE TEMPORARY TABLE `tmp_standin_his_trade` (`TradeID` INT NOT NULL PRIMARY KEY);
  INSERT INTO `tmp_standin_his_trade` SELECT `TradeID` FROM `g_trade_tradelist`
    WHERE `SndTime` < vCut AND `TradeStatus` IN (0, 11);
  START TRANSACTION;
  CALL SP_STANDIN_HIS_MOVE('g_trade_goodslist', 'g_trade_his_goodslist',
    '`TradeID` IN (SELECT `TradeID` FROM `tmp_standin_his_trade`)', nGoods);
  CALL SP_STANDIN_HIS_MOVE('g_trade_log', 'g_trade_his_log',
    '`TradeID` IN (SELECT `TradeID` FROM `tmp_standin_his_trade`)', nLogs);
  CALL SP_STANDIN_HIS_MOVE('g_api_tradegoods', 'g_api_his_tradegoods',
    '`BillID` IN (SELECT a.`BillID` FROM `g_api_tradelist` a WHERE a.`TradeID` IN (SELECT `TradeID` FROM `tmp_standin_his_trade`))', nApiGoods);
  CALL SP_STANDIN_HIS_MOVE('g_api_tradelist', 'g_api_his_tradelist',
    '`TradeID` IN (SELECT `TradeID` FROM `tmp_standin_his_trade`)', nApi);
  CALL SP_STANDIN_HIS_MOVE('g_stock_stockoutdetail', 'g_stock_his_stockoutdetail',
    '`StockoutID` IN (SELECT o.`StockoutID` FROM `g_stock_stockout` o WHERE o.`OperationType` = 1 AND o.`BillID` IN (SELECT `TradeID` FROM `tmp_standin_his_trade`))', nOutDetail);
  CALL SP_STANDIN_HIS_MOVE('g_stock_stockout', 'g_stock_his_stockout',
    '`OperationType` = 1 AND `BillID` IN (SELECT `TradeID` FROM `tmp_standin_his_trade`)', nOut);
  CALL SP_STANDIN_HIS_MOVE('g_trade_tradelist', 'g_trade_his_tradelist',
    '`TradeID` IN (SELECT `TradeID` FROM `tmp_standin_his_trade`)', nTrades);
  SET `his_trade_P_Summary` = CONCAT('归档完成:订单', nTrades, '个,货品明细', nGoods, '条,订单日志', nLogs,
    '条,原始单', nApi, '个,销售出库单', nOut, '个');
  INSERT INTO `g_note_list` (`NoteType`, `TargetID`, `CreateTime`, `RegOperator`, `NoteInfo`)
    VALUES (10, `Type`, NOW(), vUser, `his_trade_P_Summary`);
  UPDATE `g_note_list` SET `NoteID` = `RecID` WHERE `RecID` = LAST_INSERT_ID();
  COMMIT;
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_his_trade`;
  SET `his_trade_P_ResultCode` = 0;
END$$

-- Helper: adds to tmp_standin_refused the listed orders that are missing or held by
-- another user and not refused yet (after SP_STANDIN_SPLIT_TRADE_IDS).
DROP PROCEDURE IF EXISTS `SP_STANDIN_REFUSE_LOCKED`$$
CREATE PROCEDURE `SP_STANDIN_REFUSE_LOCKED`(IN `CurrentUserID` INT)
BEGIN
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`CheckoutOperatorID`, 0) <> 0 AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
END$$

-- Stand-in: sets one field of the listed orders: kind 1 flag, 2 warehouse, 3 salesman
-- (id and name), 4 logistics company, 5 the FBP warehouse of outsourced orders (status
-- 10 only), 6 payment-arrival state (0-2, in g_trade_extend, for orders in any state),
-- 8 picker (id and name); 0 clears the field except for the warehouse. Refuses missing orders, orders held by another user, and every order
-- when the entry is unknown or blocked (or the kind unknown). One log line per changed
-- order; PassCount is their number.
DROP PROCEDURE IF EXISTS `SP_TRADES_MODIFY_BATCH`$$
CREATE PROCEDURE `SP_TRADES_MODIFY_BATCH`(OUT `PassCount` INT, IN `TEMP_VALUE` TEXT, IN `TradeIDStr` TEXT, IN `ModifyBatchID` INT, IN `OperatorID` INT)
BEGIN
  DECLARE vKind INT DEFAULT CAST(TEMP_VALUE AS SIGNED);
  DECLARE vName VARCHAR(255) DEFAULT NULL;
  DECLARE vWhat VARCHAR(32) DEFAULT '';
  SET PassCount = 0;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDStr);
  CALL SP_STANDIN_REFUSE_LOCKED(OperatorID);
  IF vKind = 5 THEN
    -- Outsourced orders stay with their outer system (status 10) while they move.
    INSERT INTO tmp_standin_refused
      SELECT i.`Pos`, i.`TradeID`, t.`TradeNO`,
             IF(IFNULL(t.`bFreezed`, 0) <> 0, '订单已冻结', '订单状态不允许修改')
      FROM tmp_standin_trade_ids i JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
      WHERE (IFNULL(t.`bFreezed`, 0) <> 0 OR IFNULL(t.`TradeStatus`, 0) <> 10)
        AND NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`);
  ELSEIF vKind <> 6 THEN
    CALL SP_STANDIN_REFUSE_NOT_EDITABLE();
  END IF;
  IF vKind = 1 THEN
    SET vWhat = '标记';
    SET vName = IF(ModifyBatchID = 0, '无',
                   (SELECT `FlagName` FROM `g_cfg_recordflag` WHERE `FlagID` = ModifyBatchID LIMIT 1));
  ELSEIF vKind = 2 THEN
    SET vWhat = '仓库';
    SET vName = (SELECT `WarehouseName` FROM `g_cfg_warehouselist`
                 WHERE `WarehouseID` = ModifyBatchID AND IFNULL(`bBlockUp`, 0) = 0 LIMIT 1);
  ELSEIF vKind = 5 THEN
    SET vWhat = '仓库';
    SET vName = (SELECT `WarehouseName` FROM `g_cfg_warehouselist`
                 WHERE `WarehouseID` = ModifyBatchID AND IFNULL(`bBlockUp`, 0) = 0 AND `WarehouseType` = 4 LIMIT 1);
  ELSEIF vKind = 3 OR vKind = 8 THEN
    SET vWhat = IF(vKind = 3, '业务员', '拣货员');
    SET vName = IF(ModifyBatchID = 0, '',
                   (SELECT `UserName` FROM `g_sys_userlist` WHERE `Uid` = ModifyBatchID AND IFNULL(`bBlockUp`, 0) = 0
                    LIMIT 1));
  ELSEIF vKind = 6 THEN
    SET vWhat = '到账状态';
    SET vName = ELT(ModifyBatchID + 1, '未到账', '部分到账', '全部到账');
  ELSEIF vKind = 4 THEN
    SET vWhat = '物流公司';
    SET vName = IF(ModifyBatchID = 0, '无',
                   (SELECT `LogisticName` FROM `g_cfg_logisticlist`
                    WHERE `LogisticID` = ModifyBatchID AND IFNULL(`bBlockUp`, 0) = 0 LIMIT 1));
  END IF;
  IF vName IS NULL THEN
    INSERT INTO tmp_standin_refused
      SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
             IF(vWhat = '', '不支持的修改类型', CONCAT(vWhat, '不存在或已停用'))
      FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
      WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = i.`TradeID`);
  ELSE
    SET @standin_each_user = OperatorID, @standin_each_kind = vKind, @standin_each_value = ModifyBatchID,
        @standin_each_name = vName, @standin_each_text = CONCAT('批量修改', vWhat, '为[', vName, ']');
    CALL SP_STANDIN_EACH_TRADE(CONCAT(
      'UPDATE `g_trade_tradelist` SET `TradeFlagID` = IF(@standin_each_kind = 1, @standin_each_value, `TradeFlagID`), ',
      '`WarehouseID` = IF(@standin_each_kind IN (2, 5), @standin_each_value, `WarehouseID`), ',
      '`SalesManID` = IF(@standin_each_kind = 3, @standin_each_value, `SalesManID`), ',
      '`SalesManName` = IF(@standin_each_kind = 3, @standin_each_name, `SalesManName`), ',
      '`LogisticID` = IF(@standin_each_kind = 4, @standin_each_value, `LogisticID`), ',
      '`PickerID` = IF(@standin_each_kind = 8, @standin_each_value, `PickerID`), ',
      '`PickerName` = IF(@standin_each_kind = 8, @standin_each_name, `PickerName`) WHERE `TradeID` = @standin_each_id;;',
      IF(vKind = 6, CONCAT('INSERT INTO `g_trade_extend` (`TradeID`, `ConfirmStatus`) VALUES (@standin_each_id, ',
                           '@standin_each_value) ON DUPLICATE KEY UPDATE `ConfirmStatus` = @standin_each_value;;'), ''),
      FN_STANDIN_EACH_LOG_STEP()), '修改失败，请重试');
    SET PassCount = (SELECT COUNT(*) FROM tmp_standin_each);
  END IF;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: cancels (status 0) the listed orders in status 1 or 2 with the reason in
-- their log; refuses missing orders, other statuses and, when NeedCheckLock is 1,
-- orders held by another user. Answers (BillID, TradeNO, ErrorMsg).
DROP PROCEDURE IF EXISTS `SP_CANCEL_TRADES`$$
CREATE PROCEDURE `SP_CANCEL_TRADES`(IN `CurrentUserID` INT, IN `NeedCheckLock` VARCHAR(1024), IN `Reason` VARCHAR(1024), IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) NOT IN (1, 2) THEN '订单状态不允许取消'
                WHEN IFNULL(NeedCheckLock, '0') = '1' AND IFNULL(t.`CheckoutOperatorID`, 0) <> 0
                     AND t.`CheckoutOperatorID` <> CurrentUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = CurrentUserID, @standin_each_text = CONCAT('取消订单,原因:', IFNULL(Reason, ''));
  CALL SP_STANDIN_EACH_TRADE(CONCAT(
    'UPDATE `g_trade_tradelist` SET `TradeStatus` = 0, `CheckoutOperatorID` = 0, `CheckoutOperatorName` = '''' ',
    'WHERE `TradeID` = @standin_each_id;;', FN_STANDIN_EACH_LOG_STEP()), '取消失败，请重试');
  SELECT `TradeID` AS `BillID`, `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: moves the listed orders awaiting review back to the pre-orders (1) with
-- a log line; refuses missing orders, other statuses, frozen orders and orders held
-- by another user. The OUT count is the number moved.
DROP PROCEDURE IF EXISTS `SP_CHK_TO_PRETRADES`$$
CREATE PROCEDURE `SP_CHK_TO_PRETRADES`(OUT `S_CHK_PRE_TradeCount` INT, IN `nUserID` INT, IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 2 THEN '订单不在待审核状态'
                WHEN IFNULL(t.`bFreezed`, 0) <> 0 THEN '订单已冻结'
                WHEN IFNULL(t.`CheckoutOperatorID`, 0) <> 0 AND t.`CheckoutOperatorID` <> nUserID
                  THEN CONCAT('订单已被', IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户'), '签出')
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  SET @standin_each_user = nUserID, @standin_each_text = '转预订单';
  CALL SP_STANDIN_EACH_TRADE(CONCAT('UPDATE `g_trade_tradelist` SET `TradeStatus` = 1 WHERE `TradeID` = @standin_each_id;;',
                                    FN_STANDIN_EACH_LOG_STEP()), '转预订单失败，请重试');
  SET S_CHK_PRE_TradeCount = (SELECT COUNT(*) FROM tmp_standin_each);
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: sets the three print flags of the listed orders with a log line; refuses
-- missing orders and orders held by another user. Answers (TradeNO, ErrorMsg, BillID).
DROP PROCEDURE IF EXISTS `SP_SET_PRINT_STATUS`$$
CREATE PROCEDURE `SP_SET_PRINT_STATUS`(IN `CurrentUserID` INT, IN `bPrintExpress` INT, IN `bPrintSndBill` INT, IN `bPrintInvoice` INT, IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  CALL SP_STANDIN_REFUSE_LOCKED(CurrentUserID);
  SET @standin_each_user = CurrentUserID,
      @standin_each_text = CONCAT('设置打印状态:物流单', IF(bPrintExpress <> 0, '已打印', '未打印'), ',发货单',
                                  IF(bPrintSndBill <> 0, '已打印', '未打印'), ',发票',
                                  IF(bPrintInvoice <> 0, '已打印', '未打印')),
      @standin_each_flags = CONCAT(IF(bPrintExpress <> 0, 1, 0), IF(bPrintSndBill <> 0, 1, 0), IF(bPrintInvoice <> 0, 1, 0));
  CALL SP_STANDIN_EACH_TRADE(CONCAT(
    'UPDATE `g_trade_tradelist` SET `bPrintExpress` = SUBSTRING(@standin_each_flags, 1, 1), ',
    '`bPrintSndBill` = SUBSTRING(@standin_each_flags, 2, 1), `bPrintInvoice` = SUBSTRING(@standin_each_flags, 3, 1) ',
    'WHERE `TradeID` = @standin_each_id;;', FN_STANDIN_EACH_LOG_STEP()), '设置打印状态失败，请重试');
  SELECT `TradeNO`, `ErrorMsg`, `TradeID` AS `BillID` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Every change of an order moves LastModifyTime on, even twice within one second
-- (the column holds whole seconds): the order edit compares it to find changes made
-- since it loaded the order, and the merge, split and batch writers rely on it too.
DROP TRIGGER IF EXISTS `TRG_TRADE_LASTMODIFYTIME`$$
CREATE TRIGGER `TRG_TRADE_LASTMODIFYTIME` BEFORE UPDATE ON `g_trade_tradelist` FOR EACH ROW
BEGIN
  SET NEW.`LastModifyTime` = GREATEST(NOW(), IFNULL(OLD.`LastModifyTime`, NOW()) + INTERVAL 1 SECOND);
END$$

-- Stand-in (listed in server/procedures/README.md): stores an edited order. TradeStr is
-- "user,trade,warehouse,salesman,logistics,charge type,account,shop,invoice,goods
-- total,postage,discount total,amount changed"; SpecIDStr holds records of six values
-- (RecID, SpecID, count, price, remark, discount), RecID 0 for a new line; RecIDStr
-- the lines to delete. It starts no transaction of its own: the caller's holds it.
DROP PROCEDURE IF EXISTS `SP_MODIFY_TRADE`$$
CREATE PROCEDURE `SP_MODIFY_TRADE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `TradeStr` TEXT, IN `SndTo` TEXT, IN `Province` TEXT, IN `City` TEXT, IN `Town` TEXT, IN `Tel` TEXT, IN `Zip` TEXT, IN `Adr` TEXT, IN `Remark` TEXT, IN `AppendRemark` TEXT, IN `InvoiceTitle` TEXT, IN `InvoiceContent` TEXT, IN `SpecIDStr` TEXT, IN `RecIDStr` TEXT, IN `Log` TEXT, IN `DistrictAlias` TEXT)
proc: BEGIN
  DECLARE vUser, vTrade, vStatus, vHolder, vPos, vLine, vSpec, vGoods, vFit INT DEFAULT NULL;
  DECLARE vHolderName VARCHAR(255);
  DECLARE vRest, vRecord TEXT;
  DECLARE vGoodsTotal, vPostage, vFavourable, vCount, vPrice, vDiscount, vTotal, vWeight, vSpread DECIMAL(19,4);
  DECLARE vRemark VARCHAR(255);
  DECLARE vDone INT DEFAULT 0;
  DECLARE cPacks CURSOR FOR SELECT `Pos`, `FitID`, `SellCount`, `SellCount` * `SellPrice` - `DiscountMoney`, `Remark`
    FROM tmp_modify_lines WHERE `FitID` > 0 ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  SET vUser = CAST(SUBSTRING_INDEX(TradeStr, ',', 1) AS SIGNED);
  SET vTrade = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 2), ',', -1) AS SIGNED);
  SELECT t.`TradeStatus`, IFNULL(t.`CheckoutOperatorID`, 0), IFNULL(NULLIF(t.`CheckoutOperatorName`, ''), '其他用户')
    INTO vStatus, vHolder, vHolderName FROM `g_trade_tradelist` t WHERE t.`TradeID` = vTrade;
  SET vDone = 0;
  IF vStatus IS NULL THEN
    SET ResultCode = 1, ErrorMsg = '订单不存在';
    LEAVE proc;
  END IF;
  IF vStatus NOT IN (1, 2) THEN
    SET ResultCode = 2, ErrorMsg = '订单不是预订单或待审核订单，不能修改';
    LEAVE proc;
  END IF;
  IF vHolder <> 0 AND vHolder <> vUser THEN
    SET ResultCode = 3, ErrorMsg = CONCAT('订单已被', vHolderName, '签出，不能修改');
    LEAVE proc;
  END IF;

  DROP TEMPORARY TABLE IF EXISTS tmp_modify_lines;
  CREATE TEMPORARY TABLE tmp_modify_lines (`Pos` INT, `RecID` INT, `SpecID` INT, `GoodsID` INT, `FitID` INT,
    `SellCount` DECIMAL(19,4), `SellPrice` DECIMAL(19,4), `Remark` VARCHAR(255), `DiscountMoney` DECIMAL(19,4));
  SET vRest = IFNULL(SpecIDStr, ''), vPos = 0;
  WHILE vRest <> '' DO
    SET vRecord = SUBSTRING_INDEX(vRest, ',', 6);
    SET vRest = SUBSTRING(vRest, CHAR_LENGTH(vRecord) + 2);
    SET vPos = vPos + 1;
    INSERT INTO tmp_modify_lines (`Pos`, `RecID`, `SpecID`, `SellCount`, `SellPrice`, `Remark`, `DiscountMoney`)
      VALUES (vPos, CAST(SUBSTRING_INDEX(vRecord, ',', 1) AS SIGNED),
              CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(vRecord, ',', 2), ',', -1) AS SIGNED),
              CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(vRecord, ',', 3), ',', -1) AS DECIMAL(19,4)),
              CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(vRecord, ',', 4), ',', -1) AS DECIMAL(19,4)),
              SUBSTRING_INDEX(SUBSTRING_INDEX(vRecord, ',', 5), ',', -1),
              CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(vRecord, ',', 6), ',', -1) AS DECIMAL(19,4)));
  END WHILE;
  UPDATE tmp_modify_lines l JOIN `g_goods_goodsspec` s ON s.`SpecID` = l.`SpecID`
    LEFT JOIN `g_goods_goodslist` g ON g.`GoodsID` = s.`GoodsID`
    SET l.`GoodsID` = s.`GoodsID`, l.`FitID` = IF(IFNULL(g.`bFit`, 0) = 1 AND l.`RecID` = 0, s.`GoodsID`, 0);
  SELECT l.`SpecID` INTO vSpec FROM tmp_modify_lines l WHERE l.`GoodsID` IS NULL ORDER BY l.`Pos` LIMIT 1;
  SET vDone = 0;
  IF vSpec IS NOT NULL THEN
    SET ResultCode = 4, ErrorMsg = CONCAT('货品不存在(SpecID=', vSpec, ')');
    LEAVE proc;
  END IF;

  SET vGoodsTotal = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 10), ',', -1) AS DECIMAL(19,4));
  SET vPostage = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 11), ',', -1) AS DECIMAL(19,4));
  SET vFavourable = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 12), ',', -1) AS DECIMAL(19,4));
  UPDATE `g_trade_tradelist` t SET
    t.`WarehouseID` = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 3), ',', -1) AS SIGNED),
    t.`SalesManID` = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 4), ',', -1) AS SIGNED),
    t.`LogisticID` = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 5), ',', -1) AS SIGNED),
    t.`ChargeType` = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 6), ',', -1) AS SIGNED),
    t.`AccountID` = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 7), ',', -1) AS SIGNED),
    t.`ShopID` = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 8), ',', -1) AS SIGNED),
    t.`bInvoice` = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(TradeStr, ',', 9), ',', -1) AS SIGNED),
    t.`GoodsTotal` = vGoodsTotal, t.`PostageTotal` = vPostage, t.`FavourableTotal` = vFavourable,
    t.`RcvTotal` = vGoodsTotal + vPostage - vFavourable,
    t.`SndTo` = SndTo, t.`Province` = Province, t.`City` = City, t.`Town` = Town, t.`Tel` = Tel, t.`Zip` = Zip,
    t.`Adr` = Adr, t.`Remark` = Remark, t.`AppendRemark` = AppendRemark, t.`InvoiceTitle` = InvoiceTitle,
    t.`InvoiceContent` = InvoiceContent, t.`DistrictAlias` = DistrictAlias
  WHERE t.`TradeID` = vTrade;

  IF IFNULL(SpecIDStr, '') <> '' THEN
    UPDATE `g_trade_goodslist` g JOIN tmp_modify_lines l ON l.`RecID` = g.`RecID` AND l.`RecID` > 0
      JOIN `g_goods_goodsspec` s ON s.`SpecID` = l.`SpecID` LEFT JOIN `g_goods_goodslist` gg ON gg.`GoodsID` = s.`GoodsID`
      SET g.`SpecID` = l.`SpecID`, g.`GoodsID` = s.`GoodsID`, g.`SellCount` = l.`SellCount`,
          g.`SellPrice` = l.`SellPrice`, g.`Remark` = l.`Remark`, g.`DiscountMoney` = l.`DiscountMoney`,
          g.`TradeGoodsNO` = IFNULL(gg.`GoodsNO`, ''), g.`TradeGoodsName` = IFNULL(gg.`GoodsName`, ''),
          g.`TradeSpecCode` = s.`SpecCode`, g.`TradeSpecName` = s.`SpecName`
      WHERE g.`TradeID` = vTrade;
    INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`,
      `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`)
      SELECT vTrade, l.`GoodsID`, l.`SpecID`, IFNULL(gg.`GoodsNO`, ''), IFNULL(gg.`GoodsName`, ''), s.`SpecCode`,
             s.`SpecName`, l.`SellCount`, l.`SellPrice`, l.`DiscountMoney`, l.`Remark`
      FROM tmp_modify_lines l JOIN `g_goods_goodsspec` s ON s.`SpecID` = l.`SpecID`
      LEFT JOIN `g_goods_goodslist` gg ON gg.`GoodsID` = s.`GoodsID`
      WHERE l.`RecID` = 0 AND l.`FitID` = 0 ORDER BY l.`Pos`;
    -- A pack becomes its members; its line total is spread by member price (price x
    -- count per pack) with the rest on the last member, so the order total stays.
    OPEN cPacks;
    packs: LOOP
      FETCH cPacks INTO vPos, vFit, vCount, vTotal, vRemark;
      IF vDone = 1 THEN LEAVE packs; END IF;
      SELECT IFNULL(SUM(d.`Price` * d.`GoodsCount`), 0), MAX(d.`RecID`) INTO vWeight, vLine
        FROM `g_goods_fitdetail` d WHERE d.`FitID` = vFit;
      INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SplitFitID`, `TradeGoodsNO`, `TradeGoodsName`,
        `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `Remark`)
        SELECT vTrade, s.`GoodsID`, d.`SpecID`, vFit, IFNULL(gg.`GoodsNO`, ''), IFNULL(gg.`GoodsName`, ''),
               s.`SpecCode`, s.`SpecName`, vCount * d.`GoodsCount`, d.`Price`,
               vCount * d.`GoodsCount` * d.`Price` -
                 IF(vWeight = 0, 0, ROUND(vTotal * d.`Price` * d.`GoodsCount` / vWeight, 4)),
               vRemark
        FROM `g_goods_fitdetail` d JOIN `g_goods_goodsspec` s ON s.`SpecID` = d.`SpecID`
        LEFT JOIN `g_goods_goodslist` gg ON gg.`GoodsID` = s.`GoodsID`
        WHERE d.`FitID` = vFit ORDER BY d.`RecID`;
      -- The last member takes what the others left of the pack's total.
      SET vGoods = LAST_INSERT_ID();
      SELECT MAX(g.`RecID`) INTO vLine FROM `g_trade_goodslist` g
        WHERE g.`TradeID` = vTrade AND g.`SplitFitID` = vFit AND g.`RecID` >= vGoods;
      SELECT IFNULL(SUM(g.`SellCount` * g.`SellPrice` - g.`DiscountMoney`), 0) INTO vSpread FROM `g_trade_goodslist` g
        WHERE g.`TradeID` = vTrade AND g.`SplitFitID` = vFit AND g.`RecID` >= vGoods AND g.`RecID` < vLine;
      UPDATE `g_trade_goodslist` g SET g.`DiscountMoney` = g.`SellCount` * g.`SellPrice` - (vTotal - vSpread)
        WHERE g.`RecID` = vLine;
    END LOOP;
    CLOSE cPacks;
  END IF;
  IF IFNULL(RecIDStr, '') <> '' THEN
    DELETE FROM `g_trade_goodslist` WHERE `TradeID` = vTrade AND FIND_IN_SET(`RecID`, RecIDStr) > 0;
  END IF;
  UPDATE `g_trade_tradelist` t SET
    t.`SellSkuCount` = (SELECT IFNULL(SUM(g.`SellCount`), 0) FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade),
    t.`GoodsTypeCount` = (SELECT COUNT(DISTINCT g.`SpecID`) FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade)
  WHERE t.`TradeID` = vTrade;
  IF IFNULL(Log, '') <> '' THEN
    INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`)
      VALUES (vTrade, IFNULL(FN_CUR_USER_ID(), vUser), Log, NOW(), 0);
  END IF;
  DROP TEMPORARY TABLE IF EXISTS tmp_modify_lines;
  SET ResultCode = 0, ErrorMsg = '';
END$$

-- Stand-in helper: why an order may not be changed from the review desk by the user
-- (missing, held by another user, not awaiting review); NULL when it may.
DROP FUNCTION IF EXISTS `FN_STANDIN_REVIEW_REFUSAL`$$
CREATE FUNCTION `FN_STANDIN_REVIEW_REFUSAL`(vTrade INT, vUser INT) RETURNS VARCHAR(255) NOT DETERMINISTIC READS SQL DATA
BEGIN
  DECLARE vStatus INT DEFAULT (SELECT `TradeStatus` FROM `g_trade_tradelist` WHERE `TradeID` = vTrade);
  DECLARE vHolder INT DEFAULT (SELECT IFNULL(`CheckoutOperatorID`, 0) FROM `g_trade_tradelist` WHERE `TradeID` = vTrade);
  IF vStatus IS NULL THEN
    RETURN '订单不存在';
  END IF;
  IF vHolder <> 0 AND vHolder <> IFNULL(vUser, 0) THEN
    RETURN CONCAT('订单已被', IFNULL(NULLIF((SELECT `CheckoutOperatorName` FROM `g_trade_tradelist`
                                            WHERE `TradeID` = vTrade), ''), '其他用户'), '签出');
  END IF;
  IF vStatus <> 2 THEN
    RETURN '订单不在待审核状态';
  END IF;
  RETURN NULL;
END$$

DROP PROCEDURE IF EXISTS `SP_STANDIN_REFUSE_ONE`$$
CREATE PROCEDURE `SP_STANDIN_REFUSE_ONE`(IN vPos INT, IN vTrade INT, IN vMsg VARCHAR(255))
BEGIN
  INSERT INTO tmp_standin_refused VALUES
    (vPos, vTrade, IFNULL((SELECT `TradeNO` FROM `g_trade_tradelist` WHERE `TradeID` = vTrade), ''), vMsg);
END$$

-- Stand-in helper: pieces, kinds and goods total of an order from its lines.
DROP PROCEDURE IF EXISTS `SP_STANDIN_RECOUNT_TRADE`$$
CREATE PROCEDURE `SP_STANDIN_RECOUNT_TRADE`(IN vTrade INT)
BEGIN
  UPDATE `g_trade_tradelist` t SET
    t.`SellSkuCount` = (SELECT IFNULL(SUM(g.`SellCount`), 0) FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade),
    t.`GoodsTypeCount` = (SELECT COUNT(DISTINCT g.`SpecID`) FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade),
    t.`GoodsTotal` = (SELECT IFNULL(SUM(g.`SellCount` * g.`SellPrice` - g.`DiscountMoney`), 0)
                      FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade)
  WHERE t.`TradeID` = vTrade;
END$$

DROP PROCEDURE IF EXISTS `SP_STANDIN_LOG`$$
CREATE PROCEDURE `SP_STANDIN_LOG`(IN vTrade INT, IN vUser INT, IN vText VARCHAR(255))
BEGIN
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`)
    VALUES (vTrade, IFNULL(vUser, 0), vText, NOW(), 0);
END$$

-- Stand-in: the district alias of each order from its logistics company's aliases.
DROP PROCEDURE IF EXISTS `SP_REFRESH_DISTRICTALIAS`$$
CREATE PROCEDURE `SP_REFRESH_DISTRICTALIAS`(IN `TradeIDs` TEXT, IN `OperatorID` INT)
BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade INT;
  DECLARE vMsg, vAlias VARCHAR(255);
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vMsg = FN_STANDIN_REVIEW_REFUSAL(vTrade, OperatorID);
    SET vAlias = (SELECT a.`DistrictAlias` FROM `g_cfg_districtalias` a JOIN `g_trade_tradelist` t
                  ON t.`LogisticID` = a.`LogisticID` AND t.`Province` = a.`Province` AND t.`City` = a.`City`
                  AND t.`Town` = a.`District` WHERE t.`TradeID` = vTrade LIMIT 1);
    IF vMsg IS NULL AND vAlias IS NULL THEN SET vMsg = '物流公司没有该区县的别名'; END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      item: BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          CALL SP_STANDIN_ITEM_UNDO(vOwn);
          CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, '刷新区县别名失败，请重试');
        END;
        CALL SP_STANDIN_ITEM_BEGIN(vOwn);
        UPDATE `g_trade_tradelist` SET `DistrictAlias` = vAlias WHERE `TradeID` = vTrade;
        CALL SP_STANDIN_LOG(vTrade, OperatorID, CONCAT('刷新区县别名为[', vAlias, ']'));
        CALL SP_STANDIN_ITEM_DONE(vOwn);
      END item;
    END IF;
  END LOOP;
  CLOSE cIds;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: receiver and address from the first "改地址{省 市 区 地址 收件人 手机号}" of
-- the service remark (blanks or full-width blanks between the six parts).
DROP PROCEDURE IF EXISTS `SP_REFRESH_ADDRESS`$$
CREATE PROCEDURE `SP_REFRESH_ADDRESS`(IN `TradeIDs` TEXT, IN `OperatorID` INT)
BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade, vAt INT;
  DECLARE vMsg VARCHAR(255);
  DECLARE vBody TEXT;
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vMsg = FN_STANDIN_REVIEW_REFUSAL(vTrade, OperatorID);
    SET vBody = IFNULL((SELECT `Remark` FROM `g_trade_tradelist` WHERE `TradeID` = vTrade), '');
    SET vAt = LOCATE('改地址{', vBody);
    IF vMsg IS NULL AND vAt = 0 THEN SET vMsg = '客服备注中没有改地址信息'; END IF;
    IF vMsg IS NULL THEN
      SET vBody = SUBSTRING(vBody, vAt + 4);
      IF LOCATE('}', vBody) = 0 THEN
        SET vMsg = '改地址格式不正确';
      ELSE
        SET vBody = TRIM(REPLACE(LEFT(vBody, LOCATE('}', vBody) - 1), '　', ' '));
        WHILE LOCATE('  ', vBody) > 0 DO SET vBody = REPLACE(vBody, '  ', ' '); END WHILE;
        IF CHAR_LENGTH(vBody) - CHAR_LENGTH(REPLACE(vBody, ' ', '')) <> 5 THEN SET vMsg = '改地址格式不正确'; END IF;
      END IF;
    END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      item: BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          CALL SP_STANDIN_ITEM_UNDO(vOwn);
          CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, '刷新收件人信息失败，请重试');
        END;
        CALL SP_STANDIN_ITEM_BEGIN(vOwn);
        UPDATE `g_trade_tradelist` SET
          `Province` = SUBSTRING_INDEX(vBody, ' ', 1),
          `City` = SUBSTRING_INDEX(SUBSTRING_INDEX(vBody, ' ', 2), ' ', -1),
          `Town` = SUBSTRING_INDEX(SUBSTRING_INDEX(vBody, ' ', 3), ' ', -1),
          `Adr` = SUBSTRING_INDEX(SUBSTRING_INDEX(vBody, ' ', 4), ' ', -1),
          `SndTo` = SUBSTRING_INDEX(SUBSTRING_INDEX(vBody, ' ', 5), ' ', -1),
          `Tel` = SUBSTRING_INDEX(vBody, ' ', -1)
        WHERE `TradeID` = vTrade;
        CALL SP_STANDIN_LOG(vTrade, OperatorID, '从客服备注刷新收件人信息');
        CALL SP_STANDIN_ITEM_DONE(vOwn);
      END item;
    END IF;
  END LOOP;
  CLOSE cIds;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: appends the text to each order's print remark (a blank between); an order
-- whose remark would exceed the column's 255 characters is refused.
DROP PROCEDURE IF EXISTS `SP_TRADE_ADD_APPEND_REMARK_BATCH`$$
CREATE PROCEDURE `SP_TRADE_ADD_APPEND_REMARK_BATCH`(IN `TradeIDs` TEXT, IN `OperatorID` INT, IN `NewAppendRemark` VARCHAR(1024))
BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade INT;
  DECLARE vMsg VARCHAR(255);
  DECLARE vNew TEXT;
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vMsg = FN_STANDIN_REVIEW_REFUSAL(vTrade, OperatorID);
    SET vNew = (SELECT IF(IFNULL(`AppendRemark`, '') = '', NewAppendRemark, CONCAT(`AppendRemark`, ' ', NewAppendRemark))
                FROM `g_trade_tradelist` WHERE `TradeID` = vTrade);
    IF vMsg IS NULL AND CHAR_LENGTH(vNew) > 255 THEN SET vMsg = '追加后打印备注超过255个字'; END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      item: BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          CALL SP_STANDIN_ITEM_UNDO(vOwn);
          CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, '追加打印备注失败，请重试');
        END;
        CALL SP_STANDIN_ITEM_BEGIN(vOwn);
        UPDATE `g_trade_tradelist` SET `AppendRemark` = vNew WHERE `TradeID` = vTrade;
        CALL SP_STANDIN_LOG(vTrade, OperatorID, LEFT(CONCAT('追加打印备注:', NewAppendRemark), 255));
        CALL SP_STANDIN_ITEM_DONE(vOwn);
      END item;
    END IF;
  END LOOP;
  CLOSE cIds;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Stand-in: cancels each order (status 0, lock released) and hands its platform
-- orders back for delivery (their TradeID 0); the session's user is the operator.
DROP PROCEDURE IF EXISTS `SP_REDELIVER_TRADES`$$
CREATE PROCEDURE `SP_REDELIVER_TRADES`(IN `TradeIDs` TEXT)
BEGIN
  DECLARE vOwn INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vDone INT DEFAULT 0;
  DECLARE vPos, vTrade INT;
  DECLARE vMsg VARCHAR(255);
  DECLARE vUser INT DEFAULT FN_CUR_USER_ID();
  DECLARE cIds CURSOR FOR SELECT `Pos`, `TradeID` FROM tmp_standin_trade_ids ORDER BY `Pos`;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  OPEN cIds;
  ids: LOOP
    FETCH cIds INTO vPos, vTrade;
    IF vDone THEN LEAVE ids; END IF;
    SET vMsg = FN_STANDIN_REVIEW_REFUSAL(vTrade, vUser);
    IF vMsg IS NULL AND NOT EXISTS (SELECT 1 FROM `g_api_tradelist` WHERE `TradeID` = vTrade) THEN
      SET vMsg = '订单没有原始订单，不能重新递交';
    END IF;
    IF vMsg IS NOT NULL THEN
      CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, vMsg);
    ELSE
      item: BEGIN
        DECLARE EXIT HANDLER FOR SQLEXCEPTION
        BEGIN
          CALL SP_STANDIN_ITEM_UNDO(vOwn);
          CALL SP_STANDIN_REFUSE_ONE(vPos, vTrade, '重新递交失败，请重试');
        END;
        CALL SP_STANDIN_ITEM_BEGIN(vOwn);
        UPDATE `g_trade_tradelist` SET `TradeStatus` = 0, `CheckoutOperatorID` = 0, `CheckoutOperatorName` = ''
          WHERE `TradeID` = vTrade;
        UPDATE `g_api_tradelist` SET `TradeID` = 0 WHERE `TradeID` = vTrade;
        CALL SP_STANDIN_LOG(vTrade, vUser, '取消订单并重新递交');
        CALL SP_STANDIN_ITEM_DONE(vOwn);
      END item;
    END IF;
  END LOOP;
  CLOSE cIds;
  SELECT `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

DROP PROCEDURE IF EXISTS `SP_REFRESH_LOGISTICS`$$
CREATE PROCEDURE `SP_REFRESH_LOGISTICS`(IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_refresh_logistics;
  CREATE TEMPORARY TABLE tmp_refresh_logistics AS
    SELECT t.`TradeID`,
           (SELECT m.`LogisticID` FROM `g_cfg_logisticmatch` m
             WHERE (IFNULL(m.`ShopID`, 0) = 0 OR m.`ShopID` = t.`ShopID`)
               AND (IFNULL(m.`Province`, '') = '' OR m.`Province` = t.`Province`)
             ORDER BY m.`Priority`, m.`RecID` LIMIT 1) AS `LogisticID`
    FROM `g_trade_tradelist` t WHERE t.`TradeStatus` = 2 AND IFNULL(t.`bFreezed`, 0) = 0;
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`)
    SELECT t.`TradeID`, OperatorID, '根据物流匹配规则刷新物流', NOW(), 0
    FROM `g_trade_tradelist` t JOIN tmp_refresh_logistics x ON x.`TradeID` = t.`TradeID`
    WHERE x.`LogisticID` IS NOT NULL AND x.`LogisticID` <> t.`LogisticID`;
  UPDATE `g_trade_tradelist` t JOIN tmp_refresh_logistics x ON x.`TradeID` = t.`TradeID`
    SET t.`LogisticID` = x.`LogisticID`
    WHERE x.`LogisticID` IS NOT NULL AND x.`LogisticID` <> t.`LogisticID`;
  DROP TEMPORARY TABLE tmp_refresh_logistics;
END$$

-- Matches again the lines without a SKU of the orders in status 1, 2 or 10 through the
-- platform item's SKU match; a log line per order changed.
DROP PROCEDURE IF EXISTS `SP_REFRESH_INVALID_GOODS`$$
CREATE PROCEDURE `SP_REFRESH_INVALID_GOODS`(IN `OperatorID` INT)
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_refresh_invalid_goods;
  CREATE TEMPORARY TABLE tmp_refresh_invalid_goods AS
    SELECT tg.`RecID`, tg.`TradeID`, MIN(m.`SpecID`) AS SpecID
    FROM `g_trade_goodslist` tg
    JOIN `g_trade_tradelist` tt ON tt.`TradeID` = tg.`TradeID`
    JOIN `g_api_specmatch` m ON m.`NumIID` = tg.`NumIID` AND m.`SkuID` = tg.`SkuID` AND m.`SpecID` > 0
    JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = m.`SpecID`
    WHERE tg.`SpecID` <= 0 AND tt.`TradeStatus` IN (1, 2, 10)
    GROUP BY tg.`RecID`, tg.`TradeID`;
  UPDATE `g_trade_goodslist` tg
    JOIN tmp_refresh_invalid_goods x ON x.`RecID` = tg.`RecID`
    JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = x.`SpecID`
    JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    SET tg.`SpecID` = gs.`SpecID`, tg.`GoodsID` = gs.`GoodsID`, tg.`TradeGoodsNO` = g.`GoodsNO`,
        tg.`TradeGoodsName` = g.`GoodsName`, tg.`TradeSpecCode` = gs.`SpecCode`, tg.`TradeSpecName` = gs.`SpecName`;
  INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`)
    SELECT DISTINCT x.`TradeID`, OperatorID, 0, '刷新无效货品，匹配到货品', NOW() FROM tmp_refresh_invalid_goods x;
  DROP TEMPORARY TABLE tmp_refresh_invalid_goods;
END$$

DELIMITER ;
