-- Mail accounts (38801 in use, 38802 disabled; test passwords only, never real ones),
-- mail templates (plain, HTML with the three customer macros, one whose body is NULL),
-- money accounts of the four types, income and expense items, and the named
-- user-defined slots of customers (101-103) and call records (401-405) with their
-- option values.
--
-- Ids owned here:
--   g_cfg_mailaccount: 38801-38802
--   g_cfg_mailtemplate: 38801-38803
--   g_cfg_inoutaccountlist: 38801-38804
--   g_cfg_inoutitemlist: 38801-38804
--   g_cfg_user_defined_field: 101-103, 401-405
--   g_cfg_udf_option_value: 38801-38814
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_mailaccount` (`AccountID`, `AccountName`, `LoginName`, `LoginPwd`, `Smtp`, `SmtpPort`, `bBlockUp`) VALUES
  (38801, '雀洛小店客服', 'service@example.com', 'demo-mail-pw', 'smtp.example.com', '587', 0),
  (38802, '旧客服邮箱', 'old-service@example.com', 'demo-mail-old', 'smtp.example.com', '25', 1);

INSERT INTO `g_cfg_mailtemplate` (`TemplateID`, `TemplateName`, `MailTitle`, `bHtml`, `MailBody`) VALUES
  (38801, '发货通知', '您的订单已发货', 0, '您好，您在本店购买的宝贝已经发出，请注意查收。'),
  (38802, '会员关怀', '{.客户姓名.}，感谢您的支持', 1,
   '<p>亲爱的{.客户姓名.}（{.客户网名.}）：</p><p>{.客户城市.}的天气转凉，本店为您准备了换季优惠。</p>'),
  (38803, '空白模板', '', 0, NULL);

INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`) VALUES
  (38801, '演示-无类别账户', 0, 0, 0, 0, 0),
  (38802, '演示-担保交易账户', 1, 200.00, 0, 1, 5),
  (38803, '演示-现金账户', 2, 300.00, 0, 0, 10),
  (38804, '演示-银行账户', 3, 5000.00, 1, 1, 1);

INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (38801, '演示-返利收入', 0, 0, 0, 1),
  (38802, '演示-房租', 1, 0, 1, 0),
  (38803, '演示-水电费', 1, 0, 1, 0),
  (38804, '演示-旧项目', 1, 1, 0, 0);

INSERT INTO `g_cfg_user_defined_field` (`UdfID`, `UdfName`, `UdfClass`, `bUsed`) VALUES
  (101, '客户来源', 1, 1),
  (102, '职业', 1, 1),
  (103, '生日月份', 1, 0),
  (401, '来电渠道', 4, 1),
  (402, '问题级别', 4, 1),
  (403, '回访结果', 4, 1),
  (404, '满意度', 4, 0),
  (405, '购买意向', 4, 1);

INSERT INTO `g_cfg_udf_option_value` (`OptionValueID`, `UdfID`, `OptionValue`) VALUES
  (38801, 101, '朋友介绍'),
  (38802, 101, '搜索引擎'),
  (38803, 101, '老客户'),
  (38804, 102, '学生'),
  (38805, 102, '上班族'),
  (38806, 401, '电话'),
  (38807, 401, '旺旺'),
  (38808, 402, '一般'),
  (38809, 402, '紧急'),
  (38810, 403, '已解决'),
  (38811, 403, '未解决'),
  (38812, 404, '满意'),
  (38813, 405, '想买'),
  (38814, 405, '观望');
