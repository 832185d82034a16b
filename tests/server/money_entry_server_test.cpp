// The money entry windows on the private MariaDB with the demo data: two receipt
// lines for the demo customer wait in the check list, opening lines become dues with
// their log rows, and a transfer makes two approved bills and moves both balances.
// Each case puts back what it changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Fills in the entry windows through their controls, saves, and compares the rows that reached the
// database with expected strings. SetUp notes the highest key of three tables and the account
// balances before a window runs. New then lists just the rows above such a key, and TearDown
// deletes those same rows and writes the balances back, so both depend on the marks being taken
// first.
class MoneyEntryOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // MAX over an empty table is NULL; IFNULL makes it 0, so the mark can still be spliced into
    // the later "> mark" conditions.
    inout_ = Column("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout").at(0);
    due_ = Column("SELECT IFNULL(MAX(DueID), 0) FROM g_money_due").at(0);
    log_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log").at(0);
    // One string per account, id before the colon and balance after it, as in "32100:5". TearDown
    // splits at the first colon, so the format must stay the same in both places.
    balances_ =
        Column("SELECT CONCAT(AccountID, ':', Balance) FROM g_cfg_inoutaccountlist ORDER BY AccountID");
  }
  void TearDown() override {
    // The deletes go by key alone and take whatever lies above the marks, which relies on no one
    // else writing to this database during the case.
    s_ << ("DELETE FROM g_money_inout WHERE InOutID > " + inout_);
    s_ << ("DELETE FROM g_money_due WHERE DueID > " + due_);
    s_ << ("DELETE FROM g_money_log WHERE RecID > " + log_);
    for (const std::string& b : balances_) {
      const auto colon = b.find(':');
      // The noted balance is written back as it was instead of undoing a movement, so the restore
      // works however far a failed case got.
      s_ << ("UPDATE g_cfg_inoutaccountlist SET Balance=" + b.substr(colon + 1) +
             " WHERE AccountID=" + b.substr(0, colon));
    }
    PickerOnServer::TearDown();
  }
  // Rows come in key order, their columns joined by "|". CONCAT_WS skips NULL, so a NULL column
  // shortens the string and the comparison fails rather than showing an empty field.
  std::vector<std::string> New(const std::string& columns, const std::string& table, const std::string& key,
                               const std::string& after) {
    return Column("SELECT CONCAT_WS('|', " + columns + ") FROM " + table + " WHERE " + key + " > " + after +
                  " ORDER BY " + key);
  }
  static void Choose(htmlayout::CCoolWindow* w, element control, const json::value& v) {
    EXPECT_TRUE(in::ChooseOption(control, v)) << qv::WideToUtf8(v.to_string());
    qvview::Pump();
  }

  std::string inout_, due_, log_;
  std::vector<std::string> balances_;
};

TEST_F(MoneyEntryOnServer, TwoReceiptLinesForTheDemoCustomerWaitForTheirCheck) {
  Run("MoneyInOtherInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(w, Find(w, L"#sel_account"), json::value(32100));
    Choose(w, Find(w, L"#sel_type"), json::value(2));
    // Just the name is set, no id is chosen; the CustomerID 32100 expected below shows that the
    // save found the customer by it.
    Find(w, L"#sel_customer > caption").set_text(L"预存款老客户");
    const auto rows = Find(w, L"#tb_list").select_all(L"tr:not(.header)");
    const wchar_t* amounts[] = {L"15", L"20.5"};
    const wchar_t* summaries[] = {L"纸箱回收", L"旧货架"};
    for (int i = 0; i < 2; ++i) {
      Choose(w, rows[i].find_first(L"[data='itemtype']"), json::value(32100));
      in::TypeText(rows[i].find_first(L"[data='money']"), amounts[i]);
      in::TypeText(rows[i].find_first(L"[data='summary']"), summaries[i]);
    }
    // 15 + 20.5, shown with four decimals. It is read before the save, so it checks the window's
    // own running total.
    EXPECT_EQ(Find(w, L"#sp_money_total").text(), L"35.5000");
    // The expected box has to be announced before the click that raises it.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建");
    CloseThroughFrame(w);
  });
  EXPECT_EQ(New("AccountID, ItemID, CustomerType, CustomerID, Operator, OperationType, InOutType, AmountIn, "
                "AmountOut, "
                "Summary, CurStatus",
                "g_money_inout", "InOutID", inout_),
            (std::vector<std::string>{"32100|32100|2|32100|1|8|3|15.0000|0.0000|纸箱回收|0",
                                      "32100|32100|2|32100|1|8|3|20.5000|0.0000|旧货架|0"}));
}

TEST_F(MoneyEntryOnServer, OpeningLinesBecomeDuesWithTheirLogRows) {
  Run("MoneyDueInitWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Find(w, L"#sel_customer > caption").set_text(L"预付款供货商");
    const auto rows = Find(w, L"#tb_list").select_all(L"tr:not(.header)");
    rows[0].find_first(L"input.money").set_value(json::value(L"100"));
    rows[0].find_first(L"input.summary").set_value(json::value(L"期初"));
    // This line gets no summary, to show what the save stores in that case.
    rows[1].find_first(L"input.money").set_value(json::value(L"30"));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"建账完成,保存结果请查看行尾描述!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_EQ(rows[0].find_first(L"[type='saveresult']").text(), L"保存成功!");
    CloseThroughFrame(w);
  });
  const auto dues = New("CustomerType, CustomerID, OperationType, MoneyTotal, Summary, CurStatus",
                        "g_money_due", "DueID", due_);
  // The amounts typed as 100 and 30 are stored negative for this supplier. The fixed suffix is
  // appended to the typed summary, and stands alone where none was typed.
  EXPECT_EQ(dues, (std::vector<std::string>{"1|32100|7|-100.0000|期初[期初建帐]|0",
                                            "1|32100|7|-30.0000|[期初建帐]|0"}));
  // The new DueIDs are not known beforehand, so the last column is a comparison: 1 means that the
  // log row points to a due made by this case.
  const auto logs = New("Operator, BillType, LogType, LogDetail, OptResult, BillID > " + due_, "g_money_log",
                        "RecID", log_);
  EXPECT_EQ(logs, (std::vector<std::string>{"1|3|1|期初建帐, 金额:-100.0000|0|1",
                                            "1|3|1|期初建帐, 金额:-30.0000|0|1"}));
}

TEST_F(MoneyEntryOnServer, ATransferMakesTwoApprovedBillsAndMovesBothBalances) {
  // Ordered by AccountID, so index 0 is the receiving account 5501 and index 1 the paying account
  // 32100.
  const auto before = Column(
      "SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID IN (5501, 32100) ORDER BY "
      "AccountID");
  Run("MoneyInOutTransferWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    in::TypeText(Find(w, L"#edt_money"), L"50");
    Choose(w, Find(w, L"#sel_account_out"), json::value(32100));
    Choose(w, Find(w, L"#sel_account_in"), json::value(5501));
    in::TypeText(Find(w, L"#edt_summary"), L"备用金");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"转账成功!");
    in::Click(Find(w, L"#btn_save"));
    CloseThroughFrame(w);
  });
  // The outgoing bill is written first, then the incoming one, both already with status 1.
  EXPECT_EQ(New("AccountID, InOutType, AmountIn, AmountOut, Summary, CurStatus", "g_money_inout", "InOutID",
                inout_),
            (std::vector<std::string>{"32100|6|0.0000|50.0000|备用金|1", "5501|3|50.0000|0.0000|备用金|1"}));
  const auto after = Column(
      "SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID IN (5501, 32100) ORDER BY "
      "AccountID");
  ASSERT_EQ(after.size(), 2u);
  // Differences are compared, not balances, so the case holds for whatever the accounts held
  // before: +50 and -50.
  EXPECT_EQ(decimal(after[0]) - decimal(before[0]), decimal(50));
  EXPECT_EQ(decimal(after[1]) - decimal(before[1]), decimal(-50));
  // The two bills share a single log row.
  EXPECT_EQ(New("Operator, BillType, LogType, LogDetail", "g_money_log", "RecID", log_),
            (std::vector<std::string>{"1|5|1|内部转账"}));
}

}  // namespace
}  // namespace qvtest
