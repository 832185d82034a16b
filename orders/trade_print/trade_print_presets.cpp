// Saved filter presets of the print centre: the panel's values under a name, shown as
// tags above the panel; a tag brings them back (the list changes with the next run).
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "orders/common/filter_presets.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textfuncs.h"
#include "services/trade_utils/filter_groups.h"

using htmlayout::dom::element;

namespace {

TradeUtils::FilterControls PrintPresetControls(CTradePrintWindow* w) {
  const element root = FindCtrl(w, "body");
  return root ? root.select_all(L"#tradesort input[id],#tradesort widget[id],#tradesort select[id]")
              : TradeUtils::FilterControls();
}

}  // namespace

void CTradePrintWindow::LoadFilterTags() {
  try {
    for (const std::wstring& name : ListFilterPresets(kPrintCentrePresets))
      TradeUtils::AddFilterGroupTag(filterPanel_, name);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

void CTradePrintWindow::OnSaveFilter() {
  std::wstring name;
  if (!PromptText(name, L"输入保存名称:", hwnd(), L"输入保存名称", L"", kPromptLine, nullptr)) return;
  name = Trim(name);
  if (name.empty()) {
    ShowMessage(false, L"备注不能为空", hwnd());
    return;
  }
  try {
    if (FilterPresetExists(kPrintCentrePresets, name)) {
      ShowMessage(false, L"备注名称不能重复", hwnd());
      return;
    }
    TradeUtils::AddFilterGroupTag(filterPanel_, name);
    TradeUtils::SaveFilterGroup(name, kPrintCentrePresets.type, PrintPresetControls(this));
    SaveFilterPresetGoods(kPrintCentrePresets, name,
                          {&goods_, &simpleGoodsClassId_, &simpleGoodsConditions_});
  } catch (const std::exception&) {
    ShowMessage(false, L"保存失败!", hwnd());
  }
}

bool CTradePrintWindow::OnFilterTagClick(const element& span, void*) {
  OnFilterReset();
  const std::wstring name = span.text();
  try {
    TradeUtils::LoadFilterGroup(element(), name, kPrintCentrePresets.type, PrintPresetControls(this));
    const RestoredFilterPreset r = RestoreFilterPresetGoods(
        kPrintCentrePresets, name, {&goods_, &simpleGoodsClassId_, &simpleGoodsConditions_});
    if (r.kind == 1) ShowGoodsConditionInfo();
    if (r.message) {
      ShowMessage(false, r.message, hwnd());
    } else if (r.kind == 2) {
      ShowSimpleGoodsInfo(false);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"加载失败!", hwnd());
  }
  return true;
}

bool CTradePrintWindow::OnFilterTagDelete(const element& del, void*) {
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"是否删除筛选结果")) return true;
  const element tag = del.parent();
  const element span = tag ? tag.child(0) : element();
  const std::wstring name = span ? span.text() : std::wstring();
  try {
    DeleteFilterPreset(kPrintCentrePresets, name);
  } catch (const std::exception&) {
    ShowMessage(false, L"删除失败!", hwnd());
    return true;
  }
  if (tag) tag.destroy();
  ShowMessage(false, L"删除成功!", hwnd());
  return true;
}
