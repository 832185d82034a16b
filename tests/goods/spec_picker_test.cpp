// The SKU picker on the demo data: class trees, keyword kinds, conditions kept across
// searches, the chosen list and what reaches the caller's vector.
#include <gtest/gtest.h>

#include "picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr char kSpecPicker[] = "GoodsSpecMultipleSelectWindow";

class SpecPicker : public PickerOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#goods_list"); }
  static element Chosen(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_select_list"); }
  static int Total(htmlayout::CCoolWindow* w) { return List(w).get_attribute_int(L"total_count_value", -1); }
  // SKUs with stock in an unblocked warehouse, of unblocked non-pack goods, not blocked.
  int Listed() {
    return std::stoi(Column("SELECT COUNT(DISTINCT gs.SpecID) FROM g_stock_spec ss JOIN g_goods_goodsspec gs ON "
                            "ss.SpecID=gs.SpecID JOIN g_goods_goodslist g ON gs.GoodsID=g.GoodsID JOIN "
                            "g_cfg_warehouselist w ON ss.WarehouseID=w.WarehouseID WHERE g.bBlockUp=0 AND g.bFit=0 "
                            "AND w.bBlockUp=0 AND gs.bBlockUp=0")
                         .at(0));
  }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& keyword) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edit_keyword", keyword);
    in::Click(Find(w, L"#btn_search"));
  }
};


TEST_F(SpecPicker, ClassesSelectTheirSubclassesToo) {
  std::vector<int> ids;
  SpecPickParams p{true, &ids};
  std::vector<int> upper, unclassified;
  int clothes = -1, all = -1;
  Run(kSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    all = Total(w);
    // 上衣 (5) holds no goods itself; its sub-class 短袖 (7) holds goods 32.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_class"), json::value(5)));
    upper = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_class"), json::value(1)));
    clothes = Total(w);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_class"), json::value(-1)));
    unclassified = Ids(List(w));
  });
  EXPECT_EQ(all, Listed());
  EXPECT_EQ(upper, (std::vector<int>{71, 72}));
  EXPECT_EQ(clothes, 24 + 2 + 1);  // goods 1-8, goods 32 (class 7), goods 33 (class 6)
  EXPECT_TRUE(unclassified.empty());
}

TEST_F(SpecPicker, KeywordKinds) {
  struct Case {
    int type;
    std::wstring keyword;
    std::vector<int> found;  // empty with all = true: everything
    bool all = false;
  } cases[] = {
      {1, L"速干", {71, 72}},
      {2, L"6932000000071", {71}},
      {2, L"6932000000099", {}},  // the SKU's own barcode only, not its other ones
      {3, L"QV32", {71, 72}},
      {4, L"QV0033", {75}},
      {5, L"加大", {}},  // 74 is blocked, 76 is only in the blocked warehouse
      {6, L"速干短", {71, 72}},
      {1, L"'裤\\", {75}},  // a quote and a backslash match themselves
      {1, L"\\", {75}},
      {1, L"速%恤", {71, 72}},  // typed wildcards stay wildcards
      {4, L"QV003_", {67, 68, 71, 72, 75}},
      {1, L"纯棉 恤", {1, 2, 3}},  // an inner blank is a wildcard
      {1, L"   ", {}, true},  // blanks only: no keyword
  };
  std::vector<int> ids;
  SpecPickParams p{true, &ids};
  Run(kSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.type) + " " + qv::WideToUtf8(c.keyword));
      Search(w, c.type, c.keyword);
      if (c.all)
        EXPECT_EQ(Total(w), Listed());
      else
        EXPECT_EQ(Ids(List(w)), c.found);
    }
  });
}

// The kind alone only rebuilds the keyword condition; 取消搜索 shows everything and
// keeps every condition for the next change.
TEST_F(SpecPicker, ConditionsOutliveTheirRebinds) {
  std::vector<int> ids;
  SpecPickParams p{true, &ids};
  std::vector<int> searched, afterKind, afterCancelWarehouse, kindApplied;
  int cancelled = -1;
  Run(kSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    Search(w, 1, L"速干");
    searched = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(4)));
    afterKind = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(1)));
    in::Click(Find(w, L"#btn_search_cancel"));
    cancelled = Total(w);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(2)));
    afterCancelWarehouse = Ids(List(w));
    EXPECT_EQ(GetCtrlText(w, "#edit_keyword"), L"速干");
    // Number search for the same text: a dropdown change applies it.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(4)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(0)));
    kindApplied = Ids(List(w));
  });
  EXPECT_EQ(searched, (std::vector<int>{71, 72}));
  EXPECT_EQ(afterKind, searched);
  EXPECT_EQ(cancelled, Listed());
  EXPECT_EQ(afterCancelWarehouse, (std::vector<int>{71}));  // 72 has stock in warehouse 1 only
  EXPECT_TRUE(kindApplied.empty());
}

TEST_F(SpecPicker, ChosenListAddsOnlyNewSkusAndSavesInListOrder) {
  std::vector<int> ids = {9, 9};
  SpecPickParams p{true, &ids};
  std::vector<int> first, second;
  std::wstring firstRowText;
  const int result = Run(kSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    // An empty list is not saved.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"已选择的货品列表为空!");
    in::Click(Find(w, L"#btn_save"));
    Search(w, 1, L"T恤");
    Tick(List(w), {72, 1});
    Menu(w, Row(List(w), 1), L"#mnu_add");
    first = Ids(Chosen(w));
    firstRowText = GetElemText(Row(Chosen(w), 72), "td[field=GoodsName]") + L"/" +
                   GetElemText(Row(Chosen(w), 72), "td[field=SpecName]");
    // Already chosen ones (1 and 72 are still ticked) are skipped without a word.
    Tick(List(w), {2, 71});
    Menu(w, Row(List(w), 2), L"#mnu_add");
    second = Ids(Chosen(w));
    // Removing asks first.
    Tick(Chosen(w), {2});
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定从列表中删除?");
    in::Click(Find(w, L"#btn_delete"));
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
    in::Click(Find(w, L"#btn_delete"));
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(first, (std::vector<int>{1, 72}));  // the statement's order: goods, then merchant code
  EXPECT_EQ(firstRowText, L"速干T恤/中码");
  EXPECT_EQ(second, (std::vector<int>{1, 72, 2, 71}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ids, (std::vector<int>{1, 72, 71}));
}

TEST_F(SpecPicker, SkuBlockedAfterTheSearchIsNotAdded) {
  std::vector<int> ids;
  SpecPickParams p{true, &ids};
  std::vector<int> chosen = {-1};
  Run(kSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    Search(w, 1, L"速干");
    Tick(List(w), {72});
    s_ << "UPDATE g_goods_goodsspec SET bBlockUp=1 WHERE SpecID=72";
    boxes_.ExpectMessageBox(win::IDOK).Text(L"添加单品失败!");
    Menu(w, Row(List(w), 72), L"#mnu_add");
    chosen = Ids(Chosen(w));
  });
  s_ << "UPDATE g_goods_goodsspec SET bBlockUp=0 WHERE SpecID=72";
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(ids.empty());
}

TEST_F(SpecPicker, SingleModeAppendsThePickedSku) {
  std::vector<int> ids = {5, 6};
  SpecPickParams p{false, &ids};
  bool panelHidden = false, checkable = true;
  const int result = Run(kSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    panelHidden = GetCtrlAttr(w, ".hide_multi", L"style").value_or(L"") == L"display:none";
    checkable = List(w).has_attribute(L"checkable") || List(w).has_attribute(L"multiple");
    Search(w, 3, L"QV32");
    DoubleClick(Row(List(w), 72));
  });
  EXPECT_TRUE(panelHidden);
  EXPECT_FALSE(checkable);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ids, (std::vector<int>{5, 6, 72}));
}

}  // namespace
}  // namespace qvtest
