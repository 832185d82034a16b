// 库存同步全局设置 on MariaDB: the dialog shows the apistock_* settings, refuses an
// interval below 1, stores all five (mode 1 when no radio is on) and closes with 1.
#include <gtest/gtest.h>

#include "api_goods_match_fixture.h"
#include "server/lost_commit_session.h"
#include "services/basic_tools/sys_config.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Lets the cases overwrite the real settings of the server: the rows are copied aside before each
// case and put back after it.
class GlobalSyncSettings : public MatchesOnServer {
 protected:
  void SetUp() override {
    MatchesOnServer::SetUp();
    Exec("DROP TEMPORARY TABLE IF EXISTS qv_keep_apistock");
    // The backslash makes the underscore a literal one, so that just keys starting with apistock_
    // are copied. Unescaped, it would stand for any single character.
    Exec("CREATE TEMPORARY TABLE qv_keep_apistock AS SELECT * FROM g_cfg_sys WHERE CfgKey LIKE 'apistock\\_%'");
  }
  void TearDown() override {
    // The delete comes first, so that keys a case added go too and the copied rows do not land
    // beside changed ones.
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey LIKE 'apistock\\_%'");
    Exec("INSERT INTO g_cfg_sys SELECT * FROM qv_keep_apistock");
    Exec("DROP TEMPORARY TABLE qv_keep_apistock");
    MatchesOnServer::TearDown();
  }
  // A missing element also counts as off, so a false result alone does not prove that the control
  // exists.
  static bool On(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    const element e = Find(w, sel);
    return e && e.get_state(0x40);
  }
  static void Toggle(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(in::Click(Find(w, sel)));
    qvview::Pump();
  }
  // Joins the five values in the order of this list; 1|0|1|30|3| means an interval of 30 and mode
  // 3.
  std::string Stored() {
    std::string out;
    for (const char* k : {"apistock_bAutoSyn", "apistock_bSynEmpty", "apistock_bAutoListing", "apistock_nSynInterval",
                          "apistock_nSynModeID"})
      out += std::to_string(BasicTools::GetSysConfigInt(k)) + "|";
    return out;
  }
};

TEST_F(GlobalSyncSettings, ShowsRefusesAZeroIntervalAndStoresAllFive) {
  for (const auto& [k, v] : {std::pair{"apistock_bAutoSyn", 1}, {"apistock_bSynEmpty", 0},
                             {"apistock_bAutoListing", 1}, {"apistock_nSynInterval", 30}, {"apistock_nSynModeID", 3}})
    BasicTools::SetSysConfigInt(k, v);
  // Each flag starts as the opposite of what is expected, so the checks fail if the window never
  // opens.
  bool autoSyn = false, synEmpty = true, listing = false, mode3 = false;
  std::wstring interval;
  const int result = Run("StockSynGlobalSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    autoSyn = On(w, L"[field=stock_bAutoSyn]");
    synEmpty = On(w, L"[field=stock_bSynEmpty]");
    listing = On(w, L"[field=apistock_bAutoListing]");
    mode3 = On(w, L"[field=stock_nSynModeID][value=\"3\"]");
    interval = GetCtrlText(w, "[field=stock_nSynInterval]", L"?");
    // 0 is the largest value that must be refused; 1, the smallest allowed, is typed further down.
    Type(w, L"[field=stock_nSynInterval]", L"0");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"同步时间请填写大于0的整数");
    in::Click(Find(w, L".btn_save"));
    qvview::Pump();
    // Read before the second attempt: the refused save must not have stored even the four valid
    // settings.
    EXPECT_EQ(Stored(), "1|0|1|30|3|");
    // Together with the two toggles and the interval below, this leads to 0|1|1|1|5|. The listing
    // switch stays untouched and must keep its 1.
    Toggle(w, L"[field=stock_bSynEmpty]");
    Toggle(w, L"[field=stock_bAutoSyn]");
    Toggle(w, L"[field=stock_nSynModeID][value=\"5\"]");
    Type(w, L"[field=stock_nSynInterval]", L"1");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功");
    in::Click(Find(w, L".btn_save"));
    qvview::Pump();
  });
  EXPECT_TRUE(autoSyn);
  EXPECT_FALSE(synEmpty);
  EXPECT_TRUE(listing);
  EXPECT_TRUE(mode3);
  EXPECT_EQ(interval, L"30");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Stored(), "0|1|1|1|5|");
}

TEST_F(GlobalSyncSettings, NoModeStoredOutsideOneToFiveSavesModeOne) {
  // No radio has the value 9, so the dialog opens with none of them on.
  BasicTools::SetSysConfigInt("apistock_nSynModeID", 9);
  // A valid interval, so that the save gets past the interval check and reaches the choice of the
  // mode.
  BasicTools::SetSysConfigInt("apistock_nSynInterval", 10);
  bool anyOn = true;
  Run("StockSynGlobalSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    anyOn = static_cast<bool>(Find(w, L"[field=stock_nSynModeID]:checked"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功");
    in::Click(Find(w, L".btn_save"));
    qvview::Pump();
  });
  EXPECT_FALSE(anyOn);
  EXPECT_EQ(BasicTools::GetSysConfigInt("apistock_nSynModeID"), 1);
}

// The five settings go in one transaction read back by their values: a commit lost on
// its way stores none of them and keeps the dialog; the next press, whose reply is lost
// after the commit, is told stored and closes.
TEST_F(GlobalSyncSettings, ALostCommitStoresAllFiveOrNone) {
  for (const auto& [k, v] : {std::pair{"apistock_bAutoSyn", 1}, {"apistock_bSynEmpty", 0},
                             {"apistock_bAutoListing", 1}, {"apistock_nSynInterval", 30}, {"apistock_nSynModeID", 3}})
    BasicTools::SetSysConfigInt(k, v);
  LostCommitSession lost(&s_);
  bool keptOpen = false;
  std::string between;
  const int result = Run("StockSynGlobalSettingWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The changes are made once and serve both presses, so the second save also shows that the
    // dialog kept its input after the failure.
    Toggle(w, L"[field=stock_bAutoSyn]");
    Toggle(w, L"[field=stock_nSynModeID][value=\"5\"]");
    Type(w, L"[field=stock_nSynInterval]", L"15");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，设置未保存，已重新连接，请重新保存");
    lost.ArmBeforeCommit();
    in::Click(Find(w, L".btn_save"));
    qvview::Pump();
    EXPECT_TRUE(lost.Dropped());
    // -1 is the value while the dialog is still running; a close would have set another result.
    keptOpen = w->ModalResult == -1;
    // Taken between the two presses. It must equal the starting values as a whole, since a mix of
    // old and new would mean a partly stored save.
    between = Stored();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：保存成功");
    lost.Arm();
    in::Click(Find(w, L".btn_save"));
    qvview::Pump();
    // Checked after each press, because both texts are expected only when the connection really
    // broke.
    EXPECT_TRUE(lost.Dropped());
  });
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(between, "1|0|1|30|3|");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Stored(), "0|0|1|15|5|");
}

}  // namespace
}  // namespace qvtest
