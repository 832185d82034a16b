// The purchase order editor on the demo data: its four ways of opening, the checks of
// a line's cells under both count settings, and saving new and modified orders.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "purchase/purchase_order/purchase_order_window.h"
#include "purchase/purchase_order_fixture.h"
#include "server/lost_commit_session.h"
#include "services/purchase_utils/purchase_params.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Adds nothing to its base; the name groups the tests of how the editor opens: new, view,
// automatic and modify.
class PurchaseOrderModes : public PurchaseOrderOnServer {};

TEST_F(PurchaseOrderModes, NewOrderShowsTheRememberedWarehouses) {
  // The switch and the list must both be stored before the editor opens, since it reads them while
  // it builds a new order.
  LocalConfigSession() << "insert or replace into config(key, value) values('NewPurchaseOrderSaveWarehouselist', '1')";
  LocalConfigSession() << "insert or replace into config(key, value) values('NewPurchaseOrderWarehouseList', '3,5')";
  std::wstring ware, list, number;
  bool kept = false;
  // Null parameters open the editor for a new order.
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ware = Text(w, "#ware");
    list = Text(w, "[field=WarehouseIDList]");
    number = Text(w, "[field=OrderNO]");
    kept = GetCtrlBool(w, "#new_purchase_order_save_warehouselist", false);
    // Switching the option off forgets the order's warehouses.
    in::Click(Find(w, L"#new_purchase_order_save_warehouselist"));
    qvview::Pump();
    // The text now holds three parts: the summary before the click, the summary after it and the
    // field after it. The last is empty, which is why the expected text ends in a bar.
    ware += L"|" + Text(w, "#ware") + L"|" + GetCtrlText(w, "[field=WarehouseIDList]", L"");
  });
  EXPECT_EQ(ware, L"共2个仓库|未选择仓库|");
  EXPECT_EQ(list, L"3,5");
  EXPECT_TRUE(kept);
  // The rest of the number differs from order to order, so just the prefix is compared.
  EXPECT_EQ(number.substr(0, 2), L"CG");
}

TEST_F(PurchaseOrderModes, ViewShowsTheStoredOrderLocked) {
  json::value params = PurchaseUtils::OrderEditorParams(L"view", 25103);
  std::wstring mode, totals, provider;
  std::vector<int> ids;
  bool disabled = false;
  OpenEditor(&params, [&](htmlayout::CCoolWindow* w) {
    mode = GetCtrlAttr(w, "body", L"show_mode").value_or(L"");
    // The warehouse summary is put last so that the check can cut it off at the last bar and
    // compare the two totals alone.
    totals = Text(w, "#goods_count") + L"|" + Text(w, "#total_count") + L"|" + Text(w, "#ware");
    provider = std::to_wstring(GetCtrlInt(w, "#sel_provider", 0));
    ids = LineIds(w);
    // One control of the order's head and one cell of a line are tested together, so locking just
    // one of the two areas would fail.
    disabled = Find(w, L"#sel_provider").get_state(htmlayout::STATE_DISABLED) &&
               Line(w, 25104).find_first(L"[field=num]").get_state(htmlayout::STATE_DISABLED);
  });
  EXPECT_EQ(mode, L"view");
  EXPECT_EQ(ids, (std::vector<int>{25104, 25103}));
  EXPECT_EQ(provider, L"25102");
  EXPECT_TRUE(disabled);
  // The stored totals, not the lines' sum.
  EXPECT_EQ(totals.substr(0, totals.rfind(L'|')), L"276.0000|276.0000");
}

TEST_F(PurchaseOrderModes, AutoOrderKeepsTheLaterCountOfASkuGivenTwice) {
  // SKU 25101 comes with 3 and later with 7. One line must result, in the place of the first
  // mention and with count 7, neither 3 nor the sum 10; its amount is then 7 x 25 = 175.
  json::value params = PurchaseUtils::AutoOrderEditorParams({{25101, 3}, {25103, 2}, {25101, 7}}, kProvider, L"1,2");
  std::vector<int> ids;
  std::wstring count, amount, remark, ware, mode;
  bool providerLocked = false;
  OpenEditor(&params, [&](htmlayout::CCoolWindow* w) {
    ids = LineIds(w);
    count = CellOf(Line(w, 25101), L"num");
    amount = CellOf(Line(w, 25101), L"Amount") + L"|" + CellOf(Line(w, 25101), L"Price");
    remark = Text(w, "[field=OrderRemark]");
    ware = Text(w, "#ware");
    mode = GetCtrlAttr(w, "body", L"show_mode").value_or(L"");
    // The provider must be both locked and the one passed in; a locked but wrong choice fails as
    // well.
    providerLocked = Find(w, L"#sel_provider").get_state(htmlayout::STATE_DISABLED) &&
                     GetCtrlInt(w, "#sel_provider", 0) == kProvider;
  });
  EXPECT_EQ(ids, (std::vector<int>{25101, 25103}));
  EXPECT_EQ(count, L"7");
  EXPECT_EQ(amount, L"175.0000|25.0000");  // retail price, the source a new window starts with
  EXPECT_EQ(remark, L"智能采购开单");
  EXPECT_EQ(ware, L"共2个仓库");
  EXPECT_EQ(mode, L"split");
  EXPECT_TRUE(providerLocked);
}

TEST_F(PurchaseOrderModes, ModifyLoadsTheLinesWithTheirFiguresAndRefusesAForgedWarehouseList) {
  // Works on a copy, because the second half of the test changes the stored order.
  const std::string id = CopyOfAwaitingOrder();
  json::value params = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  std::wstring figures;
  OpenEditor(&params, [&](htmlayout::CCoolWindow* w) {
    const element line = Line(w, 25101);
    figures = CellOf(line, L"num") + L"|" + CellOf(line, L"Stock") + L"|" + CellOf(line, L"SellCount7") + L"|" +
              Text(w, "#goods_count") + L"|" + Text(w, "#goodstotalcount");
  });
  // The totals follow from the copy's two lines: 5 x 7.5 + 2 x 20 = 77.5 in money and 5 + 2 = 7 in
  // pieces.
  EXPECT_EQ(figures, L"5|18|9|77.5000|7");

  // A stored list that is no list of ids never reaches the line statement.
  Exec("UPDATE g_purchase_order SET WarehouseIDList='1) OR (1=1' WHERE OrderID=" + id);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"加载失败!");
  // Starts at 99 so that 0 shows the handler really counted an empty list.
  std::size_t lines = 99;
  OpenEditor(&params, [&](htmlayout::CCoolWindow* w) { lines = LineIds(w).size(); });
  EXPECT_EQ(lines, 0u);
}

// Base of the cell tests and, through PurchaseOrderSave, of the save tests: it prepares an editor
// with one priced line and moves the focus the way a user would.
class PurchaseOrderCells : public PurchaseOrderOnServer {
 protected:
  // A new order of provider 25101 for warehouse 1 with one line of SKU 25101 at its
  // provider price 7.5000.
  void WithLine(std::function<void(htmlayout::CCoolWindow*, const element&)> act) {
    OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
      // Price source, provider and warehouse are chosen before the scan, so the new line starts at
      // the provider's 7.5 and not at the retail price of 25.
      EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_price"), json::value(1)));
      ChooseProvider(w, kProvider);
      ChooseWarehouses(w, {1});
      Scan(w, kTowelWhite);
      const element line = Line(w, 25101);
      // A fatal check inside a lambda leaves just the lambda: act is skipped, but the test body
      // goes on after WithLine returns. Tests should therefore start their results with values
      // that cannot pass.
      ASSERT_TRUE(line);
      act(w, line);
    });
  }
  // Types into a cell and leaves it for the barcode field, as a user moving on; what
  // the cell is told comes once the focus has moved.
  void TypeAndLeave(htmlayout::CCoolWindow* w, const element& cell, const wchar_t* text) {
    // The cell must own the focus first, otherwise moving to the barcode field would not count as
    // leaving it.
    cell.set_focus();
    in::SetEditValue(cell, text);
    Leave(w);
  }
  void Leave(htmlayout::CCoolWindow* w) {
    Find(w, L"#edit_barcode").set_focus();
    qvview::Pump();
    // The check of a left cell waits on a 10 ms timer. The test clock does not move by itself, so
    // without this step and the pumping after it no message would appear.
    clock.Advance(10);
    win::PumpUntilIdle();
  }
};

TEST_F(PurchaseOrderCells, CountsFollowTheAccountsCountSetting) {
  // A refused count stays in the cell as typed while the amount keeps the last valid count, 1 x
  // 7.5. With whole counts 1.5 is cut to 1, not rounded to 2. With decimal counts 0.5 gives 3.75
  // and 1.5 gives 11.25.
  struct Case {
    bool whole;
    const wchar_t* typed;
    const wchar_t* message;  // null: accepted
    const wchar_t* count;    // the cell afterwards
    const wchar_t* amount;
  } cases[] = {
      {true, L"-1", L"请输入大于0的整数", L"-1", L"7.5000"},
      {true, L"0.5", L"请输入大于0的整数", L"0.5", L"7.5000"},
      {true, L"1.5", nullptr, L"1", L"7.5000"},
      {false, L"-1", L"请输入大于0的整数", L"-1", L"7.5000"},
      {false, L"0.5", nullptr, L"0.5", L"3.7500"},
      {false, L"1.5", nullptr, L"1.5", L"11.2500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.typed) + (c.whole ? " whole" : " decimal"));
    // Set before WithLine, so the editor opens under the setting being tested.
    SetWholeCounts(c.whole);
    // An accepted count registers no box, so these cases also expect that none is shown.
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    std::wstring seen;
    WithLine([&](htmlayout::CCoolWindow* w, const element& line) {
      TypeAndLeave(w, line.find_first(L"[field=num]"), c.typed);
      seen = CellOf(line, L"num") + L"|" + CellOf(line, L"Amount") + L"|" + Text(w, "#goods_count");
    });
    // The amount appears twice because the order has one line: its amount and the order's total
    // must agree.
    EXPECT_EQ(seen, std::wstring(c.count) + L"|" + c.amount + L"|" + c.amount);
  }
}

// A count is checked when its cell is left, not on each key: emptied while typing it is
// no error and the line waits; typed to a count, the line follows it.
TEST_F(PurchaseOrderCells, ACountIsCheckedWhenItsCellIsLeft) {
  // One box for the whole test. The cell is emptied twice, but just the second time is it left
  // empty.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入大于0的整数");
  std::wstring emptied, typed, left;
  WithLine([&](htmlayout::CCoolWindow* w, const element& line) {
    const element num = line.find_first(L"[field=num]");
    num.set_focus();
    in::SetEditValue(num, L"");
    qvview::Pump();
    // The amount still belongs to the count before the emptying, 1 x 7.5.
    emptied = CellOf(line, L"num") + L"|" + CellOf(line, L"Amount");
    in::TypeText(num, L"12");
    qvview::Pump();
    // Here the focus is still in the cell, so the 12 x 7.5 = 90 comes from typing and not from
    // leaving.
    typed = CellOf(line, L"num") + L"|" + CellOf(line, L"Amount") + L"|" + Text(w, "#goods_count");
    in::SetEditValue(num, L"");
    Leave(w);
    // After the refusal the focus is back in the count, and the amount remains that of 12, the
    // last valid entry.
    left = CellOf(line, L"Amount") + L"|" + (w->root().document()->focus() == num ? L"focus" : L"elsewhere");
  });
  EXPECT_EQ(emptied, L"|7.5000");
  EXPECT_EQ(typed, L"12|90.0000|90.0000");
  EXPECT_EQ(left, L"90.0000|focus");
}

// Select all and a double click in a line's count are the count's: no lines are chosen
// and none is asked to be deleted; a double click on the line itself still asks.
TEST_F(PurchaseOrderCells, SelectAllAndADoubleClickInACountStayInIt) {
  // Exactly one question is expected. A double click in the count that also asked would bring a
  // second box.
  boxes_.ExpectMessageBox(win::IDNO).Text(L"你确定删除所选择的货品?");
  std::size_t before = 0, after = 0, lines = 0;
  WithLine([&](htmlayout::CCoolWindow* w, const element& line) {
    // A second line is needed: with one line, choosing all lines would look the same as choosing
    // the clicked one.
    Scan(w, kGiftBox);
    const element num = line.find_first(L"[field=num]");
    in::Click(num);
    qvview::Pump();
    // The click into the count has chosen its own line, hence 1 before the keys and 1 after them.
    before = Find(w, L"#purchase_list").select_all(L":root > tr:checked").size();
    in::Key(*w->root().document(), 'A', htmlayout::CONTROL_KEY_PRESSED);
    qvview::Pump();
    after = Find(w, L"#purchase_list").select_all(L":root > tr:checked").size();
    in::DoubleClick(num);
    qvview::Pump();
    // Counted before the double click on the goods name, so the 2 lines speak for the double click
    // in the count alone.
    lines = LineIds(w).size();
    in::DoubleClick(line.find_first(L"[field=GoodsName]"));
    qvview::Pump();
  });
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(after, 1u);
  EXPECT_EQ(lines, 2u);
}

TEST_F(PurchaseOrderCells, DiscountAmountAndOtherFee) {
  // The boxes are listed in the order in which they come: first the discount, then the emptied
  // fee.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入大于0小于1的小数");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入0或者大于0的数");
  std::wstring discount, price, total;
  std::size_t pendingBeforeTimer = 0, pendingAfter = 9;
  WithLine([&](htmlayout::CCoolWindow* w, const element& line) {
    // Unlike a refused count, a refused discount does not stay in the cell: it returns to 1.0000
    // and the amount is still 7.5.
    TypeAndLeave(w, line.find_first(L"[field=PriceDis]"), L"1.2");
    discount = CellOf(line, L"PriceDis") + L"|" + CellOf(line, L"Amount");
    in::SetEditValue(line.find_first(L"[field=PriceDis]"), L"0.5");
    in::SetEditValue(line.find_first(L"[field=num]"), L"4");
    // The amount is entered last because it is the price that gives way: 100 / (4 x 0.5) = 50. The
    // total follows the amount, and a fee of 2.5 makes it 102.5.
    in::SetEditValue(line.find_first(L"[field=Amount]"), L"100");
    qvview::Pump();
    price = CellOf(line, L"Price") + L"|" + Text(w, "#goods_count");
    in::SetEditValue(Find(w, L"[field=OtherFee]"), L"2.5");
    qvview::Pump();
    total = Text(w, "#total_count");
    // An emptied fee is told once the change has been handled, 10 ms later.
    in::SetEditValue(Find(w, L"[field=OtherFee]"), L"");
    qvview::Pump();
    // The fee's box must still be waiting here; if it came during the edit itself, this would
    // already be 0.
    pendingBeforeTimer = boxes_.PendingSteps();
    clock.Advance(10);
    win::PumpUntilIdle();
    pendingAfter = boxes_.PendingSteps();
  });
  EXPECT_EQ(discount, L"1.0000|7.5000");
  EXPECT_EQ(price, L"50.0000|100.0000");
  EXPECT_EQ(total, L"102.5000");
  EXPECT_EQ(pendingBeforeTimer, 1u);
  EXPECT_EQ(pendingAfter, 0u);
}

// Takes over WithLine and the other helpers unchanged; the separate name groups the tests that
// save.
class PurchaseOrderSave : public PurchaseOrderCells {};

TEST_F(PurchaseOrderSave, PackMembersMergeWithASingleLineOfTheSameSku) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"新建成功");
  // Contains a quote and a single backslash, the two characters that would need escaping inside an
  // SQL text.
  const std::wstring remark = L"O'Neil\\";
  std::wstring after;
  WithLine([&](htmlayout::CCoolWindow* w, const element& single) {
    ChooseWarehouses(w, {2});  // 1 stays ticked from before
    // The single line is worth 10 x 5 = 50 and the pack below 2 x 30 = 60.
    in::SetEditValue(single.find_first(L"[field=num]"), L"10");
    in::SetEditValue(single.find_first(L"[field=Price]"), L"5");
    Scan(w, kGiftBox);
    const element pack = Line(w, 25105);
    ASSERT_TRUE(pack);
    in::SetEditValue(pack.find_first(L"[field=num]"), L"2");
    in::SetEditValue(pack.find_first(L"[field=Price]"), L"30");
    Put(pack, L"Remark", remark);
    qvview::Pump();
    Save(w);
    after = Find(w, L"#btn_save").text() + L"|" + std::to_wstring(LineIds(w).size());
  });
  // The split into members happens in what is stored: the window still shows its two lines, and
  // the button offers the next new order.
  EXPECT_EQ(after, L"新建|2");
  ASSERT_EQ(NewOrders(), "1");
  const std::string id = LastNewOrder();
  // The two packs hold 2 white and 4 blue towels, and their 60 is divided 30 to 30. White becomes
  // 10 + 2 = 12 pieces for 50 + 30 = 80, so its price is 80 / 12 = 6.6667. Blue is 30 / 4 = 7.5.
  // The merged line carries the pack's remark with the split note added.
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"25101|12.0000|6.6667|1.0000|80.0000|O'Neil\\ 组合装拆分",
                                                       "25102|4.0000|7.5000|1.0000|30.0000|O'Neil\\ 组合装拆分"}));
  // The order's total is that of the lines as entered, 50 + 60 = 110; splitting the pack must not
  // change it.
  EXPECT_EQ(One("SELECT CONCAT(ProviderID, '|', WarehouseIDList, '|', CurStatus, '|', CAST(GoodsTotal AS CHAR), '|', "
                "CAST(TotalFee AS CHAR)) FROM g_purchase_order WHERE OrderID=" + id),
            "25101|1,2|0|110.0000|110.0000");
  // The provider's prices come from the lines as typed, 5 for the towel and 30 for the pack
  // itself, and not from the merged 6.6667.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, '|', CAST(Price AS CHAR)) FROM g_goods_provider WHERE ProviderID=25101 "
                   "AND SpecID IN (25101, 25105) ORDER BY SpecID"),
            (std::vector<std::string>{"25101|5.0000", "25105|30.0000"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=" + id),
            std::vector<std::string>{"手工新建采购单"});
  // Both ticked warehouses get a purchase time, so 2 rows must count.
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_stock_spec WHERE SpecID=25101 AND WarehouseID IN (1, 2) AND "
                "LastPurchaseTime IS NOT NULL"),
            "2");
  // The typed remark travels as a bound value, never inside the statement.
  for (const DtiRequest& q : Sent("INSERT INTO g_purchase_orderdetail")) {
    EXPECT_EQ(q.sql.find("O'Neil"), std::string::npos);
    EXPECT_NE(q.sql.find(":p1"), std::string::npos);
  }
}

// In each case a good line of SKU 25101 stands beside the refused one, which shows that a single
// bad line holds back the whole order.
TEST_F(PurchaseOrderSave, RefusedLinesWriteNothingAndAreChosen) {
  struct Case {
    const wchar_t* field;
    const wchar_t* text;
    const wchar_t* message;
    bool packWithoutMembers;
  } cases[] = {
      {L"Amount", L"-5", L"请正确输入货品金额", false},
      {L"Amount", L"abc", L"请正确输入货品金额", false},
      {L"Price", L"1.2.3", L"请正确输入货品单价", false},
      {L"num", L"0", L"请正确输入货品数量", false},
      {nullptr, nullptr, L"组合装没有组成货品，无法保存：QV25104", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.message));
    // Negating FitID detaches the members from the pack without deleting them, so the same rows
    // can be attached again afterwards.
    if (c.packWithoutMembers) Exec("UPDATE g_goods_fitdetail SET FitID=-25104 WHERE FitID=25104");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    bool chosen = false, enabled = false;
    WithLine([&](htmlayout::CCoolWindow* w, const element&) {
      Scan(w, c.packWithoutMembers ? kGiftBox : kCup);
      const element last = Line(w, c.packWithoutMembers ? 25105 : 25103);
      ASSERT_TRUE(last);
      // The text is put straight into the field without leaving it, so that it is the check on
      // saving that meets the value.
      if (c.field) Put(last, c.field, c.text);
      Save(w);
      // The refused line must be chosen and the good one not, so the user is led to the right
      // place.
      chosen = last.get_state(htmlayout::STATE_CHECKED) && !Line(w, 25101).get_state(htmlayout::STATE_CHECKED);
      enabled = !Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
    });
    // Runs even if the fatal check inside the lambda failed, since that ends just the lambda.
    // Later tests rely on the pack having its members.
    if (c.packWithoutMembers) Exec("UPDATE g_goods_fitdetail SET FitID=25104 WHERE FitID=-25104");
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(NewOrders(), "0");
  }
}

TEST_F(PurchaseOrderSave, LinesGoInStatementsOfAHundredBoundRows) {
  // 250 lines show two full statements and a remainder. Exactly 100 is the boundary: one
  // statement, with no empty one after it.
  struct Case {
    int lines;
    std::vector<std::size_t> statements;
  } cases[] = {{250, {100, 100, 50}}, {100, {100}}};
  for (const Case& c : cases) {
    // WritePurchaseLines is called directly, without an editor, so the order it fills has to exist
    // beforehand.
    Exec("INSERT INTO g_purchase_order (OrderNO, ProviderID, CurStatus) VALUES ('CG-BULK', 25102, 0)");
    const std::string id = LastNewOrder();
    std::vector<PurchasePageLine> lines;
    for (int i = 1; i <= c.lines; ++i) {
      PurchasePageLine l;
      // Numbers from 900001 up keep these lines apart from the demo SKUs and let the clean-up
      // below select them by range.
      l.SpecID = 900000 + i;
      l.Count = decimal(2);
      l.Price = decimal("1.5");
      l.PriceDis = decimal(1);
      // Agrees with the other figures, 2 x 1.5 x 1 = 3, so the order total is 3 times the number
      // of lines: 750 for 250 lines.
      l.Amount = decimal(3);
      lines.push_back(l);
    }
    PurchaseLineWrite order;
    order.OrderID = std::stoi(id);
    order.ProviderID = kOtherProvider;
    order.GoodsTotal = decimal(3 * c.lines);
    // The list of sent statements keeps growing, also across the two cases, so the checks start
    // from its length at this point.
    const std::size_t before = Sent("INSERT INTO g_purchase_orderdetail").size();
    const std::size_t pricesBefore = Sent("INSERT INTO g_goods_provider").size();
    WritePurchaseLines(s_, order, lines);
    const auto rows = Sent("INSERT INTO g_purchase_orderdetail");
    const auto prices = Sent("INSERT INTO g_goods_provider");
    std::vector<std::size_t> tuples, priceRows;
    // An order line binds 7 values and a price row 3, so dividing the number of bound values gives
    // the rows per statement. A new bound column has to change these divisors.
    for (std::size_t i = before; i < rows.size(); ++i) tuples.push_back(rows[i].UseTexts().size() / 7);
    for (std::size_t i = pricesBefore; i < prices.size(); ++i) priceRows.push_back(prices[i].UseTexts().size() / 3);
    EXPECT_EQ(tuples, c.statements);
    EXPECT_EQ(priceRows, c.statements);
    EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_orderdetail WHERE OrderID=" + id), std::to_string(c.lines));
    // The column comes back as text with four decimals, for instance "750.0000", so the expected
    // value is formatted likewise.
    EXPECT_EQ(One("SELECT CAST(GoodsTotal AS CHAR) FROM g_purchase_order WHERE OrderID=" + id),
              decimal(3 * c.lines).ToString(4));
    Exec("DELETE FROM g_goods_provider WHERE SpecID>900000");
  }
}

TEST_F(PurchaseOrderSave, AnOrderReviewedMeanwhileIsNotModified) {
  const std::string id = CopyOfAwaitingOrder();
  json::value params = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单状态已经不是待审核，无法修改！");
  const int result = OpenEditor(&params, [&](htmlayout::CCoolWindow* w) {
    in::SetEditValue(Find(w, L"[field=OrderRemark]"), L"改过");
    in::SetEditValue(Line(w, 25101).find_first(L"[field=num]"), L"9");
    qvview::Pump();
    // The status changes after the editor has loaded the order as awaiting review, so the save can
    // notice it just by looking at the database again.
    Exec("UPDATE g_purchase_order SET CurStatus=1 WHERE OrderID=" + id);
    Save(w);
  });
  // 1 is the result of a successful modification, as the later tests show.
  EXPECT_NE(result, 1);
  EXPECT_EQ(One("SELECT Remark FROM g_purchase_order WHERE OrderID=" + id), "月底补货");
  // Neither the typed remark nor the count 9 may have arrived: the refusal covers head and lines
  // together, and no log row is written.
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"25101|5.0000|7.5000|1.0000|37.5000|",
                                                       "25103|2.0000|20.0000|1.0000|40.0000|加急"}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM g_purchase_log WHERE OrderID=" + id), "0");
}

TEST_F(PurchaseOrderSave, ASaveWhoseCommitReplyIsLostIsToldAndNotSentAgain) {
  std::wstring after;
  {
    // The commit reaches the server and runs; its answer never comes back.
    LostCommitSession lost(&s_);
    // Arming makes the coming commit lose its answer. WithLine opens the editor and scans before
    // it saves, and the commit meant here is the one of the save.
    lost.Arm();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：新建成功");
    WithLine([&](htmlayout::CCoolWindow* w, const element&) {
      Save(w);
      after = Find(w, L"#btn_save").text() + (Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED) ? L"|off" : L"|on");
    });
    // Makes sure that the reply was in fact dropped; without this the test could pass on an
    // ordinary save.
    EXPECT_TRUE(lost.Dropped());
  }
  // Read again, the order is found stored and shown saved: the button starts the next one.
  EXPECT_EQ(after, L"新建|on");
  // Stored once, never a second time.
  EXPECT_EQ(NewOrders(), "1");
  EXPECT_EQ(Sent("INSERT INTO g_purchase_order (").size(), 0u) << "sent through the other peer only";
}

TEST_F(PurchaseOrderSave, AModificationWhoseCommitReplyIsLostIsReadBackAndLoggedOnce) {
  const std::string id = CopyOfAwaitingOrder();
  json::value params = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：修改成功");
  int result = 0;
  {
    LostCommitSession lost(&s_);
    result = OpenEditor(&params, [&](htmlayout::CCoolWindow* w) {
      in::SetEditValue(Line(w, 25101).find_first(L"[field=num]"), L"9");
      qvview::Pump();
      // Armed after loading and editing, so that the lost reply belongs to the save and to nothing
      // before it.
      lost.Arm();
      Save(w);
      EXPECT_TRUE(lost.Dropped());
    });
  }
  // The same result as an ordinary modification, so the caller need not know about the
  // interruption.
  EXPECT_EQ(result, 1);
  // The new count is stored with its amount, 9 x 7.5 = 67.5, and the line that was not touched
  // keeps its figures.
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"25101|9.0000|7.5000|1.0000|67.5000|",
                                                       "25103|2.0000|20.0000|1.0000|40.0000|加急"}));
  // A second row would mean that reading the order back had also repeated the write.
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=" + id),
            std::vector<std::string>{"修改采购单"});
}

// Two editors of one order: the second one opened saves first, on its own session; the
// first is refused, writes nothing and ends so that it is opened again.
TEST_F(PurchaseOrderSave, AnOrderSavedElsewhereMeanwhileIsNotOverwritten) {
  const std::string id = CopyOfAwaitingOrder();
  json::value params = PurchaseUtils::OrderEditorParams(L"mod", std::stoi(id));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单已经被系统或者其它人员修改，请重新打开后再修改！");
  int first = 0, second = 0;
  first = OpenEditor(&params, [&](htmlayout::CCoolWindow* w) {
    {
      // Gives the second editor a session of its own; the block ends it before the first editor
      // goes on to save.
      LostCommitSession other(&s_);
      // Opened from inside the first editor's handler, so the first has already loaded the order
      // and holds the state from before this save.
      second = RunOver("PurchaseOrderWindow", &params, [&](htmlayout::CCoolWindow* w2) {
        in::SetEditValue(Line(w2, 25103).find_first(L"[field=num]"), L"4");
        qvview::Pump();
        Save(w2);
      });
    }
    // The first editor changes a different line than the second did and is still refused: the
    // comparison is for the order as a whole, not line by line.
    in::SetEditValue(Line(w, 25101).find_first(L"[field=num]"), L"9");
    qvview::Pump();
    Save(w);
  });
  EXPECT_EQ(second, 1);
  // 2 tells the caller that the order must be opened again, while 1 stands for a completed save.
  EXPECT_EQ(first, 2);
  // The second editor's 4 x 20 = 80 is kept, and the first line still has 5 pieces, not the
  // refused 9.
  EXPECT_EQ(StoredLines(id), (std::vector<std::string>{"25101|5.0000|7.5000|1.0000|37.5000|",
                                                       "25103|4.0000|20.0000|1.0000|80.0000|加急"}));
  EXPECT_EQ(Column("SELECT LogDetail FROM g_purchase_log WHERE OrderID=" + id),
            std::vector<std::string>{"修改采购单"});
}

}  // namespace
}  // namespace qvtest
