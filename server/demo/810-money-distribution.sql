-- Distributors: two ranks, distributors 31101 (two shops, two login users, one receipt
-- account, Balance 5000 / ValidBalance 4200), 31102, the blocked 31103 and 31104 whose
-- name holds "%_"; their shops (31104 blocked), login users (fenxiao_a / demo-distri,
-- 31104 marked for distribution but of no distributor), receipt accounts, the income
-- item 分销商充值, two orders of 31101 and two months of ledger rows (recharges, one by
-- a deleted user, and order rows).
--
-- Ids owned here:
--   g_cfg_distri_ranklist: 31101-31102
--   g_cfg_distributorlist: 31101-31104
--   g_cfg_shoplist: 31101-31104
--   g_sys_userlist: 31101-31104
--   g_cfg_inoutaccountlist: 31101-31102
--   g_cfg_inoutitemlist: 31101
--   g_trade_tradelist: 31101-31102
--   g_distri_validbalance_chglog: 31101-31106
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_distri_ranklist` (`RankID`, `RankName`) VALUES
  (31101, '金牌分销'),
  (31102, '银牌分销');

INSERT INTO `g_cfg_distributorlist` (`DistributorID`, `DistributorName`, `DistributorNO`, `RankID`, `LinkMan`, `Tel`, `Zip`, `Province`, `City`, `Town`, `Adr`, `Fax`, `QQ`, `Email`, `Remark`, `Balance`, `ValidBalance`, `bBlockUp`, `ShopIDList`, `bDisablelackfee`, `UIDList`, `AccountIDList`) VALUES
  (31101, '杭州星河分销', 'FX-31101', 31101, '王磊', '13900031101', '310000', '浙江省', '杭州市', '西湖区', '文三路101号', '', '31101001', 'fx31101@example.com', '演示分销商', 5000.00, 4200.00, 0, '31101,31102', 1, '31101,31102', '31101'),
  (31102, '宁波海港分销', 'FX-31102', 31102, '李娜', '13900031102', '315000', '浙江省', '宁波市', '鄞州区', '中山路102号', '', '', '', '', 800.00, 800.00, 0, '31103', 0, '31103', '31102'),
  (31103, '停用的分销商', 'FX-31103', 31102, '', '', '', '', '', '', '', '', '', '', '已停用', 0.00, 0.00, 1, '', 1, '', ''),
  (31104, '百分之百%_分销', 'FX_31104', 31102, '', '', '', '', '', '', '', '', '', '', '名称含通配符', 0.00, 0.00, 0, '', 1, '', '');

INSERT INTO `g_cfg_shoplist` (`ShopID`, `ShopName`, `ShopType`, `OrderPos`, `bBlockUp`, `PlatformAccount`, `bDistribute`, `DistributorID`) VALUES
  (31101, '星河分销淘宝店', 1, 31101, 0, 'fx_xinghe_tb', 1, 31101),
  (31102, '星河分销京东店', 3, 31102, 0, 'fx_xinghe_jd', 1, 31101),
  (31103, '海港分销拼多多店', 4, 31103, 0, 'fx_haigang_pdd', 1, 31102),
  (31104, '停用的分销店铺', 1, 31104, 1, 'fx_closed', 0, 0);

INSERT INTO `g_sys_userlist` (`Uid`, `GroupID`, `UserName`, `UserNO`, `UserRemark`, `PassWord`, `bBlockUp`, `bDispayTel`, `Phone`, `bDistribute`, `DistributorID`) VALUES
  (31101, 1, 'fenxiao_a', '31101', '星河分销 登录', 'pbkdf2_sha256$10000$3a1f5c7e9b2d4f6a8c0e1b3d5f7a9c2e$b4037868cea95b928f61f6e3f7db05ff1af2e1db9e2cfa912b9467eddf5cf765', 0, 0, '', 1, 31101),
  (31102, 1, 'fenxiao_b', '31102', '星河分销 财务', 'pbkdf2_sha256$10000$3a1f5c7e9b2d4f6a8c0e1b3d5f7a9c2e$b4037868cea95b928f61f6e3f7db05ff1af2e1db9e2cfa912b9467eddf5cf765', 0, 0, '', 1, 31101),
  (31103, 1, 'fenxiao_c', '31103', '海港分销 登录', 'pbkdf2_sha256$10000$3a1f5c7e9b2d4f6a8c0e1b3d5f7a9c2e$b4037868cea95b928f61f6e3f7db05ff1af2e1db9e2cfa912b9467eddf5cf765', 0, 0, '', 1, 31102),
  (31104, 1, 'fenxiao_free', '31104', '标为分销但无分销商', 'pbkdf2_sha256$10000$3a1f5c7e9b2d4f6a8c0e1b3d5f7a9c2e$b4037868cea95b928f61f6e3f7db05ff1af2e1db9e2cfa912b9467eddf5cf765', 0, 0, '', 1, 0);

INSERT INTO `g_cfg_inoutaccountlist` (`AccountID`, `AccountName`, `AccountType`, `Balance`, `bBlockUp`, `bCHK`, `OrderPos`, `bDistribute`, `DistributorID`) VALUES
  (31101, '星河分销收款账户', 2, 0, 0, 0, 0, 1, 31101),
  (31102, '海港分销收款账户', 2, 0, 0, 0, 0, 1, 31102);

INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (31101, '分销商充值', 0, 0, 0, 1);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`, `SndTo`, `TradeStatus`, `GoodsTotal`, `RcvTotal`, `TradeTime`) VALUES
  (31101, 'QVT2026FX31101', 31101, 1, 1, 1, '分销买家甲', 5, 500, 500, DATE_SUB(NOW(), INTERVAL 20 DAY)),
  (31102, 'QVT2026FX31102', 31102, 1, 1, 1, '分销买家乙', 5, 300, 300, DATE_SUB(NOW(), INTERVAL 5 DAY));

-- Uid 31199 was deleted after booking 31102: its operator shows empty.
INSERT INTO `g_distri_validbalance_chglog` (`RecID`, `DistributorID`, `OperatorID`, `TargetID`, `Balance`, `ValidBalance`, `UnPayTradeFee`, `Eachfee`, `IOType`, `OperationType`, `Remark`, `CreateTime`) VALUES
  (31101, 31101, 1, 0, 3000.00, 3000.00, 0.00, 3000.00, 1, 1, '充值', DATE_SUB(NOW(), INTERVAL 55 DAY)),
  (31102, 31101, 31199, 0, 4000.00, 4000.00, 0.00, 1000.00, 1, 1, '充值', DATE_SUB(NOW(), INTERVAL 40 DAY)),
  (31103, 31101, 1, 31101, 4000.00, 3500.00, 500.00, 500.00, 0, 3, '订单占用', DATE_SUB(NOW(), INTERVAL 20 DAY)),
  (31104, 31101, 1, 0, 5000.00, 4500.00, 500.00, 1000.00, 1, 1, '充值', DATE_SUB(NOW(), INTERVAL 10 DAY)),
  (31105, 31101, 1, 31102, 5000.00, 4200.00, 800.00, 300.00, 0, 3, '订单占用', DATE_SUB(NOW(), INTERVAL 5 DAY)),
  (31106, 31102, 2, 0, 800.00, 800.00, 0.00, 800.00, 1, 1, '充值', DATE_SUB(NOW(), INTERVAL 30 DAY));
