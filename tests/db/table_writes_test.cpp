// Which tables a statement text writes, as the login's remembered rows see it.
#include "db/sql/table_writes.h"

#include <gtest/gtest.h>

namespace {

TEST(TableWrites, StatementsNameTheTablesTheyChange) {
  struct Case {
    const char* sql;
    const char* watched;  // lower-case text of a read
    bool stale;
  } cases[] = {
      {"REPLACE  INTO g_cfg_sys(CfgKey, CfgValue)VALUES(?, ?)", "select * from g_cfg_sys", true},
      {"insert ignore into `g_cfg_logistic` (LogisticName) values(:n)", "select 1 from g_cfg_logistic", true},
      {"UPDATE demo.g_cfg_shoplist SET ShopName=:n", "select shopid from g_cfg_shoplist s", true},
      {"delete from g_cfg_recordflag where FlagID=1", "select flagid from g_cfg_recordflag", true},
      {"INSERT INTO tmp(x) SELECT x FROM a; UPDATE g_cfg_warehouse SET x=1", "from g_cfg_warehouse w", true},
      // a table whose name merely begins like the one read
      {"update g_cfg_sys_log set x=1", "select * from g_cfg_sys", false},
      // reads, and words that only look like writes
      {"SELECT REPLACE(ShopName, ' ', '') FROM g_cfg_shoplist", "from g_cfg_shoplist", false},
      {"select UpdateTime, deleted from g_cfg_shoplist", "from g_cfg_shoplist", false},
      {"CALL SP_SAVE_SETTINGS(1)", "from g_cfg_sys", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::uint64_t before = db::LastTableWrite();
    db::NoteTableWrites(c.sql);
    EXPECT_EQ(db::WrittenSince(before, c.watched), c.stale);
    // What was written before a read is not newer than it.
    EXPECT_FALSE(db::WrittenSince(db::LastTableWrite(), c.watched));
  }
}

}  // namespace
