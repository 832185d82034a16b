// Lists in windows opened by name: automatic binding before the window's own
// creation handler, and the page-size element remembered per window.
#include <soci/soci.h>

#include "app/base/base_window.h"
#include "app/base/cool_panel.h"
#include "app/base_window_fixture.h"
#include "app/core/gui_task.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_classes.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db_list_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

const char* kListWindowPage = R"(<html><head><link rel="stylesheet" href="listview.css"></head><body>
<table class="listview" id="goods" fixedrows="1" auto_bind="goods_mgr__all_goodslist" page_size="#ps"></table>
<input id="ps" type="text">
<table class="listview" id="byselect" fixedrows="1" auto_bind="goods_mgr__all_goodslist" page_size="#ps2"></table>
<select id="ps2"><option value="50">50</option><option value="1000">1000</option></select>
<table class="listview" id="literal" auto_bind="select GoodsNO from g_goods_goodslist"></table>
<table class="listview" id="empty" auto_bind=""></table>
</body></html>)";

class CGoodsListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration() {
    static const WindowClassRegistration r{"QvGoodsListTest",
                                           "CGoodsListWindow",
                                           L"test/goods.html",
                                           L"货品",
                                           800,
                                           600,
                                           0x13CF0000,
                                           0x13CF0000,
                                           0};
    return r;
  }
  static inline int rowsAtCreate = -1;
  void OnCreate(void*) override {
    rowsAtCreate = static_cast<int>(root().find_first(L"#goods").children_count());
  }
};
QV_REGISTER_WINDOW(CGoodsListWindow);

class DbListWindow : public DbListTest {
 protected:
  void SetUp() override {
    DbListTest::SetUp();
    win::ResetWindowSystemForTest();
    SetUiThreadId(win::GetCurrentThreadId());
    ASSERT_TRUE(RegisterCoolWindowClasses(nullptr));
    ASSERT_TRUE(RegisterCoolPanelClass());
    AddResourceLoader(new StringPageLoader(
        {{L"test/goods.html", kListWindowPage},
         {L"test/listview.css",
          ReadFileBytes(std::string(QV_SOURCE_DIR) + "/resources/common/listview.css")}}));
    OpenLocalConfigDb("sqlite3://db=" + (dir_ / "config.qvx").string());
  }
  void TearDown() override {
    CloseLocalConfigDb();
    win::ResetWindowSystemForTest();
    qvview::ResetViewsForTest();
    FreeResourceLoaders();
    DbListTest::TearDown();
  }
  CBaseWindow* Open() {
    CBaseWindow* w = OpenWindowByName(nullptr, "goods", "QvGoodsListTest", nullptr, true, nullptr);
    if (w) root_ = w->root();
    return w;
  }
  element R(const wchar_t* sel) const { return root_.find_first(sel); }
  std::string Saved() {
    std::string value;
    soci::indicator ind = soci::i_null;
    LocalConfigSession() << "select value from config where key='local_pagesize_QvGoodsListTest'",
        soci::into(value, ind);
    return ind == soci::i_ok ? value : "<none>";
  }

  win::FakeClock clock_;
  win::ScopedClock scoped_{&clock_};
  ScriptedResponder noUnexpectedBoxes_;
  TempDir dir_;
  element root_;
};

TEST_F(DbListWindow, AutoBindRunsBeforeOnCreateAndOnlyForCatalogKeys) {
  AddGoods(3);
  CGoodsListWindow::rowsAtCreate = -1;
  ASSERT_TRUE(Open());
  EXPECT_EQ(CGoodsListWindow::rowsAtCreate, 4);
  EXPECT_EQ(R(L"#byselect").children_count(), 4u);
  // A page attribute that is no catalog key is never run, nor is an empty one.
  for (const auto& sql : Sql()) EXPECT_EQ(sql.find("select GoodsNO"), std::string::npos) << sql;
  EXPECT_EQ(R(L"#literal").children_count(), 0u);
  EXPECT_EQ(R(L"#empty").children_count(), 0u);
  EXPECT_EQ(R(L"#empty").get_attribute(L"selected_count_value"), nullptr);
}

TEST_F(DbListWindow, TypedPageSizeIsHeldToItsRangeAndRemembered) {
  AddGoods(3);
  ASSERT_TRUE(Open());
  ClearRequests();
  in::TypeText(R(L"#ps"), L"5000");
  EXPECT_EQ(R(L"#ps").get_value().to_string(), L"30");
  EXPECT_EQ(R(L"#ps").get_attribute(L"value", L""), L"30");
  EXPECT_EQ(Saved(), "30");
  EXPECT_TRUE(Sql().empty()) << "typing does not bind again";

  // Chosen sizes re-page the list; sizes from 1000 up are used but not remembered.
  in::ChooseOption(R(L"#ps2"), json::value(50));
  EXPECT_EQ(Saved(), "50");
  ClearRequests();
  in::ChooseOption(R(L"#ps2"), json::value(1000));
  EXPECT_EQ(Saved(), "50");
  const std::string goods = GetCatalogSql("goods_mgr__all_goodslist");
  EXPECT_EQ(Sql(), (std::vector<std::string>{goods + " LIMIT 1000"}));
}

TEST_F(DbListWindow, ConfigListsReadTheLocalFile) {
  LocalConfigSession() << "insert or replace into config(key, value) values('a_key', '7')";
  AddGoods(1);
  ASSERT_TRUE(Open());
  element cfg = element::create(*root_.document(), L"div");
  cfg.set_html(
      LR"(<table class="listview" id="cfg" db_src="CONFIG" fixedrows="1" row_template="#cfgtpl">
<tr class="header"><td>键</td><td>值</td></tr></table>
<table><tr id="cfgtpl"><td field="key"></td><td field="value"></td></tr></table>)");
  root_.append(cfg);
  ClearRequests();
  json::value r;
  ASSERT_TRUE(R(L"#cfg").xcall("bind", {json::value("select key, value from config where key='a_key'")}, &r));
  EXPECT_EQ(r, json::value(true));
  EXPECT_TRUE(Sql().empty()) << "nothing goes to the server";
  ASSERT_EQ(R(L"#cfg").children_count(), 2u);
  EXPECT_EQ(R(L"#cfg").child(1).child(1).text(), L"7");
}

}  // namespace
}  // namespace qvtest
