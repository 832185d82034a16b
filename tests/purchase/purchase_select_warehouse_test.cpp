// The warehouse picker of purchase orders and of the daily purchase alarm on the demo
// warehouses: the outsourced-warehouse rule, the joined choice, the name filter and
// the alarm's stored setting.
#include <gtest/gtest.h>

#include <algorithm>

#include "purchase/purchase_order_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the picker either with a parameter map, which receives the choice, or without one, where
// the choice goes into the stored alarm setting. Both that setting and an alarm window can outlive
// a case, so they are dealt with before and after each one.
class PurchaseSelectWarehouse : public PurchaseOrderOnServer {
 protected:
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    // Starts each case with no stored choice; otherwise a picker opened without a parameter would
    // come up with ticks.
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_alarm_setting'");
  }
  void TearDown() override {
    // Confirming without a parameter can open the alarm window, and a case that stops early would
    // leave it behind.
    if (htmlayout::CCoolWindow* alarm = FindOpenWindow("PurchaseAlarmWindow", false))
      win::DestroyWindow(alarm->hwnd());
    // Writes the fixed demo value back instead of whatever was there before the case.
    BasicTools::SetSysConfig("purchase_alarm_setting", R"({"WarehouseIDList":"26850,26851"})");
    PurchaseOrderOnServer::TearDown();
  }
  static element Box(htmlayout::CCoolWindow* w, int id) {
    return Find(w, (L"#div_warelist [field=WarehouseID][value=\"" + std::to_wstring(id) + L"\"]").c_str());
  }
  // Returns ids in the order of the list on screen, not in the order they were ticked.
  static std::vector<int> Ticked(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    for (const element& b : Find(w, L"#div_warelist").select_all(L"[field=WarehouseID]"))
      if (b.get_state(htmlayout::STATE_CHECKED)) out.push_back(b.get_attribute_int(L"value", 0));
    return out;
  }
  // A click toggles, so passing an id that is already ticked takes it out again.
  static void Tick(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (int id : ids) {
      const element b = Box(w, id);
      ASSERT_TRUE(b) << id;
      in::Click(b);
    }
    qvview::Pump();
  }
  // The window closes only if the choice is accepted; after a refusal the caller can go on ticking
  // and confirm again.
  static void Confirm(htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  }
};

TEST_F(PurchaseSelectWarehouse, AnOutsourcedWarehouseGoesOnlyAlone) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"若采用委外仓库,只能选择单个！");
  // Both boxes come up before 51 alone is accepted; the choice that succeeds raises none.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择仓库");
  json::value map = json::value::make_map();
  map.set_item("WarehouseIDList", json::value(L""));
  std::vector<int> atStart;
  const int result = Run("PurchaseSelectWarehouseWindow", &map, [&](htmlayout::CCoolWindow* w) {
    atStart = Ticked(w);
    Tick(w, {51, 1});
    Confirm(w);  // refused: still open
    // Unticks 1, leaving the outsourced warehouse 51 by itself.
    Tick(w, {1});
    Confirm(w);
  });
  EXPECT_TRUE(atStart.empty());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(map.get_item("WarehouseIDList").to_string(), L"51");
}

TEST_F(PurchaseSelectWarehouse, TheChoiceIsJoinedInListOrderAndTheFilterKeepsItInView) {
  json::value map = json::value::make_map();
  // Given in reverse on purpose: the ticks are read back as 1, 2 and the joined result also
  // follows the list.
  map.set_item("WarehouseIDList", json::value(L"2,1"));
  std::vector<int> atStart;
  std::wstring shown;
  const int result = Run("PurchaseSelectWarehouseWindow", &map, [&](htmlayout::CCoolWindow* w) {
    atStart = Ticked(w);
    Tick(w, {41002});
    in::Click(Box(w, 2));
    qvview::Pump();
    Type(w, L"#edt_warehousename", L"入库演示");
    in::Click(Find(w, L"#btn_warehousename"));
    qvview::Pump();
    // One digit per warehouse, in the order 1, 2, 41001, 41002. The expected 1011 has 41001
    // visible although unticked, so it is there by its name, and only 2 is hidden.
    for (int id : {1, 2, 41001, 41002}) shown += Box(w, id).is_visible() ? L"1" : L"0";
    // Emptying the filter brings 2 back into view so it can be clicked again. It is now ticked
    // after 41002, yet the result reads 1,2,41002.
    Type(w, L"#edt_warehousename", L"");
    in::Click(Find(w, L"#btn_warehousename"));
    in::Click(Box(w, 2));
    Confirm(w);
  });
  EXPECT_EQ(atStart, (std::vector<int>{1, 2}));
  // The ticked 1 stays in view whatever its name; the unticked 2 does not.
  EXPECT_EQ(shown, L"1011");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(map.get_item("WarehouseIDList").to_string(), L"1,2,41002");
}

TEST_F(PurchaseSelectWarehouse, WithoutAParameterTheChoiceBecomesTheAlarmSetting) {
  const int result = Run("PurchaseSelectWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Ticked(w).empty());
    Tick(w, {2, 1});
    Confirm(w);
  });
  EXPECT_EQ(result, 1);
  const std::string stored = One("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='purchase_alarm_setting'");
  // The setting is stored with text around the list, so only the joined ids are looked for;
  // ticking 2 before 1 still gives 1,2.
  EXPECT_NE(stored.find("1,2"), std::string::npos) << stored;
  // without a main window the alarm opens on its own
  htmlayout::CCoolWindow* alarm = FindOpenWindow("PurchaseAlarmWindow", false);
  ASSERT_NE(alarm, nullptr);
  // Closed before the picker runs again, so the second run starts without an alarm window.
  win::DestroyWindow(alarm->hwnd());
  std::vector<int> again;
  // Opened a second time only to read its ticks, which must come from the setting just stored.
  Run("PurchaseSelectWarehouseWindow", nullptr, [&](htmlayout::CCoolWindow* w) { again = Ticked(w); });
  EXPECT_EQ(again, (std::vector<int>{1, 2}));
}

TEST_F(PurchaseSelectWarehouse, ConfirmingWithTheAlarmOpenReloadsItAndOpensNoSecond) {
  BasicTools::SetSysConfig("purchase_alarm_setting", R"({"WarehouseIDList":"26851"})");
  CBaseWindow* alarm = OpenWindowByName(nullptr, "PurchaseAlarmWindow", "PurchaseAlarmWindow", nullptr, false,
                                        L"每日预警");
  ASSERT_NE(alarm, nullptr);
  qvview::Pump();
  // Reads the rows of the alarm that was opened above, through the same pointer, before and after
  // the choice. The ids are those of the listed rows, not of warehouses.
  auto shown = [alarm] {
    std::vector<int> out;
    for (int id : Ids(Find(alarm, L"#auto_list")))
      if (id >= 26850 && id <= 26999) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<int> before = shown();
  const std::size_t windows = OpenWindowCount();
  // Set up before the modal call, which does not return until the picker has closed. The picker
  // starts from the stored 26851, so ticking 26850 gives both warehouses, and rows 26852 and 26853
  // join the list.
  InActiveDialog("PurchaseSelectWarehouseWindow", [](htmlayout::CCoolWindow* w) {
    Tick(w, {26850});
    Confirm(w);
  });
  EXPECT_EQ(RunWindowModalByName("PurchaseSelectWarehouseWindow", nullptr, nullptr, nullptr), 1);
  qvview::Pump();
  EXPECT_EQ(before, (std::vector<int>{26850, 26851}));
  EXPECT_EQ(shown(), (std::vector<int>{26850, 26851, 26852, 26853}));
  // The same number of windows and the same alarm pointer together show that the open alarm was
  // reloaded, not replaced.
  EXPECT_EQ(OpenWindowCount(), windows);
  EXPECT_EQ(FindOpenWindow("PurchaseAlarmWindow", false), alarm);
}

TEST_F(PurchaseSelectWarehouse, TheEditorTakesANewListAndIgnoresTheSameOne) {
  std::wstring first, second;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouses(w, {1});
    first = Text(w, "#ware") + L"|" + Text(w, "[field=WarehouseIDList]");
    // Clears the mark left by the first choice, so if it is there at the end, the second
    // confirmation set it.
    Find(w, L"#purchase_new").remove_attribute(L"changed");
    // Confirming the list it already has changes nothing.
    InActiveDialog("PurchaseSelectWarehouseWindow", [](htmlayout::CCoolWindow* d) { Confirm(d); });
    in::Click(Find(w, L"#add_ware"));
    qvview::Pump();
    second = Find(w, L"#purchase_new").has_attribute(L"changed") ? L"changed" : L"same";
  });
  EXPECT_EQ(first, L"杭州主仓|1");
  EXPECT_EQ(second, L"same");
}

}  // namespace
}  // namespace qvtest
