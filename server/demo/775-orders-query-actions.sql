-- Order query reprints and shipping actions: completed and stocked-out orders of
-- 顺丰速运 (1) and 中通快递 (2), printed and not; 15405 has a refund (the reprint's edit
-- check refuses it); 15406 a problem parcel (PostStatus 4); 15403 no tracking row;
-- 15404 and 15409 stocked out, not completed (state 9: state 8 would join the
-- in-transit desk's pages); 15407 of the e-waybill company 韵达电子面单 (54: its number
-- cannot be changed by hand); 15408 two extra parcels, one printed; 15409 cash on
-- delivery. Reprints of orders not completed are refused (nocheck_print_status 0);
-- courier tracking is on (logistic_post_usekdn 1, from 550). The postage sheet is
-- demo-imports/postinfo.csv.
--
-- Ids owned here:
--   g_trade_tradelist: 15401-15409
--   g_trade_moreorder: 15401-15402
--   g_api_logisticdetail: 15401-15404
--   g_api_logisticlist: the rows of PostID 'QVA154%'
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `PostID`, `bPrintExpress`, `bPrintSndBill`, `RefundStatus`, `ChargeType`, `GoodsTotal`, `PostageTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `SndTime`) VALUES
  (15401, 'QVA202615401', 'TB-15401', 1, 1, 1, 15101, '欧布莱恩', '13912315401', '浙江省', '杭州市', '西湖区', '动作路1号', 11, 1, 'QVA15401001', 1, 1, 0, 0, 129, 8, 137, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 5 DAY),
  (15402, 'QVA202615402', 'TB-15402', 1, 1, 1, 15102, '钱多多', '13912315402', '江苏省', '南京市', '鼓楼区', '动作路2号', 11, 1, 'QVA15402001', 1, 1, 0, 0, 59.9, 8, 67.9, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 5 DAY),
  (15403, 'QVA202615403', 'TB-15403', 2, 1, 2, 15101, '欧布莱恩', '13912315403', '浙江省', '杭州市', '西湖区', '动作路3号', 11, 1, 'QVA15403001', 0, 0, 0, 0, 119.8, 8, 127.8, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 4 DAY),
  (15404, 'QVA202615404', 'TB-15404', 2, 1, 2, 15102, '钱多多', '13912315404', '江苏省', '南京市', '鼓楼区', '动作路4号', 9, 1, 'QVA15404001', 1, 1, 0, 0, 258, 8, 266, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 2 DAY),
  (15405, 'QVA202615405', 'TB-15405', 1, 1, 1, 15101, '欧布莱恩', '13912315405', '浙江省', '杭州市', '西湖区', '动作路5号', 11, 1, 'QVA15405001', 1, 1, 1, 0, 129, 8, 137, NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 7 DAY),
  (15406, 'QVA202615406', 'TB-15406', 1, 1, 1, 15102, '钱多多', '13912315406', '江苏省', '南京市', '鼓楼区', '动作路6号', 11, 1, 'QVA15406001', 1, 1, 0, 0, 59.9, 8, 67.9, NOW() - INTERVAL 9 DAY, NOW() - INTERVAL 9 DAY, NOW() - INTERVAL 8 DAY),
  (15407, 'QVA202615407', 'TB-15407', 2, 1, 54, 15101, '欧布莱恩', '13912315407', '浙江省', '杭州市', '西湖区', '动作路7号', 11, 1, 'QVA15407001', 1, 1, 0, 0, 119.8, 8, 127.8, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 3 DAY),
  (15408, 'QVA202615408', 'TB-15408', 1, 1, 1, 15102, '钱多多', '13912315408', '江苏省', '南京市', '鼓楼区', '动作路8号', 11, 1, 'QVA15408001', 1, 1, 0, 0, 258, 8, 266, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY),
  (15409, 'QVA202615409', 'TB-15409', 2, 1, 2, 15101, '欧布莱恩', '13912315409', '浙江省', '杭州市', '西湖区', '动作路9号', 9, 1, 'QVA15409001', 0, 0, 0, 4, 129, 8, 0, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW());
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`, `Remark`) VALUES
  (15401, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15402, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15403, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 2, 59.9, '平台牛仔裤', '平台小码', ''),
  (15404, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 129, '平台纯棉T恤', '平台小码', ''),
  (15405, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', ''),
  (15406, 2, 4, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码', ''),
  (15407, 3, 7, 'QV0003', '牛仔裤', 'S', '小码', 2, 59.9, '平台牛仔裤', '平台小码', ''),
  (15408, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 2, 129, '平台纯棉T恤', '平台小码', ''),
  (15409, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码', '');
INSERT INTO `g_trade_moreorder` (`RecID`, `TradeID`, `LogisticID`, `PostID`, `bPrint`, `CreateTime`) VALUES
  (15401, 15408, 2, 'QVA15408002', 1, NOW() - INTERVAL 1 DAY),
  (15402, 15408, 1, '', 0, NOW());
INSERT INTO `g_api_logisticlist` (`LogisticID`, `OrderID`, `PostID`, `LastDetailTime`, `LogisticCode`, `PostStatus`) VALUES
  (1, 15401, 'QVA15401001', NOW() - INTERVAL 1 DAY, 'SF', 2),
  (1, 15402, 'QVA15402001', NOW() - INTERVAL 1 DAY, 'SF', 3),
  (2, 15404, 'QVA15404001', NOW() - INTERVAL 1 DAY, 'ZTO', 2),
  (1, 15406, 'QVA15406001', NOW() - INTERVAL 2 DAY, 'SF', 4);
INSERT INTO `g_api_logisticdetail` (`RecID`, `OrderID`, `AcceptStation`, `AcceptTime`) VALUES
  (15401, 15401, '【杭州】已揽收', NOW() - INTERVAL 5 DAY),
  (15402, 15401, '【杭州】派件中', NOW() - INTERVAL 1 DAY),
  (15403, 15404, '【南京】已揽收', NOW() - INTERVAL 2 DAY),
  (15404, 15406, '【南京】收件人地址不详，快件滞留', NOW() - INTERVAL 2 DAY);
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('nocheck_print_status', '0', '重打不检查订单状态')
  ON DUPLICATE KEY UPDATE `CfgValue` = VALUES(`CfgValue`);
