-- Procedures, functions and triggers of the purchase area; what the stand-ins do:
-- server/procedures/README.md.
SET NAMES utf8mb4;
USE `quorv`;
DELIMITER $$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_AORDER_CANCEL`$$
CREATE PROCEDURE `SP_AORDER_CANCEL`(OUT `aorder_cancel_code` INT, OUT `aorder_cancel_msg` VARCHAR(1024), IN `OperatorID` INT, IN `AOrderID` INT)
BEGIN
  SET `aorder_cancel_code` = 0;
  SET `aorder_cancel_msg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_CHECK_PURCHASE_ORDERS`$$
CREATE PROCEDURE `SP_CHECK_PURCHASE_ORDERS`(IN `CurrentUserID` INT, IN `OrderIDs` TEXT)
BEGIN
  DO 0;
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_ABORT`$$
CREATE PROCEDURE `SP_PURCHASE_ABORT`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT, IN `Reason` VARCHAR(1024))
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AORDER_BALANCE`$$
CREATE PROCEDURE `SP_PURCHASE_AORDER_BALANCE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT, IN `WarehouseID` INT, IN `LogisticID` INT, IN `AccountID` INT, IN `ProviderID` INT, IN `OtherFee` DECIMAL(19,4), IN `TotalFee` DECIMAL(19,4), IN `CashFee` DECIMAL(19,4), IN `PostageFee` DECIMAL(19,4), IN `PostID` INT, IN `FavourableTotal` DECIMAL(19,4))
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AORDER_CHECK`$$
CREATE PROCEDURE `SP_PURCHASE_AORDER_CHECK`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockInID` INT, IN `OperatorID` INT, IN `OrderID` INT, IN `AOrderID` INT, IN `WarehouseID` INT, IN `OtherFee` DECIMAL(19,4), IN `TotalFee` DECIMAL(19,4))
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
  SET `StockInID` = 0;
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AORDER_RETURNCHECK`$$
CREATE PROCEDURE `SP_PURCHASE_AORDER_RETURNCHECK`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockInID` INT, IN `OperatorID` INT, IN `OrderID` INT, IN `AOrderID` INT, IN `WarehouseID` INT, IN `OtherFee` DECIMAL(19,4), IN `TotalFee` DECIMAL(19,4), IN `ProviderID` INT)
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
  SET `StockInID` = 0;
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_AUTO`$$
CREATE PROCEDURE `SP_PURCHASE_AUTO`(IN `bSndCount` INT, IN `bOrderCount` INT, IN `bAlarmCount` INT, IN `ProviderID` INT, IN `WarehouseIDList` TEXT, IN `nbWaitToSendCount` INT, IN `bAlarmPrepareCount` INT)
BEGIN
  DO 0;
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_BALANCE`$$
CREATE PROCEDURE `SP_PURCHASE_BALANCE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `StockInID` INT, IN `OperatorID` INT, IN `WarehouseID` INT, IN `ProviderID` INT, IN `FlagID` INT, IN `LogisticID` INT, IN `AccountID` INT, IN `OtherFee` DECIMAL(19,4), IN `GoodsTotal` DECIMAL(19,4), IN `AllTotal` DECIMAL(19,4), IN `PostageFee` DECIMAL(19,4), IN `CashFee` DECIMAL(19,4), IN `PostID` INT, IN `Remark` VARCHAR(1024), IN `InfoStr` TEXT, IN `Last` VARCHAR(1024), IN `FavourableTotal` DECIMAL(19,4))
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
  SET `StockInID` = 0;
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_CANCEL`$$
CREATE PROCEDURE `SP_PURCHASE_CANCEL`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_CHECK`$$
CREATE PROCEDURE `SP_PURCHASE_CHECK`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), OUT `OrderNO` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
  SET `OrderNO` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_DELETE`$$
CREATE PROCEDURE `SP_PURCHASE_DELETE`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OrderID` INT)
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_IMPORT_BY_BARCODE`$$
CREATE PROCEDURE `SP_PURCHASE_IMPORT_BY_BARCODE`(IN `OperatorID` INT, IN `p2` VARCHAR(1024), IN `p3` VARCHAR(1024), IN `p4` VARCHAR(1024), IN `p5` VARCHAR(1024), IN `p6` VARCHAR(1024))
BEGIN
  DO 0;
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_RESUME`$$
CREATE PROCEDURE `SP_PURCHASE_RESUME`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
END$$

-- Reference stub.
DROP PROCEDURE IF EXISTS `SP_PURCHASE_STOPWAIT`$$
CREATE PROCEDURE `SP_PURCHASE_STOPWAIT`(OUT `ResultCode` INT, OUT `ErrorMsg` VARCHAR(1024), IN `OperatorID` INT, IN `OrderID` INT)
BEGIN
  SET `ResultCode` = 0;
  SET `ErrorMsg` = '';
END$$

DELIMITER ;
