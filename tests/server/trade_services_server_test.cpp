// Order log, edit lock, refused-orders list and saved filter groups on the private
// MariaDB with the demo data and the server's stand-in procedures, logged in as admin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/framework/view.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/filter_groups.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"
#include "tests/server/admin_session_fixture.h"

using htmlayout::dom::element;

namespace {

using TradeServicesOnServer = qvtest::AdminOnServer;

TEST_F(TradeServicesOnServer, CheckOutListsTheClerksOrderThenCheckInReleases) {
  const std::string holders = "SELECT CONCAT(TradeID, ':', CheckoutOperatorID, ':', CheckoutOperatorName) "
                              "FROM g_trade_tradelist WHERE TradeID IN (9, 10, 11) ORDER BY TradeID";
  TradeErrorRows rows;
  // The call returns true although order 11 is refused: orders that can't be locked are reported
  // in rows, while the others are still checked out. A caller has to look at rows as well as the
  // result.
  ASSERT_TRUE(CheckoutTrades({9, 10, 11}, false, kCheckoutReview, rows));
  EXPECT_EQ(rows, (TradeErrorRows{{L"QT2026120011", L"订单已被zhangmin签出", L"11"}}));
  EXPECT_EQ(Column(holders), (std::vector<std::string>{"9:1:admin", "10:1:admin", "11:2:zhangmin"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID IN (9, 10) AND CheckoutTime IS NULL"),
            (std::vector<std::string>{"0"}));

  ShowInvalidList(L"签出失败订单", {L"订单编号", L"操作失败原因"}, rows);
  ASSERT_EQ(OpenWindowCount(), 1u);
  element table = FirstOpenWindow()->root().find_first(L"#invalid_list");
  ASSERT_TRUE(table);
  // The heading row plus one refused order. It is fatal because child(1) is read next.
  ASSERT_EQ(table.children_count(), 2u);
  EXPECT_EQ(table.child(1).child(0).text(), L"QT2026120011");
  EXPECT_EQ(table.child(1).child(1).text(), L"订单已被zhangmin签出");

  // The batch line takes its operator from the session's user on the server.
  TradeUtils::WriteTradeLogBatch({9, 10, 10, 999999}, L"服务器测试签出", nullptr);
  // Order 10 was passed twice but gets one line, and the unknown 999999 gets none.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', OperatorID) FROM g_trade_log WHERE LogDetail=? ORDER BY TradeID",
                   {"服务器测试签出"}),
            (std::vector<std::string>{"9:1", "10:1"}));

  // The lock check sees the lock, the refund and the status.
  std::vector<int> ids = {9, 13, 11, 10};
  rows.clear();
  // ids is both input and output: rejected orders are removed and the rest keep their order, so
  // {9, 13, 11, 10} becomes {9, 10}. Each rejected order gets one reason; 13 also has a refund,
  // but the missing lock is reported first.
  ASSERT_TRUE(CheckTradesEditable(ids, true, true, true, 2, rows));
  EXPECT_EQ(ids, (std::vector<int>{9, 10}));
  EXPECT_EQ(rows, (TradeErrorRows{{L"QT2026120013", L"订单未签出,请先签出", L"13"},
                                  {L"QT2026120011", L"订单已被zhangmin签出", L"11"}}));
  ids = {9, 13, 11, 1};
  rows.clear();
  // With the first flag off the lock is ignored: 11 passes although zhangmin holds it, and 13 is
  // now rejected for its refund. Order 1 fails on its status.
  ASSERT_TRUE(CheckTradesEditable(ids, false, true, true, 2, rows));
  EXPECT_EQ(ids, (std::vector<int>{9, 11}));
  EXPECT_EQ(rows, (TradeErrorRows{{L"QT2026120013", L"订单有退款", L"13"}, {L"QT2026120001", L"订单状态已改变", L"1"}}));

  rows.clear();
  ASSERT_TRUE(CheckinTrades({9, 10, 11}, rows));
  EXPECT_EQ(rows, (TradeErrorRows{{L"QT2026120011", L"订单由zhangmin签出,不能签入", L"11"}}));
  // A released order has operator 0 and an empty name, hence "9:0:". Order 11 stays with its
  // holder.
  EXPECT_EQ(Column(holders), (std::vector<std::string>{"9:0:", "10:0:", "11:2:zhangmin"}));

  ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE LogDetail=?", {"服务器测试签出"});
}

TEST_F(TradeServicesOnServer, NotesAndRemarkChange) {
  const int before = TradeUtils::CountTradeNotes(10);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(TradeUtils::CountTradeNotes(999999), 0);
  TradeUtils::AddTradeNote(10, L"服务器测试备注");
  // Compared with the count read at the start, so this step checks the increase alone.
  EXPECT_EQ(TradeUtils::CountTradeNotes(10), before + 1);

  TradeUtils::UpdateAppendRemark(9, L"加急");
  // The newest log row of order 9 is the one just written. The final 1 in the text says that
  // LogTime was filled in.
  EXPECT_EQ(Column("SELECT CONCAT(OperatorID, ':', LogDetail, ':', LogTime IS NOT NULL) FROM g_trade_log "
                   "WHERE TradeID=9 ORDER BY RecID DESC LIMIT 1"),
            (std::vector<std::string>{"1:打印备注从[加急] 修改到 [加急]:1"}));
  // The time limit spares older rows that happen to have the same text.
  ExecuteWithValues(s_,
                    "DELETE FROM g_trade_log WHERE LogDetail IN (?, ?) AND LogTime > NOW() - INTERVAL 1 HOUR",
                    {"服务器测试备注", "打印备注从[加急] 修改到 [加急]"});
}

TEST_F(TradeServicesOnServer, SavedGroupsRestore) {
  htmlayout::Document doc;
  doc.LoadHtml(R"(<html><body><div id="tradesort">
    <input type="text" id="edt_tradeno"><input type="checkbox" id="chk_refund">
    <select id="sel_status"><option value="1">预订单</option><option value="2">待审核</option></select>
    <input type="date" id="dt_begin"></div></body></html>)");
  auto controls = doc.root().select_all(L"#tradesort input[id],#tradesort select[id]");
  TradeUtils::LoadFilterGroup(doc.root(), L"待审核订单", 1, controls);
  // Each kind of control gets its own value type back: text, true or false, a number for the
  // option, and a date.
  EXPECT_EQ(doc.root().find_first(L"#edt_tradeno").get_value(), json::value(L"QT2026"));
  EXPECT_EQ(doc.root().find_first(L"#chk_refund").get_value(), json::value(true));
  EXPECT_EQ(doc.root().find_first(L"#sel_status").get_value(), json::value(2));
  EXPECT_EQ(doc.root().find_first(L"#dt_begin").get_value(), json::value::date(2026, 12, 1));

  // A quote and a backslash test the escaping, and the 200 added characters, 208 in all, test that
  // a long value is not cut.
  const std::wstring text = L"引号\"和\\反斜杠" + std::wstring(200, L'长');
  doc.root().find_first(L"#edt_tradeno").set_value(json::value(text));
  TradeUtils::SaveFilterGroup(L"服务器测试分组", 1, controls);
  // Emptied before loading, so the text can only come back from the stored group.
  doc.root().find_first(L"#edt_tradeno").set_value(json::value(L""));
  TradeUtils::LoadFilterGroup(doc.root(), L"服务器测试分组", 1, controls);
  EXPECT_EQ(doc.root().find_first(L"#edt_tradeno").get_value(), json::value(text));
  ExecuteWithValues(s_, "DELETE FROM g_cfg_filter WHERE Name=?", {"服务器测试分组"});
}

}  // namespace
