// The receipt and payment check list and the fund ledger on the private MariaDB with
// the demo data (bills 32200-32214): an approval moves the account and records its
// balance, the ledger writes the bill off again, a cancellation stores 2, a remark on
// the 95-character summary is cut at 100 characters, and the sums under the list are
// the view's. Each case puts back what it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "goods/picker_fixture.h"
#include "platform/base/textconv.h"
#include "support/stand_in_windows.h"
#include "tests/server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class MoneyInOutOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // Log rows are only ever added here, so a key mark is enough for them and no copy is taken.
    log_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log").at(0);
    // Copies on this session of what the cases change.
    s_ << "CREATE TEMPORARY TABLE qv_inout_copy AS SELECT * FROM g_money_inout WHERE InOutID BETWEEN 32200 AND 32299";
    // Balances are copied for all accounts, but bills only from 32200 to 32299; a case that
    // changes a bill outside that range would not be put back.
    s_ << "CREATE TEMPORARY TABLE qv_account_copy AS SELECT AccountID, Balance FROM g_cfg_inoutaccountlist";
    s_ << "CREATE TEMPORARY TABLE qv_due_copy AS SELECT DueID, MoneyPay, CurStatus FROM g_money_due";
    standIns_ = std::make_unique<StandInWindows>();
    // An unexpected request for text fails the case here instead of popping an empty queue. The
    // answer goes back through the json value that the caller passed in.
    standIns_->Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      ASSERT_FALSE(answers_.empty());
      static_cast<json::value*>(p)->set_item("feedback", json::value(answers_.front()));
      answers_.pop_front();
    });
    // The list is copied, so a case can still read it after the window that filled it has gone.
    standIns_->Register("ErrorListWindow", 1, [this](const StandInRun&, void* p) {
      if (p) reports_.push_back(*static_cast<CErrorList*>(p));
    });
  }
  void TearDown() override {
    standIns_.reset();
    s_ << ("DELETE FROM g_money_log WHERE RecID > " + log_);
    // The join updates existing rows in these five columns only. A case that inserts or deletes a
    // bill, or changes another column, needs more than this to be undone.
    s_ << "UPDATE g_money_inout m JOIN qv_inout_copy c ON c.InOutID = m.InOutID SET m.CurStatus = c.CurStatus, "
          "m.ChkTime = c.ChkTime, m.ChkOperator = c.ChkOperator, m.Balance = c.Balance, m.Summary = c.Summary";
    s_ << "UPDATE g_cfg_inoutaccountlist a JOIN qv_account_copy c ON c.AccountID = a.AccountID SET a.Balance = c.Balance";
    s_ << "UPDATE g_money_due d JOIN qv_due_copy c ON c.DueID = d.DueID SET d.MoneyPay = c.MoneyPay, "
          "d.CurStatus = c.CurStatus";
    // Dropped explicitly, because the plain CREATE in the next SetUp on this session would fail if
    // the tables were still there.
    s_ << "DROP TEMPORARY TABLE qv_inout_copy, qv_account_copy, qv_due_copy";
    PickerOnServer::TearDown();
  }
  // An amount as format_float shows it.
  static std::wstring Shown(const decimal& d) {
    // Four decimals are written first, so the zeros stripped below are always behind the point:
    // "120.5000" becomes "120.5".
    std::string t = d.ToString(4);
    while (!t.empty() && t.back() == '0') t.pop_back();
    // A whole amount has lost all its decimals by now and keeps a bare point: "120.0000" is "120."
    // here and ends as "120".
    if (!t.empty() && t.back() == '.') t.pop_back();
    return qv::Utf8ToWide(t);
  }
  // For queries that must find something: at(0) throws on an empty result, which fails the case.
  std::string One(const std::string& sql) { return Column(sql).at(0); }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#inout_list"); }

  std::string log_;
  std::unique_ptr<StandInWindows> standIns_;
  std::deque<std::wstring> answers_;
  std::vector<CErrorList> reports_;
};

TEST_F(MoneyInOutOnServer, AnApprovalMovesTheAccountAndTheLedgerWritesItOffAgain) {
  const decimal before(One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=32100"));
  bool listed = false;
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // Noted before the approval, so that the row's absence afterwards proves it was removed and
    // not simply never listed.
    listed = static_cast<bool>(Row(List(w), 32204));
    Tick(List(w), {32204});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定审核通过选中的 1 条收支单");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核收支单成功!");
    in::Click(Find(w, L"#btn_chk"));
    EXPECT_FALSE(Row(List(w), 32204));
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(listed);
  const decimal approved(One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=32100"));
  EXPECT_EQ(approved - before, decimal("35.5"));
  // The bill keeps the account's balance as it stood right after the approval, hence the
  // comparison with the value just read from the account.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', CurStatus, ChkOperator, Balance) FROM g_money_inout WHERE InOutID=32204"),
            (std::vector<std::string>{"1|1|" + approved.ToString(4)}));
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', Operator, BillType, BillID, LogType, LogDetail, OptResult) FROM "
                   "g_money_log WHERE RecID > " + log_),
            (std::vector<std::string>{"1|5|32204|2|审核收支单|0"}));

  std::wstring status, cell, balance;
  Run("MoneyInOutFundWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element row = Row(List(w), 32204);
    ASSERT_TRUE(row);
    balance = row.find_first(L"[field='Balance']").text();
    Tick(List(w), {32204});
    // The write-off asks for a reason, so the text must be waiting before the menu click.
    answers_.push_back(L"重复入账");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定核销选中的 1 条收支单");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"核销收支单成功!");
    in::Click(Find(w, L"#menu_inout_cancel"));
    // Unlike the check list, the ledger keeps the row and updates it in place, so the handle found
    // before the click shows the new status.
    status = row.get_attribute(L"data-CurStatus", L"");
    cell = row.find_first(L"[field='CurStatus']").text();
    CloseThroughFrame(w);
  });
  EXPECT_EQ(balance, Shown(approved));
  EXPECT_EQ(status, L"3");
  EXPECT_EQ(cell, L"已核销");
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_inout WHERE InOutID=32204"), "3");
  // The write-off takes the 35.5 back, so the account is where it was before the approval.
  EXPECT_EQ(decimal(One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=32100")), before);
  // The approval's log row also lies above the mark; the descending order picks the later one.
  EXPECT_EQ(One("SELECT LogDetail FROM g_money_log WHERE RecID > " + log_ + " ORDER BY RecID DESC LIMIT 1"),
            "核销收支单");
}

// An approval whose commit reply is lost is read back: told as unknown and taken off the
// list when it is stored, listed as not stored otherwise, and the account moves once.
TEST_F(MoneyInOutOnServer, AnApprovalWhoseReplyIsLostMovesTheAccountOnce) {
  const struct {
    const char* what;
    bool commitRan;
  } cases[] = {{"the commit ran", true}, {"the commit never arrived", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const decimal before(One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=32100"));
    reports_.clear();
    {
      // The inner block ends this object before the balance and the log are read below.
      LostCommitSession lost(&s_, true);
      Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
        Tick(List(w), {32204});
        // Armed only once the list is loaded and the row ticked, so that the commit it hits is the
        // approval's.
        if (c.commitRan)
          lost.Arm();
        else
          lost.ArmBeforeCommit();
        boxes_.ExpectMessageBox(win::IDYES).Text(L"确定审核通过选中的 1 条收支单");
        if (c.commitRan) boxes_.ExpectMessageBox(win::IDOK).Text(L"操作结果未知，已重新读取，请核对");
        in::Click(Find(w, L"#btn_chk"));
        // Without this check the case could pass as an ordinary approval in which no reply was
        // lost.
        EXPECT_TRUE(lost.Dropped());
        // The row must follow what the database really holds: gone if the commit ran, still listed
        // if it did not.
        EXPECT_EQ(static_cast<bool>(Row(List(w), 32204)), !c.commitRan);
        if (c.commitRan) return CloseThroughFrame(w);
        // Only the round whose commit never arrived gets here; it reports the one bill in the
        // error list instead of a message box.
        ASSERT_EQ(reports_.size(), 1u);
        ASSERT_EQ(reports_[0].Rows.size(), 1u);
        EXPECT_NE(reports_[0].Rows[0].find(L"网络中断，未保存，已重新连接，请重新保存"), std::wstring::npos);
        // Approved once more (the row is still ticked): the bill is stored now.
        boxes_.ExpectMessageBox(win::IDYES).Text(L"确定审核通过选中的 1 条收支单");
        boxes_.ExpectMessageBox(win::IDOK).Text(L"审核收支单成功!");
        in::Click(Find(w, L"#btn_chk"));
        EXPECT_FALSE(Row(List(w), 32204));
        CloseThroughFrame(w);
      });
    }
    // Both rounds end at 35.5, one through the first commit and one through the second attempt; a
    // double booking would give 71.
    EXPECT_EQ(decimal(One("SELECT Balance FROM g_cfg_inoutaccountlist WHERE AccountID=32100")) - before,
              decimal("35.5"));
    EXPECT_EQ(Column("SELECT CONCAT_WS('|', BillID, LogDetail) FROM g_money_log WHERE RecID > " + log_),
              (std::vector<std::string>{"32204|审核收支单"}));
    // The next round needs bill 32204 pending again and a fresh log mark. After the last round the
    // framework's own TearDown uses the copies made here.
    TearDown();
    SetUp();
  }
}

TEST_F(MoneyInOutOnServer, ACancelledPendingBillIsStoredAsCancelled) {
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {32205});
    answers_.push_back(L"重复登记");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定取消选中的 1 条收支单");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消收支单成功!");
    in::Click(Find(w, L"#menu_inout_cancel"));
    CloseThroughFrame(w);
  });
  // The reason is appended to the old summary behind a semicolon, and the status becomes 2.
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', CurStatus, Summary) FROM g_money_inout WHERE InOutID=32205"),
            (std::vector<std::string>{"2|十二月房租;重复登记"}));
  std::vector<int> cancelled;
  Run("MoneyInOutFundWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The cancelled bill is looked for in the ledger under this tree node.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#tr_account"), json::value(-11)));
    cancelled = Ids(List(w));
    CloseThroughFrame(w);
  });
  EXPECT_NE(std::find(cancelled.begin(), cancelled.end(), 32205), cancelled.end());
}

TEST_F(MoneyInOutOnServer, ARemarkOnALongSummaryIsCutAtOneHundredCharacters) {
  // Converted to wide text so that the size counts characters; in UTF-8 a Chinese character takes
  // several bytes.
  const std::wstring stored = qv::Utf8ToWide(One("SELECT Summary FROM g_money_inout WHERE InOutID=32204"));
  // The cut below is only reached from this length, so changed demo data should stop the case
  // here.
  ASSERT_EQ(stored.size(), 95u);
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    Tick(List(w), {32204});
    answers_.push_back(L"已核对");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定给选中的 1 条收支单追加备注？");
    in::Click(Find(w, L"#menu_inout_addremark"));
    CloseThroughFrame(w);
  });
  // The appended text has 10 characters, so 95 + 10 = 105 is cut to 100 and only the space and the
  // first four characters of the label fit. The log still holds the whole remark.
  EXPECT_EQ(qv::Utf8ToWide(One("SELECT Summary FROM g_money_inout WHERE InOutID=32204")),
            (stored + L" 追加备注:已核对;").substr(0, 100));
  EXPECT_EQ(One("SELECT CONCAT_WS('|', BillID, LogDetail) FROM g_money_log WHERE RecID > " + log_),
            "32204|追加备注:已核对");
}

// After an approval the pager and the sums under the list are those of the bills still
// awaiting check, as the database holds them, with nothing ticked any more.
TEST_F(MoneyInOutOnServer, AfterAnApprovalThePagerAndSumsAreTheDatabases) {
  const std::string awaiting = "FROM V_MoneyInOutList WHERE CurStatus=0";
  // A bill counts as income by its net amount: 50 in and 20 out adds 30, while 0 in and 50 out
  // adds nothing.
  const std::string income =
      "SELECT SUM(IF(AmountIn-AmountOut>0 OR (AmountIn-AmountOut=0 AND InOutType<4), AmountIn-AmountOut, 0)) ";
  std::wstring before, shown, chosen, sum;
  Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    before = Find(w, L"#total_count").text();
    Tick(List(w), {32204});
    EXPECT_EQ(Find(w, L"#selected_count").text(), L"1");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定审核通过选中的 1 条收支单");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"审核收支单成功!");
    in::Click(Find(w, L"#btn_chk"));
    EXPECT_FALSE(Row(List(w), 32204));
    // Read in the same window without reopening it, so the figures are those the approval itself
    // refreshed.
    shown = Find(w, L"#total_count").text();
    chosen = Find(w, L"#selected_count").text();
    sum = Find(w, L"#unchk_money_in").text();
    CloseThroughFrame(w);
  });
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_inout WHERE InOutID=32204"), "1");
  const std::string count = One("SELECT COUNT(*) " + awaiting);
  // The database is counted after the approval, so the number shown before it must be one higher.
  EXPECT_EQ(qv::WideToUtf8(before), std::to_string(std::stoi(count) + 1));
  EXPECT_EQ(qv::WideToUtf8(shown), count);
  EXPECT_EQ(chosen, L"0");
  // Compared as decimals, so the number of decimals the window shows does not matter.
  EXPECT_EQ(decimal(qv::WideToUtf8(sum)), decimal(One(income + awaiting)));
}

TEST_F(MoneyInOutOnServer, TheSumsUnderEachTreeNodeAreTheViewsSums) {
  // Pairs a tree node with the condition that should select the same bills. Each extra condition
  // starts with AND because it is appended to a WHERE. The last one takes the day off the date as
  // a YYYYMMDD number: on the 15th, minus 15 plus 1 gives day 01 of the month.
  const struct {
    int node;
    const char* where;
  } cases[] = {
      {0, ""},
      {32100, " AND AccountID=32100"},
      {32200, " AND AccountID=32200"},
      {-1, " AND DATEDIFF(NOW(), CreateTime)=0"},
      {-2, " AND DATEDIFF(NOW(), CreateTime)=1"},
      {-3, " AND CreateTime>DATE(NOW())-DAYOFMONTH(NOW())+1"},
  };
  for (const auto& c : cases) {
    std::wstring shown;
    // The window is opened anew for each node, so no earlier choice carries over into the sums.
    Run("MoneyInOutChkWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#tr_account"), json::value(c.node)));
      shown = Find(w, L"#unchk_money_in").text() + L"|" + Find(w, L"#unchk_money_out").text();
      CloseThroughFrame(w);
    });
    // The two sums split the bills with no overlap, outgoing ones turned positive: 0 in and 50 out
    // gives 0 on the left and 50 on the right.
    const std::string sums = One(std::string(
        "SELECT CONCAT(SUM(IF(AmountIn-AmountOut>0 OR (AmountIn-AmountOut=0 AND InOutType<4), AmountIn-AmountOut, 0)),"
        " '|', SUM(IF(AmountIn-AmountOut>0 OR (AmountIn-AmountOut=0 AND InOutType<4), 0, AmountOut-AmountIn))) "
        "FROM V_MoneyInOutList WHERE CurStatus=0") + c.where);
    const auto bar = sums.find('|');
    // SUM over no rows is NULL and CONCAT passes that on, so each node needs at least one pending
    // bill for there to be a pair to split.
    ASSERT_NE(bar, std::string::npos) << c.node;
    const std::wstring parts[] = {shown.substr(0, shown.find(L'|')), shown.substr(shown.find(L'|') + 1)};
    EXPECT_EQ(decimal(qv::WideToUtf8(parts[0])), decimal(sums.substr(0, bar))) << c.node;
    EXPECT_EQ(decimal(qv::WideToUtf8(parts[1])), decimal(sums.substr(bar + 1))) << c.node;
  }
}

}  // namespace
}  // namespace qvtest
