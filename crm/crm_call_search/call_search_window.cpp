/*
 * Runs the window of recorded calls: searches and the filter panel bind the list to a named query,
 * and a click on a row fills the history, field, order and customer panes for that call. The click
 * also keeps a snapshot of the stored fields in loadedCall_, with its call in loadedCallId_, and a
 * save compares the database with it before writing. Statements that belong together share one
 * transaction, and a save whose reply is lost is settled by looking for its note row. HandleEvent
 * ties the page's controls to the handlers.
 */
#include "crm/crm_call_search/call_search_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "crm/common/call_fields.h"
#include "crm/common/checked_call.h"
#include "crm/crm_call_search/call_history_import.h"
#include "crm/crm_call_search/call_search_filter.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/crm_utils/crm_openers.h"
#include "services/list_export/list_export.h"
#include "services/trade_utils/trade_dialogs.h"

using htmlayout::dom::element;

namespace {

// The query of the unfiltered list, used on opening and again when a search is cancelled.
constexpr const char* kCallSearchAllKey = "crm_callcenter_get_hiscall";

// Reads a row attribute as a decimal number. A missing row, a missing attribute or a text without
// leading digits gives 0, which BindPane takes as "nothing linked".
int CallSearchRowInt(const element& row, const wchar_t* attr) {
  return row ? static_cast<int>(std::wcstol(row.get_attribute(attr, L"0").c_str(), nullptr, 10)) : 0;
}

// "Reserve<n>" for n in 1..20, else 0: the filter's columns come from this list alone.
int CallSearchReserveSlot(const std::wstring& field) {
  static const std::wstring prefix = L"Reserve";
  // One or two characters must follow the prefix, so the number below stays under 100 and cannot
  // overflow.
  if (field.size() <= prefix.size() || field.size() > prefix.size() + 2 || field.compare(0, prefix.size(), prefix))
    return 0;
  int n = 0;
  for (std::size_t i = prefix.size(); i < field.size(); ++i) {
    if (field[i] < L'0' || field[i] > L'9') return 0;
    // "Reserve12" gives 1 and then 12. "Reserve0" and "Reserve21" pass the digit test but fall
    // outside the range and give 0.
    n = n * 10 + (field[i] - L'0');
  }
  return n >= 1 && n <= 20 ? n : 0;
}

}  // namespace

const WindowClassRegistration& CCallSearchWindow::Registration() {
  // Static, so the returned reference stays valid after the call.
  static const WindowClassRegistration r{"HisCallWindow", "CCallSearchWindow", L"crm/callcenter/crm_call_search.html",
                                         L"来电查询",     800,                 600,
                                         0x928C0000,      0xD28C0000,          0};
  return r;
}

CCallSearchWindow::~CCallSearchWindow() {
  list_ = history_ = trade_ = udf_ = element();
}

void CCallSearchWindow::NetworkError() {
  ShowMessage(true, L"网络错误，请重试", hwnd());
}

// The element handles come first because PageList and the field layout work on them. The
// drop-downs, the list and the configured fields each have their own try block, so a failure in
// one still lets the next one load.
void CCallSearchWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  history_ = FindCtrl(this, "#handle_history");
  trade_ = FindCtrl(this, "#single_trade_info");
  udf_ = FindCtrl(this, "#udf_list");
  // Pre-fills one of the two date pairs, as the filter needs at least one of them complete.
  SetCtrlText(this, "#last_date_begin", GetTodayText());
  SetCtrlText(this, "#last_date_end", GetTodayText());
  try {
    // Plain selects hold their options themselves; 全部 stays first (fixedrows).
    if (element types = FindCtrl(this, "#sel_calltype")) types.xcall("bind_list", {json::value("cfg_callcenter_teltype_all_name")});
    if (element users = FindCtrl(this, "#sel_regoperator")) users.xcall("bind_list", {json::value("common__get_userlist")});
  } catch (const std::exception&) {
    // The drop-downs keep 全部.
  }
  try {
    PageList(kCallSearchAllKey, json::value());
  } catch (const std::exception&) {
    NetworkError();
  }
  int calls = 0;
  try {
    calls = call_fields::LayOutConfiguredFields(list_, {FindCtrl(this, "#tb_filter"), udf_},
                                                FindCtrl(this, "#tb_cusinfo"));
  } catch (const std::exception&) {
    ShowMessage(true, L"加载自定义属性失败!", hwnd());
  }
  // The save area appears when the layout reports at least one field. The "visible" attribute is
  // also a flag: OnRowClick tests it before it loads the field pane.
  if (calls > 0) {
    SetCtrlAttr(this, "#div_saveinfo", L"style", L"display:block");
    SetCtrlAttr(this, "#div_saveinfo", L"visible", L"");
  }
}

// Binds the list to a named query with at most one argument. An undefined value is left out of the
// call altogether rather than passed on as an empty argument. Exceptions are not caught here; each
// caller turns them into its own message.
void CCallSearchWindow::PageList(const char* key, const json::value& value) {
  if (!list_) return;
  std::vector<json::value> args{json::value(key)};
  if (!value.is_undefined()) args.push_back(value);
  CallCheckedMethod(list_, "page_bind", args);
}

void CCallSearchWindow::OnSearch() {
  const int style = GetCtrlInt(this, "#search_style", 0);
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  // Trimming serves the emptiness test alone; the queries below work from the text as it was
  // typed.
  if (Trim(text).empty()) return ShowMessage(true, L"请输入搜索内容！", hwnd());
  try {
    switch (style) {
      case 1: return PageList("crm_callcenter__get_info_byname", json::value(MakeLikePattern(text)));
      // The number as typed: a trailing blank finds nothing.
      case 2: return PageList("crm_callcenter__get_info_bytel", json::value(text));
      case 3: return PageList("crm_callcenter__get_info_byhandle", json::value(MakeLikePattern(text)));
      // A search style outside 1 to 3 empties the list, so the rows of an earlier search do not
      // pass for the result of this one.
      default: if (list_) list_.xcall("clear_all", {});
    }
  } catch (const std::exception&) {
    ShowMessage(true, L"加载失败", hwnd());
  }
}

void CCallSearchWindow::OnSearchCancel() {
  try {
    PageList(kCallSearchAllKey, json::value());
  } catch (const std::exception&) {
    NetworkError();
  }
}

void CCallSearchWindow::OnFilter() {
  call_search::CallFilterInput in;
  in.callBegin = GetCtrlText(this, "#call_date_begin", L"");
  in.callEnd = GetCtrlText(this, "#call_date_end", L"");
  in.lastBegin = GetCtrlText(this, "#last_date_begin", L"");
  in.lastEnd = GetCtrlText(this, "#last_date_end", L"");
  in.callType = GetCtrlInt(this, "#sel_calltype", -1);
  in.operatorId = GetCtrlInt(this, "#sel_regoperator", -1);
  in.tel = Trim(GetCtrlText(this, "#edt_tel", L""));
  in.handleInfo = Trim(GetCtrlText(this, "#edt_handleinfo", L""));
  // The id kept on the nickname box decides, not the name shown in it. OnSelectCustomer sets and
  // clears it, and 0 adds no customer condition.
  in.customerId = GetCtrlAttrOr(this, "#edt_nickname", L"customerid", 0);
  // Elements whose field name is not one of the twenty reserve names give slot 0 and are passed
  // over. Empty texts are collected here and dropped later by BuildCallFilter.
  if (const element filter = FindCtrl(this, "#tb_filter"))
    for (const element& e : filter.select_all(L"[field]"))
      if (const int slot = CallSearchReserveSlot(e.get_attribute(L"field", L"")))
        in.reserves.emplace_back(slot, call_fields::ShownText(e));
  const auto f = call_search::BuildCallFilter(in);
  // No filter means that neither date pair was usable. The list keeps its present rows in that
  // case.
  if (!f) return ShowMessage(true, L"请选择筛选时间段!", hwnd());
  try {
    PageList("crm_callcenter__get_info_filter", f->ToValue());
  } catch (const std::exception&) {
    NetworkError();
  }
}

// Changes the inputs only; the list stays as it is until the next search or filter.
void CCallSearchWindow::OnReset() {
  SetCtrlText(this, "#call_date_begin", L"");
  SetCtrlText(this, "#call_date_end", L"");
  // The filter keeps just the first ten characters of these texts, so a time of day after the date
  // makes no difference to the range.
  SetCtrlText(this, "#last_date_begin", GetNowText());
  SetCtrlText(this, "#last_date_end", GetNowText());
  SetCtrlInt(this, "#sel_calltype", -1);
  SetCtrlText(this, "#edt_tel", L"");
  SetCtrlText(this, "#edt_nickname", L"");
  SetCtrlAttr(this, "#edt_nickname", L"customerid", L"0");
  if (const element filter = FindCtrl(this, "#tb_filter"))
    for (const element& e : filter.select_all(L"[field]")) {
      e.set_value(json::value(L""));
      // The caption is an element of its own below the drop-down, so it is blanked along with the
      // value.
      if (const element caption = e.find_first(L":root > caption")) caption.set_text(L"");
    }
}

// Fills a pane with the one record that belongs to the id. An id below 1 means the call has no
// such link, and the pane is emptied silently. A positive id without a record empties the pane
// too, but shows the message, because the link then points at something that was not found. Query
// errors pass up to OnRowClick.
void CCallSearchWindow::BindPane(const element& pane, const char* key, int id,
                                 const wchar_t* missing) {
  if (id < 1) {
    if (pane) pane.xcall("clear_all", {});
    return;
  }
  bool found = false;
  ForEachServerRow(
      key,
      [&](const soci::row& r) {
        std::vector<std::string> fields;
        std::set<std::string> data;
        BindRowFields(fields, key, r, pane, data);
        found = true;
        // One record is enough, so no further row is asked for.
        return false;
      },
      {id});
  if (!found) {
    if (pane) pane.xcall("clear_all", {});
    ShowMessage(true, missing, hwnd());
  }
}

bool CCallSearchWindow::OnRowClick(const element&, void*) {
  // The clicked call is the list's checked row, not the element named by the event; without one
  // the click counts as handled and nothing changes.
  const element row = list_ ? list_.find_first(L"tr[rec_id]:checked") : element();
  if (!row) return true;
  const int recId = CallSearchRowInt(row, L"rec_id");
  try {
    CallCheckedMethod(history_, "bind", {json::value("crm_callcenter_get_handle_history"), json::value(recId)});
    // The field pane is loaded just when OnCreate has shown the save area, that is, when
    // configured fields exist.
    if (FindCtrl(this, "#div_saveinfo").has_attribute(L"visible"))
      CallCheckedMethod(udf_, "bind", {json::value("crm_callcenter_get_call_extend_handle_handleid_single"), json::value(recId)});
    BindPane(trade_, "crm_callcenter_get_tradedetail_tradeid_single", CallSearchRowInt(row, L"data-TradeID"),
             L"未找到已关联的订单信息");
    BindPane(FindCtrl(this, "#tb_cusinfo"), "crm_callcenter_get_customerinfo_customerid",
             CallSearchRowInt(row, L"data-CustomerID"), L"未找到已关联的客户信息");
    // These two calls come after the binds, so they work on panes that already show this call and
    // not the one before it.
    call_fields::KeepLinkedCustomer(FindCtrl(this, "#tb_cusinfo"), CallSearchRowInt(row, L"data-CustomerID"));
    call_fields::KeepLoadedFieldValues(udf_);
    LoadCall(recId);
  } catch (const std::exception&) {
    NetworkError();
  }
  return true;
}

// The call's fields as the pane shows them, so a save can tell another user's change.
void CCallSearchWindow::LoadCall(int recId) {
  std::string sql = "SELECT ";
  for (int i = 1; i <= 20; ++i) sql += "Reserve" + std::to_string(i) + ", ";
  // The statement reads Reserve1 to Reserve20 and BusTime, the same 21 values that OnSaveInfo
  // hands to its two updates. A field added to the save belongs here too, or a change to it would
  // go unnoticed.
  sql += "BusTime FROM g_callcenter_list WHERE RecID=:RecID";
  loadedCall_ = change_outcome::LoadedRecord(sql, {recId});
  // Set before the load on purpose: if Load throws, the id still matches the call, so OnSaveInfo
  // does make its comparison.
  loadedCallId_ = recId;
  try {
    loadedCall_.Load();
  } catch (const std::exception&) {
    // A call never read refuses its save as changed rather than overwrite it.
  }
}

// Takes the order from the pane as shown, not from the row. A pane without the cell gives 0, which
// both order buttons answer with a message.
int CCallSearchWindow::LinkedTradeId() const {
  return GetElemInt(trade_, "td[field=TradeID]", 0);
}

void CCallSearchWindow::OnShowTradeDetail() {
  const int tradeId = LinkedTradeId();
  if (tradeId <= 0) return ShowMessage(true, L"尚未关联订单!", hwnd());
  try {
    BasicTools::OpenDocumentByType(1, nullptr, tradeId);
  } catch (const std::exception&) {
    NetworkError();
  }
}

void CCallSearchWindow::OnTradeTrace() {
  const int tradeId = LinkedTradeId();
  if (tradeId <= 0) return ShowMessage(true, L"尚未关联订单!", hwnd());
  try {
    TradeUtils::OpenLogisticsTraceSearch(tradeId, hwnd());
  } catch (const std::exception&) {
    NetworkError();
  }
}

void CCallSearchWindow::OnAppendHandle() {
  const element row = list_ ? list_.find_first(L"tr[rec_id]:checked") : element();
  if (!row) return ShowMessage(true, L"先选择要追加处理的来电记录!", hwnd());
  const int recId = CallSearchRowInt(row, L"rec_id");
  std::wstring text;
  if (!PromptText(text, L"请输入要追加处理的内容", hwnd(), L"追加来电处理", L"", 1, nullptr)) return;
  text = Trim(text);
  // A blank entry ends quietly, as a cancelled prompt does, and nothing is written.
  if (text.empty()) return;
  try {
    // The call's last handling and its note, or neither.
    CTransactionGuard guard(CreateDbConnection());
    // HandleInfo on the call is overwritten with the newest text, while the history insert below
    // adds a row for every note.
    ExecuteSql("UPDATE g_callcenter_list SET LastHandleTime=NOW(), HandleInfo=:Info WHERE RecID=:RecID", {text, recId});
    ExecuteSql("crm_callcenter_insert_handle_history", {recId, text});
    guard.Commit();
  } catch (const std::exception&) {
    return ShowMessage(true, L"追加处理失败!", hwnd());
  }
  // The refresh has a try block of its own because the note is already committed: reporting its
  // failure as a failed append would lead the user to enter the note twice.
  try {
    if (history_) history_.xcall("refresh", {});
  } catch (const std::exception&) {
    // The note is stored; the next row click shows it.
  }
  ShowMessage(true, L"追加处理成功!", hwnd());
}

void CCallSearchWindow::OnSaveInfo() {
  const element row = list_ ? list_.find_first(L"tr[rec_id]:checked") : element();
  if (!row) return;
  const int recId = CallSearchRowInt(row, L"rec_id");
  // Values go by position: the first editable widget fills the first slot, the second the next.
  // The order of the widgets on the page therefore decides which column a text lands in.
  std::vector<std::wstring> reserve;
  if (udf_)
    for (const element& w : udf_.select_all(L"widget[editable]")) reserve.push_back(call_fields::ShownText(w));
  // Gives exactly twenty entries, so the loops below may index 0 to 19. With three widgets,
  // entries 3 to 19 are empty texts.
  reserve.resize(20);
  const std::wstring busTime = GetElemText(udf_, "[field='BusTime']", L"");
  // Two parameter lists for two statements: the first has slots 1 to 10 and the call id, the
  // second has slots 11 to 20, BusTime and the call id. Their order must match the parameters of
  // the statements.
  db::SqlValues first, second;
  for (int i = 0; i < 10; ++i) first.push_back(reserve[i]);
  first.push_back(recId);
  for (int i = 10; i < 20; ++i) second.push_back(reserve[i]);
  // An empty date field is no date: the column takes null, not an empty text.
  if (Trim(busTime).empty()) second.push_back(nullptr); else second.push_back(busTime);
  second.push_back(recId);
  std::wstring note = L"修改来电记录:";
  // The description is made before anything is written, because the same text is stored as the
  // note inside the transaction.
  call_fields::DescribeFieldChanges(udf_, note);
  // Both halves of the call and the note of the change, or none of them; a lost reply is
  // read back from the note.
  bool changedMeanwhile = false;
  long long noteRow = 0;
  const db::GuardedResult r = db::GuardedChange(
      "call fields save",
      [&] {
        // Both flags start fresh with the run, so nothing from an earlier one can colour the
        // outcome.
        changedMeanwhile = false;
        noteRow = 0;
        CTransactionGuard guard(CreateDbConnection());
        // The comparison comes inside the transaction and ahead of the first update. When the
        // stored fields differ from the snapshot, the return skips every statement and the commit.
        if (loadedCallId_ == recId && !loadedCall_.StillAsLoaded()) {
          changedMeanwhile = true;
          return;
        }
        ExecuteSql("crm_callcenter_update_call_reserve_1", first);
        ExecuteSql("crm_callcenter_insert_call_record_2", second);
        ExecuteSql("crm_callcenter_insert_handle_history", {recId, note});
        // Has to follow the note's insert directly, since a later insert would replace the id. It
        // is read before the commit so that the check below has an id even when the reply to the
        // commit is lost.
        noteRow = change_outcome::LastInsertId();
        guard.Commit();
      },
      [&] {
        // Zero means the note was never inserted, so the save cannot have been completed.
        // Otherwise the note's presence proves the whole save, because it was committed together
        // with both updates.
        return noteRow > 0 &&
               change_outcome::HasRow("SELECT 1 FROM g_note_list WHERE RecID=:RecID", {noteRow});
      });
  // The early return for a changed call is a normal end of the change and so comes back as done.
  // It must be caught here, before the success path below.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && changedMeanwhile)
    return ShowMessage(true, L"来电记录已经被系统或者其它人员修改，请重新打开后再修改！", hwnd());
  if (r.outcome == db::GuardedOutcome::kFailed) {
    // A failed reconnect gets no further message from this window.
    if (r.reconnectFailed) return;
    return ShowMessage(true, r.readBack ? L"网络中断，来电记录未保存，已重新连接，请重新保存" : L"保存失败!",
                       hwnd());
  }
  // What is left is an outcome that could be neither confirmed nor ruled out. The panes and the
  // snapshot stay as they are, and the user is told that the result is unknown.
  if (r.outcome != db::GuardedOutcome::kDone) {
    if (!r.reconnectFailed) ShowMessage(true, change_outcome::kUnknown, hwnd());
    return;
  }
  // Reads the stored call back into its own list row, which spares a reload of the list. An error
  // here must not turn a finished save into a reported failure.
  try {
    ForEachServerRow(
        "crm_callcenter_get_hiscall_recid",
        [&](const soci::row& r) {
          std::vector<std::string> fields;
          std::set<std::string> data;
          BindRowFields(fields, "crm_callcenter_get_hiscall_recid", r, row, data);
          return false;
        },
        {recId});
    call_fields::KeepLoadedFieldValues(udf_);
  } catch (const std::exception&) {
    // Saved; the row shows the new values after the next refresh.
  }
  // The next save compares with what this one stored.
  LoadCall(recId);
  ShowMessage(true, r.readBack ? L"网络中断，已重新连接并核对：保存成功!" : L"保存成功!", hwnd());
}

// One button with two jobs: with a customer chosen it clears the choice, otherwise it opens the
// picker. The caption 清除 marks the first state.
void CCallSearchWindow::OnSelectCustomer() {
  if (GetCtrlAttrOr(this, "#edt_nickname", L"customerid", 0) >= 1) {
    SetCtrlText(this, "#edt_nickname", L"");
    SetCtrlAttr(this, "#edt_nickname", L"customerid", L"0");
    SetCtrlCaption(this, "#btn_select_customer", L"");
    return;
  }
  try {
    int customerId = 0;
    // A cancelled picker or an id that is not positive leaves the filter without a customer.
    if (!CrmUtils::PickCustomer(hwnd(), customerId, false) || customerId <= 0) return;
    std::wstring nick;
    ForEachServerRow(
        "SELECT NickName FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
        [&](const soci::row& r) {
          nick = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {customerId});
    SetCtrlText(this, "#edt_nickname", nick);
    SetCtrlAttr(this, "#edt_nickname", L"customerid", std::to_wstring(customerId).c_str());
    SetCtrlCaption(this, "#btn_select_customer", L"清除");
  } catch (const std::exception& e) {
    ShowMessage(true, db::ErrorMessageW(e), hwnd());
  }
}

void CCallSearchWindow::OnSaveCustomer() {
  call_fields::SaveLinkedCustomer(FindCtrl(this, "#tb_cusinfo"), hwnd());
}

void CCallSearchWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception&) {
    NetworkError();
  }
}

void CCallSearchWindow::OnImport() {
  // The list is left as it was: the imported calls show at the next search.
  try {
    ListImport::RunImport(hwnd(), call_search::HisCallImport());
  } catch (const std::exception& e) {
    ShowMessage(true, db::ErrorMessageW(e), hwnd());
  }
}

bool CCallSearchWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CCallSearchWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_show_trade_detail", BUTTON_CLICK, &W::OnShowTradeDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_trade_trace", BUTTON_CLICK, &W::OnTradeTrace),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_append_handle", BUTTON_CLICK, &W::OnAppendHandle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_info", BUTTON_CLICK, &W::OnSaveInfo),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnSelectCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save_cusinfo", BUTTON_CLICK, &W::OnSaveCustomer),
      {},
  };
  // Events that no entry takes go on to the base class.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CCallSearchWindow);
