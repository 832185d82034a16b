/*
 * Collects up to three import options from checkboxes and passes them as a map of 0 and 1 to
 * StockUtils::ImportPositions. The boxes themselves hold the state: a change in a [group] box may
 * force and lock another one, and saving reads them all afresh.
 */
#include "stock/position_import_setting/position_import_setting_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/stock_utils/position_imports.h"

using htmlayout::dom::element;

const WindowClassRegistration& CStockPositionImportSettingWindow::Registration() {
  static const WindowClassRegistration r{"StockPositionImportSettingWindow", "CStockPositionImportSettingWindow",
                                         L"Stock/stock_positions/stock_positions_import_setting.html",
                                         L"货位库存导入设置", 600, 300, 0x928C0000, 0x928C0000, 0};
  return r;
}

bool CStockPositionImportSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPositionImportSettingWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[group]", BUTTON_STATE_CHANGED, &W::OnGroupChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// A ticked [group] box ticks and locks the default-position option. When none is ticked, only the
// lock is lifted, so the option stays ticked until the user clears it.
bool CStockPositionImportSettingWindow::OnGroupChanged(const element&, void*) {
  element def = FindCtrl(this, "[cf=bdefpostion]");
  if (!def) return true;
  // Moving stock away from other positions leaves the imported one as the only home.
  if (root().find_first(L"[group]:checked")) {
    def.set_state(htmlayout::STATE_CHECKED | htmlayout::STATE_DISABLED, 0);
  } else {
    def.set_state(0, htmlayout::STATE_DISABLED);
  }
  return true;
}

void CStockPositionImportSettingWindow::OnSave() {
  json::value options = json::value::make_map();
  // Each key is both the box's cf attribute and the option's name in the map, so its spelling must
  // match the page and the import. A box absent from the page counts as 0, and a locked one still
  // counts by its tick.
  for (const char* key : {"bsetzero", "bclearposition", "bdefpostion"}) {
    const element box = FindCtrl(this, std::string("[cf='") + key + "']");
    options.set_item(key, json::value(box && box.get_state(htmlayout::STATE_CHECKED) ? 1 : 0));
  }
  StockUtils::ImportPositions(options, hwnd());
}

void CStockPositionImportSettingWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CStockPositionImportSettingWindow);
