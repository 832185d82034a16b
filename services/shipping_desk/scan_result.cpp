#include "services/shipping_desk/scan_result.h"

#include "app/base/base_window.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"

namespace ShippingDesk {

namespace {

using htmlayout::dom::element;

void ShowResult(CBaseWindow* window, const element& line, const element& field, const std::wstring& text, bool ok) {
  if (!window) return;
  if (line) {
    line.set_value(json::value(text));
    line.set_style_attribute(L"color", ok ? L"blue" : L"red");
  }
  if (ok) return;
  // The box gives the focus back to the window before the field takes it.
  ShowMessage(false, text, window->hwnd());
  if (field) {
    field.set_value(json::value(std::wstring()));
    field.set_focus();
  }
}

}  // namespace

void ShowScanResult(CBaseWindow* window, const std::wstring& text, bool ok) {
  if (window) ShowResult(window, FindCtrl(window, "#txt_tradeerror"), FindCtrl(window, "#edt_tradeno"), text, ok);
}

void ShowGoodsScanResult(CBaseWindow* window, const std::wstring& text, bool ok) {
  if (window) ShowResult(window, FindCtrl(window, "#txt_goodserror"), FindCtrl(window, "#edt_scanno"), text, ok);
}

ScanResultLines::ScanResultLines(CBaseWindow* window)
    : window_(window),
      tradeLine_(FindCtrl(window, "#txt_tradeerror")),
      tradeField_(FindCtrl(window, "#edt_tradeno")),
      goodsLine_(FindCtrl(window, "#txt_goodserror")),
      goodsField_(FindCtrl(window, "#edt_scanno")) {}

void ScanResultLines::ShowScan(const std::wstring& text, bool ok) const {
  ShowResult(window_, tradeLine_, tradeField_, text, ok);
}

void ScanResultLines::ShowGoods(const std::wstring& text, bool ok) const {
  ShowResult(window_, goodsLine_, goodsField_, text, ok);
}

}  // namespace ShippingDesk
