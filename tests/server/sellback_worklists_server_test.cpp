// The return worklists after review end to end on the developer's server: the stock-in
// list and the settlement list opened by name with their demo returns, a cancel and a
// rejected stock-in.
#include <gtest/gtest.h>

#include "aftersales/sellback_new_fixture.h"
#include "aftersales/sellback_worklists_demo.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class SellbackWorklistsServer : public SellbackNewOnServer {
 protected:
  void SetUp() override {
    SellbackNewOnServer::SetUp();
    RestoreWorklistDemoRows([this](const std::string& sql) { Exec(sql); });
  }
  void TearDown() override {
    RestoreWorklistDemoRows([this](const std::string& sql) { Exec(sql); });
    SellbackNewOnServer::TearDown();
  }
  static std::vector<int> Demo(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 28600 && id <= 28799) out.push_back(id);
    return out;
  }
};

TEST_F(SellbackWorklistsServer, TheStockInListCancelsADemoReturnAndTheSettlementListRejectsAStockIn) {
  std::vector<int> waiting, settling;
  Run("SellbackStockInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#sellback_list");
    waiting = Demo(list);
    in::Click(Row(list, 28607));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消该退换单[RB2026121728607]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消该退换单成功!");
    Menu(w, Row(list, 28607), L"#menu_cancel");
  });
  Run("SellbackCleaningWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#sellback_list");
    settling = Demo(list);
    in::Click(Row(list, 28611));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要将选中的退换单驳回入库吗?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"驳回入库成功!");
    Menu(w, Row(list, 28611), L"#menu_stockin_writeoff");
  });
  EXPECT_EQ(waiting, (std::vector<int>{28607, 28606, 28605, 28603, 28602, 28601}));
  EXPECT_EQ(settling, (std::vector<int>{28613, 28612, 28611}));
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', NewTradeID) FROM g_sellback_list WHERE SellbackID=28607"), "2|0");
  EXPECT_EQ(One("SELECT LogDetail FROM g_sellback_log WHERE SellbackID=28607 ORDER BY RecID DESC LIMIT 1"),
            "取消退换单:RB2026121728607");
  EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=28611"), "0");
  // The unchecked stock-in is cancelled, not left to count the goods in.
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=28611"), "-1");
}

}  // namespace
}  // namespace qvtest
