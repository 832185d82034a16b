// Notes, the print remark, clearing refund marks and setting print flags of the
// selected orders.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_note_actions.h"
#include "orders/trade_check/trade_check_rows.h"
#include "orders/trade_check/trade_check_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

const wchar_t kNotesCaption[] = L"雀洛管理系统";

int NotesMapInt(const json::value& map, const char* key) {
  const json::value v = map.get_item(key);
  return v.is_int() ? v.get(0) : 0;
}

}  // namespace

void CTradeCheckWindow::AddNoteEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeCheckWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnAppendRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_notelist", TABLE_ROW_DBL_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_clear_refund", MENU_ITEM_CLICK, &W::OnClearRefund),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_set_printstatus", MENU_ITEM_CLICK, &W::OnSetPrintStatus),
  });
}

void CTradeCheckWindow::OnAppendRemark() {
  const element row = TradeBatch::FirstCheckedRow(tradeList_);
  if (!row) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const std::wstring current = GetCtrlText(this, "#append_remark", L"");
  std::wstring answer;
  if (!PromptText(answer, L"请输入修改后的打印备注:", hwnd(), L"修改打印备注", current.c_str(), kPromptArea, nullptr))
    return;
  const std::wstring remark = Trim(answer);
  if (remark == current) return;
  try {
    TradeUtils::UpdateAppendRemark(trade_check::RowTradeId(row), remark);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  SetCtrlText(this, "#append_remark", remark);
  row.set_attribute(L"data-AppendRemark", remark);
}

void CTradeCheckWindow::OnNewNote() { TradeNotes::AddNote(this, TradeBatch::FirstCheckedRow(tradeList_), noteList_); }

void CTradeCheckWindow::OnModifyNote() { TradeNotes::ChangeNote(this, noteList_); }

void CTradeCheckWindow::OnClearRefund() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要清除退款标记的订单！", hwnd());
    return;
  }
  if (!AskYesNo(kNotesCaption, hwnd(), L"执行此操作前，请确认已经清除退款的商品\n否则会导致退款的货品被发货！")) return;
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  if (!AllEditable(ids, false, 0)) return;
  // All marks or none: a refund mark cleared without its log line, or half a batch
  // cleared, would hide which orders still wait for their refund goods.
  const wchar_t* const logText = L"清除退款标记";
  long long mark = -1;
  try {
    mark = TradeUtils::TradeLogMark();
    CTransactionGuard guard(CreateDbConnection());
    for (int id : ids) {
      ExecuteSql("update g_trade_tradelist set RefundStatus=0 where TradeID=:TradeID", {id});
      TradeUtils::WriteTradeLog(id, logText);
    }
    guard.Commit();
  } catch (const std::exception& e) {
    if (mark < 0 || !db::IsLostReply(e)) {
      ShowMessage(false, L"操作失败", hwnd());
      return;
    }
    // The commit may have arrived: the orders' log lines tell (a mark may have been
    // clear already).
    const db::StoredCheck stored = TradeUtils::LoggedAfterLoss(mark, ids, logText);
    if (stored != db::StoredCheck::kStored) {
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，退款标记未清除，已重新连接，请重试"
                                                        : L"网络中断，无法确认退款标记是否已清除，请在连接恢复后刷新核对",
                  hwnd());
      return;
    }
    ShowMessage(false, L"网络中断，已重新连接并核对：退款标记已清除", hwnd());
  }
  for (int id : ids)
    if (tradeList_)
      if (element row = tradeList_.find_first(L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]"))
        row.set_style_attribute(L"color", nullptr);
}

void CTradeCheckWindow::OnSetPrintStatus() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  json::value flags = json::value::make_map();
  for (const char* key : {"bPrintExpress", "bPrintSndBill", "bPrintInvoice"}) flags.set_item(key, json::value(0));
  if (RunWindowModalByName("SetPrintStatusWindow", hwnd(), &flags, nullptr) != 1) return;
  const int express = NotesMapInt(flags, "bPrintExpress");
  const int sendBill = NotesMapInt(flags, "bPrintSndBill");
  const int invoice = NotesMapInt(flags, "bPrintInvoice");
  try {
    std::set<int> refusedIds;
    TradeErrorRows refused;
    ForEachServerRow(
        "call SP_SET_PRINT_STATUS(:CurrentUserID,:bPrintExpress,:bPrintSndBill,:bPrintInvoice,:TradeIDs)",
        [&](const soci::row& r) {
          refused.push_back({qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "TradeNO"))),
                             qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "ErrorMsg")))});
          refusedIds.insert(static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "BillID"))));
          return true;
        },
        {BasicTools::GetCurrentUserId(), express, sendBill, invoice, JoinIntsA(",", ids)});
    if (!refused.empty()) ShowInvalidList(L"设置失败原因", {L"订单编号", L"设置失败原因"}, refused);
    for (int id : ids) {
      if (refusedIds.count(id)) continue;
      if (element row = TradeBatch::FindOrderRow(tradeList_, id)) {
        row.set_attribute(L"data-bPrintExpress", std::to_wstring(express));
        row.set_attribute(L"data-bPrintSndBill", std::to_wstring(sendBill));
      }
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"设置订单打印状态发生未知错误", hwnd());
  }
}
