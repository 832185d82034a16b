-- The purchase order review desk and query window: orders 25301-25311 in the states
-- 0-10 (25301 today, 25302 yesterday, the rest 40 days ago, relative to the load),
-- 25312 and 25313 awaiting review for one provider and warehouse and sharing SKU 25301
-- (mergeable: 20 at 5.0000 and 20 at 5.0000 with discount 0.5), 25314 with two
-- warehouses, 25315 of the outsourced warehouse 53 (type 3), 25316 of provider 25302
-- with the remark "O'Neil\ %x" and goods "O'Neil\ 浴巾" for the searches. Flag 25301
-- (type 3) on 25301, notes of admin and zhangmin on 25301, two log rows. Goods are
-- blocked like the other purchase demos; unblock 25301-25302 to pick them. 25304
-- (部分到货) has an arrival order awaiting settlement, 25305 a finished and a
-- cancelled one (stop waiting); fault template 25301 (RuleType 2).
--
-- Ids owned here:
--   g_cfg_providerlist: 25301-25302
--   g_cfg_warehouselist: 25301-25302
--   g_cfg_recordflag: 25301
--   g_goods_goodslist: 25301-25302
--   g_goods_goodsspec: 25301-25302
--   g_goods_barcode: 25301-25302
--   g_purchase_order: 25301-25316
--   g_purchase_orderdetail: 25301-25320
--   g_purchase_log: 25301-25302
--   g_note_list: 25301-25302
--   g_purchase_arrivalorder: 25301-25303
--   g_services_rule: 25301
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`) VALUES
  (25301, 'P25301', '审单演示供货商', '钱审', '0571-25300001', '浙江省杭州市西湖区文三路1号', 0, 0),
  (25302, 'P25302', '审单演示二厂', '孙二', '0571-25300002', '浙江省湖州市吴兴区人民路2号', 0, 0);
INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (25301, '审单演示仓', 0, 0, 0),
  (25302, '审单演示分仓', 0, 0, 0);
INSERT INTO `g_cfg_recordflag` (`FlagID`, `BgColor`, `FlagName`, `FlagType`) VALUES
  (25301, '#ffe0b0', '审单加急', 3);

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `GaugeCase`, `NewTime`) VALUES
  (25301, 1, 'QV25301', '审单演示保温杯', 39, 5, 0, 0, 1, '24 只 每箱', '2026-12-01 09:00:00'),
  (25302, 1, 'QV25302', 'O''Neil\\ 浴巾', 29, 8, 0, 0, 1, '60', '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (25301, 25301, '', '标准', 'QV25301', '6925300000001', 39, 20, 30, 5, 0, '2026-12-01 09:00:00'),
  (25302, 25302, '', '标准', 'QV25302', '6925300000002', 29, 15, 20, 8, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (25301, 25301, '6925300000001', '1.0000', 0),
  (25302, 25302, '6925300000002', '1.0000', 0);

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `StockinStatus`, `WarehouseIDList`, `PriceID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `FlagID`, `RegOperatorID`, `RegDate`) VALUES
  (25301, 'CG25301', 25301, 0, 0, '25301', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '审单演示', 25301, 1, CURDATE() + INTERVAL 9 HOUR),
  (25302, 'CG25302', 25301, 1, 0, '25301', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 1 DAY + INTERVAL 9 HOUR),
  (25303, 'CG25303', 25301, 2, 0, '25301', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25304, 'CG25304', 25301, 3, 1, '25301', 1, CURDATE() - INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25305, 'CG25305', 25301, 4, 1, '25301', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25306, 'CG25306', 25301, 5, 2, '25301', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25307, 'CG25307', 25301, 6, 0, '25301', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '缺货中止', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25308, 'CG25308', 25301, 7, 0, '53', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25309, 'CG25309', 25301, 8, 0, '57', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25310, 'CG25310', 25301, 9, 0, '53', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25311, 'CG25311', 25301, 10, 0, '51', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25312, 'CG25312', 25301, 0, 0, '25301', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '甲', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25313, 'CG25313', 25301, 0, 0, '25301', 1, CURDATE() + INTERVAL 7 DAY, 50, 0, 50, '乙', 0, 2, CURDATE() - INTERVAL 40 DAY),
  (25314, 'CG25314', 25301, 0, 0, '25301,25302', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25315, 'CG25315', 25301, 0, 0, '53', 1, CURDATE() + INTERVAL 7 DAY, 100, 0, 100, '', 0, 1, CURDATE() - INTERVAL 40 DAY),
  (25316, 'CG25316', 25302, 0, 0, '25301', 1, CURDATE() + INTERVAL 7 DAY, 80, 0, 80, 'O''Neil\\ %x', 0, 1, CURDATE() - INTERVAL 40 DAY);
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`, `GoodsCount`, `StockinCount`) VALUES
  (25301, 25301, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25302, 25302, 25301, 20, 5, 1, 100, '', 20, 0, 0),
  (25303, 25303, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25304, 25304, 25301, 20, 5, 1, 100, '', 10, 0, 10),
  (25305, 25305, 25301, 20, 5, 1, 100, '', 0, 10, 10),
  (25306, 25306, 25301, 20, 5, 1, 100, '', 0, 0, 20),
  (25307, 25307, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25308, 25308, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25309, 25309, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25310, 25310, 25301, 20, 5, 1, 100, '', 20, 0, 0),
  (25311, 25311, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25312, 25312, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25313, 25313, 25301, 20, 5, 0.5, 50, '', 0, 0, 0),
  (25314, 25313, 25302, 10, 8, 1, 80, '只在乙', 0, 0, 0),
  (25315, 25314, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25316, 25315, 25301, 20, 5, 1, 100, '', 0, 0, 0),
  (25317, 25316, 25302, 10, 8, 1, 80, '', 0, 0, 0);
INSERT INTO `g_purchase_log` (`RecID`, `OrderID`, `OperatorID`, `LogDetail`, `LogTime`) VALUES
  (25301, 25301, 1, '手工新建采购单', CURDATE() + INTERVAL 9 HOUR),
  (25302, 25301, 1, '添加标记：审单加急', CURDATE() + INTERVAL 9 HOUR + INTERVAL 1 MINUTE);
INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `RegOperator`, `NoteInfo`, `CreateTime`) VALUES
  (25301, 25301, 1, 25301, '1', '请供货商周三前发货', CURDATE() + INTERVAL 9 HOUR),
  (25302, 25302, 1, 25301, '2', '张敏：价格已确认', CURDATE() + INTERVAL 10 HOUR);
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES
  ('OuterOrderNO', 'g_purchase_order', 'WB');
INSERT INTO `g_purchase_arrivalorder` (`AOrderID`, `AOrderNO`, `OrderID`, `ProviderID`, `WarehouseID`, `CurStatus`, `RegOperatorID`, `RegDate`) VALUES
  (25301, 'DH25301', 25304, 25301, 25301, 1, 1, CURDATE() - INTERVAL 8 DAY),
  (25302, 'DH25302', 25305, 25301, 25301, 2, 1, CURDATE() - INTERVAL 8 DAY),
  (25303, 'DH25303', 25305, 25301, 25301, 3, 1, CURDATE() - INTERVAL 8 DAY);
INSERT INTO `g_services_rule` (`RuleID`, `RuleName`, `RuleType`, `RuleInfo`) VALUES
  (25301, '到货短少', 2, '到货数量与采购单不符');
