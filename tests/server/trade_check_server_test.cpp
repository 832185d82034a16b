// The review desk on the private MariaDB with the demo data and the review stand-in,
// logged in as admin: the list and its total, the quick filters' day and stock
// boundaries, and a review. Rows changed here are put back (the area shares one
// database).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/localconfig/local_config.h"
#include "db/sql/statement_helpers.h"
#include "goods/picker_fixture.h"
#include "services/field_transform/map_value.h"
#include "orders/trade_check/trade_check_window.h"
#include "services/trade_utils/trade_types.h"
#include "widgets/decorators/after_bind.h"
#include "platform/base/textconv.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/trade_utils/trade_types.h"
#include "support/stand_in_windows.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Tests hand OpenDesk a callback that works on the open desk and makes its checks there; anything
// that must outlive the desk is captured by reference and compared after OpenDesk returns. An
// ASSERT inside the callback leaves only the callback, so the statements after OpenDesk, such as
// putting rows back, still run.
class TradeCheckOnServer : public PickerOnServer {
 protected:
  // The program registers the row decorators at start-up; they read the server's own
  // column types, which the fixtures' tables need not share.
  static void SetUpTestSuite() {
    // A static SetUpTestSuite hides the base one instead of overriding it, so the base version has
    // to be called by name.
    PickerOnServer::SetUpTestSuite();
    RegisterAfterBindHandlers();
  }
  // Runs the desk modally; `act` runs once it is open. A refused-orders list may open
  // beside it, so the desk is closed by its own handle.
  void OpenDesk(std::function<void(htmlayout::CCoolWindow*)> act) {
    // One page holds every awaiting demo order, however many other areas' orders come first.
    LocalConfigSession() << "replace into config(key, value) values('local_pagesize_TradeCheckWindow', '500')";
    // Posted before the modal call below, which does not return until the desk closes; the task is
    // then run by the desk's own message loop. It holds its own copy of `act`.
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      ASSERT_TRUE(w && GetWindowRegistryName(w) == "TradeCheckWindow");
      // The handle is kept because `act` may close the desk itself, after which `w` must not be
      // touched. IsWindow covers that case, and a posted WM_CLOSE is handled only once this task
      // has returned to the loop.
      const win::HWND h = w->hwnd();
      act(w);
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
    // Blocks until the desk is closed. The loop after it destroys whatever is still open, such as
    // a refused-orders list, because the next OpenDesk takes the first open window to be the desk.
    RunWindowModalByName("TradeCheckWindow", nullptr, nullptr, nullptr);
    while (htmlayout::CCoolWindow* left = FirstOpenWindow()) win::DestroyWindow(left->hwnd());
  }
  static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  // Chooses a quick filter as a user would: the tab of its panel, then the tree option with that
  // value. With L"trade_time", L"#trade_filter_time" and 1 it clicks "#left_tabs .strip >
  // [panel=trade_time]" and then "#trade_filter_time option[value="1"]".
  static void Pick(htmlayout::CCoolWindow* w, const wchar_t* panel, const wchar_t* tree, int value) {
    in::Click(Find(w, (std::wstring(L"#left_tabs .strip > [panel=") + panel + L"]").c_str()));
    // Only options with a direct child option are branches. They are expanded and their collapsed
    // state is cleared, so the wanted option is not hidden inside a closed branch when it is
    // clicked.
    for (const element& o : Find(w, tree).select_all(L"option"))
      if (o.find_first(L":root > option")) o.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
    in::Click(Find(w, (std::wstring(tree) + L" option[value=\"" + std::to_wstring(value) + L"\"]").c_str()));
    // The list is read right after Pick returns, so the work started by the click has to be done
    // by then.
    qvview::Pump();
  }
};

TEST_F(TradeCheckOnServer, OpensWithTheAwaitingOrdersAndTheirTotal) {
  const std::string total = Column("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=2")[0];
  const int newest = std::stoi(Column("SELECT MAX(TradeID) FROM g_trade_tradelist WHERE TradeStatus=2")[0]);
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(qv::WideToUtf8(Find(w, L"#total_count").text()), total);
    const std::vector<int> ids = Ids(Find(w, L"#trade_list"));
    ASSERT_FALSE(ids.empty());
    // Walking the ids backwards must give ascending order, which means the list runs from the
    // highest TradeID down. Together with the next check, the first row is the newest awaiting
    // order in the whole table, not just on some page.
    EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
    EXPECT_EQ(ids.front(), newest);
    // Decorated by the server's rows: a manual order (its source kept as text) is marked.
    const element manual = Find(w, L"#trade_list > tr[rec_id=\"6716\"]");
    ASSERT_TRUE(manual);
    // get_attribute gives null for a missing title, and a std::wstring must not be built from
    // null; the empty string makes a missing title fail the check instead of crashing the test.
    EXPECT_NE(std::wstring(manual.get_attribute(L"title") ? manual.get_attribute(L"title") : L"").find(L"手工新建订单"),
              std::wstring::npos);
    // The demo turns pictures on and shows the redelivery item.
    EXPECT_FALSE(Find(w, L"body").has_attribute(L"nopic"));
    EXPECT_EQ(Find(w, L"#mnu_redeliver_trade").get_style_attribute(L"display"), L"block");
  });
}

// An order clicked shows every goods line in the goods tab, each with its picture cell.
TEST_F(TradeCheckOnServer, AClickedOrderListsAllItsGoodsLines) {
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    const element row = Find(w, L"#trade_list > tr[rec_id=\"6701\"]");
    ASSERT_TRUE(row);
    in::Click(row.child(1));
    qvview::Pump();
    std::vector<std::wstring> codes;
    // ":root > tr" keeps to the list's own rows, leaving out rows of tables nested in a cell, and
    // the header row is skipped.
    for (const element& line : Find(w, L"#goods_list").select_all(L":root > tr:not(.header)"))
      codes.push_back(GetElemText(line, "[field=SpecBarcode]"));
    // Comparing whole vectors fixes the order and the count as well: a missing, repeated or extra
    // goods line fails.
    EXPECT_EQ(codes, (std::vector<std::wstring>{L"6900001000005", L"6900001000008"}));
  });
}

// (tree node) -> orders it must and must not list, at the day and stock boundaries.
TEST_F(TradeCheckOnServer, QuickFiltersKeepTheirDayAndStockBoundaries) {
  // `in` holds orders that must be listed and `out` orders that must not; others are ignored, so
  // more demo orders do not break a case. Neighbouring values share their edge orders: 6701 is in
  // for time value 1 and out for 2, 6703 is in for 2 and out for 1 and 3, 6704 is in for 3 and out
  // for 2.
  struct Case {
    const wchar_t* panel;
    const wchar_t* tree;
    int value;
    std::vector<int> in, out;
  } cases[] = {
      {L"trade_time", L"#trade_filter_time", 1, {6701, 6723, 6731}, {6703, 6704}},
      {L"trade_time", L"#trade_filter_time", 2, {6703, 6713}, {6701, 6704}},
      {L"trade_time", L"#trade_filter_time", 3, {6704, 6714}, {6703, 6705}},
      {L"trade_time", L"#trade_filter_time", 4, {6701, 6703, 6704}, {6705}},
      {L"trade_time", L"#trade_filter_time", 5, {6705, 6711}, {6704}},
      {L"trade_time", L"#trade_filter_time", 7, {6709}, {6710, 6711}},
      {L"trade_time", L"#trade_filter_time", 8, {6710, 6711}, {6709}},
      {L"trade_type", L"#trade_filter_type", 11, {6704}, {6708, 6701}},
      {L"trade_type", L"#trade_filter_type", 90, {6701}, {6704, 6708, 6705}},
      {L"trade_type", L"#trade_filter_type", 14, {6705}, {6701}},
      {L"trade_type", L"#trade_filter_type", 12, {6706}, {6701}},
      {L"trade_type", L"#trade_filter_type", 13, {6707}, {6701}},
      {L"trade_type", L"#trade_filter_type", 24, {6710, 6711}, {6716}},
      {L"trade_type", L"#trade_filter_type", 31, {6701, 6703}, {6724}},
      {L"trade_type", L"#trade_filter_type", 88, {6721}, {6703}},  // 6701 holds goods 3, large as well
      {L"trade_type", L"#trade_filter_type", 222, {6702}, {6701, 6703}},
      {L"trade_shop", L"#trade_filter_shop", 3, {6704, 6715}, {6701}},
  };
  // One desk serves all the cases, so a pick must also replace the one before it: 6701, listed
  // under time value 1, has to be gone under value 2.
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    // Room for every order a filter lists: the later ones would push the oldest off page 1.
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
    qvview::Pump();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::wstring(c.tree) + L" " + std::to_wstring(c.value));
      Pick(w, c.panel, c.tree, c.value);
      const std::vector<int> ids = Ids(Find(w, L"#trade_list"));
      // EXPECT lets the loop go on, so one run reports each wrong order; the trace above names the
      // tree and value it belongs to.
      for (int id : c.in) EXPECT_TRUE(Has(ids, id)) << id;
      for (int id : c.out) EXPECT_FALSE(Has(ids, id)) << id;
    }
  });
}

// Three orders are checked and reviewed together: 6731 and 6733 move on, while the frozen 6722
// stays in the list and in the table as it was.
TEST_F(TradeCheckOnServer, ReviewMovesTheAcceptedOrdersAndListsTheFrozenOne) {
  // Marks the end of the log, so that lines written by the review can be told from older ones. MAX
  // over an empty table is NULL, which COALESCE turns into 0 so that std::stoi has a number to
  // read.
  const std::string before = Column("SELECT COALESCE(MAX(RecID), 0) FROM g_trade_log")[0];
  std::string shown;
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    element list = Find(w, L"#trade_list");
    for (int id : {6731, 6733, 6722}) {
      element row = Row(list, id);
      ASSERT_TRUE(row) << id;
      row.set_state(htmlayout::STATE_CHECKED);
    }
    in::Click(Find(w, L"#btn_trade_check"));
    qvview::Pump();
    const std::vector<int> ids = Ids(list);
    EXPECT_FALSE(Has(ids, 6731));
    EXPECT_FALSE(Has(ids, 6733));
    EXPECT_TRUE(Has(ids, 6722));
    // the pager counts what is left awaiting review, without a new search
    shown = qv::WideToUtf8(Find(w, L"#total_count").text());
  });
  // `shown` was taken while the desk was open. The database count now has two orders fewer
  // awaiting review, so a pager still showing its opening total would fail here.
  EXPECT_EQ(shown, Column("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeStatus=2")[0]);
  // Each row reads "TradeID:TradeStatus": "6731:5" is order 6731 moved from 2 to 5, and "6722:2"
  // is the frozen order left alone.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', TradeStatus) FROM g_trade_tradelist WHERE TradeID IN (6722, 6731, 6733) "
                   "ORDER BY TradeID"),
            (std::vector<std::string>{"6722:2", "6731:5", "6733:5"}));
  // Both lines carry operator 1, the logged-in admin. A line for 6722 would make the vector longer
  // and fail, so a refused order must leave no trace in the log.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', OperatorID, ':', LogDetail) FROM g_trade_log WHERE RecID > ? "
                   "ORDER BY TradeID",
                   {std::stoi(before)}),
            (std::vector<std::string>{"6731:1:审核订单", "6733:1:审核订单"}));
  // The SF-RM order went to the logistics-print service.
  EXPECT_FALSE(Column("SELECT Args FROM dev_ext_cmd_log WHERE Module='logisticprint' AND Method='deal_trade' "
                      "AND Args LIKE '%6731%'")
                   .empty());
  // The log lines go and the two orders return to status 2 with their check columns emptied. Other
  // tests here depend on it: the quick filters and the blocked-company test both need 6731
  // awaiting review.
  ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > ?", {std::stoi(before)});
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET TradeStatus=2, ChkTime=NULL, ChkOperatorID=0, ChkOperatorName='' "
         "WHERE TradeID IN (6731, 6733)");
}

// A blocked company is never handed to the logistics-print service, whatever its code.
TEST_F(TradeCheckOnServer, ABlockedESheetCompanyIsNotHandedOver) {
  const std::string before = Column("SELECT COALESCE(MAX(RecID), 0) FROM g_trade_log")[0];
  // The previous test and others also send orders to the logistics-print service, so only commands
  // with a RecID above this mark count below.
  const std::string commands = Column("SELECT COALESCE(MAX(RecID), 0) FROM dev_ext_cmd_log")[0];
  ExecuteWithValues(s_, "UPDATE g_cfg_logisticlist SET bBlockUp=1 WHERE LogisticID=6701");
  // Map values read before the flag was changed straight in the table would still show the company
  // as open, so they are dropped here, and again once the flag is restored.
  FieldTransform::ClearMapValues();
  // Set before the desk opens, because the box appears while the click is being handled. The count
  // of 1 shows that the order is still reviewed although its company is blocked.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"审核完成, 共1条");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    element row = Row(Find(w, L"#trade_list"), 6731);
    ASSERT_TRUE(row);
    row.set_state(htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#btn_trade_check"));
    qvview::Pump();
  });
  // Restored before the results are checked. The ASSERT on the row leaves only the callback, so
  // the company is unblocked even when the order was not found.
  ExecuteWithValues(s_, "UPDATE g_cfg_logisticlist SET bBlockUp=0 WHERE LogisticID=6701");
  FieldTransform::ClearMapValues();
  // Both halves matter: the order reached status 5, and yet no logisticprint command was written
  // after the mark. A review that had simply failed would satisfy the second check alone.
  EXPECT_EQ(Column("SELECT TradeStatus FROM g_trade_tradelist WHERE TradeID=6731"), (std::vector<std::string>{"5"}));
  EXPECT_EQ(Column("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE RecID > ? AND Module='logisticprint'", {std::stoi(commands)}),
            (std::vector<std::string>{"0"}));
  ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > ?", {std::stoi(before)});
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET TradeStatus=2, ChkTime=NULL, ChkOperatorID=0, ChkOperatorName='' "
                        "WHERE TradeID=6731");
}

// The batch commands of the desk on the stand-ins, as admin; every change is put back.
class TradeCheckBatchOnServer : public TradeCheckOnServer {
 protected:
  void SetUp() override {
    TradeCheckOnServer::SetUp();
    // LogSince reads the lines above this mark and TearDown deletes them, so a test needs no log
    // clean-up of its own.
    logFrom_ = std::stoi(Column("SELECT COALESCE(MAX(RecID), 0) FROM g_trade_log")[0]);
  }
  // Runs after a failed test too. The columns are set to fixed values, not to a saved copy, so
  // these must agree with the demo data: LogisticID 6801 for orders 6801 and 6806 and 1 for the
  // rest, and order 6802 held by operator 2. A test that changes a further column of these orders
  // must have it restored here as well.
  void TearDown() override {
    ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > ?", {logFrom_});
    ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET TradeStatus=2, LogisticID=IF(TradeID IN (6801, 6806), 6801, 1), "
                          "bFreezed=0, FreezeReason='', bPrintExpress=0, bPrintSndBill=0, bPrintInvoice=0, "
                          "CheckoutOperatorID=IF(TradeID=6802, 2, 0), CheckoutOperatorName=IF(TradeID=6802, 'zhangmin', '') "
                          "WHERE TradeID BETWEEN 6801 AND 6806");
    // The base goes last, since the statements above still need its session.
    TradeCheckOnServer::TearDown();
  }
  // RecID order is the order of writing, so a test can also check in which sequence a batch worked
  // through its orders.
  std::vector<std::string> LogSince() {
    return Column("SELECT CONCAT(TradeID, ':', LogDetail) FROM g_trade_log WHERE RecID > ? ORDER BY RecID", {logFrom_});
  }
  // Leaves exactly `ids` checked, whatever was checked before; an empty list just clears the
  // selection.
  static void CheckRows(htmlayout::CCoolWindow* w, std::initializer_list<int> ids) {
    element list = Find(w, L"#trade_list");
    // set_state takes the bits to set first and the bits to clear second, so this sets nothing and
    // removes the check.
    for (const element& r : list.select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      element row = Row(list, id);
      ASSERT_TRUE(row) << id;
      row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  // Opens the context menu on the row (which selects it and sets the items' states)
  // and the sub-menus holding the item, then clicks it.
  static void ClickMenu(htmlayout::CCoolWindow* w, int rowId, const std::wstring& selector,
                        std::initializer_list<int> alsoChecked = {}) {
    element list = Find(w, L"#trade_list");
    ASSERT_TRUE(in::RightClick(Row(list, rowId).find_first(L"[field=Adr]")));
    qvview::Pump();
    // Checked only after the right click, which selects the row it lands on. The items' states are
    // therefore worked out for `rowId`, while the command itself runs on the further rows too.
    for (int id : alsoChecked) Row(list, id).set_state(htmlayout::STATE_CHECKED);
    element item = Find(w, selector.c_str());
    ASSERT_TRUE(item);
    // The walk from the item upwards collects the innermost menu first, and the loop below opens
    // them from the outermost, because a popup is placed by its parent. For an item in menu B
    // inside menu A the vector is {B, A}, and A opens before B. The context menu, already visible,
    // is passed over.
    std::vector<element> menus;
    for (element p = item.parent(); p; p = p.parent())
      if (p.tag() == L"menu") menus.push_back(p);
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      if (!m->is_visible()) m->show_popup(m->parent());
    ASSERT_TRUE(in::Click(item)) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  int logFrom_ = 0;
};

// 6802 is held by zhangmin: the other two change, with one log line each.
TEST_F(TradeCheckBatchOnServer, LogisticsOfThreeOrdersChangesTheTwoNotLocked) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
  // The question counts the 3 checked orders, the locked one included; that one drops out only
  // when the change is carried out.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 3 个订单修改物流公司?");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    // The sub-menu gets a single known company, so the test does not depend on which ones the desk
    // put there. The item's value is the LogisticID to be stored and its text is the name that
    // must turn up in the log lines.
    Find(w, L"#mnu_modify_logistic_batch_used").set_html(L"<li value=\"6702\">圆通电子面单</li>");
    ClickMenu(w, 6801, L"#mnu_modify_logistic_batch_used > li", {6802, 6803});
    element list = Find(w, L"#trade_list");
    // The open list has to follow the database: the changed order's row carries the new company,
    // the locked one keeps 1.
    EXPECT_EQ(Row(list, 6801).get_attribute(L"data-LogisticID", L""), L"6702");
    EXPECT_EQ(Row(list, 6802).get_attribute(L"data-LogisticID", L""), L"1");
  });
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', LogisticID) FROM g_trade_tradelist WHERE TradeID IN (6801, 6802, 6803) "
                   "ORDER BY TradeID"),
            (std::vector<std::string>{"6801:6702", "6802:1", "6803:6702"}));
  // In list order (newest first).
  EXPECT_EQ(LogSince(), (std::vector<std::string>{"6803:批量修改物流公司为[圆通电子面单]",
                                                   "6801:批量修改物流公司为[圆通电子面单]"}));
}

// The cancelled YUNDA-RM order goes to the print service after the procedure; the
// locked one stays with its waybill.
TEST_F(TradeCheckBatchOnServer, CancelWithReasonLeavesStatusZeroAndItsLogLine) {
  const std::string commands = Column("SELECT COALESCE(MAX(RecID), 0) FROM dev_ext_cmd_log")[0];
  StandInWindows reason;
  // The dialog's answer goes back through the json::value the desk passed in, so the cast must
  // match what the desk hands to this window; InvalidListWindow, for one, gets an
  // InvalidListParams instead.
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户不要了"));
  });
  // The count is of the checked orders, so the locked 6802 is still among the 2.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的2个订单吗？");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    ClickMenu(w, 6806, L"#mnu_trade_cancel", {6802});
    const std::vector<int> ids = Ids(Find(w, L"#trade_list"));
    EXPECT_FALSE(Has(ids, 6806));
    EXPECT_TRUE(Has(ids, 6802));
  });
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', TradeStatus) FROM g_trade_tradelist WHERE TradeID IN (6802, 6806) "
                   "ORDER BY TradeID"),
            (std::vector<std::string>{"6802:2", "6806:0"}));
  EXPECT_EQ(LogSince(), std::vector<std::string>{"6806:取消订单,原因:客户不要了"});
  // The arguments are stored as JSON text with the id as a string. Exactly one command naming only
  // 6806 means nothing was sent for the locked order.
  EXPECT_EQ(Column("SELECT Args FROM dev_ext_cmd_log WHERE RecID > ? AND Module='logisticprint' AND "
                   "Method='cancel_trade'",
                   {std::stoi(commands)}),
            std::vector<std::string>{"[\"6806\"]"});
}

// The steps build on each other: every one starts from the state in which the step before left
// order 6801, so their order cannot be changed freely.
TEST_F(TradeCheckBatchOnServer, FreezeLockAndPrintStatusLandInTheDatabase) {
  StandInWindows dialogs;
  dialogs.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("FreezeReason", json::value(L"等客户确认"));
  });
  // bPrintSndBill is left unset on purpose of the case: the stored flags end as 101 and the log
  // line names the delivery note as not printed.
  dialogs.Register("SetPrintStatusWindow", 1, [](const StandInRun&, void* param) {
    auto* m = static_cast<json::value*>(param);
    m->set_item("bPrintExpress", json::value(1));
    m->set_item("bPrintInvoice", json::value(1));
  });
  const char* state =
      "SELECT CONCAT(bFreezed, ':', CheckoutOperatorID, ':', bPrintExpress, bPrintSndBill, bPrintInvoice) "
      "FROM g_trade_tradelist WHERE TradeID=6801";
  // `after` reads "bFreezed:CheckoutOperatorID:" and then the three print flags. "1:0:000" is
  // frozen, held by nobody and unprinted; "0:1:000" is held by operator 1; "0:0:101" has the
  // express sheet and the invoice printed.
  struct Step {
    const wchar_t* control;
    const char* after;
  } steps[] = {
      {L"#mnu_freeze", "1:0:000"},      {L"#mnu_unfreeze", "0:0:000"},        {L"#btn_checkout_trade", "0:1:000"},
      {L"#btn_checkin_trade", "0:0:000"}, {L"#mnu_set_printstatus", "0:0:101"},
  };
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    for (const Step& s : steps) {
      SCOPED_TRACE(qv::WideToUtf8(s.control));
      // The character after "#" tells the kinds apart: "#mnu_..." has an m and must be reached
      // through the context menu, "#btn_..." has a b and is clicked on the desk with the row
      // checked.
      if (s.control[1] == L'm') {
        ClickMenu(w, 6801, s.control);
      } else {
        CheckRows(w, {6801});
        in::Click(Find(w, s.control));
        qvview::Pump();
      }
      EXPECT_EQ(Column(state)[0], s.after);
    }
  });
  // Five steps give four lines, because checking an order out writes none.
  EXPECT_EQ(LogSince(), (std::vector<std::string>{"6801:冻结订单,原因:等客户确认", "6801:解冻订单", "6801:审核签入订单",
                                                   "6801:设置打印状态:物流单已打印,发货单未打印,发票已打印"}));
}

// The check-in and its log line go together: a failing line leaves the order checked out.
TEST_F(TradeCheckBatchOnServer, ACheckInWhoseLogLineFailsLeavesTheOrderCheckedOut) {
  const char* holder = "SELECT CheckoutOperatorID FROM g_trade_tradelist WHERE TradeID=6801";
  // The trigger refuses only the check-in's own log text, so other log lines can still be written.
  // It belongs to the database and not to the session, and would outlive this test if it were not
  // dropped.
  ExecuteWithValues(s_, "CREATE TRIGGER qv_test_checkin_log BEFORE INSERT ON g_trade_log FOR EACH ROW "
                        "IF NEW.LogDetail = '审核签入订单' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='日志写入失败'; "
                        "END IF");
  // No text is given here, because the box ends in the server's own message; its start and that
  // message are checked separately further down.
  boxes_.ExpectMessageBox(win::IDOK);
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    CheckRows(w, {6801});
    in::Click(Find(w, L"#btn_checkout_trade"));
    qvview::Pump();
    // The failing check-in proves something only if admin really holds the order first.
    ASSERT_EQ(Column(holder)[0], "1");
    CheckRows(w, {6801});
    in::Click(Find(w, L"#btn_checkin_trade"));
    qvview::Pump();
    EXPECT_EQ(Column(holder)[0], "1");
    EXPECT_EQ(Row(Find(w, L"#trade_list"), 6801).get_attribute(L"checkio", L""), L"1");
    // With the trigger gone the same click must succeed, which shows that the failed attempt left
    // the order in a state from which it can be checked in.
    ExecuteWithValues(s_, "DROP TRIGGER qv_test_checkin_log");
    CheckRows(w, {6801});
    in::Click(Find(w, L"#btn_checkin_trade"));
    qvview::Pump();
    EXPECT_EQ(Column(holder)[0], "0");
  });
  // Needed when an ASSERT left the callback before the drop inside it; otherwise the trigger is
  // already gone and IF EXISTS makes this do nothing.
  ExecuteWithValues(s_, "DROP TRIGGER IF EXISTS qv_test_checkin_log");
  const std::vector<win::MessageBoxRequest> shown = boxes_.Boxes();
  ASSERT_FALSE(shown.empty());
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(shown.back().text.rfind(L"解锁失败\n", 0), 0u) << qv::WideToUtf8(shown.back().text);
  EXPECT_NE(shown.back().text.find(L"日志写入失败"), std::wstring::npos);
  // One line, from the second attempt: the failed one must not have left its own.
  EXPECT_EQ(LogSince(), std::vector<std::string>{"6801:审核签入订单"});
}

// Order edits and batch procedures on the demo orders 6601-6606; each test puts the
// orders and lines it changed back as they were.
class TradeCheckEditOnServer : public TradeCheckBatchOnServer {
 protected:
  // The copies are temporary tables, seen only by session s_ and gone with it. SELECT * keeps the
  // full column layout, which lets TearDown insert the rows back unchanged.
  void SetUp() override {
    TradeCheckBatchOnServer::SetUp();
    ExecuteWithValues(s_, "CREATE TEMPORARY TABLE t_edit_orders SELECT * FROM g_trade_tradelist "
                          "WHERE TradeID BETWEEN 6601 AND 6606");
    ExecuteWithValues(s_, "CREATE TEMPORARY TABLE t_edit_lines SELECT * FROM g_trade_goodslist "
                          "WHERE TradeID BETWEEN 6601 AND 6606");
  }
  void TearDown() override {
    // Split-off orders go first, and their goods lines before them, since the lines are found
    // through the orders' TradeNO. In the pattern "_" stands for one character and the dash is
    // required: SH2026126603-1 matches, the demo order SH2026126603 does not.
    ExecuteWithValues(s_, "DELETE FROM g_trade_goodslist WHERE TradeID IN (SELECT TradeID FROM g_trade_tradelist "
                          "WHERE TradeNO LIKE 'SH202612660_-%')");
    ExecuteWithValues(s_, "DELETE FROM g_trade_tradelist WHERE TradeNO LIKE 'SH202612660_-%'");
    // The demo rows are deleted and inserted again as a whole, so whatever columns or lines a test
    // changed, added or removed are back to the copy.
    ExecuteWithValues(s_, "DELETE FROM g_trade_goodslist WHERE TradeID BETWEEN 6601 AND 6606");
    ExecuteWithValues(s_, "INSERT INTO g_trade_goodslist SELECT * FROM t_edit_lines");
    ExecuteWithValues(s_, "DELETE FROM g_trade_tradelist WHERE TradeID BETWEEN 6601 AND 6606");
    ExecuteWithValues(s_, "INSERT INTO g_trade_tradelist SELECT * FROM t_edit_orders");
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE t_edit_orders");
    ExecuteWithValues(s_, "DROP TEMPORARY TABLE t_edit_lines");
    TradeCheckBatchOnServer::TearDown();
  }
  // The desk with room for every order awaiting review, `ids` checked.
  void OpenChecked(std::initializer_list<int> ids, std::function<void(htmlayout::CCoolWindow*)> act) {
    // The page size is set before the rows are checked, because the list is filled anew and must
    // already hold the orders. Capturing by reference works since OpenDesk returns only after the
    // desk has closed.
    OpenDesk([&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_page_size"), json::value(100)));
      qvview::Pump();
      CheckRows(w, ids);
      act(w);
    });
  }
};

TEST_F(TradeCheckEditOnServer, GoodsLineDialogRaisesALineAndTheOrdersCounter) {
  const int line = IntColumn("SELECT RecID FROM g_trade_goodslist WHERE TradeID = 6601 AND SpecID = 4")[0];
  json::value param = json::value::make_map();
  param.set_item("TradeID", json::value(6601));
  param.set_item("RecID", json::value(line));
  // The dialog is run by itself, without the desk, from the same two keys it reads its line by.
  // The line is found by its SpecID because its RecID is not fixed.
  const int result = Run("ModifyTradeGoodsWindow", &param, [](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(GetCtrlText(w, "#edt_sellcount", L""), L"2");
    ASSERT_TRUE(in::SetEditValue(Find(w, L"#edt_sellcount"), L"3"));
    qvview::Pump();
    in::Click(Find(w, L"#btn_save"));
    qvview::Pump();
  });
  EXPECT_EQ(result, 1);
  // The cast to DOUBLE drops trailing zeros, so a decimal quantity reads "3" whatever its scale.
  EXPECT_EQ(Column("SELECT CONCAT(CAST(SellCount AS DOUBLE)) FROM g_trade_goodslist WHERE RecID = ?", {line}),
            std::vector<std::string>{"3"});
  EXPECT_EQ(Column("SELECT CONCAT(CAST(GoodsChanged AS DOUBLE), '|', CAST(SellSkuCount AS DOUBLE)) FROM g_trade_tradelist WHERE TradeID = 6601"),
            std::vector<std::string>{"59.9|4"});
}

TEST_F(TradeCheckEditOnServer, PrintRemarkIsAppendedToTwoOrders) {
  StandInWindows prompt;
  // The spaces and the line break around the remark have to be trimmed: both the stored remark and
  // the log lines below hold just the two characters.
  prompt.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(L"  加急 \r\n"));
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"刷新完成");
  OpenChecked({}, [&](htmlayout::CCoolWindow* w) { ClickMenu(w, 6605, L"#mnu_add_appandremark_batch", {6606}); });
  // 6605 already had a remark, so the new one follows after a space; 6606 had none and must not
  // start with a space.
  EXPECT_EQ(Column("SELECT AppendRemark FROM g_trade_tradelist WHERE TradeID IN (6605, 6606) ORDER BY TradeID"),
            (std::vector<std::string>{"易碎 加急", "加急"}));
  EXPECT_EQ(LogSince(), (std::vector<std::string>{"6606:追加打印备注:加急", "6605:追加打印备注:加急"}));
}

TEST_F(TradeCheckEditOnServer, DeepSplitLeavesOneOrderPerPiece) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定对选择的订单进行深度拆分?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"深度拆分完成");
  OpenChecked({}, [&](htmlayout::CCoolWindow* w) {
    ClickMenu(w, 6602, L"#mnu_trade_deepsplit");
    // The list must have been filled again after the split, with the new orders in it. OpenChecked
    // is used with no ids for its larger page, which holds them all.
    EXPECT_EQ(Ids(Find(w, L"#trade_list")).size(), IntColumn("SELECT COUNT(1) FROM g_trade_tradelist "
                                                             "WHERE TradeStatus = 2")[0]);
  });
  // Each row is "SellSkuCount:goods lines:total quantity", so "1:1:1" three times means three
  // orders of one line and one piece. The stored counter has to agree with the lines themselves.
  EXPECT_EQ(Column("SELECT CONCAT(CAST(t.SellSkuCount AS DOUBLE), ':', (SELECT COUNT(1) FROM g_trade_goodslist g "
                   "WHERE g.TradeID = t.TradeID), ':', (SELECT CAST(SUM(g.SellCount) AS DOUBLE) FROM g_trade_goodslist g "
                   "WHERE g.TradeID = t.TradeID)) FROM g_trade_tradelist t WHERE t.TradeNO LIKE 'SH2026126602%' "
                   "AND t.TradeStatus = 2"),
            (std::vector<std::string>{"1:1:1", "1:1:1", "1:1:1"}));
}

TEST_F(TradeCheckEditOnServer, OutOfStockSplitCountMatchesTheDatabase) {
  // 6601 has all its goods in stock: refused, and listed after the count.
  std::wstring refusedTitle;
  TradeErrorRows refusedRows;
  StandInWindows lists;
  lists.Register("InvalidListWindow", 1, [&](const StandInRun&, void* param) {
    // Title and rows are copied out, because the parameters belong to the caller and the checks
    // come after the desk has closed.
    const auto* p = static_cast<const InvalidListParams*>(param);
    refusedTitle = p->title;
    refusedRows = p->rows;
  });
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 2 个订单进行缺货拆分?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"批量拆分成功 1 个订单");
  OpenChecked({6603, 6601}, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_trade_split_lack"));
    qvview::Pump();
  });
  // The pattern covers split-offs of any order in the group, so the single hit also shows that the
  // refused 6601 produced none.
  EXPECT_EQ(IntColumn("SELECT COUNT(1) FROM g_trade_tradelist WHERE TradeNO LIKE 'SH202612660_-%'"),
            std::vector<int>{1});
  // "1x8" is SpecID 1 with a quantity of 8: the short goods moved to the new order.
  EXPECT_EQ(Column("SELECT CONCAT(g.SpecID, 'x', CAST(g.SellCount AS DOUBLE)) FROM g_trade_goodslist g JOIN g_trade_tradelist t "
                   "ON t.TradeID = g.TradeID WHERE t.TradeNO LIKE 'SH2026126603-%'"),
            std::vector<std::string>{"1x8"});
  EXPECT_EQ(refusedTitle, L"拆分未成功订单");
  ASSERT_EQ(refusedRows.size(), 1u);
  EXPECT_EQ(refusedRows[0], (TradeErrorRow{L"SH2026126601", L"订单没有缺货货品"}));
}

// --- Searches, filter panel, typed lists and automatic review on the demo orders 6761-6765.

TEST_F(TradeCheckOnServer, NicknameWithAQuoteIsFound) {
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#sel_search_type"), json::value(2)));
    // The quote has to be searched for as part of the name; one that ended the SQL text would
    // break the query or find nothing.
    SetCtrlText(w, "#search_keyword", L"O'Brien");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    const std::vector<int> ids = Ids(Find(w, L"#trade_list"));
    EXPECT_TRUE(Has(ids, 6761));
    EXPECT_TRUE(Has(ids, 6765));
    EXPECT_FALSE(Has(ids, 6762));
    // "_" is literal: lin_xia is found, linAxia would not be.
    SetCtrlText(w, "#search_keyword", L"lin_");
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), (std::vector<int>{6762}));
  });
}

TEST_F(TradeCheckOnServer, PanelWithAGoodsConditionAndAGoodsNamePagesTheRightCount) {
  StandInWindows standIns;
  standIns.Register("TradeGoodsSelectWindow", 1, [](const StandInRun&, void* p) {
    (*static_cast<GoodsConditionPickParams*>(p)->mapspec)[1] = GoodsConditionRow{1, 1};
  });
  // EXISTS and DISTINCT count an order once even when several of its lines match, and the pager
  // must do the same.
  const std::string want = Column(
      "SELECT COUNT(DISTINCT t.TradeID) FROM g_trade_tradelist t JOIN V_ShopList vs ON vs.ShopID=t.ShopID "
      "WHERE t.TradeStatus=2 AND EXISTS(SELECT 1 FROM g_trade_goodslist g WHERE g.TradeID=t.TradeID AND g.SpecID=1 "
      "AND g.SellCount>=1) AND EXISTS(SELECT 1 FROM V_TradeGoodsList v WHERE v.TradeID=t.TradeID AND "
      "(v.TradeGoodsName LIKE '%纯棉%' OR v.PlatGoodsName LIKE '%纯棉%' OR v.GoodsName2 LIKE '%纯棉%'))")[0];
  // With a count of 0 the comparison could pass on a panel that finds nothing.
  ASSERT_NE(want, "0");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    in::Click(Find(w, L"#btn_sort_reset"));
    in::Click(Find(w, L"#btn_select_goods"));
    in::SetEditValue(Find(w, L"#edt_have_goodsname"), L"纯棉");
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    EXPECT_EQ(qv::WideToUtf8(Find(w, L"#total_count").text()), want);
    EXPECT_TRUE(Has(Ids(Find(w, L"#trade_list")), 6761));
    EXPECT_FALSE(Has(Ids(Find(w, L"#trade_list")), 6763));
  });
}

TEST_F(TradeCheckOnServer, TypedListShowsItsOrdersAndTheUnmatchedValue) {
  StandInWindows standIns;
  // The typed text mixes a comma, a line break and a space as separators, repeats TB6761 and puts
  // a quote in the unknown value. The result must be one row for 6761 and the unknown value
  // reported with its quote intact.
  standIns.Register("ExpandEditDisplayWindow", 1, [](const StandInRun&, void* p) {
    static_cast<json::value*>(p)->set_item("txt", json::value(L"TB6761,\r\nNOPE'999, TB6761"));
  });
  TradeErrorRows unmatched;
  standIns.Register("InvalidListWindow", 1, [&](const StandInRun&, void* p) {
    unmatched = static_cast<const InvalidListParams*>(p)->rows;
  });
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#mnu_filter_by_tradeno2"));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#trade_list")), (std::vector<int>{6761}));
  });
  EXPECT_EQ(unmatched, (TradeErrorRows{{L"NOPE'999"}}));
}

TEST_F(TradeCheckOnServer, TableSearchReviewsTheOrdersTheSampleRulesPick) {
  StandInWindows standIns;
  // The rules are written straight into the local config, as the dialog would leave them. Emptying
  // the table first means only these four settings apply; the page size stored by OpenDesk goes as
  // well, and the next OpenDesk writes it again.
  standIns.Register("TradeAutoCheckConfigWindow", 1, [](const StandInRun&, void*) {
    soci::session& local = LocalConfigSession();
    local << "delete from config";
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"autocheck_CheckTradeFlag", "1"}, {"autocheck_TradeFlag", "[6761]"},
             {"autocheck_NoCustomerRemark", "1"}, {"autocheck_NoAdr", "1"}})
      local << "insert into config(key, value) values(:k, :v)", soci::use(k), soci::use(v);
  });
  const std::string before = Column("SELECT COALESCE(MAX(RecID), 0) FROM g_trade_log")[0];
  boxes_.ExpectMessageBox(win::IDYES).Caption(L"雀洛管理系统").Text(
      L"系统一次处理的订单数量上限2000，如果满足的条件的订单数量过多，请重试几次。是否继续？");
  boxes_.ExpectMessageBox(win::IDOK).Caption(L"雀洛管理系统").Text(L"审核完成, 符合条件的订单共2条");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    // With no row checked, what gets reviewed is decided by the rules and not by a selection.
    for (const element& r : Find(w, L"#trade_list").select_all(L"tr:checked")) r.set_state(0, htmlayout::STATE_CHECKED);
    in::Click(Find(w, L"#btn_auto_check"));
    qvview::Pump();
    const std::vector<int> ids = Ids(Find(w, L"#trade_list"));
    EXPECT_FALSE(Has(ids, 6761));
    EXPECT_FALSE(Has(ids, 6765));
    EXPECT_TRUE(Has(ids, 6762));
  });
  // 6762 to 6764 must stay at status 2, so the rules are shown to leave orders out as well as to
  // pick them.
  EXPECT_EQ(Column("SELECT CONCAT(TradeID, ':', TradeStatus) FROM g_trade_tradelist WHERE TradeID BETWEEN 6761 AND "
                   "6765 ORDER BY TradeID"),
            (std::vector<std::string>{"6761:5", "6762:2", "6763:2", "6764:2", "6765:5"}));
  // Only this test's rows: other tests of the area write logs meanwhile.
  ExecuteWithValues(s_, "DELETE FROM g_trade_log WHERE RecID > ? AND TradeID IN (6761, 6765)", {std::stoi(before)});
  // The nickname, panel and typed-list tests look for these orders among those awaiting review, so
  // they have to return to status 2.
  ExecuteWithValues(s_, "UPDATE g_trade_tradelist SET TradeStatus=2, ChkTime=NULL, ChkOperatorID=0, ChkOperatorName='' "
                        "WHERE TradeID IN (6761, 6765)");
}

}  // namespace
}  // namespace qvtest
