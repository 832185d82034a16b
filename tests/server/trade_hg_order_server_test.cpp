// The customs order window on the private MariaDB with the demo data (orders
// 83001-83030), logged in as admin: the list of customs orders only, searches taken
// literally, the customs actions with the states they leave (push again all or none,
// payment number and amount only in the payment states, close, query, reject the
// review, bind the consumer) and the details of a clicked order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "goods/picker_fixture.h"
#include "support/stand_in_windows.h"
#include "tests/server/server_keep.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Shown when a group action finds a chosen order in a state it does not take; the cases below then
// expect none of the chosen orders to have moved.
constexpr wchar_t kHgWrongStates[] = L"选中的订单存在订单状态或者海关状态不对!\n请检查订单相关信息。";

// Cases change orders, consumers and logs directly in the database and through the window. keep_
// covers the touched rows, and standIns_ turns the error list window into entries of reports_, so
// a case can check a report after the action that raised it has returned.
class TradeHgOrderOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // The rows can be kept only on a working session, so a failed base setup ends here.
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    // 83800-83999 for the cases that add orders.
    keep_->Keep("g_trade_tradelist", "TradeID BETWEEN 83001 AND 83999");
    keep_->Keep("g_trade_log", "TradeID BETWEEN 83001 AND 83999");
    keep_->Keep("g_hg_customer", "RecID BETWEEN 82001 AND 82006");
    // The rejection case adds a prepared answer for the outer module; keeping these rows stops
    // that answer from reaching later cases.
    keep_->Keep("dev_ext_cmd_answer", "Module='outer'");
    // The report is copied because the window's parameter belongs to the caller and may be gone
    // when the case looks at it.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  void TearDown() override {
    // keep_ was built on the session s_, so it has to finish before the base tears down.
    keep_.reset();
    PickerOnServer::TearDown();
  }
  // Runs act on an opened order window and closes it afterwards. A fatal assertion inside act
  // leaves only that lambda, so the close message is still posted and the window does not stay
  // open waiting for input.
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradeHgOrderWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The handle is taken before act, because act may close the window and w must not be used
      // after that.
      const win::HWND h = w->hwnd();
      // The largest page puts the demo orders and the 101 added by the query case on one page;
      // with a smaller one, rows looked up by id could be missing.
      in::ChooseOption(Find(w, L"#sel_page_size"), json::value(1000));
      qvview::Pump();
      act(w);
      // The message is posted, not sent, so the window handles it from its own loop after this
      // callback has returned.
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Drops orders outside the kept range, so unrelated data in the database does not disturb the
  // comparisons. List order is preserved, which lets callers check sorting as well.
  static std::vector<int> OwnIds(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 83001 && id <= 83999) out.push_back(id);
    return out;
  }
  // Sets exactly the given rows as chosen by changing their state directly, without a click, so no
  // details are loaded as a side effect. An empty list of ids unchecks everything.
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : List(w).select_all(L":root > tr[rec_id]"))
      row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      EXPECT_TRUE(row) << id;
      // The check above is not fatal, so a missing row is reported and skipped here.
      if (row) row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  // Hiding the popup first makes the next show a fresh opening, so the items are set for the rows
  // checked now. The popup is anchored to the last row without clicking it, which leaves the
  // checks as they are.
  static void OpenMenu(htmlayout::CCoolWindow* w) {
    const element menu = Find(w, L"#trade_menu");
    menu.hide_popup();
    menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    qvview::Pump();
  }
  // Opens the menu again before the click, so the item is in the state that belongs to the current
  // choice. Expected message boxes must be queued before this call.
  static void ClickMenu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    OpenMenu(w);
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // The kind is the option's value, not its position in the box. The keyword is set as it stands,
  // so blanks and wildcard characters reach the window unchanged.
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& keyword) {
    in::ChooseOption(Find(w, L"#select_type"), json::value(kind));
    Find(w, L"#search_content").set_value(json::value(keyword));
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  // Reads columns of one order, joined by slashes. CONCAT_WS skips NULL but keeps empty text, so
  // "2//HG83004" means that the middle column is empty, while a NULL there would give "2/HG83004".
  // A missing order makes at(0) throw.
  std::string Order(int id, const std::string& columns) {
    return Column("SELECT CONCAT_WS('/'," + columns + ") FROM g_trade_tradelist WHERE TradeID=:id", {id})
        .at(0);
  }
  // The log is not emptied between cases, so callers compare the count before and after an action
  // instead of expecting a fixed number.
  std::string OuterCommands() {
    return Column("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='outer'").at(0);
  }
  // Requests whose statement holds `part`, as the server got them.
  std::vector<DtiRequest> Sent(const std::string& part) {
    std::vector<DtiRequest> out;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded)
        if (q.sql.find(part) != std::string::npos) out.push_back(q);
    return out;
  }

  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
  // Grows during a case in the order the reports were raised; the fixture is new for the next
  // case, so it starts empty there.
  std::vector<CErrorList> reports_;
};

TEST_F(TradeHgOrderOnServer, TheListHoldsCustomsOrdersOnlyWithTheirStatesConsumersAndFiledGoods) {
  // A reviewed order of the cross-border warehouse that is no longer in outsourced delivery.
  ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=5 WHERE TradeID=83030");
  Open([&](htmlayout::CCoolWindow* w) {
    // The demo range holds 30 orders; 83030 was just moved to state 5, which leaves 29.
    const std::vector<int> own = OwnIds(List(w));
    EXPECT_EQ(own.size(), 29u);
    EXPECT_EQ(own.front(), 83001);  // the newest review time first
    EXPECT_FALSE(Row(List(w), 83030));
    // Outsourced orders of other warehouse kinds never show.
    for (int other : {79001, 79009, 79011}) EXPECT_FALSE(Row(List(w), other)) << other;
    // Looks the row up again on each call, so no element is held across a refresh of the list.
    const auto cell = [&](int id, const char* field) { return GetElemText(Row(List(w), id), field); };
    EXPECT_EQ(cell(83010, "[field=OuterTradeStatus]"), L"海关验证失败");
    EXPECT_EQ(cell(83011, "[field=OuterTradeStatus]"), L"已关闭");
    EXPECT_EQ(cell(83010, "[field=CheckMsg]"), L"预校验失败:商品备案价格不符");
    EXPECT_EQ(cell(83001, "[field=Account]"), L"tb_kj_buyer01");
    EXPECT_EQ(cell(83001, "[field=IDName]"), L"王晓");
    EXPECT_EQ(cell(83001, "[field=RegStatus]"), L"认证通过");
    EXPECT_EQ(cell(83001, "[field=OrderFrom]"), L"淘宝");
    EXPECT_EQ(cell(83002, "[field=Account]"), L"");  // no consumer bound
    // The row keeps the state as a code beside the text in the cell: 9 stands behind 海关验证失败.
    EXPECT_EQ(Row(List(w), 83010).get_attribute(L"data-OuterTradeStatus", L""), std::wstring(L"9"));
    // The row carries no whole phone number.
    EXPECT_EQ(Row(List(w), 83001).get_attribute(L"data-Tel", L"<none>"), std::wstring(L"<none>"));

    // A click shows the goods with their filings, the notes and the numbers.
    EXPECT_TRUE(in::Click(Row(List(w), 83001).child(1)));
    qvview::Pump();
    const element goods = Find(w, L"#tradegoods_list");
    // The attribute names the order whose goods are loaded, which tells a fresh panel from one
    // still showing an earlier order.
    EXPECT_EQ(goods.get_attribute(L"loaded", L""), std::wstring(L"83001"));
    const element line = goods.find_first(L"tr:not(.header)");
    // Fatal, because the cells of this line are read next.
    ASSERT_TRUE(line);
    EXPECT_EQ(GetElemText(line, "[field=ProductID]"), L"KJ-82004");
    EXPECT_EQ(GetElemText(line, "[field=bBind]"), L"是");
    EXPECT_EQ(Find(w, L"#note_count").text(), L"0");
    EXPECT_TRUE(in::Click(Row(List(w), 83002).child(1)));  // no filing in its warehouse
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#note_count").text(), L"2");
    EXPECT_EQ(Find(w, L"#edt_tradeno2").get_value().to_string(), L"KJ83002");
    EXPECT_EQ(goods.get_attribute(L"loaded", L""), std::wstring(L"83002"));
    EXPECT_EQ(GetElemText(goods.find_first(L"tr:not(.header)"), "[field=bBind]"), L"否");
    // This tab is opened after the click on 83002 and must load for that order, not for 83001,
    // which was clicked first.
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_servicecase]")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#trade_servicescase").get_attribute(L"loaded", L""), std::wstring(L"83002"));
    // The row is only checked, not clicked. Leaving the tab and coming back is what should bring
    // the service text up.
    CheckOnly(w, {83003});
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_goods]")));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#bottom_tabinfo [panel=tab_servicecase]")));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#trade_servicescase").text().find(L"清关延误") != std::wstring::npos, true);
  });
}

TEST_F(TradeHgOrderOnServer, SearchesAndFiltersTakeTheTypedTextLiterally) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Kinds 4 and 5 are both tried with a quote in the text, which would end a string literal if
    // it were pasted into the statement.
    Search(w, 4, L"O'Brien");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{83006, 83018}));
    Search(w, 5, L"O'Brien");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{83006, 83018}));
    Search(w, 4, L"O'B_ien");  // "_" is no wildcard
    EXPECT_TRUE(OwnIds(List(w)).empty());
    Search(w, 30, L"HG83009");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{83009}));
    Search(w, 2, L"KJ8300");  // no platform order of that number: a prefix of the order's own
    // The prefix KJ8300 covers KJ83001 to KJ83009, hence nine orders; KJ83010 already differs in
    // its last but one digit.
    EXPECT_EQ(OwnIds(List(w)).size(), 9u);
    Search(w, 13, L"S");  // two matching lines of 83011 list it once
    const std::vector<int> bySpec = OwnIds(List(w));
    EXPECT_EQ(std::count(bySpec.begin(), bySpec.end(), 83011), 1);
    // The search matches the full demo range, so a second row for 83011 would also show here as
    // 31.
    EXPECT_EQ(bySpec.size(), 30u);
    // A keyword of blanks counts as empty: the window complains and the result of the search
    // before it stays in place.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入查询关键字!");
    Search(w, 4, L"   ");
    EXPECT_EQ(bySpec, OwnIds(List(w)));

    in::Click(Find(w, L"#trade_order_status option[value=\"10\"]"));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{83011, 83022}));
    // The value -1 lifts the state filter, which brings the list from two orders back to 30.
    in::Click(Find(w, L"#trade_order_status option[value=\"-1\"]"));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)).size(), 30u);

    in::Click(Find(w, L"#left_tabs [panel=tab_sort]"));
    qvview::Pump();
    Find(w, L"#edt_customer_remark").set_value(json::value(L"清关"));
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{83003, 83014}));
    // The quote and the percent sign must both be matched as typed. Taken as a wildcard or as the
    // end of a literal, they could bring back 83003 and 83014 or break the statement.
    Find(w, L"#edt_customer_remark").set_value(json::value(L"清关'%"));
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    EXPECT_TRUE(OwnIds(List(w)).empty());
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    EXPECT_TRUE(OwnIds(List(w)).empty());  // the reset binds nothing
    // The list changes only with the next filter run; the cleared fields then give the full range
    // again.
    in::Click(Find(w, L"#btn_sort"));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)).size(), 30u);
  });
}

// The end-to-end path of a customs clerk: two orders pushed again, a payment number
// changed and a consumer bound, all read back from the database.
TEST_F(TradeHgOrderOnServer, RepushTwoOrdersChangeAPaymentNumberAndBindAConsumer) {
  StandInWindows dialogs;
  dialogs.Register("FeedBackWindow", 1, [](const StandInRun&, void* param) {
    // The blanks are there on purpose: the stored payment number is expected without them.
    static_cast<json::value*>(param)->set_item("feedback", json::value(L" ZF-NEW-83002 "));
  });
  dialogs.Register("TradeHgCustomerSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("recid", json::value(82002));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    // Both orders are in state 9, the one state a second push accepts, and both must move to 2.
    CheckOnly(w, {83010, 83021});
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成!");
    ClickMenu(w, L"#mnu_re_push");
    EXPECT_EQ(Order(83010, "OuterTradeStatus"), "2");
    EXPECT_EQ(Order(83021, "OuterTradeStatus"), "2");
    // The list must show the new state without a new search.
    EXPECT_EQ(GetElemText(Row(List(w), 83010), "[field=OuterTradeStatus]"), L"订单待推送");

    CheckOnly(w, {83002});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"请只对支付单未推送或者推送失败的修改支付单号!");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成!");
    ClickMenu(w, L"#mnu_modify_chargeid");
    EXPECT_EQ(Order(83002, "ChargeID"), "ZF-NEW-83002");

    CheckOnly(w, {83002});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"重新关联成功!");
    ClickMenu(w, L"#mnu_rebind_hgcustomer");
    EXPECT_EQ(Order(83002, "bOperating"), "82002");
    // Binding also links the consumer to customer 1, so both rows have to be written.
    EXPECT_EQ(Column("SELECT CustomerID FROM g_hg_customer WHERE RecID=82002").at(0), "1");
    EXPECT_EQ(GetElemText(Row(List(w), 83002), "[field=Account]"), L"tb_kj_buyer02");
  });
}

TEST_F(TradeHgOrderOnServer, PushAgainMovesAllChosenOrdersOrNoneWhenOneChangedMeanwhile) {
  Open([&](htmlayout::CCoolWindow* w) {
    // 83004 (3), 83010 (9) and 83011 (10) may have their number cleared; another desk
    // moves 83011 on after the list was read.
    CheckOnly(w, {83004, 83010, 83011});
    // The change goes past the window, whose row still carries state 10, so the refusal can only
    // come from a check against the database.
    ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=8 WHERE TradeID=83011");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(kHgWrongStates);
    ClickMenu(w, L"#mnu_empty_no");
    // 83004 and 83010 would qualify on their own. That they keep state and number shows that one
    // failing order undoes the action for the whole group.
    EXPECT_EQ(Order(83004, "OuterTradeStatus,OuterTradeNO,OuterTradeNO2"), "3/HG83004/");
    EXPECT_EQ(Order(83010, "OuterTradeStatus,OuterTradeNO,OuterTradeNO2"), "9/HG83010/");
    EXPECT_EQ(Order(83011, "OuterTradeStatus"), "8");

    ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=10 WHERE TradeID=83011");
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成!");
    ClickMenu(w, L"#mnu_empty_no");
    // For 83004 the result is "2//HG83004": state 2, an empty OuterTradeNO, and the former number
    // moved to OuterTradeNO2.
    for (int id : {83004, 83010, 83011})
      EXPECT_EQ(Order(id, "OuterTradeStatus,OuterTradeNO,OuterTradeNO2"), "2//HG" + std::to_string(id)) << id;

    // Re-push takes state 9 only: one in state 3 keeps both where they are.
    CheckOnly(w, {83021, 83015});
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(kHgWrongStates);
    ClickMenu(w, L"#mnu_re_push");
    EXPECT_EQ(Order(83021, "OuterTradeStatus"), "9");
    EXPECT_EQ(Order(83015, "OuterTradeStatus"), "3");

    // Answering no must leave the state at 9. No second box is queued, because nothing should be
    // reported.
    boxes_.ExpectMessageBox(win::IDNO);
    CheckOnly(w, {83021});
    ClickMenu(w, L"#mnu_re_push");
    EXPECT_EQ(Order(83021, "OuterTradeStatus"), "9");
  });
}

TEST_F(TradeHgOrderOnServer, TheReceivedAmountIsANumberBoundAsDecimalAndRecomputesTheTotals) {
  StandInWindows prompt;
  std::wstring typed;
  prompt.Register("FeedBackWindow", 1, [&](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("feedback", json::value(typed));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {83001});
    typed = L"abc";
    boxes_.ExpectMessageBox(win::IDYES);
    // The confirmation comes first, then the prompt, then the complaint about the amount; the
    // queue has to follow that order.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的金额!");
    ClickMenu(w, L"#mnu_modify_rcvtotal");
    typed = L"  ";
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入的实收金额为空!");
    ClickMenu(w, L"#mnu_modify_rcvtotal");
    // After two refused inputs the amount is still 2 x 99 + 3 = 201.
    EXPECT_EQ(Order(83001, "RcvTotal"), "201.0000");

    // 83001: 2 x 99 and postage 3.
    typed = L"12.5";
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成!");
    ClickMenu(w, L"#mnu_modify_rcvtotal");
    // The goods total stays at 198 and the difference goes into FavourableTotal: 12.5 - 198 - 3 =
    // -188.5.
    EXPECT_EQ(Order(83001, "RcvTotal,GoodsTotal,FavourableTotal"), "12.5000/198.0000/-188.5000");
    const std::vector<DtiRequest> sent = Sent("SET RcvTotal=:RcvTotal");
    // One statement in total, so neither "abc" nor the blanks got as far as an update.
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<std::string> uses = sent[0].UseTexts();
    ASSERT_FALSE(uses.empty());
    // Sent as the decimal type (8), not as text (1).
    EXPECT_NE(uses[0].find("=8:12.5"), std::string::npos) << uses[0];

    // State 6 (83007) is past the payment document.
    CheckOnly(w, {83007});
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态或者海关状态不对!");
    ClickMenu(w, L"#mnu_modify_rcvtotal");
    EXPECT_EQ(Order(83007, "RcvTotal"), "108.0000");
    CheckOnly(w, {83007});
    // The same prompt now supplies a payment number, which is refused for the same state.
    typed = L"ZF-X";
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态或者海关状态不对!");
    ClickMenu(w, L"#mnu_modify_chargeid");
    EXPECT_EQ(Order(83007, "ChargeID"), "ZF83007");
  });
}

TEST_F(TradeHgOrderOnServer, TheStatusQueryTakesAHundredAndAsksNothingForEarlyStates) {
  // The recursive query below takes 100 steps, so the session's limit has to be above that.
  ExecuteSql("SET SESSION max_recursive_iterations = 1000");
  // Adds 101 orders, 83800 to 83900, in state 3. The review time falls as the id grows: 83800 gets
  // minute 100 and 83900 minute 0. As the list puts the newest first, these rows stand in
  // ascending order of id.
  ExecuteSql(
      "INSERT INTO g_trade_tradelist (TradeID, TradeNO, ShopID, WarehouseID, CustomerID, TradeStatus, "
      "OuterTradeStatus, ChkTime) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < "
      "100) "
      "SELECT 83800 + i, CONCAT('QVH2026Q', 83800 + i), 83001, 83001, 1, 10, 3, '2020-01-01' + INTERVAL (100 "
      "- i) "
      "MINUTE FROM n");
  // The newest of them is pushed, so the menu offers the query.
  ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=8 WHERE TradeID=83800");
  const std::string before = OuterCommands();
  Open([&](htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    // The loop includes 100 and so chooses 101 orders, one more than the query takes.
    for (int i = 0; i <= 100; ++i) ids.push_back(83800 + i);
    CheckOnly(w, ids);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询的订单过多，一次请不要超过一百!");
    ClickMenu(w, L"#mnu_query_mftstatus");
    EXPECT_TRUE(reports_.empty());

    // Drops 83900, which leaves exactly the permitted hundred.
    ids.resize(100);
    CheckOnly(w, ids);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定手工查询 100 个订单的对应申报单状态?");
    ClickMenu(w, L"#mnu_query_mftstatus");
    // Fatal, because the report is indexed below.
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"申报单查询失败信息");
    // Only the pushed one was asked for; the 99 below state 8 are listed unasked.
    ASSERT_EQ(reports_[0].Rows.size(), 99u);
    // 83800 was asked for, so the first refused order in the list is 83801.
    EXPECT_EQ(reports_[0].Rows[0], L"QVH2026Q83801***该状态不支持查询申报单状态!");
    // One command for a hundred chosen orders: the refusals were decided without asking.
    EXPECT_EQ(std::stoi(OuterCommands()), std::stoi(before) + 1);

    CheckOnly(w, {83009});
    // A single order gets its own wording with its number, and a success message in place of a
    // report.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定手工查询该订单对应申报单状态 QVH202683009 ?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询成功!");
    ClickMenu(w, L"#mnu_query_mftstatus");
    EXPECT_EQ(std::stoi(OuterCommands()), std::stoi(before) + 2);
  });
}

TEST_F(TradeHgOrderOnServer, TheMenuOffersTheCustomsItemsOfTheFirstChosenOrdersState) {
  Open([&](htmlayout::CCoolWindow* w) {
    // An item counts as disabled when the attribute is present with some text.
    const auto disabled = [&](const wchar_t* sel) {
      return !Find(w, sel).get_attribute(L"disabled", L"").empty();
    };
    // Two states are mixed here; the expected items are those of 83009, which stands higher in the
    // list.
    CheckOnly(w, {83009, 83010});  // 推送成功 first in list order
    OpenMenu(w);
    EXPECT_FALSE(disabled(L"#mnu_query_mftstatus"));
    EXPECT_FALSE(disabled(L"#mnu_close_hgorder"));
    EXPECT_TRUE(disabled(L"#mnu_modify_logistic"));
    CheckOnly(w, {83011});  // 已关闭
    OpenMenu(w);
    // A closed order can still be queried, but not closed a second time.
    EXPECT_FALSE(disabled(L"#mnu_query_mftstatus"));
    EXPECT_TRUE(disabled(L"#mnu_close_hgorder"));
    CheckOnly(w, {83001});
    OpenMenu(w);
    EXPECT_TRUE(disabled(L"#mnu_query_mftstatus"));
    EXPECT_TRUE(disabled(L"#mnu_close_hgorder"));
    EXPECT_FALSE(disabled(L"#mnu_modify_logistic"));
    // With no row to read a state from, the menu keeps the items set for 83001.
    CheckOnly(w, {});  // nothing chosen: the last states stay
    OpenMenu(w);
    EXPECT_TRUE(disabled(L"#mnu_close_hgorder"));
    EXPECT_FALSE(disabled(L"#mnu_modify_logistic"));
  });
}

TEST_F(TradeHgOrderOnServer, RejectingAPushedOrderClosesItFirstAndAsksAgainWhenTheCloseFails) {
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"买家改地址"));
  });
  // A prepared answer for the cancel command on 83009: flag 0 with a message makes the close fail,
  // and the same message must turn up in the question put to the user.
  ExecuteSql(
      "INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) "
      "VALUES ('outer', 'cancel_trade', '83009', 0, 0, '海关系统维护中')");
  Open([&](htmlayout::CCoolWindow* w) {
    // Frozen, the procedure refuses the order after the close was accepted.
    ExecuteSql("UPDATE g_trade_tradelist SET bFreezed=1 WHERE TradeID=83020");
    CheckOnly(w, {83020});
    // The row now claims state 0 while the database has 8, so a warning about the close can only
    // come from a fresh read of the state.
    Row(List(w), 83020).set_attribute(L"data-OuterTradeStatus", L"0");
    ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=8 WHERE TradeID=83020");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定将该海关订单申报 QVH202683020 驳回审核?");
    boxes_.ExpectMessageBox(win::IDYES);  // the server's state 8 warns before closing
    ClickMenu(w, L"#mnu_goto_check");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"驳回审核错误原因");
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"QVH202683020***订单已冻结"}));
    // The refusal by the procedure leaves the order in state 10, although its close had gone
    // through.
    EXPECT_EQ(Order(83020, "TradeStatus"), "10");

    CheckOnly(w, {83009});
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDYES)
        .Text(
            L"该订单海关检验已完成,驳回审核会将该订单进行关闭,并导致该单无法推送使用!\r\n"
            L"如果是预校验失败需要修改,请点重新推送后驳回审核");
    // Answering no after the failed close stops the rejection, so the order keeps state 10.
    boxes_.ExpectMessageBox(win::IDNO).Text(L"海关订单关闭失败,是否继续驳回审核?\r\n海关系统维护中");
    ClickMenu(w, L"#mnu_goto_check");
    EXPECT_EQ(Order(83009, "TradeStatus"), "10");

    // The same order once more. The prepared answer fails the close again, but the third yes lets
    // the rejection go on, and the order falls back to state 2.
    CheckOnly(w, {83009});
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDYES);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"驳回审核成功!");
    ClickMenu(w, L"#mnu_goto_check");
    EXPECT_EQ(Order(83009, "TradeStatus"), "2");
    // The newest log line must hold the reason entered in the dialog, not a fixed text.
    EXPECT_EQ(
        Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=83009 ORDER BY RecID DESC LIMIT 1").at(0),
        "买家改地址");
    EXPECT_FALSE(Row(List(w), 83009));
  });
}

TEST_F(TradeHgOrderOnServer, ReHandleCloseAndBindingRefuseWhatTheyCannotTake) {
  StandInWindows picker;
  int pickerRuns = 0;
  picker.Register("TradeHgCustomerSelectWindow", 2, [&](const StandInRun&, void*) { ++pickerRuns; });
  Open([&](htmlayout::CCoolWindow* w) {
    // Unlike the push, this action treats orders one by one: 83002 is handled while 83001 is
    // reported and left alone.
    CheckOnly(w, {83002, 83001});
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定对选择的 2 个订单执行该操作?");
    ClickMenu(w, L"#mnu_rehandle");
    // The trailing slash shows an empty CheckMsg; a NULL would give "0" without it.
    EXPECT_EQ(Order(83002, "OuterTradeStatus,CheckMsg"), "0/");
    EXPECT_EQ(Order(83001, "OuterTradeStatus"), "0");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"重新处理错误列表");
    EXPECT_EQ(reports_[0].Rows,
              (std::vector<std::wstring>{L"QVH202683001***订单不在失败状态,不需要重新处理"}));

    // The close is accepted; the order left the list's condition and its row goes.
    CheckOnly(w, {83020});
    ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=11 WHERE TradeID=83020");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定关闭该海关订单申报 QVH202683020 ?");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"关闭成功!");
    ClickMenu(w, L"#mnu_close_hgorder");
    EXPECT_FALSE(Row(List(w), 83020));

    CheckOnly(w, {83004});  // no customer
    boxes_.ExpectMessageBox(win::IDOK).Text(L"异常订单,该订单无关联客户,无法进行消费者绑定!");
    ClickMenu(w, L"#mnu_rebind_hgcustomer");
    // The missing customer must be noticed before the picker is opened.
    EXPECT_EQ(pickerRuns, 0);
    CheckOnly(w, {83001});  // the picker left without a choice
    ClickMenu(w, L"#mnu_rebind_hgcustomer");
    EXPECT_EQ(pickerRuns, 1);
    // A picker left without a choice keeps the consumer bound before.
    EXPECT_EQ(Order(83001, "bOperating"), "82001");
  });
}

}  // namespace
}  // namespace qvtest
