-- Waybill-number pool: three companies of their own, a platform (TOP) one, a JD one and
-- an offline thermal-paper one (EMS-RM); each holds a number in every use status 0-8
-- (TOPPOOL16601-16609, JDPOOL16610-16618, EMSPOOL16619-16627), and 16628 is a number that
-- ends in "%" (EMSPOOL166%) for the search. Tracking records: the TOP 已使用 number
-- 16602 in transit with two lines, the JD 已使用 number 16611 a problem parcel (问题件)
-- with one line (tracking records of OrderID 16601-16602); one log line on the EMS 待回收
-- number 16624.
--
-- Ids owned here:
--   g_cfg_logisticlist: 16601-16603
--   g_logistic_postlist: 16601-16628
--   g_api_logisticdetail: 16601-16603
--   g_note_list: 16601
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (16601, '单号池淘宝面单', 'TOP', 'TOP', 0, 16601, 0, ''),
  (16602, '单号池京东面单', 'JD', 'JD', 0, 16602, 0, ''),
  (16603, '单号池EMS热敏', 'EMS-RM', 'EMS-RM', 0, 16603, 0, '');

INSERT INTO `g_logistic_postlist` (`RecID`, `LogisticID`, `PostID`, `Status`, `CreateTime`, `ModifiedTime`) VALUES
  (16601, 16601, 'TOPPOOL16601', 0, NOW() - INTERVAL 30 DAY, NOW() - INTERVAL 10 DAY),
  (16602, 16601, 'TOPPOOL16602', 1, NOW() - INTERVAL 29 DAY, NOW() - INTERVAL 9 DAY),
  (16603, 16601, 'TOPPOOL16603', 2, NOW() - INTERVAL 28 DAY, NOW() - INTERVAL 8 DAY),
  (16604, 16601, 'TOPPOOL16604', 3, NOW() - INTERVAL 27 DAY, NOW() - INTERVAL 7 DAY),
  (16605, 16601, 'TOPPOOL16605', 4, NOW() - INTERVAL 26 DAY, NOW() - INTERVAL 6 DAY),
  (16606, 16601, 'TOPPOOL16606', 5, NOW() - INTERVAL 25 DAY, NOW() - INTERVAL 5 DAY),
  (16607, 16601, 'TOPPOOL16607', 6, NOW() - INTERVAL 24 DAY, NOW() - INTERVAL 4 DAY),
  (16608, 16601, 'TOPPOOL16608', 7, NOW() - INTERVAL 23 DAY, NOW() - INTERVAL 3 DAY),
  (16609, 16601, 'TOPPOOL16609', 8, NOW() - INTERVAL 22 DAY, NOW() - INTERVAL 2 DAY),
  (16610, 16602, 'JDPOOL16610', 0, NOW() - INTERVAL 30 DAY, NOW() - INTERVAL 10 DAY),
  (16611, 16602, 'JDPOOL16611', 1, NOW() - INTERVAL 29 DAY, NOW() - INTERVAL 9 DAY),
  (16612, 16602, 'JDPOOL16612', 2, NOW() - INTERVAL 28 DAY, NOW() - INTERVAL 8 DAY),
  (16613, 16602, 'JDPOOL16613', 3, NOW() - INTERVAL 27 DAY, NOW() - INTERVAL 7 DAY),
  (16614, 16602, 'JDPOOL16614', 4, NOW() - INTERVAL 26 DAY, NOW() - INTERVAL 6 DAY),
  (16615, 16602, 'JDPOOL16615', 5, NOW() - INTERVAL 25 DAY, NOW() - INTERVAL 5 DAY),
  (16616, 16602, 'JDPOOL16616', 6, NOW() - INTERVAL 24 DAY, NOW() - INTERVAL 4 DAY),
  (16617, 16602, 'JDPOOL16617', 7, NOW() - INTERVAL 23 DAY, NOW() - INTERVAL 3 DAY),
  (16618, 16602, 'JDPOOL16618', 8, NOW() - INTERVAL 22 DAY, NOW() - INTERVAL 2 DAY),
  (16619, 16603, 'EMSPOOL16619', 0, NOW() - INTERVAL 30 DAY, NOW() - INTERVAL 10 DAY),
  (16620, 16603, 'EMSPOOL16620', 1, NOW() - INTERVAL 29 DAY, NOW() - INTERVAL 9 DAY),
  (16621, 16603, 'EMSPOOL16621', 2, NOW() - INTERVAL 28 DAY, NOW() - INTERVAL 8 DAY),
  (16622, 16603, 'EMSPOOL16622', 3, NOW() - INTERVAL 27 DAY, NOW() - INTERVAL 7 DAY),
  (16623, 16603, 'EMSPOOL16623', 4, NOW() - INTERVAL 26 DAY, NOW() - INTERVAL 6 DAY),
  (16624, 16603, 'EMSPOOL16624', 5, NOW() - INTERVAL 25 DAY, NOW() - INTERVAL 5 DAY),
  (16625, 16603, 'EMSPOOL16625', 6, NOW() - INTERVAL 24 DAY, NOW() - INTERVAL 4 DAY),
  (16626, 16603, 'EMSPOOL16626', 7, NOW() - INTERVAL 23 DAY, NOW() - INTERVAL 3 DAY),
  (16627, 16603, 'EMSPOOL16627', 8, NOW() - INTERVAL 22 DAY, NOW() - INTERVAL 2 DAY),
  (16628, 16603, 'EMSPOOL166%', 0, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 DAY);

INSERT INTO `g_api_logisticlist` (`LogisticID`, `OrderID`, `PostID`, `LastDetailTime`, `PostStatus`) VALUES
  (16601, 16601, 'TOPPOOL16602', NOW() - INTERVAL 1 DAY, 2),
  (16602, 16602, 'JDPOOL16611', NOW() - INTERVAL 1 DAY, 4);

INSERT INTO `g_api_logisticdetail` (`RecID`, `OrderID`, `AcceptStation`, `AcceptTime`) VALUES
  (16601, 16601, '快件已揽收', NOW() - INTERVAL 2 DAY),
  (16602, 16601, '快件已到达杭州转运中心', NOW() - INTERVAL 1 DAY),
  (16603, 16602, '收件人地址不详，快件滞留', NOW() - INTERVAL 1 DAY);

INSERT INTO `g_note_list` (`RecID`, `NoteID`, `NoteType`, `TargetID`, `RegOperator`, `NoteInfo`, `CreateTime`) VALUES
  (16601, 16601, 11, 16624, '1', '单号待回收', NOW() - INTERVAL 1 DAY);
