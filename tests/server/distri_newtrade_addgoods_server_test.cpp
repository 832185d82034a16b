// The distributor goods picker on the demo data: 杭州星河分销's own goods list only
// (no blocked SKU, no pack), keywords bound as LIKE patterns, the chosen list and the
// ids that reach the caller's vector in its order.
#include <gtest/gtest.h>

#include "tests/goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr char kPicker[] = "DistributorNewTradeAddGoods";
constexpr int kXingHe = 31101;

class DistriSpecPicker : public PickerOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  static element Chosen(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_select_list"); }
  // Sets kind and keyword and then clicks, as the list is rebound by the button. The type is the
  // option's value, not its position.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& keyword) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edit_keyword", keyword);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
};

// Each bad parameter must give its own message and close the window with 2. The script is empty
// because the window ends by itself.
TEST_F(DistriSpecPicker, MissingBlockOrIdClosesWithTwo) {
  struct Case {
    const char* what;
    bool block, vector;
    int distributor;
    const wchar_t* message;
  } cases[] = {
      {"no block", false, true, kXingHe, L"无效的界面参数传递,请重新打开该界面!"},
      {"no vector", true, false, kXingHe, L"无效的参数传递!"},
      {"no distributor", true, true, 0, L"无效的参数传递!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 7 is a marker: a picker that cleared or filled the vector before refusing would change
    // it.
    std::vector<int> ids = {7};
    DistriSpecPickParams p{c.vector ? &ids : nullptr, c.distributor};
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    EXPECT_EQ(Run(kPicker, c.block ? &p : nullptr, [](htmlayout::CCoolWindow*) {}), 2);
    EXPECT_EQ(ids, std::vector<int>{7});
  }
}

TEST_F(DistriSpecPicker, ListsTheDistributorsUsableGoodsAndMatchesKeywords) {
  std::vector<int> all(16);
  for (int i = 0; i < 16; ++i) all[i] = i + 1;
  // The expected full list in display order: SKUs 1 to 16, then 31301 and 31302. Ids are compared
  // as a sequence, so a changed sort order fails too.
  std::vector<int> listed = all;
  listed.push_back(31301);
  listed.push_back(31302);
  struct Case {
    const char* what;
    int type;
    std::wstring keyword;
    // Expected ids for each keyword. A blank between words stands for a gap, so 纯棉 恤 finds 1, 2
    // and 3 while 恤 纯棉 finds nothing. A keyword of blanks only counts as no keyword and brings the
    // full list.
    std::vector<int> found;
  } cases[] = {
      {"quote is plain text", 1, L"纯棉'T恤", {}},
      {"typed % is a wildcard", 1, L"纯%恤", {1, 2, 3}},
      {"typed _ is a wildcard", 2, L"FX_100%", {31301}},
      {"two words in order", 1, L"纯棉 恤", {1, 2, 3}},
      {"ideographic space", 1, L"纯棉\u3000恤", {1, 2, 3}},
      {"words out of order", 1, L"恤 纯棉", {}},
      {"goods number", 3, L"QV0006", {16}},
      {"blanks only", 2, L"  ", listed},
  };
  std::vector<int> ids;
  DistriSpecPickParams p{&ids, kXingHe};
  Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Ids(List(w)), listed) << "the goods list's order, without blocked 31304 and pack 69";
    // The cases share one open window, so each search must replace the result of the one before,
    // also after an empty result.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Search(w, c.type, c.keyword);
      EXPECT_EQ(Ids(List(w)), c.found);
    }
    // The kind alone does not rebind; cancelling keeps the keyword.
    Search(w, 1, L"纯棉");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(3)));
    qvview::Pump();
    EXPECT_EQ(Ids(List(w)), (std::vector<int>{1, 2, 3}));
    // This click searches with kind 3 while 纯棉 is still in the box. No goods number matches it, so
    // the list empties.
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    EXPECT_TRUE(Ids(List(w)).empty());
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_EQ(Ids(List(w)), listed);
    EXPECT_EQ(GetCtrlText(w, "#edit_keyword"), L"纯棉");
  });
}

TEST_F(DistriSpecPicker, ChosenListAddsEachSkuOnceAndSavesInItsOrder) {
  // The two 9s must be gone at the end: saving replaces the caller's vector and does not append to
  // it.
  std::vector<int> ids = {9, 9};
  DistriSpecPickParams p{&ids, kXingHe};
  std::vector<int> first, second;
  std::wstring code;
  const int result = Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    // Saving with nothing chosen only shows the message. The window stays open, as the steps that
    // follow need it.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已选择的货品列表为空!");
    in::Click(Find(w, L"#btn_save"));
    // Ticked as 31301, 2, 1 but added as 1, 2, 31301, which shows that the order of ticking does
    // not matter.
    Tick(List(w), {31301, 2, 1});
    Menu(w, Row(List(w), 1), L"#mnu_add");
    first = Ids(Chosen(w));
    code = GetElemText(Row(Chosen(w), 31301), "td[field=SpecBarcode]");
    // Chosen ones still ticked are skipped.
    Tick(List(w), {3});
    // 1, 2 and 31301 are still ticked, so four SKUs are asked for and one is new. It goes to the
    // end and the list is not sorted again: 1, 2, 31301, 3.
    Menu(w, Row(List(w), 3), L"#mnu_add");
    second = Ids(Chosen(w));
    // Removing 2 from the middle leaves 1, 31301, 3, the order the caller must receive.
    Tick(Chosen(w), {2});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    in::Click(Find(w, L"#btn_delete"));
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(first, (std::vector<int>{1, 2, 31301})) << "the statement's order: goods, then merchant code";
  EXPECT_EQ(code, L"FX_100%");
  EXPECT_EQ(second, (std::vector<int>{1, 2, 31301, 3}));
  // A successful save closes with 1, where refused parameters give 2.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ids, (std::vector<int>{1, 31301, 3}));
}

TEST_F(DistriSpecPicker, SkuBlockedBeforeAddingIsNotAdded) {
  std::vector<int> ids;
  DistriSpecPickParams p{&ids, kXingHe};
  // The -1 makes sure that an empty result was really read from the chosen list and is not just
  // the starting value.
  std::vector<int> chosen = {-1};
  Run(kPicker, &p, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {31302});
    // Blocked after the list was loaded and the row ticked, so the row is still on screen. The
    // refusal shows that adding looks at the SKU's state in the database again.
    s_ << "UPDATE g_goods_goodsspec SET bBlockUp=1 WHERE SpecID=31302";
    boxes_.ExpectMessageBox(win::IDOK).Text(L"添加单品失败!");
    Menu(w, Row(List(w), 31302), L"#mnu_add");
    chosen = Ids(Chosen(w));
  });
  // Unblocked before the checks, since other tests expect 31302 in the goods list.
  s_ << "UPDATE g_goods_goodsspec SET bBlockUp=0 WHERE SpecID=31302";
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(ids.empty());
}

}  // namespace
}  // namespace qvtest
