#pragma once
// The arrival settlement window and the arrival picker on the private MariaDB with
// the demo rows of 678-purchase-arrival-settlement.sql, opened by name and driven as a
// user would. Every case gets those rows back as the demo file writes them, and what a
// settlement booked elsewhere (stock-ins of the demo warehouse, dues of the demo
// providers) is taken out again.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "support/stand_in_windows.h"
#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

class BalanceOnServer : public PickerOnServer {
 protected:
  static constexpr int kProvider = 26701;  // pre-payment 200; SKU 26701 priced 12
  static constexpr int kBlockedProvider = 26702;
  static constexpr int kWarehouse = 26701;
  static constexpr int kAccount = 26701;
  static constexpr int kArrival = 26701;      // 10 x 12 and 2.5 x 8 x 0.9, fee 5.5, discount 2
  static constexpr int kArrivalOfBlocked = 26702;
  static constexpr int kArrivalWithoutLines = 26703;
  static constexpr const wchar_t* kCup = L"6926700000001";      // SKU 26701
  static constexpr const wchar_t* kTowel = L"6926700000002";    // SKU 26702, no provider price
  static constexpr const wchar_t* kGiftBox = L"6926700000004";  // pack 26704

  void SetUp() override {
    PickerOnServer::SetUp();
    RestoreDemo();
  }
  void TearDown() override {
    RestoreDemo();
    // The demo keeps its goods blocked, away from the goods lists' cases.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (26701, 26702, 26704)");
    BasicTools::SetSysConfig("sys_IntGoodsCount", "1");
    PickerOnServer::TearDown();
  }

  void RestoreDemo() {
    const char* const deletes[] = {
        "DELETE FROM g_money_due WHERE CustomerType=1 AND CustomerID BETWEEN 26700 AND 26849",
        "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE WarehouseID=26701)",
        "DELETE FROM g_stock_stockindetail WHERE RecID BETWEEN 26700 AND 26849 OR StockinID IN (SELECT StockinID FROM "
        "g_stock_stockin WHERE WarehouseID=26701)",
        "DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 26700 AND 26849 OR WarehouseID=26701",
        "DELETE FROM g_stock_positions WHERE WarehouseID=26701",
        "DELETE FROM g_stock_spec WHERE RecID BETWEEN 26700 AND 26849 OR WarehouseID=26701",
        "DELETE FROM g_purchase_arrivallog WHERE AOrderID BETWEEN 26700 AND 26849",
        "DELETE FROM g_purchase_log WHERE OrderID BETWEEN 26700 AND 26849",
        "DELETE FROM g_note_list WHERE NoteType=1 AND TargetID BETWEEN 26700 AND 26849",
        "DELETE FROM g_purchase_arrivalorderdetail WHERE RecID BETWEEN 26700 AND 26849 OR AOrderID BETWEEN 26700 AND "
        "26849",
        "DELETE FROM g_purchase_arrivalorder WHERE AOrderID BETWEEN 26700 AND 26849",
        "DELETE FROM g_purchase_orderdetail WHERE RecID BETWEEN 26700 AND 26849 OR OrderID BETWEEN 26700 AND 26849",
        "DELETE FROM g_purchase_order WHERE OrderID BETWEEN 26700 AND 26849",
        "DELETE FROM g_goods_provider WHERE RecID BETWEEN 26700 AND 26849 OR SpecID BETWEEN 26700 AND 26849 OR "
        "ProviderID BETWEEN 26700 AND 26849",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 26700 AND 26849",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 26700 AND 26849",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 26700 AND 26849",
        "DELETE FROM g_money_pre WHERE PreID BETWEEN 26700 AND 26849",
        "DELETE FROM g_cfg_logisticlist WHERE LogisticID BETWEEN 26700 AND 26849",
        "DELETE FROM g_cfg_inoutaccountlist WHERE AccountID BETWEEN 26700 AND 26849",
        "DELETE FROM g_cfg_warehouselist WHERE WarehouseID BETWEEN 26700 AND 26849",
        "DELETE FROM g_cfg_providerlist WHERE ProviderID BETWEEN 26700 AND 26849",
        "DELETE FROM g_cfg_sys WHERE CfgKey='trade_bauto_empty_interface'",
    };
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("678-purchase-arrival-settlement.sql")) Exec(statement);
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (26701, 26702, 26704)");
    BasicTools::SetSysConfig("sys_IntGoodsCount", "0");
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
  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const htmlayout::dom::element edit = Find(w, L"#edit_barcode");
    SetCtrlText(w, "#edit_barcode", L"");
    edit.set_focus();
    if (!code.empty()) htmlayout::input::TypeText(edit, code);
    EXPECT_TRUE(htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  // The goods line of a SKU in the settlement window.
  static htmlayout::dom::element Line(htmlayout::CCoolWindow* w, int spec) {
    return Find(w, L"#purchase_detail").find_first(
        (L":root > tr[data-SpecID=\"" + std::to_wstring(spec) + L"\"]").c_str());
  }
  static std::wstring Cell(const htmlayout::dom::element& line, const wchar_t* field) {
    const htmlayout::dom::element e = line ? line.find_first((std::wstring(L"[field=") + field + L"]").c_str())
                                           : htmlayout::dom::element();
    if (!e) return L"?";
    return e.tag() == L"td" ? std::wstring(e.text()) : ElementValueText(e, L"");
  }
  // Types into an edit and lets it report the change, as a user moving on.
  static void TypeInto(const htmlayout::dom::element& e, const std::wstring& text) {
    ASSERT_TRUE(e);
    EXPECT_TRUE(htmlayout::input::SetEditValue(e, text));
    qvview::Pump();
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const char* selector) {
    const htmlayout::dom::element e = FindCtrl(w, selector);
    if (!e) return L"?";
    return e.tag() == L"span" || e.tag() == L"td" ? std::wstring(e.text()) : ElementValueText(e, L"");
  }

  StandInWindows standIns_;
};

}  // namespace qvtest
