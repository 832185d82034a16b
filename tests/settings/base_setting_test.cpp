// The base catalogues: which catalogue each Type shows, picking, the row editors,
// adding a provider, and parameters or input the window must refuse.
#include "settings/base_setting/base_setting_window.h"

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Fixture for the catalogue window. One json map does both jobs: it carries Type and bGetData in,
// and after a pick it carries the chosen row's id back out under OperationID.
class BaseSettingTest : public SettingsTest {
 protected:
  // The base SetUp has to run first, since db_ is used right after it. The ids differ between the
  // four tables (3 and 8, 4 and 9, 5 and 10, 6 and 11), so an id taken from the wrong catalogue
  // cannot pass by coincidence.
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName) values (3, '主仓'), (8, '北京仓');
      insert into g_cfg_shoplist(ShopID, ShopName) values (4, '天猫旗舰店'), (9, '京东自营店');
      insert into g_cfg_providerlist(ProviderID, ProviderName) values (5, '甲供应商'), (10, '乙供应商');
      insert into g_cfg_logisticlist(LogisticID, LogisticName) values (6, '顺丰速运'), (11, '中通快递');
    )");
  }
  // Type selects the catalogue: 1 warehouses, 2 shops, 3 providers, 4 logistics companies. With
  // getData 1 a double click returns the row to the caller; with 0 the window browses and a double
  // click opens the row's editor.
  static json::value Param(int type, int getData) {
    json::value m = json::value::make_map();
    m.set_item("Type", json::value(type));
    m.set_item("bGetData", json::value(getData));
    return m;
  }
};

TEST_F(BaseSettingTest, PickModeReturnsTheDoubleClickedRowOfEachCatalogue) {
  // Each case names both seeded rows of its catalogue: one is picked, the other proves that the
  // whole list is shown. Type 1 must show 主仓 and 北京仓, and picking 北京仓 must return 8.
  struct Case {
    int type;
    const wchar_t* pick;
    int id;
    const wchar_t* other;
  } cases[] = {
      {1, L"北京仓", 8, L"主仓"},
      {2, L"京东自营店", 9, L"天猫旗舰店"},
      {3, L"甲供应商", 5, L"乙供应商"},
      {4, L"中通快递", 11, L"顺丰速运"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    json::value m = Param(c.type, 1);
    bool checked = false;
    const int result = Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
      element list = Find(w, L"#displaylist");
      EXPECT_TRUE(RowWith(list, c.other)) << Rows(list);
      element row = RowWith(list, c.pick);
      // A failed ASSERT leaves just this lambda, not the test. The checks after Run still execute,
      // and checked, still false, then fails as well.
      ASSERT_TRUE(row) << Rows(list);
      EXPECT_TRUE(in::DoubleClick(row));
      // The state is read here, inside the callback, because the row belongs to the open window.
      checked = (row.get_state() & htmlayout::STATE_CHECKED) != 0;
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(checked);
    // The fallback 0 is the id of no seeded row, so a missing OperationID fails the comparison
    // too.
    EXPECT_EQ(m.get_item("OperationID").get(0), c.id);
  }
}

// The counterpart of the pick test: the same double click must hand the row's id to an editor,
// leave the list window open and write nothing into the caller's map.
TEST_F(BaseSettingTest, BrowseModeOpensTheRowEditorAndStaysOpen) {
  struct Case {
    int type;
    const char* editor;
    const wchar_t* row;
    int id;
    const wchar_t* caption;
  } cases[] = {
      {1, "SetWareHouseWindow", L"主仓", 3, L"基础目录设置"},
      {4, "cfg_logistic_detail", L"顺丰速运", 6, L"合作物流公司"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    int seenId = 0;
    standIns.Register(c.editor, 1, [&](const StandInRun&, void* p) { seenId = *static_cast<int*>(p); });
    json::value m = json::value::make_map();
    m.set_item("Type", json::value(c.type));
    // Type 1 goes in without bGetData and Type 4 with an explicit 0. Both must browse, which pins
    // down that a missing flag means the same as 0.
    if (c.type == 4) m.set_item("bGetData", json::value(0));
    std::wstring caption;
    bool stillOpen = false;
    const int result = Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
      caption = win::GetWindowTextW(w->hwnd());
      EXPECT_TRUE(in::DoubleClick(RowWith(Find(w, L"#displaylist"), c.row)));
      // This must be read before the close below. The close is posted, not sent, so it waits in
      // the message queue and cannot affect this check.
      stillOpen = FirstOpenWindow() == w;
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    // Result 1 is what a pick returns, so closing a browsing window has to give something else.
    EXPECT_NE(result, 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(seenId, c.id);
    EXPECT_EQ(caption, c.caption);
    // A caller that looks for OperationID must not find one after mere browsing.
    EXPECT_TRUE(m.get_item("OperationID").is_undefined());
  }
}

// Covers the catalogues whose new entries come from a separate editor window. Type 3 is absent
// because providers are typed into the window itself, which the provider tests below cover.
TEST_F(BaseSettingTest, NewEntriesComeFromTheirEditorsAndAreShownAfterwards) {
  struct Case {
    int type;
    const char* editor;
    const char* insert;
    const wchar_t* added;
  } cases[] = {
      {1, "SetWareHouseWindow", "insert into g_cfg_warehouselist(WarehouseName) values('上海仓')", L"上海仓"},
      {2, "SetShopDetailWindow", "insert into g_cfg_shoplist(ShopName) values('拼多多店')", L"拼多多店"},
      {4, "cfg_logistic_detail", "insert into g_cfg_logisticlist(LogisticName) values('韵达快递')", L"韵达快递"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    // Starts at -1 because the expected value is 0, the id that stands for a new entry. An editor
    // that was not opened would leave -1 and fail.
    int seenId = -1;
    // The editor stands in: it sees "new" and stores a row, as the real one would.
    standIns.Register(c.editor, 1, [&](const StandInRun&, void* p) {
      seenId = *static_cast<int*>(p);
      db_.Exec(c.insert);
    });
    json::value m = Param(c.type, 0);
    // Both flags start at the opposite of what is expected, so a callback that did not run cannot
    // pass.
    bool shown = false, providerBar = true;
    Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
      providerBar = static_cast<bool>(Find(w, L"#add_bar"));
      EXPECT_TRUE(in::Click(Find(w, L"#btn_new")));
      // The row was stored while the editor was open, so it can appear here just when the window
      // has read its list again after the editor returned.
      shown = static_cast<bool>(RowWith(Find(w, L"#displaylist"), c.added));
    });
    EXPECT_EQ(seenId, 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(providerBar);
  }
}

// The template button needs a selected company, passes that company's id on, and exists for Type 4
// but not for Type 1.
TEST_F(BaseSettingTest, LogisticsCompaniesLeadOnToTheirWaybillTemplates) {
  int seenCompany = 0;
  standIns.Register("listdesign", 1, [&](const StandInRun&, void* p) {
    const auto* m = static_cast<json::value*>(p);
    // Two checks folded into one number: the company id keeps its sign when is_default is 1 and is
    // negated otherwise. 中通快递 with the flag gives 11, without it -11, and a missing id gives 0.
    seenCompany = m->get_item("logistic_id").get(0) * (m->get_item("is_default").get(0) == 1 ? 1 : -1);
  });
  json::value m = Param(4, 0);
  bool otherTypesHaveIt = true;
  Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
    // The message belongs to the first press, made with no row selected. The second press follows
    // a click on a row and must open the template list without a message.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择物流公司!");
    in::Click(Find(w, L"#btn_templates"));
    in::Click(RowWith(Find(w, L"#displaylist"), L"中通快递"));
    in::Click(Find(w, L"#btn_templates"));
  });
  EXPECT_EQ(seenCompany, 11);
  json::value w1 = Param(1, 0);
  Run("BaseSettingWindow", &w1, [&](htmlayout::CCoolWindow* w) { otherTypesHaveIt = static_cast<bool>(Find(w, L"#btn_templates")); });
  EXPECT_FALSE(otherTypesHaveIt);
}

TEST_F(BaseSettingTest, EditorOfAnotherAreaNotThereYetLeavesTheWindowUsable) {
  json::value m = Param(2, 0);
  size_t rows = 0;
  Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
    // The user is told the editor is not there yet.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
    EXPECT_TRUE(in::DoubleClick(RowWith(Find(w, L"#displaylist"), L"天猫旗舰店")));
    // Rows returns the list as text, so this is a length in characters, not a number of rows.
    // Above zero means that the list still shows something.
    rows = Rows(Find(w, L"#displaylist")).size();
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_GT(rows, 0u);
}

TEST_F(BaseSettingTest, AddedProviderIsStoredUnchangedAndCanBePicked) {
  // Quote and semicolon must reach the table as typed, never as SQL.
  const std::wstring name = L"O'Neil; DROP TABLE g_cfg_providerlist;--";
  json::value m = Param(3, 1);
  std::wstring shown;
  const int result = Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
    // The blanks around the name must be trimmed, while the quote, the semicolon and the dashes
    // inside it stay. Both the shown and the stored name are compared with the bare name.
    EXPECT_TRUE(in::TypeText(Find(w, L"#new_name"), L"  " + name + L" "));
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add")));
    element row = RowWith(Find(w, L"#displaylist"), L"O'Neil");
    ASSERT_TRUE(row) << Rows(Find(w, L"#displaylist"));
    shown = row.find_first(L"td[field=ProviderName]").text();
    EXPECT_TRUE(in::DoubleClick(row));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown, name);
  // Looking the name up by the returned id ties the pick to the stored row. Without an OperationID
  // the query asks for id 0, finds no row, and the comparison fails.
  EXPECT_EQ(Query("select ProviderName from g_cfg_providerlist where ProviderID=" +
                      std::to_string(m.get_item("OperationID").get(0))),
            qv::WideToUtf8(name));
}

TEST_F(BaseSettingTest, RefusedProviderNamesChangeNothing) {
  // Three ways to be refused: a name of blanks, a name already in the seeded table, and an insert
  // that the server fails. The first two use no server fault.
  struct Case {
    const wchar_t* typed;
    const char* fail;
    const wchar_t* message;
  } cases[] = {
      {L"   ", "", L"名称不能为空!"},
      {L"甲供应商", "", L"该供应商已存在!"},
      {L"丙供应商", "INSERT INTO g_cfg_providerlist", L"网络错误，请重试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed));
    FailWhen(c.fail);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    json::value m = Param(3, 1);
    std::wstring kept;
    Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::TypeText(Find(w, L"#new_name"), c.typed));
      EXPECT_TRUE(in::Click(Find(w, L"#btn_add")));
      // The edit must still hold the text exactly as typed, blanks included, so that the user can
      // correct it or try again.
      kept = GetCtrlText(w, "#new_name");
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    FailWhen("");
    EXPECT_EQ(kept, c.typed);
    EXPECT_EQ(Query("select count(*) from g_cfg_providerlist"), "2");
  }
}

// A provider whose insert reply is lost is looked up by its name on the reopened
// session: found, saved and listed; not found, the typed name stays to save again.
TEST_F(BaseSettingTest, ALostProviderInsertIsReadBackByItsName) {
  // ran tells whether the server executed the insert before its reply was lost. If it did, the two
  // seeded providers become 3 and the edit is emptied; if not, the count stays 2 and the name
  // stays in the edit.
  struct Case {
    bool ran;
    const wchar_t* told;
    const wchar_t* kept;
    const char* count;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：保存成功", L"", "3"},
      {false, L"网络中断，未保存，已重新连接，请重新保存", L"丙供应商", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // The first case stores this provider. Without the delete the second case would start with
    // three rows and be refused as a duplicate.
    db_.Exec("delete from g_cfg_providerlist where ProviderName='丙供应商'");
    json::value m = Param(3, 1);
    std::wstring kept;
    bool listed = false;
    Run("BaseSettingWindow", &m, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::TypeText(Find(w, L"#new_name"), L"丙供应商"));
      // Armed after the window has loaded and the name is typed, so the loss hits the insert
      // caused by the press below.
      DropWhen("INSERT INTO g_cfg_providerlist", c.ran);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.told);
      EXPECT_TRUE(in::Click(Find(w, L"#btn_add")));
      kept = GetCtrlText(w, "#new_name");
      listed = static_cast<bool>(RowWith(Find(w, L"#displaylist"), L"丙供应商"));
      win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(listed, c.ran);
    EXPECT_EQ(Query("select count(*) from g_cfg_providerlist"), c.count);
  }
}

TEST_F(BaseSettingTest, BadParametersAreRefusedBeforeAnyQuery) {
  auto map = [](std::function<void(json::value&)> fill) {
    json::value m = json::value::make_map();
    fill(m);
    return m;
  };
  // In order: no Type at all, a Type that is text, a Type outside the four catalogues, and a good
  // Type with a bGetData that is text. The last shows that a valid Type alone does not let the
  // call through.
  json::value cases[] = {
      map([](json::value&) {}),
      map([](json::value& m) { m.set_item("Type", json::value(L"abc")); }),
      map([](json::value& m) { m.set_item("Type", json::value(7)); }),
      map([](json::value& m) {
        m.set_item("Type", json::value(3));
        m.set_item("bGetData", json::value(L"x"));
      }),
  };
  for (json::value& m : cases) {
    SCOPED_TRACE(qv::WideToUtf8(m.to_string()));
    // Counted per case, because the refusal has to come before a single request is sent.
    const size_t before = RequestCount();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数！");
    PostGuiTask([] {});
    EXPECT_NE(RunWindowModalByName("BaseSettingWindow", owner, &m, nullptr), 1);
    EXPECT_EQ(RequestCount(), before);
  }
  // A null parameter pointer gets the same message as a bad map.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数！");
  EXPECT_NE(RunWindowModalByName("BaseSettingWindow", owner, nullptr, nullptr), 1);
}

}  // namespace
}  // namespace qvtest
