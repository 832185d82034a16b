/*
 * Turns the choices made on a purchase order page into SQL filters, binds the lists from them and
 * carries out the changes asked for on the chosen orders. Free functions build the filters and
 * check rows without touching the desk; the desk's methods read the page, call them and bind the
 * result. Attach has to run before the handlers, since they work on the elements it finds. A row
 * click stores the order id and state that the detail tabs bind with, while actions such as cancel
 * or abort take their order from the checked rows. Changes of state run in a guarded transaction
 * that can be checked again after a lost reply.
 */
#include "purchase/common/purchase_order_list.h"

#include "purchase/common/list_desk_parts.h"

#include <cstdio>
#include <cwctype>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/record_flag.h"
#include "services/list_export/list_export.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/ext_command/ext_command.h"
#include "services/purchase_utils/purchase_outer.h"
#include "services/sales_service_utils/aftersales_openers.h"
#include "services/stock_utils/document_notes.h"
#include "services/trade_utils/invalid_list.h"

using htmlayout::dom::element;

namespace purchase_list {

namespace {
using purchase_desk::kPurchaseOrderNote;

std::string Utf8(const std::wstring& w) { return qv::WideToUtf8(w); }
// A null parameter block gives an empty element, which the handlers test before they read a tag or
// attribute from it.
element EventSource(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p ? p->he : element();
}
// A missing element and a missing attribute both read as 0. For rec_id that means no order, but
// for data-CurStatus 0 is also the real state of an order waiting for review.
int IntAttr(const element& e, const wchar_t* name) { return e ? e.get_attribute_int(name, 0) : 0; }
std::wstring TextAttr(const element& e, const wchar_t* name) {
  const wchar_t* v = e ? e.get_attribute(name) : nullptr;
  return v ? v : L"";
}

// Code 0 means the procedure accepted the call; any other code is a refusal, with its text in
// message.
struct ProcResult {
  int code = 0;
  std::wstring message;
};
// The procedures answer through @ResultCode/@ErrorMsg; the message is read only on a refusal.
ProcResult RunProcedure(const std::string& call, const db::SqlValues& values) {
  // MySQL keeps @ResultCode and @ErrorMsg per connection, so the call and both selects have to run
  // on this one session. The transaction opened in RunOrderProcedure covers the call on the
  // condition that CreateDbConnection gives both of them the same session.
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s, call, values);
  ProcResult r;
  soci::indicator ind = soci::i_null;
  RunSql(s, " select @ResultCode"), soci::into(r.code, ind);
  // A null @ResultCode counts as 0, so it is treated as accepted and no message is read.
  if (ind != soci::i_ok) r.code = 0;
  if (r.code != 0) {
    std::string msg;
    soci::indicator mi = soci::i_null;
    RunSql(s, " select @ErrorMsg"), soci::into(msg, mi);
    r.message = mi == soci::i_ok ? qv::Utf8ToWide(msg) : L"";
  }
  return r;
}

// The order's state as stored; -1 when it is gone.
int StoredOrderState(int orderId) {
  // The value stays -1 when no row comes back, and a null CurStatus reads as -1 too.
  int state = -1;
  ForEachServerRow(
      "SELECT CurStatus FROM g_purchase_order WHERE OrderID=:OrderID",
      [&state](const soci::row& r) {
        state = static_cast<int>(db::CellInt(r, 0, -1));
        return false;
      },
      {orderId});
  return state;
}

// A state procedure in a transaction of its own through GuardedChange: a lost reply is
// read back (`isStored`, usually the state it leaves) and told, so a stored change is
// never sent again. A refusal (`proc.code`) stores nothing; after a read back `proc` is
// empty.
change_outcome::Told RunOrderProcedure(win::HWND owner, const char* what, const std::string& call,
                                       const db::SqlValues& values, const std::function<bool()>& isStored,
                                       const change_outcome::Texts& texts, ProcResult& proc) {
  const db::GuardedResult g = db::GuardedChange(
      what,
      [&] {
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        proc = RunProcedure(call, values);
        // The commit is tied to code 0. On a refusal the guard goes out of scope uncommitted, and
        // that is what keeps a refused call from storing anything.
        if (proc.code == 0) guard.Commit();
      },
      isStored);
  // proc may still hold an answer from before the connection broke. Emptied, its code is 0, so
  // callers go by the outcome that was told and do not report an old refusal.
  if (g.readBack) proc = {};
  return change_outcome::Tell(owner, g, texts);
}

// One order's state procedure, read back after a lost reply by the state it leaves the
// order in. False when there is nothing more to do: not run, or refused (told).
bool ChangeOrderState(win::HWND owner, const char* what, const std::string& call, const db::SqlValues& values,
                      int orderId, int state, const change_outcome::Texts& texts) {
  // The expected state is what proves a lost call: cancel passes 2, resume 0 and stop waiting 5.
  // Delete passes -1, the value StoredOrderState gives for an order that no longer exists.
  ProcResult r;
  const change_outcome::Told told = RunOrderProcedure(
      owner, what, call, values, [orderId, state] { return StoredOrderState(orderId) == state; }, texts, r);
  // Only kNotDone stops here. An unknown outcome without a refusal code goes on to return true, so
  // the caller refreshes and the user sees the state as it is stored.
  if (told == change_outcome::Told::kNotDone) return false;
  if (r.code != 0) {
    ShowMessage(false, r.message, owner);
    return false;
  }
  return true;
}

// The order's log line, the one a lost reply is read back from.
void LogPurchase(int orderId, const std::wstring& text) {
  PurchaseUtils::InsertPurchaseLog(orderId, text);
  change_outcome::NoteLogRow();
}
// Ties the log table to g_purchase_log. The change passed in returns an empty string once it has
// written its rows and its log line, or else the reason for refusing, which the caller finds in
// refused.
change_outcome::Told RunLoggedChange(win::HWND owner, const char* what, const std::function<std::wstring()>& change,
                                     const change_outcome::Texts& texts, std::wstring& refused) {
  return change_outcome::RunLoggedChange(owner, what, "g_purchase_log", change, texts, refused);
}

// One warehouse in the list (no ","): that warehouse's id, else 0.
int SingleWarehouse(const std::wstring& list) {
  // "12" gives 12, while "12,15" gives 0, as do an empty list and text that std::stoi cannot read.
  // Callers take 0 as no single warehouse and skip the checks that need one.
  if (list.empty() || list.find(L',') != std::wstring::npos) return 0;
  try {
    return std::stoi(list);
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

// The query window's menu table: per state the actions it offers.
bool ActionAllowed(Action action, int state) {
  using A = Action;
  struct Row {
    int state;
    std::vector<A> on;
  };
  // State 4 offers modify and stop waiting. States 5 and 10 have a row with nothing in it on
  // purpose: the row is found, no action matches and the answer is false, whereas a state without
  // a row ends in the true below.
  static const Row kTable[] = {
      {0, {A::kModify, A::kDelete, A::kReview, A::kBatchReview, A::kMerge, A::kCancel}},
      {1, {A::kAbort}},
      {2, {A::kResume}},
      {3, {A::kStopWait}},
      {4, {A::kModify, A::kStopWait}},
      {5, {}},
      {6, {A::kResume}},
      {7, {A::kAbort, A::kResubmit}},
      {8, {A::kAbort, A::kResubmit}},
      {9, {A::kAbort}},
      {10, {}},
  };
  for (const Row& r : kTable)
    if (r.state == state) {
      for (A a : r.on)
        if (a == action) return true;
      return false;
    }
  // Reached for a state that has no row, 11 for instance, and then every action is on. A new state
  // therefore needs its own row before its menu is limited.
  return true;
}

// The values fill the struct by position, in the order today, yesterday, month start. All three
// are texts, so a swap would still compile and only show as wrong date ranges. ClassFilter gets
// them as a parameter and reads no clock itself.
ClassDates ClassDates::Now() { return {GetTodayText(), GetDateText(-1), GetMonthStartText()}; }

// The review desk lists waiting orders, so its filters start with CurStatus 0; for the query
// window this one is empty. ClassFilter, ProviderFilter and SearchByKind all build on it, so none
// of them can show the review desk an order in another state.
db::SqlFilter ListSetup::Fixed() const {
  db::SqlFilter f;
  if (review) f.AddEquals("po.CurStatus", "fixed_status", 0);
  return f;
}

// Values -6 to -8 choose a range of days, and in the query window the other listed values choose
// one state. A value that matches nothing, such as 0, leaves the fixed filter and the default menu
// mode.
db::SqlFilter ClassFilter(const ListSetup& setup, int value, const ClassDates& dates, std::wstring* menuMode) {
  db::SqlFilter f = setup.Fixed();
  std::wstring mode = L"default";
  auto days = [&f](const std::wstring& from, const std::wstring& to) {
    // The upper bound is the day after class_to and is itself excluded, so orders of the last day
    // count whatever their time. From the 1st to the 3rd means from the 1st at midnight up to, but
    // not including, the 4th at midnight.
    f.Add(" AND po.RegDate >= :class_from AND po.RegDate < DATE_ADD(:class_to, INTERVAL 1 DAY)",
          {{"class_from", Utf8(from)}, {"class_to", Utf8(to)}});
  };
  if (value == -6) {
    days(dates.today, dates.today);
  } else if (value == -7) {
    days(dates.yesterday, dates.yesterday);
  } else if (value == -8) {
    days(dates.monthStart, dates.today);
  } else if (!setup.review) {
    // Kept from the review desk, whose filter already fixes CurStatus; a second state would leave
    // its list empty. As an example, value -3 adds CurStatus 1 and sets the menu mode to onduty.
    struct StateOption {
      int value, state;
      const wchar_t* mode;
    };
    static const StateOption kStates[] = {{-1, 0, L"check"},   {-2, 2, L"cancel"},  {-3, 1, L"onduty"},
                                          {-4, 6, L"normal"},  {-9, 3, L"normal"},  {-10, 4, L"normal"},
                                          {-5, 5, L"normal"},  {-11, 7, L"normal"}, {-12, 8, L"normal"},
                                          {-13, 9, L"normal"}, {-14, 10, L"normal"}};
    for (const StateOption& o : kStates)
      if (o.value == value) {
        f.AddEquals("po.CurStatus", "class_status", o.state);
        mode = o.mode;
      }
  }
  // menuMode may be null when the caller wants the filter alone.
  if (menuMode) *menuMode = mode;
  return f;
}

// The id is matched even when it is 0, the default OnProvider falls back to, so no selection does
// not mean all providers.
db::SqlFilter ProviderFilter(const ListSetup& setup, int providerId) {
  db::SqlFilter f = setup.Fixed();
  f.AddEquals("po.ProviderID", "provider_id", providerId);
  return f;
}

// Works in one of two ways. Kinds 1, 2, 3 and 8 first run a query that collects order ids and then
// filter the list by those ids; kinds 4, 6, 7, 9 and 10 add one condition to the list query
// itself. Any other kind returns the result untouched.
SearchResult SearchByKind(const ListSetup& setup, int kind, const std::wstring& text) {
  SearchResult r;
  const char* ids = nullptr;
  std::wstring value;
  switch (kind) {
    case 1: ids = "purchase_mgr__get_orderid_bygoodsname"; value = TypedPattern(text); break;
    case 2: ids = "purchase_mgr__get_orderid_bybarcode"; value = text; break;
    case 3: ids = "purchase_mgr__get_orderid_bygoodsno"; value = TypedPattern(text); break;
    case 8:
      // Kinds 7 to 10 belong to the query window. On the review desk they return the untouched
      // result, so nothing is bound.
      if (setup.review) return r;
      ids = "purchase_mgr__get_orderid_byGaugeCase";
      value = MakeLikePattern(text);
      break;
    default: break;
  }
  if (ids) {
    std::vector<int> found;
    ForEachServerRow(
        ids,
        [&found](const soci::row& row) {
          found.push_back(static_cast<int>(db::CellInt(row, 0)));
          return true;
        },
        {Utf8(value)});
    // Answered before a filter is built, so AddIdList does not get an empty list. kEmpty tells the
    // caller that the search ran and matched no order, which differs from a kind that could not be
    // searched.
    if (found.empty()) {
      r.kind = SearchResult::kEmpty;
      return r;
    }
    r.kind = SearchResult::kBind;
    r.filter = setup.Fixed();
    r.filter.AddIdList("po.OrderID", found);
    return r;
  }
  const char* like = nullptr;
  switch (kind) {
    case 4: like = " AND po.Remark LIKE :search_text"; break;
    case 6: like = " AND po.OrderNO LIKE :search_text"; break;
    case 7:
      // The one exact comparison in this group, so the text is bound below as typed and not as a
      // pattern. The condition names the alias pa, which the bound list query has to provide.
      if (!setup.review) like = " AND pa.AOrderNO = :search_text";
      break;
    case 9:
      if (!setup.review)
        like = " AND po.OrderID IN (SELECT TargetID FROM g_note_list WHERE NoteType=1 AND NoteInfo LIKE :search_text)";
      break;
    case 10:
      if (!setup.review) like = " AND po.PostID LIKE :search_text";
      break;
    default: break;
  }
  if (!like) return r;
  r.kind = SearchResult::kBind;
  r.filter = setup.Fixed();
  // All five conditions use the placeholder :search_text, so one binding serves whichever was
  // picked.
  r.filter.Add(like, {{"search_text", Utf8(kind == 7 ? text : TypedPattern(text))}});
  return r;
}

// A value that is not set adds nothing: an empty date, an empty list, a negative status or an
// operator id below 1. With nothing set the filter is empty and leaves the list unrestricted.
db::SqlFilter PanelFilter(const PanelValues& v) {
  db::SqlFilter f;
  // Either bound may stand alone, and both are inclusive. The short name keeps the placeholders
  // apart: "reg" with both dates gives :reg_from and :reg_to, which cannot clash with those of
  // "chk" and "rcv".
  auto range = [&f](const char* column, const char* name, const std::wstring& from, const std::wstring& to) {
    const std::string c = column;
    if (!from.empty()) f.Add(" AND " + c + " >= :" + name + "_from", {{std::string(name) + "_from", Utf8(from)}});
    if (!to.empty()) f.Add(" AND " + c + " <= :" + name + "_to", {{std::string(name) + "_to", Utf8(to)}});
  };
  range("po.RegDate", "reg", v.regFrom, v.regTo);
  range("po.CHKDate", "chk", v.chkFrom, v.chkTo);
  range("po.RcvDate", "rcv", v.rcvFrom, v.rcvTo);
  if (!v.warehouses.empty()) {
    // An order keeps its warehouses as one text list: it matches when any of them is checked.
    std::string any;
    // Ids 3 and 7 give FIND_IN_SET(3, po.WarehouseIDList) > 0 OR FIND_IN_SET(7,
    // po.WarehouseIDList) > 0. The ids are integers, so they can be written into the text without
    // binding.
    for (int id : v.warehouses)
      any += (any.empty() ? "" : " OR ") + ("FIND_IN_SET(" + std::to_string(id) + ", po.WarehouseIDList) > 0");
    // The brackets hold the OR together; without them it would reach past the AND conditions
    // around it and let in orders the other fields rule out.
    f.Add(" AND (" + any + ")");
  }
  if (!v.logistics.empty()) f.AddIdList("po.LogisticID", v.logistics);
  if (!v.providers.empty()) f.AddIdList("po.ProviderID", v.providers);
  // Status 0 is a real choice, so these two tests start at 0, while the operator tests below start
  // at 1.
  if (v.stockinStatus >= 0) f.AddEquals("po.StockinStatus", "panel_stockin", v.stockinStatus);
  if (v.curStatus >= 0) f.AddEquals("po.CurStatus", "panel_state", v.curStatus);
  if (v.regOperator >= 1) f.AddEquals("po.RegOperatorID", "panel_reg", v.regOperator);
  if (v.chkOperator >= 1) f.AddEquals("po.CHKOperatorID", "panel_chk", v.chkOperator);
  return f;
}

// Gives either the ids to merge or a message, not both. The rows have to agree on provider and
// warehouses, and the first row that differs ends the check and is named by its order number in
// the message.
MergeChoice CheckMerge(const std::vector<element>& rows, bool checkState) {
  MergeChoice out;
  if (rows.size() < 2) {
    out.message = L"请勾选两条或以上采购单!";
    return out;
  }
  int provider = 0;
  std::wstring warehouses;
  for (const element& row : rows) {
    const element no = row.find_first(L"td[field=OrderNO]");
    const std::wstring prefix = L"【采购单编号】：" + (no ? no.text() : std::wstring()) + L"\n";
    if (checkState && IntAttr(row, L"data-CurStatus") != 0) {
      out.message = prefix + L"采购单状态非待审核!";
      break;
    }
    const int p = IntAttr(row, L"data-ProviderID");
    // 0 means that no row has set the provider yet, so the first row passes and becomes the one
    // the next is compared with. The warehouse test below uses an empty text in the same way.
    if (provider != 0 && provider != p) {
      out.message = prefix + L"供货商不相同!";
      break;
    }
    // The lists are compared as text, so "1,2" and "2,1" count as different warehouses.
    const std::wstring w = TextAttr(row, L"data-WarehouseIDList");
    if (!warehouses.empty() && warehouses != w) {
      out.message = prefix + L"仓库不相同!";
      break;
    }
    provider = p;
    warehouses = w;
    out.ids.push_back(IntAttr(row, L"rec_id"));
  }
  // Rows before the mismatch have already added their ids; they are dropped so that a caller
  // cannot merge part of the choice.
  if (!out.message.empty()) out.ids.clear();
  return out;
}

// The position in the array is the CurStatus value: 0 gives 待审核, 4 gives 已到货 and 7 gives 递交失败. A
// new state needs its text at the right place and a higher bound in the return line, or it shows
// as empty.
std::wstring OrderStatusText(int state) {
  static const wchar_t* const kTexts[] = {L"待审核", L"执行中", L"被取消", L"部分到货", L"已到货", L"已完成",
                                          L"被中止", L"递交失败", L"接单失败", L"已接单", L"递交中"};
  return state >= 0 && state <= 10 ? kTexts[state] : L"";
}
// Follows the same scheme for 0 to 2. The -1 that ExportMain passes for unreadable text gives an
// empty string.
std::wstring StockinStatusText(int state) {
  static const wchar_t* const kTexts[] = {L"未入库", L"部分入库", L"已入库"};
  return state >= 0 && state <= 2 ? kTexts[state] : L"";
}

std::vector<element> ChosenRows(const element& list) { return purchase_desk::CheckedRows(list); }

// --- The desk -------------------------------------------------------------------------

void OrderListDesk::Attach(element root, win::HWND owner, ListSetup setup) {
  root_ = root;
  owner_ = owner;
  setup_ = std::move(setup);
  // The root may itself be the body element, so that is tested before one is searched for below
  // it.
  body_ = root_ && root_.tag() == L"body" ? root_ : FindElem(root_, "body");
  // A page may lack some of these elements. The handle then stays empty, and the code that binds a
  // list tests for that, so pages with different tabs can share the desk.
  list_ = FindElem(root_, "#purchase_order_list");
  detail_ = FindElem(root_, "#purchase_detail");
  log_ = FindElem(root_, "#log_detail");
  notes_ = FindElem(root_, "#purchase_notelist");
  stockins_ = FindElem(root_, "#stockin_detail");
  // found once: a search of the page after a bind walks every row again
  flag_ = FindElem(root_, "#set_flag");
}

void OrderListDesk::Release() {
  // Assigning an empty element drops the references to the page. After this the desk binds no list
  // until Attach has run again.
  flag_ = stockins_ = notes_ = log_ = detail_ = list_ = body_ = root_ = element();
}

void OrderListDesk::Tell(const std::wstring& text) const { ShowMessage(false, text, owner_); }
void OrderListDesk::Refresh() const {
  if (list_) list_.xcall("refresh", {});
}

// Chooses one of four stored queries. The body attribute purchase_detail_money counts by being
// present, whatever its value, and selects the variant without money. The review desk and orders
// in state 0 or 2 use one pair, later states the other, so state_ has to be current when this is
// called.
const char* OrderListDesk::DetailKey(int state) const {
  const bool noMoney = body_ && body_.get_attribute(L"purchase_detail_money") != nullptr;
  if (setup_.review || state == 0 || state == 2)
    return noMoney ? "purchase_mgr__get_detail_byorderid_nomoney" : "purchase_mgr__get_detail_byorderid";
  return noMoney ? "purchase_mgr__get_orderdetail_nomoney" : "purchase_mgr__get_orderdetail";
}

// Passes a query key and the filter to the list's own page_bind script. The same body attribute as
// in DetailKey decides on the variant without money, so the list and its detail agree on what is
// shown.
void OrderListDesk::BindMain(const db::SqlFilter& filter) {
  const bool noMoney = body_ && body_.get_attribute(L"purchase_detail_money") != nullptr;
  if (list_)
    list_.xcall("page_bind", {json::value(noMoney ? "purchase_mgr__select_order_nomoney" : "purchase_mgr__select_order"),
                              filter.ToValue()});
}

void OrderListDesk::OnCauseChanged() {
  SetElemText(root_, "#search_item", L"");
  // Cause 5 picks a provider from a selector instead of typed text, which is why SearchByKind has
  // no case for it. The list is bound at once here, while the other causes wait for input and only
  // get the focus.
  const bool provider = GetElemInt(root_, "#search_cause", 0) == 5;
  if (body_) body_.set_attribute(L"show_mode", provider ? L"sel" : L"search");
  if (provider) {
    OnProvider();
  } else if (const element edit = FindElem(root_, "#search_item")) {
    edit.set_focus();
  }
}

void OrderListDesk::OnProvider() { BindMain(ProviderFilter(setup_, GetElemInt(root_, "#sel_provider", 0))); }

bool OrderListDesk::OnClass(void* params) {
  const element option = EventSource(params);
  // The event may come from an option, whose own value then counts; otherwise the current value of
  // the class selector is read, with 0 when there is none.
  const int value =
      option && option.tag() == L"option" ? IntAttr(option, L"value") : GetElemInt(root_, "#purchase_class", 0);
  SetElemText(root_, "#search_item", L"");
  std::wstring mode;
  const db::SqlFilter f = ClassFilter(setup_, value, ClassDates::Now(), &mode);
  // The mode ClassFilter picked goes to the body as an attribute. The review page is left as it
  // is.
  if (!setup_.review && body_) body_.set_attribute(L"menu_mode", mode.c_str());
  BindMain(f);
  return true;
}

void OrderListDesk::ClearDetailLists() {
  // The loop copies the handles, but a copy refers to the same page element, so clearing it
  // changes the page.
  for (const element& e : {detail_, log_, notes_, stockins_})
    if (e) ClearListElement(e, true);
}

void OrderListDesk::OnSearch() {
  // The details belong to an order of the old result, so they are emptied before the search runs
  // and stay empty if it finds nothing.
  ClearDetailLists();
  // RunSearch gets two callbacks, one that turns the text into a result and one that binds a
  // filter. The search cause is read when the first is called, so it is the one selected at that
  // moment.
  purchase_desk::RunSearch(
      owner_, root_, list_, [this](const std::wstring& text) { return SearchByKind(setup_, GetElemInt(root_, "#search_cause", 0), text); },
      [this](const db::SqlFilter& f) { BindMain(f); });
}

void OrderListDesk::OnSearchCancel() {
  SetElemText(root_, "#search_item", L"");
  BindFixed();
}

// Binds the lines of orderId_ with the query that fits state_, marks the lines still short of
// goods and adds the sum row. Both members have to be set first, and the order of the steps
// matters.
void OrderListDesk::BindDetail() {
  if (detail_) {
    detail_.set_attribute(L"loaded", L"1");
    detail_.xcall("bind", {json::value(DetailKey(state_)), json::value(orderId_)});
    // States 0 and 2 and the review desk are passed over, the same cases for which DetailKey takes
    // the other query.
    if (!setup_.review && state_ != 0 && state_ != 2) {
      // Lines still waiting for goods stand out.
      for (unsigned i = 1; i < detail_.children_count(); ++i) {
        const element line = detail_.child(i);
        // A missing cell, or one whose text is no number, counts as 0 and does not stop the
        // marking of the other lines.
        auto count = [&line](const wchar_t* f) {
          const element c = line.find_first((std::wstring(L"[field=") + f + L"]").c_str());
          try {
            return c ? std::stod(c.text()) : 0.0;
          } catch (const std::exception&) {
            return 0.0;
          }
        };
        // With 10 purchased, a GoodsCount of 4 and a StockinCount of 3, 10 is more than 7 and the
        // line turns red; with 4 and 6 nothing is missing and it stays as it is.
        if (count(L"PurchaseCount") > count(L"GoodsCount") + count(L"StockinCount")) {
          line.set_style_attribute(L"color", L"red");
          line.set_attribute(L"title", L"未到货或部分到货");
        }
      }
    }
    // Added last, because the loop above would otherwise test the sum row as if it were an order
    // line.
    AddTableSumRow(detail_, true);
  }
}

bool OrderListDesk::OnRowClick(void* params) {
  const element row = EventSource(params);
  if (!row || row.tag() != L"tr") return true;
  const int id = IntAttr(row, L"rec_id");
  // A row without an order id answers false and leaves orderId_ and state_ at the order chosen
  // before.
  if (id < 1) return false;
  // Set before anything is bound, since BindDetail reads both members. OnTabExpanded and
  // OnClearOnway later work on this order too, whichever rows are checked by then.
  orderId_ = id;
  state_ = IntAttr(row, L"data-CurStatus");
  try {
    if (flag_)
      flag_.set_value(json::value(row.get_attribute(L"data-FlagID", L"0")));
    if (log_) {
      // The mark is 0 although a bind follows, so OnTabExpanded reads the list once more when its
      // tab is opened. The detail list is marked 1 by BindDetail and is not read twice.
      log_.set_attribute(L"loaded", L"0");
      log_.xcall("bind", {json::value("purchase_mgr__get_log_list"), json::value(orderId_)});
    }
    if (notes_) {
      notes_.set_attribute(L"loaded", L"0");
      notes_.xcall("bind",
                   {json::value("purchase_mgr__get_note_list"), json::value(kPurchaseOrderNote), json::value(orderId_)});
    }
    BindDetail();
    if (!setup_.review) {
      // Status 1 or 2 means that goods have come in and there is a list to show. At 0 the list is
      // cleared, or it would keep the entries of the order clicked before.
      const bool inStock = IntAttr(row, L"data-StockinStatus") >= 1;
      if (body_) body_.set_attribute(L"stockin_mode", inStock ? L"stockin" : L"default");
      if (stockins_) {
        if (!inStock) {
          ClearListElement(stockins_, true);
        } else {
          stockins_.set_attribute(L"loaded", L"0");
          stockins_.xcall("bind", {json::value("purchase_mgr_get_all_stockin_list"), json::value(orderId_)});
        }
      }
    }
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
  return true;
}

// Binds the list behind an opened tab unless it is marked as loaded. The row click resets the
// marks, so a tab can be opened and closed for the same order without a new query each time.
bool OrderListDesk::OnTabExpanded(void* params) {
  const element tab = EventSource(params);
  const wchar_t* panel = tab ? tab.get_attribute(L"panel") : nullptr;
  if (!panel) return true;
  std::wstring name = panel;
  // Panel names are compared in lower case, so a page may write "Log" or "log".
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  element target;
  std::vector<json::value> args;
  if (name == L"normal") {
    target = detail_;
    args = {json::value(DetailKey(state_)), json::value(orderId_)};
  } else if (name == L"log") {
    target = log_;
    args = {json::value("purchase_mgr__get_log_list"), json::value(orderId_)};
  } else if (name == L"stockin" && !setup_.review) {
    target = stockins_;
    args = {json::value("purchase_mgr_get_all_stockin_list"), json::value(orderId_)};
  } else if (name == L"tab_note") {
    target = notes_;
    args = {json::value("purchase_mgr__get_note_list"), json::value(kPurchaseOrderNote), json::value(orderId_)};
  }
  // target is empty for an unknown panel name, for a list this page lacks and for the stock-in tab
  // on the review desk; none of these is an error.
  if (!target || target.get_attribute_int(L"loaded", 0) == 1) return true;
  target.set_attribute(L"loaded", L"1");
  try {
    target.xcall("bind", args);
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
  return true;
}

// Sets the menu items from the state of the first chosen row, even when several are checked. With
// no row chosen state 0 decides, so the actions for waiting orders are on and each of them asks
// for a row when used.
bool OrderListDesk::OnMenuStates() {
  struct Item {
    const char* id;
    Action action;
  };
  static const Item kItems[] = {
      {"#mnu_chg_purchase", Action::kModify},     {"#mnu_del_purchase", Action::kDelete},
      {"#mnu_check_purchase", Action::kReview},   {"#mnu_multicheck_purchase", Action::kBatchReview},
      {"#mnu_merge_purchase", Action::kMerge},    {"#mnu_cancel_purchase", Action::kCancel},
      {"#mnu_resume_purchase", Action::kResume},  {"#mnu_abort_purchase", Action::kAbort},
      {"#mnu_part_purchase", Action::kStopWait},  {"#mnu_again_submit", Action::kResubmit},
  };
  const std::vector<element> rows = ChosenRows(list_);
  const int state = rows.empty() ? 0 : IntAttr(rows.front(), L"data-CurStatus");
  for (const Item& item : kItems) {
    const element e = FindElem(root_, item.id);
    // A page's menu need not hold all ten items.
    if (!e) continue;
    const bool on = ActionAllowed(item.action, state);
    if (on)
      e.remove_attribute(L"disabled");
    else
      e.set_attribute(L"disabled", L"");
    // The first argument holds the bits to set and the second those to clear. The attribute and
    // the state flag are changed together so that the two cannot disagree.
    e.set_state(on ? 0u : static_cast<unsigned>(htmlayout::STATE_DISABLED),
                on ? static_cast<unsigned>(htmlayout::STATE_DISABLED) : 0u);
  }
  return true;
}

void OrderListDesk::OnPanelFilter() {
  try {
    PanelValues v;
    // Dates come from date fields; a text that is no date is left out rather than sent.
    auto date = [this](const char* id, bool end) {
      const std::wstring t = Trim(ElementValueText(FindElem(root_, id), L""));
      // Tests the length, the two dashes and the all-zero date, not the digits themselves. The end
      // of a range gets 23:59:59 because PanelFilter compares with <=, so orders from any time on
      // the last day are included.
      if (t.size() < 10 || t.rfind(L"0000-00-00", 0) == 0 || t[4] != L'-' || t[7] != L'-') return std::wstring();
      return t.substr(0, 10) + (end ? L" 23:59:59" : L" 00:00:00");
    };
    v.regFrom = date("#regtime_start", false);
    v.regTo = date("#regtime_over", true);
    v.chkFrom = date("#chktime_start", false);
    v.chkTo = date("#chktime_over", true);
    // The receiving date is compared without a time, so the added part is cut off again. A date
    // left out is an empty text, and substr(0, 10) of that is empty as well.
    v.rcvFrom = date("#pre_rcv_start", false).substr(0, 10);
    v.rcvTo = date("#pre_rcv_over", true).substr(0, 10);
    // The default -1 stands for no choice and is dropped by PanelFilter.
    v.stockinStatus = GetElemInt(root_, "#stockinstatus", -1);
    v.curStatus = GetElemInt(root_, "#curstatus", -1);
    v.regOperator = GetElemInt(root_, "#sel_regoperator", -1);
    v.chkOperator = GetElemInt(root_, "#sel_chkoperator", -1);
    // Values below 1 are skipped, so a checked entry without a real id adds no condition.
    auto checked = [this](const char* id) {
      std::vector<int> ids;
      if (const element list = FindElem(root_, id))
        for (const element& o : list.select_all(L"option:checked"))
          if (const int n = o.get_attribute_int(L"value", 0); n > 0) ids.push_back(n);
      return ids;
    };
    v.warehouses = checked("#warehouse");
    v.logistics = checked("#sel_logistic");
    v.providers = checked("#sel_provider_sort");
    BindMain(PanelFilter(v));
  } catch (const std::exception&) {
    Tell(L"筛选失败！");
  }
}

// Puts the fields back to values that OnPanelFilter reads as no condition. The list is not bound
// again, so it keeps its rows until the filter is run.
void OrderListDesk::OnPanelReset() {
  const element panel = FindElem(root_, "#purchasesort");
  if (!panel) return;
  for (const element& e : panel.select_all(L"input[type=date]")) e.set_value(json::value(L""));
  for (const element& e : panel.select_all(L"select, widget[type=select-dropdown]")) e.set_value(json::value(-1));
  // These lists keep their choice in the state of each option, so the options are unchecked one by
  // one instead of setting a value on the widget.
  for (const element& o : panel.select_all(L"widget.checks option:checked")) o.set_state(0, htmlayout::STATE_CHECKED);
}

// Works in two steps. The review is stored and committed first; then, for an order with a single
// warehouse of type 1 or higher, an outer number is created and the order is pushed there. A
// failure in the second step cannot undo the review, so it is handled separately.
void OrderListDesk::OnReview() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择需要审核的采购单");
    return;
  }
  const element row = rows.front();
  const int orderId = IntAttr(row, L"rec_id");
  const std::wstring orderNo = TextAttr(row, L"data-OrderNO");
  const int warehouseId = SingleWarehouse(TextAttr(row, L"data-WarehouseIDList"));
  int warehouseType = 0;
  ProcResult r;
  // Reviewed, the order has left 0 with its review time.
  const auto reviewed = [orderId] {
    int n = 0;
    ForEachServerRow(
        "SELECT COUNT(*) FROM g_purchase_order WHERE OrderID=:OrderID AND CurStatus<>0 AND CHKDate IS NOT NULL",
        [&n](const soci::row& row) {
          n = static_cast<int>(db::CellInt(row, 0));
          return false;
        },
        {orderId});
    return n > 0;
  };
  switch (RunOrderProcedure(owner_, "purchase review",
                            "call SP_PURCHASE_CHECK(@ResultCode, @ErrorMsg,@OrderNO,:OperatorID,:OrderID)",
                            {BasicTools::GetCurrentUserId(), orderId}, reviewed,
                            {L"采购单已审核", L"网络中断，采购单未审核，已重新连接，请重试", L"未知错误"}, r)) {
    case change_outcome::Told::kDone:
      break;
    case change_outcome::Told::kNotDone:
      return;
    // The push needs a review known to be stored, so an unknown outcome ends here and only the
    // list is read again.
    case change_outcome::Told::kUnknown:
      Refresh();
      return;
  }
  if (r.code != 0) {
    Tell(r.message);
    return;
  }
  try {
    // SingleWarehouse gives 0 for an order with several warehouses, which then is reviewed without
    // a push.
    if (warehouseId > 0) {
      warehouseType = BasicTools::GetWarehouseTypeByKey(orderNo, warehouseId).WarehouseType;
      if (warehouseType >= 1) {
        const std::wstring outerNo = BasicTools::GenerateDocumentNo(L"g_purchase_order", L"OuterOrderNO");
        // The generator has told why; nothing goes out without a number.
        if (outerNo.empty()) {
          Refresh();
          return;
        }
        // Stored before the push, because the number has to be on the order for later steps:
        // OnAbort reads it back to cancel the outer order.
        ExecuteSql("update g_purchase_order set OuterOrderNO = :OuterOrderNO where OrderID = :OrderID",
                   {Utf8(outerNo), orderId});
        const OuterPushResult pushed = PurchaseUtils::PushPurchaseOrderToOuter(orderId, warehouseId, warehouseType);
        // Status 0 means the push was not accepted, and it is also the fallback when the answer
        // has no number there. The message is shown and the list is still refreshed, since the
        // review itself stands.
        if (pushed.get_item("OrderStatus").get(0) == 0)
          Tell(pushed.get_item("StatusMessage").to_string());
      }
    }
    Refresh();
  } catch (const std::exception&) {
    // For type 9 the order is moved to state 7, from which the menu offers resubmit and abort. If
    // the exception came before the type was read, warehouseType is still 0 and the state stays as
    // the review left it. A failure of the update is swallowed, so the message below is shown in
    // either case.
    if (warehouseType == 9) {
      try {
        ExecuteSql("update g_purchase_order set CurStatus=7 where OrderID=:OrderID", {orderId});
      } catch (const std::exception&) {
      }
    }
    Tell(L"未知错误");
  }
}

void OrderListDesk::OnBatchReview() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择要批量审核的采购单");
    return;
  }
  std::wstring ids;
  try {
    // All rows are looked at before anything is sent, so one outsourced order stops the whole
    // batch with nothing changed. Rows 5, 8 and 11 give the text "5,8,11".
    for (const element& row : rows) {
      const int w = SingleWarehouse(TextAttr(row, L"data-WarehouseIDList"));
      // An order with several warehouses has w 0 and passes without a type check.
      if (w > 0 && BasicTools::GetWarehouseTypeByKey(TextAttr(row, L"data-OrderNO"), w).WarehouseType >= 1) {
        Tell(L"存在委外仓库的采购单，不能批量审核！");
        return;
      }
      if (!ids.empty()) ids += L",";
      ids += std::to_wstring(IntAttr(row, L"rec_id"));
    }
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
    return;
  }
  TradeErrorRows refused;
  // The procedure commits each order itself: a lost answer is read back from the review
  // log lines written since the call, one for every order or none; some of them cannot
  // be told apart from refusals.
  long long logsBefore = -1;
  // Has to run before the call, as the position separates the batch's log lines from older ones.
  // If the read fails the value stays -1, and the check after a lost reply throws instead of
  // judging by old lines.
  db::GuardedRead("purchase batch review log", [&] {
    ForEachServerRow("SELECT IFNULL(MAX(RecID), 0) FROM g_purchase_log", [&logsBefore](const soci::row& r) {
      logsBefore = db::CellInt(r, 0);
      return false;
    });
  });
  const db::GuardedResult g = db::GuardedChange(
      "purchase batch review",
      [&] {
        // Emptied at the start, so that a second run of this block could not list refusals twice.
        refused.clear();
        ForEachServerRow(
            "call SP_CHECK_PURCHASE_ORDERS(:CurrentUserID,:OrderIDs)",
            [&refused](const soci::row& r) {
              refused.push_back({qv::Utf8ToWide(db::CellText(r, 0)), qv::Utf8ToWide(db::CellText(r, 1))});
              return true;
            },
            {BasicTools::GetCurrentUserId(), Utf8(ids)});
      },
      [&] {
        if (logsBefore < 0) throw std::runtime_error("no log position");
        long long reviewed = 0;
        // An IN list cannot be bound as one value, so the ids are put into the text. They come
        // from std::to_wstring and hold only digits, signs and commas. DISTINCT keeps an order
        // with two matching lines from counting twice.
        ForEachServerRow("SELECT COUNT(DISTINCT OrderID) FROM g_purchase_log WHERE OrderID IN (" + Utf8(ids) +
                             ") AND LogDetail=:LogDetail AND RecID>:RecID",
                         [&reviewed](const soci::row& r) {
                           reviewed = db::CellInt(r, 0);
                           return false;
                         },
                         {std::wstring(L"审核采购单"), logsBefore});
        // For three orders, a count of 3 means done and 0 means not done; 1 or 2 falls through to
        // the throw.
        if (reviewed == static_cast<long long>(rows.size())) return true;
        if (reviewed == 0) return false;
        throw std::runtime_error("some of the orders reviewed");
      });
  if (g.readBack) {
    // Refusals gathered before the connection broke may be incomplete, so the result that was read
    // back replaces them.
    refused.clear();
    Tell(g.outcome == db::GuardedOutcome::kDone ? L"网络中断，已重新连接并核对：采购单已审核"
                                                : L"网络中断，采购单未审核，已重新连接，请重试");
  } else if (g.outcome == db::GuardedOutcome::kUnknown || g.outcome == db::GuardedOutcome::kUnknownDown) {
    if (!g.reconnectFailed) Tell(change_outcome::kUnknown);
  } else if (g.outcome == db::GuardedOutcome::kFailed) {
    // Orders before the failure may stand reviewed; the driver's text is for the log.
    if (!g.reconnectFailed) Tell(L"批量审核未完成，请刷新后查看审核结果");
  }
  if (!refused.empty()) {
    ShowInvalidList(L"审核未成功采购单", {L"采购单编号", L"操作失败原因"}, refused);
    // A single order that was refused has changed nothing, so the list need not be read again. In
    // a larger batch the other orders may have been reviewed.
    if (rows.size() == 1) return;
  }
  Refresh();
}

void OrderListDesk::OnCancel() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择需要取消的采购单");
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", owner_, L"你确定取消此采购单?")) return;
  const int orderId = IntAttr(rows.front(), L"rec_id");
  if (ChangeOrderState(owner_, "purchase cancel",
                       "call SP_PURCHASE_CANCEL(@ResultCode, @ErrorMsg,:OperatorID,:OrderID)",
                       {BasicTools::GetCurrentUserId(), orderId}, orderId, 2,
                       {L"采购单已取消", L"网络中断，采购单未取消，已重新连接，请重试", L"未知错误"}))
    Refresh();
}

void OrderListDesk::OnDelete() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择采购单");
    return;
  }
  // Tests the state shown in the row, which may be older than the stored one. The procedure can
  // still refuse, and ChangeOrderState reports that.
  if (IntAttr(rows.front(), L"data-CurStatus") != 0) {
    Tell(L"只有待审核的采购单才能被删除");
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", owner_, L"你确定删除此采购单?")) return;
  const int orderId = IntAttr(rows.front(), L"rec_id");
  if (ChangeOrderState(owner_, "purchase delete", "call SP_PURCHASE_DELETE(@ResultCode, @ErrorMsg,:OrderID)", {orderId},
                       orderId, -1, {L"采购单已删除", L"网络中断，采购单未删除，已重新连接，请重试", L"未知错误"}))
    Refresh();
}

void OrderListDesk::OnModify(bool fromDoubleClick) {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择要修改的采购单");
    return;
  }
  const int orderId = IntAttr(rows.front(), L"rec_id");
  // Read from the server, since the order may have moved on since the list was bound. A missing
  // order leaves -1, which like any state other than 0 opens the editor for viewing only.
  int state = -1;
  try {
    ForEachServerRow(
        "SELECT CurStatus FROM g_purchase_order WHERE OrderID=:OrderID",
        [&state](const soci::row& r) {
          state = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {orderId});
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
    return;
  }
  // The query window's double click only looks; the review desk's opens a waiting order to edit.
  const bool view = state != 0 || (!setup_.review && fromDoubleClick);
  std::wstring type = view ? L"view" : L"mod";
  int id = orderId;
  json::value map = json::value::make_map();
  map.set_item("type", json::value(type));
  map.set_item("order_id", json::value(id));
  // The map is a local passed by address; the modal call returns before it goes out of scope.
  if (RunWindowModalByName("PurchaseOrderWindow", owner_, &map, nullptr) == 1) Refresh();
}

void OrderListDesk::OnNew() {
  const int result = RunWindowModalByName("PurchaseOrderWindow", owner_, nullptr, nullptr);
  // The review desk reads its list again whatever the editor returned.
  if (result == 1 || setup_.review) Refresh();
}

void OrderListDesk::OnSetFlag() {
  purchase_desk::FlagChoice choice;
  if (!purchase_desk::ChooseFlag(owner_, root_, list_, choice)) return;
  // Each row's flag goes with its log line; rows done before a failure keep theirs.
  for (const element& row : choice.rows) {
    const int id = IntAttr(row, L"rec_id");
    std::wstring refused;
    const change_outcome::Told told = RunLoggedChange(
        owner_, "purchase flag",
        [&] {
          // The update and its log line belong to one change, so finding the log line after a lost
          // reply shows that the flag was stored as well.
          ExecuteSql("purchase_mgr__update_flag", {choice.flagId, id});
          LogPurchase(id, L"添加标记：" + choice.flag.FlagName);
          return std::wstring();
        },
        {L"标记已设置", L"网络中断，标记未设置，已重新连接，请重试", L"网络错误，请重试"}, refused);
    if (told == change_outcome::Told::kUnknown) Refresh();
    // Any outcome but done ends the loop, so the rows after this one are not tried.
    if (told != change_outcome::Told::kDone) return;
    // Runs only for a flag known to be stored and changes the row on the page directly, so no
    // refresh is needed.
    purchase_desk::ShowFlag(row, choice);
  }
}

void OrderListDesk::OnFlagManager() { purchase_desk::RunFlagManager(owner_, root_); }

void OrderListDesk::OnNewNote() {
  // Looks only at rows directly below the list, so a checked row of a nested table is not taken
  // for an order.
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) {
    Tell(L"请选择采购单!");
    return;
  }
  const int orderId = IntAttr(row, L"rec_id");
  std::wstring text;
  if (!purchase_desk::AskNewNote(owner_, text)) return;
  std::wstring refused;
  const change_outcome::Told told = RunLoggedChange(
      owner_, "purchase note",
      [&] {
        StockUtils::AddDocumentNote(kPurchaseOrderNote, orderId, text);
        LogPurchase(orderId, L"添加便签：" + text);
        return std::wstring();
      },
      {L"便签已添加", L"网络中断，便签未添加，已重新连接，请重试", L"操作失败!"}, refused);
  // An unknown outcome goes on to the refresh, where the user can see whether the note was stored.
  if (told == change_outcome::Told::kNotDone) return;
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

void OrderListDesk::OnChangeNote() {
  purchase_desk::NoteEdit edit;
  if (!purchase_desk::AskNoteEdit(owner_, notes_, edit)) return;
  std::wstring refused;
  const change_outcome::Told told = RunLoggedChange(
      owner_, "purchase note change",
      [&]() -> std::wstring {
        // The statement itself keeps another user's note: a change that hits no row is refused.
        if (!StockUtils::ChangeDocumentNote(kPurchaseOrderNote, edit.noteId, edit.text))
          return purchase_desk::kNotYourNote;
        // Logged on the order that the edited note belongs to, which need not be taken from the
        // row last clicked. The line holds the old and the new text.
        LogPurchase(edit.targetId, L"修改便签:由" + edit.old + L"改为" + edit.text);
        return {};
      },
      {L"便签已修改", L"网络中断，便签未修改，已重新连接，请重试", L"操作失败!"}, refused);
  if (told == change_outcome::Told::kNotDone) return;
  if (!refused.empty()) {
    Tell(refused);
    return;
  }
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

void OrderListDesk::OnMerge() {
  // The state test is left out on the review desk, whose filters keep its list to waiting orders.
  const MergeChoice choice = CheckMerge(ChosenRows(list_), !setup_.review);
  if (!choice.message.empty()) {
    Tell(choice.message);
    return;
  }
  // The merge window gets the ids by address, so they have to live until the modal call returns.
  std::vector<int> ids = choice.ids;
  if (RunWindowModalByName("PurchaseMergeWindow", owner_, &ids, nullptr) == 1) Refresh();
}

void OrderListDesk::ExportMain() {
  if (!list_) return;
  try {
    // The callback turns stored codes into the words shown on the page: the two status fields and
    // the warehouse ids. Any other field goes out unchanged.
    ListExport::ExportListData(list_, owner_, {}, [](const std::wstring& field, const std::wstring& value) {
      auto number = [&value]() {
        try {
          return std::stoi(value);
        } catch (const std::exception&) {
          // Neither status table has an entry for -1, so an unreadable code is exported as an
          // empty cell.
          return -1;
        }
      };
      if (field == L"CurStatus") return OrderStatusText(number());
      if (field == L"StockinStatus") return StockinStatusText(number());
      if (field == L"WarehouseIDList") {
        std::wstring out, part;
        // Turns the id collected in part into a name and appends it. Empty parts are skipped, and
        // a part that is no number, or whose lookup throws, keeps its own text: "3,,x" gives the
        // name of warehouse 3, a comma and "x".
        auto flush = [&]() {
          if (part.empty()) return;
          std::wstring name = part;
          try {
            name = BasicTools::GetWarehouseName(std::stoi(part));
          } catch (const std::exception&) {
          }
          out += (out.empty() ? L"" : L",") + name;
          part.clear();
        };
        for (wchar_t c : value) {
          if (c == L',')
            flush();
          else
            part.push_back(c);
        }
        // The last id has no comma after it, so it is still waiting in part when the loop ends.
        flush();
        return out;
      }
      return value;
    });
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
}

void OrderListDesk::ExportDetail() {
  if (!detail_) return;
  try {
    ListExport::ExportListData(detail_, owner_, {}, {});
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
}


// --- Later states (query window) -------------------------------------------------------

namespace {
// The list's first warehouse: the integer the text starts with, 0 when none.
int FirstWarehouse(const std::wstring& list) {
  // std::stoi stops at the comma, so "12,15" gives 12, where SingleWarehouse would give 0.
  try {
    return list.empty() ? 0 : std::stoi(list);
  } catch (const std::exception&) {
    return 0;
  }
}
// Four decimals are written first and then trimmed unless fourPlaces is set: 2.5 becomes "2.5000"
// and then "2.5". As there is always a decimal point, trimming stops before the whole part, and
// 100 goes from "100.0000" over "100." to "100".
std::wstring Decimal(double v, bool fourPlaces) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string t = buf;
  if (!fourPlaces) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return qv::Utf8ToWide(t);
}
// Empty or unreadable text counts as 0, which callers take as no quantity.
double ToDouble(const std::wstring& text) {
  try {
    return text.empty() ? 0.0 : std::stod(text);
  } catch (const std::exception&) {
    return 0.0;
  }
}
// Gives an empty text when the order is gone.
std::wstring ReadOuterOrderNo(int orderId) {
  std::wstring no;
  ForEachServerRow(
      "select OuterOrderNO from g_purchase_order where OrderID=:OrderID",
      [&no](const soci::row& r) {
        no = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      },
      {orderId});
  return no;
}
}  // namespace

// Sends the push step of OnReview again for an order that is already reviewed. No new outer number
// is created here. With several warehouses the first one decides on the type and receives the
// order.
void OrderListDesk::OnResubmit() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择需要重新递交的采购单");
    return;
  }
  const element row = rows.front();
  try {
    const int warehouseId = FirstWarehouse(TextAttr(row, L"data-WarehouseIDList"));
    const int type = BasicTools::GetWarehouseTypeByKey(TextAttr(row, L"data-OrderNO"), warehouseId).WarehouseType;
    if (type < 1) {
      Tell(L"仓库类型非委外仓！");
      return;
    }
    const OuterPushResult pushed =
        PurchaseUtils::PushPurchaseOrderToOuter(IntAttr(row, L"rec_id"), warehouseId, type);
    // As in OnReview, status 0 is a push that was not accepted; the list is refreshed either way
    // because the state may have changed.
    if (pushed.get_item("OrderStatus").get(0) == 0) Tell(pushed.get_item("StatusMessage").to_string());
    Refresh();
  } catch (const std::exception&) {
    Tell(L"未知错误");
  }
}

void OrderListDesk::OnAbort() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择需要中止的采购单");
    return;
  }
  const element row = rows.front();
  const int orderId = IntAttr(row, L"rec_id");
  if (!AskYesNo(L"雀洛管理系统", owner_, L"确定中止采购单?")) return;
  // Outsourced orders: the warehouse is asked only once a reason was chosen, and the
  // local abort follows a successful cancel there at once; backing out in between
  // would leave an accepted order whose outer order is gone.
  int outerFlag = -1;
  // Only orders in state 9 may need a cancel at the outer warehouse. Type 5 stops the abort, type
  // 1 sets outerFlag to 0 and type 9 sets it to 1. For any other type it stays -1, and the abort
  // is local only.
  if (IntAttr(row, L"data-CurStatus") == 9) {
    int type = 0;
    try {
      type = BasicTools::GetWarehouseType(FirstWarehouse(TextAttr(row, L"data-WarehouseIDList")));
    } catch (const std::exception&) {
      Tell(L"操作失败!");
      return;
    }
    if (type == 5) {
      Tell(L"京东仓储不支持取消");
      return;
    }
    if (type == 9) {
      try {
        // The row may be out of date, so for type 9 the stored state is read again. 6 is the state
        // an abort leaves, and an order already there must not be cancelled outside a second time.
        int state = -1;
        ForEachServerRow(
            "select CurStatus from g_purchase_order where OrderID = :OrderID",
            [&state](const soci::row& r) {
              state = static_cast<int>(db::CellInt(r, 0, -1));
              return false;
            },
            {orderId});
        if (state == 6) {
          Tell(L"采购单状态错误，请刷新后重试！");
          return;
        }
      } catch (const std::exception&) {
        Tell(L"操作失败!");
        return;
      }
    }
    if (type == 1) outerFlag = 0;
    if (type == 9) outerFlag = 1;
  }
  std::wstring reason;
  try {
    if (!PurchaseUtils::ChooseAbortReason(owner_, reason)) return;
  } catch (const std::exception&) {
    Tell(L"未知错误");
    return;
  }
  bool outerCancelled = false;
  // Comes after the reason was chosen and before the local procedure; an exception or a refusal
  // here returns while the local order is still unchanged.
  if (outerFlag >= 0) {
    try {
      const int warehouseId = FirstWarehouse(TextAttr(row, L"data-WarehouseIDList"));
      int state = 0, ok = 0;
      std::wstring message;
      ExtCommand("outer", "cancel_order")
          .Arg(warehouseId)
          .Arg(ReadOuterOrderNo(orderId))
          .Arg(outerFlag)
          .Answer(state)
          .Answer(ok)
          .Answer(message)
          .Run();
      // Anything but 1 counts as refused. The local order then stays accepted, in step with the
      // outer one.
      if (ok != 1) {
        Tell(message);
        return;
      }
      // From here on the outer order is cancelled whatever happens locally, so the messages below
      // say so when the local abort fails.
      outerCancelled = true;
    } catch (const std::exception&) {
      Tell(L"操作失败!");
      return;
    }
  }
  ProcResult r;
  const change_outcome::Told told = RunOrderProcedure(
      owner_, "purchase abort", "call SP_PURCHASE_ABORT(@ResultCode, @ErrorMsg,:OperatorID,:OrderID,:Reason)",
      {BasicTools::GetCurrentUserId(), orderId, Utf8(reason)}, [orderId] { return StoredOrderState(orderId) == 6; },
      {L"采购单已中止",
       outerCancelled ? L"网络中断，外部仓储已取消，本地未中止，已重新连接，请重试"
                      : L"网络中断，采购单未中止，已重新连接，请重试",
       outerCancelled ? L"外部仓储已取消，本地中止失败：未知错误" : L"未知错误"},
      r);
  // An unknown outcome carries on to the refresh, so the list shows whether the order reached
  // state 6.
  if (told == change_outcome::Told::kNotDone) return;
  if (r.code != 0) {
    Tell(outerCancelled ? L"外部仓储已取消，本地中止失败：" + r.message : r.message);
    return;
  }
  Refresh();
}

void OrderListDesk::OnResume() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择需要恢复的采购单");
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", owner_, L"你确定恢复此采购单?恢复后该采购单进入待审核状态。")) return;
  const int orderId = IntAttr(rows.front(), L"rec_id");
  // Resuming puts the order back to state 0, so that is the state a lost reply is checked against.
  if (ChangeOrderState(owner_, "purchase resume",
                       "call SP_PURCHASE_RESUME(@ResultCode, @ErrorMsg,:OperatorID,:OrderID)",
                       {BasicTools::GetCurrentUserId(), orderId}, orderId, 0,
                       {L"采购单已恢复", L"网络中断，采购单未恢复，已重新连接，请重试", L"未知错误"}))
    Refresh();
}

void OrderListDesk::OnStopWait() {
  const std::vector<element> rows = ChosenRows(list_);
  if (rows.empty()) {
    Tell(L"请选择采购单");
    return;
  }
  const element row = rows.front();
  const int orderId = IntAttr(row, L"rec_id");
  const std::wstring warehouses = TextAttr(row, L"data-WarehouseIDList");
  long long open = 0;
  try {
    // The type is tested for an order with one warehouse: 0 and 9 pass, any other type from 1 up
    // is refused. An order with several warehouses goes straight to the arrival check.
    if (warehouses.find(L',') == std::wstring::npos) {
      const int type =
          BasicTools::GetWarehouseTypeByKey(TextAttr(row, L"data-OrderNO"), FirstWarehouse(warehouses)).WarehouseType;
      if (type >= 1 && type != 9) {
        Tell(L"委外仓库不支持此操作!");
        return;
      }
    }
    // Counts the arrival orders that are not yet settled, meaning those in a state other than 2 or
    // 3. A single one is enough to stop the action, since goods are still being accounted for
    // against this order.
    ForEachServerRow(
        "SELECT COUNT(*) FROM g_purchase_arrivalorder WHERE OrderID=:OrderID AND CurStatus NOT IN (2,3) ",
        [&open](const soci::row& r) {
          open = db::CellInt(r, 0);
          return false;
        },
        {orderId});
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
    return;
  }
  if (open >= 1) {
    Tell(L"该采购单对应的到货单尚未结算！");
    return;
  }
  if (ChangeOrderState(owner_, "purchase stop waiting",
                       "call SP_PURCHASE_STOPWAIT(@ResultCode, @ErrorMsg,:OperatorID,:OrderID)",
                       {BasicTools::GetCurrentUserId(), orderId}, orderId, 5,
                       {L"采购单已停止等待", L"网络中断，采购单未停止等待，已重新连接，请重试", L"未知错误"}))
    Refresh();
}

void OrderListDesk::OnOuterQuery() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) {
    Tell(L"请选择采购单");
    return;
  }
  try {
    // The query exists for warehouses of type 5, and the same number is passed on below.
    if (BasicTools::GetWarehouseType(FirstWarehouse(TextAttr(row, L"data-WarehouseIDList"))) != 5) {
      Tell(L"请选择京东仓储的采购单");
      return;
    }
    const OuterQueryResult r = PurchaseUtils::QueryOuterPurchaseOrder(IntAttr(row, L"rec_id"), 5);
    // A missing success value falls back to 0 and is reported as a failure.
    if (r.get_item("success").get(0) == 1) {
      Tell(L"查询成功");
      Refresh();
    } else {
      Tell(L"查询失败,失败原因:" + r.get_item("msg").to_string());
    }
  } catch (const std::exception&) {
    Tell(L"未知错误");
  }
}

// Takes the goods still on the way off one order line and lowers the order's totals and the stock
// counts by the same figures. The line comes from the checked detail row and the order from the
// last row click. The page values serve for early messages; the decision is made on values read
// inside the change.
void OrderListDesk::OnClearOnway() {
  const std::vector<element> lines = ChosenRows(detail_);
  if (lines.empty()) {
    Tell(L"请选择需要清空采购在途量的货品");
    return;
  }
  const element line = lines.front();
  const int specId = IntAttr(line, L"data-SpecID");
  if (specId == 0) {
    Tell(L"选择的货品无效");
    return;
  }
  auto cell = [&line](const wchar_t* field) {
    const element c = line.find_first((std::wstring(L"td[field=") + field + L"]").c_str());
    return c ? Trim(c.text()) : std::wstring();
  };
  const std::wstring shownText = cell(L"OnwayCount");
  const std::wstring barcode = cell(L"SpecBarCode");
  // Spares the user the question when the page already shows nothing on the way. The stored count
  // is tested again below.
  if (ToDouble(shownText.empty() ? L"0.0" : shownText) == 0) {
    Tell(L"采购在途量已经为0！");
    return;
  }
  if (!AskYesNo(L"雀洛管理系统", owner_, L"确认清除货品 " + barcode + L" 的采购在途量？")) return;
  // A copy, so that every statement and the log line refer to one order even if orderId_ were to
  // change meanwhile.
  const int orderId = orderId_;
  // Declared outside the change because the state read there is needed again for the detail query
  // afterwards.
  int state = -1;
  std::wstring refused;
  const change_outcome::Told told = RunLoggedChange(
      owner_, "purchase clear on way",
      [&]() -> std::wstring {
    // The lock, the checks and the updates have to share this session, or the row lock would not
    // cover them.
    soci::session& s = *CreateDbConnection();
    std::wstring orderNo, warehouseList;
    // Locked for the whole change: a stock-in or abort meanwhile would otherwise count
    // the same open goods twice.
    ForEachRow(
        "SELECT OrderNO,CurStatus,WarehouseIDList FROM g_purchase_order WHERE OrderID=:OrderID FOR UPDATE", s,
        [&](const soci::row& r) {
          orderNo = qv::Utf8ToWide(db::CellText(r, 0));
          state = static_cast<int>(db::CellInt(r, 1, -1));
          warehouseList = qv::Utf8ToWide(db::CellText(r, 2));
          return false;
        },
        {orderId});
    const int warehouseId = FirstWarehouse(warehouseList);
    // Every refusal from here on comes before the first UPDATE, so returning a reason leaves
    // nothing written.
    if (BasicTools::GetWarehouseTypeByKey(orderNo, warehouseId).WarehouseType != 0) {
      return L"仓库类型不是普通仓！";
    }
    // 1 is an order in progress and 3 one that has partly arrived; both can have goods on the way.
    if (state != 1 && state != 3) {
      return L"只能对执行中、部分到货状态的采购单进行操作！";
    }
    if (warehouseId == 0) {
      return L"无效的仓库信息！";
    }
    double count = 0, amount = 0;
    // The amount is worked out by the database from the stored price: 10 times 4 on the way times
    // a PriceDis of 0.9 gives 36. The same figure is taken off the order and the line, which keeps
    // their sums in step.
    ForEachRow(
        "SELECT OnwayCount,Price* OnwayCount*PriceDis FROM g_purchase_orderdetail WHERE OrderID=:OrderID AND "
        "SpecID=:SpecID",
        s,
        [&](const soci::row& r) {
          count = ToDouble(qv::Utf8ToWide(db::CellText(r, 0)));
          amount = ToDouble(qv::Utf8ToWide(db::CellText(r, 1)));
          return false;
        },
        {orderId, specId});
    if (count == 0) {
      return L"采购在途量已经为0！";
    }
    long long open = 0;
    ForEachRow(
        "SELECT COUNT(1) FROM g_purchase_orderdetail WHERE OrderID=:OrderID AND OnwayCount>0", s,
        [&open](const soci::row& r) {
          open = db::CellInt(r, 0);
          return false;
        },
        {orderId});
    // The line to be cleared is part of the count, so fewer than 2 means that no goods of this
    // order would remain on the way. That case is refused here.
    if (open < 2) {
      return L"只有一个商品未到货，无法单独进行处理！";
    }
    // A placeholder that appears twice has one entry in the list, in the order of first use:
    // amount for both :dAllPrice, then orderId. The statements below follow the same rule, so a
    // new placeholder has to be added at its matching place.
    ExecuteWithValues(s,
                      "UPDATE g_purchase_order SET GoodsTotal=GoodsTotal-:dAllPrice,TotalFee=TotalFee-:dAllPrice "
                      "WHERE OrderID=:OrderID",
                      {amount, orderId});
    // Only what has arrived stays on the line: 10 purchased with 4 on the way becomes 6 and 0. The
    // bound count is subtracted instead of the column, because MySQL assigns from left to right
    // and OnwayCount is already 0 at that point.
    ExecuteWithValues(s,
                      "UPDATE g_purchase_orderdetail SET OnwayCount=0,PurchaseCount=PurchaseCount-:OnwayCount,"
                      "Amount=Amount-:dAllPrice WHERE OrderID=:OrderID AND SpecID=:SpecID",
                      {count, amount, orderId, specId});
    // The stock figure stops at 0: 9 less 4 gives 5, but 3 less 4 gives 0 and not a negative
    // count.
    ExecuteWithValues(s,
                      "UPDATE g_stock_spec SET OnwayCount=IF(OnwayCount<:OnwayCount,0,OnwayCount-:OnwayCount) "
                      "WHERE WarehouseID=:WarehouseID AND SpecID=:SpecID",
                      {count, warehouseId, specId});
    // This total has no warehouse in its key, so it is lowered for the item as a whole, with the
    // same floor at 0.
    ExecuteWithValues(s,
                      "UPDATE g_goods_goodsspec SET PurchaseCount=IF(PurchaseCount<:OnwayCount,0,PurchaseCount-"
                      ":OnwayCount) WHERE SpecID=:SpecID",
                      {count, specId});
    ExecuteWithValues(s, "UPDATE g_api_specmatch SET LastModifyTime=NOW() WHERE SpecID=:SpecID", {specId});
    // The count is written without trailing zeros and the amount with four places, such as 4 and
    // 36.0000. It comes last, after the updates it reports.
    LogPurchase(orderId, L"清空货品采购在途量：" + barcode + L" 变更数量：" +
                                                  Decimal(count, false) + L" 变更金额：" + Decimal(amount, true));
        return {};
      },
      {L"采购在途量处理完成！", L"网络中断，采购在途量未清空，已重新连接，请重试", L"处理在途量时发生异常", true},
      refused);
  // A refusal by the checks is not an outcome of its own, so it is tested separately after this
  // line.
  if (told == change_outcome::Told::kNotDone) return;
  if (!refused.empty()) {
    Tell(refused);
    return;
  }
  // DetailKey chooses its query by state_, so the member takes the state just read before the
  // detail is bound again. An unknown outcome keeps the old value.
  if (told == change_outcome::Told::kDone && state >= 0) state_ = state;
  try {
    BindDetail();
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
}

void OrderListDesk::OnNewFault() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) {
    Tell(L"请选择要新建追责的采购单！");
    return;
  }
  // The fault is tied to the checked order by its source type and order id.
  SalesServiceUtils::OpenNewFault(kFaultFromPurchase, IntAttr(row, L"rec_id"), owner_);
}

void OrderListDesk::OnFaultFromRule(int ruleId) {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) {
    Tell(L"请选择要新建追责的订单！");
    return;
  }
  const int orderId = IntAttr(row, L"rec_id");
  std::wstring info;
  try {
    ForEachServerRow(
        "SELECT FN_RULE_READ(:TradeID,:RuleID)",
        [&info](const soci::row& r) {
          info = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {orderId, ruleId});
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
    return;
  }
  json::value map = json::value::make_map();
  // The enum is turned into a plain int because the window receives its values as JSON.
  map.set_item("SourceType", json::value(static_cast<int>(kFaultFromPurchase)));
  map.set_item("SourceID", json::value(orderId));
  map.set_item("SourceInfo", json::value(info));
  RunWindowModalByName("FaultNewWindow", owner_, &map, nullptr);
}

// Adds one item per rule, with the text from the second column and the value from the first. Items
// are appended and existing ones stay, so the menu should be filled once.
void OrderListDesk::FillFaultRules(const element& menu) {
  if (!menu) return;
  try {
    ForEachServerRow("common_get_services_rule_2", [&menu](const soci::row& r) {
      element li = element::create(*menu.document(), L"li", qv::Utf8ToWide(db::CellText(r, 1)));
      menu.append(li);
      li.set_attribute(L"value", qv::Utf8ToWide(db::CellText(r, 0)));
      return true;
    });
  } catch (const std::exception&) {
    // without the rules the submenu stays empty
  }
}

}  // namespace purchase_list
