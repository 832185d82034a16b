// The archived orders window on the private MariaDB with the demo data: opened for
// every archived order, for given ids and for none; the status choice; the search keys
// and the filter against the archive, typed text never in a statement; the restore
// moving checked orders back, a refused one shown with the warning and both refreshing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "orders/trade_history/trade_history_window.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using S = std::set<std::wstring>;

// Drives the archived orders window from inside its own modal loop. Each case queues a callback
// with InModalLoop and then opens the window by name; the callback works the controls, pumps after
// a click so the window can react, and ends with CloseThroughFrame so the modal call can return.
// Expected message boxes are queued in boxes_ before the click that raises them. The session s_ is
// used for direct counts and for undoing restores, while the statements recorded by peer_ show
// what was sent.
class ArchivedOrderWindowOnServer : public PickerOnServer {
 protected:
  // Google Test runs this after a failed case too. The base teardown comes last because the call
  // before it still needs s_.
  void TearDown() override {
    SetThreadDbSession(&s_);
    // Whatever a case restored goes back into the archive.
    s_ << "CALL SP_SPECIAL_HISTORY_DATA(@h111_summary, '15619,15620')";
    PickerOnServer::TearDown();
  }
  // Builds a fresh copy on each call, so requests sent later show up only in a new call.
  std::vector<std::string> Statements() const {
    std::vector<std::string> out;
    for (const auto& c : peer_->Connections())
      for (const DtiRequest& r : c.decoded) out.push_back(r.sql);
    return out;
  }
  long long Count(const std::string& sql) {
    long long n = 0;
    s_ << sql, soci::into(n);
    return n;
  }
  // The demo's archived orders the list shows (156xx only).
  static S Shown(htmlayout::CCoolWindow* w) {
    S out;
    // Reads only the list's own rows, and the set drops order and duplicates, so cases compare
    // which orders are shown and not how they are sorted.
    for (const element& row : Find(w, L"#trade_list").select_all(L":root > tr[rec_id]")) {
      const std::wstring id = row.get_attribute(L"rec_id", L"");
      // Searching backwards from position 0 makes this a prefix test: 15601 passes, while 5401
      // fails on length and 25156 on its start.
      if (id.size() == 5 && id.rfind(L"156", 0) == 0) out.insert(id);
    }
    return out;
  }
  // A search that should raise a message box needs the expectation queued before this call, since
  // the click happens here.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#select_type"), json::value(type)));
    Type(w, L"#search_content", text);
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // Sets the row's check attribute directly. The fatal assertion leaves only this helper, so the
  // calling case goes on when the row is missing.
  static void Check(htmlayout::CCoolWindow* w, const wchar_t* id) {
    const element row = Find(w, (std::wstring(L"#trade_list tr[rec_id=\"") + id + L"\"]").c_str());
    ASSERT_TRUE(row);
    row.set_attribute(L"check", L"1");
  }
};

TEST_F(ArchivedOrderWindowOnServer, OpensOnEveryArchivedOrderOnTheGivenIdsOrOnNone) {
  // Counted on the server before the window opens, so the total shown is compared with the table
  // itself.
  const long long archived = Count("SELECT COUNT(1) FROM g_trade_his_tradelist");
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#total_count").text(), std::to_wstring(archived));
    EXPECT_EQ(Shown(w).size(), 20u);
    std::vector<std::wstring> codes;
    for (const element& o : Find(w, L"#trade_status widget").select_all(L"option"))
      codes.push_back(o.get_attribute(L"value", L""));
    // Comparing vectors pins the order of the status options as well as their values.
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"0", L"1", L"2", L"4", L"5", L"10", L"11"}));
    // A click shows the order's goods and remarks.
    in::Click(Find(w, L"#trade_list tr[rec_id=\"15601\"]"));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#tradegoods_list").select_all(L"td[field=TradeGoodsName]").size(), 2u);
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"尽快发货");
    EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L""), L"15601");
    // A refresh replaces the rows: no tab keeps claiming to show the order.
    in::Click(Find(w, L"#btn_refresh"));
    qvview::Pump();
    // The fallback "none" tells a missing attribute from an empty one: the attribute must still be
    // there, with nothing in it.
    EXPECT_EQ(Find(w, L"#tradegoods_list").get_attribute(L"loaded", L"none"), L"");
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeHistoryWindow", nullptr, nullptr, nullptr);

  // The window gets the address of this vector, so it has to live until the modal call returns. A
  // null pointer opens the whole archive, while an empty vector opens an empty list.
  std::vector<int> ids{15603, 15601};
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Shown(w), (S{L"15601", L"15603"}));
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), L"simple");
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeHistoryWindow", nullptr, &ids, nullptr);

  std::vector<int> none;
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Shown(w).empty());
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeHistoryWindow", nullptr, &none, nullptr);
}

TEST_F(ArchivedOrderWindowOnServer, SearchesAndTheFilterFindWhatWasAsked) {
  struct Case {
    // The value of the #select_type option, that is, which key the text is searched under.
    int type;
    const wchar_t* typed;
    // The whole expected set, so an extra order fails the case as much as a missing one. The
    // blanks around QH20260315601 must not matter, and buyer%001 must find nothing: as a LIKE
    // pattern it would also match buyer_001 and its three orders.
    S found;
  } cases[] = {
      {1, L" QH20260315601 ", {L"15601"}},
      {1, L"QH2026031560_", {}},  // an order number is compared whole
      {4, L"buyer_001", {L"15601", L"15610", L"15619"}},
      {4, L"buyer%001", {}},  // the typed % is a character
      {5, L"邹", {L"15601"}},
      {6, L"归档路 2号", {L"15602", L"15612"}},
      {16, L"FJ15605", {L"15605"}},
      {22, L"FP15608", {L"15608"}},
      {2, L"TB15606001", {L"15606"}},  // through the platform order's buyer
      {2, L"TB1560", {L"15601", L"15602", L"15603", L"15604", L"15605", L"15606", L"15607", L"15608", L"15609"}},
  };
  // Marks where this case's own statements start; the check after the window closes begins at this
  // index.
  const std::size_t before = Statements().size();
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.type << " " << qv::WideToUtf8(c.typed));
      Search(w, c.type, c.typed);
      EXPECT_EQ(Shown(w), c.found);
    }
    // Text made only of blanks and a tab counts as no keyword at all.
    boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"请输入查询关键字!");
    Search(w, 1, L" \t ");

    // The filter: a month of trade time, then flagged orders without a flag chosen.
    SetCtrlText(w, "#regtime_start", L"2026-03-01");
    SetCtrlText(w, "#regtime_over", L"2026-03-31");
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    EXPECT_EQ(Shown(w), (S{L"15601", L"15607", L"15613", L"15619"}));
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    // Reset clears the form without a new query, so the four orders of March are still listed.
    EXPECT_EQ(Shown(w).size(), 4u) << "reset leaves the list";
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#flag_state"), json::value(1)));
    qvview::Pump();
    EXPECT_FALSE(Find(w, L"#flag_content").get_state(htmlayout::STATE_DISABLED)) << "有 offers the flags";
    // Spliced into the statement, the quote would end the text and OR '1'='1' would hold for every
    // order. An empty list shows that it was compared as plain text.
    Type(w, L"#edt_sales_remark", L"老客户' OR '1'='1");
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    EXPECT_TRUE(Shown(w).empty()) << "the remark text is a value, not SQL";
    Type(w, L"#edt_sales_remark", L"");
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    // None of these three was in the March result, so the reset did clear the dates.
    EXPECT_EQ(Shown(w), (S{L"15602", L"15609", L"15612"}));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"时间格式不正确!");
    // February 30 has the right shape but does not exist, so the check must go beyond the pattern
    // of digits.
    SetCtrlText(w, "#sndtime_start", L"2026-02-30");
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeHistoryWindow", nullptr, nullptr, nullptr);
  const std::vector<std::string> sent = Statements();
  // Fragments are enough here: TB1560 covers both platform order searches, and 2026-03 both ends
  // of the date range.
  for (std::size_t i = before; i < sent.size(); ++i)
    for (const char* typed : {"QH2026031560", "buyer", "归档路", "TB1560", "2026-03", "老客户"})
      EXPECT_EQ(sent[i].find(typed), std::string::npos) << sent[i];
}

TEST_F(ArchivedOrderWindowOnServer, RestoreMovesCheckedOrdersBackAndARefusalWarns) {
  InModalLoop([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要恢复的订单!");
    in::Click(Find(w, L"#mnu_restore_histrade"));
    qvview::Pump();

    Check(w, L"15619");
    const std::size_t before = Statements().size();
    boxes_.ExpectMessageBox(win::IDNO).Text(L"确定恢复选择的订单?");
    in::Click(Find(w, L"#mnu_restore_histrade"));
    qvview::Pump();
    // Statements() is read again on each pass, and nothing sent after the No may name the restore
    // procedure.
    for (std::size_t i = before; i < Statements().size(); ++i)
      EXPECT_EQ(Statements()[i].find("SP_HISTORY_RESTORY_DATA"), std::string::npos) << "No sends nothing";

    // A user who may not restore: the server's text with the warning, the list read again.
    std::string user;
    // A NULL user is read as an empty string, which the later SET turns back into NULL.
    s_ << "SELECT IFNULL(@cur_user_id, '')", soci::into(user);
    s_ << "SET @cur_user_id = 2";
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定恢复选择的订单?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"只有管理员可以恢复归档订单").Icon(win::MB_ICONWARNING);
    in::Click(Find(w, L"#mnu_restore_histrade"));
    qvview::Pump();
    // Put back before the second attempt, which must run as the original user and succeed.
    s_ << "SET @cur_user_id = " + (user.empty() ? std::string("NULL") : user);
    EXPECT_TRUE(Shown(w).count(L"15619"));

    // Order 15619 is checked again because the refusal made the window read its list anew, and new
    // rows carry no check.
    Check(w, L"15619");
    Check(w, L"15620");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定恢复选择的订单?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"恢复订单2个").Icon(0);
    in::Click(Find(w, L"#mnu_restore_histrade"));
    qvview::Pump();
    EXPECT_FALSE(Shown(w).count(L"15619"));
    EXPECT_FALSE(Shown(w).count(L"15620"));
    CloseThroughFrame(w);
  });
  RunWindowModalByName("TradeHistoryWindow", nullptr, nullptr, nullptr);
  // The restore has to bring back whole orders: two heads, four goods lines and six log rows in
  // the live tables. TearDown archives both orders again.
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeID IN (15619, 15620)"), 2);
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_goodslist WHERE TradeID IN (15619, 15620)"), 4);
  EXPECT_EQ(Count("SELECT COUNT(1) FROM g_trade_log WHERE TradeID IN (15619, 15620)"), 6);
}

}  // namespace
}  // namespace qvtest
