-- Stock-out verification desk (订单 > 出库验货): status-5 orders to scan and verify piece
-- by piece, on the goods of the base data. 13000 (waybill YT1300000001: 2 纯棉T恤 小码
-- 6900001000001 + 1 连帽卫衣 小码 6900001000004), 13001 and 13002 share the waybill
-- YT1300000002 (scan their order numbers), 13003 has no waybill number; refused ones:
-- 13004 frozen, 13005 refunded, 13006 stocked out already, 13007 awaiting review
-- (status 2), 13008 awaiting finance review (status 4), 13012 completed (status 11; received 129,
-- its one line, so a return of it refunds what was paid).
-- 13009 holds the SN goods 咖啡豆 (SN codes SN2026000001, SN13000-0001, SN13000-0002;
-- scanned as SN codes once trade_bUseSNcodeOut is on), 13010 the members of the pack
-- T恤卫衣套装 (barcode 6900001000069), 13011 six 挂面 (the box barcode 6900009000006
-- counts 6) and one 手工饼干, whose goods is marked bNOCheckStockout here. Picker
-- 赵拣货 has job number JH13000 (李强 is picker 0003). Universal codes: QV-ALL-ORDER
-- stocks the order out, QV-ALL-GOODS counts one piece; QV-CLEAR empties the desk.
--
-- Ids owned here:
--   g_goods_sncode: 13000-13001
--   g_trade_tradelist: 13000-13012
--   g_trade_goodslist: 13000-13049
--   g_sys_userlist: 13000
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_bUseBarcode', '1', '出库验货启用万能条码'),
  ('trade_Stockout_Barcode', 'QV-ALL-ORDER', '订单万能条码'),
  ('trade_Stockout_Barcode_Goods', 'QV-ALL-GOODS', '货品万能条码'),
  ('trade_comfirm_bUseBarcodeGoodsNum', '1', '条码按条码数量计数'),
  ('trade_bconfirmgoods_clear_tradeinfo', '1', '启用清空条码'),
  ('trade_confirmgoods_clear_tradeinfo_code', 'QV-CLEAR', '清空条码');

INSERT INTO `g_sys_userlist` (`Uid`, `GroupID`, `UserName`, `UserNO`, `UserRemark`, `PassWord`, `bBlockUp`, `bPicker`) VALUES
  (13000, 2, 'zhaojianhuo', 'JH13000', '拣货员 赵拣货', '', 0, 1);

UPDATE `g_goods_goodslist` SET `bNOCheckStockout` = 1 WHERE `GoodsID` = 26;

INSERT INTO `g_goods_sncode` (`SNID`, `SpecID`, `SNcode`, `SNStatus`) VALUES
  (13000, 68, 'SN13000-0001', 0),
  (13001, 68, 'SN13000-0002', 0);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `ChargeType`, `GoodsTotal`, `RcvTotal`, `EstimateWeight`, `TradeTime`, `PayTime`, `PostID`, `bFreezed`, `FreezeReason`, `RefundStatus`, `bStockout`, `bInvoice`, `CustomerRemark`, `Remark`, `AppendRemark`) VALUES
  (13000, 'QVCK13000', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 5, 1, 1, 54.8, 54.8, 1.2, '2026-12-18 09:00:00', '2026-12-18 09:01:00', 'YT1300000001', 0, '', 0, 0, 1, '请用纸箱', '易碎', '轻拿轻放'),
  (13001, 'QVCK13001', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 5, 1, 1, 19.9, 19.9, 0.5, '2026-12-18 09:10:00', '2026-12-18 09:11:00', 'YT1300000002', 0, '', 0, 0, 0, '', '', ''),
  (13002, 'QVCK13002', 1, 1, 1, 2, '周宁', '13913000002', '浙江省', '宁波市', '鄞州区', '天童路2号', 5, 1, 1, 15, 15, 0.4, '2026-12-18 09:20:00', '2026-12-18 09:21:00', 'YT1300000002', 0, '', 0, 0, 0, '', '', ''),
  (13003, 'QVCK13003', 1, 1, 1, 2, '周宁', '13913000002', '浙江省', '宁波市', '鄞州区', '天童路2号', 5, 1, 1, 8, 8, 0.2, '2026-12-18 09:30:00', '2026-12-18 09:31:00', '', 0, '', 0, 0, 0, '', '', ''),
  (13004, 'QVCK13004', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 5, 1, 1, 19.9, 19.9, 0.5, '2026-12-18 09:40:00', '2026-12-18 09:41:00', 'YT1300000004', 1, '地址待确认', 0, 0, 0, '', '', ''),
  (13005, 'QVCK13005', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 5, 1, 1, 19.9, 19.9, 0.5, '2026-12-18 09:50:00', '2026-12-18 09:51:00', 'YT1300000005', 0, '', 1, 0, 0, '', '', ''),
  (13006, 'QVCK13006', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 5, 1, 1, 19.9, 19.9, 0.5, '2026-12-18 10:00:00', '2026-12-18 10:01:00', 'YT1300000006', 0, '', 0, 1, 0, '', '', ''),
  (13007, 'QVCK13007', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 2, 1, 1, 19.9, 19.9, 0.5, '2026-12-18 10:10:00', '2026-12-18 10:11:00', 'YT1300000007', 0, '', 0, 0, 0, '', '', ''),
  (13008, 'QVCK13008', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 4, 1, 1, 19.9, 19.9, 0.5, '2026-12-18 10:20:00', '2026-12-18 10:21:00', 'YT1300000008', 0, '', 0, 0, 0, '', '', ''),
  (13009, 'QVCK13009', 1, 1, 1, 2, '周宁', '13913000002', '浙江省', '宁波市', '鄞州区', '天童路2号', 5, 1, 1, 2017.9, 2017.9, 0.9, '2026-12-18 10:30:00', '2026-12-18 10:31:00', 'YT1300000009', 0, '', 0, 0, 0, '', '', ''),
  (13010, 'QVCK13010', 1, 1, 1, 2, '周宁', '13913000002', '浙江省', '宁波市', '鄞州区', '天童路2号', 5, 1, 1, 31, 31, 0.6, '2026-12-18 10:40:00', '2026-12-18 10:41:00', 'YT1300000010', 0, '', 0, 0, 0, '', '', ''),
  (13011, 'QVCK13011', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 5, 1, 1, 119.4, 119.4, 2.5, '2026-12-18 10:50:00', '2026-12-18 10:51:00', 'YT1300000011', 0, '', 0, 0, 0, '', '', ''),
  (13012, 'QVCK13012', 1, 1, 1, 1, '林晓', '13913000000', '浙江省', '杭州市', '西湖区', '文三路130号', 11, 1, 1, 129, 129, 0.5, '2026-12-18 11:00:00', '2026-12-18 11:01:00', 'YT1300000012', 0, '', 0, 1, 0, '', '', '');

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecName`, `SellCount`, `SellPrice`, `Remark`) VALUES
  (13000, 13000, 1, 1, 'QV0001', '纯棉T恤', '小码', 2, 129, ''),
  (13001, 13000, 2, 4, 'QV0002', '连帽卫衣', '小码', 1, 59.9, '送礼'),
  (13002, 13001, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13003, 13002, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13004, 13003, 2, 4, 'QV0002', '连帽卫衣', '小码', 1, 59.9, ''),
  (13005, 13004, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13006, 13005, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13007, 13006, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13008, 13007, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13009, 13008, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13010, 13009, 30, 68, 'QV0030', '咖啡豆', '500克', 2, 59.9, ''),
  (13011, 13009, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13012, 13010, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, ''),
  (13013, 13010, 2, 4, 'QV0002', '连帽卫衣', '小码', 2, 59.9, ''),
  (13014, 13011, 29, 65, 'QV0029', '挂面', '250克', 6, 19.9, ''),
  (13015, 13011, 26, 60, 'QV0026', '手工饼干', '500克', 1, 49.9, ''),
  (13016, 13012, 1, 1, 'QV0001', '纯棉T恤', '小码', 1, 129, '');
