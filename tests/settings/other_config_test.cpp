// The "other" catalogues through the shared picker: which table and list type each
// page reads, what a choice returns, adding and renaming entries, unknown pages.
#include "settings/other_config/other_config_window.h"

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/pickers.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Seeds the catalogue tables, drives the shared picker's window and compares what it returned,
// showed and stored. Pick is the way in for nearly every test: it queues the page's actions, then
// makes the call that opens the window, and hands back the id that was chosen or 0. Entries and
// EntryWith hide whether a page lists its entries in the table or in the cause tree. Message box
// answers, failures and dropped replies have to be set up before the click they are meant for.
class OtherConfigTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // One entry per list type, each named after its type, so a wrong mapping shows.
    db_.Exec(R"(
      insert into g_cfg_otherlist(RecID, ListType, ListValue) values
        (101, 1, '类型1'), (108, 8, '类型8'), (109, 9, '类型9'), (110, 10, '类型10'), (111, 11, '类型11'),
        (112, 12, '类型12'), (114, 14, '类型14'), (115, 15, '类型15');
      insert into g_cfg_inoutitemlist(ItemID, ItemName) values (41, '收支项目A');
      insert into g_cfg_otherunits(UnitID, UnitName) values (51, '其它单位A');
    )");
  }
  // Picks through the shared picker; `act` runs inside the window.
  int Pick(int page, std::function<void(htmlayout::CCoolWindow*)> act) {
    // Queued before the picker is called: that call returns only with the result, so nothing
    // placed after it could still act inside the window.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      act(w);
      // A double-click on an entry already ends the window, so w is compared with the open window
      // before its handle is used. If act left the window open, WM_CLOSE ends it and Pick returns
      // without a choice.
      if (w && FirstOpenWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return BasicTools::SelectOtherConfigValue(page, owner);
  }
  // The entries the page shows, "id:text" joined by "|": the list's rows, or the
  // nodes of the cause tree.
  static std::wstring Entries(htmlayout::CCoolWindow* w) {
    element tree = Find(w, L"#cause_tree");
    // The display style tells which of the two views is in use, so callers need not know which
    // pages have a tree.
    if (tree.get_style_attribute(L"display") != L"block") return Rows(Find(w, L"#config_list"));
    std::wstring out;
    for (const element& o : tree.select_all(L"option")) {
      // The separator goes only between entries: one entry gives no "|" at all, which
      // EachPageReadsItsOwnCatalogue relies on.
      if (!out.empty()) out += L'|';
      out += o.get_attribute(L"value", L"") + L":" + o.text();
    }
    return out;
  }
  // The row or tree node showing `text`.
  static element EntryWith(htmlayout::CCoolWindow* w, const std::wstring& text) {
    // The table is tried first, then the tree. Tree text matches on a part of it, so 类型1 would
    // also find 类型10; a search text must therefore be unique on its page.
    if (element row = RowWith(Find(w, L"#config_list"), text)) return row;
    for (const element& o : Find(w, L"#cause_tree").select_all(L"option"))
      if (o.text().find(text) != std::wstring::npos) return o;
    // An empty element tests as false, as the row lookup above already uses it.
    return {};
  }
};

TEST_F(OtherConfigTest, EachPageReadsItsOwnCatalogue) {
  // Page numbers are not list types: page 10 shows type 8, page 11 type 9 and page 12 type 10,
  // while pages 1, 14 and 15 share their number with the type. Pages 4 and 5 read tables of their
  // own, hence the ids 41 and 51.
  struct Case {
    int page;
    const wchar_t* entry;
    int id;
    const wchar_t* caption;
  } cases[] = {
      {1, L"类型1", 101, L"退换原因"},       {4, L"收支项目A", 41, L"收支项目"},
      {5, L"其它单位A", 51, L"其它单位"},    {10, L"类型8", 108, L"入库原因"},
      {11, L"类型9", 109, L"出库原因"},      {12, L"类型10", 110, L"来电类别"},
      {14, L"类型14", 114, L"追责类型"},     {15, L"类型15", 115, L"保修类型"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    std::wstring rows, caption;
    const int chosen = Pick(c.page, [&](htmlayout::CCoolWindow* w) {
      caption = win::GetWindowTextW(w->hwnd());
      rows = Entries(w);
      // The double-click both chooses the entry and closes the window, so caption and rows have to
      // be read before it.
      in::DoubleClick(EntryWith(w, c.entry));
    });
    EXPECT_EQ(chosen, c.id) << qv::WideToUtf8(rows);
    EXPECT_EQ(caption, c.caption);
    // Exactly the one entry of its own list.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), L'|'), 0) << qv::WideToUtf8(rows);
  }
}

TEST_F(OtherConfigTest, NothingChosenOrUnknownPageReturnsZero) {
  // Page 1 has an entry that is left alone; pages 2 and -1 belong to no catalogue and show an
  // empty list.
  struct Case {
    int page;
    bool emptyList;
  } cases[] = {{1, false}, {2, true}, {-1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Taken before the window opens, so for the unknown pages the later comparison covers loading
    // the page as well as the click on the add button.
    const size_t before = RequestCount();
    // Starts at a value no page here shows, so a callback that never ran cannot look like an empty
    // list.
    size_t rows = 99;
    EXPECT_EQ(Pick(c.page, [&](htmlayout::CCoolWindow* w) {
                rows = Find(w, L"#config_list").select_all(L"tr[rec_id]").size();
                // Page 1 ends here with nothing chosen; Pick then closes the window, and the
                // expected 0 comes from that.
                if (!c.emptyList) return;
                // Adding on an unknown page does nothing.
                in::TypeText(Find(w, L"#item_name"), L"新条目");
                in::Click(Find(w, L"#btn_add"));
              }),
              0);
    if (c.emptyList) {
      EXPECT_EQ(rows, 0u);
      EXPECT_EQ(RequestCount(), before);
    }
  }
  // Counts over all list types, so an entry filed under some unexpected type would be noticed too.
  EXPECT_EQ(Query("select count(*) from g_cfg_otherlist where ListValue='新条目'"), "0");
}

TEST_F(OtherConfigTest, AddedEntryKeepsItsTextAndCanBePicked) {
  // Each query ends in "=" and gets the returned id appended. For page 10 it also asks for
  // ListType 8, so an entry stored under the page number would not be found.
  struct Case {
    int page;
    const char* table;
  } cases[] = {
      {10, "select ListValue from g_cfg_otherlist where ListType=8 and RecID="},
      {5, "select UnitName from g_cfg_otherunits where UnitID="},
  };
  // The quote would end an SQL literal and let the rest run as a statement. The name comes back
  // unchanged, and the rows are still there, only if it travels as a value.
  const std::wstring name = L"退货'; DELETE FROM g_cfg_otherlist; --";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    std::wstring shown;
    const int chosen = Pick(c.page, [&](htmlayout::CCoolWindow* w) {
      in::TypeText(Find(w, L"#item_name"), name);
      in::Click(Find(w, L"#btn_add"));
      element row = EntryWith(w, L"退货'");
      shown = row.text();
      in::DoubleClick(row);
    });
    EXPECT_NE(chosen, 0);
    // The row's text may go on after the name, so only its beginning is compared.
    EXPECT_EQ(shown.substr(0, name.size()), name);
    EXPECT_EQ(Query(c.table + std::to_string(chosen)), qv::WideToUtf8(name));
  }
  // Units have no server-side numbering: the new one follows the largest.
  EXPECT_EQ(Query("select max(UnitID) from g_cfg_otherunits"), "52");
  // Eight seeded rows and the one added on page 10; the unit went to its own table.
  EXPECT_EQ(Query("select count(*) from g_cfg_otherlist"), "9");
}

TEST_F(OtherConfigTest, RenamingChangesOnlyTheChosenEntryOfThePage) {
  const int chosen = Pick(14, [&](htmlayout::CCoolWindow* w) {
    element row = RowWith(Find(w, L"#config_list"), L"类型14");
    // One click selects the entry and copies its name into the box, without choosing it as the
    // picker's result.
    in::Click(row);
    EXPECT_EQ(GetCtrlText(w, "#item_name"), L"类型14");
    // Emptied first, so that the box holds just what is typed next.
    SetCtrlText(w, "#item_name", L"");
    // The blanks around the name are there to be dropped: the stored value below has none.
    in::TypeText(Find(w, L"#item_name"), L"  运输损坏 ");
    in::Click(Find(w, L"#btn_edit"));
    EXPECT_TRUE(RowWith(Find(w, L"#config_list"), L"运输损坏"));
  });
  // A rename is not a choice, so closing the window afterwards still gives 0.
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(Query("select ListValue from g_cfg_otherlist where RecID=114"), "运输损坏");
  EXPECT_EQ(Query("select group_concat(ListValue) from g_cfg_otherlist where RecID<>114"),
            "类型1,类型8,类型9,类型10,类型11,类型12,类型15");
}

TEST_F(OtherConfigTest, CausesAreShownAsATreeAndRenamedThere) {
  // A second cause beside 109, so that a tree which repeats or loses entries when it is read again
  // shows up in the joined text.
  db_.Exec("insert into g_cfg_otherlist(RecID, ListType, ListValue, OrderPos) values (120, 9, '报废', 0)");
  std::wstring before, after;
  size_t listRows = 99;
  Pick(11, [&](htmlayout::CCoolWindow* w) {
    // Counted apart from Entries, which looks at the table only when the tree is hidden and so
    // would not notice rows in both.
    listRows = Find(w, L"#config_list").select_all(L"tr[rec_id]").size();
    before = Entries(w);
    in::Click(EntryWith(w, L"报废"));
    EXPECT_EQ(GetCtrlText(w, "#item_name"), L"报废");
    SetCtrlText(w, "#item_name", L"");
    in::TypeText(Find(w, L"#item_name"), L"报损");
    in::Click(Find(w, L"#btn_edit"));
    after = Entries(w);
  });
  EXPECT_EQ(listRows, 0u) << "causes are not shown as a table";
  EXPECT_EQ(before, L"109:类型9|120:报废");
  EXPECT_EQ(after, L"109:类型9|120:报损") << "read again, each cause once";
  EXPECT_EQ(Query("select ListValue from g_cfg_otherlist where RecID=120"), "报损");
}

TEST_F(OtherConfigTest, RefusedChangesKeepTheTypedTextAndTheTable) {
  // The first two cases are refused by the page's own checks, the last two by a failing statement.
  // An empty fail text stands for no failure, and selectRow is needed where an edit must get as
  // far as its UPDATE.
  struct Case {
    const wchar_t* typed;
    const char* button;
    bool selectRow;
    const char* fail;
    const wchar_t* message;
  } cases[] = {
      {L" ", "#btn_add", false, "", L"名称不能为空!"},
      {L"新原因", "#btn_edit", false, "", L"请先选择要修改的项目!"},
      {L"新原因", "#btn_add", false, "INSERT INTO g_cfg_otherlist", L"网络错误，请重试"},
      {L"新原因", "#btn_edit", true, "UPDATE g_cfg_otherlist", L"网络错误，请重试"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Set before the window opens; the texts name only the INSERT or the UPDATE, so the list
    // itself still loads.
    FailWhen(c.fail);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    std::wstring kept;
    Pick(1, [&](htmlayout::CCoolWindow* w) {
      if (c.selectRow) in::Click(RowWith(Find(w, L"#config_list"), L"类型1"));
      SetCtrlText(w, "#item_name", L"");
      in::TypeText(Find(w, L"#item_name"), c.typed);
      // Widening char by char is enough because the selectors are plain ASCII.
      in::Click(Find(w, std::wstring(c.button, c.button + strlen(c.button)).c_str()));
      kept = GetCtrlText(w, "#item_name");
    });
    FailWhen("");
    // The blank of the first case must survive as well, so a refusal may not write a trimmed name
    // back into the box.
    EXPECT_EQ(kept, c.typed);
    EXPECT_EQ(Query("select group_concat(ListValue) from g_cfg_otherlist where ListType=1"), "类型1");
  }
}

// Names of a list need not be unique: a lost insert is read back as one row more
// holding the name, so an older entry of that name never passes for the new one; a
// rename is read back from its row holding the new name.
TEST_F(OtherConfigTest, LostRepliesAreReadBackFromTheRowsHoldingTheName) {
  // ran tells whether the statement took effect before its reply was lost. The page sees the same
  // broken connection either way and has to find out by reading the table.
  struct Case {
    const char* name;
    const char* button;
    const char* sql;
    bool ran;
    const wchar_t* box;
    const char* values;  // ListType 1 afterwards
  } cases[] = {
      {"insert stored", "#btn_add", "INSERT INTO g_cfg_otherlist", true,
       L"网络中断，已重新连接并核对：保存成功", "类型1,类型1"},
      {"insert lost", "#btn_add", "INSERT INTO g_cfg_otherlist", false,
       L"网络中断，未保存，已重新连接，请重新保存", "类型1"},
      // A rename runs in a transaction with its check: its commit's reply is what may be lost
      // after the change was made.
      {"rename stored", "#btn_edit", "COMMIT", true, L"网络中断，已重新连接并核对：保存成功", "改名"},
      {"rename lost", "#btn_edit", "UPDATE g_cfg_otherlist", false,
       L"网络中断，未保存，已重新连接，请重新保存", "类型1"},
      {"rename's update ran, the transaction lost", "#btn_edit", "UPDATE g_cfg_otherlist", true,
       L"网络中断，未保存，已重新连接，请重新保存", "类型1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one table, so each starts again from the single row 101 named 类型1.
    db_.Exec("delete from g_cfg_otherlist where ListType=1 and RecID<>101; "
             "update g_cfg_otherlist set ListValue='类型1' where RecID=101");
    const bool rename = std::string(c.button) == "#btn_edit";
    Pick(1, [&](htmlayout::CCoolWindow* w) {
      in::Click(RowWith(Find(w, L"#config_list"), L"类型1"));
      SetCtrlText(w, "#item_name", L"");
      // The insert repeats a name the list already has: one row of that name before, two if it was
      // stored, still one if it was lost. Merely finding the name would report both cases as
      // saved.
      in::TypeText(Find(w, L"#item_name"), rename ? L"改名" : L"类型1");
      boxes_.ExpectMessageBox(win::IDOK).Text(c.box);
      // Armed only after the page has loaded and the row is selected, right before the click that
      // sends the statement.
      DropWhen(c.sql, c.ran);
      in::Click(Find(w, std::wstring(c.button, c.button + strlen(c.button)).c_str()));
    });
    // When the UPDATE ran but its transaction never committed, the old name must still be there.
    EXPECT_EQ(Query("select group_concat(ListValue) from g_cfg_otherlist where ListType=1"), c.values);
  }
}

// Another user renames the entry after it was picked: this rename is refused and the
// list shows the stored name again.
TEST_F(OtherConfigTest, ARenameOfAnEntryRenamedMeanwhileIsRefused) {
  db_.Exec(
      "delete from g_cfg_otherlist where ListType=1 and RecID<>101; "
      "update g_cfg_otherlist set ListValue='类型1' where RecID=101");
  bool listed = false;
  Pick(1, [&](htmlayout::CCoolWindow* w) {
    in::Click(RowWith(Find(w, L"#config_list"), L"类型1"));
    SetCtrlText(w, "#item_name", L"");
    in::TypeText(Find(w, L"#item_name"), L"我的改名");
    // Written straight to the database while the window still holds 类型1, so the page can learn of
    // it only by comparing with the stored row.
    db_.Exec("update g_cfg_otherlist set ListValue='别人的改名' where RecID=101");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该项目已经被系统或者其它人员修改，请刷新后再修改！");
    in::Click(Find(w, L"#btn_edit"));
    // Read while the window is still open; 别人的改名 can be listed only if the refusal made the page
    // load its rows again.
    listed = static_cast<bool>(RowWith(Find(w, L"#config_list"), L"别人的改名"));
  });
  EXPECT_EQ(Query("select group_concat(ListValue) from g_cfg_otherlist where ListType=1"), "别人的改名");
  EXPECT_TRUE(listed) << "the list reads the stored names again";
}

TEST_F(OtherConfigTest, MapWithoutANumericPageIsRefused) {
  // The first round leaves "value" out of the map altogether, the second passes text that is not a
  // number.
  for (json::value page : {json::value(), json::value(L"abc")}) {
    json::value m = json::value::make_map();
    if (!page.is_undefined()) m.set_item("value", page);
    m.set_item("dbl_type", json::value(1));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数！");
    Run("OtherConfigWindow", &m, [](htmlayout::CCoolWindow*) {});
    // The fallback -1 would appear if select_value were absent, so 0 shows that the refused window
    // wrote its result into the map.
    EXPECT_EQ(m.get_item("select_value").get(-1), 0);
  }
}

}  // namespace
}  // namespace qvtest
