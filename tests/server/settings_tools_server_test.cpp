// Pre-order rules, record flags, the system log browser and the data cleaner end to end
// on the private MariaDB over the demo data. Rows added here are removed again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/current_user.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each case opens a tool window modally on the server database, works its controls from a posted
// task and then checks the tables with SQL. Run posts the task before it enters the modal call,
// which holds the test until the window has gone; the task finds its window through the pointer in
// the active window's user data. Message boxes are answered by the fixture's responder, so an
// answer has to be queued before the click that raises its box.
htmlayout::CCoolWindow* ActiveToolWindow() {
  return reinterpret_cast<htmlayout::CCoolWindow*>(
      win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
}

class SettingsToolsOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    LoadSqlCatalog();
  }
  void TearDown() override {
    // Rules get their RecID on saving, so the cleanup goes by range: a ListType 5 row outside
    // 38200 to 38209 counts as added here.
    ExecuteWithValues(s_, "DELETE FROM g_cfg_otherlist WHERE ListType=5 AND RecID NOT BETWEEN 38200 AND 38209");
    ExecuteWithValues(s_, "DELETE FROM g_cfg_recordflag WHERE FlagName='演示新标记'");
    AdminOnServer::TearDown();
  }
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = ActiveToolWindow();
      act(w);
      // A click in `act` may already have closed the window, so w is compared with the active
      // window before its hwnd is read; the order of the two conditions matters.
      if (w && ActiveToolWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, nullptr, param, nullptr);
  }
  // No row gives an empty string, so a missing record shows up as a failed comparison, not as a
  // read past the end.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }

  ScriptedResponder boxes;
};

TEST_F(SettingsToolsOnServer, ARuleIsSavedAndListed) {
  boxes.ExpectMessageBox(win::IDOK).Text(L"添加成功!");
  EXPECT_EQ(Run("AutoPreTradeDetailWindow", nullptr,
                [&](htmlayout::CCoolWindow* w) {
                  in::Click(Find(w, L"#rd_stock"));
                  in::ChooseOption(Find(w, L"#sel_stock_type"), json::value(4));
                  in::TypeText(Find(w, L"#edt_stock_below"), L"-3");
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // The column's default makes a keyword rule kind 0.
  boxes.ExpectMessageBox(win::IDOK).Text(L"添加成功!");
  Run("AutoPreTradeDetailWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::TypeText(Find(w, L"#edt_keyword"), L"演示关键字");
    in::Click(Find(w, L"#btn_save"));
  });
  // Option 4 of the stock type lands in ListNO and the typed limit in ListValue, hence "4:-3".
  EXPECT_EQ(One("SELECT CONCAT(ListNO, ':', ListValue) FROM g_cfg_otherlist WHERE ListType=5 AND ListValue='-3'"),
            "4:-3");
  EXPECT_EQ(One("SELECT ListNO FROM g_cfg_otherlist WHERE ListType=5 AND ListValue='演示关键字'"), "0");
  size_t rows = 0;
  Run("AutoPreTradeConfigWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Counted inside the task, as the elements go with the window; the rec_id selector leaves out
    // rows that stand for no record.
    rows = Find(w, L"#tb_list").select_all(L"tr[rec_id]").size();
    EXPECT_TRUE(GetCtrlBool(w, "#chk_is_open"));
  });
  EXPECT_EQ(rows, 9u);
}

TEST_F(SettingsToolsOnServer, SalesOrderFlagsKeepTheOpenOrdersAndGetServerIds) {
  // Passed by address as the window's parameter, so it must outlive Run; the new flag is looked up
  // below with the same FlagType 2.
  int kind = 2;
  boxes.ExpectMessageBox(win::IDOK).Text(L"标记使用中，不能删除");
  boxes.ExpectMessageBox(win::IDYES).Text(L"确定删除此标记");
  EXPECT_EQ(Run("FlagWindow", &kind,
                [&](htmlayout::CCoolWindow* w) {
                  const element list = Find(w, L"#flag_list");
                  in::Click(list.find_first(L"tr[rec_id=\"38221\"]"));
                  in::Click(Find(w, L"#btn_del_flag"));
                  in::Click(list.find_first(L"tr[rec_id=\"38220\"]"));
                  in::Click(Find(w, L"#btn_del_flag"));
                  in::Click(Find(w, L"#btn_new_flag"));
                  // The rows are read after the click on new, so that back() is the row just
                  // added.
                  const auto rows = list.select_all(L"tr:not(.header)");
                  in::TypeText(rows.back().find_first(L"[field=FlagName]"), L"演示新标记");
                  in::Click(Find(w, L"#btn_save"));
                }),
            1);
  // One of the two is left: 38221 was refused as in use, 38220 was confirmed and deleted.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_cfg_recordflag WHERE FlagID IN (38220, 38221)"), "1");
  EXPECT_GT(std::stoll(One("SELECT FlagID FROM g_cfg_recordflag WHERE FlagName='演示新标记' AND FlagType=2")), 0);
  // TearDown removes only the new flag, so the deleted demo flag goes back here under its old ID.
  ExecuteWithValues(s_, "INSERT INTO g_cfg_recordflag (FlagID, FlagName, BgColor, FlagType) VALUES "
                        "(38220, '已完成标记', '#99ccff', 2)");
}

TEST_F(SettingsToolsOnServer, LogFilteredByModuleAndUser) {
  std::vector<std::wstring> modules;
  std::wstring total;
  Run("SystemLogMgrWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    SetCtrlText(w, "#reg_date_begin", GetDateText(-10));
    SetCtrlText(w, "#reg_date_end", GetDateText(0));
    in::ChooseOption(Find(w, L"#user_list"), json::value(1));
    in::ChooseOption(Find(w, L"#sel_sort_modual"), json::value(6));
    in::Click(Find(w, L"#btn_filter"));
    for (const element& row : Find(w, L"#log_list").select_all(L"tr:not(.header)"))
      modules.push_back(row.find_first(L"[field=modual]").text() + L"/" + row.find_first(L"[field=Username]").text());
    total = Find(w, L"#total_count").text();
  });
  // Without a row the loop below would pass having checked nothing.
  ASSERT_FALSE(modules.empty());
  for (const std::wstring& m : modules) EXPECT_EQ(m, L"系统设置/admin");
  // Same bounds as the filter, ten days back to today, widened to whole days from 00:00:00 to
  // 23:59:59.
  const std::string expected = One(
      "SELECT COUNT(*) FROM g_sys_systemlog WHERE Modual='系统设置' AND Uid=1 AND CreateTime BETWEEN "
      "CONCAT(CURDATE() - INTERVAL 10 DAY, ' 00:00:00') AND CONCAT(CURDATE(), ' 23:59:59')");
  EXPECT_EQ(qv::WideToUtf8(total), expected);
}

}  // namespace
}  // namespace qvtest
