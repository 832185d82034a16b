-- SMS templates, sending rules and the SMS windows: a plain, an after-sales, a grouped
-- (by TradeNO2) template, one with order macros and one with customer macros; rules
-- for events 3, 11 and 12; shipped orders with phones (three of one number, one
-- without); eleven customers with a repeated and an invalid number; a marketing task
-- of 230 members (200 distinct valid numbers, 20 repeats, 9 invalid, 1 deleted
-- customer). The task's customers sit below the archive's demo customers: the archive
-- lists the highest ids first, 30 to a page.
--
-- Ids owned here:
--   g_sms_template: 34100-34104
--   g_sms_rule: 34100-34102
--   g_trade_tradelist: 34100-34103
--   g_customer_customerlist: 3410-3639, 34100-34110
--   g_customer_marketing: 34100
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_sms_template` (`TemplateID`, `TemplateName`, `Msg`, `bGroupByTradeNO2`, `bAfterSales`) VALUES
  (34100, '新品通知', '新品上市，全场八折，回T退订【雀洛】', 0, 0),
  (34101, '保修单审核通知', '您的保修单{.售后单号.}已审核，退订回T【雀洛】', 0, 1),
  (34102, '合并发货通知', '您的订单已发货:{.货运方式.}{.物流单号.}，回T退订【雀洛】', 1, 0),
  (34103, '发货通知', '{.客户姓名.}您好，订单{.原始单号.}已由{.货运方式.}发出，单号{.物流单号.}，回T退订【雀洛】', 0, 0),
  (34104, '会员问候', '{.客户网名.}您好，感谢您一直以来的支持，回T退订【雀洛】', 0, 0);

INSERT INTO `g_sms_rule` (`RuleID`, `ShopID`, `ActiveStep`, `SndDelay`, `MinSndDelay`, `MaxSndDelay`, `TemplateID`, `bBlockUp`) VALUES
  (34100, 1, 3, 10, 30, 2880, 34103, 0),
  (34101, 1, 11, 10, 30, 2880, 34100, 0),
  (34102, 2, 12, 10, 30, 2880, 34101, 1);

-- Three shipped orders of one buyer's number and one without a number.
INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `CustomerID`, `ShopID`, `TradeStatus`, `TradeTime`, `SndTime`, `SndTo`, `Tel`, `City`, `Adr`, `PostID`, `GoodsTypeCount`, `SellSkuCount`, `alltotal`) VALUES
  (34100, 'DXS34100', 'TB34100001', 34100, 1, 11, '2026-12-20 10:00:00', '2026-12-21 10:00:00', '周杰', '13934100000', '杭州市', '文一路1号', 'SF3410000', 1, 1, 59.90),
  (34101, 'DXS34101', 'TB34100002', 34100, 1, 11, '2026-12-20 11:00:00', '2026-12-21 11:00:00', '周杰', '13934100000', '杭州市', '文一路1号', 'YT3410001', 1, 1, 29.90),
  (34102, 'DXS34102', 'TB34100003', 34100, 1, 11, '2026-12-20 12:00:00', '2026-12-21 12:00:00', '周杰', '13934100000', '杭州市', '文一路1号', 'ZT3410002', 1, 1, 19.90),
  (34103, 'DXS34103', 'TB34100004', 34101, 1, 11, '2026-12-20 13:00:00', '2026-12-21 13:00:00', '吴芳', '0571-3410', '杭州市', '文一路2号', 'SF3410003', 1, 1, 9.90);

-- Eleven customers for the bulk window: 34100 and 34105 share a number, 34103 has a
-- landline only, 34104 no phone.
INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `RegTime`) VALUES
  (34100, '周杰的小店', '周杰', '13934100000', '2026-12-01 09:00:00'),
  (34101, 'wufang_88', '吴芳', '0571-3410 13934100001', '2026-12-01 09:00:00'),
  (34102, '郑爽爱购物', '郑爽', '13934100002', '2026-12-01 09:00:00'),
  (34103, '王老板', '王刚', '0571-88883410', '2026-12-01 09:00:00'),
  (34104, '无电话客户', '冯云', '', '2026-12-01 09:00:00'),
  (34105, '周杰家人', '周梅', '13934100000', '2026-12-01 09:00:00'),
  (34106, 'chen_li', '陈丽', '13934100006', '2026-12-01 09:00:00'),
  (34107, '褚明', '褚明', '13934100007', '2026-12-01 09:00:00'),
  (34108, '卫青', '卫青', '13934100008', '2026-12-01 09:00:00'),
  (34109, '蒋欣', '蒋欣', '13934100009', '2026-12-01 09:00:00'),
  (34110, '沈腾', '沈腾', '13934100010', '2026-12-01 09:00:00');

-- The task's customers 3410-3609 hold numbers 13934110000-13934110199; 3610-3629
-- repeat the first 20; 3630-3638 hold no mobile number; 3639 is deleted below (a member
-- whose customer is gone).
INSERT INTO `g_customer_customerlist` (`CustomerID`, `NickName`, `CustomerName`, `Tel`, `RegTime`)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 229)
  SELECT 3410 + i, CONCAT('sms_member_', 3410 + i), CONCAT('营销客户', i),
    CASE WHEN i < 200 THEN CONCAT('139341', LPAD(10000 + i, 5, '0'))
         WHEN i < 220 THEN CONCAT('139341', LPAD(10000 + i - 200, 5, '0'))
         ELSE CONCAT('0571-34', i) END,
    '2026-12-01 09:00:00'
  FROM n;
INSERT INTO `g_customer_marketing` (`MarketingID`, `CreateTime`, `CurStatus`, `DeadLine`, `MarketingName`, `Summary`) VALUES
  (34100, '2026-12-15 09:00:00', 0, '2027-01-15', '元旦短信营销', '230位客户的元旦问候');
INSERT INTO `g_customer_marketingdetail` (`MarketingID`, `CustomerID`)
  SELECT 34100, `CustomerID` FROM `g_customer_customerlist` WHERE `CustomerID` BETWEEN 3410 AND 3639;
DELETE FROM `g_customer_customerlist` WHERE `CustomerID` = 3639;
