// A list's whole result read again for an export, page after page, on MariaDB through
// the developer's server: the system log lists, whose rows share their times.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/sql_filter.h"
#include "tests/server/admin_session_fixture.h"
#include "widgets/db_list/list_export_rows.h"

namespace {

constexpr const char* kModual = "导出分页测试";
constexpr int kRows = 1203;  // three full pages of 500 and a short one

class ListExportPaging : public qvtest::AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    Clean();
    // Seven rows a second: every page boundary falls inside a run of equal times; a
    // quarter of the rows have no time, and come last by it, across a boundary too.
    ExecuteWithValues(s_, "SET SESSION max_recursive_iterations = 100000");
    ExecuteWithValues(s_,
               "INSERT INTO g_sys_systemlog (CreateTime, Events, Modual, Uid) "
               "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(kRows - 1) +
                   ") SELECT IF(MOD(i, 4) = 0, NULL, '2026-12-01 08:00:00' + INTERVAL (i DIV 7) SECOND), CONCAT('事件', i), '" + kModual +
                   "', 1 FROM n");
    ExecuteWithValues(s_, "CREATE VIEW qv_export_paging_log AS SELECT RecID, CreateTime, Modual FROM g_sys_systemlog");
    ExecuteWithValues(s_, "CREATE TABLE qv_export_paging_items (ID INT PRIMARY KEY, Grp INT, Note VARCHAR(20), "
                          "KEY IX_Grp (Grp))");
    ExecuteWithValues(s_, "INSERT INTO qv_export_paging_items WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL "
                          "SELECT i + 1 FROM n WHERE i < 2406) SELECT i, MOD(i, 2), CONCAT('项', i) FROM n");
    ExecuteWithValues(s_, "ANALYZE TABLE qv_export_paging_items");
  }
  void TearDown() override {
    Clean();
    AdminOnServer::TearDown();
  }
  void Clean() {
    ExecuteWithValues(s_, std::string("DELETE FROM g_sys_systemlog WHERE Modual='") + kModual + "'");
    ExecuteWithValues(s_, "DROP VIEW IF EXISTS qv_export_paging_log");
    ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_export_paging_items");
  }

  static db::SqlValues OwnRows() {
    db::SqlFilter f;
    f.AddEquals("gsl.Modual", "Modual", db::SqlValue(kModual));
    return {db::SqlValue(f.ToValue())};
  }
  // The list's statements: ordered by the key, and by the time (ties and all).
  static htmlayout::ListExportSource Source(const char* statement, db::SqlValues values = {}) {
    htmlayout::ListExportSource source;
    source.statement = statement;
    source.values = std::move(values);
    source.pageSize = 500;
    return source;
  }
  // The time-ordered list's statement ordered by a column no index starts with.
  static std::string ByModule() {
    std::string sql = ResolveSql("system_log_sort");
    return sql.replace(sql.rfind("ORDER BY"), std::string::npos, "ORDER BY modual, CreateTime DESC");
  }
  // The own rows through a view, in the order given.
  static std::string OfView(const char* order) {
    return std::string("SELECT v.RecID, v.CreateTime FROM qv_export_paging_log v WHERE v.Modual='") + kModual +
           "' ORDER BY " + order;
  }
  // The own rows, each joined to itself by a text no index makes unique.
  static std::string SelfJoined() {
    return std::string("SELECT l.RecID, l.CreateTime, x.Events FROM g_sys_systemlog l JOIN g_sys_systemlog x ON "
                       "x.Events = l.Events WHERE l.Modual='") + kModual + "' AND x.Modual='" + kModual +
           "' ORDER BY l.CreateTime DESC";
  }
  // The statements the server got since `from` requests of the first connections.
  std::vector<std::string> SentSince(std::size_t from) {
    std::vector<std::string> out;
    std::size_t seen = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& d : c.decoded)
        if (seen++ >= from) out.push_back(d.sql);
    return out;
  }
  std::size_t SentCount() { return SentSince(0).size(); }

  // Every row's RecID as the export visits them; `during(i)` runs before row i.
  std::vector<std::string> Export(const htmlayout::ListExportSource& source,
                                  const std::function<void(std::size_t)>& during = {}) {
    std::vector<std::string> ids;
    htmlayout::ForEachExportRow(source, [&](const db::RowCursor& r) {
      if (during) during(ids.size());
      ids.push_back(db::CellText(r, 0));
      return true;
    });
    return ids;
  }
};

// Each list's rows once each in its order, the key breaking ties of the time, read
// by key rather than by skipping rows (no request with an offset beyond the first).
TEST_F(ListExportPaging, EveryRowOnceInOrderWithTiesAcrossPages) {
  struct Case {
    const char* name;
    htmlayout::ListExportSource source;
    std::string expected;  // the same rows in the order asked for
    const char* marker;    // what the pages after the first ask by (keys: a list, or runs of them as ranges)
    bool counted;          // a join that may repeat rows is checked by a count
  };
  const std::string own = std::string(" WHERE Modual='") + kModual + "'";
  const Case cases[] = {
      {"by the key, after the last key read", Source("system_log__list"),
       "SELECT RecID FROM g_sys_systemlog ORDER BY RecID DESC", "gsl.RecID <", false},
      {"by the time, after the last time and key read", Source("system_log_sort", OwnRows()),
       "SELECT RecID FROM g_sys_systemlog" + own + " ORDER BY CreateTime DESC, RecID DESC", "gsl.RecID <", false},
      {"by the module and the time, no index for them: the keys read first",
       Source(ByModule().c_str(), OwnRows()),
       "SELECT RecID FROM g_sys_systemlog" + own + " ORDER BY Modual, CreateTime DESC, RecID DESC", "gsl.RecID IN (",
       false},
      {"joined on a column no unique index holds", Source(SelfJoined().c_str()),
       "SELECT RecID FROM g_sys_systemlog" + own + " ORDER BY CreateTime DESC, RecID DESC", "l.RecID <", true},
      // A view has no keys of its own: the column its order ends with stands in, its
      // keys read first (which checks that none repeats).
      {"a view by the column its order ends with", Source(OfView("v.RecID DESC").c_str()),
       "SELECT RecID FROM g_sys_systemlog" + own + " ORDER BY RecID DESC", "v.RecID IN (", false},
      // The server reads the rows after the last one by the group's index, over all the
      // group's rows before them: the keys after the first page are read first.
      {"by the key, the server reading by another index",
       Source("SELECT ID, Note FROM qv_export_paging_items WHERE Grp=1 ORDER BY ID DESC"),
       "SELECT ID FROM qv_export_paging_items WHERE Grp=1 ORDER BY ID DESC", "qv_export_paging_items.ID IN (",
       false},
      {"a view by the time, then that column: the keys read first",
       Source(OfView("v.CreateTime DESC, v.RecID DESC").c_str()),
       "SELECT RecID FROM g_sys_systemlog" + own + " ORDER BY CreateTime DESC, RecID DESC", "v.RecID IN (", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = SentCount();
    const std::vector<std::string> got = Export(c.source);
    const std::vector<std::string> expected = Column(c.expected);
    ASSERT_GE(expected.size(), static_cast<std::size_t>(kRows));
    ASSERT_EQ(got.size(), expected.size());
    std::map<std::string, int> times;
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i], expected[i]) << "row " << i;
      ASSERT_EQ(++times[got[i]], 1) << got[i];
    }
    int byKey = 0;
    bool counted = false;
    const std::string marker = c.marker;
    const std::string ranges =
        marker.ends_with(" IN (") ? marker.substr(0, marker.size() - 4) + "BETWEEN " : marker;
    for (const std::string& sql : SentSince(before)) {
      EXPECT_EQ(sql.find("LIMIT 500,"), std::string::npos) << sql;
      byKey += sql.find(marker) != std::string::npos || sql.find(ranges) != std::string::npos;
      counted = counted || sql.find("COUNT(DISTINCT") != std::string::npos;
    }
    EXPECT_GE(byKey, 2);
    EXPECT_EQ(counted, c.counted);
  }
}

// Rows taken out or put in while the export is between pages move no other row: none
// is skipped or comes twice, as they would when each page skips the rows before it.
TEST_F(ListExportPaging, RowsChangedBetweenPagesSkipOrRepeatNoOther) {
  const std::string own = std::string(" WHERE Modual='") + kModual + "'";
  const std::string byModule = ByModule();
  const struct {
    const char* statement;
    bool filtered;
    std::string where, order;
  } lists[] = {
      {"system_log__list", false, "", " ORDER BY RecID DESC"},
      {"system_log_sort", true, own, " ORDER BY CreateTime DESC, RecID DESC"},
      {byModule.c_str(), true, own, " ORDER BY Modual, CreateTime DESC, RecID DESC"},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.statement);
    const htmlayout::ListExportSource source = Source(l.statement, l.filtered ? OwnRows() : db::SqlValues{});
    const std::string& order = l.order;
    const std::string& where = l.where;
    const std::vector<std::string> all = Column("SELECT RecID FROM g_sys_systemlog" + where + order);
    ASSERT_GT(all.size(), 1000u);

    // Before the second page: a row already written and one still to come go.
    const std::string written = all[10], toCome = all[900];
    std::vector<std::string> got = Export(source, [&](std::size_t i) {
      if (i != 499) return;
      ExecuteWithValues(s_, "DELETE FROM g_sys_systemlog WHERE RecID IN (" + written + "," + toCome + ")");
    });
    std::vector<std::string> expected = all;
    std::erase(expected, toCome);
    EXPECT_EQ(got, expected);

    // A new row that comes first in the order: the rows after it keep their place.
    const std::vector<std::string> now = Column("SELECT RecID FROM g_sys_systemlog" + where + order);
    got = Export(source, [&](std::size_t i) {
      if (i != 499) return;
      ExecuteWithValues(s_, std::string("INSERT INTO g_sys_systemlog (CreateTime, Events, Modual, Uid) VALUES "
                                 "('2026-12-31 23:59:59', '新事件', '") + kModual + "', 1)");
    });
    EXPECT_EQ(got, now);
  }
}

// Rows by keys go in batches sized by what the rows took: far fewer requests than a
// page each, and rows much larger further on than the first page's, which one such
// batch could not carry in a reply, are read again in smaller batches, each once in order.
TEST_F(ListExportPaging, KeysFirstBatchesFollowTheRowsBytes) {
  constexpr const char* kBig = "导出分页大行";
  ExecuteWithValues(s_, std::string("DELETE FROM g_sys_systemlog WHERE Modual='") + kBig + "'");
  // 1,500 rows of a module of their own: the first 500 short, the rest of 12 KB each
  // (over 10 MB in all, several replies' worth).
  ExecuteWithValues(s_,
                    std::string("INSERT INTO g_sys_systemlog (CreateTime, Events, Modual, Uid) "
                                "WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 1499) "
                                "SELECT '2026-12-02 08:00:00', IF(i < 500, CONCAT('短', i), CONCAT(i, REPEAT(MD5(i), 384))), '") +
                        kBig + "', 1 FROM n");
  const std::string own = std::string(" WHERE Modual='") + kBig + "'";
  struct Case {
    const char* name;
    std::string statement;
    std::string expected;
  };
  const Case cases[] = {
      {"short rows first, then long ones",
       "SELECT gsl.RecID, gsl.Events FROM g_sys_systemlog gsl" + own + " ORDER BY Modual, RecID",
       "SELECT RecID FROM g_sys_systemlog" + own + " ORDER BY RecID"},
      {"long rows first", "SELECT gsl.RecID, gsl.Events FROM g_sys_systemlog gsl" + own + " ORDER BY Modual, RecID DESC",
       "SELECT RecID FROM g_sys_systemlog" + own + " ORDER BY RecID DESC"},
      // Without the key among the columns the server puts each batch in order.
      {"long rows first, no key shown",
       "SELECT LEFT(gsl.Events, 12) AS Head, gsl.Events FROM g_sys_systemlog gsl" + own + " ORDER BY Modual, RecID DESC",
       "SELECT LEFT(Events, 12) FROM g_sys_systemlog" + own + " ORDER BY RecID DESC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = SentCount();
    htmlayout::ListExportSource source = Source("");
    source.statement = c.statement;
    EXPECT_EQ(Export(source), Column(c.expected));
    int batches = 0;
    for (const std::string& sql : SentSince(before)) batches += sql.find("gsl.RecID BETWEEN ") != std::string::npos;
    EXPECT_GE(batches, 2);
    // 12 KB rows: at most a few hundred a reply, against 1,000 in pages of 500 and 3 in batches
    // sized only by the first page's short rows.
    EXPECT_LE(batches, 30);
  }
  ExecuteWithValues(s_, std::string("DELETE FROM g_sys_systemlog WHERE Modual='") + kBig + "'");
}

// Statements no key can page keep being read by skipping rows, in their order.
TEST_F(ListExportPaging, StatementsWithoutAUsableKeySkipAsBefore) {
  const std::string own = std::string("'") + kModual + "'";
  const struct {
    const char* name;
    std::string sql;
  } cases[] = {
      {"grouped", "SELECT RecID, COUNT(*) AS N FROM g_sys_systemlog WHERE Modual=" + own +
                      " GROUP BY RecID ORDER BY RecID"},
      {"a joined row per user, the key repeating",
       "SELECT l.RecID, u.Uid FROM g_sys_systemlog l JOIN g_sys_userlist u ON u.Uid >= l.Uid WHERE l.Modual=" + own +
           " ORDER BY l.RecID, u.Uid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> expected = Column(c.sql);
    ASSERT_GT(expected.size(), 1000u);
    htmlayout::ListExportSource source = Source("");
    source.statement = c.sql;
    const std::size_t before = SentCount();
    EXPECT_EQ(Export(source), expected);
    bool skipped = false;
    for (const std::string& sql : SentSince(before)) skipped = skipped || sql.find(" LIMIT 500,500") != std::string::npos;
    EXPECT_TRUE(skipped);
  }
}

}  // namespace
