#include "statistics/goods_day_send_detail/goods_day_send_detail_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsDaySendDetailWindow::Registration() {
  static const WindowClassRegistration r{"goods_day_send_detail",
                                         "CGoodsDaySendDetailWindow",
                                         L"statistic/sta_send/goods_day_send_detail.html",
                                         L"发货日报明细",
                                         900,
                                         650,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CGoodsDaySendDetailWindow::~CGoodsDaySendDetailWindow() = default;

void CGoodsDaySendDetailWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  if (!map || !map->is_map() || map->get_item("method").to_string() != L"GetPurchaseOrderDetail") return;
  try {
    SetTitle(L"采购单明细");
    const json::value id = map->get_item("rec_id");
    const int orderId = id.is_int() ? static_cast<int>(id.get(0LL)) : 0;
    if (const element list = FindCtrl(this, "#goods_day_send_detail_list"))
      list.xcall("page_bind", {json::value("purchase_mgr__get_detail_byorderid"), json::value(orderId)});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
  }
}

QV_REGISTER_WINDOW(CGoodsDaySendDetailWindow);
