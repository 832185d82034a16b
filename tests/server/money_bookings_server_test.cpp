// What the settling windows book on the private MariaDB through the server's own money
// procedures (none replaced), on the demo dues of 820-money-due-settle.sql: customer
// 32300 holds 80 in advance and owes 100, 80 (of 120) and 30; provider 32300 was paid
// 80 in advance and is owed 60 and 40. Each case reads the due, the counterpart's
// pre-deposit, the account and the movement rows before and after, and puts them back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_params.h"
#include "tests/goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Remembers the money tables as they stand before a test: a copy of the demo dues, the highest ids
// of three growing tables and three balances. PutBack restores from these, so a test can run many
// bookings from the same starting sums.
class MoneyBookingsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // The copy is an ordinary table, so one left by an interrupted run is dropped before it is
    // made again.
    s_ << "DROP TABLE IF EXISTS qv_test_booking_dues";
    s_ << "CREATE TABLE qv_test_booking_dues AS SELECT * FROM g_money_due WHERE DueID BETWEEN 32300 AND 32399";
    // MAX over an empty table is null. Turning it into 0 keeps the later "InOutID > " conditions
    // valid SQL.
    inout_ = One("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout");
    prelog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_money_prelog");
    log_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log");
    // Balances are kept as the text the server returned and go back into the UPDATE unchanged, so
    // no rounding comes in between.
    customer_ = One("SELECT Balance FROM g_customer_customerlist WHERE CustomerID=32300");
    provider_ = One("SELECT Balance FROM g_cfg_providerlist WHERE ProviderID=32300");
    account_ = One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=32100");
  }
  void TearDown() override {
    // Has to run before the copy is dropped, because it reads the dues from it, and before the
    // base class ends the session.
    PutBack();
    s_ << "DROP TABLE IF EXISTS qv_test_booking_dues";
    PickerOnServer::TearDown();
  }
  // Called between the cases of a loop as well as at the end. The marks and balances from SetUp
  // stay valid for repeated calls, since this brings the tables back to them.
  void PutBack() {
    // Rows above the remembered id were written since SetUp; the demo rows lie at or below it and
    // stay.
    s_ << ("DELETE FROM g_money_inout WHERE InOutID > " + inout_);
    s_ << ("DELETE FROM g_money_prelog WHERE RecID > " + prelog_);
    s_ << ("DELETE FROM g_money_log WHERE RecID > " + log_);
    // A booking changes several columns of a due, so the demo range is replaced as a whole from
    // the copy rather than corrected column by column.
    s_ << "DELETE FROM g_money_due WHERE DueID BETWEEN 32300 AND 32399";
    s_ << "INSERT INTO g_money_due SELECT * FROM qv_test_booking_dues";
    s_ << ("UPDATE g_customer_customerlist SET Balance=" + customer_ + " WHERE CustomerID=32300");
    s_ << ("UPDATE g_cfg_providerlist SET Balance=" + provider_ + " WHERE ProviderID=32300");
    s_ << ("UPDATE g_cfg_inoutaccountlist SET Balance=" + account_ + " WHERE AccountID=32100");
  }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string("<none>") : c.at(0);
  }
  // MoneyPay|CurStatus|settled with a time
  std::string Due(int id) {
    // IS NOT NULL turns the settlement time into 0 or 1, so the expected text does not depend on
    // the clock: a due of 30 settled in full reads "30.0000|1|1".
    return One("SELECT CONCAT_WS('|', MoneyPay, CurStatus, CheckTime IS NOT NULL) FROM g_money_due WHERE DueID=" +
               std::to_string(id));
  }
  // The cast fixes four decimal places, which allows balances to be compared as text.
  std::string CustomerBalance() { return One("SELECT CONCAT(CAST(Balance AS DECIMAL(19,4))) FROM g_customer_customerlist WHERE CustomerID=32300"); }
  std::string ProviderBalance() { return One("SELECT CONCAT(CAST(Balance AS DECIMAL(19,4))) FROM g_cfg_providerlist WHERE ProviderID=32300"); }
  // Gives the change since SetUp, so the cases need not know the opening balance: receiving 30
  // reads "30.0000", paying out 15 reads "-15.0000".
  std::string AccountMove() {
    return (decimal(One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=32100")) - decimal(account_))
        .ToString(4);
  }
  // DueID|PreMoney|Balance of the movements written since the case began.
  std::vector<std::string> Movements() {
    return Column("SELECT CONCAT_WS('|', DueID, PreMoney, Balance) FROM g_money_prelog WHERE RecID > " + prelog_ +
                  " ORDER BY RecID");
  }
  std::vector<std::string> Bills() {
    return Column("SELECT CONCAT_WS('|', InOutType, AmountIn, AmountOut, DueID, CurStatus) FROM g_money_inout "
                  "WHERE InOutID > " + inout_ + " ORDER BY InOutID");
  }
  // Approves the bills written since the case began, as 收支审核 does.
  void ApproveNewBills() {
    // Goes through the new bills in id order. A case settled from the pre-deposit writes no bill,
    // so the loop then does nothing.
    for (int id : IntColumn("SELECT InOutID FROM g_money_inout WHERE InOutID > " + inout_ + " ORDER BY InOutID")) {
      const MoneyUtils::MoneyResult r = MoneyUtils::CheckInOut(id, 1);
      EXPECT_EQ(MoneyUtils::ResultCode(r), 0) << qv::WideToUtf8(MoneyUtils::ResultMsg(r));
    }
  }
  static void Choose(const element& control, const json::value& v) {
    EXPECT_TRUE(in::ChooseOption(control, v)) << qv::WideToUtf8(v.to_string());
    // Lets the window work off what the choice set in motion before the test takes its next step.
    qvview::Pump();
  }

  // The highest ids and the opening balances, held as text because they are pasted into SQL.
  std::string inout_, prelog_, log_, customer_, provider_, account_;
};

// 快捷收付处理 in each branch: receivable and payable, in full and in part, from the
// pre-deposit and on an account (approved afterwards), and the refusals that book nothing.
TEST_F(MoneyBookingsOnServer, TheQuickDialogBooksWhatTheDueAndThePreDepositSay) {
  // Money owed to the provider counts negative: paying 40 on due 32305 gives MoneyPay -40 and
  // lifts the provider's balance from -80 to -40. Due 32301 has 40 of its 120 paid, so the open 80
  // brings MoneyPay to 120 and uses up the customer's 80.
  struct Case {
    const char* what;
    int due;
    const wchar_t* type;
    const wchar_t* amount;  // nullptr: the open amount the dialog shows
    bool usePre;
    const wchar_t* message;
    std::string dueAfter;  // MoneyPay|CurStatus|settled with a time
    std::string customer, provider, accountMove;
    std::vector<std::string> movements, bills;
  } cases[] = {
      {"a receivable settled in full from the pre-deposit", 32302, L"应收", nullptr, true, L"操作成功!",
       "30.0000|1|1", "50.0000", "-80.0000", "0.0000", {"32302|30.0000|50.0000"}, {}},
      {"a receivable settled in part from the pre-deposit", 32300, L"应收", L"50", true, L"操作成功!",
       "50.0000|0|0", "30.0000", "-80.0000", "0.0000", {"32300|50.0000|30.0000"}, {}},
      {"the rest of a part-paid receivable from the pre-deposit", 32301, L"应收", nullptr, true, L"操作成功!",
       "120.0000|1|1", "0.0000", "-80.0000", "0.0000", {"32301|80.0000|0.0000"}, {}},
      {"a receivable above the pre-deposit", 32300, L"应收", nullptr, true, L"预存款余额不足",
       "0.0000|0|0", "80.0000", "-80.0000", "0.0000", {}, {}},
      {"more than the receivable's rest", 32302, L"应收", L"31", true, L"冲销金额大于未结算金额",
       "0.0000|0|0", "80.0000", "-80.0000", "0.0000", {}, {}},
      {"a payable settled in full from the pre-deposit", 32305, L"应付", nullptr, true, L"操作成功!",
       "-40.0000|1|1", "80.0000", "-40.0000", "0.0000", {"32305|-40.0000|-40.0000"}, {}},
      {"a payable settled in part from the pre-deposit", 32304, L"应付", L"20", true, L"操作成功!",
       "-20.0000|0|0", "80.0000", "-60.0000", "0.0000", {"32304|-20.0000|-60.0000"}, {}},
      {"a receivable received in full on the account", 32302, L"应收", nullptr, false, L"操作成功!",
       "30.0000|1|1", "80.0000", "-80.0000", "30.0000", {}, {"1|30.0000|0.0000|32302|1"}},
      {"a payable paid in part on the account", 32305, L"应付", L"15", false, L"操作成功!",
       "-15.0000|0|0", "80.0000", "-80.0000", "-15.0000", {}, {"4|0.0000|15.0000|32305|1"}},
      {"a payable paid in full on the account", 32304, L"应付", nullptr, false, L"操作成功!",
       "-60.0000|1|1", "80.0000", "-80.0000", "-60.0000", {}, {"4|0.0000|60.0000|32304|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuickDueParam param{c.due, c.type};
    const int result = Run("MoneyQuickPayableWindow", &param, [&](htmlayout::CCoolWindow* w) {
      Choose(Find(w, L"#sel_account"), json::value(32100));
      Choose(Find(w, L"#sel_itemtype"), json::value(c.type == std::wstring(L"应收") ? 32100 : 32102));
      // Without an amount the field is left alone, which tests the open amount that the dialog
      // filled in by itself.
      if (c.amount) Find(w, L"#edt_cur_money_fee").set_value(json::value(c.amount));
      if (c.usePre) {
        EXPECT_FALSE(Find(w, L"#chk_busepre").get_state(htmlayout::STATE_DISABLED));
        SetCtrlBool(w, "#chk_busepre", true);
      }
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
    });
    // The window returns 1 exactly in the cases that expect the success message; the refusals must
    // give another result.
    EXPECT_EQ(result == 1, std::wstring(c.message) == L"操作成功!");
    // The expected sums for payments on the account are those after approval, so this comes before
    // the balances and bills are read.
    ApproveNewBills();
    EXPECT_EQ(Due(c.due), c.dueAfter);
    EXPECT_EQ(CustomerBalance(), c.customer);
    EXPECT_EQ(ProviderBalance(), c.provider);
    EXPECT_EQ(AccountMove(), c.accountMove);
    EXPECT_EQ(Movements(), c.movements);
    EXPECT_EQ(Bills(), c.bills);
    // A settled due leaves 待结算账款.
    EXPECT_EQ(One("SELECT COUNT(*) FROM V_MoneyDueList WHERE CurStatus=0 AND DueID=" + std::to_string(c.due)),
              c.dueAfter.substr(c.dueAfter.find('|') + 1, 1) == "1" ? "0" : "1");
    PutBack();
  }
}

// 收应收款 and 付应付款 with 使用预存款: each typed row becomes a booking against the
// pre-deposit through the same procedure; the payables window logs each with id 0.
TEST_F(MoneyBookingsOnServer, TheSettlingWindowsBookEachRowAgainstThePreDeposit) {
  // This name hides the fixture's Row function inside the test, which is why the calls below are
  // written PickerOnServer::Row.
  struct Row {
    int due;
    const wchar_t* amount;
  };
  struct Case {
    const char* window;
    int kind;
    const wchar_t* name;
    const wchar_t* field;
    // In the order typed. The movements of the receivables follow another order: 32301 is booked
    // first and takes 80 to 30, then 32302 takes 30 to 0, although 32302 was typed first.
    std::vector<Row> rows;
    const wchar_t* total;
    const wchar_t* message;
    std::vector<std::string> dues;  // per row: MoneyPay|CurStatus|settled with a time
    std::string customer, provider;
    std::vector<std::string> movements, logs;
  } cases[] = {
      {"MoneyInReceivablesWindow", 2, L"应收款老客户", L"CurMoneyRcv", {{32302, L"30"}, {32301, L"50"}}, L"80",
       L"收款完成,收款结果请查看行尾记录!", {"30.0000|1|1", "90.0000|0|0"}, "0.0000", "-80.0000",
       {"32301|50.0000|30.0000", "32302|30.0000|0.0000"}, {}},
      {"MoneyOutPayableWindow", 1, L"应付款供货商", L"CurMoneyPay", {{32304, L"60"}, {32305, L"20"}}, L"80",
       L"付款完成,付款结果请查看行尾记录!", {"-60.0000|1|1", "-20.0000|0|0"}, "80.0000", "0.0000",
       {"32304|-60.0000|-20.0000", "32305|-20.0000|0.0000"},
       {"5|0|1|付应付款, 金额:60.0000|0", "5|0|1|付应付款, 金额:20.0000|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::vector<std::wstring> results;
    Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
      Choose(Find(w, L"#sel_account"), json::value(32100));
      Choose(Find(w, L"#sel_type"), json::value(c.kind));
      Find(w, L"#sel_customer > caption").set_text(c.name);
      const element show = Find(w, L"#btn_show");
      // Sends the click event straight to the button, then pumps so that the dues are in the list
      // before their rows are looked up.
      show.send_event(htmlayout::BUTTON_CLICK, 0, show);
      qvview::Pump();
      EXPECT_FALSE(Find(w, L"#chk_busepre").get_state(htmlayout::STATE_DISABLED));
      SetCtrlBool(w, "#chk_busepre", true);
      const element list = Find(w, L"#tb_list");
      for (const Row& r : c.rows) {
        const element row = PickerOnServer::Row(list, r.due);
        ASSERT_TRUE(row) << r.due;
        // Typed, so the row total under the list follows.
        element e = row.find_first((std::wstring(L"[field='") + c.field + L"']").c_str());
        // Empties the field first, so that the typed digits do not join an amount already standing
        // there.
        e.set_value(json::value(L""));
        in::TypeText(e, r.amount);
        qvview::Pump();
      }
      // The total matches the typed rows: 30 + 50 for the receivables and 60 + 20 for the
      // payables.
      Find(w, L"#edt_money_total").set_value(json::value(c.total));
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      in::Click(Find(w, L"#btn_save"));
      // The results at the row ends exist as long as the window does, so they are copied out
      // before it is closed.
      for (const Row& r : c.rows)
        results.push_back(PickerOnServer::Row(list, r.due).find_first(L"[field='SaveResult']").text());
      CloseThroughFrame(w);
    });
    std::vector<std::string> dues;
    for (const Row& r : c.rows) dues.push_back(Due(r.due));
    EXPECT_EQ(dues, c.dues);
    EXPECT_EQ(CustomerBalance(), c.customer);
    EXPECT_EQ(ProviderBalance(), c.provider);
    EXPECT_EQ(Movements(), c.movements);
    // Settling from the pre-deposit writes movements but no bills, so there is nothing to approve
    // in this test.
    EXPECT_EQ(Bills(), std::vector<std::string>{});
    EXPECT_EQ(Column("SELECT CONCAT_WS('|', BillType, BillID, LogType, LogDetail, OptResult) FROM g_money_log "
                     "WHERE RecID > " + log_ + " ORDER BY RecID"),
              c.logs);
    for (const std::wstring& r : results) EXPECT_NE(r.find(L"成功"), std::wstring::npos) << qv::WideToUtf8(r);
    PutBack();
  }
}

// 其它收款 / 其它付款 with 使用预存款 and the advances once approved: the counterpart's
// pre-deposit moves by what the Part books, with its movement row (due 0).
TEST_F(MoneyBookingsOnServer, OtherMoneyFromThePreDepositAndApprovedAdvancesMoveTheBalance) {
  // The sign of a movement is the change of the counterpart's balance: 30 taken from the
  // customer's 80 is -30 and leaves 50, while 30 taken from the provider's -80 is +30 and leaves
  // -50.
  struct Case {
    const char* what;
    const char* window;  // nullptr: an advance bill written and approved
    int kind;
    const wchar_t* name;
    int inOutType;  // the advance's kind
    std::string customer, provider, accountMove;
    std::vector<std::string> movements;  // DueID|PreMoney|Balance
  } cases[] = {
      {"其它收款 of 30 from the customer's pre-deposit", "MoneyInOtherInWindow", 2, L"应收款老客户", 0, "50.0000",
       "-80.0000", "0.0000", {"0|-30.0000|50.0000"}},
      {"其它付款 of 30 from the provider's pre-payment", "MoneyOutOtherOutWindow", 1, L"应付款供货商", 0, "80.0000",
       "-50.0000", "0.0000", {"0|30.0000|-50.0000"}},
      {"an advance received from the customer, approved", nullptr, 2, nullptr, 2, "110.0000", "-80.0000", "30.0000",
       {"0|30.0000|110.0000"}},
      {"an advance paid to the provider, approved", nullptr, 1, nullptr, 5, "80.0000", "-110.0000", "-30.0000",
       {"0|-30.0000|-110.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.window) {
      Run(c.window, nullptr, [&](htmlayout::CCoolWindow* w) {
        Choose(Find(w, L"#sel_account"), json::value(32100));
        Choose(Find(w, L"#sel_type"), json::value(c.kind));
        const element caption = Find(w, L"#sel_customer > caption");
        in::Click(caption);
        in::TypeText(caption, c.name);
        // The name's balance shows once it is chosen.
        const element dd = Find(w, L"#sel_customer");
        // The name was typed, not picked from the dropdown, so the selection event is sent by hand
        // to make the window react to it.
        dd.send_event(htmlayout::SELECT_SELECTION_CHANGED, 0, dd);
        qvview::Pump();
        SetCtrlBool(w, "#chk_busepre", true);
        const element line = Find(w, L"#tb_list").find_first(L"tr[line='1']");
        in::TypeText(line.find_first(L"[data='money']"), L"30");
        qvview::Pump();
        boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
        in::Click(Find(w, L"#btn_save"));
        CloseThroughFrame(w);
      });
    } else {
      // A flag here, not the input namespace of the same name. It puts the 30 into the incoming or
      // the outgoing amount and leaves the other at zero.
      const bool in = c.inOutType == 2;
      const MoneyUtils::MoneyResult r = MoneyUtils::WriteInOut(
          32100, 0, in ? 32100 : 32102, c.kind, 32300, 1, 0, 0, c.inOutType, in ? decimal(30) : decimal(0),
          in ? decimal(0) : decimal(30), 0, L"预收预付");
      ASSERT_EQ(MoneyUtils::ResultCode(r), 0) << qv::WideToUtf8(MoneyUtils::ResultMsg(r));
      // The expected figures are those after approval: the customer goes from 80 to 110, the
      // provider from -80 to -110, and the account moves by 30 in the same direction.
      ApproveNewBills();
    }
    EXPECT_EQ(CustomerBalance(), c.customer);
    EXPECT_EQ(ProviderBalance(), c.provider);
    EXPECT_EQ(AccountMove(), c.accountMove);
    EXPECT_EQ(Movements(), c.movements);
    PutBack();
  }
}

// 核销 of an approved bill (the fund ledger's write-off) takes back what its approval
// booked: the account, the due it settled (open again, without its settlement time) and,
// for an advance, the counterpart's pre-deposit with a movement of its own.
TEST_F(MoneyBookingsOnServer, AWriteOffTakesBackWhatTheApprovalBooked) {
  // A due of 0 marks an advance, which settles nothing. Its two movements are the approval and its
  // reversal, so the second one ends at the opening balance, 80 or -80.
  struct Case {
    const char* what;
    int inOutType, kind, due;
    bool in;
    std::string dueAfter, customer, provider;
    std::vector<std::string> movements;
  } cases[] = {
      {"the receipt that settled a receivable", 1, 2, 32302, true, "0.0000|0|0", "80.0000", "-80.0000", {}},
      {"an advance received", 2, 2, 0, true, "", "80.0000", "-80.0000", {"0|30.0000|110.0000", "0|-30.0000|80.0000"}},
      {"an advance paid", 5, 1, 0, false, "", "80.0000", "-80.0000",
       {"0|-30.0000|-110.0000", "0|30.0000|-80.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MoneyUtils::MoneyResult r = MoneyUtils::WriteInOut(
        32100, 0, c.in ? 32100 : 32102, c.kind, 32300, 1, 0, 0, c.inOutType, c.in ? decimal(30) : decimal(0),
        c.in ? decimal(0) : decimal(30), c.due, L"核销前");
    ASSERT_EQ(MoneyUtils::ResultCode(r), 0) << qv::WideToUtf8(MoneyUtils::ResultMsg(r));
    ApproveNewBills();
    if (c.due) {
      // Confirms that the approval really settled the due, as a write-off of something never
      // booked would also leave the opening state.
      EXPECT_EQ(Due(c.due), "30.0000|1|1");
    }
    // The id of the bill just written, as the write call reported it. The fallback of 0 would make
    // the status check below fail.
    const int id = r.get_item("insert_id").get(0);
    // The procedure leaves its code and message in the session variables @c and @m, so they must
    // be read back on the same session.
    s_ << ("CALL SP_MONEY_INOUT_WRITEOFF(@c, @m, " + std::to_string(id) + ", 1, '核销')");
    EXPECT_EQ(One("SELECT CONCAT(@c, '|', @m)"), "0|");
    EXPECT_EQ(One("SELECT CurStatus FROM g_money_inout WHERE InOutID=" + std::to_string(id)), "3");
    if (c.due) {
      EXPECT_EQ(Due(c.due), c.dueAfter);
    }
    // The 30 booked by the approval and the 30 taken back cancel out, which leaves no change on
    // the account.
    EXPECT_EQ(AccountMove(), "0.0000");
    EXPECT_EQ(CustomerBalance(), c.customer);
    EXPECT_EQ(ProviderBalance(), c.provider);
    EXPECT_EQ(Movements(), c.movements);
    PutBack();
  }
}

// The stand-ins called as the client calls them, on the cases a merchant meets daily.
TEST_F(MoneyBookingsOnServer, ThePreDepositProcedureTakesTheSignsTheClientSends) {
  // The amount carries the opposite sign of the MoneyPay it produces: -30 on a receivable gives
  // 30, and 40 on a payable gives -40. The wrong sign and zero are refused with code 4, and a
  // refused call leaves the due as it was.
  struct Case {
    const char* what;
    int due;
    const char* preTotal;
    std::string answer;  // code|message
    std::string dueAfter;
  } cases[] = {
      {"-30 against the receivable of 30", 32302, "-30", "0|", "30.0000|1|1"},
      {"+30 against the receivable", 32302, "30", "4|冲销金额无效", "0.0000|0|0"},
      {"+40 against the payable of 40", 32305, "40", "0|", "-40.0000|1|1"},
      {"-40 against the payable", 32305, "-40", "4|冲销金额无效", "0.0000|0|0"},
      {"nothing", 32305, "0", "4|冲销金额无效", "0.0000|0|0"},
      {"a due that is no longer open", 32302, "-30", "2|应收应付单不是待结算状态", "0.0000|1|0"},
      {"no such due", 32399, "-30", "1|应收应付单不存在", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case that expects code 2 needs a due that is already closed, so its status is set first;
    // rfind with position 0 tests the start of the text. CheckTime is not touched, hence the
    // expected "0.0000|1|0".
    if (c.answer.rfind("2|", 0) == 0) s_ << ("UPDATE g_money_due SET CurStatus=1 WHERE DueID=" + std::to_string(c.due));
    s_ << ("CALL SP_MONEY_WRITE_PRECHARGE(@c, @m, 1, " + std::to_string(c.due) + ", " + c.preTotal + ", 'a')");
    EXPECT_EQ(One("SELECT CONCAT(@c, '|', @m)"), c.answer);
    EXPECT_EQ(Due(c.due), c.dueAfter);
    // Also takes back the status set by hand above, so a later case finds due 32302 open again.
    PutBack();
  }
}

}  // namespace
}  // namespace qvtest
