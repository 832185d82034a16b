// The cycle goods archive end to end on the private MariaDB: 货品管理 > 周期货品档案 opens
// it in a tab over the demo records, 新建 opens the editor, and a record of different
// goods in three periods is saved through the per-period dialog and read back. The rows
// it adds are removed again.
#include <gtest/gtest.h>

#include "support/when_window_opens.h"
#include "app/base/cool_panel.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/goods_utils/picker_params.h"
#include "shell/main/main_window.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/server/admin_session_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class CycleArchiveOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    // The windows get a config file of their own in the temporary directory, opened before the
    // first of them is made.
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
  }
  void TearDown() override {
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // The dependent rows go first: they are found by joining to g_goods_cyclelist on the cycle
    // number, and with the list row gone the join would match nothing.
    for (const char* t : {"g_goods_cycle_extend", "g_goods_cycle_log"})
      ExecuteWithValues(s_, std::string("DELETE x FROM ") + t +
                                " x JOIN g_goods_cyclelist c ON c.CycleID=x.CycleID WHERE c.CycleNO='QV-E2E'");
    ExecuteWithValues(s_, "DELETE FROM g_goods_cyclelist WHERE CycleNO='QV-E2E'");
    // A temporary table lasts as long as its session, so it has to be dropped by name. IF EXISTS
    // covers a test that stopped before the table was made.
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE IF EXISTS tmp_goodscycle_detail");
    // Closed while config_ still exists, since the database file lies in that directory.
    CloseLocalConfigDb();
    AdminOnServer::TearDown();
  }

  ScriptedResponder boxes;
  StandInWindows standIns;

 private:
  TempDir config_;
};

TEST_F(CycleArchiveOnServer, TheGoodsMenuOpensTheArchiveWhereARecordOfThreePeriodsIsSavedAndListed) {
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(in::Click(Find(main, L"#li_goods")));
  EXPECT_TRUE(in::Click(Find(main, L"#li_m_goodscycle")));
  qvview::Pump();
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(GetWindowRegistryName(list), "GoodsCycleWindow");
  for (const wchar_t* id : {L"21101", L"21102", L"21103", L"21104"})
    EXPECT_TRUE(Find(list, (L"#goods_list > tr[rec_id='" + std::wstring(id) + L"']").c_str())) << qv::WideToUtf8(id);

  // Answers in place of the picker by appending to the caller's own SpecInfo list, reached through
  // param. The order 1, 4, 7 matters, because the periods are numbered along it.
  standIns.Register("GoodsSpecInfoSelectWindow", 1, [](const StandInRun&, void* param) {
    for (int spec : {1, 4, 7}) {
      json::value m = json::value::make_map();
      m.set_item("SpecID", json::value(spec));
      m.set_item("Number", json::value(L"1"));
      m.set_item("Price", json::value(L"129.00"));
      static_cast<SpecInfoPickParams*>(param)->SpecInfo->push_back(m);
    }
  });
  boxes.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
  std::wstring told;
  // Posted before #btn_new_goods is clicked, so that it runs once the editor is up. It captures
  // the locals by reference and must therefore run before the test body ends, which the pump after
  // the click sees to.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = ActiveCoolWindow();
    // If another window is active, the task gives up, told stays empty and the comparison below
    // reports it.
    if (!w || GetWindowRegistryName(w) != "GoodsCycleDetailWindow") return;
    for (const auto& [field, text] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"#sd_cycleno", L"QV-E2E"}, {L"#sd_cyclename", L"端到端三期"}, {L"#sd_frequency", L"14"}})
      in::TypeText(Find(w, field), text);
    in::ChooseOption(Find(w, L"#sd_goodstype"), json::value(2));
    qvview::Pump();
    // Posted ahead of the click on #btn_add, which opens the dialog this task looks for.
    PostGuiTask([] {
      htmlayout::CCoolWindow* d = ActiveCoolWindow();
      if (!d || GetWindowRegistryName(d) != "GoodsCycleAddWindow") return;
      in::Click(Find(d, L"#btn_select_goods"));
      qvview::Pump();
      in::Click(Find(d, L"#btn_insert_cyclenumber"));
      in::Click(Find(d, L"#btn_save"));
      qvview::Pump();
      // A ModalResult still at -1 means the save did not end the dialog. Closing it keeps the test
      // from hanging, and the checks at the end then fail instead.
      if (d->ModalResult == -1) win::PostMessageW(d->hwnd(), win::WM_CLOSE, 0, 0);
    });
    in::Click(Find(w, L"#btn_add"));
    qvview::Pump();
    // Read before the save, because the editor closes with it.
    told = GetCtrlText(w, "#txt_goodsinfo", L"");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(in::Click(Find(list, L"#btn_new_goods")));
  win::PumpUntilIdle();
  EXPECT_EQ(told, L"已添加3期货品");
  const std::vector<std::string> id = Column("SELECT CycleID FROM g_goods_cyclelist WHERE CycleNO='QV-E2E'");
  ASSERT_EQ(id.size(), 1u);
  // Type 2 was chosen and 14 typed in; the 1 in the middle is what the editor stores when the
  // frequency type is left alone.
  EXPECT_EQ(Column("SELECT CONCAT(GoodsType, ':', FrequencyType, ':', Frequency) FROM g_goods_cyclelist WHERE CycleID=" +
                   id[0]),
            (std::vector<std::string>{"2:1:14"}));
  // The picked SKUs 1, 4 and 7 take periods 1, 2 and 3, one row each.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CycleNumber) FROM g_goods_cycle_extend WHERE CycleID=" + id[0] +
                   " ORDER BY CycleNumber"),
            (std::vector<std::string>{"1:1", "4:2", "7:3"}));
  // The archive reads itself again after the save and lists the new record.
  EXPECT_TRUE(Find(list, (L"#goods_list > tr[rec_id='" + qv::Utf8ToWide(id[0]) + L"']").c_str()));
}

}  // namespace
}  // namespace qvtest
