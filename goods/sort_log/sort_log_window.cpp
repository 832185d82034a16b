/*
 * Reads a record id and a type from the opener's map and, for type 1, titles the window and binds
 * its list to that record's log lines.
 */
#include "goods/sort_log/sort_log_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"

using htmlayout::dom::element;

const WindowClassRegistration& CSortLog::Registration() {
  static const WindowClassRegistration r{"SortLog", "CSortLog", L"goods_mgr/common/sort_log.html", L"日志查询", 600,
                                         450, 0x928C0000, 0x928C0000, 0};
  return r;
}

void CSortLog::OnCreate(void* param) {
  const json::value* p = static_cast<const json::value*>(param);
  // Both stay 0 without a map, and type 0 then leaves the list unbound.
  int id = 0, type = 0;
  if (p && p->is_map()) {
    id = p->get_item("ID").get(0);
    type = p->get_item("TYPE").get(0);
  }
  if (type != 1) return;
  SetTitle(L"日志查询-SN码");
  if (element list = FindCtrl(this, "#tab_logdetail"))
    list.xcall("bind", {json::value("sort_log_sncode"), json::value(id)});
}

QV_REGISTER_WINDOW(CSortLog);
