// The smaller changes of found orders, made in place without reading the list again:
// freezing, the record flag, the print remark, notes, extra parcels, copying an order,
// and the special archive.
#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_freeze_batch.h"
#include "orders/common/trade_note_actions.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

// Goods lines without valid goods (-4) or SKU (-5) do not keep an order from freezing.
bool QueryFreezeCheckPasses(int code) { return code >= 0 || code == -4 || code == -5; }

// The flag change: "无" leaves the flag cell empty, and refused orders are not
// reported, their rows simply keep their flag.
TradeBatch::FieldChange QueryFlagMember() {
  TradeBatch::FieldChange m;
  m.kind = kBatchFieldFlag;
  m.emptySelection = L"请选择要标记的记录";
  m.questionTail = L" 个订单修改标记?";
  m.report = TradeBatch::FieldChange::Report::Never;
  m.flagCell = "[field=TradeFlagID]";
  m.noFlagName = L"";
  return m;
}

constexpr std::size_t kParcelNumberLimit = 30;

}  // namespace

void CTradeQueryWindow::AddChangeEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_freeze", MENU_ITEM_CLICK, &W::OnQueryFreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_unfreeze", MENU_ITEM_CLICK, &W::OnQueryUnfreeze),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_archive", BUTTON_CLICK, &W::OnQueryArchive),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnQueryFlagPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sel_flag > li", MENU_ITEM_CLICK, &W::OnQueryFlagMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnQueryAddFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnQueryPrintRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnQueryNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnQueryChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_notelist", TABLE_ROW_DBL_CLICK, &W::OnQueryChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_order", BUTTON_CLICK, &W::OnQueryAddParcel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_order", BUTTON_CLICK, &W::OnQueryParcelNumber),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_trade_copy", MENU_ITEM_CLICK, &W::OnQueryCopyTrade),
  });
}

void CTradeQueryWindow::OnQueryFreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  std::wstring reason;
  if (!TradeBatch::AskFreezeReason(rows.front(), hwnd(), reason)) return;
  // Any state can be found here, so an order already with an outsourced warehouse is refused.
  TradeBatch::FreezeRows(rows, reason, &QueryFreezeCheckPasses, hwnd(), true);
}

void CTradeQueryWindow::OnQueryUnfreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  TradeBatch::UnfreezeRows(rows, hwnd());
}

void CTradeQueryWindow::OnQueryArchive() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单！", hwnd());
    return;
  }
  if (rows.size() > 100) {
    ShowMessage(false, L"一次归档数量不可超过100条！！", hwnd());
    return;
  }
  if (!AskYesNo(L"", hwnd(), L"要归档的订单数为:" + std::to_wstring(rows.size()) + L"个订单,确认继续?")) return;
  try {
    ExecuteSql("CALL SP_SPECIAL_HISTORY_DATA(@his_trade_P_Summary, :TradeID);",
               {qv::WideToUtf8(TradeBatch::IdText(TradeBatch::RowIds(rows)))});
    std::wstring summary;
    ForEachServerRow("SELECT @his_trade_P_Summary", [&](const soci::row& r) {
      summary = qv::Utf8ToWide(db::CellText(r, 0));
      return false;
    });
    ShowMessage(false, summary, hwnd());
    RefreshTrades();
  } catch (const std::exception&) {
    ShowMessage(false, L"归档发生异常", hwnd());
  }
}

bool CTradeQueryWindow::OnQueryFlagPicker(const element&, void*) {
  static const TradeBatch::FieldChange kMember = QueryFlagMember();
  TradeBatch::RunFieldChange(hwnd(), tradeList_, kMember, GetCtrlInt(this, "#sel_flag", 0), nullptr, nullptr);
  return true;
}

bool CTradeQueryWindow::OnQueryFlagMenu(const element& item, void*) {
  static const TradeBatch::FieldChange kMember = QueryFlagMember();
  const int flagId = TradeBatch::LeadingIntAttr(item, L"value");
  TradeBatch::RunFieldChange(hwnd(), tradeList_, kMember, flagId, nullptr,
                             [&](const element&) { SetCtrlInt(this, "#sel_flag", flagId); });
  return true;
}

void CTradeQueryWindow::OnQueryAddFlag() { OrderListEvents::OnAddFlag(this); }

// The service reads the old remark from the server for its log line: the panel may
// show another order than the checked one.
void CTradeQueryWindow::OnQueryPrintRemark() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId <= 0) {
    ShowMessage(false, L"无效的订单！", hwnd());
    return;
  }
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(tradeId));
  input.set_item("type", json::value(0));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  const std::wstring remark = input.get_item("AppendRemark").get(L"");
  try {
    TradeUtils::UpdateAppendRemark(tradeId, remark);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  SetCtrlText(this, "#append_remark", remark);
  row.set_attribute(L"data-AppendRemark", remark);
}

void CTradeQueryWindow::OnQueryNewNote() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  TradeNotes::AddNote(this, rows.empty() ? element() : rows.front(), noteList_);
}

void CTradeQueryWindow::OnQueryChangeNote() { TradeNotes::ChangeNote(this, noteList_); }

// A parcel never exists without its log line: both go in one transaction.
bool CTradeQueryWindow::SaveParcelChange(const std::function<void()>& change) {
  const db::GuardedResult r = db::GuardedChange("extra parcel", [&] {
    CTransactionGuard guard(CreateDbConnection());
    change();
    guard.Commit();
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      break;
    case db::GuardedOutcome::kFailed:
      ShowMessage(false, L"添加物流信息失败！", hwnd());
      return false;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown:
      ShowMessage(false, L"网络中断，无法确认物流信息是否已保存，请在连接恢复后刷新核对", hwnd());
      break;
  }
  if (moreOrderList_) moreOrderList_.xcall("refresh", {});
  return r.outcome == db::GuardedOutcome::kDone;
}

void CTradeQueryWindow::OnQueryAddParcel() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(rows.front(), L"rec_id");
  const int logisticId = GetCtrlInt(this, "#sel_new_logistic", 0);
  if (logisticId == 0) return;
  SaveParcelChange([&] {
    ExecuteSql("INSERT INTO g_trade_moreorder(TradeID,LogisticID) VALUES (:TradeID,:LogisticID)", {tradeId, logisticId});
    TradeUtils::WriteTradeLog(tradeId, L"添加多物流记录");
  });
}

void CTradeQueryWindow::OnQueryParcelNumber() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const std::vector<element> parcels = TradeBatch::CheckedRows(moreOrderList_);
  if (parcels.empty()) {
    ShowMessage(false, L"请选择对应的物流信息!", hwnd());
    return;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(rows.front(), L"rec_id");
  const int recId = TradeBatch::LeadingIntAttr(parcels.front(), L"data-RecID");
  const std::wstring old = parcels.front().get_attribute(L"data-PostID", L"");
  std::wstring answer;
  if (!PromptText(answer, L"请输入物流单号:", hwnd(), L"设置多物流单号", old.c_str(), kPromptArea, L"")) return;
  const std::wstring number = Trim(answer);
  if (number.size() > kParcelNumberLimit) {
    ShowMessage(false, L"单号长度过长，请不要超过30位!", hwnd());
    return;
  }
  if (number == old) return;
  const std::wstring log =
      old.empty() ? L"多物流包裹记录单号:" + number : L"多包裹物流单号由:" + old + L" 修改为:" + number;
  SaveParcelChange([&] {
    ExecuteSql("UPDATE g_trade_moreorder SET PostID=:PostID WHERE RecID=:RecID", {qv::WideToUtf8(number), recId});
    TradeUtils::WriteTradeLog(tradeId, log);
  });
}

void CTradeQueryWindow::OnQueryCopyTrade() {
  const element row = FindCtrl(this, "tr:checked");
  if (!row) {
    ShowMessage(false, L"请选择要复制的订单", hwnd());
    return;
  }
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId > 0) SalesServiceUtils::OpenManualTrade(hwnd(), 1, tradeId);
}
