// The pack list end to end on the private MariaDB: 货品管理 > 货品组合装 opens it in a
// tab over the demo packs, 新建 opens the editor, and a pack of two demo SKUs is saved
// with the shares the editor computed. The rows it adds are removed again.
#include <gtest/gtest.h>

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

// Follows a user's path through the real windows, from the main menu to the list tab, the editor
// and the save, then compares the editor's figures with the stored rows. The picker's answer and
// the editor's script must both be in place before the new button is clicked, because the editor
// is worked while that click is still in progress. The code QVF20695 ties the parts together: the
// script types it, the queries find the pack by it as GoodsNO, and TearDown deletes by it.
class PackListOnServer : public AdminOnServer {
 protected:
  void SetUp() override {
    AdminOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    // The local settings live in a temporary folder, so each run starts with its own file.
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
  }
  void TearDown() override {
    // Windows go first, while the session and the local settings they may use are still open;
    // pumping lets each one finish closing before the next is looked up.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    // Each of these deletes finds its rows by joining to the goods row, and this one needs the SKU
    // rows as well. Barcodes therefore go before SKUs, and the goods row goes last; in another
    // order the join would match nothing and leave rows behind.
    ExecuteWithValues(s_, "DELETE b FROM g_goods_barcode b JOIN g_goods_goodsspec gs ON gs.SpecID=b.SpecID JOIN "
                          "g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE g.GoodsNO='QVF20695'");
    ExecuteWithValues(s_, "DELETE e FROM g_goods_editlog e JOIN g_goods_goodslist g ON g.GoodsID=e.GoodsID WHERE "
                          "g.GoodsNO='QVF20695'");
    ExecuteWithValues(s_, "DELETE fd FROM g_goods_fitdetail fd JOIN g_goods_goodslist g ON g.GoodsID=fd.FitID WHERE "
                          "g.GoodsNO='QVF20695'");
    ExecuteWithValues(s_, "DELETE gs FROM g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE "
                          "g.GoodsNO='QVF20695'");
    ExecuteWithValues(s_, "DELETE FROM g_goods_goodslist WHERE GoodsNO='QVF20695'");
    CloseLocalConfigDb();
    AdminOnServer::TearDown();
  }

  ScriptedResponder boxes;
  StandInWindows standIns;

 private:
  TempDir config_;
};

TEST_F(PackListOnServer, TheGoodsMenuOpensThePackListWhereANewPackOfTwoSkusIsSaved) {
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(in::Click(Find(main, L"#li_goods")));
  EXPECT_TRUE(in::Click(Find(main, L"#li_m_goodsfit")));
  // The tab is opened by queued work, so the messages must run before the active tab is read.
  qvview::Pump();
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(GetWindowRegistryName(list), "GoodsFitWindow");
  EXPECT_TRUE(Find(list, L"#goodsfit_list > tr[rec_id='20601']"));

  // Answers the SKU picker with SKUs 1 and 4 by writing into the caller's own parameters.
  standIns.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    *static_cast<SpecPickParams*>(param)->SpecVector = {1, 4};
  });
  std::wstring shares;
  // Queued now and run once the click below has opened the editor, which it finds as the active
  // window.
  PostGuiTask([&] {
    auto* w = reinterpret_cast<htmlayout::CCoolWindow*>(
        win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
    // In any other window the script does nothing; shares then stays empty and the comparison
    // below fails.
    if (!w || GetWindowRegistryName(w) != "GoodsFitEditWindow") return;
    in::Click(Find(w, L"#btn_new_items"));
    qvview::Pump();
    // The shares are read before the price is typed, so they are what the editor computed from the
    // picked SKUs alone.
    for (const auto& cell : Find(w, L"#goodsfit_detail").select_all(L"[field=WeightRate]"))
      shares += ElementValueText(cell, L"") + L" ";
    for (const auto& [field, text] : std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"[field=GoodsName]", L"端到端组合"}, {L"[field=SpecBarcode]", L"QVF20695"},
             {L"[field=Barcode]", L"6920695000001"}, {L"[field=PriceDetail]", L"188.9"}})
      in::TypeText(Find(w, field), text);
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
    // A result still at -1 means the save didn't end the editor; closing it lets the click that
    // opened it return, so the test fails instead of hanging.
    if (w->ModalResult == -1) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(in::Click(Find(list, L"#btn_new_goodsfit")));
  win::PumpUntilIdle();
  // The shares add up to exactly one, 0.6829 + 0.3171 = 1.0000, and the same four decimals must
  // come back from the table in the order picked.
  EXPECT_EQ(shares, L"0.6829 0.3171 ");
  EXPECT_EQ(Column("SELECT CONCAT(fd.SpecID, ':', fd.WeightRate) FROM g_goods_fitdetail fd JOIN g_goods_goodslist g ON "
                   "g.GoodsID=fd.FitID WHERE g.GoodsNO='QVF20695' ORDER BY fd.RecID"),
            (std::vector<std::string>{"1:0.6829", "4:0.3171"}));
  // The list reads itself again after the save and shows the new pack.
  const std::vector<std::string> id = Column("SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO='QVF20695'");
  // Guards id[0] below and shows that the save made one pack, not two.
  ASSERT_EQ(id.size(), 1u);
  EXPECT_TRUE(Find(list, (L"#goodsfit_list > tr[rec_id='" + qv::Utf8ToWide(id[0]) + L"']").c_str()));
}

}  // namespace
}  // namespace qvtest
