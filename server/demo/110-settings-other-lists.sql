-- Other lists (`g_cfg_otherlist` by `ListType`): 1 sellback reasons, 10 call types,
-- 13 position groups, 14 fault types, 15 repair types, 20 counting kinds. The stock-in
-- and stock-out causes (8, 9) are the editors' (560, 565): the type choices of the
-- stock lists put the causes' ids beside their fixed type values 0-9, so no cause
-- takes an id below 10.
--
-- Ids owned here:
--   g_cfg_otherlist: 1-3, 10-20
--   g_cfg_inoutitemlist: 1-3
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (1, 1, '1', '尺码不合适', 1, 0),
  (2, 1, '2', '质量问题', 2, 0),
  (3, 1, '3', '七天无理由', 3, 0),
  (10, 10, '1', '咨询', 1, 0),
  (11, 10, '2', '投诉', 2, 0),
  (12, 13, '1', '杭州拣货区', 1, 1),
  (13, 13, '2', '杭州备货区', 2, 1),
  (14, 13, '3', '广州拣货区', 1, 2),
  (15, 14, '1', '发错货', 1, 0),
  (16, 14, '2', '漏发', 2, 0),
  (17, 15, '1', '整机保修', 1, 0),
  (18, 15, '2', '配件更换', 2, 0),
  (19, 20, '1', '按件计数', 1, 0),
  (20, 20, '2', '按箱计数', 2, 0);

-- Income and expense items, other units.
INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (1, '运费收入', 0, 0, 0, 1),
  (2, '办公费用', 1, 0, 1, 0),
  (3, '包装耗材', 1, 0, 1, 0);

INSERT INTO `g_cfg_otherunits` (`UnitID`, `UnitName`, `Balance`, `bBlockUp`) VALUES
  (1, '杭州物流园', 0, 0),
  (2, '广州仓储服务', 0, 0);
