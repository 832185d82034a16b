#include "orders/common/hand_order_form.h"

#include <cwchar>

#include "app/registry/window_registry.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

using htmlayout::dom::element;

namespace hand_order_form {

namespace {

element CurrentOption(const element& dropdown) {
  return dropdown ? dropdown.find_first(L":root > popup > option:current") : element();
}

int OptionVal(const element& option) {
  return option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
}

}  // namespace

void OnProvinceChosen(const CtrlWindow& w) {
  const element option = CurrentOption(FindCtrl(w, "#province"));
  if (!option) return;
  if (element c = FindCtrl(w, "#city"))
    c.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(OptionVal(option))});
  if (element d = FindCtrl(w, "#district"))
    d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(0)});
}

void OnCityChosen(const CtrlWindow& w) {
  const element d = FindCtrl(w, "#district");
  if (!d) return;
  const element option = CurrentOption(FindCtrl(w, "#city"));
  if (option)
    d.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(OptionVal(option))});
  else
    d.xcall("clear_all", {});
}

void ShowInvoiceEditable(const CtrlWindow& w) {
  if (GetCtrlBool(w, "#binvoice", false))
    SetCtrlState(w, "#invoice", 0, htmlayout::STATE_READONLY);
  else
    SetCtrlState(w, "#invoice", htmlayout::STATE_READONLY, 0);
}

void ManageOrderFlags(const CtrlWindow& w, win::HWND owner) {
  int flagType = 2;  // order flags
  if (RunWindowModalByName("FlagWindow", owner, &flagType, nullptr) != 1) return;
  if (element flag = FindCtrl(w, "#sel_flag")) flag.xcall("refresh", {});
}

}  // namespace hand_order_form
