// The purchase order picker and the arrival check desk on the private MariaDB with the
// demo rows 25500-25699: the picker's lists, searches and double-click checks; the
// desk's scans with their sounds and tallies, counting sheets, and the save read back
// from the server.
#include <gtest/gtest.h>

#include "purchase/purchase_check/purchase_check_window.h"
#include "purchase/purchase_check_fixture.h"
#include "services/basic_tools/bound_insert.h"
#include "services/purchase_utils/arrival_create.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/goods_utils/picker_params.h"
#include "db/sql/transaction_guard.h"
#include "db/sql/thread_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// The picker's tests share these helpers, which work through the window's own controls. Listed
// reads what the last search left on the page, so a test calls ShowAll or Search before it.
class PurchaseOrderPicker : public PurchaseCheckOnServer {
 protected:
  // Demo orders listed now, in list order.
  static std::vector<int> Listed(htmlayout::CCoolWindow* w) {
    std::vector<int> out;
    // Keeps the ids from 25500 to 25699 in the order of the list, so orders outside the demo range
    // can't upset the exact comparisons in the tests.
    for (int id : Ids(Find(w, L"#purchase_order_list")))
      if (id >= 25500 && id < 25700) out.push_back(id);
    return out;
  }
  // Chooses the kind and pumps before typing, so that the page has handled the change of kind by
  // the time the text arrives. The last pump lets the list refill before the caller reads it. In
  // the tests kind 1 looks for goods, 2 for a barcode, 4 for a remark and 6 for an order number.
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(kind)));
    qvview::Pump();
    in::TypeText(Find(w, L"#search_item"), text);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search")));
    qvview::Pump();
  }
  static void ShowAll(htmlayout::CCoolWindow* w) {
    // Newer orders of other demos would push these off the first page.
    Search(w, 6, L"CG255");
  }
};

// Three runs of the window: the open orders with text searches, the same list without the state
// filter, and the kinds that search from a drop-down. Results are copied out inside each run and
// compared after it has closed.
TEST_F(PurchaseOrderPicker, ListsOpenOrdersOfOwnWarehousesAndFindsThemByBoundSearches) {
  // State 4 takes 25503 out of the open list, while the later run with filter -1 must still show
  // it.
  Exec("UPDATE g_purchase_order SET CurStatus=4 WHERE OrderID=25503");
  // The remark holds a quote and a backslash. Binding it stores both characters as typed, and the
  // search by kind 4 below must then match the same two characters.
  ExecuteWithValues(s_, "UPDATE g_purchase_order SET Remark=? WHERE OrderID=25504", {L"O'Neil\\ 补货"});
  json::value open = PurchaseUtils::OrderPickParams(0), any = PurchaseUtils::OrderPickParams(-1);
  std::vector<int> opened, remark, quoted, none, anyState;
  Run("PurchaseOrderSelectWindow", &open, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    opened = Listed(w);
    EXPECT_EQ(GetCtrlText(w, "#search_item", L""), L"CG255");
    Search(w, 4, L"O'Neil\\");
    remark = Listed(w);
    // This barcode has a quote in it too. It belongs to SKU 25502, which is on the lines of both
    // 25501 and 25502, so two orders are expected.
    Search(w, 2, kBlueQuoted);
    quoted = Listed(w);
    // A search without a hit has to empty the list; the two orders of the search before must not
    // stay on the page.
    Search(w, 1, L"没有这种货品");
    none = Listed(w);
    CloseThroughFrame(w);
  });
  // 25505 names only an outsourced warehouse; 25503 arrived meanwhile.
  EXPECT_EQ(opened, (std::vector<int>{25501, 25502, 25504}));
  EXPECT_EQ(remark, (std::vector<int>{25504}));
  EXPECT_EQ(quoted, (std::vector<int>{25501, 25502}));
  EXPECT_TRUE(none.empty());
  // The typed text may reach the server only as a bound value, so no part of it can appear in the
  // statement itself.
  for (const DtiRequest& q : Sent("po.Remark LIKE")) EXPECT_EQ(q.sql.find("Neil"), std::string::npos) << q.sql;
  // The loop above passes when there is nothing to loop over, so this makes sure that at least one
  // such search was sent.
  EXPECT_FALSE(Sent("po.Remark LIKE").empty());
  Run("PurchaseOrderSelectWindow", &any, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    anyState = Listed(w);
    CloseThroughFrame(w);
  });
  EXPECT_EQ(anyState, (std::vector<int>{25501, 25502, 25503, 25504}));
  // The provider and warehouse kinds list at once from their drop-downs; 取消搜索 keeps the kind.
  std::vector<int> noProvider, byProvider, byWarehouse;
  std::wstring mode;
  json::value again = PurchaseUtils::OrderPickParams(0);
  Run("PurchaseOrderSelectWindow", &again, [&](htmlayout::CCoolWindow* w) {
    // Kind 5 is chosen here without a provider, and the list is then expected to be empty, not to
    // hold all the orders.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(5)));
    qvview::Pump();
    noProvider = Listed(w);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_provider"), json::value(25501)));
    qvview::Pump();
    byProvider = Listed(w);
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#search_cause"), json::value(7)));
    qvview::Pump();
    // Order 25502 carries the warehouse list "25501,25502", so this choice has to match the second
    // id in the list as well as a lone or first one.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_warehouse"), json::value(25502)));
    qvview::Pump();
    byWarehouse = Listed(w);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_search_cancel")));
    qvview::Pump();
    mode = Find(w, L"body").get_attribute(L"show_mode", L"");
    CloseThroughFrame(w);
  });
  EXPECT_TRUE(noProvider.empty());
  EXPECT_EQ(byProvider, (std::vector<int>{25501, 25502, 25504}));
  EXPECT_EQ(byWarehouse, (std::vector<int>{25502}));
  EXPECT_EQ(mode, L"sel_warehouse");
  // The frame's close leaves the caller's map as it was.
  EXPECT_EQ(PurchaseUtils::OrderPickInt(open, "OrderID"), 0);
}

// Tries two orders that must be refused, then takes 25502. The chosen order comes back through the
// map passed in, and the window's result of 1 tells the caller that the map was filled.
TEST_F(PurchaseOrderPicker, ADoubleClickRefusesEmptyAndBlockedOrdersAndReturnsTheChosenOne) {
  json::value params = PurchaseUtils::OrderPickParams(0);
  const int result = Run("PurchaseOrderSelectWindow", &params, [&](htmlayout::CCoolWindow* w) {
    ShowAll(w);
    const element list = Find(w, L"#purchase_order_list");
    // The box opens during the double-click, so its answer has to be queued before the click is
    // sent. The same order is kept wherever a message is expected.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"该采购单没有货品，请重新选择");
    EXPECT_TRUE(in::DoubleClick(Row(list, 25504).child(0)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"该采购单中存在已停用的货品：QV25504 请对该货品取消停用或取消该采购单重新创建!");
    EXPECT_TRUE(in::DoubleClick(Row(list, 25503).child(0)));
    qvview::Pump();
    // A refused double-click must leave the window open; -1 means that no result has been set yet.
    EXPECT_EQ(w->ModalResult, -1);
    EXPECT_TRUE(in::Click(Row(list, 25502).child(0)));
    qvview::Pump();
    EXPECT_EQ(Ids(Find(w, L"#purchase_detail")), (std::vector<int>{25504, 25505, 25506}));
    EXPECT_TRUE(in::DoubleClick(Row(list, 25502).child(0)));
    qvview::Pump();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(PurchaseUtils::OrderPickInt(params, "OrderID"), 25502);
  EXPECT_EQ(params.get_item("OrderNO").to_string(), L"CG25502");
  EXPECT_EQ(params.get_item("Remark").to_string(), L"第二批");
  EXPECT_EQ(params.get_item("WarehouseIDList").to_string(), L"25501,25502");
  EXPECT_EQ(PurchaseUtils::OrderPickInt(params, "ProviderID"), 25501);
  EXPECT_EQ(PurchaseUtils::OrderPickInt(params, "PriceID"), 1);
  // The order's own state, not the filter the caller passed.
  EXPECT_EQ(PurchaseUtils::OrderPickInt(params, "OrderState"), 3);
}

// The rights are attributes on the page body. They are emptied before ShowAll because the lists
// are filled afterwards, and the money cells must then be absent altogether, not merely blank.
TEST_F(PurchaseOrderPicker, UsersWithoutMoneyRightsGetListsWithoutMoney) {
  json::value params = PurchaseUtils::OrderPickParams(0);
  Run("PurchaseOrderSelectWindow", &params, [&](htmlayout::CCoolWindow* w) {
    const element body = Find(w, L"body");
    body.set_attribute(L"field_right_purchase_select_detail_goodstotal", L"");
    body.set_attribute(L"field_right_purchase_select_detail_sellprice", L"");
    ShowAll(w);
    const element list = Find(w, L"#purchase_order_list");
    EXPECT_FALSE(list.find_first(L"[field=GoodsTotal]"));
    EXPECT_FALSE(list.find_first(L"[field=TotalFee]"));
    EXPECT_TRUE(in::Click(Row(list, 25501).child(0)));
    qvview::Pump();
    const element lines = Find(w, L"#purchase_detail");
    // The three lines must still be listed; otherwise the missing price cells below would prove
    // nothing.
    EXPECT_EQ(Ids(lines).size(), 3u);
    EXPECT_FALSE(lines.find_first(L"[field=Price]"));
    EXPECT_FALSE(lines.find_first(L"[field=Amount]"));
    CloseThroughFrame(w);
  });
}

// ---- the desk ----

class PurchaseCheckDesk : public PurchaseCheckOnServer {};

// Follows one sheet for order 25501, which expects two coats, from the silent first scan to a
// third coat and a SKU that is not on the order. Reading Sounds() also clears it, so each check
// covers the scans since the last one.
TEST_F(PurchaseCheckDesk, ScansCountWithSoundsAndAskBeyondTheExpectedCount) {
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    EXPECT_EQ(Count(w, 25503), L"0");
    // An empty scan is heard even with prompts off, and says nothing.
    Scan(w, L"  ");
    EXPECT_EQ(Sounds(), "f");
    Scan(w, kCoat);
    EXPECT_EQ(Sounds(), "");
    // The first coat was counted without a sound while prompts were off. The count of 2 after the
    // next scan shows that prompts change what is heard, not what is counted.
    PromptsOn(w);
    Scan(w, kCoat);
    EXPECT_EQ(Count(w, 25503), L"2.0000");
    EXPECT_EQ(Sounds(), "s");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
    Scan(w, L"0000");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"扫描到的是组合装，验货入库不支持组合装");
    Scan(w, kGift);
    EXPECT_EQ(Sounds(), "ff");
    boxes_.ExpectMessageBox(win::IDNO).Text(L"到货数量已大于采购数量，是否添加?");
    Scan(w, kCoat);
    // Answering No leaves both the count and the scanned text as they were, so the same code can
    // be sent again.
    EXPECT_EQ(Count(w, 25503), L"2.0000");
    EXPECT_EQ(GetCtrlText(w, "#edit_barcode", L""), kCoat);
    boxes_.ExpectMessageBox(win::IDYES).Text(L"到货数量已大于采购数量，是否添加?");
    Scan(w, kCoat);
    EXPECT_EQ(Count(w, 25503), L"3.0000");
    // The question itself sounds "f" both times, and the accepted piece adds "s": "f" for No, then
    // "fs" for Yes.
    EXPECT_EQ(Sounds(), "ffs");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"3");
    // A SKU on no order comes priced by the source (the provider's price), discount 1, expecting 0.
    Scan(w, kSlipper);
    const element added = Line(w, 25504);
    // A failed ASSERT returns from this lambda only, and the steps after it would otherwise work
    // on a row that isn't there.
    ASSERT_TRUE(added);
    // The mark sets lines added at the desk apart from the order's own lines, which the delete
    // checks below refuse to remove.
    EXPECT_TRUE(added.has_attribute(L"new"));
    EXPECT_EQ(CellOf(added, L"Price"), L"7.5000");
    EXPECT_EQ(CellOf(added, L"PriceDis"), L"1.0000");
    EXPECT_EQ(CellOf(added, L"PurchaseCount"), L"0");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"4");
    // Only added lines can go.
    in::Click(Line(w, 25501).child(0));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"非到货入库界面添加的货品，不能删除");
    Click(w, L"#btn_del");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除此货品?");
    // A double-click on an added line asks the same question as the delete button would and
    // removes the line on Yes.
    EXPECT_TRUE(in::DoubleClick(Line(w, 25504).child(0)));
    qvview::Pump();
    EXPECT_FALSE(Line(w, 25504));
  });
}

// With the limit on, a piece beyond the order is refused outright, with no question to answer. The
// setting is made before the desk opens because the disabled price choice is checked at once.
TEST_F(PurchaseCheckDesk, TheArrivalLimitRefusesOverCountsAndNewGoods) {
  Setting("trade_bAOrder_cantmorenum", "1");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Find(w, L"#sel_price").get_state() & htmlayout::STATE_DISABLED);
    PickOrder(w, 25501);
    Scan(w, kCoat);
    Scan(w, kCoat);
    constexpr wchar_t kLimit[] = L"由于开启到库验货不允许添加新货品以及超量验货选项，无法继续添加货品！";
    boxes_.ExpectMessageBox(win::IDOK).Text(kLimit);
    Scan(w, kCoat);
    boxes_.ExpectMessageBox(win::IDOK).Text(kLimit);
    Scan(w, kSlipper);
    EXPECT_EQ(Count(w, 25503), L"2.0000");
    EXPECT_FALSE(Line(w, 25504));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"由于开启到库验货不允许添加新货品以及超量验货选项，不允许超量验货！");
    // The order expects three of SKU 25502, so a typed 4 is one too many. The cell goes back to
    // zero and is not cut down to the 3 that would fit.
    TypeCount(w, 25502, L"4");
    EXPECT_EQ(Count(w, 25502), L"0.0");
  });
}

// In this mode the counts come from scans alone: the cells and the button that fills in the
// expected counts are disabled, so a SKU's count stays the sum of its barcode rows.
TEST_F(PurchaseCheckDesk, BarcodeStatisticsTallyEachBarcodeAndClearingTakesItsCountOff) {
  Setting("stock_bStockinShowBarcodeInfo", "1");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    EXPECT_FALSE(Find(w, L"body").has_attribute(L"nobarcode"));
    EXPECT_TRUE(Find(w, L"#btn_get_ordercount").get_state() & htmlayout::STATE_DISABLED);
    PickOrder(w, 25501);
    EXPECT_TRUE(Line(w, 25501).find_first(L"[field=GoodsCount]").get_state() & htmlayout::STATE_DISABLED);
    // Red has two barcodes, scanned 2 + 1 times, which makes a count of 3 out of 5. Blue reaches
    // exactly its expected 3, so no question about extra pieces comes up.
    for (const wchar_t* code : {kRed, kRedOther, kRed, kBlueQuoted, kBlueQuoted, kBlueQuoted}) Scan(w, code);
    EXPECT_EQ(BarcodeRows(w), (std::vector<std::string>{"25501|6925500000011|2", "25501|6925500000012|1",
                                                        "25502|QV25501-B'X|3"}));
    EXPECT_EQ(Count(w, 25501), L"3.0000");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"当前开启统计条码信息功能，无法扫描条码添加货品。请重试！");
    Scan(w, kSlipper);
    // The first child is the heading, so child 3 is the third barcode row, the blue one.
    const element quoted = Find(w, L"#tab_goodsbarcode_list").child(3);
    EXPECT_TRUE(in::Click(quoted.child(0)));
    qvview::Pump();
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定清空该条码的数量吗？");
    EXPECT_TRUE(in::RightClick(quoted.child(0)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#mnu_barcodecountclear")));
    qvview::Pump();
    // The cleared row stays in the list with 0. Its 3 pieces come off the SKU's count and off the
    // total, which falls from 6 to 3.
    EXPECT_EQ(BarcodeRows(w).back(), "25502|QV25501-B'X|0");
    EXPECT_EQ(Count(w, 25502), L"0");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"3");
  });
}

TEST_F(PurchaseCheckDesk, CountingSheetsAddTheirCountsUnlessTheLimitRefusesTheWholeLoad) {
  StandInWindows standIns;
  std::vector<int> sheets;
  // Stands in for the sheet chooser by adding ids to the vector the desk passes. It reads sheets
  // when the button is pressed, so each assignment below decides the next load.
  standIns.Register("StockCheckSpecSelcetWindow", 1, [&](const StandInRun&, void* p) {
    auto* ids = static_cast<std::vector<int>*>(p);
    ids->insert(ids->end(), sheets.begin(), sheets.end());
  });
  Setting("trade_bAOrder_cantmorenum", "1");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    sheets = {25501};  // holds SKU 25504, which the order lacks
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"检测到新货品，由于开启到库验货不允许添加新货品以及超量验货选项，本次加载计数单失败！");
    Click(w, L"#btn_get_stockcheckorder");
    // The load is all or nothing: one SKU that the order lacks also keeps the listed SKUs from
    // being counted.
    EXPECT_EQ(Count(w, 25501), L"0");
    // Blue is brought to its expected 3 first, so the one blue piece from the next sheet would
    // make 4 and the load must be refused.
    TypeCount(w, 25502, L"3");
    sheets = {25502};  // one more blue than expected
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"检测到超量货品，由于开启到库验货不允许添加新货品以及超量验货选项，本次加载计数单失败！");
    Click(w, L"#btn_get_stockcheckorder");
    EXPECT_EQ(Count(w, 25502), L"3");
  });
  Setting("trade_bAOrder_cantmorenum", "0");
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    sheets = {25501, 25502};
    // Both sheets are added up in one load. With the limit off the extra SKU gets its own line,
    // and the total is 2 + 1 + 1 = 4.
    Click(w, L"#btn_get_stockcheckorder");
    EXPECT_EQ(Count(w, 25501), L"2");
    EXPECT_EQ(Count(w, 25502), L"1");
    // A SKU off the order comes unpriced from a sheet.
    EXPECT_EQ(Count(w, 25504), L"1");
    EXPECT_EQ(CellOf(Line(w, 25504), L"Price"), L"0.0000");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"4");
  });
}

TEST_F(PurchaseCheckDesk, ExpectedCountsAndThePickedSkusFillTheCounts) {
  StandInWindows standIns;
  // Returns one SKU that is not on the order and one that is. The price of 99 matches no expected
  // price, so it would show up at once if the desk took it from the picker.
  standIns.Register("GoodsSpecInfoSelectWindow", 1, [](const StandInRun&, void* p) {
    auto* params = static_cast<SpecInfoPickParams*>(p);
    const auto row = [](int spec, int number, const wchar_t* remark) {
      json::value r = json::value::make_map();
      r.set_item("SpecID", json::value(spec));
      r.set_item("Number", json::value(number));
      r.set_item("Remark", json::value(remark));
      r.set_item("Price", json::value(99));
      return r;
    };
    params->SpecInfo->assign({row(25504, 3, L"样"), row(25501, 2, L"")});
  });
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先引用采购单");
    Click(w, L"#btn_get_ordercount");
    PickOrder(w, 25501);
    Click(w, L"#btn_get_ordercount");
    // Each line takes its expected count: 5 red, 3 blue and 2 coats, together 10.
    EXPECT_EQ(Count(w, 25501), L"5");
    EXPECT_EQ(Count(w, 25503), L"2");
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"10");
    // The picked number replaces a listed count; the picker's price is not taken.
    Click(w, L"#btn_multisel_spec");
    EXPECT_EQ(Count(w, 25501), L"2");
    EXPECT_EQ(Count(w, 25504), L"3");
    EXPECT_EQ(CellOf(Line(w, 25504), L"Price"), L"7.5000");
    EXPECT_EQ(CellOf(Line(w, 25504), L"Remark"), L"样");
    // The total is 10 again, but made up differently: 2 red, 3 blue, 2 coats and 3 slippers.
    // Adding to the red count instead of replacing it would give 15.
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"10");
  });
}

TEST_F(PurchaseCheckDesk, NotesAreKeptOnTheOrderWithALogLine) {
  StandInWindows standIns;
  std::vector<std::wstring> answers = {L"  到货少一箱  ", L"到货少两箱"};
  // Hands out the answers in turn, one for each opening of the window, and an empty text when they
  // run out. The press without an order must not open it, or the new note would get the second
  // text.
  standIns.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    auto* map = static_cast<json::value*>(p);
    map->set_item("feedback", json::value(answers.empty() ? std::wstring() : answers.front()));
    if (!answers.empty()) answers.erase(answers.begin());
  });
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先引用采购单");
    Click(w, L"#btn_new_note");
    PickOrder(w, 25501);
    Click(w, L"#btn_new_note");
    const element list = Find(w, L"#purchase_notelist");
    ASSERT_EQ(Ids(list).size(), 1u);
    // Child 0 is the heading. The note has to be selected before the change button can work on it.
    EXPECT_TRUE(in::Click(list.child(1).child(0)));
    qvview::Pump();
    Click(w, L"#btn_mdy_note");
  });
  // One row shows that the change rewrote the note in place. The spaces around the first text are
  // gone from the log lines too.
  EXPECT_EQ(Column("SELECT NoteInfo FROM g_note_list WHERE NoteType=1 AND TargetID=25501"),
            (std::vector<std::string>{"到货少两箱"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25501"),
            (std::vector<std::string>{"添加便签：到货少一箱", "修改便签:由到货少一箱改为到货少两箱"}));
}

// ---- the save ----

TEST_F(PurchaseCheckDesk, SavesOneScannedLineOfThreeAsAPartialArrival) {
  // Read before the save, because the check at the end is on the difference of one piece and not
  // on a fixed number.
  const std::string onOrder = OnOrder(25501);
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    Scan(w, kRed);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"继续验货");
    EXPECT_EQ(Find(w, L"body").get_attribute(L"show_mode", L""), std::wstring(L"checked"));
    // The page shows the one counted line, while the stored arrival below keeps all three, two of
    // them with count 0.
    EXPECT_EQ(Ids(Find(w, L"#stockin_detail")).size(), 1u);
    // After a save the same button starts the next check. No message is queued here, since this
    // press must not save a second time.
    Click(w, L"#btn_save");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存");
    EXPECT_TRUE(Ids(Find(w, L"#purchase_detail")).empty());
  });
  const int aorder = NewestArrival(25501);
  ASSERT_GT(aorder, 0);
  EXPECT_EQ(ArrivalLines(aorder),
            (std::vector<std::string>{"25501:1/15/1/15|", "25502:0/15/1/0|", "25503:0/25/1/0|易皱"}));
  // The goods come to 1 × 15 × 1 = 15. The other fee of 6 has its own column and changes neither
  // total.
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, '|', StockInStatus, '|', ProviderID, '|', WarehouseID, '|', "
                "CAST(OtherFee AS DOUBLE), '|', CAST(GoodsTotal AS DOUBLE), '|', CAST(TotalFee AS DOUBLE), '|', Remark) "
                "FROM g_purchase_arrivalorder WHERE AOrderID=" + std::to_string(aorder)),
            "0|0|25501|25501|6|15|15|O'Neil 到货");
  EXPECT_EQ(OrderState(25501), "3");
  EXPECT_EQ(OrderLines(25501), (std::vector<std::string>{"25501:5/4/1", "25502:3/3/0", "25503:2/2/0"}));
  EXPECT_EQ(std::stod(OnOrder(25501)), std::stod(onOrder) - 1);
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID=" + std::to_string(aorder)),
            (std::vector<std::string>{"到库验货生成采购到货单"}));
  const std::string number = One("SELECT AOrderNO FROM g_purchase_arrivalorder WHERE AOrderID=" + std::to_string(aorder));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=25501"),
            (std::vector<std::string>{"部分到货", "生成采购到货单" + number}));
}

// Red was ordered 10 times and 4 had arrived, so 6 are expected. Counting 8 brings the received
// count to 12, and state 4 follows because no line has anything left on the way.
TEST_F(PurchaseCheckDesk, APartialOrderCountedInFullArrivesWithItsOverCount) {
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25502);
    // The fully arrived blue line is not listed.
    EXPECT_FALSE(Line(w, 25502));
    EXPECT_EQ(CellOf(Line(w, 25501), L"PurchaseCount"), L"6");
    TypeCount(w, 25501, L"8");
    TypeCount(w, 25503, L"3");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(OrderState(25502), "4");
  // The way drops to 0 and the count on order only by what was expected.
  EXPECT_EQ(OrderLines(25502), (std::vector<std::string>{"25501:10/0/12", "25502:2/0/2", "25503:4/0/4"}));
  // Red goes down by the expected 6, not the counted 8, which would leave 3 here.
  EXPECT_EQ(OnOrder(25501), "5");
  EXPECT_EQ(OnOrder(25503), "2");
}

TEST_F(PurchaseCheckDesk, ANewSkuGetsAnOrderLineAndBadRowsAreRefusedFirst) {
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    Scan(w, kSlipper);
    const element added = Line(w, 25504);
    ASSERT_TRUE(added);
    // A discount above 1 is refused before anything is saved, so the same line can be corrected
    // and saved on the next press.
    in::SetEditValue(added.find_first(L"[field=PriceDis]"), L"1.5");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入正确的折扣");
    Click(w, L"#btn_save");
    in::SetEditValue(added.find_first(L"[field=PriceDis]"), L"0.8");
    in::SetEditValue(added.find_first(L"[field=Remark]"), L" 样品 ");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(OrderState(25501), "3");
  // The SKU was never ordered, so purchased and on-way are 0 and only the received count is 1. The
  // remark keeps its outer spaces here, while the arrival line below has them trimmed; its amount
  // is 7.5 × 0.8 = 6.
  EXPECT_EQ(One("SELECT CONCAT(CAST(PurchaseCount AS DOUBLE), '/', CAST(OnwayCount AS DOUBLE), '/', "
                "CAST(GoodsCount AS DOUBLE), '/', CAST(Price AS DOUBLE), '/', CAST(PriceDis AS DOUBLE), '|', Remark) "
                "FROM g_purchase_orderdetail WHERE OrderID=25501 AND SpecID=25504"),
            "0/0/1/7.5/0.8| 样品 ");
  EXPECT_EQ(ArrivalLines(NewestArrival(25501)).back(), "25504:1/7.5/0.8/6|样品");
  // Nothing came off the count on order of a SKU that was never expected.
  EXPECT_EQ(OnOrder(25504), "0");
}

// Each case opens a new desk, prepares it and saves once. The button must be enabled again after
// the refusal, so the user can correct the sheet and retry.
TEST_F(PurchaseCheckDesk, RefusalsBeforeTheTransactionWriteNothing) {
  struct Case {
    const char* name;
    std::function<void(htmlayout::CCoolWindow*)> prepare;
    std::wstring message;
  };
  const Case cases[] = {
      {"nothing counted", [](htmlayout::CCoolWindow*) {}, L"请输入正确的产品数量，产品数量总数要大于0！"},
      {"half a piece", [](htmlayout::CCoolWindow* w) { TypeCount(w, 25501, L"0.5"); },
       L"请输入正确的产品数量，产品数量总数要大于0！"},
      {"no warehouse", [](htmlayout::CCoolWindow* w) {
         Scan(w, kRed);
         // The scan above gives the sheet a valid count, so it is the warehouse check that answers
         // and not the one for an empty count.
         Find(w, L"#sel_warehouselist").set_value(json::value(0));
       }, L"请选择入库仓库!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool noWarehouse = c.message == L"请选择入库仓库!";
    OpenDesk([&](htmlayout::CCoolWindow* w) {
      PickOrder(w, 25501, noWarehouse ? 0 : 25501);
      c.prepare(w);
      boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
      Click(w, L"#btn_save");
      EXPECT_FALSE(Find(w, L"#btn_save").get_state() & htmlayout::STATE_DISABLED);
      EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存");
    });
    EXPECT_EQ(NewestArrival(25501), 0);
  }
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择采购单");
  OpenDesk([&](htmlayout::CCoolWindow* w) { Click(w, L"#btn_save"); });
}

// Breaks the save at two points, the arrival number and the barcode tallies, and then repeats it
// unchanged. The checks in between use EXPECT so that a failure still reaches the statements that
// restore the number plan and drop the trigger.
TEST_F(PurchaseCheckDesk, AnEmptyNumberOrAFailingTallyRollsEverythingBack) {
  Setting("stock_bStockinShowBarcodeInfo", "1");
  const std::vector<std::string> before = OrderLines(25501);
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    Scan(w, kRed);
    Scan(w, kBlueQuoted);
    // Renaming the plan's field leaves the arrival number without a plan to be made from; the
    // update below puts the name back.
    Exec("UPDATE g_sys_noplan SET _FieldName='AOrderNO_off' WHERE _TableName='g_purchase_arrivalorder' AND "
         "_FieldName='AOrderNO'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"生成编号失败!");
    Click(w, L"#btn_save");
    EXPECT_EQ(NewestArrival(25501), 0);
    Exec("UPDATE g_sys_noplan SET _FieldName='AOrderNO' WHERE _TableName='g_purchase_arrivalorder' AND "
         "_FieldName='AOrderNO_off'");
    // The trigger fails the tally insert on the server, and its text must reach the user as it
    // stands. The arrival and the order counts have to be undone along with it.
    Exec("CREATE TRIGGER qv_test_tally_refuses BEFORE INSERT ON g_purchase_arrivalorder_goodsbarcode FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tally refused'");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"tally refused");
    Click(w, L"#btn_save");
    EXPECT_EQ(NewestArrival(25501), 0);
    EXPECT_EQ(OrderLines(25501), before);
    EXPECT_EQ(OrderState(25501), "1");
    // The page kept its counts: the same save goes through once the server takes tallies.
    Exec("DROP TRIGGER qv_test_tally_refuses");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  const int aorder = NewestArrival(25501);
  EXPECT_EQ(Tallies(aorder), (std::vector<std::string>{"25501|6925500000011|1", "25502|QV25501-B'X|1"}));
  // The two failed attempts must leave nothing behind, so the third save has made the order's only
  // arrival.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=25501"), "1");
}

TEST_F(PurchaseCheckDesk, ChangedExpectedCountsAreLoadedAndStopTheSave) {
  OpenDesk([&](htmlayout::CCoolWindow* w) {
    PickOrder(w, 25501);
    Scan(w, kRed);
    // The page still shows 5 expected. The first save only loads the new 2, and the second takes
    // the scanned piece off that, leaving 2 - 1 = 1 on the way.
    Exec("UPDATE g_purchase_orderdetail SET OnwayCount=2 WHERE RecID=25501");
    boxes_.ExpectMessageBox(win::IDOK).Text(PurchaseUtils::kOnwayChangedText);
    Click(w, L"#btn_save");
    EXPECT_EQ(CellOf(Line(w, 25501), L"PurchaseCount"), L"2");
    EXPECT_EQ(NewestArrival(25501), 0);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(OrderLines(25501).front(), "25501:5/1/1");
}

TEST_F(PurchaseCheckDesk, ManyLinesGoInBoundStatementsOfAtMostAHundredRows) {
  // Gives order 25504, which has no lines of its own, 250 lines for the SKUs 990001 to 990250,
  // with two pieces on the way for each.
  Exec("INSERT INTO g_purchase_orderdetail (OrderID, SpecID, PurchaseCount, OnwayCount, Price, PriceDis, Amount) "
       "WITH RECURSIVE n AS (SELECT 1 AS i UNION ALL SELECT i + 1 FROM n WHERE i < 250) SELECT 25504, 990000 + i, 2, "
       "2, 1, 1, 2 FROM n");
  PurchaseUtils::ArrivalFromCounts counts;
  counts.orderId = 25504;
  counts.warehouseId = 25501;
  counts.remark = L"大批";
  for (int i = 1; i <= 250; ++i) {
    PurchaseUtils::CheckedCountRow r;
    r.SpecID = 990000 + i;
    // Odd rows count 2 and even rows 1, so 125 lines arrive in full and 125 keep one piece on the
    // way. That is why the order ends in state 3.
    r.count = decimal(i % 2 + 1);
    r.expected = decimal(2);
    r.price = decimal(1);
    r.priceDis = decimal(1);
    r.remark = L"O'Neil\\" + std::to_wstring(i);
    counts.rows.push_back(r);
  }
  // Remembers how many such statements went out earlier, so the loop below looks only at those of
  // this arrival.
  const std::size_t sentBefore = Sent("INSERT INTO g_purchase_arrivalorderdetail").size();
  PurchaseUtils::ArrivalCreated created;
  {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    created = PurchaseUtils::CreateArrivalFromCounts(s, counts);
    guard.Commit();
  }
  std::vector<std::size_t> rows;
  const auto sent = Sent("INSERT INTO g_purchase_arrivalorderdetail");
  for (std::size_t i = sentBefore; i < sent.size(); ++i) {
    const std::string& sql = sent[i].sql;
    EXPECT_EQ(sql.find("Neil"), std::string::npos);
    // Row groups are parted by "),(", one fewer than there are rows, so the count starts at 1.
    std::size_t n = 1;
    for (std::size_t p = sql.find("),("); p != std::string::npos; p = sql.find("),(", p + 1)) ++n;
    rows.push_back(n);
  }
  EXPECT_EQ(rows, (std::vector<std::size_t>{100, 100, 50}));
  EXPECT_EQ(created.orderState, 3);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivalorderdetail WHERE AOrderID=" + std::to_string(created.aorderId)),
            "250");
  EXPECT_EQ(One("SELECT Remark FROM g_purchase_arrivalorderdetail WHERE SpecID=990007 AND AOrderID=" +
                std::to_string(created.aorderId)),
            "O'Neil\\7");
  // 250 × 2 = 500 pieces were on the way and 125 × 2 + 125 × 1 = 375 were counted, which leaves
  // 125.
  EXPECT_EQ(One("SELECT CAST(SUM(OnwayCount) AS DOUBLE) FROM g_purchase_orderdetail WHERE OrderID=25504"), "125");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// The SN arrival check makes its arrival the same way, registering the scanned codes.
TEST_F(PurchaseCheckDesk, AnArrivalRegisteredBySnCodesKeepsItsCodesUnderItsNumber) {
  PurchaseUtils::ArrivalFromCounts counts;
  counts.orderId = 25501;
  counts.warehouseId = 25501;
  counts.useSn = true;
  PurchaseUtils::CheckedCountRow red;
  red.SpecID = 25501;
  red.count = decimal(2);
  red.expected = decimal(5);
  red.price = decimal(15);
  red.priceDis = decimal(1);
  counts.rows.push_back(red);
  // One code for each of the two counted pieces, the first with a quote that must be stored as
  // text.
  counts.snCodes = {{25501, L"SN-A'1"}, {25501, L"SN-A2"}};
  PurchaseUtils::ArrivalCreated created;
  {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    created = PurchaseUtils::CreateArrivalFromCounts(s, counts);
    guard.Commit();
  }
  const std::string id = std::to_string(created.aorderId);
  EXPECT_EQ(One("SELECT bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=" + id), "1");
  // The arrival number is generated anew for each arrival, so the query turns a match into 'batch'
  // and the rows can be compared with fixed text.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', SNcode, '|', IF(StockinBatchNO='" + qv::WideToUtf8(created.aorderNo) +
                   "', 'batch', StockinBatchNO)) FROM g_goods_sncode WHERE SpecID=25501 ORDER BY SNcode"),
            (std::vector<std::string>{"25501|SN-A'1|batch", "25501|SN-A2|batch"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_goods_snlog WHERE SNID IN (SELECT SNID FROM g_goods_sncode WHERE "
                   "SpecID=25501)"),
            (std::vector<std::string>(2, "SN码采购录入 " + qv::WideToUtf8(created.aorderNo))));
  // A second check of the same order that still shows the old expected count is refused.
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  try {
    // The counts still say 5 expected, but the arrival above left 3 on the way, so the call must
    // throw and never reach the line below.
    PurchaseUtils::CreateArrivalFromCounts(s, counts);
    ADD_FAILURE() << "the stale counts were taken";
  } catch (const PurchaseUtils::ArrivalRefused& e) {
    EXPECT_EQ(e.reason(), PurchaseUtils::ArrivalRefused::Reason::kCountsChanged);
  }
  guard.Rollback();
  // Only the first arrival remains after the refused one is rolled back.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=25501"), "1");
}

}  // namespace
}  // namespace qvtest
