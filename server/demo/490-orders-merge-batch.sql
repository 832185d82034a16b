-- Order merge and batch changes: orders 9501-9503 of one buyer (customer 9501)
-- awaiting review in shop 1, warehouse 1, company 9501 (pooled "EMS-RM" numbers:
-- 9501's and 9502's of status 1, 9503's of status 2); 9501 and 9502 at 浙江 文三路95号,
-- 9503 at another address; 9501 and 9503 with remarks; 9502 with a platform order and
-- log lines; 9504 of the same buyer frozen. zhangmin is a salesman on 9501. Running
-- gift settings of both kinds for shop 1; cash-on-delivery companies: the common
-- one (1) and shop 2's own (2).
--
-- Ids owned here:
--   g_cfg_giftsetting: 9501-9502
--   g_cfg_logisticlist: 9501
--   g_customer_customerlist: 9501
--   g_trade_extend: 9501-9502
--   g_trade_tradelist: 9501-9504
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (9501, '邮政电子面单', 'EMS', 'EMS-RM', 0, 0, 0, 'demo-ems-rm');
INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`, `TradeCount`) VALUES
  (9501, '合并买家', 'merge_buyer', '13895010001', '浙江省', '杭州市', '西湖区', '文三路95号', '2025-09-01 10:00:00', 4);
UPDATE `g_sys_userlist` SET `bSalesman` = 1 WHERE `Uid` = 2;
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `Tel`, `Zip`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`,
  `ChargeID`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `AllTotal`, `RcvTotal`, `TaxValue`, `SellSkuCount`,
  `GoodsTypeCount`, `PostID`, `SalesManID`, `SalesManName`, `InvoiceTitle`, `InvoiceContent`, `bFreezed`,
  `FreezeReason`, `TradeTime`, `PayTime`, `RegTime`, `CustomerRemark`, `Remark`, `LastModifyTime`) VALUES
  (9501, 'SH2026129501', 'TB9501', 1, 1, 9501, 9501, '合并买家', '13895010001', '310000', '浙江省', '杭州市', '西湖区', '文三路95号', 2, '1', 1, 1, 'PAY9501', 10, 5, 0, '15.0000', 15, 0, 1, 1, 'EMS9501', 2, 'zhangmin', '合并买家', '服装', 0, '', NOW() - INTERVAL 3 HOUR, NOW() - INTERVAL 3 HOUR, NOW(), '要红色', '老客户', NOW()),
  (9502, 'SH2026129502', 'TB9502', 1, 1, 9501, 9501, '合并买家', '13895010001', '310000', '浙江省', '杭州市', '西湖区', '文三路95号', 2, '1', 1, 1, 'PAY9502', 40, 0, 0, '40.0000', 40, 0, 2, 1, 'EMS9502', 0, '', '', '', 0, '', NOW() - INTERVAL 2 HOUR, NOW() - INTERVAL 2 HOUR, NOW(), '', '', NOW()),
  (9503, 'SH2026129503', 'TB9502', 1, 1, 9501, 9501, '合并买家', '13895010002', '310012', '浙江省', '杭州市', '拱墅区', '湖墅南路9号', 2, '1', 1, 1, 'PAY9502', 59.9, 0, 0, '59.9000', 59.9, 0, 1, 1, 'EMS9503', 0, '', '合并买家公司', '', 0, '', NOW() - INTERVAL 1 HOUR, NOW() - INTERVAL 1 HOUR, NOW(), '周末送', '', NOW()),
  (9504, 'SH2026129504', 'TB9504', 1, 1, 9501, 9501, '合并买家', '13895010001', '310000', '浙江省', '杭州市', '西湖区', '文三路95号', 2, '1', 1, 1, '', 59.9, 0, 0, '59.9000', 59.9, 0, 1, 1, '', 0, '', '', '', 1, '地址待确认', NOW() - INTERVAL 1 HOUR, NOW() - INTERVAL 1 HOUR, NOW(), '', '', NOW());
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (9501, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 10, '平台纯棉T恤', '平台小码'),
  (9502, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 20, '平台纯棉T恤', '平台小码'),
  (9503, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码'),
  (9504, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码');
INSERT INTO `g_trade_extend` (`TradeID`, `PayAccount`) VALUES
  (9501, 'buyer9501@pay'), (9502, 'buyer9501@pay');
INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `TradeNO`, `NickName`, `TotalMoney`, `PayTime`) VALUES
  ('QVPAY9502', 1, 9502, 'TB9502', 'merge_buyer', 40.00, NOW() - INTERVAL 2 HOUR);
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (9502, 1, 0, '下载订单', NOW() - INTERVAL 2 HOUR),
  (9503, 1, 0, '下载订单', NOW() - INTERVAL 1 HOUR);
INSERT INTO `g_logistic_postlist` (`LogisticID`, `PostID`, `CreateTime`, `Status`) VALUES
  (9501, 'EMS9501', NOW(), 1), (9501, 'EMS9502', NOW(), 1), (9501, 'EMS9503', NOW(), 2);
INSERT INTO `g_cfg_giftsetting` (`RecID`, `SettingName`, `GroupName`, `Priority`, `StartTime`, `EndTime`, `ShopIDList`, `bBlockup`, `bAmount`, `MinAmount`, `bCount`, `GoodsCount`) VALUES
  (9501, '满100提醒赠品', '合并', 1, NOW() - INTERVAL 30 DAY, NOW() + INTERVAL 365 DAY, '1,3', 0, 1, 100, 0, 0),
  (9502, '满3件提醒赠品', '合并', 2, NOW() - INTERVAL 30 DAY, NOW() + INTERVAL 365 DAY, '1', 0, 0, 0, 1, 3);
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('logi_CodLogisticsId_0', '1', '货到付款专用物流'),
  ('logi_CodLogisticsId_2', '2', '店铺2货到付款专用物流')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
