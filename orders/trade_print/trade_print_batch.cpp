// Batch changes of the checked orders from the print centre: logistics company, flag
// and picker through the batch procedure, freezing, the edit lock and the custom
// attributes; the context menu's item states.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/custom_attributes.h"
#include "orders/common/order_list_events.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_print/trade_print_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/edit_lock.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/trade_state.h"

using htmlayout::dom::element;

namespace {

using FieldChange = TradeBatch::FieldChange;

// Fills only the texts, the kind and the report rule; askForOne and maxRows keep the defaults of
// FieldChange unless the caller sets them afterwards, as PickerMember does.
FieldChange Member(int kind, const wchar_t* empty, const wchar_t* title, const wchar_t* tail, FieldChange::Report report) {
  FieldChange m;
  m.kind = kind;
  m.emptySelection = empty;
  m.reportTitle = title;
  m.questionTail = tail;
  m.report = report;
  return m;
}

// The static object is built on the first call and shared by later ones, so the reference stays
// valid for the whole run and must remain const. FlagMember and PickerMember work the same way.
const FieldChange& LogisticsMember() {
  static const FieldChange m = Member(kBatchFieldLogistics, L"请选择要修改物流的订单", L"修改物流订单错误列表",
                                      L" 个订单修改物流公司?", FieldChange::Report::WhenCountShort);
  return m;
}

const FieldChange& FlagMember() {
  static const FieldChange m = Member(kBatchFieldFlag, L"请选择要标记的记录", L"修改标记订单错误列表",
                                      L" 个订单修改标记?", FieldChange::Report::WhenRefused);
  return m;
}

const FieldChange& PickerMember() {
  // The lambda runs once and lets two more fields be set before the object becomes const. With
  // maxRows at 2000, the picker change is the one kind here that brings its own row limit.
  static const FieldChange m = [] {
    FieldChange p = Member(kBatchFieldPicker, L"请选择要修改拣货员的订单", L"修改订单拣货员错误列表",
                           L" 个订单修改拣货员?", FieldChange::Report::CountShortElseAllDone);
    p.askForOne = true;
    p.maxRows = 2000;
    return p;
  }();
  return m;
}

// An item that only opens a sub-menu ("其他") chooses nothing.
bool IsSubmenuItem(const element& item) { return item && item.find_first(L":root > menu"); }

int TradeId(const element& row) { return TradeBatch::LeadingIntAttr(row, L"rec_id"); }

// A result without an integer code counts as success.
int ResultCode(const TradeOpResult& r) {
  // A result that is not a map yields an empty value, which is no integer and so gives 0. A map
  // with code -1 gives -1, which the callers below report as a failure; a map holding only a msg
  // gives 0 and passes as done.
  const json::value code = r.is_map() ? r.get_item("code") : json::value();
  return code.is_int() ? code.get(0) : 0;
}

}  // namespace

bool CTradePrintWindow::OnLogisticMenu(const element& item) {
  // Leaves before RunFieldChange, so opening a sub-menu is not taken for a choice of logistics
  // company; false tells the caller that the click was not used here.
  if (IsSubmenuItem(item)) return false;
  const int id = TradeBatch::LeadingIntAttr(item, L"value");
  const std::wstring name = item.text();
  const std::wstring value = std::to_wstring(id);
  // The callback changes the cell and the attribute together. The cell is what the user reads, but
  // the print actions compare data-LogisticID, so a row with only the new name would still be
  // grouped and printed under the old company.
  TradeBatch::RunFieldChange(hwnd(), tradeList_, LogisticsMember(), id, nullptr, [&](const element& row) {
    SetElemText(row, "[field=LogisticID]", name);
    row.set_attribute(L"data-LogisticID", value);
  });
  return true;
}

bool CTradePrintWindow::OnFlagMenu(const element& item) {
  const int id = TradeBatch::LeadingIntAttr(item, L"value");
  // The callback ignores its row and puts the chosen flag into #sel_flag, so being called for
  // several rows gives the same result as being called for one.
  TradeBatch::RunFieldChange(hwnd(), tradeList_, FlagMember(), id, nullptr,
                             [&](const element&) { SetCtrlInt(this, "#sel_flag", id); });
  return true;
}

bool CTradePrintWindow::OnFlagSelectChanged(const element&, void*) {
  // The selector itself is the source of the value here, so no callback has to write it back as
  // OnFlagMenu does. A control without a usable number counts as flag 0.
  TradeBatch::RunFieldChange(hwnd(), tradeList_, FlagMember(), GetCtrlInt(this, "#sel_flag", 0), nullptr, nullptr);
  return true;
}

bool CTradePrintWindow::OnPickerMenu(const element& item) {
  TradeBatch::RunFieldChange(hwnd(), tradeList_, PickerMember(), TradeBatch::LeadingIntAttr(item, L"value"), nullptr,
                             nullptr);
  return true;
}

void CTradePrintWindow::OnAddFlag() { OrderListEvents::OnAddFlag(this); }

// --- Freezing and the edit lock ----------------------------------------------------------

void CTradePrintWindow::OnFreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) return;
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(0));
  input.set_item("type", json::value(8));
  // The map is handed over by pointer and read again afterwards for FreezeReason, so it has to
  // outlive the modal window. A result other than 1 ends the action before an order is touched.
  if (RunWindowModalByName("TradeInputWindow", hwnd(), &input, nullptr) != 1) return;
  const std::wstring reason = input.get_item("FreezeReason").get(L"");
  CErrorList report(L"错误列表");
  report.SetHeader(L"订单编号", L"错误信息");
  for (const element& row : rows) {
    const int id = TradeId(row);
    // A row without a usable id is listed in the report under the number that was read, and the
    // loop goes on, so one bad row does not hold up the others.
    if (id <= 0) {
      report.AddRow(std::to_wstring(id), L"无效的订单!");
      continue;
    }
    // Rows already frozen are passed over without a report line. With three rows checked and one
    // of them frozen, two calls go out.
    if (TradeBatch::LeadingIntAttr(row, L"data-bFreezed") != 0) continue;
    const TradeOpResult done = TradeUtils::FreezeTrade(id, reason);
    // Codes of 0 and above count as done. The attribute is set only then, because the next freeze,
    // the unfreeze and the context menu decide by it and not by asking the server again.
    if (ResultCode(done) >= 0)
      row.set_attribute(L"data-bFreezed", L"1");
    else
      report.AddRow(std::to_wstring(id), done.get_item("msg").get(L""));
  }
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
}

void CTradePrintWindow::OnUnfreeze() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) return;
  CErrorList report(L"错误列表");
  report.SetHeader(L"订单编号", L"错误信息");
  for (const element& row : rows) {
    const int id = TradeId(row);
    if (id <= 0) {
      report.AddRow(std::to_wstring(id), L"无效的订单!");
      continue;
    }
    // The reverse of the test in OnFreeze: rows that are not frozen are passed over silently, so a
    // mixed selection can be given to either action.
    if (TradeBatch::LeadingIntAttr(row, L"data-bFreezed") == 0) continue;
    const TradeOpResult done = TradeUtils::UnfreezeTrade(id);
    // On success the attribute is removed altogether, which the tests here read as 0, meaning not
    // frozen. A refused order keeps its mark and gets a report line with the message of the
    // result.
    if (ResultCode(done) >= 0)
      row.remove_attribute(L"data-bFreezed");
    else
      report.AddRow(std::to_wstring(id), done.get_item("msg").get(L""));
  }
  if (!report.Rows.empty()) ShowErrorList(report, hwnd());
}

void CTradePrintWindow::OnCheckout() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  // False means that the call failed as a whole. Orders refused one by one come back in the
  // refused rows while the call still returns true, so both have to be looked at.
  if (!CheckoutTrades(ids, false, kCheckoutPrint, refused)) {
    ShowMessage(false, L"锁定失败", hwnd());
    return;
  }
  if (!refused.empty()) ShowInvalidList(L"锁定失败订单", {L"订单编号", L"操作失败原因"}, refused);
  // As many refusals as orders means that no lock was taken, so no row is marked. With 3 of 5
  // refused the action goes on, and the refused ids are passed along so that those rows can be
  // told apart.
  if (refused.size() >= ids.size()) return;
  TradeBatch::MarkLockHolder(rows, TradeBatch::RefusedIds(refused, 2));
}

void CTradePrintWindow::OnCheckin() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单", hwnd());
    return;
  }
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  TradeErrorRows refused;
  try {
    // The locks go with their log lines: a check-in whose lines fail is undone.
    CTransactionGuard guard(CreateDbConnection());
    // Both this return and an exception leave the block before Commit, so neither locks nor log
    // lines are kept in part.
    if (!CheckinTrades(ids, refused)) {
      ShowMessage(false, L"解锁失败", hwnd());
      return;
    }
    // Log lines are written only for orders whose lock was really given back: the refused ids are
    // taken out before the batch insert.
    const std::set<int> notIn = TradeBatch::RefusedIds(refused, 2);
    std::vector<int> changed;
    for (const element& row : rows)
      if (const int id = TradeId(row); !notIn.count(id)) changed.push_back(id);
    TradeUtils::InsertTradeLogBatch(changed, L"打印签入订单");
    guard.Commit();
  } catch (const std::exception& e) {
    ShowMessage(false, L"解锁失败\n" + db::ErrorMessageW(e), hwnd());
    return;
  }
  if (!refused.empty()) ShowInvalidList(L"解锁失败订单", {L"订单编号", L"操作失败原因"}, refused);
  if (refused.size() >= ids.size()) return;
  // The set is built again because the one above ended with the try block. The rows are changed
  // only after the commit, so the list never shows a lock as released when the transaction was
  // undone.
  const std::set<int> refusedIds = TradeBatch::RefusedIds(refused, 2);
  for (const element& row : rows) {
    if (refusedIds.count(TradeId(row))) continue;
    row.remove_attribute(L"checkio");
    row.remove_attribute(L"data-CheckoutOperatorID");
    SetElemText(row, "[field=CheckoutOperatorName]", L"");
  }
}

bool CTradePrintWindow::OnCustomAttribute(const element& he) {
  TradeBatch::EditCustomAttribute(hwnd(), tradeList_, he.text(), false);
  return true;
}

// --- Context menu ------------------------------------------------------------------------

bool CTradePrintWindow::OnContextMenuRequest(const element& row, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // Requests for other menus are turned down before menuRow_ or an item state is changed.
  if (!p->he || p->he.get_attribute(L"id", L"") != L"trade_ctx_menu") return false;
  menuRow_ = row;
  // The item's state goes with the attribute: clear both, set both.
  for (const char* id : {"#mnu_freeze", "#mnu_unfreeze", "#mnu_goto_check", "#mnu_force_send", "#mnu_stockout_cancel",
                         "#mnu_modify_postid_batch"}) {
    RemoveCtrlAttr(this, id, L"disabled");
    SetCtrlState(this, id, 0, htmlayout::STATE_DISABLED);
  }
  const auto disable = [this](const char* id) {
    SetCtrlAttr(this, id, L"disabled", L"1");
    SetCtrlState(this, id, htmlayout::STATE_DISABLED, 0);
  };
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  // Two kinds of test follow. Checking, forced sending and the stockout item go by the first
  // checked row alone, while freezing and unfreezing look at all checked rows.
  const element first = rows.empty() ? element() : rows.front();
  try {
    // The batch change of waybill numbers stays available only if both settings are nonzero; a
    // setting that cannot be read disables it as well, in the catch below.
    if (BasicTools::GetSysConfigInt("trade_print_modify_postid_batch_limit") == 0 ||
        BasicTools::GetSysConfigInt("trade_bPostIDDuplicatable") == 0)
      disable("#mnu_modify_postid_batch");
    // A negative member means not read yet. Once read, the value is kept for later openings; if
    // the read throws, it stays negative and the next opening tries again.
    if (preLogisticSyn_ < 0) preLogisticSyn_ = BasicTools::GetSysConfigInt("trade_PreLogisticSyn");
  } catch (const std::exception&) {
    disable("#mnu_modify_postid_batch");
  }
  if (TradeBatch::LeadingIntAttr(first, L"data-bFreezed") != 0) {
    disable("#mnu_goto_check");
    disable("#mnu_force_send");
  }
  if (TradeBatch::LeadingIntAttr(first, L"data-bStockout") != 1) disable("#mnu_stockout_cancel");
  bool anyFrozen = false, anyFree = false;
  // The conditional picks one of the two variables and sets it. One frozen and two free rows set
  // both, so both items stay enabled; with no checked row neither is set and both are disabled.
  for (const element& r : rows) (TradeBatch::LeadingIntAttr(r, L"data-bFreezed") != 0 ? anyFrozen : anyFree) = true;
  if (!anyFrozen) disable("#mnu_unfreeze");
  if (!anyFree) disable("#mnu_freeze");
  if (preLogisticSyn_ > 0)
    if (const element item = FindCtrl(this, "#mnu_pre_logisticsyn")) item.set_attribute(L"style", L"display:block");
  return true;
}
