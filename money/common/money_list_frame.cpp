/*
 * Turns the controls of a money list window into bound SQL conditions and list keys, and runs
 * actions over the ticked rows. The functions in `money_list` build the condition pieces, choose a
 * search key and drive the batches; the frame class routes control events to them. OnCreate has to
 * run first, because it finds the list and tree elements that the handlers use. A tree choice or a
 * filter binds the list, stores the matching condition in `condition_` and hands that to the
 * totals, so rows and sums describe the same bills. Failures are told to the user in the window
 * rather than passed up to the event code.
 */
#include "money/common/money_list_frame.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/common/progress_window.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/common/money_entry_form.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"
#include "widgets/db_list/db_list.h"
#include "widgets/db_list/page_bind.h"

using htmlayout::dom::element;

namespace money_list {

// Only the date part survives, so a typed time is dropped: "2024-03-05 14:20" gives 2024-03-05
// 00:00:00 as the begin and 2024-03-05 23:59:59 as the end. Text that does not parse leaves its
// end empty, which makes Complete() false.
DatePair ReadDatePair(const std::wstring& begin, const std::wstring& end) {
  DatePair p;
  if (const auto b = ParseFilterDateTime(begin)) p.begin = b->substr(0, 10) + " 00:00:00";
  if (const auto e = ParseFilterDateTime(end)) p.end = e->substr(0, 10) + " 23:59:59";
  return p;
}

// An incomplete pair is skipped without a word; a caller that wants to refuse it must test
// Complete() itself.
void AddDatePair(OrderFilterWhere& w, const char* column, const DatePair& pair) {
  if (!pair.Complete()) return;
  OrderFilterRange(w, column, pair.begin, pair.end);
}

// The name is resolved before anything is bound, so on a refusal `w` is unchanged. With kind 2, an
// empty name binds CustomerType=2 alone, while a name that resolves to 57 binds CustomerType=2 and
// CustomerID=57.
bool AddCounterpart(OrderFilterWhere& w, int kind, const std::wstring& name, std::wstring& refusal) {
  if (kind == -1) return true;
  const std::wstring trimmed = Trim(name);
  if (trimmed.empty() || trimmed == L"全部") {
    w.Bind(" AND CustomerType=? ", db::SqlValue(kind));
    return true;
  }
  const MoneyUtils::MoneyResult r = MoneyUtils::ResolveCounterpart(trimmed, kind);
  // An answer without an integer code counts as a refusal too; only an explicit 0 goes on.
  if (!r.get_item("code").is_int() || MoneyUtils::ResultCode(r) != 0) {
    refusal = MoneyUtils::ResultMsg(r);
    return false;
  }
  const json::value id = r.get_item("customerid");
  w.Bind(" AND CustomerType=? ", db::SqlValue(kind));
  // Without an integer id the condition is still bound, with -1; leaving it out would widen the
  // filter to every counterpart of the kind.
  w.Bind(" AND CustomerID=? ", db::SqlValue(id.is_int() ? id.get(0) : -1));
  return true;
}

// `column` goes into the SQL text as it stands and only the value is bound, so pass column names
// fixed in the code, not input.
void AddChoice(OrderFilterWhere& w, const char* column, int value) {
  if (value == -1) return;
  w.Bind(std::string(" AND ") + column + "=? ", db::SqlValue(value));
}

// The caption itself is the bound value, so the option captions must match what InOrOut stores.
void AddDirection(OrderFilterWhere& w, const std::wstring& caption) {
  const std::wstring c = Trim(caption);
  if (c.empty() || c == L"全部") return;
  w.Bind(" AND InOrOut=? ", db::SqlValue(c));
}

// Fills in either a refusal or a key with its values, and neither for a style outside 1 to 4. The
// number and order of the values must fit the placeholders behind the key.
Search SearchFor(const SearchKeys& keys, int style, const std::wstring& text) {
  Search s;
  if (Trim(text).empty()) {
    s.refusal = L"请输入搜索内容!";
    return s;
  }
  // The outer % signs are added after the escaping, so it cannot touch them. The text is not
  // trimmed here: " ab" searches for "% ab%".
  const std::wstring pattern = L"%" + qv::Utf8ToWide(EscapeLikeBackslash(qv::WideToUtf8(text))) + L"%";
  switch (style) {
    case 1:
      s.key = keys.customerName;
      s.values = {json::value(pattern)};
      break;
    case 2:
      s.key = keys.inOutId;
      s.values = {json::value(text)};
      break;
    case 3:
      s.key = keys.summary;
      s.values = {json::value(pattern)};
      break;
    case 4:
      if (!BasicTools::IsDecimalText(text, false)) {
        s.refusal = L"无效的金额!";
        break;
      }
      s.key = keys.money;
      // The amount is bound twice because the search compares it with two columns: "12.5" gives
      // the values 12.5 and 12.5.
      s.values = {json::value(Trim(text)), json::value(Trim(text))};
      break;
    default:
      break;
  }
  return s;
}

int RowBillId(const element& row) {
  return TradeBatch::LeadingIntAttr(row, L"rec_id");
}

// An empty optional means that nothing was written: no row was ticked, the question was answered
// No or the prompt was cancelled. A failure while writing comes back inside the GuardedResult
// instead.
std::optional<db::GuardedResult> AppendRemark(CBaseWindow* w, const element& list, const RemarkAppend& a) {
  const std::vector<element> rows = list ? TradeBatch::CheckedRows(list) : std::vector<element>{};
  if (rows.empty()) return money_entry::Say(w, std::wstring(L"请选择要追加备注的") + a.bills + L"!"), std::nullopt;
  if (!AskYesNo(nullptr, w->hwnd(), L"确定给选中的 " + std::to_wstring(rows.size()) + L" 条" + a.bills + L"追加备注？"))
    return std::nullopt;
  std::wstring remark;
  if (!PromptText(remark, L"请输入备注内容:", w->hwnd(), L"追加备注", L"", 0, L"")) return std::nullopt;
  const std::wstring append = a.head + remark + a.tail;
  // The log keeps the bare remark, while the summary gets it wrapped in `head` and `tail`.
  const std::wstring logText = L"追加备注:" + remark;
  const int user = BasicTools::GetCurrentUserId();
  return db::GuardedChange(a.what, [&] {
    // One transaction spans all the rows and is committed only after the last one. A statement
    // that throws skips the commit, so no bill is left with a remark but no log row.
    CTransactionGuard guard(CreateDbConnection());
    for (const element& row : rows) {
      const int id = RowBillId(row);
      ExecuteSql(a.appendSql, {db::SqlValue(append), db::SqlValue(id)});
      ExecuteSql(a.logSql, {db::SqlValue(user), db::SqlValue(logText), db::SqlValue(id)});
    }
    guard.Commit();
  });
}

// `page_bind` takes its arguments by position: the key first, then the values in placeholder
// order. A null list returns the same empty text as a successful bind.
std::wstring BindList(const element& list, const char* key, const std::vector<json::value>& values) {
  if (!list) return std::wstring();
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  json::value result;
  list.xcall("page_bind", args, &result);
  return BindFailureText(result);
}

void CounterpartKindChanged(CBaseWindow* w) {
  const int kind = GetCtrlInt(w, "#sel_customertype", -1);
  const bool pickable = money_entry::CounterpartSelector::Pickable(kind);
  // Kind -1 is not pickable either, so this line also locks the picker for 全部.
  SwitchElemState(w->root(), "#btn_select", !pickable, htmlayout::STATE_DISABLED);
  if (kind == -1) {
    SetCtrlText(w, "#sel_customer>caption", L"全部");
    SetCtrlState(w, "#sel_customer", htmlayout::STATE_DISABLED, 0);
    return;
  }
  SetCtrlState(w, "#sel_customer", 0, htmlayout::STATE_DISABLED);
  // The caption is reset after loading so that a name chosen under the previous kind is not looked
  // up under the new one.
  if (MoneyUtils::LoadCounterpartOptions(FindCtrl(w, "#sel_customer"), kind))
    SetCtrlText(w, "#sel_customer>caption", L"全部");
  else
    ShowMessage(false, L"加载该收款对象下的客户失败!", nullptr);
}

// Does nothing when no row is ticked; a message appears only when the source document could not be
// opened.
void OpenLinkedOperation(CBaseWindow* w, const element& list) {
  const element row = list ? TradeBatch::FirstCheckedRow(list) : element();
  if (!row) return;
  const int type = TradeBatch::LeadingIntAttr(row, L"data-OperationType");
  const int id = TradeBatch::LeadingIntAttr(row, L"data-OperationID");
  const MoneyUtils::MoneyResult r = MoneyUtils::OpenSourceBill(w->hwnd(), type, id);
  if (!r.get_item("code").is_int() || MoneyUtils::ResultCode(r) != 0) money_entry::Say(w, MoneyUtils::ResultMsg(r));
}

void ExportList(CBaseWindow* w, const element& list) {
  if (!list) return;
  try {
    ListExport::ExportListData(list, w->hwnd(), {}, {});
  } catch (const std::exception& e) {
    money_entry::Say(w, db::ErrorMessageW(e));
  }
}

namespace {

// Closes the progress window however the run ends.
struct ProgressShown {
  ProgressShown(const wchar_t* title, win::HWND owner) { ShowProgress(title, owner); }
  ~ProgressShown() { CloseProgress(); }
  // A copy would close the progress window a second time from its own destructor.
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;
};

}  // namespace

// True means that the loop was entered, not that every bill succeeded; refusals are shown to the
// user here. The booking key is kept on the row element, so a later run over the same row can find
// a booking whose outcome stayed unknown.
bool RunBatch(CBaseWindow* w, const element& list, const BatchTexts& texts, const BillCall& call,
              const RowDone& done, const std::function<void()>& afterLoop) {
  const std::vector<element> rows = list ? TradeBatch::CheckedRows(list) : std::vector<element>{};
  if (rows.empty()) return money_entry::Say(w, texts.noSelection), false;
  const std::size_t n = rows.size();
  // The wording is kept in a variable because it may also become the log detail (`logQuestion`).
  const std::wstring question = n == 1 && texts.oneHead
                                    ? texts.oneHead + std::to_wstring(RowBillId(rows[0])) + texts.oneTail
                                    : texts.questionHead + std::to_wstring(n) + texts.questionTail;
  if (!AskYesNo(nullptr, w->hwnd(), question)) return false;
  std::wstring reason;
  // Without a `reasonTitle` the prompt is skipped and `call` receives an empty reason.
  if (texts.reasonTitle && !PromptText(reason, texts.reasonHint, w->hwnd(), texts.reasonTitle, L"", 0, L""))
    return false;

  CErrorList errors(texts.errorTitle);
  errors.SetHeader(texts.idHeader, L"错误原因");
  const int operatorId = BasicTools::GetCurrentUserId();
  // Both flags gather over the whole run: `lost` when any reply was lost, `told` when a failed
  // reconnect has already informed the user.
  bool lost = false, told = false;
  {
    // The enclosing block ends the progress window's life before `afterLoop` and the closing
    // messages, so it does not stay up behind them.
    ProgressShown progress(texts.progressTitle, w->hwnd());
    for (std::size_t k = 0; k < n; ++k) {
      const element& row = rows[k];
      const int billId = RowBillId(row);
      std::wstring logError;
      // The change and its log row are one booking: after a lost reply the change is read
      // back by its key instead of being told as failed (or sent again).
      const MoneyUtils::BookingOutcome b = money_entry::BookKept(row, [&] {
        // Each run of the callable starts clean, so a log error from an interrupted run is not
        // listed against a later one.
        logError.clear();
        MoneyUtils::MoneyResult r = call(billId, reason);
        // An answer without an integer code is turned into a plain refusal with code -1 that keeps
        // its message.
        if (!r.get_item("code").is_int()) r = MoneyUtils::MakeMoneyResult(-1, MoneyUtils::ResultMsg(r));
        // A refused bill returns before the log is written, so it leaves no log row.
        if (MoneyUtils::ResultCode(r) != 0) return r;
        try {
          MoneyUtils::WriteMoneyLog(operatorId, texts.billType, billId, 2,
                                    texts.logQuestion ? question : std::wstring(texts.logText), 0);
        } catch (const std::exception& e) {
          // A lost connection must reach BookKept, which then finds out whether the booking was
          // stored. Swallowing it here would report an uncertain change as done.
          if (db::IsConnectionLost(db::ErrorCode(e))) throw;
          // The bill did change: its row goes as the others', the missing log row is told.
          logError = L"操作已完成,但写入日志失败:" + db::ErrorMessageW(e);
        }
        return r;
      });
      lost = lost || b.lostReply;
      told = told || b.reconnectFailed;
      if (b.kind == MoneyUtils::BookingOutcome::kBooked) {
        if (!logError.empty()) errors.AddRow(std::to_wstring(billId), logError);
        // `done` may remove the row: `rows` was collected before the loop, so the iteration does
        // not shift.
        done(row);
      } else {
        errors.AddRow(std::to_wstring(billId),
                      b.kind == MoneyUtils::BookingOutcome::kRefused     ? MoneyUtils::ResultMsg(b.result)
                      : b.kind == MoneyUtils::BookingOutcome::kNotStored ? std::wstring(money_entry::kLineNotStored)
                                                                         : std::wstring(money_entry::kOutcomeUnknown));
        // Nothing more is sent while a bill's outcome is not known.
        if (b.kind == MoneyUtils::BookingOutcome::kUnknown) break;
      }
      // Multiplying before dividing keeps the integer steps: three bills show 33, 66 and 100,
      // where (k + 1) / n would stay 0 until the last.
      UpdateProgress(static_cast<int>((k + 1) * 100 / n));
    }
  }
  // the bills that left the list leave its total, pages and choice
  if (list) htmlayout::db_list_behavior::RecountRows(list);
  // Runs also when an unknown outcome ended the loop early, since earlier bills may have changed.
  if (afterLoop) afterLoop();
  // One closing message at most: listed errors come first, then the notice of a lost reply unless
  // the reconnect failure was already told, and the success text only when no reply was lost.
  if (!errors.Rows.empty())
    ShowErrorList(errors, w->hwnd());
  else if (lost && !told)
    money_entry::Say(w, money_entry::kOutcomeUnknown);
  else if (!lost)
    money_entry::Say(w, texts.success);
  return true;
}

}  // namespace money_list

CMoneyListFrame::~CMoneyListFrame() = default;

// The elements are looked up before OnShowAll, which binds the list and refreshes the tree. The
// goods cost is read last, so its failure leaves the list usable and only that option's caption
// unchanged; with no row the value stays 0.
void CMoneyListFrame::OnCreate(void*) {
  list_ = FindCtrl(this, "#inout_list");
  tree_ = FindCtrl(this, "#tr_account");
  OnShowAll();
  decimal value(0);
  try {
    ForEachServerRow("stock_calc_goodscost_all", [&](const soci::row& r) {
      value = decimal(db::CellText(r, 0));
      return false;
    });
  } catch (const std::exception&) {
    return Say(L"网络错误，请重试");
  }
  if (element option = FindCtrl(this, "#op_all_goodscost"))
    option.set_text(L"仓库货品总值(" + value.ToWString(4) + L")");
}

bool CMoneyListFrame::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyListFrame;
  // Built once and shared by all instances, which works because the entries hold member pointers
  // and `this` is supplied at dispatch. The empty entry ends the table.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tr_account", SELECT_SELECTION_CHANGED, &W::OnTreeSelectionChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_customertype", SELECT_SELECTION_CHANGED, &W::OnCustomerTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_detail", MENU_ITEM_CLICK, &W::OnInOutDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_inout_linkop", MENU_ITEM_CLICK, &W::OnLinkedOperation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#inout_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnPickCounterpart),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_item", BUTTON_CLICK, &W::OnPickItem),
      {},
  };
  // The shared handlers get the event first; one they do not take goes on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyListFrame::Say(const std::wstring& text) {
  money_entry::Say(this, text);
}

void CMoneyListFrame::BindList(const char* key, const std::vector<json::value>& values) {
  // The namespace is spelled out because the plain name would find this member instead of the free
  // function.
  if (const std::wstring failed = money_list::BindList(list_, key, values); !failed.empty()) Say(failed);
}

void CMoneyListFrame::ShowFilterTotals(const db::SqlFilter& condition) {
  if (element sums = FindCtrl(this, "#sta_info"))
    sums.xcall("bind", {json::value(keys_.sums), condition.ToValue()});
}

// Returns to the unfiltered view with an empty condition; the fields of the filter panel keep
// their contents.
void CMoneyListFrame::OnShowAll() {
  BindList(keys_.all);
  if (tree_) tree_.xcall("refresh", {});
  condition_ = db::SqlFilter();
  ShowFilterTotals(condition_);
}

// Positive node values are account ids, 0 and -4 mean all bills, -1 to -3 are date ranges, and
// other negative values go to OwnTreeNode. A missing option or an empty value reads as 0 and so
// shows all.
bool CMoneyListFrame::OnTreeSelectionChanged(const element& tree, void*) {
  element option = tree.find_first(L"option:current");
  if (!option) option = tree.find_first(L"option:checked");
  const wchar_t* text = option ? option.get_attribute(L"value") : nullptr;
  const int value = text && *text ? static_cast<int>(std::wcstol(text, nullptr, 10)) : 0;
  // The key selects the list's rows and `condition` the totals' rows. They are set separately, so
  // a new branch must make both describe the same bills.
  const char* key = nullptr;
  db::SqlFilter condition;
  bool change = true;
  if (value > 0) {
    // The account branch binds here because its key needs a value; `key` stays null so that the
    // list is not bound again below.
    BindList(keys_.account, {json::value(value)});
    condition.Add(" AND AccountID=:account ", {{"account", db::SqlValue(value)}});
  } else if (value == 0 || value == -4) {
    key = keys_.all;
  } else if (value == -1) {
    key = keys_.today;
    condition.Add(" AND DATEDIFF(NOW(), CreateTime)=0 ");
  } else if (value == -2) {
    key = keys_.yesterday;
    condition.Add(" AND DATEDIFF(NOW(), CreateTime)=1 ");
  } else if (value == -3) {
    key = keys_.month;
    condition.Add(" AND CreateTime>DATE(NOW())-DAYOFMONTH(NOW())+1 ");
  } else {
    change = OwnTreeNode(value, key, condition);
  }
  // When OwnTreeNode declines, the list and `condition_` stay as they were and the totals are
  // merely read again for the old condition.
  if (change) {
    if (key) BindList(key);
    condition_ = condition;
  }
  ShowFilterTotals(condition_);
  return true;
}

bool CMoneyListFrame::ReadCounterpart(OrderFilterWhere& w) {
  std::wstring refusal;
  if (money_list::AddCounterpart(w, GetCtrlInt(this, "#sel_customertype", -1),
                                 GetCtrlText(this, "#sel_customer>caption", L""), refusal))
    return true;
  Say(refusal);
  return false;
}

// ReadFilter may stop in two ways: it throws, and the error is told here, or it returns none after
// telling the reason itself. Either way the list and its totals keep their current view.
void CMoneyListFrame::OnFilter() {
  std::optional<OrderFilterWhere> w;
  try {
    w = ReadFilter();
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  if (!w) return;
  BindList(keys_.filter, {w->filter().ToValue()});
  condition_ = w->filter();
  ShowFilterTotals(condition_);
}

// Only sets the controls; the list is not bound again until the filter is applied. The name and
// the picker are locked to match kind -1, and -1 is the value AddChoice leaves out.
void CMoneyListFrame::ResetFilter() {
  SetCtrlInt(this, "#sel_customertype", -1);
  SetCtrlText(this, "#sel_customer>caption", L"全部");
  SetCtrlState(this, "#sel_customer", htmlayout::STATE_DISABLED, 0);
  SetCtrlState(this, "#btn_select", htmlayout::STATE_DISABLED, 0);
  for (const char* date : {"#date_reg_begin", "#date_reg_end"})
    if (element e = FindCtrl(this, date)) e.set_value(json::value());
  for (const char* choice : {"#sel_item", "#sel_account", "#sel_username", "#sel_inorouttype"})
    SetCtrlInt(this, choice, -1);
}

void CMoneyListFrame::OnReset() {
  // The call is virtual, so a list that overrides ResetFilter also clears its own fields from the
  // shared button.
  ResetFilter();
}

void CMoneyListFrame::OnSearch() {
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  const money_list::Search s = money_list::SearchFor(keys_.search, GetCtrlInt(this, "#search_style", 0), text);
  // The refusal is tested first because a refused search has no key either and would otherwise
  // empty the list.
  if (s.refusal) return Say(s.refusal);
  if (!s.key) {
    if (list_) list_.xcall("clear_all", {});
    return;
  }
  BindList(s.key, s.values);
}

void CMoneyListFrame::OnCustomerTypeChanged() {
  money_list::CounterpartKindChanged(this);
}

void CMoneyListFrame::OnPickCounterpart() {
  const int kind = GetCtrlInt(this, "#sel_customertype", 0);
  // Covers both 全部 (-1) and a missing control, which reads as 0.
  if (kind <= 0) return;
  int id = 0;
  std::wstring name;
  // Only the name is kept; the id is dropped, and the filter resolves the name again when it is
  // applied.
  if (MoneyUtils::PickCounterpartName(hwnd(), kind, id, name)) SetCtrlText(this, "#sel_customer>caption", name);
}

void CMoneyListFrame::OnPickItem() {
  const int item = BasicTools::SelectOtherConfigValue(4, hwnd());
  // A result below 1 leaves the earlier choice in place.
  if (item >= 1) SetCtrlInt(this, "#sel_item", item);
}

void CMoneyListFrame::OnInOutDetail() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (!row) return;
  int id = money_list::RowBillId(row);
  // Passing the address of a local works because the call is modal: `id` outlives the window that
  // reads it.
  RunWindowModalByName("MoneyInOutDetailWindow", hwnd(), &id, nullptr);
}

bool CMoneyListFrame::OnRowDblClick(const element&, void* prm) {
  // The event may come from an element inside a row, so the nearest enclosing tr is sought. A row
  // without `rec_id` opens nothing, yet the event still counts as handled.
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || !row.get_attribute(L"rec_id")) return true;
  int id = money_list::RowBillId(row);
  RunWindowModalByName("MoneyInOutDetailWindow", hwnd(), &id, nullptr);
  return true;
}

void CMoneyListFrame::OnLinkedOperation() {
  money_list::OpenLinkedOperation(this, list_);
}

void CMoneyListFrame::OnExport() {
  money_list::ExportList(this, list_);
}
