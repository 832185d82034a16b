// The goods and SKU pickers: the block each window receives, what it leaves in the
// caller's container, and which results count as a pick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "support/stand_in_windows.h"
#include "support/win_fixture.h"
#include "tests/services/export_fixture.h"

namespace {

class GoodsPickersTest : public qvtest::ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    parent = cls_.Create();
  }
  qvtest::ScriptedWindowClass cls_;
  win::HWND parent = nullptr;
};

// Single mode appends after what the caller had, multiple mode replaces it; a
// window that does not end with 1 leaves the container as the window left it.
TEST_F(GoodsPickersTest, SpecPickerFillsTheCallersListThroughItsBlock) {
  struct Case {
    bool multi;
    int result;
    bool picked;
    std::vector<int> after;
  };
  const Case cases[] = {
      {false, 1, true, {3, 9, 42}},
      {true, 1, true, {42, 43}},
      {true, 2, false, {3, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.multi) + " " + std::to_string(c.result));
    qvtest::StandInWindows standIns;
    // Starts as the opposite of the expected value, so the comparison after the call fails if the
    // callback never ran.
    bool sawMulti = !c.multi;
    standIns.Register("GoodsSpecMultipleSelectWindow", c.result, [&](const qvtest::StandInRun&, void* param) {
      auto* p = static_cast<SpecPickParams*>(param);
      sawMulti = p->bMulti;
      // With result 2 the block is left untouched, so the list must still be {3, 9}.
      if (c.result != 1) return;
      if (p->bMulti) {
        // The window side does the clearing. SelectSpecs only passes the list on, so {42, 43} also
        // shows that it merges nothing afterwards.
        p->SpecVector->clear();
        p->SpecVector->push_back(42);
        p->SpecVector->push_back(43);
      } else {
        p->SpecVector->push_back(42);
      }
    });
    std::vector<int> ids = {3, 9};
    EXPECT_EQ(GoodsUtils::SelectSpecs(&ids, c.multi, parent), c.picked);
    EXPECT_EQ(ids, c.after);
    EXPECT_EQ(sawMulti, c.multi);
    // Stops the test here if no window ran, because the next lines read entry 0.
    ASSERT_EQ(standIns.Runs().size(), 1u);
    EXPECT_TRUE(standIns.Runs()[0].modal);
    EXPECT_EQ(standIns.Runs()[0].parent, parent);
  }
  // A picker that cannot be opened says so and picks nothing: the built one made missing.
  qvtest::StandInWindows missing;
  missing.Unregister("WarehouseSpecSelectWindow");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  std::vector<int> specs = {3, 9};
  EXPECT_FALSE(GoodsUtils::SelectWarehouseSpecs(true, 1, &specs, parent));
  EXPECT_EQ(specs, (std::vector<int>{3, 9}));
}

// The four pickers share one registry and one text, seen, which each callback overwrites. It has
// to be compared before the next picker runs.
TEST_F(GoodsPickersTest, EveryPickerGetsItsOwnBlock) {
  qvtest::StandInWindows standIns;
  std::string seen;
  standIns.Register("GoodsSelectWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    auto& m = *static_cast<GoodsPickParams*>(param);
    seen = std::string(static_cast<const char*>(m.at("type"))) + "/" +
           static_cast<const char*>(m.at("bshowfit"));
    // The values are untyped const pointers, so the key alone decides the cast. Writing through
    // the const_cast is allowed because goods itself is not const.
    static_cast<std::vector<int>*>(const_cast<void*>(m.at("data")))->push_back(30);
  });
  std::vector<int> goods = {1};
  EXPECT_TRUE(GoodsUtils::SelectGoods(true, parent, &goods));
  EXPECT_EQ(seen, "single/1");
  EXPECT_EQ(goods, (std::vector<int>{1, 30}));
  EXPECT_TRUE(GoodsUtils::SelectGoods(false, parent, &goods));
  EXPECT_EQ(seen, "single/0");

  standIns.Register("GoodsSpecInfoSelectWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    // Price 5 and ProviderID 8 differ, so "1/5/8" would catch the two arguments being swapped.
    seen = std::to_string(p->bMulti) + "/" + std::to_string(p->Price) + "/" + std::to_string(p->ProviderID);
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(5));
    p->SpecInfo->push_back(row);
  });
  std::vector<json::value> info;
  EXPECT_TRUE(GoodsUtils::SelectSpecsWithPrice(&info, 5, true, parent, 8));
  EXPECT_EQ(seen, "1/5/8");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].get_item("SpecID").get(0), 5);

  standIns.Register("WarehouseSpecSelectWindow", 1, [&](const qvtest::StandInRun&, void* param) {
    auto* p = static_cast<WarehouseSpecPickParams*>(param);
    seen = std::to_string(p->bMulti) + "/" + std::to_string(p->WarehouseID);
    p->SpecIds->assign({7});
  });
  std::vector<int> specs = {1, 2};
  EXPECT_TRUE(GoodsUtils::SelectWarehouseSpecs(false, 0, &specs, parent));
  EXPECT_EQ(seen, "0/0");
  EXPECT_EQ(specs, (std::vector<int>{7}));

  // Result 2 makes the picker return false, yet what the window wrote stays: {4} becomes {-1} and
  // {5} becomes empty. Nothing is rolled back for the caller.
  standIns.Register("ClassBrandSelectWindow", 2, [&](const qvtest::StandInRun&, void* param) {
    auto& m = *static_cast<ClassBrandPickParams*>(param);
    auto* classes = static_cast<std::vector<int>*>(const_cast<void*>(m.at("ClassID")));
    auto* brands = static_cast<std::vector<int>*>(const_cast<void*>(m.at("BrandID")));
    classes->assign({-1});
    brands->clear();
  });
  std::vector<int> classes = {4}, brands = {5};
  EXPECT_FALSE(GoodsUtils::SelectClassBrand(parent, &classes, &brands));
  EXPECT_EQ(classes, (std::vector<int>{-1}));
  EXPECT_TRUE(brands.empty());
}

}  // namespace
