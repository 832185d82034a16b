// The return search's context-menu actions and its cause, flag and note edits.
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "aftersales/common/sellback_list.h"
#include "aftersales/sellback_search/sellback_search_ops.h"
#include "aftersales/sellback_search/sellback_search_window.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/sales_service_utils/sellback_imports.h"
#include "services/sales_service_utils/sellback_pushes.h"
#include "services/sales_service_utils/sellback_stockin.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;

namespace {

// An item marked locked keeps the state it has, whatever the row's status asks for, and a menu or
// item that is not found is passed over. set_state takes the bits to set first and the bits to
// clear second, so enabling sets none and clears the disabled bit.
void Enable(const element& menu, const wchar_t* id, bool on) {
  const element item = menu ? menu.find_first(id) : element();
  if (!item || item.has_attribute(L"locked")) return;
  if (on)
    item.set_state(0, htmlayout::STATE_DISABLED);
  else
    item.set_state(htmlayout::STATE_DISABLED);
}

bool Is(int s, std::initializer_list<int> of) {
  for (int v : of)
    if (v == s) return true;
  return false;
}

// Reads SellbackType and TradeStatus; false when there is no such return.
bool TypeAndStatus(int id, int& type, int& status, int* outer = nullptr) {
  // The out parameters are written only when a row arrives, so for a missing return the caller's
  // starting values stand, type 0 and status -1 in both callers here. OnResubmit and OnQueryOuter
  // ignore the result and go on with those values. Cells are read by position, so the select's
  // column order must match the indexes below.
  bool found = false;
  ForEachServerRow(
      "select SellbackType,OuterWarehouseID,TradeStatus from g_sellback_list where SellbackID = :SellbackID",
      [&](const soci::row& r) {
        found = true;
        type = static_cast<int>(db::CellInt(r, 0, 0));
        if (outer) *outer = static_cast<int>(db::CellInt(r, 1, 0));
        status = static_cast<int>(db::CellInt(r, 2, -1));
        return false;
      },
      {id});
  return found;
}

}  // namespace

// Sets the items from the status the row was listed with, without asking the server, so an enabled
// item is only an offer and the action behind it has to check again. A row in status 6 gets review
// rejection, resubmit and stop but no stock-in detail; one in status 1 gets the detail and the
// stock-in rejection. A row without the attribute counts as status 0. When no return is checked
// the items stay as they were.
bool CSellbackSearchWindow::OnMenuStates(const element&, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element menu = p && p->he ? p->he : FindCtrl(this, "#ctx_sellback_list");
  element row;
  if (sbl::GetCheckedSellbackId(list_, &row) == -1) return false;
  const int s = row.get_attribute_int(L"data-TradeStatus", 0);
  Enable(menu, L"#menu_stockindetail", !Is(s, {0, 2, 4, 6, 7, 8, 9}));
  // The same four statuses that sellback_search::RejectReview accepts; change both together.
  Enable(menu, L"#menu_sellback_chk_writeoff", Is(s, {0, 6, 8, 9}));
  Enable(menu, L"#menu_stockin_writeoff", s == 1);
  Enable(menu, L"#menu_sellback_resubmit", Is(s, {6, 8}));
  Enable(menu, L"#mnu_stop_sellback", Is(s, {6, 8}));
  return false;
}

// Compares the status on the server with the one current_ was listed with, so id must be the
// return of that row. A return that no longer exists leaves server at -1 and is told as changed,
// unless the row itself shows -1. A failed query also counts as not unchanged, so the caller stops
// in each of these cases after the user has been told.
bool CSellbackSearchWindow::StatusUnchanged(int id) {
  int server = -1;
  try {
    ForEachServerRow(
        "SELECT TradeStatus FROM g_sellback_list WHERE SellbackID=:SellbackID",
        [&](const soci::row& r) {
          server = static_cast<int>(db::CellInt(r, 0, -1));
          return false;
        },
        {id});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"退换单校验异常!");
    return false;
  }
  if (server != current_.get_attribute_int(L"data-TradeStatus", 0)) {
    sbl::Tell(hwnd(), L"退换单状态已改变，请先刷新页面");
    return false;
  }
  return true;
}

// The stale-row test comes before the question, so nobody confirms an action on a status that is
// already out of date. It holds no lock, and the status can still change while the question is
// open; RejectReview therefore reads it again under a row lock and has the last word.
void CSellbackSearchWindow::OnRejectReview() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要驳回审核的退换单!");
    return;
  }
  if (!StatusUnchanged(id)) return;
  const std::wstring number = sbl::RowField(current_, L"SellBackNO");
  if (!sbl::Ask(hwnd(), L"确定驳回审核退换单[" + number + L"]")) return;
  const sbl::OpResult r = sellback_search::RejectReview(id, number);
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    // A refusal leaves the list as it is, but with an unknown outcome the change may have been
    // stored, so the rows are read again to show what the server holds.
    if (r.code == sbl::kOutcomeUnknown) Refresh();
    return;
  }
  sbl::Tell(hwnd(), r.msg + L"驳回审核该退换单成功!");
  Refresh();
}

// Undoes a stock-in through the shared service, not through this search's own operations, so the
// answer is unpacked with ServiceOpCode and ServiceOpMsg. The status is not compared beforehand
// here; a refusal comes from the service, and its message is shown unchanged.
void CSellbackSearchWindow::OnRejectStockin() {
  const int id = CurrentId();
  if (id < 1) {
    sbl::Tell(hwnd(), L"请选择要驳回入库的退换单!");
    return;
  }
  if (!sbl::Ask(hwnd(), L"确定要将选中的退换单驳回入库吗?")) return;
  const ServiceOpResult r = SalesServiceUtils::RejectSettlementToStockIn(id);
  if (ServiceOpCode(r) != 0) {
    sbl::Tell(hwnd(), ServiceOpMsg(r));
    return;
  }
  sbl::Tell(hwnd(), L"驳回入库成功!");
  Refresh();
}

// Pushes a return to the outside warehouse again. The row is first compared with the server, then
// type, status and warehouse are read fresh, because the push is chosen by them and not by what
// the list shows. The JD type may be resent only after a refusal, the other types also after a
// failed push, and a return received in the own warehouse has nowhere to be pushed.
void CSellbackSearchWindow::OnResubmit() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择需要重新递交的退换单");
    return;
  }
  if (!StatusUnchanged(id)) return;
  try {
    int type = 0, status = -1, outer = 0;
    TypeAndStatus(id, type, status, &outer);
    if (type == kSellbackJdWms) {
      if (status != kSellbackRefused) {
        sbl::Tell(hwnd(), L"退货单状态不正确");
        return;
      }
    } else {
      if (status != kSellbackPushFailed && status != kSellbackRefused) {
        sbl::Tell(hwnd(), L"退换单状态不正确!");
        return;
      }
      if (type == kSellbackOwnWarehouse) {
        sbl::Tell(hwnd(), L"退换单入库类型不匹配！");
        return;
      }
    }
    const SellbackPushResult pushed = SalesServiceUtils::PushSellbackToOuterWarehouse(id, outer, type);
    const json::value ok = pushed.get_item("OrderStatus");
    // The answer's flag may arrive as a boolean or as a number, so both forms are read: true and 1
    // mean done, false, 0 and a missing number mean not done.
    const bool done = ok.is_bool() ? ok.get(false) : ok.get(0) != 0;
    if (!done) {
      sbl::Tell(nullptr, pushed.get_item("StatusMessage").get(L""));
      // After a failed push the JD type leaves the list untouched, while the other types fall
      // through to the refresh below.
      if (type == kSellbackJdWms) return;
    }
    Refresh();
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"未知错误");
  }
}

void CSellbackSearchWindow::OnQueryOuter() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择需要查询的退换单");
    return;
  }
  try {
    int type = 0, status = -1;
    TypeAndStatus(id, type, status);
    // A return without an outside type is refused here, and so is one that was not found, since
    // its type is still the 0 set above.
    if (type <= 0) {
      sbl::Tell(hwnd(), L"退换单入库类型不匹配！");
      return;
    }
    const WmsReturnResult r = SalesServiceUtils::QueryOuterReturnStatus(id, type, status);
    const json::value ok = r.get_item("bSuccess");
    if (ok.is_bool() ? ok.get(false) : ok.get(0) != 0) {
      sbl::Tell(hwnd(), L"查询成功");
      Refresh();
    } else {
      sbl::Tell(hwnd(), L"查询失败,原因:" + r.get_item("ErrorMsg").get(L""));
    }
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), L"未知错误");
  }
}

void CSellbackSearchWindow::OnCancelOuter() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择需要取消的退换单");
    return;
  }
  const sbl::OpResult r = sellback_search::CancelOuter(id, sbl::RowField(current_, L"SellBackNO"));
  if (r.code != 0) {
    // CancelOuter uses -3 for an exchange order that is still open, and the same code comes back
    // with the network text when the run itself failed. Only the text tells them apart: the first
    // must reach the user with its order number, the second becomes the general error.
    sbl::Tell(hwnd(), r.code == -3 && r.msg == sbl::kNetworkError ? std::wstring(L"未知错误") : r.msg);
    if (r.code == sbl::kOutcomeUnknown) Refresh();
    return;
  }
  sbl::Tell(hwnd(), r.msg + L"取消成功");
  Refresh();
}

void CSellbackSearchWindow::OnStop() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要中止的退货单");
    return;
  }
  const sbl::OpResult r = sellback_search::StopSellback(id, sbl::RowField(current_, L"SellBackNO"));
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    if (r.code == sbl::kOutcomeUnknown) Refresh();
    return;
  }
  // Success is announced only when the result brings a text with it; otherwise the refreshed list
  // is the only sign.
  if (!r.msg.empty()) sbl::Tell(hwnd(), r.msg + L"退货单已中止");
  Refresh();
}

void CSellbackSearchWindow::OnEndSfWait() {
  const int id = CurrentId();
  if (id == -1) return;
  if (!sbl::Ask(hwnd(), L"确认取消顺丰人工确认等待?")) return;
  const ServiceOpResult r = SalesServiceUtils::CancelSellbackSFManualWait(id, L"");
  if (ServiceOpCode(r) != 0) {
    sbl::Tell(hwnd(), ServiceOpMsg(r));
    return;
  }
  // The wait is ended on the server. The list reads its rows again with its own
  // statement: the review list's row statement lacks most of this list's columns, so
  // binding it into the row failed and told a stored change as a network error.
  Refresh();
  // The id was taken before the refresh, so the log is bound to the return just changed and does
  // not depend on which row is current afterwards.
  if (element log = FindCtrl(this, "#sellback_log"))
    log.xcall("bind", {json::value("sellback_all_stockin_sellbacklog"), json::value(id)});
  sbl::Tell(hwnd(), L"取消成功!");
}

void CSellbackSearchWindow::OnBatchClose() {
  std::vector<int> ids;
  // The ids are collected before the question, so what is closed is what was checked when the
  // action began.
  for (const element& row : sbl::CheckedRows(list_, true)) ids.push_back(row.get_attribute_int(L"rec_id", 0));
  if (ids.empty()) {
    sbl::Tell(hwnd(), L"未选择要关闭的退换单!");
    return;
  }
  if (!sbl::Ask(hwnd(), L"是否将选中的退换单设为被取消状态\n已完成状态的退换单将被跳过")) return;
  const sbl::OpResult r = sellback_search::CloseSellbacks(ids);
  if (r.code != 0) {
    // CloseSellbacks returns no -3 of its own, so here the code alone marks a failed run and no
    // text has to be compared as in OnCancelOuter.
    sbl::Tell(hwnd(), r.code == -3 ? std::wstring(L"处理过程中发生异常") : r.msg);
    if (r.code == sbl::kOutcomeUnknown) Refresh();
    return;
  }
  sbl::Tell(hwnd(), r.msg + L"处理完成");
  Refresh();
}

void CSellbackSearchWindow::OnNewFault() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要新建追责的退换单！");
    return;
  }
  SalesServiceUtils::OpenNewFault(kFaultFromSellback, id, hwnd());
}

// Lets the server's rule function compose a text for this return and opens the fault window with
// it filled in. Nothing is stored here; a failed query stops before the window opens.
bool CSellbackSearchWindow::OnFaultFromRule(const element& item) {
  int ruleId = item.get_attribute_int(L"value", 0);
  int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要新建追责的订单！");
    return true;
  }
  std::wstring text;
  try {
    soci::indicator ind = soci::i_null;
    RunSql(*CreateDbConnection(), "SELECT FN_RULE_READ(:TradeID,:RuleID)"), soci::into(text, ind), soci::use(id),
        soci::use(ruleId);
    // A NULL from the function is no error: the window opens with an empty text.
    if (ind != soci::i_ok) text.clear();
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return true;
  }
  json::value source = json::value::make_map();
  source.set_item("SourceType", json::value(static_cast<int>(kFaultFromSellback)));
  source.set_item("SourceID", json::value(id));
  source.set_item("SourceInfo", json::value(text));
  // The window gets a pointer to this local map, which works because the modal call returns only
  // after the window has closed.
  RunWindowModalByName("FaultNewWindow", hwnd(), &source, nullptr);
  return true;
}

bool CSellbackSearchWindow::OnCause(const element& select, void*) {
  const std::vector<element> rows = sbl::CheckedRows(list_, true);
  if (rows.empty()) {
    sbl::Tell(hwnd(), L"未选择要修改的退换单!");
    return true;
  }
  const element caption = select.find_first(L"caption");
  // The caption holds the text the user sees in the list box; the control's own text is used only
  // when there is no caption element.
  const std::wstring cause = caption ? caption.text() : GetCtrlText(this, "#sel_thecause", L"");
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(row.get_attribute_int(L"rec_id", 0));
  const sbl::OpResult r = sbl::SetSellbackCause(ids, cause);
  if (!sbl::TellOpResult(hwnd(), r, L"修改发生异常!", L"退换原因已修改")) return true;
  // TellOpResult can let an unknown outcome through. The cells must not then claim the new cause,
  // so the rows are read from the server. After a certain success the cells are simply rewritten,
  // which saves a reload and keeps the list as it stands.
  if (r.code == sbl::kOutcomeUnknown) {
    Refresh();
    return true;
  }
  for (const element& row : rows)
    if (element cell = row.find_first(L"[field='TheCause']")) cell.set_text(cause.c_str());
  return true;
}

void CSellbackSearchWindow::OnSetFlag() {
  SalesServiceUtils::SetSellbackFlag(GetCtrlInt(this, "#sel_flag", 0), hwnd(), list_);
}

void CSellbackSearchWindow::OnAddFlag() {
  int type = kSellbackFlagType;
  // Any result other than 1 counts as nothing added, and neither the flag box nor the list is read
  // again.
  if (RunWindowModalByName("FlagWindow", hwnd(), &type, nullptr) != 1) return;
  if (element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
  Refresh();
}

void CSellbackSearchWindow::OnNewNote() {
  const int id = CurrentId();
  if (id <= 0) {
    sbl::Tell(hwnd(), L"请选择退换单!");
    return;
  }
  std::wstring text;
  if (!sbl::AskNoteText(hwnd(), L"内部便签", L"", text)) return;
  if (!sbl::TellOpResult(hwnd(), sbl::AddSellbackNote(id, text), L"操作失败!", L"便签已添加")) return;
  if (notes_) notes_.xcall("refresh", {});
  if (element log = FindCtrl(this, "#sellback_log")) log.xcall("refresh", {});
}

void CSellbackSearchWindow::OnChangeNote() {
  int noteId = 0;
  std::wstring old, text;
  // The dialog supplies the note's id, its former text and the new one, and all three go to the
  // change. If it yields nothing, or the change fails, both panes stay as they are.
  if (!sbl::AskNoteEdit(hwnd(), notes_, noteId, old, text)) return;
  const int id = CurrentId();
  if (!sbl::TellOpResult(hwnd(), sbl::ChangeSellbackNote(id, noteId, old, text), L"操作失败!", L"便签已修改"))
    return;
  if (element log = FindCtrl(this, "#sellback_log"))
    log.xcall("bind", {json::value("sellback_all_stockin_sellbacklog"), json::value(id)});

  if (notes_) notes_.xcall("refresh", {});
}
