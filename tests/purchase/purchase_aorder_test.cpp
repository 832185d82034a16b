// The arrival order editor on the demo arrivals: opening, editing lines, the change
// log, and saving arrivals awaiting review, in stock, settled and with SN codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "purchase/purchase_aorder_fixture.h"
#include "server/lost_commit_session.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"
#include "services/basic_tools/pickers.h"
#include "services/purchase_utils/arrival_orders.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

using Strings = std::vector<std::string>;

// ---- Opening ------------------------------------------------------------------

class ArrivalEditorOpening : public ArrivalEditorOnServer {};

// Three ways an arrival is refused, each told in a message box, and they end differently: without
// a parameter the window stays up, an arrival that is not found ends with 1, and a mismatch of
// pieces and SN codes ends with 2. A result of 1 therefore does not by itself mean that something
// was saved.
TEST_F(ArrivalEditorOpening, RefusesWhatItCannotShow) {
  // No parameter: told, and the window stays (empty) until closed.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择到库单");
  // Set from inside the callback, while the window still exists. A ModalResult of -1 there means
  // that nothing has ended the window yet.
  bool open = false;
  const int none = OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) { open = w->ModalResult == -1; });
  EXPECT_TRUE(open);
  EXPECT_NE(none, 1);

  boxes_.ExpectMessageBox(win::IDOK).Text(L"该到货单不存在");
  json::value missing = Params(L"mod", 26299);
  EXPECT_EQ(OpenEditor(&missing, {}), 1);

  // Three pieces against two codes.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"SN码到货单存在1个编码不存在，禁止操作！");
  json::value mismatch = Params(L"mod", 26106, 1);
  EXPECT_EQ(OpenEditor(&mismatch, {}), 2);
}

// The demo arrival 26101 holds 4 and 2 umbrellas at 20 and 1 pair of gloves at 12. That is 7
// pieces and 80 + 40 + 12 = 132 for the goods, and its other fee of 5 brings the whole to 137.
TEST_F(ArrivalEditorOpening, ModShowsTheLinesAndTotalsAndViewLocksThePage) {
  json::value mod = Params(L"mod", 26101);
  std::wstring totals, red, hidden, warehouses;
  bool providerLocked = false;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    totals = Text(w, "[field=TotalCount]") + L"|" + Text(w, "[field=GoodsTotal]") + L"|" + Text(w, "[field=AllTotal]");
    const element line = Line(w, 26101);
    // The values are joined with bars so that one comparison covers several cells, and a failure
    // shows them side by side.
    red = CellOf(line, L"SpecBarCode") + L"|" + CellOf(line, L"GoodsCount") + L"|" + CellOf(line, L"PurchaseCount") +
          L"|" + line.get_attribute(L"data-OnwayCount", L"");
    hidden = Find(w, L"#left_tabs").get_style_attribute(L"display");
    providerLocked = Find(w, L"#sel_provider").get_state(htmlayout::STATE_DISABLED);
    warehouses = Find(w, L"#sel_ware").find_first(L"caption").text();
  });
  EXPECT_EQ(totals, L"7.0000|132.0000|137.0000");
  // The text is cut at its last bar, so the comparison covers the bar code, the arrived count of 4
  // and the ordered count of 10, but not the on-way count behind them.
  EXPECT_EQ(red.substr(0, red.rfind(L'|')), L"QV26101-R|4|10");
  EXPECT_EQ(hidden, L"none");
  EXPECT_TRUE(providerLocked);
  EXPECT_EQ(warehouses, L"到货演示主仓");

  json::value view = Params(L"view", 26104);
  std::wstring mode, save;
  bool locked = false, remarkOpen = false;
  OpenEditor(&view, [&](htmlayout::CCoolWindow* w) {
    mode = GetCtrlAttr(w, "body", L"show_mode").value_or(L"");
    // Both a line cell and a field outside the lines must be disabled, so that a lock covering
    // just one of the two areas fails here.
    locked = Cell(Line(w, 26102), L"GoodsCount").get_state(htmlayout::STATE_DISABLED) &&
             Find(w, L"[field=OtherFee]").get_state(htmlayout::STATE_DISABLED);
    // The demo lets a settled arrival's remark change.
    remarkOpen = !Find(w, L"#edt_remark").get_state(htmlayout::STATE_DISABLED);
    // The button has to stay visible in view mode, because the remark of this arrival can still be
    // changed and needs a way to be saved.
    save = Find(w, L"#btn_save").is_visible() ? L"shown" : L"hidden";
  });
  EXPECT_EQ(mode, L"view");
  EXPECT_TRUE(locked);
  EXPECT_TRUE(remarkOpen);
  EXPECT_EQ(save, L"shown");
}

// ---- Lines --------------------------------------------------------------------

class ArrivalEditorLines : public ArrivalEditorOnServer {};

// Removing a line hides its row and keeps its count. The scan finds the hidden row, shows it again
// and adds one to the old count: 2 becomes 3, the amount 3 x 20 = 60, and the total goes from 5 to
// 8. A fresh line would have started at 1.
TEST_F(ArrivalEditorLines, ARemovedLineScannedComesBackWithOneMore) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除选中的货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
  json::value mod = Params(L"mod", 26101);
  std::wstring removed, back;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Choose({Line(w, 26102)});
    Click(w, L"#btn_del");
    removed = std::wstring(Line(w, 26102).has_attribute(L"hidden") ? L"hidden" : L"shown") + L"|" +
              Text(w, "[field=TotalCount]");
    // A scan that succeeds also empties the bar code box, which is why the expected text ends with
    // nothing after its last bar.
    Scan(w, kGreen);
    const element line = Line(w, 26102);
    back = std::wstring(line.has_attribute(L"hidden") ? L"hidden" : L"shown") + L"|" + CellOf(line, L"GoodsCount") +
           L"|" + CellOf(line, L"Amount") + L"|" + Text(w, "[field=TotalCount]") + L"|" + GetCtrlText(w, "#edit_barcode", L"");
  });
  EXPECT_EQ(removed, L"hidden|5.0000");
  // The line and the totals follow the scan at once.
  EXPECT_EQ(back, L"shown|3.0000|60.0000|8.0000|");
}

// From 7 pieces and 132: the unpriced line adds only a piece, the red scan adds 20, typing 4 over
// 2 adds 40, and half price on the gloves takes off 6. Removing the red line takes off its 5
// pieces and 100, leaving 6 and 86. Scanning it again brings it back with 6 pieces, so 12 and 206.
// The fee of 5 stays on top throughout.
TEST_F(ArrivalEditorLines, TotalsFollowScansTypedCellsAndRemovalsAsAFreshReadingOfTheLines) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除选中的货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
  json::value mod = Params(L"mod", 26101);
  std::vector<std::wstring> seen;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    const auto totals = [&] {
      return Text(w, "[field=TotalCount]") + L"|" + Text(w, "[field=GoodsTotal]") + L"|" +
             Text(w, "[field=AllTotal]");
    };
    // What each step shows, and that every line read again shows the same.
    const auto step = [&] {
      const std::wstring shown = totals();
      // The totals on the page must already be right before this call. The full recalculation
      // reads the lines again, and any difference from the shown text means that the step before
      // updated the totals wrongly.
      Editor(w)->RecalcArrivalTotals();
      EXPECT_EQ(totals(), shown) << "after step " << seen.size();
      // The text is stored as it stood before the recalculation, so the expected list below checks
      // what the edit itself displayed.
      seen.push_back(shown);
    };
    Scan(w, kPhones);  // a new line, unordered and unpriced
    step();
    Scan(w, kRed);
    step();
    Leave(w, Cell(Line(w, 26102), L"GoodsCount"), L"4");
    step();
    // The line costs 12 for one piece, so a discount factor of 0.5 lowers the goods total by 6 and
    // leaves the piece count at 11.
    Leave(w, Cell(Line(w, 26103), L"PriceDis"), L"0.5");
    step();
    Choose({Line(w, 26101)});
    Click(w, L"#btn_del");
    step();
    Scan(w, kRed);
    step();
  });
  const std::vector<std::wstring> expected = {
      L"8.0000|132.0000|137.0000",  L"9.0000|152.0000|157.0000", L"11.0000|192.0000|197.0000",
      L"11.0000|186.0000|191.0000", L"6.0000|86.0000|91.0000",   L"12.0000|206.0000|211.0000",
  };
  EXPECT_EQ(seen, expected);
}

// The picker offers no choice of count: a picked SKU with a line already on the page gets one more
// piece, and one without gets a new line with 1. Here that makes 3 + 2 + 1 = 6.
TEST_F(ArrivalEditorLines, PickedSkusRaiseTheirLinesOrAddNewOnes) {
  StandInWindows picker;
  picker.Register("GoodsSpecMultipleSelectWindow", 1, [](const StandInRun&, void* param) {
    auto* p = static_cast<SpecPickParams*>(param);
    *p->SpecVector = {26102, 26103};
  });
  json::value mod = Params(L"mod", 26102);
  std::wstring seen;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    // This scan has to come first, so that SKU 26102 already has a line when it is picked and its
    // count is raised to 2 instead of a second line appearing.
    Scan(w, kGreen);
    Click(w, L"#btn_multisel_spec");
    // The scanned line gets one more; the other SKU a line at its order line's price
    // (the order holds it at 0 pieces, from an earlier arrival).
    for (int spec : {26101, 26102, 26103})
      seen += CellOf(Line(w, spec), L"GoodsCount") + L"@" + CellOf(Line(w, spec), L"Price") + L" ";
    seen += Text(w, "[field=TotalCount]");
  });
  EXPECT_EQ(seen, L"3@20.0000 2.0000@20.0000 1@12.0000 6.0000");
}

// A set and an unknown code are each refused with their own message. The page keeps its one line,
// and the code stays in the box, unlike after a successful scan, which empties it.
TEST_F(ArrivalEditorLines, ScansThatAddNoLine) {
  struct Case {
    const wchar_t* code;
    const wchar_t* message;
  } cases[] = {
      {kSet, L"扫描到的是组合装，验货入库不支持组合装"},
      {L"6926199999999", L"没有找到该条码对应的货品!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.code));
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    json::value mod = Params(L"mod", 26102);
    std::size_t lines = 0;
    std::wstring kept;
    OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
      Scan(w, c.code);
      lines = Find(w, L"#purchase_detail").children_count();
      kept = Text(w, "#edit_barcode");
    });
    EXPECT_EQ(lines, 2u) << "the heading and the one line";
    EXPECT_EQ(kept, c.code);
  }
}

// Only the first removal asks for confirmation, since the other two are refused before that
// question. The expected boxes are therefore one question followed by three notices, in this
// order.
TEST_F(ArrivalEditorLines, TwoStepRemovalKeepsTheLastLine) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除选中的货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"到货单信息不能小于1!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要删除选中的货品");
  json::value mod = Params(L"mod", 26101);
  std::wstring last;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Choose({Line(w, 26102), Line(w, 26103)});
    Click(w, L"#btn_del");
    // The two removed rows are hidden and do not count as remaining lines. This is the last one
    // shown, so its removal is refused.
    Choose({Line(w, 26101)});
    Click(w, L"#btn_del");
    last = Line(w, 26101).has_attribute(L"hidden") ? L"hidden" : L"shown";
    // The refused removal leaves the line chosen. Both the row selection and the checked state are
    // cleared, so that the next click finds nothing to delete and gives the message about choosing
    // first.
    BasicTools::UnselectAllRows(Line(w, 26101));
    Line(w, 26101).set_state(0, htmlayout::STATE_CHECKED);
    Click(w, L"#btn_del");
  });
  EXPECT_EQ(last, L"shown");
}

// The line starts as 4 pieces at 20 with discount 1, amount 80. A refused value leaves the amount
// at 80. Accepted ones recalculate it: discount 0.5 gives 40, a price of 12.5 gives 50, and an
// empty count passes as zero pieces with amount 0.
TEST_F(ArrivalEditorLines, CellChecksTellTheirMessageAndKeepTheLine) {
  struct Case {
    const wchar_t* field;
    const wchar_t* value;
    const wchar_t* message;  // null: passes
    const wchar_t* amount;
  } cases[] = {
      {L"GoodsCount", L"1.2.3", L"请输入大于0的整数", L"80.0000"},
      {L"Price", L"x1", L"请输入大于0的整数", L"80.0000"},
      {L"PriceDis", L"1.5", L"请输入大于0小于1的小数", L"80.0000"},
      {L"PriceDis", L"0.5", nullptr, L"40.0000"},
      {L"GoodsCount", L"", nullptr, L"0.0000"},
      {L"Price", L"12.5", nullptr, L"50.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.field) + "=" + qv::WideToUtf8(c.value));
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    // Each case opens its own window and saves nothing, so a value typed in one case cannot reach
    // the next.
    json::value mod = Params(L"mod", 26101);
    std::wstring amount;
    OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
      const element line = Line(w, 26101);
      Leave(w, Cell(line, c.field), c.value);
      amount = CellOf(line, L"Amount");
    });
    EXPECT_EQ(amount, c.amount);
  }
}

// Covers two things: the delayed message for an emptied fee, and copying one cell's value to all
// lines. With the fee at 8 the whole is 132 + 8 = 140.
TEST_F(ArrivalEditorLines, AnEmptyFeeIsToldAfterTheTimerAndApplyToAllCopiesTheLastCheckedCell) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请输入0或者大于0的数");
  json::value mod = Params(L"mod", 26101);
  // The second counter starts at 9 so that the expected 0 must come from the callback and not from
  // the initial value.
  std::size_t beforeTimer = 0, afterTimer = 9;
  std::wstring total, applied;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Leave(w, Find(w, L"[field=OtherFee]"), L"8");
    total = Text(w, "[field=AllTotal]");
    Leave(w, Find(w, L"[field=OtherFee]"), L"");
    // One expected box is still open at this point, which shows that leaving the empty field does
    // not tell the message at once.
    beforeTimer = boxes_.PendingSteps();
    // The message hangs on a timer, so the test clock is moved on and the message queue is then
    // run until idle. Without both steps the box would still be pending.
    clock.Advance(10);
    win::PumpUntilIdle();
    afterTimer = boxes_.PendingSteps();
    // Leaving this cell makes it the one that the button copies from. The 0.5 of SKU 26102 then
    // reaches all three lines, and the goods total falls to half of 132, which is 66.
    Leave(w, Cell(Line(w, 26102), L"PriceDis"), L"0.5");
    Click(w, L"#btn_apply_to_all");
    for (int spec : {26101, 26102, 26103}) applied += CellOf(Line(w, spec), L"PriceDis") + L" ";
    applied += Text(w, "[field=GoodsTotal]");
  });
  EXPECT_EQ(total, L"140.0000");
  EXPECT_EQ(beforeTimer, 1u);
  EXPECT_EQ(afterTimer, 0u);
  EXPECT_EQ(applied, L"0.5000 0.5000 0.5000 66.0000");
}

// Option 2 sets retail prices: 4 x 49 + 2 x 49 + 1 x 29 = 323. Option 1 sets the provider's
// prices, where a SKU without one falls to 0 and does not keep the price it had.
TEST_F(ArrivalEditorLines, RepricesBySourceAndByProvider) {
  json::value mod = Params(L"mod", 26101);
  std::wstring retail, provider;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_price"), json::value(2)));
    // The queue is run before reading the cells, so that the work started by choosing the option
    // is finished by then.
    qvview::Pump();
    for (int spec : {26101, 26102, 26103}) retail += CellOf(Line(w, spec), L"Price") + L" ";
    retail += Text(w, "[field=GoodsTotal]");
    // The provider's prices: only SKU 26103 has one.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_price"), json::value(1)));
    qvview::Pump();
    for (int spec : {26101, 26102, 26103}) provider += CellOf(Line(w, spec), L"Price") + L" ";
    provider += CellOf(Line(w, 26103), L"Amount");
  });
  EXPECT_EQ(retail, L"49.0000 49.0000 29.0000 323.0000");
  EXPECT_EQ(provider, L"0.0000 0.0000 11.5000 11.5000");
}

// ---- Change log ---------------------------------------------------------------

class ArrivalChangeLog : public ArrivalEditorOnServer {};

// The log is compared as exact text, with its double spaces and its mix of full-width and plain
// colons, so a change to the wording or spacing in the builder shows up here. The cases also fix
// that entries do not cancel out: a line added and removed again gives both entries, and an edited
// line that is then removed is logged with its change and with its new count.
TEST_F(ArrivalChangeLog, TellsWhatChangedCharacterForCharacter) {
  struct Case {
    const char* name;
    // The edit runs inside the open window, before the log is built. Cases that remove a line also
    // queue their two message boxes here, so those boxes are expected only in the case that needs
    // them.
    std::function<void(htmlayout::CCoolWindow*)> edit;
    const wchar_t* log;
  } cases[] = {
      {"a line added and removed in the same window",
       [this](htmlayout::CCoolWindow* w) {
         Scan(w, kPhones);
         boxes_.ExpectMessageBox(win::IDYES);
         boxes_.ExpectMessageBox(win::IDOK);
         Choose({Line(w, 26104)});
         Click(w, L"#btn_del");
       },
       L"添加货品[商家编码:QV26103 品名：到货演示耳机 规格:标准 数量:1.00]  "
       L"删除货品[商家编码:QV26103 品名:到货演示耳机 规格:标准 数量:1.00]  "},
      {"a removed line whose values changed",
       [this](htmlayout::CCoolWindow* w) {
         Leave(w, Cell(Line(w, 26102), L"GoodsCount"), L"5");
         boxes_.ExpectMessageBox(win::IDYES);
         boxes_.ExpectMessageBox(win::IDOK);
         Choose({Line(w, 26102)});
         Click(w, L"#btn_del");
       },
       L"修改货品[商家编码:QV26101-G 品名：到货演示雨伞 规格:绿色 数量:2.00] 为 [ 数量:5.00] [折扣:1.00] 为 [ "
       L"折扣:1.00]  [单价:20.00] 为 [ 单价:20.00] "
       L"删除货品[商家编码:QV26101-G 品名:到货演示雨伞 规格:绿色 数量:5.00]  "},
      {"only the remark", [](htmlayout::CCoolWindow* w) { SetCtrlText(w, "#edt_remark", L"b"); },
       L"备注从\"第一批\"修改为\"b\";  "},
      {"a quantity from 2 to 3 at price 10",
       [](htmlayout::CCoolWindow* w) {
         const element line = Line(w, 26102);
         SetCtrlText(w, "#edit_barcode", L"");
         // The price is set directly in the cell, without leaving it, and becomes part of the
         // starting state through the snapshot that follows.
         Cell(line, L"Price").set_value(json::value(L"10"));
         // The log compares the page with the last snapshot. Taking a new one here makes price 10
         // the old value, so only the count from 2 to 3 is a change. The entry still lists
         // discount and price on both sides, although they are equal.
         Editor(w)->TakeArrivalSnapshot();
         Leave(w, Cell(line, L"GoodsCount"), L"3");
       },
       L"修改货品[商家编码:QV26101-G 品名：到货演示雨伞 规格:绿色 数量:2.00] 为 [ 数量:3.00] [折扣:1.00] 为 [ "
       L"折扣:1.00]  [单价:10.00] 为 [ 单价:10.00] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value mod = Params(L"mod", 26101);
    std::wstring log;
    bool appended = false;
    OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
      c.edit(w);
      std::wostringstream s;
      // The builder writes to the stream and returns whether it added anything. Nothing is saved
      // here, so the demo data stays as it is for the next case.
      appended = Editor(w)->BuildArrivalChangeLog(s);
      log = s.str();
    });
    // Both sides are converted to UTF-8 so that a failure prints readable text.
    EXPECT_EQ(qv::WideToUtf8(log), qv::WideToUtf8(c.log));
    EXPECT_TRUE(appended);
  }
}

// ---- Saving -------------------------------------------------------------------

class ArrivalSave : public ArrivalEditorOnServer {};

// Saves one raised and two removed lines of an arrival that is not yet in stock. It checks the
// stored rows, the totals, the log and the order of the statements. Order lines read as
// SKU:ordered/on the way/arrived/in stock: raising SKU 26101 from 4 to 6 turns 10/3/7/0 into
// 10/1/9/0, where the 9 includes 3 pieces from arrival 26102.
TEST_F(ArrivalSave, AwaitingReviewRemovesOrderedAndUnorderedLinesAndKeepsTheOrderCounts) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"你确定删除选中的货品?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value mod = Params(L"mod", 26101);
  const int result = OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Choose({Line(w, 26102), Line(w, 26103)});
    Click(w, L"#btn_del");
    Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"6");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  // Read as SKU:pieces/pieces in stock/price/amount, so 6 pieces at 20 make 120. The removed lines
  // are gone from the table, not kept with a zero count.
  EXPECT_EQ(ArrivalLines(26101), (Strings{"26101:6/0/20/120"}));
  // The removed 2 go back on the way; the unordered line keeps its order line at 0.
  EXPECT_EQ(OrderLines(26101), (Strings{"26101:10/1/9/0", "26102:6/6/0/0", "26103:0/0/0/0"}));
  // The order's total follows what was ordered and not what arrived: 10 x 20 + 6 x 20 = 320. The
  // unordered gloves stand at 0 ordered pieces and add nothing.
  EXPECT_EQ(One("SELECT CONCAT(CurStatus, '|', CAST(GoodsTotal AS DOUBLE)) FROM g_purchase_order WHERE OrderID=26101"), "3|320");
  EXPECT_EQ(One("SELECT CONCAT(CAST(GoodsTotal AS DOUBLE), '|', CAST(TotalFee AS DOUBLE), '|', CurStatus) FROM g_purchase_arrivalorder WHERE "
                "AOrderID=26101"),
            "120|125|0");
  const Strings logs = Logs(26101);
  // An ASSERT, because the next check reads the first entry and must not run on an empty list.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0],
            "修改货品[商家编码:QV26101-R 品名：到货演示雨伞 规格:红色 数量:4.00] 为 [ 数量:6.00] [折扣:1.00] 为 [ "
            "折扣:1.00]  [单价:20.00] 为 [ 单价:20.00] 删除货品[商家编码:QV26101-G 品名:到货演示雨伞 规格:绿色 "
            "数量:2.00]  删除货品[商家编码:QV26102 品名:到货演示手套 规格:均码 数量:1.00]  ");
  // The save's statements in their order, each with its values bound.
  const char* const steps[] = {
      "from g_purchase_arrivalorder where AOrderID = :AOrderID FOR UPDATE",
      "select GoodsCount,StockinCount from g_purchase_arrivalorderdetail",
      "from g_purchase_orderdetail where OrderID = :OrderID and SpecID = :SpecID FOR UPDATE",
      "UPDATE g_purchase_orderdetail SET OnwayCount=OnwayCount-",
      "DELETE FROM g_purchase_arrivalorderdetail",
      "select sum(Amount) from g_purchase_orderdetail",
      "update g_purchase_order set GoodsTotal",
      "UPDATE g_purchase_arrivalorderdetail SET GoodsCount=",
      "INSERT INTO g_goods_provider",
      "select sum(OnwayCount) from g_purchase_orderdetail",
      "update g_purchase_order set CurStatus",
      "insert into g_purchase_arrivallog",
      "UPDATE g_purchase_arrivalorder SET PriceID",
  };
  // The first list takes every statement that matches a step, in the order sent. The second takes
  // the bound values of the updates to the order lines.
  std::vector<std::string> order, counts;
  for (const auto& c : peer_->Connections())
    for (const auto& q : c.decoded)
      for (const char* step : steps)
        if (q.sql.find(step) != std::string::npos) {
          order.push_back(step);
          if (std::string(step).rfind("UPDATE g_purchase_orderdetail", 0) == 0) {
            std::string binds;
            // The text up to the first colon is dropped and only the value kept. A text without a
            // colon is kept whole, because npos + 1 wraps round to 0.
            for (const std::string& u : q.UseTexts()) binds += u.substr(u.find(':') + 1) + " ";
            counts.push_back(binds);
          }
        }
  // Matches from before the save are cut off by starting at the first lock on the arrival row.
  // That lock has to come before the other steps, so that two saves of one arrival cannot
  // interleave.
  const auto at = std::find(order.begin(), order.end(), std::string(steps[0]));
  ASSERT_NE(at, order.end());
  const Strings saved(at, order.end());
  EXPECT_EQ(saved, (Strings{steps[0],
                            // the ordered line removed (2 of 6 ordered go back on the way)
                            steps[1], steps[2], steps[3], steps[4],
                            // the unordered line removed, the order's goods total again
                            steps[1], steps[2], steps[3], steps[4], steps[5], steps[6],
                            // the kept line
                            steps[2], steps[1], steps[3], steps[7], steps[8],
                            steps[9], steps[10], steps[11], steps[12]}));
  // The values are the amounts for on the way, arrived and in stock, then the order and the SKU.
  // The first is subtracted in the statement, so -2 gives two pieces back to the way. The
  // unordered line gives back 0, because nothing was ordered that could still be awaited.
  EXPECT_EQ(counts, (Strings{"-2.0000 -2.0000 0.0000 26101 26102 ", "0.0000 -1.0000 0.0000 26101 26103 ",
                             "2.0000 2.0000 0.0000 26101 26101 "}));
}

// Adds one ordered and one unordered SKU to an arrival awaiting review. The ordered one moves a
// piece from the way to arrived, 6/4/2 to 6/3/3. The unordered one is saved at price 0, and its
// new order line has 0 ordered and 1 arrived.
TEST_F(ArrivalSave, NewLinesWithAndWithoutAnOrderLine) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value mod = Params(L"mod", 26102);
  const int result = OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Scan(w, kGreen);
    Scan(w, kPhones);
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ArrivalLines(26102), (Strings{"26101:3/0/20/60", "26102:1/0/20/20", "26104:1/0/0/0"}));
  // An ordered SKU takes from the way; an unordered one gets an order line at 0.
  EXPECT_EQ(OrderLines(26101), (Strings{"26101:10/3/7/0", "26102:6/3/3/0", "26103:0/0/1/0", "26104:0/0/1/0"}));
  // Saving a line also stores its price as the provider's price for that SKU, here the 20 of the
  // newly scanned line.
  EXPECT_EQ(One("SELECT CAST(Price AS DOUBLE) FROM g_goods_provider WHERE ProviderID=26101 AND SpecID=26102"), "20");
  EXPECT_EQ(Logs(26102).size(), 1u);
}

// An arrival already in stock is not corrected in place: its old stock-in is written off and a new
// one made from the edited lines. Lowering SKU 26101 from 5 to 4 turns its order line from 8/3/0/5
// into 8/4/0/4. SKU 26102 had all its 2 ordered pieces in stock, so the extra one makes 3 while
// the way stays at 0.
TEST_F(ArrivalSave, InStockIsTakenIntoStockAgainAndTheOldStockInWrittenOff) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value mod = Params(L"mod", 26103);
  const int result = OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"4");
    Scan(w, kGreen);
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(result, 1);
  // The old stock-in stays in the table, marked as written off. The new one is therefore looked up
  // by its arrival and status below, not by its number.
  EXPECT_EQ(One("SELECT CONCAT(Status, '|', bWriteOff) FROM g_stock_stockin WHERE StockinID=26101"), "-1|1");
  EXPECT_EQ(Column("SELECT CONCAT(d.SpecID, ':', CAST(d.GoodsCount AS DOUBLE)) FROM g_stock_stockin s JOIN g_stock_stockindetail d "
                   "ON d.StockinID=s.StockinID WHERE s.TargetID=26103 AND s.OperationType=1 AND s.Status=1 ORDER BY "
                   "d.SpecID"),
            (Strings{"26101:4", "26102:1"}));
  EXPECT_EQ(ArrivalLines(26103), (Strings{"26101:0/4/20/80", "26102:0/1/20/20"}));
  EXPECT_EQ(OrderLines(26102), (Strings{"26101:8/4/0/4", "26102:2/0/0/3"}));
  // The way of the order's first warehouse: 6 + 1 for SKU 26101, a row made for 26102.
  EXPECT_EQ(Column("SELECT CONCAT(SpecID, ':', CAST(OnwayCount AS DOUBLE), '/', PositionsID, '/', CAST(Stock AS DOUBLE)) FROM g_stock_spec WHERE "
                   "WarehouseID=26101 ORDER BY SpecID"),
            (Strings{"26101:7/-26101/4", "26102:0/-26101/1"}));
  EXPECT_EQ(One("SELECT CurStatus FROM g_purchase_arrivalorder WHERE AOrderID=26103"), "1");
  const Strings logs = Logs(26103);
  // A restock writes a second entry of its own, behind the one for the save. The size is asserted
  // because index 1 is read next.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[1], "到货单驳回审核再入库");
}

// The write-off is refused when the warehouse no longer holds the pieces. The arrival, the order
// and the log must then all be as before, and the window stays open so that the edit is not lost.
TEST_F(ArrivalSave, ARefusedRestockRollsEverythingBack) {
  // The old stock-in can no longer leave the warehouse.
  Exec("UPDATE g_stock_spec SET Stock=0 WHERE RecID=26101");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"库存不足，不能冲销，单品ID：26101");
  json::value mod = Params(L"mod", 26103);
  bool open = false;
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"4");
    Click(w, L"#btn_save");
    open = w->ModalResult == -1;
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(ArrivalLines(26103), (Strings{"26101:0/5/20/100"}));
  EXPECT_EQ(OrderLines(26102), (Strings{"26101:8/3/0/5", "26102:2/0/0/2"}));
  EXPECT_TRUE(Logs(26103).empty());
}

// A removed row has to stay on the page, hidden, until a save has gone through. If the failed
// first save dropped it, the second would no longer know of the removal and SKU 26102 would remain
// in the arrival.
TEST_F(ArrivalSave, AFailureHalfWayKeepsTheRemovedRowsOnThePage) {
  boxes_.ExpectMessageBox(win::IDYES);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"删除成功!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"单品在系统中不存在！");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value mod = Params(L"mod", 26101);
  bool kept = false;
  const int result = OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Choose({Line(w, 26102)});
    Click(w, L"#btn_del");
    Scan(w, kPhones);
    // A line the server cannot know.
    const element stray = Line(w, 26104);
    // Zero matches no SKU on the server, so the save fails after it has begun. The element is kept
    // in a variable because the same row is changed again after that failure.
    stray.set_attribute(L"data-SpecID", L"0");
    Click(w, L"#btn_save");
    kept = Line(w, 26102) && Line(w, 26102).has_attribute(L"hidden");
    // The next try, without the stray line, removes the row.
    stray.set_attribute(L"hidden", L"");
    Click(w, L"#btn_save");
  });
  EXPECT_TRUE(kept);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ArrivalLines(26101), (Strings{"26101:4/0/20/80", "26103:1/0/12/12"}));
  EXPECT_EQ(OrderLines(26101), (Strings{"26101:10/3/7/0", "26102:6/6/0/0", "26103:0/0/1/0"}));
}

// The other change touches only the remark, yet the whole save is refused: any difference in the
// arrival since it was opened counts, not just one in the lines edited here.
TEST_F(ArrivalSave, AnArrivalChangedMeanwhileIsRefused) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"到货单已被修改，请重新打开编辑页面后重试");
  json::value mod = Params(L"mod", 26101);
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Exec("UPDATE g_purchase_arrivalorder SET Remark='别处改过' WHERE AOrderID=26101");
    Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"6");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(ArrivalLines(26101), (Strings{"26101:4/0/20/80", "26102:2/0/20/40", "26103:1/0/12/12"}));
}

// The way holds 3 pieces at first. The other session raises its arrival by 2 and leaves 1. This
// window then also adds 2, but may take only the 1 that is left, so the way ends at 0 and arrived
// at 7 + 2 + 2 = 11. Working from the counts read at opening would have gone below zero.
TEST_F(ArrivalSave, TwoArrivalsOfOneOrderKeepTheWayAtOrAboveZero) {
  json::value mod = Params(L"mod", 26101);
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    // Another session saves arrival 26102 of the same order (3 -> 5 of SKU 26101)
    // after this window read its counts.
    soci::session other;
    soci::dti::OpenSession(other, peer_->Parameters("account=demo pass='demo-admin'", "admin"));
    {
      // The row lock taken by the read below lasts only as long as its transaction, so the read
      // and the updates must stand between this statement and the commit.
      ExecuteWithValues(other, "START TRANSACTION");
      PurchaseUtils::OrderLineCounts po;
      // ASSERT_TRUE returns from the enclosing function on failure, which here is the callback and
      // not the test. The checks after the window would still run.
      ASSERT_TRUE(PurchaseUtils::ReadOrderLineForUpdate(other, 26101, 26101, po));
      PurchaseUtils::ApplyOrderLineDelta(other, 26101, 26101,
                                         PurchaseUtils::KeptLineDelta(po, decimal(3), decimal(5), 0));
      ExecuteWithValues(other, "UPDATE g_purchase_arrivalorderdetail SET GoodsCount=5 WHERE RecID=26104");
      // The commit has to come before the click on save, which runs on this same thread: the save
      // needs the same order line and would otherwise wait for a lock that nobody could release.
      ExecuteWithValues(other, "COMMIT");
    }
    other.close();
    Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"6");
    Click(w, L"#btn_save");
  });
  // Of 10 ordered, 6 + 5 arrived: nothing is left on the way, never less.
  EXPECT_EQ(OrderLines(26101)[0], "26101:10/0/11/0");
}

// Follows a settled arrival through three saves: a changed remark is stored and ends with 1, an
// unchanged page ends with 2 without a log entry, and with the setting off the save is refused but
// still ends with 1.
TEST_F(ArrivalSave, ASettledArrivalChangesOnlyItsRemark) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value view = Params(L"view", 26104);
  EXPECT_EQ(OpenEditor(&view,
                       [&](htmlayout::CCoolWindow* w) {
                         // The remark holds an apostrophe and a backslash, both special inside an
                         // SQL string. It must come back unchanged from the table and from the
                         // log.
                         SetCtrlText(w, "#edt_remark", L"O'Neil\\");
                         Click(w, L"#btn_save");
                       }),
            1);
  EXPECT_EQ(One("SELECT Remark FROM g_purchase_arrivalorder WHERE AOrderID=26104"), "O'Neil\\");
  EXPECT_EQ(Logs(26104), (Strings{"备注从\"已结清\"修改为\"O'Neil\\\";  "}));
  // Nothing changed: ends with 2 and writes nothing.
  json::value again = Params(L"view", 26104);
  EXPECT_EQ(OpenEditor(&again, [&](htmlayout::CCoolWindow* w) { Click(w, L"#btn_save"); }), 2);
  EXPECT_EQ(Logs(26104).size(), 1u);
  // With the setting off the save button is hidden; a save anyway is told and ends.
  Exec("UPDATE g_cfg_sys SET CfgValue='0' WHERE RecID=26102");
  // Logging in again comes after the update, so that the next window works under the changed
  // setting.
  Relogin();
  boxes_.ExpectMessageBox(win::IDOK).Text(L"到货单已结算");
  json::value off = Params(L"view", 26104);
  std::wstring shown;
  EXPECT_EQ(OpenEditor(&off,
                       [&](htmlayout::CCoolWindow* w) {
                         shown = Find(w, L"#btn_save").is_visible() ? L"shown" : L"hidden";
                         // Removes the inline display style, so that the hidden button can be
                         // clicked. This reaches the check in the save itself, which must hold
                         // without relying on the hidden button.
                         Find(w, L"#btn_save").set_style_attribute(L"display", nullptr);
                         Click(w, L"#btn_save");
                       }),
            1);
  EXPECT_EQ(shown, L"hidden");
}

// The commit is stored but its reply never arrives, so the editor cannot tell success from failure
// by the error alone. It connects again, reads the arrival back and closes with 1 as after a
// normal save.
TEST_F(ArrivalSave, ALostReplyAfterTheCommitIsToldAndReadBack) {
  json::value mod = Params(L"mod", 26101);
  int result = 0;
  {
    LostCommitSession lost(&s_);
    lost.Arm();
    boxes_.ExpectMessageBox(win::IDOK).Text(L"网络中断，已重新连接并核对：操作完成");
    result = OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
      Leave(w, Cell(Line(w, 26101), L"GoodsCount"), L"6");
      Click(w, L"#btn_save");
    });
    // Confirms that the connection really was dropped. Without this the test could pass on an
    // ordinary save.
    EXPECT_TRUE(lost.Dropped());
  }
  // Stored, found so, and closed as saved: never sent a second time.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(OrderLines(26101)[0], "26101:10/1/9/0");
  // A single log entry shows that the save was stored once and not repeated after reconnecting.
  EXPECT_EQ(Logs(26101).size(), 1u);
}

// ---- SN codes -----------------------------------------------------------------

class ArrivalSnCodes : public ArrivalEditorOnServer {};

// The arrival starts with three codes and three pieces. The used code is refused and stays;
// removing the free one lowers the line to 2 at once, so pieces and codes still agree when saved.
// The amount becomes 2 x 90 = 180.
TEST_F(ArrivalSnCodes, RemovesAFreeCodeRefusesAUsedOneAndSavesTheRest) {
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除当前所选的SN码？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"所选SN码存在1个编码已经被使用！");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除当前所选的SN码？");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"操作完成");
  json::value mod = Params(L"mod", 26105, 1);
  std::wstring count;
  const int result = OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    const element list = Find(w, L"#tab_goodssncode_list");
    // Finds the row of a code by its attribute. An unknown code gives an empty element.
    const auto code = [&](const wchar_t* sn) {
      for (unsigned i = 0; i < list.children_count(); ++i)
        if (list.child(i).get_attribute(L"data-SNcode", L"") == sn) return list.child(i);
      return element();
    };
    Choose({code(L"SN26104-002")});
    Menu(w, code(L"SN26104-002"), L"#mnu_delselect");
    Choose({code(L"SN26104-001")});
    Menu(w, code(L"SN26104-001"), L"#mnu_delselect");
    count = CellOf(Line(w, 26104), L"GoodsCount") + L"|" + Text(w, "[field=TotalCount]");
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(count, L"2.00|2.0000");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Column("SELECT SNcode FROM g_goods_sncode WHERE StockinBatchNO='DH26105' ORDER BY SNcode"),
            (Strings{"SN26104-002", "SN26104-003"}));
  EXPECT_EQ(ArrivalLines(26105), (Strings{"26104:2/0/90/180"}));
}

// The scan raises the line to 4 pieces while the arrival still has 3 codes. The save compares the
// two counts and refuses, leaving the lines, the order and the log untouched.
TEST_F(ArrivalSnCodes, PiecesThatNoLongerMatchTheCodesChangeNothing) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"到货单数量与SN码数量不符！");
  json::value mod = Params(L"mod", 26105, 1);
  OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
    Scan(w, kPhones);
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(ArrivalLines(26105), (Strings{"26104:3/0/90/270"}));
  EXPECT_EQ(OrderLines(26103)[1], "26104:5/2/3/0");
  EXPECT_TRUE(Logs(26105).empty());
}

// The page's own knowledge of the codes can be out of date by the time of saving. A removed code
// that has come into use and a kept code that is gone must each stop the save, with a message of
// its own.
TEST_F(ArrivalSnCodes, CodesChangedOnTheServerMeanwhileRefuseTheSave) {
  struct Case {
    const char* name;
    const char* meanwhile;
    const wchar_t* message;
  } cases[] = {
      {"a removed code came into use", "UPDATE g_goods_sncode SET SNStatus=1 WHERE SNID=26101",
       L"删除的SN码存在1个编码已经被使用！"},
      {"a kept code was deleted", "DELETE FROM g_goods_sncode WHERE SNID=26103",
       L"SN码到货单存在1个编码不存在，禁止操作！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The statement run in the previous case stays in the database even though the save was
    // refused, so each case starts from restored data.
    RestoreDemo();
    Exec("UPDATE g_goods_goodslist SET bBlockUp=0 WHERE GoodsID BETWEEN 26101 AND 26104");
    boxes_.ExpectMessageBox(win::IDYES).Text(L"确定删除当前所选的SN码？");
    boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
    json::value mod = Params(L"mod", 26105, 1);
    OpenEditor(&mod, [&](htmlayout::CCoolWindow* w) {
      const element list = Find(w, L"#tab_goodssncode_list");
      for (unsigned i = 0; i < list.children_count(); ++i)
        if (list.child(i).get_attribute(L"data-SNcode", L"") == L"SN26104-001") {
          Choose({list.child(i)});
          Menu(w, list.child(i), L"#mnu_delselect");
          // The removal changes the list being walked, so the loop must end here.
          break;
        }
      // Runs after the code was removed on the page and before the save, so only a check made
      // during the save can notice the change.
      Exec(c.meanwhile);
      Click(w, L"#btn_save");
    });
    // Rolled back: the lines and the order as they were.
    EXPECT_EQ(ArrivalLines(26105), (Strings{"26104:3/0/90/270"}));
    EXPECT_EQ(OrderLines(26103)[1], "26104:5/2/3/0");
    EXPECT_TRUE(Logs(26105).empty());
  }
}

// Sends 501 pairs, one more than fits in a statement, so that the split into 500 and 1 shows. A
// row lost or repeated at the boundary would change these numbers.
TEST_F(ArrivalSnCodes, TheCheckTableTakesFiveHundredBoundRowsAStatement) {
  std::vector<std::pair<int, std::wstring>> pairs;
  for (int i = 0; i < 501; ++i) pairs.emplace_back(26104, L"SN-" + std::to_wstring(i));
  // The last code contains SQL text. Bound as a value it is stored as an ordinary string, which
  // the count at the end confirms by finding it in the table.
  pairs.back().second = L"x'); DROP TABLE g_goods_sncode; --";
  PurchaseUtils::FillArrivalSnCheck(s_, pairs);
  std::vector<std::size_t> rows;
  // Only the inserts are counted, in either letter case, as other statements can name the table
  // too. Each row binds two values, the SKU and the code, so half the number of values is the
  // number of rows.
  for (const DtiRequest& q : Sent("tmp_sncode_check"))
    if (q.sql.rfind("INSERT", 0) == 0 || q.sql.rfind("insert", 0) == 0) rows.push_back(q.UseTexts().size() / 2);
  EXPECT_EQ(rows, (std::vector<std::size_t>{500, 1}));
  EXPECT_EQ(One("SELECT COUNT(*) FROM tmp_sncode_check WHERE SNcode LIKE 'x%DROP%'"), "1");
}

// ---- Records ------------------------------------------------------------------

TEST(ArrivalRecords, LineDeltasNeverTakeMoreFromTheWayThanItHolds) {
  using PurchaseUtils::OrderLineCounts;
  // With 10 ordered and 12 arrived, lowering 6 to 4 still leaves 10 and gives nothing back. With
  // 11 arrived, lowering 6 to 3 leaves 8, so 2 go back on the way. For the arrival in stock, the
  // old 5 leave the stock count and the new 4 count as arrived. Of 8 ordered, 4 are then awaited
  // instead of 3, hence -1.
  struct Case {
    const char* name;
    OrderLineCounts line;  // purchase, onway, goods, stockin
    const char* oldCount;
    const char* newCount;
    int status;
    const char* onway;  // taken from the way (negative: given back)
    const char* goods;
    const char* stockin;
  } cases[] = {
      {"raised within the order", {true, 10, 6, 4, 0}, "4", "6", 0, "2", "2", "0"},
      {"raised past the order", {true, 10, 1, 9, 0}, "4", "6", 0, "1", "2", "0"},
      {"lowered while over-delivered", {true, 10, 0, 12, 0}, "6", "4", 0, "0", "-2", "0"},
      {"lowered below the order", {true, 10, 0, 11, 0}, "6", "3", 0, "-2", "-3", "0"},
      {"in stock, lowered", {true, 8, 3, 0, 5}, "5", "4", 1, "-1", "4", "-5"},
      {"settled: nothing moves", {true, 8, 3, 0, 5}, "5", "4", 2, "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts are built from text, so the decimals are exact and no floating-point value is
    // involved.
    const auto d = PurchaseUtils::KeptLineDelta(c.line, decimal(c.oldCount), decimal(c.newCount), c.status);
    EXPECT_EQ(d.onway.ToString(0), c.onway);
    EXPECT_EQ(d.goods.ToString(0), c.goods);
    EXPECT_EQ(d.stockin.ToString(0), c.stockin);
  }
  // Removed: the way gets back what the order then lacks, at most the removed count.
  const auto removed = PurchaseUtils::RemovedLineDelta({true, 10, 0, 12, 0}, decimal(6), false);
  EXPECT_EQ(removed.onway.ToString(0), "-4");
  EXPECT_EQ(removed.goods.ToString(0), "-6");
  // Only 1 piece is left on the way, so a new line of 3 takes that 1 while all 3 count as arrived.
  const auto added = PurchaseUtils::AddedLineDelta({true, 10, 1, 9, 0}, decimal(3));
  EXPECT_EQ(added.onway.ToString(0) + "/" + added.goods.ToString(0), "1/3");
  EXPECT_EQ(std::wstring(PurchaseUtils::ArrivalOrderStatusText(1)) + PurchaseUtils::ArrivalOrderStatusText(4), L"待结算");
}

}  // namespace
}  // namespace qvtest
