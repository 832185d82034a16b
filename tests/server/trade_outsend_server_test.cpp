// The outsourced-order desk on the private MariaDB with the demo data (orders
// 79001-79028 and, for the warehouse change, the filter panel and the outer
// operations' failures, 80001-80010), logged in as admin: the list without futures and cross-border orders,
// searches and the type tree, direct send, return to review and submission through the
// wms stand-ins, clearing a hung submission and forcing an order back to 待递交, with
// the states and log lines they leave.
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

// Works the outsourced-order desk from the click to the tables: a test opens the window through
// Open, checks rows by order id, presses a button or menu item, and compares the states, log
// lines, message boxes and error reports that result. Error lists land in reports_ through a
// registered window, and some tests insert rows into dev_ext_cmd_answer beforehand to set what the
// outer systems reply. Expected message boxes are queued before the click that raises them. The
// rows a test may change are handed to keep_ in SetUp, before anything is touched. List checks go
// through OwnIds and OpsIds, so orders outside their id ranges do not disturb them.
class TradeOutSendOnServer : public PickerOnServer {
 protected:
  void SetUp() override {
    PickerOnServer::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone, so it is tested here
    // before the session s_ is used.
    if (HasFatalFailure()) return;
    keep_ = std::make_unique<KeptRows>(s_);
    // 79100-79150 and 80100-80199 for the cases that add orders.
    keep_->Keep("g_trade_tradelist", "TradeID BETWEEN 79001 AND 79150 OR TradeID BETWEEN 80001 AND 80999");
    // The same id ranges as for the orders, because the operations under test write log lines for
    // them.
    keep_->Keep("g_trade_log", "TradeID BETWEEN 79001 AND 79150 OR TradeID BETWEEN 80001 AND 80999");
    // Tests insert replies for these two modules; a reply left behind would change what later
    // tests get from the outer systems.
    keep_->Keep("dev_ext_cmd_answer", "Module IN ('wms','outer')");
    // The list is copied, because the pointer belongs to the window that reports and may not
    // outlive the call. Reports are thus kept in the order in which they appear.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      reports_.push_back(*static_cast<CErrorList*>(param));
    });
  }
  void TearDown() override {
    // Released before the base's TearDown, since it was built on the base's session. After a SetUp
    // that stopped early the pointer is null and reset does nothing.
    keep_.reset();
    PickerOnServer::TearDown();
  }
  void Open(std::function<void(htmlayout::CCoolWindow*)> act) {
    Run("TradeOutSendWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
      // The handle is taken before act runs, because act may close the window and w must not be
      // used after that. IsWindow then decides whether there is still something to close.
      const win::HWND h = w->hwnd();
      // A large page keeps the demo orders together on the first page, so a missing row means it
      // was not listed rather than that it moved to page two.
      in::ChooseOption(Find(w, L"#sel_page_size"), json::value(1000));
      qvview::Pump();
      act(w);
      // Posted, not sent, so the window closes after the callback has returned.
      if (win::IsWindow(h)) win::PostMessageW(h, win::WM_CLOSE, 0, 0);
    });
  }
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#trade_list"); }
  // Keeps the list's order, so comparisons also check the sorting. Orders that tests add from
  // 79100 on fall outside the range.
  static std::vector<int> OwnIds(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 79001 && id <= 79028) out.push_back(id);
    return out;
  }
  // The operations' own orders (80001-80010) in list order.
  static std::vector<int> OpsIds(const element& list) {
    std::vector<int> out;
    for (int id : Ids(list))
      if (id >= 80001 && id <= 80010) out.push_back(id);
    return out;
  }
  // Makes the given ids the whole selection; an empty vector clears it. The order of the ids has
  // no effect, since the rows keep their places in the list: reports name 79009 before 79004
  // because the newest comes first. An id that is not listed is recorded as a failure and the
  // others are still checked.
  static void CheckOnly(htmlayout::CCoolWindow* w, const std::vector<int>& ids) {
    for (const element& row : List(w).select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
    for (int id : ids) {
      const element row = Row(List(w), id);
      EXPECT_TRUE(row) << id;
      if (row) row.set_state(htmlayout::STATE_CHECKED);
    }
  }
  static void ClickMenu(htmlayout::CCoolWindow* w, const wchar_t* selector) {
    const element menu = Find(w, L"#trade_ctx_menu");
    // Hidden first so that the menu opens anew for the current selection instead of staying as an
    // earlier call left it. The last row merely serves as the anchor; the operations follow the
    // checked rows.
    menu.hide_popup();
    menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    EXPECT_TRUE(in::Click(Find(w, selector))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  // 仓库 > the warehouse's item, the sub-menu opened as the pointer would.
  static void ClickWarehouse(htmlayout::CCoolWindow* w, int warehouseId) {
    const element menu = Find(w, L"#trade_ctx_menu");
    menu.hide_popup();
    menu.show_popup(Find(w, L"#trade_list > tr:last-child"));
    const element sub = Find(w, L"#mnu_modify_warehouse_batch");
    // The sub-menu is opened just when it is not showing yet, since its items have to be visible
    // before one can be clicked.
    if (!sub.is_visible()) sub.show_popup(sub.parent());
    const std::wstring item = L"#mnu_modify_warehouse_batch > li[value=\"" + std::to_wstring(warehouseId) + L"\"]";
    EXPECT_TRUE(in::Click(Find(w, item.c_str()))) << warehouseId;
    qvview::Pump();
  }
  // Sets the keyword directly and presses the search button. A refused search leaves the list as
  // it was, so a test can check that by comparing with the result before.
  static void Search(htmlayout::CCoolWindow* w, int type, const std::wstring& keyword) {
    in::ChooseOption(Find(w, L"#sel_search_type"), json::value(type));
    Find(w, L"#search_keyword").set_value(json::value(keyword));
    in::Click(Find(w, L"#btn_search"));
    qvview::Pump();
  }
  static void ChooseNode(htmlayout::CCoolWindow* w, const wchar_t* tree, int value) {
    in::Click(Find(w, (std::wstring(tree) + L" option[value=\"" + std::to_wstring(value) + L"\"]").c_str()));
    qvview::Pump();
  }
  // Packs order status, outer status and warehouse into one text, such as "10/4/79002", so one
  // comparison shows that nothing else moved. Tests that leave the outer status open compare the
  // first two characters, as in "8/". An unknown id makes at(0) throw.
  std::string State(int id) {
    return Column("SELECT CONCAT(TradeStatus,'/',OuterTradeStatus,'/',WarehouseID) FROM g_trade_tradelist "
                  "WHERE TradeID=:id",
                  {id})
        .at(0);
  }
  // Type 0 holds the operation log; notes are stored as type 1 and do not appear here. Sorting by
  // RecID gives the order of writing, which tests with two lines rely on.
  std::vector<std::string> Logs(int id) {
    return Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=:id AND Type=0 ORDER BY RecID", {id});
  }
  // Looks for an exact match anywhere among the order's log lines, for tests that do not fix the
  // whole log.
  bool Logged(int id, const std::string& text) {
    for (const std::string& l : Logs(id))
      if (l == text) return true;
    return false;
  }

  std::unique_ptr<KeptRows> keep_;
  StandInWindows standIns_;
  // One entry per error window, oldest first, so a test with several steps reads reports_[0], then
  // reports_[1].
  std::vector<CErrorList> reports_;
};

TEST_F(TradeOutSendOnServer, TheListShowsOutsourcedOrdersWithoutFuturesAndCrossBorderAndNamesTheirStates) {
  Open([&](htmlayout::CCoolWindow* w) {
    // 28 demo ids less the three named below leave 25.
    const std::vector<int> own = OwnIds(List(w));
    // 79016 (cross-border), 79017 (futures) and the pre-order 79023 stay out.
    EXPECT_EQ(own.size(), 25u);
    EXPECT_EQ(own.front(), 79028);  // newest first
    for (int gone : {79016, 79017, 79023}) EXPECT_FALSE(Row(List(w), gone)) << gone;
    // Finds the row again at each call, so it holds no element from an earlier state of the list.
    const auto cell = [&](int id, const char* field) { return GetElemText(Row(List(w), id), field); };
    EXPECT_EQ(cell(79008, "[field=OuterTradeType]"), L"物流宝");  // no warehouse
    EXPECT_EQ(Row(List(w), 79008).get_attribute(L"data-OuterTradeType", L""), std::wstring(L"2"));
    EXPECT_EQ(cell(79008, "[field=OuterTradeStatus]"), L"等待发货");
    // This order has outer status 11 in the table; the cell has to show its name, not the number.
    EXPECT_EQ(cell(79012, "[field=OuterTradeStatus]"), L"取消中");
    EXPECT_EQ(cell(79018, "[field=OuterTradeStatus]"), L"");
    EXPECT_EQ(cell(79009, "[field=OuterTradeStatus]"), L"等待发货");
    EXPECT_EQ(cell(79010, "[field=OuterTradeStatus]"), L"");
    EXPECT_EQ(cell(79011, "[field=OuterTradeStatus]"), L"已递交");
    EXPECT_EQ(cell(79002, "[field=CheckMsg]"), L"收货地址不完整");
    EXPECT_EQ(cell(79003, "[field=OuterTradeNO]"), L"WLB79003");

    // A row click shows its remarks and notes and lists its goods.
    EXPECT_TRUE(in::Click(Row(List(w), 79024).child(1)));
    qvview::Pump();
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
    EXPECT_EQ(Find(w, L"#customer_remark").text(), L"请尽快发货");
    EXPECT_EQ(Find(w, L"#append_remark").text(), L"易碎");
    // The goods list carries the id of the order it was filled for, which proves that it followed
    // the click.
    EXPECT_EQ(Find(w, L"#goods_list").get_attribute(L"trade_id", L""), std::wstring(L"79024"));
    EXPECT_EQ(Find(w, L"#goods_list").select_all(L"tr:not(.header)").size(), 1u);
  });
}

TEST_F(TradeOutSendOnServer, SearchesBindTheKeywordLiterallyAndTheTypeTreeCountsOrdersWithoutAWarehouse) {
  Open([&](htmlayout::CCoolWindow* w) {
    Search(w, 2, L"O'Brien");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79028}));
    // "_" and "%" of a nickname are its own characters, not wildcards.
    Search(w, 2, L"同名_买家%");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79022}));
    Search(w, 2, L"同名x买家");
    EXPECT_TRUE(OwnIds(List(w)).empty());
    // Type 13 searches the outer order number, the same value the list shows for 79003.
    Search(w, 13, L"WLB79003");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79003}));
    Search(w, 4, L"委外路 28号");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79028}));
    // "139" has three digits, one short of the minimum, so the search is refused and the result of
    // the address search stays.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"按电话查询需至少输入前四位数");
    Search(w, 5, L"139");
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79028}));  // untouched

    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_type]"));
    qvview::Pump();
    ChooseNode(w, L"#trade_filter_type", 32);  // 物流宝
    // Membership is checked instead of the whole list: 79008 has no warehouse and 79001 has one,
    // yet both belong to this type, while 79009 does not.
    std::vector<int> wlb = OwnIds(List(w));
    EXPECT_NE(std::find(wlb.begin(), wlb.end(), 79008), wlb.end());
    EXPECT_NE(std::find(wlb.begin(), wlb.end(), 79001), wlb.end());
    EXPECT_EQ(std::find(wlb.begin(), wlb.end(), 79009), wlb.end());
    ChooseNode(w, L"#trade_filter_type", 31);  // 科捷
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79011}));
    ChooseNode(w, L"#trade_filter_type", 3);  // a group node changes nothing
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79011}));
    ChooseNode(w, L"#trade_filter_type", 24);  // 同名未合并
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79022}));
    ChooseNode(w, L"#trade_filter_type", 25);  // 包含赠品
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79019}));
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_status]"));
    qvview::Pump();
    ChooseNode(w, L"#trade_filter_status", -4);  // 顺丰: the group opens
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79012}));
    // The nested selector ties value 6 to the group -5, so the item of that group is taken and not
    // another with the same value.
    const element shipped = Find(w, L"#trade_filter_status option[value=\"-5\"] > option[value=\"6\"]");
    ASSERT_TRUE(shipped);
    // The group is expanded by setting its state, so that the item inside it is shown and can be
    // clicked.
    Find(w, L"#trade_filter_status option[value=\"-5\"]").set_state(htmlayout::STATE_EXPANDED,
                                                                       htmlayout::STATE_COLLAPSED);
    qvview::Pump();
    EXPECT_TRUE(in::Click(shipped));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79025, 79006}));  // 物流宝 已发货
    in::Click(Find(w, L"#btn_search_cancel"));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)).size(), 25u);

    // 重置 leaves the list as the last search or filter made it.
    Search(w, 13, L"WLB79003");
    // The search left one order, so a reset that read the list again without it would show more
    // than 79003.
    in::Click(Find(w, L"#left_tabs .strip > [panel=trade_sort]"));
    qvview::Pump();
    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    EXPECT_EQ(OwnIds(List(w)), (std::vector<int>{79003}));
  });
}

TEST_F(TradeOutSendOnServer, DirectSendShipsTheWaitingOrdersAndReportsTheOthers) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Two orders that can be sent and two that cannot: 79011 is of the wrong type and 79001 has
    // not been submitted yet.
    CheckOnly(w, {79007, 79009, 79011, 79001});
    in::Click(Find(w, L"#btn_trade_direct_send"));
    qvview::Pump();
    EXPECT_EQ(State(79007).substr(0, 2), "8/");
    EXPECT_EQ(State(79009).substr(0, 2), "8/");
    EXPECT_TRUE(Logged(79007, "委外发货"));
    EXPECT_TRUE(Logged(79009, "委外发货"));
    EXPECT_EQ(State(79001), "10/0/79002");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"委外订单委外发货错误列表");
    // Refusals come in list order, newest first, which is why 79011 stands before 79001.
    EXPECT_EQ(reports_[0].Rows,
              (std::vector<std::wstring>{L"QVW202679011***订单类型不正确", L"QVW202679001***订单状态不正确"}));
    EXPECT_FALSE(Row(List(w), 79007));  // the refresh dropped the shipped orders
    EXPECT_TRUE(Row(List(w), 79001));
  });
}

TEST_F(TradeOutSendOnServer, AFailedConsignmentStopsTheDirectSendWithoutAReport) {
  // Inserted before the window opens, so the consignment call meets this reply.
  ExecuteSql("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Flag, Msg) "
             "VALUES ('wms', 'consign_wms_trade', NULL, 1, '物流宝接口维护中')");
  Open([&](htmlayout::CCoolWindow* w) {
    // 79004 goes through the wms consignment and 79009 is sent directly. 79011 would be refused
    // for its type, as in the test before, which makes the empty report below meaningful.
    CheckOnly(w, {79004, 79009, 79011});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单发货错误：物流宝接口维护中");
    in::Click(Find(w, L"#btn_trade_direct_send"));
    qvview::Pump();
    EXPECT_EQ(State(79009), "10/10/79004");  // the direct group was not sent
    EXPECT_EQ(State(79004), "10/4/79002");
    // The failure ends the whole operation, so even the refusal already due for 79011 is not
    // shown.
    EXPECT_TRUE(reports_.empty());
  });
}

TEST_F(TradeOutSendOnServer, ReturnToReviewCancelsInTheWarehouseAndFindsEveryCancelledOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    // 79026 is being processed: the logistics warehouse keeps it and names it.
    CheckOnly(w, {79003, 79006, 79026, 79001});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单取消错误：QVW202679026物流宝正在处理");
    ClickMenu(w, L"#mun_trade_tochk");
    // Orders cancelled in the warehouse get outer status 2, while 79001, which was never
    // submitted, goes back to review with its outer status 0 unchanged.
    EXPECT_EQ(State(79003), "2/2/79002");
    EXPECT_EQ(State(79006), "2/2/79002");
    EXPECT_EQ(State(79001), "2/0/79002");
    EXPECT_EQ(State(79026), "10/3/79002");
    // 79006 had already left the warehouse, so its stock-out mark has to be taken back together
    // with its status.
    EXPECT_EQ(Column("SELECT bStockout FROM g_trade_tradelist WHERE TradeID=79006").at(0), "0");
    EXPECT_TRUE(Logged(79006, "委外订单取消出库"));
    for (int id : {79003, 79006, 79001}) EXPECT_TRUE(Logged(id, "物流宝驳回审核")) << id;
    // The order the warehouse kept gets no log line, as nothing happened to it.
    EXPECT_TRUE(Logs(79026).empty());
    EXPECT_TRUE(reports_.empty());
  });
}

TEST_F(TradeOutSendOnServer, ReturnToReviewOfWaitingOrdersMovesOnlyThoseStillWaiting) {
  // Counted before the window opens, so that an equal count at the end proves that no wms command
  // was sent.
  const std::string commands = Column("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='wms'").at(0);
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {79024, 79027, 79007, 79011});
    // Another desk moved 79007 after the list was read.
    ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=4 WHERE TradeID=79007");
    ClickMenu(w, L"#mun_trade_tochk");
    // Just the order status moves to 2; outer status 10 and the missing warehouse stay as they
    // were.
    EXPECT_EQ(State(79024), "2/10/0");
    EXPECT_EQ(State(79027), "2/10/0");
    // The page still showed this order as waiting, so the refusal has to come from the server's
    // own check at the time of the change.
    EXPECT_EQ(State(79007), "10/4/79002");
    EXPECT_TRUE(Logged(79024, "物流宝驳回审核"));
    EXPECT_TRUE(Logged(79027, "物流宝驳回审核"));
    EXPECT_FALSE(Logged(79007, "物流宝驳回审核"));
    // No wms command for orders the server alone takes back.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM dev_ext_cmd_log WHERE Module='wms'").at(0), commands);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"委外订单转入审核错误列表");
    // The page's own refusal, 79011, comes before the one that the server returns for 79007.
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"QVW202679011***订单类型不正确",
                                                           L"QVW202679007***订单状态已改变，请先刷新页面"}));
  });
}

TEST_F(TradeOutSendOnServer, SubmitToTheLogisticsWarehouseTakesOrdersAwaitingSubmission) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Two orders with outer status 0, one of them without a warehouse, one of another type and one
    // that was submitted before.
    CheckOnly(w, {79001, 79028, 79009, 79004});
    ClickMenu(w, L"#mnu_trade_towlb");
    EXPECT_EQ(State(79001), "10/4/79002");
    EXPECT_EQ(State(79028), "10/4/0");
    // The number is returned by the wms call and has to be stored with the new status.
    EXPECT_EQ(Column("SELECT OuterTradeNO FROM g_trade_tradelist WHERE TradeID=79028").at(0), "WLB79028");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"递交订单错误列表");
    EXPECT_EQ(reports_[0].Rows,
              (std::vector<std::wstring>{L"QVW202679009***订单类型不正确", L"QVW202679004***订单状态不正确"}));
    EXPECT_EQ(GetElemText(Row(List(w), 79001), "[field=OuterTradeStatus]"), L"待发货");
  });
}

TEST_F(TradeOutSendOnServer, CancelProcessingClearsTheMarkOfOutsourcedOrdersOnly) {
  // 79023 is no outsourced order: its mark stays whatever the page sends.
  ExecuteSql("UPDATE g_trade_tradelist SET bOperating=1 WHERE TradeID IN (79023, 79011)");
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {79026, 79011, 79001});
    // The row of 79001 now carries the id of an order that is not outsourced, so that id is sent
    // to the server. Hiding the order in the list is therefore not enough; the statement has to
    // leave it out.
    Row(List(w), 79001).set_attribute(L"rec_id", L"79023");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消处理后要重新推送，推送成功后才能驳回！");
    // Three ids are sent, but the count names the two orders really changed.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"取消成功!共2个订单取消处理");
    in::Click(Find(w, L"#btn_cancel_deal"));
    qvview::Pump();
    // The marks are listed by ascending id, 79011, 79023, 79026, so the 1 in the middle is the
    // order that must keep its mark.
    EXPECT_EQ(Column("SELECT GROUP_CONCAT(bOperating ORDER BY TradeID) FROM g_trade_tradelist "
                     "WHERE TradeID IN (79011, 79023, 79026)")
                  .at(0),
              "0,1,0");
  });
}

TEST_F(TradeOutSendOnServer, ForcingBackToAwaitingSubmissionLogsTheShownStateAndLeavesAMovedOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {79003});
    ClickMenu(w, L"#mnu_forceto_deliver");
    EXPECT_EQ(State(79003), "10/0/79002");
    // The old state's name in the log line is the text the list showed before the change.
    EXPECT_TRUE(Logged(79003, "从撤销失败改为待递交"));
    EXPECT_EQ(GetElemText(Row(List(w), 79003), "[field=OuterTradeStatus]"), L"待递交");

    // The table is changed behind the page, which still shows the old state. The order must keep
    // status 6 and get no log line.
    CheckOnly(w, {79005});
    ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=6 WHERE TradeID=79005");  // shipped meanwhile
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态已改变，请先刷新页面");
    ClickMenu(w, L"#mnu_forceto_deliver");
    EXPECT_EQ(State(79005), "10/6/79002");
    EXPECT_TRUE(Logs(79005).empty());

    CheckOnly(w, {79009});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该订单不为物流宝或GSM订单");
    ClickMenu(w, L"#mnu_forceto_deliver");
  });
}

TEST_F(TradeOutSendOnServer, RevertCancelsAtTheOuterSystemAndSendsBackToReviewWithBothLogs) {
  // Registered for this test alone. It is declared before Open is called, so it lives as long as
  // the window that asks for the reason.
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户改地址"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    // 79011 (科捷, 已递交) is cancelled outside; 79012 (顺丰, 取消中) cannot be; 79015
    // changed on the server after the list was read.
    CheckOnly(w, {79011, 79012, 79015});
    ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=6 WHERE TradeID=79015");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"订单状态已改变，请先刷新页面");
    ClickMenu(w, L"#mnu_trade_returntocheck");
    EXPECT_EQ(State(79011).substr(0, 2), "2/");
    // The cancellation is logged first and the reason follows as a line of its own.
    EXPECT_EQ(Logs(79011), (std::vector<std::string>{"撤销外部订单", "客户改地址"}));
    EXPECT_EQ(State(79012), "10/11/79003");
    EXPECT_EQ(Logs(79012), (std::vector<std::string>{"外部订单撤销失败"}));
    EXPECT_TRUE(Logs(79015).empty());
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"订单驳回错误列表");
    ASSERT_EQ(reports_[0].Rows.size(), 1u);
    // rfind with position 0 tests for a beginning: the order number is fixed, the outer system's
    // wording after it is left open.
    EXPECT_EQ(reports_[0].Rows[0].rfind(L"QVW202679012***", 0), 0u);
    EXPECT_FALSE(Row(List(w), 79011));
  });
}

TEST_F(TradeOutSendOnServer, RevertAndSubmitRefuseMoreOrdersThanOneCallTakes) {
  // More outsourced orders of the same kind, so that 31 and 51 can be chosen.
  ExecuteSql("SET SESSION max_recursive_iterations = 1000");
  // The recursion starts at 0 and stops after 50, which gives 51 orders, 79100 to 79150, one more
  // than a submission takes.
  ExecuteSql("INSERT INTO g_trade_tradelist (TradeID, TradeNO, ShopID, WarehouseID, CustomerID, TradeStatus, "
             "OuterTradeStatus) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
             "SELECT 79100 + i, CONCAT('QVW20267910', i), 1, 79001, 1, 10, 0 FROM n");
  Open([&](htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (int i = 0; i < 51; ++i) ids.push_back(79100 + i);
    CheckOnly(w, ids);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"单次选择的订单过多，请不要超过五十条");
    ClickMenu(w, L"#mnu_trade_deliver");
    // Keeps the first 31 ids, one more than a revert takes.
    ids.resize(31);
    CheckOnly(w, ids);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"单次选择的订单过多，请不要超过三十条");
    ClickMenu(w, L"#mnu_trade_returntocheck");  // before the reason is asked
    // Still 51 orders with outer status 0: a call over the limit is refused whole, not cut down to
    // the limit.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID BETWEEN 79100 AND 79150 AND "
                     "OuterTradeStatus=0").at(0),
              "51");
  });
}

TEST_F(TradeOutSendOnServer, SubmitSendsEachOrderToItsOuterSystemAndLogsBothOutcomes) {
  // 科捷 79011 set back to 待递交 is taken; 顺丰 79012 (取消中) is not.
  ExecuteSql("UPDATE g_trade_tradelist SET OuterTradeStatus=0 WHERE TradeID=79011");
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {79011, 79012});
    // The box appears although one of the two orders fails; it is left out when no order gets
    // through, as a later test shows.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"递交完成");
    ClickMenu(w, L"#mnu_trade_deliver");
    EXPECT_EQ(State(79011), "10/1/79001");
    EXPECT_EQ(Logs(79011), (std::vector<std::string>{"成功递交外部订单"}));
    EXPECT_EQ(Logs(79012), (std::vector<std::string>{"外部订单递交失败"}));
    // A failed submission is logged but leaves the order's status and warehouse alone.
    EXPECT_EQ(State(79012), "10/11/79003");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"订单递交错误列表");
    ASSERT_EQ(reports_[0].Rows.size(), 1u);
    EXPECT_EQ(reports_[0].Rows[0].rfind(L"QVW202679012***", 0), 0u);
  });
}

TEST_F(TradeOutSendOnServer, TheWlbCancelCancelsWaitingAndShippedOrdersWithTheirLog) {
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {79024, 79025, 79001, 79009});
    ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=2 WHERE TradeID=79025");  // taken back meanwhile
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确认取消选中的订单？");
    ClickMenu(w, L"#mnu_trade_wlb_cancel");
    EXPECT_EQ(State(79024).substr(0, 2), "0/");
    EXPECT_TRUE(Logged(79024, "物流宝订单取消"));
    EXPECT_EQ(State(79025).substr(0, 2), "2/");
    EXPECT_FALSE(Logged(79025, "物流宝订单取消"));
    ASSERT_EQ(reports_.size(), 1u);
    // The page refuses 79009 and 79001 itself, in list order; 79025 follows because the change on
    // the server is noticed later.
    EXPECT_EQ(reports_[0].Rows,
              (std::vector<std::wstring>{L"QVW202679009***订单不为物流宝", L"QVW202679001***订单状态不对",
                                         L"QVW202679025***订单状态已改变，请先刷新页面"}));
  });
}

TEST_F(TradeOutSendOnServer, TheWlbQueriesSendTheKeptNumbersInOneCommandAndReportTheOthers) {
  // The highest command number so far, so the query below finds just commands sent by this test.
  const std::string lastCommand = Column("SELECT IFNULL(MAX(RecID), 0) FROM dev_ext_cmd_log").at(0);
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {79024, 79012, 79007});
    ClickMenu(w, L"#mnu_trade_sortwlbno");
    // Both numbers travel in one argument, joined by a comma in list order, and 79012 is missing
    // because it is of another type.
    EXPECT_EQ(Column("SELECT Args FROM dev_ext_cmd_log WHERE Method='get_wlb_trade_status' AND RecID > " +
                     lastCommand)
                  .at(0),
              "[\"TB-79024,TB-79007\"]");
    EXPECT_EQ(Column("SELECT OuterTradeNO2 FROM g_trade_tradelist WHERE TradeID=79007").at(0), "LP79007");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"查询订单物流宝单号错误列表");
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"QVW202679012***订单类型不正确"}));
    EXPECT_EQ(GetElemText(Row(List(w), 79007), "[field=OuterTradeNO2]"), L"LP79007");

    // The waybill of a shipped order; one still waiting is refused.
    CheckOnly(w, {79006});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询成功");
    ClickMenu(w, L"#mnu_trade_sortpostid");
    // The waybill number is stored and the outer status becomes 7 in the same step.
    EXPECT_EQ(Column("SELECT CONCAT(PostID,'/',OuterTradeStatus) FROM g_trade_tradelist WHERE TradeID=79006").at(0),
              "WB79006/7");
    // No message box is queued: with both orders refused, the result is a report and no success
    // message.
    CheckOnly(w, {79024, 79001});
    ClickMenu(w, L"#mnu_trade_sortpostid");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].Rows, (std::vector<std::wstring>{L"QVW202679024***订单状态不正确",
                                                           L"QVW202679001***订单外部单号为空"}));

    // The service's own refusal is shown as it is and the list stays.
    ExecuteSql("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Msg) "
               "VALUES ('wms', 'get_wlb_trade_status', NULL, 3, '物流宝查询太频繁')");
    CheckOnly(w, {79008});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"物流宝查询太频繁");
    ClickMenu(w, L"#mnu_trade_sortwlbno");
    EXPECT_EQ(Column("SELECT OuterTradeNO2 FROM g_trade_tradelist WHERE TradeID=79008").at(0), "");
    // Still two reports, so the service's refusal was shown as a box and not as an error list too.
    EXPECT_EQ(reports_.size(), 2u);

    CheckOnly(w, {79012});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询失败，原因:订单类型不正确");
    ClickMenu(w, L"#mnu_trade_sort");
  });
}

TEST_F(TradeOutSendOnServer, TheMenuFollowsTheChosenOrderAndANoteIsAddedToIt) {
  StandInWindows input;
  input.Register("TradeInputWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("Note", json::value(L"周末不收货"));
  });
  Open([&](htmlayout::CCoolWindow* w) {
    const element menu = Find(w, L"#trade_ctx_menu");
    // Tests whether the attribute is present, whatever its value is.
    const auto disabled = [&](const wchar_t* id) { return Find(w, id).get_attribute(L"disabled") != nullptr; };
    CheckOnly(w, {79012});  // 顺丰
    // The menu is opened on the row without a click on an item, since the test is about which
    // items are enabled.
    menu.show_popup(Row(List(w), 79012));
    qvview::Pump();
    EXPECT_TRUE(disabled(L"#mun_trade_direct_send"));
    EXPECT_FALSE(disabled(L"#mnu_trade_deliver"));
    menu.hide_popup();
    CheckOnly(w, {79014});  // GSM
    menu.show_popup(Row(List(w), 79014));
    qvview::Pump();
    EXPECT_FALSE(disabled(L"#mnu_forceto_deliver"));
    EXPECT_TRUE(disabled(L"#mnu_trade_deliver"));
    EXPECT_FALSE(disabled(L"#mnu_trade_returntocheck"));
    menu.hide_popup();

    CheckOnly(w, {79001});
    // The note tab is opened first, so that its button is shown when it is clicked.
    in::Click(Find(w, L"#bottom_tabinfo .strip > [panel=tab_note]"));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_new_note")));
    qvview::Pump();
    // Notes are log rows of type 1, which is why Logs does not return them.
    EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE TradeID=79001 AND Type=1"),
              (std::vector<std::string>{"周末不收货"}));
    EXPECT_EQ(Find(w, L"#note_count").text(), L"1");
  });
}

TEST_F(TradeOutSendOnServer, OperationsWithoutAChosenOrderSayWhatIsMissing) {
  Open([&](htmlayout::CCoolWindow* w) {
    // With nothing checked each operation has to stop at its own message, so each box is queued
    // right before its click.
    CheckOnly(w, {});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要委外发货的订单!");
    in::Click(Find(w, L"#btn_trade_direct_send"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要转入待审核的订单!");
    ClickMenu(w, L"#mun_trade_tochk");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要递交的订单!");
    ClickMenu(w, L"#mnu_trade_towlb");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要取消订单!");
    in::Click(Find(w, L"#btn_cancel_deal"));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要查询的订单!");
    ClickMenu(w, L"#mnu_trade_sortwlbno");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"输入查询关键字!");
    // A keyword of blanks counts as empty.
    Search(w, 2, L"   ");
  });
}

TEST_F(TradeOutSendOnServer, TheWarehouseChangeMovesTheFreeOrderAndNamesTheCheckedOutOne) {
  Open([&](htmlayout::CCoolWindow* w) {
    // Reads the warehouse twice, as the cell's text and as the row's attribute, because both have
    // to follow a change.
    const auto shown = [&](int id) {
      const element row = Row(List(w), id);
      return GetElemText(row, "[field=WarehouseID]") + L"/" + row.get_attribute(L"data-WarehouseID", L"");
    };
    // 80002 is checked out by zhangmin.
    CheckOnly(w, {80001, 80002});
    // With two orders a question comes first; the single order further down is moved without one
    // and gets a success box instead.
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定要对选中的 2 个订单修改仓库?");
    ClickWarehouse(w, 80002);
    // The warehouse changes while both status values stay.
    EXPECT_EQ(State(80001), "10/10/80002");
    EXPECT_TRUE(Logged(80001, "批量修改仓库为[委外演示FBP乙仓]"));
    EXPECT_EQ(State(80002), "10/10/80001");
    EXPECT_TRUE(Logs(80002).empty());
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, L"修改仓库订单错误列表");
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"QVW202680002***订单已被zhangmin签出"}));
    EXPECT_EQ(shown(80001), L"委外演示FBP乙仓/80002");
    EXPECT_EQ(shown(80002), L"委外演示FBP甲仓/80001");

    // One order back without a question; an order gone to review meanwhile is refused.
    CheckOnly(w, {80001});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"修改仓库成功");
    ClickWarehouse(w, 80001);
    EXPECT_EQ(State(80001), "10/10/80001");
    EXPECT_EQ(shown(80001), L"委外演示FBP甲仓/80001");
    ExecuteSql("UPDATE g_trade_tradelist SET TradeStatus=2 WHERE TradeID=80001");
    // The selection is not renewed here, so the order has to be still checked after the change
    // before it. The page believes the order is free, and the refusal comes as a report.
    ClickWarehouse(w, 80002);
    EXPECT_EQ(State(80001), "2/10/80001");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].Rows, (std::vector<std::wstring>{L"QVW202680001***订单状态不允许修改"}));

    CheckOnly(w, {});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要修改仓库的订单!");
    ClickWarehouse(w, 80002);
  });
}

TEST_F(TradeOutSendOnServer, TheAdvancedFilterNarrowsByPayAndReviewTimesAndResetEmptiesThePanel) {
  Open([&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"div[panel=trade_sort]"));
    qvview::Pump();
    // Applies the panel's fields; setting or emptying a field has no effect on the list until this
    // button is pressed.
    const auto sort = [&] {
      EXPECT_TRUE(in::Click(Find(w, L"#btn_sort")));
      qvview::Pump();
    };
    Find(w, L"#pay_begin_dt").set_value(json::value(L"2026-11-10 00:00:00"));
    Find(w, L"#pay_end_dt").set_value(json::value(L"2026-11-21 00:00:00"));
    sort();
    EXPECT_EQ(OpsIds(List(w)), (std::vector<int>{80008, 80007, 80006, 80005, 80004}));

    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    EXPECT_EQ(OpsIds(List(w)), (std::vector<int>{80008, 80007, 80006, 80005, 80004}));  // not bound again
    // A review limit alone. 80001 and 80002 lie outside the pay range used before, so finding them
    // proves that the reset emptied those fields.
    Find(w, L"#chk_end_dt").set_value(json::value(L"2026-11-06 00:00:00"));
    sort();
    EXPECT_EQ(OpsIds(List(w)), (std::vector<int>{80002, 80001}));

    in::Click(Find(w, L"#btn_reset"));
    qvview::Pump();
    sort();
    // With the panel empty both groups of demo orders are complete again.
    EXPECT_EQ(OpsIds(List(w)).size(), 10u);
    EXPECT_EQ(OwnIds(List(w)).size(), 25u);
  });
}

TEST_F(TradeOutSendOnServer, RevertAndSubmitTakeThirtyAndFiftyOrders) {
  ExecuteSql("SET SESSION max_recursive_iterations = 1000");
  // Stops after 49 and so makes 50 orders, 80100 to 80149, exactly the limit of a submission. LPAD
  // writes the counter with two digits, which keeps the order numbers equally long.
  ExecuteSql("INSERT INTO g_trade_tradelist (TradeID, TradeNO, ShopID, WarehouseID, CustomerID, TradeStatus, "
             "OuterTradeStatus) WITH RECURSIVE n AS (SELECT 0 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 49) "
             "SELECT 80100 + i, CONCAT('QVW2026801', LPAD(i, 2, '0')), 1, 79001, 1, 10, 0 FROM n");
  int asked = 0;
  StandInWindows reason;
  // Counts how often the reason is asked and fills none in; it is registered with 2, where the
  // tests that give a reason use 1.
  reason.Register("TradeCancelReasonWindow", 2, [&](const StandInRun&, void*) { ++asked; });
  Open([&](htmlayout::CCoolWindow* w) {
    std::vector<int> ids;
    for (int i = 0; i < 50; ++i) ids.push_back(80100 + i);
    CheckOnly(w, ids);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"递交完成");
    ClickMenu(w, L"#mnu_trade_deliver");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID BETWEEN 80100 AND 80149 AND "
                     "OuterTradeStatus=1").at(0),
              "50");
    EXPECT_TRUE(reports_.empty());
    // Thirty orders are exactly what a revert takes, so the reason window has to appear once.
    ids.resize(30);
    CheckOnly(w, ids);
    ClickMenu(w, L"#mnu_trade_returntocheck");  // the reason is asked; leaving it changes nothing
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID BETWEEN 80100 AND 80129 AND "
                     "TradeStatus=10").at(0),
              "30");
  });
}

TEST_F(TradeOutSendOnServer, WhenEveryOrderFailsSubmitRefreshesWithoutDoneAndRevertKeepsTheList) {
  StandInWindows reason;
  reason.Register("TradeCancelReasonWindow", 1, [](const StandInRun&, void* param) {
    static_cast<json::value*>(param)->set_item("reason", json::value(L"客户改地址"));
  });
  // Both outer operations are set to refuse, each with its own text, before the window opens.
  ExecuteSql("INSERT INTO dev_ext_cmd_answer (Module, Method, FirstArg, Code, Flag, Msg) VALUES "
             "('outer', 'deliver_order', NULL, 10, 0, '仓库停止接单'), "
             "('outer', 'cancel_order', NULL, 11, 0, '仓库已拣货')");
  Open([&](htmlayout::CCoolWindow* w) {
    // A mark the list's refresh does not keep.
    const auto mark = [&](int id) { Row(List(w), id).set_attribute(L"data-probe", L"1"); };
    // A row that is gone counts as unmarked too, so this is true just when the very row from
    // before is still in the list.
    const auto marked = [&](int id) {
      const element row = Row(List(w), id);
      return row && row.get_attribute(L"data-probe") != nullptr;
    };
    // 顺丰 80004 is refused by its warehouse, 京东 80005 is being processed.
    CheckOnly(w, {80004, 80005});
    mark(80004);
    ClickMenu(w, L"#mnu_trade_deliver");  // no "递交完成"
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Rows, (std::vector<std::wstring>{L"QVW202680005***订单正在处理",
                                                           L"QVW202680004***仓库停止接单"}));
    // Both orders get the log line, the one refused by its warehouse and the one that is still
    // being processed.
    for (int id : {80004, 80005}) EXPECT_EQ(Logs(id), (std::vector<std::string>{"外部订单递交失败"})) << id;
    EXPECT_EQ(State(80004), "10/0/79003");
    // The mark is gone, so the list was read again although no order was submitted.
    EXPECT_FALSE(marked(80004));

    // 科捷 80003 and 奇门 80007 both refused outside.
    CheckOnly(w, {80003, 80007});
    mark(80003);
    ClickMenu(w, L"#mnu_trade_returntocheck");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].Title, L"订单驳回错误列表");
    EXPECT_EQ(reports_[1].Rows.size(), 2u);
    for (int id : {80003, 80007}) EXPECT_EQ(Logs(id), (std::vector<std::string>{"外部订单撤销失败"})) << id;
    EXPECT_EQ(State(80003), "10/1/79001");
    // The mark is still there: a revert in which each order failed does not read the list again.
    EXPECT_TRUE(marked(80003));
  });
}

TEST_F(TradeOutSendOnServer, MenuItemsOffForAGsmOrderComeBackForTheNextOuterOrder) {
  Open([&](htmlayout::CCoolWindow* w) {
    const element menu = Find(w, L"#trade_ctx_menu");
    // Hides the menu before showing it, so that each call opens it for the newly checked order.
    const auto open = [&](int id) {
      CheckOnly(w, {id});
      menu.hide_popup();
      menu.show_popup(Row(List(w), id));
      qvview::Pump();
    };
    const auto disabled = [&](const wchar_t* id) { return Find(w, id).get_attribute(L"disabled") != nullptr; };
    const wchar_t* queries[] = {L"#mnu_trade_sort", L"#mnu_trade_sortwlbno", L"#mnu_trade_sortpostid",
                                L"#mnu_trade_wlb_cancel"};
    open(80006);  // GSM
    for (const wchar_t* item : queries) EXPECT_TRUE(disabled(item)) << qv::WideToUtf8(item);
    // The same window and menu as before, so the items switched off for the GSM order have to be
    // switched on again, not merely left alone.
    open(80004);  // 顺丰
    for (const wchar_t* item : queries) EXPECT_FALSE(disabled(item)) << qv::WideToUtf8(item);
    EXPECT_TRUE(disabled(L"#mnu_forceto_deliver"));
    EXPECT_FALSE(disabled(L"#warehouse"));
    menu.hide_popup();
  });
}

TEST_F(TradeOutSendOnServer, OnlyTheWriterOfANoteChangesIt) {
  StandInWindows input;
  int asked = 0;
  input.Register("TradeInputWindow", 1, [&](const StandInRun&, void* param) {
    ++asked;
    static_cast<json::value*>(param)->set_item("Note", json::value(L"改走乙仓，已通知客户"));
  });
  // The record numbers are looked up, as they are not fixed. Operator 1 is the login of these
  // tests and operator 2 someone else; without such a note at(0) throws.
  const std::string mine = Column("SELECT RecID FROM g_trade_log WHERE TradeID=80001 AND Type=1 AND OperatorID=1").at(0);
  const std::string theirs =
      Column("SELECT RecID FROM g_trade_log WHERE TradeID=80001 AND Type=1 AND OperatorID=2").at(0);
  Open([&](htmlayout::CCoolWindow* w) {
    CheckOnly(w, {80001});
    in::Click(Find(w, L"#bottom_tabinfo .strip > [panel=tab_note]"));
    qvview::Pump();
    const element notes = Find(w, L"#trade_notelist");
    ASSERT_EQ(notes.select_all(L":root > tr[rec_id]").size(), 2u);
    // Leaves one note checked. A failed ASSERT returns from this lambda alone, so the test goes on
    // after it.
    const auto choose = [&](const std::string& recId) {
      for (const element& row : notes.select_all(L":root > tr[rec_id]")) row.set_state(0, htmlayout::STATE_CHECKED);
      const element row = notes.find_first(L":root > tr[rec_id=\"" + qv::Utf8ToWide(recId) + L"\"]");
      ASSERT_TRUE(row) << recId;
      row.set_state(htmlayout::STATE_CHECKED);
    };
    choose(theirs);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"你不是此条便签的创建者，不能修改此便签!");
    in::Click(Find(w, L"#btn_mdy_note"));
    qvview::Pump();
    EXPECT_EQ(asked, 0);  // refused before the dialog
    choose(mine);
    in::Click(Find(w, L"#btn_mdy_note"));
    qvview::Pump();
    // Asked once in total: for the user's own note, and not for the other one.
    EXPECT_EQ(asked, 1);
  });
  // Read after the window has closed, so the comparison is with what was stored and not with what
  // the list shows.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE RecID=" + mine).at(0), "改走乙仓，已通知客户");
  EXPECT_EQ(Column("SELECT LogDetail FROM g_trade_log WHERE RecID=" + theirs).at(0), "客户催发货");
}

}  // namespace
}  // namespace qvtest
