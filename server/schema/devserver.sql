-- The developer's server's own tables: the log of outer-system commands and their set
-- answers (devserver/README.md, "Outer-system commands") and the calls of stand-in
-- procedures whose only effect is to be called; not in the reference.
SET NAMES utf8mb4;
USE `quorv`;

-- Every command the server received, both forms (tests/support/dti_ext_command.cpp).
CREATE TABLE `dev_ext_cmd_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `bAsync` TINYINT NOT NULL DEFAULT 0,
  `PushType` INT NULL,
  `Module` VARCHAR(64) NOT NULL,
  `Method` VARCHAR(64) NOT NULL,
  `Args` TEXT NULL,
  `LogTime` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Set answers: a row answers the command (module, method, first argument as text;
-- NULL for any) in place of its stand-in: the error ErrorMsg when it is not NULL, no
-- row when bNoRow is 1, else Code (when not NULL), Flag (when not NULL) and Msg.
CREATE TABLE `dev_ext_cmd_answer` (
  `RecID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `Module` VARCHAR(64) NOT NULL,
  `Method` VARCHAR(64) NOT NULL,
  `FirstArg` VARCHAR(255) NULL,
  `bNoRow` TINYINT NOT NULL DEFAULT 0,
  `Code` INT NULL,
  `Flag` INT NULL,
  `Msg` TEXT NULL,
  `ErrorMsg` TEXT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- One row per call of a stand-in procedure that records only that it was called.
CREATE TABLE `dev_procedure_call_log` (
  `RecID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `ProcName` VARCHAR(255) NOT NULL,
  `CallTime` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The SMS codes of logins held back for phone verification (tests/support/dti_dev_login.cpp):
-- no SMS leaves this server, the code waits here for the tester or the test to read it.
-- SessionID is the MariaDB connection of the login's session; Tries counts wrong codes.
CREATE TABLE `dev_sms_auth` (
  `RecID` INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `SessionID` BIGINT NOT NULL,
  `UserID` INT NOT NULL,
  `Position` INT NOT NULL,
  `Phone` VARCHAR(64) NOT NULL,
  `Code` CHAR(6) NOT NULL,
  `ExpireTime` DATETIME NOT NULL,
  `Tries` INT NOT NULL DEFAULT 0,
  `bConfirmed` TINYINT NOT NULL DEFAULT 0,
  `CreateTime` DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
