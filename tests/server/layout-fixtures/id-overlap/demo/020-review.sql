-- Two features took the same range of orders.
--
-- Ids owned here:
--   g_order: 8-12
INSERT INTO `g_order` (`Name`, `OrderID`) VALUES ('c', 9), ('d', 12);
INSERT INTO `g_order` (`OrderID`, `Name`) VALUES (13, 'outside'), (9, 'again');
