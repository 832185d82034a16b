// The money and distribution saves on the private MariaDB when a reply is lost on its way
// back (LostCommitSession): each says the outcome was read back, shows what the server
// kept, and the press after it books nothing a second time. Every case starts from the
// demo rows it changes and puts them back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_params.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Compared as the full text of a message box, so a change of wording in the application has to be
// made here too. The tests expect it when the booking was found on reading back, and also when a
// bill of several lines ended with one of them not stored.
constexpr wchar_t kUnknown[] = L"操作结果未知，已重新读取，请核对";
// Appears in two places: as the message box of the transfer, pre-receipt and quick payment
// windows, and as the result cell of a single line in the other receipts window. The distributor
// recharge has its own wording, written out in its case.
constexpr wchar_t kNotStored[] = L"网络中断，未保存，已重新连接，请重新保存";

// SetUp records the highest key of six tables and the current value of the rows the cases change.
// Restore goes back to that state, and New reports what lies above the recorded keys. A case that
// writes to a further table needs it added to the list in SetUp, or its rows stay behind and New
// can't report them.
class MoneyLostReplyOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // The server's own clock is used because Restore compares this with CreateTime in the
    // database. A time from the test machine could differ and leave booking rows behind or delete
    // too many.
    since_ = Column("SELECT NOW()").at(0);
    // Table and key column are packed into one string, split at the bar below: "g_money_due|DueID"
    // becomes g_money_due and DueID. Restore also deletes in this order.
    for (const char* t : {"g_money_inout|InOutID", "g_money_log|RecID", "g_money_prelog|RecID",
                          "g_distri_validbalance_chglog|RecID", "g_money_due|DueID", "g_money_duecharge|RecID"}) {
      const std::string s(t);
      const std::string table = s.substr(0, s.find('|')), key = s.substr(s.find('|') + 1);
      // MAX without GROUP BY returns one row even for an empty table, so at(0) finds a value.
      // IFNULL turns the NULL of an empty table into 0, which keeps the later "key > max" valid
      // and lets it match new rows with positive keys.
      tops_.push_back({table, key, Column("SELECT IFNULL(MAX(" + key + "), 0) FROM " + table).at(0)});
    }
    // Statements that put back every value the cases move.
    for (const char* sql :
         {"SELECT CONCAT('UPDATE g_cfg_inoutaccountlist SET Balance=', Balance, ' WHERE AccountID=', AccountID) "
          "FROM g_cfg_inoutaccountlist",
          "SELECT CONCAT('UPDATE g_cfg_distributorlist SET Balance=', Balance, ', ValidBalance=', ValidBalance, "
          "' WHERE DistributorID=', DistributorID) FROM g_cfg_distributorlist",
          "SELECT CONCAT('UPDATE g_customer_customerlist SET Balance=', IFNULL(Balance, 0), ' WHERE CustomerID=', "
          "CustomerID) FROM g_customer_customerlist WHERE CustomerID IN (32100, 32300)",
          "SELECT CONCAT('UPDATE g_money_due SET MoneyPay=', MoneyPay, ', CurStatus=', CurStatus, ' WHERE DueID=', "
          "DueID) FROM g_money_due WHERE DueID BETWEEN 32300 AND 32399"})
      for (const std::string& u : Column(sql)) restore_.push_back(u);
  }
  // The rows go back before the base class tears down, because Restore still sends its statements
  // through s_.
  void TearDown() override {
    Restore();
    PickerOnServer::TearDown();
  }
  // Can be run again at any time: the deletes have a fixed lower bound and the updates set
  // absolute values, not differences. The loops over cases rely on this and call it before each
  // case, so a balance moved by one case, such as 5000 to 5200, doesn't reach the next.
  void Restore() {
    for (const Top& t : tops_) s_ << ("DELETE FROM " + t.table + " WHERE " + t.key + " > " + t.max);
    // Booking rows have no recorded top key, so they are bounded by time instead. The comparison
    // includes the starting second itself, since a booking may be stored within the same second in
    // which SetUp read the clock.
    s_ << ("DELETE FROM g_money_booking WHERE CreateTime >= '" + since_ + "'");
    for (const std::string& u : restore_) s_ << u;
  }
  // No row gives an empty string instead of an exception, so a missing row shows up as a failed
  // comparison with the expected text.
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }
  // What was added since the case began, in order.
  std::string New(const std::string& table, const std::string& columns) {
    // The columns of a row are joined by slashes and the rows by commas, in key order: two
    // receipts of 15 and 20.5 read "15.0000/32100/3,20.5000/32100/3". A second booking would add
    // another part and break the comparison. CONCAT_WS skips NULL, so a NULL column shortens its
    // row instead of leaving a gap. `columns` may hold a subquery that refers to the outer row.
    for (const Top& t : tops_)
      if (t.table == table)
        return One("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('/', " + columns + ") ORDER BY " + t.key + "), '') FROM " +
                   table + " WHERE " + t.key + " > " + t.max);
    // Differs from every expected value, so a misspelled table name fails the test and can't pass
    // for a table with no new rows.
    return "no such table";
  }
  // Picks by the option's value, not its label. A failed choice is reported with that value but
  // doesn't stop the case, so later failures may only follow from it. The pump handles pending
  // events before the caller goes on to the next control.
  static void Choose(const element& control, const json::value& v) {
    EXPECT_TRUE(in::ChooseOption(control, v)) << qv::WideToUtf8(v.to_string());
    qvview::Pump();
  }
  // `row` counts from 0 without the header. `item` is the kind of income or expense, a separate id
  // from account and counterpart even where the numbers agree: 32100 stands for all three in the
  // receipt cases.
  static void OtherLine(htmlayout::CCoolWindow* w, int row, int item, const wchar_t* amount) {
    const element line = Find(w, L"#tb_list").select_all(L"tr:not(.header)").at(row);
    Choose(line.find_first(L"[data='itemtype']"), json::value(item));
    in::TypeText(line.find_first(L"[data='money']"), amount);
  }
  static std::wstring OtherResult(htmlayout::CCoolWindow* w, int row) {
    return Find(w, L"#tb_list").select_all(L"tr:not(.header)").at(row).find_first(L"[data='save_result']").text();
  }
  // The dues of a counterpart shown, and `total` spread over them newest first.
  static void Dues(htmlayout::CCoolWindow* w, int kind, const wchar_t* name, int item, const wchar_t* total) {
    // The order matters: account, item, type and name are set first, then the list is loaded by
    // the button, and only then is the total entered and spread, because the spreading needs the
    // dues on display. With a total of 100 the receivables case ends with the whole sum on due
    // 32300.
    Choose(Find(w, L"#sel_account"), json::value(32100));
    Choose(Find(w, L"#sel_itemtype"), json::value(item));
    Choose(Find(w, L"#sel_type"), json::value(kind));
    Find(w, L"#sel_customer > caption").set_text(name);
    const element show = Find(w, L"#btn_show");
    show.send_event(htmlayout::BUTTON_CLICK, 0, show);
    qvview::Pump();
    Find(w, L"#edt_money_total").set_value(json::value(total));
    in::Click(Find(w, L"#btn_auto_dispatch"));
  }

  // The highest key is kept as text because it is only ever pasted back into SQL, never calculated
  // with.
  struct Top {
    std::string table, key, max;
  };
  std::vector<Top> tops_;
  // Finished UPDATE statements, put together by the server from the values it held in SetUp.
  // CONCAT gives NULL as soon as one part is NULL, which is why the customer balance is wrapped in
  // IFNULL; a NULL balance therefore comes back as 0.
  std::vector<std::string> restore_;
  std::string since_;
};

// One press with its reply lost, then the press after it. `second` is what that press
// says (nullptr: the form was locked by the first, so the second only clears it).
TEST_F(MoneyLostReplyOnServer, ASaveWhoseReplyIsLostIsReadBackAndNeverBookedTwice) {
  // kCommitRan loses the answer to a commit that took effect, kCommitLost loses the commit itself,
  // and kCallLost loses the answer to an earlier request inside the save. In the last two the work
  // of the first press is not kept, so the second press has to book it.
  enum Arm { kCommitRan, kCommitLost, kCallLost };
  struct Case {
    const char* what;
    const char* window;
    // Handed to the window as its start argument, or nullptr where it takes none. It points to
    // locals of the test, which must live as long as the loop over the cases.
    void* param;
    std::function<void(htmlayout::CCoolWindow*)> fill;
    const char* press;
    Arm arm;
    const char* armedOn;  // kCallLost: the request whose reply is lost
    // The button to press in each message box and the exact text it must show, in the order the
    // boxes appear.
    std::vector<std::pair<int, const wchar_t*>> first;
    // An empty list means that the second press shows no box: the first one completed the bill, so
    // this press books nothing.
    std::vector<std::pair<int, const wchar_t*>> second;
    std::function<void(htmlayout::CCoolWindow*)> after;  // checks of the form between the presses
    const char* table;
    const char* columns;
    const char* stored;  // the rows added, after both presses
    // Placed last with a default, so that just the one case that needs it has to spell it out.
    bool closes = false;  // the first press closes the window: there is no second
  };
  int distributor = 31101;
  QuickDueParam quick{32304, L"应付"};
  // No amount is entered here. The window is opened for due 32304 and the stored row carries
  // 60.0000, so the sum comes from the due and not from the form.
  const auto quickBill = [](htmlayout::CCoolWindow* w) {
    Choose(Find(w, L"#sel_account"), json::value(32100));
    Choose(Find(w, L"#sel_itemtype"), json::value(32102));
  };
  // Two lines with different amounts show which of them was booked and in what order, and that a
  // loss on the first line doesn't keep the second from being saved.
  const auto otherIn = [](htmlayout::CCoolWindow* w) {
    Choose(Find(w, L"#sel_account"), json::value(32100));
    Choose(Find(w, L"#sel_type"), json::value(2));
    Find(w, L"#sel_customer > caption").set_text(L"预存款老客户");
    OtherLine(w, 0, 32100, L"15");
    OtherLine(w, 1, 32100, L"20.5");
  };
  // One transfer stores two rows, 50 out of account 32100 and 50 into account 5501. Both are in
  // the expected text, so half a transfer would fail the case.
  const auto transfer = [](htmlayout::CCoolWindow* w) {
    in::TypeText(Find(w, L"#edt_money"), L"50");
    Choose(Find(w, L"#sel_account_out"), json::value(32100));
    Choose(Find(w, L"#sel_account_in"), json::value(5501));
  };
  const auto recharge = [](htmlayout::CCoolWindow* w) {
    Choose(Find(w, L"#sel_account"), json::value(31101));
    in::TypeText(Find(w, L"#changefee"), L"200");
  };
  // The window builds this question from the form: the typed 200 appears as 200.00, followed by
  // the name of the chosen account.
  const wchar_t* const kAsk = L"确定给该分销商充值？充值金额：200.00,收款账户：星河分销收款账户";
  const Case cases[] = {
      {"其它收款, line 1's commit ran, its reply lost", "MoneyInOtherInWindow", nullptr, otherIn, "#btn_save", kCommitRan,
       nullptr, {{win::IDOK, kUnknown}}, {},
       [](htmlayout::CCoolWindow* w) {
         // The box speaks of an unknown outcome, yet both lines read as saved, because reading
         // back found the first one. The button now offers a new bill, so pressing it again clears
         // the form and books nothing.
         EXPECT_EQ(OtherResult(w, 0), L"保存成功!");
         EXPECT_EQ(OtherResult(w, 1), L"保存成功!");
         EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建");
       },
       "g_money_inout", "AmountIn, CustomerID, InOutType", "15.0000/32100/3,20.5000/32100/3"},
      {"其它收款, line 1's commit never arrived", "MoneyInOtherInWindow", nullptr, otherIn, "#btn_save", kCommitLost,
       nullptr, {{win::IDOK, kUnknown}}, {{win::IDOK, L"保存成功!"}},
       [](htmlayout::CCoolWindow* w) {
         // The first line's commit didn't arrive, so it alone is marked for saving again, while
         // the second was booked after the reconnect. The second press adds just the first line,
         // which then gets the higher key: that is why 20.5000 stands before 15.0000 in the
         // expected rows.
         EXPECT_EQ(OtherResult(w, 0), kNotStored);
         EXPECT_EQ(OtherResult(w, 1), L"保存成功!");
       },
       "g_money_inout", "AmountIn, CustomerID, InOutType", "20.5000/32100/3,15.0000/32100/3"},
      {"其它付款, the procedure's reply lost", "MoneyOutOtherOutWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Choose(Find(w, L"#sel_account"), json::value(32100));
         Choose(Find(w, L"#sel_type"), json::value(5));
         Find(w, L"#sel_customer > caption").set_text(L"园区物业公司");
         OtherLine(w, 0, 32102, L"8");
       },
       "#btn_save", kCallLost, "call SP_MONEY_WRITE_INOUT", {{win::IDOK, kUnknown}}, {{win::IDOK, L"保存成功!"}},
       nullptr, "g_money_inout", "AmountOut, CustomerType, InOutType", "8.0000/5/6"},
      {"其它收款 from the pre-deposit, its commit's reply lost", "MoneyInOtherInWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Choose(Find(w, L"#sel_account"), json::value(32100));
         Choose(Find(w, L"#sel_type"), json::value(2));
         Find(w, L"#sel_customer > caption").set_text(L"预存款老客户");
         // Paying from the pre-deposit is checked in the deposit log and not in the receipts: 15
         // is stored as -15.0000 and leaves a balance of 85.0000. No item type is chosen for the
         // line in this mode.
         Find(w, L"#chk_busepre").set_value(json::value(1));
         in::TypeText(Find(w, L"#tb_list").select_all(L"tr:not(.header)").at(0).find_first(L"[data='money']"), L"15");
       },
       "#btn_save", kCommitRan, nullptr, {{win::IDOK, kUnknown}}, {}, nullptr, "g_money_prelog",
       "PreMoney, CustomerID, Balance", "-15.0000/32100/85.0000"},
      {"账户转账, its commit's reply lost", "MoneyInOutTransferWindow", nullptr, transfer, "#btn_save", kCommitRan, nullptr,
       {{win::IDOK, kUnknown}}, {}, nullptr, "g_money_inout", "AccountID, AmountIn, AmountOut, CurStatus",
       "32100/0.0000/50.0000/1,5501/50.0000/0.0000/1"},
      {"账户转账, its commit never arrived", "MoneyInOutTransferWindow", nullptr, transfer, "#btn_save", kCommitLost,
       nullptr, {{win::IDOK, kNotStored}}, {{win::IDOK, L"转账成功!"}}, nullptr, "g_money_inout",
       "AccountID, AmountIn, AmountOut, CurStatus", "32100/0.0000/50.0000/1,5501/50.0000/0.0000/1"},
      {"收应收款, the bill's commit reply lost", "MoneyInReceivablesWindow", nullptr,
       [](htmlayout::CCoolWindow* w) { Dues(w, 2, L"应收款老客户", 32100, L"100"); }, "#btn_save", kCommitRan,
       nullptr, {{win::IDOK, kUnknown}}, {},
       [](htmlayout::CCoolWindow* w) { EXPECT_EQ(Find(w, L"#btn_save").text(), L"新建"); }, "g_money_inout",
       "DueID, AmountIn, InOutType, CurStatus", "32300/100.0000/1/0"},
      {"付应付款, the log row's reply lost", "MoneyOutPayableWindow", nullptr,
       [](htmlayout::CCoolWindow* w) { Dues(w, 1, L"应付款供货商", 32102, L"60"); }, "#btn_save", kCallLost,
       "g_money_log", {{win::IDOK, kUnknown}}, {{win::IDOK, L"付款完成,付款结果请查看行尾记录!"}}, nullptr,
       "g_money_inout", "DueID, AmountOut, InOutType, (SELECT COUNT(*) FROM g_money_log l WHERE l.BillID=InOutID)",
       "32304/60.0000/4/1"},
      {"distributor recharge, its commit's reply lost", "DistributorDetailWindow", &distributor, recharge, "#btn_rechange",
       kCommitRan, nullptr, {{win::IDYES, kAsk}, {win::IDOK, kUnknown}}, {{win::IDOK, L"请输入充值金额"}},
       [](htmlayout::CCoolWindow* w) {
         // The balance on display went from 5000 to 5200, so the form was refreshed after the read
         // back. The emptied amount field is what stops the second press: it asks for an amount
         // before any question or booking.
         EXPECT_EQ(GetCtrlText(w, "[field='Balance']"), L"5200.00");
         EXPECT_EQ(GetCtrlText(w, "#changefee"), L"");
       },
       "g_distri_validbalance_chglog", "DistributorID, Eachfee, Balance", "31101/200.0000/5200.0000"},
      {"distributor recharge, its commit never arrived", "DistributorDetailWindow", &distributor, recharge,
       "#btn_rechange", kCommitLost, nullptr,
       {{win::IDYES, kAsk}, {win::IDOK, L"网络中断，充值未保存，已重新连接，请重新充值"}},
       {{win::IDYES, kAsk}, {win::IDOK, L"充值成功"}},
       [](htmlayout::CCoolWindow* w) { EXPECT_EQ(GetCtrlText(w, "[field='Balance']"), L"5000.00"); },
       "g_distri_validbalance_chglog", "DistributorID, Eachfee, Balance", "31101/200.0000/5200.0000"},
      {"期初建帐, its commit's reply lost", "MoneyDueInitWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         // An opening prepayment to a supplier is stored with a minus sign, 100 entered becoming
         // -100.0000. The subquery in the expected columns counts the log rows of that due and
         // wants exactly one.
         Find(w, L"#sel_customer > caption").set_text(L"预付款供货商");
         Find(w, L"#tb_list").select_all(L"tr:not(.header)").at(0).find_first(L"input.money").set_value(
             json::value(L"100"));
       },
       "#btn_save", kCommitRan, nullptr, {{win::IDOK, kUnknown}}, {}, nullptr, "g_money_due",
       "CustomerID, OperationType, MoneyTotal, (SELECT COUNT(*) FROM g_money_log l WHERE l.BillType=3 AND "
       "l.BillID=DueID)",
       "32100/7/-100.0000/1"},
      {"收预收款, its commit never arrived", "MoneyInPreInWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Choose(Find(w, L"#sel_customertype"), json::value(2));
         Find(w, L"#sel_customer > caption").set_text(L"预存款老客户");
         Choose(Find(w, L"#sel_account"), json::value(32100));
         Choose(Find(w, L"#sel_itemtype"), json::value(32101));
         in::TypeText(Find(w, L"#edt_money_total"), L"30");
       },
       "#btn_save", kCommitLost, nullptr, {{win::IDOK, kNotStored}}, {{win::IDOK, L"建预收款单成功!"}}, nullptr,
       "g_money_inout",
       "CustomerID, InOutType, AmountIn, (SELECT COUNT(*) FROM g_money_log l WHERE l.BillType=5 AND "
       "l.BillID=InOutID)",
       "32100/2/30.0000/1"},
      {"往来对冲, its commit's reply lost", "MoneyDueChargeWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Find(w, L"#sel_customer > caption").set_text(L"应收款老客户");
         const element show = Find(w, L"#btn_show");
         show.send_event(htmlayout::BUTTON_CLICK, 0, show);
         qvview::Pump();
         // The two sides must be set to the same sum: 30 on the third receivable and 30 on the
         // first payable. They are stored as 30.0000 for due 32302 and -30.0000 for due 32303,
         // which cancel out.
         Find(w, L"#tb_inout_recvable_list").select_all(L"tr:not(.header)").at(2).find_first(
             L"[field='CurMoney']").set_value(json::value(L"30"));
         Find(w, L"#tb_inout_payable_list").select_all(L"tr:not(.header)").at(0).find_first(
             L"[field='CurMoney']").set_value(json::value(L"30"));
       },
       "#btn_save", kCommitRan, nullptr, {{win::IDOK, kUnknown}}, {}, nullptr, "g_money_duecharge",
       "DueID, MoneyTotal", "32302/30.0000,32303/-30.0000"},
      {"quick payment of a due, its commit's reply lost", "MoneyQuickPayableWindow", &quick, quickBill, "#btn_save",
       kCommitRan, nullptr, {{win::IDOK, kUnknown}}, {}, nullptr, "g_money_inout", "DueID, AmountOut, InOutType",
       "32304/60.0000/4", true},
      {"quick payment of a due, its commit never arrived", "MoneyQuickPayableWindow", &quick, quickBill,
       "#btn_save", kCommitLost, nullptr, {{win::IDOK, kNotStored}}, {{win::IDOK, L"操作成功!"}}, nullptr,
       "g_money_inout", "DueID, AmountOut, InOutType", "32304/60.0000/4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore();
    {
      // Lives in an inner block, so it is gone before New reads the result below.
      LostCommitSession lost(&s_, true);
      Run(c.window, c.param, [&](htmlayout::CCoolWindow* w) {
        c.fill(w);
        // Armed after the form is filled, so that the requests made while filling it can't use up
        // the loss meant for the save.
        if (c.arm == kCommitRan) lost.Arm();
        if (c.arm == kCommitLost) lost.ArmBeforeCommit();
        if (c.arm == kCallLost) lost.ArmOn(c.armedOn);
        // The expected boxes are queued before the click, because they open while the click is
        // still being handled and need their answer there.
        for (const auto& [button, text] : c.first) boxes_.ExpectMessageBox(button).Text(text);
        in::Click(FindCtrl(w, c.press));
        qvview::Pump();
        // Without this check a case could pass although the loss never happened, for example when
        // the text of the request in armedOn no longer matches.
        EXPECT_TRUE(lost.Dropped());
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
        if (c.after) c.after(w);
        if (c.closes) {
          // The payment was found on reading back, so the window closes as after a normal save.
          // Returning here skips the second press, for which there is no form left.
          EXPECT_EQ(w->ModalResult, 1);
          return;
        }
        for (const auto& [button, text] : c.second) boxes_.ExpectMessageBox(button).Text(text);
        in::Click(FindCtrl(w, c.press));
        qvview::Pump();
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
      });
    }
    EXPECT_EQ(New(c.table, c.columns), c.stored);
  }
}

// The press right after the connection dropped: the counterpart's look-up reads again on
// a reopened session instead of throwing out of the handler, and the line is booked once.
TEST_F(MoneyLostReplyOnServer, ALookUpOnADroppedSessionReadsAgain) {
  LostCommitSession lost(&s_, true);
  Run("MoneyInOtherInWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Choose(Find(w, L"#sel_account"), json::value(32100));
    Choose(Find(w, L"#sel_type"), json::value(2));
    Find(w, L"#sel_customer > caption").set_text(L"预存款老客户");
    OtherLine(w, 0, 32100, L"15");
    // The loss hits the search for the counterpart by name, which runs during the save because the
    // name was written straight into the caption. Nothing has been booked at that point, so the
    // plain success message is expected and not the one about an unknown outcome.
    lost.ArmOn("WHERE NickName=");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"保存成功!");
    in::Click(Find(w, L"#btn_save"));
    EXPECT_TRUE(lost.Dropped());
  });
  EXPECT_EQ(New("g_money_inout", "AmountIn, CustomerID"), "15.0000/32100");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Two editors of one record: the second saves first, and the first one's save is refused
// with a clear message instead of silently putting back what the second changed. A
// change of what the editor does not save (a recharge of the balances) is no conflict.
class MoneyTwoEditorsOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // QUOTE returns the text as an escaped SQL literal, so names with quotes survive the round
    // trip, and a NULL comes back as the word NULL instead of wiping out the statement.
    restore_ = Column(
        "SELECT CONCAT('UPDATE g_cfg_distributorlist SET LinkMan=', QUOTE(LinkMan), ', Tel=', QUOTE(Tel), "
        "', Balance=', Balance, ' WHERE DistributorID=', DistributorID) FROM g_cfg_distributorlist WHERE "
        "DistributorID=31101");
    for (const std::string& u :
         Column("SELECT CONCAT('UPDATE g_cfg_inoutaccountlist SET AccountName=', QUOTE(AccountName), ', OrderPos=', "
                "OrderPos, ' WHERE AccountID=', AccountID) FROM g_cfg_inoutaccountlist WHERE AccountID=32100"))
      restore_.push_back(u);
  }
  void TearDown() override {
    for (const std::string& u : restore_) s_ << u;
    PickerOnServer::TearDown();
  }
  // Emptied first, so that the field ends up with the typed text alone and not with the old value
  // plus the new.
  static void Retype(htmlayout::CCoolWindow* w, const char* sel, const wchar_t* text) {
    SetCtrlText(w, sel, L"");
    in::TypeText(FindCtrl(w, sel), text);
    qvview::Pump();
  }
  std::string One(const std::string& sql) {
    const auto c = Column(sql);
    return c.empty() ? std::string() : c.front();
  }
  std::vector<std::string> restore_;
};

TEST_F(MoneyTwoEditorsOnServer, TheLaterSaveOfAStaleEditorIsRefused) {
  struct Case {
    const char* what;
    const char* window;
    int id;
    // The other editor's change, made while the first editor is open: through a second
    // window of the same editor, or (a recharge) straight on the server.
    std::function<void(htmlayout::CCoolWindow*)> other;
    // Used for a change that goes past the editor. A case with neither this nor `other` is the
    // control: nobody interferes and the save must succeed.
    const char* otherSql;
    const char* field;  // what the first editor changes
    const wchar_t* typed;
    // An empty list means the save goes through without a box, as the distributor editor does. The
    // account editor reports success with one, so its control case lists that text.
    std::vector<const wchar_t*> told;  // the first editor's save says
    const char* check;
    const char* stored;
  };
  const Case cases[] = {
      {"distributor editor, the other changed the contact", "DistributorDetailWindow", 31101,
       [](htmlayout::CCoolWindow* b) {
         Retype(b, "[field='LinkMan']", L"李娜");
         in::Click(FindCtrl(b, "#btn_save"));
       },
       nullptr, "[field='Tel']", L"13900000000", {L"该分销商已被他人修改，请关闭后重新打开再保存!"},
       "SELECT CONCAT(LinkMan, '|', Tel) FROM g_cfg_distributorlist WHERE DistributorID=31101",
       "李娜|13900031101"},
      {"distributor editor, a recharge meanwhile", "DistributorDetailWindow", 31101, nullptr,
       "UPDATE g_cfg_distributorlist SET Balance=Balance+100 WHERE DistributorID=31101", "[field='Tel']",
       L"13900000000", {},
       "SELECT CONCAT(LinkMan, '|', Tel, '|', Balance) FROM g_cfg_distributorlist WHERE DistributorID=31101",
       "王磊|13900000000|5100.0000"},
      {"money account editor, the other renamed it", "InOutAccountWindow", 32100,
       [this](htmlayout::CCoolWindow* b) {
         // This save belongs to the second window and succeeds. Its success box is queued here,
         // inside the callback, so that it comes before the refusal the first window gets later.
         Retype(b, "#edt_accountname", L"工商银行基本户");
         boxes_.ExpectMessageBox(win::IDOK).Text(L"保存账户信息成功!");
         in::Click(FindCtrl(b, "#btn_save"));
       },
       nullptr, "#edt_orderpos", L"9", {L"该账户已被他人修改，请关闭后重新打开再保存!"},
       "SELECT CONCAT(AccountName, '|', OrderPos) FROM g_cfg_inoutaccountlist WHERE AccountID=32100",
       "工商银行基本户|0"},
      {"money account editor, nobody else", "InOutAccountWindow", 32100, nullptr, nullptr, "#edt_orderpos", L"9",
       {L"保存账户信息成功!"},
       "SELECT CONCAT(AccountName, '|', OrderPos) FROM g_cfg_inoutaccountlist WHERE AccountID=32100",
       "工商银行账户|9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the same two records, so both are reset before each one; otherwise the name
    // saved by one case would be the starting value of the next.
    for (const std::string& u : restore_) s_ << u;
    int id = c.id;
    Run(c.window, &id, [&](htmlayout::CCoolWindow* a) {
      if (c.other) {
        // The second editor opens on top while the first is still open, so the first has already
        // loaded the old record. It gets its own copy of the id because the windows take a pointer
        // to it.
        int same = c.id;
        RunOver(c.window, &same, c.other);
      }
      if (c.otherSql) s_ << c.otherSql;
      Retype(a, c.field, c.typed);
      for (const wchar_t* text : c.told) boxes_.ExpectMessageBox(win::IDOK).Text(text);
      in::Click(FindCtrl(a, "#btn_save"));
      qvview::Pump();
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
    });
    // Read from the server and not from the form. After a refusal the other editor's value stands
    // and the typed one is absent; after the recharge both survive, with the balance at 5100.0000
    // and not put back to 5000.
    EXPECT_EQ(One(c.check), c.stored);
  }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The press after an outcome that stayed unknown sends the same key: the stored booking is
// found by it and nothing is booked again; a new key books anew.
TEST_F(MoneyLostReplyOnServer, AKeySentAgainFindsItsBookingAndBooksNothing) {
  // Counts how often the booking itself is carried out, which tells a booking found by its key
  // from one made again.
  int calls = 0;
  const auto receipt = [&] {
    ++calls;
    return MoneyUtils::WriteInOut(32100, 0, 32100, 2, 32100, 1, MoneyUtils::kOpOtherInOut, 0,
                                  MoneyUtils::kInOutOtherIncome, decimal(7), decimal(0), 0, L"同一张");
  };
  const std::string key = MoneyUtils::NewBookingKey();
  const MoneyUtils::BookingOutcome first = MoneyUtils::BookOnce(key, receipt);
  EXPECT_EQ(first.kind, MoneyUtils::BookingOutcome::kBooked);
  EXPECT_FALSE(first.lostReply);
  const MoneyUtils::BookingOutcome again = MoneyUtils::BookOnce(key, receipt);
  EXPECT_EQ(again.kind, MoneyUtils::BookingOutcome::kBooked);
  // No reply was lost in this test. The flag is also set when the key already has a booking, so a
  // caller learns that the result was read and not just made.
  EXPECT_TRUE(again.lostReply) << "told as read back";
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(MoneyUtils::IsBooked(key));
  // The content is identical to the first receipt, yet it is booked: the key alone decides what
  // counts as the same booking. Hence the two equal rows expected below.
  EXPECT_EQ(MoneyUtils::BookOnce(MoneyUtils::NewBookingKey(), receipt).kind, MoneyUtils::BookingOutcome::kBooked);
  EXPECT_EQ(New("g_money_inout", "AmountIn, Summary"), "7.0000/同一张,7.0000/同一张");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Both the commit's reply and its read back are lost, so the outcome stays unknown and
// the key is kept. What the user then types is not taken: the next press finds the
// booking made of what was sent first, and the window shows that, as the server holds it.
TEST_F(MoneyLostReplyOnServer, WhatAnUnknownBookingWasMadeOfCannotBeChangedBeforeItIsRead) {
  struct Case {
    const char* what;
    const char* window;
    void* param;
    std::function<void(htmlayout::CCoolWindow*)> fill;
    const char* press;
    // A function and not a stored element, so the field is looked up afresh before retyping, for
    // its value and for its state, even if the list was rebuilt in between.
    std::function<element(htmlayout::CCoolWindow*)> amount;  // the field the user retypes
    const wchar_t* retyped;
    std::vector<std::pair<int, const wchar_t*>> first, second;
    // Written as the window shows it after reading: "100.0000" in the receivables list, and empty
    // for the recharge, whose field is cleared once the booking is found.
    const wchar_t* shown;  // the amount field after the second press
    const char* table;
    const char* columns;
    const char* stored;
  };
  int distributor = 31101;
  const auto otherLine = [](htmlayout::CCoolWindow* w) {
    return Find(w, L"#tb_list").select_all(L"tr:not(.header)").at(0).find_first(L"[data='money']");
  };
  const auto initLine = [](htmlayout::CCoolWindow* w) {
    return Find(w, L"#tb_list").select_all(L"tr:not(.header)").at(0).find_first(L"input.money");
  };
  // Expected on both presses. The user has typed 300 by the second one, but the question still
  // names 200.00, the amount that was sent first.
  const wchar_t* const kAsk = L"确定给该分销商充值？充值金额：200.00,收款账户：星河分销收款账户";
  const Case cases[] = {
      {"其它收款", "MoneyInOtherInWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Choose(Find(w, L"#sel_account"), json::value(32100));
         Choose(Find(w, L"#sel_type"), json::value(2));
         Find(w, L"#sel_customer > caption").set_text(L"预存款老客户");
         OtherLine(w, 0, 32100, L"15");
       },
       "#btn_save", otherLine, L"16", {{win::IDOK, kUnknown}}, {{win::IDOK, kUnknown}}, L"15", "g_money_inout",
       "AmountIn, CustomerID", "15.0000/32100"},
      {"账户转账", "MoneyInOutTransferWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         in::TypeText(Find(w, L"#edt_money"), L"50");
         Choose(Find(w, L"#sel_account_out"), json::value(32100));
         Choose(Find(w, L"#sel_account_in"), json::value(5501));
       },
       "#btn_save", [](htmlayout::CCoolWindow* w) { return Find(w, L"#edt_money"); }, L"80", {{win::IDOK, kUnknown}},
       {{win::IDOK, kUnknown}}, L"50", "g_money_inout", "AccountID, AmountIn, AmountOut",
       "32100/0.0000/50.0000,5501/50.0000/0.0000"},
      {"distributor recharge", "DistributorDetailWindow", &distributor,
       [](htmlayout::CCoolWindow* w) {
         Choose(Find(w, L"#sel_account"), json::value(31101));
         in::TypeText(Find(w, L"#changefee"), L"200");
       },
       "#btn_rechange", [](htmlayout::CCoolWindow* w) { return Find(w, L"#changefee"); }, L"300",
       {{win::IDYES, kAsk}, {win::IDOK, kUnknown}}, {{win::IDYES, kAsk}, {win::IDOK, kUnknown}}, L"",
       "g_distri_validbalance_chglog", "DistributorID, Eachfee, Balance", "31101/200.0000/5200.0000"},
      {"收预收款", "MoneyInPreInWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Choose(Find(w, L"#sel_customertype"), json::value(2));
         Find(w, L"#sel_customer > caption").set_text(L"预存款老客户");
         Choose(Find(w, L"#sel_account"), json::value(32100));
         Choose(Find(w, L"#sel_itemtype"), json::value(32101));
         in::TypeText(Find(w, L"#edt_money_total"), L"30");
       },
       "#btn_save", [](htmlayout::CCoolWindow* w) { return Find(w, L"#edt_money_total"); }, L"40",
       {{win::IDOK, kUnknown}}, {{win::IDOK, kUnknown}}, L"30", "g_money_inout", "CustomerID, AmountIn",
       "32100/30.0000"},
      {"期初建帐", "MoneyDueInitWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Find(w, L"#sel_customer > caption").set_text(L"预付款供货商");
         in::SetEditValue(Find(w, L"#tb_list").select_all(L"tr:not(.header)").at(0).find_first(L"input.money"),
                          L"100");
       },
       "#btn_save", initLine, L"120", {{win::IDOK, kUnknown}}, {{win::IDOK, kUnknown}}, L"100", "g_money_due",
       "CustomerID, MoneyTotal", "32100/-100.0000"},
      {"收应收款", "MoneyInReceivablesWindow", nullptr,
       [](htmlayout::CCoolWindow* w) { Dues(w, 2, L"应收款老客户", 32100, L"100"); }, "#btn_save",
       [](htmlayout::CCoolWindow* w) { return Find(w, L"#tb_list tr[rec_id='32300'] [field='CurMoneyRcv']"); },
       L"90", {{win::IDOK, kUnknown}}, {{win::IDOK, kUnknown}}, L"100.0000", "g_money_inout", "DueID, AmountIn",
       "32300/100.0000"},
      {"往来对冲", "MoneyDueChargeWindow", nullptr,
       [](htmlayout::CCoolWindow* w) {
         Find(w, L"#sel_customer > caption").set_text(L"应收款老客户");
         const element show = Find(w, L"#btn_show");
         show.send_event(htmlayout::BUTTON_CLICK, 0, show);
         qvview::Pump();
         // The receivable side is the one changed to 25 later while the payable stays at 30. The
         // stored pair is still 30 and -30, so the two sides can't drift apart.
         Find(w, L"#tb_inout_recvable_list").select_all(L"tr:not(.header)").at(2).find_first(
             L"[field='CurMoney']").set_value(json::value(L"30"));
         Find(w, L"#tb_inout_payable_list").select_all(L"tr:not(.header)").at(0).find_first(
             L"[field='CurMoney']").set_value(json::value(L"30"));
       },
       "#btn_save",
       [](htmlayout::CCoolWindow* w) {
         return Find(w, L"#tb_inout_recvable_list").select_all(L"tr:not(.header)").at(2).find_first(
             L"[field='CurMoney']");
       },
       L"25", {{win::IDOK, kUnknown}}, {{win::IDOK, kUnknown}}, L"30", "g_money_duecharge", "DueID, MoneyTotal",
       "32302/30.0000,32303/-30.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore();
    {
      LostCommitSession lost(&s_, true);
      Run(c.window, c.param, [&](htmlayout::CCoolWindow* w) {
        c.fill(w);
        // Two losses in a row: first the answer to the commit, then the answer to the query that
        // looks the booking up by its key. With the first alone the window would learn the outcome
        // at once, and the key would not have to last until the next press.
        lost.Arm();
        lost.ThenOn("FROM g_money_booking WHERE ClientKey");
        for (const auto& [button, text] : c.first) boxes_.ExpectMessageBox(button).Text(text);
        in::Click(FindCtrl(w, c.press));
        qvview::Pump();
        EXPECT_TRUE(lost.Dropped());
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
        // The user types another amount while the first one's outcome is unknown.
        in::SetEditValue(c.amount(w), c.retyped);
        qvview::Pump();
        // The second press reports the same text as the first, because the booking was again read
        // back and not made now.
        for (const auto& [button, text] : c.second) boxes_.ExpectMessageBox(button).Text(text);
        in::Click(FindCtrl(w, c.press));
        qvview::Pump();
        EXPECT_EQ(boxes_.PendingSteps(), 0u);
        // For the other receipts 15 was sent and 16 typed afterwards, and the field must show 15
        // again. Showing 16 would make the user believe an amount the server doesn't hold.
        EXPECT_EQ(c.amount(w).get_value().to_string(), c.shown);
        // Read and found: the form is free again.
        EXPECT_FALSE(c.amount(w).get_state(htmlayout::STATE_DISABLED));
      });
    }
    // One booking with the first amount. A second entry or the retyped amount here would mean the
    // later press had booked on its own.
    EXPECT_EQ(New(c.table, c.columns), c.stored);
  }
}

}  // namespace
}  // namespace qvtest
