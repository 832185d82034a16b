// The dues ledgers on the private MariaDB with the demo dues of 825-money-due-ledgers.sql:
// the unsettled ledger opened by name on this month's dues with matching totals, a quick
// receipt through the dialog, a write-off and a mark-settled with their log rows, the
// remark onto the stored summary, a due's offsets with their count, and the summary per
// counterpart with its drill-down. Each case puts the demo dues back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "support/stand_in_windows.h"
#include "tests/goods/picker_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Lets each test change the demo dues freely. SetUp copies dues 32400 to 32499 aside and notes the
// highest receipt and log ids; TearDown puts the copy back and deletes the newer rows. Prompts are
// answered from answers_, and error lists are collected in reports_ instead of being shown.
class MoneyDueLedgersOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A run that broke off before TearDown leaves this table behind, and the CREATE below would
    // then fail.
    s_ << "DROP TABLE IF EXISTS qv_test_due_keep";
    s_ << "CREATE TABLE qv_test_due_keep AS SELECT * FROM g_money_due WHERE DueID BETWEEN 32400 AND 32499";
    // With an empty table MAX is NULL; IFNULL makes it 0, so the DELETE in TearDown still has a
    // number and removes all that the test added. The value stays text because it is only joined
    // into SQL.
    inout_ = Column("SELECT IFNULL(MAX(InOutID), 0) FROM g_money_inout").at(0);
    log_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_money_log").at(0);
    standIns.Register("FeedBackWindow", 1, [this](const StandInRun&, void* p) {
      auto* map = static_cast<json::value*>(p);
      // One answer is used up per prompt, in order. With none left the test fails and the window
      // ends with 2 instead of 1, so an extra prompt cannot pass unseen.
      const bool answered = !answers_.empty();
      if (answered) {
        map->set_item("feedback", json::value(answers_.front()));
        answers_.erase(answers_.begin());
      } else {
        ADD_FAILURE() << "an unexpected prompt";
      }
      standIns.SetResult("FeedBackWindow", answered ? 1 : 2);
    });
    standIns.Register("ErrorListWindow", 1, [this](const StandInRun&, void* p) {
      // Copied, because the list belongs to the caller and the test looks at it after the window
      // has closed.
      if (p) reports_.push_back(*static_cast<CErrorList*>(p));
    });
  }
  void TearDown() override {
    s_ << ("DELETE FROM g_money_inout WHERE InOutID > " + inout_);
    s_ << ("DELETE FROM g_money_log WHERE RecID > " + log_);
    // The changed dues go before the copy is inserted, otherwise rows with the same ids would
    // already be there. The copy is dropped only after it has been read back.
    s_ << "DELETE FROM g_money_due WHERE DueID BETWEEN 32400 AND 32499";
    s_ << "INSERT INTO g_money_due SELECT * FROM qv_test_due_keep";
    s_ << "DROP TABLE qv_test_due_keep";
    PickerOnServer::TearDown();
  }
  static element DueList(htmlayout::CCoolWindow* w) { return Find(w, L"#tb_due_list"); }
  static void TickOnly(const element& list, const std::vector<int>& ids) {
    // The menu actions work on ticked rows, so a tick left from an earlier step would widen the
    // next action. The first argument of set_state sets flags, the second clears them.
    for (element r : list.select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    Tick(list, ids);
  }
  static std::wstring Sum(htmlayout::CCoolWindow* w, const wchar_t* field) {
    const element e = Find(w, L"#sta_info").find_first((std::wstring(L"[field='") + field + L"']").c_str());
    // A missing field gives empty text, so the comparison in the test fails instead of the lookup.
    return e ? e.text() : L"";
  }
  static std::wstring Cell(const element& row, const wchar_t* field) {
    // Also takes an empty element, since a row may be missing from the list when its cell is asked
    // for.
    const element e = row ? row.find_first((std::wstring(L"[field='") + field + L"']").c_str()) : element();
    return e ? e.text() : L"";
  }
  // The data row of a counterpart in the summary list.
  static element CounterpartRow(htmlayout::CCoolWindow* w, int kind, int id) {
    // Both attributes are needed: the id alone does not name a counterpart, as customers and
    // providers are numbered separately.
    return Find(w, L"#tb_list")
        .find_first((L"tr[data-CustomerType='" + std::to_wstring(kind) + L"'][data-CustomerID='" +
                     std::to_wstring(id) + L"']")
                        .c_str());
  }
  std::vector<std::string> LogRows() {
    // Only rows written since SetUp, in the order they were written, so whatever the log held
    // before does not matter.
    return Column("SELECT CONCAT_WS('|', BillType, BillID, LogType, LogDetail, OptResult) FROM g_money_log WHERE "
                  "RecID > " + log_ + " ORDER BY RecID");
  }

  StandInWindows standIns;
  // To be filled before the action that prompts, one entry per expected prompt.
  std::vector<std::wstring> answers_;
  std::vector<CErrorList> reports_;
  std::string inout_, log_;
};

// 刷新 reads the totals row again with the list: a due changed elsewhere meanwhile shows
// in both.
TEST_F(MoneyDueLedgersOnServer, RefreshReadsTheTotalsAgainWithTheList) {
  std::wstring before, after, row;
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    before = Sum(w, L"MoneyRcvTotal");
    // Receivables are stored as negative amounts: 32400 goes from -100 to -150, and the shown
    // total therefore rises by 50.
    s_ << "UPDATE g_money_due SET MoneyTotal=MoneyTotal-50 WHERE DueID=32400";
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    after = Sum(w, L"MoneyRcvTotal");
    row = Cell(Row(DueList(w), 32400), L"MoneyTotalEx");
  });
  // The difference is compared, not the total itself, because other dues of the month count
  // towards it as well.
  EXPECT_EQ(decimal(qv::WideToUtf8(after)) - decimal(qv::WideToUtf8(before)), decimal("50"));
  EXPECT_EQ(decimal(qv::WideToUtf8(row)), decimal("150"));
}

TEST_F(MoneyDueLedgersOnServer, TheLedgerOpensOnThisMonthAndItsActionsChangeTheDues) {
  const std::string month = qv::WideToUtf8(GetMonthStartText()) + " 00:00:00";
  const std::string today = qv::WideToUtf8(GetNowText().substr(0, 10)) + " 23:59:59";
  const std::string range = " CurStatus=0 AND CreateTime BETWEEN '" + month + "' AND '" + today + "'";
  // Read before the window opens, since the actions below change the status that the range filters
  // on.
  const std::vector<int> expected = IntColumn("SELECT DueID FROM g_money_due WHERE" + range);
  // A negative amount counts as receivable and a positive one as payable, each shown without a
  // sign: dues of -100 and 40 give 100.0000/40.0000. The casts fix four decimals to match the
  // shown text.
  const std::vector<std::string> sums = Column(
      "SELECT CONCAT_WS('/', CAST(SUM(IF(MoneyTotal>0, 0, -MoneyTotal)) AS DECIMAL(19,4)), "
      "CAST(SUM(IF(MoneyTotal>0, MoneyTotal, 0)) AS DECIMAL(19,4))) FROM g_money_due WHERE" + range);
  std::vector<int> ids;
  std::wstring shown, overdue;
  // The first goes to the write-off and the second to the mark-settled; the quick receipt takes
  // none.
  answers_ = {L"坏账", L"线下已结"};
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // List, totals and the overdue mark are taken before any action, to match what was read from
    // the database beforehand.
    ids = Ids(DueList(w));
    shown = Sum(w, L"MoneyRcvTotal") + L"/" + Sum(w, L"MoneyPayTotal");
    overdue = Row(DueList(w), 32400).get_attribute(L"data-bOverDeadLine", L"");

    // 快捷收款 on the receivable of 100: the dialog books a receipt awaiting check.
    TickOnly(DueList(w), {32400});
    // Set up before the click that opens the dialog, so that the steps are ready when it appears.
    InActiveDialog("MoneyQuickPayableWindow", [&](htmlayout::CCoolWindow* d) {
      EXPECT_EQ(Find(d, L"#edt_cur_money_fee").get_value().to_string(), L"100");
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_account"), json::value(32100)));
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_itemtype"), json::value(32100)));
      qvview::Pump();
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功!");
      in::Click(Find(d, L"#btn_save"));
    });
    in::Click(Find(w, L"#menu_quick_payment"));
    qvview::Pump();

    // A write-off, then a mark-settled, each of one due.
    TickOnly(DueList(w), {32401});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要核销该应收应付单,[单号:32401]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消应收应付单成功!");
    in::Click(Find(w, L"#menu_due_cancel"));
    TickOnly(DueList(w), {32402});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要标记该应收应付单为已结算,[单号:32402]");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"标记已结算应收应付单成功!");
    in::Click(Find(w, L"#menu_due_all_cancel"));
    // Both dues have left status 0, and their rows must be gone without a click on refresh.
    EXPECT_FALSE(Row(DueList(w), 32401));
    EXPECT_FALSE(Row(DueList(w), 32402));
  });
  std::vector<int> sortedIds = ids;
  std::sort(sortedIds.begin(), sortedIds.end());
  EXPECT_EQ(sortedIds, expected);
  // Equality with the query alone would also hold for two empty lists; these ids prove that the
  // demo dues were really shown, and 32406 that the filter leaves some out.
  for (int id : {32400, 32401, 32402, 32403, 32404, 32405, 32407, 32411})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 32406), ids.end());
  EXPECT_EQ(qv::WideToUtf8(shown), sums.at(0));
  EXPECT_EQ(overdue, L"1");
  EXPECT_EQ(Column("SELECT CONCAT_WS('|', DueID, AmountIn, CurStatus) FROM g_money_inout WHERE InOutID > " + inout_),
            (std::vector<std::string>{"32400|100.0000|0"}));
  // The two actions end differently: a write-off gives status 3, a mark-settled status 1.
  EXPECT_EQ(Column("SELECT CONCAT(DueID, ':', CurStatus) FROM g_money_due WHERE DueID IN (32401, 32402) ORDER BY DueID"),
            (std::vector<std::string>{"32401:3", "32402:1"}));
  const std::vector<std::string> logs = LogRows();
  // The log detail is the text of the confirmation. The rows are searched for, not compared as a
  // whole, so other rows logged meanwhile do no harm.
  EXPECT_NE(std::find(logs.begin(), logs.end(), "3|32401|2|确定要核销该应收应付单,[单号:32401]|0"), logs.end());
  EXPECT_NE(std::find(logs.begin(), logs.end(), "3|32402|2|确定要标记该应收应付单为已结算,[单号:32402]|0"),
            logs.end());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(MoneyDueLedgersOnServer, ARemarkGoesOntoTheStoredSummaryAndNeverBringsBackADeletedDue) {
  const std::string full(100, 'x');
  s_ << ("UPDATE g_money_due SET Summary='" + full + "' WHERE DueID=32404");
  // One answer for three dues: the remark is asked for once, and a second prompt would fail the
  // test.
  answers_ = {L"已核对"};
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    TickOnly(DueList(w), {32402, 32403, 32404});
    // Deleted and remarked elsewhere after the list was bound.
    s_ << "DELETE FROM g_money_due WHERE DueID=32403";
    s_ << "UPDATE g_money_due SET Summary=CONCAT(Summary, ';别处备注') WHERE DueID=32402";
    // The count is that of the ticked rows, so it still includes the due deleted just before.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定给选中的 3 条应收应付单追加备注？");
    in::Click(Find(w, L"#menu_addremark"));
    qvview::Pump();
  });
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_money_due WHERE DueID=32403").at(0), "0");
  // The remark is not added to the 100-character summary, not even in part, though the log below
  // has a row for this due.
  EXPECT_EQ(Column("SELECT Summary FROM g_money_due WHERE DueID=32404").at(0), full);
  // The text added elsewhere stands before the remark, which shows that the remark was joined to
  // the stored summary and not to the older one in the list.
  EXPECT_EQ(Column("SELECT Summary FROM g_money_due WHERE DueID=32402").at(0), "采购单预付应付;别处备注; 追加备注:已核对");
  // One row per due still there, in list order (newest first).
  EXPECT_EQ(LogRows(), (std::vector<std::string>{"3|32404|2|追加备注:已核对|0", "3|32402|2|追加备注:已核对|0"}));
}

TEST_F(MoneyDueLedgersOnServer, TheOffsetsOfADueListItsOffsetsAndAdvanceUsesWithTheirCount) {
  std::vector<int> ids;
  std::wstring count, types;
  Run("MoneyDetailAccountWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    TickOnly(DueList(w), {32405});
    InActiveDialog("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) {
      // Everything is read while the dialog is open, before CloseWithResult ends it.
      ids = Ids(Find(d, L"#tb_list"));
      count = Find(d, L"#total_count").text();
      for (const element& r : Find(d, L"#tb_list").select_all(L"tr[rec_id]")) types += Cell(r, L"WriteOffType") + L";";
      htmlayout::CCoolWindow::CloseWithResult(d, 2);
    });
    in::Click(Find(w, L"#menu_charge_detail"));
    qvview::Pump();
  });
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{32400, 32400, 32401}));
  // An offset and the advance use share a RecID: the count keeps both.
  EXPECT_EQ(count, L"3");
  EXPECT_NE(types.find(L"往来对冲"), std::wstring::npos) << qv::WideToUtf8(types);
  EXPECT_NE(types.find(L"冲销应收"), std::wstring::npos) << qv::WideToUtf8(types);
}

TEST_F(MoneyDueLedgersOnServer, TheSummaryNetsEachCounterpartAndItsDrillDownKeepsTheLastFilter) {
  std::wstring net70, type70, total, paid, net30, type30;
  std::vector<int> drilled, drilledAfterRefusal;
  auto drill = [&](htmlayout::CCoolWindow* w, std::vector<int>& into) {
    const element row = CounterpartRow(w, 1, 32400);
    // ASSERT_TRUE leaves only this lambda; the test itself goes on, with into still empty.
    ASSERT_TRUE(row);
    for (element r : Find(w, L"#tb_list").select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    row.set_state(htmlayout::STATE_CHECKED, 0);
    InActiveDialog("MoneyCommonDetailWindow", [&](htmlayout::CCoolWindow* d) {
      into = Ids(Find(d, L"#tb_list"));
      htmlayout::CCoolWindow::CloseWithResult(d, 2);
    });
    DoubleClick(row);
    qvview::Pump();
    std::sort(into.begin(), into.end());
  };
  Run("MoneyDueCollectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    const element row = CounterpartRow(w, 2, 32401);
    ASSERT_TRUE(row);
    net70 = Cell(row, L"MoneyCollect");
    type70 = row.get_attribute(L"data-MoneyType", L"");
    total = Cell(row, L"AllMoneyTotal");
    paid = Cell(row, L"AllMoneyPay");

    // The open dues were -100 + 30 = -70, shown as 70 with type 1. With 32413 at 130 they make
    // +30, so the type turns to 0 while the amount is still shown without a sign.
    s_ << "UPDATE g_money_due SET MoneyTotal=130 WHERE DueID=32413";
    in::Click(Find(w, L"#btn_filter"));
    // Looked up again instead of using row, which was taken from the list before it was filtered
    // anew.
    net30 = Cell(CounterpartRow(w, 2, 32401), L"MoneyCollect");
    type30 = CounterpartRow(w, 2, 32401).get_attribute(L"data-MoneyType", L"");

    // 采购: arrivals, purchase orders and purchase returns of the provider.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_operationtype"), json::value(2)));
    in::Click(Find(w, L"#btn_filter"));
    drill(w, drilled);
    // A refused filter leaves the drill-down on the last completed one.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_operationtype"), json::value(4)));
    // With the start time empty the filter is refused, while the type box already says 4. A
    // drill-down that read the boxes instead of the last completed filter would give another list.
    Find(w, L"#date_reg_begin").set_value(json::value());
    boxes_.ExpectMessageBox(win::IDOK).Text(L"开单时间输入不完整:开始时间为空!");
    in::Click(Find(w, L"#btn_filter"));
    drill(w, drilledAfterRefusal);
  });
  EXPECT_EQ(net70, L"70");
  EXPECT_EQ(type70, L"1");
  // All its dues but the cancelled 500: -100 + 30 - 40, settled 40.
  EXPECT_EQ(total, L"-110.0000");
  EXPECT_EQ(paid, L"40.0000");
  EXPECT_EQ(net30, L"30");
  EXPECT_EQ(type30, L"0");
  // Only the three purchase dues of provider 32400, sorted in drill, so the order in the dialog
  // does not matter.
  EXPECT_EQ(drilled, (std::vector<int>{32401, 32402, 32403}));
  EXPECT_EQ(drilledAfterRefusal, drilled);
}

}  // namespace
}  // namespace qvtest
