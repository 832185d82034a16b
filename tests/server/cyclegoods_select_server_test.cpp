// The periodic goods picker on the private MariaDB with the demo periodic goods
// (8301-8304, the periodic order's 16203-16204 and the archive's 21101-21104): searches
// by number and name, the period rows of both kinds, and the chosen rows appended to the
// caller's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Each test opens the picker through Run and drives it inside the callback, where the window is
// alive. The helpers read the window's current state: Press clicks and pumps messages, and Column
// then reads one field down a list, so a list is read after the pump that follows a click. Message
// boxes are announced on boxes_ before the click that raises them.
class CycleGoodsSelectOnServer : public PickerOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector)));
    qvview::Pump();
  }
  static std::vector<std::wstring> Column(const element& list, const wchar_t* field) {
    std::vector<std::wstring> out;
    // The child combinators from :root keep to the list's own rows, and the texts come back in row
    // order, so the result lines up with Ids.
    for (const element& cell : list.select_all((std::wstring(L":root > tr > td[field=") + field + L"]").c_str()))
      out.push_back(cell.text());
    return out;
  }
};

TEST_F(CycleGoodsSelectOnServer, SearchesByNumberAndNameWithTheKeywordAsTyped) {
  Run("CycleGoodsInfoSelectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The cycle goods archive's demo records 21101-21104 come first.
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{21104, 21103, 21102, 21101, 16204, 16203, 8304, 8303, 8302, 8301}));
    EXPECT_EQ(Column(List(w), L"SendFrequency"),
              (std::vector<std::wstring>{L"每月1日", L"每15天", L"每30天", L"每月10日", L"每月5日", L"每月5日",
                                         L"每月15日", L"每7天", L"每30天", L"每月5日"}));
    struct Case {
      int type;
      const wchar_t* keyword;
      std::vector<int> ids;
    } cases[] = {
        {2, L"月", {21104, 21101, 8304, 8302, 8301}},
        {1, L"ZQ8304-1", {8304}},
        {1, L"ZQ830", {}},  // a number matches whole
        {2, L"O'Brien", {8303}},
        {1, L" ZQ8301 ", {8301}},
    };
    // All cases run in one window, so their order matters: the last one leaves 8301 alone in the
    // list for the check after the loop. Type 1 searches the number and type 2 the name. The month
    // keyword finds 8302, whose frequency is every 30 days, and not 16203, whose frequency text
    // contains it, so the frequency is not what is searched.
    for (const Case& c : cases) {
      SCOPED_TRACE(qv::WideToUtf8(c.keyword));
      in::ChooseOption(Find(w, L"#sel_search_type"), json::value(c.type));
      Type(w, L"#edit_keyword", c.keyword);
      Press(w, L"#btn_search");
      EXPECT_EQ(Ids(List(w)), c.ids);
      EXPECT_EQ(GetCtrlText(w, "#edit_keyword"), L"");
    }
    // A search result keeps the frequency text of its rows.
    EXPECT_EQ(Column(List(w), L"SendFrequency"), (std::vector<std::wstring>{L"每月5日"}));
    // A keyword of blanks counts as empty and brings the warning; cancelling the search then lists
    // all ten goods again.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索内容！");
    Type(w, L"#edit_keyword", L"   ");
    Press(w, L"#btn_search");
    Press(w, L"#btn_search_cancel");
    EXPECT_EQ(Ids(List(w)).size(), 10u);
  });
}

TEST_F(CycleGoodsSelectOnServer, PeriodRowsAndChosenRowsAppendedInListOrder) {
  // The list starts with one entry so that appending can be told from replacing.
  std::vector<json::value> chosen{json::value(L"existing")};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"未选择要添加的货品！");
  const int result = Run("CycleGoodsInfoSelectWindow", &chosen, [&](htmlayout::CCoolWindow* w) {
    in::Click(Row(List(w), 8302).find_first(L"td"));
    qvview::Pump();
    const element specs = Find(w, L"#spec_list");
    EXPECT_EQ(Column(specs, L"CycleNumber"), (std::vector<std::wstring>{L"1", L"2", L"3"}));
    EXPECT_EQ(Column(specs, L"SpecBarcode"),
              (std::vector<std::wstring>{L"6900001000007", L"6900001000004", L"6900001000001"}));
    in::Click(Row(List(w), 8303).find_first(L"td"));
    qvview::Pump();
    // The element fetched for 8302 is read again here, so the rows must be replaced inside the
    // same list element.
    EXPECT_EQ(Column(specs, L"GoodsCount"), (std::vector<std::wstring>{L"2"}));

    // Both the checked state and the check attribute are cleared, so that no row counts as chosen
    // at the first save.
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) {
      row.set_state(0, htmlayout::STATE_CHECKED);
      row.remove_attribute(L"check");
    }
    Press(w, L"#btn_save");  // nothing checked: stays open
    EXPECT_EQ(chosen.size(), 1u);
    // 8301 is checked first, yet 8303 is appended first, because the list shows the higher number
    // above.
    Row(List(w), 8301).set_state(htmlayout::STATE_CHECKED);
    Row(List(w), 8303).set_state(htmlayout::STATE_CHECKED);
    Press(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  // One existing entry plus two chosen rows; the assertion also guards the indexing below.
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[1].get_item("CycleID").get(0), 8303);
  EXPECT_EQ(chosen[1].get_item("CycleNO").get(L""), L"ZQ8303");
  EXPECT_EQ(chosen[1].get_item("CycleName").get(L""), L"O'Brien 周期袜");
  EXPECT_EQ(chosen[1].get_item("nGoodsType").get(0), 1);
  EXPECT_EQ(chosen[2].get_item("CycleID").get(0), 8301);
}

}  // namespace
}  // namespace qvtest
