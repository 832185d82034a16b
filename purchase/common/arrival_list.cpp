/*
 * Turns the choices made on an arrival-order page into bound filters, runs the review and cancel
 * procedures, and handles the page's events. The free functions build filters, pick statement keys
 * and translate state cells; ArrivalListDesk reads the page, calls them and hands the result to
 * its lists through xcall. Attach has to run first, since the handlers work on the elements it
 * finds. A row click stores the arrival and order ids, which the tabs and the note change use
 * later. Writes go through GuardedChange or RunLoggedChange, whose Told result decides what is
 * refreshed.
 */
#include "purchase/common/arrival_list.h"

#include "purchase/common/list_desk_parts.h"

#include <cwctype>
#include <exception>
#include <utility>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/record_flag.h"
#include "services/list_export/list_export.h"
#include "services/purchase_utils/arrival_orders.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/stock_utils/document_notes.h"

using htmlayout::dom::element;

namespace arrival_list {

namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";
using purchase_desk::kPurchaseOrderNote;

std::string Utf8(const std::wstring& w) { return qv::WideToUtf8(w); }

element EventSource(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p ? p->he : element();
}
int IntAttr(const element& e, const wchar_t* name) { return e ? e.get_attribute_int(name, 0) : 0; }

// The arrival's log line, the one a lost reply of a flag or note is read back from.
void LogArrival(int aorderId, const std::wstring& text) {
  PurchaseUtils::InsertArrivalLog(aorderId, text);
  change_outcome::NoteLogRow();
}

// The condition is joined into the statement as it stands, so it must be a literal from the code;
// only the id is bound.
bool ArrivalInState(int aorderId, const char* condition) {
  return change_outcome::HasRow(
      std::string("SELECT 1 FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID AND ") + condition, {aorderId});
}

// Runs one procedure and tells the user how it ended. The reply lands in r through the captured
// reference; when it is lost, isStored asks the database whether the change is there.
change_outcome::Told RunArrivalProcedure(win::HWND owner, const char* what,
                                         const std::function<PurchaseUtils::ArrivalProcedureResult()>& call,
                                         const std::function<bool()>& isStored, const change_outcome::Texts& texts,
                                         std::wstring& refused) {
  PurchaseUtils::ArrivalProcedureResult r;
  const db::GuardedResult g = db::GuardedChange(what, [&] { r = call(); }, isStored);
  // A refusal counts only if the reply itself arrived: with code 5 and no read-back, refused gets
  // the message, while after a read-back r may still hold its defaults. The assignment runs either
  // way, so text left from an earlier call is cleared.
  refused = !g.readBack && r.code > 0 ? r.message : std::wstring();
  change_outcome::Texts told = texts;
  if (!refused.empty()) told.sayDone = false;
  return change_outcome::Tell(owner, g, told);
}
bool HasBodyAttr(const element& body, const wchar_t* name) { return body && body.get_attribute(name) != nullptr; }
}  // namespace

db::SqlFilter LeadOf(const ArrivalListSetup& setup) { return setup.lead ? setup.lead() : setup.fixed; }

ClassDates ClassDates::Now() { return {GetTodayText(), GetDateText(-1), GetMonthStartText()}; }

// Works on a copy of fixed, so the caller's filter can start the next choice again. Values without
// a case, 0 among them, return that copy unchanged.
db::SqlFilter ClassFilter(const db::SqlFilter& fixed, int value, const ClassDates& dates) {
  db::SqlFilter f = fixed;
  switch (value) {
    case -1:
    case -2:
    case -3:
      // Maps the option to the stored state: -1 gives 0, -2 gives 1 and -3 gives 2.
      f.AddEquals("pa.CurStatus", "class_status", -value - 1);
      break;
    case -4:
      f.AddEquals("pa.CurStatus", "class_status", 3);
      break;
    case -5:
      f.AddEquals("pa.StockInStatus", "class_status", 2);
      break;
    case -6:
      // The range is half open so that the time of day is covered: for the 10th it takes rows from
      // 00:00 on the 10th up to, but not including, 00:00 on the 11th. A plain <= on the date
      // would lose what was registered after midnight.
      f.Add(" AND pa.RegDate >= :class_from AND pa.RegDate < DATE_ADD(:class_to, INTERVAL 1 DAY)",
            {{"class_from", Utf8(dates.today)}, {"class_to", Utf8(dates.today)}});
      break;
    case -7:
      f.Add(" AND pa.RegDate >= :class_from AND pa.RegDate < DATE_ADD(:class_to, INTERVAL 1 DAY)",
            {{"class_from", Utf8(dates.yesterday)}, {"class_to", Utf8(dates.yesterday)}});
      break;
    case -8:
      f.Add(" AND pa.RegDate >= :class_from AND pa.RegDate < DATE_ADD(:class_to, INTERVAL 1 DAY)",
            {{"class_from", Utf8(dates.monthStart)}, {"class_to", Utf8(dates.today)}});
      break;
    default:
      break;
  }
  return f;
}

db::SqlFilter ProviderFilter(const db::SqlFilter& fixed, int providerId) {
  db::SqlFilter f = fixed;
  // The empty id list is needed: leaving the clause out would show the orders of all providers
  // when none is chosen.
  if (providerId == 0)
    f.AddIdList("pa.ProviderID", {});
  else
    f.AddEquals("pa.ProviderID", "provider_id", providerId);
  return f;
}

db::SqlFilter FlagFilter(const db::SqlFilter& lead, int flagId) {
  db::SqlFilter f = lead;
  if (flagId != 0) f.AddEquals("pa.FlagID", "flag_id", flagId);
  return f;
}

// Returns one of three outcomes that RunSearch acts on: kNothing leaves the main list alone,
// kEmpty clears it and kBind reloads it with the filter.
SearchResult SearchByCause(const ArrivalListSetup& setup, int cause, const std::wstring& text) {
  SearchResult r;
  const ArrivalCause* c = nullptr;
  for (const ArrivalCause& one : setup.causes)
    if (one.value == cause) c = &one;
  // The provider cause is served by OnProvider and has no text search, so it ends here as
  // kNothing, like an unknown value or a cause without a source.
  if (!c || c->kind == CauseKind::kProvider || !c->source) return r;
  if (c->kind == CauseKind::kLike) {
    r.kind = SearchResult::kBind;
    r.filter = setup.fixed;
    // The column name comes from the setup and is joined in, while the typed text is bound: 12
    // becomes the value %12%.
    r.filter.Add(std::string(" AND ") + c->source + " LIKE :search_text", {{"search_text", Utf8(TypedPattern(text))}});
    return r;
  }
  // The goods causes look the text up as typed: the name and number anywhere in the
  // column (wildcards as typed), the barcode whole.
  const std::wstring value = c->kind == CauseKind::kIdsLike ? TypedPattern(text) : text;
  std::vector<int> ids;
  // Works in two steps: this statement yields arrival ids from its first column, and the main list
  // is then narrowed to those ids.
  ForEachServerRow(
      c->source,
      [&ids](const soci::row& row) {
        ids.push_back(static_cast<int>(db::CellInt(row, 0)));
        return true;
      },
      {value});
  if (ids.empty()) {
    r.kind = SearchResult::kEmpty;
    return r;
  }
  r.kind = SearchResult::kBind;
  r.filter = LeadOf(setup);
  r.filter.AddIdList("pa.AOrderID", ids);
  return r;
}

const char* MainListKey(const element& body) {
  return HasBodyAttr(body, L"purchase_a_review_goodstotal") ? "purchase_mgr__select_arrivalorder_noprice"
                                                            : "purchase_mgr__select_arrivalorder";
}
const char* DetailKey(const element& body) {
  return HasBodyAttr(body, L"field_right_purchase_aorder_detail_free") || HasBodyAttr(body, L"purchase_detail_money")
             ? "purchase_mgr__get_detail_byarrivalorderid_noprice"
             : "purchase_mgr__get_detail_byarrivalorderid";
}
const char* SummaryKey(const element& body) {
  return HasBodyAttr(body, L"field_right_purchase_aorder_detail_free")
             ? "purchase_mgr__get_detail_byarrivalorderid_all_noprice"
             : "purchase_mgr__get_detail_byarrivalorderid_all";
}

// The field is tested first because the same number differs in meaning: 1 is 部分入库 for
// StockinStatus and 待结算 for CurStatus. Names are compared with their case. Other fields and
// unknown states are returned as they came.
std::wstring StatusCellText(const std::wstring& field, const std::wstring& value) {
  if (field == L"StockinStatus") {
    if (value == L"0") return L"未入库";
    if (value == L"1") return L"部分入库";
    if (value == L"2") return L"已入库";
  } else if (field == L"CurStatus") {
    if (value == L"0") return L"待审核";
    if (value == L"1") return L"待结算";
    if (value == L"2") return L"已完成";
    if (value == L"3") return L"已取消";
  }
  return value;
}

std::vector<element> CheckedRows(const element& list) { return purchase_desk::CheckedRows(list); }

// --- The desk -------------------------------------------------------------------------

change_outcome::Told ReviewArrival(win::HWND owner, int orderId, int aorderId, int warehouseId,
                                   const decimal& otherFee, const decimal& totalFee, std::wstring& refused) {
  return RunArrivalProcedure(
      owner, "arrival review",
      [&] {
        return PurchaseUtils::ReviewArrival(*CreateDbConnection(), BasicTools::GetCurrentUserId(), orderId, aorderId,
                                            warehouseId, otherFee, totalFee);
      },
      // Reviewed, the arrival is in stock (1) with its review time.
      [aorderId] { return ArrivalInState(aorderId, "CurStatus=1 AND ChkDate IS NOT NULL"); },
      {L"到货单已审核", L"网络中断，到货单未审核，已重新连接，请重试", L"网络错误，请重试"}, refused);
}

change_outcome::Told CancelArrival(win::HWND owner, int aorderId, std::wstring& refused) {
  return RunArrivalProcedure(
      owner, "arrival cancel",
      [&] { return PurchaseUtils::CancelArrival(*CreateDbConnection(), BasicTools::GetCurrentUserId(), aorderId); },
      [aorderId] { return ArrivalInState(aorderId, "CurStatus=3"); },
      {L"取消成功", L"网络中断，到货单未取消，已重新连接，请重试", L"网络错误，请重试", true}, refused);
}

// body_ is root itself when the page hands over its body, otherwise the body found below it. The
// handlers test the lists before use, so a page may lack some of them.
void ArrivalListDesk::Attach(element root, win::HWND owner, ArrivalListSetup setup) {
  root_ = root;
  owner_ = owner;
  setup_ = std::move(setup);
  body_ = root_ && root_.tag() == L"body" ? root_ : FindElem(root_, "body");
  list_ = FindElem(root_, "#purchase_order_list");
  detail_ = FindElem(root_, "#purchase_detail");
  log_ = FindElem(root_, "#log_detail");
  notes_ = FindElem(root_, "#purchase_notelist");
  summary_ = FindElem(root_, "#purchase_alldetail");
  stockins_ = FindElem(root_, "#stockin_detail");
  // found once: a search of the page after a bind walks every row again
  flag_ = FindElem(root_, "#set_flag");
}

// Gives up the element handles only; setup_, owner_ and the two ids keep their values. With list_
// empty, BindMain returns false from then on.
void ArrivalListDesk::Release() {
  flag_ = element();
  stockins_ = element();
  summary_ = element();
  notes_ = element();
  log_ = element();
  list_ = element();
  detail_ = element();
  body_ = element();
  root_ = element();
}

void ArrivalListDesk::Tell(const std::wstring& text) const { ShowMessage(false, text, owner_); }

bool ArrivalListDesk::BindMain(const db::SqlFilter& filter) {
  if (!list_) return false;
  json::value result;
  list_.xcall("page_bind", {json::value(MainListKey(body_)), filter.ToValue()}, &result);
  // A reply that is not a map, or whose code is missing or 0, counts as success; only a map with
  // another code reports failure. Exceptions pass through to the caller.
  return !(result.is_map() && result.get_item("code").get(0) != 0);
}

void ArrivalListDesk::OnCauseChanged() {
  SetElemText(root_, "#search_item", L"");
  const int cause = GetElemInt(root_, "#search_cause", 0);
  bool provider = false;
  for (const ArrivalCause& c : setup_.causes)
    if (c.value == cause && c.kind == CauseKind::kProvider) provider = true;
  if (body_) body_.set_attribute(L"show_mode", provider ? L"sel" : L"search");
  if (provider) {
    // Binds at once with what the select holds; at 0 the list comes out empty until a provider is
    // picked.
    OnProvider();
  } else if (const element edit = FindElem(root_, "#search_item")) {
    edit.set_focus();
  }
}

void ArrivalListDesk::OnProvider() {
  try {
    BindMain(ProviderFilter(LeadOf(setup_), GetElemInt(root_, "#sel_provider", 0)));
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
}

bool ArrivalListDesk::OnClass(void* params) {
  const element option = EventSource(params);
  const int value = option && option.tag() == L"option" ? IntAttr(option, L"value") : GetElemInt(root_, "#purchase_class", 0);
  // A class filter replaces a search rather than adding to it, so the box must not go on showing a
  // text that no longer applies.
  SetElemText(root_, "#search_item", L"");
  try {
    BindMain(ClassFilter(LeadOf(setup_), value, ClassDates::Now()));
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
  return true;
}

bool ArrivalListDesk::OnFlagFilter(void* params) {
  const element option = EventSource(params);
  const int value =
      option && option.tag() == L"option" ? IntAttr(option, L"value") : GetElemInt(root_, "#purchase_filter_flag", 0);
  // Stays false both when BindMain reports failure and when it throws, so the empty handler still
  // leads to the one message below.
  bool bound = false;
  try {
    bound = BindMain(FlagFilter(LeadOf(setup_), value));
  } catch (const std::exception&) {
  }
  if (!bound) Tell(L"过滤失败！");
  return true;
}

void ArrivalListDesk::ClearDetailLists() {
  // The summary is left out: it follows the ticked rows and not the clicked one, and OnSummary
  // clears it.
  for (const element& e : {detail_, log_, notes_, stockins_})
    if (e) ClearListElement(e, true);
}

void ArrivalListDesk::OnSearch() {
  // Runs before the text is checked, so the detail lists are emptied even when RunSearch stops at
  // an empty box.
  ClearDetailLists();
  purchase_desk::RunSearch(
      owner_, root_, list_, [this](const std::wstring& text) { return SearchByCause(setup_, GetElemInt(root_, "#search_cause", 0), text); },
      [this](const db::SqlFilter& f) { BindMain(f); });
}

void ArrivalListDesk::OnSearchCancel() {
  SetElemText(root_, "#search_item", L"");
  BindFixed();
}

bool ArrivalListDesk::OnRowClick(void* params) {
  const element row = EventSource(params);
  if (!row || row.tag() != L"tr") return true;
  arrivalId_ = IntAttr(row, L"rec_id");
  orderId_ = IntAttr(row, L"data-OrderID");
  if (setup_.stockinTab && arrivalId_ <= 0) return true;
  try {
    // OnTabExpanded checks this mark: 1 keeps it from binding the details again, while 0, as set
    // for the other lists, lets it bind for the new row.
    if (detail_) detail_.set_attribute(L"loaded", L"1");
    if (flag_)
      flag_.set_value(json::value(row.get_attribute(L"data-FlagID", L"0")));
    if (log_) {
      log_.set_attribute(L"loaded", L"0");
      log_.xcall("bind", {json::value("purchase_mgr__get_arrivallog_list"), json::value(arrivalId_)});
    }
    if (notes_) {
      notes_.set_attribute(L"loaded", L"0");
      notes_.xcall("bind", {json::value("purchase_mgr__get_note_list"), json::value(kPurchaseOrderNote),
                            json::value(orderId_)});
    }
    if (detail_) detail_.xcall("bind", {json::value(DetailKey(body_)), json::value(arrivalId_)});
    if (setup_.stockinTab) {
      // Status 1 (部分入库) and 2 (已入库) both count; at 0 the list is not queried.
      const bool inStock = IntAttr(row, L"data-StockinStatus") >= 1;
      if (body_) body_.set_attribute(L"stockin_mode", inStock ? L"stockin" : L"default");
      if (inStock && stockins_) {
        stockins_.set_attribute(L"loaded", L"0");
        stockins_.xcall("bind", {json::value("purchase_mgr__get_stockin_list"), json::value(arrivalId_)});
      }
    }
    OnSummary();
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
  return true;
}

bool ArrivalListDesk::OnTabExpanded(void* params) {
  const element tab = EventSource(params);
  const wchar_t* panel = tab ? tab.get_attribute(L"panel") : nullptr;
  if (!panel) return true;
  std::wstring name = panel;
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  element target;
  std::vector<json::value> args;
  if (name == L"normal") {
    target = detail_;
    args = {json::value(DetailKey(body_)), json::value(arrivalId_)};
  } else if (name == L"log") {
    target = log_;
    args = {json::value("purchase_mgr__get_arrivallog_list"), json::value(arrivalId_)};
  } else if (name == L"stockin") {
    target = stockins_;
    args = {json::value("purchase_mgr__get_stockin_list"), json::value(arrivalId_)};
  } else if (name == L"tab_note") {
    target = notes_;
    args = {json::value("purchase_mgr__get_note_list"), json::value(kPurchaseOrderNote), json::value(orderId_)};
  }
  // Stops for an unknown panel name, for a page without that list, and for a list already marked
  // as loaded.
  if (!target || target.get_attribute_int(L"loaded", 0) != 0) return true;
  target.set_attribute(L"loaded", L"1");
  try {
    target.xcall("bind", args);
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
  return true;
}

void ArrivalListDesk::OnSummary() {
  if (!summary_) return;
  const std::vector<element> rows = CheckedRows(list_);
  // With the summary switched off or nothing ticked, the old rows are cleared, as they would
  // belong to an earlier choice.
  if (GetElemInt(root_, "#open_alldetail", 0) == 0 || rows.empty()) {
    summary_.xcall("clear_all", {});
    return;
  }
  std::vector<int> ids;
  for (const element& r : rows) ids.push_back(IntAttr(r, L"rec_id"));
  db::SqlFilter f;
  f.AddIdList("pad.AOrderID", ids);
  summary_.xcall("bind", {json::value(SummaryKey(body_)), f.ToValue()});
}

void ArrivalListDesk::OnSetFlag() {
  purchase_desk::FlagChoice choice;
  if (!purchase_desk::ChooseFlag(owner_, root_, list_, choice)) return;
  // All checked orders or none: a failure half-way leaves every flag and log as it was.
  // The last row's log line stands for the whole change.
  std::wstring refused;
  const change_outcome::Told told = change_outcome::RunLoggedChange(
      owner_, "arrival flag", "g_purchase_arrivallog",
      [&] {
        for (const element& row : choice.rows) {
          const int id = IntAttr(row, L"rec_id");
          ExecuteSql("purchase_mgr__update_aflag", {choice.flagId, id});
          // For flag 0 choice.flag keeps its default name 无, so taking a flag off is logged as
          // 添加标记：无.
          LogArrival(id, L"添加标记：" + choice.flag.FlagName);
        }
        return std::wstring();
      },
      {L"标记已设置", L"网络中断，标记未设置，已重新连接，请重试", L"网络错误，请重试"}, refused);
  // After an unknown outcome the rows cannot be painted from choice, since the database may hold
  // either state; the list is read again instead. Only kDone goes on to colour the rows in place.
  if (told == change_outcome::Told::kUnknown && list_) list_.xcall("refresh", {});
  if (told != change_outcome::Told::kDone) return;
  for (const element& row : choice.rows) purchase_desk::ShowFlag(row, choice);
}

void ArrivalListDesk::OnFlagManager() { purchase_desk::RunFlagManager(owner_, root_); }

void ArrivalListDesk::OnNewNote() {
  // Takes the first highlighted row only and reads both ids from it, so the note does not depend
  // on arrivalId_ or orderId_.
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) {
    Tell(L"请选择到货单!");
    return;
  }
  const int arrivalId = IntAttr(row, L"rec_id");
  const int orderId = IntAttr(row, L"data-OrderID");
  std::wstring text;
  if (!purchase_desk::AskNewNote(owner_, text)) return;
  std::wstring refused;
  const change_outcome::Told told = change_outcome::RunLoggedChange(
      owner_, "arrival note", "g_purchase_arrivallog",
      [&] {
        StockUtils::AddDocumentNote(kPurchaseOrderNote, orderId, text);
        PurchaseUtils::InsertPurchaseLog(orderId, L"添加便签：" + text);
        // Written last, as this is the line noted for the read-back, in the table named to
        // RunLoggedChange; the purchase log line above is not noted.
        LogArrival(arrivalId, L"添加便签：" + text);
        return std::wstring();
      },
      {L"便签已添加", L"网络中断，便签未添加，已重新连接，请重试", L"操作失败!"}, refused);
  // Refreshes after kUnknown too, because the note may have been stored; only kNotDone leaves the
  // lists as they are.
  if (told == change_outcome::Told::kNotDone) return;
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

void ArrivalListDesk::OnChangeNote() {
  purchase_desk::NoteEdit edit;
  if (!purchase_desk::AskNoteEdit(owner_, notes_, edit)) return;
  std::wstring refused;
  const change_outcome::Told told = change_outcome::RunLoggedChange(
      owner_, "arrival note change", "g_purchase_arrivallog",
      [&]() -> std::wstring {
        // Ownership is decided here a second time, after the check in AskNoteEdit. The return
        // comes before both log calls, so a refused change leaves no log line.
        if (!StockUtils::ChangeDocumentNote(kPurchaseOrderNote, edit.noteId, edit.text))
          return purchase_desk::kNotYourNote;
        const std::wstring line = L"修改便签:由" + edit.old + L"改为" + edit.text;
        PurchaseUtils::InsertPurchaseLog(edit.targetId, line);
        LogArrival(arrivalId_, line);
        return {};
      },
      {L"便签已修改", L"网络中断，便签未修改，已重新连接，请重试", L"操作失败!"}, refused);
  if (told == change_outcome::Told::kNotDone) return;
  // The refusal comes back apart from Told and has to be shown here; the note was not changed, so
  // the lists need no refresh.
  if (!refused.empty()) {
    Tell(refused);
    return;
  }
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

void ArrivalListDesk::ExportMain() {
  if (!list_) return;
  try {
    ListExport::ExportListData(list_, owner_, {}, &StatusCellText);
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
}

void ArrivalListDesk::ExportList(const element& list) {
  if (!list) return;
  try {
    ListExport::ExportListData(list, owner_, {}, {});
  } catch (const std::exception&) {
    Tell(L"网络错误，请重试");
  }
}

}  // namespace arrival_list
