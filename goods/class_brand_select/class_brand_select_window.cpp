#include "goods/class_brand_select/class_brand_select_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "widgets/pickers/picker_common.h"
#include "platform/htmlayout/events.h"
#include "services/goods_utils/picker_params.h"

using htmlayout::dom::element;

namespace {

// The tree's choice: 0 or -1 alone, else the node and the nodes beneath it.
std::vector<int> ChosenSubtree(CBaseWindow* w, const char* selector) {
  const int value = GetCtrlInt(w, selector, 0);
  if (value == 0 || value == -1) return {value};
  const element option = goods_pick::OptionOf(FindCtrl(w, selector), value);
  if (!option) return {value};
  return goods_pick::TreeIds(option);
}

std::vector<int>* ListOf(const ClassBrandPickParams& p, const char* name) {
  const auto it = p.find(name);
  return it == p.end() ? nullptr : const_cast<std::vector<int>*>(static_cast<const std::vector<int>*>(it->second));
}

}  // namespace

const WindowClassRegistration& CClassBrandSelectWindow::Registration() {
  static const WindowClassRegistration r{"ClassBrandSelectWindow", "CClassBrandSelectWindow",
                                         L"goods_mgr/goods_select/class_brand_select.html", L"选择分类和品牌", 400,
                                         250, 0x928C0000, 0x928C0000, 0};
  return r;
}

CClassBrandSelectWindow::~CClassBrandSelectWindow() = default;

void CClassBrandSelectWindow::OnCreate(void* param) {
  const auto* p = static_cast<const ClassBrandPickParams*>(param);
  if (p) {
    classIds_ = ListOf(*p, "ClassID");
    brandIds_ = ListOf(*p, "BrandID");
  }
  if (!classIds_ || !brandIds_) {
    goods_pick::Say(hwnd(), L"无效的参数传递!");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  classIds_->clear();
  brandIds_->clear();
}

bool CClassBrandSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CClassBrandSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CClassBrandSelectWindow::OnSave() {
  if (!classIds_ || !brandIds_) return;
  *classIds_ = ChosenSubtree(this, "#sel_class");
  *brandIds_ = ChosenSubtree(this, "#sel_brand");
  CloseWithResult(this, 1);
}

void CClassBrandSelectWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CClassBrandSelectWindow);
