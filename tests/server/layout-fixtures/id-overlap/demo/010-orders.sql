-- Ids owned here:
--   g_order: 1-10
INSERT INTO `g_order` (`OrderID`, `Name`) VALUES (1, 'a'), (2, 'b');
INSERT INTO `g_cfg` (`CfgKey`) VALUES ('text keys are not ranges');
