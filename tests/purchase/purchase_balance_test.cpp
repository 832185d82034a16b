// 到货单结算 and 选择到货单 on the demo arrivals: the picker's lists and what it hands back,
// the totals of both modes, the free goods lines, and the save booking all or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "purchase/purchase_balance/purchase_balance_save.h"
#include "purchase/purchase_balance/purchase_balance_window.h"
#include "purchase/purchase_balance_fixture.h"
#include "app/common/error_list.h"
#include "app/common/list_io.h"
#include "services/goods_utils/picker_params.h"
#include "services/list_import/import_excel.h"
#include "server/lost_commit_session.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using IdList = std::vector<int>;

// Checks the wire form of the free settlement lines without a window or a server. LineFields turns
// one line into SKU id, count, price, rate and remark, and BatchTexts joins such lines into texts
// of at most a hundred.
TEST(PurchaseBalanceText, LinesTravelAsFiveFieldsAndBatchesOfAHundred) {
  using purchase_balance::BalanceLine;
  // The count travels as the text it was given, so 2.5 stays "2.5", while price and rate are
  // decimals and are written with four places.
  const BalanceLine line{26701, L"2.5", decimal(L"12"), decimal(L"0.9"), L"a,b,c"};
  // The remark's commas would shift the server's five-field split.
  EXPECT_EQ(purchase_balance::LineFields(line), L"26701,2.5,12.0000,0.9000,a b c");
  // An empty count is sent as 0.0, and an empty remark still leaves its comma in front, so the
  // line keeps its five fields.
  EXPECT_EQ(purchase_balance::LineFields({7, L"", decimal(1), decimal(1), L""}), L"7,0.0,1.0000,1.0000,");
  struct Case {
    std::size_t lines;
    std::vector<std::size_t> perBatch;
  };
  // The sizes lie around the limit: a single line, exactly one full batch, one line more than
  // that, and two full batches with a remainder of 50.
  for (const Case& c : {Case{1, {1}}, Case{100, {100}}, Case{101, {100, 1}}, Case{250, {100, 100, 50}}}) {
    const std::vector<std::wstring> batches =
        purchase_balance::BatchTexts(std::vector<BalanceLine>(c.lines, {1, L"1", decimal(1), decimal(1), L""}));
    std::vector<std::size_t> sizes;
    // A line holds four commas and the lines are joined by one more, so n lines have 5n - 1
    // commas. 100 lines give 499, and (499 + 1) / 5 is 100 again. This works only because
    // LineFields takes the commas out of remarks.
    for (const std::wstring& b : batches) sizes.push_back((std::count(b.begin(), b.end(), L',') + 1) / 5);
    EXPECT_EQ(sizes, c.perBatch) << c.lines;
  }
}

// Checks the arithmetic behind the four totals on plain figures. The window tests further down
// expect the same numbers for the demo arrival, so a change of the formula shows up in both
// places.
TEST(PurchaseBalanceText, TotalsTakeTheShownCountsAndSubtractTheDiscount) {
  using purchase_balance::LineFigures;
  struct Case {
    const char* what;
    std::vector<LineFigures> lines;
    const wchar_t *other, *discount, *cash;
    const char* expected;  // goods|count|payable|owed
  };
  // First row traced: 12 x 1 x 10 = 120 and 8 x 0.9 x 2.5 = 18 make 138 for the goods. Adding 5.5
  // and taking off 2 gives 141.5 payable, and with no cash paid the same amount is owed.
  const Case cases[] = {
      {"price x rate x count", {{decimal(12), decimal(1), decimal(10)}, {decimal(8), decimal(L"0.9"), decimal(L"2.5")}},
       L"5.5", L"2", L"0", "138.0000|12.5000|141.5000|141.5000"},
      {"a fraction of a piece is paid", {{decimal(12), decimal(1), decimal(L"2.5")}}, L"0", L"0", L"0",
       "30.0000|2.5000|30.0000|30.0000"},
      {"discount subtracted", {{decimal(10), decimal(1), decimal(3)}}, L"4", L"6", L"10", "30.0000|3.0000|28.0000|18.0000"},
      {"cash above the payable is owed back", {{decimal(10), decimal(1), decimal(1)}}, L"0", L"0", L"25",
       "10.0000|1.0000|10.0000|-15.0000"},
  };
  for (const Case& c : cases) {
    // The order of the last three arguments matters, since all of them are decimals and a swap
    // would still compile: other fee, discount, cash. In the third row this gives 30 + 4 - 6 = 28
    // payable and 28 - 10 = 18 owed.
    const auto t = purchase_balance::ComputeTotals(c.lines, decimal(c.other), decimal(c.discount), decimal(c.cash));
    EXPECT_EQ(t.goodsTotal.ToString(4) + "|" + t.totalCount.ToString(4) + "|" + t.allTotal.ToString(4) + "|" +
                  t.creditTotal.ToString(4),
              c.expected)
        << c.what;
  }
}

// Fixture for the picker tests. They open the picker through Run with a json map as parameter, act
// on it in a callback, and afterwards look at the result code and at what was written into the
// map.
class ArrivalPicker : public BalanceOnServer {
 protected:
  // Keeps just the five demo arrivals and sorts them, so the comparisons depend neither on other
  // rows in the database nor on the order in which the window lists them.
  static IdList DemoIds(const element& list) {
    IdList out;
    for (int id : Ids(list))
      if (id >= 26701 && id <= 26705) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Has to return void because ASSERT_TRUE leaves the function by a plain return. A missing row
  // ends this helper only, and the calling test goes on with a recorded failure.
  static void DoubleClickRow(htmlayout::CCoolWindow* w, int id) {
    const element row = Row(Find(w, L"#purchase_order_list"), id);
    ASSERT_TRUE(row) << id;
    EXPECT_TRUE(in::DoubleClick(row));
    // Lets the window work off what the double click set going before the caller looks at it
    // again.
    qvview::Pump();
  }
};

// The Type key decides which arrivals are offered: 1 also lists 26704 and 26705, while a missing
// key, another value or no map at all gives the three that await settlement.
TEST_F(ArrivalPicker, TheSettlementOpenerSeesArrivalsAwaitingSettlementTypeOneSeesAll) {
  struct Case {
    const char* what;
    json::value type;  // undefined: no Type key
    IdList listed;
  };
  const Case cases[] = {
      {"no Type", json::value(), {26701, 26702, 26703}},
      {"Type 1", json::value(1), {26701, 26702, 26703, 26704, 26705}},
      {"another Type", json::value(2), {26701, 26702, 26703}},
  };
  for (const Case& c : cases) {
    // Each case gets a map of its own, because a choice in the picker writes into the map it was
    // opened with.
    json::value m = json::value::make_map();
    if (!c.type.is_undefined()) m.set_item("Type", c.type);
    IdList listed;
    // The list is read inside the callback, while the window is still open; the variable carries
    // the ids out to the comparison.
    Run("PurchaseAOrderSelectWindow", &m, [&](htmlayout::CCoolWindow* w) { listed = DemoIds(Find(w, L"#purchase_order_list")); });
    EXPECT_EQ(listed, c.listed) << c.what;
  }
  // Without any parameter the window still lists, and a choice writes nowhere.
  IdList listed;
  // With a null parameter there is no map to fill, yet the double click must still close the
  // window with result 1.
  EXPECT_EQ(Run("PurchaseAOrderSelectWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
              listed = DemoIds(Find(w, L"#purchase_order_list"));
              DoubleClickRow(w, kArrival);
            }),
            1);
  EXPECT_EQ(listed, (IdList{26701, 26702, 26703}));
}

// Walks through the search kinds in one open window and records the list after each step, so a
// later step also proves that the earlier filter is gone. The comparisons follow once the window
// has closed.
TEST_F(ArrivalPicker, SearchesKeepTheFixedStateAndNoProviderShowsNothing) {
  IdList byOrder, byArrival, noProvider, provider, cancelled;
  json::value m = json::value::make_map();
  Run("PurchaseAOrderSelectWindow", &m, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#purchase_order_list");
    // Kind 7 looks for the purchase order number, and kind 6 below for the arrival number.
    in::ChooseOption(Find(w, L"#search_cause"), json::value(7));
    qvview::Pump();
    Type(w, L"#search_item", L"CG26703");
    Click(w, L"#btn_search");
    byOrder = DemoIds(list);  // 26704 and 26705 share the order but are not awaiting settlement
    in::ChooseOption(Find(w, L"#search_cause"), json::value(6));
    qvview::Pump();
    // A part of a number is enough: SJ2670 fits all five demo arrivals, but the two outside the
    // awaiting state must stay hidden, which leaves 26701 to 26703.
    Type(w, L"#search_item", L"SJ2670");
    Click(w, L"#btn_search");
    byArrival = DemoIds(list);
    // Kind 5 filters by provider. No search button is pressed here: changing the kind while no
    // provider is chosen must already leave the list empty, and choosing the provider must fill
    // it.
    in::ChooseOption(Find(w, L"#search_cause"), json::value(5));
    qvview::Pump();
    noProvider = DemoIds(list);
    in::ChooseOption(Find(w, L"#sel_provider"), json::value(kProvider));
    qvview::Pump();
    provider = DemoIds(list);
    // Leaves the provider filter before cancelling. The cancel must bring back all three awaiting
    // arrivals, among them 26702, which the provider filter had left out.
    in::ChooseOption(Find(w, L"#search_cause"), json::value(1));
    qvview::Pump();
    Click(w, L"#btn_search_cancel");
    cancelled = DemoIds(list);
  });
  EXPECT_EQ(byOrder, (IdList{26703}));
  EXPECT_EQ(byArrival, (IdList{26701, 26702, 26703}));
  EXPECT_EQ(noProvider, IdList{});
  EXPECT_EQ(provider, (IdList{26701, 26703}));
  EXPECT_EQ(cancelled, (IdList{26701, 26702, 26703}));
}

// Follows one picker window through a refusal and then a valid choice, to show that a refusal
// neither closes the window nor leaves half a result in the opener's map.
TEST_F(ArrivalPicker, ADoubleClickHandsBackTheRowsTextsAndAnArrivalWithoutLinesIsRefused) {
  json::value m = json::value::make_map();
  // The opener's map starts with a fee of 0.0, so finding 5.5 afterwards proves that the picker
  // overwrote a key that was already there.
  m.set_item("OtherFee", json::value(L"0.0"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该到货单没有货品，请重新选择");
  std::wstring detail;
  const int result = Run("PurchaseAOrderSelectWindow", &m, [&](htmlayout::CCoolWindow* w) {
    DoubleClickRow(w, kArrivalWithoutLines);
    // Still open and nothing written: the opener's map is as it was.
    EXPECT_TRUE(m.get_item("AOrderID").is_undefined());
    // A single click shows the arrival's goods lines in the lower list without choosing it; the
    // double click afterwards makes the choice.
    in::Click(Row(Find(w, L"#purchase_order_list"), kArrival));
    qvview::Pump();
    detail = std::to_wstring(Ids(Find(w, L"#purchase_detail")).size());
    DoubleClickRow(w, kArrival);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(detail, L"2");
  // The ids are read as numbers with a fallback of 0, so a missing key fails the comparison
  // instead of passing unnoticed.
  EXPECT_EQ(m.get_item("AOrderID").get(0), kArrival);
  EXPECT_EQ(m.get_item("AOrderNO").to_string(), L"SJ26701");
  EXPECT_EQ(m.get_item("ProviderID").get(0), kProvider);
  EXPECT_EQ(m.get_item("WarehouseID").get(0), kWarehouse);
  EXPECT_EQ(m.get_item("OrderID").get(0), 26701);
  EXPECT_EQ(m.get_item("OrderNO").to_string(), L"CG26701");
  EXPECT_EQ(m.get_item("AOrderState").get(0), 1);
  EXPECT_EQ(m.get_item("Remark").to_string(), L"结算演示");
  // The fees come back as the texts the row holds, not as numbers.
  EXPECT_TRUE(m.get_item("OtherFee").is_string());
  EXPECT_EQ(decimal(m.get_item("OtherFee").to_string()).ToString(4), "5.5000");
  EXPECT_TRUE(m.get_item("FavourableTotal").is_string());
  EXPECT_EQ(decimal(m.get_item("FavourableTotal").to_string()).ToString(4), "2.0000");
}

// Closing by the window frame must give a result other than 1, which is how an opener can tell a
// cancel from a choice.
TEST_F(ArrivalPicker, ClosingThePickerLeavesTheMapAsItWas) {
  json::value m = json::value::make_map();
  // A value is set beforehand so that both kinds of damage would be seen: a changed existing key
  // here, and a newly added key in the last check.
  m.set_item("AOrderID", json::value(0));
  const int result = Run("PurchaseAOrderSelectWindow", &m, [&](htmlayout::CCoolWindow* w) { CloseThroughFrame(w); });
  EXPECT_NE(result, 1);
  EXPECT_EQ(m.get_item("AOrderID").get(0), 0);
  EXPECT_TRUE(m.get_item("AOrderNO").is_undefined());
}

// Uses the picker from its other opener, the purchase return editor. It must be offered 26704, an
// arrival that the settlement window does not get to see.
TEST_F(ArrivalPicker, ThePurchaseReturnEditorTakesASettledArrivalThroughTheRealPicker) {
  std::wstring number;
  std::vector<int> lines;
  Run("PurchaseReturnWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    // The action for the picker is put in place before the click that opens it. The picker runs
    // inside that click, so by the next line the arrival has already been taken over.
    InActiveDialog("PurchaseAOrderSelectWindow", [](htmlayout::CCoolWindow* picker) {
      // Type 1: the settled arrival is listed too.
      DoubleClickRow(picker, 26704);
    });
    Click(w, L"#btn_get_order");
    number = Text(w, "#edt_orderno") + L"|" + Text(w, "#edt_orderid");
    lines = Ids(Find(w, L"#purchase_list"));
  });
  EXPECT_EQ(number, L"SJ26704|26704");
  EXPECT_EQ(lines, (IdList{26702}));
}

// Fixture for the settlement window itself. Tests open it through Open, fill it as a user would
// with TakeArrival, Choose and Scan, and then check both the texts on screen and the rows in the
// database.
class PurchaseBalance : public BalanceOnServer {
 protected:
  int Open(std::function<void(htmlayout::CCoolWindow*)> act) { return Run("PurchaseBalanceWindow", nullptr, std::move(act)); }
  // 引用到货单 with the real picker, the arrival chosen by a double click.
  void TakeArrival(htmlayout::CCoolWindow* w, int aorder) {
    // The arrival id is captured by value, and the action is registered before the click below
    // starts the picker. When that click returns, the picker is closed and the arrival is shown.
    InActiveDialog("PurchaseAOrderSelectWindow", [aorder](htmlayout::CCoolWindow* picker) {
      const element row = Row(Find(picker, L"#purchase_order_list"), aorder);
      ASSERT_TRUE(row) << aorder;
      in::DoubleClick(row);
      qvview::Pump();
    });
    Click(w, L"#btn_get_order");
  }
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    EXPECT_TRUE(in::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector) << value;
    qvview::Pump();
  }
  // Joins the four totals in the same order as the ComputeTotals test: goods, count, payable,
  // owed.
  static std::wstring Totals(htmlayout::CCoolWindow* w) {
    return Text(w, "[field=GoodsTotal]") + L"|" + Text(w, "[field=TotalCount]") + L"|" + Text(w, "[field=AllTotal]") +
           L"|" + Text(w, "[field=CreditTotal]");
  }
  std::string NewStockins() {
    // Leaves out the id range 26700 to 26849, so what remains in the warehouse is what the test
    // itself booked. The result is text, hence the comparisons with "1".
    return One("SELECT COUNT(*) FROM g_stock_stockin WHERE WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849");
  }
};

// Takes an arrival over and checks what the window shows and locks: the provider is fixed by the
// arrival, while the cash can still be typed.
TEST_F(PurchaseBalance, AnArrivalIsTakenOverLockedAndTotalledByItsStockinCounts) {
  std::wstring number, totals, owed, pre, lines;
  bool providerLocked = false, cashOpen = false;
  Open([&](htmlayout::CCoolWindow* w) {
    // A cancelled picker changes nothing.
    InActiveDialog("PurchaseAOrderSelectWindow", [](htmlayout::CCoolWindow* picker) { CloseThroughFrame(picker); });
    Click(w, L"#btn_get_order");
    EXPECT_EQ(Text(w, "#edt_orderno"), L"");
    TakeArrival(w, kArrival);
    number = Text(w, "#edt_orderno") + L"|" + Text(w, "#edt_purchase_orderno") + L"|" + Text(w, "#checkremark");
    totals = Totals(w);
    providerLocked = (Find(w, L"#sel_provider").get_state() & htmlayout::STATE_DISABLED) != 0;
    cashOpen = (Find(w, L"[field=CashTotal]").get_state() & htmlayout::STATE_DISABLED) == 0;
    pre = Text(w, "#sp_premoney");
    TypeInto(Find(w, L"[field=CashTotal]"), L"200");
    // Typing the cash must update the amount owed at once: 141.5 - 200 = -58.5, a negative amount
    // when more is paid than is due.
    owed = Text(w, "[field=CreditTotal]");
    // Deleting (a double click on a line) does nothing while an arrival is chosen: no
    // question, no line gone.
    EXPECT_TRUE(in::DoubleClick(Find(w, L"#purchase_detail").child(1)));
    qvview::Pump();
    lines = std::to_wstring(Ids(Find(w, L"#purchase_detail")).size());
  });
  EXPECT_EQ(number, L"SJ26701|CG26701|结算演示");
  // 10 x 12 + 2.5 x 8 x 0.9 = 138: the half piece in stock is paid; + 5.5 - 2.
  EXPECT_EQ(totals, L"138.0000|12.5000|141.5000|141.5000");
  EXPECT_TRUE(providerLocked);
  EXPECT_TRUE(cashOpen);
  EXPECT_EQ(pre, L"预付款 200.0000");
  EXPECT_EQ(owed, L"-58.5000");
  EXPECT_EQ(lines, L"2");
}

// Presses save twice on the same form. Answering no must send nothing and keep what was typed, so
// that the second press with yes can book it without filling in anything again.
TEST_F(PurchaseBalance, SettlingAnArrivalAsksAboutTheOrdersPrepaymentAndBooksOnYes) {
  // The boxes are answered in the order in which they are listed: no to the first question, yes to
  // the second, then the success message.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"该到货单对应的采购单有预付款记录,确认本次不使用预付款进行结算?");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该到货单对应的采购单有预付款记录,确认本次不使用预付款进行结算?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  // Starts at a value that cannot pass, so a callback that never got as far as the save fails the
  // check for zero.
  std::size_t sentAfterNo = 99;
  std::wstring button, stockinRows;
  Open([&](htmlayout::CCoolWindow* w) {
    TakeArrival(w, kArrival);
    Choose(w, L"#sel_account", kAccount);
    Choose(w, L"#sel_logistic", 26701);
    TypeInto(Find(w, L"[field=CashTotal]"), L"100");
    TypeInto(Find(w, L"[field=LogisticNO]"), L"SF1234");
    Click(w, L"#btn_save");
    // Has to be counted between the two presses; after the second one the procedure has been
    // called in any case.
    sentAfterNo = Sent("SP_PURCHASE_AORDER_BALANCE").size();
    Click(w, L"#btn_save");
    button = Find(w, L"#btn_save").text();
    stockinRows = std::to_wstring(Ids(Find(w, L"#stockin_detail")).size());
  });
  EXPECT_EQ(sentAfterNo, 0u);
  EXPECT_EQ(button, L"继续结算");
  EXPECT_EQ(stockinRows, L"2");
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26701"), "2");
  // The cash of 100 leaves the account, 10000 - 100 = 9900, and the rest of the payable, 141.5 -
  // 100 = 41.5, is entered below as money due to the provider.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=26701"), "9900.0000");
  EXPECT_EQ(One("SELECT CAST(MoneyTotal AS CHAR) FROM g_money_due WHERE CustomerType=1 AND CustomerID=26701 AND "
                "OperationType=2 AND OperationID=26701"),
            "41.5000");
  EXPECT_EQ(One("SELECT CONCAT(LogisticID, '|', LogisticNO) FROM g_stock_stockin WHERE StockinID=26701"), "26701|SF1234");
  // Last purchase prices: price x rate on the SKU, its goods and the provider's row.
  EXPECT_EQ(One("SELECT CONCAT(CAST(gs.SpecLastPurchasePrice AS CHAR), '|', CAST(g.LastPurchasePrice AS CHAR)) FROM "
                "g_goods_goodsspec gs JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gs.SpecID=26702"),
            "7.2000|7.2000");
  EXPECT_EQ(One("SELECT CAST(LastPurchasePrice AS CHAR) FROM g_goods_provider WHERE SpecID=26702 AND ProviderID=26701"),
            "7.2000");
}

// With the prepayment switch on, the payable is taken from the prepayment instead of an account.
// No account is chosen here, and the save must still go through without asking about the
// prepayment.
TEST_F(PurchaseBalance, ThePrepaymentSwitchLocksTheCashAndTheSaveTakesThePayableFromIt) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  std::wstring locked, reopened;
  Open([&](htmlayout::CCoolWindow* w) {
    TakeArrival(w, kArrival);
    // Cash is typed before the switch is set, to show that switching on clears it to 0.00 as well
    // as locking the field. Otherwise the 30 would be paid on top of the prepayment.
    TypeInto(Find(w, L"[field=CashTotal]"), L"30");
    EXPECT_TRUE(in::Check(Find(w, L"#chk_busepre"), true));
    qvview::Pump();
    // Read twice, once with the switch on and once after the new settlement has begun, so both
    // states are described by the same four parts.
    const auto state = [w] {
      const bool account = (Find(w, L"#sel_account").get_state() & htmlayout::STATE_DISABLED) != 0;
      const bool cash = (Find(w, L"[field=CashTotal]").get_state() & htmlayout::STATE_DISABLED) != 0;
      return std::wstring(account ? L"account locked" : L"account open") + L"|" + (cash ? L"cash locked" : L"cash open") +
             L"|" + Text(w, "[field=CashTotal]") + L"|" + Text(w, "[field=CreditTotal]");
    };
    locked = state();
    // The first press books and the second, on the button that now reads 继续结算, starts an empty
    // settlement.
    Click(w, L"#btn_save");
    Click(w, L"#btn_save");
    reopened = state() + L"|" + std::to_wstring(GetCtrlInt(w, "#chk_busepre", -1));
    // A scan on the emptied form proves that it takes free lines again and is no longer bound to
    // the arrival: one cup at 12.
    Scan(w, kCup);
    reopened += L"|" + Text(w, "[field=GoodsTotal]");
  });
  EXPECT_EQ(locked, L"account locked|cash locked|0.00|0.00");
  // A new settlement: the display unchecked the switch, so the cash is open again.
  EXPECT_EQ(reopened, L"account open|cash open|0.0|0.0|0|12.0000");
  EXPECT_TRUE(Sent("g_money_pre WHERE OperationType=2").empty());
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26701"), "2");
  // 141.5 payable less the prepayment of 200 leaves -58.5 on the provider's balance. The account
  // below keeps its 10000, since no cash was moved.
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_providerlist WHERE ProviderID=26701"), "-58.5000");
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=26701"), "10000.0000");
  EXPECT_EQ(One("SELECT CurStatus FROM g_money_pre WHERE PreID=26701"), "2");
}

// The server commits but the answer does not arrive. The window has to find out from the stored
// arrival that the settlement succeeded, and must not report a failure that would invite a second
// booking.
TEST_F(PurchaseBalance, ALostReplyAfterTheCommitIsToldAndTheArrivalReadBack) {
  std::wstring button;
  {
    // Lives in a block of its own, so the session is back to normal before the database is queried
    // below.
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
    Open([&](htmlayout::CCoolWindow* w) {
      TakeArrival(w, kArrival);
      EXPECT_TRUE(in::Check(Find(w, L"#chk_busepre"), true));
      qvview::Pump();
      // Armed directly before the save, so that the commit lost is the one of the settlement and
      // not one from opening or filling the window.
      lost.Arm();
      Click(w, L"#btn_save");
      button = Find(w, L"#btn_save").text();
    });
    // Makes sure the reply really was lost; without this the test could pass on an ordinary save.
    EXPECT_TRUE(lost.Dropped());
  }
  // Stored once, found so, and shown as saved.
  EXPECT_EQ(button, L"继续结算");
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26701"), "2");
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_providerlist WHERE ProviderID=26701"), "-58.5000");
}

// The arrival names a provider that the window's list does not offer. Saving must stop in the
// window itself: neither the prepayment lookup nor the settlement call may be sent.
TEST_F(PurchaseBalance, AnArrivalWhoseProviderIsNoLongerOfferedIsRefusedBeforeAnyStatement) {
  boxes_.ExpectMessageBox(win::IDOK).Text(
      L"注意：当前所选供货商与到货单中供货商不同，请检查供货商是否新增或停用并重新登录！");
  Open([&](htmlayout::CCoolWindow* w) {
    TakeArrival(w, kArrivalOfBlocked);
    // An account is chosen so that the provider is the reason for the refusal and not a missing
    // account.
    Choose(w, L"#sel_account", kAccount);
    Click(w, L"#btn_save");
  });
  EXPECT_TRUE(Sent("SP_PURCHASE_AORDER_BALANCE").empty());
  EXPECT_TRUE(Sent("g_money_pre WHERE OperationType=2").empty());
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26702"), "1");
}

// Runs all the ways in which free lines come about in one window: scans, both pickers, typing,
// price kinds, provider changes, imported rows and deletion. The steps build on each other, so
// inserting or moving one changes the figures expected after it.
TEST_F(PurchaseBalance, FreeLinesFromScansPacksThePickerAndRepricing) {
  // Stands in for the goods picker and reports 1, a confirmed choice. It offers the SKU that is
  // already on the sheet with a count of 5, so the step shows that the count is replaced: 5, not 2
  // + 5 = 7.
  standIns_.Register("GoodsSpecInfoSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(26701));
    row.set_item("GoodsID", json::value(26701));
    row.set_item("Number", json::value(L"5"));
    row.set_item("SellDis", json::value(L"1.0000"));
    row.set_item("Price", json::value(L"12.0000"));
    p->SpecInfo->assign(1, row);
  });
  // The pack picker hands back bare SKU ids without count or price, so the window has to supply
  // both.
  standIns_.Register("GoodsFitSelectWindow", 1, [](const StandInRun&, void* param) {
    static_cast<GoodsFitPickParams*>(param)->result->assign(1, 26704);
  });
  struct Step {
    const char* what;
    std::function<void(htmlayout::CCoolWindow*)> act;
    std::wstring cup, box;  // num|Price|Amount of SKUs 26701 and 26704 ("?" none)
    std::wstring goods;     // GoodsTotal
  };
  // With retail prices the totals are 2.5 x 30 = 75 and 2 x 88 = 176, together 251. The provider
  // change after that must leave them alone, because the provider matters for prices only under
  // price kind 1.
  const std::vector<Step> steps = {
      {"a scan prices from the provider", [](auto* w) { Scan(w, kCup); }, L"1|12.0000|12.0000", L"?", L"12.0000"},
      {"the same barcode again: one line of 2", [](auto* w) { Scan(w, kCup); }, L"2|12.0000|24.0000", L"?", L"24.0000"},
      {"the picker replaces the count", [](auto* w) { Click(w, L"#btn_multisel_spec"); }, L"5|12.0000|60.0000", L"?",
       L"60.0000"},
      {"a pack from the pack picker starts at 1 without a provider price",
       [](auto* w) { Click(w, L"#btn_sel_fit"); }, L"5|12.0000|60.0000", L"1|0.0000|0.0000", L"60.0000"},
      {"the pack scanned: one line of 2", [](auto* w) { Scan(w, kGiftBox); }, L"5|12.0000|60.0000",
       L"2|0.0000|0.0000", L"60.0000"},
      {"a fraction of a piece counts", [](auto* w) { TypeInto(Line(w, 26701).find_first(L"[field=num]"), L"2.5"); },
       L"2.5|12.0000|30.0000", L"2|0.0000|0.0000", L"30.0000"},
      {"retail prices", [](auto* w) { Choose(w, L"#sel_price", 2); }, L"2.5|30.0000|75.0000", L"2|88.0000|176.0000",
       L"251.0000"},
      {"another provider under retail prices reprices nothing", [](auto* w) { Choose(w, L"#sel_provider", 1); },
       L"2.5|30.0000|75.0000", L"2|88.0000|176.0000", L"251.0000"},
      {"provider prices of a provider without prices", [](auto* w) { Choose(w, L"#sel_price", 1); },
       L"2.5|0.0000|0.0000", L"2|0.0000|0.0000", L"0.0000"},
      {"back to the demo provider", [](auto* w) { Choose(w, L"#sel_provider", kProvider); }, L"2.5|12.0000|30.0000",
       L"2|0.0000|0.0000", L"30.0000"},
  };
  // Reads one line as count, price and amount, and gives "?" when the SKU has no line, so absence
  // can be compared like any other result.
  const auto figures = [](htmlayout::CCoolWindow* w, int spec) {
    const element line = Line(w, spec);
    return line ? Cell(line, L"num") + L"|" + Cell(line, L"Price") + L"|" + Cell(line, L"Amount") : std::wstring(L"?");
  };
  // These two boxes belong to the end of the test: the first to the count of 0.5 typed into the
  // imported line, the second to the deletion of the pack line. None of the steps in the table may
  // raise one.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入货品数量");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除所选择的货品?");
  std::wstring afterDelete;
  std::vector<std::wstring> refusals;
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_provider", kProvider);
    for (const Step& s : steps) {
      s.act(w);
      EXPECT_EQ(figures(w, 26701), s.cup) << s.what;
      EXPECT_EQ(figures(w, 26704), s.box) << s.what;
      EXPECT_EQ(Text(w, "[field=GoodsTotal]"), s.goods) << s.what;
    }
    // The sheet: refused rows come back as error lines, a good row is a line of its own.
    auto* window = dynamic_cast<CPurchaseBalanceWindow*>(w);
    ASSERT_TRUE(window);
    // ImportLine takes one sheet row as column name and text. It returns an empty string for a row
    // it added, and otherwise the row's barcode followed by the reason for the error list.
    refusals.push_back(window->ImportLine({{L"SpecBarcode", L"JS-NONE"}, {L"num", L"1"}}, kProvider));
    refusals.push_back(window->ImportLine({{L"SpecBarcode", L"JS26703"}, {L"num", L"1"}}, kProvider));
    refusals.push_back(window->ImportLine({{L"SpecBarcode", L"JS26701"}, {L"num", L"3"}, {L"Price", L"11.5"}}, kProvider));
    // An imported line's own cell check: a count below 1 is refused with its tip.
    const element imported = Find(w, L"#purchase_detail").child(Find(w, L"#purchase_detail").children_count() - 1);
    TypeInto(imported.find_first(L"[field=num]"), L"0.5");
    // Delete the pack line.
    in::Click(Line(w, 26704));
    qvview::Pump();
    Click(w, L"#btn_del");
    // Two lines remain: the edited cup line and the imported line of the same SKU.
    afterDelete = std::to_wstring(Ids(Find(w, L"#purchase_detail")).size()) + L"|" + figures(w, 26704);
  });
  ASSERT_EQ(refusals.size(), 3u);
  EXPECT_EQ(refusals[0], L"JS-NONE*** *** ***未找到该商家编码对应的单品");
  EXPECT_EQ(refusals[1], L"JS26703*** *** ***该单品或对应货品已停用");
  EXPECT_EQ(refusals[2], L"");
  EXPECT_EQ(afterDelete, L"2|?");
}

// Covers a settlement without an arrival from the first refusal to the next empty form. The saves
// on the unfinished form show the order of the checks: the warehouse is asked for before the
// goods.
TEST_F(PurchaseBalance, AFreeSettlementFromScansIsBookedCreatesNoGoodsRowAndStartsAgain) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择仓库");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请添加货品");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  // Counted before anything is booked, so the later check holds however many goods the database
  // already has.
  const std::string goodsRows = One("SELECT COUNT(*) FROM g_goods_goodslist");
  std::wstring saved, again, stockinRows;
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_provider", kProvider);
    Choose(w, L"#sel_account", kAccount);
    Click(w, L"#btn_save");
    Choose(w, L"#sel_ware", kWarehouse);
    Click(w, L"#btn_save");
    Scan(w, kCup);
    Scan(w, kCup);
    Scan(w, kTowel);
    // The typed price replaces the provider's, so the goods total is 2 x 12 + 1 x 6 = 30, and 6
    // also becomes the last purchase price of the towel.
    TypeInto(Line(w, 26702).find_first(L"[field=Price]"), L"6");
    TypeInto(Find(w, L"[field=LogisticNO]"), L"SF1234");
    TypeInto(Find(w, L"[field=CashTotal]"), L"10");
    Click(w, L"#btn_save");
    saved = Find(w, L"#btn_save").text();
    stockinRows = std::to_wstring(Ids(Find(w, L"#stockin_detail")).size());
    // After a booking the same button clears the form instead of saving. The one new stock-in
    // counted below proves that this press booked nothing.
    Click(w, L"#btn_save");
    again = Find(w, L"#btn_save").text() + L"|" + std::to_wstring(Ids(Find(w, L"#purchase_detail")).size()) + L"|" +
            Text(w, "[field=GoodsTotal]");
  });
  EXPECT_EQ(saved, L"继续结算");
  EXPECT_EQ(stockinRows, L"2");
  EXPECT_EQ(again, L"保存|0|0.0");
  EXPECT_EQ(NewStockins(), "1");
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', LogisticNO, '|', CAST(GoodsTotal AS CHAR)) FROM g_stock_stockin WHERE "
                "WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849"),
            "1|SF1234|30.0000");
  // The demo stock of 16 cups plus the 2 scanned ones.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=26701"), "18.0000");
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=26701"), "9990.0000");
  // Scanned lines carry no goods id: the goods is found through its SKU, none is made.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_goodslist"), goodsRows);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_goods_goodslist WHERE GoodsID=0"), "0");
  EXPECT_EQ(One("SELECT CAST(LastPurchasePrice AS CHAR) FROM g_goods_goodslist WHERE GoodsID=26702"), "6.0000");
}

// A free settlement has no arrival whose state could be looked up, so the window must recognise
// the stock-in it has just booked by other means. Two cups make the stock 16 + 2 = 18; a second
// booking would make it 20.
TEST_F(PurchaseBalance, AFreeSettlementWhoseCommitReplyIsLostIsReadBackAndBookedOnce) {
  std::wstring saved;
  {
    LostCommitSession lost(&s_);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
    Open([&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#sel_provider", kProvider);
      Choose(w, L"#sel_account", kAccount);
      Choose(w, L"#sel_ware", kWarehouse);
      Scan(w, kCup);
      Scan(w, kCup);
      lost.Arm();
      Click(w, L"#btn_save");
      saved = Find(w, L"#btn_save").text();
    });
    EXPECT_TRUE(lost.Dropped());
  }
  // Shown as saved: the next press starts another settlement, never books this one again.
  EXPECT_EQ(saved, L"继续结算");
  EXPECT_EQ(NewStockins(), "1");
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=26701"), "18.0000");
}

// Runs the whole import from the button to the error list on the sample sheet that ships with the
// server, so that sheet must keep one good row and two refused ones.
TEST_F(PurchaseBalance, TheSampleSheetAddsItsGoodRowAndListsItsRefusals) {
  // The process id in the name keeps test processes running at the same time from using each
  // other's copy.
  const std::filesystem::path sheet =
      std::filesystem::temp_directory_path() / ("qv-balance-import-" + std::to_string(::getpid()) + ".csv");
  std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "server/demo-imports/purchase_balance.csv", sheet,
                             std::filesystem::copy_options::overwrite_existing);
  ListImport::ImportChoices c;
  // Replaces the file dialog: returning true stands for a confirmed choice of the copied sheet.
  c.selectFile = [&](win::HWND, const std::wstring&, std::wstring* path, int* index) {
    *path = qv::Utf8ToWide(sheet.string());
    *index = 0;
    return true;
  };
  // Replaces the dialog in which headings are matched to columns and accepts the preset mapping as
  // it is.
  c.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                    const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
    std::wstring missing;
    *chosen = ListImport::PresetMapping(columns, headings, &missing);
    return true;
  };
  std::vector<std::wstring> refused;
  // The refused rows reach the error window through its parameter, so they are collected there. A
  // null parameter is passed over.
  standIns_.Register("ErrorListWindow", 1, [&](const StandInRun&, void* param) {
    if (auto* list = static_cast<CErrorList*>(param)) refused.insert(refused.end(), list->Rows.begin(), list->Rows.end());
  });
  std::wstring cup, totals;
  Open([&](htmlayout::CCoolWindow* w) {
    ListImport::InstallListImport();
    ListImport::SetImportChoices(c);
    Choose(w, L"#sel_provider", kProvider);
    Scan(w, kCup);
    Click(w, L"#btn_import");
    // The sheet's row is a line of its own beside the scanned one: an import never merges.
    const element imported = Find(w, L"#purchase_detail").child(Find(w, L"#purchase_detail").children_count() - 1);
    cup = Cell(imported, L"num") + L"|" + Cell(imported, L"Price") + L"|" + Cell(imported, L"Amount") + L"|" +
          Cell(imported, L"Remark") + L"|" + std::to_wstring(Ids(Find(w, L"#purchase_detail")).size());
    totals = Text(w, "[field=GoodsTotal]");
    for (const StandInRun& r : standIns_.Runs())
      if (r.hwnd && win::IsWindow(r.hwnd)) win::DestroyWindow(r.hwnd);
    standIns_.ClearRuns();
  });
  // The choices are not tied to the window and would outlast this test, and the file dialog
  // callback refers to a local path. They are therefore reset before the function ends.
  ListImport::SetImportChoices({});
  std::error_code ec;
  // The error code overload does not throw, so a copy that cannot be deleted does not fail the
  // test.
  std::filesystem::remove(sheet, ec);
  // The sheet's own price counts, not the provider's 12: 3 x 11.5 = 34.5. With the scanned cup at
  // 12 the total is 46.5.
  EXPECT_EQ(cup, L"3|11.5|34.5000|表格导入|2");
  EXPECT_EQ(totals, L"46.5000");
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0], L"JS-NONE*** *** ***未找到该商家编码对应的单品");
  EXPECT_EQ(refused[1], L"JS26703*** *** ***该单品或对应货品已停用");
}

// The two menu entries open the same detail window with different filters: one by provider, the
// other by the purchase order behind the chosen arrival, which is why the latter is refused while
// there is none.
TEST_F(PurchaseBalance, PrepaymentDrillDownsListTheProvidersAndTheOrdersRows) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的采购单!");
  std::vector<std::size_t> rows;
  // Serves both dialogs. It has to close the dialog itself, since the menu click does not return
  // while the dialog is open.
  const auto count = [&rows](htmlayout::CCoolWindow* d) {
    rows.push_back(Ids(Find(d, L"#tb_list")).size());
    CloseThroughFrame(d);
  };
  Open([&](htmlayout::CCoolWindow* w) {
    // Free settlement: no purchase order to look at.
    Click(w, L"#mnu_show_order_predetail");
    Choose(w, L"#sel_provider", kProvider);
    InActiveDialog("MoneyCommonDetailWindow", count);
    Click(w, L"#mnu_show_predetail");
    TakeArrival(w, kArrival);
    InActiveDialog("MoneyCommonDetailWindow", count);
    Click(w, L"#mnu_show_order_predetail");
  });
  // Both pre-payments of the provider; the one kept against purchase order CG26701.
  EXPECT_EQ(rows, (std::vector<std::size_t>{2, 1}));
}

// A note is entered once and stored in three places: the note list, the log of the purchase order
// and the log of the arrival.
TEST_F(PurchaseBalance, NotesNeedAnArrivalAndGoOnItsPurchaseOrderWithBothLogs) {
  // The blanks around the text are there on purpose; the stored note and both log entries must
  // come out trimmed.
  std::vector<std::wstring> answers = {L"  到货少一箱  "};
  standIns_.Register("FeedBackWindow", 1, [&](const StandInRun&, void* p) {
    auto* map = static_cast<json::value*>(p);
    map->set_item("feedback", json::value(answers.empty() ? std::wstring() : answers.front()));
    if (!answers.empty()) answers.erase(answers.begin());
  });
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请引入到货单");
  std::size_t shown = 0;
  Open([&](htmlayout::CCoolWindow* w) {
    // The note buttons are in the arrival layout only; the handler refuses without one.
    auto* window = dynamic_cast<CPurchaseBalanceWindow*>(w);
    ASSERT_TRUE(window);
    // The event is built by hand and passed straight to the window, because a button outside the
    // current layout cannot be clicked. Both element fields point to the button, as they would for
    // a real click.
    htmlayout::BEHAVIOR_EVENT_PARAMS p{};
    p.cmd = htmlayout::BUTTON_CLICK;
    p.he = p.heTarget = Find(w, L"#btn_new_note");
    window->HandleEvent(element(w->root()), htmlayout::HANDLE_BEHAVIOR_EVENT, &p);
    TakeArrival(w, kArrival);
    Click(w, L"#btn_new_note");
    shown = Ids(Find(w, L"#purchase_notelist")).size();
  });
  EXPECT_EQ(shown, 1u);
  EXPECT_EQ(One("SELECT CONCAT(NoteType, '|', TargetID, '|', NoteInfo) FROM g_note_list WHERE NoteType=1 AND "
                "TargetID=26701"),
            "1|26701|到货少一箱");
  EXPECT_EQ(One("SELECT LogDetail FROM g_purchase_log WHERE OrderID=26701"), "添加便签：到货少一箱");
  EXPECT_EQ(One("SELECT LogDetail FROM g_purchase_arrivallog WHERE AOrderID=26701"), "添加便签：到货少一箱");
}

// The buttons beside the lists open the base settings to pick an entry. The chosen id must be
// selected in the list, and a new provider must reprice the lines just as a choice made by hand
// does.
TEST_F(PurchaseBalance, CatalogueButtonsTakeWhatBaseSettingsChose) {
  // The window tells the base settings which catalogue it wants through Type: 1 is the warehouse,
  // and the provider button sends another value. The answer comes back in the same map as
  // OperationID.
  standIns_.Register("BaseSettingWindow", 1, [](const StandInRun&, void* p) {
    auto* m = static_cast<json::value*>(p);
    EXPECT_EQ(m->get_item("bGetData").get(0), 1);
    m->set_item("OperationID", json::value(m->get_item("Type").get(0) == 1 ? kWarehouse : kProvider));
  });
  // The flag editor, left with 取消: nothing to read again.
  int flagKind = -1;
  // Records the number that the window passes, which starts at -1 so that an editor that was never
  // opened is noticed.
  standIns_.Register("FlagWindow", 2, [&](const StandInRun&, void* p) { flagKind = *static_cast<int*>(p); });
  int warehouse = 0, provider = 0;
  std::wstring cup;
  Open([&](htmlayout::CCoolWindow* w) {
    // Starts with a provider that has no prices, so the cup is scanned at 0 and the later 12 can
    // only come from the provider chosen through the button.
    Choose(w, L"#sel_provider", 1);
    Scan(w, kCup);
    Click(w, L"#add_ware");
    Click(w, L"#add_provider");
    warehouse = GetCtrlInt(w, "#sel_ware", 0);
    provider = GetCtrlInt(w, "#sel_provider", 0);
    // The new provider's prices for the lines.
    cup = Cell(Line(w, 26701), L"Price");
    Click(w, L"#add_flag");
  });
  EXPECT_EQ(warehouse, kWarehouse);
  EXPECT_EQ(provider, kProvider);
  EXPECT_EQ(cup, L"12.0000");
  EXPECT_GE(flagKind, 0) << "标记 runs the flag editor with the arrival flags' kind";
}

// Two separate features in one pass: copying a cell to all lines, and the setting that empties the
// form by itself after a successful save.
TEST_F(PurchaseBalance, ApplyToAllCopiesTheLastEditedCellAndAutoEmptyClearsAfterTheSave) {
  BasicTools::SetSysConfig("trade_bauto_empty_interface", "1");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
  std::wstring applied, after;
  Open([&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#sel_provider", kProvider);
    Choose(w, L"#sel_ware", kWarehouse);
    Choose(w, L"#sel_account", kAccount);
    Scan(w, kCup);
    Scan(w, kTowel);
    // The rate is edited first and the count last. The order is the point here, since it decides
    // which of the two values is copied.
    TypeInto(Line(w, 26702).find_first(L"[field=PriceDis]"), L"0.5");
    TypeInto(Line(w, 26702).find_first(L"[field=num]"), L"4");
    Click(w, L"#btn_apply_to_all");
    // The goods total equals the cup's amount of 4 x 12 = 48, because the towel has no price and
    // adds nothing.
    applied = Cell(Line(w, 26701), L"num") + L"|" + Cell(Line(w, 26701), L"PriceDis") + L"|" +
              Cell(Line(w, 26701), L"Amount") + L"|" + Text(w, "[field=GoodsTotal]");
    Click(w, L"#btn_save");
    // The button already reads 保存 and the lines are gone after one press, where without the
    // setting a second press would be needed.
    after = Find(w, L"#btn_save").text() + L"|" + std::to_wstring(Ids(Find(w, L"#purchase_detail")).size());
  });
  // The count was edited last: 4 cups at 12, the cup's rate untouched.
  EXPECT_EQ(applied, L"4|1.0000|48.0000|48.0000");
  EXPECT_EQ(after, L"保存|0");
  EXPECT_EQ(NewStockins(), "1");
}

// Fixture for the saving functions without any window. The tests pass header and lines straight to
// SettleFreeLines and SettleArrival and look at the outcome, the calls sent and the rows stored.
class PurchaseBalanceSave : public BalanceOnServer {
 protected:
  static purchase_balance::BalanceHeader Header() {
    // Sets just what a valid settlement needs; the amounts keep their defaults, and a test that
    // wants cash or a total sets it on its own copy.
    purchase_balance::BalanceHeader h;
    h.operatorId = 1;
    h.warehouseId = kWarehouse;
    h.providerId = kProvider;
    h.accountId = kAccount;
    h.postId = L"SF1234";
    return h;
  }
  // n lines alternating the two SKUs, one piece each at 1; `bad` (1-based) names a
  // line of the blocked SKU.
  static std::vector<purchase_balance::BalanceLine> Lines(std::size_t n, std::size_t bad = 0) {
    std::vector<purchase_balance::BalanceLine> out;
    // Odd positions get SKU 26701 and even ones 26702, so 101 lines hold 51 cups and 50 towels. As
    // counting starts at 1, the default of 0 for the bad line never matches.
    for (std::size_t i = 1; i <= n; ++i)
      out.push_back({i == bad ? 26703 : (i % 2 ? 26701 : 26702), L"1", decimal(1), decimal(1), L"批量"});
    return out;
  }
  // Each SP_PURCHASE_BALANCE call as "lines sent/Last", in order.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const DtiRequest& q : Sent("SP_PURCHASE_BALANCE(")) {
      const std::vector<std::string> uses = q.UseTexts();
      // A call with another number of values is recorded as "?", which fails the comparison
      // instead of reading past the end of the list.
      if (uses.size() != 16) {
        out.push_back("?");
        continue;
      }
      // Value 13 holds the joined lines and value 14 the Last flag, written with a prefix up to a
      // colon that is cut off. Changing the parameter order of the procedure means changing these
      // positions too.
      const std::string& info = uses[13];
      out.push_back(std::to_string((std::count(info.begin(), info.end(), ',') + 1) / 5) + "/" +
                    uses[14].substr(uses[14].find(':') + 1));
    }
    return out;
  }
  std::string NewStockins() {
    return One("SELECT COUNT(*) FROM g_stock_stockin WHERE WarehouseID=26701 AND StockinID NOT BETWEEN 26700 AND 26849");
  }
};

// The first of two calls must say that more follows, and the final one that the settlement is
// complete: "100/0" and then "1/1". However many calls there are, they make up a single stock-in.
TEST_F(PurchaseBalanceSave, AHundredLinesAreOneCallAndAHundredAndOneAreTwo) {
  struct Case {
    std::size_t lines;
    std::vector<std::string> calls;
    const char* cups;  // stock of SKU 26701 afterwards
  };
  for (const Case& c : {Case{100, {"100/1"}, "66.0000"}, Case{101, {"100/0", "1/1"}, "67.0000"}}) {
    // Restores the data for each case, so both start from 16 cups: 16 + 50 = 66 for a hundred
    // lines, 16 + 51 = 67 for a hundred and one.
    RestoreDemo();
    // The record of sent calls keeps growing across the cases, so its length is noted here and
    // only the calls after it are compared.
    const std::size_t before = Calls().size();
    const auto out = purchase_balance::SettleFreeLines(s_, Header(), Lines(c.lines));
    EXPECT_EQ(out.code, 0) << qv::WideToUtf8(out.message);
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()), c.calls) << c.lines;
    EXPECT_EQ(NewStockins(), "1") << c.lines;
    EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=26701"), c.cups);
    EXPECT_EQ(out.stockinId, std::stoi(One("SELECT MAX(StockinID) FROM g_stock_stockin WHERE WarehouseID=26701")));
  }
}

// The first batch is accepted before the second is refused, so this shows that the whole
// settlement is undone and not just the refused part.
TEST_F(PurchaseBalanceSave, ARefusedSecondBatchStoresNothingAndARetryBooksOnce) {
  const std::string stock = One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=26701");
  const auto refused = purchase_balance::SettleFreeLines(s_, Header(), Lines(150, 120));
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.refusedBatch, 2);
  EXPECT_EQ(refused.message, L"第2批货品（共2批）被拒绝：第120行单品不存在或已停用\n本次结算未保存任何数据");
  EXPECT_EQ(NewStockins(), "0");
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=26701"), stock);
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_money_due WHERE CustomerID=26701"), "0");
  // Last purchase prices are written along with the booking, so they too must be back at their old
  // value.
  EXPECT_EQ(One("SELECT CAST(SpecLastPurchasePrice AS CHAR) FROM g_goods_goodsspec WHERE SpecID=26701"), "0.0000");
  // The same session books the corrected settlement once: the first batch of the
  // refused one is gone with it.
  const auto booked = purchase_balance::SettleFreeLines(s_, Header(), Lines(150));
  EXPECT_EQ(booked.code, 0);
  EXPECT_EQ(NewStockins(), "1");
  EXPECT_EQ(One("SELECT CAST(SUM(GoodsCount) AS CHAR) FROM g_stock_stockindetail WHERE StockinID=" +
                std::to_string(booked.stockinId)),
            "150.0000");
  // Half of the 150 lines are cups: 16 + 75 = 91. Had the refused first batch been kept, its 50
  // cups would be in the stock as well.
  EXPECT_EQ(One("SELECT CAST(Stock AS CHAR) FROM g_stock_spec WHERE WarehouseID=26701 AND SpecID=26701"), "91.0000");
}

// Each case spoils one value of an otherwise valid settlement, so the message shows which check
// refused it.
TEST_F(PurchaseBalanceSave, ArrivalRefusalsLeaveEverythingAsItWas) {
  struct Case {
    const char* what;
    int aorder;
    int provider;
    int account;
    const wchar_t* message;
  };
  const Case cases[] = {
      {"another provider", kArrival, 1, kAccount, L"供货商与到货单不一致"},
      {"no account for the cash", kArrival, kProvider, 0, L"结算账户不存在或已停用"},
      {"settled already", 26704, kProvider, kAccount, L"到货单不是待结算状态"},
  };
  for (const Case& c : cases) {
    purchase_balance::BalanceHeader h = Header();
    h.providerId = c.provider;
    h.accountId = c.account;
    // The cash is what makes the account necessary; with account 0 there is nowhere to take the 10
    // from.
    h.cashTotal = decimal(10);
    h.allTotal = decimal(L"141.5");
    const auto out = purchase_balance::SettleArrival(s_, h, c.aorder, {});
    EXPECT_NE(out.code, 0) << c.what;
    EXPECT_EQ(out.message, c.message) << c.what;
  }
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26701"), "1");
  EXPECT_EQ(One("SELECT CAST(Balance AS CHAR) FROM g_cfg_inoutaccountlist WHERE AccountID=26701"), "10000.0000");
}

}  // namespace
}  // namespace qvtest
