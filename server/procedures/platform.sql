-- Procedures, functions and triggers of the platform area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Turns a shop's downloaded, not (fully) matched platform items into system goods:
-- an item's merchant code names the goods (an existing GoodsNO is reused), each
-- unmatched SKU becomes a SKU of it with a match row. An item without a merchant code
-- is refused with one row (ErrorMsg, SkuName, SkuOuterID, SkuID, Title, OuterID,
-- NumIID). The items are staged in g_temp_api_goods_match under this connection's id
-- and only those rows are removed again: other workstations stage there too.
DROP PROCEDURE IF EXISTS `SP_API_GOODS_MATCH`$$
CREATE PROCEDURE `SP_API_GOODS_MATCH`(IN `OperatorID` INT, IN `ShopID` INT)
BEGIN
  DECLARE vConn BIGINT DEFAULT CONNECTION_ID();
  DECLARE vShop INT DEFAULT `ShopID`;
  DELETE FROM `g_temp_api_goods_match` WHERE `ConnID` = vConn;
  INSERT INTO `g_temp_api_goods_match` (`ConnID`, `NumIID`, `SkuID`)
    SELECT vConn, gl.`NumIID`, '' FROM `g_api_goodslist` gl
    WHERE gl.`ShopID` = vShop AND gl.`DownloadStatus` = 1 AND gl.`MatchStatus` < 2;

  DROP TEMPORARY TABLE IF EXISTS `qv_goods_match_refused`;
  CREATE TEMPORARY TABLE `qv_goods_match_refused` AS
    SELECT '货品商家编码为空，无法导入' AS `ErrorMsg`, IFNULL(ps.`SkuPropertiesShortname`, '') AS `SkuName`,
           IFNULL(ps.`SkuOuterID`, '') AS `SkuOuterID`, IFNULL(ps.`SkuID`, '') AS `SkuID`,
           IFNULL(gl.`Title`, '') AS `Title`, IFNULL(gl.`OuterID`, '') AS `OuterID`, gl.`NumIID`
    FROM `g_temp_api_goods_match` t JOIN `g_api_goodslist` gl ON gl.`NumIID` = t.`NumIID`
    LEFT JOIN `g_api_goodsspec` ps ON ps.`NumIID` = gl.`NumIID` AND ps.`MatchStatus` = 0
    WHERE t.`ConnID` = vConn AND TRIM(IFNULL(gl.`OuterID`, '')) = ''
    GROUP BY gl.`NumIID`;
  DELETE t FROM `g_temp_api_goods_match` t JOIN `g_api_goodslist` gl ON gl.`NumIID` = t.`NumIID`
    WHERE t.`ConnID` = vConn AND TRIM(IFNULL(gl.`OuterID`, '')) = '';

  INSERT INTO `g_goods_goodslist` (`GoodsNO`, `GoodsName`, `PriceDetail`, `bMultiSpec`, `NewTime`)
    SELECT gl.`OuterID`, gl.`Title`, gl.`Price`, gl.`bSku`, NOW()
    FROM `g_temp_api_goods_match` t JOIN `g_api_goodslist` gl ON gl.`NumIID` = t.`NumIID`
    WHERE t.`ConnID` = vConn
      AND NOT EXISTS (SELECT 1 FROM `g_goods_goodslist` g WHERE g.`GoodsNO` = gl.`OuterID`);
  -- One SKU per unmatched platform SKU; an item without SKUs gets one of its own.
  INSERT INTO `g_goods_goodsspec` (`GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `SpecPriceDetail`, `CreateTime`)
    SELECT g.`GoodsID`, IFNULL(ps.`SkuOuterID`, ''), IFNULL(ps.`SkuPropertiesShortname`, ''),
           IF(ps.`RecID` IS NULL, gl.`OuterID`, IF(IFNULL(ps.`SkuOuterID`, '') = '', CONCAT(gl.`OuterID`, '-', ps.`SkuID`), ps.`SkuOuterID`)),
           IFNULL(ps.`SkuPrice`, gl.`Price`), NOW()
    FROM `g_temp_api_goods_match` t JOIN `g_api_goodslist` gl ON gl.`NumIID` = t.`NumIID`
    JOIN `g_goods_goodslist` g ON g.`GoodsNO` = gl.`OuterID`
    LEFT JOIN `g_api_goodsspec` ps ON ps.`NumIID` = gl.`NumIID`
    WHERE t.`ConnID` = vConn AND (ps.`RecID` IS NULL OR ps.`MatchStatus` = 0);
  INSERT INTO `g_api_specmatch` (`ShopID`, `NumIID`, `SkuID`, `OuterID`, `Title`, `SkuOuterID`, `SkuName`, `Price`,
      `GoodsID`, `SpecID`, `CreateTime`, `LastModifyTime`)
    SELECT vShop, gl.`NumIID`, IFNULL(ps.`SkuID`, ''), gl.`OuterID`, gl.`Title`, IFNULL(ps.`SkuOuterID`, ''),
           IFNULL(ps.`SkuPropertiesShortname`, ''), IFNULL(ps.`SkuPrice`, gl.`Price`), g.`GoodsID`, gs.`SpecID`, NOW(), NOW()
    FROM `g_temp_api_goods_match` t JOIN `g_api_goodslist` gl ON gl.`NumIID` = t.`NumIID`
    JOIN `g_goods_goodslist` g ON g.`GoodsNO` = gl.`OuterID`
    LEFT JOIN `g_api_goodsspec` ps ON ps.`NumIID` = gl.`NumIID`
    JOIN `g_goods_goodsspec` gs ON gs.`GoodsID` = g.`GoodsID`
      AND gs.`SpecBarcode` = IF(ps.`RecID` IS NULL, gl.`OuterID`, IF(IFNULL(ps.`SkuOuterID`, '') = '', CONCAT(gl.`OuterID`, '-', ps.`SkuID`), ps.`SkuOuterID`))
    WHERE t.`ConnID` = vConn AND (ps.`RecID` IS NULL OR ps.`MatchStatus` = 0);
  UPDATE `g_api_goodsspec` ps JOIN `g_temp_api_goods_match` t ON t.`NumIID` = ps.`NumIID`
    SET ps.`MatchStatus` = 1 WHERE t.`ConnID` = vConn;
  UPDATE `g_api_goodslist` gl JOIN `g_temp_api_goods_match` t ON t.`NumIID` = gl.`NumIID`
    SET gl.`MatchStatus` = 2, gl.`MatchMsg` = '' WHERE t.`ConnID` = vConn;
  DELETE FROM `g_temp_api_goods_match` WHERE `ConnID` = vConn;
  SELECT * FROM `qv_goods_match_refused`;
  DROP TEMPORARY TABLE `qv_goods_match_refused`;
END$$

-- A shop's item match states from their SKUs: all matched 2, some 1, none 0; items
-- without SKUs keep theirs. The totals count the shop's downloaded items by state.
DROP PROCEDURE IF EXISTS `SP_API_GOODS_REFRESH_MATCH`$$
CREATE PROCEDURE `SP_API_GOODS_REFRESH_MATCH`(IN `ShopID` INT, OUT `AllMatchTotal` DECIMAL(19,4), OUT `NoMatchTotal` DECIMAL(19,4), OUT `PartMatchTotal` DECIMAL(19,4))
BEGIN
  DECLARE vShop INT DEFAULT `ShopID`;
  UPDATE `g_api_goodslist` gl
    JOIN (SELECT ps.`NumIID`, SUM(ps.`MatchStatus` = 1) AS `Matched`, COUNT(*) AS `Total`
            FROM `g_api_goodsspec` ps GROUP BY ps.`NumIID`) c ON c.`NumIID` = gl.`NumIID`
    SET gl.`MatchStatus` = IF(c.`Matched` = c.`Total`, 2, IF(c.`Matched` > 0, 1, 0))
    WHERE gl.`ShopID` = vShop;
  SELECT SUM(`MatchStatus` = 2), SUM(`MatchStatus` = 0), SUM(`MatchStatus` = 1)
    INTO `AllMatchTotal`, `NoMatchTotal`, `PartMatchTotal`
    FROM `g_api_goodslist` WHERE `ShopID` = vShop AND `DownloadStatus` = 1;
  SET `AllMatchTotal` = IFNULL(`AllMatchTotal`, 0), `NoMatchTotal` = IFNULL(`NoMatchTotal`, 0),
      `PartMatchTotal` = IFNULL(`PartMatchTotal`, 0);
END$$

-- Stand-in for trying and testing the client (listed in server/procedures/README.md): the
-- goods lines of the platform orders that a JSON object of conditions selects, never SQL
-- text: {"timeType": 1 trade, 2 pay, 4 send, 5 confirmation time (other: none), "begin",
-- "end", "tradeNo", "nickName", "ptGoodsNo", "goodsNo" (exact), "ptTitle", "goodsName"
-- (LIKE patterns), "shops", "flags", "classes", "brands" (id lists), "confirm", "marked"
-- (-1 all, 0 no or no extension row, 1 yes), "curStatus", "refund" (-1 all; refund 3 is
-- 3 and 5)}. Every value is read as a value of its type and the statement is fixed, so
-- nothing given becomes code. A line is matched to the system SKU whose merchant code is
-- its spec code (or, with apitrade_bConcatGoodsSkuID and a SKU id, whose goods number
-- and spec code joined are); a pack's line gives one row per member (GoodsType 1), a
-- line without a SKU one row of GoodsType 2. The rows go to the session's own temporary
-- temp_api_tradegoods_filter, emptied first, so two users' filters never mix.
DROP PROCEDURE IF EXISTS `SP_API_TRADE_GOODS_FILTER`$$
CREATE PROCEDURE `SP_API_TRADE_GOODS_FILTER`(IN `SqlWhere` TEXT)
BEGIN
  DECLARE vTime, vConfirm, vMarked, vCur, vRefund, vConcat INT DEFAULT 0;
  DECLARE vBegin, vEnd DATETIME DEFAULT NULL;
  DECLARE vTradeNo, vNick, vPtNo, vGoodsNo, vPtTitle, vGoodsName VARCHAR(1024) DEFAULT '';
  DECLARE vShops, vFlags, vClasses, vBrands TEXT DEFAULT NULL;
  IF `SqlWhere` IS NULL OR JSON_VALID(`SqlWhere`) = 0 OR JSON_TYPE(`SqlWhere`) <> 'OBJECT' THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = '查询条件无效';
  END IF;
  SET vTime = IFNULL(CAST(JSON_VALUE(`SqlWhere`, '$.timeType') AS SIGNED), 0);
  SET vBegin = JSON_VALUE(`SqlWhere`, '$.begin'), vEnd = JSON_VALUE(`SqlWhere`, '$.end');
  SET vTradeNo = IFNULL(JSON_VALUE(`SqlWhere`, '$.tradeNo'), ''), vNick = IFNULL(JSON_VALUE(`SqlWhere`, '$.nickName'), '');
  SET vPtNo = IFNULL(JSON_VALUE(`SqlWhere`, '$.ptGoodsNo'), ''), vGoodsNo = IFNULL(JSON_VALUE(`SqlWhere`, '$.goodsNo'), '');
  SET vPtTitle = IFNULL(JSON_VALUE(`SqlWhere`, '$.ptTitle'), ''), vGoodsName = IFNULL(JSON_VALUE(`SqlWhere`, '$.goodsName'), '');
  SET vConfirm = IFNULL(CAST(JSON_VALUE(`SqlWhere`, '$.confirm') AS SIGNED), -1);
  SET vMarked = IFNULL(CAST(JSON_VALUE(`SqlWhere`, '$.marked') AS SIGNED), -1);
  SET vCur = IFNULL(CAST(JSON_VALUE(`SqlWhere`, '$.curStatus') AS SIGNED), -1);
  SET vRefund = IFNULL(CAST(JSON_VALUE(`SqlWhere`, '$.refund') AS SIGNED), -1);
  SELECT CONCAT(',', GROUP_CONCAT(jt.id), ',') INTO vShops
    FROM JSON_TABLE(`SqlWhere`, '$.shops[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
  SELECT CONCAT(',', GROUP_CONCAT(jt.id), ',') INTO vFlags
    FROM JSON_TABLE(`SqlWhere`, '$.flags[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
  SELECT CONCAT(',', GROUP_CONCAT(jt.id), ',') INTO vClasses
    FROM JSON_TABLE(`SqlWhere`, '$.classes[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
  SELECT CONCAT(',', GROUP_CONCAT(jt.id), ',') INTO vBrands
    FROM JSON_TABLE(`SqlWhere`, '$.brands[*]' COLUMNS (id INT PATH '$')) jt WHERE jt.id IS NOT NULL;
  SELECT IFNULL(MAX(CfgValue + 0), 0) INTO vConcat FROM `g_cfg_sys` WHERE `CfgKey` = 'apitrade_bConcatGoodsSkuID';

  CREATE TEMPORARY TABLE IF NOT EXISTS `temp_api_tradegoods_filter` (
    `RecID` INT NULL DEFAULT 0, `SpecID` INT NULL DEFAULT 0, `GoodsType` INT NULL DEFAULT 0,
    `SpecCount` DECIMAL(19,4) NULL DEFAULT 0, `SpecDiscount` DECIMAL(19,4) NULL DEFAULT 0,
    `SpecPrice` DECIMAL(19,4) NULL DEFAULT 0, `SpecTotal` DECIMAL(19,4) NULL DEFAULT 0);
  DELETE FROM `temp_api_tradegoods_filter`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_tg_match`;
  CREATE TEMPORARY TABLE `tmp_standin_tg_match` AS
    SELECT tg.`RecID`, gs.`SpecID`, gg.`GoodsID`, IFNULL(gg.`bFit`, 0) AS bFit, tg.`GoodsCount`, tg.`Price`,
           tg.`DiscountMoney`, tg.`GoodsTotal`
    FROM `g_api_tradegoods` tg
      JOIN `g_api_tradelist` tt ON tt.`BillID` = tg.`BillID`
      LEFT JOIN `g_api_tradeextend` te ON te.`BillID` = tt.`BillID`
      LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = (
        SELECT MIN(s.`SpecID`) FROM `g_goods_goodsspec` s JOIN `g_goods_goodslist` sl ON sl.`GoodsID` = s.`GoodsID`
        WHERE (s.`SpecBarcode` = tg.`SpecCode` AND tg.`SpecCode` <> '')
           OR (vConcat = 1 AND IFNULL(tg.`SkuID`, '') <> '' AND CONCAT(IFNULL(sl.`GoodsNO`, ''), IFNULL(s.`SpecCode`, '')) = tg.`SpecCode`))
      LEFT JOIN `g_goods_goodslist` gg ON gg.`GoodsID` = gs.`GoodsID`
    WHERE (vTime NOT IN (1, 2, 4, 5) OR (CASE vTime WHEN 1 THEN tt.`TradeTime` WHEN 2 THEN tt.`PayTime`
             WHEN 4 THEN tt.`SndTime` ELSE te.`ConfirmTime` END) BETWEEN vBegin AND vEnd)
      AND (vTradeNo = '' OR tt.`TradeNO` = vTradeNo)
      AND (vNick = '' OR tt.`NickName` = vNick)
      AND (vPtNo = '' OR IF(vConcat = 1 AND IFNULL(tg.`SkuID`, '') <> '', CONCAT(tg.`GoodsNO`, tg.`SpecCode`), tg.`SpecCode`) = vPtNo)
      AND (vGoodsNo = '' OR gg.`GoodsNO` = vGoodsNo)
      AND (vShops IS NULL OR LOCATE(CONCAT(',', tt.`ShopID`, ','), vShops) > 0)
      AND (vFlags IS NULL OR LOCATE(CONCAT(',', gg.`FlagID`, ','), vFlags) > 0)
      AND (vConfirm = -1 OR (vConfirm = 0 AND IFNULL(te.`ConfirmStatus`, 0) = 0) OR (vConfirm > 0 AND te.`ConfirmStatus` = vConfirm))
      AND (vMarked = -1 OR (vMarked = 0 AND IFNULL(te.`bMarked`, 0) = 0) OR (vMarked = 1 AND te.`bMarked` = 1))
      AND (vPtTitle = '' OR tg.`GoodsName` LIKE vPtTitle)
      AND (vGoodsName = '' OR gg.`GoodsName` LIKE vGoodsName)
      AND (vCur = -1 OR tt.`CurStatus` = vCur)
      AND (vRefund = -1 OR tg.`RefundStatus` = vRefund OR (vRefund = 3 AND tg.`RefundStatus` = 5))
      AND (vBrands IS NULL OR LOCATE(CONCAT(',', gg.`BrandID`, ','), vBrands) > 0)
      AND (vClasses IS NULL OR LOCATE(CONCAT(',', gg.`ClassID`, ','), vClasses) > 0);
  INSERT INTO `temp_api_tradegoods_filter` (`RecID`, `SpecID`, `GoodsType`, `SpecCount`, `SpecPrice`, `SpecDiscount`, `SpecTotal`)
    SELECT m.`RecID`, IFNULL(m.`SpecID`, 0), IF(m.`SpecID` IS NULL, 2, 0), m.`GoodsCount`, m.`Price`, m.`DiscountMoney`, m.`GoodsTotal`
    FROM `tmp_standin_tg_match` m WHERE m.`bFit` = 0;
  INSERT INTO `temp_api_tradegoods_filter` (`RecID`, `SpecID`, `GoodsType`, `SpecCount`, `SpecPrice`, `SpecDiscount`, `SpecTotal`)
    SELECT m.`RecID`, fd.`SpecID`, 1, m.`GoodsCount` * fd.`GoodsCount`, fd.`Price`, 0, m.`GoodsCount` * fd.`GoodsCount` * fd.`Price`
    FROM `tmp_standin_tg_match` m JOIN `g_goods_fitdetail` fd ON fd.`FitID` = m.`GoodsID` WHERE m.`bFit` = 1;
  DROP TEMPORARY TABLE IF EXISTS `tmp_standin_tg_match`;
END$$

-- Stand-in: the customs order's failed step again. A customs order (status 10 in a
-- warehouse of kind 8) in a failed state goes back to the waiting state before it
-- (认证失败 1 -> 0, 订单 3 -> 2, 支付单 5 -> 4, 运单 7 -> 6) and a 海关验证失败 (9)
-- to 订单待推送 (2), its feedback text emptied. Refuses, one row each, orders that are
-- missing, no customs orders, or in no failed state.
DROP PROCEDURE IF EXISTS `SP_HG_ORDER_REHANDLE`$$
CREATE PROCEDURE `SP_HG_ORDER_REHANDLE`(IN `TradeIDs` TEXT)
BEGIN
  CALL SP_STANDIN_SPLIT_TRADE_IDS(TradeIDs);
  INSERT INTO tmp_standin_refused
    SELECT i.`Pos`, i.`TradeID`, IFNULL(t.`TradeNO`, ''),
           CASE WHEN t.`TradeID` IS NULL THEN '订单不存在'
                WHEN IFNULL(t.`TradeStatus`, 0) <> 10 OR IFNULL(w.`WarehouseType`, 0) <> 8 THEN '不是跨境订单'
                WHEN IFNULL(t.`OuterTradeStatus`, 0) NOT IN (1, 3, 5, 7, 9) THEN '订单不在失败状态,不需要重新处理'
                ELSE NULL END
    FROM tmp_standin_trade_ids i LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
      LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`;
  DELETE FROM tmp_standin_refused WHERE `ErrorMsg` IS NULL;
  UPDATE `g_trade_tradelist` t JOIN tmp_standin_trade_ids i ON t.`TradeID` = i.`TradeID`
    SET t.`OuterTradeStatus` = IF(t.`OuterTradeStatus` = 9, 2, t.`OuterTradeStatus` - 1), t.`CheckMsg` = ''
    WHERE NOT EXISTS (SELECT 1 FROM tmp_standin_refused r WHERE r.`TradeID` = t.`TradeID`);
  SELECT `TradeID` AS `BillID`, `TradeNO`, `ErrorMsg` FROM tmp_standin_refused ORDER BY `Pos`;
END$$

-- Hands one platform order over into a system order. Refuses (code, message) an
-- unknown order, one not in 待递交, one held for unpaid orders (unless pNoDelay), one
-- with a refund, one without goods lines and one whose goods code matches no SKU.
-- Otherwise makes a system order in 待审核 (or joins an open order of the same
-- receiver and address when pMerge is 1), sets the platform order to 已递交 with its
-- TradeID and writes a log line. No transaction statements: the caller's holds it.
DROP PROCEDURE IF EXISTS `SP_STANDIN_DELIVER_ONE`$$
CREATE PROCEDURE `SP_STANDIN_DELIVER_ONE`(IN pBill VARCHAR(64), IN pOperator INT, IN pMerge INT, IN pNoDelay INT,
    IN pConcat INT, OUT oCode INT, OUT oMsg VARCHAR(1024))
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vDelay, vRefund, vShop, vCustomer, vWarehouse INT DEFAULT 0;
  DECLARE vTrade INT DEFAULT NULL;
  DECLARE vTradeNO, vNick, vName, vAdr, vBadCode VARCHAR(255) DEFAULT NULL;
  SELECT a.`CurStatus`, IFNULL(a.`bDelayForUnpay`, 0), IFNULL(a.`RefundStatus`, 0), IFNULL(a.`ShopID`, 0),
         IFNULL(a.`TradeNO`, ''), IFNULL(a.`NickName`, ''), IFNULL(a.`CustomerName`, ''), IFNULL(a.`Adr`, '')
    INTO vStatus, vDelay, vRefund, vShop, vTradeNO, vNick, vName, vAdr
    FROM `g_api_tradelist` a WHERE a.`BillID` = pBill LIMIT 1 FOR UPDATE;
  SELECT MIN(g.`SpecCode`) INTO vBadCode FROM `g_api_tradegoods` g
    WHERE g.`BillID` = pBill AND NOT EXISTS (
      SELECT 1 FROM `g_goods_goodsspec` s LEFT JOIN `g_goods_goodslist` gl ON gl.`GoodsID` = s.`GoodsID`
      WHERE (s.`SpecBarcode` = g.`SpecCode` AND g.`SpecCode` <> '')
         OR (pConcat = 1 AND CONCAT(IFNULL(gl.`GoodsNO`, ''), IFNULL(s.`SpecCode`, '')) = g.`SpecCode`));
  IF vStatus IS NULL THEN
    SET oCode = 1, oMsg = '原始单不存在';
  ELSEIF vStatus <> 2 THEN
    SET oCode = 2, oMsg = '原始单不是待递交状态';
  ELSEIF vDelay <> 0 AND IFNULL(pNoDelay, 0) = 0 THEN
    SET oCode = 3, oMsg = '已付款订单等待未付款订单';
  ELSEIF vRefund <> 0 THEN
    SET oCode = 4, oMsg = '原始单有退款';
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_api_tradegoods` g WHERE g.`BillID` = pBill) THEN
    SET oCode = 5, oMsg = '原始单没有货品';
  ELSEIF vBadCode IS NOT NULL THEN
    SET oCode = 6, oMsg = CONCAT('商家编码[', vBadCode, ']没有对应的货品');
  ELSE
    SELECT MIN(c.`CustomerID`) INTO vCustomer FROM `g_customer_customerlist` c WHERE c.`NickName` = vNick;
    IF vCustomer IS NULL THEN
      INSERT INTO `g_customer_customerlist` (`NickName`, `CustomerName`, `Adr`, `RegTime`)
        SELECT a.`NickName`, a.`CustomerName`, a.`Adr`, NOW() FROM `g_api_tradelist` a WHERE a.`BillID` = pBill;
      SET vCustomer = LAST_INSERT_ID();
    END IF;
    IF IFNULL(pMerge, 0) = 1 THEN
      SELECT MIN(t.`TradeID`) INTO vTrade FROM `g_trade_tradelist` t
        WHERE t.`TradeStatus` = 2 AND t.`SndTo` = vName AND t.`Adr` = vAdr AND vName <> '' AND vAdr <> '';
    END IF;
    IF vTrade IS NULL THEN
      SELECT IFNULL(MIN(w.`WarehouseID`), 0) INTO vWarehouse FROM `g_cfg_warehouselist` w WHERE IFNULL(w.`bBlockUp`, 0) = 0;
      INSERT INTO `g_trade_tradelist` (`TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `CustomerID`, `TradeStatus`,
          `RegTime`, `TradeTime`, `PayTime`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `CustomerRemark`,
          `Remark`, `InvoiceTitle`, `InvoiceContent`, `bInvoice`, `PostageTotal`, `FavourableTotal`, `RegOperatorID`,
          `TradeFrom`, `RefundStatus`)
        SELECT IFNULL(FN_GENERATE_SYS_NO('g_trade_tradelist', 'TradeNO'), CONCAT('QT', a.`BillID`)), a.`TradeNO`,
               a.`ShopID`, vWarehouse, vCustomer, 2, NOW(), a.`TradeTime`, a.`PayTime`, a.`CustomerName`,
               IF(IFNULL(a.`Mobile`, '') <> '', a.`Mobile`, a.`Phone`), a.`Province`, a.`City`, a.`Town`, a.`Adr`,
               a.`Zip`, a.`CustomerRemark`, a.`Remark`, a.`InvoiceTitle`, a.`InvoiceContent`,
               IFNULL(a.`InvoiceTitle`, '') <> '', a.`PostFee`, a.`FavourableMoney`, pOperator, '1', 0
        FROM `g_api_tradelist` a WHERE a.`BillID` = pBill;
      SET vTrade = LAST_INSERT_ID();
    ELSE
      UPDATE `g_trade_tradelist` t JOIN `g_api_tradelist` a ON a.`BillID` = pBill
        SET t.`TradeNO2` = CONCAT(t.`TradeNO2`, ',', a.`TradeNO`), t.`PostageTotal` = t.`PostageTotal` + a.`PostFee`,
            t.`FavourableTotal` = t.`FavourableTotal` + a.`FavourableMoney`
        WHERE t.`TradeID` = vTrade;
    END IF;
    INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `DiscountMoney`,
        `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `PlatGoodsName`, `PlatSpecName`, `Remark`)
      SELECT vTrade, s.`GoodsID`, s.`SpecID`, g.`GoodsCount`, g.`Price`, g.`DiscountMoney`, g.`GoodsNO`, g.`GoodsName`,
             g.`SpecCode`, g.`SpecName`, g.`GoodsName`, g.`SpecName`, g.`Remark`
      FROM `g_api_tradegoods` g
      JOIN `g_goods_goodsspec` s ON s.`SpecID` = (
        SELECT MIN(s2.`SpecID`) FROM `g_goods_goodsspec` s2 LEFT JOIN `g_goods_goodslist` gl ON gl.`GoodsID` = s2.`GoodsID`
        WHERE (s2.`SpecBarcode` = g.`SpecCode` AND g.`SpecCode` <> '')
           OR (pConcat = 1 AND CONCAT(IFNULL(gl.`GoodsNO`, ''), IFNULL(s2.`SpecCode`, '')) = g.`SpecCode`))
      WHERE g.`BillID` = pBill ORDER BY g.`RecID`;
    UPDATE `g_trade_tradelist` t SET
      t.`GoodsTotal` = (SELECT IFNULL(SUM(g.`SellCount` * g.`SellPrice` - g.`DiscountMoney`), 0)
                         FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade),
      t.`SellSkuCount` = (SELECT IFNULL(SUM(g.`SellCount`), 0) FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade),
      t.`GoodsTypeCount` = (SELECT COUNT(DISTINCT g.`SpecID`) FROM `g_trade_goodslist` g WHERE g.`TradeID` = vTrade)
      WHERE t.`TradeID` = vTrade;
    UPDATE `g_trade_tradelist` t SET t.`RcvTotal` = t.`GoodsTotal` + t.`PostageTotal` - t.`FavourableTotal`,
        t.`alltotal` = t.`GoodsTotal` + t.`PostageTotal` - t.`FavourableTotal`
      WHERE t.`TradeID` = vTrade;
    UPDATE `g_api_tradelist` SET `CurStatus` = 4, `TradeID` = vTrade, `bDelayForUnpay` = 0 WHERE `BillID` = pBill;
    INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `LogDetail`, `LogTime`, `Type`)
      VALUES (vTrade, pOperator, CONCAT('递交原始单:', vTradeNO), NOW(), 0);
    SET oCode = 0, oMsg = '';
  END IF;
END$$

-- Hands over the listed platform orders one by one; answers the refused ones
-- (`TradeNO`, `CustomerName`, `ErrorMsg`) in list order. The automatic merge and the
-- concatenated goods codes follow the settings; paid orders held for unpaid ones
-- stay held.
DROP PROCEDURE IF EXISTS `SP_DELIVER_SOME_TRADES`$$
CREATE PROCEDURE `SP_DELIVER_SOME_TRADES`(IN `OperatorID` INT, IN `BillIDs` TEXT)
BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(BillIDs, '');
  DECLARE vBill VARCHAR(64);
  DECLARE vPos, vCode INT DEFAULT 0;
  DECLARE vMsg VARCHAR(1024);
  DECLARE vMerge, vConcat INT DEFAULT 0;
  SELECT IFNULL(MAX(CfgValue + 0), 0) INTO vMerge FROM `g_cfg_sys` WHERE `CfgKey` = 'apitrade_bDeliverAutoMerge';
  SELECT IFNULL(MAX(CfgValue + 0), 0) INTO vConcat FROM `g_cfg_sys` WHERE `CfgKey` = 'apitrade_bConcatGoodsSkuID';
  DROP TEMPORARY TABLE IF EXISTS `tmp_deliver_refused`;
  CREATE TEMPORARY TABLE `tmp_deliver_refused` (`Pos` INT, `BillID` VARCHAR(64), `ErrorMsg` VARCHAR(1024));
  WHILE vRest <> '' DO
    SET vPos = vPos + 1;
    SET vBill = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    IF vBill <> '' THEN
      CALL SP_STANDIN_DELIVER_ONE(vBill, OperatorID, vMerge, 0, vConcat, vCode, vMsg);
      IF vCode <> 0 THEN
        INSERT INTO `tmp_deliver_refused` VALUES (vPos, vBill, vMsg);
      END IF;
    END IF;
  END WHILE;
  SELECT IFNULL(a.`TradeNO`, r.`BillID`) AS `TradeNO`, IFNULL(a.`NickName`, '') AS `CustomerName`, r.`ErrorMsg`
    FROM `tmp_deliver_refused` r LEFT JOIN `g_api_tradelist` a ON a.`BillID` = r.`BillID` ORDER BY r.`Pos`;
  DROP TEMPORARY TABLE IF EXISTS `tmp_deliver_refused`;
END$$

-- One platform order, answered through the OUT variables (ResultCode 0: handed over).
-- The reference declares `BillID` INT (here VARCHAR(64)).
DROP PROCEDURE IF EXISTS `SP_DELIVER_TRADE`$$
CREATE PROCEDURE `SP_DELIVER_TRADE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `TradeNO` VARCHAR(1024),
    OUT `CustomerName` VARCHAR(1024), IN `BillID` VARCHAR(64), IN `OperatorID` INT, IN `bDeliverAutoMerge` INT,
    IN `bNoDelay` INT, IN `bConcatGoodsSkuID` INT)
BEGIN
  DECLARE vCode INT DEFAULT 0;
  DECLARE vMsg VARCHAR(1024) DEFAULT '';
  CALL SP_STANDIN_DELIVER_ONE(BillID, OperatorID, bDeliverAutoMerge, bNoDelay, bConcatGoodsSkuID, vCode, vMsg);
  SET ResultCode = vCode, ErrorMsg = vMsg;
  SELECT IFNULL(MAX(a.`TradeNO`), BillID), IFNULL(MAX(a.`NickName`), '') INTO TradeNO, CustomerName
    FROM `g_api_tradelist` a WHERE a.`BillID` = BillID;
END$$

DROP PROCEDURE IF EXISTS `SP_SHOP_AUTH_NONCE`$$
CREATE PROCEDURE `SP_SHOP_AUTH_NONCE`(IN `ShopID` INT)
BEGIN
  DECLARE n VARCHAR(64) DEFAULT LOWER(HEX(RANDOM_BYTES(16)));
  DELETE FROM `g_cfg_shopauth_nonce` WHERE `ExpireTime` < NOW() - INTERVAL 1 DAY;
  INSERT INTO `g_cfg_shopauth_nonce`(`ShopID`, `Nonce`, `ExpireTime`, `bUsed`)
    VALUES (ShopID, n, NOW() + INTERVAL 30 MINUTE, 0);
  SELECT n AS `Nonce`;
END$$

DELIMITER ;
