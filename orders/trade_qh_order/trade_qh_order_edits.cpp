// The futures order desk's edits outside the futures flow: print remark, notes,
// flags, logistics company and the revert to review.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/common/trade_note_actions.h"
#include "orders/trade_qh_order/trade_qh_order_window.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_dialogs.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace {

TradeBatch::FieldChange QhoFlagChange() {
  TradeBatch::FieldChange m;
  m.kind = kBatchFieldFlag;
  m.emptySelection = L"请选择要标记的记录";
  m.reportTitle = L"修改标记订单错误列表";
  m.questionTail = L" 个订单修改标记?";
  m.report = TradeBatch::FieldChange::Report::WhenRefused;
  m.noFlagName = L"";  // 无 clears the cell and the tooltip
  return m;
}

TradeBatch::FieldChange QhoLogisticsChange() {
  TradeBatch::FieldChange m;
  m.kind = kBatchFieldLogistics;
  m.emptySelection = L"请选择要修改物流的订单";
  m.reportTitle = L"修改物流订单错误列表";
  m.questionTail = L" 个订单修改物流公司?";
  m.report = TradeBatch::FieldChange::Report::WhenCountShort;
  return m;
}

}  // namespace

void CTradeQhOrderWindow::AddEditEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQhOrderWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_remark", BUTTON_CLICK, &W::OnAppendRemark),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnAddNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_notelist", TABLE_ROW_DBL_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnManageFlags),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnFlagSelected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_goto_check", MENU_ITEM_CLICK, &W::OnRevertCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_sel_flag > li", MENU_ITEM_CLICK, &W::OnFlagMenuItem),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_logistic_batch > li", MENU_ITEM_CLICK, &W::OnChangeLogisticsBatch),
  });
}

void CTradeQhOrderWindow::OnAppendRemark() {
  const element row = SelectedRow();
  if (!row) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单！", hwnd());
    return;
  }
  json::value param = json::value::make_map();
  param.set_item("rec_id", json::value(tradeId));
  param.set_item("type", json::value(0));
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &param, nullptr) != 1) return;
  const std::wstring text = param.get_item("AppendRemark").get(L"");
  try {
    TradeUtils::UpdateAppendRemark(tradeId, text);
  } catch (const std::exception& e) {
    ShowError(e);  // the remark shown stays the stored one
    return;
  }
  SetCtrlText(this, "#append_remark", text);
  row.set_attribute(L"data-AppendRemark", text.c_str());
  if (tradeList_) tradeList_.xcall("refresh", {});
}

void CTradeQhOrderWindow::OnAddNote() {
  // A failed save shows the error's text, as the print remark does.
  TradeNotes::AddNote(this, SelectedRow(), noteList_, TradeNotes::Failure::ErrorText);
  // The log tab shows the note too: the next switch reads it again.
  if (logList_) logList_.set_attribute(L"loaded", L"");
}

void CTradeQhOrderWindow::OnModifyNote() {
  TradeNotes::ChangeNote(this, noteList_, TradeNotes::Failure::ErrorText);
}

void CTradeQhOrderWindow::OnManageFlags() {
  int flagType = 2;  // order flags
  if (RunWindowModalByName("FlagWindow", hwnd(), &flagType, nullptr) != 1) return;
  if (element flag = FindCtrl(this, "#sel_flag")) flag.xcall("refresh", {});
}

bool CTradeQhOrderWindow::OnFlagSelected(const element&, void*) {
  SetFlag(GetCtrlInt(this, "#sel_flag", 0), false);
  return true;
}

bool CTradeQhOrderWindow::OnFlagMenuItem(const element&, void* prm) {
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  SetFlag(item ? TradeBatch::LeadingIntAttr(item, L"value") : 0, true);
  return true;
}

void CTradeQhOrderWindow::SetFlag(int flagId, bool fromMenu) {
  if (!tradeList_) return;
  TradeBatch::FieldChange change = QhoFlagChange();
  change.failureShowsError = fromMenu;  // the drop-down keeps "网络错误，请重试"
  const bool ran = TradeBatch::RunFieldChange(hwnd(), tradeList_, change, flagId, nullptr, nullptr);
  if (ran && fromMenu) SetCtrlInt(this, "#sel_flag", flagId);
}

bool CTradeQhOrderWindow::OnChangeLogisticsBatch(const element&, void* prm) {
  const element item = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (!tradeList_) return true;
  const int logisticId = item ? TradeBatch::LeadingIntAttr(item, L"value") : 0;
  const std::wstring name = item ? item.text() : L"";
  const auto cashOnDelivery = [&](const std::vector<element>& rows) {
    for (const element& r : rows)
      if (TradeBatch::LeadingIntAttr(r, L"data-ChargeType") == 4)
        return AskYesNo(L"雀洛管理系统", hwnd(), L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?");
    return true;
  };
  const std::wstring id = std::to_wstring(logisticId);
  TradeBatch::RunFieldChange(hwnd(), tradeList_, QhoLogisticsChange(), logisticId, cashOnDelivery,
                             [&](const element& row) {
                               SetElemText(row, "[field=LogisticID]", name);
                               row.set_attribute(L"data-LogisticID", id.c_str());
                             });
  return true;
}

void CTradeQhOrderWindow::OnRevertCheck() {
  const std::vector<element> rows = tradeList_ ? TradeBatch::CheckedRows(tradeList_) : std::vector<element>();
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"订单将驳回审核，到审核界面重新审核此订单！")) return;
  const std::wstring ids = TradeBatch::IdText(TradeBatch::RowIds(rows));
  std::wstring reason;
  if (!TradeUtils::ChooseRevertCheckReason(hwnd(), reason)) return;
  TradeErrorRows refused;
  try {
    ForEachServerRow(
        "call SP_REVERT_CHECK_TRADES(:CurrentUserID,:Reason,:TradeIDs,:NeedCheckLock)",
        [&](const soci::row& r) {
          refused.push_back(TradeBatch::ReadRefusedRow(r));
          return true;
        },
        {BasicTools::GetCurrentUserId(), L"驳回审核:" + reason, ids, 1});
  } catch (const std::exception&) {
    ShowMessage(false, L"驳回审核发生未知错误", hwnd());
    return;
  }
  if (!refused.empty()) ShowInvalidList(L"驳回未成功订单", {L"订单编号", L"驳回失败原因"}, refused);
  if (refused.size() != rows.size()) tradeList_.xcall("refresh", {});
}
