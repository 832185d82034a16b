-- Shop authorisation: active shops of several platforms (淘宝 71001 with its own
-- application keys, 京东 71002, 拍拍 71003, 亚马逊 71004, 1号店 71005, 微盟 71006 of the
-- first application, 拼多多 71007, 贝壳优品 71008), the already authorised 淘宝 shop 71009
-- and the blocked 71010 (never listed). Dictionary rows: 28 with an authorisation
-- address, 5 with only a shop address, 71 with its own manual-entry hints. The platform
-- and relay hosts point at loopback port 18119, where a local test peer may answer.
-- Ids owned here:
--   g_cfg_shoplist: 71001-71010
--   g_cfg_sys: 71001-71015
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `SubType`, `bBlockUp`, `bAuthorize`, `SessionKey`,
  `SessionDate`, `Province`, `City`, `AppKey`, `AppSecret`, `OrderPos`) VALUES
  (71001, '雀洛淘宝旗舰店', 1, 0, 0, 0, '', NULL, '浙江省', '杭州市', 'demo-tb-appkey', 'demo&tb=secret', 71001),
  (71002, '雀洛京东专营店', 3, 0, 0, 0, '', NULL, '北京', '北京市', 'demo-jd-appkey', 'demo-jd-secret', 71002),
  (71003, '雀洛拍拍小店', 4, 0, 0, 0, '', NULL, '广东省', '深圳市', '', '', 71003),
  (71004, '雀洛亚马逊店', 5, 0, 0, 0, '', NULL, '上海', '上海市', '', '', 71004),
  (71005, '雀洛1号店', 6, 0, 0, 0, '', NULL, '上海', '上海市', '', '', 71005),
  (71006, '雀洛微盟商城', 28, 1, 0, 0, '', NULL, '上海', '上海市', '', '', 71006),
  (71007, '雀洛拼多多店', 39, 0, 0, 0, '', NULL, '上海', '上海市', '', '', 71007),
  (71008, '雀洛贝壳优品', 71, 0, 0, 0, '', NULL, '北京', '北京市', '', '', 71008),
  (71009, '雀洛淘宝二店', 1, 0, 0, 1, 'demo-session-key', '2026-12-01 09:30:00', '浙江省', '宁波市',
   'demo-tb-appkey2', 'demo-tb-secret2', 71009),
  (71010, '雀洛停用店铺', 1, 0, 1, 0, '', NULL, '浙江省', '温州市', '', '', 71010);

INSERT INTO `quorv_dict`.`g_cfg_shopauthorize` (`ShopType`, `MasterAuthURL`, `ShopURL`, `ManualInfo`) VALUES
  (28, 'https://127.0.0.1:18119/weimob/authorize?state=', '', ''),
  (5, '', 'https://127.0.0.1:18119/amazon/shop', ''),
  (71, '', '', '{"sessionkey":"贝壳优品 access_token","accountreadonly":"1","appkeyreadonly":"1","appsecretreadonly":"1"}');

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (71001, 'shop_auth_relay_url', 'https://127.0.0.1:18119', '授权中转页地址'),
  (71002, 'shop_auth_host_1', 'https://127.0.0.1:18119', '淘宝授权地址'),
  (71003, 'shop_auth_appid_1', 'demo-tb-client', '淘宝应用ID'),
  (71004, 'shop_auth_plugin_appkey', 'demo-tb-plugin', '旺旺插件应用Key'),
  (71005, 'shop_auth_host_3', 'https://127.0.0.1:18119', '京东授权地址'),
  (71006, 'shop_auth_appid_3', 'demo-jd-client', '京东应用ID'),
  (71007, 'shop_auth_host_4', 'https://127.0.0.1:18119', '拍拍授权地址'),
  (71008, 'shop_auth_appid_4', 'demo-pp-app', '拍拍应用ID'),
  (71009, 'shop_auth_host_5', 'https://127.0.0.1:18119', '亚马逊卖家注册地址'),
  (71010, 'shop_auth_host_6', 'https://127.0.0.1:18119', '1号店授权地址'),
  (71011, 'shop_auth_appid_6', 'demo-yhd-client', '1号店应用ID'),
  (71012, 'shop_auth_alipay_host', 'https://127.0.0.1:18119', '支付宝服务订购地址'),
  (71013, 'shop_auth_pdd_accounts', 'demo', '拼多多切换提示的帐号'),
  (71014, 'shop_auth_pdd_guide_url', 'https://127.0.0.1:18119/download', '拼多多切换说明下载地址'),
  (71015, 'shop_auth_b_pdd_handled', '1', '拼多多切换已处理');
