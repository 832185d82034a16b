/*
 * Puts the demo rows back around each case and gives the cases the means to drive the editor and
 * to read its results. A case builds its parameters with Params and passes them to OpenEditor with
 * a step. Inside the step, Scan, Leave, Choose and Click act on the window, while Line, CellOf,
 * Text and Log read it. After it has closed, OrderLines, ArrivalLines and Logs show what was
 * stored, and Sent shows the requests the server received. Everything runs on the inherited
 * database session and request record.
 */
#pragma once
// The arrival order editor on the private MariaDB with the demo arrivals (ids
// 26100-26299), opened by name and driven as a user would. Every case gets the demo
// rows back as the demo file writes them.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_aorder/purchase_aorder_window.h"
#include "support/demo_file.h"
#include "support/test_paths.h"

namespace qvtest {

// The cases may write freely to rows that RestoreDemo can find again, by an id from 26100 to 26299
// or by a parent with such an id. A case that writes elsewhere must clean up itself. The number
// 26104 is used twice, as a SKU and as a pack.
class ArrivalEditorOnServer : public PickerOnServer {
 protected:
  static constexpr const wchar_t* kRed = L"6926100000001";    // SKU 26101
  static constexpr const wchar_t* kGreen = L"6926100000002";  // SKU 26102
  static constexpr const wchar_t* kGloves = L"6926100000003"; // SKU 26103, ordered by nobody
  static constexpr const wchar_t* kPhones = L"6926100000004"; // SKU 26104
  static constexpr const wchar_t* kSet = L"6926100000005";    // pack 26104

  // The goods are unblocked last, because RestoreDemo deletes and rewrites their rows and would
  // undo an earlier update.
  void SetUp() override {
    PickerOnServer::SetUp();
    RestoreDemo();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 26101 AND 26104");
  }
  // Restoring needs the session, so it comes before the base class is torn down.
  void TearDown() override {
    RestoreDemo();
    PickerOnServer::TearDown();
  }

  // Takes out what the cases wrote and runs the demo file again.
  void RestoreDemo() {
    // The order matters. Stock-ins created by a case get ids outside the demo range and are found
    // through the arrival order in TargetID, so their logs and details must go while the
    // g_stock_stockin rows still exist. With those rows gone, the subqueries would find nothing
    // and the children would stay behind.
    const char* const deletes[] = {
        "DELETE FROM g_stockin_log WHERE StockID IN (SELECT StockinID FROM g_stock_stockin WHERE TargetID BETWEEN "
        "26100 AND 26299 AND OperationType=1)",
        "DELETE FROM g_stock_stockindetail WHERE RecID BETWEEN 26100 AND 26299 OR StockinID IN (SELECT StockinID "
        "FROM g_stock_stockin WHERE TargetID BETWEEN 26100 AND 26299 AND OperationType=1)",
        "DELETE FROM g_stock_stockin WHERE StockinID BETWEEN 26100 AND 26299 OR (TargetID BETWEEN 26100 AND 26299 "
        "AND OperationType=1)",
        "DELETE FROM g_stock_positions WHERE WarehouseID IN (26101, 26102)",
        "DELETE FROM g_stock_spec WHERE RecID BETWEEN 26100 AND 26299 OR WarehouseID IN (26101, 26102)",
        "DELETE FROM g_purchase_arrivallog WHERE AOrderID BETWEEN 26100 AND 26299",
        "DELETE FROM g_purchase_arrivalorderdetail WHERE RecID BETWEEN 26100 AND 26299 OR AOrderID BETWEEN 26100 "
        "AND 26299",
        "DELETE FROM g_purchase_arrivalorder WHERE AOrderID BETWEEN 26100 AND 26299",
        "DELETE FROM g_purchase_orderdetail WHERE RecID BETWEEN 26100 AND 26299 OR OrderID BETWEEN 26100 AND 26299",
        "DELETE FROM g_purchase_order WHERE OrderID BETWEEN 26100 AND 26299",
        "DELETE FROM g_goods_sncode WHERE SNID BETWEEN 26100 AND 26299 OR StockinBatchNO LIKE 'DH261%'",
        "DELETE FROM g_goods_provider WHERE RecID BETWEEN 26100 AND 26299 OR ProviderID=26101",
        "DELETE FROM g_goods_fitdetail WHERE RecID BETWEEN 26100 AND 26299",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 26100 AND 26299",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 26100 AND 26299",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 26100 AND 26299",
        "DELETE FROM g_cfg_warehouselist WHERE WarehouseID BETWEEN 26100 AND 26299",
        "DELETE FROM g_cfg_providerlist WHERE ProviderID BETWEEN 26100 AND 26299",
        "DELETE FROM g_cfg_sys WHERE RecID BETWEEN 26100 AND 26299",
    };
    for (const char* d : deletes) Exec(d);
    // The demo file inserts the same ids again, so it can run only after the deletes. The login is
    // renewed last, because settings in g_cfg_sys have just been rewritten.
    for (const std::string& statement : DemoFileStatements("675-purchase-arrival-editor.sql")) Exec(statement);
    Relogin();
  }
  // Settings read once per login are read again, as after logging in anew.
  static void Relogin() {
    // The reset comes first and the user is set on the cleared state, so each case starts as admin
    // with UID 1.
    BasicTools::ResetLoginState();
    CurrentUserRecord admin;
    admin.UID = 1;
    admin.UserName = L"admin";
    BasicTools::SetCurrentUser(admin);
  }

  void Exec(const std::string& sql) { ExecuteWithValues(s_, sql); }
  // Gives the first value, or an empty string if there is no row, so the two cannot be told apart
  // when the stored value is itself empty.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // Purchase order lines as "SpecID:Purchase/Onway/Goods/Stockin", by SKU, counts trimmed.
  std::vector<std::string> OrderLines(int orderId) {
    // Casting to DOUBLE removes trailing zeros, so that expectations can be written plainly:
    // 10.0000 ordered and 4.0000 on the way, with nothing else yet, reads "26101:10/4/0/0".
    return Column("SELECT CONCAT(SpecID, ':', CAST(PurchaseCount AS DOUBLE), '/', CAST(OnwayCount AS DOUBLE), '/', "
                  "CAST(GoodsCount AS DOUBLE), '/', CAST(StockinCount AS DOUBLE)) FROM g_purchase_orderdetail WHERE OrderID=" + std::to_string(orderId) +
                  " ORDER BY SpecID");
  }
  // Arrival lines as "SpecID:Goods/Stockin/Price/Amount".
  std::vector<std::string> ArrivalLines(int aorderId) {
    return Column("SELECT CONCAT(SpecID, ':', CAST(GoodsCount AS DOUBLE), '/', CAST(StockinCount AS DOUBLE), '/', "
                  "CAST(Price AS DOUBLE), '/', CAST(Amount AS DOUBLE)) FROM "
                  "g_purchase_arrivalorderdetail WHERE AOrderID=" + std::to_string(aorderId) + " ORDER BY SpecID");
  }
  std::vector<std::string> Logs(int aorderId) {
    return Column("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID=" + std::to_string(aorderId) +
                  " ORDER BY RecID");
  }

  // The keys are those the editor is opened with; use_sn stays 0 unless a case asks for serial
  // numbers.
  static json::value Params(const wchar_t* type, int id, int useSn = 0) {
    json::value m = json::value::make_map();
    m.set_item("type", json::value(type));
    m.set_item("order_id", json::value(id));
    m.set_item("use_sn", json::value(useSn));
    return m;
  }
  int OpenEditor(json::value* params, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseAOrderWindow", params, std::move(act));
  }
  // Gives null if the window is of another class, so pass it only the window that OpenEditor
  // opened.
  static CPurchaseAOrderWindow* Editor(htmlayout::CCoolWindow* w) { return dynamic_cast<CPurchaseAOrderWindow*>(w); }

  // Finds the first line of a SKU, so a second line of the same SKU is not reached. Without a
  // match the result is an empty element, which CellOf and Cell accept.
  static htmlayout::dom::element Line(htmlayout::CCoolWindow* w, int spec) {
    const htmlayout::dom::element list = Find(w, L"#purchase_detail");
    for (unsigned i = 0; list && i < list.children_count(); ++i)
      if (list.child(i).get_attribute_int(L"data-SpecID", 0) == spec) return list.child(i);
    return htmlayout::dom::element();
  }
  // A plain table cell is read as text and an input by its value. A missing line or field gives
  // "?", so it differs from an empty one.
  static std::wstring CellOf(const htmlayout::dom::element& line, const wchar_t* field) {
    const htmlayout::dom::element e = line ? line.find_first((std::wstring(L"[field=") + field + L"]").c_str())
                                           : htmlayout::dom::element();
    if (!e) return L"?";
    if (e.tag() == L"td") return e.text();
    return ElementValueText(e, L"");
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const char* selector) { return GetCtrlText(w, selector, L"?"); }
  // Works like a barcode scanner: the code is typed and ended with Enter. The key goes to the
  // document and so to the focused element, which is why the field gets the focus first. An empty
  // code sends Enter alone.
  static void Scan(htmlayout::CCoolWindow* w, const std::wstring& code) {
    const htmlayout::dom::element edit = Find(w, L"#edit_barcode");
    SetCtrlText(w, "#edit_barcode", L"");
    edit.set_focus();
    if (!code.empty()) htmlayout::input::TypeText(edit, code);
    EXPECT_TRUE(htmlayout::input::Key(*edit.document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
  }
  // Puts a value into a line's cell and moves the focus on, as a user leaving it.
  static void Leave(htmlayout::CCoolWindow* w, const htmlayout::dom::element& cell, const std::wstring& text) {
    ASSERT_TRUE(cell);
    // The cell must hold the focus before the value is set, so that moving on to the barcode field
    // makes it lose the focus, as it would for a user.
    cell.set_focus();
    cell.set_value(json::value(text));
    Find(w, L"#edit_barcode").set_focus();
    qvview::Pump();
  }
  static htmlayout::dom::element Cell(const htmlayout::dom::element& line, const wchar_t* field) {
    return line ? line.find_first((std::wstring(L"[field=") + field + L"]").c_str()) : htmlayout::dom::element();
  }
  // Chooses the lines alone (the first click) or adds them (Ctrl).
  static void Choose(const std::vector<htmlayout::dom::element>& rows) {
    bool first = true;
    for (const htmlayout::dom::element& r : rows) {
      EXPECT_TRUE(r);
      // The click goes to the first cell of the row. With three rows, the first click is plain and
      // the other two hold Ctrl.
      if (r) htmlayout::input::Click(r.child(0), first ? 0 : htmlayout::CONTROL_KEY_PRESSED);
      first = false;
    }
    qvview::Pump();
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Asks the open editor for its change log directly, so changes can be checked before they are
  // saved; Logs reads the stored ones.
  static std::wstring Log(htmlayout::CCoolWindow* w) {
    std::wostringstream log;
    Editor(w)->BuildArrivalChangeLog(log);
    return log.str();
  }

  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }
};

}  // namespace qvtest
