#include "orders/trade_print/trade_print_rows.h"

#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"

namespace TradePrintRows {

std::vector<int> PassingIds(const std::vector<htmlayout::dom::element>& rows, bool checkRefund, CErrorList& report,
                            const std::function<std::wstring(const htmlayout::dom::element&)>& more) {
  const int checkoutWhenEdit = BasicTools::GetSysConfigInt("trade_bCheckoutWhenEdit");
  const int userId = BasicTools::GetCurrentUserId();
  std::vector<int> ids;
  for (const htmlayout::dom::element& row : rows) {
    std::wstring refusal = StateRefusal(row, checkRefund, checkoutWhenEdit, userId);
    if (refusal.empty() && more) refusal = more(row);
    if (!refusal.empty())
      report.AddRow(RowTradeNo(row), refusal);
    else
      ids.push_back(TradeBatch::LeadingIntAttr(row, L"rec_id"));
  }
  return ids;
}

}  // namespace TradePrintRows
