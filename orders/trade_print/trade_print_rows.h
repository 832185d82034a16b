#pragma once
// Row checks and reports the print centre's waybill, weighing and parcel actions
// share: the edit-lock rule of one row and the refused-orders report.
#include <functional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/htmlayout/dom.h"

namespace TradePrintRows {

// The lock's refusal of a row for the current user; empty when the row may be
// changed. With `checkoutWhenEdit` above 0 an unlocked row is refused too.
inline std::wstring LockRefusal(const htmlayout::dom::element& row, int checkoutWhenEdit, int userId) {
  const int holder = TradeBatch::LeadingIntAttr(row, L"data-CheckoutOperatorID");
  if (checkoutWhenEdit > 0 && holder < 1) return L"订单必须签出才可操作";
  if (holder >= 1 && holder != userId) return L"订单被其他人签出";
  return {};
}

// The first refusal of the frozen, refund (when `checkRefund`) and lock checks, in
// this order; empty when the row passes them.
inline std::wstring StateRefusal(const htmlayout::dom::element& row, bool checkRefund, int checkoutWhenEdit,
                                 int userId) {
  if (TradeBatch::LeadingIntAttr(row, L"data-bFreezed") >= 1) return L"订单被冻结";
  if (checkRefund && TradeBatch::LeadingIntAttr(row, L"data-RefundStatus") >= 1) return L"订单有退款";
  return LockRefusal(row, checkoutWhenEdit, userId);
}

// The report of refused orders: number and reason.
inline CErrorList OrderReport(const wchar_t* title = L"订单错误列表") {
  CErrorList report(title);
  report.SetHeader(L"订单编号", L"错误原因");
  return report;
}

inline std::wstring RowTradeNo(const htmlayout::dom::element& row) {
  const htmlayout::dom::element cell = row ? row.find_first(L"[field=TradeNO]") : htmlayout::dom::element();
  return cell ? cell.text() : std::wstring();
}

// The text of the row's cell showing `field`; empty without one.
inline std::wstring RowCellText(const htmlayout::dom::element& row, const wchar_t* field) {
  const htmlayout::dom::element cell =
      row ? row.find_first((L"[field=" + std::wstring(field) + L"]").c_str()) : htmlayout::dom::element();
  return cell ? cell.text() : std::wstring();
}

// The ids of the checked rows that pass `StateRefusal` and then `more` (the row's
// refusal, empty when it passes); each refused row goes into `report`. Reads the edit
// lock setting and the current user, so it may throw.
std::vector<int> PassingIds(const std::vector<htmlayout::dom::element>& rows, bool checkRefund, CErrorList& report,
                            const std::function<std::wstring(const htmlayout::dom::element&)>& more);

}  // namespace TradePrintRows
