-- Stock and purchase reports (统 计 > 库存统计, 采购统计): stock-ins and stock-outs in
-- warehouses 1 and 2 created and checked today and yesterday, every type code, causes of
-- the cause tree (样品入库, 赠品入库, a longer cause holding 样品入库; 样品出库), one unchecked
-- (35311, SKU 60 only) and one cancelled document of each kind, suppliers on the purchase
-- stock-ins, lines of class 1 and its sub-classes 6 and 7 (SKUs 71, 75), and SKU 40 with
-- three stock-in and two stock-out lines today besides its two stock rows; purchase orders
-- in states 0 to 10 (35300-35310) whose SKU 10 lines are at discount 1 and 0.9, in-transit
-- and stocked-in counts (12.5 ordered on 35303), arrival orders created today (of 35302)
-- and checked today (of 35303), and a 45-line order (35311, SKUs 1-45). The money columns
-- (单价, 总额, 平均入库价, 采购单价, 合计应付) are kept from group 1 (zhangmin) and granted
-- to group 2. The processing documents (stock-in 35303, stock-out 35303) name run 35303, no
-- run of the processing history, which looks documents up by their run.
-- Ids owned here:
--   g_stock_stockin: 35300-35313
--   g_stock_stockindetail: 35300-35317
--   g_stock_stockout: 35300-35311
--   g_stock_stockoutdetail: 35300-35312
--   g_purchase_order: 35300-35311
--   g_purchase_orderdetail: 35300-35321, 35350-35394
--   g_purchase_arrivalorder: 35300-35301
--   g_sys_right: 35300-35303
--   g_sys_rightdetail: 35300-35303
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperationType`, `ProviderID`, `TheCause`, `CreateTime`, `ChkTime`, `Status`, `OperatorID`, `Remark`) VALUES
  (35300, 'RK35300', 1, 1, 1, '', CONCAT(CURDATE(),' 09:00:00'), CONCAT(CURDATE(),' 10:00:00'), 1, 3, '采购到货'),
  (35301, 'RK35301', 2, 2, 0, '', CONCAT(CURDATE(),' 09:05:00'), CONCAT(CURDATE(),' 10:05:00'), 1, 1, ''),
  (35302, 'RK35302', 1, 3, 0, '', CONCAT(CURDATE(),' 09:10:00'), CONCAT(CURDATE(),' 10:10:00'), 1, 3, ''),
  (35303, 'RK35303', 1, 4, 0, '', CONCAT(CURDATE(),' 09:15:00'), CONCAT(CURDATE(),' 10:15:00'), 1, 1, ''),
  (35304, 'RK35304', 2, 5, 0, '', CONCAT(CURDATE(),' 09:20:00'), CONCAT(CURDATE(),' 10:20:00'), 1, 3, ''),
  (35305, 'RK35305', 1, 6, 0, '', CONCAT(CURDATE(),' 09:25:00'), CONCAT(CURDATE(),' 10:25:00'), 1, 1, ''),
  (35306, 'RK35306', 1, 7, 0, '', CONCAT(CURDATE(),' 09:30:00'), CONCAT(CURDATE(),' 10:30:00'), 1, 3, ''),
  (35307, 'RK35307', 1, 0, 0, '样品入库', CONCAT(CURDATE(),' 09:35:00'), CONCAT(CURDATE(),' 10:35:00'), 1, 1, ''),
  (35308, 'RK35308', 2, 0, 0, '赠品入库', CONCAT(CURDATE(),' 09:40:00'), CONCAT(CURDATE(),' 10:40:00'), 1, 3, ''),
  (35309, 'RK35309', 1, 0, 0, '客户样品入库补录', CONCAT(CURDATE(),' 09:45:00'), CONCAT(CURDATE(),' 10:45:00'), 1, 1, ''),
  (35310, 'RK35310', 1, 1, 2, '', CONCAT(CURDATE() - INTERVAL 1 DAY,' 09:00:00'), CONCAT(CURDATE() - INTERVAL 1 DAY,' 10:00:00'), 1, 3, '昨日采购'),
  (35311, 'RK35311', 1, 1, 1, '', CONCAT(CURDATE(),' 11:00:00'), NULL, 0, 1, '未审核'),
  (35312, 'RK35312', 1, 1, 1, '', CONCAT(CURDATE(),' 11:05:00'), CONCAT(CURDATE(),' 11:30:00'), -1, 3, '已取消'),
  (35313, 'RK35313', 1, 1, 3, '', CONCAT(CURDATE() - INTERVAL 1 DAY,' 16:00:00'), CONCAT(CURDATE(),' 08:30:00'), 1, 1, '昨日建今日审');

INSERT INTO `g_stock_stockindetail` (`RecID`, `StockinID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (35300, 35300, 1, 10, 70.95),
  (35301, 35300, 40, 5, 20),
  (35302, 35301, 2, 4, 30),
  (35303, 35301, 40, 3, 20),
  (35304, 35302, 3, 1, 70),
  (35305, 35303, 9, 2, 100),
  (35306, 35304, 17, 6, 49.45),
  (35307, 35305, 19, 2.5, 87.45),
  (35308, 35306, 4, 1, 32.95),
  (35309, 35307, 5, 2, 10),
  (35310, 35307, 71, 3, 40),
  (35311, 35308, 75, 1, 6),
  (35312, 35308, 40, 2, 20),
  (35313, 35309, 6, 1, 27.45),
  (35314, 35310, 1, 7, 71),
  (35315, 35311, 60, 9, 5),
  (35316, 35312, 1, 100, 70),
  (35317, 35313, 2, 1, 31);

INSERT INTO `g_stock_stockout` (`StockoutID`, `StockoutNO`, `WarehouseID`, `OperationType`, `TheCause`, `CreateTime`, `CHKTime`, `Status`, `OperatorID`) VALUES
  (35300, 'CK35300', 1, 1, '', CONCAT(CURDATE(),' 09:00:00'), CONCAT(CURDATE(),' 12:00:00'), 1, 3),
  (35301, 'CK35301', 2, 2, '', CONCAT(CURDATE(),' 09:05:00'), CONCAT(CURDATE(),' 12:05:00'), 1, 3),
  (35302, 'CK35302', 1, 4, '', CONCAT(CURDATE(),' 09:10:00'), CONCAT(CURDATE(),' 12:10:00'), 1, 3),
  (35303, 'CK35303', 1, 5, '', CONCAT(CURDATE(),' 09:15:00'), CONCAT(CURDATE(),' 12:15:00'), 1, 3),
  (35304, 'CK35304', 1, 6, '', CONCAT(CURDATE(),' 09:20:00'), CONCAT(CURDATE(),' 12:20:00'), 1, 3),
  (35305, 'CK35305', 1, 7, '', CONCAT(CURDATE(),' 09:25:00'), CONCAT(CURDATE(),' 12:25:00'), 1, 3),
  (35306, 'CK35306', 1, 0, '样品出库', CONCAT(CURDATE(),' 09:30:00'), CONCAT(CURDATE(),' 12:30:00'), 1, 3),
  (35307, 'CK35307', 1, 8, '', CONCAT(CURDATE(),' 09:35:00'), CONCAT(CURDATE(),' 12:35:00'), 1, 3),
  (35308, 'CK35308', 2, 9, '', CONCAT(CURDATE(),' 09:40:00'), CONCAT(CURDATE(),' 12:40:00'), 1, 3),
  (35309, 'CK35309', 1, 1, '', CONCAT(CURDATE(),' 13:00:00'), NULL, 0, 3),
  (35310, 'CK35310', 1, 1, '', CONCAT(CURDATE(),' 13:05:00'), CONCAT(CURDATE(),' 13:30:00'), -1, 3),
  (35311, 'CK35311', 1, 1, '', CONCAT(CURDATE() - INTERVAL 1 DAY,' 09:00:00'), CONCAT(CURDATE() - INTERVAL 1 DAY,' 12:00:00'), 1, 3);

INSERT INTO `g_stock_stockoutdetail` (`RecID`, `StockoutID`, `SpecID`, `GoodsCount`, `Price`) VALUES
  (35300, 35300, 1, 2, 129),
  (35301, 35300, 40, 1, 30),
  (35302, 35301, 40, 1, 30),
  (35303, 35302, 3, 1, 59.9),
  (35304, 35303, 9, 1, 199),
  (35305, 35304, 17, 1, 89.9),
  (35306, 35305, 4, 1, 59.9),
  (35307, 35306, 5, 1, 59.9),
  (35308, 35307, 19, 1, 159),
  (35309, 35308, 20, 1, 89.9),
  (35310, 35309, 60, 1, 10),
  (35311, 35310, 1, 50, 129),
  (35312, 35311, 2, 1, 129);

INSERT INTO `g_purchase_order` (`OrderID`, `OrderNO`, `ProviderID`, `RegOperatorID`, `RegDate`, `CHKDate`, `RcvDate`, `SndDate`, `CurStatus`, `WarehouseIDList`, `Remark`) VALUES
  (35300, 'CG35300', 1, 1, CONCAT(CURDATE(),' 08:00:00'), NULL, CURDATE() + INTERVAL 3 DAY, NULL, 0, '1', '状态0'),
  (35301, 'CG35301', 2, 1, CONCAT(CURDATE() - INTERVAL 1 DAY,' 08:01:00'), CONCAT(CURDATE(),' 09:01:00'), CURDATE() + INTERVAL 3 DAY, NULL, 1, '1,2', '状态1'),
  (35302, 'CG35302', 3, 1, CONCAT(CURDATE(),' 08:02:00'), CONCAT(CURDATE(),' 09:02:00'), CURDATE() + INTERVAL 3 DAY, NULL, 2, '1', '状态2'),
  (35303, 'CG35303', 1, 1, CONCAT(CURDATE() - INTERVAL 1 DAY,' 08:03:00'), CONCAT(CURDATE(),' 09:03:00'), CURDATE() + INTERVAL 3 DAY, CONCAT(CURDATE(),' 15:00:00'), 3, '1', '状态3'),
  (35304, 'CG35304', 2, 1, CONCAT(CURDATE(),' 08:04:00'), CONCAT(CURDATE(),' 09:04:00'), CURDATE(), CONCAT(CURDATE(),' 15:00:00'), 4, '1', '状态4'),
  (35305, 'CG35305', 3, 1, CONCAT(CURDATE() - INTERVAL 1 DAY,' 08:05:00'), CONCAT(CURDATE(),' 09:05:00'), CURDATE() + INTERVAL 3 DAY, CONCAT(CURDATE(),' 15:00:00'), 5, '1', '状态5'),
  (35306, 'CG35306', 1, 1, CONCAT(CURDATE(),' 08:06:00'), CONCAT(CURDATE(),' 09:06:00'), CURDATE() + INTERVAL 3 DAY, NULL, 6, '1', '状态6'),
  (35307, 'CG35307', 2, 1, CONCAT(CURDATE() - INTERVAL 1 DAY,' 08:07:00'), CONCAT(CURDATE(),' 09:07:00'), CURDATE() + INTERVAL 3 DAY, NULL, 7, '1', '状态7'),
  (35308, 'CG35308', 3, 1, CONCAT(CURDATE(),' 08:08:00'), CONCAT(CURDATE(),' 09:08:00'), CURDATE() + INTERVAL 3 DAY, NULL, 8, '1', '状态8'),
  (35309, 'CG35309', 1, 1, CONCAT(CURDATE() - INTERVAL 1 DAY,' 08:09:00'), CONCAT(CURDATE(),' 09:09:00'), CURDATE() + INTERVAL 3 DAY, NULL, 9, '1,2', '状态9'),
  (35310, 'CG35310', 2, 1, CONCAT(CURDATE(),' 08:10:00'), CONCAT(CURDATE(),' 09:10:00'), CURDATE() + INTERVAL 3 DAY, NULL, 10, '1', '状态10'),
  (35311, 'CG35311', 1, 1, CONCAT(CURDATE() - INTERVAL 3 DAY,' 08:00:00'), CONCAT(CURDATE() - INTERVAL 3 DAY,' 09:00:00'), CURDATE() + INTERVAL 5 DAY, NULL, 1, '1', '状态1');

INSERT INTO `g_purchase_orderdetail` (`RecID`, `OrderID`, `SpecID`, `PurchaseCount`, `OnwayCount`, `StockinCount`, `Price`, `PriceDis`, `Amount`, `Remark`) VALUES
  (35300, 35300, 10, 10, 10, 0, 49.45, 1.0, 494.5, ''),
  (35301, 35300, 21, 3, 3, 0, 38.45, 1.0, 115.35, ''),
  (35302, 35301, 10, 10, 10, 0, 49.45, 0.9, 445.05, ''),
  (35303, 35301, 22, 3, 3, 0, 38.45, 1.0, 115.35, ''),
  (35304, 35302, 10, 10, 10, 0, 49.45, 1.0, 494.5, ''),
  (35305, 35302, 23, 3, 3, 0, 38.45, 1.0, 115.35, ''),
  (35306, 35303, 10, 12.5, 4, 8.5, 49.45, 0.9, 556.3125, ''),
  (35307, 35303, 24, 3, 3, 0, 38.45, 1.0, 115.35, ''),
  (35308, 35304, 10, 10, 0, 10, 49.45, 1.0, 494.5, ''),
  (35309, 35304, 25, 3, 0, 3, 38.45, 1.0, 115.35, ''),
  (35310, 35305, 10, 10, 0, 10, 49.45, 0.9, 445.05, ''),
  (35311, 35305, 26, 3, 0, 3, 38.45, 1.0, 115.35, ''),
  (35312, 35306, 10, 10, 10, 0, 49.45, 1.0, 494.5, ''),
  (35313, 35306, 27, 3, 0, 3, 38.45, 1.0, 115.35, ''),
  (35314, 35307, 10, 10, 10, 0, 49.45, 0.9, 445.05, ''),
  (35315, 35307, 28, 3, 0, 3, 38.45, 1.0, 115.35, ''),
  (35316, 35308, 10, 10, 10, 0, 49.45, 1.0, 494.5, ''),
  (35317, 35308, 29, 3, 0, 3, 38.45, 1.0, 115.35, ''),
  (35318, 35309, 10, 10, 10, 0, 49.45, 0.9, 445.05, ''),
  (35319, 35309, 30, 3, 0, 3, 38.45, 1.0, 115.35, ''),
  (35320, 35310, 10, 10, 10, 0, 49.45, 1.0, 494.5, ''),
  (35321, 35310, 31, 3, 0, 3, 38.45, 1.0, 115.35, ''),
  (35350, 35311, 1, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35351, 35311, 2, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35352, 35311, 3, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35353, 35311, 4, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35354, 35311, 5, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35355, 35311, 6, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35356, 35311, 7, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35357, 35311, 8, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35358, 35311, 9, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35359, 35311, 10, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35360, 35311, 11, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35361, 35311, 12, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35362, 35311, 13, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35363, 35311, 14, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35364, 35311, 15, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35365, 35311, 16, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35366, 35311, 17, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35367, 35311, 18, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35368, 35311, 19, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35369, 35311, 20, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35370, 35311, 21, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35371, 35311, 22, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35372, 35311, 23, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35373, 35311, 24, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35374, 35311, 25, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35375, 35311, 26, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35376, 35311, 27, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35377, 35311, 28, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35378, 35311, 29, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35379, 35311, 30, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35380, 35311, 31, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35381, 35311, 32, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35382, 35311, 33, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35383, 35311, 34, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35384, 35311, 35, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35385, 35311, 36, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35386, 35311, 37, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35387, 35311, 38, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35388, 35311, 39, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35389, 35311, 40, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35390, 35311, 41, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35391, 35311, 42, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35392, 35311, 43, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35393, 35311, 44, 1, 1, 0, 10, 1.0, 10.0, ''),
  (35394, 35311, 45, 1, 1, 0, 10, 1.0, 10.0, '');

INSERT INTO `g_purchase_arrivalorder` (`AOrderID`, `AOrderNO`, `OrderID`, `ProviderID`, `WarehouseID`, `RegDate`, `ChkDate`, `CurStatus`) VALUES
  (35300, 'DH35300', 35302, 3, 1, CONCAT(CURDATE(),' 14:00:00'), NULL, 0),
  (35301, 'DH35301', 35303, 1, 1, CONCAT(CURDATE() - INTERVAL 1 DAY,' 14:00:00'), CONCAT(CURDATE(),' 14:30:00'), 1);

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (35300, 'stock_in_detail', 'stock_in_mony', '单价和总额', 1, 35, 30),
  (35301, 'stock_out_detail', 'stock_out_mony', '单价和总额', 1, 35, 31),
  (35302, 'stock_in_collect', 'stock_in_collect_avg', '平均入库价', 1, 35, 32),
  (35303, 'goods_purchase_detail', 'purchase_mony', '单价和合计应付', 1, 35, 33);

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (35300, 2, '1'), (35301, 2, '1'), (35302, 2, '1'), (35303, 2, '1');

UPDATE `g_stock_stockin` SET `TargetID` = 35303 WHERE `StockinID` = 35303;
UPDATE `g_stock_stockout` SET `BillID` = 35303 WHERE `StockoutID` = 35303;
