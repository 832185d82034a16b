// The print centre's batch actions on the private MariaDB with the demo data and the
// stand-in procedures: a courier change refused for the order the clerk holds, freeze
// and unfreeze, the edit lock, reject back to review, direct send, print marks and a
// batch number with its search. The orders touched are put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "goods/picker_fixture.h"
#include "platform/htmlayout/events.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Spliced as it stands into the IN lists of the backup, the batch update and the delete, so all
// three cover the same rows. An order that a new test changes must be added here, or TearDown
// won't restore it.
constexpr const char* kOrders = "7311,7312,7313,7318,7319,7320";

class TradePrintBatchOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // The highest log id before the test; rows above it count as the test's own. An empty table
    // gives "0", so every later row still matches.
    lastLog_ = Column("SELECT IFNULL(MAX(RecID), 0) FROM g_trade_log").at(0);
    // A run that stopped before TearDown can leave this table behind, and the CREATE below would
    // then fail.
    ExecuteWithValues(s_, "DROP TABLE IF EXISTS qv_print_batch_backup");
    // The copy must come before the update below, so that it keeps the orders' own batch numbers.
    ExecuteWithValues(s_, std::string("CREATE TABLE qv_print_batch_backup AS SELECT * FROM g_trade_tradelist "
                                      "WHERE TradeID IN (") + kOrders + ")");
    ExecuteWithValues(s_, std::string("UPDATE g_trade_tradelist SET PrintBatchNO='QVBATCH75' WHERE TradeID IN (") +
                              kOrders + ")");
  }
  void TearDown() override {
    // The changed rows go first, since the backup brings back the same TradeIDs.
    ExecuteWithValues(s_, std::string("DELETE FROM g_trade_tradelist WHERE TradeID IN (") + kOrders + ")");
    ExecuteWithValues(s_, "INSERT INTO g_trade_tradelist SELECT * FROM qv_print_batch_backup");
    ExecuteWithValues(s_, "DROP TABLE qv_print_batch_backup");
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > " + lastLog_);
    // The base teardown comes last because the statements above still need s_.
    PickerOnServer::TearDown();
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Leaves exactly `ids` checked: the first loop clears the state on every listed row, the second
  // sets it. The actions that follow work on this selection.
  static void Only(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (int id : Ids(List(w))) Row(List(w), id).set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) Row(List(w), id).set_state(htmlayout::STATE_CHECKED);
  }
  // Opens the context menu over `row` as the pointer would (without changing the
  // checked rows), shows the sub-menus holding the item and clicks it.
  static void ClickItem(htmlayout::CCoolWindow* w, const wchar_t* selector, int row = 0) {
    // Row 0 stands for the first order row in the list; any other value is a TradeID.
    const element anchor = row ? Row(List(w), row) : List(w).find_first(L":root > tr[rec_id]");
    htmlayout::BEHAVIOR_EVENT_PARAMS opening;
    opening.cmd = htmlayout::POPUP_REQUEST;
    opening.heTarget = anchor;
    opening.he = Find(w, L"#trade_ctx_menu");
    anchor.send_event(opening);
    const element item = Find(w, selector);
    // An ASSERT here only returns from ClickItem; the calling test carries on with its next line.
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    // The walk up from the item collects the innermost menu first, so going backwards opens the
    // outer menus before those nested in them. A menu inside an li pops up at that li, the
    // outermost one at the row.
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent().tag() == L"li" ? m->parent() : anchor);
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // NULL reads as an empty string. An id without a row makes at(0) throw, so a deleted order can't
  // pass for an empty field.
  std::string Field(const char* column, int id) {
    return Column(std::string("SELECT IFNULL(") + column + ", '') FROM g_trade_tradelist WHERE TradeID=" +
                  std::to_string(id))
        .at(0);
  }
  // The searched batch's orders still waiting in the print centre.
  std::string Listed() {
    return Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE PrintBatchNO='QVBATCH75' AND TradeStatus=5").at(0);
  }
  std::string lastLog_;
};

// The check-in and its log line go together: a failing line leaves the order checked out.
TEST_F(TradePrintBatchOnServer, ACheckInWhoseLogLineFailsLeavesTheOrderCheckedOut) {
  StandInWindows standIns;
  standIns.Register("InvalidListWindow", 1);
  // Fails only the insert of the check-in line; log lines with another LogDetail, such as one from
  // the checkout, still go in.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_checkin_log BEFORE INSERT ON g_trade_log FOR EACH ROW "
                        "IF NEW.LogDetail = '打印签入订单' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志写入失败'; "
                        "END IF");
  boxes_.ExpectMessageBox(win::IDOK);
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(14)));
    in::TypeText(Find(w, L"#t_search_keyword"), L"QVBATCH75");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    Only(w, {7311});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_checkout_trade")));
    qvview::Pump();
    // The check-in below proves nothing unless the order is really held first.
    ASSERT_EQ(Field("CheckoutOperatorID", 7311), "1");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_checkin_trade")));
    qvview::Pump();
    EXPECT_EQ(Field("CheckoutOperatorID", 7311), "1");
    EXPECT_EQ(Row(List(w), 7311).get_attribute(L"checkio", L""), L"1");
    // With the trigger gone, the same click in the same window has to succeed, so the failed
    // attempt must leave the order ready for another try.
    ExecuteWithValues(s_, "DROP TRIGGER qv_test_checkin_log");
    EXPECT_TRUE(in::Click(Find(w, L"#btn_checkin_trade")));
    qvview::Pump();
    EXPECT_EQ(Field("CheckoutOperatorID", 7311), "0");
    // The default "none" tells a removed attribute from one left empty.
    EXPECT_EQ(Row(List(w), 7311).get_attribute(L"checkio", L"none"), L"none");
  });
  // A failed ASSERT in the lambda leaves only the lambda and skips the DROP there; this one still
  // runs. IF EXISTS covers the normal path, where the trigger is already gone.
  ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_checkin_log");
  const std::vector<win::MessageBoxRequest> shown = boxes_.Boxes();
  ASSERT_FALSE(shown.empty());
  // rfind from position 0 is a prefix test: the box must start with this title line.
  EXPECT_EQ(shown.back().text.rfind(L"解锁失败\n", 0), 0u) << qv::WideToUtf8(shown.back().text);
  EXPECT_NE(shown.back().text.find(L"日志写入失败"), std::wstring::npos);
  // Two clicks but one line: the refused attempt must leave no log row.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', LogDetail) FROM g_trade_log WHERE RecID > " + lastLog_ +
                   " AND LogDetail LIKE '%签入%'"),
            std::vector<std::string>{"7311:打印签入订单"});
}

TEST_F(TradePrintBatchOnServer, BatchActionsChangeTheDemoOrders) {
  StandInWindows standIns;
  std::vector<CErrorList> reports;
  standIns.Register("ErrorListWindow", 1, [&](const StandInRun&, void* p) { reports.push_back(*static_cast<CErrorList*>(p)); });
  standIns.Register("InvalidListWindow", 1);
  // The reason is written into the caller's own JSON value and must turn up in the log line of
  // order 7313.
  standIns.Register("TradeInputWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("FreezeReason", json::value(L"等客户确认"));
  });
  standIns.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("reason", json::value(L"地址错了"));
  });
  standIns.Register("SetPrintStatusWindow", 1, [](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    m->set_item("bPrintExpress", json::value(1));
    m->set_item("bPrintSndBill", json::value(1));
    m->set_item("bPrintInvoice", json::value(0));
  });
  const std::string oldCourier = Field("LogisticID", 7318);
  // The count is of checked orders, so it includes 7318, which is refused later.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 3 个订单修改物流公司?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"订单将驳回审核，到审核界面重新审核此订单！");
  boxes_.ExpectMessageBox(win::IDYES);  // the batch number
  Run("TradePrintWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(14)));
    in::TypeText(Find(w, L"#t_search_keyword"), L"QVBATCH75");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    ASSERT_EQ(Ids(List(w)).size(), 6u);

    Only(w, {7311, 7312, 7318});
    // Puts one known courier in the sub-menu, so the click below doesn't depend on which entries
    // the page filled in.
    Find(w, L"#mnu_modify_logistic_batch_used").set_html(L"<li value=\"3\">demo</li>");
    ClickItem(w, L"#mnu_modify_logistic_batch_used > li[value=\"3\"]");
    EXPECT_EQ(Row(List(w), 7311).get_attribute(L"data-LogisticID", L""), L"3");

    Only(w, {7313});
    ClickItem(w, L"#mnu_freeze");
    EXPECT_EQ(Field("bFreezed", 7313), "1");
    ClickItem(w, L"#mnu_unfreeze");
    EXPECT_EQ(Field("bFreezed", 7313), "0");

    // 7311 stays checked out to the end, so the batch number step below also covers an order held
    // by operator 1.
    Only(w, {7311});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_checkout_trade")));
    qvview::Pump();
    EXPECT_EQ(Field("CheckoutOperatorID", 7311), "1");

    Only(w, {7319});
    ClickItem(w, L"#mnu_goto_check");
    EXPECT_FALSE(Row(List(w), 7319));
    // the pager counts the orders still waiting to print, without a new search
    EXPECT_EQ(qv::WideToUtf8(Find(w, L"#total_count").text()), Listed());
    // Fixes the number itself as well: six orders less the rejected 7319. Sending 7320 takes it to
    // 4.
    EXPECT_EQ(Listed(), "5");

    Only(w, {7312});
    ClickItem(w, L"#mnu_set_printstatus");
    EXPECT_EQ(Row(List(w), 7312).get_attribute(L"data-bPrintSndBill", L""), L"1");

    Only(w, {7320});
    EXPECT_TRUE(in::Click(Find(w, L"#btn_send_goods")));
    qvview::Pump();
    EXPECT_FALSE(Row(List(w), 7320));
    EXPECT_EQ(qv::WideToUtf8(Find(w, L"#total_count").text()), Listed());

    Only(w, {7311, 7312});
    ClickItem(w, L"#mnu_set_batchno");
    // The menu is opened over 7311, so the search takes that row's new number. 7313 and 7318 keep
    // the old one and must drop out of the list.
    ClickItem(w, L"#mnu_search_batchno", 7311);
    std::vector<int> batch = Ids(List(w));
    // The order of the rows in the list is not part of this check.
    std::sort(batch.begin(), batch.end());
    EXPECT_EQ(batch, (std::vector<int>{7311, 7312}));
    // The refused-orders report may be the first open window now.
    win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(Field("LogisticID", 7311), "3");
  EXPECT_EQ(Field("LogisticID", 7312), "3");
  EXPECT_EQ(Field("LogisticID", 7318), oldCourier);
  // Of the three orders checked for the courier change, 7311 and 7312 take courier 3, and only
  // 7318 is reported.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Rows, std::vector<std::wstring>{L"QVP202600018***订单已被zhangmin签出"});
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID=7313 AND LogDetail LIKE '%等客户确认%' AND RecID > " +
                   lastLog_)
                .at(0),
            "1");
  EXPECT_EQ(Field("TradeStatus", 7319), "2");
  EXPECT_EQ(Field("TradeStatus", 7320), "8");
  EXPECT_EQ(Field("bSnd", 7320), "1");
  EXPECT_EQ(Field("bPrintExpress", 7312), "1");
  EXPECT_EQ(Field("bPrintSndBill", 7312), "1");
  // The number is generated, so only its prefix is checked, and then that both orders share it.
  EXPECT_EQ(Field("PrintBatchNO", 7311).substr(0, 2), "PC");
  EXPECT_EQ(Field("PrintBatchNO", 7311), Field("PrintBatchNO", 7312));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_log WHERE TradeID=7319 AND LogDetail='驳回审核:地址错了' AND RecID > " +
                   lastLog_)
                .at(0),
            "1");
}

}  // namespace
}  // namespace qvtest
