// The Excel sheet and column chooser of the cash-on-delivery import over real .xls
// files (tests/data/import/make_cod_xls.py): the sheets and the first row's columns in
// their places, a sheet without rows, the confirmation's checks and the answer block.
#include <filesystem>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "money/common/choose_excel_params.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "services/list_import/sheet_reader.h"
#include "support/test_paths.h"
#include "tests/settings/settings_fixture.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

std::wstring Workbook(const char* name) {
  return qv::Utf8ToWide((DataDir() / "import" / name).string());
}

// "value:text" of the drop-down's options.
std::vector<std::wstring> Options(htmlayout::CCoolWindow* w, const wchar_t* sel) {
  std::vector<std::wstring> out;
  for (const element& o : Find(w, sel).select_all(L"option"))
    out.push_back(o.get_attribute(L"value", L"") + L":" + o.text());
  return out;
}

TEST(ChooseExcelSheets, NamesInWorkbookOrder) {
  std::vector<std::wstring> names;
  EXPECT_EQ(ListImport::ListSheetNames(Workbook("cod_sheets.xls"), &names), ListImport::LoadError::None);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"订单", L"汇总", L"Sheet3"}));
  names.clear();
  // a file that is no workbook, whatever its name says
  EXPECT_EQ(ListImport::ListSheetNames(Workbook("make_cod_xls.py"), &names), ListImport::LoadError::File);
  EXPECT_EQ(ListImport::ListSheetNames(Workbook("no_such.xls"), &names), ListImport::LoadError::File);
  EXPECT_TRUE(names.empty());
}

class CodChooseExcelTest : public SettingsTest {
 protected:
  void Choose(const char* file) { boxes_.ExpectFileDialog(win::FileDialogKind::Open, Workbook(file)); }
  static void Click(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    EXPECT_TRUE(htmlayout::input::Click(Find(w, sel))) << qv::WideToUtf8(sel);
    qvview::Pump();
  }
};

TEST_F(CodChooseExcelTest, SheetsAndHeaderCellsKeepTheirPlaces) {
  ChooseExcelAnswer answer;
  std::vector<std::wstring> sheets, columns, summaryColumns;
  std::wstring path, caption;
  Choose("cod_sheets.xls");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"Excel内无数据");
  const int result = Run("CodChooseExcelWindow", &answer, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_choose");
    sheets = Options(w, L"#wd_sheet");
    columns = Options(w, L"#postid_col");
    path = GetCtrlText(w, "#edt_path");
    caption = GetCtrlText(w, "#wd_sheet>caption");
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#wd_sheet"), json::value(1)));
    qvview::Pump();
    summaryColumns = Options(w, L"#postid_col");
    // The third sheet has no rows: told, and the columns of 汇总 stay.
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#wd_sheet"), json::value(2)));
    qvview::Pump();
    EXPECT_EQ(Options(w, L"#postid_col"), summaryColumns);
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#wd_sheet"), json::value(0)));
    qvview::Pump();
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#postid_col"), json::value(3)));
    qvview::Pump();
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(sheets, (std::vector<std::wstring>{L"0:订单", L"1:汇总", L"2:Sheet3"}));
  EXPECT_EQ(columns, (std::vector<std::wstring>{L"0:运单号", L"1:金额", L"2:", L"3:备注"}));
  EXPECT_EQ(summaryColumns, (std::vector<std::wstring>{L"0:合计", L"1:20.5"}));
  EXPECT_EQ(caption, L"订单");
  EXPECT_EQ(path, Workbook("cod_sheets.xls"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(answer.path, Workbook("cod_sheets.xls"));
  EXPECT_EQ(answer.sheet, 0);
  EXPECT_EQ(answer.postidCol, 3);
}

TEST_F(CodChooseExcelTest, ConfirmationNeedsFileSheetAndNamedColumn) {
  ChooseExcelAnswer answer;
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要导入的Excel文件!");
  boxes_.ExpectFileDialog(win::FileDialogKind::Open, Workbook("make_cod_xls.py"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取该Excel的Sheet页失败(也许文件正在使用中或文件中无sheet页)!");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择要导入的Excel文件!");
  // A first sheet without rows: told at once, no columns to confirm.
  Choose("cod_first_empty.xls");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"Excel内无数据");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择物流单号对应的Excel列!");
  // The empty third header cell cannot be confirmed either.
  Choose("cod_sheets.xls");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择物流单号对应的Excel列!");
  std::vector<std::wstring> emptyColumns;
  const int result = Run("CodChooseExcelWindow", &answer, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_save");
    Click(w, L"#btn_choose");
    Click(w, L"#btn_save");
    Click(w, L"#btn_choose");
    emptyColumns = Options(w, L"#postid_col");
    Click(w, L"#btn_save");
    Click(w, L"#btn_choose");
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#postid_col"), json::value(2)));
    qvview::Pump();
    Click(w, L"#btn_save");
    Click(w, L"#btn_cancel");
  });
  EXPECT_TRUE(emptyColumns.empty());
  EXPECT_NE(result, 1);
  EXPECT_EQ(answer.path, Workbook("cod_sheets.xls"));
}

// A second file that is no workbook leaves the first one chosen: its other sheet still
// lists its own columns, so the answer never pairs a sheet with another one's columns.
TEST_F(CodChooseExcelTest, AFileThatCannotBeReadKeepsTheChosenWorkbookLive) {
  ChooseExcelAnswer answer;
  std::vector<std::wstring> columns;
  std::wstring shownPath;
  Choose("cod_sheets.xls");
  boxes_.ExpectFileDialog(win::FileDialogKind::Open, Workbook("make_cod_xls.py"));
  boxes_.ExpectMessageBox(win::IDOK).Text(L"获取该Excel的Sheet页失败(也许文件正在使用中或文件中无sheet页)!");
  const int result = Run("CodChooseExcelWindow", &answer, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_choose");
    Click(w, L"#btn_choose");
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#wd_sheet"), json::value(1)));
    qvview::Pump();
    columns = Options(w, L"#postid_col");
    shownPath = GetCtrlText(w, "#edt_path");
    EXPECT_TRUE(htmlayout::input::ChooseOption(Find(w, L"#postid_col"), json::value(1)));
    qvview::Pump();
    Click(w, L"#btn_save");
  });
  EXPECT_EQ(columns, (std::vector<std::wstring>{L"0:合计", L"1:20.5"}));
  EXPECT_EQ(shownPath, Workbook("cod_sheets.xls"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(answer.path, Workbook("cod_sheets.xls"));
  EXPECT_EQ(answer.sheet, 1);
  EXPECT_EQ(answer.postidCol, 1);
}

// A column the first row leaves without heading is offered all the same, in its place.
TEST_F(CodChooseExcelTest, EveryColumnTheSheetUsesIsOffered) {
  TempDir dir;
  WriteFileBytes(dir / "cod.csv", "运单号,金额\nSF1001,12.5,到付\n");
  boxes_.ExpectFileDialog(win::FileDialogKind::Open, qv::Utf8ToWide((dir / "cod.csv").string()));
  std::vector<std::wstring> columns;
  ChooseExcelAnswer answer;
  Run("CodChooseExcelWindow", &answer, [&](htmlayout::CCoolWindow* w) {
    Click(w, L"#btn_choose");
    columns = Options(w, L"#postid_col");
  });
  EXPECT_EQ(columns, (std::vector<std::wstring>{L"0:运单号", L"1:金额", L"2:"}));
}

TEST_F(CodChooseExcelTest, WithoutAnAnswerBlockConfirmIsDisabled) {
  boxes_.ExpectMessageBox(win::IDOK).Text(L"和上级窗体交互失败,请重新打开该窗口!");
  bool disabled = false;
  Run("CodChooseExcelWindow", nullptr, [&](htmlayout::CCoolWindow* w) {
    disabled = (Find(w, L"#btn_save").get_state() & htmlayout::STATE_DISABLED) != 0;
  });
  EXPECT_TRUE(disabled);
}

}  // namespace
}  // namespace qvtest
