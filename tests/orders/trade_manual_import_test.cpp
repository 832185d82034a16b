// The manual order's goods from a sheet: rows of one code add up on one line (its
// price and rate from the first), a picked line takes the whole count, empty and bad
// rates, a pack code gives a pack line, an unknown code is reported, and the amounts
// follow in every case.
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/common/error_list.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/sheet_rows.h"
#include "tests/orders/trade_manual_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

class TradeManualImportTest : public TradeManualTest {
 protected:
  void SetUp() override {
    TradeManualTest::SetUp();
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      const auto* list = static_cast<const CErrorList*>(param);
      report_.push_back(list->Header);
      for (const std::wstring& r : list->Rows) report_.push_back(r);
    });
  }
  std::vector<std::wstring> report_;
};

TEST_F(TradeManualImportTest, RowsBecomeLinesOrAddToThem) {
  db_.Exec("insert into g_goods_barcode values(102, 'BC-102', 0, 1)");
  Sheet("商家编码,货品名称,数量,折扣,单价,备注\n"
        "A-101,保温杯,2,,10,红\n"
        "A-101,保温杯,3,0.5,99,蓝\n"
        "A-102,保温杯,2,,20,\n"
        "B-103,杯垫,1,abc,12.5,\n"
        "P-101,杯子套装,1,0.9,60,\n"
        "X-999,未知货品,1,,5,\n");
  CTradeManualWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#price_type"), json::value(2)));
  Scan(w, L"BC-102");
  Edit(Cell(Lines(w)[0], L"SellCount"), L"1.5");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_import_goods")));
  qvview::Pump();
  // The picked line keeps its wholesale price; the sheet's lines keep the sheet's.
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"102:3:19.0000:1.0000:19.0000:57.0000",
                                                       "101:5:10:1:10.0000:50.0000",
                                                       "103:1:12.5:0:0.0000:0.0000",
                                                       "101:1:60:0.9:54.0000:54.0000"}));
  const std::vector<element> lines = Lines(w);
  EXPECT_EQ(CellText(lines[1], L"Remark"), L"红");
  EXPECT_EQ(CellText(lines[1], L"AvailableCount"), L"45.0000");
  EXPECT_EQ(lines[3].get_attribute(L"data-bFit", L""), L"1");
  EXPECT_EQ(decimal(lines[3].get_attribute(L"data-SpecWeight", L"")), decimal("0.75"));
  EXPECT_EQ(report_, (std::vector<std::wstring>{L"商家编码***货品名称***规格***错误原因",
                                                L"X-999****未知货品*** ***未找到商品编码对应的货品"}));
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"179.5000");
  EXPECT_EQ(Find(w, L"#tradegoods").get_attribute(L"changed", L""), L"true");

  // Every row taken: "导入成功".
  report_.clear();
  Sheet("商家编码,数量,单价\nA-101,1,10\n");
  ExpectBox(L"导入成功");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_import_goods")));
  qvview::Pump();
  EXPECT_EQ(CellText(Lines(w)[1], L"SellCount"), L"6");
  EXPECT_TRUE(report_.empty());
  win::DestroyWindow(w->hwnd());
}

// A sheet read ahead in a few statements gives the lines and report texts its rows give
// one by one: a code twice, a code two SKUs share (the first SKU wins), a case variant,
// an empty code, a pack, a code already lined, unknown codes between found ones, and more
// codes than one statement carries, some with stock and some without.
TEST_F(TradeManualImportTest, SheetReadAheadGivesWhatRowByRowGives) {
  db_.Exec("insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecCode, SpecBarcode) values(104, 21, '灰', "
           "'D2', 'A-101')");
  std::vector<std::map<std::wstring, std::wstring>> rows;
  auto row = [&](const std::wstring& code, const std::wstring& count, const std::wstring& price,
                 const std::wstring& rate = L"", const std::wstring& remark = L"") {
    rows.push_back({{L"SpecBarcode", code}, {L"GoodsName", L"名" + code}, {L"num", count}, {L"Price", price},
                    {L"SellDis", rate}, {L"Remark", remark}});
  };
  row(L"A-101", L"2", L"10", L"", L"红");
  row(L"X-1", L"1", L"5");
  row(L"A-101", L"3", L"99", L"0.5", L"蓝");
  row(L"a-101", L"1", L"10");
  row(L"B-103", L"1", L"12.5", L"abc");
  row(L"P-101", L"1", L"60", L"0.9");
  row(L"", L"1", L"1");
  row(L"A-102", L"4", L"20");
  for (int i = 0; i < 150; ++i) {
    const int id = 2001 + i;
    db_.Exec("insert into g_goods_goodsspec(SpecID, GoodsID, SpecName, SpecCode, SpecBarcode, SpecWeight) values(" +
             std::to_string(id) + ", 21, 'S" + std::to_string(id) + "', 'E', 'N-" + std::to_string(id) + "', 0.1)");
    if (i % 2 == 0)
      db_.Exec("insert into g_stock_spec(SpecID, WarehouseID, Stock, SndCount) values(" + std::to_string(id) + ", 1, " +
               std::to_string(10 + i) + ", 1), (" + std::to_string(id) + ", 2, 99, 0)");
    row(L"N-" + std::to_wstring(id), std::to_wstring(1 + i % 3), L"7.5");
    if (i % 40 == 0) row(L"U-" + std::to_wstring(i), L"1", L"1");
  }
  row(L"N-2003", L"2", L"1");
  row(L"N-2149", L"1", L"1");

  std::vector<std::string> whole;
  auto importInto = [&](bool readAhead, std::vector<std::wstring>& errors) {
    CTradeManualWindow* w = OpenTab();
    EXPECT_NE(w, nullptr);
    if (!w) return std::vector<std::string>();
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#warehouse"), json::value(1)));
    qvview::Pump();
    w->AddGoodsLineById(102, false);
    const std::size_t single = Sent("SpecBarCode=:Barcode");
    if (readAhead) {
      errors = w->ImportGoodsRows(ListImport::SheetRowsOf(rows));
      EXPECT_EQ(Sent("SpecBarCode=:Barcode"), single) << "no code is looked up alone";
    } else {
      for (const auto& r : ListImport::SheetRowsOf(rows).rows)  // lives to the loop's end
        errors.push_back(w->ImportGoodsRow(r));
    }
    w->RecalcOrderAmounts();
    std::vector<std::string> out = LineFigures(w);
    for (const element& l : Lines(w))
      out.push_back(qv::WideToUtf8(CellText(l, L"AvailableCount") + L"|" + CellText(l, L"Remark") + L"|" +
                                   CellText(l, L"GoodsName") + L"|" + l.get_attribute(L"data-bFit", L"") + L"|" +
                                   l.get_attribute(L"data-SpecWeight", L"")));
    out.push_back(qv::WideToUtf8(Ctrl(w, "#edt_goodstotal")));
    // Every cell and attribute of every line, as a line bound by its own statement has them.
    for (const element& l : Lines(w)) whole.push_back(qv::WideToUtf8(l.html(true)));
    win::DestroyWindow(w->hwnd());
    return out;
  };
  std::vector<std::wstring> oneByOne, ahead;
  const std::vector<std::string> expected = importInto(false, oneByOne);
  const std::vector<std::string> wholeOneByOne = std::exchange(whole, {});
  EXPECT_EQ(importInto(true, ahead), expected);
  EXPECT_EQ(ahead, oneByOne);
  ASSERT_EQ(whole.size(), wholeOneByOne.size());
  for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(whole[i], wholeOneByOne[i]) << "line " << i;
  // What both give, so they cannot agree on nothing.
  ASSERT_EQ(expected.size(), 2 * (4u + 150u) + 1);
  EXPECT_EQ(expected[0], "102:5:20.0000:1.0000:20.0000:100.0000");
  EXPECT_EQ(expected[1], "101:5:10:1:10.0000:50.0000");
  EXPECT_EQ(expected[4], "2001:1:7.5:1:7.5000:7.5000");
  EXPECT_EQ(expected[6], "2003:5:7.5:1:7.5000:37.5000");
  EXPECT_EQ(expected[4 + 154], "9.0000||杯垫|0|0.1000");
  EXPECT_EQ(expected[5 + 154], "0.0000||杯垫|0|0.1000");
  std::vector<std::wstring> reported;
  for (const std::wstring& e : oneByOne)
    if (!e.empty()) reported.push_back(e.substr(0, e.find(L"****")));
  EXPECT_EQ(reported, (std::vector<std::wstring>{L"X-1", L"a-101", L"", L"U-0", L"U-40", L"U-80", L"U-120"}));
}

}  // namespace
}  // namespace qvtest
