#include "orders/common/trade_freeze_batch.h"

#include <exception>

#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "orders/common/trade_batch_frame.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/outsourced_commands.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace TradeBatch {
namespace {

// A result without an integer code counts as success.
int FreezeResultCode(const TradeOpResult& r) {
  const json::value code = r.is_map() ? r.get_item("code") : json::value();
  return code.is_int() ? code.get(0) : 0;
}

std::wstring FreezeResultText(const TradeOpResult& r) {
  return r.is_map() ? r.get_item("msg").get(L"") : std::wstring();
}

}  // namespace

bool FreezeCheckStrict(int code) { return code >= 0; }

bool AskFreezeReason(const element& firstRow, win::HWND owner, std::wstring& reason) {
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(LeadingIntAttr(firstRow, L"rec_id")));
  input.set_item("type", json::value(8));
  if (RunWindowModalByName("TradeInputWindow", owner, &input, nullptr) != 1) return false;
  reason = input.get_item("FreezeReason").get(L"");
  return true;
}

std::size_t FreezeRows(const std::vector<element>& rows, const std::wstring& reason, FreezePreCheck passes,
                       win::HWND owner, bool refuseOutsourced) {
  ShowProgress(L"正在冻结订单...", owner);
  TradeErrorRows refused;
  const std::size_t n = rows.size();
  for (std::size_t i = 1; i <= n; ++i) {
    const element& row = rows[i - 1];
    const int id = LeadingIntAttr(row, L"rec_id");
    const std::wstring number = GetElemText(row, "[field=TradeNO]");
    TradeOpResult check;
    int outsourced = 0;
    try {
      check = TradeUtils::CheckTradeBeforeFreeze(id);
      if (passes(FreezeResultCode(check)) && refuseOutsourced) outsourced = TradeUtils::GetOutsourcedWarehouseType(id);
    } catch (const std::exception& e) {
      refused.push_back({number, db::ErrorMessageW(e)});
      break;
    }
    if (!passes(FreezeResultCode(check))) {
      refused.push_back({number, FreezeResultText(check)});
      continue;
    }
    if (outsourced > 0) {
      refused.push_back({number, L"订单为委外订单"});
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
  return refused.size();
}

std::size_t UnfreezeRows(const std::vector<element>& rows, win::HWND owner) {
  ShowProgress(L"正在解冻订单...", owner);
  TradeErrorRows refused;
  const std::size_t n = rows.size();
  for (std::size_t i = 1; i <= n; ++i) {
    const element& row = rows[i - 1];
    const TradeOpResult done = TradeUtils::UnfreezeTrade(LeadingIntAttr(row, L"rec_id"));
    if (FreezeResultCode(done) >= 0) {
      row.remove_attribute(L"data-bFreezed");
      UpdateProgress(static_cast<int>(100 * i / n));
    } else {
      refused.push_back({GetElemText(row, "[field=TradeNO]"), FreezeResultText(done)});
    }
  }
  CloseProgress();
  if (!refused.empty()) ShowInvalidList(L"解冻未成功订单", {L"订单编号", L"解冻失败原因"}, refused);
  return refused.size();
}

}  // namespace TradeBatch
