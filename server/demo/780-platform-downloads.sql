-- Platform downloads (订  单 > 订单抓取, 平台货品管理's download bar and its result): the
-- authorised 淘宝 shop 73001 with 10 downloaded platform items, the authorised 淘宝分销
-- shop 73002 (no nickname downloads) and the blocked, authorised 73003 (never listed).
-- Items of 73001: 73001-73002 failed; 73003 (three SKUs), 73004 and 73010 matched;
-- 73005-73006 partly matched; 73007 (no SKUs), 73008 (two SKUs) and 73009 (no merchant
-- code: the import refuses it) not matched.
-- Ids owned here:
--   g_cfg_shoplist: 73001-73003
--   g_api_goodsspec: 73001-73011
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `SubType`, `bBlockUp`, `bAuthorize`, `SessionKey`,
  `SessionDate`, `Province`, `City`, `OrderPos`) VALUES
  (73001, '雀洛下载演示店', 1, 0, 0, 1, 'demo-download-session', '2026-12-01 09:30:00', '浙江省', '杭州市', 73001),
  (73002, '雀洛分销演示店', 2, 0, 0, 1, 'demo-distri-session', '2026-12-01 09:30:00', '浙江省', '杭州市', 73002),
  (73003, '雀洛停用下载店', 1, 0, 1, 1, 'demo-blocked-session', '2026-12-01 09:30:00', '浙江省', '温州市', 73003);

INSERT INTO `g_api_goodslist` (`NumIID`, `ShopID`, `OuterID`, `Title`, `Price`, `bSku`, `Num`, `PicUrl`,
  `DownloadStatus`, `MatchStatus`, `MatchMsg`) VALUES
  ('73001', 73001, 'DL73001', '下载失败的羊毛围巾', 99, 0, 5, 'https://img.example.com/73001.jpg', 0, 0, '下载超时'),
  ('73002', 73001, 'DL73002', '下载失败的皮手套', 129, 0, 3, 'https://img.example.com/73002.jpg', 0, 0, '下载超时'),
  ('73003', 73001, 'DL73003', '纯棉圆领T恤 三色', 59, 1, 30, 'https://img.example.com/73003.jpg', 1, 2, ''),
  ('73004', 73001, 'DL73004', '不锈钢保温杯', 79, 0, 12, 'https://img.example.com/73004.jpg', 1, 2, ''),
  ('73005', 73001, 'DL73005', '加绒卫衣 两码', 139, 1, 20, 'https://img.example.com/73005.jpg', 1, 1, '规格[XL]未匹配'),
  ('73006', 73001, 'DL73006', '运动袜 两色', 19.9, 1, 100, 'https://img.example.com/73006.jpg', 1, 1, '规格[灰色]未匹配'),
  ('73007', 73001, 'DL73007', '陶瓷马克杯', 39, 0, 8, 'https://img.example.com/73007.jpg', 1, 0, '商家编码无对应货品'),
  ('73008', 73001, 'DL73008', '羽绒背心 两码', 259, 1, 10, 'https://img.example.com/73008.jpg', 1, 0, '商家编码无对应货品'),
  ('73009', 73001, '', '没有商家编码的抱枕', 49, 0, 6, 'https://img.example.com/73009.jpg', 1, 0, '商家编码为空'),
  ('73010', 73001, 'DL73010', '折叠雨伞', 45, 0, 15, 'https://img.example.com/73010.jpg', 1, 2, '');

INSERT INTO `g_api_goodsspec` (`RecID`, `NumIID`, `SkuID`, `ShopID`, `SkuOuterID`, `SkuOuterNO`,
  `SkuPropertiesShortname`, `SkuQuantity`, `SkuPrice`, `MatchStatus`) VALUES
  (73001, '73003', '7300301', 73001, 'DL73003-W', 'W', '白色', 10, 59, 1),
  (73002, '73003', '7300302', 73001, 'DL73003-B', 'B', '黑色', 12, 59, 1),
  (73003, '73003', '7300303', 73001, 'DL73003-G', 'G', '灰色', 8, 62, 1),
  (73004, '73005', '7300501', 73001, 'DL73005-L', 'L', 'L', 11, 139, 1),
  (73005, '73005', '7300502', 73001, 'DL73005-XL', 'XL', 'XL', 9, 149, 0),
  (73006, '73006', '7300601', 73001, 'DL73006-B', 'B', '黑色', 60, 19.9, 1),
  (73007, '73006', '7300602', 73001, 'DL73006-G', 'G', '灰色', 40, 19.9, 0),
  (73008, '73008', '7300801', 73001, 'DL73008-M', 'M', 'M', 6, 259, 0),
  (73009, '73008', '7300802', 73001, 'DL73008-L', 'L', 'L', 4, 269, 0),
  (73010, '73001', '7300101', 73001, 'DL73001-R', 'R', '红色', 5, 99, 0),
  (73011, '73002', '7300201', 73001, '', '', '均码', 3, 129, 0);
