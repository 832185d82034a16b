-- After-sales faults (追责): fault types, one source document of each kind (order
-- 29400 with waybill SF29400, purchase order 29400, case 29400 on that order, return
-- 29400, stock count 29400), faults of every source and party kind (29402 and 29405
-- cancelled, 29403 of a logistics company on the order), texts with quotes and line
-- breaks, and templates of every type with placeholders.
--
-- Ids owned here:
--   g_cfg_otherlist: 29400-29403
--   g_trade_tradelist: 29400
--   g_purchase_order: 29400
--   g_services_caselist: 29400
--   g_sellback_list: 29400
--   g_stock_pd: 29400
--   g_services_faultlist: 29400-29407
--   g_services_rule: 29400-29405
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`)
  SELECT 'FaultNO', 'g_services_faultlist', 'ZR' FROM DUAL
  WHERE NOT EXISTS (SELECT 1 FROM `g_sys_noplan` WHERE `_FieldName` = 'FaultNO' AND `_TableName` = 'g_services_faultlist');

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`, `OtherListType`) VALUES
  (29400, 14, '1', '发错货', 1, 0),
  (29401, 14, '2', '少发漏发', 2, 0),
  (29402, 14, '3', '运输破损', 3, 0),
  (29403, 14, '4', '库存差异', 4, 0);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `bFreezed`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `RegTime`, `LastModifyTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (29400, 'QVZ202629400', 'TB-29400', 1, 1, 1, 3, '王追责', '13912329400', '浙江省', '杭州市', '西湖区', '追责路1号', 8, 1, 0, 99, 8, 107, '2026-12-10 09:00:00', '2026-12-10 09:05:00', '2026-12-10 09:06:00', '2026-12-11 10:00:00', 'SF29400', 1, 1);
INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `WarehouseIDList`, `RegOperatorID`, `RegDate`, `Remark`) VALUES
  (29400, 'CG29400', 1, 2, '1', 1, '2026-12-09 09:00:00', '追责演示');
INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `TradeID`, `CustomerID`, `Summary`, `CaseInfo`, `CurStatus`, `AssignedStaff`, `RegTime`, `LastModifyTime`) VALUES
  (29400, 'SW29400', 29400, 3, '外箱破损', '客户收到外箱破损', 0, 2, '2026-12-12 09:00:00', '2026-12-12 09:00:00');
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `OrigTradeID`, `CustomerID`, `SellbackType`, `TradeStatus`, `RegTime`, `TheCause`, `GoodsList`, `PayTotal`, `Remark`) VALUES
  (29400, 'TH29400', 29400, 3, 1, 0, '2026-12-13 09:00:00', '质量问题', '连帽卫衣 x1', 99, '');
INSERT INTO `g_stock_pd` (`PdID`, `PdNO`, `WarehouseID`, `Status`) VALUES
  (29400, 'PD29400', 1, 0);

INSERT INTO `g_services_faultlist` (`FaultID`, `FaultNO`, `FaultType`, `FaultManType`, `FaultManID`, `FaultManName`, `FaultInfo`, `FaultMoney`, `SourceType`, `SourceID`, `SourceNO`, `OperatorID`, `CreateTime`, `bCanceled`) VALUES
  (29400, 'ZR29400', 29400, 4, 2, 'zhangmin', '拣货时把白色发成了灰色', 15, 0, 29400, 'QVZ202629400', 1, '2026-12-11 10:00:00', 0),
  (29401, 'ZR29401', 29401, 1, 1, '杭州织造有限公司', '来货少了2件，供货商''s 单据与实物不符', 40.5, 1, 29400, 'CG29400', 1, '2026-12-11 11:00:00', 0),
  (29402, 'ZR29402', 29401, 1, 1, '杭州织造有限公司', '重复登记，已撤销', 0, 1, 29400, 'CG29400', 2, '2026-12-11 11:30:00', 1),
  (29403, 'ZR29403', 29402, 3, 1, '顺丰速运', '外箱压坏\n客户拒收，运单 SF29400', 20, 0, 29400, 'QVZ202629400', 1, '2026-12-12 09:30:00', 0),
  (29404, 'ZR29404', 29402, 2, 3, 'buyer_003', '客户自行损坏，不予赔付', 0, 2, 29400, 'SW29400', 2, '2026-12-12 10:00:00', 0),
  (29405, 'ZR29405', 29400, 5, 1, '杭州物流园', '中转仓分拣错误\n已撤销', 12, 3, 29400, 'TH29400', 1, '2026-12-13 10:00:00', 1),
  (29406, 'ZR29406', 29400, 4, 1, 'admin', '退货入库时未核对颜色', 8.8, 3, 29400, 'TH29400', 1, '2026-12-13 11:00:00', 0),
  (29407, 'ZR29407', 29403, 4, 2, 'zhangmin', '盘点少了3件"黑色 L"', 297, 4, 29400, 'PD29400', 1, '2026-12-14 09:00:00', 0);

INSERT INTO `g_services_rule` (`RuleID`, `RuleName`, `RuleType`, `RuleInfo`) VALUES
  (29400, '物流延误事务', 0, '订单{.原始单号.}的客户{.客户网名.}反映物流延误，运单{.物流单号.}'),
  (29401, '订单发错货追责', 1, '订单{.原始单号.}发错货，{.货运方式.}运单{.物流单号.}'),
  (29402, '采购少货追责', 2, '采购单{.采购单号.}来货不足，请{.供货商.}补发，备注：{.备注.}'),
  (29403, '事务追责', 3, '事务{.事务单号.}（{.事务主题.}，责任人{.责任人.}）：客户{.客户网名.}，运单{.物流单号.}，{.未知.}'),
  (29404, '退换追责', 4, '退换单{.退换单号.}关联订单{.关联单号.}，客户{.客户网名.}'),
  (29405, '盘点追责', 5, '盘点单{.盘点单号.}（{.仓库名称.}）有差异');
