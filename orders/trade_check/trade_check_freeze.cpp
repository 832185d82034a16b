// Freezing and unfreezing the selected orders one by one, each in its own
// transaction (the services'), with a progress window; rows are marked in place.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/htmlayout/events.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace {

// A result without an integer code counts as success.
int FreezeResultCode(const TradeOpResult& r) {
  const json::value code = r.is_map() ? r.get_item("code") : json::value();
  return code.is_int() ? code.get(0) : 0;
}

std::wstring FreezeResultText(const TradeOpResult& r) {
  return r.is_map() ? r.get_item("msg").get(L"") : std::wstring();
}

// Lines without valid goods (-4) or with a missing SKU (-5) do not stop a freeze.
bool FreezePreCheckPasses(int code) { return code >= 0 || code == -4 || code == -5; }

}  // namespace

void CTradeCheckWindow::AddFreezeEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnFreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnUnfreeze),
  });
}

void CTradeCheckWindow::OnFreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(trade_check::RowTradeId(rows.front())));
  input.set_item("type", json::value(8));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  const std::wstring reason = input.get_item("FreezeReason").get(L"");

  ShowProgress(L"正在冻结订单...", hwnd());
  TradeErrorRows refused;
  const std::size_t n = rows.size();
  for (std::size_t i = 1; i <= n; ++i) {
    const element& row = rows[i - 1];
    const int id = trade_check::RowTradeId(row);
    const std::wstring number = GetElemText(row, "[field=TradeNO]");
    TradeOpResult check;
    try {
      check = TradeUtils::CheckTradeBeforeFreeze(id);
    } catch (const std::exception& e) {
      // The order could not be checked: stop here, the orders frozen so far keep it.
      refused.push_back({number, db::ErrorMessageW(e)});
      break;
    }
    if (!FreezePreCheckPasses(FreezeResultCode(check))) {
      refused.push_back({number, FreezeResultText(check)});
      continue;
    }
    const TradeOpResult done = TradeUtils::FreezeTrade(id, reason);
    if (FreezeResultCode(done) >= 0) {
      row.set_attribute(L"data-bFreezed", L"1");
      UpdateProgress(static_cast<int>(100 * i / n));
    } else {
      refused.push_back({number, FreezeResultText(done)});
    }
  }
  CloseProgress();
  if (!refused.empty()) ShowInvalidList(L"冻结未成功订单", {L"订单编号", L"冻结失败原因"}, refused);
}

void CTradeCheckWindow::OnUnfreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  ShowProgress(L"正在解冻订单...", hwnd());
  TradeErrorRows refused;
  const std::size_t n = rows.size();
  for (std::size_t i = 1; i <= n; ++i) {
    const element& row = rows[i - 1];
    const TradeOpResult done = TradeUtils::UnfreezeTrade(trade_check::RowTradeId(row));
    if (FreezeResultCode(done) >= 0) {
      row.remove_attribute(L"data-bFreezed");
      UpdateProgress(static_cast<int>(100 * i / n));
    } else {
      refused.push_back({GetElemText(row, "[field=TradeNO]"), FreezeResultText(done)});
    }
  }
  CloseProgress();
  if (!refused.empty()) ShowInvalidList(L"解冻未成功订单", {L"订单编号", L"解冻失败原因"}, refused);
}
