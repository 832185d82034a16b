// The print centre's batch actions over the dti test peer (SQLite): the frame's row
// checks, the batch field changes, freezing and the edit lock, the custom attributes,
// the context-menu edits, sending, print marks, batch numbers and the stock-out
// cancel. Procedures answer from canned tables; statements are checked by text and
// bound values, plain updates by the database afterwards.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/input.h"
#include "services/bill_printer/print_batch_no.h"
#include "services/trade_utils/invalid_list.h"
#include "tests/orders/bound_items.h"
#include "tests/orders/trade_print_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// canned_pass and canned_stockout hold exactly one row each, which tests update and the rewritten
// selects read. Order 1 owns two goods codes and order 2 one, so a test can tell whose codes were
// touched. Courier 5 allows its numbers to be edited; courier 6 stands for an electronic waybill
// that does not.
const char* kBatchTables = R"(
create table canned_refusals(Pos INT, BillID INT, TradeNO VARCHAR(255), ErrorMsg VARCHAR(255));
create table canned_pass(n INT);
insert into canned_pass values(0);
create table canned_stockout(code INT, msg VARCHAR(255));
insert into canned_stockout values(0, '');
create table g_goods_sncode(SNID INTEGER PRIMARY KEY, TradeID INT, SNStatus INT);
insert into g_goods_sncode(TradeID, SNStatus) values(1, 2), (1, 2), (2, 2);
insert into g_cfg_recordflag values(4, '#99FF99', '新品', 2);
insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, bBlockUp) values
  (5, '中通', 'ZTO', 0), (6, '顺丰电子面单', 'SF-RM', 0);
update g_trade_tradelist set LogisticID = 5, PostID = 'ZT001' where TradeID = 1;
update g_trade_tradelist set LogisticID = 5 where TradeID = 2;
)";

// Every bound value must be present, so a missing binding fails the statement.
std::string Canned(const char* columns, int values) {
  // Canned("TradeNO, ErrorMsg", 2) gives "SELECT TradeNO, ErrorMsg FROM canned_refusals WHERE 1
  // AND ? IS NOT NULL AND ? IS NOT NULL ORDER BY Pos". The WHERE 1 lets each condition start with
  // AND, and Pos keeps the order passed to Refuse.
  std::string sql = std::string("SELECT ") + columns + " FROM canned_refusals WHERE 1";
  for (int i = 0; i < values; ++i) sql += " AND ? IS NOT NULL";
  return sql + " ORDER BY Pos";
}

// Most procedures are replaced by selects that only return refusals and change no order. Tests of
// those actions therefore check the bound values and the patched rows, while actions done by plain
// updates are checked in the database.
class TradePrintBatchTest : public TradePrintTest {
 protected:
  void SetUp() override {
    TradePrintTest::SetUp();
    db_.Exec(kBatchTables);
    // The number given to Canned must equal the count of values bound by the call it replaces;
    // here these are the kind of change, the order ids, the new value and the user. The column
    // lists differ because each caller reads its own set.
    RewriteWhen("SP_TRADES_MODIFY_BATCH", Canned("TradeNO, ErrorMsg", 4));
    RewriteWhen("SP_DIRECT_SEND_TRADES", Canned("TradeNO, ErrorMsg", 3));
    RewriteWhen("SP_SET_PRINT_STATUS", Canned("TradeNO, ErrorMsg, BillID", 5));
    RewriteWhen("SP_REVERT_CHECK_TRADES", Canned("BillID, TradeNO, ErrorMsg", 4));
    RewriteWhen("SP_CHECKOUT_TRADES", "SELECT TradeNO, ErrorMsg, BillID AS TradeID FROM canned_refusals WHERE "
                                      ":CurrentUserID > 0 AND :TradeIDs <> '' AND :bForce >= 0 AND :CheckoutType > 0");
    RewriteWhen("SP_CHECKIN_TRADES", "SELECT TradeNO, ErrorMsg, BillID AS TradeID FROM canned_refusals WHERE "
                                     ":CurrentUserID > 0 AND :TradeIDs <> ''");
    // SQLite has no session variables or session user: the values are selected instead,
    // the check-in log (of order 1 only) takes the user of the test.
    RewriteWhen("SET @TRADE_REVERT", "select :bClearExpress, :bClearSendbill");
    RewriteWhen("IFNULL(FN_CUR_USER_ID(), 0)", "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) "
                                               "SELECT 1, 9, :LogDetail");
    RewriteWhen("SELECT @PassCount", "SELECT n FROM canned_pass");
    // This one does change data, but only while the canned code is 0. With another code the mark
    // stays, and the two selects below hand the code and its message to the caller, as a refusal
    // by the procedure would.
    RewriteWhen("SP_CANCEL_STOCKOUT_TRADE", "UPDATE g_trade_tradelist SET bStockout = 0 WHERE ? > 0 AND TradeID = ? "
                                            "AND (SELECT code FROM canned_stockout) = 0");
    RewriteWhen("select @ResultCode", "SELECT code FROM canned_stockout");
    RewriteWhen("select @ErrorMsg", "SELECT msg FROM canned_stockout");
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
    standIns_.Register("InvalidListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* p = static_cast<InvalidListParams*>(param);
      invalid_.push_back({p->title, p->rows});
    });
  }

  // The pass count is kept apart from the refused rows because the procedure reports it
  // separately. A test has to set both so that they fit: two orders with one refused means a count
  // of 1. Left out, it is 0.
  void Refuse(const std::vector<std::pair<int, std::string>>& rows, int pass = 0) {
    db_.Exec("delete from canned_refusals");
    int pos = 0;
    for (const auto& [id, no] : rows)
      db_.Exec("insert into canned_refusals values(" + std::to_string(++pos) + ", " + std::to_string(id) + ", '" + no +
               "', '订单已被张敏签出')");
    db_.Exec("update canned_pass set n = " + std::to_string(pass));
  }
  // Only adds marks: rows checked earlier stay checked, and an empty list changes nothing. A test
  // that needs a smaller selection clears the state itself.
  static void Check(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    for (int id : ids) Row(w, id).set_state(htmlayout::STATE_CHECKED);
  }
  // Shows the menus that hold the item, as the pointer would, then clicks it.
  static void ClickMenuItem(htmlayout::CCoolWindow* w, const std::wstring& selector) {
    element item = Find(w, selector.c_str());
    ASSERT_TRUE(item) << qv::WideToUtf8(selector);
    // Menus are gathered from the item outwards and shown from the outermost in. A submenu opens
    // at its li, while a top menu has no such parent and is anchored at the last order row.
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible())
        m->show_popup(m->parent().tag() == L"li" ? m->parent() : Find(w, L"#trade_list > tr:last-child"));
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // Replaces whatever the page bound to the menu, so the items a test clicks do not depend on the
  // data. It has to run after the window has opened, and the texts are inserted as HTML without
  // escaping.
  static void FillMenu(htmlayout::CCoolWindow* w, const wchar_t* selector, std::vector<std::pair<int, std::wstring>> items) {
    std::wstring html;
    for (const auto& [v, t] : items) html += L"<li value=\"" + std::to_wstring(v) + L"\">" + t + L"</li>";
    Find(w, selector).set_html(html);
  }
  // The values of the last request holding `part`, without names and types.
  std::vector<std::string> Bound(const std::string& part) const {
    // Gives an empty list when nothing was sent, so a comparison with expected values fails
    // without reading past the end. Earlier matching requests are ignored.
    const std::vector<DtiRequest> all = Sent(part);
    return all.empty() ? std::vector<std::string>{} : Values(all.back());
  }
  // The TradeInputWindow stand-in: records (rec_id, type) and fills `members`.
  void Input(int result, std::vector<std::pair<std::string, json::value>> members) {
    input_ = std::make_unique<StandInWindows>();
    input_->Register("TradeInputWindow", result, [this, members](const StandInRun&, void* param) {
      auto* m = static_cast<json::value*>(param);
      asked_.emplace_back(m->get_item("rec_id").get(0), m->get_item("type").get(0));
      for (const auto& [k, v] : members) m->set_item(k.c_str(), v);
    });
  }

  std::vector<CErrorList> reports_;
  std::vector<std::pair<std::wstring, TradeErrorRows>> invalid_;
  std::unique_ptr<StandInWindows> input_;
  std::vector<std::pair<int, int>> asked_;
};

// ---- the frame's row checks --------------------------------------------------------

// Row attributes -> boxes, rows taken, action goes on.
TEST_F(TradePrintBatchTest, RowChecksAskAndRefuseInTheirOrder) {
  using TradeBatch::PrintedGuard;
  // These values become row attributes. Warehouse 0 does not count as a different one: 1 then 2
  // raises the question, 0 then 2 does not.
  struct Row_ {
    int warehouse, logistic, printed;
  };
  struct Case {
    const char* what;
    std::vector<Row_> rows;
    // As the cases show, the first flag demands one courier for all rows, the second refuses
    // courier 0, and the third asks about mixed warehouses. The fourth member picks which print
    // mark is guarded; the cases that leave it out ask nothing about printing.
    TradeBatch::RowChecks checks;
    const char* prevent;  // trade_bPreventPrintTwice; null: unset
    std::vector<std::pair<std::wstring, int>> boxes;  // text, answer
    // True does not mean that rows are left. When the only order is printed and reprinting is
    // prevented, the check goes on with an empty list, so a caller has to deal with zero rows.
    bool goesOn;
    std::vector<int> taken;  // row positions
  } cases[] = {
      {"warehouses 1, 2, 3 ask once", {{1, 5, 0}, {2, 5, 0}, {3, 5, 0}}, {false, false, true}, nullptr,
       {{L"所选订单不全为同一仓库，是否继续？", win::IDYES}}, true, {0, 1, 2}},
      {"warehouses 1, 2 and No", {{1, 5, 0}, {2, 5, 0}}, {false, false, true}, nullptr,
       {{L"所选订单不全为同一仓库，是否继续？", win::IDNO}}, false, {}},
      {"warehouse 0 then 2 asks nothing", {{0, 5, 0}, {2, 5, 0}}, {false, false, true}, nullptr, {}, true, {0, 1}},
      {"two couriers", {{1, 5, 0}, {1, 6, 0}}, {true, false, true}, nullptr,
       {{L"所选择的订单必须是相同的物流", win::IDOK}}, false, {}},
      {"courier 0 where required", {{1, 0, 0}}, {true, true, false}, nullptr,
       {{L"请先设置订单的配送物流", win::IDOK}}, false, {}},
      {"courier 0 where not required", {{1, 0, 0}, {1, 0, 0}}, {true, false, false}, nullptr, {}, true, {0, 1}},
      {"printed, prevent on: once, unprinted taken", {{1, 5, 1}, {1, 5, 0}, {1, 5, 1}},
       {false, false, false, PrintedGuard::SendBill}, "1",
       {{L"订单已打印发货单，不可重复打印！", win::IDOK}}, true, {1}},
      {"printed, prevent off, No", {{1, 5, 1}, {1, 5, 0}, {1, 5, 1}}, {false, false, false, PrintedGuard::Waybill},
       "0", {{L"订单已打印物流单，确定重新打印吗？", win::IDNO}}, true, {1}},
      {"printed, prevent unset, Yes", {{1, 5, 1}, {1, 5, 0}, {1, 5, 1}},
       {false, false, false, PrintedGuard::SendBill}, nullptr,
       {{L"订单已打印发货单，确定重新打印吗？", win::IDYES}}, true, {0, 1, 2}},
      {"all printed, prevent on", {{1, 5, 1}}, {false, false, false, PrintedGuard::Waybill}, "1",
       {{L"订单已打印物流单，不可重复打印！", win::IDOK}}, true, {}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#trade_list");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Clearing the settings for each case makes a null really mean unset. Unset behaves like
      // "0": the user is asked about reprinting and not refused.
      db_.Exec("delete from g_cfg_sys");
      if (c.prevent)
        db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_bPreventPrintTwice', '") +
                 c.prevent + "')");
      std::wstring html;
      // Both print marks get the same value, so the guard alone decides whether the message speaks
      // of the delivery note or the waybill.
      for (std::size_t i = 0; i < c.rows.size(); ++i)
        html += L"<tr rec_id=\"" + std::to_wstring(i + 1) + L"\" data-warehouseid=\"" +
                std::to_wstring(c.rows[i].warehouse) + L"\" data-LogisticID=\"" + std::to_wstring(c.rows[i].logistic) +
                L"\" data-bPrintSndBill=\"" + std::to_wstring(c.rows[i].printed) + L"\" data-bPrintExpress=\"" +
                std::to_wstring(c.rows[i].printed) + L"\" check=\"1\"><td>x</td></tr>";
      list.set_html(html);
      for (const auto& [text, answer] : c.boxes)
        boxes_.ExpectMessageBox(answer).Caption(L"雀洛管理系统").Text(text);
      std::vector<element> taken;
      const std::vector<element> rows = TradeBatch::CheckedRows(list);
      EXPECT_EQ(TradeBatch::CheckRows(w->hwnd(), rows, c.checks, taken), c.goesOn);
      std::vector<int> positions;
      // The rows were numbered from 1, so subtracting 1 gives the position in the case: {1} means
      // that only the second row was taken.
      for (const element& t : taken) positions.push_back(t.get_attribute_int(L"rec_id", 0) - 1);
      // After a refusal the contents of taken are left open, and callers must not use them.
      if (c.goesOn) {
        EXPECT_EQ(positions, c.taken);
      }
      // A step still pending would mean that an expected question was not asked. Checking inside
      // the loop ties it to the case at fault.
      EXPECT_EQ(boxes_.PendingSteps(), 0u);
    }
  });
}

TEST_F(TradePrintBatchTest, HiddenRowsAreLeftToAllRowsActionsAndServerChecksTheCourier) {
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    TradeBatch::HideRow(Row(w, 2));
    // Sets the mark again after hiding, so that the row is hidden and checked at once. CheckedRows
    // then returns both rows and VisibleRows only order 1.
    Row(w, 2).set_attribute(L"check", L"1");
    const std::vector<element> all = TradeBatch::CheckedRows(Find(w, L"#trade_list"));
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(TradeBatch::VisibleRows(all).size(), 1u);
    // Order 3 has no courier in the database: the server's check refuses the pair.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"所选择的订单必须是相同的物流");
    EXPECT_FALSE(TradeBatch::CheckSameLogisticsOnServer(w->hwnd(), {1, 3}, 5));
    EXPECT_TRUE(TradeBatch::CheckSameLogisticsOnServer(w->hwnd(), {1, 2}, 5));
    const std::vector<DtiRequest> sent = Sent("LogisticID!=:LogisticID");
    ASSERT_FALSE(sent.empty());
    // The ids are written into the text while the courier is bound. LIMIT 1 is enough because a
    // single order with another courier already refuses the whole selection.
    EXPECT_EQ(sent.back().sql, "SELECT 1 FROM g_trade_tradelist WHERE TradeID IN (1,2) AND LogisticID!=:LogisticID LIMIT 1");
  });
}

TEST_F(TradePrintBatchTest, TheDeskLimitTakes4000CharactersAndRefuses4799) {
  // 800 ids of five digits with 799 commas make 4000 + 799 = 4799 characters. 666 ids make 3330 +
  // 665 = 3995, and five more digits fill them up to exactly 4000, which is still accepted.
  std::vector<int> ids666(666, 12345), ids800(800, 12345);
  std::wstring pass = TradeBatch::IdText(ids666), fail = TradeBatch::IdText(ids800);
  EXPECT_EQ(fail.size(), 4799u);
  pass += std::wstring(4000 - pass.size(), L'1');
  EXPECT_TRUE(TradeBatch::CheckDeskIdText(nullptr, pass));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"一次所选订单过多，请重新选择");
  EXPECT_FALSE(TradeBatch::CheckDeskIdText(nullptr, fail));
}

// ---- batch field changes -----------------------------------------------------------

// (member, rows checked, refusals, pass count) -> question, bound values, rows changed,
// report or "全部修改成功！".
TEST_F(TradePrintBatchTest, FieldChangesFollowTheMemberTable) {
  // One row per change: the menu item clicked, what the server answers, and what must follow from
  // it. The window is opened anew for each case and the canned procedure stores nothing, so the
  // cases start from the same orders.
  struct Case {
    const char* what;
    const wchar_t* menu;
    int item;
    std::vector<int> checked;
    std::vector<std::pair<int, std::string>> refused;
    int pass;
    // The picker asks even for one order, while courier and flag ask only from two on. Only the
    // picker confirms a full success with a message.
    std::vector<std::wstring> boxes;  // expected texts, answered Yes / OK
    std::string kind, ids, value;
    // Lists the orders whose rows must show the new value. For the picker no row content is
    // compared, so its list is empty even where the change succeeds.
    std::vector<int> changed;
    int reportRows;  // -1 none
    const wchar_t* title;
  } cases[] = {
      {"courier, one order, no question", L"#mnu_modify_logistic_batch_used", 6, {1}, {}, 1, {}, "4", "1", "6", {1},
       -1, nullptr},
      {"courier, two, one refused", L"#mnu_modify_logistic_batch_used", 6, {1, 2}, {{2, "AB1"}}, 1,
       {L"确定要对选中的 2 个订单修改物流公司?"}, "4", "1,2", "6", {1}, 1, L"修改物流订单错误列表"},
      {"flag, one order", L"#mnu_sel_flag", 4, {2}, {}, 1, {}, "1", "2", "4", {2}, -1, nullptr},
      {"flag, all refused", L"#mnu_sel_flag", 4, {1, 2}, {{1, "A_1"}, {2, "AB1"}}, 0,
       {L"确定要对选中的 2 个订单修改标记?"}, "1", "1,2", "4", {}, 2, L"修改标记订单错误列表"},
      {"picker asks for one order", L"#mnu_choice_pickerlist", 9, {1}, {}, 1,
       {L"确定要对选中的 1 个订单修改拣货员?", L"全部修改成功！"}, "8", "1", "9", {}, -1, nullptr},
      {"picker, count short", L"#mnu_choice_pickerlist", 9, {1, 2}, {{2, "AB1"}}, 1,
       {L"确定要对选中的 2 个订单修改拣货员?"}, "8", "1,2", "9", {}, 1, L"修改订单拣货员错误列表"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Refuse(c.refused, c.pass);
    reports_.clear();
    // A text with an ASCII question mark is a question and gets Yes, any other is a notice and
    // gets OK. New cases have to keep to that mark, or the wrong answer is given.
    for (const std::wstring& t : c.boxes)
      boxes_.ExpectMessageBox(t.find(L"?") != std::wstring::npos ? win::IDYES : win::IDOK)
          .Caption(L"雀洛管理系统")
          .Text(t);
    Open([&](htmlayout::CCoolWindow* w) {
      FillMenu(w, L"#mnu_modify_logistic_batch_used", {{6, L"顺丰电子面单"}});
      FillMenu(w, L"#mnu_sel_flag", {{0, L"无"}, {4, L"新品"}});
      FillMenu(w, L"#mnu_choice_pickerlist", {{9, L"张敏"}});
      Check(w, {});
      for (int id : c.checked) Row(w, id).set_state(htmlayout::STATE_CHECKED);
      ClickMenuItem(w, std::wstring(c.menu) + L" > li[value=\"" + std::to_wstring(c.item) + L"\"]");
      for (int id : {1, 2}) {
        const bool changed = std::find(c.changed.begin(), c.changed.end(), id) != c.changed.end();
        if (c.kind == "4") {
          EXPECT_EQ(Row(w, id).get_attribute(L"data-LogisticID", L"") == L"6", changed) << id;
        }
        if (c.kind == "1") {
          EXPECT_EQ(Row(w, id).get_attribute(L"title", L"") == L"新品", changed) << id;
          EXPECT_EQ(GetElemText(Row(w, id), "[field=TradeFlagID]") == L"新品", changed) << id;
        }
      }
      // After a flag change from the menu the toolbar's chooser must show the same flag. If every
      // order was refused, it is not checked.
      if (c.kind == "1" && !c.changed.empty()) {
        EXPECT_EQ(GetCtrlInt(w, "#sel_flag", -1), 4);
      }
    });
    // The order is kind, ids, value, user. Two orders moved to courier 6 by user 9 give "4",
    // "1,2", "6", "9". Refused orders are part of the ids too, since the server decides about
    // them.
    EXPECT_EQ(Bound("SP_TRADES_MODIFY_BATCH"), (std::vector<std::string>{c.kind, c.ids, c.value, "9"}));
    if (c.reportRows < 0) {
      EXPECT_TRUE(reports_.empty());
    } else {
      // One report per action, however many orders were refused; its rows hold one line for each
      // of them.
      ASSERT_EQ(reports_.size(), 1u);
      EXPECT_EQ(reports_[0].Title, c.title);
      EXPECT_EQ(reports_[0].Header, L"订单编号***错误原因");
      EXPECT_EQ(reports_[0].Rows.size(), static_cast<std::size_t>(c.reportRows));
    }
  }
}

TEST_F(TradePrintBatchTest, EmptySelectionsNoAnswersAndLimitsSendNothing) {
  Refuse({}, 0);
  // Six boxes for the six menu clicks below, in the same order: three with nothing checked, one
  // declined question, one over the limit and one declined at the limit.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改物流的订单");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要标记的记录");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改拣货员的订单");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要对选中的 2 个订单修改物流公司?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"单次选择的订单过多，请不要超过两千条");
  boxes_.ExpectMessageBox(win::IDNO).Text(L"确定要对选中的 2000 个订单修改拣货员?");
  Open([&](htmlayout::CCoolWindow* w) {
    FillMenu(w, L"#mnu_modify_logistic_batch_used", {{6, L"顺丰电子面单"}});
    FillMenu(w, L"#mnu_sel_flag", {{0, L"无"}, {4, L"新品"}});
    FillMenu(w, L"#mnu_choice_pickerlist", {{9, L"张敏"}});
    Check(w, {});
    ClickMenuItem(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
    ClickMenuItem(w, L"#mnu_sel_flag > li[value=\"4\"]");
    ClickMenuItem(w, L"#mnu_choice_pickerlist > li[value=\"9\"]");
    Check(w, {1, 2});
    ClickMenuItem(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
    std::wstring html;
    // 2001 rows are one more than allowed, so the limit message comes in place of the question.
    for (int i = 1; i <= 2001; ++i) html += L"<tr rec_id=\"" + std::to_wstring(i) + L"\" check=\"1\"><td>x</td></tr>";
    Find(w, L"#trade_list").set_html(html);
    ClickMenuItem(w, L"#mnu_choice_pickerlist > li[value=\"9\"]");
    // Removing one row leaves exactly 2000, the largest accepted number, and now the question
    // appears. Together the two clicks pin the limit on both sides.
    Find(w, L"#trade_list > tr:last-child").destroy();
    ClickMenuItem(w, L"#mnu_choice_pickerlist > li[value=\"9\"]");
  });
  EXPECT_TRUE(Sent("SP_TRADES_MODIFY_BATCH").empty());
}

// The flag "无": no colour of its own, the title and cell say "无"; the toolbar's flag
// chooser runs the same change.
TEST_F(TradePrintBatchTest, FlagNoneAndTheFlagChooser) {
  Refuse({}, 1);
  Open([&](htmlayout::CCoolWindow* w) {
    FillMenu(w, L"#mnu_sel_flag", {{0, L"无"}, {4, L"新品"}});
    Check(w, {1});
    // Flag 4 is set first so that there is a colour to take away. Flag 0 must then remove it and
    // not just leave the row as it was.
    ClickMenuItem(w, L"#mnu_sel_flag > li[value=\"4\"]");
    ASSERT_EQ(Row(w, 1).get_style_attribute(L"background-color"), L"#99FF99");
    ClickMenuItem(w, L"#mnu_sel_flag > li[value=\"0\"]");
    EXPECT_NE(Row(w, 1).get_style_attribute(L"background-color"), L"#99FF99");
    EXPECT_EQ(Row(w, 1).get_attribute(L"title", L""), L"无");
    EXPECT_EQ(Row(w, 1).get_attribute(L"data-TradeFlagID", L""), L"0");
    EXPECT_EQ(GetElemText(Row(w, 1), "[field=TradeFlagID]"), L"无");
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_flag"), json::value(4)));
    qvview::Pump();
    EXPECT_EQ(Row(w, 1).get_attribute(L"title", L""), L"新品");
  });
  // Only the last request is read, the one from the chooser. Its values have the same form as
  // those of the menu: kind 1, order 1, flag 4, user 9.
  EXPECT_EQ(Bound("SP_TRADES_MODIFY_BATCH"), (std::vector<std::string>{"1", "1", "4", "9"}));
}

// "+" beside the flag chooser: the flag editor for order flags; only a saved flag
// rereads the chooser.
TEST_F(TradePrintBatchTest, AddFlagRereadsTheChooserOnlyWhenSaved) {
  std::vector<int> kinds;
  // Builds a flag editor that stores a flag whatever result it then returns. The database changes
  // in both runs, so the chooser's options show whether it was read again.
  auto flagWindow = [&](int result, int flagId) {
    auto w = std::make_unique<StandInWindows>();
    w->Register("FlagWindow", result, [&kinds, this, flagId](const StandInRun&, void* p) {
      kinds.push_back(*static_cast<int*>(p));
      db_.Exec("insert into g_cfg_recordflag values(" + std::to_string(flagId) + ", '#FFFFFF', '加急', 2)");
    });
    return w;
  };
  // The first editor returns 2 after storing flag 10, and the chooser must not show it. The second
  // returns 1 after storing flag 9, and the reread then brings in 9 and 10 together.
  auto editor = flagWindow(2, 10);
  Open([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(Find(w, L"#sel_flag option[value=\"4\"]"));
    in::Click(Find(w, L"#btn_add_flag"));
    qvview::Pump();
    EXPECT_FALSE(Find(w, L"#sel_flag option[value=\"10\"]"));
    editor = flagWindow(1, 9);
    in::Click(Find(w, L"#btn_add_flag"));
    qvview::Pump();
    EXPECT_TRUE(Find(w, L"#sel_flag option[value=\"9\"]"));
    EXPECT_TRUE(Find(w, L"#sel_flag option[value=\"10\"]"));
  });
  EXPECT_EQ(kinds, (std::vector<int>{2, 2}));
}

TEST_F(TradePrintBatchTest, ADatabaseErrorSaysSoShowsNoReportAndLeavesTheRows) {
  // Fails only the batch change, so the queries that load the page still work. The order must keep
  // courier 5 on the page, because a row is patched only after the server has answered.
  FailWhere([](const DtiRequest& r) { return r.sql.find("SP_TRADES_MODIFY_BATCH") != std::string::npos; });
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"网络错误，请重试");
  Open([&](htmlayout::CCoolWindow* w) {
    FillMenu(w, L"#mnu_modify_logistic_batch_used", {{6, L"顺丰电子面单"}});
    Check(w, {1});
    ClickMenuItem(w, L"#mnu_modify_logistic_batch_used > li[value=\"6\"]");
    EXPECT_EQ(Row(w, 1).get_attribute(L"data-LogisticID", L""), L"5");
  });
  EXPECT_TRUE(reports_.empty());
}

// ---- context menu ------------------------------------------------------------------

// (checked rows' frozen / stocked-out marks) -> disabled items.
TEST_F(TradePrintBatchTest, MenuStatesFollowTheCheckedRows) {
  // Freezing needs a checked row that is not frozen, unfreezing one that is, so a mixed pair
  // leaves both enabled. One frozen row is enough to block going back to review and forced
  // sending.
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::pair<int, int>>> rows;  // id, (frozen, stocked out)
    // Cancelling the stock-out depends on the first checked row alone: with both frozen, order 1
    // is stocked out and order 2 is not, and the item stays enabled. The batch change of waybill
    // numbers is disabled in all four cases.
    std::set<std::wstring> disabled;
  } cases[] = {
      {"none checked", {}, {L"mnu_freeze", L"mnu_unfreeze", L"mnu_stockout_cancel", L"mnu_modify_postid_batch"}},
      {"one frozen of two", {{1, {1, 0}}, {2, {0, 0}}},
       {L"mnu_goto_check", L"mnu_force_send", L"mnu_stockout_cancel", L"mnu_modify_postid_batch"}},
      {"both frozen", {{1, {1, 1}}, {2, {1, 0}}},
       {L"mnu_goto_check", L"mnu_force_send", L"mnu_freeze", L"mnu_modify_postid_batch"}},
      {"first stocked out", {{2, {0, 1}}}, {L"mnu_unfreeze", L"mnu_modify_postid_batch"}},
  };
  Open([&](htmlayout::CCoolWindow* w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // One window serves all cases, so marks left by the previous one are reset before the next
      // is applied.
      for (int id : {1, 2}) {
        Row(w, id).set_state(0, htmlayout::STATE_CHECKED);
        Row(w, id).set_attribute(L"data-bFreezed", L"0");
        Row(w, id).set_attribute(L"data-bStockout", L"0");
      }
      for (const auto& [id, marks] : c.rows) {
        Row(w, id).set_attribute(L"check", L"1");
        Row(w, id).set_attribute(L"data-bFreezed", std::to_wstring(marks.first));
        Row(w, id).set_attribute(L"data-bStockout", std::to_wstring(marks.second));
      }
      // Sends the popup request straight to a row, with the menu as its source, so that the items
      // are set as they are just before the menu is shown. No pointer position is needed.
      htmlayout::BEHAVIOR_EVENT_PARAMS opening;
      opening.cmd = htmlayout::POPUP_REQUEST;
      opening.heTarget = Row(w, 1);
      opening.he = Find(w, L"#trade_ctx_menu");
      Row(w, 1).send_event(opening);
      qvview::Pump();
      for (const wchar_t* id : {L"mnu_freeze", L"mnu_unfreeze", L"mnu_goto_check", L"mnu_force_send",
                                L"mnu_stockout_cancel", L"mnu_modify_postid_batch"}) {
        const element item = Find(w, (L"#" + std::wstring(id)).c_str());
        EXPECT_EQ(item.has_attribute(L"disabled"), c.disabled.count(id) > 0) << qv::WideToUtf8(id);
      }
      for (int id : {1, 2}) Row(w, id).remove_attribute(L"check");
    }
  });
}

// ---- freezing and the edit lock ----------------------------------------------------

TEST_F(TradePrintBatchTest, FreezeSkipsFrozenRowsAndReportsByOrderId) {
  // The freeze stores its reason in this column, so it has to exist before the window runs the
  // update.
  db_.Exec("alter table g_trade_tradelist add column FreezeReason VARCHAR(255) DEFAULT ''");
  Input(1, {{"FreezeReason", json::value(L"等客户确认")}});
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    // Marks order 2 as frozen on the page only. Freezing therefore takes order 1 alone, and the
    // later unfreeze of order 2 meets a database that says it is not frozen.
    Row(w, 2).set_attribute(L"data-bFreezed", L"1");
    ClickMenuItem(w, L"#mnu_freeze");
    EXPECT_EQ(Row(w, 1).get_attribute(L"data-bFreezed", L""), L"1");
    // Order 2 is not frozen in the database: unfreezing it is refused by its id.
    Row(w, 1).set_state(0, htmlayout::STATE_CHECKED);
    ClickMenuItem(w, L"#mnu_unfreeze");
    EXPECT_EQ(Row(w, 2).get_attribute(L"data-bFreezed", L""), L"1");
  });
  // A single entry, since only freezing asks for a reason. The pair (0, 8) is the rec_id and the
  // type passed to the input window.
  EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{0, 8}}));
  EXPECT_EQ(QueryText("select bFreezed from g_trade_tradelist where TradeID=1"), "1");
  EXPECT_EQ(QueryText("select FreezeReason from g_trade_tradelist where TradeID=1"), "等客户确认");
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].Title, L"错误列表");
  EXPECT_EQ(reports_[0].Header, L"订单编号***错误信息");
  // The report line starts with the order id 2, not an order number, and *** separates the two
  // columns named in the header.
  EXPECT_EQ(reports_[0].Rows, std::vector<std::wstring>{L"2***订单未被冻结，请刷新界面"});
}

TEST_F(TradePrintBatchTest, LockAndUnlockMarkOnlyTheRowsNotRefused) {
  // Locking and unlocking read the same canned refusals, so order 2 is turned down by both and two
  // refused lists are recorded.
  Refuse({{2, "AB1"}});
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    in::Click(Find(w, L"#btn_checkout_trade"));
    qvview::Pump();
    EXPECT_EQ(Row(w, 1).get_attribute(L"checkio", L""), L"1");
    EXPECT_EQ(Row(w, 1).get_attribute(L"data-CheckoutOperatorID", L""), L"9");
    EXPECT_EQ(GetElemText(Row(w, 1), "[field=CheckoutOperatorName]"), L"tester");
    EXPECT_EQ(Row(w, 2).get_attribute(L"checkio", L""), L"");
    in::Click(Find(w, L"#btn_checkin_trade"));
    qvview::Pump();
    // The default "x" tells a removed attribute from an empty one: getting "x" back means that
    // checkio is gone from the row.
    EXPECT_EQ(Row(w, 1).get_attribute(L"checkio", L"x"), L"x");
    EXPECT_EQ(GetElemText(Row(w, 1), "[field=CheckoutOperatorName]"), L"");
  });
  // User 9, both orders, 0 for not forced, and checkout type 2. The forced lock below differs only
  // in the third value.
  EXPECT_EQ(Bound("SP_CHECKOUT_TRADES"), (std::vector<std::string>{"9", "1,2", "0", "2"}));
  ASSERT_EQ(invalid_.size(), 2u);
  EXPECT_EQ(invalid_[0].first, L"锁定失败订单");
  EXPECT_EQ(invalid_[1].first, L"解锁失败订单");
  EXPECT_EQ(QueryText("select group_concat(TradeID) from g_trade_log where LogDetail='打印签入订单'"), "1");
}

// ---- custom attributes ---------------------------------------------------------------

TEST_F(TradePrintBatchTest, CustomAttributeTextIsBoundAndStoredExactly) {
  // Holds a single quote, a backslash, a line break and Chinese characters. Text pasted into the
  // SQL would break at the quote, so the exact result shows that it travels as a bound value.
  const std::wstring text = L"a'b\\c\n第二行";
  const auto answer = [&](std::wstring* shown) {
    // Handles the next prompt as a real dialog: notes what it shows, types the text and saves. The
    // pointer must stay valid until then, which is why the two strings live outside the Open call.
    InDialog("FeedBackWindow", [shown, text](htmlayout::CCoolWindow* p) {
      const element area = Find(p, L"#input_textarea_text");
      *shown = area.get_value().get(L"");
      in::SetEditValue(area, text);
      in::Click(Find(p, L"#btn_save"));
    });
  };
  db_.Exec("update g_trade_tradelist set Reserved2 = '旧值' where TradeID = 2");
  // Starts as "?" so that an empty shown1 proves the dialog was read and was really blank.
  std::wstring shown1 = L"?", shown2 = L"?";
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择需要添加自定义属性的订单");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"您将修改多个订单自定义属性");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {});
    in::Click(Find(w, L"#btn_reserved1"));
    qvview::Pump();
    Check(w, {2});
    answer(&shown2);
    in::Click(Find(w, L"#btn_reserved2"));
    qvview::Pump();
    // Order 2 is still checked and order 1 joins it. With several orders the user is warned first
    // and the dialog opens empty, while a single order shows its stored text.
    Check(w, {1, 2});
    answer(&shown1);
    ClickMenuItem(w, L"#mnu_set_reserved1");
  });
  EXPECT_EQ(shown2, L"旧值");
  EXPECT_EQ(shown1, L"");
  EXPECT_EQ(qv::Utf8ToWide(QueryText("select Reserved2 from g_trade_tradelist where TradeID=2")), text);
  EXPECT_EQ(qv::Utf8ToWide(QueryText("select Reserved1 from g_trade_tradelist where TradeID=1")), text);
  EXPECT_EQ(qv::Utf8ToWide(QueryText("select Reserved1 from g_trade_tradelist where TradeID=2")), text);
  const std::vector<DtiRequest> updates = Sent("SET Reserved1");
  // Only one update of Reserved1: the first press had no order checked and ended at the message.
  // Both orders share a single statement.
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].sql, "UPDATE g_trade_tradelist SET Reserved1=:Reserved WHERE TradeID in (1,2)");
  EXPECT_TRUE(Sent("INSERT INTO g_trade_log").empty());
}

// ---- context-menu edits --------------------------------------------------------------

// (number typed, force, duplicate setting) -> message, stored number, log line.
TEST_F(TradePrintBatchTest, WaybillNumberChecksPatternDuplicatesAndChanges) {
  db_.Exec("update g_cfg_logisticlist set RegMailNO = '^ZT[0-9]+$' where LogisticID = 5");
  db_.Exec("update g_trade_tradelist set PostID = 'ZT777' where TradeID = 2");
  // The cases build on each other: ZT001 survives the two refusals, becomes ZT777 in the third
  // case, stays in the fourth, then turns into XX9 and back into ZT777. Moving one changes what
  // the next starts from.
  struct Case {
    const char* what;
    std::wstring typed;
    // Force skips both checks: XX9 passes despite the pattern, and ZT777 passes although order 2
    // has it and the setting forbids duplicates.
    int force;
    const char* duplicatable;
    const wchar_t* message;  // null: none
    std::string stored;
    bool logged;
  } cases[] = {
      {"bad pattern", L"XX1", 0, "0", L"物流单号格式不正确！", "ZT001", false},
      {"duplicate, setting 0", L"ZT777", 0, "0", L"物流单号ZT777重复！", "ZT001", false},
      {"duplicate, setting 1", L"ZT777", 0, "1", nullptr, "ZT777", true},
      {"unchanged sends nothing", L"ZT777", 0, "1", nullptr, "ZT777", false},
      {"forced past the pattern", L"XX9", 1, "0", nullptr, "XX9", true},
      {"duplicate, setting 0, forced", L"ZT777", 1, "0", nullptr, "ZT777", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("delete from g_cfg_sys");
    db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_bPostIDDuplicatable', '") +
             c.duplicatable + "')");
    Input(1, {{"PostID", json::value(c.typed)}, {"bForce", json::value(c.force)}});
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(c.message);
    // Requests add up over the whole test, so each case compares the growth and not the total. A
    // refused or unchanged number must add neither a log line nor an update.
    const std::size_t logs = Sent("INSERT INTO g_trade_log").size();
    const std::size_t updates = Sent("SET PostID").size();
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {1});
      const std::wstring before = GetElemText(Row(w, 1), "td[field=PostID]");
      ClickMenuItem(w, L"#mnu_modify_postid");
      EXPECT_EQ(GetElemText(Row(w, 1), "td[field=PostID]"), c.message ? before : c.typed);
    });
    EXPECT_EQ(QueryText("select PostID from g_trade_tradelist where TradeID=1"), c.stored);
    EXPECT_EQ(Sent("INSERT INTO g_trade_log").size() - logs, c.logged ? 1u : 0u);
    EXPECT_EQ(Sent("SET PostID").size() - updates, c.logged ? 1u : 0u);
  }
  EXPECT_EQ(QueryText("select LogDetail from g_trade_log where LogDetail like '物流单号从%' order by RecID desc"),
            "物流单号从：XX9改为：ZT777");
}

TEST_F(TradePrintBatchTest, WaybillNumberRefusesEWaybillsAndKeepsTheOldNumberWhenTheLogFails) {
  Input(1, {{"PostID", json::value(L"ZT900")}, {"bForce", json::value(1)}});
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该物流不支持修改物流单号");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"修改失败！");
  Open([&](htmlayout::CCoolWindow* w) {
    // Only the row is given the electronic waybill courier. The refusal comes before the input
    // window opens, which is why asked_ ends with one entry, the one for order 1.
    Row(w, 2).set_attribute(L"data-LogisticID", L"6");
    Check(w, {2});
    ClickMenuItem(w, L"#mnu_modify_postid");
    Row(w, 2).set_state(0, htmlayout::STATE_CHECKED);
    // Fails the log insert that belongs to the number change. Number and log line stand or fall
    // together, so the stored number must still be ZT001 afterwards.
    FailWhere([](const DtiRequest& r) { return r.sql.find("INSERT INTO g_trade_log") != std::string::npos; });
    Check(w, {1});
    ClickMenuItem(w, L"#mnu_modify_postid");
    EXPECT_EQ(GetElemText(Row(w, 1), "td[field=PostID]"), L"ZT001");
  });
  EXPECT_EQ(asked_.size(), 1u);
  EXPECT_EQ(QueryText("select PostID from g_trade_tradelist where TradeID=1"), "ZT001");
}

// The reply of the number's commit is lost: reconnected, the stored number tells
// whether it changed, and the user is told which; nothing is sent twice.
TEST_F(TradePrintBatchTest, WaybillNumberWhoseCommitReplyIsLostIsReadBack) {
  struct Case {
    // Whether the commit took effect before its reply was lost. The client sees the same broken
    // connection either way and can only find out by reading the order.
    bool ran;
    const wchar_t* message;
    std::string stored;
    const wchar_t* shown;
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：物流单号已修改", "XX5", L"XX5"},
      {false, L"网络中断，物流单号未修改，已重新连接，请重试", "ZT001", L"ZT001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    db_.Exec("update g_trade_tradelist set PostID = 'ZT001' where TradeID = 1");
    Input(1, {{"PostID", json::value(L"XX5")}, {"bForce", json::value(1)}});
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {1});
      // Set after the window has opened and just before the click, so that the commit hit is the
      // one of the number change.
      DropWhen("COMMIT", c.ran);
      ClickMenuItem(w, L"#mnu_modify_postid");
      EXPECT_EQ(GetElemText(Row(w, 1), "td[field=PostID]"), c.shown);
    });
    EXPECT_EQ(QueryText("select PostID from g_trade_tradelist where TradeID=1"), c.stored);
  }
  // Two attempts, one log line: the line is written in the same transaction as the number, so it
  // is missing where the commit did not take effect, and nothing was repeated.
  EXPECT_EQ(QueryText("select count(1) from g_trade_log where LogDetail = '物流单号从：ZT001改为：XX5'"), "1");
}

TEST_F(TradePrintBatchTest, InvoiceTitleAndRejectBackToReview) {
  Input(1, {{"InvoiceTitle", json::value(L"杭州某某公司")}});
  Refuse({{2, "AB1"}});
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"地址错了"));
  });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"订单将驳回审核，到审核界面重新审核此订单！");
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    ClickMenuItem(w, L"#mnu_modify_invoice_title");
    // The title typed once goes to all checked orders; the row looked at is the second, not the
    // one the input window was opened for.
    EXPECT_EQ(GetElemText(Row(w, 2), "td[field=InvoiceTitle]"), L"杭州某某公司");
    ClickMenuItem(w, L"#mnu_goto_check");
    // Order 1 went back to review and leaves the list. Order 2 was refused, so it stays and is
    // named in the refused list.
    EXPECT_EQ(Ids(w), std::vector<int>{2});
  });
  EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_EQ(QueryText("select group_concat(InvoiceTitle) from g_trade_tradelist where TradeID in (1,2)"),
            "杭州某某公司,杭州某某公司");
  const std::vector<std::string> v = Bound("SP_REVERT_CHECK_TRADES");
  ASSERT_EQ(v.size(), 4u);
  // The reason from the dialog is put behind a fixed prefix and sent as one text.
  EXPECT_EQ(v[1], "驳回审核:地址错了");
  EXPECT_EQ(v[2], "1,2");
  EXPECT_EQ(v[3], "1");
  ASSERT_EQ(invalid_.size(), 1u);
  EXPECT_EQ(invalid_[0].first, L"驳回未成功订单");
}

// Passwords of forced checkout and forced send: hashed and clear settings, right and
// wrong, unset; the typed text reaches neither the server nor a log.
TEST_F(TradePrintBatchTest, ForcePasswordsCheckTheSettingAndAreNeverSent) {
  // "pbkdf2_sha256$1000$<salt>$<hash>" of "force-68".
  const std::string hashed =
      "pbkdf2_sha256$1000$6869373638$950621ccf675bbe2115200bf4cf9252429f6de6fc8e84469d0e765a7fd9794fe";
  // Each case runs a forced checkout and then a forced send with the same stored and typed
  // password. Where the setting is missing, even an empty entry is refused, so an unset password
  // does not open the action.
  struct Case {
    const char* what;
    const char* stored;
    const wchar_t* typed;
    bool ok;
  } cases[] = {
      {"hash, right", hashed.c_str(), L"force-68", true},
      {"hash, wrong", hashed.c_str(), L"force-69", false},
      {"clear, right", "force-68", L"force-68", true},
      {"clear, wrong", "force-68", L"force-6", false},
      {"unset", nullptr, L"", false},
  };
  Refuse({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Exec("delete from g_cfg_sys");
    if (c.stored)
      for (const char* key : {"trade_ForceCheckoutPassWord", "trade_ForceSendPassWord"})
        db_.Exec(std::string("insert into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + c.stored + "')");
    Input(1, {{"password", json::value(c.typed)}});
    if (!c.ok) {
      // The two messages differ only in the closing mark: the first belongs to the checkout, the
      // second to the send, and they are expected in that order.
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"密码错误");
      boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"密码错误！");
    }
    const std::size_t checkouts = Sent("SP_CHECKOUT_TRADES").size(), sends = Sent("SP_DIRECT_SEND_TRADES").size();
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {1});
      ClickMenuItem(w, L"#mnu_force_checkout");
      EXPECT_EQ(Row(w, 1).get_attribute(L"checkio", L""), c.ok ? L"1" : L"");
      ClickMenuItem(w, L"#mnu_force_send");
    });
    EXPECT_EQ(Sent("SP_CHECKOUT_TRADES").size() - checkouts, c.ok ? 1u : 0u);
    EXPECT_EQ(Sent("SP_DIRECT_SEND_TRADES").size() - sends, c.ok ? 1u : 0u);
    if (c.ok) {
      // The third value 1 marks the lock as forced. The send below has its force mark in second
      // place, before the ids.
      EXPECT_EQ(Bound("SP_CHECKOUT_TRADES"), (std::vector<std::string>{"9", "1", "1", "2"}));
      EXPECT_EQ(Bound("SP_DIRECT_SEND_TRADES"), (std::vector<std::string>{"9", "1", "1"}));
    }
  }
  // The searched text is the common beginning of the typed passwords that are not empty, so one
  // pass over the requests covers right and wrong ones.
  for (const DtiRequest& r : Requests())
    for (const std::string& u : r.UseTexts()) EXPECT_EQ(u.find("force-6"), std::string::npos) << r.sql;
  EXPECT_EQ(QueryText("select count(*) from g_sys_systemlog where Events like '%force-6%'"), "0");
}

// ---- sending, print marks and batch numbers -------------------------------------------

TEST_F(TradePrintBatchTest, DirectAndForcedSendReportAndRefresh) {
  db_.Exec("insert into g_cfg_sys(CfgKey, CfgValue) values('trade_ForceSendPassWord', 'pw')");
  Input(1, {{"password", json::value(L"pw")}});
  Refuse({{2, "AB1"}});
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    // Order 1 is hidden but checked, and the ids sent are only "2": sending works on the rows the
    // user can see, unlike the delivery-note print.
    TradeBatch::HideRow(Row(w, 1));
    Row(w, 1).set_attribute(L"check", L"1");
    std::size_t lists = Sent("FROM g_trade_tradelist vt").size();
    in::Click(Find(w, L"#btn_send_goods"));
    qvview::Pump();
    // The plain send reloads the list even though its only order was refused. The forced one
    // further down reloads nothing after a refusal.
    EXPECT_GT(Sent("FROM g_trade_tradelist vt").size() - lists, 0u);
    EXPECT_EQ(Bound("SP_DIRECT_SEND_TRADES"), (std::vector<std::string>{"9", "0", "2"}));
    // One order sent and refused: both reports, no refresh.
    Check(w, {2});
    lists = Sent("FROM g_trade_tradelist vt").size();
    ClickMenuItem(w, L"#mnu_force_send");
    EXPECT_EQ(Sent("FROM g_trade_tradelist vt").size() - lists, 0u);
  });
  EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{2, 7}}));
  // One report comes from the plain send and one from the forced send. The forced send opens the
  // refused list as well, hence the single entry in invalid_.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].Title, L"发货失败订单列表");
  EXPECT_EQ(reports_[1].Rows, std::vector<std::wstring>{L"AB1***订单已被张敏签出"});
  ASSERT_EQ(invalid_.size(), 1u);
  EXPECT_EQ(invalid_[0].first, L"发货未成功订单");
}

TEST_F(TradePrintBatchTest, PrintStatusPatchesTheRowsNotRefused) {
  Refuse({{2, "AB1"}});
  StandInWindows status;
  status.Register("SetPrintStatusWindow", 1, [](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    m->set_item("bPrintExpress", json::value(1));
    m->set_item("bPrintSndBill", json::value(0));
    m->set_item("bPrintInvoice", json::value(1));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    Check(w, {1, 2});
    ClickMenuItem(w, L"#mnu_set_printstatus");
    EXPECT_EQ(Row(w, 1).get_attribute(L"data-bPrintExpress", L""), L"1");
    EXPECT_EQ(GetElemText(Row(w, 1), "[field=bPrintExpress]"), L"是");
    EXPECT_EQ(GetElemText(Row(w, 1), "[field=bPrintSndBill]"), L"否");
    // The refused order keeps its old mark. The rows are patched from the answer of the server and
    // not from what was sent.
    EXPECT_NE(Row(w, 2).get_attribute(L"data-bPrintExpress", L""), L"1");
  });
  // The three marks stand between the user and the ids in the order waybill, delivery note,
  // invoice.
  EXPECT_EQ(Bound("SP_SET_PRINT_STATUS"), (std::vector<std::string>{"9", "1", "0", "1", "1,2"}));
  ASSERT_EQ(invalid_.size(), 1u);
  EXPECT_EQ(invalid_[0].first, L"设置失败原因");
}

TEST_F(TradePrintBatchTest, BatchNumbersAreNeverRepeatedInOneProcess) {
  const std::wstring a = MakePrintBatchNo(), b = MakePrintBatchNo();
  EXPECT_EQ(a.size(), 16u);
  EXPECT_EQ(a.substr(0, 2), L"PC");
  EXPECT_NE(a, b);
  // Later numbers also sort later as text, even when two are made back to back, so sorting by
  // number gives the order in which they were made.
  EXPECT_LT(a, b);
}

// 1,000 seven-digit ids go out in two statements in one transaction; a failing second
// leaves none set and no cell changed.
TEST_F(TradePrintBatchTest, ABatchNumberOfManyOrdersIsAllOrNothing) {
  std::string values;
  // The ids run from 1000000 to 1000999. With commas they take 7,999 characters, which is why they
  // are split over two statements.
  for (int i = 0; i < 1000; ++i) values += std::string(i ? "," : "") + "(" + std::to_string(1000000 + i) + ", 'B')";
  db_.Exec("insert into g_trade_tradelist(TradeID, TradeNO) values" + values);
  std::wstring html;
  for (int i = 0; i < 1000; ++i)
    html += L"<tr rec_id=\"" + std::to_wstring(1000000 + i) + L"\" check=\"1\"><td field=\"PrintBatchNO\"></td></tr>";
  for (bool failSecond : {true, false}) {
    SCOPED_TRACE(failSecond ? "second fails" : "both run");
    int seen = 0;
    // seen counts only the batch updates because the text is tested first, and failSecond is
    // tested last so that counting goes on in both runs. The lambda holds a reference to this
    // local variable, so the filter must be replaced before the loop body ends.
    FailWhere([&seen, failSecond](const DtiRequest& r) {
      return r.sql.find("set PrintBatchNO") != std::string::npos && ++seen == 2 && failSecond;
    });
    boxes_.ExpectMessageBox(win::IDYES);
    if (failSecond) boxes_.ExpectMessageBox(win::IDOK).Text(L"网络错误，请重试");
    const std::size_t from = RequestCount();
    Open([&](htmlayout::CCoolWindow* w) {
      Find(w, L"#trade_list").set_html(html);
      ClickMenuItem(w, L"#mnu_set_batchno");
      EXPECT_EQ(GetElemText(Find(w, L"#trade_list > tr:last-child"), "td[field=PrintBatchNO]").empty(), failSecond);
    });
    // Two statements in either run: the failing second one is not sent again.
    EXPECT_EQ(SentSince(from, "set PrintBatchNO"), 2u);
    // After the failure not even the orders of the first statement have a number, so that
    // statement was rolled back. The second run then sets all 1,000.
    EXPECT_EQ(QueryText("select count(*) from g_trade_tradelist where PrintBatchNO like 'PC%'"),
              failSecond ? "0" : "1000");
    // Puts in a filter that fails nothing and no longer refers to the counter.
    FailWhere([](const DtiRequest&) { return false; });
  }
  const std::vector<DtiRequest> sent = Sent("set PrintBatchNO");
  EXPECT_GT(sent[0].sql.size(), 4096u);
  EXPECT_EQ(sent[0].sql.rfind("update g_trade_tradelist set PrintBatchNO='PC", 0), 0u);
}

// The reply of the batch number's commit is lost: reconnected, the first order's number
// tells whether all took it, and the user is told which.
TEST_F(TradePrintBatchTest, ABatchNumberWhoseCommitReplyIsLostIsReadBack) {
  struct Case {
    bool ran;
    const wchar_t* message;
    const char* stored;  // orders 1 and 2 with a number
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：打印批次已设置", "2"},
      {false, L"网络中断，打印批次未设置，已重新连接，请重试", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    // Takes away the numbers set by the previous case, so the count afterwards belongs to this
    // case alone.
    db_.Exec("update g_trade_tradelist set PrintBatchNO = '' where TradeID in (1, 2)");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {1, 2});
      DropWhen("COMMIT", c.ran);
      ClickMenuItem(w, L"#mnu_set_batchno");
      // Looks at order 2 because the read-back uses the first order: its cell shows that the
      // outcome is applied to the other rows as well.
      EXPECT_EQ(GetElemText(Row(w, 2), "td[field=PrintBatchNO]").empty(), !c.ran);
    });
    EXPECT_EQ(QueryText("select count(*) from g_trade_tradelist where TradeID in (1, 2) and PrintBatchNO like 'PC%'"),
              c.stored);
  }
}

TEST_F(TradePrintBatchTest, BatchSearchBindsTheNumberOfTheMenuRow) {
  db_.Exec("update g_trade_tradelist set PrintBatchNO = 'PC20260101080000' where TradeID in (1, 3)");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"当前订单无打印批次");
  Open([&](htmlayout::CCoolWindow* w) {
    // A real right click is needed because the search works on the row under the pointer and not
    // on the checked rows. Order 2 has no batch number, so a message appears and the list stays as
    // it was.
    ASSERT_TRUE(in::RightClick(Row(w, 2).find_first(L"td")));
    qvview::Pump();
    ASSERT_TRUE(in::Click(Find(w, L"#mnu_search_batchno")));
    qvview::Pump();
    EXPECT_EQ(Ids(w), (std::vector<int>{1, 2}));
    ASSERT_TRUE(in::RightClick(Row(w, 1).find_first(L"td")));
    qvview::Pump();
    ASSERT_TRUE(in::Click(Find(w, L"#mnu_search_batchno")));
    qvview::Pump();
    // Order 3 was not listed before. It appears because the search runs a new query by batch
    // number and does not filter the rows at hand.
    EXPECT_EQ(Ids(w), (std::vector<int>{1, 3}));
  });
  EXPECT_EQ(LastListValues(), std::vector<std::string>{"PC20260101080000"});
}

// ---- stock-out cancel ------------------------------------------------------------------

TEST_F(TradePrintBatchTest, StockoutCancelShowsTheRefusalAndIsAllOrNothing) {
  db_.Exec("update g_trade_tradelist set bStockout = 1 where TradeID in (1, 2)");
  // The doubled quote is SQL for a single one, so the message holds one quote and must be shown
  // with it unchanged.
  db_.Exec("update canned_stockout set code = 3, msg = '订单已发货，不能撤销出库''!'");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"订单已发货，不能撤销出库'!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"撤销出库发生未知错误！");
  Open([&](htmlayout::CCoolWindow* w) {
    // The order given here does not matter. The action takes the first checked row as the list
    // shows it, which is order 1.
    Check(w, {2, 1});
    ClickMenuItem(w, L"#mnu_stockout_cancel");
    db_.Exec("update canned_stockout set code = 0, msg = ''");
    // The second attempt passes the procedure but fails on the goods codes, so the cleared
    // stock-out mark has to be rolled back with it. The third attempt then succeeds from the
    // starting state.
    FailWhere([](const DtiRequest& r) { return r.sql.find("g_goods_sncode") != std::string::npos; });
    ClickMenuItem(w, L"#mnu_stockout_cancel");
    FailWhere([](const DtiRequest&) { return false; });
    ClickMenuItem(w, L"#mnu_stockout_cancel");
  });
  // Only the first checked row of the list (order 1) was handled.
  EXPECT_EQ(QueryText("select bStockout from g_trade_tradelist where TradeID=1"), "0");
  EXPECT_EQ(QueryText("select bStockout from g_trade_tradelist where TradeID=2"), "1");
  EXPECT_EQ(QueryText("select count(*) from g_goods_sncode where TradeID=1"), "0");
  EXPECT_EQ(QueryText("select count(*) from g_goods_sncode where TradeID=2"), "1");
  // Three attempts, two statements: the first was refused by the procedure, and the codes are
  // touched only after it has agreed.
  EXPECT_EQ(Sent("g_goods_sncode").size(), 2u);
}

// The reply of the cancel's commit is lost: reconnected, the order's stock-out mark
// tells whether it was cancelled with its codes, and the user is told which.
TEST_F(TradePrintBatchTest, AStockoutCancelWhoseCommitReplyIsLostIsReadBack) {
  struct Case {
    bool ran;
    const wchar_t* message;
    // "1|2" means that the order is still stocked out and keeps its two codes, "0|0" that both are
    // gone. A mixed result would show that mark and codes had come apart.
    const char* stored;  // bStockout and the order's bound codes
  } cases[] = {
      {true, L"网络中断，已重新连接并核对：已撤销出库", "0|0"},
      {false, L"网络中断，未撤销出库，已重新连接，请重试", "1|2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    db_.Exec("update g_trade_tradelist set bStockout = 1 where TradeID = 1");
    // Gives back the codes released by the previous case, which then carry TradeID 0, so that each
    // case starts with two codes on order 1.
    db_.Exec("update g_goods_sncode set TradeID = 1 where TradeID = 0");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    Open([&](htmlayout::CCoolWindow* w) {
      Check(w, {1});
      DropWhen("COMMIT", c.ran);
      ClickMenuItem(w, L"#mnu_stockout_cancel");
    });
    EXPECT_EQ(QueryText("select bStockout || '|' || (select count(*) from g_goods_sncode where TradeID=1) from "
                        "g_trade_tradelist where TradeID=1"),
              c.stored);
  }
}

// The centre's menus keep the items the page gives them ahead of the rows their
// statements bind: "无" of the flags, and the submenu of the other couriers.
TEST_F(TradePrintBatchTest, BoundMenusKeepTheirOwnFirstItems) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Reads the menus as the page bound them, without FillMenu. The item 0 comes from the page and
    // the flag 4 from the test tables.
    EXPECT_EQ(BoundItems(Find(w, L"#mnu_sel_flag")), L"0:无 4:新品");
    const std::wstring couriers = BoundItems(Find(w, L"#mnu_modify_logistic_batch_used"));
    // Compares just the first five characters, which hold the value -2 and the sign before the
    // submenu's text, so the wording of that item may change.
    EXPECT_EQ(couriers.substr(0, 5), L"-2:> ") << qv::WideToUtf8(couriers);
    EXPECT_NE(couriers.find(L"5:中通"), std::wstring::npos) << qv::WideToUtf8(couriers);
  });
}

}  // namespace
}  // namespace qvtest
