-- Procedures, functions and triggers of the distribution area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Stand-in: settles the orders left in the session's work table for distributor p1
-- (p2/p3 the period, p4 the amount settled, p5-p7 postage, goods and order totals, p8
-- the note, p9 1 to take the money from the distributor's balance, else a receipt of
-- account p10). On locked rows: 3 when an order of the table was settled meanwhile, 4
-- when the stored balance is below the amount. Records the settlement with one line per
-- work row, sets the orders' bBalance, and takes the money: from Balance and
-- ValidBalance with a ledger row (OperationType 18, TargetID the settlement), or as an
-- unapproved receipt (item 分销商结算, OperationType 18) when the amount is not 0.
-- 1 unknown or blocked distributor, 2 nothing to settle, 5 no usable account,
-- 6 the amount is no number. One transaction.
DROP PROCEDURE IF EXISTS `SP_DISTRIBUT_BALANCE`$$
CREATE PROCEDURE `SP_DISTRIBUT_BALANCE`(OUT `resultcode` INT, OUT `resultmsg` VARCHAR(1024), IN `p1` VARCHAR(1024), IN `p2` VARCHAR(1024), IN `p3` VARCHAR(1024), IN `p4` VARCHAR(1024), IN `p5` VARCHAR(1024), IN `p6` VARCHAR(1024), IN `p7` VARCHAR(1024), IN `p8` VARCHAR(1024), IN `p9` VARCHAR(1024), IN `p10` VARCHAR(1024))
proc: BEGIN
  DECLARE vOwn TINYINT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vBalance DECIMAL(19,4) DEFAULT NULL;
  DECLARE vPay DECIMAL(19,4) DEFAULT 0;
  DECLARE vOrder, vInOut, vItem, vLines, vSettled INT DEFAULT 0;
  DECLARE vRc INT DEFAULT 0;
  DECLARE vMsg VARCHAR(1024) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF vOwn THEN ROLLBACK; END IF;
    RESIGNAL;
  END;
  CALL `SP_STANDIN_DISTRI_WORK_TABLES`();
  IF NOT FN_STANDIN_IS_NUMBER(p4) THEN
    SET `resultcode` = 6; SET `resultmsg` = '无效的实际结算金额!';
    LEAVE proc;
  END IF;
  SET vPay = FN_STANDIN_NUMBER(p4);
  IF vOwn THEN START TRANSACTION; END IF;
  SELECT `Balance` INTO vBalance FROM `g_cfg_distributorlist`
    WHERE `DistributorID` = p1 AND `bBlockUp` = 0 FOR UPDATE;
  SELECT COUNT(*) INTO vLines FROM `tmp_distribute_balance_info` WHERE `DistributorID` = p1;
  IF vBalance IS NULL THEN
    SET vRc = 1; SET vMsg = '分销商不存在或已停用';
  ELSEIF vLines = 0 THEN
    SET vRc = 2; SET vMsg = '要结算的分销订单货品列表为空!';
  END IF;
  IF vRc = 0 THEN
    -- Lock the orders first so that a second settlement of one of them waits here.
    SELECT COUNT(*) INTO vSettled FROM (SELECT t.`TradeID` FROM `g_trade_tradelist` t
      WHERE t.`TradeID` IN (SELECT `TradeID` FROM `tmp_distribute_balance_info`) FOR UPDATE) locked;
    SELECT COUNT(*) INTO vSettled FROM `g_trade_extend` e
      WHERE e.`TradeID` IN (SELECT `TradeID` FROM `tmp_distribute_balance_info`) AND e.`bBalance` = 1 FOR UPDATE;
    IF vSettled > 0 THEN
      SET vRc = 3; SET vMsg = '所选订单已被结算,请重新筛选!';
    ELSEIF p9 = '1' AND vBalance < vPay THEN
      SET vRc = 4; SET vMsg = '余额不足，请充值后重试！';
    ELSEIF p9 <> '1' AND NOT EXISTS (SELECT 1 FROM `g_cfg_inoutaccountlist` WHERE `AccountID` = p10 AND `bBlockUp` = 0) THEN
      SET vRc = 5; SET vMsg = '请选择收款账户';
    END IF;
  END IF;
  IF vRc <> 0 THEN
    IF vOwn THEN ROLLBACK; END IF;
    SET `resultcode` = vRc; SET `resultmsg` = vMsg;
    LEAVE proc;
  END IF;
  INSERT INTO `g_distri_balance_order` (`OrderNO`, `CreateTime`, `OperatorID`, `InOutID`, `PostTotal`, `GoodsTotal`,
    `TradeTotal`, `MoneyPay`, `bBalance`, `Summary`, `DistributorID`, `CurStatus`)
    VALUES (IFNULL(FN_GENERATE_SYS_NO('g_distri_balance_order', 'OrderNO'), CONCAT('FXJS', DATE_FORMAT(NOW(), '%Y%m%d%H%i%s'))),
    NOW(), IFNULL(@cur_user_id, 0), 0, IF(FN_STANDIN_IS_NUMBER(p5), FN_STANDIN_NUMBER(p5), 0),
    IF(FN_STANDIN_IS_NUMBER(p6), FN_STANDIN_NUMBER(p6), 0), IF(FN_STANDIN_IS_NUMBER(p7), FN_STANDIN_NUMBER(p7), 0),
    vPay, IF(p9 = '1', 1, 0), IFNULL(p8, ''), p1, 1);
  SET vOrder = LAST_INSERT_ID();
  INSERT INTO `g_distri_balance_orderdetail` (`OrderID`, `RankID`, `SpecID`, `TradeID`, `SellCount`, `RankPrice`,
    `SpecTotal`, `GoodsTotal`, `PostCost`, `SpecTradeTotal`)
    SELECT vOrder, `RankID`, `SpecID`, `TradeID`, `SellCount`, `RankPrice`, `SpecTotal`, `GoodsTotal`, `PostCost`,
      `SpecTradeTotal` FROM `tmp_distribute_balance_info` WHERE `DistributorID` = p1 ORDER BY `RecID`;
  INSERT INTO `g_trade_extend` (`TradeID`, `bBalance`)
    SELECT DISTINCT `TradeID`, 1 FROM `tmp_distribute_balance_info` WHERE `DistributorID` = p1
    ON DUPLICATE KEY UPDATE `bBalance` = 1;
  IF p9 = '1' THEN
    UPDATE `g_cfg_distributorlist` SET `Balance` = `Balance` - vPay, `ValidBalance` = `ValidBalance` - vPay
      WHERE `DistributorID` = p1;
    INSERT INTO `g_distri_validbalance_chglog` (`DistributorID`, `OperatorID`, `TargetID`, `Balance`, `ValidBalance`,
      `UnPayTradeFee`, `Eachfee`, `IOType`, `OperationType`, `Remark`, `CreateTime`)
      SELECT p1, IFNULL(@cur_user_id, 0), vOrder, d.`Balance`, d.`ValidBalance`, d.`Balance` - d.`ValidBalance`, vPay, 0, 18,
        '分销商结算', NOW() FROM `g_cfg_distributorlist` d WHERE d.`DistributorID` = p1;
  ELSEIF vPay <> 0 THEN
    SELECT `ItemID` INTO vItem FROM `g_cfg_inoutitemlist` WHERE `ItemName` = '分销商结算' AND `ItemType` = 0 LIMIT 1;
    CALL `SP_MONEY_WRITE_INOUT`(vRc, vMsg, vInOut, p10, 0, vItem, 6, p1, IFNULL(@cur_user_id, 0), 18, vOrder, 3,
      IF(vPay > 0, vPay, 0), IF(vPay < 0, -vPay, 0), 0, CONCAT('分销商结算:', IFNULL(p8, '')), '');
    IF vRc <> 0 THEN
      IF vOwn THEN ROLLBACK; END IF;
      SET `resultcode` = 7; SET `resultmsg` = CONCAT('结算建收款单失败:', vMsg);
      LEAVE proc;
    END IF;
    UPDATE `g_distri_balance_order` SET `InOutID` = vInOut WHERE `OrderID` = vOrder;
  END IF;
  IF vOwn THEN COMMIT; END IF;
  SET `resultcode` = 0; SET `resultmsg` = '';
END$$

-- Stand-in: cancels a settlement on its locked row: the orders' bBalance back to 0, the
-- money back (the balance and a ledger row when the balance paid, the receipt written
-- off when it is still unapproved, else refused with 3), CurStatus -1. 1 unknown
-- settlement, 2 cancelled already. One transaction.
DROP PROCEDURE IF EXISTS `SP_DISTRIBUT_BALANCE_WRITEOFF`$$
CREATE PROCEDURE `SP_DISTRIBUT_BALANCE_WRITEOFF`(OUT `resultcode` INT, OUT `resultmsg` VARCHAR(1024), IN `pOrderID` INT, IN `pOperatorID` INT)
proc: BEGIN
  DECLARE vOwn TINYINT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vDistributor, vInOut, vFromBalance INT DEFAULT 0;
  DECLARE vInOutStatus INT DEFAULT NULL;
  DECLARE vPay DECIMAL(19,4) DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF vOwn THEN ROLLBACK; END IF;
    RESIGNAL;
  END;
  IF vOwn THEN START TRANSACTION; END IF;
  SELECT o.`CurStatus`, o.`DistributorID`, o.`InOutID`, o.`bBalance`, o.`MoneyPay`
    INTO vStatus, vDistributor, vInOut, vFromBalance, vPay
    FROM `g_distri_balance_order` o WHERE o.`OrderID` = pOrderID FOR UPDATE;
  IF vInOut > 0 THEN
    SELECT `CurStatus` INTO vInOutStatus FROM `g_money_inout` WHERE `InOutID` = vInOut FOR UPDATE;
  END IF;
  IF vStatus IS NULL THEN
    SET `resultcode` = 1; SET `resultmsg` = '结算单不存在';
  ELSEIF vStatus = -1 THEN
    SET `resultcode` = 2; SET `resultmsg` = '该结算单已取消';
  ELSEIF vInOut > 0 AND IFNULL(vInOutStatus, 0) = 1 THEN
    SET `resultcode` = 3; SET `resultmsg` = '结算单的收款单已审核,请先冲销收款单';
  ELSE
    UPDATE `g_trade_extend` e SET e.`bBalance` = 0
      WHERE e.`TradeID` IN (SELECT d.`TradeID` FROM `g_distri_balance_orderdetail` d WHERE d.`OrderID` = pOrderID);
    IF vFromBalance = 1 THEN
      UPDATE `g_cfg_distributorlist` SET `Balance` = `Balance` + vPay, `ValidBalance` = `ValidBalance` + vPay
        WHERE `DistributorID` = vDistributor;
      INSERT INTO `g_distri_validbalance_chglog` (`DistributorID`, `OperatorID`, `TargetID`, `Balance`, `ValidBalance`,
        `UnPayTradeFee`, `Eachfee`, `IOType`, `OperationType`, `Remark`, `CreateTime`)
        SELECT vDistributor, pOperatorID, pOrderID, d.`Balance`, d.`ValidBalance`, d.`Balance` - d.`ValidBalance`, vPay,
          1, 18, '取消分销商结算', NOW() FROM `g_cfg_distributorlist` d WHERE d.`DistributorID` = vDistributor;
    ELSEIF vInOut > 0 THEN
      UPDATE `g_money_inout` SET `CurStatus` = 2 WHERE `InOutID` = vInOut;
    END IF;
    UPDATE `g_distri_balance_order` o SET o.`CurStatus` = -1 WHERE o.`OrderID` = pOrderID;
    SET `resultcode` = 0; SET `resultmsg` = '';
  END IF;
  IF vOwn THEN COMMIT; END IF;
END$$

-- The settlement's session tables, made when the session has none yet (the tables of
-- these names in the schema only let statements prepare).
DROP PROCEDURE IF EXISTS `SP_STANDIN_DISTRI_WORK_TABLES`$$
CREATE PROCEDURE `SP_STANDIN_DISTRI_WORK_TABLES`()
BEGIN
  CREATE TEMPORARY TABLE IF NOT EXISTS `tmp_distribute_shoplist` (`ShopID` INT(11) NOT NULL DEFAULT 0);
  CREATE TEMPORARY TABLE IF NOT EXISTS `tmp_distribute_balance_info` (
    `RecID` INT NOT NULL DEFAULT 0, `DistributorID` INT NULL DEFAULT 0, `RankID` INT NULL DEFAULT 0,
    `TradeID` INT NULL DEFAULT 0, `ShopID` INT NULL DEFAULT 0, `SpecID` INT NULL DEFAULT 0,
    `TradeNO` VARCHAR(64) NULL DEFAULT '', `SpecBarcode` VARCHAR(255) NULL DEFAULT '',
    `GoodsName` VARCHAR(255) NULL DEFAULT '', `GoodsNO` VARCHAR(255) NULL DEFAULT '',
    `SpecName` VARCHAR(255) NULL DEFAULT '', `SellCount` DECIMAL(19,4) NULL DEFAULT 0,
    `RankPrice` DECIMAL(19,4) NULL DEFAULT 0, `SpecTotal` DECIMAL(19,4) NULL DEFAULT 0,
    `GoodsTotal` DECIMAL(19,4) NULL DEFAULT 0, `PostCost` DECIMAL(19,4) NULL DEFAULT 0,
    `SpecTradeTotal` DECIMAL(19,4) NULL DEFAULT 0, KEY `IX_Trade` (`TradeID`));
END$$

-- Stand-in: the work table of a settlement. The unsettled orders (bBalance 0, not
-- cancelled) of the listed shops that belong to the distributor, traded in the period,
-- one row per goods line at the distributor's rank price (0 where the rank has none);
-- an order's goods total is the sum of its lines, its order total that plus its
-- postage. The totals count each order once. 1: distributor unknown or blocked,
-- 2: none of the listed shops is the distributor's. One transaction.
DROP PROCEDURE IF EXISTS `SP_DISTRIBUT_GET_DATA`$$
CREATE PROCEDURE `SP_DISTRIBUT_GET_DATA`(OUT `code` INT, OUT `msg` VARCHAR(1024), IN `p1` VARCHAR(1024), IN `p2` VARCHAR(1024), IN `p3` VARCHAR(1024))
BEGIN
  DECLARE vOwn TINYINT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DECLARE vRank INT DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    IF vOwn THEN ROLLBACK; END IF;
    RESIGNAL;
  END;
  CALL `SP_STANDIN_DISTRI_WORK_TABLES`();
  IF vOwn THEN START TRANSACTION; END IF;
  SELECT `RankID` INTO vRank FROM `g_cfg_distributorlist`
    WHERE `DistributorID` = p1 AND `bBlockUp` = 0 LIMIT 1;
  IF vRank IS NULL THEN
    SET `code` = 1; SET `msg` = '分销商不存在或已停用';
  ELSEIF NOT EXISTS (SELECT 1 FROM `tmp_distribute_shoplist` l JOIN `g_cfg_shoplist` s ON s.`ShopID` = l.`ShopID`
                     WHERE s.`bDistribute` = 1 AND s.`DistributorID` = p1) THEN
    SET `code` = 2; SET `msg` = '所选店铺不属于该分销商';
  ELSE
    DELETE FROM `tmp_distribute_balance_info`;
    INSERT INTO `tmp_distribute_balance_info` (`RecID`, `DistributorID`, `RankID`, `TradeID`, `ShopID`, `SpecID`,
      `TradeNO`, `SpecBarcode`, `GoodsName`, `GoodsNO`, `SpecName`, `SellCount`, `RankPrice`, `SpecTotal`,
      `GoodsTotal`, `PostCost`, `SpecTradeTotal`)
    SELECT ROW_NUMBER() OVER (ORDER BY x.`TradeID`, x.`LineID`), p1, vRank, x.`TradeID`, x.`ShopID`, x.`SpecID`,
      x.`TradeNO`, x.`SpecBarcode`, x.`GoodsName`, x.`GoodsNO`, x.`SpecName`, x.`SellCount`, x.`RankPrice`,
      x.`SpecTotal`, SUM(x.`SpecTotal`) OVER (PARTITION BY x.`TradeID`), x.`PostCost`,
      SUM(x.`SpecTotal`) OVER (PARTITION BY x.`TradeID`) + x.`PostCost`
    FROM (
      SELECT t.`TradeID`, g.`RecID` AS `LineID`, t.`ShopID`, g.`SpecID`, t.`TradeNO`, IFNULL(gs.`SpecBarcode`, '') AS `SpecBarcode`,
        IFNULL(gl.`GoodsName`, '') AS `GoodsName`, IFNULL(gl.`GoodsNO`, '') AS `GoodsNO`, IFNULL(gs.`SpecName`, '') AS `SpecName`,
        IFNULL(g.`SellCount`, 0) AS `SellCount`, IFNULL(rp.`RankPrice`, 0) AS `RankPrice`,
        ROUND(IFNULL(g.`SellCount`, 0) * IFNULL(rp.`RankPrice`, 0), 4) AS `SpecTotal`, IFNULL(t.`PostCost`, 0) AS `PostCost`
      FROM `g_trade_tradelist` t
      JOIN `g_cfg_shoplist` s ON s.`ShopID` = t.`ShopID` AND s.`bDistribute` = 1 AND s.`DistributorID` = p1
      JOIN `g_trade_goodslist` g ON g.`TradeID` = t.`TradeID`
      LEFT JOIN `g_trade_extend` e ON e.`TradeID` = t.`TradeID`
      LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = g.`SpecID`
      LEFT JOIN `g_goods_goodslist` gl ON gl.`GoodsID` = gs.`GoodsID`
      LEFT JOIN `g_distri_rankspec_price` rp ON rp.`RankID` = vRank AND rp.`SpecID` = g.`SpecID`
      WHERE t.`ShopID` IN (SELECT `ShopID` FROM `tmp_distribute_shoplist`)
        AND t.`TradeTime` BETWEEN p2 AND p3 AND t.`TradeStatus` <> 0 AND IFNULL(e.`bBalance`, 0) = 0
    ) x;
    SELECT IFNULL(SUM(`PostCost`), 0), IFNULL(SUM(`GoodsTotal`), 0), IFNULL(SUM(`SpecTradeTotal`), 0)
      INTO @dis_ban_posttotal, @dis_ban_goodstotal, @dis_ban_tradetotal
      FROM (SELECT `PostCost`, `GoodsTotal`, `SpecTradeTotal` FROM `tmp_distribute_balance_info` GROUP BY `TradeID`) o;
    SET `code` = 0; SET `msg` = '';
  END IF;
  IF vOwn THEN COMMIT; END IF;
END$$

-- Stand-in: the distribution sales detail. Each item of the page's query text is read
-- with FN_STANDIN_QUERY_PARAM and compared as a value inside one static statement;
-- only the page's offset and size go through EXECUTE ... USING. A login of a
-- distributor sees only its own distributor's shops, whatever the query names. One
-- row per goods line (TradeID first); postage and received money shared by the line's
-- amount; profit of a line without cost counted only when @sta_sell_bzero_calcprofit
-- is 1; the four totals of all pages in @distri_selldetail_*. The chosen time column
-- comes out of ELT as text: both sides are compared as times, since the page's bounds
-- carry the date, a blank and a time that begins with a blank of its own.
DROP PROCEDURE IF EXISTS `SP_DISTRI_SALES_DETAIL_QUERY`$$
CREATE PROCEDURE `SP_DISTRI_SALES_DETAIL_QUERY`(IN `query` TEXT)
BEGIN
  DECLARE vShops TEXT DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'shopid'), '');
  DECLARE vDistributor INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'distributeid'), ''), '-1') AS SIGNED);
  DECLARE vOwn INT DEFAULT 0;
  DECLARE vCustomer INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'customerid'), ''), '0') AS SIGNED);
  DECLARE vGoods INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'goodsid'), ''), '0') AS SIGNED);
  DECLARE vName VARCHAR(255) DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'goodsname'), '');
  DECLARE vName2 VARCHAR(255) DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'goodsname2'), '');
  DECLARE vClass INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'goodsclassid'), ''), '-1') AS SIGNED);
  DECLARE vBrand INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'goodsbrandid'), ''), '-1') AS SIGNED);
  DECLARE vStatus INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'tradestatus'), ''), '-1') AS SIGNED);
  DECLARE vType INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'tradetype'), ''), '-1') AS SIGNED);
  DECLARE vFrom TEXT DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'tradefrom'), '');
  DECLARE vCharge TEXT DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'chargetype'), '');
  DECLARE vLogistic TEXT DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'logisticid'), '');
  DECLARE vWare TEXT DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'warehouseid'), '');
  DECLARE vSalesman TEXT DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'salesmanid'), '');
  DECLARE vTimeType INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'time_type'), ''), '1') AS SIGNED);
  DECLARE vBegin VARCHAR(64) DEFAULT TRIM(IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'date_begin'), ''));
  DECLARE vEnd VARCHAR(64) DEFAULT TRIM(IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'date_end'), ''));
  DECLARE vCancel INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'containcancel'), ''), '1') AS SIGNED);
  DECLARE vGift INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'containgift'), ''), '1') AS SIGNED);
  DECLARE vInvoice INT DEFAULT CAST(IFNULL(NULLIF(FN_STANDIN_QUERY_PARAM(`query`, 'containinvoice'), ''), '1') AS SIGNED);
  DECLARE vMoneyBegin VARCHAR(64) DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'totalmoneybegin'), '');
  DECLARE vMoneyEnd VARCHAR(64) DEFAULT IFNULL(FN_STANDIN_QUERY_PARAM(`query`, 'totalmoneyend'), '');
  DECLARE vZero INT DEFAULT IF(IFNULL(@sta_sell_bzero_calcprofit, 0) = 1, 1, 0);
  SELECT IFNULL(MAX(u.DistributorID), 0) INTO vOwn FROM g_sys_userlist u
    WHERE u.Uid = IFNULL(@cur_user_id, 0) AND u.bDistribute = 1 AND u.DistributorID > 0;
  IF vOwn > 0 THEN SET vDistributor = vOwn; END IF;
  IF vBegin IN ('-1', '0000-00-00', '0000-00-00 00:00:00') THEN SET vBegin = ''; END IF;
  IF vEnd IN ('-1', '0000-00-00', '0000-00-00 00:00:00') THEN SET vEnd = ''; END IF;
  DROP TEMPORARY TABLE IF EXISTS tmp_distri_sell_detail;
  CREATE TEMPORARY TABLE tmp_distri_sell_detail AS
  SELECT tl.TradeID, tl.SndTime, tl.SndTo, tl.Province, tl.LogisticID, tl.PostID, gs.SpecName,
    tg.SellCount, CAST(IF(tg.SellCount = 0, 0, (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tg.SellCount) AS DECIMAL(19,4)) AS DealPrice,
    CAST(tg.SellCount * tg.SellPrice - tg.DiscountMoney AS DECIMAL(19,4)) AS TotalMoney, tl.RcvTotal,
    CAST(IF(IFNULL(tl.GoodsTotal, 0) = 0, 0, tl.RcvTotal * (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tl.GoodsTotal) AS DECIMAL(19,4)) AS AvgRcvTotal,
    CAST(IFNULL(rp.RankPrice, 0) AS DECIMAL(19,4)) AS RankPrice,
    CAST(IFNULL(rp.RankPrice, 0) * tg.SellCount AS DECIMAL(19,4)) AS RankPriceTotal,
    CAST(IF(IFNULL(tl.GoodsTotal, 0) = 0, 0, tl.PostageTotal * (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tl.GoodsTotal) AS DECIMAL(19,4)) AS AvgPostage,
    tl.PostageTotal, tl.TradeNO, s.ShopName, tl.TradeType, tl.TradeFrom, tl.TradeStatus, tl.TradeTime, tl.PayTime,
    tl.SalesManName, gs.SpecBarcode, g.GoodsNO, gs.SpecCode, gs.Barcode AS BarCode, g.GoodsName, g.GoodsName2,
    gc.ClassName, gb.Brand, tl.SalesGrades, tl.WarehouseID AS WareHouseID, tg.BackCount, tg.SellPrice,
    CAST(IF(tg.SellCount = 0, 0, tg.DiscountMoney / tg.SellCount) AS DECIMAL(19,4)) AS UnitDiscount, tg.DiscountMoney,
    tg.GoodsCost AS UnitGoodsCost, CAST(tg.GoodsCost * tg.SellCount AS DECIMAL(19,4)) AS TotalGoodsCost,
    CAST(IF(IFNULL(tg.GoodsCost, 0) = 0 AND vZero = 0, 0, IF(tg.SellCount = 0, 0, (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tg.SellCount) - tg.GoodsCost) AS DECIMAL(19,4)) AS TotalOneProfit,
    CAST(IF(IFNULL(tg.GoodsCost, 0) = 0 AND vZero = 0, 0, tg.SellCount * tg.SellPrice - tg.DiscountMoney - tg.GoodsCost * tg.SellCount) AS DECIMAL(19,4)) AS TotalProfit,
    CAST(tl.GoodsTotal + tl.PostageTotal - tl.FavourableTotal AS DECIMAL(19,4)) AS AllTotal, tl.FavourableTotal,
    tl.ChargeType, ia.AccountName, tl.DrawbackValue,
    CAST(IF(IFNULL(tl.GoodsTotal, 0) = 0, 0, tl.PostCost * (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tl.GoodsTotal) AS DECIMAL(19,4)) AS AvgPostCost,
    CAST(IF(IFNULL(tl.GoodsTotal, 0) = 0, 0, tl.FavourableTotal * (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tl.GoodsTotal) AS DECIMAL(19,4)) AS AvgFavourableTotal,
    CAST(IF(IFNULL(tl.GoodsTotal, 0) = 0, 0, tl.CommissionFee * (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tl.GoodsTotal) AS DECIMAL(19,4)) AS AvgCommissionFee,
    CAST(IF(IFNULL(tl.GoodsTotal, 0) = 0, 0, tl.DrawbackValue * (tg.SellCount * tg.SellPrice - tg.DiscountMoney) / tl.GoodsTotal) AS DECIMAL(19,4)) AS AvgDrawbackValue,
    IFNULL(te.ConfirmStatus, 0) AS ConfirmStatus, te.ConfirmTime, te.ConfirmTotal, te.OtherFee, tl.ChargeID, tl.TradeNO2,
    tl.PrintCollectNO, tl.PostCost, tl.Zip, tl.City, tl.Town, tl.Adr, tl.Tel, cl.NickName, tl.bInvoice, tl.InvoiceTitle,
    tl.InvoiceContent, tl.Remark, tl.CustomerRemark, tl.AppendRemark, tg.Remark AS TradeRemark, gs.SpecPrice1,
    CAST(gs.SpecPrice1 * tg.SellCount AS DECIMAL(19,4)) AS SpecPrice1Total, tl.Reserved3, tl.PackageCost, tg.RecID
  FROM g_trade_goodslist tg
    JOIN g_trade_tradelist tl ON tl.TradeID = tg.TradeID
    JOIN g_cfg_shoplist s ON s.ShopID = tl.ShopID
    LEFT JOIN g_cfg_distributorlist d ON d.DistributorID = s.DistributorID
    LEFT JOIN g_distri_rankspec_price rp ON rp.RankID = d.RankID AND rp.SpecID = tg.SpecID
    LEFT JOIN g_goods_goodsspec gs ON gs.SpecID = tg.SpecID
    LEFT JOIN g_goods_goodslist g ON g.GoodsID = tg.GoodsID
    LEFT JOIN g_goods_goodsclass gc ON gc.ClassID = g.ClassID
    LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID = g.BrandID
    LEFT JOIN g_customer_customerlist cl ON cl.CustomerID = tl.CustomerID
    LEFT JOIN g_trade_extend te ON te.TradeID = tl.TradeID
    LEFT JOIN g_cfg_inoutaccountlist ia ON ia.AccountID = tl.AccountID
  WHERE vShops <> '' AND FIND_IN_SET(tl.ShopID, vShops) > 0
    AND s.bDistribute = 1 AND (vDistributor < 0 OR s.DistributorID = vDistributor) AND (vOwn = 0 OR s.DistributorID = vOwn)
    AND (vCustomer <= 0 OR tl.CustomerID = vCustomer)
    AND (vGoods <= 0 OR tg.GoodsID = vGoods)
    AND (vName = '' OR g.GoodsName LIKE CONCAT('%', REPLACE(REPLACE(REPLACE(vName, '\\', '\\\\'), '%', '\\%'), '_', '\\_'), '%'))
    AND (vName2 = '' OR g.GoodsName2 LIKE CONCAT('%', REPLACE(REPLACE(REPLACE(vName2, '\\', '\\\\'), '%', '\\%'), '_', '\\_'), '%'))
    AND (vClass < 0 OR g.ClassID = vClass)
    AND (vBrand < 0 OR g.BrandID = vBrand)
    AND (vStatus = -1 OR tl.TradeStatus = vStatus OR (vStatus = 5 AND tl.TradeStatus BETWEEN 4 AND 9)
         OR (vStatus = -2 AND tl.TradeStatus = 5) OR (vStatus = -3 AND tl.TradeStatus = 6)
         OR (vStatus = -4 AND tl.TradeStatus = 7) OR (vStatus = -5 AND tl.TradeStatus = 8))
    AND (vType < 0 OR tl.TradeType = vType)
    AND (vFrom IN ('', '-1') OR FIND_IN_SET(tl.TradeFrom, vFrom) > 0)
    AND (vCharge IN ('', '-1') OR FIND_IN_SET(tl.ChargeType, vCharge) > 0)
    AND (vLogistic IN ('', '-1') OR FIND_IN_SET(tl.LogisticID, vLogistic) > 0)
    AND (vWare IN ('', '-1') OR FIND_IN_SET(tl.WarehouseID, vWare) > 0)
    AND (vSalesman IN ('', '-1') OR FIND_IN_SET(tl.SalesManID, vSalesman) > 0)
    AND (vBegin = '' OR CAST(ELT(vTimeType, tl.TradeTime, tl.RegTime, tl.ChkTime, tl.SndTime, te.ConfirmTime, tl.PayTime, tl.PrinterTime) AS DATETIME) >= CAST(vBegin AS DATETIME))
    AND (vEnd = '' OR CAST(ELT(vTimeType, tl.TradeTime, tl.RegTime, tl.ChkTime, tl.SndTime, te.ConfirmTime, tl.PayTime, tl.PrinterTime) AS DATETIME) <= CAST(vEnd AS DATETIME))
    AND (vCancel <> 2 OR tl.TradeStatus <> 0)
    AND (vGift = 1 OR (vGift = 2 AND IFNULL(tg.bGift, 0) = 0) OR (vGift = 3 AND IFNULL(tg.bGift, 0) <> 0))
    AND (vInvoice = 1 OR (vInvoice = 2 AND tl.bInvoice <> 0) OR (vInvoice = 3 AND tl.bInvoice = 0))
    AND (vMoneyBegin = '' OR tg.SellCount * tg.SellPrice - tg.DiscountMoney >= CAST(vMoneyBegin AS DECIMAL(19,4)))
    AND (vMoneyEnd = '' OR tg.SellCount * tg.SellPrice - tg.DiscountMoney <= CAST(vMoneyEnd AS DECIMAL(19,4)));
  SELECT IFNULL(SUM(SellCount), 0), IFNULL(SUM(TotalMoney), 0), IFNULL(SUM(SellCount - BackCount), 0),
         IFNULL(SUM(IF(SellCount = 0, 0, TotalMoney * (SellCount - BackCount) / SellCount)), 0), COUNT(1)
    INTO @distri_selldetail_totalcount, @distri_selldetail_totalmoney, @distri_selldetail_realcount,
         @distri_selldetail_realmoney, @sys_found_rows
    FROM tmp_distri_sell_detail;
  SET @standin_distri_sell_offset = GREATEST(IFNULL(@sys_page_no, 0), 0) * IFNULL(@sys_page_size, 0);
  SET @standin_distri_sell_size = IF(IFNULL(@sys_page_size, 0) > 0, @sys_page_size, 18446744073709551615);
  PREPARE standin_distri_sell FROM
    'SELECT * FROM tmp_distri_sell_detail ORDER BY TradeID DESC, RecID LIMIT ?, ?';
  EXECUTE standin_distri_sell USING @standin_distri_sell_offset, @standin_distri_sell_size;
  DEALLOCATE PREPARE standin_distri_sell;
END$$

-- Stand-in: every usable SKU (neither it nor its goods blocked, no combination pack)
-- that a rank with prices lacks enters that rank at its retail price, one log row each.
-- A rank without any price is left to its initialisation.
DROP PROCEDURE IF EXISTS `SP_DISTRI_SYNC_SPEC`$$
CREATE PROCEDURE `SP_DISTRI_SYNC_SPEC`(OUT `resultcode` INT, OUT `errormsg` VARCHAR(1024), IN `P1` VARCHAR(1024))
BEGIN
  DECLARE own INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  IF NOT EXISTS (SELECT 1 FROM `g_sys_userlist` WHERE `Uid` = P1) THEN
    SET `resultcode` = 1;
    SET `errormsg` = '操作员不存在';
  ELSE
    DROP TEMPORARY TABLE IF EXISTS `standin_distri_sync`;
    CREATE TEMPORARY TABLE `standin_distri_sync` AS
      SELECT r.`RankID`, gs.`SpecID`, gs.`SpecPriceDetail`
      FROM (SELECT DISTINCT `RankID` FROM `g_distri_rankspec_price`) r
      JOIN `g_cfg_distri_ranklist` rl ON rl.`RankID` = r.`RankID`
      JOIN `g_goods_goodsspec` gs
      JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
      WHERE gs.`bBlockUp` <> 1 AND g.`bBlockUp` <> 1 AND g.`bFit` = 0
        AND NOT EXISTS (SELECT 1 FROM `g_distri_rankspec_price` p WHERE p.`RankID` = r.`RankID` AND p.`SpecID` = gs.`SpecID`);
    IF own = 1 THEN START TRANSACTION; END IF;
    INSERT INTO `g_distri_rankspec_price` (`RankID`, `SpecID`, `RankPrice`)
      SELECT `RankID`, `SpecID`, `SpecPriceDetail` FROM `standin_distri_sync`;
    INSERT INTO `g_distri_rankspec_price_editlog` (`RankID`, `SpecID`, `OperatorID`, `LogDetail`)
      SELECT `RankID`, `SpecID`, P1, '同步单品，按零售价加入级别' FROM `standin_distri_sync`;
    IF own = 1 THEN COMMIT; END IF;
    DROP TEMPORARY TABLE `standin_distri_sync`;
    SET `resultcode` = 0;
    SET `errormsg` = '';
  END IF;
END$$

-- Stand-in: the rows of the session's temp_import_distri_updateprice, the rank by its
-- exact name and the SKU by its merchant code. Refused rows come back (ErrorMsg,
-- SpecBarcode, RankName) in sheet order: "分销级别不存在", "商家编码不存在", "单品已停用或为组合装".
-- The others update an existing price or insert a missing one, one log row per change.
DROP PROCEDURE IF EXISTS `SP_IMPORT_UPDATE_DISTRI_PRICE`$$
CREATE PROCEDURE `SP_IMPORT_UPDATE_DISTRI_PRICE`(IN `OperatorID` INT)
BEGIN
  DECLARE own INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_price`;
  CREATE TEMPORARY TABLE `standin_distri_price` (
    `RowNo` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    `RankName` VARCHAR(50), `SpecBarcode` VARCHAR(50), `RankPrice` DECIMAL(19,4),
    `RankID` INT NULL, `SpecID` INT NULL, `bUsable` TINYINT DEFAULT 0,
    `bExists` TINYINT DEFAULT 0, `OldPrice` DECIMAL(19,4) NULL, `ErrorMsg` VARCHAR(64) DEFAULT '',
    KEY (`SpecBarcode`), KEY (`RankName`), KEY (`RankID`, `SpecID`));
  INSERT INTO `standin_distri_price` (`RankName`, `SpecBarcode`, `RankPrice`)
    SELECT `RankName`, `SpecBarcode`, `RankPrice` FROM `temp_import_distri_updateprice`;
  UPDATE `standin_distri_price` t
    JOIN `g_cfg_distri_ranklist` r ON r.`RankName` = t.`RankName` AND BINARY r.`RankName` = BINARY t.`RankName`
    SET t.`RankID` = r.`RankID`;
  -- The SKUs of the sheet's codes, indexed: merchant codes have no index of their own.
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_codes`;
  CREATE TEMPORARY TABLE `standin_distri_codes` (`SpecBarcode` VARCHAR(255), `SpecID` INT, `bUsable` TINYINT,
    KEY (`SpecBarcode`)) AS
    SELECT gs.`SpecBarcode`, gs.`SpecID`, IF(gs.`bBlockUp` <> 1 AND g.`bBlockUp` <> 1 AND g.`bFit` = 0, 1, 0) AS `bUsable`
    FROM `g_goods_goodsspec` gs JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE gs.`SpecBarcode` IN (SELECT `SpecBarcode` FROM `standin_distri_price`);
  UPDATE `standin_distri_price` t
    JOIN `standin_distri_codes` c ON c.`SpecBarcode` = t.`SpecBarcode` AND BINARY c.`SpecBarcode` = BINARY t.`SpecBarcode`
    SET t.`SpecID` = c.`SpecID`, t.`bUsable` = c.`bUsable`;
  DROP TEMPORARY TABLE `standin_distri_codes`;
  UPDATE `standin_distri_price` SET `ErrorMsg` = CASE
    WHEN `RankID` IS NULL THEN '分销级别不存在'
    WHEN `SpecID` IS NULL THEN '商家编码不存在'
    WHEN `bUsable` = 0 THEN '单品已停用或为组合装'
    ELSE '' END;
  UPDATE `standin_distri_price` t JOIN `g_distri_rankspec_price` p ON p.`RankID` = t.`RankID` AND p.`SpecID` = t.`SpecID`
    SET t.`bExists` = 1, t.`OldPrice` = p.`RankPrice` WHERE t.`ErrorMsg` = '';
  IF own = 1 THEN START TRANSACTION; END IF;
  INSERT INTO `g_distri_rankspec_price` (`RankID`, `SpecID`, `RankPrice`)
    SELECT `RankID`, `SpecID`, `RankPrice` FROM `standin_distri_price` WHERE `ErrorMsg` = '' ORDER BY `RowNo`
    ON DUPLICATE KEY UPDATE `RankPrice` = VALUES(`RankPrice`);
  INSERT INTO `g_distri_rankspec_price_editlog` (`RankID`, `SpecID`, `OperatorID`, `LogDetail`)
    SELECT `RankID`, `SpecID`, OperatorID,
      IF(`bExists` = 1,
         CONCAT('导入更新价格，原来的价格：', CAST(`OldPrice` AS DECIMAL(19,2)), ',修改后的价格：', CAST(`RankPrice` AS DECIMAL(19,2))),
         CONCAT('导入新增价格：', CAST(`RankPrice` AS DECIMAL(19,2))))
    FROM `standin_distri_price` WHERE `ErrorMsg` = '' AND (`bExists` = 0 OR `OldPrice` <> `RankPrice`) ORDER BY `RowNo`;
  IF own = 1 THEN COMMIT; END IF;
  SELECT `ErrorMsg`, `SpecBarcode`, `RankName` FROM `standin_distri_price` WHERE `ErrorMsg` <> '' ORDER BY `RowNo`;
  DROP TEMPORARY TABLE `standin_distri_price`;
END$$

-- Stand-in: the distributor goods import. The distributor is found by its exact name
-- (blocked ones count as missing), the SKU by its merchant code. Refused rows come back
-- (DistributorName, SpecBarcode, ErrorMsg) in sheet order: "分销商不存在", "商家编码不存在",
-- "该分销商已有该货品" (an existing assignment, or a repeat within the sheet, is kept as it
-- was). The others become assignments with their remark.
DROP PROCEDURE IF EXISTS `SP_IMPORT_DISTRIBUTOR_GOODS`$$
CREATE PROCEDURE `SP_IMPORT_DISTRIBUTOR_GOODS`(IN `OperatorID` INT)
BEGIN
  DECLARE own INT DEFAULT IF(@@in_transaction = 0, 1, 0);
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_goods`;
  CREATE TEMPORARY TABLE `standin_distri_goods` (
    `RowNo` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    `DistributorName` VARCHAR(50), `SpecBarcode` VARCHAR(50), `Remark` VARCHAR(200),
    `DistributorID` INT NULL, `SpecID` INT NULL, `ErrorMsg` VARCHAR(64) DEFAULT '',
    KEY (`SpecBarcode`), KEY (`DistributorName`), KEY (`DistributorID`, `SpecID`));
  INSERT INTO `standin_distri_goods` (`DistributorName`, `SpecBarcode`, `Remark`)
    SELECT `DistributorName`, `SpecBarcode`, `Remark` FROM `temp_import_distri_goods`;
  UPDATE `standin_distri_goods` t
    JOIN `g_cfg_distributorlist` d ON d.`DistributorName` = t.`DistributorName`
      AND BINARY d.`DistributorName` = BINARY t.`DistributorName` AND d.`bBlockUp` = 0
    SET t.`DistributorID` = d.`DistributorID`;
  UPDATE `standin_distri_goods` t
    JOIN `g_goods_goodsspec` gs ON gs.`SpecBarcode` = t.`SpecBarcode` AND BINARY gs.`SpecBarcode` = BINARY t.`SpecBarcode`
    SET t.`SpecID` = gs.`SpecID`;
  UPDATE `standin_distri_goods` SET `ErrorMsg` = CASE
    WHEN `DistributorID` IS NULL THEN '分销商不存在'
    WHEN `SpecID` IS NULL THEN '商家编码不存在'
    ELSE '' END;
  UPDATE `standin_distri_goods` t JOIN `g_distri_speclist` ds
      ON ds.`DistributorID` = t.`DistributorID` AND ds.`SpecID` = t.`SpecID`
    SET t.`ErrorMsg` = '该分销商已有该货品' WHERE t.`ErrorMsg` = '';
  -- A pair repeated within the sheet: its first row counts.
  DROP TEMPORARY TABLE IF EXISTS `standin_distri_first`;
  CREATE TEMPORARY TABLE `standin_distri_first` (PRIMARY KEY (`RowNo`)) AS
    SELECT MIN(`RowNo`) AS `RowNo` FROM `standin_distri_goods` WHERE `ErrorMsg` = ''
    GROUP BY `DistributorID`, `SpecID`;
  UPDATE `standin_distri_goods` t LEFT JOIN `standin_distri_first` f ON f.`RowNo` = t.`RowNo`
    SET t.`ErrorMsg` = '该分销商已有该货品' WHERE t.`ErrorMsg` = '' AND f.`RowNo` IS NULL;
  DROP TEMPORARY TABLE `standin_distri_first`;
  IF own = 1 THEN START TRANSACTION; END IF;
  INSERT INTO `g_distri_speclist` (`DistributorID`, `SpecID`, `Remark`)
    SELECT `DistributorID`, `SpecID`, IFNULL(`Remark`, '') FROM `standin_distri_goods` WHERE `ErrorMsg` = ''
    ORDER BY `RowNo`;
  IF own = 1 THEN COMMIT; END IF;
  SELECT `DistributorName`, `SpecBarcode`, `ErrorMsg` FROM `standin_distri_goods` WHERE `ErrorMsg` <> '' ORDER BY `RowNo`;
  DROP TEMPORARY TABLE `standin_distri_goods`;
END$$

DELIMITER ;
