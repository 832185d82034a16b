// The goods archive end to end on the private MariaDB: Ctrl+G and the main menu open
// it in a tab over the demo data, it counts the active goods, and a stop and a delete
// change the database as they should. The demo rows are put back afterwards.
#include <gtest/gtest.h>

#include "app/base/cool_panel.h"
#include "app/core/gui_task.h"
#include "app/elements/element_helpers.h"
#include "app/framework/view.h"
#include "db/localconfig/local_config.h"
#include "platform/htmlayout/input.h"
#include "shell/main/main_window.h"
#include "support/goods_archive_demo.h"
#include "support/test_paths.h"
#include "tests/server/import_samples_fixture.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Fixture for the goods archive inside the real main window. SetUp adds the panel window class and
// a local config database to what the base fixture prepares; TearDown closes the windows first and
// then puts the demo goods back. The helpers act on the list as a user does, by search, click and
// context menu.
class GoodsArchiveOnServer : public ImportSamplesOnServer {
 protected:
  void SetUp() override {
    ImportSamplesOnServer::SetUp();
    ASSERT_TRUE(RegisterCoolPanelClass());
    // The config database lives in the fixture's own directory, so settings do not pass from one
    // test to the next.
    OpenLocalConfigDb("sqlite3://db=" + (config_.path() / "config.qvx").string());
  }
  void TearDown() override {
    // Asks for the first open window anew after each destruction, because destroying one may take
    // others with it and leave a stored pointer dangling.
    while (htmlayout::CCoolWindow* w = FirstOpenWindow()) {
      win::DestroyWindow(w->hwnd());
      win::PumpUntilIdle();
    }
    RestoreGoodsArchiveDemo(s_);
    // Runs after the restore so that it works on the demo rows and not on those the test left.
    ExecuteWithValues(s_, "CALL SP_REFRESH_CLASSBRAND_INDEX()");
    CloseLocalConfigDb();
    ImportSamplesOnServer::TearDown();
  }
  int ActiveGoods() {
    return std::stoi(Column("SELECT COUNT(*) FROM g_goods_goodslist WHERE bBlockUp=0 AND bFit=0").at(0));
  }
  static htmlayout::dom::element Row(CBaseWindow* w, int id) {
    return Find(w, (L"#goods_list > tr[rec_id=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // Clears the box before typing, or a second number would be added to the first one.
  static void Search(CBaseWindow* w, const std::wstring& goodsNo) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(2)));
    SetCtrlText(w, "#search_item", L"");
    in::TypeText(Find(w, L"#search_item"), goodsNo);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // The left click makes the row current before the right click opens the menu whose item is then
  // chosen.
  static void Menu(CBaseWindow* w, const htmlayout::dom::element& row, const wchar_t* item) {
    EXPECT_TRUE(in::Click(row));
    EXPECT_TRUE(in::RightClick(row));
    EXPECT_TRUE(in::Click(Find(w, item)));
    qvview::Pump();
  }

 private:
  // A member, so it outlives TearDown, where the database opened in it is closed.
  TempDir config_;
};

TEST_F(GoodsArchiveOnServer, OpensFromTheMenuAndStopsAndDeletesOnTheDatabase) {
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  // Ctrl+G, wherever the focus is, as the menu item says.
  EXPECT_EQ(Find(main, L"#li_m_goodsstock").get_attribute(L"target", L""), L"GoodsStockWindow");
  in::Key(*Find(main, L"body").document(), 'G', htmlayout::CONTROL_KEY_PRESSED);
  qvview::Pump();
  ASSERT_TRUE(Find(main, L"#tab_strip [panel=\"GoodsStockWindow\"]"));
  CBaseWindow* list = main->ActiveTabWindow();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetWindowRegistryName(list), "GoodsStockWindow");
  EXPECT_EQ(Find(list, L"#goods_list").get_attribute_int(L"total_count_value", -1), ActiveGoods());
  // The menu item shows the same tab.
  ASSERT_TRUE(in::Click(Find(main, L"#li_goods")));
  ASSERT_TRUE(in::Click(Find(main, L"#li_m_goodsstock")));
  qvview::Pump();
  // The same pointer shows that the menu brought the existing tab forward and opened no second
  // one.
  EXPECT_EQ(main->ActiveTabWindow(), list);

  // Stop: 20106 has stock.
  const int before = ActiveGoods();
  // Goods with stock are stopped only after this question, so Yes is queued before the menu is
  // used.
  boxes.ExpectMessageBox(win::IDYES).Text(L"选中的货物中有货物存在库存，是否继续？");
  Search(list, L"QA20106");
  Menu(list, Row(list, 20106), L"#mnu_stop_goods");
  EXPECT_EQ(Column("SELECT bBlockUp FROM g_goods_goodslist WHERE GoodsID=20106"), std::vector<std::string>{"1"});
  EXPECT_EQ(Column("SELECT Summary FROM g_goods_editlog WHERE GoodsID=20106 ORDER BY RecID DESC LIMIT 1"),
            std::vector<std::string>{"停用货品"});
  EXPECT_EQ(ActiveGoods(), before - 1);

  // Delete: 20105 goes with its SKU, barcode, stock, position and platform match.
  Search(list, L"QA20105");
  Menu(list, Row(list, 20105), L"#mnu_del_goods");
  // The goods have the id 20105 but their SKU is 20107, so tables keyed by SKU are checked with
  // the second number.
  for (const char* q : {"SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID=20105",
                        "SELECT COUNT(*) FROM g_goods_goodsspec WHERE GoodsID=20105",
                        "SELECT COUNT(*) FROM g_goods_barcode WHERE SpecID=20107",
                        "SELECT COUNT(*) FROM g_stock_spec WHERE SpecID=20107",
                        "SELECT COUNT(*) FROM g_stock_positions WHERE SpecID=20107",
                        "SELECT COUNT(*) FROM g_api_specmatch WHERE GoodsID=20105"})
    EXPECT_EQ(Column(q), std::vector<std::string>{"0"}) << q;
  EXPECT_FALSE(Row(list, 20105));
  in::Click(Find(list, L"#btn_search_cancel"));
  qvview::Pump();
  // Without the search the list counts the active goods again: one stopped and one deleted, so 20
  // at the start would give 18.
  EXPECT_EQ(Find(list, L"#goods_list").get_attribute_int(L"total_count_value", -1), before - 2);
}

// 货品管理 > 货品分类: a sub-class added under 充电器 takes its goods, with its path.
TEST_F(GoodsArchiveOnServer, ClassTreeFromTheMenuAddsASubClassThatTakesItsFathersGoods) {
  const std::vector<std::string> chargers = Column("SELECT GoodsID FROM g_goods_goodslist WHERE ClassID=20104 ORDER BY 1");
  // With no goods in the class, the comparison at the end would pass on two empty lists.
  ASSERT_FALSE(chargers.empty());
  OpenWindowByName(nullptr, nullptr, "main", nullptr, true, nullptr);
  CMainWindow* main = CMainWindow::Instance();
  ASSERT_NE(main, nullptr);
  // Takes the window object from the user data of whichever window is active, which is how a
  // posted task reaches a dialog it has no pointer to.
  auto active = [] {
    return reinterpret_cast<htmlayout::CCoolWindow*>(win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
  };
  std::string opened;
  // Posted before the menu click, because that click opens a dialog and does not return until it
  // closes; the task runs meanwhile.
  PostGuiTask([&] {
    htmlayout::CCoolWindow* tree = active();
    // Returning early leaves opened empty, and the check after the menu click reports it.
    if (!tree) return;
    opened = GetWindowRegistryName(tree);
    const htmlayout::dom::element node = Find(tree, L"#wigt_class option[value=\"20104\"]");
    // Expands the ancestors of the class first, so that its node is on show when it is chosen.
    for (htmlayout::dom::element p = node.parent(); p && p.tag() == L"option"; p = p.parent())
      p.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    EXPECT_TRUE(in::ChooseOption(Find(tree, L"#wigt_class"), json::value(20104)));
    boxes.ExpectMessageBox(win::IDYES).Text(L"新建子类后，原来属于此分类下的货品将自动属于新建的子类,是否继续？");
    // Nested for the same reason: the click on #btn_new_subclass below waits for the name dialog,
    // which this task fills in and saves.
    PostGuiTask([&] {
      htmlayout::CCoolWindow* edit = active();
      if (!edit) return;
      EXPECT_EQ(GetWindowRegistryName(edit), "GoodsClassNewWindow");
      in::TypeText(Find(edit, L"#edt_classname"), L"车载快充");
      in::Click(Find(edit, L"#btn_save"));
    });
    in::Click(Find(tree, L"#btn_new_subclass"));
    // Closes the class window, so that the menu click that opened it can return.
    win::SendMessageW(tree->hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  });
  ASSERT_TRUE(in::Click(Find(main, L"#li_goods")));
  ASSERT_TRUE(in::Click(Find(main, L"#li_m_goodsclass")));
  qvview::Pump();
  EXPECT_EQ(opened, "GoodsClassWindow");
  const auto sub = Column("SELECT ClassID FROM g_goods_goodsclass WHERE ClassName='车载快充'");
  ASSERT_EQ(sub.size(), 1u);
  // The path is the father's with the new id added: for an id of 20200 it would be
  // 0>20101>20103>20104>20200>.
  EXPECT_EQ(Column("SELECT TreeIndex FROM g_goods_goodsclass WHERE ClassID=" + sub[0]),
            std::vector<std::string>{"0>20101>20103>20104>" + sub[0] + ">"});
  // Both queries sort by GoodsID, so equal vectors mean that the same goods moved, with none lost
  // or added.
  EXPECT_EQ(Column("SELECT GoodsID FROM g_goods_goodslist WHERE ClassID=" + sub[0] + " ORDER BY 1"), chargers);
}

}  // namespace
}  // namespace qvtest
