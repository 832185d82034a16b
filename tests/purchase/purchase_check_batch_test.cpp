// The batch arrival check on the private MariaDB with the demo rows 26500-26699: the
// allocation of a SKU's count over the orders, the batch order picker, scans with their
// sounds, and the save read back from the server.
#include <gtest/gtest.h>

#include "purchase/purchase_check/purchase_check_rows.h"
#include "purchase/purchase_check_batch/batch_allocation.h"
#include "purchase/purchase_check_batch/purchase_check_batch_window.h"
#include "purchase/purchase_check_batch_fixture.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "purchase/purchase_order_select_batch/purchase_order_select_batch_window.h"
#include "server/lost_commit_session.h"
#include "services/purchase_utils/arrival_create.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

TEST(BatchAllocation, EachOrderTakesWhatItExpectsAndTheLastHoldingOrderTakesTheExcess) {
  namespace pcb = purchase_check_batch;
  struct Case {
    int count;
    const char* first;
    const char* second;
  };
  // Orders 1 and 2 expect 5 and 3; order 3 (listed between them) does not hold the SKU.
  for (const Case& c : {Case{6, "5", "1"}, Case{9, "5", "4"}, Case{5, "5", "0"}, Case{0, "0", "0"}, Case{2, "2", "0"}}) {
    pcb::OrderLines lines;
    lines[1][7].PurchaseCount = decimal(5);
    lines[2][7].PurchaseCount = decimal(3);
    lines[3][8].PurchaseCount = decimal(4);
    lines[1][7].Num = decimal(99);
    const pcb::SpecOrders holders{{7, {1, 2}}, {8, {3}}};
    pcb::AllocateSpec(lines, holders, {1, 3, 2}, 7, decimal(c.count));
    EXPECT_EQ(lines[1][7].Num.ToString(0), c.first) << c.count;
    EXPECT_EQ(lines[2][7].Num.ToString(0), c.second) << c.count;
    EXPECT_EQ(lines[3][8].Num.ToString(0), "0") << c.count;
  }
  // Ids from the picker's text: only positive integers go on.
  EXPECT_EQ(purchase_order_select_batch::ParseOrderIds(L"26501,26503, 7,x,0,-2,1) OR 1=1"),
            (std::vector<int>{26501, 26503, 7}));
}

TEST_F(BatchCheckOnServer, ThePickerListsTheProvidersOpenOrdersAndChecksEveryTickedOne) {
  // No provider (or -1) ends the picker at once and leaves the map alone.
  for (const json::value& provider : {json::value(-1), json::value(0), json::value(L"26501")}) {
    json::value m = PickerMap(provider);
    EXPECT_EQ(RunWindowModalByName("PurchaseOrderSelectBatchWindow", nullptr, &m, nullptr), 2);
    EXPECT_EQ(m.get_item("OrderID").to_string(), L"");
  }
  json::value m = PickerMap(json::value(26501));
  std::vector<int> listed;
  const int result = Run("PurchaseOrderSelectBatchWindow", &m, [&](htmlayout::CCoolWindow* d) {
    listed = Listed(d);
    const element list = Find(d, L"#purchase_order_list");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择采购单");
    Click(d, L"#btn_save");
    // The second ticked order has no lines: the whole choice is refused.
    Tick(list, {26501, 26505});
    boxes_.ExpectMessageBox(win::IDOK).Text(L"采购单CGB26505没有货品，请重新选择，批量验货不支持使用空采购单");
    Click(d, L"#btn_save");
    Tick(list, {26505});
    Tick(list, {26506});
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"采购单CGB26506中存在已停用的货品：QVB26503 请对该货品取消停用或取消该采购单重新创建!");
    Click(d, L"#btn_save");
    EXPECT_EQ(d->ModalResult, -1);
    Tick(list, {26506});
    // Ticked last, listed first: the result keeps the list's order.
    Tick(list, {26503});
    Click(d, L"#btn_save");
  });
  // Newest first; not the outsourced 26504, the arrived 26507 or the other provider's 26508.
  EXPECT_EQ(listed, (std::vector<int>{26506, 26505, 26503, 26502, 26501, 26509}));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(m.get_item("OrderID").to_string(), L"26503,26501");
}

// The searches run over the provider's open orders only: a goods or warehouse hit of
// another provider, an arrived or an outsourced order stays out, and no hit lists nothing.
TEST_F(BatchCheckOnServer, ThePickersSearchesKeepToTheProvidersOpenOrders) {
  struct Case {
    int kind;
    const wchar_t* text;  // for 7 the warehouse chosen
    std::vector<int> listed;
  };
  const Case cases[] = {
      {6, L"CGB265", {26506, 26505, 26503, 26502, 26501, 26509}},
      {1, L"批量水杯", {26503, 26502, 26501}},
      {4, L"第", {26503, 26502, 26501}},
      {1, L"没有这种货品", {}},
      {7, L"26502", {26502}},
  };
  json::value m = PickerMap(json::value(26501));
  std::vector<std::vector<int>> listed;
  Run("PurchaseOrderSelectBatchWindow", &m, [&](htmlayout::CCoolWindow* d) {
    for (const Case& c : cases) {
      EXPECT_TRUE(in::ChooseOption(Find(d, L"#search_cause"), json::value(c.kind)));
      qvview::Pump();
      if (c.kind == 7) {
        EXPECT_TRUE(in::ChooseOption(Find(d, L"#sel_warehouse"), json::value(std::stoi(c.text))));
      } else {
        in::TypeText(Find(d, L"#search_item"), c.text);
        EXPECT_TRUE(in::Click(Find(d, L"#btn_search")));
      }
      qvview::Pump();
      listed.push_back(Listed(d));
    }
    CloseThroughFrame(d);
  });
  ASSERT_EQ(listed.size(), std::size(cases));
  for (std::size_t i = 0; i < listed.size(); ++i)
    EXPECT_EQ(listed[i], cases[i].listed) << cases[i].kind << " " << qv::WideToUtf8(cases[i].text);
  EXPECT_EQ(m.get_item("OrderID").to_string(), L"");
}

TEST_F(BatchCheckOnServer, ScansGoToTheOldestOrdersWithSoundsAndRefusals) {
  OpenBatch([&](htmlayout::CCoolWindow* w) {
    ReferenceOrders(w, {26501, 26502, 26503});
    EXPECT_EQ(Ids(Find(w, L"#order_list")), (std::vector<int>{26501, 26502, 26503}));
    // An empty scan is heard with prompts off; nothing else is.
    Scan(w, L"");
    EXPECT_EQ(Sounds(), "f");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未找到该条码对应的货品!");
    Scan(w, L"6926599999999");
    EXPECT_EQ(Sounds(), "");
    PromptsOn(w);
    for (int i = 0; i < 6; ++i) Scan(w, kWhite);
    EXPECT_EQ(Sounds(), "ssssss");
    EXPECT_EQ(Count(w, 26501), L"6.0000");
    EXPECT_EQ(Given(w, 26501), (std::vector<std::string>{"26501:5", "26502:1"}));
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"6.0000");
    EXPECT_EQ(Line(w, 26501).get_style_attribute(L"background-color"), L"#FFFF37");
    EXPECT_EQ(OrderRow(w, 26501).get_style_attribute(L"background-color"), L"#FFFF37");
    // Merchant codes are matched exactly, case and all.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_code"), json::value(1)));
    qvview::Pump();
    Scan(w, L"QVB26501-K");
    EXPECT_EQ(Count(w, 26502), L"1.0000");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"扫描的商品不存在于验货表当中");
    Scan(w, L"qvb26501-k");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"未找到该商家编码对应的货品");
    Scan(w, L"QVB-NONE");
    EXPECT_EQ(Sounds(), "sff");
    EXPECT_EQ(Count(w, 26502), L"1.0000");
    // A typed count is spread when the edit is left: over all orders, the excess last.
    TypeCount(w, 26501, L"9");
    EXPECT_EQ(Given(w, 26501), (std::vector<std::string>{"26501:5", "26502:4"}));
    EXPECT_EQ(CellOf(Line(w, 26501), L"ExcessNum"), L"1.0000");
    EXPECT_EQ(Line(w, 26501).get_style_attribute(L"background-color"), L"#FF9999");
    TypeCount(w, 26501, L"0");
    EXPECT_EQ(Given(w, 26501), (std::vector<std::string>{"26501:0", "26502:0"}));
  });
}

TEST_F(BatchCheckOnServer, TheArrivalLimitRefusesAPieceBeyondTheOrderedCount) {
  Setting("trade_bAOrder_cantmorenum", "1");
  OpenBatch([&](htmlayout::CCoolWindow* w) {
    ReferenceOrders(w, {26501, 26503});
    Scan(w, kBlack);
    Scan(w, kBlack);
    Scan(w, kBlack);
    Scan(w, kBlack);
    EXPECT_EQ(Sounds(), "");
    // Complete: the fail sound even with prompts off, and the code stays in the box.
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"由于开启到库验货不允许添加新货品以及超量验货选项，无法继续添加货品！");
    Scan(w, kBlack);
    EXPECT_EQ(Sounds(), "f");
    EXPECT_EQ(Count(w, 26502), L"4.0000");
    EXPECT_EQ(GetCtrlText(w, "#edit_barcode", L""), kBlack);
    boxes_.ExpectMessageBox(win::IDOK).Text(L"由于开启到库验货不允许添加新货品以及超量验货选项，将清空此次输入！");
    TypeCount(w, 26502, L"5");
    EXPECT_EQ(Count(w, 26502), L"0");
  });
}

TEST_F(BatchCheckOnServer, ASaveMakesOneArrivalPerOrderThatGotGoods) {
  OpenBatch([&](htmlayout::CCoolWindow* w) {
    ReferenceOrders(w, {26501, 26502, 26503});
    // Nothing counted, then no warehouse: refused without a change.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入正确的产品数量，产品数量总数要大于0！");
    Click(w, L"#btn_save");
    TypeCount(w, 26501, L"5");
    TypeCount(w, 26502, L"4");
    purchase_check::SetRemark(Line(w, 26502), L"it's 黑");
    // The second order gets nothing: 白 fills 26501, 黑 goes to 26501 and 26503.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"继续验货");
    Click(w, L"#btn_save");
    EXPECT_EQ(Find(w, L"#btn_save").text(), L"保存");
    EXPECT_TRUE(Ids(Find(w, L"#purchase_detail")).empty());
  });
  EXPECT_EQ(Arrivals(26501), 1);
  EXPECT_EQ(Arrivals(26502), 0);
  EXPECT_EQ(Arrivals(26503), 1);
  const int first = NewestArrival(26501), third = NewestArrival(26503);
  EXPECT_LT(first, third);
  EXPECT_EQ(ArrivalLines(first), (std::vector<std::string>{"26501:5/10/1/50|", "26502:2/10/1/20|it's 黑"}));
  EXPECT_EQ(ArrivalLines(third), (std::vector<std::string>{"26502:2/10/1/20|it's 黑", "26503:0/6/1/0|"}));
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, '|', StockInStatus, '|', WarehouseID, '|', CAST(GoodsTotal AS DOUBLE), '|', "
                "CAST(OtherFee AS DOUBLE), '|', Remark) FROM g_purchase_arrivalorder WHERE AOrderID=" +
                std::to_string(first)),
            "0|0|26501|70|5|it's 第一张");
  EXPECT_EQ(OrderState(26501), "4");
  EXPECT_EQ(OrderState(26502), "3");
  EXPECT_EQ(OrderState(26503), "3");
  EXPECT_EQ(OrderLines(26501), (std::vector<std::string>{"26501:5/0/5", "26502:2/0/2"}));
  EXPECT_EQ(OrderLines(26502), (std::vector<std::string>{"26501:4/3/1", "26503:4/4/0"}));
  EXPECT_EQ(OrderLines(26503), (std::vector<std::string>{"26502:2/0/2", "26503:1/1/0"}));
  EXPECT_EQ(OnOrder(26501), "5");
  EXPECT_EQ(OnOrder(26502), "0");
  EXPECT_EQ(OnOrder(26503), "5");
}

// The commit runs on the server and its answer never comes back: the last arrival of
// the save read back says every one is stored; the desk goes on as after a save and the
// arrivals are made once.
TEST_F(BatchCheckOnServer, ASaveWhoseCommitReplyIsLostIsReadBackAndStoredOnce) {
  {
    LostCommitSession lost(&s_);
    OpenBatch([&](htmlayout::CCoolWindow* w) {
      ReferenceOrders(w, {26501, 26502, 26503});
      TypeCount(w, 26501, L"5");
      TypeCount(w, 26502, L"4");
      boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作成功");
      lost.Arm();
      Click(w, L"#btn_save");
      EXPECT_TRUE(lost.Dropped());
      EXPECT_EQ(Find(w, L"#btn_save").text(), L"继续验货");
    });
  }
  EXPECT_EQ(Arrivals(26501), 1);
  EXPECT_EQ(Arrivals(26502), 0);
  EXPECT_EQ(Arrivals(26503), 1);
  EXPECT_EQ(OrderLines(26501), (std::vector<std::string>{"26501:5/0/5", "26502:2/0/2"}));
}

TEST_F(BatchCheckOnServer, AnExcessLandsOnTheLastOrderAndLowersTheSkuByTheOrderedCountOnly) {
  OpenBatch([&](htmlayout::CCoolWindow* w) {
    ReferenceOrders(w, {26501, 26502});
    TypeCount(w, 26501, L"9");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"操作成功");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(OrderLines(26502), (std::vector<std::string>{"26501:4/0/5", "26503:4/4/0"}));
  EXPECT_EQ(OrderState(26502), "3");
  EXPECT_EQ(OrderState(26501), "3");
  EXPECT_EQ(OnOrder(26501), "2");
}

TEST_F(BatchCheckOnServer, AStaleOrChangedCheckSavesNothing) {
  OpenBatch([&](htmlayout::CCoolWindow* w) {
    ReferenceOrders(w, {26501, 26502, 26503});
    // A count set without leaving its edit: reallocated, saved on the next press.
    purchase_text::SetLineText(Line(w, 26501), L"GoodsCount", L"6");
    boxes_.ExpectMessageBox(win::IDOK).Text(
        L"检测到初期匹配数量与录入不符，已经重新进行单据数量匹配！\n请重新点击保存！");
    Click(w, L"#btn_save");
    EXPECT_EQ(Arrivals(26501), 0);
    EXPECT_EQ(Given(w, 26501), (std::vector<std::string>{"26501:5", "26502:1"}));
    // Another desk received part of 26502 meanwhile: the counts are loaded, nothing stored.
    Exec("UPDATE g_purchase_orderdetail SET OnwayCount=2 WHERE RecID=26503");
    boxes_.ExpectMessageBox(win::IDOK).Text(PurchaseUtils::kOnwayChangedText);
    Click(w, L"#btn_save");
    EXPECT_EQ(Arrivals(26501), 0);
    EXPECT_EQ(CellOf(Line(w, 26501), L"PurchaseCount"), L"7");
    // The last order arrived meanwhile: the first order's arrival goes back too.
    Exec("UPDATE g_purchase_order SET CurStatus=4 WHERE OrderID=26502");
    boxes_.ExpectMessageBox(win::IDOK).Text(PurchaseUtils::kOrderStateChangedText);
    Click(w, L"#btn_save");
    EXPECT_EQ(Arrivals(26501), 0);
    EXPECT_EQ(Arrivals(26502), 0);
  });
  EXPECT_EQ(OrderLines(26501), (std::vector<std::string>{"26501:5/5/0", "26502:2/2/0"}));
  EXPECT_EQ(OnOrder(26501), "10");
}

TEST_F(BatchCheckOnServer, RefusedSavesWriteNothing) {
  OpenBatch([&](htmlayout::CCoolWindow* w) {
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择采购单");
    Click(w, L"#btn_save");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请先引用采购单");
    Click(w, L"#btn_get_ordercount");
    ReferenceOrders(w, {26501, 26502}, 0);
    Click(w, L"#btn_get_ordercount");
    EXPECT_EQ(Given(w, 26501), (std::vector<std::string>{"26501:5", "26502:3"}));
    EXPECT_EQ(GetCtrlText(w, "#goodstotalcount", L""), L"14.0000");
    // The drop-down offers the orders' first warehouse; a user who emptied it is refused.
    Find(w, L"#sel_warehouselist").set_value(json::value(0));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择入库仓库!");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(Arrivals(26501) + Arrivals(26502), 0);
  EXPECT_EQ(OrderLines(26501), (std::vector<std::string>{"26501:5/5/0", "26502:2/2/0"}));
}

}  // namespace
}  // namespace qvtest
