-- Review desk order edits and batch procedures: orders 6601-6606 awaiting review.
-- 6601 two lines (2 + 1 pieces) for the goods-line dialog; 6602 the same for the
-- deep split; 6603 one line short of stock (SKU 1: 8 wanted, 6 free) beside one in
-- stock, for the out-of-stock split; 6604 a service remark "改地址{…}"; 6605 and 6606
-- one customer sharing SKU 7, 6605 with 京邦达 (district alias of 西湖区). Warehouse
-- areas: 浙江省 to 杭州主仓 (1), 广东省 广州市 to 广州分仓 (2).
--
-- Ids owned here:
--   g_trade_tradelist: 6601-6606
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeFrom`, `TradeType`, `ChargeType`,
  `GoodsTotal`, `PostageTotal`, `FavourableTotal`, `RcvTotal`, `SellSkuCount`, `GoodsTypeCount`, `TradeTime`, `PayTime`,
  `RegTime`, `CustomerRemark`, `Remark`, `AppendRemark`) VALUES
  (6601, 'SH2026126601', 'TB6601', 1, 1, 1, 7, '吴芳', '13810036601', '浙江省', '杭州市', '拱墅区', '莫干山路66号', 2, '1', 1, 1, 179.7, 0, 0, 179.7, 3, 2, NOW() - INTERVAL 30 HOUR, NOW() - INTERVAL 30 HOUR, NOW(), '', '', ''),
  (6602, 'SH2026126602', 'TB6602', 1, 1, 1, 8, '郑强', '13810036602', '浙江省', '宁波市', '鄞州区', '天童路66号', 2, '1', 1, 1, 179.7, 0, 0, 179.7, 3, 2, NOW() - INTERVAL 30 HOUR, NOW() - INTERVAL 30 HOUR, NOW(), '', '', ''),
  (6603, 'SH2026126603', 'TB6603', 1, 1, 1, 9, '孙丽', '13810036603', '江苏省', '苏州市', '姑苏区', '人民路66号', 2, '1', 1, 1, 1091.9, 0, 0, 1091.9, 9, 2, NOW() - INTERVAL 30 HOUR, NOW() - INTERVAL 30 HOUR, NOW(), '', '', ''),
  (6604, 'SH2026126604', 'TB6604', 1, 1, 1, 10, '周杰', '13810036604', '上海市', '上海市', '徐汇区', '漕溪路66号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, 1, NOW() - INTERVAL 30 HOUR, NOW() - INTERVAL 30 HOUR, NOW(), '', '客户来电 改地址{广东省 广州市 天河区 体育西路6604号 李雷 13900006604} 已确认', ''),
  (6605, 'SH2026126605', 'TB6605', 1, 1, 8001, 11, '钱敏', '13810036605', '浙江省', '杭州市', '西湖区', '文二路66号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, 1, NOW() - INTERVAL 30 HOUR, NOW() - INTERVAL 30 HOUR, NOW(), '', '', '易碎'),
  (6606, 'SH2026126606', 'TB6606', 1, 1, 1, 11, '钱敏', '13810036605', '广东省', '广州市', '越秀区', '中山五路66号', 2, '1', 1, 1, 59.9, 0, 0, 59.9, 1, 1, NOW() - INTERVAL 30 HOUR, NOW() - INTERVAL 30 HOUR, NOW(), '', '', '');
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `bGift`, `TradeGoodsNO`,
  `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `PlatGoodsName`, `PlatSpecName`)
  SELECT o.`TradeID`, gs.`GoodsID`, gs.`SpecID`, o.`Cnt`, gs.`SpecPriceDetail`, 0, g.`GoodsNO`, g.`GoodsName`,
         gs.`SpecCode`, gs.`SpecName`, g.`GoodsName`, gs.`SpecName`
  FROM (SELECT 6601 AS `TradeID`, 4 AS `SpecID`, 2 AS `Cnt`, 1 AS `Seq` UNION ALL SELECT 6601, 7, 1, 2
        UNION ALL SELECT 6602, 4, 2, 1 UNION ALL SELECT 6602, 7, 1, 2 UNION ALL SELECT 6603, 1, 8, 1
        UNION ALL SELECT 6603, 4, 1, 2 UNION ALL SELECT 6604, 7, 1, 1 UNION ALL SELECT 6605, 7, 1, 1
        UNION ALL SELECT 6606, 7, 1, 1) o
  JOIN `g_goods_goodsspec` gs ON gs.`SpecID` = o.`SpecID`
  JOIN `g_goods_goodslist` g ON g.`GoodsID` = gs.`GoodsID`
  ORDER BY o.`TradeID`, o.`Seq`;
INSERT INTO `g_api_tradelist` (`BillID`, `TradeID`) VALUES ('TB6601', 6601), ('TB6602', 6602), ('TB6603', 6603);
INSERT INTO `g_cfg_warehouse_area` (`WarehouseID`, `ProvinceID`, `CityID`, `Province`, `City`, `CreateTime`) VALUES
  (1, 330000, 0, '浙江省', '', NOW()),
  (2, 440000, 440100, '广东省', '广州市', NOW());
