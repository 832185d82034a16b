// The class-and-brand picker over the demo trees: a node comes back with every node
// below it, "all" and "none" alone, and closing leaves both lists empty.
#include <gtest/gtest.h>

#include "picker_fixture.h"
#include "services/goods_utils/pickers.h"

namespace in = htmlayout::input;

namespace qvtest {
namespace {

class ClassBrandPicker : public PickerOnServer {};

TEST_F(ClassBrandPicker, ChoicesComeBackWithTheirSubtrees) {
  struct Case {
    int classValue, brandValue;  // chosen options (nothing chosen: all)
    std::vector<int> classes, brands;
  } cases[] = {
      {20101, 20101, {20101, 20102, 20103, 20104}, {20101, 20102}},  // two levels below, one below
      {20104, 20102, {20104}, {20102}},                              // leaves
      {-1, 0, {-1}, {0}},                                            // 未分类, 全部品牌
      {0, -1, {0}, {-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classValue);
    std::vector<int> classes = {7, 7}, brands = {7};
    InModalLoop([&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_class"), json::value(c.classValue)));
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_brand"), json::value(c.brandValue)));
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_TRUE(GoodsUtils::SelectClassBrand(nullptr, &classes, &brands));
    EXPECT_EQ(classes, c.classes);
    EXPECT_EQ(brands, c.brands);
  }
}

TEST_F(ClassBrandPicker, CancellingLeavesBothListsEmpty) {
  for (const wchar_t* how : {L"button", L"frame"}) {
    SCOPED_TRACE(qv::WideToUtf8(how));
    std::vector<int> classes = {1, 5}, brands = {2};
    InModalLoop([&](htmlayout::CCoolWindow* w) {
      in::ChooseOption(Find(w, L"#sel_class"), json::value(20101));
      if (std::wstring(how) == L"button")
        in::Click(Find(w, L".btn_cancel"));
      else
        CloseThroughFrame(w);
    });
    EXPECT_FALSE(GoodsUtils::SelectClassBrand(nullptr, &classes, &brands));
    EXPECT_TRUE(classes.empty());
    EXPECT_TRUE(brands.empty());
  }
}

}  // namespace
}  // namespace qvtest
