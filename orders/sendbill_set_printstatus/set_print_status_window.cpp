/*
 * Copies three print flags from the page into a map owned by the caller. OnCreate keeps the
 * pointer, OnSave writes through it, and the closing result tells the caller which button was
 * used: 1 for save, 2 for cancel.
 */
#include "orders/sendbill_set_printstatus/set_print_status_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"

const WindowClassRegistration& CSetPrintStatusWindow::Registration() {
  static const WindowClassRegistration r{"SetPrintStatusWindow", "CSetPrintStatusWindow",
                                         L"trade/trade_print/sendbill_set_printstatus.html", L"设置打印状态", 300, 200,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

void CSetPrintStatusWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  // Anything but a map is dropped; saving then writes nothing but still closes with 1.
  if (map_ && !map_->is_map()) map_ = nullptr;
}

bool CSetPrintStatusWindow::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* prm) {
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK, &CSetPrintStatusWindow::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK,
               &CSetPrintStatusWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSetPrintStatusWindow::OnSave() {
  if (map_) {
    // The key names both the page field and the map entry: bPrintExpress is read from [field =
    // bPrintExpress], with 0 as the default.
    for (const char* key : {"bPrintExpress", "bPrintSndBill", "bPrintInvoice"})
      map_->set_item(key, json::value(GetCtrlInt(this, std::string("[field = ") + key + "]", 0)));
  }
  CloseWithResult(this, 1);
}

void CSetPrintStatusWindow::OnCancel() { CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CSetPrintStatusWindow);
