-- Goods lines no SKU matches: 8321-8323 outsourced (status 10) in shops 1-3; platform
-- item NUM-8321/SKU-8321-R in shops 1 and 2 has a SKU match (spec 1), NUM-8322 with a
-- quote in its SkuID in shop 3 has none.
--
-- Ids owned here:
--   g_trade_tradelist: 8321-8323
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `TradeStatus`, `TradeType`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (8321, 'QVT202608321', 'TB-8321-A', 1, 1, 1, 1, '李磊', 10, 1, 0, 0, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 2, 1),
  (8322, 'QVT202608322', 'TB-8322-A', 2, 1, 1, 2, '张涛', 10, 1, 0, 0, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 1, 1),
  (8323, 'QVT202608323', 'TB-8323-A', 3, 1, 1, 3, '刘强', 10, 1, 0, 0, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 3, 1);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`, `NumIID`, `SkuID`) VALUES
  (8321, 0, 0, 'PT8321', '平台纯棉T恤', 'R', '红色', 2, 0, '平台纯棉T恤', '红色', 'NUM-8321', 'SKU-8321-R'),
  (8322, 0, 0, 'PT8321', '平台纯棉T恤', 'R', '红色', 1, 0, '平台纯棉T恤', '红色', 'NUM-8321', 'SKU-8321-R'),
  (8323, 0, 0, 'PT8322', '平台袜子', 'B', '蓝色', 3, 0, '平台袜子', '蓝色', 'NUM-8322', 'SKU''8322');
INSERT INTO `g_api_specmatch` (`ShopID`, `NumIID`, `SkuID`, `GoodsID`, `SpecID`, `Title`, `SkuName`) VALUES
  (1, 'NUM-8321', 'SKU-8321-R', 1, 1, '平台纯棉T恤', '红色');
