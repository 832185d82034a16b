/*
 * Lets the user pick a kind of import and starts it. Opening the window and pressing the import
 * button both ask FindImportEntry: a kind without an entry is disabled in the list and ignored on
 * a click. After an import returns or fails with a standard exception the window stays open, so
 * another can be started; cancelling closes it with 2.
 */
#include "settings/import_info/import_info_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/list_import/import_entries.h"

using htmlayout::dom::element;

const WindowClassRegistration& CImportInfoWindow::Registration() {
  static const WindowClassRegistration r{"ImportInfoWindow",
                                         "CImportInfoWindow",
                                         L"setting/import_info.html",
                                         L"选择导入类型",
                                         300,
                                         200,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CImportInfoWindow::OnCreate(void*) {
  element select = FindCtrl(this, "#search_style");
  if (!select) return;
  // Kinds count from 1 up to and including kImportKindCount and match the option values in the
  // page: kind 3 looks for option[value='3']. A kind that the page does not list is skipped.
  for (int kind = 1; kind <= ListImport::kImportKindCount; ++kind) {
    if (ListImport::FindImportEntry(kind)) continue;
    element option = select.find_first((L"option[value='" + std::to_wstring(kind) + L"']").c_str());
    if (!option) continue;
    // Sets the attribute in the document and the state on the live element, so that both agree.
    option.set_attribute(L"disabled", L"");
    option.set_state(htmlayout::STATE_DISABLED);
  }
}

bool CImportInfoWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &CImportInfoWindow::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &CImportInfoWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CImportInfoWindow::OnImport() {
  // A choice that gives no number reads as 0, which is below the range, so the click does nothing.
  const int kind = GetCtrlInt(this, "#search_style", 0);
  if (kind < 1 || kind > ListImport::kImportKindCount) return;
  const ListImport::ImportEntry entry = ListImport::FindImportEntry(kind);
  // The page offers such a kind disabled; a value set some other way still runs nothing.
  if (!entry) return;
  // Each import works on a copy of its table of its own, so nothing is emptied here.
  try {
    // The import gets this window's handle and runs within this call.
    entry(hwnd());
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", hwnd());
  }
}

void CImportInfoWindow::OnCancel() {
  CloseWithResult(this, 2);
}

QV_REGISTER_WINDOW(CImportInfoWindow);
