// The blocked processing rules on the private MariaDB: unblocking takes only the first
// checked rule, a click shows a rule's lines, and nothing checked gets the message.
#include <gtest/gtest.h>

#include "spec_list_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Checks that one click on the unblock button frees a single rule, and that it gives a message
// when no rule is checked. The tests work inside the window through Open and compare the list on
// screen with bBlockUp in the database. They change the flags of rules 2 and 3, so TearDown sets
// the first three rules back to their starting state.
class BlockedRules : public SpecListOnServer {
 protected:
  BlockedRules() { window_ = "GoodsProcessRulesBlockWindow"; }
  void TearDown() override {
    // Rule 1 is the open one; 2 and 3 start blocked, which is what the tests expect to find
    // listed.
    ExecuteWithValues(s_, "UPDATE g_goods_process SET bBlockUp=IF(ProcessID=1, 0, 1) WHERE ProcessID<=3");
    SpecListOnServer::TearDown();
  }
  static element Rules(htmlayout::CCoolWindow* w) { return Find(w, L"#tab_rules_blockup_list"); }
  static std::size_t LineCount(htmlayout::CCoolWindow* w, const wchar_t* list) {
    return Find(w, list).select_all(L":root > tr:not(.header)").size();
  }
  std::vector<int> Blocked() {
    return IntColumn("SELECT ProcessID FROM g_goods_process WHERE bBlockUp=1 ORDER BY ProcessID");
  }
};

TEST_F(BlockedRules, UnblocksOnlyTheFirstCheckedRule) {
  std::vector<int> before, after;
  std::size_t products = 0, materials = 0, materialsAfter = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    before = Ids(Rules(w));
    EXPECT_TRUE(in::Click(Row(Rules(w), 3)));
    qvview::Pump();
    Tick(Rules(w), {2});  // checked second, first in list order
    products = LineCount(w, L"#tab_products_list");
    materials = LineCount(w, L"#tab_material_list");
    in::Click(Find(w, L"#btn_cancel_blockup"));
    qvview::Pump();
    // Read from the list as shown after the click, while Blocked reads the table, so screen and
    // database are checked apart.
    after = Ids(Rules(w));
    materialsAfter = LineCount(w, L"#tab_material_list");
  });
  EXPECT_EQ(before, (std::vector<int>{2, 3}));
  EXPECT_EQ(products, 1u);
  EXPECT_EQ(materials, 2u);
  EXPECT_EQ(Blocked(), std::vector<int>{3});
  EXPECT_EQ(after, std::vector<int>{3});
  EXPECT_EQ(materialsAfter, 2u);  // the unblocked rule's lines stay on screen
}

TEST_F(BlockedRules, NothingCheckedOrNothingBlockedShowsTheMessage) {
  // Leaves only rule 2 listed, and unchecked; the second opening has no rows at all, and both must
  // give the same message.
  ExecuteWithValues(s_, "UPDATE g_goods_process SET bBlockUp=0 WHERE ProcessID=3");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要取消停用的加工规则");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要取消停用的加工规则");
  std::vector<int> shown;
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_cancel_blockup"));
    shown = Ids(Rules(w));
  });
  EXPECT_EQ(shown, std::vector<int>{2});
  ExecuteWithValues(s_, "UPDATE g_goods_process SET bBlockUp=0 WHERE ProcessID=2");
  Open([&](htmlayout::CCoolWindow* w) {
    shown = Ids(Rules(w));
    in::Click(Find(w, L"#btn_cancel_blockup"));
  });
  EXPECT_EQ(shown, std::vector<int>{});
  EXPECT_EQ(Blocked(), std::vector<int>{});
}

}  // namespace
}  // namespace qvtest
