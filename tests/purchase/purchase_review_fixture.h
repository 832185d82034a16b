#pragma once
// The purchase order review desk and query window on the private MariaDB with the
// demo orders 25301-25316, opened by name and driven as a user would. Every case gets
// the demo rows back as the demo file writes them.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "orders/common/invalid_list_window.h"
#include "platform/htmlayout/events.h"
#include "support/stand_in_windows.h"
#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

class PurchaseListsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    RestoreDemo();
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<const InvalidListParams*>(param);
      refusedTitle_ = p->title;
      refusedRows_ = p->rows;
    });
  }
  void TearDown() override {
    RestoreDemo();
    PickerOnServer::TearDown();
  }

  void RestoreDemo() {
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
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("622-purchase-order-review.sql")) Exec(statement);
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  static std::vector<int> DemoIds(const htmlayout::dom::element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 25301 && id <= 25316) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  }
  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#purchase_order_list"); }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void ChooseCause(htmlayout::CCoolWindow* w, int cause) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#search_cause"), json::value(cause)));
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int cause, const std::wstring& text) {
    ChooseCause(w, cause);
    Type(w, L"#search_item", text);
    Click(w, L"#btn_search");
  }
  static void ChooseClass(htmlayout::CCoolWindow* w, int value) {
    const htmlayout::dom::element option =
        Find(w, L"#purchase_class").find_first((L"option[value=\"" + std::to_wstring(value) + L"\"]").c_str());
    ASSERT_TRUE(option) << value;
    EXPECT_TRUE(htmlayout::input::Click(option));
    qvview::Pump();
    if (value == 0) option.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  }
  // Opens the window with every demo order on one page.
  int Open(const char* name, std::function<void(htmlayout::CCoolWindow*)> act) {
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
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
  std::string State(int id) { return One("SELECT CurStatus FROM g_purchase_order WHERE OrderID=" + std::to_string(id)); }

  StandInWindows standIns_;
  std::wstring refusedTitle_;
  TradeErrorRows refusedRows_;
};

}  // namespace qvtest
