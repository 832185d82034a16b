DELIMITER $$
-- The same procedure again, named in other letters: the later one would win.
CREATE PROCEDURE `quorv`.`sp_demo`()
BEGIN
  DO 1;
END$$
DELIMITER ;
