-- The call desk (客  户 > 呼叫处理): callers with customers whose numbers match their
-- calls, a caller known from an order only, earlier calls with their handling notes,
-- call types, the call attributes 407-420 (401-405 come from
-- 805-settings-mail-money-udf.sql; 406 stays free for trying the field settings),
-- and one customer's repairs, cases and returns.
-- Try 13955500001 (customer with three orders and two calls), 13955500003 (an order
-- only) and 13955500009 (nobody).
--
-- Ids owned here:
--   g_customer_customerlist: 34400-34402
--   g_trade_tradelist: 34410-34413
--   g_callcenter_list: 34400-34403
--   g_note_list: 34400-34404
--   g_cfg_otherlist: 34400-34401
--   g_cfg_user_defined_field: 407-420
--   g_cfg_udf_option_value: 34400-34427
--   g_repair_list: 34400-34401
--   g_services_caselist: 34400-34401
--   g_sellback_list: 34400
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`,
  `Adr`, `RegTime`, `sex`, `QQ`, `Remark`) VALUES
  (34400, '钱多多', 'call_qian', '13955500001', '浙江省', '杭州市', '西湖区', '文三路8号', '2025-03-01 09:00:00', '女', '20240001', '常打电话问物流'),
  (34401, '孙小雨', 'call_sun', '13955500002', '江苏省', '南京市', '鼓楼区', '中山路2号', '2025-04-01 09:00:00', '女', '', ''),
  (34402, '周大力', 'call_zhou', '', '上海市', '上海市', '浦东新区', '上海市浦东新区世纪大道100号', '2025-05-01 09:00:00', '男', '', '');

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeTime`, `TradeStatus`, `CustomerID`, `SndTo`, `Tel`,
  `ShopID`, `WarehouseID`, `LogisticID`, `PostID`, `RcvTotal`, `Adr`, `Remark`) VALUES
  (34410, 'CC2026010001', '2026-01-05 10:00:00', 11, 34400, '钱多多', '13955500001', 1, 1, 1, 'QV34410001', 128.0000, '浙江省杭州市西湖区文三路8号', ''),
  (34411, 'CC2026020001', '2026-02-05 10:00:00', 11, 34400, '钱多多', '13955500001', 1, 1, 1, 'QV34411001', 59.9000, '浙江省杭州市西湖区文三路8号', ''),
  (34412, 'CC2026030001', '2026-03-05 10:00:00', 1, 34400, '钱多多', '13955500001', 1, 1, 0, '', 35.0000, '浙江省杭州市西湖区文三路8号', '加急'),
  (34413, 'CC2026030002', '2026-03-06 10:00:00', 11, 34402, '周大力', '13955500003', 1, 1, 1, 'QV34413001', 88.0000, '上海市浦东新区世纪大道100号', '');

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (34400, 10, 34400, '售后', 3, 0),
  (34401, 10, 34401, '催单', 4, 0);

INSERT INTO `g_callcenter_list` (`RecID`, `CreateTime`, `TradeID`, `Tel`, `TelTypeID`, `OperatorID`, `CustomerID`,
  `HandleInfo`, `Reserve1`, `Reserve2`, `Reserve6`, `BusTime`, `LastHandleTime`) VALUES
  (34400, '2026-02-06 09:30:00', 34411, '13955500001', 10, 1, 34400, '问物流进度,已告知单号', '电话', '一般', '杭州', '2026-02-06', '2026-02-06 09:35:00'),
  (34401, '2026-03-06 14:00:00', 34412, '13955500001', 34401, 1, 34400, '催发货,已加急', '电话', '紧急', '', '2026-03-06', '2026-03-06 14:10:00'),
  (34402, '2026-03-07 11:00:00', 0, '13955500002', 11, 1, 34401, '投诉包装破损', '旺旺', '紧急', '', '2026-03-07', '2026-03-07 11:05:00'),
  (34403, '2026-03-08 16:00:00', 34413, '13955500003', 34400, 1, 0, '咨询退货', '电话', '一般', '', '2026-03-08', '2026-03-08 16:02:00');

INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `CreateTime`, `RegOperator`, `NoteInfo`) VALUES
  (34400, 34400, 5, 34400, '2026-02-06 09:35:00', '1', '问物流进度,已告知单号'),
  (34401, 34401, 5, 34401, '2026-03-06 14:10:00', '1', '催发货,已加急'),
  (34402, 34402, 5, 34401, '2026-03-06 17:00:00', '1', CONCAT('已回电确认发出', CHAR(13), CHAR(10), '修改记录:问题级别从"一般"修改为"紧急";  ')),
  (34403, 34403, 5, 34402, '2026-03-07 11:05:00', '1', '投诉包装破损'),
  (34404, 34404, 5, 34403, '2026-03-08 16:02:00', '1', '咨询退货');

INSERT INTO `g_cfg_user_defined_field` (`UdfID`, `UdfName`, `UdfClass`, `bUsed`) VALUES
  (407, '客户类型', 4, 1), (408, '产品线', 4, 1), (409, '问题类型', 4, 1), (410, '处理方式', 4, 1),
  (411, '是否回访', 4, 1), (412, '回访方式', 4, 1), (413, '来电时段', 4, 1), (414, '情绪', 4, 1), (415, '需升级', 4, 1),
  (416, '责任部门', 4, 1), (417, '补偿方式', 4, 1), (418, '物流问题', 4, 1), (419, '质量问题', 4, 1), (420, '其它', 4, 1);

INSERT INTO `g_cfg_udf_option_value` (`OptionValueID`, `UdfID`, `OptionValue`) VALUES
  (34400, 407, '新客户'), (34401, 407, '老客户'), (34402, 408, '茶叶'), (34403, 408, '茶具'),
  (34404, 409, '物流'), (34405, 409, '质量'), (34406, 409, '价格'), (34407, 410, '电话解决'), (34408, 410, '转售后'),
  (34409, 411, '是'), (34410, 411, '否'), (34411, 412, '电话'), (34412, 412, '短信'), (34413, 413, '上午'),
  (34414, 413, '下午'), (34415, 414, '平静'), (34416, 414, '不满'), (34417, 415, '是'), (34418, 415, '否'),
  (34419, 416, '仓库'), (34420, 416, '客服'), (34421, 417, '无'), (34422, 417, '优惠券'), (34423, 418, '延误'),
  (34424, 418, '破损'), (34425, 419, '有'), (34426, 419, '无'), (34427, 420, '无');

INSERT INTO `g_repair_list` (`RepairID`, `RepairNO`, `RepairStatus`, `TradeID`, `CustomerID`, `CreateTime`,
  `ErrorDescription`, `FromLogisticID`, `FromPostID`, `ToLogisticID`, `ToPostID`) VALUES
  (34400, 'BX34400', 1, 34410, 34400, '2026-02-10 10:00:00', '茶壶盖裂', 1, 'QV34400901', 0, ''),
  (34401, 'BX34401', 3, 34411, 34400, '2026-03-01 10:00:00', '电水壶不加热', 1, 'QV34401901', 1, 'QV34401902');

INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `CustomerID`, `TradeID`, `CurStatus`, `Summary`, `CaseInfo`,
  `RegTime`, `RegOperator`, `Tel`, `NickName`) VALUES
  (34400, 'SW34400', 34400, 34411, 0, '物流延误', '客户来电反映物流慢', '2026-02-06 09:40:00', 1, '13955500001', 'call_qian'),
  (34401, 'SW34401', 34400, 34412, 1, '催发货', '加急处理', '2026-03-06 14:15:00', 1, '13955500001', 'call_qian');

INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `SellbackType`, `TradeStatus`, `CustomerID`, `OrigTradeID`,
  `RegTime`, `TheCause`, `PayTotal`, `Remark`) VALUES
  (34400, 'TH34400', 1, 1, 34400, 34410, '2026-02-12 10:00:00', '茶叶受潮', 30.0000, '');
