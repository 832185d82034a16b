-- Repair orders at the handling desk, all of order 1 (customer 4, shop 2) and SKU 6 in
-- warehouse 1. Received, waiting for handling (2): 30701 and 30706 held by nobody, 30702
-- and 30705 registered to admin (30705 with a handling record), 30703 registered to
-- zhangmin, 30704 frozen. Handled and waiting to go back (3): 30711, 30712 waiting
-- for the SF screening (SF-RM), 30713 frozen, 30714 going back by SF-RM to a district
-- that matches no region option. The
-- forced-registration password is kept hashed only. Spare parts of goods QV30701:
-- 30701 (20 in warehouse 1) and 30702 (10) in stock, 30703 never stocked; 30702 has
-- a handling with parts (stock-out 30701) and a revoked one. The goods is blocked like
-- the other goods demos, away from the goods lists' cases; the parts are added by id.
--
-- Ids owned here:
--   g_repair_list: 30701-30714
--   g_repair_handlelist: 30701-30703
--   g_goods_goodslist: 30701
--   g_goods_goodsspec: 30701-30703
--   g_stock_spec: 30701-30702
--   g_stock_stockout: 30701
--   g_stock_stockoutdetail: 30701
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_repair_list` (`RepairID`, `RepairNO`, `RepairStatus`, `RepairType`, `TradeID`, `ShopID`, `CustomerID`, `RcvWarehouseID`, `BuyTime`, `FromSpecID`, `FromGoodsCount`, `FromSN`, `bInWarranty`, `ErrorDescription`, `FromType`, `NewSN`,
  `FromName`, `FromTel`, `FromZip`, `FromProvince`, `FromCity`, `FromTown`, `FromAdr`, `FromLogisticID`, `FromPostID`, `FromRemark`,
  `ToName`, `ToTel`, `ToZip`, `ToProvince`, `ToCity`, `ToTown`, `ToAdr`, `ToLogisticID`, `ToPostID`, `ToRemark`,
  `CreateTime`, `CreateOperatorID`, `CheckTime`, `CheckOperatorID`, `StockinTime`, `StockinOperatorID`, `StockinID`, `RepairManID`, `HandleOverTime`, `HandleOverOperatorID`, `RepairConclution`, `StockoutTime`, `StockoutOperatorID`, `StockoutID`, `bFreeze`, `FreezeMsg`, `bSFManual`, `PushNO`) VALUES
  (30701, 'BX202600030701', 2, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30701', 1, '屏幕碎裂', 0, '',
   '周明', '13810030701', '100020', '北京市', '北京市', '朝阳区', '幸福路101号', 2, '73000030701', '',
   '杭州主仓', '0571-88880000', '310000', '浙江省', '杭州市', '西湖区', '文三路1号', 2, '', '',
   '2026-12-01 09:00:00', 1, '2026-12-01 10:00:00', 1, '2026-12-01 15:00:00', 1, 0, 0, NULL, 0, '', NULL, 0, 0, 0, '', 0, ''),
  (30702, 'BX202600030702', 2, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30702', 1, '无法开机', 0, '',
   '钱芳', '13810030702', '100020', '北京市', '北京市', '朝阳区', '幸福路102号', 2, '73000030702', '',
   '杭州主仓', '0571-88880000', '310000', '浙江省', '杭州市', '西湖区', '文三路1号', 2, '', '',
   '2026-12-02 09:00:00', 1, '2026-12-02 10:00:00', 1, '2026-12-02 15:00:00', 1, 0, 1, NULL, 0, '', NULL, 0, 0, 0, '', 0, ''),
  (30703, 'BX202600030703', 2, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30703', 1, '听筒无声', 0, '',
   '孙浩', '13810030703', '100020', '北京市', '北京市', '朝阳区', '幸福路103号', 2, '73000030703', '',
   '杭州主仓', '0571-88880000', '310000', '浙江省', '杭州市', '西湖区', '文三路1号', 2, '', '',
   '2026-12-03 09:00:00', 1, '2026-12-03 10:00:00', 1, '2026-12-03 15:00:00', 1, 0, 2, NULL, 0, '', NULL, 0, 0, 0, '', 0, ''),
  (30704, 'BX202600030704', 2, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30704', 1, '充电口松动', 0, '',
   '李娜', '13810030704', '100020', '北京市', '北京市', '朝阳区', '幸福路104号', 2, '73000030704', '',
   '杭州主仓', '0571-88880000', '310000', '浙江省', '杭州市', '西湖区', '文三路1号', 2, '', '',
   '2026-12-04 09:00:00', 1, '2026-12-04 10:00:00', 1, '2026-12-04 15:00:00', 1, 0, 0, NULL, 0, '', NULL, 0, 0, 1, '等配件到货', 0, ''),
  (30705, 'BX202600030705', 2, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30705', 1, '按键失灵', 0, '',
   '吴迪', '13810030705', '100020', '北京市', '北京市', '朝阳区', '幸福路105号', 2, '73000030705', '',
   '杭州主仓', '0571-88880000', '310000', '浙江省', '杭州市', '西湖区', '文三路1号', 2, '', '',
   '2026-12-05 09:00:00', 1, '2026-12-05 10:00:00', 1, '2026-12-05 15:00:00', 1, 0, 1, NULL, 0, '', NULL, 0, 0, 0, '', 0, ''),
  (30706, 'BX202600030706', 2, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30706', 1, 'WiFi 断连', 0, '',
   '郑洁', '13810030706', '100020', '北京市', '北京市', '朝阳区', '幸福路106号', 2, '73000030706', '',
   '杭州主仓', '0571-88880000', '310000', '浙江省', '杭州市', '西湖区', '文三路1号', 2, '', '',
   '2026-12-06 09:00:00', 1, '2026-12-06 10:00:00', 1, '2026-12-06 15:00:00', 1, 0, 0, NULL, 0, '', NULL, 0, 0, 0, '', 0, '');

INSERT INTO `g_repair_list` (`RepairID`, `RepairNO`, `RepairStatus`, `RepairType`, `TradeID`, `ShopID`, `CustomerID`, `RcvWarehouseID`, `BuyTime`, `FromSpecID`, `FromGoodsCount`, `FromSN`, `bInWarranty`, `ErrorDescription`, `FromType`, `NewSN`,
  `FromName`, `FromTel`, `FromZip`, `FromProvince`, `FromCity`, `FromTown`, `FromAdr`, `FromLogisticID`, `FromPostID`, `FromRemark`,
  `ToName`, `ToTel`, `ToZip`, `ToProvince`, `ToCity`, `ToTown`, `ToAdr`, `ToLogisticID`, `ToPostID`, `ToRemark`,
  `CreateTime`, `CreateOperatorID`, `CheckTime`, `CheckOperatorID`, `StockinTime`, `StockinOperatorID`, `StockinID`, `RepairManID`, `HandleOverTime`, `HandleOverOperatorID`, `RepairConclution`, `StockoutTime`, `StockoutOperatorID`, `StockoutID`, `bFreeze`, `FreezeMsg`, `bSFManual`, `PushNO`) VALUES
  (30711, 'BX202600030711', 3, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30711', 1, '屏幕失灵', 0, '',
   '冯涛', '13810030711', '100020', '北京市', '北京市', '朝阳区', '幸福路11号', 2, '73000030711', '',
   '冯涛', '13810030711', '100020', '北京市', '北京市', '朝阳区', '幸福路11号', 2, '', '',
   '2026-12-01 09:00:00', 1, '2026-12-01 10:00:00', 1, '2026-12-01 15:00:00', 1, 0, 0, '2026-12-11 11:00:00', 1, '已更换屏幕总成', NULL, 0, 0, 0, '', 0, ''),
  (30712, 'BX202600030712', 3, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30712', 1, '屏幕失灵', 0, '',
   '陈晨', '13810030712', '100020', '北京市', '北京市', '朝阳区', '幸福路12号', 2, '73000030712', '',
   '陈晨', '13810030712', '100020', '北京市', '北京市', '朝阳区', '幸福路12号', 6701, '', '',
   '2026-12-02 09:00:00', 1, '2026-12-02 10:00:00', 1, '2026-12-02 15:00:00', 1, 0, 0, '2026-12-12 11:00:00', 1, '主板维修', NULL, 0, 0, 0, '', 1, 'SF130712'),
  (30713, 'BX202600030713', 3, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30713', 1, '屏幕失灵', 0, '',
   '褚琳', '13810030713', '100020', '北京市', '北京市', '朝阳区', '幸福路13号', 2, '73000030713', '',
   '褚琳', '13810030713', '100020', '北京市', '北京市', '朝阳区', '幸福路13号', 2, '', '',
   '2026-12-03 09:00:00', 1, '2026-12-03 10:00:00', 1, '2026-12-03 15:00:00', 1, 0, 0, '2026-12-13 11:00:00', 1, '按键清洁', NULL, 0, 0, 1, '客户要求改地址', 0, ''),
  (30714, 'BX202600030714', 3, 30101, 1, 2, 4, 1, '2026-10-01 10:00:00', 6, 1, 'SN30714', 1, '屏幕失灵', 0, '',
   '卫东', '13810030714', '100020', '北京市', '北京市', '朝阳区', '幸福路14号', 2, '73000030714', '',
   '卫东', '13810030714', '100020', '北京市', '北京市', '新区未收录', '幸福路14号', 6701, '', '',
   '2026-12-04 09:00:00', 1, '2026-12-04 10:00:00', 1, '2026-12-04 15:00:00', 1, 0, 0, '2026-12-14 11:00:00', 1, '更换电池', NULL, 0, 0, 0, '', 0, '');

INSERT INTO `g_repair_handlelist` (`RecID`, `RepairID`, `CreateTime`, `HandleType`, `OperatorID`, `StockoutID`, `Remark`,
  `HandleStatus`, `CancelTime`, `CancelOperatorID`, `CancelRemark`) VALUES
  (30701, 30705, '2026-12-05 16:00:00', 30103, 1, 0, '清洁按键触点', 0, NULL, 0, ''),
  (30702, 30702, '2026-12-06 10:00:00', 30104, 1, 30701, '更换屏幕排线', 0, NULL, 0, ''),
  (30703, 30702, '2026-12-06 11:00:00', 30103, 1, 0, '检测电池', 1, '2026-12-06 11:30:00', 1, '登记错了保修单');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (30701, 1, 0, 'QV30701', '保修配件', '配件', 30, 12, 1, 0, 1, '2026-10-01 09:00:00');
INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `Barcode`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (30701, 30701, 'PX', '屏幕排线', 'QV30701-PX', '6930701000001', 30, 12, 0, '2026-10-01 09:00:00'),
  (30702, 30701, 'DC', '电池', 'QV30701-DC', '6930701000002', 60, 25, 0, '2026-10-01 09:00:00'),
  (30703, 30701, 'HG', '后盖', 'QV30701-HG', '6930701000003', 20, 8, 0, '2026-10-01 09:00:00');
INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `PositionsID`) VALUES
  (30701, 1, 30701, 20, 0),
  (30702, 1, 30702, 10, 0);

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperatorID`, `CHKOperatorID`, `Remark`, `Status`,
  `BillID`, `OperationType`, `TheCause`, `CreateTime`, `CHKTime`) VALUES
  (30701, 'CK30701', 1, 1, 1, '保修配件出库,保修单号:BX202600030702', 1, 30702, 7, '保修出库', '2026-11-06 10:00:00', '2026-11-06 10:00:00');
INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `GoodsCount`, `Price`, `Remark`, `PositionsID`) VALUES
  (30701, 30701, 30701, 1, 0, '', 0);

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('repair_handler_force_checkout_password', 'pbkdf2_sha256$10000$3c7a9e15b2d40f68$5307408fde23b4b43306d506fa3de368e6ab3e0be67335a5b3a97faa2a97091b', '保修强制处理登记密码');
