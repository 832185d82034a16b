// Per-order changes of the outsourced-order desk that stay on the server: the order
// detail, clearing the mark of a submission that hangs, and the forced return of a
// 物流宝 or GSM order to 待递交. Each change is conditioned on the state the order was
// chosen in, so an order another desk moved meanwhile is left alone.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/soci/db_error.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_outsend/trade_outsend_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {
constexpr const wchar_t kOutSendChanged[] = L"订单状态已改变，请先刷新页面";
}

namespace trade_outsend {

ForceToDeliverCheck CheckForceToDeliver(int kind, int state) {
  if (kind != kKindWlb && kind != 7) return {false, L"该订单不为物流宝或GSM订单"};
  if (state == 0) return {false, nullptr};  // already 待递交
  if (state == 6) return {false, L"请使用转入待审核"};
  if (state == 7 || state == 10) return {false, L"订单状态不正确"};
  return {true, nullptr};
}

}  // namespace trade_outsend

void CTradeOutSendWindow::AddStateEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeOutSendWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_detail", MENU_ITEM_CLICK, &W::OnTradeDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel_deal", BUTTON_CLICK, &W::OnCancelOperating),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_forceto_deliver", MENU_ITEM_CLICK, &W::OnForceToDeliver),
  });
}

void CTradeOutSendWindow::OnTradeDetail() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) return;
  const int tradeId = TradeBatch::LeadingIntAttr(rows.front(), L"rec_id");
  if (tradeId > 0)
    BasicTools::OpenDocumentByType(1, hwnd(), tradeId);
  else
    ShowMessage(false, L"无效的订单!", hwnd());
}

void CTradeOutSendWindow::OnCancelOperating() {
  const std::vector<int> ids = TradeBatch::RowIds(TradeBatch::CheckedRows(tradeList_));
  if (ids.empty()) {
    ShowMessage(false, L"请选择要取消订单!", hwnd());
    return;
  }
  ShowMessage(false, L"取消处理后要重新推送，推送成功后才能驳回！", hwnd());
  long long changed = 0;
  try {
    // Only orders the outer systems still hold; the ids are bound as one text.
    changed = ExecuteCountingRows(*CreateDbConnection(),
                                  "UPDATE g_trade_tradelist SET bOperating=0 WHERE FIND_IN_SET(TradeID, :TradeIDs) "
                                  "AND TradeStatus=10 AND bOperating<>0",
                                  {db::SqlValue(JoinIntsA(",", ids))});
  } catch (const std::exception&) {
    ShowMessage(false, L"取消失败!", hwnd());
    return;
  }
  ShowMessage(false, L"取消成功!共" + std::to_wstring(changed) + L"个订单取消处理", hwnd());
}

void CTradeOutSendWindow::OnForceToDeliver() {
  const element row = tradeList_ ? TradeBatch::FirstCheckedRow(tradeList_) : element();
  if (!row) return;
  const trade_outsend::OuterRow r = trade_outsend::ReadOuterRow(row);
  const trade_outsend::ForceToDeliverCheck check = trade_outsend::CheckForceToDeliver(r.kind, r.state);
  if (!check.allowed) {
    if (check.refusal) ShowMessage(false, check.refusal, hwnd());
    return;
  }
  const std::wstring text = L"从" + GetElemText(row, "[field=OuterTradeStatus]") + L"改为待递交";
  bool moved = false;
  try {
    // The state shown is the condition: a state the outer system changed meanwhile
    // is not overwritten, and the log line goes with the change or not at all.
    CTransactionGuard guard(CreateDbConnection());
    moved = ExecuteCountingRows(*CreateDbConnection(),
                                "UPDATE g_trade_tradelist SET OuterTradeStatus=0 WHERE TradeID=:TradeID "
                                "AND TradeStatus=10 AND OuterTradeStatus=:OuterTradeStatus",
                                {db::SqlValue(r.tradeId), db::SqlValue(r.state)}) > 0;
    if (moved) TradeUtils::InsertTradeLogBatch({r.tradeId}, text);
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (!moved) ShowMessage(false, kOutSendChanged, hwnd());
  RefreshAfterOuterOp();
}
