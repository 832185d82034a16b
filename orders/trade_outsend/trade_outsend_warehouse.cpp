// The batch change of the chosen outsourced orders to another FBP warehouse.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_outsend/trade_outsend_window.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// The procedure's kind for the warehouse of an order held by an outer system: only
// FBP warehouses are taken, and only for orders still in that system's hands.
constexpr int kOutSendWarehouseChange = 5;

}  // namespace

namespace trade_outsend {

std::wstring WarehouseChangeQuestion(std::size_t rows) {
  if (rows < 2) return {};
  return L"确定要对选中的 " + std::to_wstring(rows) + L" 个订单修改仓库?";
}

}  // namespace trade_outsend

bool CTradeOutSendWindow::OnModifyWarehouseBatch(const element& item) {
  if (!item) return false;
  const int warehouseId = TradeBatch::LeadingIntAttr(item, L"value");
  const std::wstring name = item.text();
  const std::vector<element> rows =
      tradeList_ ? tradeList_.select_all(L"tr:checked,tr[check=1]") : std::vector<element>{};
  if (rows.empty()) {
    ShowMessage(false, L"请选择要修改仓库的订单!", hwnd());
    return true;
  }
  const std::wstring question = trade_outsend::WarehouseChangeQuestion(rows.size());
  if (!question.empty() && !AskYesNo(nullptr, hwnd(), question)) return true;
  CErrorList report(L"修改仓库订单错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(TradeBatch::LeadingIntAttr(row, L"rec_id"));
  try {
    const TradeBatchModifyResult result = TradeBatchModify(kOutSendWarehouseChange, JoinInts(L",", ids), warehouseId);
    for (const TradeErrorRow& r : result.refused) report.AddRow(r.size() > 0 ? r[0] : L"", r.size() > 1 ? r[1] : L"");
    const std::wstring value = std::to_wstring(warehouseId);
    bool anyRefused = false;
    for (const element& row : rows) {
      if (result.refusedNumbers.count(GetElemText(row, "[field=TradeNO]"))) {
        anyRefused = true;
        continue;
      }
      SetElemText(row, "[field=WarehouseID]", name);
      row.set_attribute(L"data-WarehouseID", value.c_str());
    }
    if (result.passCount != static_cast<int>(rows.size())) ShowErrorList(report, hwnd());
    if (!anyRefused) ShowMessage(false, L"修改仓库成功", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  return true;
}
