// The goods picker and the combination-pack picker on the demo data: which goods and
// packs each list offers, the SKUs and members shown on a click, and the ids appended
// to the caller's list.
#include <gtest/gtest.h>

#include "picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Shares the search and list helpers of both pickers and narrows the data to the packs that the
// expected ids were written for.
class GoodsPickers : public PickerOnServer {
 protected:
  // The cases count the base demo's packs; the combination-pack demo's are out of sight.
  void SetUp() override {
    PickerOnServer::SetUp();
    // Blocking is enough to hide these packs, because the pickers offer unblocked rows only. The
    // TearDown must name the same ids, or they stay hidden from other tests.
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID BETWEEN 20601 AND 20604 OR GoodsID=21302");
  }
  void TearDown() override {
    ExecuteWithValues(s_, "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 20601 AND 20604 OR GoodsID=21302");
    PickerOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  // Reads the list's total from its attribute, which the tests use where there are too many rows
  // to name. An absent attribute gives -1, which no expected count equals.
  static int Total(const element& list) { return list.get_attribute_int(L"total_count_value", -1); }
  // Cause 1 searches by name and 2 by number, as the cases below use them. The option is chosen
  // before the click, since the search takes both fields together.
  static void Search(htmlayout::CCoolWindow* w, int cause, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(cause)));
    Type(w, L"#search_item", text);
    in::Click(Find(w, L"#btn_search"));
  }
};

// Unblocked goods: 1-30, 32, 33 and the archive's; packs: 31, 35 (34 and 36 are
// blocked). kAll / kAllWithPacks: every unblocked goods (and pack), as counted.
constexpr int kAll = -1000, kAllWithPacks = -1001;
// Runs each action twice in a fresh window, without and with packs, and compares either the ids in
// list order or only the total.
TEST_F(GoodsPickers, PacksAreOfferedOnlyWhenAsked) {
  struct Case {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> act;
    // A single negative entry is a count: {-9} means nine rows. The two named constants lie far
    // below any such count and stand for totals read from the table. An empty vector means that no
    // row may be shown.
    std::vector<int> without, with;  // ids, or {-n}: n rows in all
  } cases[] = {
      {"opening", [](htmlayout::CCoolWindow*) {}, {kAll}, {kAll}},
      {"name", [](htmlayout::CCoolWindow* w) { Search(w, 1, L"套装"); }, {22, 16}, {31, 22, 16}},
      {"number", [](htmlayout::CCoolWindow* w) { Search(w, 2, L"QV-FIT"); }, {}, {35, 31}},
      {"blank", [](htmlayout::CCoolWindow* w) { Search(w, 1, L"套装"); Search(w, 1, L"  "); }, {22, 16}, {31, 22, 16}},
      {"全部", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#goods_class"), json::value(0)); },
       {kAll}, {kAllWithPacks}},
      {"组合装", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#goods_brand"), json::value(-2)); },
       {kAll}, {35, 31}},  // hidden without packs: nothing changes
      {"取消搜索",
       [](htmlayout::CCoolWindow* w) {
         // Cancelling goes back to the opening state, which lists goods only even when packs were
         // asked for. Choosing 全部 as the class does bring the packs in, so the two must not be
         // taken for the same thing.
         Search(w, 1, L"套装");
         in::Click(Find(w, L"#btn_search_cancel"));
       },
       {kAll}, {kAll}},
      {"sub-classes", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#goods_class"), json::value(5)); },
       {32}, {32}},
      {"brand", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#goods_brand"), json::value(1)); },
       {-9}, {-10}},  // goods 1-8 and 32 (brand 5 under 1); pack 31
      {"无品牌", [](htmlayout::CCoolWindow* w) { in::ChooseOption(Find(w, L"#goods_brand"), json::value(-1)); },
       {33}, {33}},
  };
  for (const Case& c : cases) {
    for (bool fit : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (fit ? " with packs" : ""));
      std::vector<int> ids;
      // The options travel as text, except for the pointer to the caller's list, which must
      // outlive the window.
      GoodsPickParams p{{"type", "multi"}, {"bshowfit", fit ? "1" : "0"}, {"data", &ids}};
      std::vector<int> shown;
      int total = -1;
      Run("GoodsSelectWindow", &p, [&](htmlayout::CCoolWindow* w) {
        c.act(w);
        // Taken while the window is open; its elements cannot be read once Run has returned.
        shown = Ids(List(w));
        total = Total(List(w));
      });
      const std::vector<int>& want = fit ? c.with : c.without;
      // The named constants have to be tried before the general negative case, which would
      // otherwise expect a total of 1000 or 1001 rows.
      if (want.size() == 1 && (want[0] == kAll || want[0] == kAllWithPacks))
        EXPECT_EQ(total, std::stoi(Column(std::string("SELECT COUNT(*) FROM g_goods_goodslist WHERE bBlockUp=0") +
                                          (want[0] == kAll ? " AND bFit=0" : ""))
                                       .at(0)));
      else if (want.size() == 1 && want[0] < 0)
        EXPECT_EQ(total, -want[0]);
      else
        EXPECT_EQ(shown, want);
      // Searching and filtering alone must not append anything to the caller's list.
      EXPECT_TRUE(ids.empty());
    }
  }
}

// The picker says how goods are taken: by a double click, in either mode.
TEST_F(GoodsPickers, TheHintSaysADoubleClickTakesTheGoods) {
  for (const char* type : {"single", "multi"}) {
    SCOPED_TRACE(type);
    std::vector<int> ids;
    GoodsPickParams p{{"type", type}, {"bshowfit", "0"}, {"data", &ids}};
    std::wstring shown;
    Run("GoodsSelectWindow", &p, [&](htmlayout::CCoolWindow* w) {
      // Visible tips are joined together, so showing both at once fails the comparison just as
      // showing none does.
      for (const element& tip : w->root().select_all(L".pick_tip"))
        if (tip.is_visible()) shown += tip.text();
    });
    EXPECT_EQ(shown, std::string(type) == "single" ? L"提示：双击货品行即可选择该货品"
                                                   : L"提示：双击货品行把货品加入下方的已选列表");
  }
}

// The SKU list follows the clicked row and must not keep the SKUs of goods that are no longer the
// selected ones.
TEST_F(GoodsPickers, ClickedGoodsShowTheirSkus) {
  std::vector<int> ids;
  GoodsPickParams p{{"type", "multi"}, {"bshowfit", "1"}, {"data", &ids}};
  std::vector<int> of32, afterSearch, ofPack;
  Run("GoodsSelectWindow", &p, [&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"QV003");
    in::Click(Row(List(w), 32));
    qvview::Pump();
    of32 = Ids(Find(w, L"#spec_list"));
    Search(w, 2, L"QV");
    // A new search alone, without a click, has to empty the SKU list.
    afterSearch = Ids(Find(w, L"#spec_list"));
    // Fills the SKU list again first; otherwise the pack's empty list would prove nothing, as it
    // was already empty after the search.
    in::Click(Row(List(w), 32));
    qvview::Pump();
    in::Click(Row(List(w), 31));  // a pack has no SKUs of its own to show
    qvview::Pump();
    ofPack = Ids(Find(w, L"#spec_list"));
  });
  EXPECT_EQ(of32, (std::vector<int>{71, 72, 74}));
  EXPECT_TRUE(afterSearch.empty());
  EXPECT_TRUE(ofPack.empty());
}

TEST_F(GoodsPickers, GoodsChosenListAppendsToTheCallersList) {
  // The 3 stands for what the caller had before. The picker may only append behind it.
  std::vector<int> ids = {3};
  GoodsPickParams p{{"type", "multi"}, {"data", &ids}};
  std::vector<int> chosen;
  std::wstring price, multi;
  const int result = Run("GoodsSelectWindow", &p, [&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"QV003");
    DoubleClick(Row(List(w), 33));
    // The second double click neither adds 33 again nor takes it off the chosen list.
    DoubleClick(Row(List(w), 33));  // once only
    DoubleClick(Row(List(w), 32));
    element chosenList = Find(w, L"#goods_select_list");
    chosen = Ids(chosenList);
    price = GetElemText(Row(chosenList, 33), "td[field=PriceDetail]");
    multi = GetElemText(Row(chosenList, 33), "td[field=bMultiSpec]");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(chosen, (std::vector<int>{33, 32}));
  // Shown with four decimals, so the expected text is 12.5000 and not 12.5.
  EXPECT_EQ(price, L"12.5000");
  EXPECT_EQ(multi, L"是");
  EXPECT_EQ(result, 1);
  // The goods follow in the order they were chosen, 33 before 32, and reach the caller's list on
  // saving.
  EXPECT_EQ(ids, (std::vector<int>{3, 33, 32}));

  // Saving an empty list also ends with 1 and appends nothing; single mode appends the
  // double-clicked goods.
  EXPECT_EQ(Run("GoodsSelectWindow", &p, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }), 1);
  // The second window started with an empty chosen list: the 33 and 32 from the first one are not
  // appended again.
  EXPECT_EQ(ids, (std::vector<int>{3, 33, 32}));
  // In single mode the double click itself appends the goods and ends the window with 1; no save
  // button is pressed.
  GoodsPickParams single{{"type", "single"}, {"bshowfit", "1"}, {"data", &ids}};
  bool hidden = false;
  EXPECT_EQ(Run("GoodsSelectWindow", &single,
                [&](htmlayout::CCoolWindow* w) {
                  // The part that belongs to multi mode has to be out of sight here.
                  hidden = !Find(w, L".hide_multi").is_visible();
                  Search(w, 1, L"三件套");
                  DoubleClick(Row(List(w), 35));
                }),
            1);
  EXPECT_TRUE(hidden);
  // The pack 35 comes back as one id like any other goods, not as its members.
  EXPECT_EQ(ids, (std::vector<int>{3, 33, 32, 35}));
}

// Inherits the blocking of the other packs and the Search helper, since the pack window is
// searched through the same fields.
class PackPicker : public GoodsPickers {
 protected:
  static element Packs(htmlayout::CCoolWindow* w) { return Find(w, L"#goodsfit_list"); }
};

TEST_F(PackPicker, SearchesAndMembers) {
  std::vector<int> ids;
  // The flag says whether several packs may be taken; nothing is chosen in this test, so false
  // will do.
  GoodsFitPickParams p{false, &ids};
  std::vector<int> opened, byName, byNo, afterBlank, afterCancel, membersBefore, membersAfterSearch;
  std::vector<std::wstring> members;
  std::wstring textAfterCancel = L"?";
  Run("GoodsFitSelectWindow", &p, [&](htmlayout::CCoolWindow* w) {
    opened = Ids(Packs(w));
    membersBefore = Ids(Find(w, L"#goodsfit_detail_list"));
    Search(w, 1, L"三件");
    byName = Ids(Packs(w));
    // The box must be expected before the blank search, which it interrupts. The list then keeps
    // the result of the search before, pack 35.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入要搜索的关键字!");
    Search(w, 1, L"  ");
    afterBlank = Ids(Packs(w));
    Search(w, 2, L"QV-FIT");
    byNo = Ids(Packs(w));
    in::Click(Row(Packs(w), 35));
    qvview::Pump();
    // Only rows directly under the list's root that carry a rec_id are members, which leaves out a
    // heading row. Each is noted as "spec×count@price".
    for (const element& row : Find(w, L"#goodsfit_detail_list").select_all(L":root > tr[rec_id]"))
      members.push_back(GetElemText(row, "td[field=SpecName]") + L"×" + GetElemText(row, "td[field=GoodsCount]") +
                        L"@" + GetElemText(row, "td[field=Price]"));
    // The same search once more: the packs stay the same, but the members of the clicked pack must
    // go.
    Search(w, 2, L"QV-FIT");
    membersAfterSearch = Ids(Find(w, L"#goodsfit_detail_list"));
    in::Click(Find(w, L"#btn_search_cancel"));
    // Cancelling clears the typed text as well as the filter.
    textAfterCancel = GetCtrlText(w, "#search_item");
    afterCancel = Ids(Packs(w));
  });
  EXPECT_EQ(opened, (std::vector<int>{35, 31}));  // never the blocked pack 36
  EXPECT_TRUE(membersBefore.empty());
  EXPECT_EQ(byName, (std::vector<int>{35}));
  EXPECT_EQ(afterBlank, byName);
  EXPECT_EQ(byNo, (std::vector<int>{35, 31}));
  // Stops the test here unless there are two members, as the lines below index both.
  ASSERT_EQ(members.size(), 2u);
  EXPECT_NE(members[0].find(L"×1@"), std::wstring::npos) << qv::WideToUtf8(members[0]);
  EXPECT_NE(members[1].find(L"×2@"), std::wstring::npos) << qv::WideToUtf8(members[1]);
  EXPECT_TRUE(membersAfterSearch.empty());
  EXPECT_EQ(textAfterCancel, L"");
  EXPECT_EQ(afterCancel, (std::vector<int>{35, 31}));
  EXPECT_TRUE(ids.empty());
}

// Uses one caller's list for both windows, so the second part also shows how ids already in it are
// treated.
TEST_F(PackPicker, ChoosesOneOrTheTickedPacks) {
  std::vector<int> ids = {9};
  GoodsFitPickParams one{false, &ids};
  EXPECT_EQ(Run("GoodsFitSelectWindow", &one, [&](htmlayout::CCoolWindow* w) { DoubleClick(Row(Packs(w), 31)); }),
            1);
  // The double click alone ends the window with 1 and appends the pack behind the 9.
  EXPECT_EQ(ids, (std::vector<int>{9, 31}));

  GoodsFitPickParams several{true, &ids};
  bool checkable = false;
  EXPECT_EQ(Run("GoodsFitSelectWindow", &several,
                [&](htmlayout::CCoolWindow* w) {
                  // The list can be ticked only when several packs are allowed.
                  checkable = Packs(w).has_attribute(L"checkable");
                  Tick(Packs(w), {31, 35});
                  // Ctrl keeps the other ticks while double-clicking a ticked row.
                  EXPECT_TRUE(in::DoubleClick(Row(Packs(w), 31), htmlayout::CONTROL_KEY_PRESSED));
                  qvview::Pump();
                }),
            1);
  EXPECT_TRUE(checkable);
  // 31 now stands in the list twice: the picker appends what is ticked without comparing it with
  // the caller's list. The ticked packs follow the list's order and not the order of ticking.
  EXPECT_EQ(ids, (std::vector<int>{9, 31, 35, 31}));  // list order: 35 before 31
}

}  // namespace
}  // namespace qvtest
