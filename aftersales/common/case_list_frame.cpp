/*
 * Drives the service-case list windows, whose differences are held in a CaseListKind record: the
 * catalog keys of their statements and a few switches. Functions without a window turn the panel's
 * input into a search or filter, change the status of cases in one transaction and format exported
 * cells. The window class reads the controls, calls these functions and binds the result to the
 * list through Read, which reports a failure. Clicking a row shows its case, and a saved detail
 * window updates that row or the whole list. `kind_` must be set before OnCreate, which filters at
 * once.
 */
#include "aftersales/common/case_list_frame.h"

#include <soci/soci.h>

#include <exception>
#include <set>

#include "aftersales/common/case_pictures.h"
#include "app/binding/record_binding.h"
#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/crm_utils/crm_mail.h"
#include "services/crm_utils/crm_openers.h"
#include "services/crm_utils/crm_sms.h"
#include "services/field_transform/map_value.h"
#include "services/list_export/list_export.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace case_list {

namespace {

std::string Utf8(const std::wstring& w) { return qv::WideToUtf8(w); }

// Cuts ASCII blanks only. A full-width space stays in the text, and CaseContainsPattern later
// makes a wildcard of it.
std::wstring TrimSearch(const std::wstring& s) {
  const wchar_t* ws = L" \t\r\n";
  const auto b = s.find_first_not_of(ws);
  if (b == std::wstring::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Gives "3,8" for {3, 8}, to be put inside IN (...). An empty list gives an empty text and so
// invalid SQL; callers must rule that out first.
std::string IdList(const std::vector<int>& ids) {
  std::string s;
  for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
  return s;
}

// A date range of the panel: both ends or neither; the end's day counts whole.
bool AddDateRange(db::SqlFilter& f, const char* column, const char* name, const std::wstring& b,
                  const std::wstring& e, const wchar_t* incomplete, std::wstring& message) {
  // No dates at all is a valid choice: it adds no condition and succeeds.
  if (b.empty() && e.empty()) return true;
  if (b.empty() || e.empty()) {
    message = incomplete;
    return false;
  }
  const auto begin = ParseFilterDateTime(b);
  const auto end = ParseFilterDateTime(e);
  if (!begin || !end) {
    message = L"时间格式不正确!";
    return false;
  }
  const std::string n = name;
  // The placeholder names are built from `name`, so two ranges can stand in one filter: "reg"
  // gives :reg_b and :reg_e, "chk" gives :chk_b and :chk_e. Of the end just the date part is kept,
  // so an end at 10:00:00 still takes in a case registered that evening.
  f.Add(std::string(" AND ") + column + ">=:" + n + "_b AND " + column + "<=:" + n + "_e",
        {{n + "_b", *begin}, {n + "_e", end->substr(0, 10) + " 23:59:59"}});
  return true;
}

}  // namespace

// The record is filled by position, so a field added to or moved in CaseListKind has to be
// followed in all three kinds. The seven search keys stand in the order of the search choices,
// because BuildCaseSearch takes the key at searchKind - 1.
const CaseListKind& HandlingKind() {
  static const CaseListKind k{"servicescase_handling_all",
                              {"servicescase_handling_search_caseno", "servicescase_handling_search_customer",
                               "servicescase_handling_search_caseinfo", "servicescase_handling_search_handleinfo",
                               "servicescase_handling_search_tradeno", "servicescase_handling_search_postid",
                               "servicescase_handling_search_tel"},
                              "servicescase_handling_search_filter",
                              "servicescase_handling_same_trade",
                              "servicescase_handling_same_nick",
                              "servicescase_handling_search_caseid",
                              0,
                              false,
                              false,
                              false,
                              false,
                              true};
  return k;
}

// The three null keys switch things off: OnSameTrade and OnSameNick do nothing, and
// AfterDetailSaved refreshes the whole list because there is no statement for a single case.
const CaseListKind& ClosingKind() {
  static const CaseListKind k{"servicescase_closing_all",
                              {"servicescase_closing_search_caseid", "servicescase_closing_search_customer",
                               "servicescase_closing_search_caseinfo", "servicescase_closing_search_handleinfo",
                               "servicescase_closing_search_tradeno", "servicescase_closing_search_postid",
                               "servicescase_closing_search_tel"},
                              "servicescase_closing_search_filter",
                              nullptr,
                              nullptr,
                              nullptr,
                              1,
                              true,
                              false,
                              false,
                              true,
                              true};
  return k;
}

// This list is not tied to one status. The -1 makes RunCaseDetail tell the detail window whether
// to open for viewing only.
const CaseListKind& SearchKind() {
  static const CaseListKind k{"servicescase_search_all",
                              {"servicescase_search_search_caseno", "servicescase_search_search_customer",
                               "servicescase_search_search_caseinfo", "servicescase_search_search_handleinfo",
                               "servicescase_search_search_tradeno", "servicescase_search_search_postid",
                               "servicescase_search_search_tel"},
                              "servicescase_search_search_filter",
                              "servicescase_search_same_trade",
                              "servicescase_search_same_nick",
                              "servicescase_search_search_caseid",
                              -1,
                              true,
                              true,
                              true,
                              false,
                              false};
  return k;
}

// Words typed with a gap match with anything between them: "a b" becomes "%a%b%". Both the ASCII
// and the full-width space count as a gap. The order of the words still matters.
std::string CaseContainsPattern(const std::wstring& text) {
  std::wstring w;
  for (wchar_t c : text) w.push_back(c == L' ' || c == L'\x3000' ? L'%' : c);
  return "%" + EscapeLikeBackslash(Utf8(w)) + "%";
}

// Has three outcomes: a refusal text to show, a key with its values to bind, or neither for a
// choice outside 1 to 7. Choice 0 is refused before the text is looked at.
CaseSearch BuildCaseSearch(const CaseListKind& kind, int searchKind, const std::wstring& raw) {
  CaseSearch s;
  if (searchKind == 0) {
    s.refusal = L"无效的搜索选项!";
    return s;
  }
  const std::wstring text = TrimSearch(raw);
  if (text.empty()) {
    s.refusal = L"搜索内容为空!";
    return s;
  }
  if (searchKind < 1 || searchKind > 7) return s;  // binds nothing
  s.key = kind.searchKeys[searchKind - 1];
  const std::string typed = Utf8(text);
  const std::string prefix = EscapeLikeBackslash(typed) + "%";
  // The count and order of the values must fit the placeholders of the chosen statement, which is
  // why choices 2 and 3 pass the same pattern twice. Choices 1, 5 and 6 look for the exact text, 2
  // and 7 for its beginning ("138" becomes "138%"), 3 and 4 for the text anywhere.
  switch (searchKind) {
    case 1:
    case 5:
    case 6: s.values = {typed}; break;
    case 2: s.values = {prefix, prefix}; break;
    case 3: s.values = {CaseContainsPattern(text), CaseContainsPattern(text)}; break;
    case 4: s.values = {CaseContainsPattern(text)}; break;
    case 7: s.values = {prefix}; break;
    default: break;
  }
  return s;
}

// Turns the panel's input into conditions joined by AND. When a date range is refused, `filter`
// stays empty and `message` says why, so the caller must test `filter` first. The aliases sc, ct
// and tt have to exist in the statement behind the kind's filterKey.
CaseFilterOutcome BuildCaseFilter(const CaseListKind& kind, const CaseFilterInput& in) {
  CaseFilterOutcome out;
  db::SqlFilter f;
  if (!AddDateRange(f, "sc.RegTime", "reg", in.regBegin, in.regEnd, L"登记时间不完整!", out.message)) return out;
  if (kind.confirmDates &&
      !AddDateRange(f, "sc.ToConfirmTime", "chk", in.chkBegin, in.chkEnd, L"转审时间不完整!", out.message))
    return out;
  // Ids below 1 mean no choice here, so both 0 and -1 leave the condition out. The shop, type,
  // flag and logistics choices drop out at -1 alone, which keeps 0 as a value that can be filtered
  // on.
  if (in.regOperator >= 1) f.AddEquals("sc.RegOperator", "reg_operator", in.regOperator);
  // One field serves two controls: a check list gives any number of ids, a drop-down gives a
  // single id at the front.
  if (kind.assignedList) {
    if (!in.assigned.empty()) f.AddIdList("sc.AssignedStaff", in.assigned);
  } else if (!in.assigned.empty() && in.assigned.front() >= 1) {
    f.AddEquals("sc.AssignedStaff", "assigned", in.assigned.front());
  }
  if (in.shop != -1) f.AddEquals("sc.ShopID", "shop", in.shop);
  if (in.caseType != -1) {
    // A type's path lists the ids from the top, each closed by ">": a pattern on the
    // chosen id takes the type and everything below it.
    const std::string id = std::to_string(in.caseType);
    // Top type 5 gives "5>%", which takes "5>" and "5>12>". Lower type 12 gives "%>12>%", which
    // takes "5>12>40>" but not "5>112>", thanks to the ">" in front. A top type needs the other
    // form because nothing stands before its id in the path.
    f.Add(" AND ct.TreeIndex LIKE :case_type", {{"case_type", in.caseTypeIsTop ? id + ">%" : "%>" + id + ">%"}});
  }
  if (in.flag != -1) f.AddEquals("sc.FlagID", "flag", in.flag);
  if (kind.statusFilter && in.status != -1) f.AddEquals("sc.CurStatus", "status", in.status);
  if (in.logistic != -1) f.AddEquals("tt.LogisticID", "logistic", in.logistic);
  out.filter = f;
  return out;
}

// Text "done" by "amy" at 10:20 gives "done(amy 10:20)" and a carriage return. The return closes
// the entry, so that older entries can follow it in the same column.
std::wstring HandlingEntry(const std::wstring& text, const std::wstring& user, const std::wstring& localTime) {
  return text + L"(" + user + L" " + localTime + L")\r";
}

// Takes the time from GetNowText, whereas the log rows of ChangeCaseStatus are stamped with the
// server's NOW().
std::wstring HandlingEntryNow(const std::wstring& text) {
  return HandlingEntry(text, BasicTools::GetCurrentUser().UserName, GetNowText());
}

// Moves the cases still in status `from` to status `to`, puts an entry in front of their handling
// text and logs each of them, all in one transaction. Cases that have left `from` are not touched
// and come back as `stale`. An empty id list is a success that does not go to the server.
CaseStatusOutcome ChangeCaseStatus(const CaseStatusChange& c) {
  CaseStatusOutcome out;
  if (c.ids.empty()) {
    out.ok = true;
    return out;
  }
  // These live outside the change because the read-back below also needs them, and the outcome is
  // filled from them at the end.
  std::vector<int> changed, stale;
  long long logRow = 0;
  // A lost reply after the commit is never answered by changing again: it is read back
  // from the first log row the change wrote (none written: nothing was to change).
  const db::GuardedResult g = db::GuardedChange("service case status", [&] {
    // Emptied inside the change, so that running it again would not add to the ids of an earlier
    // run.
    changed.clear();
    stale.clear();
    logRow = 0;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    std::set<int> still;
    // FOR UPDATE locks the rows found until the transaction ends, so no other session can move
    // these cases between this check and the updates below.
    ForEachRow("SELECT CaseID FROM g_services_caselist WHERE CaseID IN (" + IdList(c.ids) +
                   ") AND CurStatus=:from FOR UPDATE",
               s,
               [&](const soci::row& r) {
                 still.insert(static_cast<int>(db::CellInt(r, 0)));
                 return true;
               },
               {c.from});
    // With ids {4, 7, 9} and case 7 already moved on, `changed` is {4, 9} and `stale` is {7}. The
    // order of the ids is kept.
    for (int id : c.ids) (still.count(id) ? changed : stale).push_back(id);
    if (!changed.empty()) {
      // `extraSet` is put straight behind the status number, so a text that is not empty must
      // bring its own leading comma.
      const std::string set = "UPDATE g_services_caselist SET CurStatus=" + std::to_string(c.to) + c.extraSet;
      std::vector<std::wstring> entries;
      if (c.entryText.empty()) {
        ExecuteWithValues(s, set + " WHERE CaseID IN (" + IdList(changed) + ") AND CurStatus=:from", {c.from});
        // Keeps `entries` as long as `changed`, since the log rows below read both by the same
        // index.
        entries.assign(changed.size(), std::wstring());
      } else if (c.entryPerCase) {
        // One update per case, with the entry built anew each time, so its time may differ from
        // case to case. The other branch writes one entry with one time to all the cases.
        for (int id : changed) {
          entries.push_back(HandlingEntryNow(c.entryText));
          // The new entry goes in front of the old text. IFNULL is needed because CONCAT with a
          // NULL gives NULL, which would lose the entry for a case that has no handling text yet.
          ExecuteWithValues(s, set + ", HandleInfo=CONCAT(:Append, IFNULL(HandleInfo,'')) WHERE CaseID=:CaseID",
                            {entries.back(), id});
        }
      } else {
        entries.assign(changed.size(), HandlingEntryNow(c.entryText));
        ExecuteWithValues(s,
                          set + ", HandleInfo=CONCAT(:Append, IFNULL(HandleInfo,'')) WHERE CaseID IN (" +
                              IdList(changed) + ")",
                          {entries.front()});
      }
      std::string now;
      // One server time for every log row of the change.
      ForEachRow("SELECT CAST(NOW() AS CHAR)", s, [&](const soci::row& r) {
        now = db::CellText(r, 0);
        return false;
      });
      const int uid = BasicTools::GetCurrentUserId();
      // One log row per changed case. A given `logText` takes the place of the entry, and with
      // neither the detail is stored empty.
      std::vector<db::SqlValues> rows;
      for (std::size_t i = 0; i < changed.size(); ++i)
        rows.push_back({changed[i], uid, c.logText.empty() ? entries[i] : c.logText, now});
      BasicTools::InsertRowsBound(s, "g_services_caselog", {"CaseID", "Operator", "LogDetail", "LogTime"}, rows);
      // Has to follow the log insert directly: a later insert on this connection would replace the
      // id that the read-back depends on.
      logRow = change_outcome::LastInsertId();
    }
    guard.Commit();
  }, [&] {
    // Log rows and status updates are committed together, so finding this log row shows that the
    // whole change was stored.
    return changed.empty() ||
           (logRow > 0 && change_outcome::HasRow("SELECT 1 FROM g_services_caselog WHERE RecID=:RecID", {logRow}));
  });
  // A failure leaves `ok` and `unknown` both false. The id lists are handed out for kDone alone,
  // so after any other outcome the caller finds them empty. `told` means that the user has already
  // heard of the failed reconnect.
  out.readBack = g.readBack;
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      out.ok = true;
      out.changed = std::move(changed);
      out.stale = std::move(stale);
      break;
    case db::GuardedOutcome::kFailed: break;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown: out.unknown = true; break;
  }
  out.told = g.reconnectFailed;
  return out;
}

// Gets the raw field name and value of an exported cell and returns what the file shall hold.
// Fields without a rule pass unchanged.
std::wstring ExportCaseCell(const std::wstring& field, const std::wstring& value) {
  if (field == L"CurStatus") {
    static const wchar_t* const kWords[] = {L"处理中", L"待关闭", L"已完成", L"被取消"};
    // "2" gives the third word, while "7" is out of range and is exported as it stands. An empty
    // or non-numeric value makes stoi throw and also comes out unchanged.
    try {
      const int n = std::stoi(value);
      if (n >= 0 && n <= 3) return kWords[n];
    } catch (const std::exception&) {
    }
    return value;
  }
  // The list shows the phone masked; a file must not carry more than the screen.
  if (field == L"Tel") return BasicTools::MaskPhone(value);
  if (field == L"LogisticID") {
    try {
      // Looks up the name for the id. Without a map, or with a value that is no number, the cell
      // keeps the id, so a failed lookup does not stop the export.
      const auto names = FieldTransform::GetMapValue("transform_common__get_logisticname", "common__get_logisticname");
      if (names) return names->GetValue(std::stoi(value));
    } catch (const std::exception&) {
    }
    return value;
  }
  return value;
}

// Joins the case numbers with "、" and puts no mark before the first, so A1 and A2 come out as
// "A1、A2".
std::wstring StaleCasesText(const std::vector<std::wstring>& numbers) {
  std::wstring list;
  for (const auto& n : numbers) list += (list.empty() ? L"" : L"、") + n;
  return L"事务状态已改变：" + list;
}

}  // namespace case_list

// --- The window -------------------------------------------------------------------

namespace {
constexpr char kCaseListInfoKey[] = "servicescase_list_caseinfo_caseid";
constexpr char kCaseListLogKey[] = "services_case_log_caseid";
constexpr char kCaseListTypeTreeKey[] = "services_casetype_all_tree";
}  // namespace

CServiceCaseListWindow::~CServiceCaseListWindow() { list_ = element(); }

void CServiceCaseListWindow::Tell(const std::wstring& text) const { ShowMessage(false, text, hwnd()); }

bool CServiceCaseListWindow::Read(const char* what, const std::function<void()>& read) {
  // Runs `read` under the connection guard and gives true only when it was completed. Callables
  // that collect a result reset it at their start, as in ReadCaseTel, so that a repeated run gives
  // the same result as a single one.
  const db::GuardedResult g = db::GuardedRead(what, read);
  if (g.outcome == db::GuardedOutcome::kDone) return true;
  // A failed reconnect has told the user already.
  if (!g.reconnectFailed) Tell(case_list::kNetworkErrorText);
  return false;
}

// The row's rec_id holds the CaseID used in the server calls; 0 stands for no row or no id.
int CServiceCaseListWindow::RowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }

std::wstring CServiceCaseListWindow::RowAttr(const element& row, const wchar_t* name) {
  return row ? std::wstring(row.get_attribute(name, L"")) : std::wstring();
}

void CServiceCaseListWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_caselist");
  // A failure while preparing the log list or the type tree is told, but the window stays open and
  // goes on to its first filter.
  try {
    if (element log = FindCtrl(this, "#tb_loglist")) log.xcall("attach", {json::value(kCaseListLogKey)});
    if (element types = FindCtrl(this, "#sel_casetype")) {
      // Empties just the group that receives the tree, so choices standing beside it in the popup
      // are kept.
      if (element group = types.find_first(L":root > popup > optgroup")) group.clear_children();
      types.xcall("bind_tree", {json::value(qv::Utf8ToWide(kCaseListTypeTreeKey))});
    }
  } catch (const std::exception&) {
    Tell(case_list::kNetworkErrorText);
  }
  // The dates have to be in the controls before OnFilter below reads them; they limit the first
  // list to the current month up to today.
  if (element b = FindCtrl(this, "#reg_date_begin")) b.set_value(json::value(GetMonthStartText()));
  if (element e = FindCtrl(this, "#reg_date_end")) e.set_value(json::value(GetNowText().substr(0, 10)));
  OnFilter();
}

bool CServiceCaseListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CServiceCaseListWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_filter", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_same_trade", BUTTON_CLICK, &W::OnSameTrade),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_same_nick", BUTTON_CLICK, &W::OnSameNick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_info", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_caselist", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_caselist", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_wangwang", MENU_ITEM_CLICK, &W::OnWangwang),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_qq", MENU_ITEM_CLICK, &W::OnQq),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_email", MENU_ITEM_CLICK, &W::OnEmail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_relate_sms", MENU_ITEM_CLICK, &W::OnSms),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_pic", BUTTON_CLICK, &W::OnAddPicture),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_update_pic", BUTTON_CLICK, &W::OnUploadPicture),
      QV_CLICK("[picture_delete]", &W::OnPictureDelete),
      QV_CLICK("span[picture]", &W::OnPictureClick),
      {},
  };
  // Handlers that return true end the event here. Anything not handled goes on to the embedded
  // window's own handling.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

std::vector<element> CServiceCaseListWindow::MarkedRows() const {
  // Takes the rows with check=1 as well as the row in the :checked state, so one selected row is
  // enough for a command and no tick is needed.
  return list_ ? list_.select_all(L"tr[check=1], tr:checked") : std::vector<element>();
}

element CServiceCaseListWindow::FirstMarkedRow() const {
  const auto rows = MarkedRows();
  return rows.empty() ? element() : rows.front();
}

// Looks at the :checked state alone. FirstMarkedRow may give another row, namely one with check=1
// that stands higher in the list.
element CServiceCaseListWindow::CurrentRow() const { return list_ ? list_.find_first(L"tr:checked") : element(); }

void CServiceCaseListWindow::ClearDetailTexts() {
  for (const char* id : {"#sp_summary", "#sp_handleinfo", "#sp_caseinfo"}) SetCtrlText(this, id, L"");
}

void CServiceCaseListWindow::RefreshList() {
  // The key only names the read for the guard here. The refresh call itself passes no statement,
  // unlike the page_bind calls that put a new one on the list.
  if (list_) Read(kind_.allKey, [&] { list_.xcall("refresh", {}); });
}

void CServiceCaseListWindow::OnSearch() {
  const case_list::CaseSearch s =
      case_list::BuildCaseSearch(kind_, GetCtrlInt(this, "#search_cause", 0), GetCtrlText(this, "#search_item"));
  if (!s.refusal.empty()) return Tell(s.refusal);
  // A search choice outside the known ones has no key and ends here without a message.
  if (!s.key || !list_) return;
  // The key comes first and the values follow in placeholder order, all handed over as text.
  std::vector<json::value> call{json::value(s.key)};
  for (const auto& v : s.values) call.push_back(json::value(qv::Utf8ToWide(v.AsText())));
  Read(s.key, [&] { list_.xcall("page_bind", call); });
  // The case shown beside the list may not be among the new rows, so its texts are emptied after a
  // new binding.
  ClearDetailTexts();
}

// Binds the kind's full statement and leaves the filter controls as they are, so what they show no
// longer describes the list.
void CServiceCaseListWindow::OnShowAll() {
  if (list_) Read(kind_.allKey, [&] { list_.xcall("page_bind", {json::value(kind_.allKey)}); });
  ClearDetailTexts();
}

void CServiceCaseListWindow::OnFilter() {
  case_list::CaseFilterInput in;
  in.regBegin = OrderFilterControlText(FindCtrl(this, "#reg_date_begin"));
  in.regEnd = OrderFilterControlText(FindCtrl(this, "#reg_date_end"));
  in.chkBegin = OrderFilterControlText(FindCtrl(this, "#chk_date_begin"));
  in.chkEnd = OrderFilterControlText(FindCtrl(this, "#chk_date_end"));
  in.regOperator = GetCtrlInt(this, "#sel_regoperator", -1);
  // The kind says which control the page has: a check list read as many ids, or a drop-down read
  // as one, where 0 means no choice.
  if (kind_.assignedList)
    in.assigned = OrderFilterIds(GetCtrlValue(this, "#sel_assigned"));
  else
    in.assigned = {GetCtrlInt(this, "#sel_assigned", 0)};
  in.shop = GetCtrlInt(this, "#sel_shop", -1);
  in.caseType = GetCtrlInt(this, "#sel_casetype", -1);
  if (in.caseType != -1) {
    const element types = FindCtrl(this, "#sel_casetype");
    const element option =
        types ? types.find_first(L"option[value='" + std::to_wstring(in.caseType) + L"']") : element();
    // An option directly under the optgroup is a top type, one nested in another option is not.
    // BuildCaseFilter picks its path pattern by this, and an option that is not found counts as
    // not top.
    in.caseTypeIsTop = option && option.parent() && option.parent().tag() == L"optgroup";
  }
  in.flag = GetCtrlInt(this, "#sel_flag", -1);
  if (kind_.statusFilter) in.status = GetCtrlInt(this, "#sel_status", -1);
  in.logistic = GetCtrlInt(this, "#logistic", -1);
  const case_list::CaseFilterOutcome r = case_list::BuildCaseFilter(kind_, in);
  // No filter means a refused date range: the message is shown and the present list stays.
  if (!r.filter) return Tell(r.message);
  if (list_) Read(kind_.filterKey, [&] { list_.xcall("page_bind", {json::value(kind_.filterKey), r.filter->ToValue()}); });
  ClearDetailTexts();
}

// Only sets the controls. The list keeps its rows until the filter button is pressed. Controls
// that a page does not have are skipped, so the same code serves the different panels.
void CServiceCaseListWindow::OnReset() {
  if (element b = FindCtrl(this, "#reg_date_begin")) b.set_value(json::value(GetMonthStartText()));
  // The end names a day; the filter takes the whole of it.
  if (element e = FindCtrl(this, "#reg_date_end")) e.set_value(json::value(GetNowText().substr(0, 10)));
  for (const char* id : {"#chk_date_begin", "#chk_date_end"})
    if (element e = FindCtrl(this, id)) e.set_value(json::value(std::wstring()));
  for (const char* id : {"#sel_regoperator", "#sel_shop", "#sel_flag", "#sel_casetype", "#logistic", "#sel_status"})
    if (element e = FindCtrl(this, id)) e.set_value(json::value(-1));
  // -1 is 全部 in a drop-down and no user ticked in the search window's check list.
  if (element a = FindCtrl(this, "#sel_assigned")) a.set_value(json::value(-1));
}

void CServiceCaseListWindow::OnSameTrade() {
  // A kind with a null key ignores the button, here and in OnSameNick.
  if (list_ && kind_.sameTradeKey)
    Read(kind_.sameTradeKey, [&] { list_.xcall("page_bind", {json::value(kind_.sameTradeKey)}); });
}

void CServiceCaseListWindow::OnSameNick() {
  if (list_ && kind_.sameNickKey)
    Read(kind_.sameNickKey, [&] { list_.xcall("page_bind", {json::value(kind_.sameNickKey)}); });
}

void CServiceCaseListWindow::OnExport() {
  if (!list_) return;
  try {
    // Cells pass through ExportCaseCell on their way to the file, so it shows words for the status
    // and names for the logistics ids.
    ListExport::ExportListData(list_, hwnd(), {}, &case_list::ExportCaseCell);
  } catch (const std::exception&) {
    Tell(case_list::kNetworkErrorText);
  }
}

// Reports nothing itself, so callers run it inside Read. The log list is bound with the key it was
// attached with in OnCreate.
void CServiceCaseListWindow::BindCaseInfo(int caseId) {
  const json::value id(caseId);
  if (element info = FindCtrl(this, "#div_caseinfo")) info.xcall("bind", {json::value(kCaseListInfoKey), id});
  if (element log = FindCtrl(this, "#tb_loglist")) log.xcall("bind", {json::value(kCaseListLogKey), id});
}

void CServiceCaseListWindow::ShowCaseDetail() {
  const element row = FirstMarkedRow();
  if (!row) return;
  const int id = RowId(row);
  Read(kCaseListInfoKey, [&] { BindCaseInfo(id); });
  // These fields come from the row's own attributes and not from the server, so they are filled
  // even when the read above failed.
  SetCtrlText(this, "#edt_tradeno", RowAttr(row, L"data-TradeNO"));
  SetCtrlText(this, "#edt_nickname", RowAttr(row, L"data-NickName"));
  SetCtrlText(this, "#edt_tradeno2", RowAttr(row, L"data-TradeNO2"));
  SetCtrlText(this, "#edt_caseno", RowAttr(row, L"data-CaseNO"));
  case_pictures::LoadCasePictures(this, id);
}

bool CServiceCaseListWindow::OnRowClick(const element&, void*) {
  ShowCaseDetail();
  return true;
}

bool CServiceCaseListWindow::RunCaseDetail(int caseId, bool viewOnly) {
  json::value map = json::value::make_map();
  map.set_item("CaseID", json::value(caseId));
  // Only the list without a fixed status passes bView, since it alone can open a case in any
  // status.
  if (kind_.listStatus == -1) map.set_item("bView", json::value(viewOnly ? 1 : 0));
  // True only when the window closed with 1; callers take that as a saved case. The map is a
  // local, which is enough because the call is modal and returns after the window has closed.
  return RunWindowModalByName("ServicesCaseDetailWindow", hwnd(), &map, nullptr) == 1;
}

// Brings the page up to date after a save. Without a statement for one case the whole list is
// refreshed; otherwise the case is read alone and its row rewritten in place. A failed read leaves
// the row as it was.
void CServiceCaseListWindow::AfterDetailSaved(const element& row, int caseId) {
  if (!kind_.caseIdKey) {
    RefreshList();
  } else {
    bool found = false;
    if (!Read(kind_.caseIdKey, [&] {
          // Set again inside the read, so that a result from a broken first attempt could not be
          // taken for the row of a later one.
          found = false;
          ForEachServerRow(
              kind_.caseIdKey,
              [&](const soci::row& r) {
                std::vector<std::string> fields;
                std::set<std::string> dataColumns;
                BindRowFields(fields, kind_.allKey, r, row, dataColumns);
                found = true;
                return false;
              },
              {caseId});
        }))
      return;
    // A case that left the list's status goes from it.
    if (!found && row) {
      row.destroy();
      // A row removed by hand is not counted out by itself, so the list's rows are recounted. The
      // detail texts go too, as they belonged to that case.
      htmlayout::db_list_behavior::RecountRows(list_);
      ClearDetailTexts();
      return;
    }
  }
  Read(kCaseListInfoKey, [&] { BindCaseInfo(caseId); });
}

bool CServiceCaseListWindow::OnRowDblClick(const element&, void*) {
  const element row = FirstMarkedRow();
  if (!row) return true;
  const int id = RowId(row);
  const int status = row.get_attribute_int(L"data-CurStatus", 0);
  // Statuses 2 and 3 are the finished and cancelled ones in ExportCaseCell's words; such cases
  // open for viewing only. The row is updated only after a save.
  if (RunCaseDetail(id, status == 2 || status == 3)) AfterDetailSaved(row, id);
  return true;
}

void CServiceCaseListWindow::OnWangwang() {
  // The kind decides whether the command follows the first marked row or the current one. The two
  // differ once other rows are ticked.
  const element row = kind_.wangwangFirstMarked ? FirstMarkedRow() : CurrentRow();
  if (!row) return;
  const std::wstring nick = RowAttr(row, L"data-NickName");
  if (nick.empty()) return Tell(L"旺旺名为空!");
  CrmUtils::OpenWangwangChat(nick, nullptr);
}

void CServiceCaseListWindow::OnQq() {
  const element row = kind_.qqFirstMarked ? FirstMarkedRow() : CurrentRow();
  if (!row) return;
  const std::wstring qq = RowAttr(row, L"data-QQ");
  if (qq.empty()) return Tell(L"QQ号为空!");
  json::value result;
  // A failure is shown only if the opener left a text in `msg`; otherwise the command ends
  // silently.
  if (!CrmUtils::OpenQqChat(qq, &result) && result.get_item("msg").is_string())
    Tell(result.get_item("msg").to_string());
}

void CServiceCaseListWindow::OnEmail() {
  const element row = FirstMarkedRow();
  if (!row) return;
  const std::wstring mail = RowAttr(row, L"data-Email");
  if (mail.empty()) return Tell(L"邮箱地址为空!");
  CrmUtils::OpenMailSendToAddress(mail, 0, hwnd());
}

// Reads the full number from the server, because the list holds the phone masked. nullopt means
// that the read failed and the user has been told; an empty text means that the read worked but
// gave no number.
std::optional<std::wstring> CServiceCaseListWindow::ReadCaseTel(int caseId) {
  constexpr char kTelKey[] = "servicescase_get_tel_caseid";
  std::wstring tel;
  if (!Read(kTelKey, [&] {
        tel.clear();
        ForEachServerRow(
            kTelKey,
            [&](const soci::row& r) {
              tel = qv::Utf8ToWide(db::CellText(r, 0));
              return false;
            },
            {caseId});
      }))
    return std::nullopt;
  return tel;
}

void CServiceCaseListWindow::OnSms() {
  const element row = CurrentRow();
  if (!row) return;
  // Opens the window for an empty number too, so one can still be typed there, but not after a
  // failed read.
  if (const auto tel = ReadCaseTel(RowId(row))) CrmUtils::OpenSmsSendSimple(hwnd(), *tel, L"");
}

void CServiceCaseListWindow::OnAddPicture() { case_pictures::AddNetworkPicture(this); }
void CServiceCaseListWindow::OnUploadPicture() { case_pictures::UploadLocalPicture(this); }

bool CServiceCaseListWindow::OnPictureClick(const element& he, void*) {
  case_pictures::OpenPicture(hwnd(), he);
  return true;
}

bool CServiceCaseListWindow::OnPictureDelete(const element& he, void*) {
  case_pictures::DeleteCasePicture(this, he);
  return true;
}

void CServiceCaseListWindow::RemoveRows(const std::vector<int>& ids) {
  const std::set<int> gone(ids.begin(), ids.end());
  // MarkedRows returns its own vector, so destroying rows does not disturb the loop. Ids whose
  // rows are no longer marked stay in the list.
  for (element row : MarkedRows())
    if (gone.count(RowId(row))) row.destroy();
  htmlayout::db_list_behavior::RecountRows(list_);
  if (list_) list_.update();
}

// Tells the user how a status change ended and returns true only if it was stored, so that the
// caller may go on with the changed and stale ids.
bool CServiceCaseListWindow::Settled(const case_list::CaseStatusOutcome& r) {
  if (r.readBack) {
    // A reply that was lost and then settled by reading back is told either way. When stored, the
    // code runs on to the final true, so the caller treats it like a plain success.
    Tell(r.ok ? std::wstring(change_outcome::kStoredPrefix) + L"事务状态已修改"
              : std::wstring(L"网络中断，事务状态未修改，已重新连接，请重试"));
    if (!r.ok) return false;
  }
  // Whether the cases moved is open here, so the list is read again and the user compares. `told`
  // keeps a second message from following the one about the failed reconnect.
  if (r.unknown) {
    if (!r.told) Tell(L"操作结果未知，已重新读取，请核对");
    ClearDetailTexts();
    RefreshList();
    return false;
  }
  if (!r.ok) {
    if (!r.told) Tell(case_list::kNetworkErrorText);
    return false;
  }
  return true;
}

// Returns true when there were stale cases to tell. The case numbers are taken from the marked
// rows, so it has to run before those rows are removed or the list is refreshed.
bool CServiceCaseListWindow::TellStale(const std::vector<int>& stale) {
  if (stale.empty()) return false;
  std::vector<std::wstring> numbers;
  const std::set<int> ids(stale.begin(), stale.end());
  for (const element& row : MarkedRows())
    if (ids.count(RowId(row))) numbers.push_back(RowAttr(row, L"data-CaseNO"));
  Tell(case_list::StaleCasesText(numbers));
  return true;
}
