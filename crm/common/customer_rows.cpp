#include "crm/common/customer_rows.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/sql/sql_value.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "services/trade_utils/trade_pages.h"

using htmlayout::dom::element;

namespace customer_rows {

void EditRow(CBaseWindow* w, element& row, int id, const char* editor, const char* oneKey, const PhoneLog& log) {
  const std::wstring telBefore = row.get_attribute(L"data-Tel", L"");
  try {
    if (id > 0 && RunWindowModalByName(editor, w->hwnd(), &id, nullptr) == 1) {
      ForEachServerRow(
          oneKey,
          [&](const soci::row& r) {
            std::vector<std::string> fields;
            std::set<std::string> data;
            BindRowFields(fields, oneKey, r, row, data);
            return false;
          },
          {db::SqlValue(id)});
    }
    const std::wstring telAfter = row.get_attribute(L"data-Tel", L"");
    const std::wstring modual =
        SameTextIgnoringCase(telBefore, telAfter) ? std::wstring(log.kept) : log.changedHead + telAfter;
    TradeUtils::LogPhoneView(modual, telBefore);
  } catch (const std::exception&) {
    ShowMessage(true, L"网络错误，请重试", w->hwnd());
  }
}

void OpenCheckedOrder(CBaseWindow* w, const element& orders) {
  const element row = orders ? orders.find_first(L"tr:checked") : element();
  int tradeId = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (tradeId <= 0) return ShowMessage(true, L"无效的订单！", w->hwnd());
  RunWindowModalByName("TradeDetailWindow", w->hwnd(), &tradeId, nullptr);
}

}  // namespace customer_rows
