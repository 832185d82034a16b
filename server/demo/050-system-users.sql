-- Base data: the settings read at login, 4 users and their rights, a saved UI layout.
-- The demo users' passwords are test settings listed in server/README.md and are
-- stored here only as salted PBKDF2-SHA256 hashes.
--
-- Ids owned here:
--   g_sys_right: 1-6
--   g_sys_userlist: 1-4
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_query_bshow_slow_alert', '0', '查询大量订单前提示'),
  ('sys_common_export_pagesize', '500', '导出每页行数'),
  ('global_check_pre_month', '0', '上月未结账时提示'),
  ('trade_not_auto_focus', '0', '订单界面不自动定位'),
  ('system_welcom_window_pic', '', '欢迎窗口图片');

INSERT INTO `g_sys_userlist` (`Uid`, `GroupID`, `UserName`, `UserNO`, `UserRemark`, `PassWord`, `bBlockUp`, `bDispayTel`, `Phone`) VALUES
  (1, 0, 'admin', '0001', '管理员', 'pbkdf2_sha256$10000$5a3c9e1f7b2d4a6c8e0f1a3b5c7d9e2f$609c47588a3afa809aa236eaf954e320fed6220b7f0f50394fac47b9494890e6', 0, 1, '13800000001'),
  (2, 1, 'zhangmin', '0002', '客服 张敏', 'pbkdf2_sha256$10000$1b2d3f4a5c6e7a8b9c0d1e2f3a4b5c6d$18a1e1050009318fbe2349c6ade915d7837aba08c52b912898524caaaf631863', 0, 0, '13800000002'),
  (3, 2, 'liqiang', '0003', '仓库 李强', 'pbkdf2_sha256$10000$9f8e7d6c5b4a39281706f5e4d3c2b1a0$21d6e0f886e80aa2e98a713ed05d3398661b52e5d7665fa12bdd99ffbbecc327', 0, 0, '13800000003'),
  (4, 1, 'wangfang', '0004', '已离职员工（停用）', 'pbkdf2_sha256$10000$0a1b2c3d4e5f60718293a4b5c6d7e8f9$6f7cc316a3ee6fb60cc77df99b8ca8028cf3592aa7beeeb40b947e117404117f', 1, 0, '13800000004');

INSERT INTO `g_sys_right` (`RightID`, `GroupID`, `KeyValue`) VALUES
  (1, 1, '1'),
  (2, 1, '1'),
  (3, 1, '1'),
  (4, 2, '1'),
  (5, 2, '1'),
  (6, 2, '1');

INSERT INTO `g_sys_rightdetail` (`RightID`, `WindowName`, `ElementName`, `RightName`, `RightType`, `RightClass`, `OrderPos`) VALUES
  (1, 'TradeManageWindow', 'btn_check', '订单审核', 1, 1, 1),
  (1, 'TradeManageWindow', 'btn_freeze', '冻结订单', 1, 1, 2),
  (2, 'CustomerManageWindow', 'btn_edit', '编辑客户', 1, 1, 1),
  (3, 'SellbackWindow', 'btn_add', '新建退货单', 1, 1, 1),
  (4, 'StockQueryWindow', 'btn_export', '导出库存', 1, 1, 1),
  (4, 'StockInWindow', 'btn_confirm', '确认入库', 1, 1, 2),
  (5, 'GoodsManageWindow', 'btn_edit', '编辑货品', 1, 1, 1),
  (6, 'TradePrintWindow', 'btn_print', '打印快递单', 1, 1, 1);

INSERT INTO `g_cfg_ui_layout` (`UserID`, `LayoutName`, `LayoutData`, `Type`) VALUES
  (1, 'demo_layout_admin', 'TradeNO,ShopID,TradeStatus', 0);
