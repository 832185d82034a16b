-- Profit report (统 计 > 销售统计 > 利润报表) and the seller analyses' own goods (统 计 >
-- 货品分析). Goods 36100-36102 with SKUs 36100-36104: 36102 a blocked goods, SKU 36103
-- blocked on an active goods; stock rows in both warehouses with last stock-in times
-- (one never stocked in); this month's daily sales (SKU 36100 the best seller, 36101
-- exactly 5, 36104 one with 80 in stock). Orders 36100-36103 shipped in the last days
-- (36103 an exchange, type 4), 36104-36106 shipped and completed today with lines of
-- SKUs 36100 and 36101 (the sales lists); a compensation, a settled return, money items
-- 日常费用 and 其他收入 with checked bills. Dated from the load day.
-- Ids owned here:
--   g_goods_goodsclass: 36100
--   g_goods_goodsbrand: 36100
--   g_goods_goodslist: 36100-36102
--   g_goods_goodsspec: 36100-36104
--   g_stock_spec: 36100-36109
--   g_trade_tradelist: 36100-36106
--   g_trade_goodslist: 36100-36109
--   g_trade_drawback: 36100
--   g_sellback_list: 36100
--   g_cfg_inoutitemlist: 36100-36102
--   g_money_inout: 36100-36103
SET NAMES utf8mb4;
USE `quorv`;

-- A class and a brand of their own, so the goods lists' counts by class and brand stay.
INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (36100, 0, '利润演示', 0, '0>36100>');
INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (36100, 0, '演示品牌', 0, '0>36100>');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `GoodsName2`, `PriceDetail`, `PricePurchase`, `bMultiSpec`, `bFit`, `bBlockUp`, `NewTime`) VALUES
  (36100, 36100, 36100, 'LR36100', '利润演示T恤', '演示T恤', 60, 25, 1, 0, 0, CURDATE() - INTERVAL 90 DAY),
  (36101, 36100, 36100, 'LR36101', '利润演示短裤', '演示短裤', 45, 18, 1, 0, 0, CURDATE() - INTERVAL 90 DAY),
  (36102, 36100, 36100, 'LR36102', '停用演示帽', '演示帽', 30, 10, 0, 0, 1, CURDATE() - INTERVAL 90 DAY);

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `SpecPriceDetail`, `SpecPricePurchase`, `bBlockUp`, `CreateTime`) VALUES
  (36100, 36100, 'M', '白M', 'LR36100M', 60, 25, 0, CURDATE() - INTERVAL 90 DAY),
  (36101, 36101, 'L', '蓝L', 'LR36101L', 45, 18, 0, CURDATE() - INTERVAL 90 DAY),
  (36102, 36102, 'F', '均码', 'LR36102F', 30, 10, 0, CURDATE() - INTERVAL 90 DAY),
  (36103, 36100, 'XL', '白XL', 'LR36100XL', 60, 25, 1, CURDATE() - INTERVAL 90 DAY),
  (36104, 36101, 'S', '蓝S', 'LR36101S', 45, 18, 0, CURDATE() - INTERVAL 90 DAY);

INSERT INTO `g_stock_spec` (`RecID`, `SpecID`, `WarehouseID`, `Stock`, `OrderCount`, `SndCount`, `PriceCost`, `LastStockINTime`) VALUES
  (36100, 36100, 1, 120, 4, 2, 25, CURDATE() - INTERVAL 3 DAY + INTERVAL 9 HOUR),
  (36101, 36100, 2, 30, 0, 0, 25, CURDATE() - INTERVAL 40 DAY + INTERVAL 9 HOUR),
  (36102, 36101, 1, 60, 1, 1, 18, CURDATE() - INTERVAL 60 DAY + INTERVAL 9 HOUR),
  (36103, 36102, 1, 55, 0, 0, 10, CURDATE() - INTERVAL 120 DAY + INTERVAL 9 HOUR),
  (36104, 36103, 2, 70, 0, 0, 25, CURDATE() - INTERVAL 100 DAY + INTERVAL 9 HOUR),
  (36105, 36104, 1, 80, 0, 0, 18, CURDATE() - INTERVAL 200 DAY + INTERVAL 9 HOUR),
  (36106, 36104, 2, 20, 0, 0, 18, NULL);

INSERT INTO `g_sta_specdaysell` (`SpecID`, `WarehouseID`, `Stadate`, `SellCount`, `MoneyTotal`) VALUES
  (36100, 1, DATE_FORMAT(CURDATE() - INTERVAL (DAYOFMONTH(CURDATE()) - 1) DAY, '%Y-%m-%d'), 25, 1500),
  (36100, 2, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 15, 900),
  (36101, 1, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 5, 225),
  (36102, 1, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 2, 60),
  (36104, 1, DATE_FORMAT(CURDATE(), '%Y-%m-%d'), 1, 45);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `TradeStatus`, `TradeType`, `TradeFrom`, `TradeTime`, `SndTime`, `GoodsTotal`, `AllTotal`, `RcvTotal`, `GoodsCost`, `CommissionFee`, `PackageCost`, `PostCost`) VALUES
  (36100, 'LR36100', 1, 1, 1, 1, '孙丽', 11, 1, 1, CURDATE() - INTERVAL 2 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 2 DAY + INTERVAL 15 HOUR, 240, 250, 245, 100, 3, 2, 8),
  (36101, 'LR36101', 2, 1, 2, 1, '孙丽', 11, 1, 1, CURDATE() - INTERVAL 5 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 5 DAY + INTERVAL 16 HOUR, 135, 140, 140, 54, 1, 2, 6),
  (36102, 'LR36102', 1, 2, 1, 1, '周强', 11, 1, 1, CURDATE() - INTERVAL 12 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 12 DAY + INTERVAL 23 HOUR + INTERVAL 30 MINUTE, 60, 66, 66, 25, 0, 1, 5),
  (36103, 'LR36103', 1, 1, 1, 1, '周强', 11, 4, 4, CURDATE() - INTERVAL 5 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 5 DAY + INTERVAL 17 HOUR, 60, 60, 60, 25, 0, 0, 0),
  (36104, 'LR36104', 1, 1, 1, 1, '孙丽', 11, 1, 1, CURDATE() + INTERVAL 1 MINUTE, CURDATE() + INTERVAL 2 MINUTE, 120, 120, 120, 50, 0, 0, 0),
  (36105, 'LR36105', 2, 2, 2, 1, '周强', 11, 1, 1, CURDATE() + INTERVAL 3 MINUTE, CURDATE() + INTERVAL 4 MINUTE, 180, 180, 180, 75, 0, 0, 0),
  (36106, 'LR36106', 1, 1, 1, 1, '孙丽', 11, 1, 1, CURDATE() + INTERVAL 5 MINUTE, CURDATE() + INTERVAL 6 MINUTE, 45, 45, 45, 18, 0, 0, 0);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecName`, `SellCount`, `SellPrice`, `DiscountMoney`, `GoodsCost`) VALUES
  (36100, 36100, 36100, 36100, 'LR36100', '利润演示T恤', '白M', 4, 60, 0, 25),
  (36101, 36101, 36101, 36101, 'LR36101', '利润演示短裤', '蓝L', 3, 45, 0, 18),
  (36102, 36102, 36100, 36100, 'LR36100', '利润演示T恤', '白M', 1, 60, 0, 25),
  (36103, 36103, 36100, 36100, 'LR36100', '利润演示T恤', '白M', 1, 60, 0, 25),
  (36104, 36104, 36100, 36100, 'LR36100', '利润演示T恤', '白M', 2, 60, 0, 25),
  (36105, 36105, 36100, 36100, 'LR36100', '利润演示T恤', '白M', 3, 60, 0, 25),
  (36106, 36106, 36101, 36101, 'LR36101', '利润演示短裤', '蓝L', 1, 45, 0, 18);

INSERT INTO `g_trade_drawback` (`RecID`, `TradeID`, `OperatorID`, `CreateTime`, `DrawBackValue`, `Reason`, `DrawBackMonth`, `Remark`) VALUES
  (36100, 36100, 1, CURDATE() - INTERVAL 2 DAY + INTERVAL 18 HOUR, 10, '运费补偿', 0, '');

INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `OrigTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SellbackType`, `TradeStatus`, `RegTime`, `ChargeTime`, `PayTotal`, `Profit`, `TheCause`) VALUES
  (36100, 'TH36100', 36101, 1, 2, 1, 1, 3, CURDATE() - INTERVAL 4 DAY + INTERVAL 9 HOUR, CURDATE() - INTERVAL 3 DAY + INTERVAL 11 HOUR, 45, -5, '尺码不合适');

INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (36100, '演示办公费用', 1, 0, 1, 0),
  (36101, '演示废品收入', 0, 0, 0, 1),
  (36102, '演示往来调整', 0, 0, 0, 0);

-- 36102 is not checked (status 0) and 36103 is of an item that is neither: both add nothing.
INSERT INTO `g_money_inout` (`InOutID`, `ItemID`, `InOutType`, `AmountIn`, `AmountOut`, `CurStatus`, `CreateTime`, `ChkTime`, `Summary`) VALUES
  (36100, 36100, 1, 0, 30, 1, CURDATE() - INTERVAL 6 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 6 DAY + INTERVAL 11 HOUR, '演示办公用品'),
  (36101, 36101, 0, 12, 0, 3, CURDATE() - INTERVAL 7 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 7 DAY + INTERVAL 11 HOUR, '演示卖废纸箱'),
  (36102, 36100, 1, 0, 500, 0, CURDATE() - INTERVAL 6 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 6 DAY + INTERVAL 11 HOUR, '演示未审核'),
  (36103, 36102, 0, 99, 0, 1, CURDATE() - INTERVAL 6 DAY + INTERVAL 10 HOUR, CURDATE() - INTERVAL 6 DAY + INTERVAL 11 HOUR, '演示往来调整');
