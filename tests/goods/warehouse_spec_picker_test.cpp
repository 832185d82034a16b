// The warehouse SKU picker on the demo warehouse 46001: its SKUs, the keyword kinds
// with typed wildcards, the trees, single and multiple answers, no parameter.
#include <gtest/gtest.h>

#include "picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

constexpr char kWarehouseSpecPicker[] = "WarehouseSpecSelectWindow";

class WarehouseSpecPicker : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    s_ << "UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (46001, 46002)";
  }
  void TearDown() override {
    s_ << "UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (46001, 46002)";
    PickerOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#spec_list"); }
  static element Chosen(htmlayout::CCoolWindow* w) { return Find(w, L"#select_spec_list"); }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& keyword) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type)));
    Type(w, L"#edt_keyword", keyword);
    in::Click(Find(w, L"#btn_search"));
  }
};

TEST_F(WarehouseSpecPicker, KeywordKindsMatchAsTyped) {
  struct Case {
    int type;
    std::wstring keyword;
    std::vector<int> found;
  } cases[] = {
      {1, L"10%_a\\", {46001, 46002}},  // % and _ stay wildcards, the backslash is itself
      {1, L"10a", {46003}},
      {1, L"演示 a\\款", {46001, 46002, 46003}},  // a blank is a wildcard
      {1, L"10'a", {}},                          // a quote is plain text
      {2, L"6946000000002", {46002}},
      {2, L"694600000000", {}},  // barcodes match whole
      {3, L"QV46001", {46001, 46002}},
      {4, L"QV4600_", {46001, 46002, 46003}},
      {5, L"蓝", {46002}},
      {6, L"CR-01", {46002}},
      {6, L"CR-0", {}},  // position names match whole
      {7, L"简称", {46001, 46002}},
  };
  std::vector<int> ids;
  WarehouseSpecPickParams p{true, 46001, &ids};
  std::vector<int> all;
  Run(kWarehouseSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    all = Ids(List(w));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.type) + " " + qv::WideToUtf8(c.keyword));
      Search(w, c.type, c.keyword);
      EXPECT_EQ(Ids(List(w)), c.found);
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入搜索关键词");
    Search(w, 1, L"  ");
    in::Click(Find(w, L"#btn_search_cancel"));
    EXPECT_EQ(Ids(List(w)), all);
    EXPECT_EQ(GetCtrlText(w, "#edt_keyword"), L"  ");
  });
  EXPECT_EQ(all, (std::vector<int>{46001, 46002, 46003}));
}

TEST_F(WarehouseSpecPicker, TreesAndWarehouses) {
  std::vector<int> ids;
  WarehouseSpecPickParams p{true, 46001, &ids};
  std::vector<int> unknownClass, allClasses, clothes, unknownBrand, otherWarehouse;
  Run(kWarehouseSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#tr_class"), json::value(-1)));
    unknownClass = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#tr_class"), json::value(1)));
    clothes = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#tr_class"), json::value(0)));
    allClasses = Ids(List(w));
    // The brand tree lies on the second tab.
    EXPECT_TRUE(in::Click(Find(w, L".tab_strip [panel=pn_brand]")));
    qvview::Pump();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#tr_brand"), json::value(-1)));
    unknownBrand = Ids(List(w));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(1)));
    otherWarehouse = Ids(List(w));
  });
  EXPECT_EQ(unknownClass, (std::vector<int>{46001, 46002, 46003}));
  EXPECT_TRUE(clothes.empty());
  EXPECT_EQ(allClasses, unknownClass);
  EXPECT_EQ(unknownBrand, unknownClass);
  ASSERT_FALSE(otherWarehouse.empty());
  EXPECT_EQ(otherWarehouse.front(), 1);  // warehouse 1 lists its own SKUs, none of 46001's
}

TEST_F(WarehouseSpecPicker, MultipleModeSavesTheChosenListOnce) {
  std::vector<int> ids = {7};
  WarehouseSpecPickParams p{true, 46001, &ids};
  std::wstring code;
  const int result = Run(kWarehouseSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlAttr(w, "body", L"show_mode").value_or(L""), L"multi");
    DoubleClick(Row(List(w), 46003));
    DoubleClick(Row(List(w), 46003));  // already chosen: not twice
    Tick(List(w), {46001});
    Menu(w, Row(List(w), 46001), L"#mnu_add");
    code = GetElemText(Row(Chosen(w), 46001), "td[field=SpecBarcode]");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(code, L"QV46001-A");
  EXPECT_EQ(ids, (std::vector<int>{46003, 46001}));
}

TEST_F(WarehouseSpecPicker, SingleDoubleClickAnswersAtOnce) {
  std::vector<int> ids = {5, 6};
  WarehouseSpecPickParams p{false, 46001, &ids};
  std::wstring mode;
  const int result = Run(kWarehouseSpecPicker, &p, [&](htmlayout::CCoolWindow* w) {
    mode = GetCtrlAttr(w, "body", L"show_mode").value_or(L"");
    DoubleClick(Row(List(w), 46002));
  });
  EXPECT_EQ(mode, L"single");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ids, (std::vector<int>{46002}));
}

TEST_F(WarehouseSpecPicker, EmptySaveAnswersEmptyAndNoParameterEndsWith2) {
  std::vector<int> ids = {5};
  WarehouseSpecPickParams p{true, 46001, &ids};
  EXPECT_EQ(Run(kWarehouseSpecPicker, &p, [&](htmlayout::CCoolWindow* w) { in::Click(Find(w, L"#btn_save")); }), 1);
  EXPECT_TRUE(ids.empty());

  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的界面参数传递,请重新打开该界面!");
  EXPECT_EQ(Run(kWarehouseSpecPicker, nullptr), 2);
  WarehouseSpecPickParams noVector{true, 46001, nullptr};
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的参数传递!");
  EXPECT_EQ(Run(kWarehouseSpecPicker, &noVector), 2);

  // Closed otherwise: the vector is untouched.
  ids = {9};
  EXPECT_EQ(Run(kWarehouseSpecPicker, &p, [&](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); }), 2);
  EXPECT_EQ(ids, (std::vector<int>{9}));
}

}  // namespace
}  // namespace qvtest
