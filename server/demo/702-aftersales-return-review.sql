-- The review list of new returns: six returns awaiting review (status 4) on the goods,
-- customer and order QT2026128104 of the new-return demo (700). 28201 (own warehouse) has a returned
-- and an exchange line, two notes by two users and a log row; 28202 two returned lines
-- of the T-shirt; 28203 waits for the SF courier's manual screening; 28204 goes to the
-- Kejie warehouse; 28205 has its return-review SMS waiting (state 2); 28206 goes to the
-- GSM warehouse; 28207 (SF warehouse, with an exchange line), 28208 (JD warehouse) and 28209
-- (Qimen warehouse) complete the receiving types. `sellback_cancel_batch` 1 offers the batch
-- cancel.
--
-- Ids owned here:
--   g_sellback_list: 28201-28209
--   g_sellback_goodslist: 28201-28210
--   g_sellback_goodslist_out: 28201-28202
--   g_sellback_log: 28201-28209
--   g_note_list: 28201-28202
--   g_sms_send: 28201
--   g_cfg_sys: 28201
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `SellbackType`, `OuterWarehouseID`, `OrigTradeID`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `Zip`, `TheCause`, `LogisticID`, `RcvPostID`, `GoodsTotalPay`, `GoodsTotalRcv`, `PostageTotal`, `AllTotalPay`, `GoodsList`, `FlagID`, `bSFManual`, `RegOperator`, `RegTime`, `Remark`) VALUES
  (28201, 'RB2026121528201', 4, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '尺码不合适', 1, 'SF2820100001', 50, 55, 0, 50, '退换演示T恤/', 0, 0, 1, '2026-12-15 09:00:00', '换蓝色L'),
  (28202, 'RB2026121528202', 4, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2820100002', 105, 0, 0, 105, '退换演示T恤/退换演示T恤/', 28101, 0, 2, '2026-12-15 10:00:00', ''),
  (28203, 'RB2026121528203', 4, -1, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2820100003', 100, 0, 0, 100, '退换演示帽子/', 0, 1, 1, '2026-12-15 11:00:00', '顺丰上门取件'),
  (28204, 'RB2026121528204', 4, 1, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2820100004', 10, 0, 0, 10, '退换演示袜子/', 0, 0, 1, '2026-12-15 12:00:00', ''),
  (28205, 'RB2026121528205', 4, 0, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'YT2820500005', 10, 0, 0, 10, '退换演示袜子/', 0, 0, 2, '2026-12-16 09:00:00', ''),
  (28206, 'RB2026121528206', 4, 7, 0, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '质量问题', 1, 'SF2820600006', 50, 0, 0, 50, '退换演示T恤/', 0, 0, 1, '2026-12-16 10:00:00', ''),
  (28207, 'RB2026121528207', 4, 3, 53, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2820700007', 10, 100, 0, -90, '退换演示袜子/', 0, 0, 1, '2026-12-14 09:00:00', ''),
  (28208, 'RB2026121528208', 4, 5, 55, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2820800008', 10, 0, 0, 10, '退换演示袜子/', 0, 0, 2, '2026-12-14 10:00:00', ''),
  (28209, 'RB2026121528209', 4, 9, 59, 28104, 28101, 1, 1, '林晓', '13928100001', '浙江省', '杭州市', '西湖区', '文三路281号', '310012', '七天无理由', 1, 'SF2820900009', 10, 0, 0, 10, '退换演示袜子/', 0, 0, 1, '2026-12-14 11:00:00', '');
INSERT INTO `g_sellback_goodslist` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (28201, 28201, 28101, 28111, 1, 50, 1, ''),
  (28202, 28202, 28101, 28111, 1, 50, 1, ''),
  (28203, 28202, 28101, 28112, 1, 55, 1, '袖口破损'),
  (28204, 28203, 28102, 28113, 1, 100, 1, ''),
  (28205, 28204, 28103, 28114, 1, 10, 1, ''),
  (28206, 28205, 28103, 28114, 1, 10, 1, ''),
  (28207, 28206, 28101, 28111, 1, 50, 1, ''),
  (28208, 28207, 28103, 28114, 1, 10, 1, ''),
  (28209, 28208, 28103, 28114, 1, 10, 1, ''),
  (28210, 28209, 28103, 28114, 1, 10, 1, '');
INSERT INTO `g_sellback_goodslist_out` (`RecID`, `SellbackID`, `GoodsID`, `SpecID`, `SellCount`, `SellPrice`, `SellDis`, `Remark`) VALUES
  (28201, 28201, 28101, 28112, 1, 55, 1, ''),
  (28202, 28207, 28102, 28113, 1, 100, 1, '');
INSERT INTO `g_sellback_log` (`RecID`, `SellbackID`, `operator`, `LogTime`, `LogDetail`) VALUES
  (28201, 28201, 1, '2026-12-15 09:00:00', '新建退换单'),
  (28202, 28202, 2, '2026-12-15 10:00:00', '新建退换单'),
  (28203, 28203, 1, '2026-12-15 11:00:00', '新建退换单'),
  (28204, 28204, 1, '2026-12-15 12:00:00', '新建退换单'),
  (28205, 28205, 2, '2026-12-16 09:00:00', '新建退换单'),
  (28206, 28206, 1, '2026-12-16 10:00:00', '新建退换单'),
  (28207, 28207, 1, '2026-12-14 09:00:00', '新建退换单'),
  (28208, 28208, 2, '2026-12-14 10:00:00', '新建退换单'),
  (28209, 28209, 1, '2026-12-14 11:00:00', '新建退换单');
INSERT INTO `g_note_list` (`RecID`, `NoteID`, `TargetID`, `NoteType`, `NoteInfo`, `RegOperator`, `CreateTime`) VALUES
  (28201, 28201, 28201, 3, '客户要求先发换货', 1, '2026-12-15 09:10:00'),
  (28202, 28202, 28201, 3, '已电话确认地址', 2, '2026-12-15 09:20:00');
INSERT INTO `g_sms_send` (`RecID`, `OperatorID`, `TargetID`, `CreateTime`, `CurStatus`, `Msg`, `Phones`, `SmsType`) VALUES
  (28201, 2, 28205, '2026-12-16 09:00:00', 2, '您的退换单已受理', '13928100001', 15);
INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (28201, 'sellback_cancel_batch', '1', '退换单审核可批量取消');
