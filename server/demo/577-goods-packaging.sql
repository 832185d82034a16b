-- Packaging materials (货品管理 > 包装管理): 21601 小号纸箱 and 21602 中号纸箱 in use, 21603
-- 气泡袋 blocked, 21604 大号防震箱 blocked but still marked as the default (its restore
-- asks first); the one default in use stays the base data's 标准纸箱. Completed orders
-- 21611-21618 went out in them: 21601 three times (shops 1 and 2, warehouse 1), 21602
-- twice (shop 2, warehouse 2, courier 2), 21603 once, all within the last three days,
-- and 21601 once more ten days ago (outside the statistics' first span).
--
-- Ids owned here:
--   g_goods_package: 21601-21604
--   g_trade_tradelist: 21611-21618
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_goods_package` (`PackageID`, `PackageName`, `Barcode`, `PackageCost`, `Weight`, `Length`, `Width`, `Height`, `bBlockUp`, `bAutomaticUse`, `Remark`) VALUES
  (21601, '小号纸箱', 'QVBZ21601', 1.2, 0.15, 30, 20, 10, 0, 0, '小件'),
  (21602, '中号纸箱', 'QVBZ21602', 2, 0.25, 40, 30, 20, 0, 0, ''),
  (21603, '气泡袋', 'QVBZ21603', 0.3, 0.02, 25, 18, 0, 1, 0, '已改用纸箱'),
  (21604, '大号防震箱', 'QVBZ21604', 4.5, 0.6, 60, 40, 40, 1, 1, '');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `PostID`, `bStockout`, `bSnd`, `SndTime`, `PackageID`, `Weight`, `PostageTotal`, `PostCost`) VALUES
  (21611, 'QVBZ21611', 1, 1, 1, 1, '钱多', '13921600011', '浙江省', '杭州市', '西湖区', '文一路11号', 11, 1, 1, 59, 59, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 'YT2160000011', 1, 1, NOW() - INTERVAL 1 DAY, 21601, 0.5, 8, 6),
  (21612, 'QVBZ21612', 1, 1, 1, 2, '孙丽', '13921600012', '浙江省', '宁波市', '鄞州区', '中山路12号', 11, 1, 1, 79, 79, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, 'YT2160000012', 1, 1, NOW() - INTERVAL 2 DAY, 21601, 0.6, 8, 6),
  (21613, 'QVBZ21613', 2, 1, 1, 3, '李强', '13921600013', '江苏省', '南京市', '玄武区', '北京东路13号', 11, 1, 1, 99, 99, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 'YT2160000013', 1, 1, NOW() - INTERVAL 1 DAY, 21601, 0.7, 10, 7),
  (21614, 'QVBZ21614', 2, 2, 2, 4, '周敏', '13921600014', '江苏省', '苏州市', '姑苏区', '人民路14号', 11, 1, 1, 159, 159, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, 'ZT2160000014', 1, 1, NOW() - INTERVAL 2 DAY, 21602, 1.2, 12, 9),
  (21615, 'QVBZ21615', 2, 2, 2, 5, '吴刚', '13921600015', '上海市', '上海市', '浦东新区', '世纪大道15号', 11, 1, 1, 199, 199, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, 'ZT2160000015', 1, 1, NOW() - INTERVAL 3 DAY, 21602, 1.5, 12, 9),
  (21616, 'QVBZ21616', 1, 1, 1, 6, '郑洁', '13921600016', '浙江省', '温州市', '鹿城区', '五马街16号', 11, 1, 1, 29, 29, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 'YT2160000016', 1, 1, NOW() - INTERVAL 1 DAY, 21603, 0.2, 6, 5),
  (21617, 'QVBZ21617', 1, 1, 1, 7, '王芳', '13921600017', '浙江省', '湖州市', '吴兴区', '红旗路17号', 11, 1, 1, 49, 49, NOW() - INTERVAL 10 DAY, NOW() - INTERVAL 10 DAY, 'YT2160000017', 1, 1, NOW() - INTERVAL 10 DAY, 21601, 0.4, 8, 6),
  (21618, 'QVBZ21618', 1, 1, 1, 8, '冯涛', '13921600018', '浙江省', '杭州市', '上城区', '解放路18号', 5, 1, 1, 69, 69, NOW(), NOW(), '', 0, 0, NULL, 21602, 0, 0, 0);
