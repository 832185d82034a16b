// The goods side windows end to end on the private MariaDB: the main menu opens them
// over the demo data, and the provider sheet imports through the provider list.
// Rows added here are removed again, as the area shares one database.
#include <gtest/gtest.h>

#include "app/base/cool_panel.h"
#include "app/common/error_list.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/localconfig/local_config.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/server/import_samples_fixture.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class GoodsSideWindowsOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows.push_back(r);
    });
  }
  void TearDown() override {
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // The imported rows are known by SKU 1 and the ending -T01 of the provider's goods number.
    ExecuteWithValues(s_, "DELETE FROM g_goods_provider WHERE SpecID = 1 AND ProviderGoodsNO LIKE '%-T01'");
    CloseLocalConfigDb();
    ImportSamplesOnServer::TearDown();
  }
  // Opens a "货品管理" item of the main window's menu.
  CMainWindow* OpenFromMenu(const wchar_t* item) {
    // Returns null when the main window did not open, which the callers assert. For an item that
    // opens a modal dialog this call lasts until the dialog is closed.
    OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
    CMainWindow* main = CMainWindow::Instance();
    if (!main) return nullptr;
    EXPECT_TRUE(in::Click(Find(main, L"#li_goods")));
    EXPECT_TRUE(in::Click(Find(main, item)));
    qvview::Pump();
    return main;
  }

  // Collects the refused rows over all imports of a case.
  std::vector<std::wstring> errorRows;

 private:
  // TearDown closes the database in this directory before the member is destroyed.
  TempDir config_;
  StandInWindows standIns_;
};

TEST_F(GoodsSideWindowsOnServer, ProviderListOpensInATabAndImportsTheDemoSheet) {
  CMainWindow* main = OpenFromMenu(L"#li_m_purchaseprovider");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(Find(main, L"#tab_strip [panel=\"GoodsProviderWindow\"]"));
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetWindowRegistryName(list), "GoodsProviderWindow");
  // The list leaves out stopped SKUs, goods and providers, so the count applies the same three
  // conditions.
  const std::string visible =
      "SELECT COUNT(*) FROM g_goods_provider gp JOIN g_goods_goodsspec gs ON gs.SpecID=gp.SpecID JOIN "
      "g_goods_goodslist g ON g.GoodsID=gs.GoodsID JOIN g_cfg_providerlist p ON p.ProviderID=gp.ProviderID "
      "WHERE gs.bBlockUp=0 AND g.bBlockUp=0 AND p.bBlockUp=0";
  const int before = std::stoi(Column(visible).at(0));
  EXPECT_GT(before, 0);
  // A missing attribute reads as -1, which cannot equal a count above 0.
  EXPECT_EQ(Find(list, L"#spec_provider_list").get_attribute_int(L"total_count_value", -1), before);

  sample = "providergoods.csv";
  boxes.ExpectMessageBox(win::IDOK).Text(L"处理完成！");
  ASSERT_TRUE(in::Click(Find(list, L"#btn_import")));
  qvview::Pump();
  EXPECT_EQ(Column("SELECT GROUP_CONCAT(CONCAT(ProviderID, ':', ProviderGoodsNO) ORDER BY ProviderID) FROM "
                   "g_goods_provider WHERE SpecID = 1 AND ProviderGoodsNO LIKE '%-T01'"),
            std::vector<std::string>{"1:HZ-T01,2:NB-T01"});
  // The sheet also holds rows that are refused, so two good rows and a filled error list belong
  // together.
  EXPECT_FALSE(errorRows.empty());
  // The list reads itself again only when asked to.
  EXPECT_EQ(Find(list, L"#spec_provider_list").get_attribute_int(L"total_count_value", -1), before);
  ASSERT_TRUE(in::Click(Find(list, L"#btn_refresh")));
  qvview::Pump();
  // The two imported rows, HZ-T01 and NB-T01, raise the total by 2.
  EXPECT_EQ(Find(list, L"#spec_provider_list").get_attribute_int(L"total_count_value", -1), before + 2);
}

// A run whose answer never came is told "已重新读取", so the list must show what the
// server holds without 刷新.
TEST_F(GoodsSideWindowsOnServer, AProviderImportWhoseReplyIsLostReadsTheListAgain) {
  CMainWindow* main = OpenFromMenu(L"#li_m_purchaseprovider");
  ASSERT_NE(main, nullptr);
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  const int before = Find(list, L"#spec_provider_list").get_attribute_int(L"total_count_value", -1);
  ASSERT_GT(before, 0);

  sample = "providergoods.csv";
  {
    // Lives just for this block, so it has ended before the queries below check the result.
    LostCommitSession lost(&s_);
    // The reply is dropped after the import procedure was called, so the server has the rows while
    // the client cannot know it.
    lost.ArmAfter("call SP_IMPORT_PROVIDERGOODS");
    boxes.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
    ASSERT_TRUE(in::Click(Find(list, L"#btn_import")));
    qvview::Pump();
    // Makes sure the loss really took place. Otherwise the case would test a plain import.
    EXPECT_TRUE(lost.Dropped());
  }
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_goods_provider WHERE SpecID = 1 AND ProviderGoodsNO LIKE '%-T01'"),
            std::vector<std::string>{"2"});
  // The total already includes both rows although 刷新 was not clicked.
  EXPECT_EQ(Find(list, L"#spec_provider_list").get_attribute_int(L"total_count_value", -1), before + 2);
}

TEST_F(GoodsSideWindowsOnServer, WeighingOpensAsADialogAndStoresAWeight) {
  std::string name;
  std::wstring shown;
  // Posted before the menu is used, since the weighing dialog is modal and its message loop runs
  // the task.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    if (!w) return;
    name = GetWindowRegistryName(w);
    const htmlayout::dom::element edit = Find(w, L"#edt_barcode");
    // The Return key below is sent to the document and not to the field, so the field needs the
    // focus.
    edit.set_focus();
    in::TypeText(edit, L"6900001000001");
    in::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
    // The goods name appears after the code is confirmed, so it is read before the weight is
    // entered.
    shown = GetCtrlText(w, "#goods_info [field=GoodsName]", L"");
    SetCtrlText(w, "#edt_weight", L"0.75");
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  // Must be read before the menu opens the dialog, because the new weight is stored during that
  // call.
  const std::string before =
      Column("SELECT CAST(SpecWeight AS CHAR) FROM g_goods_goodsspec WHERE SpecID=1").at(0);
  CMainWindow* main = OpenFromMenu(L"#li_m_goodsweighing");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(name, "GoodsWeighingWindow");
  EXPECT_EQ(shown, L"纯棉T恤");
  EXPECT_EQ(Column("SELECT CAST(SpecWeight AS CHAR) FROM g_goods_goodsspec WHERE SpecID=1"),
            std::vector<std::string>{"0.7500"});
  // SKU 1 is a row of the demo data, so its weight is written back and not deleted. The log
  // entries go by the start of their summary.
  ExecuteWithValues(s_, "UPDATE g_goods_goodsspec SET SpecWeight=" + before + " WHERE SpecID=1");
  ExecuteWithValues(s_, "DELETE FROM g_goods_editlog WHERE Summary LIKE '货品称重%'");
}

}  // namespace
}  // namespace qvtest
