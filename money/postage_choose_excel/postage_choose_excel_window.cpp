#include "money/postage_choose_excel/postage_choose_excel_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_import/sheet_reader.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kExcelFilter[] =
    L"Excel文件 (*.xls;*.xlsx;*.csv)\0*.xls;*.xlsx;*.csv\0All Files(*.*)\0*.*\0";

}  // namespace

const WindowClassRegistration& CPostageChooseExcelWindow::Registration() {
  static const WindowClassRegistration r{"PostageChooseExcelWindow",
                                         "CPostageChooseExcelWindow",
                                         L"money/money_settle/postage_choose_excel.html",
                                         L"选择Excel",
                                         600,
                                         400,
                                         0x92CC0000,
                                         0x92CC0000,
                                         0};
  return r;
}

const WindowClassRegistration& CCodChooseExcelWindow::Registration() {
  static const WindowClassRegistration r{"CodChooseExcelWindow",
                                         "CCodChooseExcelWindow",
                                         L"money/money_settle/cod_choose_excel.html",
                                         L"选择Excel",
                                         600,
                                         400,
                                         0x92CC0000,
                                         0x92CC0000,
                                         0};
  return r;
}

void CPostageChooseExcelWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  if (map_ && !map_->is_map()) map_ = nullptr;
  loaded_ = false;
  if (!map_) {
    ShowMessage(false, L"和上级窗体交互失败,请重新打开该窗口!", hwnd());
    SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  }
}

bool CPostageChooseExcelWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPostageChooseExcelWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_choose", BUTTON_CLICK, &W::OnChooseFile),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wd_sheet", SELECT_SELECTION_CHANGED, &W::OnSheetChanged),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CPostageChooseExcelWindow::LoadSheetNames(const std::wstring& path, std::vector<std::wstring>& names) {
  loaded_ = ListImport::ListSheetNames(path, &names) == ListImport::LoadError::None;
  return loaded_;
}

void CPostageChooseExcelWindow::OnChooseFile() {
  const std::wstring path = ChooseFileToOpen(nullptr, kExcelFilter, hwnd(), nullptr);
  if (path.empty()) return;
  std::vector<std::wstring> names;
  if (!LoadSheetNames(path, names))
    return ShowMessage(false, L"获取该Excel的Sheet页失败(也许文件正在使用中或文件中无sheet页)!", hwnd());
  path_ = path;
  if (!FillSelectOptions(this, "#wd_sheet", names, true)) return ShowMessage(false, L"加载sheet页失败!", hwnd());
  OnSheetChanged();
  if (map_) map_->set_item("path", json::value(path));
  SetCtrlText(this, "#edt_path", path);
}

bool CPostageChooseExcelWindow::OnSheetChanged() {
  if (!loaded_) return true;
  const int sheetIndex = GetCtrlInt(this, "#wd_sheet", -1);
  if (sheetIndex < 0) return true;
  ListImport::Sheet sheet;
  // The first row holds the headings; a sheet that cannot be read counts as empty.
  if (ListImport::LoadSheet(path_, sheetIndex, &sheet) != ListImport::LoadError::None || sheet.RowCount() == 0) {
    ShowMessage(false, L"Excel内无数据", hwnd());
    return true;
  }
  int last = -1;
  for (int c = 0; c < ListImport::kMaxSheetColumns; ++c)
    if (sheet.Cell(0, c)) last = c;
  std::vector<std::wstring> captions;
  for (int c = 0; c <= last; ++c) captions.push_back(BasicTools::GetExcelCellText(sheet, 0, c));
  FillSelectOptions(this, "#postid_col", captions, true);
  if (WithFeeColumns()) {
    FillSelectOptions(this, "#postage_col", captions, true);
    FillSelectOptions(this, "#weight_col", captions, true);
    SetCtrlInt(this, "#postage_col", 1);
    SetCtrlInt(this, "#weight_col", 2);
  }
  return true;
}

void CPostageChooseExcelWindow::OnConfirm() {
  if (!map_) return ShowMessage(false, L"交互失败,请重新打开该窗口!", hwnd());
  if (map_->get_item("path").to_string().empty()) return ShowMessage(false, L"请选择要导入的Excel文件!", hwnd());
  if (Trim(GetCtrlText(this, "#wd_sheet>caption", L"")).empty())
    return ShowMessage(false, L"请选择Excel的Sheet页!", hwnd());
  if (Trim(GetCtrlText(this, "#postid_col>caption", L"")).empty())
    return ShowMessage(false, L"请选择物流单号对应的Excel列!", hwnd());
  if (WithFeeColumns()) {
    if (Trim(GetCtrlText(this, "#postage_col>caption", L"")).empty())
      return ShowMessage(false, L"请选择货运费对应的Excel列!", hwnd());
    if (GetCtrlInt(this, "#postage_col", -1) == GetCtrlInt(this, "#postid_col", -1))
      return ShowMessage(false, L"物流单号和货运费对应的Excel列相同!", hwnd());
  }
  map_->set_item("sheet", json::value(GetCtrlInt(this, "#wd_sheet", -1)));
  map_->set_item("postid_col", json::value(GetCtrlInt(this, "#postid_col", -1)));
  if (WithFeeColumns()) {
    map_->set_item("postage_col", json::value(GetCtrlInt(this, "#postage_col", -1)));
    map_->set_item("weight_col", json::value(GetCtrlInt(this, "#weight_col", -1)));
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CPostageChooseExcelWindow);
QV_REGISTER_WINDOW(CCodChooseExcelWindow);
