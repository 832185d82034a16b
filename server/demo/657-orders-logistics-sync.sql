-- Waybill-number pool: three companies of their own, a platform (TOP) one, a JD one and
-- an offline thermal-paper one (EMS-RM); each holds a number in every use status 0-8
-- (TOPPOOL16601-16609, JDPOOL16610-16618, EMSPOOL16619-16627), and 16628 is a number that
-- ends in "%" (EMSPOOL166%) for the search. Tracking records: the TOP 已使用 number
-- 16602 in transit with two lines, the JD 已使用 number 16611 a problem parcel (问题件)
-- with one line (tracking records of OrderID 16601-16602); one log line on the EMS 待回收
-- number 16624.
-- Logistics sync (BillID = TradeID 16631-16638, shipped platform orders): 16631 waits
-- (0), 16632-16633 failed (1), 16634 synced (2), 16635 cancelled (3), 16636 (shop 1) and
-- 16637 (shop 2) failed home-installation orders (Summary 1), 16638 failed but not
-- shipped on the platform (CurStatus 3). Providers: shop 1 has 16631 (default) and
-- 16632, shop 2 has 16633 (default); 16634 of shop 1 is no home-installation provider.
-- Logistics push (completed orders 16641-16646): 16641 EMS-RM waiting (0), 16642 YTO-RM
-- failed (1), 16643 EMS-RM pushed (2), 16644 SF waiting (never listed), 16645 YTO-RM
-- failed but cancelled, not completed (never listed), 16646 EMS-RM waiting whose platform order is
-- not yet shipped (CurStatus 3).
--
-- Ids owned here:
--   g_cfg_logisticlist: 16601-16604
--   g_trade_tradelist: 16631-16646
--   g_trade_extend: 16641-16646
--   g_trade_goodslist: 16631-16646
--   g_api_tradegoods: 16631-16633
--   g_api_tradeinstall: 16631-16634
--   g_logistic_postlist: 16601-16628
--   g_api_logisticdetail: 16601-16603
--   g_note_list: 16601
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`) VALUES
  (16601, '单号池淘宝面单', 'TOP', 'TOP', 0, 16601, 0, ''),
  (16602, '单号池京东面单', 'JD', 'JD', 0, 16602, 0, ''),
  (16603, '单号池EMS热敏', 'EMS-RM', 'EMS-RM', 0, 16603, 0, '');

-- Its waybill numbers are "YT" and ten digits.
INSERT INTO `g_cfg_logisticlist` (`LogisticID`, `LogisticName`, `LogisticCode`, `ErpLogisticCode`, `LogisticType`, `OrderPos`, `bBlockUp`, `CustomerID`, `RegMailNO`) VALUES
  (16604, '推送圆通热敏', 'YTO-RM', 'YTO-RM', 0, 16604, 0, '', '^YT[0-9]{10}$');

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

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `TradeNO2`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `Tel`, `Province`, `City`, `Town`, `Adr`, `TradeStatus`, `TradeType`, `GoodsTotal`, `RcvTotal`, `TradeTime`, `PayTime`, `SndTime`, `PostID`, `SellSkuCount`, `GoodsTypeCount`) VALUES
  (16631, 'QVT202616631', 'TB-16631', 1, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 'SF166310001', 1, 1),
  (16632, 'QVT202616632', 'TB-16632', 1, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 2 DAY, 'SF166320001', 1, 1),
  (16633, 'QVT202616633', 'TB-16633', 2, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 3 DAY, 'SF166330001', 1, 1),
  (16634, 'QVT202616634', 'TB-16634', 1, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 4 DAY, 'SF166340001', 1, 1),
  (16635, 'QVT202616635', 'TB-16635', 2, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 5 DAY, 'SF166350001', 1, 1),
  (16636, 'QVT202616636', 'TB-16636', 1, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 6 DAY, 'SF166360001', 1, 1),
  (16637, 'QVT202616637', 'TB-16637', 2, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 7 DAY, NOW() - INTERVAL 7 DAY, NOW() - INTERVAL 7 DAY, 'SF166370001', 1, 1),
  (16638, 'QVT202616638', 'TB-16638', 1, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 8 DAY, 'SF166380001', 1, 1),
  (16641, 'QVT202616641', 'TB-16641', 1, 1, 16603, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 11 DAY, NOW() - INTERVAL 11 DAY, NOW() - INTERVAL 11 DAY, 'RM166410001', 1, 1),
  (16642, 'QVT202616642', 'TB-16642', 2, 1, 16604, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 12 DAY, NOW() - INTERVAL 12 DAY, NOW() - INTERVAL 12 DAY, 'RM166420001', 1, 1),
  (16643, 'QVT202616643', 'TB-16643', 1, 1, 16603, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 13 DAY, NOW() - INTERVAL 13 DAY, NOW() - INTERVAL 13 DAY, 'RM166430001', 1, 1),
  (16644, 'QVT202616644', 'TB-16644', 2, 1, 1, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 14 DAY, NOW() - INTERVAL 14 DAY, NOW() - INTERVAL 14 DAY, 'RM166440001', 1, 1),
  (16645, 'QVT202616645', 'TB-16645', 1, 1, 16604, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 0, 1, 99, 99, NOW() - INTERVAL 15 DAY, NOW() - INTERVAL 15 DAY, NOW() - INTERVAL 15 DAY, 'RM166450001', 1, 1),
  (16646, 'QVT202616646', 'TB-16646', 2, 1, 16603, 1, '李磊', '13810007919', '广东省', '广州市', '天河区', '幸福路1号', 11, 1, 99, 99, NOW() - INTERVAL 16 DAY, NOW() - INTERVAL 16 DAY, NOW() - INTERVAL 16 DAY, 'RM166460001', 1, 1);

INSERT INTO `g_trade_goodslist` (`RecID`, `TradeID`, `GoodsID`, `SpecID`, `TradeGoodsNO`, `TradeGoodsName`, `TradeSpecCode`, `TradeSpecName`, `SellCount`, `SellPrice`, `PlatGoodsName`, `PlatSpecName`) VALUES
  (16631, 16631, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16632, 16632, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16633, 16633, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16634, 16634, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16635, 16635, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16636, 16636, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16637, 16637, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16638, 16638, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16641, 16641, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16642, 16642, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16643, 16643, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16644, 16644, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16645, 16645, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码'),
  (16646, 16646, 1, 1, 'QV0001', '纯棉T恤', 'S', '小码', 1, 99, '平台纯棉T恤', '平台小码');

INSERT INTO `g_api_tradelist` (`BillID`, `ShopID`, `TradeID`, `CurStatus`, `SynStatus`, `SynCause`, `Summary`, `TradeNO`, `NickName`, `TradeTime`, `SndTime`) VALUES
  ('16631', 1, 16631, 5, 0, '', '', 'TB-16631', 'sync_buyer 1', NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 HOUR),
  ('16632', 1, 16632, 5, 1, '物流单号不正确', '', 'TB-16632', 'sync_buyer 2', NOW() - INTERVAL 2 DAY, NOW() - INTERVAL 1 HOUR),
  ('16633', 2, 16633, 5, 1, '平台接口超时', '', 'TB-16633', 'sync_buyer 3', NOW() - INTERVAL 3 DAY, NOW() - INTERVAL 1 HOUR),
  ('16634', 1, 16634, 5, 2, '同步成功', '', 'TB-16634', 'sync_buyer 4', NOW() - INTERVAL 4 DAY, NOW() - INTERVAL 1 HOUR),
  ('16635', 2, 16635, 5, 3, '用户取消同步', '', 'TB-16635', 'sync_buyer 5', NOW() - INTERVAL 5 DAY, NOW() - INTERVAL 1 HOUR),
  ('16636', 1, 16636, 5, 1, '家装订单需选择服务商', '1', 'TB-16636', 'sync_buyer 6', NOW() - INTERVAL 6 DAY, NOW() - INTERVAL 1 HOUR),
  ('16637', 2, 16637, 5, 1, '家装订单需选择服务商', '1', 'TB-16637', 'sync_buyer 7', NOW() - INTERVAL 7 DAY, NOW() - INTERVAL 1 HOUR),
  ('16638', 1, 16638, 3, 1, '', '', 'TB-16638', 'sync_buyer 8', NOW() - INTERVAL 8 DAY, NOW() - INTERVAL 1 HOUR),
  ('16646', 2, 16646, 3, 0, '', '', 'TB-16646', 'sync_buyer 6', NOW() - INTERVAL 16 DAY, NOW() - INTERVAL 1 HOUR);

INSERT INTO `g_api_tradegoods` (`RecID`, `BillID`, `GoodsNO`, `GoodsName`, `SpecName`, `GoodsCount`, `Price`, `DiscountMoney`) VALUES
  (16631, '16632', 'QV0001', '纯棉T恤', '小码', 2, 49.5, 0),
  (16632, '16632', 'QV0002', '连帽卫衣', '中码', 1, 59.9, -5),
  (16633, '16633', 'QV0001', '纯棉T恤', '小码', 1, 99, 0);

INSERT INTO `g_api_tradeinstall` (`RecID`, `ShopID`, `TpType`, `bDefaultUse`, `TpName`) VALUES
  (16631, 1, 1, 1, '雀洛安装服务甲'),
  (16632, 1, 1, 0, '雀洛安装服务乙'),
  (16633, 2, 1, 1, '家居安装中心'),
  (16634, 1, 0, 0, '同城配送');

INSERT INTO `g_trade_extend` (`TradeID`, `LogisticStatus`, `LogisticError`) VALUES
  (16641, 0, ''),
  (16642, 1, '面单号不存在'),
  (16643, 2, ''),
  (16644, 0, ''),
  (16645, 1, '面单号不存在'),
  (16646, NULL, NULL);
