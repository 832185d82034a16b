// Archived platform orders and the order archive run on the private MariaDB with
// the demo data: every search key finds what was typed (a quote literally, the
// nickname as a prefix, address words in order), the filter binds its days, and the
// run is guarded by the server's clock, the months, the count mode and the user's
// group before it moves the old orders with everything that belongs to them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "goods/picker_fixture.h"
#include "orders/api_trade_history/api_trade_history_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Drives the archive windows by simulated input and compares what they show with what the database
// holds and what was sent to it. InModalLoop is handed the steps before RunWindowModalByName opens
// the window, and CloseThroughFrame ends the steps so that the modal call can return. Message
// boxes are announced to boxes_ ahead of the click that raises them. The first fixture plants two
// look-alike archived orders for the search and filter tests; the second sets the session's clock
// and the count setting for the archive run and moves archived rows back afterwards. Both work
// through the base fixture's session s_ and read the recorded requests from peer_.
class ArchivedOrdersOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // The two orders are near twins: where 8491 has a quote or "%", 8492 mostly has an X or
    // nothing. A search that treated the typed character as a wildcard or dropped it could also
    // return 8492, so finding 8491 alone shows a literal match. The doubled quotes are SQL
    // escapes: 'TB''8491' is stored as TB'8491.
    Exec(R"(INSERT INTO g_api_his_tradelist (BillID, ShopID, TradeNO, TradeTime, CurStatus, NickName, CustomerName,
              Adr, CustomerRemark, Remark) VALUES
              ('8491', 1, 'TB''8491', '2026-02-01 10:00:00', 5, 'a''b%c d_e', '林''小', '杭州''市 西湖%区', '要''快', ''),
              ('8492', 1, 'TBx8491', '2026-02-01 11:00:00', 5, 'a''bXc dYe', '林X小', '杭州市 西湖区', '要X快', ''))");
    Exec(R"(INSERT INTO g_api_his_tradegoods (RecID, BillID, GoodsNO, GoodsName, SpecCode, GoodsCount) VALUES
              (8491, '8491', 'G''8491', '引号''货品', 'S''8491', 1), (8492, '8492', 'Gx8491', '引号X货品', 'Sx8491', 2))");
  }
  // Removes only the fixture's own rows, while s_ is still the fixture's to use; the base teardown
  // comes last.
  void TearDown() override {
    Exec("DELETE FROM g_api_his_tradegoods WHERE BillID IN ('8491', '8492')");
    Exec("DELETE FROM g_api_his_tradelist WHERE BillID IN ('8491', '8492')");
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { s_ << sql; }
  // Flattens the decoded requests connection by connection, so the result is grouped by connection
  // and not sorted by time across them.
  std::vector<std::string> Statements() const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) out.push_back(r.sql);
    return out;
  }
  // The archived orders the list shows by number (84xx only: the demo and the fixture).
  static std::set<std::wstring> Shown(htmlayout::CCoolWindow* w) {
    std::set<std::wstring> out;
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]")) {
      const std::wstring id = row.get_attribute(L"rec_id", L"");
      // Keeps four-character ids that begin with 84, so rows from elsewhere do not disturb the
      // exact comparisons. The set also makes row order irrelevant.
      if (id.size() == 4 && id.rfind(L"84", 0) == 0) out.insert(id);
    }
    return out;
  }
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_type"), json::value(type)));
    Type(w, L"#edit_keyword", text);
    in::Click(Find(w, L"#btn_search"));
    // The pump lets the window finish handling the click, so that Shown reads the new rows and not
    // the previous ones.
    qvview::Pump();
  }
  // The status is chosen by its number and the shops go in as one comma-joined string such as
  // "1,2"; an empty string means no restriction by shop. The days are set as raw text, which lets
  // a test put in something that is not a date.
  static void Filter(htmlayout::CCoolWindow* w, int status, const wchar_t* begin, const wchar_t* end,
                     const wchar_t* shops) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#trade_filter_type"), json::value(status)));
    SetCtrlText(w, "#trade_filter_begin", begin);
    SetCtrlText(w, "#trade_filter_end", end);
    Find(w, L"#trade_filter_shop").set_value(json::value(shops));
    in::Click(Find(w, L"#btn_filter"));
    qvview::Pump();
  }
};

using S = std::set<std::wstring>;

TEST_F(ArchivedOrdersOnServer, EverySearchKeyFindsWhatWasTyped) {
  struct Case {
    int type;
    const wchar_t* typed;
    S found;
  } cases[] = {
      {1, L" TB'8491 ", {L"8491"}},
      {2, L"小鱼", {L"8401", L"8406"}},  // a prefix
      {2, L"鱼儿", {}},                     // contained only
      {2, L"a'b%c d", {L"8491"}},          // "%" taken literally, the blank matches anything
      {3, L"杭州市 文三路", {L"8401", L"8406"}},
      {3, L"文三路 杭州市", {}},  // the words in order
      {3, L"杭州' 西湖", {L"8491"}},
      {10, L"何峰", {L"8403", L"8404"}},
      {10, L"林'小", {L"8491"}},
      {4, L"13900008403", {L"8403", L"8404"}},  // mobile
      {4, L"0592", {L"8407"}},                   // telephone
      {5, L"要'快", {L"8491"}},
      {6, L"平台关闭", {L"8410"}},
      {7, L"G'8491", {L"8491"}},
      {8, L"引号'货", {L"8491"}},
      {9, L"S'8491", {L"8491"}},
      {9, L"6900001000002", {L"8406"}},
  };
  // Taken after SetUp because the fixture's own INSERT contains 杭州'' in its text and would trip
  // the scan at the end of the test.
  const std::size_t before = Statements().size();
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Shown(w).count(L"8410")) << "opens on all archived orders";
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.typed));
      Search(w, c.type, c.typed);
      EXPECT_EQ(Shown(w), c.found);
      if (c.type == 2 || c.type == 9) {
        // The total must agree with the rows, including 0 for the nickname that is only contained:
        // 鱼儿 finds nothing although 小鱼 finds two orders.
        EXPECT_EQ(Find(w, L"#total_count").text(), std::to_wstring(c.found.size()));
      }
    }
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"输入查询关键字!");
    // Blanks and a tab alone count as no keyword, in line with the first case, where the blanks
    // around TB'8491 are ignored.
    Search(w, 1, L"  \t ");
    // 8406 is the result of the last entry in cases, so adding or reordering entries at the end
    // changes this expectation.
    EXPECT_EQ(Shown(w), S{L"8406"}) << "a refused search keeps the list";

    // A row shows its goods and both remarks.
    Search(w, 1, L"JD20260310003");
    in::Click(Find(w, L"#trade_list tr[rec_id=\"8403\"]"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"尽快发货");
    EXPECT_NE(Find(w, L"#goods_list").text().find(L"竹纤维毛巾"), std::wstring::npos);
    // Cancelling the search brings back the unrestricted list, which is why 8491 is expected
    // again. The goods pane was filled for 8403 just before, so its zero rows show that it was
    // emptied.
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_TRUE(Shown(w).count(L"8491"));
    EXPECT_EQ(Find(w, L"#goods_list").select_all(L"tr[rec_id]").size(), 0u) << "a new binding empties the goods";
    CloseThroughFrame(w);
  });
  RunWindowModalByName("ApiTradeHistoryWindow", nullptr, nullptr, nullptr);
  const std::vector<std::string> sent = Statements();
  // No typed quote may appear raw in a statement's text. The fragments that end in the quote also
  // catch a value pasted in with the quote doubled: 杭州'' still contains 杭州', whereas TB''8491 does
  // not contain TB'8491.
  for (std::size_t i = before; i < sent.size(); ++i)
    for (const char* typed : {"TB'8491", "a'b", "杭州'", "林'", "要'", "G'8", "引号'", "S'8"})
      EXPECT_EQ(sent[i].find(typed), std::string::npos) << sent[i];
}

TEST_F(ArchivedOrdersOnServer, TheFilterBindsWholeDaysStatusAndShops) {
  // Each case runs in the same open window, so Filter sets all four fields every time and nothing
  // carries over from the case before. The first case has the same begin and end day and still
  // finds 8403, so the end day counts in full.
  struct Case {
    const char* what;
    int status;
    const wchar_t *begin, *end, *shops;
    S found;
  } cases[] = {
      {"one day", 0, L"2026-03-10", L"2026-03-10", L"", {L"8403"}},
      {"status only restricts with the time", 0, L"2026-03-01", L"2026-03-31", L"", {L"8401", L"8402", L"8403", L"8404"}},
      {"paid, waiting for the unpaid part", 3, L"2026-03-01", L"2026-03-31", L"", {L"8404"}},
      {"suggested for delivery", 1, L"2026-03-01", L"2026-03-31", L"", {L"8403"}},
      {"given up", 6, L"2026-01-01", L"2026-12-31", L"", {L"8405"}},
      {"shops", 0, L"2026-03-01", L"2026-06-30", L"3", {L"8405", L"8407", L"8410"}},
      {"two shops and closed", 7, L"2026-01-01", L"2026-06-30", L"1,2", {L"8402"}},
  };
  const std::size_t before = Statements().size();
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Filter(w, c.status, c.begin, c.end, c.shops);
      EXPECT_EQ(Shown(w), c.found);
    }
    // A missing or impossible day runs nothing.
    for (const wchar_t* bad : {L"", L"2026-02-30", L"2026-03-10' OR '1'='1"}) {
      // Expected once for each bad value: empty, a day that February does not have, and a valid
      // day followed by SQL text. The whole field has to be a date; a valid beginning is not
      // enough.
      boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入时间段");
      Filter(w, 0, bad, L"2026-03-31", L"");
      // 8402 is left over from the last entry in cases, so this line depends on that entry staying
      // last.
      EXPECT_EQ(Shown(w), S{L"8402"}) << "the list keeps what it had";
    }
    // Reset clears the fields only.
    Filter(w, 0, L"2026-03-10", L"2026-03-10", L"2");
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    // The list still shows the result for shop 2 on 2026-03-10, because the reset does not run the
    // filter again.
    EXPECT_EQ(Shown(w), S{L"8403"});
    // The fallback "none" comes back because the cleared field has no value. The type uses the
    // fallback -1, so the 0 below is really read from the control.
    EXPECT_EQ(GetCtrlText(w, "#trade_filter_begin", L"none"), L"none");
    EXPECT_EQ(GetCtrlInt(w, "#trade_filter_type", -1), 0);
    CloseThroughFrame(w);
  });
  RunWindowModalByName("ApiTradeHistoryWindow", nullptr, nullptr, nullptr);
  const std::vector<std::string> sent = Statements();
  // Looks only at statements sent since the window was about to open. Finding neither the month's
  // text nor the OR fragment shows that the days travel apart from the SQL and that the refused
  // value never reached it.
  for (std::size_t i = before; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].find("2026-03"), std::string::npos) << "days are bound: " << sent[i];
    EXPECT_EQ(sent[i].find("OR '1'"), std::string::npos) << sent[i];
  }
}

// A plain TEST, since ExportText is static and needs no window or server. Known codes become
// texts, CurStatus 3 becomes empty, and codes without a text (CurStatus 10, SynStatus 2) or other
// fields such as TradeNO pass through unchanged.
TEST(ArchivedOrdersExport, StatusesAreWrittenAsTexts) {
  struct Case {
    const wchar_t *field, *value, *exported;
  } cases[] = {
      {L"CurStatus", L"0", L"待付款"}, {L"CurStatus", L"3", L""},      {L"CurStatus", L"7", L"已完成"},
      {L"CurStatus", L"10", L"10"},    {L"SynStatus", L"0", L"否"},    {L"SynStatus", L"1", L"是"},
      {L"SynStatus", L"2", L"2"},      {L"TradeNO", L"1", L"1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CApiTradeHistoryWindow::ExportText(c.field, c.value), c.exported) << qv::WideToUtf8(c.value);
}


// ---- the archive run ----

class ArchiveRunOnServer : public PickerOnServer {
 protected:
  void TearDown() override {
    // The clerk's test points the thread at a session local to that test. Pointing it back first
    // keeps the cleanup off a session that may be gone if the test ended early.
    SetThreadDbSession(&s_);
    // With no ids MoveBack would build "IN ()", which is not valid SQL, so it runs only when a
    // test has recorded some.
    if (!moved_.empty()) MoveBack();
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='history_trade_uncheck_tradenum'");
    Exec("SET timestamp = DEFAULT");
    PickerOnServer::TearDown();
  }
  void Exec(const std::string& sql) { s_ << sql; }
  // Counts the requests that name the archive procedure on every connection, so a call is seen
  // whichever session sent it.
  std::size_t Calls() const {
    std::size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) n += r.sql.find("SP_HISTORY_DATA") != std::string::npos;
    return n;
  }
  // The timestamp variable fixes NOW() for this one session and holds it still until it is set
  // again, so the session the window uses must be the one passed here. At 20:00:00 an age limit of
  // four months falls on 2026-08-18 20:00:00.
  static void SetClock(soci::session& s, const std::string& at) {
    s << ("SET timestamp = UNIX_TIMESTAMP('2026-12-18 " + at + "')");
  }
  // Deletes before inserting, so there is at most one setting row; null leaves none, which is a
  // case of its own and not the same as "0".
  void SetMode(const char* mode) {
    Exec("DELETE FROM g_cfg_sys WHERE CfgKey='history_trade_uncheck_tradenum'");
    if (mode) ExecuteWithValues(s_, "INSERT INTO g_cfg_sys (CfgKey, CfgValue) VALUES ('history_trade_uncheck_tradenum', ?)", {mode});
  }
  void Archive(const wchar_t* months) {
    InModalLoop([months](htmlayout::CCoolWindow* w) {
      SetCtrlText(w, "#his_trade_month", months);
      in::Click(Find(w, L"#btn_histrade"));
      qvview::Pump();
      CloseThroughFrame(w);
    });
    RunWindowModalByName("HistoryConfigWindow", nullptr, nullptr, nullptr);
  }
  // Counts by the clock of the session, so SetClock must come first. The text given is appended to
  // the condition and has to begin with " AND" or be empty; orders without a shipping time do not
  // count, as a comparison with NULL is not true.
  std::string Count(const std::string& where) {
    return Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE SndTime < DATE_SUB(NOW(), INTERVAL 4 MONTH)" + where).at(0);
  }
  // Puts what a run archived back where the demo data has it.
  void MoveBack() {
    const std::string ids = "(" + moved_ + ")";
    // Each entry names the archive table, then the live one, and the order matters. Platform goods
    // and stock-out lines are found through their archived parents, so they must go back before
    // those parents do; otherwise the subqueries would find nothing.
    const std::pair<const char*, std::string> back[] = {
        {"g_trade_his_goodslist,g_trade_goodslist", "`TradeID` IN " + ids},
        {"g_trade_his_log,g_trade_log", "`TradeID` IN " + ids},
        {"g_api_his_tradegoods,g_api_tradegoods",
         "`BillID` IN (SELECT a.`BillID` FROM `g_api_his_tradelist` a WHERE a.`TradeID` IN " + ids + ")"},
        {"g_api_his_tradelist,g_api_tradelist", "`TradeID` IN " + ids},
        {"g_stock_his_stockoutdetail,g_stock_stockoutdetail",
         "`StockoutID` IN (SELECT o.`StockoutID` FROM `g_stock_his_stockout` o WHERE o.`OperationType` = 1 AND "
         "o.`BillID` IN " + ids + ")"},
        {"g_stock_his_stockout,g_stock_stockout", "`OperationType` = 1 AND `BillID` IN " + ids},
        {"g_trade_his_tradelist,g_trade_tradelist", "`TradeID` IN " + ids},
    };
    for (const auto& [tables, cond] : back) {
      const std::string t = tables;
      const std::size_t comma = t.find(',');
      ExecuteWithValues(s_, "CALL SP_STANDIN_HIS_MOVE(?, ?, ?, @qv_moved)", {t.substr(0, comma), t.substr(comma + 1), cond});
    }
    // Drops the notes written by a run and keeps 8401 and 8402, the two that other tests count on.
    Exec("DELETE FROM g_note_list WHERE NoteType=10 AND NoteID NOT IN (8401, 8402)");
    moved_.clear();
  }

  std::string moved_;  // ids joined by ","
};

TEST_F(ArchiveRunOnServer, TheRunIsGuardedByServerTimeMonthsAndTheCountMode) {
  SetClock(s_, "20:00:00");
  // Both counts are taken after the clock is set. The first covers statuses 0 and 11 only, the
  // second every order shipped before the limit.
  const std::string completed = Count(" AND TradeStatus IN (0,11)"), all = Count("");
  ASSERT_NE(completed, all) << "the demo data tells the modes apart";
  const wchar_t* const kFirst =
      L"确定执行该操作,该操作可能会执行时间较久,建议在业务空闲时间执行该操作\r\n"
      L"客户端无响应后,可以尝试刷新下面归档日志判断服务器是否已经执行成功";
  // A null text stands for the question that quotes the number of orders, which is put together in
  // the loop because it depends on the mode.
  struct Box {
    const wchar_t* text;
    int answer;
  };
  // The boxes are listed in the order they must appear, which also fixes the order of the checks:
  // the clock and the months refuse before the first question, the mode and a count of zero only
  // after it is answered with yes. 1200 months reach back to 1926, so nothing is old enough.
  struct Case {
    const char* what;
    const char* clock;
    const char* mode;  // null: no setting row
    const wchar_t* months;
    std::vector<Box> boxes;
  } cases[] = {
      {"18:59 is working time", "18:59:59", nullptr, L"6",
       {{L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!", win::IDOK}}},
      {"19:00 is not", "19:00:00", nullptr, L"6", {{kFirst, win::IDNO}}},
      {"8:59 is not", "08:59:00", nullptr, L"6", {{kFirst, win::IDNO}}},
      {"3 months", "20:00:00", nullptr, L"3", {{L"请输入要归档的订单时间范围或者归档时间范围不能在 3 个月内!", win::IDOK}}},
      {"no months", "20:00:00", nullptr, L"", {{L"请输入要归档的订单时间范围或者归档时间范围不能在 3 个月内!", win::IDOK}}},
      {"4 months, no setting: completed and cancelled only", "20:00:00", nullptr, L"4",
       {{kFirst, win::IDYES}, {nullptr, win::IDNO}}},
      {"mode 0", "20:00:00", "0", L"4", {{kFirst, win::IDYES}, {nullptr, win::IDNO}}},
      {"mode 1 counts every shipped order", "20:00:00", "1", L"4", {{kFirst, win::IDYES}, {nullptr, win::IDNO}}},
      {"mode 7", "20:00:00", "7", L"4", {{kFirst, win::IDYES}, {L"归档数量设置异常！", win::IDOK}}},
      {"nothing that old", "20:00:00", nullptr, L"1200", {{kFirst, win::IDYES}, {L"要归档的订单数为0!", win::IDOK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetClock(s_, c.clock);
    SetMode(c.mode);
    for (const Box& b : c.boxes) {
      if (b.text) {
        boxes_.ExpectMessageBox(b.answer).Text(b.text);
      } else {
        // Only mode "1" quotes the count of every shipped order; no setting and "0" both quote the
        // completed and cancelled ones.
        const std::string& n = c.mode && std::string(c.mode) == "1" ? all : completed;
        boxes_.ExpectMessageBox(b.answer).Caption(L"").Text(L"要归档的订单数为:" + qv::Utf8ToWide(n) + L"个订单,确认继续?");
      }
    }
    Archive(c.months);
    // Holds for every case, since each ends in a refusal or in a No to its last question.
    EXPECT_EQ(Calls(), 0u) << "nothing was archived";
  }
}

TEST_F(ArchiveRunOnServer, AClerkIsRefusedByTheServerAndSeesItsSummary) {
  soci::session clerk;
  soci::dti::OpenSession(clerk, peer_->Parameters("account=demo pass='demo-clerk'", "zhangmin"));
  // The window works on the thread's session, so from here it acts as the clerk, and the clock is
  // set on that same session.
  SetThreadDbSession(&clerk);
  SetClock(clerk, "22:00:00");
  SetMode("2");  // straight to the run after the first question
  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"确定执行该操作,该操作可能会执行时间较久,建议在业务空闲时间执行该操作\r\n"
      L"客户端无响应后,可以尝试刷新下面归档日志判断服务器是否已经执行成功");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"只有管理员可以执行归档,本次未归档任何订单");
  Archive(L"4");
  // Put back before clerk is destroyed at the end of the test.
  SetThreadDbSession(&s_);
  // One call shows that the client did send the run and that the refusal came from the server. The
  // counts below show it changed nothing: three live orders, none archived, and still just the two
  // demo notes.
  EXPECT_EQ(Calls(), 1u);
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID IN (8411, 8412, 8413)").at(0), "3");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_his_tradelist WHERE TradeID IN (8411, 8412, 8413)").at(0), "0");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_note_list WHERE NoteType=10").at(0), "2");
}

TEST_F(ArchiveRunOnServer, AnAdministratorsRunMovesTheOldOrdersWithAllThatBelongsToThem) {
  SetClock(s_, "20:00:00");
  // The same condition as the run without a setting row, so the size of this list is the number
  // the second question must quote.
  std::vector<std::string> ids =
      Column("SELECT TradeID FROM g_trade_tradelist WHERE SndTime < DATE_SUB(NOW(), INTERVAL 4 MONTH) AND "
             "TradeStatus IN (0,11) ORDER BY TradeID");
  // Recorded before the run, so TearDown can restore the rows even if an assertion ends the test
  // halfway.
  for (const std::string& id : ids) moved_ += (moved_.empty() ? "" : ",") + id;
  for (const char* id : {"8411", "8412", "8413"}) EXPECT_NE(moved_.find(id), std::string::npos);
  const std::string live = Column("SELECT COUNT(*) FROM g_trade_tradelist").at(0);

  boxes_.ExpectMessageBox(win::IDYES).Text(
      L"确定执行该操作,该操作可能会执行时间较久,建议在业务空闲时间执行该操作\r\n"
      L"客户端无响应后,可以尝试刷新下面归档日志判断服务器是否已经执行成功");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"要归档的订单数为:" + std::to_wstring(ids.size()) + L"个订单,确认继续?");
  // Only the caption is checked here; the text is read from the recorded boxes afterwards and
  // compared with the note.
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统");
  Archive(L"4");
  ASSERT_FALSE(boxes_.Boxes().empty());
  const std::wstring summary = boxes_.Boxes().back().text;
  SetClock(s_, "20:00:00");
  EXPECT_EQ(std::stoi(Column("SELECT COUNT(*) FROM g_trade_tradelist").at(0)), std::stoi(live) - static_cast<int>(ids.size()));
  // One condition is applied to both tables: the live one must have no such rows left and the
  // archive must have the expected number. BillID is the platform order's own id in the g_api
  // tables but the trade's id in the stock-outs, where OperationType=1 limits it to sales.
  struct Moved {
    const char* table;
    const char* where;
    const char* live;
    const char* archived;
  } moved[] = {
      {"g_trade_tradelist", "TradeID IN (8411,8412,8413)", "g_trade_tradelist", "g_trade_his_tradelist"},
      {"lines", "TradeID IN (8411,8412,8413)", "g_trade_goodslist", "g_trade_his_goodslist"},
      {"logs", "TradeID IN (8411,8412,8413)", "g_trade_log", "g_trade_his_log"},
      {"platform orders", "TradeID IN (8411,8412,8413)", "g_api_tradelist", "g_api_his_tradelist"},
      {"platform goods", "BillID IN ('8411','8412','8413')", "g_api_tradegoods", "g_api_his_tradegoods"},
      {"sales stock-outs", "BillID IN (8411,8412,8413) AND OperationType=1", "g_stock_stockout", "g_stock_his_stockout"},
      {"stock-out lines", "StockoutID IN (8411,8412)", "g_stock_stockoutdetail", "g_stock_his_stockoutdetail"},
  };
  // Runs parallel to moved, so a new entry there needs its count at the same position. The third
  // pair, for example, expects 0 log rows live and 4 archived for the three orders.
  const char* const expected[] = {"3", "3", "4", "3", "2", "2", "2"};
  for (std::size_t i = 0; i < std::size(moved); ++i) {
    SCOPED_TRACE(moved[i].table);
    EXPECT_EQ(Column(std::string("SELECT COUNT(*) FROM ") + moved[i].live + " WHERE " + moved[i].where).at(0), "0");
    EXPECT_EQ(Column(std::string("SELECT COUNT(*) FROM ") + moved[i].archived + " WHERE " + moved[i].where).at(0),
              expected[i]);
  }
  // In transit, or shipped last month: both stay, with their lines.
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID IN (8414, 8415)").at(0), "2");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_goodslist WHERE TradeID IN (8414, 8415)").at(0), "2");
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_api_tradelist WHERE TradeID = 8414").at(0), "1");
  const std::vector<std::string> note =
      Column("SELECT CONCAT(RegOperator, '|', TargetID, '|', NoteInfo) FROM g_note_list WHERE NoteType=10 AND "
             "NoteID NOT IN (8401, 8402)");
  ASSERT_EQ(note.size(), 1u);
  // The one new note must carry operator 1, target 0 and exactly the summary the user was shown.
  EXPECT_EQ(qv::Utf8ToWide(note[0]), L"1|0|" + summary);
  // rfind with position 0 tests for a prefix, so whatever the summary says after the order count
  // is left open.
  EXPECT_EQ(summary.rfind(L"归档完成:订单" + std::to_wstring(ids.size()) + L"个", 0), 0u) << qv::WideToUtf8(summary);
  // The archived platform orders window reads what was moved.
  InModalLoop([](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#trade_list tr[rec_id=\"8411\"]"));
    CloseThroughFrame(w);
  });
  RunWindowModalByName("ApiTradeHistoryWindow", nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace qvtest
