-- The developer's server's two databases: the main database `quorv` and the shared
-- dictionary database `quorv_dict` (its tables are named with the database).
CREATE DATABASE IF NOT EXISTS `quorv` DEFAULT CHARACTER SET utf8mb4;
CREATE DATABASE IF NOT EXISTS `quorv_dict` DEFAULT CHARACTER SET utf8mb4;
