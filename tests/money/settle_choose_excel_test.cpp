// The sheet and column choosers of the settlement imports, driven as a user would:
// the file picked in the open dialog, its sheets and first-row captions listed, the
// choices checked and handed back in the opener's answer block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "money/common/choose_excel_params.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/input.h"
#include "support/test_paths.h"
#include "support/win_responder.h"
#include "tests/app/app_fixture.h"
#include "tests/services/window_steps.h"

namespace {

namespace in = htmlayout::input;
using htmlayout::dom::element;

// The tests lean on the layout of this workbook: sheet 0 has six captions in its first row, sheet
// 1 has no data. A change to the file shifts the expected texts and column indexes below.
std::wstring Districts() {
  return qv::Utf8ToWide((qvtest::DataDir() / "import" / "districts.xls").string());
}

// Joins the option texts with "|" in document order, so one comparison checks content, count and
// order together. The separator is added only once `out` holds text, so a leading empty option
// leaves no trace: "" and "x" give "x".
std::wstring Options(htmlayout::CCoolWindow* w, const wchar_t* sel) {
  std::wstring out;
  for (const element& o : qvtest::Find(w, sel).select_all(L"option")) out += (out.empty() ? L"" : L"|") + o.text();
  return out;
}

class SettleChooseExcel : public qvtest::AppTest {
 protected:
  // A scripted dialog or message box that never came up is still pending here and fails the test.
  // This is how the tests prove that each expected refusal was really shown.
  void TearDown() override {
    EXPECT_EQ(boxes.PendingSteps(), 0u);
    AppTest::TearDown();
  }
  // The address of `answer` goes in as the window's in/out block, so the caller's values before
  // the call survive wherever the window writes nothing. The call is modal: the window's steps
  // must be queued with InWindow beforehand, and results are read after it returns, 1 for
  // confirmed and 2 for cancelled.
  int Run(const char* name, ChooseExcelAnswer& answer) {
    return RunWindowModalByName(name, nullptr, &answer, nullptr);
  }

  // Holds the scripted answers to file dialogs and message boxes; TearDown requires the script to
  // be used up.
  qvtest::ScriptedResponder boxes;
};

TEST_F(SettleChooseExcel, FreightChooserListsSheetsAndCaptionsAndHandsBackTheColumns) {
  boxes.ExpectFileDialog(win::FileDialogKind::Open, Districts());
  // The second sheet is empty: the captions of the first stay.
  boxes.ExpectMessageBox(win::IDOK).Text(L"Excel内无数据");
  boxes.ExpectMessageBox(win::IDOK).Text(L"物流单号和货运费对应的Excel列相同!");
  std::wstring sheets, captions, shownPath;
  // Starts at -1, which no column has, so steps that never ran cannot pass for the preselected
  // columns 1 and 2.
  int postage = -1, weight = -1;
  qvtest::InWindow("PostageChooseExcelWindow", [&](htmlayout::CCoolWindow* w) {
    in::Click(qvtest::Find(w, L"#btn_choose"));
    sheets = Options(w, L"#wd_sheet");
    captions = Options(w, L"#weight_col");
    // Read before any column is picked by hand, so these are the chooser's own preselections: 1 is
    // 省份 and 2 is 城市, counted from 0.
    postage = GetCtrlInt(w->root(), "#postage_col", -1);
    weight = GetCtrlInt(w->root(), "#weight_col", -1);
    shownPath = GetCtrlText(w->root(), "#edt_path");
    in::ChooseOption(qvtest::Find(w, L"#wd_sheet"), json::value(1));
    // `captions` came from the weight list and this reads the waybill list, so the check also
    // shows that both offer the same columns.
    EXPECT_EQ(Options(w, L"#postid_col"), captions);
    in::ChooseOption(qvtest::Find(w, L"#wd_sheet"), json::value(0));
    // Waybill and fee in one column are refused; the weight may share one.
    in::ChooseOption(qvtest::Find(w, L"#postage_col"), json::value(0));
    // The waybill column has not been touched yet, so the refusal of fee column 0 also shows that
    // the waybill list stands at 0.
    in::Click(qvtest::Find(w, L"#btn_save"));
    // A refused save must leave the window open, otherwise the choices that follow would have
    // nothing to act on.
    EXPECT_EQ(FirstOpenWindow(), w);
    in::ChooseOption(qvtest::Find(w, L"#postid_col"), json::value(5));
    in::ChooseOption(qvtest::Find(w, L"#postage_col"), json::value(3));
    // Same column as the waybill, 5, while the fee is in 3: the save passes because only waybill
    // and fee must differ.
    in::ChooseOption(qvtest::Find(w, L"#weight_col"), json::value(5));
    in::Click(qvtest::Find(w, L"#btn_save"));
  });
  ChooseExcelAnswer answer;
  EXPECT_EQ(Run("PostageChooseExcelWindow", answer), 1);
  EXPECT_EQ(sheets, L"地区|空");
  EXPECT_EQ(captions, L"物流公司|省份|城市|区县|区县别名|数量");
  EXPECT_EQ(postage, 1);
  EXPECT_EQ(weight, 2);
  EXPECT_EQ(shownPath, Districts());
  EXPECT_EQ(answer.path, Districts());
  EXPECT_EQ(answer.sheet, 0);
  EXPECT_EQ(answer.postidCol, 5);
  EXPECT_EQ(answer.postageCol, 3);
  EXPECT_EQ(answer.weightCol, 5);
}

// Both choosers share one answer block type; this one has a single column list and must leave the
// two fee fields as the caller set them.
TEST_F(SettleChooseExcel, CodChooserAsksForTheWaybillColumnAlone) {
  boxes.ExpectFileDialog(win::FileDialogKind::Open, Districts());
  // Starts true so that the check after the run fails if the window's steps were never executed.
  bool feeColumns = true;
  qvtest::InWindow("CodChooseExcelWindow", [&](htmlayout::CCoolWindow* w) {
    feeColumns = qvtest::Find(w, L"#postage_col") || qvtest::Find(w, L"#weight_col");
    in::Click(qvtest::Find(w, L"#btn_choose"));
    in::ChooseOption(qvtest::Find(w, L"#postid_col"), json::value(2));
    in::Click(qvtest::Find(w, L"#btn_save"));
  });
  ChooseExcelAnswer answer;
  // Marks both fields with a value no column index can have, so any write by the window would
  // show.
  answer.postageCol = answer.weightCol = -1;
  EXPECT_EQ(Run("CodChooseExcelWindow", answer), 1);
  EXPECT_FALSE(feeColumns);
  EXPECT_EQ(answer.sheet, 0);
  EXPECT_EQ(answer.postidCol, 2);
  EXPECT_EQ(answer.postageCol, -1) << "the waybill chooser leaves the fee columns alone";
  EXPECT_EQ(answer.weightCol, -1);
}

TEST_F(SettleChooseExcel, RefusalsAndCancel) {
  qvtest::TempDir dir;
  const std::wstring bad = qv::Utf8ToWide((dir.path() / "bad.xls").string());
  // The file exists and has the right extension, but its content is plain text, so the failure
  // comes from reading the sheets and not from a missing file.
  qvtest::WriteFileBytes(dir.path() / "bad.xls", "not a workbook");
  // Nothing chosen yet; a file that is no workbook; the dialog cancelled.
  boxes.ExpectMessageBox(win::IDOK).Text(L"请选择要导入的Excel文件!");
  boxes.ExpectFileDialog(win::FileDialogKind::Open, bad);
  boxes.ExpectMessageBox(win::IDOK).Text(L"获取该Excel的Sheet页失败(也许文件正在使用中或文件中无sheet页)!");
  // An empty path is how the script plays a cancelled open dialog.
  boxes.ExpectFileDialog(win::FileDialogKind::Open, L"");
  qvtest::InWindow("CodChooseExcelWindow", [&](htmlayout::CCoolWindow* w) {
    // The three clicks consume the script in its queued order: save without a path, choose the
    // unreadable file, choose and cancel. Swapping any two would meet the wrong box.
    in::Click(qvtest::Find(w, L"#btn_save"));
    in::Click(qvtest::Find(w, L"#btn_choose"));
    in::Click(qvtest::Find(w, L"#btn_choose"));
    // Neither the unreadable file nor the cancelled dialog may leave a path in the edit.
    EXPECT_EQ(GetCtrlText(w->root(), "#edt_path"), L"");
    in::Click(qvtest::Find(w, L"#btn_cancel"));
  });
  ChooseExcelAnswer answer;
  // Stays in the block for the next run too, where it shows that choosing a file alone writes no
  // sheet index.
  answer.sheet = -1;
  EXPECT_EQ(Run("CodChooseExcelWindow", answer), 2);
  EXPECT_TRUE(answer.path.empty());

  // Cancelling after a file was chosen leaves its path in the block, with result 2.
  boxes.ExpectFileDialog(win::FileDialogKind::Open, Districts());
  qvtest::InWindow("PostageChooseExcelWindow", [&](htmlayout::CCoolWindow* w) {
    in::Click(qvtest::Find(w, L"#btn_choose"));
    in::Click(qvtest::Find(w, L"#btn_cancel"));
  });
  EXPECT_EQ(Run("PostageChooseExcelWindow", answer), 2);
  EXPECT_EQ(answer.path, Districts());
  EXPECT_EQ(answer.sheet, -1) << "nothing else is written before 确定";

  // Without a block the dialog says so and cannot confirm.
  boxes.ExpectMessageBox(win::IDOK).Text(L"和上级窗体交互失败,请重新打开该窗口!");
  bool saveDisabled = false;
  qvtest::InWindow("PostageChooseExcelWindow", [&](htmlayout::CCoolWindow* w) {
    // The state is read while the window is open, since the variable is checked only after the
    // modal call has returned.
    saveDisabled = qvtest::Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED);
    in::Click(qvtest::Find(w, L"#btn_cancel"));
  });
  EXPECT_EQ(RunWindowModalByName("PostageChooseExcelWindow", nullptr, nullptr, nullptr), 2);
  EXPECT_TRUE(saveDisabled);
}

}  // namespace
