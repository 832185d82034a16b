#include "money/common/choose_excel.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kChooserExcelFilter[] = L"Excel文件 (*.xls)\0*.xls\0\0";

}  // namespace

CChooseExcelWindow::~CChooseExcelWindow() = default;

void CChooseExcelWindow::OnCreate(void* param) {
  answer_ = static_cast<ChooseExcelAnswer*>(param);
  loaded_ = false;
  if (answer_) return;
  Say(L"和上级窗体交互失败,请重新打开该窗口!");
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
}

bool CChooseExcelWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CChooseExcelWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_choose", BUTTON_CLICK, &W::OnChooseFile),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wd_sheet", SELECT_SELECTION_CHANGED, &W::LoadColumnNames),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CChooseExcelWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
}

bool CChooseExcelWindow::LoadSheetNames(CChooseExcelWindow* chooser, const std::wstring& path,
                                        std::vector<std::wstring>& names) {
  std::vector<std::wstring> found;
  const ListImport::LoadError e = ListImport::ListSheetNames(path, &found);
  // A workbook that cannot be read, or has no sheet, leaves the one chosen before in
  // place and live: its sheets stay listed, so choosing another of them must still list
  // that sheet's columns, or the answer would pair a sheet with another one's columns.
  if (e != ListImport::LoadError::None || found.empty()) return false;
  chooser->loaded_ = true;
  chooser->workbook_ = path;
  chooser->sheetCount_ = found.size();
  names.insert(names.end(), found.begin(), found.end());
  return true;
}

void CChooseExcelWindow::OnChooseFile() {
  const std::wstring path = ChooseFileToOpen(nullptr, kChooserExcelFilter, hwnd(), nullptr);
  if (path.empty()) return;
  std::vector<std::wstring> names;
  if (!LoadSheetNames(this, path, names))
    return Say(L"获取该Excel的Sheet页失败(也许文件正在使用中或文件中无sheet页)!");
  if (!FillSelectOptions(this, "#wd_sheet", names, true)) return Say(L"加载sheet页失败!");
  LoadColumnNames();
  if (answer_) answer_->path = path;
  SetCtrlText(this, "#edt_path", path);
}

void CChooseExcelWindow::LoadColumnNames() {
  const int index = GetCtrlInt(this, "#wd_sheet", -1);
  if (!loaded_ || index < 0 || static_cast<std::size_t>(index) >= sheetCount_) return;
  ListImport::Sheet sheet;
  // The first row holds the headings; a sheet that cannot be read counts as empty.
  if (ListImport::LoadSheet(workbook_, index, &sheet) != ListImport::LoadError::None || sheet.RowCount() == 0)
    return Say(L"Excel内无数据");
  // Every column the sheet uses is offered, a heading or not.
  std::vector<std::wstring> columns;
  for (int c = 0; c < sheet.ColumnCount(); ++c) columns.push_back(BasicTools::GetExcelCellText(sheet, 0, c));
  for (const char* select : ColumnSelects()) FillSelectOptions(this, select, columns, true);
  AfterColumnsFilled();
}

void CChooseExcelWindow::OnSave() {
  if (!answer_) return Say(L"交互失败,请重新打开该窗口!");
  if (answer_->path.empty()) return Say(L"请选择要导入的Excel文件!");
  if (Trim(GetCtrlText(this, "#wd_sheet>caption", L"")).empty()) return Say(L"请选择Excel的Sheet页!");
  if (Trim(GetCtrlText(this, "#postid_col>caption", L"")).empty())
    return Say(L"请选择物流单号对应的Excel列!");
  if (!CheckOwnColumns()) return;
  answer_->sheet = GetCtrlInt(this, "#wd_sheet", 0);
  answer_->postidCol = GetCtrlInt(this, "#postid_col", 0);
  WriteOwnColumns(*answer_);
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}
