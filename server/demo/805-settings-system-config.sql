-- System settings (设  置 > 系统设置) and its auto-check conditions (审核条件): switches
-- that nothing else reads yet, choices, the sales-day numbers, a list that still names the
-- deleted shop 38199, match type 1 with a match rule and a postage rule of its own (for
-- 西藏自治区, where no demo order goes, so other demos keep their companies and fees), the picture-upload target of
-- the 淘宝 shop 1 (category 5001 女装) and the conditions of the automatic review.
-- Ids owned here:
--   g_cfg_sys: 38100-38199
--   g_cfg_logisticmatch: 38100-38199
--   g_cfg_logistics_fee: 38100-38199
SET NAMES utf8mb4;
USE `quorv`;

INSERT INTO `g_cfg_sys` (`RecID`, `CfgKey`, `CfgValue`, `Description`) VALUES
  (38100, 'trade_bCheckStock', '1', ''),
  (38101, 'trade_bCheckAddress', '1', ''),
  (38102, 'trade_auto_check', '0', ''),
  (38103, 'trade_fit_split_info_show_key', '2', ''),
  (38104, 'member_points_way', '1', ''),
  (38105, 'apitrade_noauto_download_shop', '2,38199', ''),
  (38106, 'stock_bSellCountDayType', '1', ''),
  (38107, 'stock_SellCount7Day', '7', ''),
  (38108, 'stock_SellCount14Day', '14', ''),
  (38109, 'stock_SellCount30Day', '30', ''),
  (38110, 'trade_LogisticMatchType', '1', ''),
  (38111, 'pic_upload_bind_top_shopid', '1', ''),
  (38112, 'pic_upload_bind_top_categoryid', '5001', '女装'),
  (38113, 'trade_bAutoPreTradeToChk', '1', ''),
  (38114, 'trade_FinanceCheckType', '1', ''),
  (38115, 'member_autonew_needcount', '3', ''),
  (38120, 'trade_auto_check_opentime', '1', ''),
  (38121, 'trade_auto_check_openbegintime', '08:00:00', ''),
  (38122, 'trade_auto_check_openendtime', '22:00:00', ''),
  (38123, 'trade_auto_check_lastmodifymin', '30', ''),
  (38124, 'trade_auto_check_shoplist', '1,2', ''),
  (38125, 'trade_auto_check_logisticlist', '1', ''),
  (38126, 'trade_auto_check_warehouselist', '1', ''),
  (38127, 'trade_auto_check_tradefrom', '1,2', ''),
  (38128, 'trade_auto_check_remark', '0', ''),
  (38129, 'trade_auto_check_goodssum_max', '10', ''),
  (38130, 'trade_auto_check_goodscount_max', '5', ''),
  (38131, 'trade_auto_check_LastCheckTime', '2026-12-30 08:00:00', ''),
  (38132, 'trade_auto_check_cancheck', '100', '');

INSERT INTO `g_cfg_logisticmatch` (`RecID`, `ShopID`, `Province`, `LogisticID`, `Priority`) VALUES
  (38100, 1, '西藏自治区', 1, 1);

INSERT INTO `g_cfg_logistics_fee` (`RecID`, `LogisticID`, `Province`, `FirstWeight`, `FirstFee`, `AddFee`) VALUES
  (38100, 1, '西藏自治区', 1, 20, 10);
