#include "orders/common/trade_menu_bodies.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/trade_utils/trade_pages.h"

using htmlayout::dom::element;

namespace TradeMenus {

namespace {

// The stored phone of one order by its id, logged and shown by ShowCustomerPhone.
void ShowStoredPhone(win::HWND owner, const char* sql, const db::SqlValue& id) {
  std::string phone;
  try {
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          phone = db::CellText(r, 0);
          return false;
        },
        {id});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
    return;
  }
  TradeUtils::ShowCustomerPhone(owner, qv::Utf8ToWide(phone));
}

}  // namespace

void SeeTel(win::HWND owner, const element& tradeList) {
  const element row = tradeList ? tradeList.find_first(L"tr:checked") : element();
  if (!row) return;
  const int tradeId = row.get_attribute_int(L"rec_id", 0);
  if (tradeId < 1) return;
  ShowStoredPhone(owner, "SELECT Tel FROM g_trade_tradelist WHERE TradeID=:TradeID", tradeId);
}

void SeeArchivedTel(win::HWND owner, const element& tradeList) {
  const element row = tradeList ? tradeList.find_first(L"tr:checked") : element();
  if (!row) return;
  const int tradeId = row.get_attribute_int(L"rec_id", 0);
  if (tradeId < 1) return;
  ShowStoredPhone(owner, "SELECT Tel FROM g_trade_his_tradelist WHERE TradeID=:TradeID", tradeId);
}

void SeePlatformTel(win::HWND owner, const element& tradeList) {
  const element row = tradeList ? tradeList.find_first(L"tr:checked") : element();
  const std::wstring billId = row ? row.get_attribute(L"rec_id", L"") : std::wstring();
  if (billId.empty() || billId == L"0") return;
  ShowStoredPhone(owner, "SELECT Phone FROM g_api_tradelist WHERE BillID=:BillID", qv::WideToUtf8(billId));
}

bool CalcProfit(win::HWND owner, const element& row) {
  if (!row) {
    ShowMessage(false, L"请选择订单!", owner);
    return false;
  }
  int tradeId = row.get_attribute_int(L"rec_id", 0);
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", owner);
    return false;
  }
  RunWindowModalByName("EstimateGrossProfitWindow", owner, &tradeId, nullptr);
  return true;
}

void FlagStateChanged(const element& select, const element& flagContent) {
  if (!flagContent) return;
  const bool on = select && ElementValueInt(select, 0) == 1;
  if (on)
    flagContent.set_state(0, htmlayout::STATE_DISABLED);
  else
    flagContent.set_state(htmlayout::STATE_DISABLED, 0x100);
}

}  // namespace TradeMenus
