// The order query's undo actions over the dti test peer (SQLite, procedures answered
// from canned tables): cancel a shipment, undo a stock-out, send many back to
// printing and clear refund marks.
#include <string>
#include <vector>

#include "orders/trade_query/trade_query_window.h"
#include "services/trade_utils/invalid_list.h"
#include "tests/orders/trade_query_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Answers the undo procedures from canned_result (a code and a message) and canned_refusals (a
// list of orders). Two of the rewrites really change the order, which lets the tests tell a
// rollback from a call that did nothing.
class TradeQueryUndoTest : public TradeQueryTest {
 protected:
  void SetUp() override {
    TradeQueryTest::SetUp();
    // The SN codes get the ids 1 to 3 in the order inserted: 1 and 2 belong to order 15, 3 to
    // order 12. The stock-out test relies on these ids. All orders start with RefundStatus 1, so
    // that clearing it can be seen.
    db_.Exec(R"(
      create table canned_result(code INT, msg VARCHAR(255));
      insert into canned_result values(0, '');
      create table canned_refusals(Pos INT, BillID INT, TradeNO VARCHAR(64), ErrorMsg VARCHAR(255));
      create table g_goods_sncode(SNID INTEGER PRIMARY KEY, TradeID INT, SNStatus INT);
      insert into g_goods_sncode(TradeID, SNStatus) values(15, 2), (15, 2), (12, 2);
      update g_trade_tradelist set RefundStatus = 1;
    )");
    // Every bound value must be present, so a missing binding fails the statement.
    RewriteWhen("SP_CANCEL_SEND_TRADE",
                "UPDATE g_trade_tradelist SET TradeStatus = 5 WHERE ? > 0 AND TradeID = ? AND "
                "(SELECT code FROM canned_result) = 0");
    RewriteWhen("SP_CANCEL_STOCKOUT_TRADE",
                "UPDATE g_trade_tradelist SET bStockout = 0 WHERE ? > 0 AND TradeID = ? AND "
                "(SELECT code FROM canned_result) = 0");
    RewriteWhen("select @ResultCode", "SELECT code FROM canned_result");
    RewriteWhen("select @ErrorMsg", "SELECT msg FROM canned_result");
    RewriteWhen("SP_TRADE_SEND_TO_PRINT",
                "SELECT TradeNO, ErrorMsg AS Error FROM canned_refusals WHERE ? IS NOT NULL AND ? > 0 AND "
                "? IS NOT NULL ORDER BY Pos");
    // The conditions pin down the arguments: if one of the four flags were not 0, no row would
    // come back, and the test that expects a refusal would fail.
    RewriteWhen("SP_CHECK_TRADE_EDITABLE",
                "SELECT BillID AS TradeID, TradeNO, ErrorMsg FROM canned_refusals WHERE :CurrentUserID > 0 AND "
                ":TradeIDs <> '' AND :NeedLock = 0 AND :CheckRefund = 0 AND :CheckStatus = 0 AND :TradeStatus = 0 "
                "ORDER BY Pos");
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<InvalidListParams*>(param);
      invalid_.push_back({p->title, p->captions, p->rows});
    });
  }
  void Refuse(const std::vector<std::pair<int, std::string>>& rows) {
    db_.Exec("delete from canned_refusals");
    int pos = 0;
    for (const auto& [id, no] : rows)
      db_.Exec("insert into canned_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) + ", '" +
               no + "', '订单状态不正确')");
  }
  // Rows have two kinds of selection here, the checked state and the attribute check="1". Both are
  // cleared, then the state alone is set, because the actions differ in which one they accept.
  static void Check(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]")) {
      row.set_state(0, htmlayout::STATE_CHECKED);
      row.remove_attribute(L"check");
    }
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  static void Menu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    element item = Find(w, selector);
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    element menu = item.parent();
    if (!menu.is_visible()) menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Calls holding `part` fail with a server error (before any rewrite); "" none.
  void FailCall(const std::string& part) {
    if (part.empty()) return FailWhere(nullptr);
    // `part` is captured by value, as the filter is used after this function has returned.
    FailWhere([part](const DtiRequest& r) { return r.sql.find(part) != std::string::npos; });
  }
  std::vector<std::string> Bound(const std::string& part) const {
    std::vector<std::string> out;
    const std::vector<DtiRequest> all = Requests();
    for (auto r = all.rbegin(); r != all.rend(); ++r) {
      if (r->sql.find(part) == std::string::npos) continue;
      for (const std::string& u : r->UseTexts()) out.push_back(u.substr(u.find(':') + 1));
      break;
    }
    return out;
  }
  // The alias "tt" marks the list's own query, so an update of the same table does not count as a
  // refresh.
  std::size_t Refreshes(std::size_t from) const { return SentSince(from, "FROM g_trade_tradelist tt"); }
  struct Listed {
    std::wstring title;
    std::vector<std::wstring> captions;
    TradeErrorRows rows;
  };
  // One entry for each refused list opened, here with its column captions as well.
  std::vector<Listed> invalid_;
};

// The first row in the checked state only; a procedure's refusal is its own text and
// keeps the list; a database error has its message.
TEST_F(TradeQueryUndoTest, CancelShipmentTakesTheFirstCheckedRowAndShowsTheServersText) {
  struct Case {
    const char* what;
    std::vector<int> checked;
    bool markOnly;  // order 20 carries only check="1"
    int code;
    const wchar_t* message;
    bool fail;
    std::string bound;  // the TradeID sent; empty: nothing sent
    bool refreshed;
  } cases[] = {
      {"two checked: the first in list order", {12, 20}, false, 0, nullptr, false, "20", true},
      {"marked only", {}, true, 0, L"请选择订单！", false, "", false},
      {"refused with code 3", {20}, false, 3, L"订单正在配货", false, "20", false},
      {"a database error", {20}, false, 0, L"取消发货发生未知错误！", true, "20", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Code and message are written anew for each case, so a refusal does not last into the next
    // one. The message is stored just when the code is not 0; for the database error the text
    // comes from the program and not from the server.
    db_.Exec("update canned_result set code = " + std::to_string(c.code) + ", msg = '" +
             (c.code ? qv::WideToUtf8(c.message) : std::string()) + "'");
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
    if (c.fail) FailCall("SP_CANCEL_SEND_TRADE");
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, c.checked);
      // Sets the attribute without the checked state; this action does not accept such a row and
      // asks for an order instead.
      if (c.markOnly) Row(w, 20).set_attribute(L"check", L"1");
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_trade_reject");
      EXPECT_EQ(SentSince(from, "SP_CANCEL_SEND_TRADE"), c.bound.empty() ? 0u : 1u);
      if (!c.bound.empty()) {
        EXPECT_EQ(Bound("SP_CANCEL_SEND_TRADE"), (std::vector<std::string>{"9", c.bound}));
      }
      EXPECT_EQ(Refreshes(from) > 0, c.refreshed);
    });
    // Removes the failure so that it does not affect a later call.
    FailCall("");
  }
}

// The release of the SN codes shares the procedure's transaction: when it fails the
// order stays stocked out with its codes bound.
TEST_F(TradeQueryUndoTest, StockoutUndoRollsBackWhenTheCodesCannotBeReleased) {
  // The failing run must come first: it has to leave order 15 as it was, and the second run starts
  // from that state.
  for (bool failRelease : {true, false}) {
    SCOPED_TRACE(failRelease ? "release fails" : "done");
    if (failRelease) {
      FailWhen("UPDATE g_goods_sncode");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"撤销出库发生未知错误！");
    }
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {});
      Row(w, 15).set_attribute(L"check", L"1");  // a marked row counts here
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_stockout_cancel");
      EXPECT_EQ(Bound("SP_CANCEL_STOCKOUT_TRADE"), (std::vector<std::string>{"9", "15"}));
      EXPECT_EQ(Refreshes(from) > 0, !failRelease);
    });
    FailWhen("");
    // In the failing run the procedure has already set bStockout to 0 when the release fails, so
    // reading 1 here proves that the change was rolled back. In the good run both codes lose their
    // order and status and become 0:0.
    EXPECT_EQ(QueryText("select bStockout from g_trade_tradelist where TradeID = 15"), failRelease ? "1" : "0");
    EXPECT_EQ(QueryText("select group_concat(SNStatus || ':' || TradeID) from g_goods_sncode where SNID < 3"),
              failRelease ? "2:15,2:15" : "0:0,0:0");
  }
  // The code of order 12 must be untouched, so the release is limited to the order being undone.
  EXPECT_EQ(QueryText("select TradeID from g_goods_sncode where SNID = 3"), "12");
}

TEST_F(TradeQueryUndoTest, SendBackToPrintingListsRefusalsAndAlwaysRefreshes) {
  struct Case {
    const char* what;
    const wchar_t* item;
    std::vector<std::pair<int, std::string>> refused;
    std::string from;
  } cases[] = {
      {"from shipped, one of three refused", L"#mnu_trade_more_reject", {{15, "AB15"}}, "1"},
      {"from stocked out, none refused", L"#mnu_stockout_more_cancel", {}, "2"},
  };
  // The two batch items are hidden unless this setting is 1.
  SetSys("trade_send_to_print", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused);
    invalid_.clear();
    // The success message appears when no order was refused; otherwise the refused list takes its
    // place.
    if (c.refused.empty()) boxes_.ExpectMessageBox(win::IDOK).Text(L"批量取消成功！");
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {12, 15, 20});
      const std::size_t from = Requests().size();
      Menu(w, c.item);
      // The orders are checked as 12, 15, 20 but sent in list order. The last value tells the
      // procedure which item was used: 1 for shipped orders, 2 for stocked-out ones.
      EXPECT_EQ(Bound("SP_TRADE_SEND_TO_PRINT"), (std::vector<std::string>{"20,15,12", "9", c.from}));
      EXPECT_GT(Refreshes(from), 0u);
    });
    ASSERT_EQ(invalid_.size(), c.refused.empty() ? 0u : 1u);
    if (!invalid_.empty()) {
      EXPECT_EQ(invalid_[0].title, L"批量取消未成功订单");
      EXPECT_EQ(invalid_[0].captions, (std::vector<std::wstring>{L"订单编号", L"批量取消失败原因"}));
      EXPECT_EQ(invalid_[0].rows, (TradeErrorRows{{L"AB15", L"订单状态不正确"}}));
    }
  }
  // A failed call differs from a refusal: it shows a message and leaves the list unread.
  FailCall("SP_TRADE_SEND_TO_PRINT");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"批量取消发生未知错误！");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {12});
    const std::size_t from = Requests().size();
    Menu(w, L"#mnu_trade_more_reject");
    EXPECT_EQ(Refreshes(from), 0u);
  });
}

// All or none: a refusal of the edit test or a failing log insert changes no order.
TEST_F(TradeQueryUndoTest, ClearRefundIsAllOrNothing) {
  const wchar_t* question = L"执行此操作前，请确认已经清除退款的商品\n否则会导致退款的货品被发货！";
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> refused;
    bool failLog;
    std::string after;  // RefundStatus of 12, 15, 20
  } cases[] = {
      {"one of three refused", {{15, "AB15"}}, false, "1,1,1"},
      {"the log insert fails", {}, true, "1,1,1"},
      {"all cleared", {}, false, "0,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused);
    invalid_.clear();
    boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(question);
    if (c.failLog) {
      FailWhen("INSERT INTO g_trade_log");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"操作失败");
    }
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {12, 15, 20});
      // Colours the rows by hand, so the test can see whether the action takes the colour away.
      for (int id : {12, 15, 20}) Row(w, id).set_style_attribute(L"color", L"#FF0000");
      const std::size_t from = Requests().size();
      Menu(w, L"#mnu_clear_refund");
      const bool done = c.refused.empty() && !c.failLog;
      // A refusal stops before the update. When the log insert fails the update has already been
      // sent, so the unchanged values checked below come from a rollback.
      EXPECT_EQ(SentSince(from, "RefundStatus=0"), c.refused.empty() ? 1u : 0u);
      if (done) {
        // Three orders with three values each give 9 bound values; separate inserts would leave 3
        // in the last statement.
        EXPECT_EQ(Bound("INSERT INTO g_trade_log").size(), 9u) << "three rows in one insert";
        for (int id : {12, 15, 20}) EXPECT_EQ(Row(w, id).get_style_attribute(L"color"), L"") << id;
        EXPECT_GT(Refreshes(from), 0u);
      } else {
        EXPECT_EQ(Row(w, 12).get_style_attribute(L"color"), L"#FF0000");
      }
    });
    FailWhen("");
    // The inner query sorts by TradeID, so the joined text lists 12, 15 and 20 in that order.
    EXPECT_EQ(QueryText("select group_concat(RefundStatus) from (select RefundStatus from g_trade_tradelist "
                        "where TradeID in (12, 15, 20) order by TradeID)"),
              c.after);
    EXPECT_EQ(invalid_.size(), c.refused.empty() ? 0u : 1u);
  }
  // Counts over all three cases: the refused and the failed run leave no log line, and the
  // successful one writes one for each order.
  EXPECT_EQ(QueryText("select count(*) from g_trade_log where LogDetail = '订单清除退款' and OperatorID = 9"), "3");
}

}  // namespace
}  // namespace qvtest
