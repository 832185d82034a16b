-- Ids owned here:
--   g_order: 4-9, 11-20
USE `quorv`;
INSERT INTO `g_order` (`OrderID`, `Name`) VALUES
  (4, 'd'),
  (20, 'e');
UPDATE `g_order` SET `Name` = 'changed' WHERE `OrderID` = 1;
