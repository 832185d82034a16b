#pragma once
// The transfer approval, query, detail and statistics windows on the query demo,
// opened by name and driven as a supervisor would; the demo is written again after
// every case.
#include <string>
#include <vector>

#include "stock_in_fixture.h"
#include "support/transfer_query_demo.h"

namespace qvtest {

class TransferQueryOnServer : public StockInOnServer {
 protected:
  static constexpr int kSource = 24851;
  static constexpr int kTarget = 24852;

  void SetUp() override {
    StockInOnServer::SetUp();
    RestoreTransferQueryDemo(s_);
  }
  void TearDown() override {
    RestoreTransferQueryDemo(s_);
    StockInOnServer::TearDown();
  }

  std::string Status(int id) { return One("SELECT Status FROM g_stock_transfer WHERE TransferID=" + std::to_string(id)); }
  std::string OuterNo(int id) {
    return One("SELECT OuterOrderNO FROM g_stock_transfer WHERE TransferID=" + std::to_string(id));
  }
  std::vector<std::string> Log(int id) {
    return Column("SELECT Content FROM g_stock_transferlog WHERE TransferID=" + std::to_string(id) + " ORDER BY RecID");
  }
  // Stock|in transit of a SKU in a warehouse, whole pieces.
  std::string Stock(int warehouse, int spec) {
    return One("SELECT CONCAT(CAST(Stock AS SIGNED), '|', CAST(TransferCount AS SIGNED)) FROM g_stock_spec WHERE "
               "WarehouseID=" + std::to_string(warehouse) + " AND SpecID=" + std::to_string(spec));
  }
  void RefuseNextDelivery(const std::string& text) {
    Exec("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES ('outer', "
         "'deliver_order', '24851', 10, 0, '" + text + "')");
  }

  static htmlayout::dom::element List(htmlayout::CCoolWindow* w) { return Find(w, L"#transfer_list"); }
  // The demo's orders in the list, in list order.
  static std::vector<int> DemoIds(const htmlayout::dom::element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 24851 && id <= 24999) out.push_back(id);
    return out;
  }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int field, const std::wstring& text) {
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#sel_search_cause"), json::value(field)));
    Type(w, L"#edit_keyword", text);
    Click(w, L"#btn_search");
  }
  // Makes the order the only checked row.
  static void Choose(htmlayout::CCoolWindow* w, int id) {
    const htmlayout::dom::element row = Row(List(w), id);
    ASSERT_TRUE(row) << "no row " << id;
    EXPECT_TRUE(htmlayout::input::Click(row));
    qvview::Pump();
  }
};

}  // namespace qvtest
