// The settlement dialog on the demo returns 29301-29303 of the private MariaDB, driven
// as a user would: the proposal and its recomputing, the refusals before anything is
// sent, the call as the server receives it and what the settlement stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The id is also written out as 5501 in the expected binds and rows of the tests, so a different
// account means changing those literals too.
constexpr int kCash = 5501;  // 现金账户
// Calls() compares the whole statement with this text, so a changed space fails as surely as a
// changed parameter order. The fourth argument is a literal 0 and not a bind, which is why a call
// carries five bound values: return, total, current payment, account and operator.
constexpr const char* kCall =
    "CALL I_SELLBACK_CHARGE(@SELLBACK_CHARGE_ResultCode,@SELLBACK_CHARGE_ErrorMsg,:SellbackID,0,:PayTotal,"
    ":CurPayTotal,:AccountID,:OperatorID);";

// Notes the highest ids before each test, so that a test can look at the rows added since and the
// teardown can delete them. The deletion goes by id alone: a row that something else adds to these
// tables during a test is removed with them.
class SellbackSettlement : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // MAX over an empty table is NULL; IFNULL makes it 0, so the mark is still a number that fits
    // behind "RecID>" and every later row counts as new.
    lastLog_ = One("SELECT IFNULL(MAX(RecID), 0) FROM g_sellback_log");
    lastInOut_ = One("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout");
    lastDue_ = One("SELECT IFNULL(MAX(DueID), 0) FROM g_money_due");
  }
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_sellback_log WHERE RecID>" + lastLog_);
    ExecuteWithValues(s_, "DELETE FROM g_money_inout WHERE InOutID>" + lastInOut_);
    ExecuteWithValues(s_, "DELETE FROM g_money_due WHERE DueID>" + lastDue_);
    // Settling needs a return in status 1 and leaves it in 3, so without this reset the next test
    // on the same return would be refused by the server.
    ExecuteWithValues(s_, "UPDATE g_sellback_list SET TradeStatus=1, PayTotal=0, AccountID=0, ChargeTime=NULL, "
                          "ChargeOperator=0 WHERE SellbackID IN (29301, 29302, 29303)");
    // The statements above still need the session, so the base is torn down last.
    PickerOnServer::TearDown();
  }
  // A query without rows gives an empty string, which then fails the comparison instead of reading
  // past the end. Further rows go unnoticed, so a test that must prove there is exactly one row
  // compares the whole Column result.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c[0];
  }
  // The action is handed over first because the modal run returns only once the dialog has closed.
  // The id is passed by address and lives as long as this call, which covers the whole run. The
  // result is 1 after a completed settlement and 2 after a cancel or a close through the frame.
  int Open(int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    InModalLoop(std::move(act));
    return RunWindowModalByName("SellbackCleaningOPWindow", nullptr, &id, nullptr);
  }
  static std::wstring Text(htmlayout::CCoolWindow* w, const wchar_t* sel) { return GetCtrlText(w, qv::WideToUtf8(sel).c_str()); }
  static void Account(htmlayout::CCoolWindow* w, int id) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_account"), json::value(id)));
    qvview::Pump();
  }
  // Asserts only that the click arrived; whether the dialog settles, refuses or closes is for the
  // caller to check.
  static void Save(htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  // Bound values of every settlement call the server received, as "v1 v2 ...".
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    // All recorded connections are searched, so a call sent over another one than the first is
    // counted as well.
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find("I_SELLBACK_CHARGE") != std::string::npos) {
          // The call is recognised by the procedure name alone and then held to the exact text, so
          // a differently built call fails here instead of being skipped.
          EXPECT_EQ(q.sql, kCall);
          std::string binds;
          // Keeps what follows the first colon of each text. Without a colon, find gives npos, and
          // npos + 1 wraps to 0, so the whole text stays. Each value is followed by a space, hence
          // the space at the end of the expected strings.
          for (const std::string& u : q.UseTexts()) binds += u.substr(u.find(':') + 1) + " ";
          out.push_back(binds);
        }
    return out;
  }
  std::string LogRows(int id) {
    return One("SELECT COUNT(*) FROM g_sellback_log WHERE RecID>" + lastLog_ + " AND SellbackID=" + std::to_string(id));
  }

  // Kept as text because they are only joined into SQL conditions.
  std::string lastLog_, lastInOut_, lastDue_;
};

// All steps run in one open dialog, so each builds on the amounts left by those before it. The
// proposal is 100 - 30 - 10 = 60, and 70 once the postage is 0. The due is the total less the
// current payment, which stays 50 from the second step on: 55 - 50 = 5, 70 - 50 = 20, -12.5 - 50 =
// -62.5. Computed amounts show four decimals, typed ones stay as typed.
TEST_F(SellbackSettlement, TheProposalFollowsThePostageAndTheDueFollowsEveryAmount) {
  struct Step {
    // Null in the first step, which types nothing and checks the amounts the dialog opened with.
    const wchar_t* field;
    const wchar_t* typed;
    const wchar_t* total;
    const wchar_t* due;
  };
  // goods 100, exchange 30, postage 10
  const Step steps[] = {
      {nullptr, nullptr, L"60.0000", L"60.0000"},
      {L"#edt_pay_current", L"50", L"60.0000", L"10.0000"},
      {L"#edt_pay_total", L"55", L"55", L"5.0000"},
      // a new postage overwrites the hand-edited total
      {L"#edt_rcv_postage", L"0", L"70.0000", L"20.0000"},
      {L"#edt_pay_total", L"-12.5", L"-12.5", L"-62.5000"},
  };
  EXPECT_EQ(Open(29301,
                 [&](htmlayout::CCoolWindow* w) {
                   EXPECT_EQ(Text(w, L"#edt_pay_goods"), L"100.0000");
                   EXPECT_EQ(Text(w, L"#edt_rcv_goods"), L"30.0000");
                   for (const Step& s : steps) {
                     if (s.field) Type(w, s.field, s.typed), qvview::Pump();
                     EXPECT_EQ(Text(w, L"#edt_pay_total"), s.total) << (s.field ? qv::WideToUtf8(s.field) : "open");
                     EXPECT_EQ(Text(w, L"#edt_due"), s.due) << (s.field ? qv::WideToUtf8(s.field) : "open");
                   }
                   CloseThroughFrame(w);
                 }),
            2);
  // The exchange worth more than the goods: money to collect.
  Open(29302, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Text(w, L"#edt_pay_total"), L"-45.0000");
    EXPECT_EQ(Text(w, L"#edt_due"), L"-45.0000");
  });
  // Proposing and recomputing must not reach the procedure, in either of the two dialogs.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SellbackSettlement, ACorrectedTotalIsSettledOnTheAccountAndLoggedWithBothTotals) {
  // Registered before the dialog opens, since the box appears while the modal run is still going
  // on.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"操作完成\n结算完成");
  EXPECT_EQ(Open(29301,
                 [&](htmlayout::CCoolWindow* w) {
                   Type(w, L"#edt_pay_total", L"55");
                   Type(w, L"#edt_pay_current", L"50");
                   Account(w, kCash);
                   Save(w);
                 }),
            1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"29301 55 50 5501 1 "}));
  // The last part is 1 when a charge time was set. CONCAT yields NULL as soon as one part is NULL,
  // so an unset column cannot pass either.
  EXPECT_EQ(Column("SELECT CONCAT(TradeStatus, '|', CAST(PayTotal AS CHAR), '|', AccountID, '|', ChargeOperator, '|', "
                   "ChargeTime IS NOT NULL) FROM g_sellback_list WHERE SellbackID=29301"),
            (std::vector<std::string>{"3|55.0000|5501|1|1"}));
  // Only the 50 paid now is booked as money going out; the remaining 55 - 50 = 5 becomes the due
  // row checked next.
  EXPECT_EQ(Column("SELECT CONCAT(AccountID, '|', CAST(AmountOut AS CHAR), '|', OperationType, '|', OperationID) "
                   "FROM g_money_inout WHERE InOutID>" + lastInOut_),
            (std::vector<std::string>{"5501|50.0000|3|29301"}));
  EXPECT_EQ(Column("SELECT CAST(MoneyTotal AS CHAR) FROM g_money_due WHERE DueID>" + lastDue_),
            (std::vector<std::string>{"5.0000"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_sellback_log WHERE RecID>" + lastLog_),
            (std::vector<std::string>{"退货结算应退合计 由：60.0000，改为：55.0000"}));
}

// The procedure commits inside itself and its answer never comes back: the return found
// settled says stored; the money is booked and the change logged once.
TEST_F(SellbackSettlement, ASettlementWhoseReplyIsLostIsReadBackAndBookedOnce) {
  int result = 0;
  {
    // The inner block ends the life of this object before the checks below query s_.
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"网络中断，已重新连接并核对：操作完成");
    result = Open(29301, [&](htmlayout::CCoolWindow* w) {
      Type(w, L"#edt_pay_total", L"55");
      Type(w, L"#edt_pay_current", L"50");
      Account(w, kCash);
      // Armed as the last step before saving; Dropped() then confirms that the loss really took
      // place.
      lost.ArmAfter("CALL I_SELLBACK_CHARGE");
      Save(w);
      EXPECT_TRUE(lost.Dropped());
    });
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(One("SELECT CONCAT(TradeStatus, '|', CAST(PayTotal AS CHAR)) FROM g_sellback_list WHERE SellbackID=29301"),
            "3|55.0000");
  // Compares the whole column, so a second booking from a repeated call would show up as an extra
  // row.
  EXPECT_EQ(Column("SELECT CAST(AmountOut AS CHAR) FROM g_money_inout WHERE InOutID>" + lastInOut_),
            (std::vector<std::string>{"50.0000"}));
  EXPECT_EQ(LogRows(29301), "1");
}

// Nothing is typed here: the total goes out in the dialog's own form, -45.0000, and the untouched
// current payment as 0. With the total equal to the proposal there is no change to log.
TEST_F(SellbackSettlement, TheProposedTotalIsSentAsItStandsEvenNegativeAndLeavesNoLogRow) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成\n结算完成");
  EXPECT_EQ(Open(29302,
                 [&](htmlayout::CCoolWindow* w) {
                   Account(w, kCash);
                   Save(w);
                 }),
            1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"29302 -45.0000 0 5501 1 "}));
  EXPECT_EQ(LogRows(29302), "0");
  EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29302"), "3");
}

TEST_F(SellbackSettlement, RefusalsBeforeTheCallSendNothingAndKeepTheDialogOpen) {
  struct Case {
    // Null leaves an amount as the dialog proposed it, and account 0 leaves the account unchosen.
    const wchar_t* total;
    const wchar_t* current;
    int account;
    const wchar_t* message;
  };
  // Each row has a single thing wrong: the malformed amounts come with a valid account, so the
  // message can only be due to the amount.
  const Case cases[] = {
      {nullptr, nullptr, 0, L"请选择收款账户!"},
      {L"1.2.3", nullptr, kCash, L"金额格式不正确,请重新输入"},
      {nullptr, L"-", kCash, L"金额格式不正确,请重新输入"},
      {L"5-", nullptr, kCash, L"金额格式不正确,请重新输入"},
  };
  for (const Case& c : cases) {
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
    bool open = false;
    EXPECT_EQ(Open(29301,
                   [&](htmlayout::CCoolWindow* w) {
                     if (c.total) Type(w, L"#edt_pay_total", c.total);
                     if (c.current) Type(w, L"#edt_pay_current", c.current);
                     if (c.account) Account(w, c.account);
                     Save(w);
                     // -1 means that no result has been set yet. It must be read before the frame
                     // is closed, which ends the dialog with 2.
                     open = w->ModalResult == -1;
                     EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
                     CloseThroughFrame(w);
                   }),
              2)
        << qv::WideToUtf8(c.message);
    // Checked out here as well, so that an action that never ran fails the case too.
    EXPECT_TRUE(open);
  }
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(One("SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=29301"), "1");
}

TEST_F(SellbackSettlement, TheServersRefusalIsShownAndNothingIsLogged) {
  // The status is changed before the dialog opens, yet the dialog does not object; the refusal
  // comes only with the answer to the call.
  ExecuteWithValues(s_, "UPDATE g_sellback_list SET TradeStatus=3 WHERE SellbackID=29301");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"退换单不是待结算状态");
  EXPECT_EQ(Open(29301,
                 [&](htmlayout::CCoolWindow* w) {
                   // Differs from the proposed 60, so a successful settlement would have written a
                   // log row; this gives the count of 0 below its meaning.
                   Type(w, L"#edt_pay_total", L"55");
                   Account(w, kCash);
                   Save(w);
                   EXPECT_EQ(w->ModalResult, -1);
                   EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
                   in::Click(Find(w, L".btn_cancel"));
                 }),
            2);
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_EQ(LogRows(29301), "0");
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_money_inout WHERE InOutID>" + lastInOut_), "0");
}

TEST_F(SellbackSettlement, ADistributorsReturnKeepsItsAmountsAndStillNeedsAnAccount) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择收款账户!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成\n结算完成");
  // The first save is refused for want of an account, the second settles from the same dialog. The
  // single call expected below shows that the refused save sent nothing.
  EXPECT_EQ(Open(29303,
                 [&](htmlayout::CCoolWindow* w) {
                   for (const wchar_t* sel : {L"#edt_rcv_postage", L"#edt_pay_total", L"#edt_pay_current"})
                     EXPECT_TRUE(Find(w, sel).get_state(htmlayout::STATE_DISABLED)) << qv::WideToUtf8(sel);
                   EXPECT_EQ(Text(w, L"#edt_pay_total"), L"60.0000");
                   Save(w);
                   Account(w, kCash);
                   Save(w);
                 }),
            1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"29303 60.0000 0 5501 1 "}));
  // An own shop's return keeps them editable.
  Open(29301, [&](htmlayout::CCoolWindow* w) {
    EXPECT_FALSE(Find(w, L"#edt_pay_total").get_state(htmlayout::STATE_DISABLED));
  });
}

TEST_F(SellbackSettlement, WithoutAReturnTheDialogOffersNoSave) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"错误的界面交互,请重新打开该界面!");
  bool disabled = false;
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    disabled = Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
    CloseThroughFrame(w);
  });
  // Started directly because Open always passes an id, and this case needs the parameter to be
  // null.
  EXPECT_EQ(RunWindowModalByName("SellbackCleaningOPWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(disabled);
}

}  // namespace
}  // namespace qvtest
