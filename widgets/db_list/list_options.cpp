// Trees, dropdowns, selects and menus filled from one statement, and the row cache
// that lets many pages share one reading of a catalogue.
#include <algorithm>
#include <memory>

#include "app/binding/cell_format.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cursor.h"
#include "db/sql/table_writes.h"
#include "db/sql/thread_session.h"
#include "db/support/md5.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "widgets/db_list/list_internal.h"

using htmlayout::CACHE_DATA;
using htmlayout::CachedRow;
using htmlayout::db_list_behavior;
using htmlayout::dom::element;
using namespace dblist;

namespace htmlayout {

// Fills a tree, select or menu by running one statement and turning each row into an element.
// BindTree and BindOptions set up a RowBindState and pass two callbacks to
// RunRowStatementWithRetry: one adds a row, the other takes back the rows of a broken try.
// RunRowStatement feeds the row callback from the cache or the database, so the element code is
// the same for both. The state lives for the whole bind, across both tries, and must not be
// copied, since its destructor makes the transform's closing call.
struct db_list_behavior::RowBindState {
  element target;  // receiving element
  std::string key;
  std::size_t textColumn = 0;
  bool looked = false;
  FieldTransformFn fn = nullptr;
  wchar_t* fnState = nullptr;
  unsigned nodeState = 0;           // trees: expanded or collapsed
  std::wstring tag = L"option";     // options: option or li
  std::wstring valAttr = L"value";  // options: empty sets none
  bool insertAt = false;            // options: prerows given
  int insertIndex = 0;
  int firstInsertIndex = 0;
  std::vector<element> added;

  ~RowBindState() {
    // The closing call passes null text and no record, so a transform has to accept nulls; it
    // receives the state pointer it was given for every row.
    if (fn) fn(nullptr, nullptr, 0, nullptr, 0, &fnState);
  }

  // Display text of the row's text column, through the column's transform.
  std::wstring Display(const CachedRow& row, TransformRowRecord& rec) {
    if (row.size() <= textColumn) return std::wstring();
    const htmlayout::CachedCell& cell = row[textColumn];
    // The lookup waits for the first row because the column name is known only then. The flag is
    // set even when no transform is found, so later rows don't search again.
    if (!looked) {
      looked = true;
      std::vector<FieldTransformFn> fns;
      GetColumnTransforms(nullptr, fns, key, {cell.column});
      if (!fns.empty()) fn = fns[0];
    }
    const std::wstring text = RowValueText(row, textColumn);
    return fn ? fn(text.c_str(), cell.column.c_str(), cell.type, &rec, 0, &fnState) : text;
  }

  // Readies the target for a second try. With prerows 2 and three rows added, insertIndex stands
  // at 5 and goes back to 2; without this the repeated rows would land after the gap left by the
  // destroyed ones.
  void Undo() {
    for (const element& e : added) e.destroy();
    added.clear();
    insertIndex = firstInsertIndex;
  }
};

namespace {

std::string Md5Of(const std::string& bytes) {
  // 32 hex digits plus the terminator.
  char out[33];
  ComputeMd5Hex(out, bytes.data(), bytes.size());
  return out;
}

// The record transforms and decorators read a cached row through.
json::value RowMap(const CachedRow& row) {
  // Signed integers and doubles stay numbers; decimals, dates and large unsigned values go in as
  // the text RowValueText shows for them.
  json::value m = json::value::make_map();
  for (std::size_t i = 0; i < row.size(); ++i) {
    const htmlayout::CachedCell& c = row[i];
    json::value v;
    if (c.null)
      v = json::value();
    else if (auto* n = std::get_if<long long>(&c.value))
      v = json::value(*n);
    else if (auto* d = std::get_if<double>(&c.value))
      v = json::value(*d);
    else
      v = json::value(db_list_behavior::RowValueText(row, i));
    m.set_item(c.column, v);
  }
  return m;
}

element FirstChildElement(const element& e, const wchar_t* selector) {
  return e ? e.find_first(selector) : element();
}

}  // namespace

std::wstring db_list_behavior::RowValueText(const CachedRow& row, std::size_t column) {
  // A missing column and a NULL cell both read as empty text, so callers need not check the row's
  // width.
  if (column >= row.size() || row[column].null) return std::wstring();
  const htmlayout::CachedCell& c = row[column];
  // The column type picks the alternative to read, and std::get throws on a mismatch, so whatever
  // fills a cell must keep type and value in step.
  switch (c.type) {
    case db::dt_string:
      if (auto* s = std::get_if<std::wstring>(&c.value)) return *s;
      return std::wstring();
    case db::dt_date: {
      const std::tm& t = std::get<std::tm>(c.value);
      if (IsZeroDate(t)) return L"无";
      wchar_t buf[64];
      // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 prints as 2024-01.
      std::swprintf(buf, 64, L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                    t.tm_hour, t.tm_min, t.tm_sec);
      return buf;
    }
    case db::dt_double: {
      wchar_t buf[64];
      return FormatFixedPoint(1, buf, std::get<double>(c.value));
    }
    case db::dt_decimal:
      return qv::Utf8ToWide(std::get<decimal>(c.value).ToString(0));
    case db::dt_integer:
    case db::dt_unsigned_long:
    case db::dt_long_long:
      return std::to_wstring(std::get<long long>(c.value));
    // Kept apart from the signed types so that values above 9223372036854775807 don't come out
    // negative.
    case db::dt_unsigned_long_long:
      return std::to_wstring(std::get<unsigned long long>(c.value));
    default:
      return std::wstring();
  }
}

bool db_list_behavior::RunRowStatement(const std::vector<json::value>& values, const std::string& statement,
                                       bool local, bool useCache, json::value& result,
                                       const RowCallback& onRow, bool* mayRepeat) {
  // Cleared first, so the early returns below report a failure that a reconnect can't cure.
  if (mayRepeat) *mayRepeat = false;
  db::ListStatement ls;
  try {
    ls = db::BuildStatementText(statement, ToSqlValues(values));
  } catch (const soci::soci_error& e) {
    result = ErrorResult(e);
    return false;
  }
  if (!ls.error.empty()) {
    result = ErrorResult(db::kErrUsage, ls.error);
    return false;
  }
  if (ls.sql.empty()) {
    result = json::value(false);
    return false;
  }
  // The last character separates the local database from the server, so the same SQL run on both
  // never shares an entry. Filter values are left to the digest: the same SQL with another value
  // finds this key, fails the digest test and replaces the entry.
  const std::string key = "sql-" + Md5Of(ls.sql) + (local ? "1" : "0");
  // The literal form of a filter value holds its bound values as well as its text,
  // so two filters differing only in what the user typed get different entries.
  std::string digest;
  if (useCache) {
    std::string all;
    for (const json::value& v : values) all += v.to_utf8(json::CVT_JSON_LITERAL);
    digest = Md5Of(all);
  }
  if (CCacheItem* item = GetTimedObject(key)) {
    auto* data = dynamic_cast<CACHE_DATA*>(item);
    if (useCache && data && data->digest == digest && !db::WrittenSince(data->readAt, data->lowerSql)) {
      for (const auto& row : data->rows) {
        // rec only points at the map, so the map must live until onRow returns. A cached row has
        // no cursor, which is why the record is given a map here and a cursor on a fresh read.
        const json::value map = RowMap(*row);
        TransformRowRecord rec;
        rec.map = &map;
        onRow(*row, rec);
      }
      return true;
    }
    // Also reached when the caller doesn't want the cache: an uncached run drops an entry stored
    // under the same SQL.
    RemoveTimedObject(key);
  }

  CACHE_DATA* data = nullptr;
  // Taken before the read: a write made meanwhile must not pass for one already seen.
  const std::uint64_t readAt = db::LastTableWrite();
  try {
    soci::session& session = local ? LocalConfigSession() : *CreateDbConnection();
    // Declared before the statement and the cursor, so the bound values are destroyed after them.
    CAnyTypeHolderList holders;
    auto st = std::make_unique<soci::statement>(session);
    // Values are bound before alloc, prepare and define_and_bind; running the statement is left to
    // the cursor.
    db::BindListValues(*st, holders, ls);
    st->alloc();
    st->prepare(ls.sql);
    st->define_and_bind();
    if (useCache) {
      data = new CACHE_DATA();
      data->digest = digest;
      data->lowerSql = db::LowerAscii(ls.sql);
      data->readAt = readAt;
      // The entry goes into the cache before any row is read, and from here on it is removed by
      // key, never deleted through data.
      PutTimedObject(key, data).lifetime = 0;
      NoteRowCacheName(key);
    }
    // the cells read straight from the reply, as a list's fill reads them
    db::RowCursor row(session, std::move(st));
    while (row.Next()) {
      TransformRowRecord rec;
      rec.cursor = &row;
      if (data) {
        // Each row has its own allocation, so its address holds while the vector grows.
        data->rows.push_back(std::make_unique<CachedRow>(CopyCachedRow(row)));
        onRow(*data->rows.back(), rec);
      } else {
        onRow(CopyCachedRow(row), rec);
      }
    }
  } catch (const soci::soci_error& e) {
    // A partly read entry would answer later binds with missing rows.
    if (data) RemoveTimedObject(key);
    result = ErrorResult(e);
    if (mayRepeat) *mayRepeat = MayRepeatAfterReconnect(e, false);
    return false;
  } catch (const std::exception&) {
    // An exception thrown by onRow ends here too. mayRepeat stays false, so such a failure is not
    // tried again.
    if (data) RemoveTimedObject(key);
    result = json::value(false);
    return false;
  }
  result = json::value(true);
  return true;
}

// Makes at most two tries. onRow may see the same rows twice: if the connection drops after 40 of
// 100 rows, beforeRepeat has to remove those 40 before all 100 arrive again.
bool db_list_behavior::RunRowStatementWithRetry(const std::vector<json::value>& values,
                                                const std::string& statement, bool local, bool useCache,
                                                json::value& result, const RowCallback& onRow,
                                                const std::function<void()>& beforeRepeat) {
  bool mayRepeat = false;
  if (RunRowStatement(values, statement, local, useCache, result, onRow, &mayRepeat)) return true;
  // The local configuration file never needs the server reconnected.
  if (!mayRepeat || local || !ReconnectDb()) return false;
  if (beforeRepeat) beforeRepeat();
  return RunRowStatement(values, statement, local, useCache, result, onRow, nullptr);
}

// Expects column 0 to be the value, column 1 the parent's value and column 2 the text.
void db_list_behavior::AddTreeRow(RowBindState& s, const CachedRow& row, TransformRowRecord& rec) {
  const std::wstring value = RowValueText(row, 0);
  const std::wstring parentValue = RowValueText(row, 1);
  const std::wstring shown = s.Display(row, rec);
  // A child listed before its parent has no node to hang on yet: it goes to the top.
  element parent = s.target.find_first(L"option[value=" + dom::QuoteSelectorValue(parentValue) + L"]");
  if (!parent) parent = s.target;
  element option = element::create(*s.target.document(), L"option", shown);
  option.set_attribute(L"value", value);
  option.set_state(s.nodeState);
  parent.append(option);
  option.update();
  s.added.push_back(option);
  // Runs last, when the node is in place and has its value; the record is good only during this
  // call.
  RunAfterBindHooks(option, std::string(), &rec);
}

void db_list_behavior::AddOptionRow(RowBindState& s, const CachedRow& row, TransformRowRecord& rec) {
  const std::wstring value = RowValueText(row, 0);
  const std::wstring shown = s.Display(row, rec);
  element item = element::create(*s.target.document(), s.tag, shown);
  if (!s.valAttr.empty()) item.set_attribute(s.valAttr, value);
  if (s.insertAt) {
    // prerows may exceed the children present. With prerows 2 on an emptied target, the first row
    // is clamped from 2 to 0 and the second from 3 to 1, so rows keep their order.
    const int at = std::clamp(s.insertIndex, 0, static_cast<int>(s.target.children_count()));
    s.target.insert(item, static_cast<unsigned>(at));
    ++s.insertIndex;
  } else {
    s.target.append(item);
  }
  item.update();
  s.added.push_back(item);
  RunAfterBindHooks(item, std::string(), &rec);
}

// The target is not cleared: options already there stay and can serve as parents for the new rows.
void db_list_behavior::BindTree(const element& list, query_params& q, json::value& result, bool useCache) {
  RowBindState s;
  s.target = list;
  if (const wchar_t* sel = list.get_attribute(L"bind_root")) {
    element root = list.find_first(sel);
    if (root) {
      s.target = root;
      root.set_state(STATE_EXPANDED, STATE_COLLAPSED);
    }
  }
  // Read after bind_root is resolved, so the attribute counts on the element that receives the
  // rows, not on the list around it.
  s.nodeState = s.target.has_attribute(L"collapsed") ? STATE_COLLAPSED : STATE_EXPANDED;
  // A fieldtransform attribute on the receiving element is not read: the text
  // column takes the statement's own transforms.
  s.key = q.statement;
  s.textColumn = 2;
  RunRowStatementWithRetry(
      q.values, q.statement, IsConfigList(list), useCache, result,
      [&s](const CachedRow& row, TransformRowRecord& rec) { AddTreeRow(s, row, rec); }, [&s] { s.Undo(); });
}

void db_list_behavior::BindOptions(query_params& q, const element& target, bool local,
                                   const std::wstring& valAttr, int fixedRows, json::value& result,
                                   bool useCache) {
  if (!target) {
    result = json::value(false);
    return;
  }
  if (fixedRows > 0) {
    // Goes from the end so the remaining indexes stay valid: with six children and fixedRows 2 it
    // destroys 5, 4, 3 and 2.
    for (int i = static_cast<int>(target.children_count()) - 1; i >= fixedRows; --i)
      target.child(static_cast<unsigned>(i)).destroy();
  } else {
    target.clear_children();
  }
  RowBindState s;
  s.target = target;
  s.key = q.statement;
  s.textColumn = 1;
  s.valAttr = valAttr;
  if (target.tag() == L"menu") s.tag = L"li";
  if (target.has_attribute(L"prerows")) {
    s.insertAt = true;
    s.insertIndex = s.firstInsertIndex = target.get_attribute_int(L"prerows", 0);
  }
  RunRowStatementWithRetry(
      q.values, q.statement, local, useCache, result,
      [&s](const CachedRow& row, TransformRowRecord& rec) { AddOptionRow(s, row, rec); }, [&s] { s.Undo(); });
  target.update();
  // Runs whether or not the statement succeeded, since the old rows are gone either way.
  SetListStatus(target, "selected_count", 0);
}

// Picks the innermost holder the page offers: an optgroup, else a select widget, else the popup
// itself. Without a popup the result is empty, which BindOptions answers with false.
element db_list_behavior::DropdownTarget(const element& list) {
  element popup = FirstChildElement(list, L"popup");
  if (!popup) return element();
  if (element group = popup.find_first(L"optgroup")) return group;
  if (element select = popup.find_first(L"widget[type=select]")) return select;
  return popup;
}

std::wstring db_list_behavior::ValueAttrName(const element& list) {
  // The attribute wins over the style even when empty, and an empty name makes AddOptionRow set no
  // value attribute. An empty style falls back to "value".
  if (const wchar_t* a = list.get_attribute(L"val_attr")) return a;
  const std::wstring style = list.get_style_attribute(L"-val_attr");
  return style.empty() ? std::wstring(L"value") : style;
}

void db_list_behavior::AdjustDropdownValue(const element& list, const element& target,
                                           const json::value& current) {
  if (!target || target.children_count() == 0 || list.test(L"widget[type=select]")) return;
  const std::wstring text =
      current.is_undefined() || current.is_null() ? std::wstring() : current.to_string();
  // A value already chosen is put back as it is, without checking that a bound row carries it;
  // undefined, null and empty text go on to the first option.
  if (!text.empty()) {
    list.set_value(current);
    return;
  }
  // the drop-down's own first option, where the page puts one before the bound rows
  // ("全部" over an optgroup): a filter starts on it, never on the first row read
  element first = target.child(0);
  // Options inside the target are skipped here, as child(0) already covers them. When the rows go
  // straight into the popup there is nothing outside to look for.
  if (element popup = FirstChildElement(list, L"popup"); popup && popup != target)
    if (element own = popup.find_first(L"option"); own && !own.is_inside(target)) first = own;
  // An editable list takes the option's visible text, others its value attribute; with no such
  // attribute the list's value is left alone.
  if (list.has_attribute(L"editable"))
    list.set_value(json::value(first.text()));
  else if (const wchar_t* v = first.get_attribute(L"value"))
    list.set_value(json::value(std::wstring(v)));
}

}  // namespace htmlayout
