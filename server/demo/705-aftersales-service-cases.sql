-- Service cases: a three-level type tree (质量问题 > 破损 > 外箱破损, 物流问题 > 延误, 咨询),
-- cases in each status (29500 处理中 on order 29500, 29501 待关闭, 29502 已完成 of customer
-- 29501 without order, 29503 被取消) with pictures and logs; order 29500 with a case,
-- order 29501 without one whose customer 29501 has one, order 29502 of customer 29500
-- (QQ 10029500) for registering a new case; quick phrases in slots 1 and 3.
--
-- Ids owned here:
--   g_cfg_otherlist: 29500-29509
--   g_cfg_treelist: 29500-29519
--   g_customer_customerlist: 29500-29509
--   g_services_caselist: 29500-29549
--   g_services_caselog: 29500-29599
--   g_trade_extend: 29500-29509
--   g_trade_tradelist: 29500-29509
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_treelist` (`RecID`, `FatherID`, `NodeName`, `TreeIndex`, `TreeType`) VALUES
  (29500, 0, '质量问题', '29500>', 1),
  (29501, 29500, '破损', '29500>29501>', 1),
  (29502, 29501, '外箱破损', '29500>29501>29502>', 1),
  (29503, 0, '物流问题', '29503>', 1),
  (29504, 29503, '延误', '29503>29504>', 1),
  (29505, 0, '咨询', '29505>', 1);

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `EMail`, `Adr`, `QQ`, `TradeCount`, `RegTime`) VALUES
  (29500, 'xiaoyu_2950', '林小雨', '13900029500', 'xiaoyu@example.com', '浙江省杭州市拱墅区莫干山路50号', '10029500', 3, '2026-11-01 10:00:00'),
  (29501, 'dawei_2951', '陈大伟', '13900029501', 'dawei@example.com', '江苏省南京市鼓楼区中山路51号', '', 1, '2026-11-02 10:00:00');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeStatus`, `ShopID`, `WarehouseID`, `CustomerID`, `LogisticID`, `PostID`,
  `SndTo`, `Tel`, `Adr`, `RegOperatorID`, `ChkOperatorName`, `SndOperatorName`, `PrinterName`, `PickerName`, `PackagerName`,
  `GoodsTotal`, `TradeTime`, `RegTime`) VALUES
  (29500, 'DD2026121529500', 11, 2, 1, 29500, 1, 'SF2950000001', '林小雨', '13900029500', '浙江省杭州市拱墅区莫干山路50号', 1, 'zhangmin', 'liqiang', 'liqiang', '', '', 129, '2026-12-15 09:00:00', '2026-12-15 09:00:00'),
  (29501, 'DD2026121529501', 11, 1, 1, 29501, 1, 'SF2950100001', '陈先生', '13900029501', '江苏省南京市鼓楼区中山路51号', 2, '', 'liqiang', '', '', '', 59.9, '2026-12-15 10:00:00', '2026-12-15 10:00:00'),
  (29502, 'DD2026121629502', 11, 3, 1, 29500, 1, 'SF2950200001', '林小雨', '13900029500', '浙江省杭州市拱墅区莫干山路50号', 1, 'zhangmin', 'liqiang', 'liqiang', 'liqiang', 'liqiang', 259.9, '2026-12-16 09:00:00', '2026-12-16 09:00:00');
INSERT INTO `g_trade_extend` (`TradeID`, `PayAccount`) VALUES
  (29500, 'xiaoyu@alipay.example'), (29501, ''), (29502, 'xiaoyu@alipay.example');

INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `CaseType`, `CaseMoney`, `RegTime`, `RegOperator`, `Summary`, `CustomerID`, `NickName`,
  `CustomerName`, `Tel`, `Email`, `Adr`, `QQ`, `CaseInfo`, `HandleInfo`, `AssignedStaff`, `DeadLine`, `CurStatus`, `ToConfirmTime`,
  `ConfirmTime`, `ShopID`, `FlagID`, `TradeID`) VALUES
  (29500, 'SW202612150001', 29502, 20, '2026-12-15 11:00:00', 2, '外箱压坏', 29500, 'xiaoyu_2950', '林小雨', '13900029500', 'xiaoyu@example.com', '浙江省杭州市拱墅区莫干山路50号', '10029500', '客户收到时外箱破损，要求补偿20元', '', 2, '2026-12-17 11:00:00', 0, NULL, NULL, 2, 4, 29500),
  (29501, 'SW202612150002', 29504, 0, '2026-12-15 12:00:00', 2, '快递三天未更新', 29500, 'xiaoyu_2950', '林小雨', '13900029500', 'xiaoyu@example.com', '浙江省杭州市拱墅区莫干山路50号', '10029500', '物流信息三天未更新，已联系快递', '2026-12-16 客服 张敏：已催件', 3, '2026-12-18 12:00:00', 1, '2026-12-16 15:00:00', NULL, 2, 3, 0),
  (29502, 'SW202612150003', 29505, 0, '2026-12-15 13:00:00', 1, '咨询发票', 29501, 'dawei_2951', '陈大伟', '13900029501', 'dawei@example.com', '江苏省南京市鼓楼区中山路51号', '', '客户咨询如何开具发票', '2026-12-15 管理员：已告知开票方式', 1, '2026-12-16 13:00:00', 2, '2026-12-15 14:00:00', '2026-12-15 16:00:00', 1, 2, 0),
  (29503, 'SW202612150004', 29501, 0, '2026-12-15 14:00:00', 1, '重复登记', 0, '', '', '', '', '', '', '与SW202612150001重复', '', 0, '2036-12-15 14:00:00', 3, NULL, NULL, 1, 1, 0);
INSERT INTO `g_cfg_maplist` (`MapType`, `MapKey`, `MapValue`, `MapValue2`) VALUES
  (1, '29500', 'https://pictures.example.com/case/29500-box.jpg', '外箱照片'),
  (1, '29500', 'https://pictures.example.com/case/29500-goods.jpg', '货品照片'),
  (1, '29501', 'https://pictures.example.com/case/29501-trace.png', '物流截图'),
  (1, '29502', 'https://pictures.example.com/case/29502-chat.png', '聊天记录');
INSERT INTO `g_services_caselog` (`RecID`, `CaseID`, `Operator`, `LogDetail`, `LogTime`) VALUES
  (29500, 29500, 2, '新建事务', '2026-12-15 11:00:00'),
  (29501, 29500, 2, '添加图片:外箱照片', '2026-12-15 11:05:00'),
  (29502, 29501, 2, '新建事务', '2026-12-15 12:00:00'),
  (29503, 29501, 2, '提交关闭', '2026-12-16 15:00:00'),
  (29504, 29502, 1, '新建事务', '2026-12-15 13:00:00'),
  (29505, 29502, 1, '关闭事务', '2026-12-15 16:00:00'),
  (29506, 29503, 1, '新建事务', '2026-12-15 14:00:00'),
  (29507, 29503, 1, '取消事务', '2026-12-15 14:10:00');

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`) VALUES
  (29500, 4, '1', '已联系客户，等待回复'),
  (29501, 4, '3', '已登记补偿，待财务处理');
