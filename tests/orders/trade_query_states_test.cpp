// The order query's review, cancel, restore and take-back actions over the dti test
// peer (SQLite, procedures answered from a table of canned refusals): what each sends,
// the refused list, and when the list is read again.
#include <algorithm>
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "services/trade_utils/invalid_list.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Builds the SELECT that stands in for a procedure. There is one "? IS NOT NULL" term for each
// value the call binds, so values = 3 gives "WHERE 1 AND ? IS NOT NULL AND ? IS NOT NULL AND ? IS
// NOT NULL ORDER BY Pos". The count must match the call's placeholders, and a value bound as NULL
// makes the answer empty. The leading 1 lets the terms start with AND.
std::string Refusals(const char* columns, int values) {
  std::string sql = std::string("SELECT ") + columns + " FROM canned_refusals WHERE 1";
  for (int i = 0; i < values; ++i) sql += " AND ? IS NOT NULL";
  return sql + " ORDER BY Pos";
}

class TradeQueryStatesTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    // The orders differ by courier code: 31 is "YUNDA-RM", 32 "SF-RM", 33 "PDD" and 34 the
    // lower-case "yunda-rm", which shows whether the code is compared with its case. Warehouses 7
    // (type 1) and 8 (type 2) serve the take-back cases. Orders such as 12, used below, are not
    // inserted here and so must already exist after the base SetUp.
    db_.Exec(R"(
      create table canned_refusals(Pos INT, BillID INT, TradeNO VARCHAR(64), ErrorMsg VARCHAR(255));
      create table canned_outer(n INT);
      insert into canned_outer values(0);
      insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values
        (4, '韵达电子面单', 'YUNDA-RM', 0), (5, '顺丰电子面单', 'SF-RM', 0), (6, '拼多多面单', 'PDD', 0),
        (7, '韵达小写', 'yunda-rm', 0);
      insert into g_cfg_warehouselist(WarehouseID, WarehouseName, WarehouseType) values(1, '主仓', 0), (7, '委外仓', 1), (8, '物流宝仓', 2);
      insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, LogisticID) values
        (31, 'C31', 2, 4), (32, 'C32', 2, 5), (33, 'C33', 0, 6), (34, 'C34', 2, 7);
    )");
    // The numbers 6, 4, 3 and 4 are the counts of values bound by the four calls; the tests below
    // list the same number of values for each. If a call gains or loses a parameter, change both
    // places.
    RewriteWhen("SP_CHECK_TRADES", Refusals("BillID, TradeNO, ErrorMsg", 6));
    RewriteWhen("SP_CANCEL_TRADES", Refusals("BillID, TradeNO, ErrorMsg", 4));
    RewriteWhen("SP_RESTORE_TRADES", Refusals("TradeNO, ErrorMsg", 3));
    RewriteWhen("SP_REVERT_CHECK_TRADES", Refusals("TradeNO, ErrorMsg", 4));
    // This statement just has to run with its one value. The verdict is read by the "select
    // @ResultCode" rewrite from canned_outer, where 0 lets the take-back go on and 1 reports an
    // outsourced order.
    RewriteWhen("SP_CHECK_OUTERTRADETYPE", "SELECT ? IS NOT NULL");
    RewriteWhen("select @ResultCode", "SELECT n FROM canned_outer");
    RewriteWhen("SET @TRADE_REVERT", "select :bClearExpress, :bClearSendbill");
    // Stands in for the list of refused orders. Title and rows are copied into invalid_, so they
    // can still be compared after the window has closed.
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<InvalidListParams*>(param);
      invalid_.push_back({p->title, p->rows});
    });
    // Stands in for the reason dialog. It writes the answer into the caller's JSON value under
    // "reason" and counts the call, which lets a test prove that an action stopped before asking.
    standIns_.Register("TradeCancelReasonWindow", 1, [this](const StandInRun&, void* param) {
      ++reasonsAsked_;
      static_cast<json::value*>(param)->set_item("reason", json::value(L"客户不要了"));
    });
  }
  // Replaces the refusals with the given (order id, order number) pairs; an empty list means that
  // the procedures refuse nothing. Pos counts up from 1 and the canned statements sort by it, so
  // the rows come back in the order given here.
  void Refuse(const std::vector<std::pair<int, std::string>>& rows) {
    db_.Exec("delete from canned_refusals");
    int pos = 0;
    for (const auto& [id, no] : rows)
      db_.Exec("insert into canned_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) + ", '" +
               no + "', '订单状态不正确')");
  }
  // Makes exactly the given orders the checked ones. The second argument of set_state names the
  // bits to clear, so rows checked earlier are released first; without that they would be sent
  // along with ids. An empty list leaves no row checked.
  static void Check(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // Clicks a context-menu item. The popup holding it is opened first when it is hidden, placed at
  // the last row of the list, and pending messages are pumped afterwards so that the action has
  // run when this returns. A failed ASSERT leaves just this helper, and the calling test goes on.
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    element menu = item.parent();
    if (!menu.is_visible()) menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The values of the last statement holding `part`, without names and types.
  std::vector<std::string> Bound(const std::string& part) const {
    // Searches from the newest request back, so a repeated call yields its latest values. Each
    // text is cut after its first colon, which keeps later colons, as in "驳回审核:客户不要了". With no
    // matching statement the result is empty and the comparison in the test fails.
    std::vector<std::string> out;
    const std::vector<DtiRequest> all = Requests();
    for (auto r = all.rbegin(); r != all.rend(); ++r) {
      if (r->sql.find(part) == std::string::npos) continue;
      for (const std::string& u : r->UseTexts()) out.push_back(u.substr(u.find(':') + 1));
      break;
    }
    return out;
  }
  // The print-service commands sent since `from`, as "method:ids".
  std::vector<std::string> WaybillCommands(std::size_t from) const {
    // Looks for a method name among the values of each sys_ext_cmd statement and pairs it with the
    // last value bound, the id list: "deal_trade" with ids 33 and 31 becomes "deal_trade:33,31".
    // Commands with other methods are left out. The ids must stay the last value for this to work.
    std::vector<std::string> out;
    for (const DtiRequest& r : SentSinceList(from)) {
      if (r.sql.find("sys_ext_cmd") == std::string::npos) continue;
      std::vector<std::string> values;
      for (const std::string& u : r.UseTexts()) values.push_back(u.substr(u.find(':') + 1));
      for (const char* method : {"deal_trade", "cancel_trade"})
        if (std::find(values.begin(), values.end(), method) != values.end())
          out.push_back(std::string(method) + ":" + values.back());
    }
    return out;
  }
  // One entry, title and rows, for each refused list opened. It grows until a test clears it.
  std::vector<std::pair<std::wstring, TradeErrorRows>> invalid_;
  // How often the reason dialog was opened since the last reset.
  int reasonsAsked_ = 0;
};

// (checked, refused) -> refused list, refresh or not, and the e-waybill hand-over of
// passed platform e-waybill orders only, and only with automatic waybill numbers.
TEST_F(TradeQueryStatesTest, ReviewListsRefusalsRefreshesUnlessOneOfOneAndHandsOverPassedWaybills) {
  // `refreshed` is false in just one case, where the single checked order was refused and nothing
  // in the list can have changed. Three refusals out of three still reload the list. In the fourth
  // case 32 is refused, so the hand-over names the remaining 33 and 31 in list order.
  struct Case {
    const char* what;
    std::string manual;
    std::vector<int> checked;
    std::vector<std::pair<int, std::string>> refused;
    bool refreshed;
    std::vector<std::string> commands;
  } cases[] = {
      {"all pass", "0", {31, 12}, {}, true, {"deal_trade:31"}},
      {"one of one refused", "0", {12}, {{12, "AB_1"}}, false, {}},
      {"three of three refused", "0", {31, 32, 12}, {{31, "C31"}, {32, "C32"}, {12, "AB_1"}}, true, {}},
      {"a refused waybill order is not handed over", "0", {31, 32, 33}, {{32, "C32"}}, true, {"deal_trade:33,31"}},
      {"manual waybill numbers: nothing handed over", "1", {31, 32}, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSys("trade_Get_LogisticsNo_Manual", c.manual);
    Refuse(c.refused);
    // Without this the list windows of earlier cases would be counted in the size check below.
    invalid_.clear();
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, c.checked);
      // Taken after the window has opened and the rows are checked, so the list read done by
      // opening does not pass for a refresh.
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_trade_check");
      std::string ids;  // in list order: the newest order first
      std::vector<int> order = c.checked;
      // Sorting through reverse iterators puts the largest id first: checked {31, 32, 33} is
      // expected as "33,32,31", however the case lists them.
      std::sort(order.rbegin(), order.rend());
      for (int id : order) ids += (ids.empty() ? "" : ",") + std::to_string(id);
      // The double parentheses are needed because the preprocessor would otherwise split the
      // macro's arguments at the commas inside the braces.
      EXPECT_EQ(Bound("SP_CHECK_TRADES"), (std::vector<std::string>{"9", "0", "0", "0", "1", ids}));
      EXPECT_EQ(SentSince(from, "g_trade_tradelist") > 0, c.refreshed);
      EXPECT_EQ(WaybillCommands(from), c.commands);
    });
    // However many orders are refused, they are shown in one list window; with no refusal none
    // opens.
    EXPECT_EQ(invalid_.size(), c.refused.empty() ? 0u : 1u);
    if (!invalid_.empty()) {
      EXPECT_EQ(invalid_[0].first, L"审核未成功订单");
    }
  }
  // With nothing checked, the action ends at a message and the procedure is not called. The
  // expected box is set up before Open because it is answered while the click is still running.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要审核的订单！");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    const std::size_t from = Requests().size();
    Menu(w, L"#mnu_trade_check");
    EXPECT_EQ(SentSince(from, "SP_CHECK_TRADES"), 0u);
  });
}

// The cancel notice goes after the procedure and only for exactly "YUNDA-RM"
// orders that were cancelled.
TEST_F(TradeQueryStatesTest, CancelNoticesOnlyCancelledYundaOrdersAfterTheProcedure) {
  // In the first case all three orders are cancelled, yet the notice names 31 alone: 32 has
  // another courier and 34 differs in case. In the second case 12 is cancelled and 31 refused, so
  // no notice goes out.
  struct Case {
    const char* what;
    std::vector<int> checked;
    std::vector<std::pair<int, std::string>> refused;
    std::vector<std::string> commands;
  } cases[] = {
      {"YUNDA cancelled, SF and lower case not", {31, 32, 34}, {}, {"cancel_trade:31"}},
      {"a refused YUNDA order keeps its waybill", {31, 12}, {{31, "C31"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused);
    // The question contains the number of checked orders, for example 3 for {31, 32, 34}.
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(
        L"确认取消选中的" + std::to_wstring(c.checked.size()) + L"个订单吗？");
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, c.checked);
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_trade_cancel");
      std::string ids;  // in list order: the newest order first
      std::vector<int> order = c.checked;
      std::sort(order.rbegin(), order.rend());
      for (int id : order) ids += (ids.empty() ? "" : ",") + std::to_string(id);
      EXPECT_EQ(Bound("SP_CANCEL_TRADES"), (std::vector<std::string>{"9", "1", "客户不要了", ids}));
      EXPECT_EQ(WaybillCommands(from), c.commands);
      const std::vector<DtiRequest> sent = SentSinceList(from);
      // Both positions start at sent.size(), meaning "not found". The loop keeps the last
      // procedure call and the first notice, the strictest pair to compare. If the procedure was
      // not sent, its position cannot be less than the notice's and the check fails.
      std::size_t procedure = sent.size(), notice = sent.size();
      for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].sql.find("SP_CANCEL_TRADES") != std::string::npos) procedure = i;
        if (sent[i].sql.find("sys_ext_cmd") != std::string::npos && notice == sent.size()) notice = i;
      }
      if (!c.commands.empty()) {
        EXPECT_LT(procedure, notice);
      }
    });
  }
  // No at the question, or no reason: nothing is sent.
  boxes_.ExpectMessageBox(win::IDNO);
  // Answering No must end the action before the procedure; order 12 is checked, so the missing
  // call is due to the answer and not to an empty selection.
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {12});
    const std::size_t from = Requests().size();
    Menu(w, L"#mnu_trade_cancel");
    EXPECT_EQ(SentSince(from, "SP_CANCEL_TRADES"), 0u);
  });
}

// 4000 characters of ids pass, 4001 are refused before the reason (cancel) or the
// procedure (restore).
TEST_F(TradeQueryStatesTest, CancelAndRestoreTakeAtMost4000CharactersOfIds) {
  for (const wchar_t* item : {L"#mnu_trade_cancel", L"#mnu_trade_recover"}) {
    // The last id sets the length. 666 ids of five digits take 3330 characters and the 666 commas
    // between 667 ids bring that to 3996. With 1000 as the last id the text has 4000 characters,
    // with 10000 it has 4001.
    for (int extra : {1000, 10000}) {
      SCOPED_TRACE(testing::Message() << qv::WideToUtf8(item) << " " << extra);
      Refuse({});
      reasonsAsked_ = 0;
      const bool cancel = std::wstring(item) == L"#mnu_trade_cancel";
      // The cancel question comes before the length test, so it is expected for both lengths; the
      // restore asks nothing here.
      if (cancel) boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的667个订单吗？");
      if (extra == 10000) boxes_.ExpectMessageBox(win::IDOK).Text(L"一次所选订单过多，请重新选择");
      Open([&](htmlayout::CCoolWindow* w) {
        Check(w, {});
        element list = Find(w, L"#trade_list");
        // The rows are added to the page without orders in the database, which is enough because
        // the ids are taken from the checked rows. The ids 20000 to 20665 all have five digits, as
        // the length sum requires.
        for (int i = 0; i < 667; ++i) {
          element row = element::create(*list.document(), L"tr");
          list.append(row);
          row.set_attribute(L"rec_id", std::to_wstring(i < 666 ? 20000 + i : extra));
          row.set_state(htmlayout::STATE_CHECKED);
        }
        const std::size_t from = Requests().size();
        Menu(w, item);
        EXPECT_EQ(SentSince(from, cancel ? "SP_CANCEL_TRADES" : "SP_RESTORE_TRADES"), extra == 1000 ? 1u : 0u);
      });
      // The restore has no reason dialog. For the cancel, a count of 0 at 4001 characters shows
      // that the length is tested before the user is asked.
      if (cancel) {
        EXPECT_EQ(reasonsAsked_, extra == 1000 ? 1 : 0);
      }
    }
  }
}

// The 0 between the user and the id is the lock flag. One order is checked and refused, so the
// list is not read again, but the refusal is still shown.
TEST_F(TradeQueryStatesTest, RestoreSendsNoLockCheckAndKeepsTheListForOneRefusedOrder) {
  Refuse({{33, "C33"}});
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {33});
    const std::size_t from = Requests().size();
    Menu(w, L"#mnu_trade_recover");
    EXPECT_EQ(Bound("SP_RESTORE_TRADES"), (std::vector<std::string>{"9", "0", "33"}));
    EXPECT_EQ(SentSince(from, "g_trade_tradelist"), 0u);
  });
  // ASSERT stops the test here, so the lines below do not index an empty vector.
  ASSERT_EQ(invalid_.size(), 1u);
  EXPECT_EQ(invalid_[0].first, L"恢复未成功订单");
  EXPECT_EQ(invalid_[0].second, (TradeErrorRows{{L"C33", L"订单状态不正确"}}));
}

// Take-back: the reason carries its prefix; an outsourced order in a batch stops
// before the reason; a single outsourced order is settled in the outer system first.
TEST_F(TradeQueryStatesTest, TakeBackChecksOutsourcedOrdersFirst) {
  // Every take-back starts with this question, whatever happens afterwards.
  const wchar_t* question = L"订单将驳回审核，到审核界面重新审核此订单！";
  {
    SCOPED_TRACE("two, one refused: refreshed");
    Refuse({{31, "C31"}});
    boxes_.ExpectMessageBox(win::IDYES).Text(question);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {31, 12});
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_goto_check");
      // Both statements carry the same ids in list order. The outsourcing test runs before the
      // reason is asked, and the procedure then gets the reason behind its prefix.
      EXPECT_EQ(Bound("SP_CHECK_OUTERTRADETYPE"), (std::vector<std::string>{"31,12"}));
      EXPECT_EQ(Bound("SP_REVERT_CHECK_TRADES"), (std::vector<std::string>{"9", "驳回审核:客户不要了", "31,12", "0"}));
      EXPECT_GT(SentSince(from, "g_trade_tradelist"), 0u);
    });
  }
  {
    // Here a batch refused as a whole keeps the list, unlike the review, which reloads it after
    // three refusals out of three.
    SCOPED_TRACE("two, both refused: not refreshed");
    Refuse({{31, "C31"}, {12, "AB_1"}});
    boxes_.ExpectMessageBox(win::IDYES).Text(question);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {31, 12});
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_goto_check");
      EXPECT_EQ(SentSince(from, "g_trade_tradelist"), 0u);
    });
  }
  {
    SCOPED_TRACE("an outsourced order among several");
    // Makes the outsourcing test report a hit. It is set back to 0 at the end of the block, or the
    // single orders below would start from the wrong answer.
    db_.Exec("update canned_outer set n = 1");
    reasonsAsked_ = 0;
    // The boxes are expected in this order: the question is answered with Yes first, and then the
    // batch is turned down.
    boxes_.ExpectMessageBox(win::IDYES).Text(question);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"批量驳回审核的订单不能有委外订单");
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {31, 12});
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_goto_check");
      EXPECT_EQ(SentSince(from, "SP_REVERT_CHECK_TRADES"), 0u);
    });
    EXPECT_EQ(reasonsAsked_, 0);
    db_.Exec("update canned_outer set n = 0");
  }
  struct Single {
    const char* what;
    int warehouse;
    const wchar_t* message;  // null: a message starting "驳回审核失败，原因:"
    const char* log;         // the log line written, or null
  } singles[] = {
      {"the platform's warehouse", 8, L"物流宝订单请在委外订单界面处理", nullptr},
      {"the outer cancel fails", 7, nullptr, "外部订单撤销失败"},
  };
  // Both cases use order 32 in status 10 and differ in the warehouse. Type 2 (warehouse 8) stops
  // at once with a fixed message and no log line. Type 1 (warehouse 7) tries the outer cancel,
  // whose failure is logged. In neither case is the procedure called.
  for (const Single& s : singles) {
    SCOPED_TRACE(s.what);
    db_.Exec("update g_trade_tradelist set TradeStatus = 10, WarehouseID = " + std::to_string(s.warehouse) +
             " where TradeID = 32");
    // Removes log lines left by the case before, since the check below joins all the lines of
    // order 32.
    db_.Exec("delete from g_trade_log where TradeID = 32");
    boxes_.ExpectMessageBox(win::IDYES).Text(question);
    if (s.message)
      boxes_.ExpectMessageBox(win::IDOK).Text(s.message);
    else
      boxes_.ExpectMessageBox(win::IDOK);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {32});
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_goto_check");
      EXPECT_EQ(SentSince(from, "SP_REVERT_CHECK_TRADES"), 0u);
    });
    // group_concat gives NULL when there are no rows; ifnull turns that into an empty text, which
    // is what a case without a log line expects.
    EXPECT_EQ(QueryText("select ifnull(group_concat(LogDetail), '') from g_trade_log where TradeID = 32"),
              s.log ? s.log : "");
    // The end of this message depends on the failure, so the box is expected without a text and
    // its beginning is compared afterwards. rfind with position 0 matches at the start of the text
    // and nowhere else.
    if (!s.message) {
      const std::vector<win::MessageBoxRequest> shown = boxes_.Boxes();
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back().text.rfind(L"驳回审核失败，原因:", 0), 0u) << qv::WideToUtf8(shown.back().text);
    }
  }
}

// At most 100 orders are archived at once: 101 are refused before the question, 100
// are asked about, and a No sends nothing.
TEST_F(TradeQueryStatesTest, ArchiveTakesAtMostAHundredOrdersAndAsksFirst) {
  // The two counts lie on either side of the limit: 101 is turned down with a message, while 100
  // is still accepted and reaches the question.
  for (int count : {101, 100}) {
    SCOPED_TRACE(count);
    if (count == 101)
      boxes_.ExpectMessageBox(win::IDOK).Text(L"一次归档数量不可超过100条！！");
    else
      boxes_.ExpectMessageBox(win::IDNO).Caption(L"").Text(L"要归档的订单数为:100个订单,确认继续?");
    Open([&](htmlayout::CCoolWindow* w) {
      // Releases rows that are already checked, so that the number of checked rows is exactly
      // `count`.
      Check(w, {});
      element list = Find(w, L"#trade_list");
      for (int i = 0; i < count; ++i) {
        element row = element::create(*list.document(), L"tr");
        list.append(row);
        row.set_attribute(L"rec_id", std::to_wstring(20000 + i));
        row.set_state(htmlayout::STATE_CHECKED);
      }
      const std::size_t from = Requests().size();
      EXPECT_TRUE(in::Click(Find(w, L"#btn_archive")));
      qvview::Pump();
      // Zero is right for both counts, for different reasons: 101 stops at the limit and 100 at
      // the answer No.
      EXPECT_EQ(SentSince(from, "SP_SPECIAL_HISTORY_DATA"), 0u);
    });
  }
}

}  // namespace
}  // namespace qvtest
