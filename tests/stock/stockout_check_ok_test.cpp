// 检验审核出库 on the demo stock-outs: scans raise the inspected count of their line,
// refused codes change nothing, colours and totals follow, and the window answers 1
// only when every line agrees. It writes nothing.
#include <gtest/gtest.h>

#include "stock/stockout_check_ok/stockout_check_ok_window.h"
#include "stockout_documents_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class StockoutInspection : public StockoutDocumentsOnServer {
 protected:
  static std::wstring Colour(const element& row) { return row ? row.get_style_attribute(L"background-color") : L"?"; }
  static std::wstring Inspected(htmlayout::CCoolWindow* w, int spec) {
    return CellOf(Line(w, spec), L"[field='OriginalGoodsCount']");
  }
};

TEST_F(StockoutInspection, ScansRaiseTheirLineAndOnlyAgreeingCountsConfirm) {
  std::vector<std::wstring> shown;
  std::wstring afterTwo, total, toShip, colourDone, colourOver, colourPart, colourNone;
  int lines = 0;
  int id = 44001;
  const int result = Run("StockOutCheckOkWindow", &id, [&](htmlayout::CCoolWindow* w) {
    lines = static_cast<int>(Lines(w).size());
    EXPECT_EQ(Text(w, L"#sel_stockoutid"), L"CK2026120444001");
    colourNone = Colour(Line(w, 44001));
    Scan(w, L"6944000000001");
    colourPart = Colour(Line(w, 44001));
    Scan(w, L"6944000000001");
    afterTwo = Inspected(w, 44001);
    colourDone = Colour(Line(w, 44001));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"没有找到该条码对应的货品!");
    Scan(w, L"NO-SUCH-CODE");
    EXPECT_EQ(Text(w, L"#edt_barcode"), L"NO-SUCH-CODE");  // kept for correction
    boxes_.ExpectMessageBox(win::IDOK).Text(L"出库单不含此货品!");
    Scan(w, L"6900001000001");
    boxes_.ExpectMessageBox(win::IDOK).Text(L"存在检验量不等于出库量的货品");
    Save(w);  // 0.5 of XL still missing
    Scan(w, L"6944000000002");  // one whole piece: more than 0.5
    colourOver = Colour(Line(w, 44002));
    boxes_.ExpectMessageBox(win::IDOK).Text(L"存在检验量不等于出库量的货品");
    Save(w);
    TypeInto(Line(w, 44002), L"[field='OriginalGoodsCount']", L"0.5");
    Line(w, 44001).find_first(L"[field='OriginalGoodsCount']").set_focus();
    qvview::Pump();
    total = Text(w, L"#originalgoodscount");
    toShip = Text(w, L"#goods_count");
    Save(w);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(afterTwo, L"2");
  EXPECT_EQ(colourNone, L"#FFFFFF");
  EXPECT_EQ(colourPart, L"#FFFF37");
  EXPECT_EQ(colourDone, L"#53FF53");
  EXPECT_EQ(colourOver, L"#FF9999");
  EXPECT_EQ(total, L"2.5");
  EXPECT_EQ(toShip, L"2.5");
  EXPECT_EQ(StatusOf(44001), "0");  // nothing written
}

// A column of counts is typed with Enter between them: the focus goes down a line,
// stays on the last one, and Up goes back; each line reached is refreshed.
TEST_F(StockoutInspection, EnterInACountGoesOnToTheNextLinesCount) {
  std::vector<bool> onSecond;
  std::wstring total;
  int id = 44001;
  Run("StockOutCheckOkWindow", &id, [&](htmlayout::CCoolWindow* w) {
    const element first = Line(w, 44001).find_first(L"[field='OriginalGoodsCount']");
    const element second = Line(w, 44002).find_first(L"[field='OriginalGoodsCount']");
    htmlayout::Document& doc = *first.document();
    TypeInto(Line(w, 44001), L"[field='OriginalGoodsCount']", L"2");
    in::Key(doc, htmlayout::VK_RETURN, 0, L'\r');
    qvview::Pump();
    onSecond.push_back(doc.focus() == second);
    total = Text(w, L"#originalgoodscount");
    in::Key(doc, htmlayout::VK_RETURN, 0, L'\r');
    onSecond.push_back(doc.focus() == second);
    in::Key(doc, htmlayout::VK_UP);
    onSecond.push_back(doc.focus() == second);
    onSecond.push_back(doc.focus() == first);
  });
  EXPECT_EQ(onSecond, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(total, L"2");
}

TEST_F(StockoutInspection, ALineWithoutEnoughStockIsPinkAndABadIdEnds) {
  std::wstring background;
  int id = 44002, none = 0;
  Run("StockOutCheckOkWindow", &id, [&](htmlayout::CCoolWindow* w) {
    background = Line(w, 44002).get_style_attribute(L"background");
  });
  EXPECT_EQ(background, L"pink");  // 5 to ship, 1 in stock
  boxes_.ExpectMessageBox(win::IDOK).Text(L"无效的出库单ID!");
  EXPECT_EQ(Run("StockOutCheckOkWindow", &none, [](htmlayout::CCoolWindow*) {}), 2);
}

TEST(StockoutInspectionColours, FollowTheInspectedCountAgainstTheCount) {
  using stockout_check_ok::CountOf;
  using stockout_check_ok::InspectionColour;
  EXPECT_STREQ(InspectionColour(CountOf(L"2"), CountOf(L"2.000")), L"#53FF53");
  EXPECT_STREQ(InspectionColour(CountOf(L"2"), CountOf(L"3")), L"#FF9999");
  EXPECT_STREQ(InspectionColour(CountOf(L"2"), CountOf(L"0.5")), L"#FFFF37");
  EXPECT_STREQ(InspectionColour(CountOf(L"2"), CountOf(L"")), L"#FFFFFF");
  EXPECT_STREQ(InspectionColour(CountOf(L"0"), CountOf(L"abc")), L"#53FF53");  // unreadable counts as 0
}

}  // namespace
}  // namespace qvtest
