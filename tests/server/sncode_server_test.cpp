// Goods SN codes end to end on the private MariaDB: the main menu opens 货品SN码 over
// the demo codes, a code added through the editor is listed and its log line read back.
#include <gtest/gtest.h>

#include "app/base/cool_panel.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"
#include "support/test_paths.h"
#include "tests/server/admin_session_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Opens the main window, goes through its goods menu to the SN code list and adds a code in the
// editor that the list's button opens. The list's own figures are compared with direct queries on
// s_, and so are the stored code and its log line. The editor is driven by a task posted
// beforehand, because the click that opens it does not return until it closes. The windows need
// the panel class and the local config database, so both are set up before any window opens and
// the database is closed after the last one.
class SnCodesOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
  }
  // The main window stays open after the case, so windows go first, while the database and config
  // they may use are still there. Pumping after each one lets its closing messages run before the
  // next is looked up.
  void TearDown() override {
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    ExecuteWithValues(s_, "DELETE FROM g_goods_snlog WHERE SNcode = 'QVT-E2E'");
    ExecuteWithValues(s_, "DELETE FROM g_goods_sncode WHERE SNcode = 'QVT-E2E'");
    CloseLocalConfigDb();
    AdminOnServer::TearDown();
  }

 private:
  TempDir config_;
};

TEST_F(SnCodesOnServer, TheMenuOpensTheListAndACodeAddedInTheEditorIsLogged) {
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(in::Click(Find(main, L"#li_goods")));
  EXPECT_TRUE(in::Click(Find(main, L"#li_m_goodssncode")));
  qvview::Pump();
  ASSERT_TRUE(Find(main, L"#tab_strip [panel=\"GoodsSNCodeWindow\"]"));
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  const htmlayout::dom::element codes = Find(list, L"#goods_list");
  // The default of -1 can never equal a COUNT(*), so a missing attribute fails instead of passing
  // as 0.
  EXPECT_EQ(codes.get_attribute_int(L"total_count_value", -1),
            std::stoi(Column("SELECT COUNT(*) FROM g_goods_sncode").at(0)));
  EXPECT_TRUE(codes.find_first(L":root > tr[rec_id=\"21206\"]"));
  EXPECT_NE(codes.find_first(L":root > tr[rec_id=\"21203\"]").text().find(L"QVSN202621201"), std::wstring::npos);

  PostGuiTask([] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    // If some other window is active the task does nothing, and the lookup of the new code below
    // then fails.
    if (!w || GetWindowRegistryName(w) != "GoodsSNCodeNewWindow") return;
    SetCtrlText(w, "#spec_detail [field=SpecID]", L"21201");
    in::TypeText(Find(w, L"#spec_detail [field=SNCode]"), L"QVT-E2E");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    // If the save was refused the editor is still open with -1. Closing it lets the waiting click
    // return, so the case fails on its checks and does not hang.
    if (win::IsWindow(w->hwnd()) && w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(in::Click(Find(list, L"#btn_new_goods")));
  qvview::Pump();
  const auto id = Column("SELECT SNID FROM g_goods_sncode WHERE SNcode = 'QVT-E2E' AND SpecID = 21201");
  ASSERT_EQ(id.size(), 1u);
  // The list was refreshed on the editor's 1.
  EXPECT_TRUE(codes.find_first((L":root > tr[rec_id=\"" + qv::Utf8ToWide(id[0]) + L"\"]").c_str()));
  // Comparing with a whole vector also requires exactly one log line for the new code.
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, ':', LogDetail) FROM g_goods_snlog WHERE SNID = " + id[0]),
            std::vector<std::string>{"1:手工新建SN码"});
}

}  // namespace
}  // namespace qvtest
