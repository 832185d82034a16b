/*
 * Shows one fault by handing its id to the page's form, which is bound to a named statement.
 */
#include "aftersales/fault_detail/fault_detail_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CFaultDetailWindow::Registration() {
  static const WindowClassRegistration r{"FaultDetailWindow", "CFaultDetailWindow",
                                         L"sales_service/fault/fault_detail.html", L"追责详细", 800, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CFaultDetailWindow::OnCreate(void* param) {
  // The id is copied, so the caller's int is needed just during this call. A null pointer gives id
  // 0.
  faultId_ = param ? *static_cast<const int*>(param) : 0;
  // Without the form on the page nothing is bound and the window still opens.
  if (const element form = FindCtrl(this, "#tb_fault_detail"))
    form.xcall("bind", {json::value("services_fault_infobyid"), json::value(faultId_)});
}

bool CFaultDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CFaultDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Closes with 2, the same result the fault form gives for a cancel.
void CFaultDetailWindow::OnClose() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CFaultDetailWindow);
