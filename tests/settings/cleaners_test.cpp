// The data and cache cleaners: only admin empties tables, after one question naming
// them, each emptied table logged; a typed name must be a table of the database as
// typed; the table-header clean keeps the server address and the login.
#include <soci/soci.h>

#include <string>

#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "settings/data_cleaner/data_cleaner_window.h"
#include "settings_fixture.h"
#include "support/test_paths.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// The two tables start with two rows and one row, so the count reads 2,1 until something is
// emptied. The tests can thus tell which of the two was touched.
class DataCleanerTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      create table g_purchase_order(OrderID INT);
      insert into g_purchase_order values (1), (2);
      create table g_purchase_return(ReturnID INT);
      insert into g_purchase_return values (1);
    )");
    // The test peer keeps its tables in sqlite_master.
    RewriteWhen("information_schema.TABLES", "SELECT name FROM sqlite_master WHERE type='table' AND name=:TableName");
    // Admin is the starting user; a test that needs somebody else switches with As and has to
    // switch back itself.
    As(L"admin");
  }
  // Replaces the current user as a whole, which is where the window's permission check finds the
  // name. The UID is 1 for each name, so the name alone separates admin from the others.
  static void As(const wchar_t* name) {
    CurrentUserRecord u;
    u.UID = 1;
    u.UserName = name;
    BasicTools::SetCurrentUser(u);
  }
  // rfind with position 0 is a test for the beginning, so a statement that merely contains the
  // words further on is not counted.
  size_t Deletes() {
    size_t n = 0;
    for (const auto& r : Requests()) n += r.sql.rfind("DELETE FROM", 0) == 0;
    return n;
  }
  std::string Counts() {
    return Query("select (select count(*) from g_purchase_order)||','||(select count(*) from g_purchase_return)");
  }
  // A table's checkbox has the table's name in its id, after chk__.
  void Tick(htmlayout::CCoolWindow* w, const wchar_t* table) {
    in::Click(Find(w, (std::wstring(L"#chk__") + table).c_str()));
  }
};

// Four windows in turn: another operator, admin answering No and then Yes, and admin with nothing
// ticked. The order of the expected messages has to follow the order of the presses.
TEST_F(DataCleanerTest, OnlyAdminAfterOneQuestionAndEachEmptiedTableLogged) {
  // Another operator: refused on both buttons, nothing sent.
  As(L"zhangmin");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"权限不足，只有admin可执行此操作");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"权限不足，只有admin可执行此操作");
  Run("DataCleanerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(w, L"g_purchase_order");
    in::Click(Find(w, L"#btn_clean_multi"));
    in::TypeText(Find(w, L"#edit_tablename"), L"g_purchase_order");
    in::Click(Find(w, L"#btn_clean_single"));
  });
  EXPECT_EQ(Deletes(), 0u);

  // Admin answering No: nothing runs. Then the first ticked table is missing on the
  // server: its error shows, the next one is still emptied.
  As(L"admin");
  // The question is expected twice with the same text, because the ticks must survive the No. Both
  // tables appear under their display names.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定清空以下数据吗？\n\n订单\n采购单");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定清空以下数据吗？\n\n订单\n采购单");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"ERROR");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"部分表没有删除成功!").Caption(L"INFORMATION");
  Run("DataCleanerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(w, L"g_trade_tradelist");
    Tick(w, L"g_purchase_order");
    in::Click(Find(w, L"#btn_clean_multi"));
    EXPECT_EQ(Counts(), "2,1");
    // Dropped between the two presses, so the second one meets a ticked table that the server does
    // not have.
    db_.Exec("drop table g_trade_tradelist");
    in::Click(Find(w, L"#btn_clean_multi"));
  });
  // The order table is empty although the delete before it failed, and the return table, which was
  // not ticked, keeps its row.
  EXPECT_EQ(Counts(), "0,1");
  // Exactly one log entry is expected: the table whose delete failed must not be logged as
  // emptied.
  EXPECT_EQ(Query("select group_concat(Modual||':'||Events, '|') from g_sys_systemlog"),
            "数据清理:清空数据表:采购单(g_purchase_order)");

  // Nothing ticked: no question, nothing sent.
  const size_t sent = Deletes();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
  Run("DataCleanerWindow", nullptr, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_clean_multi")); });
  EXPECT_EQ(Deletes(), sent);
}

TEST_F(DataCleanerTest, TypedNameMustBeATableAsTyped) {
  // The refused names come first because they expect the rows untouched, 2,1; the last case then
  // empties the table. They differ from the real name by added SQL, by case, and by a single
  // trailing blank.
  struct Case {
    const wchar_t* typed;
    bool known;
  } cases[] = {
      {L"g_x`; DROP TABLE g_purchase_order; --", false},
      {L"G_PURCHASE_ORDER", false},
      {L"g_purchase_order ", false},
      {L"g_purchase_order", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    const size_t sent = Deletes();
    // A known table brings up the question, with the name as typed since this path has no display
    // name for it. An unknown one goes straight to an error.
    if (c.known)
      boxes_.ExpectMessageBox(win::IDYES).Text(std::wstring(L"确定清空以下数据吗？\n\n") + c.typed);
    else
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"ERROR");
    Run("DataCleanerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      in::TypeText(Find(w, L"#edit_tablename"), c.typed);
      in::Click(Find(w, L"#btn_clean_single"));
      EXPECT_EQ(GetCtrlText(w, "#edit_tablename"), c.typed);
    });
    if (!c.known) {
      // The error must repeat the typed name, so the user can see what was looked for.
      EXPECT_NE(boxes_.Boxes().back().text.find(c.typed), std::wstring::npos);
      EXPECT_EQ(Deletes(), sent);
      EXPECT_EQ(Counts(), "2,1");
      continue;
    }
    EXPECT_EQ(Deletes(), sent + 1);
    bool quoted = false;
    // The statement is compared in full, backquotes included, which also shows that nothing
    // follows the name.
    for (const auto& r : Requests()) quoted |= r.sql == "DELETE FROM `g_purchase_order`";
    EXPECT_TRUE(quoted);
  }
  EXPECT_EQ(Counts(), "0,1");
  // A table whose name holds a backquote is quoted whole.
  EXPECT_EQ(CDataCleanerWindow::QuotedTable("a`b"), "`a``b`");

  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入表名，大小写敏感！");
  Run("DataCleanerWindow", nullptr, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_clean_single")); });
}

// Works on a local configuration database of its own in a temporary folder, so the keys of a real
// installation are not touched.
class CacheCleanerTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
  }
  // The database is closed before the base class cleans up, and before dir_, a member, goes away
  // with the folder that holds the open file.
  void TearDown() override {
    CloseLocalConfigDb();
    SettingsTest::TearDown();
  }
  // Replaces instead of inserting, so a key that survived the previous case can be set again
  // without a clash.
  void Put(const std::string& key, const std::string& value) {
    LocalConfigSession() << "replace into config(key, value) values(?, ?)", soci::use(key), soci::use(value);
  }
  // Lists which of the five test keys are left, sorted and joined by commas. Other rows in the
  // table are ignored, and an empty result means that all five are gone.
  std::string Keys() {
    std::string out;
    soci::rowset<std::string> rows = (LocalConfigSession().prepare << "select key from config where key in "
                                                                      "('svr_host','bAutoLogin','local_pagesize_A',"
                                                                      "'local_pagesize_B','print_x') order by key");
    for (const std::string& k : rows) out += (out.empty() ? "" : ",") + k;
    return out;
  }
  TempDir dir_;
};

TEST_F(CacheCleanerTest, EachButtonRemovesItsKeysOnly) {
  // Cleaning the table headers removes both local_pagesize keys but leaves svr_host and
  // bAutoLogin. A typed key has to match exactly: print_x with a trailing blank removes nothing,
  // yet success is reported all the same.
  struct Case {
    const wchar_t* button;
    const wchar_t* typed;  // into #edit_cache_key first
    const char* left;
  } cases[] = {
      {L"#btn_clean_table_head", nullptr, "bAutoLogin,print_x,svr_host"},
      {L"#btn_clean_auto_login", nullptr, "local_pagesize_A,local_pagesize_B,print_x,svr_host"},
      {L"#btn_clean_other", L"print_x ", "bAutoLogin,local_pagesize_A,local_pagesize_B,print_x,svr_host"},
      {L"#btn_clean_other", L"print_x", "bAutoLogin,local_pagesize_A,local_pagesize_B,svr_host"},
      {L"#btn_clean_all", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.button));
    // All five keys are restored for each case, so every row of the table describes one press on a
    // full set.
    for (const char* k : {"svr_host", "bAutoLogin", "local_pagesize_A", "local_pagesize_B", "print_x"}) Put(k, "1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Run("CacheCleanerWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      if (c.typed) in::TypeText(Find(w, L"#edit_cache_key"), c.typed);
      in::Click(Find(w, c.button));
    });
    EXPECT_EQ(Keys(), c.left);
  }
}

}  // namespace
}  // namespace qvtest
