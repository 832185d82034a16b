-- The arrival settlement window: warehouse 26701 结算演示仓 with three arrivals awaiting
-- settlement: 26701 of 结算演示供货商 (26701, pre-payment 200: 150 against its purchase
-- order 26701, 50 without) with 10 杯子 at 12 and 2.5 毛巾 at 8 x 0.9 in stock through
-- the checked stock-in 26701 (goods 138, other fee 5.5, discount 2); 26702 of
-- 结算演示二厂 (26702), blocked since the arrival came, so it is no longer offered; 26703
-- whose lines were all removed. 26704 is settled and 26705 awaits review (both listed
-- only when every arrival is asked for). The account 26701 结算演示账户 (10000), the
-- freight company 26701 结算演示快递; SKU 26701 has the provider price 12, 26702 none,
-- 26703 is blocked (for the sample sheet) and 26704 结算演示礼盒 is a pack (barcode
-- 6926700000004, type 2). The goods are blocked like the other purchase demos (the goods
-- lists' tests count theirs); the settlement tests unblock 26701, 26702 and 26704.
--
-- Ids owned here:
--   g_cfg_providerlist: 26701-26702
--   g_cfg_warehouselist: 26701
--   g_cfg_inoutaccountlist: 26701
--   g_cfg_logisticlist: 26701
--   g_goods_goodslist: 26701-26704
--   g_goods_goodsspec: 26701-26704
--   g_goods_barcode: 26701-26704
--   g_goods_provider: 26701
--   g_purchase_order: 26701-26703
--   g_purchase_orderdetail: 26701-26705
--   g_purchase_arrivalorder: 26701-26705
--   g_purchase_arrivalorderdetail: 26701-26705
--   g_stock_stockin: 26701-26703
--   g_stock_stockindetail: 26701-26704
--   g_stock_spec: 26701-26702
--   g_money_pre: 26701-26702
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_providerlist` (`ProviderID`, `ProviderNO`, `ProviderName`, `LinkMan`, `Tel`, `Adr`, `OrderPos`, `bBlockUp`, `Balance`) VALUES
  (26701, 'P26701', '结算演示供货商', '周结', '0571-26700001', '浙江省杭州市西湖区文三路1号', 0, 0, -200),
  (26702, 'P26702', '结算演示二厂', '钱二', '0571-26700002', '浙江省绍兴市越城区解放路2号', 0, 1, 0);
INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (26701, '结算演示仓', 0, 0, 0);
INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`) VALUES
  (26701, '结算演示账户', 1, 10000, 0, 0, 0);
INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (26701, '结算演示快递', 'JSKD', 'JSKD', 0, 0, 0, '');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (26701, 1, 'JS26701', '结算演示杯子', 30, 11, 0, 0, 1, '2026-12-01 09:00:00'),
  (26702, 1, 'JS26702', '结算演示毛巾', 20, 7, 0, 0, 1, '2026-12-01 09:00:00'),
  (26703, 1, 'JS26703', '结算演示停用品', 10, 4, 0, 0, 1, '2026-12-01 09:00:00'),
  (26704, 1, 'JS26704', '结算演示礼盒', 88, 40, 0, 1, 1, '2026-12-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPriceWholesale`, `SpecPriceMember`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (26701, 26701, '', '标准', 'JS26701', '6926700000001', 30, 18, 25, 11, 0, '2026-12-01 09:00:00'),
  (26702, 26702, '', '标准', 'JS26702', '6926700000002', 20, 12, 16, 7, 0, '2026-12-01 09:00:00'),
  (26703, 26703, '', '标准', 'JS26703', '6926700000003', 10, 6, 8, 4, 1, '2026-12-01 09:00:00'),
  (26704, 26704, '', '礼盒', 'JS26704', '6926700000004', 88, 60, 70, 40, 0, '2026-12-01 09:00:00');
INSERT INTO `g_goods_barcode` (`RecID`, `SpecID`, `Barcode`, `GoodsCount`, `type`) VALUES
  (26701, 26701, '6926700000001', '1.0000', 0),
  (26702, 26702, '6926700000002', '1.0000', 0),
  (26703, 26703, '6926700000003', '1.0000', 0),
  (26704, 26704, '6926700000004', '1.0000', 2);
INSERT INTO `g_goods_provider` (`RecID`, `ProviderID`, `SpecID`, `Price`, `ProviderGoodsNO`) VALUES
  (26701, 26701, 26701, 12, 'JSB-01');

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `CurStatus`, `WarehouseIDList`, `PriceID`, `RcvDate`, `GoodsTotal`, `OtherFee`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`) VALUES
  (26701, 'CG26701', 26701, 4, '26701', 1, '2026-12-20', 160, 0, 160, '结算演示', 1, '2026-12-01 09:00:00'),
  (26702, 'CG26702', 26702, 4, '26701', 1, '2026-12-20', 60, 0, 60, '', 1, '2026-12-01 09:00:00'),
  (26703, 'CG26703', 26701, 3, '26701', 1, '2026-12-20', 40, 0, 40, '', 1, '2026-12-01 09:00:00');
INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `Price`, `PriceDis`, `Amount`, `Remark`, `OnwayCount`, `GoodsCount`, `StockinCount`) VALUES
  (26701, 26701, 26701, 10, 12, 1, 120, '', 0, 0, 10),
  (26702, 26701, 26702, 5, 8, 0.9, 36, '', 2.5, 0, 2.5),
  (26703, 26702, 26701, 6, 10, 1, 60, '', 0, 0, 6),
  (26704, 26703, 26702, 6, 8, 1, 48, '', 0, 3, 3),
  (26705, 26703, 26701, 1, 12, 1, 12, '', 1, 0, 0);

INSERT INTO `g_purchase_arrivalorder` (`AOrderID`, `AOrderNO`, `OrderID`, `ProviderID`, `WarehouseID`, `PriceID`, `CurStatus`, `StockInStatus`, `GoodsTotal`, `OtherFee`, `FavourableTotal`, `TotalFee`, `Remark`, `RegOperatorID`, `RegDate`, `LastModifyTime`, `ChkDate`, `bUseSN`, `bOtherStockIn`, `FlagID`) VALUES
  (26701, 'SJ26701', 26701, 26701, 26701, 1, 1, 2, 138, 5.5, 2, 141.5, '结算演示', 1, '2026-12-10 09:00:00', '2026-12-10 10:00:00', '2026-12-10 10:00:00', 0, 0, 0),
  (26702, 'SJ26702', 26702, 26702, 26701, 1, 1, 2, 60, 0, 0, 60, '供货商已停用', 1, '2026-12-10 09:10:00', '2026-12-10 10:10:00', '2026-12-10 10:10:00', 0, 0, 0),
  (26703, 'SJ26703', 26703, 26701, 26701, 1, 1, 2, 0, 0, 0, 0, '货品已删除', 1, '2026-12-10 09:20:00', '2026-12-10 10:20:00', '2026-12-10 10:20:00', 0, 0, 0),
  (26704, 'SJ26704', 26703, 26701, 26701, 1, 2, 2, 24, 0, 0, 24, '已结算', 1, '2026-12-10 09:30:00', '2026-12-10 10:30:00', '2026-12-10 10:30:00', 0, 0, 0),
  (26705, 'SJ26705', 26703, 26701, 26701, 1, 0, 0, 24, 0, 0, 24, '待审核', 1, '2026-12-10 09:40:00', '2026-12-10 09:40:00', NULL, 0, 0, 0);
INSERT INTO `g_purchase_arrivalorderdetail` (`RecID`, `AOrderID`, `SpecID`, `GoodsCount`, `StockinCount`, `Price`, `PriceDis`, `Amount`, `Remark`) VALUES
  (26701, 26701, 26701, 0, 10, 12, 1, 120, ''),
  (26702, 26701, 26702, 0, 2.5, 8, 0.9, 18, '半包'),
  (26703, 26702, 26701, 0, 6, 10, 1, 60, ''),
  (26704, 26704, 26702, 0, 3, 8, 1, 24, ''),
  (26705, 26705, 26702, 3, 0, 8, 1, 24, '');

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `ProviderID`, `TargetID`, `OperatorID`, `ChkOperatorID`, `OperationType`, `Status`, `GoodsTotal`, `OtherCost`, `Remark`, `CreateTime`, `ChkTime`) VALUES
  (26701, 'RKSJ26701-1', 26701, 26701, 26701, 1, 1, 1, 1, 138, 5.5, '到货单入库', '2026-11-10 10:00:00', '2026-11-10 10:00:00'),
  (26702, 'RKSJ26702-1', 26701, 26702, 26702, 1, 1, 1, 1, 60, 0, '到货单入库', '2026-11-10 10:10:00', '2026-11-10 10:10:00'),
  (26703, 'RKSJ26704-1', 26701, 26701, 26704, 1, 1, 1, 1, 24, 0, '到货单入库', '2026-11-10 10:30:00', '2026-11-10 10:30:00');
INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `PositionsID`, `GoodsCount`, `Price`, `Remark`) VALUES
  (26701, 26701, 26701, -26701, 10, 12, ''),
  (26702, 26701, 26702, -26701, 2.5, 7.2, '半包'),
  (26703, 26702, 26701, -26701, 6, 10, ''),
  (26704, 26703, 26702, -26701, 3, 8, '');
INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PriceCost`, `PositionsID`) VALUES
  (26701, 26701, 26701, 16, 11, -26701),
  (26702, 26701, 26702, 5.5, 7, -26701);

INSERT INTO `g_money_pre` (`PreID`, `OperationType`, `OperationID`, `CurStatus`, `CustomerType`, `CustomerID`, `PreMoney`, `CreateTime`, `Summary`) VALUES
  (26701, 2, 26701, 1, 1, 26701, 150, '2026-12-01 10:00:00', '采购单CG26701预付款'),
  (26702, 0, 0, 1, 1, 26701, 50, '2026-12-02 10:00:00', '供货商预付款');
