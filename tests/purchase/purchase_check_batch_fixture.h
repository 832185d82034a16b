/*
 * Puts a fixed block of database rows back before and after each case, then opens the batch
 * arrival window and drives it with simulated input. The reset is layered on the base fixture's
 * own, inside its setup and teardown, so it can use the base's session helpers. A case calls
 * OpenBatch, and within its callback ReferenceOrders fills the empty window with orders through
 * the real picker. Results are read from two sides: Given looks at the allocation held by the
 * window, Arrivals at what the server stored.
 */
#pragma once
// The batch and SN arrival checks on the private MariaDB with the demo rows
// 26500-26699, which every case gets back as the demo file writes them.
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "purchase/purchase_check_batch/purchase_check_batch_window.h"
#include "purchase/purchase_check_fixture.h"
#include "support/demo_file.h"

namespace qvtest {

// The base's rows 25500-25699 are reset for these cases too; the two id ranges do not overlap, so
// neither reset removes the other's rows. Settings that a case changes are cleared by the base,
// whose delete on g_cfg_sys names their keys.
class BatchCheckOnServer : public PurchaseCheckOnServer {
 protected:
  static constexpr const wchar_t* kWhite = L"6926500000011";  // SKU 26501
  static constexpr const wchar_t* kBlack = L"6926500000021";  // SKU 26502

  void SetUp() override {
    PurchaseCheckOnServer::SetUp();
    RestoreBatchDemo();
  }
  void TearDown() override {
    RestoreBatchDemo();
    // The demo keeps its goods blocked, away from the goods lists' cases.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=1 WHERE GoodsID IN (26501, 26502, 26504)");
    PurchaseCheckOnServer::TearDown();
  }
  void RestoreBatchDemo() {
    // Order matters: serial number logs, arrival logs and arrival lines are found through a
    // subquery on their parent table. Were the parent rows deleted first, the subquery would match
    // nothing and the children would stay behind.
    const char* const deletes[] = {
        "DELETE FROM g_goods_snlog WHERE SNID IN (SELECT SNID FROM g_goods_sncode WHERE SpecID BETWEEN 26500 AND "
        "26699)",
        "DELETE FROM g_goods_sncode WHERE SpecID BETWEEN 26500 AND 26699",
        "DELETE FROM g_purchase_arrivallog WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder WHERE "
        "OrderID BETWEEN 26500 AND 26699)",
        "DELETE FROM g_purchase_arrivalorderdetail WHERE AOrderID IN (SELECT AOrderID FROM g_purchase_arrivalorder "
        "WHERE OrderID BETWEEN 26500 AND 26699)",
        "DELETE FROM g_purchase_arrivalorder WHERE OrderID BETWEEN 26500 AND 26699",
        "DELETE FROM g_purchase_log WHERE OrderID BETWEEN 26500 AND 26699",
        "DELETE FROM g_note_list WHERE NoteType=1 AND TargetID BETWEEN 26500 AND 26699",
        "DELETE FROM g_purchase_orderdetail WHERE RecID BETWEEN 26500 AND 26699 OR OrderID BETWEEN 26500 AND 26699",
        "DELETE FROM g_purchase_order WHERE OrderID BETWEEN 26500 AND 26699",
        "DELETE FROM g_stock_checkspec_detail WHERE StockCheckID BETWEEN 26500 AND 26699",
        "DELETE FROM g_stock_checkspec WHERE StockCheckID BETWEEN 26500 AND 26699",
        "DELETE FROM g_goods_barcode WHERE RecID BETWEEN 26500 AND 26699",
        "DELETE FROM g_goods_goodsspec WHERE SpecID BETWEEN 26500 AND 26699",
        "DELETE FROM g_goods_goodslist WHERE GoodsID BETWEEN 26500 AND 26699",
        "DELETE FROM g_cfg_warehouselist WHERE WarehouseID BETWEEN 26500 AND 26699",
        "DELETE FROM g_cfg_providerlist WHERE ProviderID BETWEEN 26500 AND 26699",
    };
    for (const char* d : deletes) Exec(d);
    for (const std::string& statement : DemoFileStatements("679-purchase-arrival-batch-sn.sql")) Exec(statement);
    // Has to follow the demo file, which writes these goods as blocked.
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID IN (26501, 26502, 26504)");
    Relogin();
  }

  // Demo orders listed in the picker now, in list order.
  static std::vector<int> Listed(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // Ids outside the demo range are dropped and the order on screen is kept, so a case can check
    // the sorting as well as the content.
    for (int id : Ids(Find(w, L"#purchase_order_list")))
      if (id >= 26500 && id < 26700) out.push_back(id);
    return out;
  }
  static json::value PickerMap(const json::value& provider) {
    // OrderID starts as empty text, which lets a case tell a picker that was closed without a
    // choice from one that wrote its result. The provider is passed on as given, so a case can
    // also try a wrong type, such as the text 26501.
    json::value m = json::value::make_map();
    m.set_item("OrderID", json::value(L""));
    m.set_item("Provider", provider);
    return m;
  }

  // Chooses the provider and ticks the orders in the real picker, then the warehouse.
  static void ReferenceOrders(htmlayout::CCoolWindow* w, const std::vector<int>& orders, int warehouse = 26501) {
    // The provider comes first because the picker ends at once when it is opened without one.
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_providername"), json::value(26501)));
    qvview::Pump();
    // The picker's steps are handed over before the click that opens it, and the order ids are
    // captured by value.
    InActiveDialog("PurchaseOrderSelectBatchWindow", [orders](htmlayout::CCoolWindow* d) {
      Tick(Find(d, L"#purchase_order_list"), orders);
      qvview::Pump();
      EXPECT_TRUE(htmlayout::input::Click(Find(d, L"#btn_save")));
      qvview::Pump();
    });
    Click(w, L"#btn_get_order");
    // Passing 0 leaves the drop-down as the window itself filled it.
    if (warehouse > 0) {
      EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_warehouselist"), json::value(warehouse)));
      qvview::Pump();
    }
  }
  static htmlayout::dom::element OrderRow(htmlayout::CCoolWindow* w, int orderId) {
    // Only direct rows are looked at. A row without the attribute reads as 0 and so matches no
    // real order; when nothing matches, the empty element returned tests as false.
    for (const htmlayout::dom::element& r : Find(w, L"#order_list").select_all(L":root > tr"))
      if (r.get_attribute_int(L"data-OrderID", 0) == orderId) return r;
    return htmlayout::dom::element();
  }
  // What the window gave each order of the SKU, as "OrderID:Num".
  static std::vector<std::string> Given(htmlayout::CCoolWindow* w, int spec) {
    std::vector<std::string> out;
    auto* batch = dynamic_cast<CPurchaseCheckBatchWindow*>(w);
    // A wrong window type yields a readable mismatch in the comparison instead of a null
    // dereference.
    if (!batch) return {"not the batch window"};
    for (const auto& [order, lines] : batch->orderLines()) {
      // An order that does not hold the SKU is left out, while one that holds it but got nothing
      // is listed with 0. With 5 and 3 expected, a typed 9 gives 26501:5 and 26502:4, and a typed
      // 0 gives 26501:0 and 26502:0.
      const auto it = lines.find(spec);
      if (it != lines.end()) out.push_back(std::to_string(order) + ":" + qv::WideToUtf8(it->second.Num.ToWString(0, true)));
    }
    return out;
  }
  int OpenBatch(std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("PurchaseCheckBatchWindow", nullptr, std::move(act));
  }
  int Arrivals(int orderId) {
    // COUNT returns a row even when there are no arrivals, so stoi gets a number.
    return std::stoi(One("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=" + std::to_string(orderId)));
  }
};

}  // namespace qvtest
