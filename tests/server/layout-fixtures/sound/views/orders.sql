USE `quorv`;
CREATE OR REPLACE VIEW `quorv`.`V_Order` AS SELECT `OrderID` FROM `g_order`;
