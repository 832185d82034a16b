// The return worklists' frame.
#include "aftersales/common/sellback_worklist_frame.h"

#include <exception>
#include <set>
#include <string>

#include "aftersales/common/sellback_worklist.h"
#include "app/binding/record_binding.h"
#include "app/common/change_outcome.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/list_export/list_export.h"
#include "services/sales_service_utils/sellback_types.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;
namespace sbw = sellback_worklist;

namespace {

void BindWorklist(const element& list, const char* key, int id) {
  if (list) list.xcall("bind", {json::value(key), json::value(id)});
}

// A failed bind comes back as a map with an "error" text instead of an exception. Raising it here
// lets OnRowClick handle it in the same catch as a database error.
void ThrowOnWorklistBindError(const json::value& r) {
  if (r.is_map()) throw std::runtime_error(qv::WideToUtf8(r.get_item("error").get(L"")));
}

// Changes the shown caption, not the chosen option. OnCause later takes the cause from this same
// caption.
void SetWorklistCaption(const element& select, const std::wstring& text) {
  if (!select) return;
  if (element caption = select.find_first(L"caption")) caption.set_text(text.c_str());
}

}  // namespace

CSellbackWorklistFrame::~CSellbackWorklistFrame() { list_ = notes_ = current_ = element(); }

element CSellbackWorklistFrame::Ctrl(const char* selector) { return FindCtrl(this, selector); }

// The main list is loaded at once, while the goods, log and note lists are only attached to their
// queries, without a return's id; OnRowClick binds them with one. The names attached here are the
// same as those bound there, so change both together.
void CSellbackWorklistFrame::OnCreate(void*) {
  list_ = Ctrl("#sellback_list");
  notes_ = Ctrl("#sellback_notelist");
  if (list_) list_.xcall("page_bind", {json::value(keys_.all)});
  if (element e = Ctrl("#sellback_backgoods")) e.xcall("attach", {json::value("sellback_all_stockin_backgoodslist")});
  if (element e = Ctrl("#sellback_sendbackgoods"))
    e.xcall("attach", {json::value("sellback_all_stockin_sendbackgoodslist")});
  if (element e = Ctrl("#sellback_log")) e.xcall("attach", {json::value("sellback_all_stockin_sellbacklog")});
  if (notes_) notes_.xcall("attach", {json::value("sellback_mgr__get_note_list")});
  SetCtrlText(this, "#date_reg_end", GetDateText(0).c_str());
}

bool CSellbackWorklistFrame::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackWorklistFrame;
  // Built once and shared by all instances, which works because the entries hold member pointers
  // and no object; DispatchEventMap gets the instance separately. The empty entry closes the
  // table. A new control needs its handler listed here to be reached.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sellback_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_detail", MENU_ITEM_CLICK, &W::OnDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_tradeinfo", MENU_ITEM_CLICK, &W::OnTradeInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_thecause", SELECT_SELECTION_CHANGED, &W::OnCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_logistic", SELECT_SELECTION_CHANGED, &W::OnLogistic),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_mdf_postid", MENU_ITEM_CLICK, &W::OnWaybill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_flag", BUTTON_CLICK, &W::OnNewFlag),
      {},
  };
  // The base class sees only events that no entry here has handled.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// The handlers below take -1 as "no return chosen" and test for it before using the id.
int CSellbackWorklistFrame::CurrentId() { return sbl::GetCheckedSellbackId(list_, &current_); }

void CSellbackWorklistFrame::RefreshList() {
  if (list_) list_.xcall("refresh", {});
}

void CSellbackWorklistFrame::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_text", L""));
  // The window's own search kinds get the first try, and true from SearchOwnKind ends the search
  // here. Blank text skips them and goes straight to the shared search.
  if (!text.empty() && SearchOwnKind(GetCtrlInt(this, "#search_style", -1), text)) return;
  sbl::RunSellbackSearch(hwnd(), list_, *keys_.kinds, GetCtrlInt(this, "#search_style", 0),
                         GetCtrlText(this, "#search_text", L""), keys_.status);
}

void CSellbackWorklistFrame::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value(keys_.all)});
}

void CSellbackWorklistFrame::OnFilter() {
  sbl::FilterFields f;
  f.regBegin = GetCtrlText(this, "#date_reg_begin", L"");
  f.regEnd = GetCtrlText(this, "#date_reg_end", L"");
  f.shopId = GetCtrlInt(this, "#sel_shop", -1);
  f.warehouseId = GetCtrlInt(this, "#warehouse_list", -1);
  std::wstring refused = sbl::BadDateRefusal(f);
  // The range rules are asked only when the dates themselves are acceptable, so the user sees one
  // message, the first that applies.
  if (refused.empty()) refused = sbl::FilterRefusal(f);
  if (!refused.empty()) {
    sbl::Tell(hwnd(), refused);
    return;
  }
  if (list_) list_.xcall("page_bind", {json::value(keys_.filter), sbl::MakeFilter(f).ToValue()});
}

// Resets the fields only; the list keeps its rows until the next search or filter.
void CSellbackWorklistFrame::OnReset() {
  // The first eight characters are the year and month with their dashes, so adding "01" gives the
  // first day of the current month.
  SetCtrlText(this, "#date_reg_begin", (GetDateText(0).substr(0, 8) + L"01").c_str());
  SetCtrlText(this, "#date_reg_end", GetDateText(0).c_str());
  SetCtrlInt(this, "#sel_shop", -1);
  SetCtrlInt(this, "#warehouse_list", -1);
}

bool CSellbackWorklistFrame::OnRowClick(const element&, void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // Clicks that did not land on a table row are consumed without touching the detail panes.
  if (!p || !p->he || p->he.tag() != L"tr") return true;
  const element row = p->he;
  const int id = row.get_attribute_int(L"rec_id", 0);
  // Rows carrying -1 or -2 are not bound, so the panes keep what they showed before. A row without
  // rec_id reads as 0 and does go on.
  if (id == -1 || id == -2) return true;
  try {
    // Bound first and checked for an error, so a failure here skips the remaining binds and gives
    // one message instead of a half-changed set of panes.
    if (element info = Ctrl("#sellback_simple_info"))
      ThrowOnWorklistBindError(info.xcall("bind", {json::value("sellback_all_stockin_simple_info"), json::value(id)}));
    SetWorklistCaption(Ctrl("#sel_thecause"), sbl::RowField(row, L"TheCause"));
    BindWorklist(Ctrl("#sellback_backgoods"), "sellback_all_stockin_backgoodslist", id);
    BindWorklist(Ctrl("#sellback_sendbackgoods"), "sellback_all_stockin_sendbackgoodslist", id);
    BindWorklist(Ctrl("#sellback_log"), "sellback_all_stockin_sellbacklog", id);
    SetCtrlText(this, "#sel_flag", row.get_attribute(L"data-FlagID", L"0").c_str());
    if (notes_) notes_.xcall("bind", {json::value("sellback_mgr__get_note_list"), json::value(id), json::value(3)});
  } catch (const std::exception& e) {
    // The database text is preferred; when there is none, what() is converted from UTF-8, the
    // encoding ThrowOnWorklistBindError writes.
    const std::wstring text = db::ErrorMessageW(e);
    sbl::Tell(hwnd(), text.empty() ? qv::Utf8ToWide(e.what()) : text);
  }
  return true;
}

bool CSellbackWorklistFrame::OnRowDoubleClick(const element&, void*) {
  OnDetail();
  return true;
}

void CSellbackWorklistFrame::OnDetail() {
  // Not const because the detail window receives its address; the modal call ends before the
  // variable does.
  int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), keys_.noDetail);
    return;
  }
  RunWindowModalByName("SellbackStockInDetailWindow", hwnd(), &id, nullptr);
}

void CSellbackWorklistFrame::OnTradeInfo() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要查看的退换单!");
    return;
  }
  // Stays 0 when the return no longer exists, which then gives the same "no exchange" message as a
  // stored 0. The number is read from the database, not the list, since sending a return back to
  // review resets it to 0.
  int tradeId = 0;
  try {
    ForEachServerRow(
        "select NewTradeID from g_sellback_list where SellBackID=:SellBackID",
        [&](const soci::row& r) {
          tradeId = std::atoi(db::CellText(r, 0).c_str());
          return false;
        },
        {db::SqlValue(id)});
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
    return;
  }
  if (tradeId <= 0) {
    sbl::Tell(hwnd(), keys_.noExchange);
    return;
  }
  BasicTools::OpenDocumentByType(1, hwnd(), tradeId);  // the order detail window
}

void CSellbackWorklistFrame::OnCause() {
  const std::vector<int> ids = sbw::CheckedIds(list_);
  if (ids.empty()) {
    sbl::Tell(hwnd(), L"未选择要修改的退换单!");
    return;
  }
  const element select = Ctrl("#sel_thecause");
  const element caption = select ? select.find_first(L"caption") : element();
  // The cause is the text the user sees in the selector, without blanks at its ends; a missing
  // selector or caption gives an empty cause.
  const std::wstring cause = caption ? Trim(caption.text()) : std::wstring();
  // The update and its log rows land together: a cause never changes unlogged.
  const sbl::OpResult r = sbl::SetSellbackCause(ids, cause);
  if (!sbl::TellOpResult(hwnd(), r, L"修改发生异常!", L"退换原因已修改")) return;
  // An unknown outcome can get past TellOpResult. The list is then loaded again, because writing
  // the new cause into the cells could show something that was not stored.
  if (r.code == sbl::kOutcomeUnknown) {
    RefreshList();
    return;
  }
  // The cells are written only after the database accepted the change, which spares a reload of
  // the whole list.
  for (const element& row : sbl::CheckedRows(list_, true))
    if (element cell = row.find_first(L"[field='TheCause']")) cell.set_text(cause.c_str());
}

void CSellbackWorklistFrame::OnLogistic() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选中要修改货运方式的退换单!");
    return;
  }
  const int logistic = GetCtrlInt(this, "#sel_logistic", 0);
  // The second function answers whether the change landed when the reply was lost. There is no log
  // row to look for here, so it asks whether the return now carries the chosen value; a return
  // that had it already also passes, with the same end state.
  const db::GuardedResult g = db::GuardedChange(
      "sellback logistic",
      [&] {
        CTransactionGuard guard(CreateDbConnection());
        ExecuteSql("UPDATE g_sellback_list SET LogisticID=:p1 WHERE SellbackID=:p2", {logistic, id});
        guard.Commit();
      },
      [&] {
        return change_outcome::HasRow("SELECT 1 FROM g_sellback_list WHERE LogisticID=:p1 AND SellbackID=:p2",
                                      {logistic, id});
      });
  // When the outcome is unknown, neither the old nor the new value can be assumed, so the row is
  // read again.
  if (change_outcome::Tell(hwnd(), g, {L"货运方式已修改", L"网络中断，货运方式未修改，已重新连接，请重试",
                                       sbl::kNetworkError}) == change_outcome::Told::kUnknown)
    RebindRow(id);
}

void CSellbackWorklistFrame::OnWaybill() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选中要修改物流单号的退换单!");
    return;
  }
  std::wstring number;
  if (!PromptText(number, L"输入退货物流单号", hwnd(), L"更改退货物流单号", L"", 0, nullptr)) return;
  // An empty number is not refused, unlike an empty note: confirming a blank prompt stores an
  // empty waybill number and logs it.
  number = Trim(number);
  // The update and its log row share one session and one transaction, so a failure in either
  // leaves neither stored.
  const sbl::OpResult r = sbl::RunLoggedOp("sellback waybill", [&]() -> sbl::OpResult {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, "UPDATE g_sellback_list SET RcvPostID=:p1 WHERE SellbackID=:p2", {number, id});
    ExecuteWithValues(s, "insert into g_sellback_log (SellbackID, operator, LogTime, LogDetail) values (:p1, :p2, now(), :p3)",
                      {id, BasicTools::GetCurrentUserId(), L"修改换货物流单号：" + number});
    // Noted before the commit, so a commit whose reply is lost can still be checked against the
    // log row.
    change_outcome::NoteLogRow();
    guard.Commit();
    return {};
  }, L"网络中断，物流单号未修改，已重新连接，请重试");
  if (!sbl::TellOpResult(hwnd(), r, sbl::kNetworkError, L"物流单号已修改")) return;
  // The number is already stored at this point, so an exception caught below means that the
  // display was not refreshed, not that the change failed.
  try {
    if (element info = Ctrl("#sellback_simple_info"))
      info.xcall("bind", {json::value("sellback_all_stockin_simple_info"), json::value(id)});
    BindWorklist(Ctrl("#sellback_log"), "sellback_all_stockin_sellbacklog", id);
    RebindRow(id);
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

// Rewrites one list row from the database without loading the list again. It does nothing when the
// return is not among the rows shown, and database errors pass to the caller.
void CSellbackWorklistFrame::RebindRow(int sellbackId) {
  if (!list_) return;
  // The id is an integer, so the selector is built from digits and cannot be broken by page text.
  const element row = list_.find_first(L"tr[rec_id=\"" + std::to_wstring(sellbackId) + L"\"]");
  if (!row) return;
  std::set<std::string> dataColumns;
  // The columns have to be collected from the same SQL before the row is bound, as BindRowFields
  // takes them as input.
  CollectDataColumns(keys_.row, dataColumns);
  ForEachServerRow(
      keys_.row,
      [&](const soci::row& r) {
        std::vector<std::string> fields;
        BindRowFields(fields, keys_.row, r, row, dataColumns);
        return false;
      },
      {db::SqlValue(sellbackId)});
  // Reads the cause back out of the row, so it has to follow the binding above or it would show
  // the old one.
  SetWorklistCaption(Ctrl("#sel_thecause"), sbl::RowField(row, L"TheCause"));
}

void CSellbackWorklistFrame::OnExport() {
  try {
    // Cells pass through the converter on their way to the export.
    ListExport::ExportListData(list_, hwnd(), {}, sbl::ConvertSellbackExportCell());
  } catch (const std::exception&) {
    sbl::Tell(hwnd(), sbl::kNetworkError);
  }
}

void CSellbackWorklistFrame::OnNewNote() { sbw::NewNote(hwnd(), list_, notes_, Ctrl("#sellback_log")); }
void CSellbackWorklistFrame::OnChangeNote() { sbw::ChangeNote(hwnd(), list_, notes_, Ctrl("#sellback_log")); }
// Without a choice the flag is 0, the value OnRowClick also uses for a row that has no
// data-FlagID.
void CSellbackWorklistFrame::OnSetFlag() { sbw::SetFlag(hwnd(), list_, GetCtrlInt(this, "#sel_flag", 0)); }
void CSellbackWorklistFrame::OnNewFlag() { sbw::NewFlag(hwnd(), list_, Ctrl("#sel_flag")); }
