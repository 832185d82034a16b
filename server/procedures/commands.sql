-- Outer-system commands: the developer's server answers "sys_ext_cmd" with
-- CALL EXT_<module>_<method>(...) and logs both command forms
-- (tests/support/dti_ext_command.cpp). The EXT_ procedures are stand-ins for trying
-- and testing the client (listed in server/procedures/README.md): they change the demo
-- data as the platform service would, not as the production server does.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Refunds: the platform accepts a known refund (flag 0). Approval and its cancellation
-- also mark the row as the platform service does; the client writes bChecked as well.
DROP PROCEDURE IF EXISTS `EXT_STANDIN_REFUND_ANSWER`$$
CREATE PROCEDURE `EXT_STANDIN_REFUND_ANSWER`(IN `pRecID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_api_refundlist` WHERE `RecID` = pRecID) THEN
    SELECT 0 AS `Flag`, '' AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, '平台没有该退款单' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_refund_sync_refund_refuse`$$
CREATE PROCEDURE `EXT_refund_sync_refund_refuse`(IN `pRecID` INT, IN `pMessage` TEXT)
BEGIN
  CALL EXT_STANDIN_REFUND_ANSWER(pRecID);
END$$

DROP PROCEDURE IF EXISTS `EXT_refund_sync_refund_examine`$$
CREATE PROCEDURE `EXT_refund_sync_refund_examine`(IN `pRecID` INT, IN `pMessage` TEXT, IN `pUserName` VARCHAR(255))
BEGIN
  UPDATE `g_api_refundlist` SET `bChecked` = 1 WHERE `RecID` = pRecID;
  CALL EXT_STANDIN_REFUND_ANSWER(pRecID);
END$$

DROP PROCEDURE IF EXISTS `EXT_refund_sync_refund_examine_cancel`$$
CREATE PROCEDURE `EXT_refund_sync_refund_examine_cancel`(IN `pRecID` INT, IN `pMessage` TEXT, IN `pUserName` VARCHAR(255))
BEGIN
  UPDATE `g_api_refundlist` SET `bChecked` = 0 WHERE `RecID` = pRecID;
  CALL EXT_STANDIN_REFUND_ANSWER(pRecID);
END$$

-- Outsourced cancel by the outer or own order number; the order returns to state 0.
-- Kinds 1 and 3 are the outsourced orders' kinds, 2 and 4 the returns'; other kinds
-- are answered as unsupported until their orders exist here.
DROP PROCEDURE IF EXISTS `EXT_outer_cancel_order`$$
CREATE PROCEDURE `EXT_outer_cancel_order`(IN `pWarehouseID` INT, IN `pOrderNO` VARCHAR(255), IN `pKind` INT)
proc: BEGIN
  DECLARE vID INT;
  -- A purchase order (kind 0 for type 1, 1 for type 9) is found by its outer number;
  -- the warehouse forgets it, the order's own state is the client's to change.
  IF pKind IN (0, 1) AND IFNULL(pOrderNO, '') <> '' THEN
    SET vID = (SELECT `OrderID` FROM `g_purchase_order` WHERE `OuterOrderNO` = pOrderNO
                AND FIND_IN_SET(pWarehouseID, `WarehouseIDList`) LIMIT 1);
    IF vID IS NOT NULL THEN
      SELECT 11 AS `Code`, 1 AS `Flag`, '取消成功' AS `Msg`;
      LEAVE proc;
    END IF;
  END IF;
  IF pKind = 0 THEN
    SELECT 11 AS `Code`, 0 AS `Flag`, '外部系统没有该采购单' AS `Msg`;
    LEAVE proc;
  END IF;
  CASE
    WHEN pKind IN (1, 3) THEN
      SET vID = (SELECT `TradeID` FROM `g_trade_tradelist` WHERE `WarehouseID` = pWarehouseID
                 AND IFNULL(pOrderNO, '') <> '' AND (`OuterTradeNO` = pOrderNO OR `TradeNO` = pOrderNO) LIMIT 1);
      IF vID IS NULL THEN
        SELECT 11 AS `Code`, 0 AS `Flag`, '外部系统没有该订单' AS `Msg`;
      ELSE
        UPDATE `g_trade_tradelist` SET `OuterTradeStatus` = 0, `OuterTradeNO` = '', `CheckMsg` = '已取消'
          WHERE `TradeID` = vID;
        SELECT 11 AS `Code`, 1 AS `Flag`, '取消成功' AS `Msg`;
      END IF;
    WHEN pKind IN (2, 4) THEN
      -- Returns by their submission number (4 Kejie, 2 Qimen): the outer warehouse
      -- withdraws a return it has not received yet.
      SET vID = (SELECT `SellbackID` FROM `g_sellback_list` WHERE `OuterWarehouseID` = pWarehouseID
                 AND IFNULL(pOrderNO, '') <> '' AND `OuterOrderNO` = pOrderNO LIMIT 1);
      IF vID IS NULL THEN
        SELECT 11 AS `Code`, 0 AS `Flag`, '外部系统没有该退换单' AS `Msg`;
      ELSEIF (SELECT IFNULL(`bStockin`, 0) FROM `g_sellback_list` WHERE `SellbackID` = vID) <> 0 THEN
        SELECT 11 AS `Code`, 0 AS `Flag`, '外部仓库已收货,不能取消' AS `Msg`;
      ELSE
        SELECT 11 AS `Code`, 1 AS `Flag`, '取消成功' AS `Msg`;
      END IF;
    ELSE
      SELECT 11 AS `Code`, 0 AS `Flag`, CONCAT('不支持的取消类型', pKind) AS `Msg`;
  END CASE;
END$$

-- Customs: close and query a known order's declaration.
DROP PROCEDURE IF EXISTS `EXT_outer_cancel_trade`$$
CREATE PROCEDURE `EXT_outer_cancel_trade`(IN `pTradeID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_trade_tradelist` WHERE `TradeID` = pTradeID) THEN
    SELECT 0 AS `Status`, 1 AS `Flag`, '海关订单已关闭' AS `Msg`;
  ELSE
    SELECT 0 AS `Status`, 0 AS `Flag`, '海关没有该订单的申报单' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_outer_query_trade_by_no`$$
CREATE PROCEDURE `EXT_outer_query_trade_by_no`(IN `pTradeID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_trade_tradelist` WHERE `TradeID` = pTradeID) THEN
    SELECT 0 AS `Status`, 1 AS `Flag`, '申报单已放行' AS `Msg`;
  ELSE
    SELECT 0 AS `Status`, 0 AS `Flag`, '海关没有该订单的申报单' AS `Msg`;
  END IF;
END$$

-- WMS (warehouse type 5): one order id or a "1,2,3" list; flag 1 with the first
-- refused order, else flag 0. Submit sets outer state 2, cancel 0, consign 7.
-- A list of 物流宝 orders only (warehouse type 2, or no warehouse row) follows the
-- logistics warehouse instead: it takes each order in an allowed state (submit 0/1/2
-- → 4 with outer number WLB<id>, cancel 3-6 → 2, consign 3-5 → 6) unless the order is
-- marked bOperating, and names the first it did not take with flag 1.
DROP PROCEDURE IF EXISTS `EXT_STANDIN_WMS_CHANGE`$$
CREATE PROCEDURE `EXT_STANDIN_WMS_CHANGE`(IN `pTradeIDs` TEXT, IN `pAllowed` VARCHAR(64), IN `pNewStatus` INT,
                                          IN `pWlbAllowed` VARCHAR(64), IN `pWlbNewStatus` INT)
BEGIN
  DECLARE vBad VARCHAR(255);
  CALL SP_STANDIN_SPLIT_TRADE_IDS(pTradeIDs);
  IF EXISTS (SELECT 1 FROM tmp_standin_trade_ids) AND NOT EXISTS (
       SELECT 1 FROM tmp_standin_trade_ids i
       LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
       LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`
       WHERE t.`TradeID` IS NULL OR IFNULL(w.`WarehouseType`, 2) <> 2) THEN
    DROP TEMPORARY TABLE IF EXISTS tmp_standin_wlb_taken;
    CREATE TEMPORARY TABLE tmp_standin_wlb_taken (`TradeID` INT PRIMARY KEY);
    INSERT INTO tmp_standin_wlb_taken
      SELECT t.`TradeID` FROM tmp_standin_trade_ids i JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
      WHERE t.`TradeStatus` = 10 AND IFNULL(t.`bOperating`, 0) = 0
        AND FIND_IN_SET(IFNULL(t.`OuterTradeStatus`, 0), pWlbAllowed);
    SET vBad = (SELECT CONCAT(t.`TradeNO`, IF(IFNULL(t.`bOperating`, 0) <> 0, '物流宝正在处理', '不是该状态的物流宝订单'))
                FROM tmp_standin_trade_ids i JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
                WHERE i.`TradeID` NOT IN (SELECT `TradeID` FROM tmp_standin_wlb_taken)
                ORDER BY i.`Pos` LIMIT 1);
    UPDATE `g_trade_tradelist` t JOIN tmp_standin_wlb_taken k ON k.`TradeID` = t.`TradeID`
      SET t.`OuterTradeStatus` = pWlbNewStatus,
          t.`OuterTradeNO` = IF(pWlbNewStatus = 4, CONCAT('WLB', t.`TradeID`), t.`OuterTradeNO`);
    DROP TEMPORARY TABLE IF EXISTS tmp_standin_wlb_taken;
    SELECT IF(vBad IS NULL, 0, 1) AS `Flag`, IFNULL(vBad, '') AS `Msg`;
  ELSE
    SET vBad = (SELECT CONCAT(IFNULL(t.`TradeNO`, i.`TradeID`),
                              IF(t.`TradeID` IS NULL, '不存在', '不是该状态的京东仓储订单'))
                FROM tmp_standin_trade_ids i
                LEFT JOIN `g_trade_tradelist` t ON t.`TradeID` = i.`TradeID`
                LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`
                WHERE t.`TradeID` IS NULL OR t.`TradeStatus` <> 10 OR IFNULL(w.`WarehouseType`, 0) <> 5
                   OR NOT FIND_IN_SET(IFNULL(t.`OuterTradeStatus`, 0), pAllowed)
                ORDER BY i.`Pos` LIMIT 1);
    IF vBad IS NOT NULL THEN
      SELECT 1 AS `Flag`, vBad AS `Msg`;
    ELSE
      UPDATE `g_trade_tradelist` t JOIN tmp_standin_trade_ids i ON t.`TradeID` = i.`TradeID`
        SET t.`OuterTradeStatus` = pNewStatus,
            t.`OuterTradeNO` = IF(pNewStatus = 0, '', CONCAT('WMS', t.`TradeID`));
      SELECT 0 AS `Flag`, '' AS `Msg`;
    END IF;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_create_wms_trade`$$
CREATE PROCEDURE `EXT_wms_create_wms_trade`(IN `pTradeIDs` TEXT)
BEGIN
  CALL EXT_STANDIN_WMS_CHANGE(pTradeIDs, '0,1', 2, '0,1,2', 4);
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_cancel_wms_trade`$$
CREATE PROCEDURE `EXT_wms_cancel_wms_trade`(IN `pTradeIDs` TEXT)
BEGIN
  CALL EXT_STANDIN_WMS_CHANGE(pTradeIDs, '0,1,2', 0, '3,4,5,6', 2);
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_consign_wms_trade`$$
CREATE PROCEDURE `EXT_wms_consign_wms_trade`(IN `pTradeIDs` TEXT)
BEGIN
  CALL EXT_STANDIN_WMS_CHANGE(pTradeIDs, '2,5,6', 7, '3,4,5', 6);
END$$

-- 物流宝 queries over numbers joined by ",": the outer numbers of waiting orders by
-- their platform numbers (OuterTradeNO2 "LP<id>"), and the waybills of shipped ones by
-- their outer numbers (PostID "WB<id>", outer state 7). An unknown number answers code
-- 1 and names it; nothing changes then.
DROP PROCEDURE IF EXISTS `EXT_STANDIN_WLB_QUERY`$$
CREATE PROCEDURE `EXT_STANDIN_WLB_QUERY`(IN `pNumbers` TEXT, IN `pWaybill` INT)
BEGIN
  DECLARE vRest TEXT DEFAULT IFNULL(pNumbers, '');
  DECLARE vPiece VARCHAR(255);
  DECLARE vBad VARCHAR(255) DEFAULT NULL;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_wlb_numbers;
  CREATE TEMPORARY TABLE tmp_standin_wlb_numbers (`Number` VARCHAR(255));
  WHILE vRest <> '' DO
    SET vPiece = TRIM(SUBSTRING_INDEX(vRest, ',', 1));
    SET vRest = IF(LOCATE(',', vRest) > 0, SUBSTRING(vRest, LOCATE(',', vRest) + 1), '');
    IF vPiece <> '' THEN
      INSERT INTO tmp_standin_wlb_numbers VALUES (vPiece);
    END IF;
  END WHILE;
  SET vBad = (SELECT n.`Number` FROM tmp_standin_wlb_numbers n
              WHERE NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` t
                                LEFT JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`
                                WHERE t.`TradeStatus` = 10 AND IFNULL(w.`WarehouseType`, 2) = 2
                                  AND IF(pWaybill = 1, t.`OuterTradeNO2`, t.`TradeNO2`) = n.`Number`)
              LIMIT 1);
  IF vBad IS NOT NULL THEN
    SELECT 1 AS `Code`, CONCAT('物流宝没有该订单:', vBad) AS `Msg`;
  ELSEIF pWaybill = 1 THEN
    UPDATE `g_trade_tradelist` t JOIN tmp_standin_wlb_numbers n ON n.`Number` = t.`OuterTradeNO2`
      SET t.`PostID` = CONCAT('WB', t.`TradeID`), t.`OuterTradeStatus` = 7 WHERE t.`TradeStatus` = 10;
    SELECT 0 AS `Code`, '' AS `Msg`;
  ELSE
    UPDATE `g_trade_tradelist` t JOIN tmp_standin_wlb_numbers n ON n.`Number` = t.`TradeNO2`
      SET t.`OuterTradeNO2` = CONCAT('LP', t.`TradeID`) WHERE t.`TradeStatus` = 10;
    SELECT 0 AS `Code`, '' AS `Msg`;
  END IF;
  DROP TEMPORARY TABLE IF EXISTS tmp_standin_wlb_numbers;
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_get_wlb_trade_status`$$
CREATE PROCEDURE `EXT_wms_get_wlb_trade_status`(IN `pNumbers` TEXT)
BEGIN
  CALL EXT_STANDIN_WLB_QUERY(pNumbers, 0);
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_get_wlb_way_bill`$$
CREATE PROCEDURE `EXT_wms_get_wlb_way_bill`(IN `pNumbers` TEXT)
BEGIN
  CALL EXT_STANDIN_WLB_QUERY(pNumbers, 1);
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_get_wms_trade_status`$$
CREATE PROCEDURE `EXT_wms_get_wms_trade_status`(IN `pTradeID` INT)
BEGIN
  DECLARE vStatus INT;
  SET vStatus = (SELECT t.`OuterTradeStatus` FROM `g_trade_tradelist` t
                 JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = t.`WarehouseID`
                 WHERE t.`TradeID` = pTradeID AND w.`WarehouseType` = 5);
  IF vStatus IS NULL THEN
    SELECT 1 AS `Flag`, 'WMS没有该订单' AS `Msg`;
  ELSE
    SELECT 0 AS `Flag`, CONCAT('WMS状态:', vStatus) AS `Msg`;
  END IF;
END$$

-- Logistics print: orders are taken; cancel and trace refresh answer nothing.
DROP PROCEDURE IF EXISTS `EXT_logisticprint_deal_trade`$$
CREATE PROCEDURE `EXT_logisticprint_deal_trade`(IN `pTradeIDs` TEXT)
BEGIN
  SELECT 0 AS `Flag`, '' AS `Msg`;
END$$

DROP PROCEDURE IF EXISTS `EXT_logisticprint_cancel_trade`$$
CREATE PROCEDURE `EXT_logisticprint_cancel_trade`(IN `pTradeIDs` TEXT)
BEGIN
  DO 0;
END$$

DROP PROCEDURE IF EXISTS `EXT_logisticprint_logistic_trades`$$
CREATE PROCEDURE `EXT_logisticprint_logistic_trades`(IN `pPostID` VARCHAR(255), IN `pLogisticID` INT)
BEGIN
  DECLARE vCode VARCHAR(255);
  DECLARE vOrder INT;
  SET vCode = (SELECT `LogisticCode` FROM `g_cfg_logisticlist` WHERE `LogisticID` = pLogisticID);
  IF vCode IS NOT NULL AND IFNULL(pPostID, '') <> '' THEN
    SET vOrder = IFNULL((SELECT `TradeID` FROM `g_trade_tradelist`
                         WHERE `PostID` = pPostID AND `LogisticID` = pLogisticID ORDER BY `TradeID` LIMIT 1), 0);
    -- A problem parcel and a handled one keep their state; the others are in transit.
    INSERT INTO `g_api_logisticlist` (`LogisticID`, `LogisticCode`, `PostID`, `LastDetailTime`, `PostStatus`, `OrderID`)
      VALUES (pLogisticID, vCode, pPostID, NOW(), 2, vOrder)
      ON DUPLICATE KEY UPDATE `LastDetailTime` = NOW(), `PostStatus` = IF(`PostStatus` IN (4, 7), `PostStatus`, 2),
                              `OrderID` = IF(IFNULL(`OrderID`, 0) = 0, vOrder, `OrderID`);
    SET vOrder = (SELECT `OrderID` FROM `g_api_logisticlist` WHERE `LogisticID` = pLogisticID AND `PostID` = pPostID);
    DELETE FROM `g_api_logisticdetail` WHERE `OrderID` = vOrder AND `AcceptStation` IN ('【揽收】快件已揽收', '【运输】快件运输中');
    INSERT INTO `g_api_logisticdetail` (`OrderID`, `AcceptStation`, `AcceptTime`) VALUES
      (vOrder, '【揽收】快件已揽收', NOW() - INTERVAL 1 HOUR),
      (vOrder, '【运输】快件运输中', NOW());
  END IF;
END$$

-- Waybill service of the pooled kinds but STO-RM: pCount (at most 1000) new numbers
-- in the company's pool, counted on from the pool's size.
DROP PROCEDURE IF EXISTS `EXT_waybill_get_waybill_list`$$
CREATE PROCEDURE `EXT_waybill_get_waybill_list`(IN `pLogisticID` INT, IN `pCount` INT)
BEGIN
  DECLARE vCode VARCHAR(255);
  DECLARE vBase INT;
  DECLARE vI INT DEFAULT 0;
  SET vCode = (SELECT `ErpLogisticCode` FROM `g_cfg_logisticlist` WHERE `LogisticID` = pLogisticID);
  IF IFNULL(vCode, '') NOT IN ('EMS-RM', 'ZT-RM', 'YTO-RM') THEN
    SELECT 1 AS `Flag`, '该物流公司未开通电子面单服务' AS `Msg`;
  ELSE
    SET vBase = (SELECT COUNT(*) FROM `g_logistic_postlist` WHERE `LogisticID` = pLogisticID);
    WHILE vI < LEAST(GREATEST(IFNULL(pCount, 0), 0), 1000) DO
      SET vI = vI + 1;
      INSERT IGNORE INTO `g_logistic_postlist` (`LogisticID`, `PostID`, `CreateTime`)
        VALUES (pLogisticID, CONCAT(CASE vCode WHEN 'EMS-RM' THEN '11' WHEN 'ZT-RM' THEN '73' ELSE 'YT' END,
                                    LPAD(vBase + vI, 10, '0')), NOW());
    END WHILE;
    SELECT 0 AS `Flag`, CONCAT('已获取', vI, '个物流单号') AS `Msg`;
  END IF;
END$$

-- Platform print data: per order (LBP members) when a platform number is given,
-- else the package code of a Taobao shop (ShopType 1 or 2).
DROP PROCEDURE IF EXISTS `EXT_trade_get_print_data`$$
CREATE PROCEDURE `EXT_trade_get_print_data`(IN `pShopID` INT, IN `pTradeNO2` VARCHAR(255))
BEGIN
  IF IFNULL(pTradeNO2, '') = '' THEN
    IF EXISTS (SELECT 1 FROM `g_cfg_shoplist` WHERE `ShopID` = pShopID AND `ShopType` IN (1, 2)) THEN
      SELECT JSON_OBJECT('status', 0, 'qrcodeurl', CONCAT('https://qr.example.com/package/', pShopID)) AS `Answer`;
    ELSE
      SELECT JSON_OBJECT('status', 1, 'msg', '店铺不支持包裹码') AS `Answer`;
    END IF;
  ELSEIF EXISTS (SELECT 1 FROM `g_cfg_shoplist` WHERE `ShopID` = pShopID AND `ShopType` IN (7, 15))
         AND NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` WHERE `TradeNO2` = pTradeNO2 AND `ShopID` = pShopID) THEN
    SELECT JSON_OBJECT('status', 1, 'msg', '平台没有该订单的面单数据') AS `Answer`;
  ELSEIF EXISTS (SELECT 1 FROM `g_cfg_shoplist` WHERE `ShopID` = pShopID AND `ShopType` = 15) THEN
    -- Yixun's e-waybill: delivery date with its part of the day, the 12-character code
    SELECT JSON_OBJECT('status', 0, 'auditDeliveryDate', CONCAT(DATE_FORMAT(NOW(), '%Y-%m-%d'), '晚上'),
                       'deliveryCode', CONCAT('YX', LPAD(t.`TradeID`, 6, '0'), '0011'), 'receiveSite', '上海宝山站',
                       'returnDelivery', 0, 'thirdPartyCode', 1, 'billCount', 1) AS `Answer`
      FROM `g_trade_tradelist` t WHERE t.`TradeNO2` = pTradeNO2 AND t.`ShopID` = pShopID LIMIT 1;
  ELSEIF EXISTS (SELECT 1 FROM `g_cfg_shoplist` WHERE `ShopID` = pShopID AND `ShopType` = 7) THEN
    -- Dangdang's cash-on-delivery waybill: its shop code, delivery time and number
    SELECT JSON_OBJECT('status', 0, 'shopID', CONCAT('DD', pShopID), 'sendGoodsTime', '工作日 9:00-18:00',
                       'expressNo', CONCAT('DDCOD', t.`TradeID`)) AS `Answer`
      FROM `g_trade_tradelist` t WHERE t.`TradeNO2` = pTradeNO2 AND t.`ShopID` = pShopID LIMIT 1;
  ELSEIF EXISTS (SELECT 1 FROM `g_trade_tradelist` WHERE `TradeNO2` = pTradeNO2 AND `ShopID` = pShopID) THEN
    SELECT JSON_OBJECT('status', 0, 'bf_deli_good_glag', '1', 'cky2_name', '杭州中转仓', 'partner', '菜鸟物流',
                       'cod_time_name', '当日达') AS `Answer`;
  ELSE
    SELECT JSON_OBJECT('status', 1, 'msg', '平台没有该订单的打印数据') AS `Answer`;
  END IF;
END$$

-- Outer interface: takes a checked stock-in with lines of a warehouse bound to an
-- interface of type 0 (push state 2 and the answer in OperationLog); refuses any other
-- known stock-in with push state 1 and the reason there.
DROP PROCEDURE IF EXISTS `EXT_interface_push_stockin`$$
CREATE PROCEDURE `EXT_interface_push_stockin`(IN `pStockinID` INT)
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vWarehouse INT DEFAULT 0;
  DECLARE vMsg VARCHAR(255) DEFAULT '';
  SELECT `Status`, `WarehouseID` INTO vStatus, vWarehouse FROM `g_stock_stockin` WHERE `StockinID` = pStockinID;
  IF vStatus IS NULL THEN
    SELECT 1 AS `Flag`, '入库单不存在' AS `Msg`;
  ELSE
    IF vStatus <> 1 THEN
      SET vMsg = '入库单未审核';
    ELSEIF NOT EXISTS (SELECT 1 FROM `g_cfg_interfacewarehouse` iw JOIN `g_cfg_interfacelist` il
                        ON il.`InterfaceID` = iw.`InterfaceID`
                       WHERE iw.`WarehouseID` = vWarehouse AND il.`InterfaceType` = 0) THEN
      SET vMsg = '该仓库没有对接外部系统';
    ELSEIF NOT EXISTS (SELECT 1 FROM `g_stock_stockindetail` WHERE `StockinID` = pStockinID) THEN
      SET vMsg = '入库单没有货品明细';
    END IF;
    IF vMsg = '' THEN
      UPDATE `g_stock_stockin` SET `OuterOrderStatus` = 2, `OperationLog` = '推送成功' WHERE `StockinID` = pStockinID;
      SELECT 0 AS `Flag`, '推送成功' AS `Msg`;
    ELSE
      UPDATE `g_stock_stockin` SET `OuterOrderStatus` = 1, `OperationLog` = vMsg WHERE `StockinID` = pStockinID;
      SELECT 1 AS `Flag`, vMsg AS `Msg`;
    END IF;
  END IF;
END$$

-- WMS stock of a SKU in a type-5 warehouse (the client's own figure stands in).
DROP PROCEDURE IF EXISTS `EXT_wms_get_wms_stock`$$
CREATE PROCEDURE `EXT_wms_get_wms_stock`(IN `pWarehouseID` INT, IN `pSpecID` INT, IN `pKind` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_cfg_warehouselist` WHERE `WarehouseID` = pWarehouseID AND `WarehouseType` = 5) THEN
    -- The WMS's answer becomes the SKU's outsourced figures, as the platform service records them.
    UPDATE `g_stock_spec` SET `OuterStock` = `Stock`, `OuterSnd` = CAST(`SndCount` AS CHAR)
      WHERE `WarehouseID` = pWarehouseID AND `SpecID` = pSpecID;
    SELECT 0 AS `Flag`, CONCAT('WMS库存:', IFNULL((SELECT `Stock` FROM `g_stock_spec`
      WHERE `WarehouseID` = pWarehouseID AND `SpecID` = pSpecID), 0)) AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, '该仓库不是WMS仓库' AS `Msg`;
  END IF;
END$$

-- Outsourced warehouse: takes an order awaiting submit (or refused before) that has
-- its outer number and the direction of the method; answers 1 when taken.
DROP PROCEDURE IF EXISTS `EXT_STANDIN_DELIVER_OTHER_ORDER`$$
CREATE PROCEDURE `EXT_STANDIN_DELIVER_OTHER_ORDER`(IN `pOrderID` INT, IN `pOuterType` INT)
BEGIN
  DECLARE vStatus INT DEFAULT NULL;
  DECLARE vNo VARCHAR(255) DEFAULT '';
  DECLARE vType INT DEFAULT NULL;
  SELECT `OuterStatus`, IFNULL(`OuterOrderNO`, ''), `OuterType` INTO vStatus, vNo, vType
    FROM `g_outerstock_order` WHERE `OrderID` = pOrderID;
  IF vStatus IS NULL THEN
    SELECT 0 AS `Code`, '委外仓库没有该单据' AS `Msg`;
  ELSEIF (vType = 0) <> (pOuterType = 0) THEN
    SELECT 0 AS `Code`, '单据类型与接口不符' AS `Msg`;
  ELSEIF vStatus NOT IN (1, 3) OR vNo = '' THEN
    SELECT 0 AS `Code`, '单据不能递交' AS `Msg`;
  ELSE
    UPDATE `g_outerstock_order` SET `OuterStatus` = 2, `StockStatus` = 0 WHERE `OrderID` = pOrderID;
    SELECT 1 AS `Code`, '递交成功' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_outer_deliver_other_outorder`$$
CREATE PROCEDURE `EXT_outer_deliver_other_outorder`(IN `pOrderID` INT)
BEGIN
  CALL `EXT_STANDIN_DELIVER_OTHER_ORDER`(pOrderID, 0);
END$$

DROP PROCEDURE IF EXISTS `EXT_outer_deliver_other_inorder`$$
CREATE PROCEDURE `EXT_outer_deliver_other_inorder`(IN `pOrderID` INT)
BEGIN
  CALL `EXT_STANDIN_DELIVER_OTHER_ORDER`(pOrderID, 1);
END$$

-- Cancels an order the warehouse knows, unless it has started executing it.
DROP PROCEDURE IF EXISTS `EXT_outer_cancel_other_order`$$
CREATE PROCEDURE `EXT_outer_cancel_other_order`(IN `pOrderID` INT)
BEGIN
  DECLARE vStock INT DEFAULT NULL;
  SELECT `StockStatus` INTO vStock FROM `g_outerstock_order` WHERE `OrderID` = pOrderID;
  IF vStock IS NULL THEN
    SELECT 0 AS `Code`, '委外仓库没有该单据' AS `Msg`;
  ELSEIF vStock <> 0 THEN
    SELECT 0 AS `Code`, '仓库已开始执行该单据，不能取消' AS `Msg`;
  ELSE
    UPDATE `g_outerstock_order` SET `OuterStatus` = 12 WHERE `OrderID` = pOrderID;
    SELECT 1 AS `Code`, '取消成功' AS `Msg`;
  END IF;
END$$

-- Parcel traces of the logistics services: two steps unless dev_ext_cmd_answer says otherwise.
DROP PROCEDURE IF EXISTS `EXT_logistics_logistics_trace_search_cmd`$$
CREATE PROCEDURE `EXT_logistics_logistics_trace_search_cmd`(IN `pTradeNO2` VARCHAR(255), IN `pShopID` INT)
BEGIN
  DECLARE vTradeID INT DEFAULT NULL;
  DECLARE vPostID VARCHAR(64) DEFAULT '';
  DECLARE vCompany VARCHAR(255) DEFAULT '';
  SELECT t.`TradeID`, IFNULL(t.`PostID`, ''), IFNULL(l.`LogisticName`, '') INTO vTradeID, vPostID, vCompany
    FROM `g_trade_tradelist` t LEFT JOIN `g_cfg_logisticlist` l ON l.`LogisticID` = t.`LogisticID`
   WHERE t.`TradeNO2` = pTradeNO2 ORDER BY t.`TradeID` LIMIT 1;
  IF vTradeID IS NULL THEN
    SELECT 0 AS `Code`, '平台订单不存在' AS `Msg`;
  ELSE
    SELECT 1 AS `Code`, JSON_OBJECT('trace_list', JSON_OBJECT('@attributes', JSON_OBJECT('list', 'true'),
      'company_name', vCompany, 'out_sid', vPostID, 'status', '运输中', 'tid', pTradeNO2,
      'transit_step_info', JSON_ARRAY(
        JSON_OBJECT('status_time', '2026-12-16 09:00:00', 'status_desc', '快件已揽收'),
        JSON_OBJECT('status_time', '2026-12-17 08:30:00', 'status_desc', '快件已到达杭州转运中心')))) AS `Msg`;
  END IF;
END$$

-- Recycling pooled waybill numbers on the platform: the listed numbers still waiting for
-- recycling (5) become recycled (6); a list holding none of them is refused.
DROP PROCEDURE IF EXISTS `EXT_logistics_logistics_no_recyle`$$
CREATE PROCEDURE `EXT_logistics_logistics_no_recyle`(IN `pRecIDs` VARCHAR(4000))
BEGIN
  UPDATE `g_logistic_postlist` SET `Status` = 6, `ModifiedTime` = NOW()
   WHERE FIND_IN_SET(`RecID`, IFNULL(pRecIDs, '')) > 0 AND `Status` = 5;
  IF ROW_COUNT() = 0 THEN
    SELECT 1 AS `Code`, '没有待回收的单号，回收失败' AS `Msg`;
  ELSE
    SELECT 0 AS `Code`, '' AS `Msg`;
  END IF;
END$$

-- Self-arranged logistics (自己联系物流) of the platform sync service: the listed platform
-- orders whose sync failed (1) are handed back for the next sync as shipped without the
-- platform's logistics (0, cause 自己联系物流); other orders of the list stay as they are.
DROP PROCEDURE IF EXISTS `EXT_logistics_syn_logistics_syn_cmd`$$
CREATE PROCEDURE `EXT_logistics_syn_logistics_syn_cmd`(IN `pBillIDs` VARCHAR(4000))
BEGIN
  UPDATE `g_api_tradelist` SET `SynStatus` = 0, `SynCause` = '自己联系物流'
   WHERE FIND_IN_SET(`BillID`, IFNULL(pBillIDs, '')) > 0 AND `SynStatus` = 1;
  SELECT 0 AS `Code`, '' AS `Msg`;
END$$

-- Platform standard templates: a Cainiao download puts one Type-1 template per
-- authorised shop (RecID and TemplateID 12240 + shop) and refreshes it when it is
-- there; the matching settings the client stored stay.
DROP PROCEDURE IF EXISTS `EXT_logistics_download_top_logistics_template`$$
CREATE PROCEDURE `EXT_logistics_download_top_logistics_template`(IN `pShopID` INT, IN `pKind` INT)
BEGIN
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_shoplist` WHERE `ShopID` = pShopID AND `bAuthorize` = 1) THEN
    SELECT 1 AS `Flag`, '店铺未授权，请先授权再下载模板' AS `Msg`;
  ELSE
    INSERT INTO `g_logistic_printinfo_template` (`RecID`, `TemplateID`, `TemplateName`, `Type`, `bBlockUp`, `ModifyTime`,
        `UserStdTemplateUrl`, `UserStdTemplateCustomUrl`, `CustomFields`, `SimpleGoodsDetail`)
      VALUES (12240 + pShopID, 12240 + pShopID, CONCAT('菜鸟标准一联单(店铺', pShopID, ')'), 1, 0, NOW(),
        'https://cloudprint.example.com/template/standard/201.xml',
        CONCAT('https://cloudprint.example.com/template/custom/', 12240 + pShopID, '.xml'),
        '[{"key_name":"_data.buyer_remark"},{"key_name":"_data.goods.detail[i].goods_name"}]', '[]')
      ON DUPLICATE KEY UPDATE `TemplateName` = VALUES(`TemplateName`), `ModifyTime` = NOW(),
        `UserStdTemplateUrl` = VALUES(`UserStdTemplateUrl`);
    SELECT 0 AS `Flag`, '' AS `Msg`;
  END IF;
END$$

-- Pinduoduo templates are downloaded one at a time: the row of that RecID (Type 2 or
-- 3) gets a fresh time and addresses; another row is refused.
DROP PROCEDURE IF EXISTS `EXT_logistics_download_pdd_logistics_template`$$
CREATE PROCEDURE `EXT_logistics_download_pdd_logistics_template`(IN `pShopID` INT, IN `pRecID` INT)
BEGIN
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_shoplist` WHERE `ShopID` = pShopID AND `bAuthorize` = 1) THEN
    SELECT 1 AS `Flag`, '店铺未授权，请先授权再下载模板' AS `Msg`;
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_logistic_printinfo_template` WHERE `RecID` = pRecID AND `Type` IN (2, 3)) THEN
    SELECT 1 AS `Flag`, '平台没有该模板' AS `Msg`;
  ELSE
    UPDATE `g_logistic_printinfo_template` SET `ModifyTime` = NOW(),
        `UserStdTemplateUrl` = CONCAT('https://pddprint.example.com/template/standard/', pRecID, '.xml')
     WHERE `RecID` = pRecID;
    SELECT 0 AS `Flag`, '' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_logisticprint_sort_route`$$
CREATE PROCEDURE `EXT_logisticprint_sort_route`(IN `pLogisticID` INT, IN `pPostID` VARCHAR(255))
BEGIN
  DECLARE vCompany VARCHAR(255) DEFAULT NULL;
  SELECT `LogisticName` INTO vCompany FROM `g_cfg_logisticlist` WHERE `LogisticID` = pLogisticID;
  IF vCompany IS NULL THEN
    SELECT 1 AS `Code`, '物流公司不存在' AS `Msg`;
  ELSE
    SELECT 0 AS `Code`, JSON_OBJECT('LogisticsName', vCompany, 'PostID', pPostID, 'Status', '运输中',
      'trace_list', JSON_ARRAY(
        JSON_OBJECT('status_time', '2026-12-16 09:00:00', 'status_desc', '快件已揽收'),
        JSON_OBJECT('status_time', '2026-12-17 08:30:00', 'status_desc', '快件已到达杭州转运中心'))) AS `Msg`;
  END IF;
END$$

-- Outer-system push of orders
-- The order interface records each push on the order as the platform service does:
-- state 2 when it takes the order, 1 with its reason in CheckMsg when it refuses. A
-- set answer of dev_ext_cmd_answer stands in for the service without calling the
-- procedure, so the command log's trigger records that outcome the same way.
-- Outer stock of an interface warehouse: the outer system reports the system's own
-- stock as its figures, for every row of the warehouse (pSpec '0') or the rows of one
-- merchant code.
DROP PROCEDURE IF EXISTS `EXT_interface_query_stock`$$
CREATE PROCEDURE `EXT_interface_query_stock`(IN `pWarehouseID` INT, IN `pSpec` VARCHAR(255))
BEGIN
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_interfacewarehouse` WHERE `WarehouseID` = pWarehouseID) THEN
    SELECT 1 AS `Flag`, '该仓库没有对接外部系统' AS `Msg`;
  ELSE
    UPDATE `g_stock_other` os LEFT JOIN `g_stock_spec` ss ON ss.`SpecID` = os.`SpecID` AND ss.`WarehouseID` = os.`WarehouseID`
      SET os.`OtherStock` = IFNULL(ss.`Stock`, 0), os.`OtherAvaStock` = IFNULL(ss.`Stock`, 0) - IFNULL(ss.`SndCount`, 0),
          os.`Stock` = IFNULL(ss.`Stock`, 0), os.`LastModifyTime` = NOW()
      WHERE os.`WarehouseID` = pWarehouseID AND (pSpec = '0' OR os.`SpecBarcode` = pSpec);
    SELECT 0 AS `Flag`, '查询成功' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_interface_push_trade`$$
CREATE PROCEDURE `EXT_interface_push_trade`(IN `pTradeID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_trade_tradelist` WHERE `TradeID` = pTradeID) THEN
    UPDATE `g_trade_tradelist` SET `OuterTradeStatus` = 2, `CheckMsg` = '' WHERE `TradeID` = pTradeID;
    SELECT 0 AS `Flag`, '推送成功' AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, '订单不存在' AS `Msg`;
  END IF;
END$$

DROP TRIGGER IF EXISTS `dev_ext_cmd_log_push_trade`$$
CREATE TRIGGER `dev_ext_cmd_log_push_trade` AFTER INSERT ON `dev_ext_cmd_log` FOR EACH ROW
BEGIN
  DECLARE vTradeID VARCHAR(255);
  DECLARE vFound INT DEFAULT 0;
  DECLARE vNoRow INT DEFAULT 0;
  DECLARE vFlag INT DEFAULT NULL;
  DECLARE vMsg TEXT DEFAULT NULL;
  DECLARE vError TEXT DEFAULT NULL;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vFound = 0;
  IF NEW.`bAsync` = 0 AND NEW.`Module` = 'interface' AND NEW.`Method` = 'push_trade' THEN
    SET vTradeID = JSON_UNQUOTE(JSON_EXTRACT(NEW.`Args`, '$[0]'));
    SELECT 1, `bNoRow`, `Flag`, `Msg`, `ErrorMsg` INTO vFound, vNoRow, vFlag, vMsg, vError
      FROM `dev_ext_cmd_answer`
      WHERE `Module` = 'interface' AND `Method` = 'push_trade' AND (`FirstArg` = vTradeID OR `FirstArg` IS NULL)
      ORDER BY `FirstArg` IS NULL, `RecID` LIMIT 1;
    -- An error or an answer without a row tells the client nothing: the order stays as it is.
    IF vFound = 1 AND vError IS NULL AND vNoRow = 0 THEN
      IF IFNULL(vFlag, 0) = 0 THEN
        UPDATE `g_trade_tradelist` SET `OuterTradeStatus` = 2, `CheckMsg` = '' WHERE `TradeID` = vTradeID;
      ELSE
        UPDATE `g_trade_tradelist` SET `OuterTradeStatus` = 1, `CheckMsg` = LEFT(IFNULL(vMsg, ''), 255)
          WHERE `TradeID` = vTradeID;
      END IF;
    END IF;
  END IF;
END$$

-- Outer warehouses: kind 1 orders as before, kind 2 purchase orders (the warehouse
-- must be in the order's list), kind 3 returns (the return's outer warehouse), kind 4
-- outsourced transfers (their source warehouse), kinds 5
-- and 6 stock-ins and stock-outs (the document's warehouse; a warehouse whose name holds
-- "FAIL" refuses every stock-out).
DROP PROCEDURE IF EXISTS `EXT_outer_deliver_order`$$
CREATE PROCEDURE `EXT_outer_deliver_order`(IN `pWarehouseID` INT, IN `pMode` INT, IN `pTradeID` INT)
BEGIN
  DECLARE vNo VARCHAR(255);
  IF pMode = 2 THEN
    IF EXISTS (SELECT 1 FROM `g_purchase_order` WHERE `OrderID` = pTradeID
               AND FIND_IN_SET(pWarehouseID, `WarehouseIDList`) > 0) THEN
      SELECT 10 AS `Code`, 1 AS `Flag`, CONCAT('采购单已接收,外部单号WP', pWarehouseID, '-', pTradeID) AS `Msg`;
    ELSE
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统没有该仓库的此采购单' AS `Msg`;
    END IF;
  ELSEIF pMode = 3 THEN
    IF EXISTS (SELECT 1 FROM `g_sellback_list` WHERE `SellbackID` = pTradeID AND `OuterWarehouseID` = pWarehouseID) THEN
      SELECT 10 AS `Code`, 1 AS `Flag`, CONCAT('退货单已接收,外部单号WR', pWarehouseID, '-', pTradeID) AS `Msg`;
    ELSE
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统没有该仓库的此退货单' AS `Msg`;
    END IF;
  ELSEIF pMode = 4 THEN
    IF EXISTS (SELECT 1 FROM `g_stock_transfer` WHERE `TransferID` = pTradeID AND `OutWarehouseID` = pWarehouseID
               AND `bOuterOrder` >= 1) THEN
      SELECT 10 AS `Code`, 1 AS `Flag`, CONCAT('调拨单已接收,外部单号WT', pWarehouseID, '-', pTradeID) AS `Msg`;
    ELSE
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统没有该仓库的此调拨单' AS `Msg`;
    END IF;
  ELSEIF pMode = 5 THEN
    IF EXISTS (SELECT 1 FROM `g_stock_stockindetail` d JOIN `g_stock_spec` ss ON ss.`SpecID` = d.`SpecID`
               AND ss.`WarehouseID` = pWarehouseID WHERE d.`StockinID` = pTradeID AND ss.`OuterSpecNO` LIKE 'REFUSE%') THEN
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统拒收该货品' AS `Msg`;
    ELSEIF EXISTS (SELECT 1 FROM `g_stock_stockin` WHERE `StockinID` = pTradeID AND `WarehouseID` = pWarehouseID) THEN
      SELECT 10 AS `Code`, 1 AS `Flag`, CONCAT('入库单已接收,外部单号WI', pWarehouseID, '-', pTradeID) AS `Msg`;
    ELSE
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统没有该仓库的此入库单' AS `Msg`;
    END IF;
  ELSEIF pMode = 6 THEN
    IF EXISTS (SELECT 1 FROM `g_cfg_warehouselist` WHERE `WarehouseID` = pWarehouseID AND `WarehouseName` LIKE '%FAIL%') THEN
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部仓库无响应' AS `Msg`;
    ELSEIF EXISTS (SELECT 1 FROM `g_stock_stockoutdetail` d JOIN `g_stock_spec` ss ON ss.`SpecID` = d.`SpecID`
               AND ss.`WarehouseID` = pWarehouseID WHERE d.`StockoutID` = pTradeID AND ss.`OuterSpecNO` LIKE 'REFUSE%') THEN
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统拒收该货品' AS `Msg`;
    ELSEIF EXISTS (SELECT 1 FROM `g_stock_stockout` WHERE `StockoutID` = pTradeID AND `WarehouseID` = pWarehouseID) THEN
      SELECT 10 AS `Code`, 1 AS `Flag`, CONCAT('出库单已接收,外部单号WO', pWarehouseID, '-', pTradeID) AS `Msg`;
    ELSE
      SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统没有该仓库的此出库单' AS `Msg`;
    END IF;
  ELSEIF NOT EXISTS (SELECT 1 FROM `g_trade_tradelist` WHERE `TradeID` = pTradeID AND `WarehouseID` = pWarehouseID
                 AND `TradeStatus` = 10) THEN
    SELECT 10 AS `Code`, 0 AS `Flag`, '外部系统没有该仓库的此订单' AS `Msg`;
  ELSE
    SET vNo = CONCAT('WW', pWarehouseID, '-', pTradeID);
    UPDATE `g_trade_tradelist` SET `OuterTradeNO` = vNo, `OuterTradeStatus` = 1, `CheckMsg` = '已递交'
      WHERE `TradeID` = pTradeID;
    SELECT 10 AS `Code`, 1 AS `Flag`, CONCAT('递交成功,外部单号', vNo) AS `Msg`;
  END IF;
END$$

-- WMS return orders: returns of a type-5 warehouse (SellbackType 5).
DROP PROCEDURE IF EXISTS `EXT_wms_create_wms_return`$$
CREATE PROCEDURE `EXT_wms_create_wms_return`(IN `pSellbackID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_sellback_list` WHERE `SellbackID` = pSellbackID AND `SellbackType` = 5) THEN
    SELECT 0 AS `Flag`, '' AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, '不是京东仓储的退货单' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_get_wms_ro_status`$$
CREATE PROCEDURE `EXT_wms_get_wms_ro_status`(IN `pSellbackID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_sellback_list` WHERE `SellbackID` = pSellbackID AND `SellbackType` = 5) THEN
    SELECT 0 AS `Flag`, 'WMS退货单状态:已接单' AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, 'WMS没有该退货单' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_cancel_wms_ro`$$
CREATE PROCEDURE `EXT_wms_cancel_wms_ro`(IN `pSellbackID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_sellback_list` WHERE `SellbackID` = pSellbackID AND `SellbackType` = 5
             AND `TradeStatus` = 9) THEN
    SELECT 0 AS `Flag`, '' AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, 'WMS退货单不可取消' AS `Msg`;
  END IF;
END$$

-- WMS purchase orders: any known purchase order.
DROP PROCEDURE IF EXISTS `EXT_wms_create_wms_purchase`$$
CREATE PROCEDURE `EXT_wms_create_wms_purchase`(IN `pOrderID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_purchase_order` WHERE `OrderID` = pOrderID) THEN
    SELECT 0 AS `Flag`, CONCAT('WMS采购单已创建', pOrderID) AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, 'WMS没有该采购单' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_wms_get_wms_po_status`$$
CREATE PROCEDURE `EXT_wms_get_wms_po_status`(IN `pOrderID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_purchase_order` WHERE `OrderID` = pOrderID) THEN
    SELECT 0 AS `Flag`, 'WMS采购单状态:已接单' AS `Msg`;
  ELSE
    SELECT 1 AS `Flag`, 'WMS没有该采购单' AS `Msg`;
  END IF;
END$$

-- Courier orders of the logistics print service: a known return gets a pickup
-- number in PushNO; repair orders are taken for any positive id.
DROP PROCEDURE IF EXISTS `EXT_logisticprint_deal_sales_back`$$
CREATE PROCEDURE `EXT_logisticprint_deal_sales_back`(IN `pSellbackID` INT, IN `pDirection` INT)
proc: BEGIN
  -- Direction 1 is the SF pickup of a repair order: the id is a RepairID.
  IF pDirection = 1 THEN
    IF EXISTS (SELECT 1 FROM `g_repair_list` WHERE `RepairID` = pSellbackID) THEN
      SELECT 0 AS `Code`, CONCAT('SF', pDirection, LPAD(pSellbackID, 8, '0')) AS `Msg`;
    ELSE
      SELECT 1 AS `Code`, '保修单不存在' AS `Msg`;
    END IF;
    LEAVE proc;
  END IF;
  IF EXISTS (SELECT 1 FROM `g_sellback_list` WHERE `SellbackID` = pSellbackID) THEN
    UPDATE `g_sellback_list` SET `PushNO` = CONCAT('SF', pDirection, LPAD(pSellbackID, 8, '0'))
      WHERE `SellbackID` = pSellbackID;
    SELECT 0 AS `Code`, CONCAT('SF', pDirection, LPAD(pSellbackID, 8, '0')) AS `Msg`;
  ELSE
    SELECT 1 AS `Code`, '退换单不存在' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_logisticprint_deal_repair`$$
CREATE PROCEDURE `EXT_logisticprint_deal_repair`(IN `pRepairID` INT, IN `pDirection` INT)
BEGIN
  IF pRepairID > 0 THEN
    SELECT 0 AS `Code`, CONCAT('SF', pDirection, LPAD(pRepairID, 8, '0')) AS `Msg`;
  ELSE
    SELECT 1 AS `Code`, '维修单不存在' AS `Msg`;
  END IF;
END$$

-- "sms"/"send_msg": the waiting rows of a batch (mode 1) or one row (mode 2) are sent;
-- a row whose numbers are not all 11 digits fails. Answers status, SMS sent, message.
DROP PROCEDURE IF EXISTS `EXT_sms_send_msg`$$
CREATE PROCEDURE `EXT_sms_send_msg`(IN `pData` VARCHAR(255), IN `pMode` INT)
BEGIN
  DECLARE vSent INT DEFAULT 0;
  DECLARE vFailed INT DEFAULT 0;
  DROP TEMPORARY TABLE IF EXISTS tmp_sms_send;
  CREATE TEMPORARY TABLE tmp_sms_send AS
    SELECT `RecID`, `SmsCount`, IFNULL(`Phones`, '') REGEXP '^[0-9]{11}(,[0-9]{11})*$' AS `bGood`
    FROM `g_sms_send`
    WHERE (`CurStatus` IN (1, 2) OR pMode = 2) AND IF(pMode = 1, `BatchNO` = pData, `RecID` = pData);
  SELECT IFNULL(SUM(IF(`bGood`, `SmsCount`, 0)), 0), IFNULL(SUM(IF(`bGood`, 0, `SmsCount`)), 0)
    INTO vSent, vFailed FROM tmp_sms_send;
  UPDATE `g_sms_send` s JOIN tmp_sms_send t ON t.`RecID` = s.`RecID`
    SET s.`CurStatus` = IF(t.`bGood`, 3, 4), s.`SendCount` = IF(t.`bGood`, s.`SmsCount`, 0);
  DROP TEMPORARY TABLE IF EXISTS tmp_sms_send;
  SELECT 0 AS `Status`, vSent AS `SentCount`,
    IF(vFailed > 0, CONCAT(vFailed, '条短信发送失败：号码不是11位'), '') AS `Msg`;
END$$

-- SF parent-child waybills: the listed orders of an SF-RM company share one master
-- number "SFM" + the first order's id; the first order carries it as its waybill
-- number, the others a child number "SFC" + their id.
DROP PROCEDURE IF EXISTS `EXT_logisticprint_deal_master`$$
CREATE PROCEDURE `EXT_logisticprint_deal_master`(IN `pTradeIDs` TEXT)
BEGIN
  DECLARE vFirst INT DEFAULT NULL;
  DECLARE vMaster VARCHAR(64);
  DROP TEMPORARY TABLE IF EXISTS tmp_deal_master;
  CREATE TEMPORARY TABLE tmp_deal_master AS
    SELECT t.`TradeID`, t.`LogisticID` FROM `g_trade_tradelist` t
      JOIN `g_cfg_logisticlist` l ON l.`LogisticID` = t.`LogisticID`
    WHERE FIND_IN_SET(t.`TradeID`, REPLACE(IFNULL(pTradeIDs, ''), ' ', '')) AND l.`ErpLogisticCode` = 'SF-RM';
  SET vFirst = (SELECT MIN(`TradeID`) FROM tmp_deal_master);
  IF vFirst IS NULL THEN
    SELECT 1 AS `Flag`, '没有顺丰热敏订单' AS `Msg`;
  ELSE
    SET vMaster = CONCAT('SFM', LPAD(vFirst, 10, '0'));
    DELETE lp FROM `g_logistic_print` lp JOIN tmp_deal_master x ON x.`TradeID` = lp.`TradeID`;
    INSERT INTO `g_logistic_print` (`LogisticID`, `MasterPostID`, `TradeID`)
      SELECT x.`LogisticID`, vMaster, x.`TradeID` FROM tmp_deal_master x;
    UPDATE `g_trade_tradelist` t JOIN tmp_deal_master x ON x.`TradeID` = t.`TradeID`
      SET t.`PostID` = IF(t.`TradeID` = vFirst, vMaster, CONCAT('SFC', LPAD(t.`TradeID`, 10, '0')));
    SELECT 0 AS `Flag`, CONCAT('已获取', (SELECT COUNT(*) FROM tmp_deal_master), '个物流单号') AS `Msg`;
  END IF;
  DROP TEMPORARY TABLE tmp_deal_master;
END$$

-- Stock push of one match: a match whose title carries "（已下架）" is refused by the
-- platform (flag 1, a failed record, the force flag kept); any other known match is
-- pushed: the quantity of its single SKU over its warehouses (defective ones left out),
-- less SaveStock, by its percentage, rounded down and not below 0, goes into a record
-- row and LastSynStock, and the force flag is cleared.
DROP PROCEDURE IF EXISTS `EXT_stock_stock_sync`$$
CREATE PROCEDURE `EXT_stock_stock_sync`(IN `pRecID` INT)
BEGIN
  DECLARE vTitle VARCHAR(255) DEFAULT NULL;
  DECLARE vQty DECIMAL(19,4) DEFAULT 0;
  SELECT IFNULL(`Title`, '') INTO vTitle FROM `g_api_specmatch` WHERE `RecID` = pRecID;
  IF vTitle IS NULL THEN
    SELECT 1 AS `Flag`, '平台货品匹配记录不存在' AS `Msg`;
  ELSEIF vTitle LIKE '%（已下架）%' THEN
    INSERT INTO `g_api_synrecord` (`NumIID`, `ShopID`, `SkuID`, `SpecID`, `Title`, `OuterID`, `SkuName`, `SkuOuterID`,
        `SynStock`, `SynModeID`, `SynPercent`, `bSynSucc`, `SynResult`, `CreateTime`)
      SELECT `NumIID`, `ShopID`, `SkuID`, `SpecID`, `Title`, `OuterID`, `SkuName`, `SkuOuterID`, 0, `SynModeID`,
        `SynPercent`, 0, '平台商品已下架，无法更新库存', NOW() FROM `g_api_specmatch` WHERE `RecID` = pRecID;
    SELECT 1 AS `Flag`, '平台商品已下架，无法更新库存' AS `Msg`;
  ELSE
    SELECT GREATEST(FLOOR((IFNULL((SELECT SUM(ss.`Stock`) FROM `g_stock_spec` ss
          JOIN `g_cfg_warehouselist` w ON w.`WarehouseID` = ss.`WarehouseID` AND w.`WarehouseType` >= 0
          WHERE ss.`SpecID` = m.`SpecID` AND FIND_IN_SET(ss.`WarehouseID`, m.`WarehouseIDList`)), 0)
          - m.`SaveStock`) * m.`SynPercent` / 100), 0)
      INTO vQty FROM `g_api_specmatch` m WHERE m.`RecID` = pRecID;
    UPDATE `g_api_specmatch` SET `bForceUpdate` = 0, `LastSynStock` = vQty, `LastSynTime` = NOW()
      WHERE `RecID` = pRecID;
    INSERT INTO `g_api_synrecord` (`NumIID`, `ShopID`, `SkuID`, `SpecID`, `Title`, `OuterID`, `SkuName`, `SkuOuterID`,
        `SynStock`, `SynModeID`, `SynPercent`, `bSynSucc`, `SynResult`, `CreateTime`)
      SELECT `NumIID`, `ShopID`, `SkuID`, `SpecID`, `Title`, `OuterID`, `SkuName`, `SkuOuterID`, vQty, `SynModeID`,
        `SynPercent`, 1, '同步成功', NOW() FROM `g_api_specmatch` WHERE `RecID` = pRecID;
    SELECT 0 AS `Flag`, '' AS `Msg`;
  END IF;
END$$

-- Barcode copy of the listed matches: the linked SKU's barcode becomes the platform
-- barcode; a match without a linked SKU or whose SKU has no barcode is one failure row.
DROP PROCEDURE IF EXISTS `EXT_goods_sync_goodsbarcode`$$
CREATE PROCEDURE `EXT_goods_sync_goodsbarcode`(IN `pIDList` TEXT)
BEGIN
  UPDATE `g_api_specmatch` m JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = m.`SpecID`
    SET m.`PlatBarcode` = gs.`Barcode`
    WHERE FIND_IN_SET(m.`RecID`, IFNULL(pIDList, '')) AND IFNULL(gs.`Barcode`, '') <> '';
  SELECT m.`NumIID`, m.`SkuID`, m.`Title`, '系统货品没有条形码' AS `Msg` FROM `g_api_specmatch` m
    LEFT JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = m.`SpecID`
    WHERE FIND_IN_SET(m.`RecID`, IFNULL(pIDList, '')) AND IFNULL(gs.`Barcode`, '') = '' ORDER BY m.`RecID`;
END$$

-- Goods to the outsourced warehouses (types other than 0 and 5): an active SKU without
-- a merchant code is one error row per such warehouse, "warehouse***code***message",
-- joined into "total$row@row..."; 99 without an outsourced warehouse.
DROP PROCEDURE IF EXISTS `EXT_outer_create_goods`$$
CREATE PROCEDURE `EXT_outer_create_goods`()
BEGIN
  DECLARE vCount INT;
  IF NOT EXISTS (SELECT 1 FROM `g_cfg_warehouselist` WHERE `bBlockUp` = 0 AND `WarehouseType` > 0
                  AND `WarehouseType` <> 5) THEN
    SELECT 0 AS `Unused`, 99 AS `Code`, '没有需要同步的货品' AS `Msg`;
  ELSE
    SET SESSION group_concat_max_len = 1000000;
    SELECT COUNT(*) INTO vCount FROM `g_cfg_warehouselist` w
      JOIN `g_goods_goodsspec` gs ON IFNULL(gs.`SpecBarcode`, '') = '' AND gs.`bBlockUp` = 0
      JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID` AND g.`bBlockUp` = 0 AND g.`bFit` = 0
      WHERE w.`bBlockUp` = 0 AND w.`WarehouseType` > 0 AND w.`WarehouseType` <> 5;
    IF vCount = 0 THEN
      SELECT 0 AS `Unused`, 0 AS `Code`, '' AS `Msg`;
    ELSE
      SELECT 0 AS `Unused`, 1 AS `Code`,
          CONCAT(vCount, '$', GROUP_CONCAT(CONCAT(w.`WarehouseName`, '***', g.`GoodsNO`, '***', '货品缺少商家编码')
                                           ORDER BY w.`WarehouseID`, gs.`SpecID` SEPARATOR '@')) AS `Msg`
        FROM `g_cfg_warehouselist` w
        JOIN `g_goods_goodsspec` gs ON IFNULL(gs.`SpecBarcode`, '') = '' AND gs.`bBlockUp` = 0
        JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID` AND g.`bBlockUp` = 0 AND g.`bFit` = 0
        WHERE w.`bBlockUp` = 0 AND w.`WarehouseType` > 0 AND w.`WarehouseType` <> 5;
    END IF;
  END IF;
END$$

-- Goods to the JD warehouses (the given type): a row per warehouse and active SKU the
-- warehouse refuses (no merchant code); no row when every SKU went.
DROP PROCEDURE IF EXISTS `EXT_wms_add_wms_sku`$$
CREATE PROCEDURE `EXT_wms_add_wms_sku`(IN `pType` INT)
BEGIN
  SELECT '货品缺少商家编码' AS `msg`, w.`WarehouseName` AS `wh_name`, g.`GoodsNO` AS `Spec_barcode`
    FROM `g_cfg_warehouselist` w
    JOIN `g_goods_goodsspec` gs ON IFNULL(gs.`SpecBarcode`, '') = '' AND gs.`bBlockUp` = 0
    JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID` AND g.`bBlockUp` = 0 AND g.`bFit` = 0
    WHERE w.`bBlockUp` = 0 AND w.`WarehouseType` = pType ORDER BY w.`WarehouseID`, gs.`SpecID`;
END$$

-- One goods to the JD warehouses: as above for that goods' SKUs.
DROP PROCEDURE IF EXISTS `EXT_wms_modify_wms_sku`$$
CREATE PROCEDURE `EXT_wms_modify_wms_sku`(IN `pGoodsID` INT, IN `pType` INT)
BEGIN
  SELECT '货品缺少商家编码' AS `msg`, w.`WarehouseName` AS `wh_name`, g.`GoodsNO` AS `Spec_barcode`
    FROM `g_cfg_warehouselist` w
    JOIN `g_goods_goodsspec` gs ON gs.`GoodsID` = pGoodsID AND IFNULL(gs.`SpecBarcode`, '') = '' AND gs.`bBlockUp` = 0
    JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
    WHERE w.`bBlockUp` = 0 AND w.`WarehouseType` = pType ORDER BY w.`WarehouseID`, gs.`SpecID`;
END$$

DROP PROCEDURE IF EXISTS `EXT_outer_modify_good`$$
CREATE PROCEDURE `EXT_outer_modify_good`(IN `pWarehouseID` INT, IN `pSpecID` INT)
BEGIN
  -- The warehouse takes a SKU's master data only for a SKU it keeps.
  IF EXISTS (SELECT 1 FROM `g_stock_spec` WHERE `WarehouseID` = pWarehouseID AND `SpecID` = pSpecID) THEN
    SELECT 0 AS `Code`, 1 AS `Flag`, '同步成功' AS `Msg`;
  ELSE
    SELECT 0 AS `Code`, 0 AS `Flag`, '外部仓库没有该货品' AS `Msg`;
  END IF;
END$$

DROP PROCEDURE IF EXISTS `EXT_outer_sync_vendor`$$
CREATE PROCEDURE `EXT_outer_sync_vendor`(IN `pProviderID` INT, IN `pWarehouseID` INT, IN `pAction` VARCHAR(16))
BEGIN
  -- The outer system refuses a provider whose name holds "FAIL" or that it cannot find.
  DECLARE vName VARCHAR(255) DEFAULT NULL;
  SELECT `ProviderName` INTO vName FROM `g_cfg_providerlist` WHERE `ProviderID` = pProviderID;
  IF vName IS NULL OR vName LIKE '%FAIL%' THEN
    SELECT 0 AS `Code`, 0 AS `Flag`, '委外仓库拒绝该供应商' AS `Msg`;
  ELSEIF pAction NOT IN ('NEW', 'SAVE') THEN
    SELECT 0 AS `Code`, 0 AS `Flag`, '未知的操作' AS `Msg`;
  ELSE
    SELECT 0 AS `Code`, 1 AS `Flag`, '同步成功' AS `Msg`;
  END IF;
END$$

-- One SKU's stock in an outsourced warehouse, by its merchant code: the warehouse's
-- kind and the SKU's outsourced figures as the JSON text the outer systems answer.
DROP PROCEDURE IF EXISTS `EXT_outer_query_stock`$$
CREATE PROCEDURE `EXT_outer_query_stock`(IN `pWarehouseID` INT, IN `pSpecBarcode` VARCHAR(255))
BEGIN
  DECLARE vType INT DEFAULT NULL;
  DECLARE vStock DECIMAL(19,4) DEFAULT NULL;
  DECLARE vSnd VARCHAR(255) DEFAULT NULL;
  SELECT `WarehouseType` INTO vType FROM `g_cfg_warehouselist` WHERE `WarehouseID` = pWarehouseID AND `WarehouseType` > 0;
  SELECT ss.`OuterStock`, ss.`OuterSnd` INTO vStock, vSnd FROM `g_stock_spec` ss
    JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = ss.`SpecID`
    WHERE ss.`WarehouseID` = pWarehouseID AND gs.`SpecBarcode` = pSpecBarcode LIMIT 1;
  IF vType IS NULL THEN
    SELECT 0 AS `Code`, 0 AS `Flag`, '该仓库不是委外仓库' AS `Msg`;
  ELSEIF vStock IS NULL THEN
    SELECT 0 AS `Code`, 0 AS `Flag`, '外部仓库没有该货品' AS `Msg`;
  ELSE
    SELECT 0 AS `Code`, 1 AS `Flag`, JSON_OBJECT('warehousetype', vType, 'stock', CAST(vStock AS CHAR),
      'sndcount', IF(IFNULL(vSnd, '') = '', '0', vSnd)) AS `Msg`;
  END IF;
END$$

-- The platform downloads are asynchronous: the platform service accepts the command and
-- answers later with a pushed message (qv-devserver --push-port sends those). Here each
-- is accepted and its call, with the values as bound, recorded in `dev_procedure_call_log`.
DROP PROCEDURE IF EXISTS `EXT_trade_sync_bytid`$$
CREATE PROCEDURE `EXT_trade_sync_bytid`(IN `pShopID` INT, IN `pTradeNO` TEXT)
BEGIN
  INSERT INTO dev_procedure_call_log (ProcName)
    VALUES (LEFT(CONCAT('EXT_trade_sync_bytid(', IFNULL(pShopID, 'NULL'), ',', IFNULL(pTradeNO, 'NULL'), ')'), 255));
END$$

DROP PROCEDURE IF EXISTS `EXT_trade_sync_bynick`$$
CREATE PROCEDURE `EXT_trade_sync_bynick`(IN `pShopID` INT, IN `pNickName` TEXT)
BEGIN
  INSERT INTO dev_procedure_call_log (ProcName)
    VALUES (LEFT(CONCAT('EXT_trade_sync_bynick(', IFNULL(pShopID, 'NULL'), ',', IFNULL(pNickName, 'NULL'), ')'), 255));
END$$

-- The times are Unix seconds, 64-bit.
DROP PROCEDURE IF EXISTS `EXT_trade_sync_bytime`$$
CREATE PROCEDURE `EXT_trade_sync_bytime`(IN `pShopID` INT, IN `pStartTime` BIGINT, IN `pEndTime` BIGINT)
BEGIN
  INSERT INTO dev_procedure_call_log (ProcName)
    VALUES (CONCAT('EXT_trade_sync_bytime(', IFNULL(pShopID, 'NULL'), ',', IFNULL(pStartTime, 'NULL'), ',',
                   IFNULL(pEndTime, 'NULL'), ')'));
END$$

DROP PROCEDURE IF EXISTS `EXT_goods_sync_goods`$$
CREATE PROCEDURE `EXT_goods_sync_goods`(IN `pShopID` INT, IN `pGoodsType` INT, IN `pTitle` TEXT,
                                        IN `pStartTime` BIGINT, IN `pEndTime` BIGINT)
BEGIN
  INSERT INTO dev_procedure_call_log (ProcName)
    VALUES (LEFT(CONCAT('EXT_goods_sync_goods(', IFNULL(pShopID, 'NULL'), ',', IFNULL(pGoodsType, 'NULL'), ',',
                        IFNULL(pTitle, 'NULL'), ',', IFNULL(pStartTime, 'NULL'), ',', IFNULL(pEndTime, 'NULL'), ')'),
                 255));
END$$

-- Picture-space categories of a shop: a fixed tree for any 淘宝 shop (ShopType 1) that is
-- not blocked, as (status, JSON rows {"ID", "Name"}, error); other shops get the error text.
DROP PROCEDURE IF EXISTS `EXT_goods_get_category`$$
CREATE PROCEDURE `EXT_goods_get_category`(IN `pShopID` INT)
BEGIN
  IF EXISTS (SELECT 1 FROM `g_cfg_shoplist` WHERE `ShopID` = pShopID AND `ShopType` = 1 AND `bBlockUp` = 0) THEN
    SELECT 0 AS `Status`,
           '[{"ID":5001,"Name":"女装"},{"ID":5002,"Name":"男装"},{"ID":5003,"Name":"<b>童装</b>"}]' AS `Result`,
           '' AS `Error`;
  ELSE
    SELECT 1 AS `Status`, '' AS `Result`, '该店铺不是淘宝店铺，没有图片空间' AS `Error`;
  END IF;
END$$

DELIMITER ;
