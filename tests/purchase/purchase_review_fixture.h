#pragma once
// The purchase order review desk and query window on the private MariaDB with the
// demo orders 25301-25316, opened by name and driven as a user would. Every case gets
// the demo rows back as the demo file writes them.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "orders/common/invalid_list_window.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_desk_fixture.h"
#include "support/stand_in_windows.h"
#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

class PurchaseListsOnServer : public PurchaseDeskOnServer {
 protected:
  void SetUp() override {
    PurchaseDeskOnServer::SetUp();
    RestoreDemo();
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refusedTitle_ = p->title;
      refusedRows_ = p->rows;
    });
  }
  void TearDown() override {
    RestoreDemo();
    PurchaseDeskOnServer::TearDown();
  }

  void RestoreDemo() {
    // Child tables are cleared by order id as well as by their own id: a log line written during a
    // case may get a RecID outside 25300-25499, and only its OrderID leads back to the demo order.
    const char* const deletes[] = {
        "DELETE FROM g_purchase_log WHERE RecID BETWEEN 25300 AND 25499 OR OrderID BETWEEN 25300 AND 25499",
        "DELETE FROM g_note_list WHERE RecID BETWEEN 25300 AND 25499 OR (NoteType=1 AND TargetID BETWEEN 25300 AND "
        "25499)",
        "DELETE FROM g_purchase_orderdetail WHERE RecID BETWEEN 25300 AND 25499 OR OrderID BETWEEN 25300 AND 25499",
        "DELETE FROM g_purchase_order WHERE OrderID BETWEEN 25300 AND 25499",
        "DELETE FROM g_purchase_arrivalorder WHERE AOrderID BETWEEN 25300 AND 25499",
        "DELETE FROM g_services_rule WHERE RuleID BETWEEN 25300 AND 25499",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 25300 AND 25499",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 25300 AND 25499",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 25300 AND 25499",
        "DELETE FROM g_cfg_recordflag WHERE FlagID BETWEEN 25300 AND 25499",
        "DELETE FROM g_cfg_warehouselist WHERE WarehouseID BETWEEN 25300 AND 25499",
        "DELETE FROM g_cfg_providerlist WHERE ProviderID BETWEEN 25300 AND 25499",
        "DELETE FROM g_sys_noplan WHERE _FieldName='OuterOrderNO' AND _TableName='g_purchase_order'",
    };
    // Deleting comes first, since the demo statements insert fixed ids that would collide with
    // rows still there.
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("622-purchase-order-review.sql")) Exec(statement);
    SignInAsAdmin();
  }

  // Keeps only demo orders and sorts them, so foreign rows on the server and the list's own order
  // don't matter: 25316, 900, 25301 comes out as 25301, 25316.
  static std::vector<int> DemoIds(const htmlayout::dom::element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 25301 && id <= 25316) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  }
  static void ChooseClass(htmlayout::CCoolWindow* w, int value) {
    const htmlayout::dom::element option =
        Find(w, L"#purchase_class").find_first((L"option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
    ASSERT_TRUE(option) << value;
    EXPECT_TRUE(htmlayout::input::Click(option));
    qvview::Pump();
    // Clicking the root node may fold it; it is forced open again so that a later call can still
    // click its children.
    if (value == 0) option.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  }
  // Opens the window with every demo order on one page.
  int Open(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The larger page is chosen and its reload pumped before act runs; otherwise a demo order
    // could sit on a second page and seem missing.
    return Run(name, nullptr, [act](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
      qvview::Pump();
      act(w);
    });
  }
  static void MenuOn(htmlayout::CCoolWindow* w, int id, const wchar_t* item) {
    const htmlayout::dom::element row = Row(List(w), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    PickerOnServer::Menu(w, row, item);
  }
  // Empty when the order's row is gone, which is how a case recognises a deleted order.
  std::string State(int id) { return One("SELECT CurStatus FROM g_purchase_order WHERE OrderID=" + std::to_string(id)); }

  StandInWindows standIns_;
  std::wstring refusedTitle_;
  TradeErrorRows refusedRows_;
};

}  // namespace qvtest
