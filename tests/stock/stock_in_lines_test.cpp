// Lines of the stock-in editor on the demo data: scanning by barcode and merchant
// code, packs, SN mode, typing counts, prices and money, and the remark numbers.
#include <gtest/gtest.h>

#include "services/goods_utils/picker_params.h"
#include "stock/stock_in/stock_in_window.h"
#include "stock_in_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class StockInLines : public StockInOnServer {};

TEST_F(StockInLines, ScansBuildLinesByKindAndPosition) {
  struct Seen {
    std::wstring count, price, money, position, positionId, pack, goods;
  };
  // Copies the cells out as text, so the state after the first scan can be compared with the state
  // after the third.
  const auto seen = [](const element& line) {
    return Seen{CellOf(line, L"[field=GoodsCount]"),    CellOf(line, L"[field=Price]"),
                CellOf(line, L"[id=price_all]"),        CellOf(line, L"[field=PositionsName]"),
                CellOf(line, L"[field=PositionsID]"),   line.get_attribute(L"data-bFit", L"?"),
                line.get_attribute(L"data-GoodsID", L"?")};
  };
  Seen a1, a3, b, pack;
  std::wstring unknownKept, lineCount;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该商家编码对应的货品!");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    a1 = seen(Line(w, 41001));
    // A price typed before is replaced by the cost price at the next scan.
    Put(Line(w, 41001), L"[field=Price]", L"99");
    Scan(w, kShirtA);
    // Three scans of one code share one line: count 3, money 3 x 12.5 = 37.5.
    Scan(w, kShirtA);
    a3 = seen(Line(w, 41001));
    Scan(w, L"NO-SUCH-CODE");
    unknownKept = Text(w, L"#edt_barcode");
    // Value 1 makes the field look up merchant codes and 0 barcodes; the two unknown codes raise
    // different texts, in the order queued above.
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_code"), json::value(1)));
    Scan(w, L"QV41001-B");
    b = seen(Line(w, 41002));
    Scan(w, L"QV-NO-SUCH");
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_code"), json::value(0)));
    Scan(w, kPack);
    pack = seen(Line(w, 41004));
    lineCount = std::to_wstring(Lines(w).size());
    // 3 of the first shirt, 1 of the second and 1 pack.
    EXPECT_EQ(Text(w, L"#txt_totalcount"), L"5.0000");
  });
  EXPECT_EQ(a1.count, L"1");
  EXPECT_EQ(a1.price, L"12.5000");
  EXPECT_EQ(a1.money, L"12.5000");
  EXPECT_EQ(a1.position, L"RK-01-01");
  EXPECT_EQ(a1.positionId, L"41001");
  EXPECT_EQ(a3.count, L"3");
  EXPECT_EQ(a3.price, L"12.5000");
  EXPECT_EQ(a3.money, L"37.5000");
  EXPECT_EQ(unknownKept, L"NO-SUCH-CODE");
  // Without a stock row: the temporary position of the warehouse, at price 0.
  EXPECT_EQ(b.position, L"暂存");
  // The id of the temporary position is the warehouse id with its sign turned: 41002 gives -41002.
  EXPECT_EQ(b.positionId, L"-41002");
  EXPECT_EQ(b.price, L"0.0000");
  EXPECT_EQ(pack.pack, L"1");
  EXPECT_EQ(pack.goods, L"41003");
  EXPECT_EQ(lineCount, L"3");
}

TEST_F(StockInLines, SnModeTakesUnknownCodesAsSnCodesOfTheCurrentGoods) {
  std::wstring countAfterSwitch, packGone, current, count1, listed, countAfterRepeat;
  // The five boxes belong, in order, to ticking the SN box; an unknown code while no goods are
  // current; a pack; the second scan of a'b]; and SN41-0002, which is on record already for these
  // goods.
  boxes_.ExpectMessageBox(win::IDYES).Text(L"该操作将会清除列表中已经填写的入库数量并删除所有组合装信息,是否继续?");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请先选择要录入SN码的货品!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"扫描SN码入库不支持扫描组合装");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"当前所选货品的该SN码已经被扫描过");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"该货品已存在该SN码");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    Scan(w, kPack);
    EXPECT_TRUE(in::Check(Find(w, L"#chk_usesn"), true));
    qvview::Pump();
    countAfterSwitch = CellOf(Line(w, 41001), L"[field=GoodsCount]");
    packGone = Line(w, 41004) ? L"no" : L"yes";
    // The shirt's line is still there, yet it does not count as the current goods after the
    // switch, so this code has nothing to belong to.
    Scan(w, L"SN-BEFORE-GOODS");
    Scan(w, kPack);
    Scan(w, kEarphone);
    current = Text(w, L"#sn_specbarcode");
    // Quotes and brackets are a code's own characters.
    Scan(w, L"a'b]");
    count1 = CellOf(Line(w, 41003), L"[field=GoodsCount]");
    Scan(w, L"a'b]");
    countAfterRepeat = CellOf(Line(w, 41003), L"[field=GoodsCount]");
    Scan(w, L"SN41-0002");
    const element sn = Find(w, L"#tab_goodssncode_list");
    listed = sn.child(1) ? sn.child(1).get_attribute(L"data-SNcode", L"") : L"";
    // Child 0 is the heading, so 2 children mean one code: the repeated one and the one already on
    // record were not added.
    EXPECT_EQ(sn.children_count(), 2u);
    // In SN mode the count follows the number of codes and cannot be typed.
    EXPECT_TRUE(LineCell(Line(w, 41003), L"[field=GoodsCount]").get_state(htmlayout::STATE_DISABLED));
  });
  EXPECT_EQ(countAfterSwitch, L"0");
  EXPECT_EQ(packGone, L"yes");
  EXPECT_EQ(current, L"QV41002");
  EXPECT_EQ(count1, L"1");
  EXPECT_EQ(countAfterRepeat, L"1");
  EXPECT_EQ(listed, L"a'b]");
}

TEST_F(StockInLines, TypingRecomputesTheLine) {
  // The rows are steps on one line, each starting from what the last one left. Count 4 gives 4 x
  // 12.5 = 50; money 30 sets the price back to 30 / 4 = 7.5; price 2.5 gives 10; an empty price
  // counts as 0. The cell typed into keeps its text, such as 30 or 2.5, while the computed one
  // gets four decimals, and the comparison is on text.
  struct Case {
    const wchar_t* selector;
    std::wstring typed;
    std::wstring count, price, money;  // the line afterwards
    const wchar_t* message;
    std::wstring totals;  // of both lines, after an accepted value
  } cases[] = {
      {L"[field=GoodsCount]", L"4", L"4", L"12.5000", L"50.0000", nullptr, L"5.0000|53.0000"},
      {L"[id=price_all]", L"30", L"4", L"7.5000", L"30", nullptr, L"5.0000|33.0000"},
      {L"[field=Price]", L"2.5", L"4", L"2.5", L"10.0000", nullptr, L"5.0000|13.0"},
      {L"[field=Price]", L"", L"4", L"", L"0.0000", nullptr, L"5.0000|3.0"},
      {L"[field=GoodsCount]", L"0", L"0", L"", L"0.0000", L"入库数量必须大于0", L""},
  };
  for (const Case& c : cases)
    if (c.message) boxes_.ExpectMessageBox(win::IDOK).Text(c.message);
  std::vector<std::wstring> got, expected;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    const element line = Line(w, 41001);
    Scan(w, kShirtB);  // a second line the totals keep counting
    // This line stays at count 1 and price 3, which is the difference between the other line and
    // the totals: 4 + 1 = 5 and 50 + 3 = 53.
    TypeInto(Line(w, 41002), L"[field=Price]", L"3");
    for (const Case& c : cases) {
      if (c.typed.empty()) {
        // Emptied with Backspace: the key-up of the last stroke recomputes.
        TypeInto(line, c.selector, L"1");
        in::Key(*line.document(), htmlayout::VK_BACK, 0, 0);
        qvview::Pump();
      } else {
        TypeInto(line, c.selector, c.typed);
      }
      got.push_back(CellOf(line, L"[field=GoodsCount]") + L"|" + CellOf(line, L"[field=Price]") + L"|" +
                    CellOf(line, L"[id=price_all]"));
      expected.push_back(c.count + L"|" + c.price + L"|" + c.money);
      // A refused value adds one entry and an accepted one two, to both lists alike, so they stay
      // in step: 4 x 2 + 1 = 9 entries.
      if (!c.message) {
        got.push_back(Text(w, L"#txt_totalcount") + L"|" + Text(w, L"#txt_totalmoney"));
        expected.push_back(c.totals);
      }
    }
  });
  EXPECT_EQ(got, expected);
}

TEST_F(StockInLines, RemarksAreNumberedToTheWidthOfTheCount) {
  const std::vector<std::wstring> nine = stock_lines::NumberedRemarks(9);
  const std::vector<std::wstring> twelve = stock_lines::NumberedRemarks(12);
  EXPECT_EQ(nine.front(), L"1");
  EXPECT_EQ(nine.back(), L"9");
  EXPECT_EQ(twelve.front(), L"01");
  // Index 8 is the ninth remark: 12 has two digits, so 9 is filled up to 09.
  EXPECT_EQ(twelve[8], L"09");
  EXPECT_EQ(twelve.back(), L"12");
  std::vector<std::wstring> remarks;
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定清空备注并且添加序号?");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    Scan(w, kShirtB);
    // Two lines need one digit, hence 1 and 2 without a zero; the button asks first, as remarks
    // already there are cleared.
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_remark")));
    qvview::Pump();
    for (const element& line : Lines(w)) remarks.push_back(CellOf(line, L"[field=Remark]"));
  });
  EXPECT_EQ(remarks, (std::vector<std::wstring>{L"1", L"2"}));
}

TEST_F(StockInLines, WarehouseChangeAskedAndUndone) {
  std::wstring kept, afterYes;
  boxes_.ExpectMessageBox(win::IDNO).Text(L"改变仓库的话会删除现有列表中的显示的数据，确定改变吗？");
  boxes_.ExpectMessageBox(win::IDYES).Text(L"改变仓库的话会删除现有列表中的显示的数据，确定改变吗？");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    // The first answer is No: the selection has to go back to 41002 and the line has to stay. The
    // same choice again, answered Yes, empties the list. The choice at the start, with no lines
    // yet, has no box queued.
    ChooseWarehouse(w, kOuterWarehouse);
    kept = std::to_wstring(GetCtrlInt(w, "#sel_warehouselist", 0)) + L"/" + std::to_wstring(Lines(w).size());
    ChooseWarehouse(w, kOuterWarehouse);
    afterYes = std::to_wstring(GetCtrlInt(w, "#sel_warehouselist", 0)) + L"/" + std::to_wstring(Lines(w).size());
  });
  EXPECT_EQ(kept, L"41002/1");
  EXPECT_EQ(afterYes, L"41001/0");
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(StockInLines, PositionButtonRunsThePickerByNameAndTakesItsChoice) {
  int picked = 0;
  std::wstring missing, name, id, caption;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"此功能暂不可用");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    Scan(w, kShirtA);
    const element line = Line(w, 41001);
    {
      // Not built yet: the registry says so.
      StandInWindows gone;
      // Takes the picker's name out of the registry, so the click ends in the message box and the
      // line has to keep position 41001. The block ends before the picker is registered below.
      gone.Unregister("GoodsPositionsSelectWindow");
      EXPECT_TRUE(in::Click(LineCell(line, L"[id=btn_add_pos]")));
      qvview::Pump();
      missing = CellOf(line, L"[field=PositionsID]");
    }
    StandIns().Register("GoodsPositionsSelectWindow", 1, [&](const StandInRun&, void* param) {
      // One map serves both ways: WarehouseID comes in from the editor, and the choice goes back
      // as PositionsID in the same map. The picker hands over just the id; finding the name
      // RK-01-02 for cell and caption is the editor's own work.
      auto* map = static_cast<json::value*>(param);
      picked = map->get_item("WarehouseID").get(0);
      map->set_item("PositionsID", json::value(41002));
    });
    EXPECT_TRUE(in::Click(LineCell(line, L"[id=btn_add_pos]")));
    qvview::Pump();
    name = CellOf(line, L"[field=PositionsName]");
    id = CellOf(line, L"[field=PositionsID]");
    caption = GetCtrlText(line, "[id=sel_pos] > caption", L"?");
  });
  EXPECT_EQ(missing, L"41001");
  EXPECT_EQ(picked, kWarehouse);
  EXPECT_EQ(name, L"RK-01-02");
  EXPECT_EQ(id, L"41002");
  EXPECT_EQ(caption, L"RK-01-02");
}

TEST_F(StockInLines, DeletingAnSnLineTakesItsCodesAlong) {
  std::wstring left;
  boxes_.ExpectMessageBox(win::IDYES).Text(L"确定从列表中删除?");
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    EXPECT_TRUE(in::Check(Find(w, L"#chk_usesn"), true));
    qvview::Pump();
    Scan(w, kShirtA);
    Scan(w, L"SN-A1");
    Scan(w, kEarphone);
    Scan(w, L"SN-E1");
    Scan(w, L"SN-E2");
    // One code of the shirt and two of the earphones; taking the earphones' line out leaves 1.
    EXPECT_EQ(Text(w, L"#txt_totalcount"), L"3.0000");
    // A plain click on the line selects it alone.
    EXPECT_TRUE(in::Click(Line(w, 41003).child(0)));
    qvview::Pump();
    EXPECT_TRUE(in::Click(Find(w, L"#btn_delete")));
    qvview::Pump();
    const element sn = Find(w, L"#tab_goodssncode_list");
    for (unsigned i = 1; i < sn.children_count(); ++i) left += sn.child(i).get_attribute(L"data-SNcode", L"") + L" ";
    EXPECT_EQ(Lines(w).size(), 1u);
    EXPECT_EQ(Text(w, L"#txt_totalcount"), L"1.0000");
  });
  EXPECT_EQ(left, L"SN-A1 ");
}

TEST_F(StockInLines, PickedSkusComeInWithTheirWholeCountsAndNoNumberIsSkipped) {
  const auto pick = [](int spec, const wchar_t* number) {
    json::value row = json::value::make_map();
    row.set_item("SpecID", json::value(std::to_wstring(spec)));
    row.set_item("Number", json::value(number));
    return row;
  };
  int source = 0;
  // Four rows go in and two lines come out: "abc" and "0" are skipped, and the skipped row for
  // 41002 does not keep the later one with 2 from coming in. The total is 3 + 2 = 5.
  StandIns().Register("GoodsSpecInfoSelectWindow", 1, [&](const StandInRun&, void* param) {
    auto* p = static_cast<SpecInfoPickParams*>(param);
    source = p->Price;
    *p->SpecInfo = {pick(41001, L"3"), pick(41002, L"abc"), pick(41003, L"0"), pick(41002, L"2")};
  });
  std::vector<std::wstring> lines;
  OpenEditor(nullptr, [&](htmlayout::CCoolWindow* w) {
    ChooseWarehouse(w, kWarehouse);
    EXPECT_TRUE(in::Click(Find(w, L"#btn_add_spec")));
    qvview::Pump();
    for (const element& line : Lines(w))
      lines.push_back(line.get_attribute(L"rec_id", L"") + L"|" + CellOf(line, L"[field=GoodsCount]"));
    EXPECT_EQ(Text(w, L"#txt_totalcount"), L"5.0000");
  });
  EXPECT_EQ(source, 2);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"41001|3", L"41002|2"}));
}

}  // namespace
}  // namespace qvtest
