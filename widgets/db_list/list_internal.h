#pragma once
// Shared by the db-list sources only.
#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "db/catalog/sql_catalog.h"
#include "db/sql/list_sql.h"
#include "db/sql/sql_value.h"
#include "platform/htmlayout/attribute_key.h"
#include "platform/htmlayout/clone_match.h"
#include "widgets/db_list/db_list.h"

namespace dblist {

using htmlayout::dom::element;

// What a layout and a captions text give: the visible and the hidden columns and each
// column's caption. Kept per pair of texts, as their groups are: a bind of a list reads
// the same two texts every time, and building these again cost a tenth of its set-up.
struct ParsedColumns {
  std::vector<std::string> visible, hidden;
  std::map<std::string, std::wstring> captions;
};

// The attribute names a bind asks of every list, its rows and its header and template
// cells, each looked up once for the process (htmlayout::dom's keyed calls).
struct ListNames {
  using key = htmlayout::dom::attribute_key;
  key fixedrows{L"fixedrows"}, reverse_order{L"reverse_order"}, force_speed_up{L"force_speed_up"},
      no_speed_up{L"no_speed_up"}, left_out{L"left_out"}, db_src{L"db_src"}, row_template{L"row_template"},
      field{L"field"}, not_bind{L"not_bind"}, hidden{L"hidden"}, first{L"first"}, hf{L"hf"},
      data_type{L"data_type"}, transform{L"transform"}, cls{L"class"}, cascade_view{L"cascade_view"},
      total_count{L"total_count"}, total_page{L"total_page"};
};
inline const ListNames& Names() {
  static const ListNames names;
  return names;
}

// The wait cursor from the start of a bind to the end of its fill; the cursor shown
// before is remembered process-wide and restored.
void ShowWaitCursor();
void RestoreCursor();

// The list's first child when it is a row, as ":root > tr:first-child" finds it, without
// the selector's look-up (tags are kept in lower case).
inline element FirstRow(const element& list) {
  element first = list.child(0);
  return first && first.tag_is(L"tr") ? first : element();
}

// FirstRow when it is of class "header", as ":root > tr:first-child.header" finds it.
inline element FirstHeaderRow(const element& list) {
  element first = FirstRow(list);
  return first && first.has_class(L"header") ? first : element();
}

// Lists with db_src "config" read the local configuration file.
bool IsConfigList(const element& list);
soci::session& ListSession(const element& list);

// The list's rows per page: its page_size attribute (a number, or the selector of
// the element holding it); def when the attribute is absent.
int ListPageSize(const element& list, int def);

// {code, error} of a database failure.
json::value ErrorResult(const std::exception& e);
json::value ErrorResult(int code, const std::string& message);
bool IsErrorResult(const json::value& v);

// The data rows a list shows: its rows from `fixedrows` on, less its sum rows (class
// "fixed") and the rows taken out of view (`hidden`, as a print hides what it printed).
int ShownDataRows(const element& list);
// The pager of a list shown whole: every row counted, all of them one page.
void SetWholeListStatus(const element& list, int rows);

inline int PagesFor(int rows, int pageSize) {
  return (std::max(rows, 0) + pageSize - 1) / pageSize;
}

db::SqlValues ToSqlValues(const std::vector<json::value>& values);

// A list's statement texts as one bind uses them; `counted` when count_sql was built.
struct BindText {
  db::ListStatement ls;
  bool counted = false;
  // The statement and values the texts were built from.
  std::vector<json::value> args;
};

// What a fill takes from its statement and columns alone, kept with the list for the
// next fill of the same: the catalog's data columns and the names the rows carry them
// under, and the columns' transforms while the transform registry stays as it was.
struct FillNames {
  std::string statement;
  std::vector<std::string> dataColumns;
  std::vector<std::wstring> dataAttrs;  // "data-" and the column, in lower case
  std::vector<htmlayout::dom::attribute_key> rowAttrs;  // rec_id, then dataAttrs
  // the transforms of `fields` by the list `transforms`, as the registry's count then was
  bool haveFns = false;
  std::string transforms;
  std::vector<std::string> fields;
  unsigned registryAt = 0;
  std::vector<FieldTransformFn> fns;
  std::vector<FieldTransformIntoFn> intos;  // each one's writer into a buffer, or null
  // the last fill's fields as cells store their names; replaced, never changed, while a
  // fill holds them
  std::vector<std::string> wideOf;
  std::shared_ptr<const std::vector<std::wstring>> wideFields;
};
// What a fill works out from its template's cells and the sheets alone, kept with the
// list while neither changes (the template's shape key and the sheets' stamp say so):
// whether rows may keep their cells as data, and the tags, attribute names (lower case
// in ASCII) and states those cells hold, which a search asks of every waiting row.
struct TemplateShape {
  element templ;
  unsigned long long sheets = 0;
  std::wstring key;
  bool canWait = false;
  std::vector<std::wstring> tags, attrs;
  unsigned heldStates = 0;
};
// Whether neither e nor an element below it holds handlers or can be given a behavior
// by its own tag, attributes and styles under its page's sheets (a copy of it put in on
// a page of the same sheets is left out of the next event's sync).
bool NeedsNoSync(const element& e);

// A column layout's header and template as a fill marked them (each column's data type
// and transform on its header and template cells), with those marks: the first fill of
// a later page whose marks come out the same takes these copies and writes none of them.
// `marks` has one code per template cell: kMarkString, kMarkFloat or kMarkInteger, with
// kMarkTransform added.
enum : unsigned char { kMarkString = 1, kMarkFloat = 2, kMarkInteger = 3, kMarkTypes = 3, kMarkTransform = 4 };
struct MarkedColumns {
  htmlayout::dom::free_copy header, templ;
  std::vector<unsigned char> marks;
  bool headerInert;  // a copy of the header put in needs no behaviors sync
  std::wstring templShape;  // the template's htmlayout::dom::shape_key, which its copies share
  MarkedColumns(const element& h, const element& t, std::vector<unsigned char> m, bool inert);
};
// The marked copies of one layout, for the pages of the whole run; replaced, never
// changed, so a page may clone one while another fill puts in the next.
class MarkedColumnsSlot {
 public:
  std::shared_ptr<const MarkedColumns> Get() const {
    std::lock_guard<std::mutex> lk(mu_);
    return marked_;
  }
  void Set(std::shared_ptr<const MarkedColumns> m) {
    std::lock_guard<std::mutex> lk(mu_);
    marked_ = std::move(m);
  }

 private:
  mutable std::mutex mu_;
  std::shared_ptr<const MarkedColumns> marked_;
};

std::wstring Quote(const std::string& utf8);  // a field name inside a selector
// A character of an id or tag name in the selectors a list keeps what it found by.
inline bool IsSelectorNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
}

// The columns the list's left_out attribute names (comma-separated): the window
// withholds them, so its statements are run without them and their cells stay empty.
std::vector<std::string> LeftOutColumns(const element& list);
void LeaveOutColumns(const element& list, std::string& sql);

// A map order for tuple keys holding strings, found by tuples of views as well: both
// sides are compared as tuples of views (clang's reading of the library's tuple
// comparison refuses a string against a view).
struct TupleViewsLess {
  using is_transparent = void;
  template <class T>
  static decltype(auto) View(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) return std::string_view(v);
    else if constexpr (std::is_same_v<T, std::wstring>) return std::wstring_view(v);
    else return (v);
  }
  template <class... T>
  static auto Views(const std::tuple<T...>& t) {
    return std::apply([](const auto&... e) { return std::tuple<decltype(View(e))...>(View(e)...); }, t);
  }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return Views(a) < Views(b);
  }
};

// What the lists of every page of a run share (a template's shape, a statement's header):
// one table for the process, emptied once it holds 512 entries (more means sheets or
// layouts made over and over). `Map` is a map to shared_ptrs; found by any key it takes.
template <class Map>
class RunWideTable {
 public:
  using Value = typename Map::mapped_type;
  // Lists may bind until the last static goes: the table is never destroyed.
  static RunWideTable& Get() {
    static RunWideTable* t = new RunWideTable;
    return *t;
  }
  template <class Key>
  Value Find(const Key& key) {
    std::lock_guard<std::mutex> lk(mu_);
    const auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second;
  }
  void Keep(typename Map::key_type key, Value value) {
    std::lock_guard<std::mutex> lk(mu_);
    if (map_.size() >= 512) map_.clear();
    map_[std::move(key)] = std::move(value);
  }

 private:
  std::mutex mu_;
  Map map_;
};

}  // namespace dblist
