/*
 * Keeps a case's outsourced orders apart from the demo data by id. Set-up notes the highest order
 * and log ids, and the log and order-count helpers and tear-down build their SQL from those marks,
 * so a derived SetUp has to run this one first. Tear-down deletes everything above the marks and
 * the demo range itself, then inserts the demo orders again from their file. The line helpers give
 * page and table in one text form, so a case can compare the two directly.
 */
#pragma once
// Outsourced stock orders on the private MariaDB with the demo orders 24250-24255 and
// the outsourced warehouses 24250 (type 3) and 24251 (type 9): the editor opened by
// name and driven as a user would. What a case writes is taken out again and the demo
// orders are read back from their file.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "counting_sheet_fixture.h"

namespace qvtest {

class OuterStockOrdersOnServer : public CountingSheetsOnServer {
 protected:
  void SetUp() override {
    CountingSheetsOnServer::SetUp();
    lastOrder_ = One("SELECT IFNULL(MAX(OrderID), 0) FROM g_outerstock_order");
    lastOrderLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_outerstock_orderlog");
  }
  void TearDown() override {
    // The demo range goes too, not just new ids: a case may have edited those orders, and
    // RestoreDemoOrders inserts them anew.
    Exec("DELETE FROM g_outerstock_orderdetail WHERE OrderID BETWEEN 24250 AND 24399 OR OrderID>" + lastOrder_);
    Exec("DELETE FROM g_outerstock_order WHERE OrderID BETWEEN 24250 AND 24399 OR OrderID>" + lastOrder_);
    Exec("DELETE FROM g_outerstock_orderlog WHERE RecID>" + lastOrderLog_);
    RestoreDemoOrders();
    CountingSheetsOnServer::TearDown();
  }
  void RestoreDemoOrders() {
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/server/demo/661-stock-outsourced-orders.sql");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    for (const char* table : {"INSERT INTO `g_outerstock_order` (", "INSERT INTO `g_outerstock_orderdetail` ("}) {
      const std::size_t at = text.find(table);
      ASSERT_NE(at, std::string::npos) << table;
      // Takes the statement from its INSERT up to the first semicolon that ends a line, so no
      // value in the demo file may hold a semicolon followed by a line break. An unreadable file
      // gives an empty text and fails at the assertion above.
      Exec(text.substr(at, text.find(";\n", at) - at));
    }
  }

  int OpenOrderEditor(void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    return Run("OuterStockOrderNewWindow", param, std::move(act));
  }
  static json::value OrderParam(int id, int readOnly, int newByOrder = 0) {
    json::value p = json::value::make_map();
    p.set_item("OrderID", json::value(id));
    p.set_item("ReadOnly", json::value(readOnly));
    if (newByOrder) p.set_item("NewByOrder", json::value(newByOrder));
    return p;
  }
  static bool Shown(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const htmlayout::dom::element e = Find(w, selector);
    return e && std::wstring(e.get_style_attribute(L"display")) != L"none";
  }
  // "SpecID|count|price|remark" per line, in list order.
  static std::vector<std::wstring> OrderLines(htmlayout::CCoolWindow* w) {
    std::vector<std::wstring> out;
    for (const htmlayout::dom::element& l : Lines(w))
      out.push_back(l.get_attribute(L"rec_id", L"") + L"|" + CellOf(l, L"[field=GoodsCount]") + L"|" +
                    CellOf(l, L"[field=GoodsPrice]") + L"|" + CellOf(l, L"[field=Remark]"));
    return out;
  }
  // "SpecID|count|price|remark" per stored line.
  std::vector<std::string> StoredOrderLines(const std::string& id) {
    // Sorted by SpecID, while OrderLines keeps the page's order. A NULL in one column would make
    // the whole CONCAT NULL.
    return Column("SELECT CONCAT(SpecID, '|', GoodsCount, '|', GoodsPrice, '|', Remark) FROM "
                  "g_outerstock_orderdetail WHERE OrderID=" + id + " ORDER BY SpecID");
  }
  std::vector<std::string> OrderLog(const std::string& id) {
    return Column("SELECT LogDetail FROM g_outerstock_orderlog WHERE OrderID=" + id + " AND RecID>" + lastOrderLog_ +
                  " ORDER BY RecID");
  }
  std::string NewOrders() { return One("SELECT COUNT(*) FROM g_outerstock_order WHERE OrderID>" + lastOrder_); }
  std::string LastOrder() { return One("SELECT IFNULL(MAX(OrderID), 0) FROM g_outerstock_order"); }

  std::string lastOrder_, lastOrderLog_;
};

}  // namespace qvtest
