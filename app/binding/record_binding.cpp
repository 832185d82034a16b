#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <cwctype>

#include "app/binding/cell_format.h"
#include "app/core/named_objects.h"
#include "app/elements/template_lines.h"
#include "db/decimal.h"
#include "db/soci/json_values.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/typed_value.h"
#include "platform/htmlayout/value.h"

using htmlayout::dom::element;

namespace {

constexpr unsigned kStateDisabled = 0x80;

std::vector<std::string> SplitNames(const std::string& text, const char* separators) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(separators, pos);
    if (start == std::string::npos) break;
    std::size_t end = text.find_first_of(separators, start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    pos = end;
  }
  return out;
}

// The field elements in document order; with `collect`, the container last when it
// is a field itself.
std::vector<element> FieldElements(const element& container, bool collect) {
  std::vector<element> elems = container.select_all(L"[field]:not([not_bind])");
  if (collect) {
    const wchar_t* own = container.get_attribute(L"field");
    if (own && *own && !container.has_attribute(L"not_bind")) elems.push_back(container);
  }
  return elems;
}

// Fills an empty field list from the elements' `field` attributes; false when one of
// them is empty.
bool CollectFieldNames(const std::vector<element>& elems, std::vector<std::string>& fields) {
  if (!fields.empty()) return true;
  std::vector<std::string> names;
  for (const element& e : elems) {
    const wchar_t* f = e.get_attribute(L"field");
    if (!f || !*f) return false;
    names.push_back(qv::WideToUtf8(f));
  }
  fields = std::move(names);
  return true;
}

// State slots of one row's transforms: every transform gets its closing call however
// the row's binding ends, so none keeps what it allocated.
class TransformStates {
 public:
  explicit TransformStates(const std::vector<FieldTransformFn>& fns) : fns_(fns), states_(fns.size(), nullptr) {}
  ~TransformStates() {
    for (std::size_t i = 0; i < fns_.size(); ++i) {
      if (fns_[i]) fns_[i](nullptr, nullptr, 0, nullptr, 0, &states_[i]);
    }
  }
  TransformStates(const TransformStates&) = delete;
  TransformStates& operator=(const TransformStates&) = delete;

  std::wstring Apply(std::size_t i, const std::wstring& text, const std::string& column, int type,
                     TransformRowRecord* row, int kind) {
    if (i >= fns_.size() || !fns_[i]) return text;
    return fns_[i](text.c_str(), column.c_str(), type, row, kind, &states_[i]);
  }
  // The same into `text`: the default transform of a column it keeps the text of leaves
  // it as it is, not copied (a text holding a NUL goes through it, which ends it there).
  void ApplyTo(std::size_t i, std::wstring& text, const std::string& column, int type, TransformRowRecord* row,
               int kind) {
    if (i >= fns_.size() || !fns_[i]) return;
    if (fns_[i] == &DefaultFieldTransform && DefaultTransformKeepsText(column.c_str()) &&
        text.find(L'\0') == std::wstring::npos)
      return;
    text = fns_[i](text.c_str(), column.c_str(), type, row, kind, &states_[i]);
  }

 private:
  const std::vector<FieldTransformFn>& fns_;
  std::vector<wchar_t*> states_;
};

// The transforms of a key's fields, looked up once.
std::vector<FieldTransformFn> TransformsOf(const char* key, const std::vector<std::string>& fields) {
  std::vector<FieldTransformFn> fns;
  if (key && *key) GetColumnTransforms(nullptr, fns, key, fields);
  return fns;
}

std::wstring StyleText(const element& e, const wchar_t* name) {
  std::wstring s = e.get_style_attribute(name);
  if (s.size() >= 2 && (s.front() == L'"' || s.front() == L'\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  return s;
}

RowBindPlan::Format FieldFormatOf(const element& e) {
  const std::wstring style = StyleText(e, L"-format");
  RowBindPlan::Format f;
  f.doubleFormat = SafeDoubleFormat(style, L"%0.4f");
  if (style.empty()) {
    f.decimalFormat = "0.4f";
  } else {
    f.decimalFormat = qv::WideToUtf8(style[0] == L'%' ? style.substr(1) : style);
  }
  return f;
}

std::wstring JsonText(const json::value& v) {
  if (v.is_undefined() || v.is_null()) return {};
  if (v.is_string()) return v.get_chars();
  return v.to_string();
}

int JsonTypeCode(const json::value& v) {
  if (v.is_int()) return db::dt_integer;
  if (v.is_float()) return db::dt_double;
  if (v.is_date()) return db::dt_date;
  return db::dt_string;
}

std::wstring LoweredAscii(std::wstring s) {
  for (wchar_t& c : s)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + (L'a' - L'A'));
  return s;
}

void SetText(const element& e, const std::wstring& text) {
  e.set_value_text(text);
}

// The row's id from its first column: text and the integer types other than
// unsigned 32-bit; false for other types and null.
template <typename Row>
bool RecIdText(const Row& row, std::wstring& out, int type = -1) {
  if (row.size() == 0 || row.get_indicator(0) == soci::i_null) return false;
  switch (type >= 0 ? type : db::ColumnType(row, 0)) {
    case db::dt_string:
      out = row.template get<std::wstring>(0);
      return true;
    case db::dt_integer:
      out = IntWideText(row.template get<int>(0));
      return true;
    case db::dt_long_long:
      out = IntWideText(row.template get<long long>(0));
      return true;
    case db::dt_unsigned_long_long:
      out = UnsignedWideText(row.template get<unsigned long long>(0));
      return true;
    default:
      return false;
  }
}

}  // namespace

int GetBindControlKind(int ctlType) {
  switch (ctlType) {
    case 5:
    case 6:
      return 1;
    case 3:
    case 17:
      return 2;
    case 13:
    case 15:
      return 3;
    case 22:
    case 23:
    case 24:
      return 4;
    default:
      return 0;
  }
}

void CollectDataColumns(const char* key, std::set<std::string>& dataColumns) {
  if (!key || !*key) return;
  const char* list = GetCatalogDataColumns(key);
  if (!list) return;
  for (std::string& name : SplitNames(list, " \t\r\n\f\v,")) dataColumns.insert(std::move(name));
}

bool RunAfterBindHooks(const element& he, const std::string& field, TransformRowRecord* row,
                       AfterBindHooks* memo, unsigned long long cls) {
  if (memo && cls != 0 && memo->cls == cls && !memo->fns.empty() && memo->changes == NamedFunctionsChanges()) {
    for (NamedFunction fn : memo->fns) fn(he, field, row);
    return true;
  }
  const std::wstring text = StyleText(he, L"-after-bind");
  if (text.empty()) return false;  // most cells name no hook
  AfterBindHooks own;
  AfterBindHooks& m = memo ? *memo : own;
  if (m.fns.empty() || m.changes != NamedFunctionsChanges() || m.text != text) {
    m.fns.clear();
    for (const std::string& name : SplitNames(qv::WideToUtf8(text), " \t,"))
      m.fns.push_back(FindNamedFunction(name.c_str()));
    m.text = text;
    m.changes = NamedFunctionsChanges();
  }
  m.cls = cls;
  for (NamedFunction fn : m.fns) fn(he, field, row);
  return true;
}

RowBindPlan::RowBindPlan(const char* key, std::set<std::string> dataColumns, std::vector<std::string> fields)
    : key_(key ? key : ""), collect_(fields.empty()), fields_(std::move(fields)), dataNames_(std::move(dataColumns)) {
  CollectDataColumns(key, dataNames_);
}

bool RowBindPlan::Cell::Styled(unsigned long long key) const { return key != 0 && key == cls; }

std::size_t RowBindPlan::Column(const soci::row& row, Place& place, const std::string& name) {
  // Rows of one statement have one layout: the column found for the first is checked,
  // not searched again.
  if (place.found && rowSize_ == row.size() && place.pos < row.size() &&
      row.get_properties(place.pos).get_name() == place.name)
    return place.pos;
  place.pos = db::ColumnIndex(row, name);
  place.name = row.get_properties(place.pos).get_name();
  place.found = true;
  place.type = -1;
  return place.pos;
}

template <typename Row>
int RowBindPlan::TypeOf(const Row& row, Place& place) const {
  if (place.type < 0) place.type = db::ColumnType(row, place.pos);
  return place.type;
}

// The field's transform, if any, makes its text and nothing else.
bool RowBindPlan::TextOnly(std::size_t i) const {
  return i >= transforms_.size() || !transforms_[i] || transforms_[i] == &DefaultFieldTransform;
}

int RowBindPlan::Bind(const soci::row& row, const element& container) {
  std::vector<element> elems = FieldElements(container, collect_);
  return BindElements(row, container, elems, false);
}

int RowBindPlan::Bind(const soci::row& row, const element& line, const TemplateLines& made,
                      std::string_view writtenAfter) {
  std::vector<element> elems;
  if (!made.BoundCells(line, elems)) return Bind(row, line);
  FromTemplate(made);
  // the rec_id and the data columns in one block rather than a block grown for each
  line.reserve_attributes(static_cast<unsigned>(1 + dataNames_.size()));
  if (collect_) {
    const wchar_t* own = line.get_attribute(L"field");
    if (own && *own && !line.has_attribute(L"not_bind")) elems.push_back(line);
  }
  return BindElements(row, line, elems, true, writtenAfter);
}

int RowBindPlan::Bind(const soci::row& row, const element& line, const TemplateLines& made,
                      std::vector<element>& cells) {
  if (!made.BoundCells(line, cells)) {
    cells.clear();
    return Bind(row, line);
  }
  FromTemplate(made);
  line.reserve_attributes(static_cast<unsigned>(1 + dataNames_.size()));
  const std::size_t placedCount = cells.size();
  if (collect_) {
    const wchar_t* own = line.get_attribute(L"field");
    if (own && *own && !line.has_attribute(L"not_bind")) cells.push_back(line);
  }
  bool offPlan = false;
  const int bound = BindElements(row, line, cells, true, {}, true, &offPlan);
  // Without collected fields the cells' names were never checked against the plan's.
  if (offPlan || !collect_)
    cells.clear();
  else
    cells.resize(placedCount);
  return bound;
}

void RowBindPlan::FromTemplate(const TemplateLines& made) {
  // the classes kept by place are a template's: another template's cells ask anew
  const void* templ = made.templ().node();
  if (templ != placeTempl_) {
    placeTempl_ = templ;
    placeCls_.clear();
  }
}

// The line's own part and its cells' part of a binding: one bind writes the rec_id,
// then the cells, then the data columns; a line whose cells wait gets the first and
// the last at once and the cells when they are made.
template <typename Row>
int RowBindPlan::BindLineOf(const Row& row, const element& line) {
  if (!planned_) return 0;
  TypesOf(&row);
  BindRecId(row, line);
  BindData(row, line);
  rowSize_ = row.size();
  return 1;
}

int RowBindPlan::BindCells(const soci::row& row, const element& line, const TemplateLines& made,
                           std::string_view writtenAfter) {
  std::vector<element> elems;
  const bool placed = made.BoundCells(line, elems);
  if (!placed) elems = FieldElements(line, false);
  if (collect_) {
    const wchar_t* own = line.get_attribute(L"field");
    if (own && *own && !line.has_attribute(L"not_bind")) elems.push_back(line);
  }
  return BindElements(row, line, elems, placed, writtenAfter, false);
}

void RowBindPlan::TypesOf(const void* row) {
  if (row != typedRow_) {
    // Another row object may hold another statement's columns: their types are read again.
    for (Cell& c : cells_) c.column.type = -1;
    for (DataColumn& d : data_) d.column.type = -1;
    recIdType_ = -1;
    typedRow_ = row;
  }
}

template <typename Row>
void RowBindPlan::BindRecId(const Row& row, const element& container) {
  if (row.size() == 0) return;
  if (recIdType_ < 0 || rowSize_ != row.size()) recIdType_ = db::ColumnType(row, 0);
  std::wstring recId;
  if (RecIdText(row, recId, recIdType_)) container.set_attribute(L"rec_id", recId);
}

int RowBindPlan::BindElements(const soci::row& row, const element& container, std::vector<element>& elems,
                              bool placed, std::string_view writtenAfter, bool withLine, bool* offPlan) {
  TypesOf(&row);
  if (planned_) {
    // Lines of one template name the same fields; a container that does not is bound
    // on its own, as a first row would be.
    bool same = elems.size() == elemCount_;
    if (same && collect_) {
      for (std::size_t i = 0; i < elems.size() && same; ++i) {
        const wchar_t* f = elems[i].get_attribute(L"field");
        same = f && *f && wideFields_[i] == f;
      }
    }
    if (!same) {
      if (offPlan) *offPlan = true;
      RowBindPlan own(key_.c_str(), dataNames_, collect_ ? std::vector<std::string>() : fields_);
      if (withLine) return own.Bind(row, container);
      std::vector<element> found = FieldElements(container, collect_);
      return own.BindElements(row, container, found, false, {}, false);
    }
  } else {
    if (!CollectFieldNames(elems, fields_) || fields_.empty()) return 0;
    transforms_ = TransformsOf(key_.c_str(), fields_);
    if (collect_)
      for (const element& e : elems) wideFields_.emplace_back(e.get_attribute(L"field"));
    cells_.assign(std::min(fields_.size(), elems.size()), Cell());
    elemCount_ = elems.size();
    planned_ = true;
  }

  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  if (writtenAfter.empty()) {
    writtenAt_ = kNone;
    writtenAfter_.clear();
  } else if (writtenAfter != writtenAfter_) {
    writtenAfter_ = writtenAfter;
    writtenAt_ = kNone;
    for (std::size_t i = 0; i < cells_.size() && writtenAt_ == kNone; ++i)
      if (fields_[i] == writtenAfter && TextOnly(i)) writtenAt_ = i;
  }

  if (withLine) BindRecId(row, container);

  // A cell of a line just made from the template (unchanged meanwhile) is of the class
  // its place in the template gives it under a line of the line's class: its own markup
  // and place are the template's, and its parent's class stands for everything above it.
  // Lines of one class then ask once per place, not once per cell (each write marks the
  // page, and a cell asked after it works out the line's class again).
  const bool madeLine = placed && withLine;
  const unsigned long long lineCls = madeLine ? container.style_class_key() : 0;
  if (lineCls != lineCls_ || placeCls_.size() != cells_.size()) {
    lineCls_ = lineCls;
    placeCls_.assign(cells_.size(), 0);
  }
  const auto classOf = [&](std::size_t i) {
    if (lineCls == 0) return elems[i].style_class_key();
    unsigned long long& known = placeCls_[i];
    if (known == 0) known = elems[i].style_class_key();
    return known;
  };

  TransformRowRecord record{&row, nullptr};
  {
    TransformStates transforms(transforms_);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const element& e = elems[i];
      Cell& c = cells_[i];
      // The caller's text replaces the bound one; a cell of a class read before with no
      // hook shows nothing else of the bind.
      if (i == writtenAt_ && c.Styled(classOf(i)) && c.hooks && c.hooks->fns.empty()) continue;
      const std::size_t pos = Column(row, c.column, fields_[i]);
      if (row.get_indicator(pos) == soci::i_null) {
        SetText(e, L"");
        continue;
      }
      const int type = TypeOf(row, c.column);
      const unsigned long long cls = classOf(i);
      if (!c.Styled(cls)) {
        c.format = FieldFormatOf(e);
        c.kind = -1;
        c.hooks.reset();
      }
      std::wstring text;
      // only a date reads which of its parts the cell shows
      const DateParts parts = type == db::dt_date ? DatePartsOf(e.get_attribute(L"convert")) : DateParts::DateTime;
      if (FormatCellText(row, pos, type, c.format.rules(), text, parts)) {
        if (c.kind < 0 || !c.Styled(cls)) {
          const int ctl = e.get_ctl_type();
          c.kind = GetBindControlKind(ctl);
          c.ctl = placed ? ctl : -1;
        }
        transforms.ApplyTo(i, text, fields_[i], type, &record, c.kind);
        // The cells of one place in lines made from one template, of one style class,
        // share their control type; cells found by a search may differ in tag.
        if (placed && c.ctl >= 0)
          htmlayout::dom::set_value_text_typed(e, text, c.ctl);
        else
          SetText(e, text);
      }
      // An element of the class that named no hook names none again.
      if (!(c.Styled(cls) && c.hooks && c.hooks->fns.empty())) {
        if (!c.hooks) c.hooks.emplace();
        if (!RunAfterBindHooks(e, fields_[i], &record, &*c.hooks, cls))
          c.hooks->fns.clear();
        else if (offPlan)
          *offPlan = true;
      }
      c.cls = cls;
    }
  }

  if (withLine) BindData(row, container);
  rowSize_ = row.size();
  return 1;
}

template <typename Row>
void RowBindPlan::BindData(const Row& row, const element& container) {
  if (dataNames_.empty()) return;  // nothing to write: the container's style is not worked out
  const unsigned long long containerCls = container.style_class_key();
  if (!(containerCls != 0 && containerCls == containerCls_)) {
    dataDoubleFormat_ = SafeDoubleFormat(StyleText(container, L"-format"), L"%0.4f");
    containerCls_ = containerCls;
  }
  const CellFormat dataFormat{kRecordDataFormat.zeroDateAsNone, dataDoubleFormat_.c_str(),
                              kRecordDataFormat.decimalFormat};
  if (data_.size() != dataNames_.size()) {
    data_.clear();
    // Attribute names are kept in lower case: given so, none is lowered again per row.
    for (const std::string& name : dataNames_)
      data_.push_back(DataColumn{name, LoweredAscii(L"data-" + qv::Utf8ToWide(name)), {}});
  }
  for (DataColumn& d : data_) {
    std::size_t pos = 0;
    if (d.column.found && rowSize_ == row.size() && d.column.pos < row.size() &&
        row.get_properties(d.column.pos).get_name() == d.column.name) {
      pos = d.column.pos;
    } else if (db::FindColumn(row, d.name, pos)) {
      d.column = Place{pos, row.get_properties(pos).get_name(), true, -1};
    } else {
      continue;  // a data column the statement does not return is left alone, like a null one
    }
    if (row.get_indicator(pos) == soci::i_null) continue;
    std::wstring text;
    if (FormatCellText(row, pos, TypeOf(row, d.column), dataFormat, text)) container.set_attribute(d.attribute, text);
  }
}

int RowBindPlan::BindLine(const soci::row& row, const element& line) { return BindLineOf(row, line); }
int RowBindPlan::BindLine(const db::RowCursor& row, const element& line) { return BindLineOf(row, line); }

int BindRowFields(std::vector<std::string>& fields, const char* key, const soci::row& row,
                  const element& container, std::set<std::string>& dataColumns) {
  RowBindPlan plan(key, dataColumns, fields);
  int bound = 0;
  try {
    bound = plan.Bind(row, container);
  } catch (...) {
    fields = plan.fields();
    throw;
  }
  fields = plan.fields();
  if (bound) dataColumns = plan.dataColumns();
  return bound;
}

int BindJsonFields(std::set<std::string>& dataColumns, const char* key, const json::value& row,
                   const element& container, std::vector<std::string>& fields) {
  const bool collect = fields.empty();
  std::vector<element> elems = FieldElements(container, collect);
  if (!CollectFieldNames(elems, fields) || fields.empty()) return 0;

  container.set_attribute(L"rec_id", row.length() > 0 ? JsonText(row.get_item(row.key(0))) : std::wstring());

  TransformRowRecord record{nullptr, &row};
  {
    const std::vector<FieldTransformFn> fns = TransformsOf(key, fields);
    TransformStates transforms(fns);
    const std::size_t n = std::min(fields.size(), elems.size());
    for (std::size_t i = 0; i < n; ++i) {
      const element& e = elems[i];
      const json::value v = GetJsonRowField(fields[i].c_str(), row);
      const std::wstring text = transforms.Apply(i, JsonText(v), fields[i], JsonTypeCode(v), &record,
                                                 GetBindControlKind(e.get_ctl_type()));
      SetText(e, text);
      RunAfterBindHooks(e, fields[i], &record);
    }
  }

  CollectDataColumns(key, dataColumns);
  for (const std::string& name : dataColumns) {
    container.set_attribute(L"data-" + qv::Utf8ToWide(name), JsonText(GetJsonRowField(name.c_str(), row)));
  }
  return 1;
}

json::value RowCellToJson(const soci::row& row, std::size_t i) { return RowCellToJson(row, i, db::ColumnType(row, i)); }

namespace {

// One rule for rows and cursors, so a map made from either holds the same values.
template <typename Row>
json::value CellJsonOf(const Row& row, std::size_t i, int type) {
  if (row.get_indicator(i) == soci::i_null) return json::value();
  switch (type) {
    case db::dt_string:
      return json::value(row.template get<std::wstring>(i));
    case db::dt_date: {
      const std::tm t = row.template get<std::tm>(i);
      if (t.tm_mon + 1 == 0 || t.tm_mday == 0) return json::value(L"无");
      return soci::JsonDate(t);
    }
    case db::dt_double:
      return json::value(row.template get<double>(i));
    case db::dt_decimal:
      return json::value(db::CellDecimal(row, i).ToString(4));
    case db::dt_integer:
      return json::value(row.template get<int>(i));
    case db::dt_unsigned_long:
      return json::value(row.template get<long long>(i));
    case db::dt_long_long:
      return json::value(std::to_string(row.template get<long long>(i)));
    case db::dt_unsigned_long_long:
      return json::value(std::to_string(row.template get<unsigned long long>(i)));
    default:
      return json::value();
  }
}

}  // namespace

json::value RowCellToJson(const soci::row& row, std::size_t i, int type) { return CellJsonOf(row, i, type); }
json::value RowCellToJson(const db::RowCursor& row, std::size_t i, int type) { return CellJsonOf(row, i, type); }

void RowToJson(const soci::row& row, json::value& map) {
  for (std::size_t i = 0; i < row.size(); ++i) map.set_item(row.get_properties(i).get_name(), RowCellToJson(row, i));
}

std::string JsonRowKey(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void SetJsonRowField(const char* name, json::value& map, const json::value& value) {
  map.set_item(JsonRowKey(name ? name : ""), value);
}

json::value GetJsonRowField(const char* name, const json::value& map) {
  if (!map.is_map()) return json::value();
  const json::value* v = map.find_item(json::value(JsonRowKey(name ? name : "")));
  return v ? *v : json::value();
}

bool AddTableSumRow(const element& table, bool force) {
  if (!table || !table.document() || table.tag() != L"table") return false;
  if (!force && !table.has_attribute(L"add_collect")) return false;
  const element header = table.find_first(L".header");
  if (!header) return false;

  const unsigned n = header.children_count();
  // Rows before the new one; earlier sum rows are "fixed" and stay out.
  const std::vector<element> rows = table.select_all(L"tr:not(.header):not(.fixed)");
  element sumRow = element::create(*table.document(), L"tr");
  table.append(sumRow);
  sumRow.set_state(kStateDisabled);
  sumRow.set_attribute(L"class", L"fixed");

  const unsigned columns = n > 0 ? n - 1 : 0;
  std::vector<decimal> sums(columns);
  std::vector<bool> unsummable(columns, false);
  for (const element& r : rows) {
    // In a row whose cells hold no elements (a list's rows), the cell the selector below
    // finds is the row's kid at that place when it is a td: no selector is run per cell.
    const unsigned kids = r.children_count();
    bool flat = true;
    for (unsigned i = 0; i < kids && flat; ++i) flat = r.child(i).children_count() == 0;
    for (unsigned j = 0; j < columns; ++j) {
      if (unsummable[j]) continue;
      element cell;
      if (!flat)
        cell = r.find_first(L"td:nth-child(" + std::to_wstring(j + 2) + L")");
      else if (j + 1 < kids && r.child(j + 1).tag() == L"td")
        cell = r.child(j + 1);
      std::wstring text = L"0.00";
      if (cell) {
        const json::value v = cell.get_value();
        if (v.is_string()) text = v.get_chars();
      }
      const std::wstring dataType = cell ? cell.get_attribute(L"data_type", L"") : std::wstring();
      std::wstring lower = dataType;
      for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
      bool ok = text.find_first_not_of(L"0123456789.-+") == std::wstring::npos && decimal::IsDecimal(text) &&
                lower != L"string";
      if (ok) {
        try {
          sums[j] += decimal(text);
          if (!sums[j].IsFinite()) ok = false;
        } catch (const std::exception&) {
          ok = false;  // a sum beyond the decimal's range empties its cell
        }
      }
      if (!ok) unsummable[j] = true;
    }
  }

  auto addCell = [&](const std::wstring& text) {
    element td = element::create(*table.document(), L"td", text);
    sumRow.append(td);
    td.set_style_attribute(L"color", L"blue");
  };
  addCell(L"合计:");
  static const decimal kLimit(100000000);
  for (unsigned j = 0; j < columns; ++j) {
    std::wstring text;
    if (!unsummable[j]) {
      try {
        if (!(sums[j] > kLimit)) text = sums[j].ToWString(4);
      } catch (const std::exception&) {
        text.clear();
      }
    }
    addCell(text);
  }
  return true;
}
