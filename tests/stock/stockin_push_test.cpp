// 入库单推送 on the demo stock-ins 24400-24405 of the interface warehouse 72: the views by
// warehouse, type and push state, the searches, the lines and the detail window, and the
// three actions on the first checked stock-in.
#include <gtest/gtest.h>

#include "outerstock_lists_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs the push window on the demo stock-ins and checks what its filters, searches and menu items
// do to the list, to the stored push state and to the commands sent. The cases act inside the
// callback given to Run, using the helpers of StockinPush to choose options, search and open the
// menu on a row. PushStateOf gives the state and the stored message as one text, such as "2|推送成功",
// so both are compared together. CommandsSent and StatementsWith show what left the window,
// including when nothing changed in the data.
constexpr const char* kPush = "OuterSysStockinPushWindow";

class StockinPush : public OuterStockListsOnServer {
 protected:
  static element List(htmlayout::CCoolWindow* w) { return Find(w, L"#stockin_list"); }
  static void ChooseIn(htmlayout::CCoolWindow* w, const wchar_t* selector, int value) {
    // A missing option fails here under the selector's name, rather than later as a puzzling list.
    EXPECT_TRUE(in::ChooseOption(Find(w, selector), json::value(value))) << qv::WideToUtf8(selector);
    qvview::Pump();
  }
  static void Search(htmlayout::CCoolWindow* w, int kind, const std::wstring& text) {
    ChooseIn(w, L"#sel_search_cause", kind);
    Type(w, L"#edit_keyword", text);
    Click(w, L"#btn_search");
  }
  // Highlights the first id, ticks the rest and opens the menu on the first one's row: {24401,
  // 24402} highlights 24401 and ticks 24402. ids must hold at least one id, since front() of an
  // empty vector is undefined.
  static void MenuOn(htmlayout::CCoolWindow* w, const std::vector<int>& ids, const wchar_t* item) {
    Highlight(List(w), ids.front());
    Tick(List(w), std::vector<int>(ids.begin() + 1, ids.end()));
    PickerOnServer::Menu(w, Row(List(w), ids.front()), item);
  }
};

TEST_F(StockinPush, ViewsAndSearchesListWaitingAndRefusedStockinsOfInterfaceWarehouses) {
  struct Step {
    std::function<void(htmlayout::CCoolWindow*)> act;
    std::vector<int> shown;
  };
  // The steps share one window, so their order matters. Choosing a type drops the push state
  // filter: after state 1, type 1 lists 24400 and 24402, which state 1 alone would hide. A search
  // ignores the filters before it: the first one finds 24400 although state 1 was just chosen.
  const Step steps[] = {
      {[](htmlayout::CCoolWindow*) {}, {24400, 24401, 24402}},
      {[](htmlayout::CCoolWindow* w) { ChooseIn(w, L"#warehouse_list", 72); }, {24400, 24401, 24402}},
      {[](htmlayout::CCoolWindow* w) { ChooseIn(w, L"#sel_stockin_type", 3); }, {24401}},
      {[](htmlayout::CCoolWindow* w) { Click(w, L"#stockin_filter_status option[value=\"0\"]"); }, {}},
      {[](htmlayout::CCoolWindow* w) { Click(w, L"#stockin_filter_status option[value=\"1\"]"); }, {24401}},
      {[](htmlayout::CCoolWindow* w) { ChooseIn(w, L"#sel_stockin_type", 1); }, {24400, 24402}},
      {[](htmlayout::CCoolWindow* w) { Click(w, L"#stockin_filter_status option[value=\"0\"]"); }, {24400, 24402}},
      {[](htmlayout::CCoolWindow* w) { ChooseIn(w, L"#sel_stockin_type", -1); }, {24400, 24401, 24402}},
      {[](htmlayout::CCoolWindow* w) { Click(w, L"#stockin_filter_status option[value=\"1\"]"); }, {24401}},
      {[](htmlayout::CCoolWindow* w) { Search(w, 1, L"RK2026111924400"); }, {24400}},
      {[](htmlayout::CCoolWindow* w) { Search(w, 1, L"RK2026111924403"); }, {}},  // pushed already
      {[](htmlayout::CCoolWindow* w) { Search(w, 2, L"QV0004"); }, {24400, 24401}},
      {[](htmlayout::CCoolWindow* w) { Search(w, 3, L"羽绒 背心"); }, {24400, 24401}},
      {[](htmlayout::CCoolWindow* w) { Search(w, 4, L"6900001000011"); }, {24401}},
      {[](htmlayout::CCoolWindow* w) { Search(w, 5, L"6900001000010"); }, {24400}},
      {[](htmlayout::CCoolWindow* w) { Search(w, 6, L"推送演示_退"); }, {24401}},
      {[](htmlayout::CCoolWindow* w) { Search(w, 6, L"'"); }, {}},
      {[](htmlayout::CCoolWindow* w) { Click(w, L"#btn_search_cancel"); }, {24400, 24401, 24402}},
  };
  std::vector<std::vector<int>> shown;
  std::wstring warehouses;
  Run(kPush, nullptr, [&](htmlayout::CCoolWindow* w) {
    // The names are joined into one text so that a failure can print the whole choice. The
    // interface warehouse must be in it and 杭州主仓 must not.
    for (const element& o : Find(w, L"#warehouse_list").select_all(L"option")) warehouses += o.text() + L";";
    for (const Step& s : steps) {
      s.act(w);
      shown.push_back(Ours(List(w)));
    }
    boxes_.ExpectMessageBox(win::IDOK).Text(L"查询关键词不能为空");
    Search(w, 1, L"  ");
  });
  EXPECT_NE(warehouses.find(L"接口推送仓"), std::wstring::npos);
  EXPECT_EQ(warehouses.find(L"杭州主仓"), std::wstring::npos) << qv::WideToUtf8(warehouses);
  for (std::size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(shown[i], steps[i].shown) << i;
}

TEST_F(StockinPush, ARowShowsItsLinesAndOpensTheDetailWindow) {
  std::vector<int> opened;
  std::wstring cells;
  StandIns().Register("StockinDetailWindow", 2, [&](const StandInRun&, void* p) {
    opened.push_back(*static_cast<int*>(p));
  });
  std::vector<int> before, after;
  Run(kPush, nullptr, [&](htmlayout::CCoolWindow* w) {
    Highlight(List(w), 24401);
    const element d = Find(w, L"#stockin_detail");
    // Guards child(1) below. ASSERT_EQ leaves just this callback, so cells would stay empty and
    // fail the comparison after Run too.
    ASSERT_EQ(d.children_count(), 2u);
    cells = CellOf(d.child(1), L"[field=SpecBarCode]") + L"|" + CellOf(d.child(1), L"[field=GoodsCount]") + L"|" +
            CellOf(d.child(1), L"[field=Remark]");
    before = Ours(List(w));
    DoubleClick(Row(List(w), 24400));
    after = Ours(List(w));
  });
  EXPECT_EQ(cells, L"6900001000011|2|退货完好");
  // The double-clicked row is opened, not 24401, which was highlighted before it.
  EXPECT_EQ(opened, (std::vector<int>{24400}));
  EXPECT_EQ(after, before);
}

TEST_F(StockinPush, TheActionsTakeTheFirstCheckedStockinAndTellTheirMessages) {
  std::vector<int> afterPush, afterFailed, afterMark;
  Run(kPush, nullptr, [&](htmlayout::CCoolWindow* w) {
    // Nothing checked (the list as it opens): the items tell so and send nothing.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择入库单");
    Click(w, L"#mnu_stockin_push");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择入库单");
    Click(w, L"#mnu_stockin_repush");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择订单");
    // This id starts with mun_, unlike the other two, and the selector has to match it as it
    // stands.
    Click(w, L"#mun_stockin_setsucc_push");

    // Three stock-ins are chosen but one is pushed: 24400 leaves the list, and CommandsSent holds
    // a single command for it.
    MenuOn(w, {24400, 24401, 24402}, L"#mnu_stockin_push");
    afterPush = Ours(List(w));
    // The box joins a fixed opening with the reason of the refusal, and the same reason is stored
    // with state 1. The stock-in stays listed.
    boxes_.ExpectMessageBox(win::IDOK).Text(L"入库单推送失败:入库单没有货品明细");
    MenuOn(w, {24402}, L"#mnu_stockin_push");
    afterFailed = Ours(List(w));
    MenuOn(w, {24401, 24402}, L"#mun_stockin_setsucc_push");  // the first in list order
    afterMark = Ours(List(w));  // not read again
  });
  EXPECT_EQ(afterPush, (std::vector<int>{24401, 24402}));
  EXPECT_EQ(PushStateOf(24400), "2|推送成功");
  EXPECT_EQ(afterFailed, (std::vector<int>{24401, 24402}));
  EXPECT_EQ(PushStateOf(24402), "1|入库单没有货品明细");
  EXPECT_EQ(afterMark, (std::vector<int>{24401, 24402}));
  // Marking sets state 3 and leaves the earlier message in place.
  EXPECT_EQ(PushStateOf(24401), "3|接口超时，请重新推送");
  // Two commands in all: the clicks with nothing chosen and the marking of 24401 send none.
  EXPECT_EQ(CommandsSent(), (std::vector<std::string>{"interface.push_stockin([24400])", "interface.push_stockin([24402])"}));
}

TEST_F(StockinPush, AResetAfterAnotherSessionsPushChangesNothing) {
  Run(kPush, nullptr, [&](htmlayout::CCoolWindow* w) {
    MenuOn(w, {24401}, L"#mnu_stockin_repush");
    // Pushed meanwhile from another workstation: still listed here.
    Exec("UPDATE g_stock_stockin SET OuterOrderStatus=2, OperationLog='推送成功' WHERE StockinID=24402");
    // The window still lists 24402 as refused while its stored state is already 2, so the
    // statement's own condition has to stop the change.
    MenuOn(w, {24402}, L"#mnu_stockin_repush");
    MenuOn(w, {24402}, L"#mun_stockin_setsucc_push");
  });
  // The reset puts the state back to 0 and keeps the old message.
  EXPECT_EQ(PushStateOf(24401), "0|接口超时，请重新推送");
  EXPECT_EQ(PushStateOf(24402), "2|推送成功");
  // The new state is a bound parameter, so the reset and the marking send the same text. IN (0,1)
  // matches no row once the state is 2, which keeps a finished push from being overwritten.
  const std::string change = "Update g_stock_stockin set OuterOrderStatus=:OuterOrderStatus where "
                             "StockinID=:StockinID AND OuterOrderStatus IN (0,1)";
  // One statement for each of the three menu calls, so the two on 24402 did reach the database and
  // changed nothing.
  EXPECT_EQ(StatementsWith("Update g_stock_stockin"), (std::vector<std::string>{change, change, change}));
}

}  // namespace
}  // namespace qvtest
