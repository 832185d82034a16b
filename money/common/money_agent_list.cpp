/*
 * Turns the search box and the filter form of an escrow bill list into bound list queries, and
 * runs one action over the ticked bills. On the page, a click goes through the event map to a
 * handler, which reads the controls, lets SearchFor or FilterCondition build the key and values or
 * a refusal, and then rebinds the list. The subclass hooks add their own fields between reading
 * and building, and run again after the bind. RunBatch stands apart from the frame: it takes the
 * list, the texts and the service call from its caller and commits bill by bill, so a failure
 * halfway leaves the earlier bills changed.
 */
#include "money/common/money_agent_list.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/common/money_list_frame.h"
#include "widgets/fields/order_filter_text.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace money_agent {

namespace {

constexpr wchar_t kAgentCaption[] = L"雀洛管理系统";

// Has to run after the LIKE escaping, or the wildcards put in here would be escaped as well.
std::wstring BlanksToWildcards(std::wstring text) {
  for (wchar_t& c : text)
    if (c == L' ') c = L'%';
  return text;
}

// One date range of the form: nothing, a refusal, or both ends bound with the end day
// counted whole.
bool AddRange(OrderFilterWhere& w, const char* column, const std::wstring& begin, const std::wstring& end,
              const wchar_t* incomplete, std::wstring& refusal) {
  const std::wstring b = Trim(begin), e = Trim(end);
  if (b.empty() && e.empty()) return true;
  // An empty end and an end that cannot be parsed both come out as no value, so a half-filled
  // range and an unreadable date get the same refusal.
  const std::optional<std::string> from = b.empty() ? std::nullopt : ParseFilterDateTime(b);
  const std::optional<std::string> to = e.empty() ? std::nullopt : ParseFilterDateTime(e);
  if (!from || !to) {
    refusal = incomplete;
    return false;
  }
  // The first ten characters are the day; the time of day that was entered is dropped. The same
  // day at both ends therefore covers it from 00:00:00 to 23:59:59.
  w.Bind(std::string(" AND ") + column + ">=? ", db::SqlValue(from->substr(0, 10) + " 00:00:00"));
  w.Bind(std::string(" AND ") + column + "<=? ", db::SqlValue(to->substr(0, 10) + " 23:59:59"));
  return true;
}

// -1 is the choice of no particular shop or account and adds no condition. Any other value below
// 1, such as 0, is refused, and 7 becomes a bound "=7".
bool AddId(OrderFilterWhere& w, const char* column, int value, const wchar_t* invalid,
           std::wstring& refusal) {
  if (value == -1) return true;
  if (value < 1) {
    refusal = invalid;
    return false;
  }
  w.Bind(std::string(" AND ") + column + "=? ", db::SqlValue(value));
  return true;
}

// Whether the bill reached the action's state: the read-back of a change whose answer
// was lost. Another state means another user's change, not this one.
bool BillReached(int agentId, int doneStatus) {
  // Without a row the 0 stays, so a bill that is gone reads as state 0.
  int status = 0;
  ForEachRow("SELECT CurStatus FROM g_money_agent WHERE AgentID=:AgentID", *CreateDbConnection(),
             [&](const soci::row& r) {
               status = static_cast<int>(db::CellInt(r, 0));
               return false;
             },
             {db::SqlValue(agentId)});
  return status == doneStatus;
}

// The destructor closes the progress window on every way out of the scope, an exception included.
// Copying is deleted because a copy would close it a second time.
struct ProgressShown {
  ProgressShown(const wchar_t* title, win::HWND owner) { ShowProgress(title, owner); }
  ~ProgressShown() { CloseProgress(); }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;
};

}  // namespace

// Blank text is refused before the style is looked at. A caller must check the refusal first and
// then the key, since both stay null for an unknown style.
Search SearchFor(const SearchKeys& keys, int style, const std::wstring& typed) {
  Search s;
  const std::wstring text = Trim(typed);
  if (text.empty()) {
    s.refusal = L"请输入搜索内容!";
    return s;
  }
  switch (style) {
    case 1: {
      // The typed text is escaped first, then its inner blanks become wildcards, then the open end
      // is added: "ab cd" is searched as "ab%cd%". No leading wildcard is added, which ties the
      // match to the start of the name.
      const std::wstring pattern =
          BlanksToWildcards(Trim(qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(text))))) + L"%";
      s.key = keys.customer;
      // One pattern is bound twice, for the name and for the nick name.
      s.values = {json::value(pattern), json::value(pattern)};
      break;
    }
    case 2:
    // The two styles differ in their key; the pattern is built alike, so "123" becomes "%123%".
    case 3:
      s.key = style == 2 ? keys.tradeNo : keys.tradeNo2;
      s.values = {json::value(L"%" + qv::Utf8ToWide(EscapeLikeBackslash(qv::WideToUtf8(text))) + L"%")};
      break;
    case 4:
      // The amount is bound as the typed text, so it has to pass as a plain number here. It goes
      // in twice, for the amount and for the refund.
      if (!BasicTools::IsDecimalText(text, false)) {
        s.refusal = L"无效的金额!";
        break;
      }
      s.key = keys.rcvTotal;
      s.values = {json::value(text), json::value(text)};
      break;
    case 5:
      s.key = keys.agentId;
      s.values = {json::value(text)};
      break;
    default:
      break;
  }
  return s;
}

// Parts are added in a fixed order and the first one refused ends the work, so `refusal` holds one
// message. Resolving the customer may raise a database error, which is left to the caller.
std::optional<db::SqlFilter> FilterCondition(const FilterForm& form, std::wstring& refusal) {
  OrderFilterWhere w;
  const std::wstring customer = Trim(form.customer);
  if (!customer.empty()) {
    const MoneyUtils::MoneyResult r = MoneyUtils::ResolveCounterpart(customer, MoneyUtils::kCustomerCustomer);
    // A result without an integer code counts as a refusal too, not as success.
    if (!r.get_item("code").is_int() || MoneyUtils::ResultCode(r) != 0) {
      refusal = MoneyUtils::ResultMsg(r);
      return std::nullopt;
    }
    const json::value id = r.get_item("customerid");
    // With no integer id in the result the condition is still added, with -1. Leaving it out would
    // widen the list to the bills of all customers.
    w.Bind(" AND tt.CustomerID=? ", db::SqlValue(id.is_int() ? id.get(0) : -1));
  }
  // The chain stops at the first false, which keeps a later part from overwriting the message of
  // an earlier one.
  if (!AddRange(w, "tt.TradeTime", form.tradeBegin, form.tradeEnd, L"成交时间开始或结束时间无效,请填充完整!",
                refusal) ||
      !AddRange(w, "tt.ChkTime", form.chkBegin, form.chkEnd, L"审核时间开始或结束时间无效,请填充完整!",
                refusal) ||
      !AddRange(w, "tt.SndTime", form.sndBegin, form.sndEnd, L"发货时间开始或结束时间无效,请填充完整!",
                refusal) ||
      !AddId(w, "ma.ShopID", form.shop, L"无效的店铺!", refusal) ||
      !AddId(w, "ma.AccountID", form.account, L"无效的账户!", refusal))
    return std::nullopt;
  if (form.partlyReconciled) w.Code(" AND ma.ChkStatus=2 ");
  // Choices 0 and 10 both mean CurStatus 0 and are told apart by ChkStatus, 1 for the former and 2
  // for the latter; 10 is not compared with a column. Another choice, say 3, is compared with
  // CurStatus directly, and -1 or no choice adds nothing.
  if (form.status && *form.status != -1) {
    if (*form.status == 0)
      w.Code(" AND ma.CurStatus=0 AND ma.ChkStatus=1 ");
    else if (*form.status == 10)
      w.Code(" AND ma.CurStatus=0 AND ma.ChkStatus=2 ");
    else
      w.Bind(" AND ma.CurStatus=? ", db::SqlValue(*form.status));
  }
  return w.filter();
}

// Everything that can stop the batch (no rows, a declined question, a cancelled reason) comes
// before the first change. After that each bill has its own transaction, and a failed one is noted
// while the loop goes on.
BatchOutcome RunBatch(CBaseWindow* w, const element& list, const BatchTexts& texts, const BillCall& call) {
  const std::vector<element> rows = list ? TradeBatch::CheckedRows(list) : std::vector<element>{};
  const std::size_t n = rows.size();
  if (n == 0) return ShowMessage(false, texts.noSelection, w->hwnd()), BatchOutcome::kStopped;
  // A null singleQuestion skips both questions. With one bill the text ends in its number and a
  // closing bracket, so the caller's singleQuestion has to supply the opening one; with three
  // bills the count 3 is shown instead.
  if (texts.singleQuestion) {
    const std::wstring question =
        n == 1 ? texts.singleQuestion + std::wstring(rows[0].get_attribute(L"rec_id", L"")) + L"]"
               : texts.severalQuestion + std::to_wstring(n) + L" 个担保交易对账单!";
    if (!AskYesNo(kAgentCaption, w->hwnd(), question)) return BatchOutcome::kStopped;
  }
  std::wstring reason;
  // Asked once; the same reason is handed to the service for each bill. It stays empty when the
  // action asks for none.
  if (texts.askReason && !PromptText(reason, L"请输入取消担保交易对账单的原因:", w->hwnd(),
                                     L"取消担保交易对账单原因", L"", 0, L""))
    return BatchOutcome::kStopped;

  // Read once, so that the whole batch and its log rows carry the same operator.
  const int operatorId = BasicTools::GetCurrentUserId();
  std::vector<int> failed;
  {
    // The enclosing block ends before the outcome is told, so the progress window is closed by the
    // time a message box opens.
    ProgressShown progress(texts.progressTitle, w->hwnd());
    for (std::size_t k = 0; k < n; ++k) {
      const int agentId = TradeBatch::LeadingIntAttr(rows[k], L"rec_id");
      const std::wstring log = texts.logPrefix + std::to_wstring(agentId);
      bool booked = false;
      // The first function makes the change and the second reads the bill's state back. `booked`
      // and the read-back together decide below whether this bill counts as done.
      const db::GuardedResult g = db::GuardedChange(
          "escrow bill batch",
          [&] {
            booked = false;
            soci::session& s = *CreateDbConnection();
            // The service joins this transaction, so its booking and the log row stand
            // or fall together.
            CTransactionGuard guard(&s);
            const MoneyUtils::MoneyResult r = call(agentId, operatorId, reason);
            if (!r.get_item("code").is_int() || MoneyUtils::ResultCode(r) != 0) {
              // The service answered with a refusal: whatever it wrote in this transaction is
              // undone, and `booked` stays false.
              guard.Rollback();
              return;
            }
            MoneyUtils::WriteMoneyLog(operatorId, MoneyUtils::kBillAgent, agentId, 2, log, 0);
            guard.Commit();
            // Set after the commit, so an exception from the service, the log row or the commit
            // itself cannot leave it true.
            booked = true;
          },
          [&] { return BillReached(agentId, texts.doneStatus); });
      // A refused bill leaves the change function by a normal return, so the guard's outcome alone
      // does not prove a booking. It also takes a commit seen here or a read-back that found the
      // bill in its new state.
      if (g.outcome != db::GuardedOutcome::kDone || !(booked || g.readBack)) {
        failed.push_back(agentId);
        try {
          // Written outside the bill's transaction, so the rollback does not take the failure row
          // with it. The last argument is 1 here and 0 in the success row.
          MoneyUtils::WriteMoneyLog(operatorId, MoneyUtils::kBillAgent, agentId, 2, log + texts.failureSuffix,
                                    1);
        } catch (const std::exception&) {
          // The bill is listed as failed either way; its failure row is what is lost.
        }
      }
      // Multiplying before dividing matters in whole numbers: three bills give 33, 66 and 100,
      // while dividing first would show 0 until the last one.
      UpdateProgress(static_cast<int>((k + 1) * 100 / n));
    }
  }
  if (failed.empty()) return ShowMessage(false, texts.success, w->hwnd()), BatchOutcome::kAllDone;
  if (failed.size() == n) return ShowMessage(false, texts.allFailed, w->hwnd()), BatchOutcome::kAllFailed;
  ShowMessage(false,
              texts.someFailed + std::wstring(L"\n") + MoneyUtils::JoinIdsForMessage(failed, L"[", 5, L"]"),
              w->hwnd());
  return BatchOutcome::kSomeFailed;
}

}  // namespace money_agent

CMoneyAgentListFrame::~CMoneyAgentListFrame() = default;

// The list element has to be found before BindList, which binds into `list_`.
void CMoneyAgentListFrame::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_agent_list");
  MoneyUtils::LoadCounterpartOptions(FindCtrl(this, "#sel_customer"), MoneyUtils::kCustomerCustomer);
  BindList(keys_.all);
}

bool CMoneyAgentListFrame::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyAgentListFrame;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select", BUTTON_CLICK, &W::OnPickCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnResetFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_agent_tradedetail", MENU_ITEM_CLICK, &W::OnOpenCheckedOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_agent_list", TABLE_ROW_DBL_CLICK, &W::OnOpenOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  // The map above is tried first; an event it does not take goes on to the base window.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CMoneyAgentListFrame::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
}

// An empty text from the shared bind means success. A failure is told here, so callers get no
// result to check.
void CMoneyAgentListFrame::BindList(const char* key, const std::vector<json::value>& values) {
  if (const std::wstring failed = money_list::BindList(list_, key, values); !failed.empty()) Say(failed);
}

// The chosen id is dropped on purpose of the filter's design: OnFilter reads the caption and
// resolves the name to an id again, which treats picked and typed names alike.
void CMoneyAgentListFrame::OnPickCustomer() {
  int id = 0;
  std::wstring name;
  if (MoneyUtils::PickCounterpartName(hwnd(), MoneyUtils::kCustomerCustomer, id, name))
    SetCtrlText(this, "#sel_customer>caption", name);
}

void CMoneyAgentListFrame::OnFilter() {
  money_agent::FilterForm form;
  form.customer = GetCtrlText(this, "#sel_customer>caption", L"");
  form.tradeBegin = GetCtrlText(this, "#date_tradetime_begin", L"");
  form.tradeEnd = GetCtrlText(this, "#date_tradetime_end", L"");
  form.chkBegin = GetCtrlText(this, "#date_chk_begin", L"");
  form.chkEnd = GetCtrlText(this, "#date_chk_end", L"");
  form.sndBegin = GetCtrlText(this, "#date_sendgoods_begin", L"");
  form.sndEnd = GetCtrlText(this, "#date_sendgoods_end", L"");
  form.shop = GetCtrlInt(this, "#sel_shop", -1);
  form.account = GetCtrlInt(this, "#sel_account", -1);
  // Called after the shared fields are read and before the condition is built, so a subclass can
  // still set the state choice or the partly reconciled flag.
  ReadOwnFilter(form);
  std::wstring refusal;
  std::optional<db::SqlFilter> f;
  try {
    // Resolving the customer reads the database. On an error, as on a refusal, the method returns
    // before binding and the list keeps its rows.
    f = money_agent::FilterCondition(form, refusal);
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  if (!f) return Say(refusal);
  BindList(keys_.filter, {f->ToValue()});
  AfterBind();
}

// Clears the controls and leaves the list as it is until the next filter or search. Shop and
// account go back to -1, which AddId takes as no condition.
void CMoneyAgentListFrame::OnResetFilter() {
  SetCtrlInt(this, "#sel_customer", 0);
  SetCtrlText(this, "#sel_customer>caption", L"");
  for (const char* date : {"#date_tradetime_begin", "#date_tradetime_end", "#date_chk_begin", "#date_chk_end",
                           "#date_sendgoods_begin", "#date_sendgoods_end"})
    SetCtrlText(this, date, L"");
  SetCtrlInt(this, "#sel_shop", -1);
  SetCtrlInt(this, "#sel_account", -1);
  ResetOwnFilter();
}

// A search binds its own key and values and does not combine with the filter form. Unlike OnFilter
// and OnCancelSearch it does not call AfterBind. An unknown style with some text typed does
// nothing.
void CMoneyAgentListFrame::OnSearch() {
  const money_agent::Search s = money_agent::SearchFor(keys_.search, GetCtrlInt(this, "#search_style", 0),
                                                       GetCtrlText(this, "#search_text", L""));
  if (s.refusal) return Say(s.refusal);
  if (s.key) BindList(s.key, s.values);
}

void CMoneyAgentListFrame::OnCancelSearch() {
  BindList(keys_.all);
  AfterBind();
}

// The order is found by the row's data-TradeID; rec_id is the number of the escrow bill itself.
void CMoneyAgentListFrame::OpenOrderOfRow(const element& row) {
  const MoneyUtils::MoneyResult r = MoneyUtils::OpenSourceBill(
      hwnd(), MoneyUtils::kOpSalesDelivery, TradeBatch::LeadingIntAttr(row, L"data-TradeID"));
  if (!r.get_item("code").is_int() || MoneyUtils::ResultCode(r) != 0) Say(MoneyUtils::ResultMsg(r));
}

// With several rows ticked, the order of the first one is opened.
void CMoneyAgentListFrame::OnOpenCheckedOrder() {
  const element row = list_ ? TradeBatch::FirstCheckedRow(list_) : element();
  if (row) OpenOrderOfRow(row);
}

bool CMoneyAgentListFrame::OnOpenOrder(const element&, void* prm) {
  // The event may name an element inside the row, so the search climbs to the enclosing tr. A row
  // without rec_id stands for no bill; the double click is still reported as handled.
  element row = prm ? element(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he) : element();
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row || !row.get_attribute(L"rec_id")) return true;
  OpenOrderOfRow(row);
  return true;
}

void CMoneyAgentListFrame::OnExport() {
  money_list::ExportList(this, list_);
}
