// The smart purchase condition dialog on the demo data: what it shows of the stored
// condition and what a save stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purchase/purchase_order_fixture.h"
#include "services/basic_tools/sys_config.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class PurchaseAutoConditions : public PurchaseOrderOnServer {
 protected:
  void SetUp() override {
    PurchaseOrderOnServer::SetUp();
    // Without a stored row the dialog starts as on first use. Cases that need a condition insert
    // it with Store.
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
  }
  void TearDown() override {
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='purchase_condition'");
    PurchaseOrderOnServer::TearDown();
  }
  // The text goes between single quotes as it is, so it must not contain one. It is a plain insert
  // that counts on SetUp having removed the row.
  void Store(const std::string& json) {
    Exec("INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('purchase_condition', '" + json + "')");
  }
  // MAX yields one row even when nothing matches, and IFNULL turns its NULL into an empty string.
  // "Nothing stored" therefore reads as "".
  std::string Stored() { return One("SELECT IFNULL(MAX(CfgValue), '') FROM g_cfg_sys WHERE CfgKey='purchase_condition'"); }
  int OpenDialog(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseAutoWindow", nullptr, std::move(act));
  }
  // This is a click and so a toggle: a second Tick on the same warehouse clears it. The list
  // selector is needed because both tabs can show the same warehouse id.
  static void Tick(htmlayout::CCoolWindow* w, const wchar_t* list, int id) {
    const element box = Find(w, (std::wstring(list) + L" [field=WarehouseID][value=\"" + std::to_wstring(id) +
                                 L"\"]").c_str());
    ASSERT_TRUE(box) << "no warehouse " << id;
    in::Click(box);
  }
  static void ShowTab(htmlayout::CCoolWindow* w, const wchar_t* panel) {
    in::Click(Find(w, (std::wstring(L".tabs > .strip > div[panel=") + panel + L"]").c_str()));
    qvview::Pump();
  }
  static void Confirm(htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  }
  // A control that isn't found counts as unchecked.
  static bool Checked(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element e = Find(w, selector);
    return e && e.get_state(htmlayout::STATE_CHECKED);
  }
  static json::value Parse(const std::string& text) {
    return json::value::from_string(qv::Utf8ToWide(text), json::CVT_JSON_LITERAL);
  }
};

TEST_F(PurchaseAutoConditions, FirstUseAsksForAWarehouseAndStoresNothing) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择仓库");
  // Starting at -1 keeps "never read" apart from the expected 0 ticked warehouses.
  int ticked = -1;
  const int result = OpenDialog([&](htmlayout::CCoolWindow* w) {
    ticked = static_cast<int>(Find(w, L"#div_warelist1").select_all(L"[field=WarehouseID]:checked").size());
    EXPECT_TRUE(Checked(w, L"#chk_prepare"));
    EXPECT_TRUE(Checked(w, L"#chk_selprovider"));
    Confirm(w);
  });
  EXPECT_EQ(ticked, 0);
  // A result of 1 stands for a saved condition, as the other cases show, so a refused save must
  // end in something else.
  EXPECT_NE(result, 1);
  EXPECT_EQ(Stored(), "");
}

// Just two warehouses are ticked, so all other values are the dialog's defaults: type 0, 0 days,
// replenishment to 100 and provider selection on. They are stored although the user touched none
// of them.
TEST_F(PurchaseAutoConditions, DaysTabStoresItsWarehousesAndEveryMember) {
  const int result = OpenDialog([&](htmlayout::CCoolWindow* w) {
    Tick(w, L"#div_warelist1", 1);
    Tick(w, L"#div_warelist1", 2);
    Confirm(w);
  });
  EXPECT_EQ(result, 1);
  const json::value c = Parse(Stored());
  ASSERT_TRUE(c.is_map()) << Stored();
  // -1 is the fallback for a member that is no number, so a missing nType can't pass as the
  // expected 0.
  EXPECT_EQ(c.get_item("nType").get(-1), 0);
  EXPECT_EQ(c.get_item("PurchaseDay").get(-1), 0);
  EXPECT_EQ(c.get_item("WarehouseIDList1").to_string(), L"1,2");
  EXPECT_EQ(c.get_item("WarehouseIDList2").to_string(), L"");
  EXPECT_EQ(c.get_item("bAlarmCount").get(-1), 1);
  EXPECT_EQ(c.get_item("bAlarmPrepareCount").get(-1), 100);
  EXPECT_EQ(c.get_item("bSelProvider").get(-1), 1);
}

TEST_F(PurchaseAutoConditions, AnOutsourcedWarehouseGoesOnlyAlone) {
  // Type 5 alone is accepted; with the type-0 warehouse 1 the tab's list is refused.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"若采用委外仓库,只能选择单个");
  // One press raises both boxes: the refused list counts as no list at all, so the request to
  // choose a warehouse follows.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择仓库");
  int refused = -1;
  OpenDialog([&](htmlayout::CCoolWindow* w) {
    Tick(w, L"#div_warelist1", 55);
    Tick(w, L"#div_warelist1", 1);
    Confirm(w);
    // Still -1 after the refusal, so the dialog stays open and the selection can be corrected in
    // place.
    refused = w->ModalResult;
    // The second click on warehouse 1 takes its tick away. That leaves 55 alone, which the next
    // save accepts.
    Tick(w, L"#div_warelist1", 1);
    Confirm(w);
  });
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(Parse(Stored()).get_item("WarehouseIDList1").to_string(), L"55");
}

TEST_F(PurchaseAutoConditions, TheStoredConditionIsShownAndKeptBySaving) {
  // The values differ from the first-use defaults where it matters, 80 instead of 100 and provider
  // selection off, so a dialog that ignored the stored row would be noticed.
  Store(R"({"nType":1,"bSndCount":1,"bOrderCount":0,"bwaittosendcount":1,"bAlarmCount":1,)"
        R"("bAlarmPrepareCount":80,"bSelProvider":0,"WarehouseIDList2":"2","PurchaseDay":7,"WarehouseIDList1":"1"})");
  std::wstring pct, days;
  // Each flag starts as the opposite of what is expected, so one that was never read fails the
  // case.
  bool send = false, order = true, wait = false, provider = true, alarmTicked = false, daysTicked = false;
  const int result = OpenDialog([&](htmlayout::CCoolWindow* w) {
    pct = GetCtrlText(w, "#edt_prepare_count", L"?");
    days = GetCtrlText(w, "#edt_count", L"?");
    send = Checked(w, L"#chk_bsendcount");
    order = Checked(w, L"#chk_bordercount");
    wait = Checked(w, L"#chk_waittosendcount");
    provider = Checked(w, L"#chk_selprovider");
    alarmTicked = Checked(w, L"#div_warelist2 [field=WarehouseID][value=\"2\"]");
    daysTicked = Checked(w, L"#div_warelist1 [field=WarehouseID][value=\"1\"]");
    // Nothing is changed before saving. Type 1 must survive along with the days and warehouse of
    // the other type, or opening and confirming the dialog would alter the condition.
    Confirm(w);
  });
  EXPECT_EQ(pct, L"80");
  EXPECT_EQ(days, L"7");
  EXPECT_TRUE(send && wait && alarmTicked && daysTicked);
  EXPECT_FALSE(order || provider);
  EXPECT_EQ(result, 1);
  const json::value c = Parse(Stored());
  EXPECT_EQ(c.get_item("bAlarmPrepareCount").get(-1), 80);
  EXPECT_EQ(c.get_item("nType").get(-1), 1);
  EXPECT_EQ(c.get_item("WarehouseIDList2").to_string(), L"2");
  EXPECT_EQ(c.get_item("PurchaseDay").get(-1), 7);
}

}  // namespace
}  // namespace qvtest
