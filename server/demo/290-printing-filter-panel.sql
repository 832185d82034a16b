-- Print centre filter panel: 6 more orders waiting for shipment (7401-7406)
-- Paid in September (no other order then) so a payment range
-- takes them alone. SKU 71 (class 7, brand 5, goods number QV0032) in 7401 x2 and 7402
-- x1; 7401's and 7403's lines without a position in warehouse 1 (SKU 71 has no position
-- there, SKU 75 no stock row); the pack 31 (merchant code 6900001000069: SKU 1 x1, SKU 4
-- x2) ordered whole in 7404 and as loose members in 7405; 7406 holds only goods of
-- position group 1. Position groups: 1 杭州拣货区 = positions 1 and 2, 2 杭州备货区 = 4.
--
-- Ids owned here:
--   g_trade_extend: 7401-7406
--   g_trade_tradelist: 7401-7406
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Country`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `ChkTime`, `SellSkuCount`, `GoodsTypeCount`, `PickerID`, `CustomerRemark`, `Remark`, `TradeFrom`, `EstimateWeight`) VALUES
  (7401, 'QVF202600001', 'TB777400001', 1, 1, 1, 2, '周敏', '13912347401', '中国', '浙江省', '杭州市', '西湖区', '文三路1号', 5, 217, 217, '2026-09-02 10:00:00', '2026-09-02 10:00:00', '2026-09-02 11:00:00', 3, 2, 3, '要发票', '', '淘宝', 1.2),
  (7402, 'QVF202600002', 'TB777400002', 1, 1, 1, 3, '吴刚', '13912347402', '中国', '浙江省', '宁波市', '海曙区', '中山路2号', 5, 79, 79, '2026-09-03 10:00:00', '2026-09-03 10:00:00', '2026-09-03 11:00:00', 1, 1, 0, '', '', '淘宝', 0.5),
  (7403, 'QVF202600003', 'TB777400003', 2, 1, 2, 4, '郑丽', '13912347403', '中国', '江苏省', '苏州市', '姑苏区', '人民路3号', 5, 97.4, 97.4, '2026-09-04 10:00:00', '2026-09-04 10:00:00', '2026-09-04 11:00:00', 4, 2, 3, '', '加急', '淘宝', 0.8),
  (7404, 'QVF202600004', 'TB777400004', 1, 1, 1, 5, '王芳', '13912347404', '中国', '浙江省', '杭州市', '滨江区', '江南大道4号', 5, 199, 199, '2026-09-05 10:00:00', '2026-09-05 10:00:00', '2026-09-05 11:00:00', 3, 2, 0, '', '', '淘宝', 1.5),
  (7405, 'QVF202600005', 'TB777400005', 3, 1, 3, 6, '孙伟', '13912347405', '中国', '上海市', '上海市', '徐汇区', '漕溪路5号', 5, 308.7, 308.7, '2026-09-06 10:00:00', '2026-09-06 10:00:00', '2026-09-06 11:00:00', 4, 3, 0, '', '', '淘宝', 2.0),
  (7406, 'QVF202600006', 'TB777400006', 1, 1, 1, 7, '陈静', '13912347406', '中国', '浙江省', '温州市', '鹿城区', '五马街6号', 5, 446.9, 446.9, '2026-09-07 10:00:00', '2026-09-07 10:00:00', '2026-09-07 11:00:00', 4, 2, 0, '', '', '淘宝', 2.5);
INSERT INTO `g_trade_goodslist` (`TradeID`, `GoodsID`, `SpecID`, `SplitFitID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (7401, 32, 71, 0, 'QV0032', '速干T恤', 'S', '小码', 2, 79, '平台速干T恤', '平台小码'),
  (7401, 1, 1, 0, 'QV0001', '纯棉T恤', 'S', '小码', 1, 59, '平台纯棉T恤', '平台小码'),
  (7402, 32, 71, 0, 'QV0032', '速干T恤', 'S', '小码', 1, 79, '平台速干T恤', '平台小码'),
  (7403, 3, 7, 0, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (7403, 33, 75, 0, 'QV0033', '加绒裤', 'F', '均码', 3, 12.5, '平台加绒裤', '平台均码'),
  (7404, 1, 1, 31, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台标准套装', '平台套装'),
  (7404, 2, 4, 31, 'QV0002', '连帽卫衣', 'S', '小码', 2, 50, '平台标准套装', '平台套装'),
  (7405, 1, 1, 0, 'QV0001', '纯棉T恤', 'S', '小码', 1, 129, '平台纯棉T恤', '平台小码'),
  (7405, 2, 4, 0, 'QV0002', '连帽卫衣', 'S', '小码', 2, 59.9, '平台连帽卫衣', '平台小码'),
  (7405, 3, 7, 0, 'QV0003', '牛仔裤', 'S', '小码', 1, 59.9, '平台牛仔裤', '平台小码'),
  (7406, 1, 1, 0, 'QV0001', '纯棉T恤', 'S', '小码', 3, 129, '平台纯棉T恤', '平台小码'),
  (7406, 2, 4, 0, 'QV0002', '连帽卫衣', 'S', '小码', 1, 59.9, '平台连帽卫衣', '平台小码');
INSERT INTO `g_trade_extend` (`TradeID`, `SimpleGoods`) VALUES
  (7401, '速干T恤x2,纯棉T恤x1'),
  (7402, '速干T恤x1'),
  (7403, '牛仔裤x1,加绒裤x3'),
  (7404, '标准套装x1'),
  (7405, '纯棉T恤x1,连帽卫衣x2,牛仔裤x1'),
  (7406, '纯棉T恤x3,连帽卫衣x1');
INSERT INTO `g_cfg_positionsgroup` (`GroupID`, `PositionsID`, `WarehouseID`) VALUES
  (1, 1, 1), (1, 2, 1), (2, 4, 1);
UPDATE `g_sys_userlist` SET `bPicker` = 1 WHERE `Uid` = 3;
