// Saved filter presets of the print centre: the panel's values under a name, shown as
// tags above the panel; a tag brings them back (the list changes with the next run).
#include <exception>
#include <map>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/filter_preset_tags.h"
#include "orders/trade_print/trade_print_window.h"

using htmlayout::dom::element;

namespace {

FilterPresetPanel PrintPresetPanel(CTradePrintWindow* w, const element& tags, GoodsConditionSet& goods, int& classId,
                                   std::map<int, std::wstring>& simpleGoods) {
  return {&kPrintCentrePresets, tags, FindCtrl(w, "body"), {&goods, &classId, &simpleGoods}, w->hwnd()};
}

}  // namespace

void CTradePrintWindow::LoadFilterTags() {
  LoadFilterPresetTags(PrintPresetPanel(this, filterPanel_, goods_, simpleGoodsClassId_, simpleGoodsConditions_));
}

void CTradePrintWindow::OnSaveFilter() {
  SaveFilterPresetOfPanel(PrintPresetPanel(this, filterPanel_, goods_, simpleGoodsClassId_, simpleGoodsConditions_));
}

bool CTradePrintWindow::OnFilterTagClick(const element& span, void*) {
  OnFilterReset();
  const RestoredFilterPreset r = RestoreFilterPresetOfPanel(
      PrintPresetPanel(this, filterPanel_, goods_, simpleGoodsClassId_, simpleGoodsConditions_), span.text());
  if (r.kind == 1) ShowGoodsConditionInfo();
  if (r.message) {
    ShowMessage(false, r.message, hwnd());
  } else if (r.kind == 2) {
    try {
      ShowSimpleGoodsInfo(false);
    } catch (const std::exception&) {
      ShowMessage(false, L"加载失败!", hwnd());
    }
  }
  return true;
}

bool CTradePrintWindow::OnFilterTagDelete(const element& del, void*) {
  DeleteFilterPresetOfTag(PrintPresetPanel(this, filterPanel_, goods_, simpleGoodsClassId_, simpleGoodsConditions_),
                          del);
  return true;
}
