-- Print centre batch actions
-- 7318 is held by the clerk zhangmin; 7331 is stocked out with two SN codes bound to it;
-- the waybill settings keep numbers unique and the batch change off.
SET NAMES utf8mb4;
USE `quorv`;

UPDATE `g_trade_tradelist` SET `CheckoutOperatorID` = 2, `CheckoutOperatorName` = 'zhangmin' WHERE `TradeID` = 7318;
INSERT INTO `g_goods_sncode` (`SpecID`, `TradeID`, `SNcode`, `SNStatus`) VALUES
  (0, 7331, 'SN-7331-A', 2),
  (0, 7331, 'SN-7331-B', 2);
INSERT INTO `g_cfg_sys` (`CfgKey`, `CfgValue`, `Description`) VALUES
  ('trade_bPostIDDuplicatable', '0', '物流单号可重复'),
  ('trade_print_modify_postid_batch_limit', '0', '批量修改物流单号上限');
