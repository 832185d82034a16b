// How lists are driven: the methods by name, the pager and page-size wiring made when
// the behavior attaches, automatic binding, the right button, F5 and the export loop.
#include <algorithm>
#include <cwctype>
#include <limits>
#include <map>

#include "app/base/base_window.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/framework/view.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "widgets/db_list/list_export_rows.h"
#include "widgets/db_list/list_internal.h"
#include "widgets/list_rows/list_rows.h"

using htmlayout::db_list_behavior;
using htmlayout::dom::element;
using query_params = db_list_behavior::query_params;
using namespace dblist;

// Answers false for a row it counted as well, so that the select it serves goes on to the next
// match instead of stopping. With minIndex 2, matches at indexes 0, 2 and 5 add 2 to the counter.
bool CountRowsFromIndex(const element& he, int& counter, int minIndex) {
  if (static_cast<int>(he.index()) >= minIndex) ++counter;
  return false;
}

namespace htmlayout {

namespace {

// One object for the lists of the process: what differs from list to list is read through
// GetQueryParams(list) in each call, so a member added here would be shared between lists.
db_list_behavior g_dbList;

// The list a handler belongs to, found again by its uid: nothing when it is gone.
struct ListRef {
  // A plain pointer that does not own the document; uid is looked up in it again on each get().
  Document* doc = nullptr;
  unsigned uid = 0;
  explicit ListRef(const element& list) : doc(list.document()), uid(list.uid()) {}
  // An element that still exists but was taken out of its page counts as gone too. Handlers
  // therefore test the answer before they use it.
  element get() const {
    element e = doc ? doc->GetElementByUID(uid) : element();
    return e && e.is_connected() ? e : element();
  }
};

// A value_count of -1 marks a list whose statement has not been bound yet. A null q is accepted
// and answers false, so callers can pass what GetQueryParams gave without a test of their own.
bool Bound(const query_params* q) {
  return q && q->value_count != -1;
}

std::vector<element> DataRows(const element& list);

// Shows page `to`. A page that cannot be read changes nothing: the rows and the
// page number shown stay, so the next press asks for the same page again.
void ShowPage(const element& list, query_params& q, int to, json::value& result) {
  const int from = q.page_index;
  // The old rows are detached, not destroyed: this vector keeps them whole while the new page is
  // read, and they can be put back in the same order if the read fails.
  std::vector<element> shown = DataRows(list);
  for (const element& row : shown) row.detach();
  json::value step;
  ShowWaitCursor();
  // Set before the fill, which is handed q and takes the page to read from it; `from` is what
  // restores it after a failure.
  q.page_index = to;
  const bool filled = db_list_behavior::FillRowsWithRetry(list, q, step);
  RestoreCursor();
  if (filled) {
    for (const element& row : shown) row.destroy();
    db_list_behavior::SetListStatus(list, "selected_count", 0);
    db_list_behavior::ClearCascadeViews(list);
  } else {
    // A failed fill may have left some rows of the new page behind, so these are cleared before
    // the old ones are appended again. The selection count and the cascade views are left alone
    // here, since the rows they belong to are back.
    ClearListElement(list, false);
    for (const element& row : shown) list.append(row);
    q.page_index = from;
    list.update();
  }
  db_list_behavior::UpdatePagerButtons(q, list);
  // The fill reports into `step`, and the caller's result is written for an error alone; a page
  // shown well leaves it as it was.
  if (IsErrorResult(step)) result = step;
}

bool CountRowsWithRetry(const element& list, query_params& q, json::value& result) {
  bool mayRepeat = false;
  // CountRows says through mayRepeat whether its failure is one that a fresh connection may cure.
  // The second run below passes null instead, so a count is repeated once at most.
  if (db_list_behavior::CountRows(list, q, result, &mayRepeat)) return true;
  // The tests stand in this order so that the connection is renewed for a repeatable failure
  // alone. A config list reads the local file, which a reconnect of the database would not help.
  if (!mayRepeat || IsConfigList(list) || !ReconnectDb()) return false;
  return db_list_behavior::CountRows(list, q, result, nullptr);
}

std::vector<element> DataRows(const element& list) {
  std::vector<element> rows;
  // A negative fixedrows counts as 0 before it becomes unsigned; otherwise it would turn into a
  // huge start index and no row would be found. With fixedrows 1 and four children the answer is
  // children 1 to 3. The rows are collected in a vector first, so callers may detach them while
  // walking it.
  const int fixed = list.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = static_cast<unsigned>(std::max(fixed, 0)); i < list.children_count(); ++i)
    rows.push_back(list.child(i));
  return rows;
}

// Rows ticked with listview-select carry `check` as well: it follows the new states.
void FollowCheckMarks(const element& list) {
  const auto names = list.behaviors();
  if (std::find(names.begin(), names.end(), L"listview-select") != names.end())
    listview_select_behavior::SyncCheckMarks(list);
}

// Rows out of view are unchecked rather than skipped, so a choice made before they were hidden
// does not survive where the user cannot see it. The count covers the visible rows, the same ones
// that end up checked.
void SelectAll(const element& list) {
  int count = 0;
  for (const element& row : DataRows(list)) {
    // The first argument of set_state names the states to set and the second those to clear; this
    // call clears the current row's mark and sets nothing.
    row.set_state(0, STATE_CURRENT);
    if (row.is_visible()) {
      row.set_state(STATE_CHECKED);
      ++count;
    } else {
      row.set_state(0, STATE_CHECKED);
    }
  }
  FollowCheckMarks(list);
  db_list_behavior::SetListStatus(list, "selected_count", count);
  list.update();
}

void ReverseSelection(const element& list) {
  ShowWaitCursor();
  int count = 0;
  for (const element& row : DataRows(list)) {
    row.set_state(0, STATE_CURRENT);
    // Hidden rows take the other branch and end unchecked whatever they were. Three rows that are
    // checked, unchecked and hidden thus become unchecked, checked and unchecked, with a count of
    // 1.
    if (row.is_visible() && !row.get_state(STATE_CHECKED)) {
      row.set_state(STATE_CHECKED);
      ++count;
    } else {
      row.set_state(0, STATE_CHECKED);
    }
  }
  FollowCheckMarks(list);
  db_list_behavior::SetListStatus(list, "selected_count", count);
  list.update();
  RestoreCursor();
}

// `keep`, a row the caller chooses next, keeps its states (no restyle of a row chosen
// again) but ends with the check mark of an unchosen row, as a walk of every row left it.
void UnselectAll(const element& list, const element& keep = element()) {
  ShowWaitCursor();
  const auto names = list.behaviors();
  const bool marks = std::find(names.begin(), names.end(), L"listview-select") != names.end();
  // The two kinds of list write an unchosen row differently: a checkable one keeps check="0" on
  // it, while another list with listview-select has no `check` attribute on it at all.
  const bool checkable = marks && list.has_attribute(L"checkable");
  const unsigned fixed = static_cast<unsigned>(std::max(list.get_attribute_int(L"fixedrows", 0), 0));
  // A scan desk unselects per scan on lists of thousands of rows: only the rows holding a
  // choice, or a mark to take away, are touched.
  for (const element& row : list.kids_marked(fixed, STATE_CURRENT | STATE_CHECKED, marks && !checkable ? L"check" : L"")) {
    // The states of `keep` are spared here, but the next line still takes its check mark away, as
    // it does for the other rows.
    if (row != keep) row.set_state(0, STATE_CURRENT | STATE_CHECKED);
    if (marks && !checkable && row.get_attribute(L"check")) row.remove_attribute(L"check");
  }
  // Every row of a checkable list carries its mark, rows added since the last walk too.
  if (checkable)
    for (const element& row : DataRows(list))
      if (const wchar_t* now = row.get_attribute(L"check"); !now || std::wstring_view(now) != L"0")
        row.set_attribute(L"check", L"0");
  db_list_behavior::SetListStatus(list, "selected_count", 0);
  list.update();
  RestoreCursor();
}

void CountCheckedRows(const element& list) {
  int count = 0;
  // The selector finds checked fixed rows as well; they are dropped afterwards by their index in
  // CountRowsFromIndex.
  const int fixed = list.get_attribute_int(L"fixedrows", 0);
  list.select(L":root > tr:checked,:root > tr[check=1]",
              [&](const element& row) { return CountRowsFromIndex(row, count, fixed); });
  db_list_behavior::SetListStatus(list, "selected_count", count);
}

// ---- refresh_columns ----

void ShowColumnAt(const element& list, unsigned at, unsigned target, bool first) {
  // Goes through every row of the list, header and fixed rows included, so that a column moves as
  // a whole. A row with too few cells to have one at `at` is passed over.
  for (const element& row : list.select_all(L":root > tr")) {
    element cell = row.child(at);
    if (!cell) continue;
    if (at != target) {
      // The two cells trade places, so the one that stood at `target` is now at `at`.
      // RefreshColumns has to look up each column's index anew for this reason.
      if (element other = row.child(target)) cell.swap(other);
    }
    cell.remove_attribute(L"hidden");
    if (first)
      cell.set_attribute(L"first", L"");
    else
      cell.remove_attribute(L"first");
  }
}

// The cell stays where it is and is merely marked hidden. It also loses `first`, which it may
// carry from an earlier layout in which it led the row.
void HideColumnAt(const element& list, unsigned at) {
  for (const element& row : list.select_all(L":root > tr")) {
    if (element cell = row.child(at)) {
      cell.set_attribute(L"hidden", L"");
      cell.remove_attribute(L"first");
    }
  }
}

bool RefreshColumns(const element& list, const query_params& q) {
  std::vector<std::string> visible, hidden;
  std::map<std::string, std::wstring> captions;
  // The layout is read again by the statement's name, and the rows already shown are rearranged to
  // match it; no row is read from the database for this.
  db_list_behavior::ParseColumnLayout(q.statement, visible, hidden, captions);
  element firstRow = FirstRow(list);
  if (visible.empty() || !firstRow) return false;
  unsigned target = 0;
  bool firstFound = true;
  // A generated header row names its columns by hf, a page's own header or a data
  // row by field.
  auto cellOf = [&](const std::string& column) {
    element cell = firstRow.find_first(L"td[field=" + Quote(column) + L"]");
    return cell ? cell : firstRow.find_first(L"td[hf=" + Quote(column) + L"]");
  };
  // Places below `target` are settled, and each step swaps the next column into its place. With
  // cells a, b, c and a layout of c, a: c swaps with a to give c, b, a, then a swaps with b to
  // give c, a, b.
  for (const std::string& column : visible) {
    element cell = cellOf(column);
    if (cell) {
      // `first` goes to the first layout column that has a cell, which need not be the first one
      // the layout names.
      ShowColumnAt(list, cell.index(), target, firstFound);
      firstFound = false;
    }
    ++target;
  }
  // Runs after the visible columns are in place, since the swaps above change the indexes. A
  // column named in both lists ends hidden.
  for (const std::string& column : hidden) {
    if (element cell = cellOf(column)) HideColumnAt(list, cell.index());
  }
  list.update();
  return true;
}

// ---- fields ----

bool Fields(const element& list, const query_params& q, json::value& result) {
  std::vector<std::string> visible, hidden;
  std::map<std::string, std::wstring> captions;
  const bool parsed = db_list_behavior::ParseColumnLayout(q.statement, visible, hidden, captions);
  json::value names = json::value::make_array(), descs = json::value::make_array();
  const wchar_t* templSel = list.get_attribute(L"row_template");
  // With neither a row template nor a header of the page's own, the layout's texts alone give the
  // answer; otherwise the template's cells decide which fields there are.
  if (!templSel && !list.has_attribute(L"udf_header")) {
    if (!parsed) {
      // The return value tells handle_method_call whether the call was handled, and `result` is
      // what the caller reads. A layout that cannot be parsed gives false for both, while one
      // without captions is handled with a result of false.
      result = json::value(false);
      return false;
    }
    if (captions.empty()) {
      result = json::value(false);
      return true;
    }
    for (const std::string& column : visible) {
      names.append(json::value(column));
      // Names and captions are two parallel arrays, so a column without a caption still adds an
      // empty text to keep the indexes in step.
      auto it = captions.find(column);
      descs.append(json::value(it == captions.end() ? std::wstring() : it->second));
    }
  } else {
    element templ = templSel ? list.root().find_first(templSel) : element();
    element header = FirstRow(list);
    if (templ) {
      for (const element& cell : templ.select_all(L"[field]:not([not_bind])")) {
        const std::string field = qv::WideToUtf8(cell.get_attribute(L"field", L""));
        // A visible list from the layout narrows the template's fields; an empty one lets them all
        // through.
        if (!visible.empty() && std::find(visible.begin(), visible.end(), field) == visible.end()) continue;
        names.append(json::value(field));
        auto it = captions.find(field);
        if (list.has_attribute(L"udf_header") || it == captions.end()) {
          // The caption is taken from the header cell at the same index as the template cell,
          // which relies on header and template having their columns in the same order.
          element h = header ? header.child(cell.index()) : element();
          descs.append(json::value(h ? h.text() : std::wstring()));
        } else {
          descs.append(json::value(it->second));
        }
      }
      // The template element may be bound to a field itself; that field comes after those of its
      // cells, with the template's own text as its caption.
      const std::wstring own = templ.get_attribute(L"field", L"");
      if (!own.empty() && !templ.has_attribute(L"not_bind")) {
        names.append(json::value(own));
        descs.append(json::value(templ.text()));
      }
    }
  }
  result = json::value::make_map();
  result.set_item("fields", names);
  result.set_item("descs", descs);
  return true;
}

// ---- export ----

std::map<long long, db_list_behavior::RowVisitor>& Visitors() {
  // Handlers are kept here by number because a method call carries json values, not functions:
  // IssueRowVisitor gives out the number, foreach finds the handler by it, and ReleaseRowVisitor
  // drops it.
  static std::map<long long, db_list_behavior::RowVisitor> visitors;
  return visitors;
}
long long g_nextVisitor = 0x5A17;
// 0 means not read yet; ExportPageSize fills it once the setting could be read.
int g_exportPageSize = 0;
// Set while a page binds its own choice lists (UI thread only).
bool g_autoBinding = false;

// One page of the export; true when a full page came and the next may follow.
bool ForEachPage(const element& list, const query_params& q, int page, int size,
                 const db_list_behavior::RowVisitor& onRow, json::value& result, bool* mayRepeat) {
  // Cleared first, so that the early returns below, which a new connection would not change, are
  // not taken for repeatable failures.
  if (mayRepeat) *mayRepeat = false;
  int rows = 0;
  try {
    const db::ListStatement ls = db::BuildStatementText(q.statement, ToSqlValues(q.values));
    if (!ls.error.empty()) {
      result = ErrorResult(db::kErrUsage, ls.error);
      return false;
    }
    if (ls.sql.empty()) {
      result = json::value(false);
      return false;
    }
    const std::string sql = ExportPageSql(ls.sql, LeftOutColumns(list), q.server_paging, page, size);
    // Declared before `st` and therefore destroyed after it: what BindListValues puts in here
    // lasts as long as the statement does.
    CAnyTypeHolderList holders;
    soci::statement st(ListSession(list));
    db::BindListValues(st, holders, ls);
    soci::row row;
    st.exchange(soci::into(row));
    st.alloc();
    st.prepare(sql);
    st.define_and_bind();
    bool goOn = true;
    // execute(true) already brings the first row, so the body runs before the first fetch. An
    // empty page never enters the loop and leaves `rows` at 0.
    for (bool got = st.execute(true); got; got = st.fetch()) {
      ++rows;
      if (!onRow(row)) {
        goOn = false;
        break;
      }
    }
    result = json::value(true);
    // A full page is the sign that more may follow. With 1200 rows and a size of 500 the third
    // page brings 200 and ends the export; with exactly 1000 a third, empty page is read to learn
    // that. A visitor's false ends it too, with the result still true.
    return goOn && rows >= size;
  } catch (const soci::soci_error& e) {
    result = ErrorResult(e);
    // Rows already handed on would come twice from a repeated page.
    if (mayRepeat) *mayRepeat = rows == 0 && MayRepeatAfterReconnect(e, false);
    return false;
  }
}

// ---- wiring ----

void CallOnClick(const element& root, const element& list, const wchar_t* attr, const char* method) {
  const wchar_t* sel = list.get_attribute(attr);
  // The attribute holds a selector that is searched from the page's root. A list without it, or a
  // page without such a button, just goes unwired. The search is made once, on attaching, so a
  // button put in later is not found.
  if (!sel) return;
  element button = root.find_first(sel);
  if (!button) return;
  // The handler lives on the button and may outlast the list, so it captures the reference and not
  // the element. `method` is captured as a bare pointer, which is why callers pass string
  // literals.
  ListRef ref(list);
  AttachBehaviorEventFunction(
      [ref, method](BEHAVIOR_EVENT_PARAMS&) {
        if (element l = ref.get()) l.xcall(method, {});
        return false;
      },
      button, BUTTON_CLICK);
}

void SavePageSize(const element& he, int n) {
  win::HWND hwnd = qvview::GetViewWindow(he);
  auto* w = hwnd ? reinterpret_cast<CCoolWindow*>(win::GetWindowLongPtrW(hwnd, win::GWLP_USERDATA)) : nullptr;
  // The cast also takes a null `w`, so a missing window and a window of another class both end in
  // the return below. The size is stored under the window's name and is thus shared by the lists
  // in that window.
  auto* base = dynamic_cast<CBaseWindow*>(w);
  if (!base) return;
  const std::string name = GetWindowRegistryName(base);
  if (name.empty()) return;
  try {
    // The window's name and the size are bound: neither ever becomes SQL text.
    std::string key = "local_pagesize_" + name;
    LocalConfigSession() << "insert or replace into config(key, value) values(:k, :v)", soci::use(key, "k"),
        soci::use(n, "v");
  } catch (const std::exception&) {
    // Remembering the size is a convenience; the list pages by it anyway.
  }
}

}  // namespace

void OnPageSizeEdited(const element& he) {
  int n = ElementValueInt(he, 0);
  // The range is 1 to 2000: 2000 is kept, while 0, 2001 or a text that is no number (which reads
  // as 0) becomes 30. The field's value and its attribute are both rewritten so that they agree.
  if (n < 1 || n >= 2001) {
    he.set_value(json::value(30));
    he.set_attribute(L"value", L"30");
    n = 30;
  }
  // A size above 999 is accepted for use but not remembered. Editing does not page the list again
  // by itself; that is done by OnPageSizeSelected.
  if (n <= 999) SavePageSize(he, n);
}

void OnPageSizeSelected(const element& he, const element& list) {
  const int n = ElementValueInt(he, 0);
  if (n <= 0) return;
  if (n <= 999) SavePageSize(he, n);
  list.xcall("page_size", {json::value(n)});
}

void OnAutoBind(const element& list) {
  const std::wstring key = list.get_attribute(L"auto_bind", L"");
  // Page attributes name catalog statements; any other text is not run.
  if (key.empty() || !FindCatalogRecord(qv::WideToUtf8(key))) return;
  std::wstring type = list.get_attribute(L"type", L"");
  // Lower-cased because the type names below are compared exactly. The tag needs no such step, as
  // tags are kept in lower case.
  for (auto& c : type) c = static_cast<wchar_t>(std::towlower(c));
  const std::wstring tag = list.tag();
  const char* method = nullptr;
  if (tag == L"table")
    method = list.has_attribute(L"page_size") ? "page_bind" : "bind";
  else if (type == L"tree")
    method = "bind_tree";
  else if (type == L"select")
    method = "bind_list";
  else if (type == L"select-dropdown")
    method = "bind_select";
  else if (!list.has_attribute(L"type") && tag == L"menu")
    method = "bind_list";
  if (!method) return;
  // The former value is put back instead of plain false, so a bind that sets off another automatic
  // bind still counts as automatic once the inner one is done.
  const bool outer = g_autoBinding;
  g_autoBinding = true;
  list.xcall(method, {json::value(key)});
  g_autoBinding = outer;
}

db_list_behavior::db_list_behavior() : behavior(HANDLE_MOUSE | HANDLE_KEY | HANDLE_METHOD_CALL, "db-list") {}

void db_list_behavior::attached(dom::element list) {
  const element root = list.root();
  CallOnClick(root, list, L"next_page_btn", "next_page");
  CallOnClick(root, list, L"prev_page_btn", "prev_page");
  CallOnClick(root, list, L"last_page_btn", "last_page");
  CallOnClick(root, list, L"first_page_btn", "first_page");
  if (const wchar_t* sel = list.get_attribute(L"goto_page_btn")) {
    element button = root.find_first(sel);
    // The button's `page` attribute is the selector of the field where the number is typed;
    // without it there is nothing to read, and no handler is attached.
    if (button && button.has_attribute(L"page")) {
      const std::wstring pageSel = button.get_attribute(L"page", L"");
      ListRef ref(list);
      AttachBehaviorEventFunction(
          [ref, pageSel](BEHAVIOR_EVENT_PARAMS&) {
            element l = ref.get();
            if (!l) return false;
            const std::wstring text = ElementValueText(l.root().find_first(pageSel), L"");
            wchar_t* end = nullptr;
            const long n = std::wcstol(text.c_str(), &end, 10);
            // The whole text has to be a number of at least 1: an empty text, "12a", "0" and "-3"
            // do nothing. People count pages from 1 and goto_page from 0, so "3" is sent as 2; a
            // number past the end is cut down there.
            if (text.empty() || end == text.c_str() || *end || n < 1) return false;
            // A number past any page is the last page, not what its low bits make.
            const long page = std::min<long>(n - 1, std::numeric_limits<int>::max());
            l.xcall("goto_page", {json::value(static_cast<int>(page))});
            return false;
          },
          button, BUTTON_CLICK);
    }
  }
  CallOnClick(root, list, L"refresh_btn", "refresh");
  CallOnClick(root, list, L"select_all_btn", "select_all");
  CallOnClick(root, list, L"rselect_btn", "rselect_all");
  CallOnClick(root, list, L"show_all_btn", "show_all");
  CallOnClick(root, list, L"unshow_all_btn", "unshow_all");

  const wchar_t* pageSize = list.get_attribute(L"page_size");
  // A page_size that begins with a digit is the size itself. Anything else is the selector of the
  // element holding it, and that element is then watched for edits and for a new selection.
  if (pageSize && !(*pageSize >= L'0' && *pageSize <= L'9')) {
    if (element sizeElem = root.find_first(pageSize)) {
      ListRef ref(list);
      // The element's own handler names it by uid: holding the element itself would
      // keep it, and with it its document's nodes, alive for ever.
      ListRef sizeRef(sizeElem);
      AttachBehaviorEventFunction(
          [](BEHAVIOR_EVENT_PARAMS& p) {
            OnPageSizeEdited(p.heTarget);
            return false;
          },
          sizeElem, EDIT_VALUE_CHANGED);
      AttachBehaviorEventFunction(
          [ref, sizeRef](BEHAVIOR_EVENT_PARAMS&) {
            element l = ref.get(), size = sizeRef.get();
            if (l && size) OnPageSizeSelected(size, l);
            return false;
          },
          sizeElem, SELECT_SELECTION_CHANGED);
    }
  }
  if (list.has_attribute(L"selected_count")) {
    ListRef ref(list);
    // Each of these events counts the checked rows afresh from their states instead of adding to
    // the last number, so a missed event cannot leave the count wrong for good.
    for (unsigned code : {unsigned(TABLE_ROW_CLICK), unsigned(TABLE_ROW_DBL_CLICK), 257u}) {
      AttachBehaviorEventFunction(
          [ref](BEHAVIOR_EVENT_PARAMS&) {
            if (element l = ref.get()) CountCheckedRows(l);
            return false;
          },
          list, code);
    }
  }
  if (!list.get_attribute(L"auto_bind", L"").empty()) {
    // The handler sits on the page's root, which stays when the list is removed; by then get()
    // finds nothing and no bind is made.
    ListRef ref(list);
    AttachBehaviorEventFunction(
        [ref](BEHAVIOR_EVENT_PARAMS&) {
          // Every list of the page binds on the same event: never consume it.
          if (element l = ref.get()) OnAutoBind(l);
          return false;
        },
        root, ComponentAttachedEvent);
  }
}

bool db_list_behavior::handle_mouse(dom::element list, MOUSE_PARAMS& p) {
  if (p.cmd != MOUSE_UP || !(p.button_state & PROP_MOUSE_BUTTON) || list.tag() != L"table") return false;
  element row = p.target ? p.target.find_nearest_parent(L"tr") : element();
  // A row that is already checked is left alone, so a right click on one of several chosen rows
  // keeps them all chosen. The parent test turns away rows of a table nested inside a cell.
  if (!row || !row.is_visible() || row.parent() != list || row.get_state(STATE_CHECKED)) return false;
  if (static_cast<int>(row.index()) < list.get_attribute_int(L"fixedrows", 0)) return false;
  // The others are cleared first and the clicked row is chosen afterwards. Passing it as `keep`
  // spares it from losing and regaining its states. The event is not consumed, so a context menu
  // can still follow.
  UnselectAll(list, row);
  row.set_state(STATE_CHECKED | STATE_CURRENT);
  row.update();
  return false;
}

bool db_list_behavior::handle_key(dom::element list, KEY_PARAMS& p) {
  if (p.cmd != KEY_DOWN || p.key_code != VK_F5 || list.has_attribute(L"disable_f5")) return false;
  list.xcall("refresh", {});
  return true;
}

void db_list_behavior::ForEachRow(const element& list, const RowVisitor& onRow, json::value& result) {
  query_params* q = GetQueryParams(list);
  if (!Bound(q)) {
    result = json::value(false);
    return;
  }
  // Read once for the whole run: a page's place is its number times the size, so a size that
  // changed midway would skip or repeat rows.
  const int size = ExportPageSize();
  for (int page = 0;; ++page) {
    bool mayRepeat = false;
    // Pages follow each other until one is short, the visitor stops or an error is met. A page
    // that failed before handing on a row is run once more after a reconnect; the repeat gets null
    // and so cannot ask for another. The last page's outcome stays in `result`.
    bool more = ForEachPage(list, *q, page, size, onRow, result, &mayRepeat);
    if (!more && mayRepeat && !IsConfigList(list) && ReconnectDb())
      more = ForEachPage(list, *q, page, size, onRow, result, nullptr);
    if (!more) return;
  }
}

json::value db_list_behavior::IssueRowVisitor(RowVisitor onRow) {
  const long long id = ++g_nextVisitor;
  Visitors()[id] = std::move(onRow);
  return json::value(id);
}

void db_list_behavior::ReleaseRowVisitor(const json::value& handle) {
  // A handle that is not a number reads as 0, which is never issued, so erasing it changes
  // nothing. Releasing a handle twice is harmless for the same reason.
  Visitors().erase(handle.get(0LL));
}

int db_list_behavior::ExportPageSize() {
  if (g_exportPageSize > 0) return g_exportPageSize;
  std::string value;
  soci::indicator ind = soci::i_null;
  try {
    soci::session& s = *CreateDbConnection();
    s << "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='sys_common_export_pagesize'", soci::into(value, ind);
  } catch (const std::exception&) {
    // Unreadable now: page by the least size and read again next time.
    return 500;
  }
  // A missing row, a null or a text that is no number gives 0, and the least size of 500 then
  // applies: "200" becomes 500, "2000" stays 2000. The result is kept for the rest of the process.
  const int n = ind == soci::i_ok ? std::atoi(value.c_str()) : 0;
  g_exportPageSize = std::max(n, 500);
  return g_exportPageSize;
}

void db_list_behavior::ResetExportPageSizeForTest() {
  g_exportPageSize = 0;
}

bool db_list_behavior::handle_method_call(dom::element list, METHOD_PARAMS& prm) {
  if (prm.methodID != XCALL) return false;
  auto& x = static_cast<XCALL_PARAMS&>(prm);
  std::vector<json::value> argv;
  for (const auto& a : x.argv) {
    // The arguments end at the first undefined one; values after it are not seen, and argc counts
    // those before it.
    if (a.is_undefined()) break;
    argv.push_back(a);
  }
  std::string name = x.method_name;
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t argc = argv.size();
  json::value& result = x.retval;

  // The comma drops what Bind returns and answers true: the call counts as handled even when the
  // bind fails, and the failure is told through `result`. The method names below follow the same
  // rule where they use this form.
  if (name == "bind" && argc >= 1) return Bind(list, argv, result), true;
  if (name == "page_bind" && argc >= 1) return PageBind(list, argv, result), true;
  if (name == "new_page_bind" && argc >= 1) return NewPageBind(list, argv, result), true;
  if (name == "xbind" && argc >= 2) return XBind(list, argv, result), true;
  if ((name == "bind_tree" || name == "bind_select" || name == "bind_list") && argc >= 1) {
    query_params* bq = GetQueryParams(list);
    if (!bq) return result = json::value(false), true;
    const ListBindMode mode = name == "bind_tree" ? Tree : name == "bind_select" ? Dropdown : Options;
    if (!SetQueryWithRetry(list, *bq, argv[0], mode, 1, argv, result)) return true;
    // A window's own bind without `cache` reads afresh (it may follow a write); a
    // page's open-time binds share the login's rows.
    const bool useCache = list.has_attribute(L"cache") || (g_autoBinding && LoginReadsRemembered());
    if (mode == Tree) {
      BindTree(list, *bq, result, useCache);
    } else {
      // A dropdown's options live in an element of their own, while the value belongs to the list.
      // The value is therefore read before the options are replaced and handed to
      // AdjustDropdownValue afterwards.
      const element target = mode == Dropdown ? DropdownTarget(list) : list;
      // The engine forgets a dropdown's value with the option that carried it.
      const json::value before = mode == Dropdown ? list.get_value() : json::value();
      BindOptions(*bq, target, IsConfigList(list), ValueAttrName(list), list.get_attribute_int(L"fixedrows", 0),
                  result, useCache);
      if (mode == Dropdown) AdjustDropdownValue(list, target, before);
    }
    return true;
  }

  query_params* q = GetQueryParams(list);
  if (name == "attach" && argc >= 1) {
    if (!q) return true;
    q->statement = argv[0].to_utf8();
    // The kept text was built for the former statement, so it must go when the statement changes.
    // attach prepares the columns but runs neither a count nor a fill.
    q->query_text.reset();
    q->mode = AllRows;
    if (argc >= 2 && argv[1].is_int() && argv[1].get(0) > 0) q->page_size = argv[1].get(0);
    UpdatePagerButtons(*q, list);
    SetListStatus(list, "selected_count", 0);
    std::vector<std::string> fields;
    element templ;
    json::value prepared;
    if (!PrepareColumns(fields, templ, list, *q, prepared)) result = json::value(false);
    return true;
  }
  if (name == "next_page" || name == "prev_page" || name == "first_page" || name == "last_page") {
    if (!Bound(q) || q->page_count < 1) return false;
    int to = q->page_index;
    if (name == "next_page" && q->page_index + 1 < q->page_count) to = q->page_index + 1;
    if (name == "prev_page" && q->page_index > 0) to = q->page_index - 1;
    if (name == "first_page") to = 0;
    if (name == "last_page") to = q->page_count - 1;
    // At either end next_page, prev_page and first_page have nowhere to go and report the call as
    // not handled. last_page reads its page again even when it is the one shown.
    if (to == q->page_index && name != "last_page") return false;
    ShowPage(list, *q, to, result);
    return true;
  }
  if (name == "goto_page" && argc >= 1) {
    if (!Bound(q) || q->page_count < 1) return false;
    // The page counts from 0 and is brought into range: with five pages -2 becomes 0 and 99
    // becomes 4. Asking for the page already shown is handled without reading anything.
    int page = std::max(argv[0].get(0), 0);
    if (page >= q->page_count) page = q->page_count - 1;
    if (page == q->page_index) return true;
    ShowPage(list, *q, page, result);
    return true;
  }
  if (name == "refresh") {
    if (!Bound(q)) return true;
    if (q->mode == AllRows || q->mode == Paged) {
      ShowWaitCursor();
      ClearListElement(list, false);
      // The count runs first, and a fill follows just when it succeeded; after a failed count the
      // list stays without rows and `result` has the error.
      if (CountRowsWithRetry(list, *q, result)) FillRowsWithRetry(list, *q, result);
      RestoreCursor();
      UpdatePagerButtons(*q, list);
      SetListStatus(list, "selected_count", 0);
      ClearCascadeViews(list);
      list.update();
    } else if (q->mode == Tree) {
      ClearListElement(list, true);
      BindTree(list, *q, result, false);
      ClearCascadeViews(list);
    } else {
      const element target = q->mode == Dropdown ? DropdownTarget(list) : list;
      BindOptions(*q, target, IsConfigList(list), ValueAttrName(list), list.get_attribute_int(L"fixedrows", 0),
                  result, false);
      ClearCascadeViews(list);
    }
    return true;
  }
  if (name == "refresh_columns") {
    if (!Bound(q) || (q->mode != AllRows && q->mode != Paged)) return true;
    result = json::value(RefreshColumns(list, *q));
    return true;
  }
  if (name == "show_all") {
    if (!Bound(q) || q->mode != Paged) return false;
    json::value step;
    ShowWaitCursor();
    ClearListElement(list, true);
    // The mode is what the fill goes by, so it changes first. page_size is left as it was, which
    // lets unshow_all return to pages of the same size.
    q->mode = AllRows;
    FillRowsWithRetry(list, *q, step);
    RestoreCursor();
    UpdatePagerButtons(*q, list);
    for (const char* s : {"selected_count", "total_page", "current_page"}) SetListStatus(list, s, 0);
    if (IsErrorResult(step)) result = step;
    return true;
  }
  if (name == "unshow_all") {
    if (!Bound(q) || q->mode != AllRows || q->page_size <= 0) return false;
    json::value step;
    ShowWaitCursor();
    ClearListElement(list, true);
    q->mode = Paged;
    FillRowsWithRetry(list, *q, step);
    RestoreCursor();
    UpdatePagerButtons(*q, list);
    SetListStatus(list, "selected_count", 0);
    if (IsErrorResult(step)) result = step;
    return true;
  }
  if (name == "select_all") {
    if (list.has_attribute(L"multiple")) SelectAll(list);
    return true;
  }
  if (name == "rselect_all") return ReverseSelection(list), true;
  if (name == "unselect_all") {
    // given a row's index, that row is the one chosen next (BasicTools::UnselectAllRows)
    const element keep = argc == 1 && argv[0].is_int() ? list.child(static_cast<unsigned>(argv[0].get(0))) : element();
    return UnselectAll(list, keep), true;
  }
  if (name == "clear_all") {
    ShowWaitCursor();
    ClearListElement(list, true);
    SetListStatus(list, "selected_count", 0);
    // an emptied list has no rows left to count on any page
    if (q && q->shown_rows >= 0 && (q->mode == Paged || q->mode == AllRows)) {
      q->row_count = 0;
      q->page_index = 0;
      // 0 pages for a list that is paged, -1 for one without a page size. The next and last page
      // calls refuse both, since they need at least one page.
      q->page_count = q->page_size >= 1 ? 0 : -1;
      UpdatePagerButtons(*q, list);
      for (const char* s : {"total_count", "total_page", "current_page"}) SetListStatus(list, s, 0);
    }
    RestoreCursor();
    return true;
  }
  if (name == "page_size" && argc == 1) {
    const int n = argv[0].get(0);
    if (!q || (q->mode != AllRows && q->mode != Paged) || n < 1) return false;
    // Mode and size are stored even for a list not bound yet, and the call ends there.
    q->mode = Paged;
    q->page_size = n;
    if (!Bound(q)) return true;
    // Worked out from the row count already held, rounding up: 101 rows by 50 make 3 pages. A list
    // that stood on index 4 then moves to index 2, the last one.
    q->page_count = PagesFor(q->row_count, n);
    SetListStatus(list, "total_page", q->page_count);
    if (q->page_index >= q->page_count) q->page_index = q->page_count - 1;
    ClearListElement(list, true);
    json::value step;
    ShowWaitCursor();
    FillRowsWithRetry(list, *q, step);
    RestoreCursor();
    UpdatePagerButtons(*q, list);
    SetListStatus(list, "selected_count", 0);
    ClearCascadeViews(list);
    if (IsErrorResult(step)) result = step;
    return true;
  }
  if (name == "sql") {
    result = json::value(q ? q->statement : std::string());
    return true;
  }
  if (name == "fields") {
    if (!q) return false;
    return Fields(list, *q, result);
  }
  if (name == "foreach" && argc == 1) {
    if (!Bound(q)) return true;
    auto it = argv[0].is_int() ? Visitors().find(argv[0].get(0LL)) : Visitors().end();
    // Only a visitor this program issued can be named; anything else runs nothing.
    if (it == Visitors().end()) {
      result = json::value(false);
      return true;
    }
    // A copy, so that a visitor which releases its own handle while it runs does not destroy the
    // function being executed.
    const RowVisitor visitor = it->second;
    ForEachRow(list, visitor, result);
    return true;
  }
  if (name == "row_count") {
    if (!q) return result = json::value(false), true;
    // A paged list answers the whole statement's count, not that of the page. In the other modes
    // it is the number of child elements, fixed rows included.
    result = json::value(q->mode == Paged ? q->row_count : static_cast<int>(list.children_count()));
    return true;
  }
  if (name == "page_count") {
    result = q ? json::value(q->page_count) : json::value(false);
    return true;
  }
  return false;
}

void db_list_behavior::RecountRows(const element& list) {
  if (!list) return;
  query_params* q = GetQueryParams(list);
  if (q && q->shown_rows >= 0 && (q->mode == Paged || q->mode == AllRows)) {
    const int now = ShownDataRows(list);
    if (q->mode == AllRows) {
      SetWholeListStatus(list, now);
    } else if (q->row_count >= 0) {
      // The total is shifted by what changed on the page since shown_rows was last taken: with 120
      // in all, 20 then and 18 now, it becomes 118. No count statement is run for it.
      q->row_count = std::max(0, q->row_count + now - q->shown_rows);
      SetListStatus(list, "total_count", q->row_count);
      if (q->page_size >= 1) {
        q->page_count = PagesFor(q->row_count, q->page_size);
        SetListStatus(list, "total_page", q->page_count);
      }
      // The page emptied while other pages hold rows: the page at its place is shown
      // (the last one when it was the last). Rows kept out of view stay as they are.
      if (now == 0 && q->row_count > 0 && q->page_count >= 1 &&
          list.children_count() <= static_cast<unsigned>(std::max(0, list.get_attribute_int(L"fixedrows", 0)))) {
        // Removing the last page's rows can lower the page count below the current index, so the
        // index is moved to the new last page before the fill reads it.
        if (q->page_index >= q->page_count) q->page_index = q->page_count - 1;
        json::value step;
        ShowWaitCursor();
        FillRowsWithRetry(list, *q, step);
        RestoreCursor();
        ClearCascadeViews(list);
      }
      UpdatePagerButtons(*q, list);
    }
    // Counted again rather than set to `now`, because the fill above may have brought new rows.
    // This is the base the next call compares with.
    q->shown_rows = ShownDataRows(list);
  }
  if (list.has_attribute(L"selected_count")) CountCheckedRows(list);
}

void db_list_behavior::KeepShownRows(const element& list) {
  query_params* q = list ? GetQueryParams(list) : nullptr;
  // Takes the rows shown now as the new base and leaves the totals as they are. If 20 rows were
  // shown and 5 have been hidden, the next RecountRows starts from 15 and does not take those 5
  // off the total.
  if (q && q->shown_rows >= 0) q->shown_rows = ShownDataRows(list);
}

}  // namespace htmlayout
