// The outsourced order lists: searches, filter panel, status tree, detail tabs, opening
// an order, exports and notes.
#include "stock/common/outerstock_order_list.h"

#include <cwctype>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_export/list_export.h"
#include "services/stock_utils/document_notes.h"
#include "services/stock_utils/outer_stock_orders.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;

namespace outerstock_order_list {

namespace {
constexpr int kOuterOrderNote = 13;

std::string Utf8(const std::wstring& text) { return qv::WideToUtf8(text); }

// Backslashes are doubled before the text is wrapped, so a typed one matches itself inside the
// LIKE pattern: "a\b" becomes "%a\\b%". A typed "%" is left alone and still works as a wildcard.
std::string Anywhere(const std::wstring& text) {
  return "%" + Utf8(stock_documents_list::DoubledBackslashes(text)) + "%";
}
}  // namespace

// Maps the 1-based choice of the search box to a query key and one bound condition. With cause 3
// and "A1" the result is goodsKey with " AND g.GoodsNO LIKE :Keyword" bound to "%A1%"; with cause
// 6 it is orderKey and the order number exactly as typed.
Search SearchFor(const ListSetup& setup, int cause, const std::wstring& text) {
  struct Cause {
    bool goods;
    bool like;
    const char* condition;
  };
  // The position in this table is the cause number minus one, so a new cause goes at the end, and
  // the range check below has to grow with it. Rows marked goods use the aliases g, gbar and gs,
  // which the query behind goodsKey must provide; the others need only oo.
  static const Cause kCauses[] = {
      {true, true, " AND g.GoodsName LIKE :Keyword"},    {true, false, " AND gbar.BarCode = :Keyword"},
      {true, true, " AND g.GoodsNO LIKE :Keyword"},      {true, false, " AND gs.SpecBarcode = :Keyword"},
      {false, true, " AND oo.Remark LIKE :Keyword"},     {false, false, " AND oo.OrderNO = :Keyword"},
      {false, false, " AND oo.OuterOrderNO = :Keyword"},
  };
  Search s;
  // Tested before the table is indexed. The Search returned here still has its null key, which
  // OnSearch takes as nothing to bind.
  if (cause < 1 || cause > 7) return s;
  const Cause& c = kCauses[cause - 1];
  s.key = c.goods ? setup.goodsKey : setup.orderKey;
  s.filter.Add(c.condition, {{"Keyword", c.like ? Anywhere(text) : Utf8(text)}});
  return s;
}

// The number can go into the SQL text directly because it is an int already limited to 0-14. Any
// other value gives an empty filter: 3 yields " AND oo.OuterStatus=3", while -1 yields no
// condition.
db::SqlFilter StatusFilter(int value) {
  db::SqlFilter f;
  if (value >= 0 && value <= 14) f.Add(" AND oo.OuterStatus=" + std::to_string(value));
  return f;
}

std::optional<std::string> FilterBound(const std::wstring& raw) {
  std::wstring text = Trim(raw);
  // A cell without a date reads "0000-00-00 " and its time, whatever the time says.
  if (text.empty() || text.starts_with(L"0000-00-00")) return std::nullopt;
  // A bare date of ten characters is taken as midnight, so "2024-05-01" becomes "2024-05-01
  // 00:00:00". This holds for a start and an end alike.
  if (text.size() == 10) text += L" 00:00:00";
  // A text of any length but 19 gets -1 without being parsed and is refused on the next line.
  const int64_t t = text.size() == 19 ? ParseDateTimeText(text, true) : -1;
  // Formatting the parsed time back and comparing it refuses a text that parses to another moment
  // than the one it spells out.
  if (t < 0 || FormatLocalTime(t) != text) throw std::invalid_argument("bad date");
  return Utf8(text);
}

// Each range gets its parameter names from its position, so several ranges can be bound in one
// statement without clashing. If only the second range has a start, the condition is " AND
// <column> >= :From1". A range with neither bound adds nothing.
db::SqlFilter PanelFilter(const std::vector<DateRange>& ranges, const std::vector<CheckList>& checks) {
  db::SqlFilter f;
  int n = 0;
  for (const DateRange& r : ranges) {
    const std::optional<std::string> start = FilterBound(r.start), end = FilterBound(r.end);
    const std::string from = "From" + std::to_string(n), to = "To" + std::to_string(n);
    // Counted even when the range turns out to be unset, which keeps the names tied to the
    // position in the list.
    ++n;
    const std::string column = std::string(" AND ") + r.column;
    if (start && end)
      f.Add(column + " BETWEEN :" + from + " AND :" + to, {{from, *start}, {to, *end}});
    else if (start)
      f.Add(column + " >= :" + from, {{from, *start}});
    else if (end)
      f.Add(column + " <= :" + to, {{to, *end}});
  }
  for (const CheckList& c : checks) {
    // A drop-down with nothing checked, or one whose value is no array, must not narrow the list,
    // so it is skipped before an id list is built from it.
    if (!c.value.is_array() || c.value.length() == 0) continue;
    std::vector<int> ids;
    for (int i = 0; i < c.value.length(); ++i) ids.push_back(ValueToInt(c.value.get_item(i), 0));
    f.AddIdList(c.column, ids);
  }
  return f;
}

// The result lines up index by index with kMenuItems, so the two must be reordered together. For
// s=1, t=0, type=0, subtype=1 it is {false, true, true, false, true, true, false, true}: check,
// resume and complete are off, the other five are on. The sixth entry looks at the type and
// subtype alone, whatever the state.
std::array<bool, 8> MenuEnabling(int s, int t, int type, int subtype) {
  // State 14 counts as open here, so such an order can offer completion and the forced reject
  // together.
  const bool open = s != 0 && s != 12 && s != 13;
  return {s == 0,  open && t == 0,          s == 0 || s == 1 || s == 3, s == 12,
          s == 1 || s == 3, type == 0 && subtype == 1, s == 14, open};
}

namespace {
// The optional tells "not asked yet" from a stored false; without that difference a hidden item
// would cause a new read for each window. The mutex guards every access to it in this file.
struct ForcedRejectSetting {
  std::mutex mutex;
  std::optional<bool> shown;
};
// A function-local static is built on first use, so it is ready whichever caller comes first,
// including one that runs during start-up.
ForcedRejectSetting& Forced() {
  static ForcedRejectSetting s;
  return s;
}
// Another account may see it otherwise.
void ForgetForcedReject() {
  std::lock_guard<std::mutex> lock(Forced().mutex);
  Forced().shown.reset();
}
// Constructed at start-up for its side effect: it hands over ForgetForcedReject. Once that has
// run, the optional is empty and the next ForcedRejectShown reads the setting again.
const BasicTools::LoginStateReset kForgetAtLogout(&ForgetForcedReject);
}  // namespace

// The lock is held for looking and for storing, but not while the setting is read, so a slow read
// does not block other callers. Two first callers may therefore both read it; each stores its
// answer and the later one stays.
bool ForcedRejectShown() {
  {
    std::lock_guard<std::mutex> lock(Forced().mutex);
    if (Forced().shown) return *Forced().shown;
  }
  bool shown = false;
  try {
    // Only the value 1 shows the item; any other number keeps it hidden, and that answer is
    // remembered too.
    shown = BasicTools::GetSysConfigInt("show_outerstock_retcheck_force") == 1;
  } catch (const std::exception&) {
    // Hidden is the safe side; the next window asks again.
    return false;
  }
  std::lock_guard<std::mutex> lock(Forced().mutex);
  Forced().shown = shown;
  return shown;
}

}  // namespace outerstock_order_list

using namespace outerstock_order_list;

// The element handles are emptied here so that they are let go before the destructor of the base
// window runs.
COuterStockOrderListWindow::~COuterStockOrderListWindow() {
  list_ = element();
  detail_ = element();
  log_ = element();
  notes_ = element();
}

// Looks up the four lists once and keeps them for the handlers. A page may lack some of them,
// which is why the other methods test a handle before using it. If the first binding fails, the
// error is shown and the window still opens.
void COuterStockOrderListWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#order_list");
  detail_ = FindCtrl(this, "#order_detail");
  log_ = FindCtrl(this, "#log_detail");
  notes_ = FindCtrl(this, "#note_list");
  try {
    BindOrders(Setup().orderKey, db::SqlFilter());
  } catch (const std::exception& e) {
    win::MessageBoxW(nullptr, qv::Utf8ToWide(e.what()).c_str(), L"ERROR", win::MB_OK | win::MB_ICONERROR);
  }
  // menuByState is tested first, so windows without that menu never cause the setting to be read.
  // The item is switched on here only; nothing in this class hides it again.
  if (Setup().menuByState && ForcedRejectShown())
    if (const element item = FindCtrl(this, "#mnu_retcheck_force")) item.set_style_attribute(L"display", L"block");
}

// Routes page events by element selector to the handlers of this class; what the map does not take
// goes on to the base window. The handlers are tied to the pages through these ids, so renaming an
// id in a page silently disconnects its handler.
bool COuterStockOrderListWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = COuterStockOrderListWindow;
  // Static, so the table is built once and shared by every window of the family. It may hold
  // member pointers but nothing that belongs to one window.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_CLICK, &W::OnRowCurrent),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list", TABLE_ROW_DBL_CLICK, &W::OnRowOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_all", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_class", SELECT_SELECTION_CHANGED, &W::OnStatusTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort", BUTTON_CLICK, &W::OnFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#order_list > tr", POPUP_REQUEST, &W::OnMenuRequest),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_check", MENU_ITEM_CLICK, &W::OnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_again_submit", MENU_ITEM_CLICK, &W::OnResubmit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_retcheck", MENU_ITEM_CLICK, &W::OnReject),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_retcheck_force", MENU_ITEM_CLICK, &W::OnForcedReject),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_resume", MENU_ITEM_CLICK, &W::OnResume),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_over", MENU_ITEM_CLICK, &W::OnComplete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_newin", MENU_ITEM_CLICK, &W::OnNewInbound),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Searches, the tree, the filter panel and "show all" come through here, and each call replaces
// the earlier condition instead of adding to it. A null key or a page without the list does
// nothing.
void COuterStockOrderListWindow::BindOrders(const char* key, const db::SqlFilter& filter) {
  if (list_ && key) list_.xcall("page_bind", {json::value(key), filter.ToValue()});
}

// Called where current_ goes back to 0, so that the tabs do not keep showing an order that is no
// longer the current one.
void COuterStockOrderListWindow::ClearDetails() {
  for (const element& e : {detail_, log_, notes_})
    if (e) ClearListElement(e, true);
}

void COuterStockOrderListWindow::Tell(const std::wstring& text) {
  stock_lines::Tell(hwnd(), text);
  win::SetFocus(hwnd());
}

// Works on the checked row, not on the one last clicked. The search starts behind the heading
// rows, at child 1 when fixedrows is 1, and stops at the first match. When no row is checked,
// current_ keeps its value, so callers must test the returned id and not current_.
int COuterStockOrderListWindow::TakeSingle() {
  element row;
  if (list_) {
    const int fixed = list_.get_attribute_int(L"fixedrows", 0);
    for (unsigned i = fixed; i < list_.children_count() && !row; ++i) {
      const element r = list_.child(i);
      if (r.tag() == L"tr" && r.get_state(htmlayout::STATE_CHECKED)) row = r;
    }
  }
  const int id = stock_documents_list::RowId(row);
  if (id == 0) {
    Tell(L"请选择单据!");
    return 0;
  }
  current_ = id;
  return id;
}

std::vector<int> COuterStockOrderListWindow::TakeAll() {
  std::vector<int> ids;
  for (const element& row : stock_documents_list::SelectedRows(list_)) ids.push_back(stock_documents_list::RowId(row));
  return ids;
}

void COuterStockOrderListWindow::RefreshLists() {
  for (const element& e : {list_, detail_, log_, notes_})
    if (e) e.xcall("refresh", {});
}

// Loads the three detail tabs for the clicked order. A click that hits no row, or a row whose id
// is below 1, is reported as not handled.
bool COuterStockOrderListWindow::OnRowCurrent(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return false;
  current_ = stock_documents_list::RowId(row);
  if (current_ < 1) return false;
  if (detail_) detail_.xcall("bind", {json::value("outestock_detail_byid_outercount"), json::value(current_)});
  if (log_) log_.xcall("bind", {json::value("outerstock_order_log"), json::value(current_)});
  // Notes are looked up by note type and id together, so the type has to be the one OnNewNote
  // stores them with.
  if (notes_)
    notes_.xcall("bind",
                 {json::value("outerstock_order_note_list"), json::value(kOuterOrderNote), json::value(current_)});
  return true;
}

// Opens the order in its editor, read-only or not according to the state stored now, because the
// state shown in the row may be out of date. If that query fails the user is told and the editor
// opens read-only.
bool COuterStockOrderListWindow::OnRowOpen(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return false;
  current_ = stock_documents_list::RowId(row);
  int readOnly = 0;
  try {
    soci::session& s = *CreateDbConnection();
    int id = current_;
    soci::row r;
    RunSql(s, "SELECT OuterStatus FROM g_outerstock_order WHERE OrderID=:OrderID"), soci::into(r), soci::use(id);
    // An order that gives no row is treated as state 0.
    const int state = s.got_data() && r.size() > 0 ? static_cast<int>(db::CellInt(r, 0)) : 0;
    readOnly = StockUtils::OuterOrderEditable(state) ? 0 : 1;
  } catch (const std::exception&) {
    Tell(L"状态检验异常！");
    readOnly = 1;
  }
  json::value param = json::value::make_map();
  param.set_item("OrderID", json::value(current_));
  param.set_item("ReadOnly", json::value(readOnly));
  // The list is reloaded only when the editor returns 1.
  if (RunWindowModalByName("OuterStockOrderNewWindow", hwnd(), &param, nullptr) == 1 && list_)
    list_.xcall("refresh", {});
  return true;
}

void COuterStockOrderListWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Tell(L"请输入要搜索的内容");
    if (const element edit = FindCtrl(this, "#search_item")) edit.set_focus();
    return;
  }
  ClearDetails();
  current_ = 0;
  // Without a cause control this is 0, which is outside 1-7, and the list then stays as it is.
  const Search s = SearchFor(Setup(), GetCtrlInt(this, "#search_cause", 0), text);
  if (s.key) BindOrders(s.key, s.filter);
}

void COuterStockOrderListWindow::OnShowAll() {
  BindOrders(Setup().orderKey, db::SqlFilter());
  ClearDetails();
  current_ = 0;
}

// The event may name the clicked option; if it names the tree itself or nothing, the option marked
// current is used. An option without a value, like no option at all, counts as 0 and selects state
// 0, so an entry for all orders needs a value outside 0-14.
bool COuterStockOrderListWindow::OnStatusTree(const element& tree, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element option = p && p->he && p->he != tree ? p->he : tree.find_first(L"option:current");
  const int value = option ? option.get_attribute_int(L"value", 0) : 0;
  BindOrders(Setup().orderKey, StatusFilter(value));
  return true;
}

// Builds the filter from the controls this page really has, so one table serves all windows of the
// family. A bad date is thrown by PanelFilter before BindOrders is called, and the list then keeps
// what it showed.
void COuterStockOrderListWindow::OnFilter() {
  struct Range {
    const char* column;
    const char* start;
    const char* end;
  };
  // The column names go into the SQL text as they stand and must stay constants; only what the
  // controls return is bound. A range is taken when its start control exists, so a page should
  // have both or neither.
  static const Range kRanges[] = {{"oo.CreateTime", "#regtime_start", "#regtime_over"},
                                  {"oo.CHKTime", "#chktime_start", "#chktime_over"},
                                  {"oo.OuterSendTime", "#pre_rcv_start", "#pre_rcv_over"}};
  static const std::pair<const char*, const char*> kChecks[] = {
      {"oo.WarehouseID", "#warehouse"},     {"oo.WarehouseID2", "#warehouse2"},
      {"oo.OuterStatus", "#order_status"},  {"oo.RegOperatorID", "#sel_regoperator"},
      {"oo.OperatorID", "#sel_operator"},   {"oo.CHKOperatorID", "#sel_chkoperator"}};
  try {
    std::vector<DateRange> ranges;
    for (const Range& r : kRanges)
      if (FindCtrl(this, r.start))
        ranges.push_back({r.column, GetCtrlText(this, r.start, L""), GetCtrlText(this, r.end, L"")});
    std::vector<CheckList> checks;
    for (const auto& [column, selector] : kChecks)
      if (FindCtrl(this, selector)) checks.push_back({column, GetCtrlValue(this, selector)});
    BindOrders(Setup().orderKey, PanelFilter(ranges, checks));
  } catch (const std::exception&) {
    Tell(L"筛选失败！");
  }
}

// Puts the controls back without touching the list, which changes only when the filter is applied
// again.
void COuterStockOrderListWindow::OnReset() {
  const element panel = FindCtrl(this, "#div_sort");
  if (!panel) return;
  for (const element& w : panel.select_all(L"widget")) {
    std::wstring type = w.get_attribute(L"type", L"");
    // Lower-cased because the type is compared with lower-case names, so that "Date" in a page
    // works like "date".
    for (wchar_t& c : type) c = static_cast<wchar_t>(std::towlower(c));
    // A date widget given -1 would read back "-1", no date; the empty text clears it.
    if (type == L"time" || type == L"date")
      w.set_value(json::value(L""));
    else if (type == L"checkbox")
      w.set_value(json::value(0));
    else
      w.set_value(json::value(-1));
  }
}

void COuterStockOrderListWindow::OnExport() {
  if (list_) StockUtils::ExportOuterStockOrders(list_, hwnd());
}

void COuterStockOrderListWindow::OnExportLines() {
  if (!detail_) return;
  try {
    ListExport::ExportListData(detail_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(L"导出失败！");
  }
}

// Adds a note to the first checked order. Cancelling the prompt changes nothing, and a text of
// blanks is refused after trimming.
void COuterStockOrderListWindow::OnNewNote() {
  const int id = TakeSingle();
  if (id == 0) return;
  std::wstring text;
  if (!PromptText(text, L"便签内容:", hwnd(), L"内部便签", L"", kPromptArea, nullptr)) return;
  text = Trim(text);
  if (text.empty()) {
    Tell(L"便签不能为空！");
    return;
  }
  try {
    // One guard spans the note and its log line, and Commit is reached only after both calls have
    // returned, so a failure of the second does not leave a note without its log entry.
    CTransactionGuard guard(CreateDbConnection());
    StockUtils::AddDocumentNote(kOuterOrderNote, id, text);
    StockUtils::InsertOuterStockOrderLog(id, L"添加便签：" + text, BasicTools::GetCurrentUserId());
    guard.Commit();
  } catch (const std::exception&) {
    Tell(L"操作失败!");
    return;
  }
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

// Takes the first selected note. Its id, writer and old text come from the row itself, so the page
// must supply them as attributes.
void COuterStockOrderListWindow::OnChangeNote() {
  const std::vector<element> chosen = stock_documents_list::SelectedRows(notes_);
  const element note = chosen.empty() ? element() : chosen.front();
  const int noteId = stock_documents_list::RowId(note);
  if (noteId == 0) {
    Tell(L"请选择要修改的便签!");
    return;
  }
  const wchar_t kNotYours[] = L"你不是此条便签的创建者，不能修改此便签!";
  // Asked first so that nobody types a text that would be refused; the statement is
  // what keeps another user's note as it is.
  if (note.get_attribute_int(L"data-RegOperator", 0) != BasicTools::GetCurrentUserId()) {
    Tell(kNotYours);
    return;
  }
  const std::wstring old = note.get_attribute(L"data-NoteInfo", L"");
  std::wstring text;
  if (!PromptText(text, L"便签内容:", hwnd(), L"修改内部便签", old.c_str(), kPromptArea, nullptr)) return;
  text = Trim(text);
  if (text.empty()) {
    Tell(L"便签不能为空！");
    return;
  }
  // An unchanged text ends here, so it causes neither a write nor a log line saying that A became
  // A.
  if (text == old) return;
  try {
    CTransactionGuard guard(CreateDbConnection());
    // False means the statement changed no note of this user. The transaction is ended before the
    // message is shown, and no log line is written.
    if (!StockUtils::ChangeDocumentNote(kOuterOrderNote, noteId, text)) {
      guard.Rollback();
      Tell(kNotYours);
      return;
    }
    // Logged under the order the note belongs to, which the row carries, and with both texts:
    // changing A to B gives "修改便签:由A改为B".
    StockUtils::InsertOuterStockOrderLog(note.get_attribute_int(L"data-TargetID", 0),
                                         L"修改便签:由" + old + L"改为" + text, BasicTools::GetCurrentUserId());
    guard.Commit();
  } catch (const std::exception&) {
    Tell(L"操作失败!");
    return;
  }
  if (notes_) notes_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}
