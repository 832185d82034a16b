-- CRM services and area imports: manual SMS on, the SMS batch numbering and account,
-- SMS rows of every status in batches DX9100A and DX9100B, customers whose phone
-- field holds a landline and a mobile, a marketing task, sellback flags.
--
-- Ids owned here:
--   g_customer_customerlist: 9100-9102
--   g_customer_marketing: 9100
--   g_sellback_list: 9100-9101
--   g_sms_send: 9100-9106
--   g_cfg_recordflag: 9100-9101
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`) VALUES ('sms_bSendByManual', '1');
INSERT INTO `g_sys_noplan` (`_FieldName`, `_TableName`, `PrefixStr`) VALUES ('BatchNO', 'g_sms_send', 'DX');
INSERT INTO `dev_sms_account` (`Balance`, `Price`, `ErrorMsg`) VALUES (100, 0.05, NULL);
INSERT INTO `g_customer_customerlist` (`CustomerID`, `CustomerName`, `NickName`, `Tel`, `Province`, `city`, `Town`, `Adr`, `RegTime`) VALUES
  (9100, '赵敏', 'zhaomin91', '0571-88889100 13991009100', '浙江省', '杭州市', '上城区', '解放路91号', '2026-03-01 10:00:00'),
  (9101, '钱坤', '钱坤的店', '13991009101', '江苏省', '南京市', '鼓楼区', '中山路92号', '2026-03-02 10:00:00'),
  (9102, '孙莉', 'sunli_93', '电话:13991009102', '上海', '上海市', '徐汇区', '上海市徐汇区漕溪路93号', '2026-03-03 10:00:00');
INSERT INTO `g_sms_send` (`RecID`, `OperatorID`, `TargetID`, `BatchNO`, `CreateTime`, `CurStatus`, `Msg`, `Phones`, `SendCount`, `SmsCount`, `SmsType`) VALUES
  (9100, 1, 0, 'DX9100A', '2026-12-10 09:00:00', 1, '赵敏您好，新品上市，回T退订', '13991009100', 0, 1, 7),
  (9101, 1, 0, 'DX9100A', '2026-12-10 09:00:00', 2, '钱坤您好，新品上市，回T退订', '13991009101', 0, 1, 7),
  (9102, 1, 0, 'DX9100A', '2026-12-10 09:00:00', 3, '孙莉您好，新品上市，回T退订', '13991009102', 1, 1, 7),
  (9103, 1, 0, 'DX9100A', '2026-12-10 09:00:00', 4, '您好，新品上市，回T退订', '0571-8888', 0, 1, 7),
  (9104, 1, 0, 'DX9100A', '2026-12-10 09:00:00', 5, '您好，新品上市，回T退订', '13991009104', 0, 1, 7),
  (9105, 1, 6761, 'DX9100B', '2026-12-11 09:00:00', 1, '您的订单已发货，退订回T', '13991009105,13991009106', 0, 2, 9),
  (9106, 1, 6762, 'DX9100B', '2026-12-11 09:00:00', 3, '您的订单已发货，退订回T', '13991009107', 1, 1, 9);
INSERT INTO `g_customer_marketing` (`MarketingID`, `CreateTime`, `CurStatus`, `DeadLine`, `MarketingName`, `Summary`) VALUES
  (9100, '2026-12-01 09:00:00', 0, '2026-12-31', '年末回馈', '老客户年末回馈短信');
INSERT INTO `g_customer_marketingdetail` (`MarketingID`, `CustomerID`) VALUES (9100, 9100), (9100, 9101), (9100, 9102);
INSERT INTO `g_cfg_recordflag` (`FlagID`, `FlagName`, `BgColor`, `FlagType`) VALUES
  (9100, '待退款', '#FFB3B3', 9),
  (9101, '已联系', '#B3D9FF', 9);
INSERT INTO `g_sellback_list` (`SellbackID`, `SellBackNO`, `TradeStatus`, `CustomerID`, `ShopID`, `WarehouseID`, `SndTo`, `Tel`, `FlagID`, `Remark`, `RegTime`) VALUES
  (9100, 'TH9100', 0, 9100, 1, 1, '赵敏', '13991009100', 9101, '尺码偏小', '2026-12-12 09:00:00'),
  (9101, 'TH9101', 0, 9101, 1, 1, '钱坤', '13991009101', 0, '', '2026-12-12 09:30:00');
