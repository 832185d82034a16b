#include "services/shipping_desk/scan_result.h"

#include "app/base/base_window.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"

namespace ShippingDesk {

namespace {

void ShowResult(CBaseWindow* window, const char* line, const char* field, const std::wstring& text, bool ok) {
  if (!window) return;
  SetCtrlText(window, line, text);
  if (const htmlayout::dom::element e = FindCtrl(window, line)) e.set_style_attribute(L"color", ok ? L"blue" : L"red");
  if (ok) return;
  // The box gives the focus back to the window before the field takes it.
  ShowMessage(false, text, window->hwnd());
  SetCtrlText(window, field, L"");
  if (const htmlayout::dom::element e = FindCtrl(window, field)) e.set_focus();
}

}  // namespace

void ShowScanResult(CBaseWindow* window, const std::wstring& text, bool ok) {
  ShowResult(window, "#txt_tradeerror", "#edt_tradeno", text, ok);
}

void ShowGoodsScanResult(CBaseWindow* window, const std::wstring& text, bool ok) {
  ShowResult(window, "#txt_goodserror", "#edt_scanno", text, ok);
}

}  // namespace ShippingDesk
