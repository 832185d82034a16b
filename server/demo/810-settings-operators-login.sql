-- Operators and login security (设  置 > 用户管理, 登录安全控制): a salesman, a checker
-- and a blocked operator in two groups of their own (the clerks' password
-- "demo-clerk"); the allowed range 192.168.1.0-192.168.1.255 and a disabled range
-- holding 10.0.0.5; zhangmin allowed from anywhere with an SMS code to one of two
-- phones; a few login and change-log rows. login_EnableIPControl stays 0, so every
-- demo user logs in from anywhere until an administrator switches it on.
--
-- Ids owned here:
--   g_sys_userlist: 38300-38302
--   g_sys_rightgroup: 38300-38301
--   g_login_ip_whitelist: 38300-38301
--   g_login_user_whitelist: 38300
--   g_login_ip_log: 38300-38302
--   g_login_admin_log: 38300
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('login_EnableIPControl', '0', '启用登录IP控制');

INSERT INTO `g_sys_rightgroup` (`GroupID`, `GroupName`) VALUES
  (38300, '销售'),
  (38301, '审单');

INSERT INTO `g_sys_userlist` (`Uid`, `GroupID`, `UserName`, `UserNO`, `PlatformName`, `UserRemark`, `PassWord`, `bBlockUp`, `bSalesman`, `bChecker`, `Phone`, `LoginFailCnt`) VALUES
  (38300, '38300', 'chenxiao', 'YW38300', '陈晓', '业务员 陈晓', 'pbkdf2_sha256$10000$742a39d45122da7c1489479fde013454$8ceed2911ceaa16c62baa33d81d255e55444a93d1117779ef9fe659046c46157', 0, 1, 0, '13900038300', 0),
  (38301, '38301,1', 'zhoujian', 'SD38301', '周检', '审单员 周检', 'pbkdf2_sha256$10000$742a39d45122da7c1489479fde013454$8ceed2911ceaa16c62baa33d81d255e55444a93d1117779ef9fe659046c46157', 0, 0, 1, '', 0),
  (38302, '38300', 'liuting', 'YW38302', '刘婷', '已停用：连续登录失败', 'pbkdf2_sha256$10000$742a39d45122da7c1489479fde013454$8ceed2911ceaa16c62baa33d81d255e55444a93d1117779ef9fe659046c46157', 1, 1, 0, '', 5);

INSERT INTO `g_login_ip_whitelist` (`RecID`, `IpMinValue`, `IpMaxValue`, `bBlockUp`, `CreateTime`) VALUES
  (38300, INET_ATON('192.168.1.0'), INET_ATON('192.168.1.255'), 0, '2026-12-01 09:00:00'),
  (38301, INET_ATON('10.0.0.1'), INET_ATON('10.0.0.9'), 1, '2026-12-01 09:05:00');

INSERT INTO `g_login_user_whitelist` (`UID`, `UserID`, `bSMSAuth`, `PhoneList`, `bBlockUp`, `CreateTime`) VALUES
  (38300, 2, 1, '13800000002,13900000002', 0, '2026-12-01 09:10:00');

INSERT INTO `g_login_ip_log` (`RecID`, `UserID`, `IpValue`, `CreateTime`) VALUES
  (38300, 1, INET_ATON('192.168.1.20'), '2026-12-20 08:30:00'),
  (38301, 2, INET_ATON('10.0.0.5'), '2026-12-20 08:41:00'),
  (38302, 3, INET_ATON('172.16.5.7'), '2026-12-20 09:02:00');

INSERT INTO `g_login_admin_log` (`RecID`, `UserID`, `Type`, `Content`, `CreateTime`) VALUES
  (38300, 1, 0, '添加IP白名单：192.168.1.255-192.168.1.0停用:否', '2026-12-01 09:00:00');
