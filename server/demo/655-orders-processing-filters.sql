-- Orders for the filters and searches of the finance check and the pre-order list.
-- Finance check (status 4) 16501-16506: 16501 paid today with quoted remarks, two
-- kinds and three pieces, 1.5 kg, flag 4; 16502 cash on delivery with a gift line;
-- 16503 with an invoice and a favour, five pieces, 1.5 kg; 16504 entered by hand as an
-- after-sales exchange in shop 2, flag 5; 16505 paid 40 days ago, warehouse 2;
-- 16506 with "%" and "_" in its remark and two platform numbers. Pre-orders (status 1)
-- 16521-16526 of the SKUs 37 and 38 (保温杯): 16521 and 16522 of one customer to one
-- address (unmerged), platform numbers sharing the prefix PRF16520, 20 pieces of SKU
-- 37 (short in warehouse 1, covered in warehouse 2 by the demo stock); 16523 cash on
-- delivery; 16524 entered by hand with an invoice; 16525 40 days old without a
-- logistics company, with an unmatched gift line; 16526 from warehouse 2. The
-- platform order FLT16506 (buyer xu_yuan) is the one of 16506.
--
-- Ids owned here:
--   g_customer_customerlist: 16501-16560
--   g_trade_tradelist: 16501-16560
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`) VALUES
  (16501, '韩筛', '筛选 买家', '13812316501', '浙江省', '杭州市', '西湖区', '筛选路1号', '2025-07-01 10:00:00'),
  (16502, '许原', 'xu_yuan', '13812316502', '浙江省', '杭州市', '西湖区', '筛选路6号', '2025-07-02 10:00:00'),
  (16503, '同名', '同名买家', '13812316503', '浙江省', '杭州市', '西湖区', '合并路8号', '2025-07-03 10:00:00'),
  (16504, '预甲', 'pre_jia', '13812316504', '浙江省', '杭州市', '西湖区', '筛选路23号', '2025-07-04 10:00:00'),
  (16505, '预乙', 'pre_yi', '13812316505', '浙江省', '杭州市', '西湖区', '筛选路24号', '2025-07-05 10:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `TradeFrom`, `TradeFlagID`, `ChargeType`, `bInvoice`, `RemarkFlag`, `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `RegTime`, `CustomerRemark`, `Remark`, `AppendRemark`, `SellSkuCount`, `GoodsTypeCount`, `EstimateWeight`) VALUES
  (16501, 'QVF202616501', 'FLT-16501', 1, 1, 1, 16501, '筛选客户1', '13810016501', '浙江省', '杭州市', '西湖区', '筛选路1号', 4, 1, '1', 4, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), DATE_SUB(NOW(), INTERVAL 0 DAY), '客户说''加急''', '核对''地址''', '', 3, 2, 1.5),
  (16502, 'QVF202616502', 'FLT-16502', 1, 1, 1, 16501, '筛选客户2', '13810016502', '浙江省', '杭州市', '西湖区', '筛选路2号', 4, 1, '1', 0, 4, 0, 0, 100, 0, 0, 0, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '', '货到付款', '', 2, 2, 2.0),
  (16503, 'QVF202616503', 'FLT-16503', 1, 1, 1, 16501, '筛选客户3', '13810016503', '浙江省', '杭州市', '西湖区', '筛选路3号', 4, 1, '1', 0, 1, 1, 0, 100, 0, 10, 90, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '', '', '易碎', 5, 1, 1.5),
  (16504, 'QVF202616504', 'FLT-16504', 2, 1, 1, 16501, '筛选客户4', '13810016504', '浙江省', '杭州市', '西湖区', '筛选路4号', 4, 4, '2', 5, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), DATE_SUB(NOW(), INTERVAL 5 DAY), '换货', '', '', 4, 3, 0),
  (16505, 'QVF202616505', 'FLT-16505', 1, 2, 1, 16501, '筛选客户5', '13810016505', '浙江省', '杭州市', '西湖区', '筛选路5号', 4, 1, '1', 0, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), '', '', '', 3, 3, 3.0),
  (16506, 'QVF202616506', 'FLT-16506,FLT-X16506', 1, 1, 1, 16502, '筛选客户6', '13810016506', '浙江省', '杭州市', '西湖区', '筛选路6号', 4, 1, '1', 0, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), DATE_SUB(NOW(), INTERVAL 10 DAY), '', '50%_off 客服', '', 3, 3, 0),
  (16521, 'QVF202616521', 'PRF16520-1', 1, 1, 1, 16503, '同名买家', '13810016521', '浙江省', '杭州市', '西湖区', '合并路8号', 1, 1, '1', 0, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), DATE_SUB(NOW(), INTERVAL 1 DAY), '', '客服''备注''', '', 21, 2, 0),
  (16522, 'QVF202616522', 'PRF16520-2', 1, 1, 1, 16503, '同名买家', '13810016522', '浙江省', '杭州市', '西湖区', '合并路8号', 1, 1, '1', 0, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), DATE_SUB(NOW(), INTERVAL 2 DAY), '一起发', '', '', 20, 1, 0),
  (16523, 'QVF202616523', 'FLT-16523', 1, 1, 1, 16504, '筛选客户23', '13810016523', '浙江省', '杭州市', '西湖区', '筛选路23号', 1, 1, '1', 0, 4, 0, 0, 100, 0, 0, 0, DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), DATE_SUB(NOW(), INTERVAL 3 DAY), '', '', '', 1, 1, 0),
  (16524, 'QVF202616524', 'FLT-16524', 1, 1, 1, 16505, '筛选客户24', '13810016524', '浙江省', '杭州市', '西湖区', '筛选路24号', 1, 1, '2', 0, 1, 1, 0, 100, 0, 5, 95, DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), DATE_SUB(NOW(), INTERVAL 4 DAY), '', '', '', 1, 1, 0),
  (16525, 'QVF202616525', 'FLT-16525', 1, 1, 0, 16504, '筛选客户25', '13810016525', '浙江省', '杭州市', '西湖区', '筛选路25号', 1, 4, '1', 4, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), DATE_SUB(NOW(), INTERVAL 40 DAY), '', '', '', 2, 2, 0),
  (16526, 'QVF202616526', 'FLT-16526', 1, 2, 1, 16505, '筛选客户26', '13810016526', '浙江省', '杭州市', '西湖区', '筛选路26号', 1, 1, '1', 0, 1, 0, 0, 100, 0, 0, 100, DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), DATE_SUB(NOW(), INTERVAL 6 DAY), '', '二号仓发', '', 20, 1, 0);

INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `bGift`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (16501, 15, 37, 'QV0015', '保温杯', 'W', '白色', 1, 100, 0, '平台保温杯', '平台白色'),
  (16501, 16, 39, 'QV0016', '陶瓷碗套装', 'W', '白色', 2, 100, 0, '平台陶瓷碗套装', '平台白色'),
  (16502, 15, 37, 'QV0015', '保温杯', 'W', '白色', 1, 100, 0, '平台保温杯', '平台白色'),
  (16502, 15, 38, 'QV0015', '保温杯', 'G', '灰色', 1, 0, 1, '平台保温杯', '平台灰色'),
  (16503, 16, 39, 'QV0016', '陶瓷碗套装', 'W', '白色', 5, 100, 0, '平台陶瓷碗套装', '平台白色'),
  (16504, 15, 37, 'QV0015', '保温杯', 'W', '白色', 2, 100, 0, '平台保温杯', '平台白色'),
  (16504, 15, 38, 'QV0015', '保温杯', 'G', '灰色', 1, 100, 0, '平台保温杯', '平台灰色'),
  (16504, 16, 39, 'QV0016', '陶瓷碗套装', 'W', '白色', 1, 100, 0, '平台陶瓷碗套装', '平台白色'),
  (16505, 16, 39, 'QV0016', '陶瓷碗套装', 'W', '白色', 3, 100, 0, '平台陶瓷碗套装', '平台白色'),
  (16506, 15, 38, 'QV0015', '保温杯', 'G', '灰色', 3, 100, 0, '平台保温杯', '平台灰色'),
  (16521, 15, 37, 'QV0015', '保温杯', 'W', '白色', 20, 100, 0, '平台保温杯', '平台白色'),
  (16521, 15, 38, 'QV0015', '保温杯', 'G', '灰色', 1, 100, 0, '平台保温杯', '平台灰色'),
  (16522, 15, 37, 'QV0015', '保温杯', 'W', '白色', 20, 100, 0, '平台保温杯', '平台白色'),
  (16523, 15, 38, 'QV0015', '保温杯', 'G', '灰色', 1, 100, 0, '平台保温杯', '平台灰色'),
  (16524, 15, 37, 'QV0015', '保温杯', 'W', '白色', 1, 100, 0, '平台保温杯', '平台白色'),
  (16525, 15, 37, 'QV0015', '保温杯', 'W', '白色', 1, 100, 0, '平台保温杯', '平台白色'),
  (16525, 0, 0, 'PT-X', '平台赠品', '', '', 1, 0, 1, '平台平台赠品', ''),
  (16526, 15, 37, 'QV0015', '保温杯', 'W', '白色', 20, 100, 0, '平台保温杯', '平台白色');

INSERT INTO `g_api_tradelist` (`BillID`, `TradeNO`, `NickName`, `ShopID`) VALUES
  ('FLT16506', 'FLT-X16506', 'xu_yuan', 1);
