/*
 * Adds a status filter and a drill-down to the shared escrow bill list. The list frame gets its
 * keys at construction and reaches the extra control through ReadOwnFilter and ResetOwnFilter. The
 * drill-down goes from the checked row's TradeID to the order numbers in TradeNO2, from each
 * number to a BillID, and from those to a bound condition for the common detail window.
 */
#include "money/money_agent_search/money_agent_search_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace {

const CMoneyAgentListFrame::Keys kAllBillKeys{
    "money_agent_all_settled",
    "money_agent_all_settled_filter",
    {"money_agent_all_settled_customer", "money_agent_all_settled_tradeno",
     "money_agent_all_settled_tradeno2", "money_agent_all_settled_rcvtotal",
     "money_agent_all_settled_agentid"}};

}  // namespace

const WindowClassRegistration& CMoneyAgentSearchWindow::Registration() {
  static const WindowClassRegistration r{"MoneyAgentSearchWindow",
                                         "CMoneyAgentSearchWindow",
                                         L"money/money_alipay/money_agent_search.html",
                                         L"担保交易查询",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyAgentSearchWindow::CMoneyAgentSearchWindow() : CMoneyAgentListFrame(kAllBillKeys) {}
CMoneyAgentSearchWindow::~CMoneyAgentSearchWindow() = default;

bool CMoneyAgentSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyAgentSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_agent_inoutdetail", MENU_ITEM_CLICK, &W::OnShowReconcileDetail),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CMoneyAgentListFrame::HandleEvent(he, group, prm);
}

// The fallback -1 is the value ResetOwnFilter writes, so a reset control and an unreadable one
// give the same status.
void CMoneyAgentSearchWindow::ReadOwnFilter(money_agent::FilterForm& form) {
  form.status = GetCtrlInt(this, "#sel_status", -1);
}

void CMoneyAgentSearchWindow::ResetOwnFilter() {
  SetCtrlInt(this, "#sel_status", -1);
}

// Builds one named mark per id and binds the ids as values: two ids give "IN (:bill1,:bill2)" with
// bill1 and bill2 bound in the same order. At least one id is needed, as an empty list would leave
// "IN ()"; the caller returns before this when the order has no number.
db::SqlFilter CMoneyAgentSearchWindow::ReconcileDetailCondition(const std::vector<std::wstring>& billIds) {
  std::string marks;
  db::SqlValue::Members values;
  for (std::size_t i = 0; i < billIds.size(); ++i) {
    const std::string name = "bill" + std::to_string(i + 1);
    marks += (i ? ",:" : ":") + name;
    values.emplace_back(name, db::SqlValue(billIds[i]));
  }
  db::SqlFilter f;
  f.Add(" AND OperationType=12 AND OperationID IN (" + marks + ") ", values);
  return f;
}

void CMoneyAgentSearchWindow::OnShowReconcileDetail() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"data-TradeID");
  if (tradeId <= 0) return;
  std::vector<std::wstring> billIds;
  try {
    soci::session& s = *CreateDbConnection();
    std::wstring numbers;
    // The first row is enough, so the callback returns false. With no row, numbers stays empty and
    // the refusal below is shown.
    ForEachRow("SELECT TradeNO2 FROM g_trade_tradelist WHERE TradeID=:TradeID ", s,
               [&](const soci::row& r) {
                 numbers = qv::Utf8ToWide(db::CellText(r, 0));
                 return false;
               },
               {db::SqlValue(tradeId)});
    std::vector<std::wstring> pieces, platform;
    Split(L",", numbers, pieces, true);
    // Empty pieces are dropped, so "A1,,B2" gives A1 and B2, and a text of commas alone counts as
    // no number.
    for (const std::wstring& piece : pieces)
      if (!piece.empty()) platform.push_back(piece);
    if (platform.empty()) return Say(L"无效的订单原始单号!");
    for (const std::wstring& number : platform) {
      // Set anew for each number, so a number that is not found cannot inherit the BillID of the
      // one before. If A1 is found as 57 and B2 is not, billIds becomes 57, -1.
      std::wstring bill = L"-1";
      ForEachRow("SELECT BillID FROM g_api_tradelist WHERE TradeNO=:TradeNO ", s,
                 [&](const soci::row& r) {
                   bill = qv::Utf8ToWide(db::CellText(r, 0));
                   return false;
                 },
                 {db::SqlValue(number)});
      billIds.push_back(bill);
    }
  } catch (const std::exception&) {
    // A failure in either query ends here, so the detail window never opens on a partly filled id
    // list.
    return Say(L"网络错误，请重试");
  }
  MoneyUtils::OpenCommonDetailWindow(L"原始单对账详细", {}, hwnd(), "money_inout_fund_settled_filter",
                                     ReconcileDetailCondition(billIds).ToValue());
}

QV_REGISTER_WINDOW(CMoneyAgentSearchWindow);
