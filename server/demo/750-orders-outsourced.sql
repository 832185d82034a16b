-- Outsourced orders (订单 > 委外订单): warehouses of each outer system, 79001 科捷 (1),
-- 79002 物流宝 (2), 79003 顺丰 (3), 79004 and 79006 FBP (4), 79005 京东仓储 (5), 79007
-- GSM仓储 (7), 79009 奇门仓储 (9), and 79008 (cross-border, 8) and 79010 (futures, 10),
-- whose orders 79016 and 79017 the window does not list. Status-10 orders: 物流宝 in
-- states 0 (79001, 79020 cash on delivery, 79021 exchange, 79022 whose buyer also has
-- the unmerged pre-order 79023), 1 (79002 with its failure text), 3 (79003; 79026 marked
-- bOperating, which the logistics warehouse refuses to cancel), 4 (79004, 79019 with a
-- gift line, a discount and an invoice), 5 (79005), 6 (79006, 79025, stocked out), 9
-- (79018) and 10 (79007, 79024 with remarks and a note); without a warehouse 79008 (10)
-- and 79028 (0, buyer O'Brien); FBP 79009 and 79027 (10) and 79010 (0); 科捷 79011,
-- 顺丰 79012 (11 取消中), 京东 79013, GSM 79014, 奇门 79015.
-- Try: tick 79007 and 79009, 委外发货: both ship; tick 79003, 79006 and 79026,
-- right-click > 转入待审核: two go back to review, 79026 is named as being processed.
--
-- Ids owned here:
--   g_cfg_warehouselist: 79001-79010
--   g_customer_customerlist: 79001-79002
--   g_trade_tradelist: 79001-79028
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_warehouselist` (`WarehouseID`, `WarehouseName`, `WarehouseType`, `OrderPos`, `bBlockUp`) VALUES
  (79001, '委外演示科捷仓', 1, 0, 0),
  (79002, '委外演示物流宝仓', 2, 0, 0),
  (79003, '委外演示顺丰仓', 3, 0, 0),
  (79004, '委外演示FBP仓', 4, 0, 0),
  (79005, '委外演示京东仓', 5, 0, 0),
  (79006, '委外演示FBP二仓', 4, 0, 0),
  (79007, '委外演示GSM仓', 7, 0, 0),
  (79008, '委外演示跨境仓', 8, 0, 0),
  (79009, '委外演示奇门仓', 9, 0, 0),
  (79010, '委外演示期货仓', 10, 0, 0);
INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`) VALUES
  (79001, '王同名', '同名_买家%', '13912790001', '浙江省', '杭州市', '余杭区', '同名路1号', NOW()),
  (79002, 'O''Brien', 'O''Brien', '13912790002', '浙江省', '杭州市', '余杭区', '委外路28号', NOW());
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `bInvoice`, `InvoiceTitle`, `bStockout`, `bOperating`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `RegTime`, `LastModifyTime`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`, `OuterTradeStatus`, `OuterTradeNO`, `OuterTradeNO2`, `CheckMsg`, `ChkOperatorID`) VALUES
  (79001, 'QVW202679001', 'TB-79001', 1, 79002, 1, 1, '委外演示', '13912799001', '浙江省', '杭州市', '余杭区', '委外路1号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '', '物流宝待递交', '', 1, 1, 0, '', '', '', 1),
  (79002, 'QVW202679002', 'TB-79002', 1, 79002, 1, 1, '委外演示', '13912799002', '浙江省', '杭州市', '余杭区', '委外路2号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '', '物流宝递交失败', '', 1, 1, 1, '', '', '收货地址不完整', 1),
  (79003, 'QVW202679003', 'TB-79003', 1, 79002, 1, 1, '委外演示', '13912799003', '浙江省', '杭州市', '余杭区', '委外路3号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '物流宝撤销失败', '', 1, 1, 3, 'WLB79003', '', '', 1),
  (79004, 'QVW202679004', 'TB-79004', 1, 79002, 1, 1, '委外演示', '13912799004', '浙江省', '杭州市', '余杭区', '委外路4号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '物流宝待发货', '', 1, 1, 4, 'WLB79004', 'LP79004', '', 1),
  (79005, 'QVW202679005', 'TB-79005', 1, 79002, 1, 1, '委外演示', '13912799005', '浙江省', '杭州市', '余杭区', '委外路5号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), '', '物流宝发货失败', '', 1, 1, 5, 'WLB79005', 'LP79005', '', 1),
  (79006, 'QVW202679006', 'TB-79006', 1, 79002, 1, 1, '委外演示', '13912799006', '浙江省', '杭州市', '余杭区', '委外路6号', 10, 1, 1, 0, '', 1, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '', '物流宝已发货', '', 1, 1, 6, 'WLB79006', 'LP79006', '', 1),
  (79007, 'QVW202679007', 'TB-79007', 1, 79002, 1, 1, '委外演示', '13912799007', '浙江省', '杭州市', '余杭区', '委外路7号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), '', '物流宝等待发货', '', 1, 1, 10, 'WLB79007', '', '', 1),
  (79008, 'QVW202679008', 'TB-79008', 1, 0, 1, 1, '委外演示', '13912799008', '浙江省', '杭州市', '余杭区', '委外路8号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), '', '无仓库算物流宝', '', 1, 1, 10, 'WLB79008', '', '', 1),
  (79009, 'QVW202679009', 'TB-79009', 1, 79004, 1, 1, '委外演示', '13912799009', '浙江省', '杭州市', '余杭区', '委外路9号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), '', 'FBP等待发货', '', 1, 1, 10, '', '', '', 1),
  (79010, 'QVW202679010', 'TB-79010', 1, 79004, 1, 1, '委外演示', '13912799010', '浙江省', '杭州市', '余杭区', '委外路10号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), '', 'FBP未到等待发货', '', 1, 1, 0, '', '', '', 1),
  (79011, 'QVW202679011', 'TB-79011', 1, 79001, 1, 1, '委外演示', '13912799011', '浙江省', '杭州市', '余杭区', '委外路11号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), '', '科捷已递交', '', 1, 1, 1, 'OUT79011', '', '', 1),
  (79012, 'QVW202679012', 'TB-79012', 1, 79003, 1, 1, '委外演示', '13912799012', '浙江省', '杭州市', '余杭区', '委外路12号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), '', '顺丰取消中', '', 1, 1, 11, 'OUT79012', '', '', 1),
  (79013, 'QVW202679013', 'TB-79013', 1, 79005, 1, 1, '委外演示', '13912799013', '浙江省', '杭州市', '余杭区', '委外路13号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '', '京东仓储订单初始化', '', 1, 1, 2, 'OUT79013', '', '', 1),
  (79014, 'QVW202679014', 'TB-79014', 1, 79007, 1, 1, '委外演示', '13912799014', '浙江省', '杭州市', '余杭区', '委外路14号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '', 'GSM待递交', '', 1, 1, 0, 'OUT79014', '', '', 1),
  (79015, 'QVW202679015', 'TB-79015', 1, 79009, 1, 1, '委外演示', '13912799015', '浙江省', '杭州市', '余杭区', '委外路15号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '奇门已接单', '', 1, 1, 1, 'OUT79015', '', '', 1),
  (79016, 'QVW202679016', 'TB-79016', 1, 79008, 1, 1, '委外演示', '13912799016', '浙江省', '杭州市', '余杭区', '委外路16号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '跨境仓不在此列', '', 1, 1, 0, 'OUT79016', '', '', 1),
  (79017, 'QVW202679017', 'TB-79017', 1, 79010, 1, 1, '委外演示', '13912799017', '浙江省', '杭州市', '余杭区', '委外路17号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), '', '期货仓不在此列', '', 1, 1, 0, 'OUT79017', '', '', 1),
  (79018, 'QVW202679018', 'TB-79018', 1, 79002, 1, 1, '委外演示', '13912799018', '浙江省', '杭州市', '余杭区', '委外路18号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '', '物流宝状态9', '', 1, 1, 9, '', '', '', 1),
  (79019, 'QVW202679019', 'TB-79019', 1, 79002, 1, 1, '委外演示', '13912799019', '浙江省', '杭州市', '余杭区', '委外路19号', 10, 1, 1, 1, '杭州演示有限公司', 0, 0, 59.9, 8, 5, 67.9, DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), '', '赠品并开发票', '', 1, 1, 4, 'WLB79019', 'LP79019', '', 1),
  (79020, 'QVW202679020', 'TB-79020', 1, 79002, 1, 1, '委外演示', '13912799020', '浙江省', '杭州市', '余杭区', '委外路20号', 10, 1, 4, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), DATE_SUB(NOW(), INTERVAL 7 DAY), '', '货到付款', '', 1, 1, 0, '', '', '', 1),
  (79021, 'QVW202679021', 'TB-79021', 1, 79002, 1, 1, '委外演示', '13912799021', '浙江省', '杭州市', '余杭区', '委外路21号', 10, 4, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), DATE_SUB(NOW(), INTERVAL 8 DAY), '', '售后换货', '', 1, 1, 0, '', '', '', 1),
  (79022, 'QVW202679022', 'TB-79022', 1, 79002, 1, 79001, '王同名', '13912799022', '浙江省', '杭州市', '余杭区', '同名路1号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), DATE_SUB(NOW(), INTERVAL 9 DAY), '', '同名未合并', '', 1, 1, 0, '', '', '', 1),
  (79023, 'QVW202679023', 'TB-79023', 1, 1, 1, 79001, '王同名', '13912799023', '浙江省', '杭州市', '余杭区', '同名路1号', 1, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), '', '同名未合并的预订单', '', 1, 1, 0, 'OUT79023', '', '', 1),
  (79024, 'QVW202679024', 'TB-79024', 1, 79002, 1, 1, '委外演示', '13912799024', '浙江省', '杭州市', '余杭区', '委外路24号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), DATE_SUB(NOW(), INTERVAL 11 DAY), '请尽快发货', '物流宝等待发货可驳回', '易碎', 1, 1, 10, 'WLB79024', '', '', 1),
  (79025, 'QVW202679025', 'TB-79025', 1, 79002, 1, 1, '委外演示', '13912799025', '浙江省', '杭州市', '余杭区', '委外路25号', 10, 1, 1, 0, '', 1, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '', '物流宝已发货可撤销', '', 1, 1, 6, 'WLB79025', 'LP79025', '', 1),
  (79026, 'QVW202679026', 'TB-79026', 1, 79002, 1, 1, '委外演示', '13912799026', '浙江省', '杭州市', '余杭区', '委外路26号', 10, 1, 1, 0, '', 0, 1, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '', '物流宝处理中', '', 1, 1, 3, 'WLB79026', '', '', 1),
  (79027, 'QVW202679027', 'TB-79027', 1, 79004, 1, 1, '委外演示', '13912799027', '浙江省', '杭州市', '余杭区', '委外路27号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', 'FBP等待发货可驳回', '', 1, 1, 10, '', '', '', 1),
  (79028, 'QVW202679028', 'TB-79028', 1, 0, 1, 79002, '委外演示', '13912799028', '浙江省', '杭州市', '余杭区', '委外路28号', 10, 1, 1, 0, '', 0, 0, 59.9, 8, 0, 67.9, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '无仓库待递交', '', 1, 1, 0, '', '', '', 1);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `bGift`, `PlatGoodsName`, `PlatSpecName`, `Remark`) VALUES
  (79001, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79002, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79003, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79004, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79005, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79006, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79007, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79008, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79009, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79010, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79011, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79012, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79013, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79014, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79015, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79016, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79017, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79018, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79019, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79020, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79021, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79022, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79023, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79024, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79025, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79026, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79027, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79028, 1, 2, 'QV0001', '纯棉T恤', 'M', '中码', 1, 59.9, 0, '纯棉T恤', '中码', ''),
  (79019, 1, 3, 'QV0001', '纯棉T恤', 'L', '大码', 1, 0, 1, '纯棉T恤', '大码', '赠品');
INSERT INTO `g_trade_log` (`TradeID`, `OperatorID`, `Type`, `LogDetail`, `LogTime`) VALUES
  (79024, 1, 1, '买家要求周末送达', NOW()),
  (79024, 1, 0, '转委外订单', NOW()),
  (79002, 1, 0, '递交物流宝失败', NOW());
