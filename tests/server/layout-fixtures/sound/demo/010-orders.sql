-- Orders of the first window.
--
-- Ids owned here:
--   g_order: 1-3, 10
--   g_line: 1-4
USE `quorv`;
INSERT INTO `g_order` (`OrderID`, `Name`) VALUES (1, 'a,b'), (2, '(x)'), (3, CONCAT('c', 'd')), (10, 'it''s');
INSERT INTO `g_line` (`OrderID`, `LineID`) VALUES (1, 1), (1, 2), (2, 3), (3, 4);
-- rows without an explicit key, and a SELECT, are not counted
INSERT INTO `g_line` (`OrderID`) VALUES (10);
INSERT INTO `g_order` (`OrderID`, `Name`) SELECT `OrderID` + 100, `Name` FROM `g_order`;
