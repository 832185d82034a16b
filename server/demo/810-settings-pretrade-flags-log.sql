-- Pre-order rules of every kind (goods and SKU keywords, the four stock
-- thresholds, one of them negative) with the switch on; record flags of every kind the
-- flags editor offers: 38220 used only by a completed order (deletable), 38221 by an
-- open one, 38230 by a service case, the nine order font colours (each dark enough to read
-- on a white row); 2,000 system log rows
-- spread over the last 40 days, for the log browser; the welcome picture settings
-- (all "default": the page's own picture) and the database version 501.
--
-- Ids owned here:
--   g_cfg_otherlist: 38200-38209
--   g_cfg_recordflag: 38210-38249
--   g_trade_tradelist: 38200-38201
--   g_services_caselist: 38200
--   g_sys_systemlog: 3820000-3821999
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_otherlist` (`RecID`, `ListType`, `ListNO`, `ListValue`) VALUES
  (38200, 5, '0', '预售'),
  (38201, 5, '0', '定制'),
  (38202, 5, '1', '5'),
  (38203, 5, '2', '0'),
  (38204, 5, '3', '-2'),
  (38205, 5, '4', '10.5'),
  (38206, 5, '5', '加急');

REPLACE INTO `g_cfg_sys` (`CfgKey`, `CfgValue`) VALUES ('Trade_bAutoToPreTrade', '1'), ('sys_DbVersion', '501'),
  ('system_welcom_window_pic', 'default');

-- The welcome picture of the service: the older key for databases up to version 500.
-- Both names are pictures that no demo folder holds, so the page shows its own.
INSERT INTO `quorv_dict`.`dict_syscfg` (`CfgKey`, `CfgValue`) VALUES
  ('system_welcom_window_pic', 'default'),
  ('system_welcom_window_pic_new', 'Default');

INSERT INTO `g_cfg_recordflag` (`FlagID`, `FlagName`, `BgColor`, `FlagType`) VALUES
  (38210, '样品', '#ffcc99', 0),
  (38220, '已完成标记', '#99ccff', 2),
  (38221, '待跟进', '#ff9999', 2),
  (38222, '大客户', '#ccff99', 2),
  (38223, '加急采购', '#ffff66', 3),
  (38224, '退货待核', '#cc99ff', 4),
  (38230, '投诉', '#ff6666', 8),
  (38231, '质量问题', '#66cccc', 9),
  (38232, '低库存', '#cccc66', 10),
  (38233, '复盘', '#99cc99', 11),
  (38234, '预入库待查', '#cc9966', 12),
  (38240, '需要开具发票', '#C05A00', 13),
  (38241, '重量超出指定范围', '#008000', 13),
  (38242, '手工新建订单', '#0000FF', 13),
  (38243, '售后换货订单', '#2B7BB9', 13),
  (38244, '货到付款单', '#f70cdf', 13),
  (38245, '买家申请退款，客服还未同意', '#B8860B', 13),
  (38246, '订单部分商品已退款，请与客服确认', '#D6336C', 13),
  (38247, '订单已退款', '#FF0000', 13),
  (38248, '物流包裹问题件', '#990000', 13);

INSERT INTO `g_trade_tradelist` (`TradeID`, `TradeNO`, `ShopID`, `WarehouseID`, `LogisticID`, `CustomerID`,
  `SndTo`, `TradeStatus`, `TradeFlagID`, `TradeTime`) VALUES
  (38200, 'QT2026123820', 2, 2, 2, 4, '陈娟', 11, 38220, '2026-12-01 10:00:00'),
  (38201, 'QT2026123821', 2, 2, 2, 4, '陈娟', 1, 38221, '2026-12-02 10:00:00');

INSERT INTO `g_services_caselist` (`CaseID`, `CaseNO`, `RegTime`, `Summary`, `CurStatus`, `FlagID`) VALUES
  (38200, 'SW38200', '2026-12-01 09:00:00', '买家投诉物流慢', 0, 38230);

-- Modules of the browser's list; operators 1-3 of the demo users.
INSERT INTO `g_sys_systemlog` (`RecID`, `CreateTime`, `Modual`, `Events`, `Uid`)
SELECT 3820000 + n.i,
       NOW() - INTERVAL ((1999 - n.i) * 1727) SECOND,
       ELT(1 + n.i % 8, '区县别名管理', '库存同步策略', '用户登录管理', '用户管理', '用户操作记录', '系统设置',
           '赠品策略', '平台物流映射'),
       CONCAT('演示日志 ', n.i, ELT(1 + n.i % 3, ' 修改设置', ' 登录', ' 导出列表')),
       1 + n.i % 3
FROM (SELECT a.d + 10 * b.d + 100 * c.d + 1000 * e.d AS i
      FROM (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) a,
           (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) b,
           (SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
            UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) c,
           (SELECT 0 AS d UNION ALL SELECT 1) e) n;
