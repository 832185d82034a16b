-- Stocktaking counts: posted sheets of the demo warehouse 49001 (盘点演示仓, its goods
-- and positions are those of 665-stock-stocktaking-sheets.sql) for the gain and loss
-- report: 50001 (counted yesterday: SKU QV49001-01 +2, QV49001-02 -3, QV49001-03 no
-- difference) and 50002 (counted two days ago: QV49002-01 +1), each with its checked
-- count stock-in; 50003 (counted, its count stock-in 50003 cancelled, so never
-- reported). Count times are relative to the day the demo is loaded.
-- Open sheets to count in 盘点录入, their lines on the first position rows of the demo
-- warehouse at their book stock: 50006 (1 line), 50007 (100), 50008 (101) and 50009
-- (250); surplus accounts 50006 盘点盈余账户 and 50007 备用金账户. For 盘点导入: the
-- position counting sheet 50006 of the demo warehouse (its lines: five SKUs of QV49001 on their
-- default positions, one of them counted twice), to reference, and the sample file
-- `server/demo-imports/stockpd.csv`.
--
-- Ids owned here:
--   g_stock_pd: 50001-50003, 50006-50009
--   g_stock_pddetail: 50001-50005, 50011-50462
--   g_stock_stockin: 50001-50003
--   g_cfg_inoutaccountlist: 50006-50007
--   g_stock_checkspec: 50006
--   g_goods_barcode: the codes of SKUs 49001-49010 (ids given by the server)
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_stock_pd` (`PdID`, `PdNO`, `OperatorID`, `Status`, `Summary`, `WarehouseID`, `FlagID`, `PdUid`, `CreateTime`, `PdTime`) VALUES
  (50001, 'PD2026121850001', 1, 1, '月末盘点', 49001, 0, 3, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY),
  (50002, 'PD2026121750002', 3, 1, '抽盘卫衣', 49001, 0, 3, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY),
  (50003, 'PD2026121750003', 1, 1, '待审核的盘点', 49001, 0, 3, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY);
INSERT INTO `g_stock_pddetail` (`RecID`, `PdID`, `SpecID`, `PositionsID`, `StockOld`, `StockPd`, `Remark`, `PriceCost`, `ExceedCount`, `ExceedMoney`) VALUES
  (50001, 50001, 49001, 49001, 4, 6, '角落里找到两件', 20, 2, 40),
  (50002, 50001, 49002, 49002, 8, 5, '', 20, -3, -60),
  (50003, 50001, 49003, 49003, 2, 2, '', 20, 0, 0),
  (50004, 50002, 49011, 49001, 7, 8, '', 25, 1, 25),
  (50005, 50003, 49021, 49001, 1, 6, '', 20, 5, 100);
INSERT INTO `g_stock_stockin` (`StockinID`, `StockinNO`, `WarehouseID`, `OperatorID`, `ChkOperatorID`, `Remark`, `Status`, `OtherCost`, `TheCause`, `OperationType`, `TargetID`, `CreateTime`, `ChkTime`) VALUES
  (50001, 'RK2026121850001', 49001, 1, 1, '盘点入库', 1, 0, '', 5, 50001, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY),
  (50002, 'RK2026121750002', 49001, 3, 1, '盘点入库', 1, 0, '', 5, 50002, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY),
  (50003, 'RK2026121750003', 49001, 1, 0, '盘点入库', -1, 0, '', 5, 50003, NOW() - INTERVAL 2 DAY, NULL);

INSERT INTO `g_stock_pd` (`PdID`, `PdNO`, `OperatorID`, `Status`, `Summary`, `WarehouseID`, `FlagID`, `PdUid`, `CreateTime`) VALUES
  (50006, 'PD2026121950006', 1, 0, '单件复盘', 49001, 0, 0, NOW()),
  (50007, 'PD2026121950007', 1, 0, '货架A抽盘', 49001, 0, 0, NOW()),
  (50008, 'PD2026121950008', 1, 0, '货架A加一', 49001, 0, 0, NOW()),
  (50009, 'PD2026121950009', 3, 0, '年终盘点', 49001, 0, 0, NOW());
-- Position rows 49001.. of 665 in their order, one sheet after the other.
INSERT INTO `g_stock_pddetail` (`RecID`, `PdID`, `SpecID`, `PositionsID`, `StockOld`, `StockPd`, `Remark`, `PriceCost`, `ExceedCount`, `ExceedMoney`)
  SELECT p.`RecID` + 1010, 50006, p.`SpecID`, p.`PositionsID`, p.`Stock`, 0, '', 0, 0, 0
  FROM `g_stock_positions` p WHERE p.`RecID` = 49001;
INSERT INTO `g_stock_pddetail` (`RecID`, `PdID`, `SpecID`, `PositionsID`, `StockOld`, `StockPd`, `Remark`, `PriceCost`, `ExceedCount`, `ExceedMoney`)
  SELECT p.`RecID` + 1011, 50007, p.`SpecID`, p.`PositionsID`, p.`Stock`, 0, '', 0, 0, 0
  FROM `g_stock_positions` p WHERE p.`RecID` BETWEEN 49001 AND 49100;
INSERT INTO `g_stock_pddetail` (`RecID`, `PdID`, `SpecID`, `PositionsID`, `StockOld`, `StockPd`, `Remark`, `PriceCost`, `ExceedCount`, `ExceedMoney`)
  SELECT p.`RecID` + 1111, 50008, p.`SpecID`, p.`PositionsID`, p.`Stock`, 0, '', 0, 0, 0
  FROM `g_stock_positions` p WHERE p.`RecID` BETWEEN 49001 AND 49101;
INSERT INTO `g_stock_pddetail` (`RecID`, `PdID`, `SpecID`, `PositionsID`, `StockOld`, `StockPd`, `Remark`, `PriceCost`, `ExceedCount`, `ExceedMoney`)
  SELECT p.`RecID` + 1212, 50009, p.`SpecID`, p.`PositionsID`, p.`Stock`, 0, '', 0, 0, 0
  FROM `g_stock_positions` p WHERE p.`RecID` BETWEEN 49001 AND 49250;
INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `OrderPos`) VALUES
  (50006, '盘点盈余账户', 0, 0, 0, 0),
  (50007, '备用金账户', 0, 0, 0, 0);
-- The scan code of the SKUs of QV49001, so 盘点录入 can count them by scanning.
INSERT INTO `g_goods_barcode` (`SpecID`, `Barcode`, `GoodsCount`, `type`)
  SELECT gs.`SpecID`, gs.`Barcode`, 1, 0 FROM `g_goods_goodsspec` gs WHERE gs.`SpecID` BETWEEN 49001 AND 49010;
INSERT INTO `g_stock_checkspec` (`StockCheckID`, `StockCheckNO`, `StockCheckType`, `OperatorID`, `WarehouseID`, `Remark`, `CreateTime`, `bUsed`, `MergeID`, `bHavePositions`, `bDel`) VALUES
  (50006, 'JS2026121950006', 0, 1, 49001, '盘点前货位计数', NOW(), 0, 0, 1, 0);
INSERT INTO `g_stock_checkspec_detail` (`StockCheckID`, `SpecID`, `GoodsID`, `bFit`, `GoodsCount`, `PositionsID`, `Remark`) VALUES
  (50006, 49001, 49001, 0, 5, 49001, '上层'),
  (50006, 49001, 49001, 0, 1, 49001, '下层'),
  (50006, 49002, 49001, 0, 8, 49002, ''),
  (50006, 49003, 49001, 0, 2, 49003, ''),
  (50006, 49004, 49001, 0, 0, 49004, '空位'),
  (50006, 49005, 49001, 0, 3, 49005, '');
