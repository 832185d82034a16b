// The manual order's goods from a sheet: rows of one code add up on one line (its
// price and rate from the first), a picked line takes the whole count, empty and bad
// rates, a pack code gives a pack line, an unknown code is reported, and the amounts
// follow in every case.
#include <fstream>

#include "app/common/error_list.h"
#include "services/list_import/import_excel.h"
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
  void TearDown() override {
    ListImport::SetImportChoices({});
    TradeManualTest::TearDown();
  }
  // The sheet as a CSV file, its columns mapped by their captions.
  void Sheet(const std::string& text) {
    const std::string path = (dir_.path() / "goods.csv").string();
    std::ofstream(path, std::ios::binary) << text;
    ListImport::ImportChoices choices;
    choices.selectFile = [path](win::HWND, const std::wstring&, std::wstring* p, int* sheet) {
      *p = qv::Utf8ToWide(path);
      *sheet = 0;
      return true;
    };
    choices.mapColumns = [](win::HWND, const std::vector<ListImport::ImportColumn>& columns,
                            const std::vector<std::wstring>& headings, std::vector<std::vector<std::wstring>>* chosen) {
      std::wstring missing;
      *chosen = ListImport::PresetMapping(columns, headings, &missing);
      return missing.empty();
    };
    ListImport::SetImportChoices(choices);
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

}  // namespace
}  // namespace qvtest
