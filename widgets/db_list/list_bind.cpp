// Binding a list: its query state, the count step, server paging, filling the rows,
// status values and pager buttons.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <cwctype>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "app/binding/cell_format.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "db/catalog/sql_catalog.h"
#include "db/dti/dti_backend.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cursor.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/row_kids.h"
#include "platform/htmlayout/shape_key.h"
#include "platform/htmlayout/select_outside.h"
#include "platform/win/win.h"
#include "widgets/db_list/list_events.h"
#include "widgets/db_list/list_internal.h"

using htmlayout::db_list_behavior;
using htmlayout::dom::element;
using query_params = db_list_behavior::query_params;

namespace dblist {

namespace {
win::HCURSOR g_savedCursor = nullptr;
}

void ShowWaitCursor() {
  g_savedCursor = win::SetCursor(win::LoadCursorW(nullptr, win::IDC_WAIT));
}
void RestoreCursor() {
  win::SetCursor(g_savedCursor);
}

bool IsConfigList(const element& list) {
  std::wstring src = list.get_attribute(L"db_src", L"");
  if (src.empty()) src = list.get_style_attribute(L"-db_src");
  for (auto& c : src) c = static_cast<wchar_t>(std::towlower(c));
  return src == L"config";
}

soci::session& ListSession(const element& list) {
  if (IsConfigList(list)) return LocalConfigSession();
  return *CreateDbConnection();
}

int ListPageSize(const element& list, int def) {
  const wchar_t* attr = list.get_attribute(L"page_size");
  if (!attr) return def;
  if (*attr >= L'0' && *attr <= L'9') return static_cast<int>(std::wcstol(attr, nullptr, 10));
  return GetElemInt(list.root(), Selector(std::wstring(attr)), 0);
}

json::value ErrorResult(int code, const std::string& message) {
  json::value m = json::value::make_map();
  m.set_item("code", json::value(code));
  m.set_item("error", json::value(message));
  return m;
}

json::value ErrorResult(const std::exception& e) {
  return ErrorResult(db::ErrorCode(e), db::ErrorMessage(e));
}

bool IsErrorResult(const json::value& v) {
  return v.is_map() && !v.get_item("code").is_undefined();
}

db::SqlValues ToSqlValues(const std::vector<json::value>& values) {
  db::SqlValues out;
  out.reserve(values.size());
  for (const auto& v : values) out.emplace_back(v);
  return out;
}

std::vector<std::string> LeftOutColumns(const element& list) {
  std::vector<std::string> out;
  if (!list || !htmlayout::dom::has_attribute(list, Names().left_out)) return out;
  std::string text = qv::WideToUtf8(list.get_attribute(L"left_out", L""));
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    if (comma > from) out.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return out;
}

void LeaveOutColumns(const element& list, std::string& sql) {
  const std::vector<std::string> columns = LeftOutColumns(list);
  if (!columns.empty()) sql = db::WithoutSelectColumns(sql, columns);
}

std::wstring Quote(const std::string& utf8) {
  return htmlayout::dom::QuoteSelectorValue(qv::Utf8ToWide(utf8));
}

int ShownDataRows(const element& list) {
  const unsigned from = static_cast<unsigned>(std::max(0, htmlayout::dom::get_attribute_int(list, Names().fixedrows, 0)));
  // neither hidden nor fixed: one pass over the rows, no handle made on each
  return static_cast<int>(htmlayout::dom::kids_count_unmarked(list, from, Names().hidden, Names().cls, L"fixed"));
}

void SetWholeListStatus(const element& list, int rows) {
  // Only a list with a pager has these to show; others keep their attributes untouched.
  if (!htmlayout::dom::has_attribute(list, Names().total_count) && !htmlayout::dom::has_attribute(list, Names().total_page)) return;
  htmlayout::db_list_behavior::SetListStatus(list, "total_count", rows);
  htmlayout::db_list_behavior::SetListStatus(list, "total_page", rows > 0 ? 1 : 0);
  htmlayout::db_list_behavior::SetListStatus(list, "current_page", rows > 0 ? 1 : 0);
}

}  // namespace dblist

using namespace dblist;

namespace htmlayout {

namespace {

// The code of a reply longer than a frame: the client reads none of it.
constexpr int kReplyTooLong = 25;
const char kReplyTooLongMessage[] = "数据量过大，请分页显示";

bool IsTooLongForOneReply(const json::value& result) {
  return IsErrorResult(result) && result.get_item("code") == json::value(kReplyTooLong);
}

const int kQueryParamsKey = 0;

void DeleteQueryParams(void* p) {
  delete static_cast<query_params*>(p);
}

// Page size, page count and the current page after a count (count step, server
// paging status): the page index is held inside the pages that exist.
// `setTotalPage` sets the status; SetListStatus when null.
void ApplyPageCount(const element& list, query_params& q, const std::function<void(int)>& setTotalPage = nullptr) {
  auto set = [&](int pages) {
    if (setTotalPage)
      setTotalPage(pages);
    else
      db_list_behavior::SetListStatus(list, "total_page", pages);
  };
  if (q.page_size < 1) {
    q.page_count = -1;
    set(0);
    q.page_index = 0;
    return;
  }
  q.page_count = PagesFor(q.row_count, q.page_size);
  set(q.page_count);
  if (q.page_index >= q.page_count) q.page_index = q.page_count - 1;
}

// Pager buttons, status labels and cascade views lie outside the list's bound rows (its
// children from `fixedrows` on, as a rebind takes them). Searching the page without
// those rows keeps a status change from walking every cell of a long page.
unsigned RowsFrom(const element& list) {
  return list.tag_is(L"table") ? static_cast<unsigned>(std::max(0, htmlayout::dom::get_attribute_int(list, Names().fixedrows, 0)))
                               : std::numeric_limits<unsigned>::max();
}

std::vector<element> SelectOutsideRows(const element& list, std::wstring_view sel, bool firstOnly) {
  return htmlayout::dom::select_outside(list.root(), sel, list, RowsFrom(list), firstOnly);
}

element FindOutsideRows(const element& list, std::wstring_view sel) {
  std::vector<element> found = SelectOutsideRows(list, sel, true);
  return found.empty() ? element() : found.front();
}

// The prefix a status label's selector gets, so that no list's own cell passes for one.
constexpr std::wstring_view kNotInList = L":not(.listview) ";

// Whether a selector, less its kNotInList prefix, names one id and nothing else: what
// it found stays the page's first match while it is in place and still matches, page
// ids being unique.
bool IsIdSelector(std::wstring_view sel) {
  if (sel.starts_with(kNotInList)) sel.remove_prefix(kNotInList.size());
  if (sel.size() < 2 || sel[0] != L'#') return false;
  return std::all_of(sel.begin() + 1, sel.end(), dblist::IsSelectorNameChar);
}

// Whether e, found outside the list's rows by `sel`, is still there: in the page, outside
// the rows and matching.
bool StillFoundOutside(const element& list, const element& e, std::wstring_view sel) {
  if (!e.is_connected() || e.document() != list.document() || !e.test(sel)) return false;
  if (e != list && e.is_inside(list)) {
    element below = e;
    while (below.parent() != list) below = below.parent();
    if (below.index() >= RowsFrom(list)) return false;
  }
  return true;
}

// What a walk outside the list's rows would find first for the id selector `sel`, when
// the element found before is still there.
element KeptOutside(const element& list, const query_params& q, std::wstring_view sel) {
  for (const auto& [kept, e] : q.outside_found)
    if (kept == sel) return StillFoundOutside(list, e, sel) ? e : element();
  return element();
}

// The id selectors of a comma-separated list naming ids and nothing else; none otherwise.
std::vector<std::wstring> IdSelectorsOf(std::wstring_view sel) {
  std::vector<std::wstring> ids;
  for (std::size_t at = 0; at <= sel.size();) {
    std::size_t end = sel.find(L',', at);
    if (end == std::wstring_view::npos) end = sel.size();
    std::wstring_view one = sel.substr(at, end - at);
    while (!one.empty() && one.front() == L' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == L' ') one.remove_suffix(1);
    if (!IsIdSelector(one)) return {};
    ids.emplace_back(one);
    at = end + 1;
  }
  return ids;
}

// A list's cascade views. Named by ids alone and each found once by the last walk, they
// are the same elements while each is still in place outside the rows (page ids being
// unique), so a rebind does not walk the page for them again.
std::vector<element> CascadeViews(const element& list, std::wstring_view sel) {
  auto* q = static_cast<query_params*>(list.get_expando(&kQueryParamsKey));
  if (q && !q->cascade_found.empty() && q->cascade_of == sel &&
      std::all_of(q->cascade_found.begin(), q->cascade_found.end(),
                  [&](const auto& kept) { return StillFoundOutside(list, kept.second, kept.first); })) {
    std::vector<element> views;
    for (const auto& kept : q->cascade_found) views.push_back(kept.second);
    return views;
  }
  std::vector<element> found = SelectOutsideRows(list, sel, false);
  if (!q) return found;
  q->cascade_of.clear();
  q->cascade_found.clear();
  const std::vector<std::wstring> ids = IdSelectorsOf(sel);
  if (ids.empty() || found.size() != ids.size()) return found;
  std::vector<bool> taken(ids.size(), false);
  for (const element& e : found) {
    std::size_t i = 0;
    while (i < ids.size() && (taken[i] || !e.test(ids[i]))) ++i;
    if (i == ids.size()) {
      q->cascade_found.clear();
      return found;
    }
    taken[i] = true;
    q->cascade_found.emplace_back(ids[i], e);
  }
  q->cascade_of = sel;
  return found;
}

void KeepOutside(query_params& q, const std::wstring& sel, const element& e) {
  if (!e || !IsIdSelector(sel)) return;
  for (auto& [kept, found] : q.outside_found)
    if (kept == sel) {
      found = e;
      return;
    }
  q.outside_found.emplace_back(sel, e);
}

// FindOutsideRows through the elements the list kept.
element FindOutsideKept(const element& list, query_params& q, const std::wstring& sel) {
  if (element e = KeptOutside(list, q, sel)) return e;
  element e = FindOutsideRows(list, sel);
  KeepOutside(q, sel, e);
  return e;
}

// The elements outside the list's rows that one update of its pager and status sets,
// each the first its selector finds. Selectors of ids, classes, tags and combinators
// match by nothing such an update changes (states, texts, values), so they are all
// looked for in one walk of the page, less those the list kept from its last update;
// any other is looked for when asked, after the updates before it, as one look-up each
// would.
class OutsideTargets {
 public:
  // Entries from `prefixedFrom` on begin with kNotInList (which reads no state); empty
  // entries find nothing.
  OutsideTargets(const element& list, query_params& q, std::vector<std::wstring> sels, std::size_t prefixedFrom)
      : list_(list), sels_(std::move(sels)), now_(sels_.size(), false) {
    std::vector<std::wstring> plain(sels_.size());
    found_.resize(sels_.size());
    bool walk = false;
    for (std::size_t i = 0; i < sels_.size(); ++i) {
      std::wstring_view own = sels_[i];
      if (i >= prefixedFrom && own.starts_with(kNotInList)) own.remove_prefix(kNotInList.size());
      if (own.find_first_of(L":[") != std::wstring_view::npos) continue;
      now_[i] = true;
      if (sels_[i].empty()) continue;
      found_[i] = KeptOutside(list, q, sels_[i]);
      if (!found_[i]) plain[i] = sels_[i], walk = true;
    }
    if (!walk) return;
    const std::vector<element> walked =
        htmlayout::dom::select_outside_first_each(list.root(), plain, list, RowsFrom(list));
    for (std::size_t i = 0; i < sels_.size(); ++i)
      if (!plain[i].empty()) {
        found_[i] = walked[i];
        KeepOutside(q, sels_[i], walked[i]);
      }
  }
  // What FindOutsideRows(list, sels[i]) gives at this point of the update.
  element Get(std::size_t i) const { return now_[i] ? found_[i] : FindOutsideRows(list_, sels_[i]); }

 private:
  element list_;
  std::vector<std::wstring> sels_;
  std::vector<bool> now_;  // found in the walk
  std::vector<element> found_;
};

void SetButtonEnabled(const element& b, bool enabled) {
  if (!b) return;
  if (enabled)
    b.set_state(0, STATE_DISABLED);
  else
    b.set_state(STATE_DISABLED);
  b.update();
}

std::vector<std::string> SplitDataColumns(const char* text) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (std::strchr(" \t\r\n\v\f,", *p)) {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// The rows a bind replaces, kept aside until the new rows arrived: a bind that fails
// before its first row gives them back. Meanwhile its fill takes them for new rows of
// the same shape, which saves making each row's nodes and dropping the old ones.
class PreviousRows {
 public:
  explicit PreviousRows(const element& list, bool redraw) : list_(list), outer_(current_) {
    if (!list.tag_is(L"table")) {
      ClearListElement(list, redraw);
      return;
    }
    from_ = static_cast<unsigned>(std::max(0, htmlayout::dom::get_attribute_int(list, Names().fixedrows, 0)));
    rows_ = htmlayout::dom::detach_kids_from(list, from_);
    if (from_ == 0) list.set_text(L"");
    current_ = this;
  }
  PreviousRows(const PreviousRows&) = delete;
  PreviousRows& operator=(const PreviousRows&) = delete;
  bool NoNewRows() const { return list_.tag_is(L"table") && list_.children_count() <= from_; }
  void GiveBack() {
    // Once the fill took some, what is left is not the page shown before.
    if (taken_ == 0) {
      for (const element& row : refused_) list_.append(row);
      for (std::size_t i = next_; i < rows_.size(); ++i) list_.append(rows_[i]);
      refused_.clear();
      rows_.clear();
    }
    Drop();
  }
  ~PreviousRows() {
    if (current_ == this) current_ = outer_;
    Drop();
  }

  // A row made from templ for the list's fill: an old row reset in place, or a clone.
  static element NewRow(const element& list, const element& templ) {
    PreviousRows* p = current_;
    if (p && p->list_ == list)
      while (p->next_ < p->rows_.size()) {
        element row = std::move(p->rows_[p->next_++]);
        if (row.reuse_as_clone_of(templ)) {
          ++p->taken_;
          return row;
        }
        p->refused_.push_back(std::move(row));
      }
    return templ.clone();
  }
  // The same for a row whose cells wait, its attributes templ's and then `then`; its
  // maker from `maker` (htmlayout::dom::reuse_without_kids), which is given none for a clone.
  static element NewWaitingRow(
      const element& list, const element& templ,
      const std::function<std::unique_ptr<htmlayout::dom::kid_maker>(htmlayout::dom::kid_maker*)>& maker,
      const std::vector<htmlayout::dom::attribute_key>& then) {
    PreviousRows* p = current_;
    if (p && p->list_ == list)
      while (p->next_ < p->rows_.size()) {
        element row = std::move(p->rows_[p->next_++]);
        if (htmlayout::dom::reuse_without_kids(row, templ, maker, then)) {
          ++p->taken_;
          return row;
        }
        p->refused_.push_back(std::move(row));
      }
    return templ.clone_without_kids(maker(nullptr));
  }

 private:
  void Drop() {
    for (const element& row : refused_) row.destroy();
    for (std::size_t i = next_; i < rows_.size(); ++i) rows_[i].destroy();
    refused_.clear();
    rows_.clear();
    next_ = 0;
  }
  static inline thread_local PreviousRows* current_ = nullptr;
  element list_;
  PreviousRows* outer_;
  unsigned from_ = 0;
  std::vector<element> rows_;
  std::size_t next_ = 0, taken_ = 0;
  std::vector<element> refused_;
};

// The column's transform gets its closing call once the fill ends, also after a failure.
struct TransformSet {
  std::vector<FieldTransformFn> fns;
  std::vector<FieldTransformIntoFn> intos;
  std::vector<wchar_t*> states;
  ~TransformSet() {
    for (std::size_t i = 0; i < fns.size(); ++i) {
      if (fns[i]) fns[i](nullptr, nullptr, 0, nullptr, 0, &states[i]);
    }
  }
};

constexpr long kAbsentColumn = -3;

// A cell's text from the current row, as the fill writes it; false leaves the cell as
// the template made it. `fn` (may be null) gets the text, or null for a null cell;
// its writer `into`, where it has one, writes the shown text by way of `spare`.
bool CellTextFor(const db::RowCursor& row, std::size_t pos, const std::string& field, FieldTransformFn fn,
                 FieldTransformIntoFn into, TransformRowRecord& rec, wchar_t** state, std::wstring& text,
                 std::wstring& spare) {
  const int type = db::ColumnType(row, pos);
  if (row.get_indicator(pos) == soci::i_null) {
    if (into)
      into(nullptr, field.c_str(), type, &rec, 0, state, text);
    else if (fn)
      text = fn(nullptr, field.c_str(), type, &rec, 0, state);
    else
      text.clear();  // not `fn ? ... : L""`: that makes a string per null cell
    return true;
  }
  if (!FormatCellText(row, pos, type, kListCellFormat, text)) return false;
  if (into) {
    into(text.c_str(), field.c_str(), type, &rec, 0, state, spare);
    text.swap(spare);
  } else if (fn) {
    text = fn(text.c_str(), field.c_str(), type, &rec, 0, state);
  }
  return true;
}

}  // namespace

// What the rows of one fill whose cells wait share: the reply's rows, kept, and how
// a row's cells are found and written.
struct WaitingRows {
  std::unique_ptr<db::RowCursor> cursor;
  element templ;
  std::vector<std::string> fields;
  std::vector<std::wstring> selectors;  // of the cells not found by position
  std::vector<long> cellIndex, columnOf;
  std::vector<FieldTransformFn> fns;
  std::vector<FieldTransformIntoFn> intos;
  // Each column's transform state lives as long as the rows that wait: a map that cannot
  // be read is asked once for them all, as for a fill made at once, and the closing
  // calls come when the last of the rows goes.
  std::vector<wchar_t*> states;
  // the tags, attribute names and states of the template's cells, which a copy takes
  std::shared_ptr<const TemplateShape> shape;
  // the template's cells: a list's measure asks them cell by cell of tens of rows
  std::vector<element> templCells;
  bool byPosition = false;   // every written cell found by its place among them
  // by position: the fields written into each cell, in the fill's order (a list's width
  // is measured cell by cell, and a row holds tens of fields)
  // (cell k's from cellFields[cellFieldsFrom[k]] to cellFields[cellFieldsFrom[k + 1]]: one
  // block for them all)
  std::vector<std::size_t> cellFieldsFrom, cellFields;

  WaitingRows() = default;
  WaitingRows(const WaitingRows&) = delete;
  WaitingRows& operator=(const WaitingRows&) = delete;
  ~WaitingRows() {
    for (std::size_t f = 0; f < fns.size() && f < states.size(); ++f)
      if (fns[f]) fns[f](nullptr, nullptr, 0, nullptr, 0, &states[f]);
  }

  // Whether the template's cells can be written into as the fill writes them once the
  // fill is over: as plain text, by no hook, whatever row they are in.
  static bool CanWait(const element& firstRow) {
    static const std::wstring kProps[] = {L"-after-bind", L"behavior", L"style-set"};
    return EachBelow(firstRow, [](const element& e) {
      for (const std::wstring& p : kProps)
        if (e.may_ever_have_property(p)) return false;
      // No rule can give it a behavior or a style set: a tag that is no control by
      // itself makes none, and its style need not be computed to say so.
      return IsNeverControlTag(e) || (e.get_ctl_type() == CTL_NO && e.tag() != L"input");
    });
  }

  // Whether `ok` holds for every element below e, asked in document order until one
  // fails: what select_all(L"*") gives, without a selector's match of each.
  template <class F>
  static bool EachBelow(const element& e, const F& ok) {
    for (unsigned i = 0, n = e.children_count(); i < n; ++i) {
      const element c = e.child(i);
      if (!ok(c) || !EachBelow(c, ok)) return false;
    }
    return true;
  }

  // Tags of the cells and rows a list's template holds, none of them a control but by
  // a behavior or a style set.
  static bool IsNeverControlTag(const element& e) {
    static const std::wstring_view kTags[] = {L"td", L"th", L"tr", L"div", L"span", L"text", L"p", L"b", L"i", L"br"};
    const std::wstring tag = e.tag();
    return std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags);
  }

  // Each name once: a search asks every waiting row it passes, and a row of thirty
  // cells named "td" thirty times.
  static void NoteShape(const element& templ, TemplateShape& into) {
    auto add = [](std::vector<std::wstring>& to, std::wstring name) {
      if (std::find(to.begin(), to.end(), name) == to.end()) to.push_back(std::move(name));
    };
    EachBelow(templ, [&](const element& e) {
      into.heldStates |= e.get_state();
      add(into.tags, e.tag());
      for (unsigned i = 0; i < e.attribute_count(); ++i) {
        std::wstring name = e.attribute_name(i);
        // names are kept lowered in ASCII: the locale's table only for the rest
        for (auto& c : name)
          if (c >= 0x80) c = static_cast<wchar_t>(std::towlower(c));
          else if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
        add(into.attrs, std::move(name));
      }
      return true;
    });
  }

  // Whether every written cell is found by its place among the template's cells.
  void NotePlaces() {
    templCells = htmlayout::dom::element_kids(templ);
    const std::size_t kidCount = templCells.size();
    byPosition = true;
    auto written = [&](std::size_t f) {
      return columnOf[f] >= 0 && cellIndex[f] >= 0 && static_cast<std::size_t>(cellIndex[f]) < kidCount;
    };
    cellFieldsFrom.assign(kidCount + 1, 0);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (columnOf[f] >= 0 && cellIndex[f] < 0) byPosition = false;
      if (written(f)) ++cellFieldsFrom[static_cast<std::size_t>(cellIndex[f]) + 1];
    }
    for (std::size_t k = 0; k < kidCount; ++k) cellFieldsFrom[k + 1] += cellFieldsFrom[k];
    cellFields.assign(cellFieldsFrom[kidCount], 0);
    // each cell's start moved past its fields as they are placed, then back
    for (std::size_t f = 0; f < fields.size(); ++f)
      if (written(f)) cellFields[cellFieldsFrom[static_cast<std::size_t>(cellIndex[f])]++] = f;
    for (std::size_t k = kidCount; k > 0; --k) cellFieldsFrom[k] = cellFieldsFrom[k - 1];
    cellFieldsFrom[0] = 0;
  }

  // Puts the cursor back where it stood (past the last row when it was there): rows are
  // made and read while the fill still walks the reply.
  struct PlaceKept {
    db::RowCursor& row;
    const long back = row.CurrentIndex();
    ~PlaceKept() {
      if (back >= 0)
        row.Seek(static_cast<std::size_t>(back));
      else
        row.Seek(row.RowCount());
    }
  };

  // Field f's text of the row the cursor stands on, into `text`: false where it writes
  // none (the cell keeps the template's) or its transform fails.
  bool FieldText(const db::RowCursor& row, TransformRowRecord& rec, std::size_t f) {
    text.clear();
    try {
      return CellTextFor(row, static_cast<std::size_t>(columnOf[f]), fields[f], fns[f], intos[f], rec, &states[f], text,
                         spare);
    } catch (const std::exception&) {
      return false;
    }
  }

  void Make(const element& tr, std::size_t index) {
    db::RowCursor& row = *cursor;
    const PlaceKept keep{row};
    if (!byPosition || !row.Seek(index)) {
      MakeCellByCell(tr, index);
    } else {
      // every cell a direct kid of the row: the texts first, then the row's cells in one
      // engine call, each made with its text
      TransformRowRecord rec;
      rec.cursor = &row;
      const std::size_t kidCount = templCells.size();
      texts.clear();
      spans.assign(kidCount, {0, std::wstring::npos});
      for (std::size_t f = 0; f < fields.size(); ++f) {
        if (columnOf[f] < 0 || cellIndex[f] < 0 || static_cast<std::size_t>(cellIndex[f]) >= kidCount) continue;
        if (FieldText(row, rec, f)) {
          spans[static_cast<std::size_t>(cellIndex[f])] = {texts.size(), text.size()};
          texts += text;
        }
      }
      views.assign(kidCount, std::wstring_view());
      static constexpr wchar_t kNone[] = L"";
      for (std::size_t k = 0; k < kidCount; ++k)
        if (spans[k].second != std::wstring::npos)
          views[k] = spans[k].second ? std::wstring_view(texts).substr(spans[k].first, spans[k].second)
                                     : std::wstring_view(kNone, 0);
      // CanWait found no behavior for any cell of the template: none needs a sync of its own
      htmlayout::dom::append_kid_clones(tr, templ, true, views);
    }
  }

  // Where a cell is found by a selector, each is written as the fill writes it.
  void MakeCellByCell(const element& tr, std::size_t index) {
    htmlayout::dom::append_kid_clones(tr, templ, true);
    db::RowCursor& row = *cursor;
    if (!row.Seek(index)) return;
    TransformRowRecord rec;
    rec.cursor = &row;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (columnOf[f] < 0) continue;  // absent, or no cell in the first row either
      element cell;
      if (cellIndex[f] >= 0)
        cell = tr.child(static_cast<unsigned>(cellIndex[f]));
      else
        cell = tr.find_first(selectors[f]);
      if (!cell) continue;
      if (FieldText(row, rec, f)) cell.set_text(text);
    }
  }

  // The cell at `cellPos` of the row at `index` as Make makes it, made not: false where
  // the cells are not all found by their place or the row is not in the reply.
  bool Peek(std::size_t index, unsigned cellPos, element& like, bool& written, std::wstring& out) {
    if (!byPosition || cellPos >= templCells.size()) return false;
    db::RowCursor& row = *cursor;
    const PlaceKept keep{row};
    if (!row.Seek(index)) return false;
    like = templCells[cellPos];
    TransformRowRecord rec;
    rec.cursor = &row;
    written = CellText(row, rec, cellPos, out);
    return true;
  }

  // Peek for every cell of the row at `index`, the row read once for them all.
  bool PeekRow(std::size_t index, const htmlayout::dom::kid_maker::peeked& each) {
    if (!byPosition || templCells.empty()) return false;
    db::RowCursor& row = *cursor;
    const PlaceKept keep{row};
    if (!row.Seek(index)) return false;
    TransformRowRecord rec;
    rec.cursor = &row;
    for (unsigned cellPos = 0; cellPos < templCells.size(); ++cellPos) {
      const bool written = CellText(row, rec, cellPos, peeked);
      if (!each(cellPos, templCells[cellPos], written, peeked)) break;
    }
    return true;
  }

  // Whether the cell at `cellPos` of the row the cursor stands on gets a text, and that
  // text in `out`: as Make, of the cell's fields the last that writes one.
  bool CellText(db::RowCursor& row, TransformRowRecord& rec, unsigned cellPos, std::wstring& out) {
    bool written = false;
    for (std::size_t i = cellFieldsFrom[cellPos]; i < cellFieldsFrom[cellPos + 1]; ++i) {
      const std::size_t f = cellFields[i];
      if (!FieldText(row, rec, f)) continue;
      written = true;
      out.swap(text);  // both buffers kept: FieldText starts its own afresh
    }
    return written;
  }

  // The text the cell at `cellPos` of each row shows once made, as Make writes it:
  // false where the cells are not all found by their place.
  // `number`, where given, takes the value of each non-null cell a column of whole
  // numbers with no transform writes, in place of its text (the value's digits): a sum
  // of the column needs no text made and read back.
  bool EachText(unsigned cellPos, const std::function<void(const std::wstring&)>& each,
                const std::function<void(long long)>& number,
                const std::function<void(long long, int)>& fixed) {
    if (!byPosition) return false;
    if (cellPos >= templCells.size()) return true;  // no row has that cell
    std::size_t f = 0;
    while (f < fields.size() && !(columnOf[f] >= 0 && cellIndex[f] == static_cast<long>(cellPos))) ++f;
    // the text of a cell no text is written to, read once where one is
    std::wstring kept;
    bool keptRead = false;
    auto keptText = [&]() -> const std::wstring& {
      if (!keptRead) kept = templCells[cellPos].text(), keptRead = true;
      return kept;
    };
    db::RowCursor& row = *cursor;
    const PlaceKept keep{row};
    TransformRowRecord rec;
    rec.cursor = &row;
    // as CellTextOf writes them: int and long long cells, the digits of the value
    int whole = -1;
    bool real = false;  // doubles, as CellTextOf writes them at the list's fixed places
    if ((number || fixed) && f < fields.size() && !fns[f] && !intos[f] && row.RowCount() && row.Seek(0)) {
      const int type = db::ColumnType(row, static_cast<std::size_t>(columnOf[f]));
      if (number && (type == db::dt_integer || type == db::dt_long_long || type == db::dt_unsigned_long)) whole = type;
      real = fixed && type == db::dt_double;
    }
    for (std::size_t i = 0, n = row.RowCount(); i < n; ++i) {
      if (real && row.Seek(i)) {
        const auto pos = static_cast<std::size_t>(columnOf[f]);
        long long units = 0;
        int decimals = 0;
        if (row.get_indicator(pos) == soci::i_null)
          each(std::wstring());
        else if (FixedDoubleUnits(row.get<double>(pos), kListCellFormat.doubleFormat, units, decimals))
          fixed(units, decimals);
        else
          each(FieldText(row, rec, f) ? text : keptText());
        continue;
      }
      if (whole >= 0 && row.Seek(i)) {
        const auto pos = static_cast<std::size_t>(columnOf[f]);
        if (row.get_indicator(pos) == soci::i_null)
          each(std::wstring());  // what a null cell with no transform shows
        else
          number(whole == db::dt_integer ? row.get<int>(pos) : row.get<long long>(pos));
        continue;
      }
      const bool written = f < fields.size() && row.Seek(i) && FieldText(row, rec, f);
      each(written ? text : keptText());
    }
    return true;
  }

  // Buffers every made row reuses: most texts fit the room the last left.
  std::wstring text, spare, texts, peeked;
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  std::vector<std::wstring_view> views;
};

namespace {

class WaitingCells final : public htmlayout::dom::kid_maker {
 public:
  WaitingCells(std::shared_ptr<WaitingRows> rows, std::size_t index) : rows_(std::move(rows)), index_(index) {}
  // The maker of a row that waits with `had`: `had` made over where it is one of these
  // (null returned: the row keeps it), else a new one.
  static std::unique_ptr<htmlayout::dom::kid_maker> For(htmlayout::dom::kid_maker* had,
                                                        const std::shared_ptr<WaitingRows>& rows, std::size_t index) {
    if (had && typeid(*had) == typeid(WaitingCells)) {
      auto* cells = static_cast<WaitingCells*>(had);
      cells->rows_ = rows;
      cells->index_ = index;
      return nullptr;
    }
    return std::make_unique<WaitingCells>(rows, index);
  }
  void make(const element& e) override { rows_->Make(e, index_); }
  bool may_hold(std::wstring_view tag, std::wstring_view attr) const override {
    const auto& in = tag.empty() ? rows_->shape->attrs : rows_->shape->tags;
    const std::wstring_view want = tag.empty() ? attr : tag;
    // asked for every waiting row a search passes: lowered once, compared whole
    wchar_t low[64];
    if (want.size() > std::size(low)) return true;
    for (std::size_t i = 0; i < want.size(); ++i) low[i] = static_cast<wchar_t>(std::towlower(want[i]));
    const std::wstring_view lowered(low, want.size());
    for (const std::wstring& t : in)
      if (t == lowered) return true;
    return false;
  }
  bool may_have_state(unsigned bits) const override { return (bits & ~rows_->shape->heldStates) == 0; }
  bool peek_kid(unsigned index, element& like, bool& written, std::wstring& text) const override {
    return rows_->Peek(index_, index, like, written, text);
  }
  bool peek_kids(const peeked& each) const override { return rows_->PeekRow(index_, each); }

 private:
  std::shared_ptr<WaitingRows> rows_;
  std::size_t index_;
};

// A row's data text of the reply's column `pos`, as a row's attribute holds it: none
// for a null cell.
void AssignDataText(const db::RowCursor& row, std::size_t pos, std::wstring& text) {
  text.clear();
  if (row.get_indicator(pos) != soci::i_null) FormatCellText(row, pos, db::ColumnType(row, pos), kListDataFormat, text);
}

// A waiting page's row data that no rule, index or behavior reads, as its reply holds it:
// written into a row's attributes when something first reads them (the program's code
// reading a row's data, a copy, the display showing it), as the fill would have written
// it. Held by the rows that wait for it, with the reply.
class WaitingData final : public htmlayout::dom::attr_tail {
 public:
  WaitingData(std::shared_ptr<WaitingRows> rows, std::vector<const std::wstring*> names,
              std::vector<std::size_t> columns)
      : rows_(std::move(rows)), names_(std::move(names)), columns_(std::move(columns)) {}
  void each(unsigned index,
            const std::function<void(const std::wstring* name, std::wstring_view value)>& put) const override {
    db::RowCursor& row = *rows_->cursor;
    const WaitingRows::PlaceKept keep{row};
    if (!row.Seek(index)) return;
    std::wstring text;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      AssignDataText(row, columns_[i], text);
      put(names_[i], text);
    }
  }

 private:
  std::shared_ptr<WaitingRows> rows_;
  std::vector<const std::wstring*> names_;
  std::vector<std::size_t> columns_;
};

// What the lists of the run's fills took from each statement and its columns, by the
// statement: the first fill of a new list of one starts from a copy. Entries are never
// changed.
using SharedFillNames = dblist::RunWideTable<std::map<std::string, std::shared_ptr<const FillNames>, std::less<>>>;

// Each cell of templ and the header cell at its place keeps the data type and transform
// marks that `marks` gives it (one code per template cell, none past its end) and loses
// the others.
void KeepOnlyMarks(const element& templ, const element& header, const std::vector<unsigned char>& marks) {
  for (unsigned i = 0, n = templ.children_count(); i < n; ++i) {
    const unsigned char mark = i < marks.size() ? marks[i] : 0;
    for (const element& cell : {templ.child(i), header ? header.child(i) : element()}) {
      if (!cell) continue;
      if (!(mark & kMarkTypes)) htmlayout::dom::remove_attribute(cell, Names().data_type);
      if (!(mark & kMarkTransform)) htmlayout::dom::remove_attribute(cell, Names().transform);
    }
  }
}

// A fill's header and template just put in as copies that came with another page's
// marks: once the fill has checked them against its own (Checked) they are its; a fill
// that ends before, or marks nothing, leaves them as unmarked copies are (Strip).
class BorrowedMarks {
 public:
  BorrowedMarks(const element& list, query_params& q, const element& templ) : list_(list), templ_(templ), q_(q) {
    const auto& b = q.built_columns;
    active_ = b && b->templ == templ && b->fresh_copies && b->carried;
  }
  BorrowedMarks(const BorrowedMarks&) = delete;
  BorrowedMarks& operator=(const BorrowedMarks&) = delete;
  ~BorrowedMarks() { Strip(); }
  void Checked() {
    active_ = false;
    // a later bind of this list puts in no copies: its marks are the list's own
    if (const auto& b = q_.built_columns; b && b->templ == templ_) {
      b->fresh_copies = false;
      b->carried.reset();
    }
  }
  void Strip() {
    if (active_) KeepOnlyMarks(templ_, FirstRow(list_), {});
    Checked();
  }

 private:
  element list_, templ_;
  query_params& q_;
  bool active_ = false;
};

// What every page's lists worked out, by the sheets' content key and the template's
// shape key: a window opened again, or another of the same template, binds its first
// page without the walks. Entries hold no element of any page.
using SharedShapes = dblist::RunWideTable<std::unordered_map<std::wstring, std::shared_ptr<const TemplateShape>>>;

// The process-wide key: the sheets' content, then the template's shape below the row.
std::wstring SharedShapeKey(const element& row, const std::wstring& shapeKey) {
  const htmlayout::dom::content_key sheets = htmlayout::dom::sheets_content_key(row);
  std::wstring key;
  key.reserve(shapeKey.size() + 4);
  for (const unsigned long long v : {sheets.a, sheets.b})
    key.push_back(static_cast<wchar_t>(v & 0xFFFFFFFFu)), key.push_back(static_cast<wchar_t>(v >> 32));
  key += shapeKey;
  return key;
}

// A caption's control type reads its parent's: for a cell of the row, the row itself,
// which no shape key below it holds.
bool HoldsCaptionCell(const element& templ) {
  for (unsigned i = 0, n = templ.children_count(); i < n; ++i)
    if (templ.child(i).tag() == L"caption") return true;
  return false;
}

// Whether the rows of a fill may wait, worked out from its first row (made from templ)
// when the list's last answer no longer holds: the template or the sheets changed since,
// or hooks ran on the first row, which may have changed its cells as no template says.
// `knownOnly` asks before the first row is made (firstRow is then any element of the
// page): the list's last answer or another page's for the same shape and sheets, or null.
// `templShape`: templ's shape key when the caller knows it (a copy of a template whose key
// was worked out), else null.
std::shared_ptr<const TemplateShape> ShapeOf(query_params& q, const element& templ, const element& firstRow,
                                             bool hooked, bool knownOnly = false,
                                             const std::wstring* templShape = nullptr) {
  const unsigned long long sheets = htmlayout::dom::sheets_stamp(firstRow);
  if (const auto& k = q.template_shape;
      k && !hooked && k->templ == templ && k->sheets == sheets && htmlayout::dom::has_shape_key(templ, k->key))
    return k;
  if (knownOnly && hooked) return nullptr;
  auto workOut = [&] {
    auto made = std::make_shared<TemplateShape>();
    made->canWait = WaitingRows::CanWait(firstRow);
    if (made->canWait) WaitingRows::NoteShape(templ, *made);
    return made;
  };
  if (hooked) return workOut();
  std::wstring key;
  if (templShape)
    key = *templShape;
  else
    htmlayout::dom::shape_key(templ, key);
  const bool shared = !HoldsCaptionCell(templ);
  std::wstring sharedKey = shared ? SharedShapeKey(firstRow, key) : std::wstring();
  std::shared_ptr<TemplateShape> made;
  if (const auto found = shared ? SharedShapes::Get().Find(sharedKey) : nullptr) {
    made = std::make_shared<TemplateShape>(*found);
  } else if (knownOnly) {
    return nullptr;
  } else {
    made = workOut();
    // kept before the page's own parts are written: an entry holds no element
    if (shared) SharedShapes::Get().Keep(std::move(sharedKey), std::make_shared<TemplateShape>(*made));
  }
  made->key = std::move(key);
  made->templ = templ;
  made->sheets = sheets;
  q.template_shape = made;
  return made;
}

// A row id as text: std::to_wstring goes through swprintf and its locale, a tenth of a
// fill's time.
// Into `buf`, the view of it returned: a row's id is written from there, no string made.
std::wstring_view DecimalView(long long v, wchar_t (&buf)[24]) {
  wchar_t* const end = buf + 24;
  wchar_t* p = end;
  unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    *--p = static_cast<wchar_t>(L'0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) *--p = L'-';
  return std::wstring_view(p, static_cast<std::size_t>(end - p));
}

// Into out's room: a row id of more than three digits is a heap block of its own.
void AssignDecimalText(long long v, std::wstring& out) {
  wchar_t buf[24];
  out.assign(DecimalView(v, buf));
}

std::wstring DecimalText(long long v) {
  std::wstring out;
  AssignDecimalText(v, out);
  return out;
}

// Names to places, the first place of a name kept: open addressing in one block over
// the names where their owners keep them (a node per name costs more than the look-up,
// and sorting them more than hashing).
template <class Char>
class FirstPlaceByName {
 public:
  using View = std::basic_string_view<Char>;
  // A few names (a report's columns) are compared in one block on the stack: hashing
  // each costs more than comparing it with them all.
  explicit FirstPlaceByName(std::size_t room) {
    if (room > kFew) slots_.resize(std::bit_ceil(std::max<std::size_t>(8, room * 2)));
  }
  void Add(View name, std::size_t at) {
    if (slots_.empty()) {
      for (std::size_t i = 0; i < few_count_; ++i)
        if (few_[i].name == name) return;
      if (few_count_ < kFew) {
        few_[few_count_++] = {name, at};
        return;
      }
      slots_.resize(std::bit_ceil(kFew * 4));
      for (std::size_t i = 0; i < few_count_; ++i) slots_[SlotOf(few_[i].name)] = few_[i];
      count_ = few_count_;
    }
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[SlotOf(name)];
    if (s.at != kNone) return;
    s = {name, at};
    ++count_;
  }
  long Find(View name) const {
    if (slots_.empty()) {
      for (std::size_t i = 0; i < few_count_; ++i)
        if (few_[i].name == name) return static_cast<long>(few_[i].at);
      return -1;
    }
    const Slot& s = slots_[SlotOf(name)];
    return s.at == kNone ? -1 : static_cast<long>(s.at);
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t(0);
  static constexpr std::size_t kFew = 8;
  struct Slot {
    View name;
    std::size_t at = kNone;
  };
  // the name's slot, or the free one where it would go
  std::size_t SlotOf(View name) const {
    std::size_t h = 0xcbf29ce484222325ull;
    for (const Char c : name) h = (h ^ static_cast<std::make_unsigned_t<Char>>(c)) * 0x100000001b3ull;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (h ^ (h >> 29)) & mask;; i = (i + 1) & mask)
      if (slots_[i].at == kNone || slots_[i].name == name) return i;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.at != kNone) slots_[SlotOf(s.name)] = s;
  }
  Slot few_[kFew];
  std::size_t few_count_ = 0;
  std::vector<Slot> slots_;  // empty while the names are few
  std::size_t count_ = 0;
};

// The td elements below e that name a field, with the name, as e.select_all(L"td[field]")
// finds them (every level, in the page's order), without the selector's walk.
void CollectFieldCells(const element& e, std::vector<std::pair<element, const wchar_t*>>& out) {
  for (const element& c : htmlayout::dom::element_kids(e)) {
    if (c.tag_is(L"td"))
      if (const wchar_t* name = htmlayout::dom::get_attribute(c, Names().field)) out.emplace_back(c, name);
    CollectFieldCells(c, out);
  }
}

// Each field's first cell among row's cells, by their `field`, in one pass over them;
// -1 where no cell names it.
std::vector<long> FirstCellsByField(const element& row, const std::vector<std::wstring>& fields) {
  // A row of a few cells: each name compared where its cell keeps it, no table made.
  constexpr unsigned kFew = 16;
  const wchar_t* names[kFew];
  const unsigned count = htmlayout::dom::kids_attribute(row, Names().field, names, kFew);
  if (count <= kFew) {
    std::vector<long> cells(fields.size(), -1);
    for (std::size_t f = 0; f < fields.size(); ++f)
      for (unsigned i = 0; i < count; ++i)
        if (names[i] && std::wstring_view(names[i]) == fields[f]) {
          cells[f] = static_cast<long>(i);
          break;
        }
    return cells;
  }
  FirstPlaceByName<wchar_t> byName(count);
  for (unsigned i = 0; i < count; ++i)
    if (const wchar_t* name = htmlayout::dom::get_attribute(row.child(i), Names().field)) byName.Add(name, i);
  std::vector<long> cells(fields.size(), -1);
  for (std::size_t f = 0; f < fields.size(); ++f) cells[f] = byName.Find(fields[f]);
  return cells;
}

long long IntegralCell(const db::RowCursor& r, std::size_t pos) {
  switch (r.get_properties(pos).get_data_type()) {
    case soci::dt_integer:
      return r.get<int>(pos);
    case soci::dt_unsigned_long_long:
      return static_cast<long long>(r.get<unsigned long long>(pos));
    default:
      return r.get<long long>(pos);
  }
}

bool IsIntegerType(int t) {
  return t == db::dt_integer || t == db::dt_long_long || t == db::dt_unsigned_long_long;
}

// What a row takes in a reply: a null byte per cell, then fixed widths for numbers and
// dates, a count and the bytes for texts.
long long ReplyBytes(const db::RowCursor& r) {
  long long n = 0;
  for (std::size_t c = 0; c < r.size(); ++c) {
    ++n;
    if (r.get_indicator(c) == soci::i_null) continue;
    const int t = db::ColumnType(r, c);
    if (t == db::dt_string || t == db::dt_decimal)
      n += 4 + static_cast<long long>(r.get<std::string>(c).size());
    else
      n += 8;
  }
  return n;
}

// Whether a fill's statement text takes its page's bounds (AddPagingText changes it).
bool PagesByText(const query_params& q) { return q.mode == Paged && q.page_size > 0; }

void AddPagingText(std::string& sql, const element& list, query_params& q) {
  if (!PagesByText(q)) return;
  char buf[128];
  if (q.server_paging) {
    if (q.page_index < 0) q.page_index = 0;
    std::snprintf(buf, sizeof buf, "SET @sys_page_no=%d,@sys_page_size=%d,@sys_calc_rows=", q.page_index,
                  q.page_size);
    sql = std::string(buf) + (q.page_index == 0 ? "1;" : "0;") + sql;
    return;
  }
  if (q.page_index < 0) q.page_index = std::max(0, list.get_attribute_int(L"page_no", 0));
  // digits by hand: a formatted print is a fixed cost of every page's bind
  char* p = buf;
  static constexpr char kLimit[] = " LIMIT ";
  p = std::copy(kLimit, kLimit + sizeof kLimit - 1, p);
  if (q.page_index != 0) {
    // the comma's byte stays out of the digits' room
    p = std::to_chars(p, buf + sizeof buf - 1, static_cast<long long>(q.page_index) * q.page_size).ptr;
    *p++ = ',';
  }
  p = std::to_chars(p, buf + sizeof buf, q.page_size).ptr;
  sql.append(buf, p);
}

}  // namespace

db_list_behavior::query_params* db_list_behavior::GetQueryParams(const element& list) {
  if (!list) return nullptr;
  auto* q = static_cast<query_params*>(list.get_expando(&kQueryParamsKey));
  if (q) return q;
  q = new query_params();
  list.set_expando(&kQueryParamsKey, q, &DeleteQueryParams);
  return q;
}

namespace {

std::wstring StatusSelector(const element& list, const wchar_t* name) {
  const wchar_t* sel = list.get_attribute(name);
  return sel ? std::wstring(kNotInList) + sel : std::wstring();
}

// SetListStatus with its label found before.
void SetListStatusOn(const element& list, const wchar_t* name, int value, const element& target) {
  list.set_attribute(std::wstring(name) + L"_value", DecimalText(value));
  if (target) target.set_value(json::value(value));
}

}  // namespace

void db_list_behavior::SetListStatus(const element& list, const char* name, int value) {
  // The label showing it, found outside the list's rows by the selector the list names.
  auto show = [&](const wchar_t* sel) {
    if (!sel) return;
    // a list never bound gets no query state from its status alone
    auto* q = static_cast<query_params*>(list.get_expando(&kQueryParamsKey));
    const std::wstring full = std::wstring(kNotInList) + sel;
    element target = q ? FindOutsideKept(list, *q, full) : FindOutsideRows(list, full);
    if (target) target.set_value(json::value(value));
  };
  // The statuses every bind sets: their two names looked up once.
  struct Known {
    const char* name;
    htmlayout::dom::attribute_key label, value;
  };
  static const Known kKnown[] = {
      {"selected_count", htmlayout::dom::attribute_key(L"selected_count"),
       htmlayout::dom::attribute_key(L"selected_count_value")},
      {"total_count", htmlayout::dom::attribute_key(L"total_count"), htmlayout::dom::attribute_key(L"total_count_value")},
      {"total_page", htmlayout::dom::attribute_key(L"total_page"), htmlayout::dom::attribute_key(L"total_page_value")},
      {"current_page", htmlayout::dom::attribute_key(L"current_page"),
       htmlayout::dom::attribute_key(L"current_page_value")}};
  for (const Known& k : kKnown)
    if (std::strcmp(name, k.name) == 0) {
      htmlayout::dom::set_attribute(list, k.value, DecimalText(value));
      return show(htmlayout::dom::get_attribute(list, k.label));
    }
  // Another status name is short ASCII: it and its "_value" made in place, not on the heap.
  static constexpr std::wstring_view kValue = L"_value";
  wchar_t room[48];
  std::wstring converted;
  std::wstring_view wname, valueName;
  const std::size_t length = std::strlen(name);
  if (length + kValue.size() <= std::size(room) &&
      std::all_of(name, name + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::copy(name, name + length, room);
    std::copy(kValue.begin(), kValue.end(), room + length);
    wname = std::wstring_view(room, length);
    valueName = std::wstring_view(room, length + kValue.size());
  } else {
    converted = qv::Utf8ToWide(name);
    converted += kValue;
    wname = std::wstring_view(converted).substr(0, converted.size() - kValue.size());
    valueName = converted;
  }
  list.set_attribute(valueName, DecimalText(value));
  show(list.get_attribute(wname));
}

void db_list_behavior::ClearCascadeViews(const element& list) {
  if (const wchar_t* sel = htmlayout::dom::get_attribute(list, Names().cascade_view)) {
    for (const element& view : CascadeViews(list, sel)) {
      if (view.children_count() > 0)
        view.xcall("clear_all", {});
      else
        view.set_value(json::value(L""));
    }
  }
  // Every reload empties the cascade: tell the window, whose marks would lie otherwise.
  list.send_event(kListReloadedEvent, 0, list);
}

namespace {
bool SameValue(const json::value& a, const json::value& b);
}  // namespace

bool db_list_behavior::SetQuery(const element& list, query_params& q, const json::value& statement,
                                ListBindMode mode, int firstValue, const std::vector<json::value>& argv,
                                json::value& result, bool* mayRepeat,
                                const std::shared_ptr<const BindText>& from) {
  const bool asLast = from && q.query_text == from;
  // A window querying again passes the same text: compared, not converted again.
  if (!asLast && (!statement.is_string() || !qv::SameAsWideToUtf8(statement.get_chars(), q.statement)))
    q.statement = statement.to_utf8();
  q.mode = mode;
  q.page_index = 0;
  // A bind that does not page on the server must not inherit an earlier server paging.
  q.server_paging = false;
  q.auto_paged = false;
  const int argc = static_cast<int>(argv.size());
  q.value_count = std::max(0, argc - firstValue);
  // the values of the last bind, where the same, kept rather than copied again
  bool same = q.values.size() == static_cast<std::size_t>(q.value_count);
  for (int i = firstValue; same && !asLast && i < argc; ++i)
    same = SameValue(q.values[static_cast<std::size_t>(i - firstValue)], argv[static_cast<std::size_t>(i)]);
  if (!same) {
    q.values.clear();
    for (int i = firstValue; i < argc; ++i) q.values.push_back(argv[static_cast<std::size_t>(i)]);
  }
  q.query_text = from;
  return CountRows(list, q, result, mayRepeat);
}

bool db_list_behavior::SetQueryWithRetry(const element& list, query_params& q, const json::value& statement,
                                         ListBindMode mode, int firstValue,
                                         const std::vector<json::value>& argv, json::value& result,
                                         const std::shared_ptr<const BindText>& from) {
  bool mayRepeat = false;
  if (SetQuery(list, q, statement, mode, firstValue, argv, result, &mayRepeat, from)) return true;
  if (!mayRepeat || IsConfigList(list) || !ReconnectDb()) return false;
  return SetQuery(list, q, statement, mode, firstValue, argv, result, nullptr, from);
}

namespace {

// The list's statement texts: the bind's own when it built them (with the count text
// where one is asked for), else built into `own`.
const db::ListStatement& StatementText(const query_params& q, bool withCount, db::ListStatement& own) {
  if (q.bind_text && (q.bind_text->counted || !withCount)) return q.bind_text->ls;
  own = db::BuildStatementText(q.statement, ToSqlValues(q.values), withCount);
  return own;
}

// Runs the count statement of the list's query into rows.
bool RunCount(const element& list, const query_params& q, long long& rows, json::value& result,
              bool* mayRepeat) {
  if (mayRepeat) *mayRepeat = false;
  try {
    db::ListStatement built;
    const db::ListStatement& ls = StatementText(q, true, built);
    if (!ls.error.empty()) {
      result = ErrorResult(db::kErrUsage, ls.error);
      return false;
    }
    if (ls.sql.empty()) {
      result = json::value(false);
      return false;
    }
    soci::session& session = ListSession(list);
    CAnyTypeHolderList holders;
    soci::statement st(session);
    db::BindListValues(st, holders, ls);
    st.exchange(soci::into(rows));
    st.alloc();
    st.prepare(ls.count_sql);
    st.define_and_bind();
    st.execute(true);
  } catch (const soci::soci_error& e) {
    result = ErrorResult(e);
    if (mayRepeat) *mayRepeat = MayRepeatAfterReconnect(e, false);
    return false;
  }
  return true;
}

}  // namespace

bool db_list_behavior::CountRows(const element& list, query_params& q, json::value& result, bool* mayRepeat) {
  if (mayRepeat) *mayRepeat = false;
  if (q.mode != Paged) {
    SetListStatus(list, "selected_count", 0);
    result = json::value(true);
    return true;
  }
  if (q.server_paging) {
    UpdateServerPagingStatus(list, q, true);
    result = json::value(true);
    return true;
  }
  long long rows = 0;
  if (!RunCount(list, q, rows, result, mayRepeat)) return false;
  q.row_count = static_cast<int>(std::clamp(rows, 0LL, 0x7FFFFFFFLL));
  const OutsideTargets labels(list, q,
                              {StatusSelector(list, L"total_count"), StatusSelector(list, L"total_page"),
                               q.page_shown_after_fill ? std::wstring() : StatusSelector(list, L"current_page")},
                              0);
  SetListStatusOn(list, L"total_count", q.row_count, labels.Get(0));
  q.page_size = ListPageSize(list, q.auto_paged ? q.page_size : 0);
  ApplyPageCount(list, q, [&](int pages) { SetListStatusOn(list, L"total_page", pages, labels.Get(1)); });
  if (!q.page_shown_after_fill) SetListStatusOn(list, L"current_page", 0, labels.Get(2));
  result = json::value(true);
  return true;
}

void db_list_behavior::SetServerPagedQuery(const json::value& statement, query_params& q, const element& list,
                                           const std::vector<json::value>& argv) {
  q.statement = statement.to_utf8();
  q.query_text.reset();
  q.value_count = std::max(0, static_cast<int>(argv.size()) - 1);
  q.mode = Paged;
  q.page_count = 0;
  q.page_index = 0;
  q.row_count = -1;
  q.server_paging = true;
  q.values.assign(argv.size() > 1 ? argv.begin() + 1 : argv.end(), argv.end());
  UpdateServerPagingStatus(list, q, true);
}

void db_list_behavior::UpdateServerPagingStatus(const element& list, query_params& q, bool before) {
  if (q.mode != Paged) {
    if (before) SetListStatus(list, "selected_count", 0);
    return;
  }
  if (before) {
    q.row_count = -1;
    SetListStatus(list, "total_count", 0);
    q.page_size = ListPageSize(list, 50);
    SetListStatus(list, "current_page", 0);
    SetListStatus(list, "selected_count", 0);
  } else {
    SetListStatus(list, "total_count", std::max(q.row_count, 0));
  }
  ApplyPageCount(list, q);
}

bool db_list_behavior::FillRows(const element& list, query_params& q, json::value& result, bool* mayRepeat) {
  if (mayRepeat) *mayRepeat = false;
  q.waiting_rows.reset();
  db::ListStatement built;
  const db::ListStatement* text = nullptr;
  // the rows' text, less the columns the window withholds: the statement's own where it
  // withholds none and pages on no server, not copied
  std::string ownSql;
  const std::string* sqlText = nullptr;
  try {
    text = &StatementText(q, false, built);
    sqlText = &text->sql;
    if (htmlayout::dom::has_attribute(list, Names().left_out)) {
      ownSql = text->sql;
      LeaveOutColumns(list, ownSql);
      sqlText = &ownSql;
    }
  } catch (const soci::soci_error& e) {
    result = ErrorResult(e);
    list.update();
    return false;
  }
  const db::ListStatement& ls = *text;
  if (!ls.error.empty()) {
    result = ErrorResult(db::kErrUsage, ls.error);
    list.update();
    return false;
  }
  if (sqlText->empty()) {
    list.update();
    result = json::value(false);
    return false;
  }
  std::vector<std::string> fields;
  element templ;
  if (!PrepareColumns(fields, templ, list, q, result, true)) {
    list.update();
    return false;
  }
  // Copies put in with another page's marks keep them only once this fill has checked
  // them against its own: a fill that ends before leaves them as unmarked copies are.
  BorrowedMarks borrowed(list, q, templ);
  // whether the names this fill uses are other than the ones the lists of the run share
  bool namesMade = false;
  if (!q.fill_names || q.fill_names->statement != q.statement) {
    // another list's of the same statement (a window opened again, another page's list):
    // a copy, which this fill changes where its fields or transforms differ
    if (const std::shared_ptr<const FillNames> shared = SharedFillNames::Get().Find(q.statement))
      q.fill_names = std::make_shared<FillNames>(*shared);
  }
  if (!q.fill_names || q.fill_names->statement != q.statement) {
    namesMade = true;
    auto made = std::make_shared<FillNames>();
    made->statement = q.statement;
    made->dataColumns = SplitDataColumns(GetCatalogDataColumns(q.statement));
    // in lower case, as the rows keep them: each row's look-up and copy of a name is then
    // a plain compare
    for (const std::string& d : made->dataColumns) {
      std::wstring name = L"data-" + qv::Utf8ToWide(d);
      for (wchar_t& c : name)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
      made->dataAttrs.push_back(std::move(name));
    }
    made->rowAttrs.emplace_back(L"rec_id");
    for (const std::wstring& d : made->dataAttrs) made->rowAttrs.emplace_back(d);
    q.fill_names = std::move(made);
  }
  // held by the fill: a hook may bind the list again meanwhile
  const std::shared_ptr<FillNames> names = q.fill_names;
  const std::vector<std::string>& dataColumns = names->dataColumns;
  if (fields.empty() && dataColumns.empty()) {
    list.update();
    result = json::value(false);
    return false;
  }

  const bool reverse = htmlayout::dom::has_attribute(list, Names().reverse_order);
  const bool speedText = htmlayout::dom::has_attribute(list, Names().force_speed_up);
  const bool redrawEach = htmlayout::dom::has_attribute(list, Names().no_speed_up);
  const int fixedRows = htmlayout::dom::get_attribute_int(list, Names().fixedrows, 0);
  // Waiting rows no hook or rule reads as they are made, held until the fill ends (or
  // fails: what was filled stays) and put in the list in one call, in their order.
  std::vector<element> held;
  auto putHeld = [&] {
    if (held.empty()) return;
    htmlayout::dom::append_rows(list, held, true);
    held.clear();
  };
  try {
    soci::session& session = ListSession(list);
    if (PagesByText(q) && sqlText != &ownSql) {
      ownSql = *sqlText;
      sqlText = &ownSql;
    }
    AddPagingText(ownSql, list, q);
    CAnyTypeHolderList holders;
    auto st = std::make_unique<soci::statement>(session);
    db::BindListValues(*st, holders, ls);
    st->alloc();
    st->prepare(*sqlText);
    st->define_and_bind();
    auto cursor = std::make_unique<db::RowCursor>(session, std::move(st));
    db::RowCursor& row = *cursor;
    if (!row.Next()) {
      list.update();
      result = json::value(true);
      return true;
    }

    TransformSet tf;
    if (const unsigned registryAt = FieldTransformsChanges(); !names->haveFns || names->registryAt != registryAt ||
                                                              names->transforms != q.transform_list ||
                                                              names->fields != fields) {
      GetColumnTransforms(q.transform_list.empty() ? nullptr : q.transform_list.c_str(), names->fns, q.statement,
                          fields);
      names->haveFns = true;
      names->registryAt = registryAt;
      names->transforms = q.transform_list;
      names->fields = fields;
      names->intos.clear();
      for (FieldTransformFn fn : names->fns) names->intos.push_back(FindFieldTransformInto(fn));
      namesMade = true;
    }
    tf.fns = names->fns;
    tf.intos = names->intos;
    tf.states.assign(tf.fns.size(), nullptr);
    // Where the default gives the text unchanged: no call, no copy.
    for (std::size_t f = 0; f < tf.fns.size() && f < fields.size(); ++f)
      if (tf.fns[f] == DefaultFieldTransform && DefaultTransformKeepsText(fields[f].c_str())) tf.fns[f] = nullptr;
    TransformRowRecord rec;
    rec.cursor = &row;

    std::vector<int> types(fields.size(), -1);
    std::vector<long> columnOf(fields.size(), -1), foundAt(fields.size(), -1);
    const std::vector<std::string> leftOut = LeftOutColumns(list);
    // The reply's columns by name, the first of a name kept, looked up once each: as
    // db::FindColumn finds them (the name as given, then folded as a session that folds
    // its columns' names gives them) without its walks over the columns.
    std::vector<std::string> columnNames;
    columnNames.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) columnNames.push_back(row.get_properties(i).get_name());
    FirstPlaceByName<char> columnAt(columnNames.size());
    for (std::size_t i = 0; i < columnNames.size(); ++i) columnAt.Add(columnNames[i], i);
    auto findColumn = [&](const std::string& name, std::size_t& pos) {
      long at = columnAt.Find(name);
      if (at < 0) at = columnAt.Find(db::FoldName(name));
      if (at < 0) return false;
      pos = static_cast<std::size_t>(at);
      return true;
    };
    for (std::size_t f = 0; f < fields.size(); ++f) {
      std::size_t pos = 0;
      if (findColumn(fields[f], pos)) {
        types[f] = db::ColumnType(row, pos);
        foundAt[f] = static_cast<long>(pos);
      } else if (const element c = templ.find_first(L"[field=" + Quote(fields[f]) + L"]");
                 c && (c.has_attribute(L"hidden") ||
                       std::find(leftOut.begin(), leftOut.end(), fields[f]) != leftOut.end())) {
        // A hidden template cell of a column this statement leaves out (a variant
        // without the columns the user may not see) stays empty.
        columnOf[f] = kAbsentColumn;
      }
    }

    // The field names as cells store them, converted once for the bind.
    if (!names->wideFields || names->wideOf != fields) {
      auto made = std::make_shared<std::vector<std::wstring>>();
      made->reserve(fields.size());
      for (const std::string& f : fields) made->push_back(qv::Utf8ToWide(f));
      names->wideOf = fields;
      names->wideFields = std::move(made);
      namesMade = true;
    }
    if (namesMade) SharedFillNames::Get().Keep(q.statement, std::make_shared<const FillNames>(*names));
    const std::shared_ptr<const std::vector<std::wstring>> wideHeld = names->wideFields;
    const std::vector<std::wstring>& wideFields = *wideHeld;

    // Header marks: the data type of each column on its header and template cells.
    // The list's own template and the header it kept carry the last fill's: each cell
    // ends as a fresh copy of it marked by this fill would be. Copies of the layout just
    // put in that came with the marks this fill gives are left as they are; the first
    // that a fill marks anew are kept for the next page.
    const bool keptMarks = q.built_columns && q.built_columns->templ == templ;
    // the marked copies the template was made from, when this fill leaves it as they were
    std::shared_ptr<const MarkedColumns> shapeFrom;
    element firstRow = FirstRow(list);
    // each field's first cell among the template's kids, where worked out (marks change
    // no cell's field)
    std::optional<std::vector<long>> templFirst;
    if (fixedRows != 0 && firstRow) {
      // each field's first cell in the template, found in one walk, all before any is
      // marked (the names are looked up where the cells keep them)
      std::vector<element> tcells(fields.size());
      if (htmlayout::dom::kids_all_leaves_of(templ, L"td")) {
        // the cells naming a field are the template's kids: each field's first by its name
        templFirst = FirstCellsByField(templ, wideFields);
        for (std::size_t f = 0; f < fields.size(); ++f)
          if ((*templFirst)[f] >= 0) tcells[f] = templ.child(static_cast<unsigned>((*templFirst)[f]));
      } else {
        std::vector<std::pair<element, const wchar_t*>> named;
        named.reserve(templ.children_count());
        CollectFieldCells(templ, named);
        FirstPlaceByName<wchar_t> cellOf(named.size());
        for (std::size_t i = 0; i < named.size(); ++i) cellOf.Add(named[i].second, i);
        for (std::size_t f = 0; f < fields.size(); ++f)
          if (const long at = cellOf.Find(wideFields[f]); at >= 0)
            tcells[f] = named[static_cast<std::size_t>(at)].first;
      }
      // each template cell's marks by this fill, worked out before any is written
      std::vector<unsigned char> marks(templ.children_count(), 0);
      std::vector<element> hcells(fields.size());
      for (std::size_t f = 0; f < fields.size(); ++f) {
        const element& tcell = tcells[f];
        if (!tcell) continue;
        hcells[f] = firstRow.child(tcell.index());
        if (!hcells[f]) continue;
        const int t = types[f];
        unsigned char mark = 0;
        if (t == db::dt_string || t == db::dt_date) mark = kMarkString;
        if (t == db::dt_double || t == db::dt_decimal) mark = kMarkFloat;
        if (IsIntegerType(t)) mark = kMarkInteger;
        if (!mark) continue;
        if (IsIntegerType(t) && f < tf.fns.size() && tf.fns[f]) {
          // a writer asked in the fill's slot: the names it reads there are the cells'
          std::wstring shown;
          if (const FieldTransformIntoFn into = f < tf.intos.size() ? tf.intos[f] : nullptr) {
            into(L"0", fields[f].c_str(), 4, &rec, 0, &tf.states[f], shown);
          } else {
            wchar_t* probeState = nullptr;
            shown = tf.fns[f](L"0", fields[f].c_str(), 4, &rec, 0, &probeState);
            tf.fns[f](nullptr, nullptr, 0, nullptr, 0, &probeState);
          }
          if (shown != L"0") mark |= kMarkTransform;
        }
        if (const unsigned at = tcell.index(); at < marks.size()) marks[at] = mark;
      }
      query_params::BuiltColumns* const built = keptMarks ? q.built_columns.get() : nullptr;
      const bool copies = built && built->fresh_copies;
      if (copies && built->carried && built->carried->marks == marks) {
        shapeFrom = built->carried;
      } else {
        for (std::size_t f = 0; f < fields.size(); ++f) {
          const element& tcell = tcells[f];
          const element& hcell = hcells[f];
          if (!tcell || !hcell) continue;
          htmlayout::dom::set_attribute(hcell, Names().hf, wideFields[f]);
          const unsigned char mark = tcell.index() < marks.size() ? marks[tcell.index()] : 0;
          if (!mark) continue;
          static const wchar_t* const kTypeNames[] = {nullptr, L"string", L"float", L"integer"};
          const wchar_t* type = kTypeNames[mark & kMarkTypes];
          htmlayout::dom::set_attribute(hcell, Names().data_type, type);
          htmlayout::dom::set_attribute(tcell, Names().data_type, type);
          if (mark & kMarkTransform) {
            htmlayout::dom::set_attribute(hcell, Names().transform, L"");
            htmlayout::dom::set_attribute(tcell, Names().transform, L"");
          }
        }
        if (keptMarks) KeepOnlyMarks(templ, firstRow, marks);
        if (copies && built->marked_slot) {
          const auto kept = built->marked_slot->Get();
          if (!kept || kept->marks != marks)
            built->marked_slot->Set(
                std::make_shared<const MarkedColumns>(firstRow, templ, marks, NeedsNoSync(firstRow)));
        }
      }
      borrowed.Checked();
    } else {
      // nothing marked: a kept template and header lose the last fill's marks (copies
      // that came with another page's with them)
      if (keptMarks) KeepOnlyMarks(templ, firstRow, {});
      borrowed.Checked();
    }

    // The first row finds each field's cell among the row's cells by wideFields: names
    // compared as stored, not converted for every pair.
    std::vector<long> cellIndex(fields.size(), -1);  // -1: by selector
    std::vector<long> dataPos(dataColumns.size(), -1);
    const std::vector<std::wstring>& dataAttrs = names->dataAttrs;
    bool first = true;
    AfterBindHooks rowHooks;
    unsigned long long hooklessRowClass = 0;  // as for the cells below
    // A column's cells of one style class name the same hooks: once a cell named none,
    // the next of its class needs no look-up.
    std::vector<unsigned long long> hooklessClass(fields.size(), 0);
    std::vector<AfterBindHooks> cellHooks(fields.size());
    q.reply_bytes = 0;
    // A table keeps its rows' cells as data until they are read (shown, searched,
    // exported), when every cell of its first row shows that they can wait. Rows put in
    // front, or drawn as they come, are made whole at once.
    const bool mayWait = list.tag_is(L"table") && !reverse && !speedText && !redrawEach;
    std::shared_ptr<WaitingRows> waiting;
    bool firstHooked = false;  // a hook of the first row or its cells ran
    const unsigned ownAttrs = templ.attribute_count();
    // what a waiting row carries after its template's attributes, in the order written,
    // each name looked up once for all the rows
    const std::vector<htmlayout::dom::attribute_key>& rowAttrs = names->rowAttrs;
    // A row cloned afresh holds only the template's attributes: when none of those and
    // none of the others is named twice, its id and data are added without a search of
    // the attributes written before, which made the first fill of a window cost the
    // square of its data columns per row.
    bool appendToFresh = true;
    {
      // the fill's names read in place, only the template's own copied (room for all first:
      // a view of a short name points into its string)
      std::vector<std::wstring> own;
      own.reserve(ownAttrs);
      for (unsigned i = 0; i < ownAttrs; ++i) own.push_back(templ.attribute_name(i));
      std::vector<std::wstring_view> names(dataAttrs.begin(), dataAttrs.end());
      names.push_back(rowAttrs[0].str());
      names.insert(names.end(), own.begin(), own.end());
      std::sort(names.begin(), names.end());
      appendToFresh = std::adjacent_find(names.begin(), names.end()) == names.end();
    }
    // what writing each of those names touches, asked on the first row
    htmlayout::dom::name_uses rowAttrUses(rowAttrs.size());
    // the data a waiting page's rows leave in the reply, and which columns (asked once)
    const WaitingData* dataTail = nullptr;
    std::unique_ptr<htmlayout::dom::attr_tail_hold> dataTailHeld;  // while rows take it
    bool dataTailAsked = false;
    std::vector<bool> waitsAt;
    std::wstring dataText;  // one buffer for every data text: most fit the room the last left
    std::wstring cellText, spareText;  // and for the cells' texts of rows filled at once
    // Waiting rows no rule can give a behavior (their cells can have none: CanWait) wait
    // for no sync at the event that ends the bind: asked once of the template.
    static const std::wstring kBehavior = L"behavior", kAfterBind = L"-after-bind";
    const bool rowsInert = !htmlayout::dom::rows_may_have(templ, rowAttrs, kBehavior);
    // Once rows wait no hook runs that could change a row's shape: when no rule can give
    // their template a row hook, no waiting row is asked for one.
    bool waitingHookless = false;
    auto startWaiting = [&](std::shared_ptr<const TemplateShape> shape) {
      waiting = std::make_shared<WaitingRows>();
      waiting->cursor = std::move(cursor);
      waiting->templ = templ;
      waiting->fields = fields;
      waiting->selectors.reserve(fields.size());
      for (std::size_t f = 0; f < fields.size(); ++f)
        waiting->selectors.push_back(cellIndex[f] < 0 ? L"[field=" + Quote(fields[f]) + L"]" : std::wstring());
      // the fill's own go with them: no row made at once reads them from here on
      waiting->cellIndex = std::move(cellIndex);
      waiting->columnOf = std::move(columnOf);
      waiting->fns = tf.fns;
      waiting->fns.resize(fields.size(), nullptr);
      waiting->intos = tf.intos;
      waiting->intos.resize(fields.size(), nullptr);
      // the fill's states go with the rows that wait (what the first row learnt holds
      // for them), and the closing calls with the last of them
      waiting->states = tf.states;
      waiting->states.resize(fields.size(), nullptr);
      std::fill(tf.states.begin(), tf.states.end(), nullptr);
      waiting->shape = std::move(shape);
      waiting->NotePlaces();
      q.waiting_rows = waiting;
    };
    // The first row made whole tells whether the rows may wait. Where the answer is known
    // for this template and sheets (the last fill's, another page's) and no rule can give
    // a row a hook, nothing of the first row is needed to learn it: it waits as the others
    // do, and its cells are made from the reply right away, as a row in view makes them
    // (they can have no hook or behavior: that is what the answer says), without the
    // whole row's clone, value writes and style look-ups.
    bool firstWaits = false;
    if (mayWait && !htmlayout::dom::rows_may_have(templ, rowAttrs, kAfterBind)) {
      // each field's cell and column as the first row made whole finds them: its cells
      // are the template's, and a cell no reply column names for it takes the walk below
      std::vector<long> firstCells = templFirst ? std::move(*templFirst) : FirstCellsByField(templ, wideFields),
                        firstColumns = columnOf;
      bool known = true;
      for (std::size_t f = 0; f < fields.size() && known; ++f) {
        const element cell = firstCells[f] >= 0 ? templ.child(static_cast<unsigned>(firstCells[f]))
                                                : templ.find_first(L"[field=" + Quote(fields[f]) + L"]");
        if (!cell || firstColumns[f] == kAbsentColumn) continue;
        if (firstColumns[f] < 0) firstColumns[f] = foundAt[f];
        known = firstColumns[f] >= 0;
      }
      if (known)
        if (auto shape = ShapeOf(q, templ, list, false, true, shapeFrom ? &shapeFrom->templShape : nullptr);
            shape && shape->canWait && row.KeepRows()) {
          cellIndex = std::move(firstCells);
          columnOf = std::move(firstColumns);
          startWaiting(std::move(shape));
          waitingHookless = firstWaits = true;
        }
    }
    do {
      if (q.measure_reply) q.reply_bytes += ReplyBytes(row);
      const auto index = static_cast<std::size_t>(row.CurrentIndex());
      element tr = waiting ? PreviousRows::NewWaitingRow(
                                 list, templ,
                                 [&](htmlayout::dom::kid_maker* had) { return WaitingCells::For(had, waiting, index); },
                                 rowAttrs)
                           : PreviousRows::NewRow(list, templ);
      if (waiting && rowsInert && waitingHookless && !reverse) {
        // nothing of the row is read in the list before its end: all go in at once
        if (held.empty()) held.reserve(row.RowCount() - index);
        held.push_back(tr);
      } else {
        putHeld();
        // Reversed, new rows go in front of the rows bound before, the header rows on top.
        htmlayout::dom::insert_row(
            list, tr,
            reverse ? static_cast<unsigned>(std::max(0, std::min<int>(fixedRows, list.children_count()))) : ~0u,
            rowsInert && waiting);
      }
      if (redrawEach) tr.update();

      const bool fresh = appendToFresh && tr.attribute_count() == ownAttrs;
      if (fresh) tr.reserve_attributes(static_cast<unsigned>(dataColumns.size() + 1));
      auto setRowAttr = [&](unsigned at, std::size_t name, std::wstring_view value) {
        if (fresh)
          htmlayout::dom::append_new_attribute(tr, rowAttrs[name], value, rowAttrUses, name);
        else
          htmlayout::dom::set_attribute_at(tr, at, rowAttrs[name], value, rowAttrUses, name);
      };
      bool hasId = false;
      if (row.size() > 0) {
        const int t0 = db::ColumnType(row, 0);
        if (row.get_indicator(0) != soci::i_null) {
          if (t0 == db::dt_string) {
            qv::AssignUtf8ToWide(dataText, row.get<std::string>(0));
            setRowAttr(ownAttrs, 0, dataText), hasId = true;
          } else if (IsIntegerType(t0)) {
            wchar_t digits[24];
            setRowAttr(ownAttrs, 0, DecimalView(IntegralCell(row, 0), digits)), hasId = true;
          }
        }
      }
      // a row taken back from the last fill may carry an id this one has not
      if (!hasId && waiting && !fresh) tr.remove_attribute(L"rec_id");

      // A row taken back from the last fill holds its id and data already: room for more
      // would move its attribute block to a new one for every row of the page.
      if (!fresh) {
        const unsigned wanted = ownAttrs + (hasId ? 1u : 0u) + static_cast<unsigned>(dataColumns.size());
        if (tr.attribute_count() < wanted) tr.reserve_attributes(wanted - tr.attribute_count());
      }
      // The row's data before its cells: rules may read it, and a row whose attributes
      // changed after its cells were styled would have them styled again, and give the
      // next row's cells no class to share.
      for (std::size_t d = 0; d < dataColumns.size(); ++d) {
        if (dataPos[d] < 0) {
          std::size_t pos = 0;
          dataPos[d] = static_cast<long>(findColumn(dataColumns[d], pos) ? pos : db::ColumnIndex(row, dataColumns[d]));
        }
      }
      // On a waiting row, what nothing reads waits in the reply until read.
      const bool dataWaits = waiting && !dataColumns.empty();
      if (dataWaits && !dataTailAsked) {
        dataTailAsked = true;
        std::vector<const std::wstring*> names;
        std::vector<std::size_t> columns;
        waitsAt.assign(dataColumns.size(), false);
        for (std::size_t d = 0; d < dataColumns.size(); ++d)
          if (dataPos[d] >= 0 && htmlayout::dom::attribute_can_wait(tr, rowAttrs[d + 1], rowAttrUses, d + 1)) {
            waitsAt[d] = true;
            names.push_back(rowAttrs[d + 1].stored());
            columns.push_back(static_cast<std::size_t>(dataPos[d]));
          }
        if (!names.empty()) {
          dataTail = new WaitingData(waiting, std::move(names), std::move(columns));
          dataTailHeld = std::make_unique<htmlayout::dom::attr_tail_hold>(dataTail);
        }
      }
      const bool tailed = dataWaits && dataTail;
      for (std::size_t d = 0; d < dataColumns.size(); ++d) {
        const unsigned at = static_cast<unsigned>(ownAttrs + (hasId ? 1 : 0) + d);
        if (tailed && waitsAt[d]) {
          // a row taken back holds the name where this row writes it
          if (fresh) {
            std::size_t end = d + 1;
            while (end < dataColumns.size() && waitsAt[end]) ++end;
            htmlayout::dom::append_waiting_attributes(tr, &rowAttrs[d + 1], end - d);
            d = end - 1;
            continue;
          }
          if (htmlayout::dom::set_waiting_at(tr, at, rowAttrs[d + 1])) continue;
        }
        AssignDataText(row, static_cast<std::size_t>(dataPos[d]), dataText);
        // where the rows before kept it: after the template's own and the id
        setRowAttr(at, d + 1, dataText);
      }
      // a row taken back holds this fill's data now, not the last one's tail
      if (tailed || !fresh)
        htmlayout::dom::set_attribute_tail(tr, tailed ? dataTail : nullptr, static_cast<unsigned>(row.CurrentIndex()));

      // a first row that waits is made as the others are: when read or shown
      if (first && !firstWaits) {
        cellIndex = FirstCellsByField(tr, wideFields);
      }
      for (std::size_t f = 0; f < fields.size() && !waiting; ++f) {
        element cell;
        if (cellIndex[f] >= 0) cell = tr.child(static_cast<unsigned>(cellIndex[f]));
        if (!cell && cellIndex[f] == -1) cell = tr.find_first(L"[field=" + Quote(fields[f]) + L"]");
        if (!cell || columnOf[f] == kAbsentColumn) continue;
        if (columnOf[f] < 0)
          columnOf[f] = foundAt[f] >= 0 ? foundAt[f] : static_cast<long>(db::ColumnIndex(row, fields[f]));
        const std::size_t pos = static_cast<std::size_t>(columnOf[f]);
        FieldTransformFn fn = f < tf.fns.size() ? tf.fns[f] : nullptr;
        FieldTransformIntoFn into = fn && f < tf.intos.size() ? tf.intos[f] : nullptr;
        const bool null = row.get_indicator(pos) == soci::i_null;
        cellText.clear();
        std::wstring& text = cellText;
        if (CellTextFor(row, pos, fields[f], fn, into, rec, &tf.states[f], text, spareText)) {
          if (speedText && !null)
            cell.append(element::create(*list.document(), L"text", text));
          else
            cell.set_value_text(text);
        }
        if (null) continue;  // a null cell runs no hook
        const unsigned long long cls = cell.style_class_key();
        if (cls == 0 || cls != hooklessClass[f]) {
          const bool ran = RunAfterBindHooks(cell, fields[f], &rec, &cellHooks[f], cls);
          hooklessClass[f] = ran ? 0 : cls;
          firstHooked = firstHooked || (first && ran);
        }
      }

      // A row no rule may give a hook to needs no class of its own to say so: most rows
      // of a waiting page are styled only if they come into view.
      if (!waitingHookless && tr.may_ever_have_property(kAfterBind)) {
        if (const unsigned long long cls = tr.style_class_key(); cls == 0 || cls != hooklessRowClass) {
          const bool ran = RunAfterBindHooks(tr, std::string(), &rec, &rowHooks, cls);
          hooklessRowClass = ran ? 0 : cls;
          firstHooked = firstHooked || (first && ran);
        }
      }
      std::shared_ptr<const TemplateShape> shape;
      if (first && mayWait && !waiting) shape = ShapeOf(q, templ, tr, firstHooked);
      if (shape && shape->canWait && row.KeepRows()) {
        startWaiting(std::move(shape));
        waitingHookless = !htmlayout::dom::rows_may_have(templ, rowAttrs, kAfterBind);
      }
      first = false;
    } while (row.Next());
    putHeld();

    if (q.server_paging) {
      if (q.page_index == 0) {
        long long found = 0;
        session << "select @sys_found_rows", soci::into(found);
        q.row_count = static_cast<int>(std::clamp(found, 0LL, 0x7FFFFFFFLL));
      }
      UpdateServerPagingStatus(list, q, false);
    }
  } catch (const soci::soci_error& e) {
    putHeld();
    result = ErrorResult(e);
    if (mayRepeat) *mayRepeat = MayRepeatAfterReconnect(e, false);
    list.update();
    return false;
  } catch (const std::exception&) {
    putHeld();
    result = json::value(false);
    list.update();
    return false;
  }
  list.update();
  result = json::value(true);
  return true;
}

bool db_list_behavior::FillRowsWithRetry(const element& list, query_params& q, json::value& result) {
  bool mayRepeat = false;
  if (FillRows(list, q, result, &mayRepeat)) return true;
  if (IsTooLongForOneReply(result)) {
    // Asking again brings the same reply: the session the reply closed is opened
    // again for what follows, and the user is told to page.
    if (!IsConfigList(list)) ReconnectDb();
    result = ErrorResult(kReplyTooLong, kReplyTooLongMessage);
    return false;
  }
  if (!mayRepeat || IsConfigList(list) || !ReconnectDb()) return false;
  // The rows of the failed attempt go; the repeat fills the page anew.
  ClearListElement(list, false);
  return FillRows(list, q, result, nullptr);
}

bool db_list_behavior::EachFilledText(const element& list, unsigned cellPos,
                                      const std::function<void(const std::wstring&)>& each,
                                      const std::function<void(long long)>& number,
                                      const std::function<void(long long, int)>& fixed) {
  const query_params* q = GetQueryParams(list);
  if (!q) return false;
  const std::shared_ptr<WaitingRows> rows = q->waiting_rows.lock();
  if (!rows || !rows->cursor) return false;
  const unsigned from = RowsFrom(list), count = list.children_count();
  if (count < from || count - from != rows->cursor->RowCount()) return false;
  return rows->EachText(cellPos, each, number, fixed);
}

unsigned db_list_behavior::TemplateCellHolds(const element& list, const element& templ) {
  const query_params* q = GetQueryParams(list);
  if (!q || !templ) return 0;
  const std::shared_ptr<WaitingRows> rows = q->waiting_rows.lock();
  if (!rows || rows->templ != templ) return 0;
  return rows->templCells == htmlayout::dom::element_kids(templ) ? 1 : 0;
}

void db_list_behavior::UpdatePagerButtons(query_params& q, const element& list) {
  if (q.mode == Paged || q.mode == AllRows) {
    q.shown_rows = ShownDataRows(list);
    if (q.mode == AllRows) SetWholeListStatus(list, q.shown_rows);
  }
  struct Button {
    const htmlayout::dom::attribute_key* attr;
    bool enabled;
  };
  static const htmlayout::dom::attribute_key kShowAll(L"show_all_btn"), kUnshowAll(L"unshow_all_btn"),
      kFirst(L"first_page_btn"), kPrev(L"prev_page_btn"), kLast(L"last_page_btn"), kNext(L"next_page_btn");
  std::array<Button, 6> buttons;
  if (q.mode == Paged) {
    const bool atEnd = q.page_count == 0 || q.page_index + 1 == q.page_count;
    buttons = {{{&kShowAll, q.page_size >= 1}, {&kUnshowAll, false},
                {&kFirst, q.page_index != 0}, {&kPrev, q.page_index != 0},
                {&kLast, !atEnd}, {&kNext, !atEnd}}};
  } else {
    // Outside paging last and next do nothing, so they look it.
    buttons = {{{&kFirst, false}, {&kPrev, false},
                {&kShowAll, false}, {&kUnshowAll, q.mode == AllRows && q.page_size > 0},
                {&kLast, false}, {&kNext, false}}};
  }
  std::wstring statusSel = q.mode == Paged ? StatusSelector(list, L"current_page") : std::wstring();
  // A list without a pager (most reports) has nothing to find outside it: no selector
  // copied.
  if (statusSel.empty() &&
      std::none_of(buttons.begin(), buttons.end(),
                   [&](const Button& b) { return htmlayout::dom::get_attribute(list, *b.attr); })) {
    if (q.mode == Paged) SetListStatusOn(list, L"current_page", q.page_index + 1, element());
    return;
  }
  std::vector<std::wstring> sels;
  sels.reserve(buttons.size() + 1);
  for (const Button& b : buttons) {
    const wchar_t* sel = htmlayout::dom::get_attribute(list, *b.attr);
    sels.emplace_back(sel ? sel : L"");
  }
  const std::size_t status = sels.size();
  sels.push_back(std::move(statusSel));
  const OutsideTargets targets(list, q, std::move(sels), status);
  for (std::size_t i = 0; i < buttons.size(); ++i) SetButtonEnabled(targets.Get(i), buttons[i].enabled);
  if (q.mode == Paged) SetListStatusOn(list, L"current_page", q.page_index + 1, targets.Get(status));
}

// ---- bind sequences ----

namespace {

// Whether two values are one: of one type throughout, numbers bit for bit, map members
// in one order. json's own equality takes 1 for 1.0 and maps in any order, which build
// other statement texts.
bool SameValue(const json::value& a, const json::value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case json::T_UNDEFINED:
    case json::T_NULL:
      return true;
    case json::T_BOOL:
      return a.get(false) == b.get(false);
    case json::T_INT:
      return a.get(0LL) == b.get(0LL);
    case json::T_FLOAT: {
      const double x = a.get(0.0), y = b.get(0.0);
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case json::T_STRING:
      return a.get_chars() == b.get_chars();
    case json::T_DATE:
      return a.get_date_ticks() == b.get_date_ticks() && a.get_date_units() == b.get_date_units();
    case json::T_ARRAY:
    case json::T_MAP: {
      const int n = a.length();
      if (n != b.length()) return false;
      const bool map = a.is_map();
      for (int i = 0; i < n; ++i)
        if ((map && !SameValue(*a.key_at(i), *b.key_at(i))) || !SameValue(*a.item_at(i), *b.item_at(i)))
          return false;
      return true;
    }
  }
  return false;
}

// Whether `text` was built from the statement and values argv holds from `from` on.
bool BuiltFrom(const BindText& text, const std::vector<json::value>& argv, std::size_t from, bool withCount) {
  if (text.counted != withCount || text.args.size() != argv.size() - from + 1 || !SameValue(text.args[0], argv[0]))
    return false;
  for (std::size_t i = from; i < argv.size(); ++i)
    if (!SameValue(text.args[i - from + 1], argv[i])) return false;
  return true;
}

// Texts that passed, for the lists of the process: a window opened again binds the
// statement and values its last one did. A few, the newest replacing the oldest; an
// entry is never changed, so a list may hold it while another takes it.
class RecentBindTexts {
 public:
  // Lists may bind until the last static goes: never destroyed.
  static RecentBindTexts& Get() {
    static RecentBindTexts* t = new RecentBindTexts;
    return *t;
  }
  std::shared_ptr<const BindText> Find(const std::vector<json::value>& argv, std::size_t from, bool withCount) {
    std::lock_guard<std::mutex> lk(mu_);
    for (const auto& t : texts_)
      if (t && BuiltFrom(*t, argv, from, withCount)) return t;
    return nullptr;
  }
  void Keep(std::shared_ptr<const BindText> text) {
    std::lock_guard<std::mutex> lk(mu_);
    texts_[next_] = std::move(text);
    next_ = (next_ + 1) % kKept;
  }

 private:
  static constexpr std::size_t kKept = 8;
  std::mutex mu_;
  std::shared_ptr<const BindText> texts_[kKept];
  std::size_t next_ = 0;
};

// Values that may not stand in the statement are refused before anything changes:
// the list keeps its rows and its query. Texts that pass are the bind's (`keep`): its
// count and fill use them rather than building them again. A bind of the statement
// and values the list's last bind passed, or one of the process's recent binds, takes
// that bind's texts: building them reads the filter back from its JSON, a small list's
// fixed cost. The texts depend on nothing else (the catalog is compiled in).
bool RefusedValues(query_params& q, const std::vector<json::value>& argv, int firstValue, bool withCount,
                   json::value& result, std::shared_ptr<const BindText>& keep) {
  const std::size_t from = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(firstValue, 1, argv.size()));
  if (q.last_bind_text && BuiltFrom(*q.last_bind_text, argv, from, withCount)) {
    keep = q.last_bind_text;
    return false;
  }
  if (auto recent = RecentBindTexts::Get().Find(argv, from, withCount)) {
    keep = recent;
    q.last_bind_text = std::move(recent);
    return false;
  }
  std::vector<json::value> values(argv.begin() + static_cast<std::ptrdiff_t>(from), argv.end());
  try {
    auto text = std::make_shared<BindText>();
    text->ls = db::BuildStatementText(argv[0].to_utf8(), ToSqlValues(values), withCount);
    text->counted = withCount;
    if (text->ls.error.empty()) {
      text->args.reserve(values.size() + 1);
      text->args.push_back(argv[0]);
      for (json::value& v : values) text->args.push_back(std::move(v));
      keep = text;
      RecentBindTexts::Get().Keep(text);
      q.last_bind_text = std::move(text);
      return false;
    }
    result = ErrorResult(db::kErrUsage, text->ls.error);
  } catch (const soci::soci_error& e) {
    result = ErrorResult(e);
  }
  return true;
}

// The texts a bind built, held by its list until the bind ends: a later call (a page
// turned, a refresh) builds them anew.
class BindTextScope {
 public:
  explicit BindTextScope(query_params& q) : q_(q) {}
  BindTextScope(const BindTextScope&) = delete;
  BindTextScope& operator=(const BindTextScope&) = delete;
  ~BindTextScope() { q_.bind_text.reset(); }

 private:
  query_params& q_;
};

// Whether a bind of the statement counts its rows: a paged one always, an unpaged one
// where its catalog key has a count statement.
bool BindCounts(const json::value& statement, ListBindMode mode) {
  if (mode == Paged) return true;
  // A UTF-8 text is at least as long as its wide one: a long SQL text is no key.
  if (statement.is_string() && !MayBeCatalogKey(statement.get_chars().size())) return false;
  const char* countSql = GetCatalogCountSql(statement.to_utf8());
  return countSql && *countSql;
}

bool CountWithRetry(const element& list, const query_params& q, long long& rows, json::value& result) {
  bool mayRepeat = false;
  if (RunCount(list, q, rows, result, &mayRepeat)) return true;
  if (!mayRepeat || IsConfigList(list) || !ReconnectDb()) return false;
  return RunCount(list, q, rows, result, nullptr);
}

// Rows per page when a list too long for one reply is paged for the user and the page
// names no page size.
constexpr int kAutoPageSize = 1000;
// Reply bytes one bind may ask for: a frame, with room for the estimate's error.
constexpr long long kReplyBudget = soci::dti::kBufferSize / 4 * 3;

// An unpaged bind of a list with a count statement counts first. When the rows would not
// fit one reply, the first page is shown with the pager, as a paged bind would show it;
// otherwise all rows are filled. Returns whether the list was left paged.
bool FillAllOrFirstPage(const element& list, query_params& q, json::value& result) {
  long long total = 0;
  if (!CountWithRetry(list, q, total, result)) return false;
  const int pageSize = ListPageSize(list, 0) > 0 ? ListPageSize(list, 0) : kAutoPageSize;
  if (total <= pageSize) {
    db_list_behavior::FillRowsWithRetry(list, q, result);
    return false;
  }
  // The first page tells what a row takes.
  const int pageSizeBefore = q.page_size;
  q.mode = Paged;
  q.page_size = pageSize;
  q.page_index = 0;
  q.measure_reply = true;
  const bool filled = db_list_behavior::FillRowsWithRetry(list, q, result);
  q.measure_reply = false;
  if (!filled) {
    q.mode = AllRows;
    q.page_size = pageSizeBefore;
    return false;
  }
  if (double(q.reply_bytes) / pageSize * double(total) <= double(kReplyBudget)) {
    q.mode = AllRows;
    q.page_size = pageSizeBefore;
    ClearListElement(list, false);
    db_list_behavior::FillRowsWithRetry(list, q, result);
    return false;
  }
  q.auto_paged = true;
  q.row_count = static_cast<int>(std::min(total, 0x7FFFFFFFLL));
  db_list_behavior::SetListStatus(list, "total_count", q.row_count);
  ApplyPageCount(list, q);
  return true;
}

void BindAll(const element& list, const std::vector<json::value>& argv, json::value& result,
             ListBindMode mode, int firstValue, bool redrawClear, bool sumRow,
             const json::value* transforms) {
  query_params* q = db_list_behavior::GetQueryParams(list);
  if (!q) {
    result = json::value(false);
    return;
  }
  std::shared_ptr<const BindText> text;
  if (RefusedValues(*q, argv, firstValue, BindCounts(argv[0], mode), result, text)) return;
  const BindTextScope scope(*q);
  // the texts match the statement and the values from firstValue on (RefusedValues)
  const std::shared_ptr<const BindText> matched =
      firstValue >= 1 && static_cast<std::size_t>(firstValue) <= argv.size() ? text : nullptr;
  q->bind_text = std::move(text);
  ShowWaitCursor();
  // A bind that gets past its count always ends in UpdatePagerButtons, which sets the page.
  q->page_shown_after_fill = true;
  const bool counted =
      db_list_behavior::SetQueryWithRetry(list, *q, argv[0], mode, firstValue, argv, result, matched);
  q->page_shown_after_fill = false;
  if (!counted) {
    RestoreCursor();
    return;
  }
  // as the statement: the same text as the last bind's compared, not converted again
  if (transforms && (!transforms->is_string() || !qv::SameAsWideToUtf8(transforms->get_chars(), q->transform_list)))
    q->transform_list = transforms->to_utf8();
  bool paged = false;
  {
    PreviousRows previous(list, redrawClear);
    const char* countSql = GetCatalogCountSql(q->statement);
    if (mode == AllRows && countSql && *countSql && !IsConfigList(list))
      paged = FillAllOrFirstPage(list, *q, result);
    else
      db_list_behavior::FillRowsWithRetry(list, *q, result);
    if (!(result == json::value(true)) && previous.NoNewRows()) previous.GiveBack();
  }
  if (paged) sumRow = false;
  RestoreCursor();
  db_list_behavior::UpdatePagerButtons(*q, list);
  db_list_behavior::SetListStatus(list, "selected_count", 0);
  db_list_behavior::ClearCascadeViews(list);
  if (sumRow) AddTableSumRow(list, false);
}

}  // namespace

void db_list_behavior::Bind(const element& list, const std::vector<json::value>& argv, json::value& result) {
  BindAll(list, argv, result, AllRows, 1, true, true, nullptr);
}

void db_list_behavior::PageBind(const element& list, const std::vector<json::value>& argv,
                                json::value& result) {
  BindAll(list, argv, result, Paged, 1, false, false, nullptr);
}

void db_list_behavior::XBind(const element& list, const std::vector<json::value>& argv, json::value& result) {
  BindAll(list, argv, result, AllRows, 2, true, false, &argv[1]);
}

void db_list_behavior::NewPageBind(const element& list, const std::vector<json::value>& argv,
                                   json::value& result) {
  query_params* q = GetQueryParams(list);
  if (!q) {
    result = json::value(false);
    return;
  }
  std::shared_ptr<const BindText> text;
  if (RefusedValues(*q, argv, 1, false, result, text)) return;
  const BindTextScope scope(*q);
  q->bind_text = std::move(text);
  ShowWaitCursor();
  SetServerPagedQuery(argv[0], *q, list, argv);
  ClearListElement(list, false);
  FillRowsWithRetry(list, *q, result);
  RestoreCursor();
  UpdatePagerButtons(*q, list);
  ClearCascadeViews(list);
}

}  // namespace htmlayout
