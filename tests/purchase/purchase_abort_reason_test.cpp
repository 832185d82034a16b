// The abort reason picker on the demo reasons: which list it offers, what it returns
// and how its opener reports a cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "services/purchase_utils/purchase_outer.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fixture for the picker cases: a case hands a step to Run, and the step reads the window with
// Offered and closes it with Confirm.
class PurchaseAbortReason : public PickerOnServer {
 protected:
  // Returns the option values in document order. An option without a value attribute counts as 0,
  // so it would show up in a comparison instead of being skipped.
  static std::vector<int> Offered(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& o : Find(w, L"#sel_item").select_all(L"option")) out.push_back(o.get_attribute_int(L"value", 0));
    return out;
  }
  static void Confirm(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  StandInWindows standIns_;
};

// ListType 22, given as octype, decides which reasons appear, although listtype says 17. The key
// listtype only decides whether the list is filled: 17 fills it, while 0, text or no key leaves it
// empty and saving is answered by a message box.
TEST_F(PurchaseAbortReason, OffersTheAbortReasonsWhateverListTypeSaysAndReturnsTheText) {
  const std::vector<int> reasons = IntColumn("SELECT RecID FROM g_cfg_otherlist WHERE ListType=22");
  // Demanding three rows keeps the later comparison from passing with two empty lists.
  ASSERT_GE(reasons.size(), 3u);
  struct Case {
    const char* what;
    json::value listtype;  // undefined: no key
    bool filled;
  } cases[] = {{"the opener's 17", json::value(17), true},
               {"0", json::value(0), false},
               {"no key", json::value(), false},
               {"not a number", json::value(L"abc"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::value m = json::value::make_map();
    m.set_item("title", json::value(L"采购单中止原因"));
    m.set_item("tip", json::value(L"请选择中止的原因:"));
    m.set_item("octype", json::value(22));
    if (!c.listtype.is_undefined()) m.set_item("listtype", c.listtype);
    std::vector<int> offered;
    std::wstring tip;
    // The box comes up while Run is still inside the window, so the answer has to be queued before
    // it.
    if (!c.filled) boxes_.ExpectMessageBox(win::IDOK).Text(L"未选择项或输入为空!");
    const int r = Run("PurchaseAbortReasonWindow", &m, [&](htmlayout::CCoolWindow* w) {
      offered = Offered(w);
      tip = GetCtrlText(w, "#td_tip", L"");
      if (c.filled) {
        // Option 26851 is chosen by its id, yet the caller gets its wording under "reason".
        EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_item"), json::value(26851)));
      }
      Confirm(w);
    });
    EXPECT_EQ(tip, L"请选择中止的原因:");
    if (c.filled) {
      EXPECT_EQ(offered, reasons);
      EXPECT_EQ(r, 1);
      EXPECT_EQ(m.get_item("reason").get(L""), L"采购价格变动");  // the text, not its RecID
    } else {
      EXPECT_TRUE(offered.empty());
      EXPECT_NE(r, 1);
      EXPECT_TRUE(m.get_item("reason").is_undefined());
    }
  }
}

// The argument is both input and output: a cancel returns false and leaves the old text, and a
// choice returns true and overwrites it. The opener runs its own modal loop, so each step is
// queued before the call.
TEST_F(PurchaseAbortReason, TheOpenerReportsTheChoiceAndKeepsItsTextOnCancel) {
  std::wstring reason = L"原来的";
  InModalLoop([](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L".btn_cancel")));
    qvview::Pump();
  });
  EXPECT_FALSE(PurchaseUtils::ChooseAbortReason(nullptr, reason));
  EXPECT_EQ(reason, L"原来的");
  InModalLoop([](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_item"), json::value(26852)));
    Confirm(w);
  });
  EXPECT_TRUE(PurchaseUtils::ChooseAbortReason(nullptr, reason));
  EXPECT_EQ(reason, L"需求取消");
}

TEST_F(PurchaseAbortReason, AReasonAddedInTheCatalogueIsOfferedAndChosen) {
  int added = 0;
  standIns_.Register("OtherConfigWindow", 1, [&](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    EXPECT_EQ(m->get_item("value").get(0), 22);
    ExecuteWithValues(s_, "INSERT INTO g_cfg_otherlist (ListType, ListNO, ListValue) VALUES (22, 0, '测试新增原因')");
    // The insert names no RecID, so the highest one is taken for the new row.
    added = IntColumn("SELECT MAX(RecID) FROM g_cfg_otherlist").front();
    m->set_item("select_value", json::value(added));
  });
  json::value m = json::value::make_map();
  m.set_item("octype", json::value(22));
  m.set_item("listtype", json::value(17));
  std::vector<int> offered;
  Run("PurchaseAbortReasonWindow", &m, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add")));
    qvview::Pump();
    offered = Offered(w);
    Confirm(w);
  });
  // The row goes before the checks, so that the demo reasons are as before whatever they report.
  ExecuteWithValues(s_, "DELETE FROM g_cfg_otherlist WHERE RecID=" + std::to_string(added));
  EXPECT_NE(std::find(offered.begin(), offered.end(), added), offered.end());
  EXPECT_EQ(m.get_item("reason").get(L""), L"测试新增原因");
}

// The window closes by itself with result 2, so no step is needed and the case calls the modal
// opener directly.
TEST_F(PurchaseAbortReason, WithoutAParameterItClosesAtOnce) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的传入参数,请重新打开该界面!");
  EXPECT_EQ(RunWindowModalByName("PurchaseAbortReasonWindow", nullptr, nullptr, nullptr), 2);
}

}  // namespace
}  // namespace qvtest
