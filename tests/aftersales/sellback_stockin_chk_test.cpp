// 退货入库审核 on the private MariaDB with the demo returns awaiting their stock-in review
// (ids 29100-29299): its searches, the review of one or several stock-ins with the
// refusals listed, the rejection back to receipt and the stock-in document.
#include <gtest/gtest.h>

#include "aftersales/sellback_stockin_chk/sellback_stockin_chk_window.h"
#include "sellback_new_fixture.h"
#include "sellback_worklists_demo.h"
#include "services/trade_utils/trade_types.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Puts the demo returns and the stock of their SKUs back around each test, and catches the refusal
// list in members instead of showing the real window.
class SellbackStockInChk : public SellbackNewOnServer {
 protected:
  static constexpr int kAwaiting = 29101, kReviewed = 29102, kParcel = 29103, kWarehouse2 = 29104;
  // In the order the list shows them. The tests compare whole vectors, so a changed order fails as
  // well as a missing row.
  const std::vector<int> kAll = {kWarehouse2, kParcel, kReviewed, kAwaiting};

  void SetUp() override {
    SellbackNewOnServer::SetUp();
    // The review books stock; the demo SKUs' stock goes back as it was.
    Exec("DROP TABLE IF EXISTS qv_test_stock_291");
    // An ordinary table, not a temporary one, so one left by an interrupted run has to be dropped
    // first. It holds the rows as they stand before the test and is only read back in the
    // teardown.
    Exec("CREATE TABLE qv_test_stock_291 AS SELECT * FROM g_stock_spec WHERE SpecID IN (28111, 28113, 28114)");
    // Run before the test as well as after it, so that rows left changed by an interrupted run do
    // not decide the outcome.
    Restore();
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* p) {
      // Title and rows are copied so that the tests can compare them after the window run has
      // ended.
      const auto* params = static_cast<const InvalidListParams*>(p);
      listTitle_ = params->title;
      refused_ = params->rows;
    });
  }
  void TearDown() override {
    // Only one test adds this setting, but removing it here also covers that test ending early.
    Exec("DELETE FROM g_cfg_sys WHERE RecID=29290");
    Restore();
    // The current rows have to go before the copy is inserted, or the SKUs would be there twice;
    // rows the review added for them go as well.
    Exec("DELETE FROM g_stock_spec WHERE SpecID IN (28111, 28113, 28114)");
    Exec("INSERT INTO g_stock_spec SELECT * FROM qv_test_stock_291");
    Exec("DROP TABLE IF EXISTS qv_test_stock_291");
    SellbackNewOnServer::TearDown();
  }
  void Restore() {
    RestoreReceivingDemoRows([this](const std::string& sql) { Exec(sql); });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#sellback_list"); }
  // Keeps the order of the list and drops returns outside 29100 to 29299, so other data in the
  // database does not disturb the comparisons.
  static std::vector<int> Demo(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 29100 && id <= 29299) out.push_back(id);
    return out;
  }
  static void Press(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Sets both the kind and the text, so searches can follow each other in one window without
  // anything left from the one before.
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_style"), json::value(kind)));
    Type(w, L"#search_text", text);
    Press(w, L"#btn_search");
  }
  // Gives the return's status and its stock-in's, such as "5|1", or "none" in second place when
  // there is no stock-in. One id serves for both because the demo stock-ins carry the number of
  // their return.
  std::string State(int id) {
    return One("SELECT CONCAT(sl.TradeStatus, '|', IFNULL(si.Status, 'none')) FROM g_sellback_list sl LEFT JOIN "
               "g_stock_stockin si ON si.StockinID=" + std::to_string(id) + " WHERE sl.SellbackID=" + std::to_string(id));
  }

  std::wstring listTitle_;
  TradeErrorRows refused_;
};

TEST_F(SellbackStockInChk, SearchesCompareWholeValuesPrefixesOrWordsByKind) {
  struct Case {
    // The kind decides how the text is compared. PC29101 finds two returns by kind 13, while
    // PC2910, only its beginning, finds none; by kind 2 the words SF and 2910 are enough to find
    // three.
    int kind;
    std::wstring text;
    std::vector<int> found;
  } cases[] = {
      {0, L"RB2026121929101", {kAwaiting}},
      {0, L"2910", {}},  // the number as a whole, no part of it
      {13, L"PC29101", {kReviewed, kAwaiting}},
      {13, L"PC2910", {}},
      {14, L"zhangmin", {kWarehouse2, kReviewed}},
      {14, L"zhang", {}},
      {2, L"SF 2910", {kParcel, kReviewed, kAwaiting}},  // words, in order
      {1, L"QT2026128104", {kWarehouse2, kParcel, kReviewed, kAwaiting}},
      {9, L"预入库", {kParcel}},
  };
  std::vector<int> all;
  std::wstring batch, warehouse;
  std::vector<std::vector<int>> found;
  Run("SellbackStockInChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    all = Demo(List(w));
    batch = CellOf(Row(List(w), kWarehouse2), L"BatchNo");
    warehouse = CellOf(Row(List(w), kAwaiting), L"StockinWarehouseID");
    for (const Case& c : cases) {
      Search(w, c.kind, c.text);
      found.push_back(Demo(List(w)));
    }
  });
  EXPECT_EQ(all, kAll);  // newest registration first
  EXPECT_EQ(batch, L"PC29102");
  EXPECT_FALSE(warehouse.empty());
  EXPECT_NE(warehouse, L"1");  // shown by name
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(found[i], cases[i].found) << cases[i].kind << " " << qv::WideToUtf8(cases[i].text);
}

TEST_F(SellbackStockInChk, ApprovingStockInsReviewsThemAndListsTheRefusedOnes) {
  std::vector<int> afterOne, afterMany;
  Run("SellbackStockInChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Press(w, L"#btn_stockin_chk");  // nothing selected: nothing asked, nothing sent
    // One return: no question.
    in::Click(Row(List(w), kAwaiting));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量退货入库审核成功!");
    Press(w, L"#btn_stockin_chk");
    afterOne = Demo(List(w));
    // Two, one of them with its stock-in already reviewed.
    in::Click(Row(List(w), kReviewed));
    // The click has selected the reviewed return and the tick adds a second one, which is what
    // brings up the question about several stock-ins.
    Tick(List(w), {kWarehouse2});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"选中多条入库单，确定要继续吗？");
    Press(w, L"#btn_stockin_chk");
    afterMany = Demo(List(w));
    CloseThroughFrame(w);  // the refusal list stands in front
  });
  EXPECT_EQ(State(kAwaiting), "1|1");
  EXPECT_EQ(State(kWarehouse2), "1|1");
  // Unchanged, as its review was refused. The other return of the same batch was reviewed all the
  // same, so one refusal does not hold up the rest.
  EXPECT_EQ(State(kReviewed), "5|1");
  EXPECT_EQ(afterOne, (std::vector<int>{kWarehouse2, kParcel, kReviewed}));
  EXPECT_EQ(listTitle_, L"审核未成功采购单");
  EXPECT_EQ(refused_, (TradeErrorRows{{L"RB2026121929102", L"退换单没有待审核的入库单"}}));
  EXPECT_EQ(afterMany, (std::vector<int>{kParcel, kReviewed}));
}

TEST_F(SellbackStockInChk, AReviewRefusedForEverySelectedReturnLeavesTheListAsItWas) {
  std::vector<int> after;
  Run("SellbackStockInChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // A refresh would drop this one.
    Exec("UPDATE g_sellback_list SET TradeStatus=0 WHERE SellbackID=29104");
    in::Click(Row(List(w), kReviewed));
    qvview::Pump();
    Press(w, L"#btn_stockin_chk");
    after = Demo(List(w));
    CloseThroughFrame(w);  // the refusal list stands in front
  });
  EXPECT_EQ(refused_.size(), 1u);
  // Still contains 29104, although its status in the database is now 0: with nothing approved, the
  // list was not loaded again.
  EXPECT_EQ(after, kAll);
  EXPECT_EQ(State(kReviewed), "5|1");
}

TEST_F(SellbackStockInChk, ARejectAsksAboutTheOwningParcelAndSendsTheReturnBackToReceipt) {
  std::vector<int> afterNo, afterYes;
  int stockinOpened = 0;
  // Stands in for the detail window and notes the stock-in id it was given.
  standIns_.Register("StockinDetailWindow", 1, [&](const StandInRun&, void* p) { stockinOpened = *static_cast<int*>(p); });
  Run("SellbackStockInChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::Click(Row(List(w), kWarehouse2));
    qvview::Pump();
    Press(w, L"#btn_stockin_detail");
    in::Click(Row(List(w), kParcel));
    qvview::Pump();
    // The number in the question is the parcel's own, 29101, not that of the return or its
    // stock-in, 29103.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"该退换单入库引用的预入库单:29101,驳回入库不会更改该预入库单,确定继续驳回吗?");
    Menu(w, Row(List(w), kParcel), L"#menu_backstockin");
    afterNo = Demo(List(w));
    // The same question again, now answered with yes; its text was already checked above.
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"驳回成功!");
    Menu(w, Row(List(w), kParcel), L"#menu_backstockin");
    afterYes = Demo(List(w));
  });
  EXPECT_EQ(stockinOpened, 29104);
  EXPECT_EQ(afterNo, kAll);
  EXPECT_EQ(afterYes, (std::vector<int>{kWarehouse2, kReviewed, kAwaiting}));
  EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29103"), "0");
  // The parcel keeps its stock-in: it is released from the return, not cancelled.
  EXPECT_EQ(One("SELECT Status FROM g_stock_stockin WHERE StockinID=29103"), "0");
  // The parcel still points to its stock-in after the return has let go of it.
  EXPECT_EQ(One("SELECT StockInID FROM g_sellback_preback WHERE RegisteID=29101"), "29103");
}

TEST_F(SellbackStockInChk, TheRejectIsOfferedUnlessStockInsShowTheirBarcodes) {
  // Both start out opposite to what is expected, so a run that never reached the menu item fails.
  bool before = true, after = false;
  Run("SellbackStockInChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    before = Find(w, L"#menu_backstockin").get_state(htmlayout::STATE_DISABLED);
  });
  // Added between the two runs, so the window is opened once without the setting and once with it.
  // The RecID is the one the teardown deletes.
  Exec("INSERT INTO g_cfg_sys (RecID, CfgKey, CfgValue, Description) VALUES "
       "(29290, 'other_bSellbackStockinShowBarcode', '1', '退货入库显示条码')");
  Run("SellbackStockInChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    after = Find(w, L"#menu_backstockin").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

}  // namespace
}  // namespace qvtest
