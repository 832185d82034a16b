/*
 * Lists the purchase lines of one SKU under the filter of an earlier search. The opener passes a
 * map with spec_id and sql; OnCreate rebuilds the filter from it, adds the SKU condition and binds
 * the list. A double click hands the row's event data to sta_purchase::OpenOrderLines.
 */
#include "statistics/purchase_collect_detail/purchase_collect_detail_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "db/sql/sql_value.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/purchase_report.h"

using htmlayout::dom::element;

const WindowClassRegistration& CCollectDetailWindow::Registration() {
  static const WindowClassRegistration r{"purchase_collect_detail",
                                         "CCollectDetailWindow",
                                         L"statistic/sta_purchase/purchase_collect_detail.html",
                                         L"采购明细",
                                         1000,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CCollectDetailWindow::~CCollectDetailWindow() = default;

void CCollectDetailWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  // Without a parameter map the window opens but binds nothing.
  if (!map || !map->is_map()) return;
  try {
    const json::value spec = map->get_item("spec_id");
    // A missing or non-integer ID becomes 0, and the SKU condition is still added with that value.
    const int specId = spec.is_int() ? static_cast<int>(spec.get(0LL)) : 0;
    const db::SqlValue scope(map->get_item("sql"));
    // If sql holds no filter, the condition FALSE yields an empty list rather than the SKU's lines
    // without the search limits.
    db::SqlFilter filter =
        db::SqlFilter::IsFilter(scope) ? db::SqlFilter::FromValue(scope) : db::SqlFilter().Add(" and FALSE");
    // The value name must differ from those already in the passed filter, since both end up in one
    // statement.
    filter.AddEquals("gs.SpecID", "pur_detail_spec", db::SqlValue(specId));
    if (const element list = FindCtrl(this, "#goods_purchase_detail_list"))
      list.xcall("page_bind", {json::value("sta_purchase_collect_detail"), filter.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

bool CCollectDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_purchase_detail_list", TABLE_ROW_DBL_CLICK,
               &CCollectDetailWindow::OnRowDblClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CCollectDetailWindow::OnRowDblClick(const element&, void* params) {
  sta_purchase::OpenOrderLines(hwnd(), params);
  // Reports the double click as handled whatever OpenOrderLines does, so it does not go on to the
  // base window.
  return true;
}

QV_REGISTER_WINDOW(CCollectDetailWindow);
