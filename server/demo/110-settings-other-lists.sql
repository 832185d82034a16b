-- Other lists (`g_cfg_otherlist` by `ListType`): 1 sellback reasons, 8 stock-in
-- causes, 9 stock-out causes, 10 call types, 13 position groups, 14 fault types,
-- 15 repair types, 20 counting kinds.
--
-- Ids owned here:
--   g_cfg_inoutitemlist: 1-3
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_otherlist` (`ListType`, `ListNO`, `ListValue`, `OrderPos`, `ExtraID`) VALUES
  (1, '1', '尺码不合适', 1, 0),
  (1, '2', '质量问题', 2, 0),
  (1, '3', '七天无理由', 3, 0),
  (8, '1', '采购入库', 1, 0),
  (8, '2', '盘盈入库', 2, 0),
  (8, '3', '退货入库', 3, 0),
  (9, '1', '销售出库', 1, 0),
  (9, '2', '盘亏出库', 2, 0),
  (9, '3', '报损出库', 3, 0),
  (10, '1', '咨询', 1, 0),
  (10, '2', '投诉', 2, 0),
  (13, '1', '杭州拣货区', 1, 1),
  (13, '2', '杭州备货区', 2, 1),
  (13, '3', '广州拣货区', 1, 2),
  (14, '1', '发错货', 1, 0),
  (14, '2', '漏发', 2, 0),
  (15, '1', '整机保修', 1, 0),
  (15, '2', '配件更换', 2, 0),
  (20, '1', '按件计数', 1, 0),
  (20, '2', '按箱计数', 2, 0);

-- Income and expense items, other units.
INSERT INTO `g_cfg_inoutitemlist` (`ItemID`, `ItemName`, `ItemType`, `bBlockUp`, `bCost`, `bOtherIn`) VALUES
  (1, '运费收入', 0, 0, 0, 1),
  (2, '办公费用', 1, 0, 1, 0),
  (3, '包装耗材', 1, 0, 1, 0);

INSERT INTO `g_cfg_otherunits` (`UnitID`, `UnitName`, `Balance`, `bBlockUp`) VALUES
  (1, '杭州物流园', 0, 0),
  (2, '广州仓储服务', 0, 0);
