-- The customer editor and customer mail: five customers (notes, ratings under their
-- net names, a recommender, one without e-mail, purchasing powers), two mail accounts
-- (one blocked; the active one points at a loopback SMTP port) and two templates with
-- macros.
--
-- Ids owned here:
--   g_customer_customerlist: 33300-33304
--   g_note_list: 33300-33302
--   g_cfg_customerpower: 33300-33302
--   g_cfg_mailaccount: 33300-33301
--   g_cfg_mailtemplate: 33300-33301
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_customerpower` (`PowerID`, `PowerName`) VALUES
  (33300, '低'), (33301, '中'), (33302, '高');

INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `QQ`, `EMail`, `Province`,
  `city`, `Town`, `Adr`, `Zip`, `sex`, `age`, `Balance`, `ScoreTotal`, `CreditAmount`, `RebateCoefficient`,
  `PowerID`, `RecommenderID`, `ClassID`, `TradeCount`, `TradeTotal`, `LastTradeDate`, `RegTime`, `Remark`) VALUES
  (33300, '绿茶小铺老主顾', '周明', '13905713300', '33003300', 'zhouming@example.com', '浙江省', '杭州市', '西湖区',
   '文三路 100 号', '310012', '男', '35', 120.0000, 300.0000, 500.0000, 5.0000, 33302, 0, 33104, 6, 1288.0000,
   '2026-11-20 10:00:00', '2025-03-01 09:00:00', '每月回购'),
  (33301, '周明介绍的朋友', '吴芳', '13905713301', '', 'wufang@example.com', '江苏省', '南京市', '鼓楼区',
   '中山路 8 号', '210008', '女', '28', 0.0000, 20.0000, 0.0000, 0.0000, 33301, 33300, 0, 1, 88.0000,
   '2026-12-01 15:30:00', '2026-11-25 09:00:00', ''),
  (33302, '没有邮箱的客户', '郑强', '13905713302', '', '', '上海市', '上海市', '浦东新区',
   '世纪大道 1 号', '', '男', '', 0.0000, 0.0000, 0.0000, 0.0000, 33300, 0, 0, 0, 0.0000, NULL,
   '2026-12-10 09:00:00', ''),
  (33303, '差评买家', '钱伟', '13905713303', '', 'qianwei@example.com', '广东省', '广州市', '天河区',
   '体育西路 9 号', '', '男', '40', 0.0000, 0.0000, 0.0000, 0.0000, 0, 0, 0, 2, 156.0000,
   '2026-10-02 11:00:00', '2026-05-01 09:00:00', ''),
  (33304, '新登记客户', '孙丽', '13905713304', '', 'sunli@example.com', '', '', '', '', '', '', '', 0.0000,
   0.0000, 0.0000, 0.0000, 0, 0, 0, 0, 0.0000, NULL, '2026-12-20 09:00:00', '');

INSERT INTO `g_note_list` (`NoteID`, `NoteType`, `TargetID`, `CreateTime`, `RegOperator`, `NoteInfo`) VALUES
  (33300, 0, 33300, '2026-11-20 10:05:00', '1', '喜欢龙井，节前提醒'),
  (33301, 0, 33300, '2026-12-01 09:00:00', '1', '要求顺丰发货'),
  (33302, 0, 33303, '2026-10-03 14:00:00', '1', '曾因物流慢给过中评');

INSERT INTO `g_sta_comment` (`CustomerName`) VALUES
  ('差评买家'), ('差评买家'), ('绿茶小铺老主顾');

INSERT INTO `g_cfg_mailaccount` (`AccountID`, `AccountName`, `LoginName`, `LoginPwd`, `Smtp`, `SmtpPort`, `bBlockUp`) VALUES
  (33300, '试用邮箱(本机)', 'trial-shop@example.com', 'trial-mail-pw', '127.0.0.1', '2525', 0),
  (33301, '停用的邮箱', 'stopped@example.com', 'trial-mail-old', '127.0.0.1', '2525', 1);

INSERT INTO `g_cfg_mailtemplate` (`TemplateID`, `TemplateName`, `MailTitle`, `bHtml`, `MailBody`) VALUES
  (33300, '节日问候', '{.客户姓名.}，节日快乐', 0, '{.客户网名.}您好：\r\n感谢您一直以来的支持，{.客户城市.}的朋友节日快乐！'),
  (33301, '回购提醒', '您常买的茶叶到新货了', 1, '<p>亲爱的{.客户姓名.}：</p><p>新茶已到，老客户九折。</p>');
