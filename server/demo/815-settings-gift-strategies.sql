-- Gift strategies for 设  置 > 策略设置 > 赠品策略: every condition family and count type,
-- amounts by class and brand, gifts kept compact (slots 1 and 3 stored as two items), a
-- count list with a negative item, a shop list naming the deleted shop 38499, the group
-- 节日 of three strategies, blocked ones, 45 that ended more than seven days ago (the
-- suggestions to block), one of those by registration time and one that ended three days
-- ago (neither is suggested).
--
-- Ids owned here:
--   g_cfg_giftsetting: 38400-38499
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_giftsetting` (`RecID`, `SettingName`, `ShopIDList`, `TimeClass`, `StartTime`, `EndTime`,
  `Priority`, `GroupName`, `bBlockup`, `bGiftDouble`, `GiftRound`, `AddGiftCount`, `MaxGiftCount`, `NowGiftCount`,
  `MoneyType`, `MoneyTypeCB`, `bAmount`, `MinAmount`, `MaxAmount`, `CountType`, `CountTypeID`, `CountGoodsType`,
  `TradeGoodsNO2`, `bCount`, `TotalCount`, `CountMax`, `GiftSpecID`, `GiftGoodsCount`) VALUES
  (38400, '满100送袜子', '1,2', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 1, '', 0, 0, 0, 0, 100, 3,
   1, 0, 1, 100, 200, 1, 0, 0, '', 0, 0, 0, '12,34', '2,1'),
  (38401, '家居分类满50', '1', 1, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 2, '', 0, 0, 0, 0, 0, 0,
   4, 2, 1, 50, 0, 1, 0, 0, '', 0, 0, 0, '9', '1'),
  (38402, '雀洛品牌满300', '1,2,3', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   5, 1, 1, 300, 1000, 1, 0, 0, '', 0, 0, 0, '10', '1'),
  (38403, '实收含邮费满99', '2', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 3, '', 0, 0, 0, 0, 0, 0,
   2, 0, 1, 99, 0, 1, 0, 0, '', 0, 0, 0, '11', '1'),
  (38404, '拆分前分类满80', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   6, 1, 1, 80, 0, 1, 0, 0, '', 0, 0, 0, '13', '1'),
  (38405, '拆分前品牌满80', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   7, 2, 1, 80, 0, 1, 0, 0, '', 0, 0, 0, '14', '1'),
  (38406, '实收去邮费满59', '3', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   3, 0, 1, 59, 0, 1, 0, 0, '', 0, 0, 0, '15', '1'),
  (38407, '满3件送', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 1, 0, 0, '', 1, 3, 10, '16', '1'),
  (38408, '指定单品2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 2, 4, 0, '', 1, 2, 0, '17', '1'),
  (38409, '指定货品2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 2, 3, 1, '', 1, 2, 0, '18', '1'),
  (38410, '家居分类3件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 3, 2, 0, '', 1, 3, 0, '19', '1'),
  (38411, '山禾品牌2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 4, 2, 0, '', 1, 2, 0, '20', '1'),
  (38412, '拆分前分类2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 5, 1, 0, '', 1, 2, 0, '21', '1'),
  (38413, '拆分前品牌2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 6, 1, 0, '', 1, 2, 0, '22', '1'),
  (38414, '平台编号2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 7, 0, 0, 'TB-2002', 1, 2, 0, '23', '1'),
  (38415, '平台ID2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 8, 0, 0, '6234567', 1, 2, 0, '24', '1'),
  (38416, '三件赠品', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 1, 0, 0, '', 1, 1, 0, '7,8,9', '1,-1,2'),
  (38417, '含已删店铺', '1,38499,3', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 1, 10, 0, 1, 0, 0, '', 0, 0, 0, '25', '1'),
  (38418, '节日满减一', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '节日', 0, 0, 0, 0, 0, 0,
   1, 0, 1, 10, 0, 1, 0, 0, '', 0, 0, 0, '26', '1'),
  (38419, '节日满减二', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '节日', 0, 0, 0, 0, 0, 0,
   1, 0, 1, 20, 0, 1, 0, 0, '', 0, 0, 0, '26', '1'),
  (38420, '节日满减三', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '节日', 0, 0, 0, 0, 0, 0,
   1, 0, 1, 30, 0, 1, 0, 0, '', 0, 0, 0, '26', '1'),
  (38421, '已停用满额', '1', 0, NOW() - INTERVAL 90 DAY, NOW() - INTERVAL 60 DAY, 0, '', 1, 0, 0, 0, 0, 0,
   1, 0, 1, 10, 0, 1, 0, 0, '', 0, 0, 0, '27', '1'),
  (38422, '已停用满件', '2', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 1, 0, 0, 0, 0, 0,
   1, 0, 0, 0, 0, 1, 0, 0, '', 1, 2, 0, '28', '1'),
  (38475, '登记时间已过期', '1', 2, NOW() - INTERVAL 90 DAY, NOW() - INTERVAL 60 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 1, 10, 0, 1, 0, 0, '', 0, 0, 0, '29', '1'),
  (38476, '三天前结束', '1', 0, NOW() - INTERVAL 30 DAY, CURRENT_DATE() - INTERVAL 3 DAY, 0, '', 0, 0, 0, 0, 0, 0,
   1, 0, 1, 10, 0, 1, 0, 0, '', 0, 0, 0, '30', '1');

-- The bought-goods, brand, class, platform-goods and keyword families, and the buyer's
-- history, on the rows above that only hold their gifts so far.
UPDATE `g_cfg_giftsetting` SET `SettingName`='买T恤和牛仔裤', `CountType`=1, `bGoods`=1, `bGiftDouble`=1, `GiftRound`=2,
  `AddGiftCount`=1, `SpecID`=1, `bGoodsType`=0, `GoodsCount`=2, `SpecID2`=3, `bGoodsType2`=1, `GoodsCount2`=1,
  `bCount`=0, `TotalCount`=0 WHERE `RecID`=38407;
INSERT INTO `g_cfg_giftsetting` (`RecID`, `SettingName`, `ShopIDList`, `TimeClass`, `StartTime`, `EndTime`,
  `Priority`, `GroupName`, `bBlockup`, `MoneyType`, `CountType`, `bBrand`, `BrandID`, `BrandGoodsCount`, `bClass`,
  `ClassID`, `ClassGoodsCount`, `bTradeGoodsNO`, `TradeGoodsType`, `TradeGoodsNO`, `TradeGoodsCount`, `bPayTime`,
  `PayStartTime`, `PayEndTime`, `bCusBuyCount`, `CusBuyCountMin`, `CusBuyCountMax`, `bCusBuyMoney`, `CusBuyMoneyMin`,
  `CusBuyMoneyMax`, `bMemberPoint`, `MemberPointMin`, `MemberPointMax`, `bNoRemark`, `bNoCustomerRemark`, `bExtract`,
  `ExtractUnit`, `Keyword`, `bGoodsNameExtract`, `GoodsKeyword`, `GoodsExceptword`, `bSpecNameExtract`, `SpecKeyword`,
  `SpecExceptword`, `GiftSpecID`, `GiftGoodsCount`) VALUES
  (38423, '雀洛品牌2件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 1, 1, 1, 1, 2, 0, 0, 0,
   0, 0, '', 0, 0, '00:00:00', '00:00:00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, '', '', 0, '', '', '31', '1'),
  (38424, '服装分类1件', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 1, 1, 0, 0, 0, 1, 1, 1,
   0, 0, '', 0, 0, '00:00:00', '00:00:00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, '', '', 0, '', '', '32', '1'),
  (38425, '平台货品TB-1001', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 1, 1, 0, 0, 0, 0, 0, 0,
   1, 0, 'TB-1001', 1, 0, '00:00:00', '00:00:00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 0, '', '', 0, '', '', '33', '1'),
  (38426, '上午付款老客户', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 1, 1, 0, 0, 0, 0, 0, 0,
   0, 0, '', 0, 1, '09:00:00', '12:00:00', 1, 2, 10, 1, 100, 500, 1, 100, 1000, 1, 1, 0, '', '', 0, '', '', 0, '', '', '35', '1'),
  (38427, '备注提取灯', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 1, 1, 0, 0, 0, 0, 0, 0,
   0, 0, '', 0, 0, '00:00:00', '00:00:00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, '个', '灯', 0, '', '', 0, '', '', '36', '1'),
  (38428, '宝贝名称卫衣', '1', 0, NOW() - INTERVAL 10 DAY, NOW() + INTERVAL 60 DAY, 0, '', 0, 1, 1, 0, 0, 0, 0, 0, 0,
   0, 0, '', 0, 0, '00:00:00', '00:00:00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', 1, '卫衣', '儿童', 1, '大码', '加绒', '37', '1');

-- 45 strategies whose period ended more than seven days ago, by payment or order time.
INSERT INTO `g_cfg_giftsetting` (`RecID`, `SettingName`, `ShopIDList`, `TimeClass`, `StartTime`, `EndTime`,
  `Priority`, `GroupName`, `bBlockup`, `MoneyType`, `CountType`, `bAmount`, `MinAmount`, `GiftSpecID`, `GiftGoodsCount`)
SELECT 38430 + n, CONCAT('过期活动', LPAD(n + 1, 2, '0')), '1', n MOD 2, NOW() - INTERVAL (60 + n) DAY,
  NOW() - INTERVAL (8 + n) DAY, 0, '', 0, 1, 1, 1, 10 + n, '38', '1'
FROM (SELECT a.d * 10 + b.d AS n FROM
  (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) a,
  (SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5
   UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) b) nums
WHERE n < 45;
