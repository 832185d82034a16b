#include "statistics/collect_detail/collect_detail_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/sql_filter.h"
#include "db/sql/sql_value.h"
#include "platform/base/textconv.h"

const WindowClassRegistration& CSellCollectDetailWindow::Registration() {
  static const WindowClassRegistration r{"collect_detail",
                                         "CSellCollectDetailWindow",
                                         L"statistic/sta_sell/collect_detail.html",
                                         L"销售明细",
                                         1000,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CSellCollectDetailWindow::~CSellCollectDetailWindow() = default;

void CSellCollectDetailWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  if (!map || !map->is_map()) return;
  try {
    const json::value spec = map->get_item("SpecID");
    const int specId = spec.is_int() ? static_cast<int>(spec.get(0LL)) : 0;
    const json::value goods = map->get_item("GoodsName"), specName = map->get_item("SpecName");
    SetTitle((L"销售明细--" + (goods.is_string() ? goods.to_string() : std::wstring()) + L"  " +
              (specName.is_string() ? specName.to_string() : std::wstring()))
                 .c_str());
    // Only a filter this program built stands as code; anything else lists nothing.
    const json::value scope = map->get_item("sql");
    db::SqlFilter filter = db::SqlFilter::IsFilter(db::SqlValue(scope))
                               ? db::SqlFilter::FromValue(db::SqlValue(scope))
                               : db::SqlFilter().Add(" and FALSE");
    filter.AddEquals("tg.SpecID", "collect_spec", db::SqlValue(specId));
    if (const auto list = FindCtrl(this, "#goods_sell_detail_list"))
      list.xcall("page_bind", {json::value("sta_sell__collect_detail"), filter.ToValue()});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CSellCollectDetailWindow);
