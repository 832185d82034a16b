-- Goods processing templates: 21501 毛巾香皂礼盒 (gift box QVP21501 from two towels and
-- 1.5 soaps, fee 2.50), 21502 丝带礼盒 (a material whose SKU is blocked), 21503 缎带套装
-- (two ribbons per run, one in stock in warehouse 1), 21504 香皂三件装 (fee 0) and 21505
-- 毛巾单装; the expense account 21501 加工费账户; stock of the six SKUs in warehouses 1
-- and 2.
--
-- Ids owned here:
--   g_goods_goodsclass: 21501
--   g_goods_goodsbrand: 21501
--   g_goods_goodslist: 21501-21506
--   g_goods_goodsspec: 21501-21506
--   g_stock_spec: 21501-21512
--   g_goods_process: 21501-21505
--   g_goods_processdetail: 21501-21512
--   g_cfg_inoutaccountlist: 21501
SET NAMES utf8mb4;
USE `quorv`;

-- A class and a brand of their own, so the trees of the other lists keep their counts.
INSERT INTO `g_goods_goodsclass` (`ClassID`, `FatherID`, `ClassName`, `OrderPos`, `TreeIndex`) VALUES
  (21501, 0, '加工演示', 0, '0>21501>');
INSERT INTO `g_goods_goodsbrand` (`BrandID`, `FatherID`, `Brand`, `OrderPos`, `TreeIndex`) VALUES
  (21501, 0, '加工演示', 0, '0>21501>');

INSERT INTO `g_goods_goodslist` (`GoodsID`, `ClassID`, `BrandID`, `GoodsNO`, `GoodsName`, `PriceDetail`, `bMultiSpec`, `bFit`, `bBlockUp`, `Remark`, `NewTime`) VALUES
  (21501, 21501, 21501, 'QVP21501', '毛巾香皂礼盒', 99.00, 0, 0, 0, '加工成品', '2026-06-01 09:00:00'),
  (21502, 21501, 21501, 'QVP21502', '纯棉方巾', 12.00, 0, 0, 0, '加工原料', '2026-06-01 09:00:00'),
  (21503, 21501, 21501, 'QVP21503', '手工香皂', 8.00, 0, 0, 0, '加工原料', '2026-06-01 09:00:00'),
  (21504, 21501, 21501, 'QVP21504', '红色丝带', 2.00, 0, 0, 0, '规格已停用', '2026-06-01 09:00:00'),
  (21505, 21501, 21501, 'QVP21505', '金色缎带', 3.00, 0, 0, 0, '仓库1只有1条', '2026-06-01 09:00:00'),
  (21506, 21501, 21501, 'QVP21506', '香皂三件装', 25.00, 0, 0, 0, '加工成品', '2026-06-01 09:00:00');

INSERT INTO `g_goods_goodsspec` (`SpecID`, `GoodsID`, `SpecCode`, `SpecName`, `SpecBarcode`, `SpecPriceDetail`, `bBlockUp`, `CreateTime`) VALUES
  (21501, 21501, 'LH', '礼盒装', 'QVP21501', 99.00, 0, '2026-06-01 09:00:00'),
  (21502, 21502, 'FJ', '白色', 'QVP21502', 12.00, 0, '2026-06-01 09:00:00'),
  (21503, 21503, 'XZ', '玫瑰', 'QVP21503', 8.00, 0, '2026-06-01 09:00:00'),
  (21504, 21504, 'SD', '红色', 'QVP21504', 2.00, 1, '2026-06-01 09:00:00'),
  (21505, 21505, 'DD', '金色', 'QVP21505', 3.00, 0, '2026-06-01 09:00:00'),
  (21506, 21506, 'SJ', '三件装', 'QVP21506', 25.00, 0, '2026-06-01 09:00:00');

INSERT INTO `g_stock_spec` (`RecID`, `WarehouseID`, `SpecID`, `Stock`, `SndCount`, `OrderCount`, `AlarmCount`, `PriceCost`, `PositionsID`) VALUES
  (21501, 1, 21501, 5, 0, 0, 0, 60.00, 0), (21502, 1, 21502, 100, 0, 0, 0, 6.00, 0),
  (21503, 1, 21503, 60, 0, 0, 0, 4.00, 0), (21504, 1, 21504, 50, 0, 0, 0, 1.00, 0),
  (21505, 1, 21505, 1, 0, 0, 0, 1.50, 0), (21506, 1, 21506, 0, 0, 0, 0, 12.00, 0),
  (21507, 2, 21501, 0, 0, 0, 0, 60.00, 0), (21508, 2, 21502, 20, 0, 0, 0, 6.00, 0),
  (21509, 2, 21503, 20, 0, 0, 0, 4.00, 0), (21510, 2, 21504, 10, 0, 0, 0, 1.00, 0),
  (21511, 2, 21505, 10, 0, 0, 0, 1.50, 0), (21512, 2, 21506, 3, 0, 0, 0, 12.00, 0);

INSERT INTO `g_goods_process` (`ProcessID`, `ProcessName`, `OtherFee`, `Remark`, `bBlockUp`) VALUES
  (21501, '毛巾香皂礼盒', 2.50, '两条方巾配一块半香皂', 0),
  (21502, '丝带礼盒', 1.00, '丝带规格已停用', 0),
  (21503, '缎带套装', 0.50, '仓库1缎带不足', 0),
  (21504, '香皂三件装', 0, '', 0),
  (21505, '毛巾单装', 1.00, '', 0);
INSERT INTO `g_goods_processdetail` (`ProcessDetailID`, `ProcessID`, `SpecID`, `bProduct`, `Number`) VALUES
  (21501, 21501, 21501, 1, 1), (21502, 21501, 21502, 0, 2), (21503, 21501, 21503, 0, 1.5),
  (21504, 21502, 21501, 1, 1), (21505, 21502, 21504, 0, 1), (21506, 21502, 21502, 0, 1),
  (21507, 21503, 21506, 1, 1), (21508, 21503, 21505, 0, 2),
  (21509, 21504, 21506, 1, 1), (21510, 21504, 21503, 0, 3),
  (21511, 21505, 21501, 1, 1), (21512, 21505, 21502, 0, 1);

INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`) VALUES
  (21501, '加工费账户', 0, 1000.00, 0, 0, 0);
