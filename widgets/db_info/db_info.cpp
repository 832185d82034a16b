#include "widgets/db_info/db_info.h"

#include <soci/soci.h>

#include <cwctype>
#include <string>
#include <vector>

#include "app/binding/cell_format.h"
#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "db/catalog/sql_catalog.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"

using htmlayout::dom::element;

namespace htmlayout {

namespace {

db_info_behavior g_dbInfo;

bool IsConfigForm(const element& form) {
  std::wstring src = form.get_attribute(L"db_src", L"");
  if (!form.has_attribute(L"db_src")) src = form.get_style_attribute(L"-db_src");
  for (auto& c : src) c = static_cast<wchar_t>(std::towlower(c));
  return src == L"config";
}

soci::session& FormSession(const element& form) {
  if (IsConfigForm(form)) return LocalConfigSession();
  return *CreateDbConnection();
}

json::value ErrorMap(int code, const std::string& message) {
  json::value m = json::value::make_map();
  m.set_item("code", json::value(code));
  m.set_item("error", json::value(message));
  return m;
}

// A failure never reads as success: errors without a database code of their own
// report the usage code.
json::value FailureMap(const std::exception& e) {
  const int code = db::ErrorCode(e);
  return ErrorMap(code == db::kErrNone ? db::kErrUsage : code, db::ErrorMessage(e));
}

constexpr int kErrColumnNotFound = 43;

std::size_t ColumnOf(const soci::row& row, const std::string& name) {
  std::size_t pos = 0;
  if (!db::FindColumn(row, name, pos))
    throw db::DbError("Column '" + name + "' not found", kErrColumnNotFound);
  return pos;
}

json::value CodeMap(int code) {
  json::value m = json::value::make_map();
  m.set_item("code", json::value(code));
  return m;
}

std::vector<std::string> SplitNames(const char* text) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (std::string_view(" \n\r\t\v\f,").find(*p) != std::string_view::npos) {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// The form's own `field` counts when it is present, not empty and the selector does
// not exclude the form.
std::vector<element> FieldSet(const element& form, const wchar_t* selector, const wchar_t* exclusion) {
  std::vector<element> elems = form.select_all(selector);
  const wchar_t* own = form.get_attribute(L"field");
  if (own && *own && !form.has_attribute(exclusion)) elems.push_back(form);
  return elems;
}

// Transforms with their state slots; each gets its closing call however the bind ends.
struct Transforms {
  std::vector<FieldTransformFn> fns;
  std::vector<wchar_t*> states;
  ~Transforms() {
    for (std::size_t i = 0; i < fns.size(); ++i) {
      if (fns[i]) fns[i](nullptr, nullptr, 0, nullptr, 0, &states[i]);
    }
  }
  std::wstring Apply(std::size_t i, const wchar_t* text, const std::string& column, int type,
                     TransformRowRecord* row, int kind) {
    if (i >= fns.size() || !fns[i]) return text ? text : L"";
    return fns[i](text, column.c_str(), type, row, kind, &states[i]);
  }
};

std::vector<json::value> ValuesOf(const std::vector<json::value>& argv) {
  return std::vector<json::value>(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
}

db::SqlValues ToSqlValues(const std::vector<json::value>& values) {
  db::SqlValues out;
  for (const auto& v : values) out.emplace_back(v);
  return out;
}

std::string StatementText(const std::vector<json::value>& argv) {
  if (argv.empty() || !argv[0].is_string()) return {};
  return argv[0].to_utf8();
}

// Resolves the statement; false with the result set when nothing may run.
bool Resolve(const std::string& statement, const std::vector<json::value>& argv, db::ListStatement& ls,
             json::value& result, const json::value& whenEmpty) {
  ls = db::BuildStatementText(statement, ToSqlValues(ValuesOf(argv)));
  if (!ls.error.empty()) {
    result = ErrorMap(db::kErrUsage, ls.error);
    return false;
  }
  if (ls.sql.empty()) {
    result = whenEmpty;
    return false;
  }
  return true;
}

void WriteRecId(const element& form, const soci::row& row) {
  if (row.size() == 0) return;
  switch (db::ColumnType(row, 0)) {
    case db::dt_string:
      form.set_attribute(L"rec_id",
                         row.get_indicator(0) == soci::i_null ? std::wstring() : row.get<std::wstring>(0));
      break;
    // A null id in an integer column fails the bind (the row's null-value error).
    case db::dt_integer:
      form.set_attribute(L"rec_id", std::to_wstring(row.get<int>(0)));
      break;
    case db::dt_long_long:
      form.set_attribute(L"rec_id", std::to_wstring(row.get<long long>(0)));
      break;
    case db::dt_unsigned_long_long:
      form.set_attribute(L"rec_id", std::to_wstring(row.get<unsigned long long>(0)));
      break;
    default:
      break;
  }
}

// One run of "bind"; mayRepeat tells whether its failure may run once more after a
// reconnection.
void BindOnce(const element& form, const std::vector<json::value>& argv, json::value& result,
              bool& mayRepeat) {
  mayRepeat = false;
  const std::string key = StatementText(argv);
  try {
    db::ListStatement ls;
    if (!Resolve(key, argv, ls, result, json::value(false))) return;
    const std::vector<element> elems = FieldSet(form, L"[field]:not([not_bind])", L"not_bind");
    const std::vector<std::string> dataColumns = SplitNames(GetCatalogDataColumns(key));
    if (elems.empty()) return;

    soci::session& session = FormSession(form);
    CAnyTypeHolderList holders;
    soci::statement st(session);
    db::BindListValues(st, holders, ls);
    soci::row row;
    st.exchange(soci::into(row));
    st.alloc();
    st.prepare(ls.sql);
    st.define_and_bind();
    if (!st.execute(true)) {
      result = json::value(true);
      return;
    }

    WriteRecId(form, row);
    std::vector<std::string> names;
    for (const element& e : elems) names.push_back(qv::WideToUtf8(e.get_attribute(L"field", L"")));
    TransformRowRecord record{&row, nullptr};
    {
      Transforms tf;
      GetColumnTransforms(nullptr, tf.fns, key, names);
      tf.states.assign(tf.fns.size(), nullptr);
      for (std::size_t i = 0; i < elems.size(); ++i) {
        const element& e = elems[i];
        const std::string& name = names[i];
        if (name.empty()) continue;
        const std::size_t pos = ColumnOf(row, name);
        const int type = db::ColumnType(row, pos);
        const int kind = GetBindControlKind(e.get_ctl_type());
        if (row.get_indicator(pos) == soci::i_null) {
          e.set_value(json::value(tf.Apply(i, nullptr, name, type, &record, kind)));
          continue;
        }
        std::wstring text;
        FormatCellText(row, pos, type, kFormFieldFormat, text);
        e.set_value(json::value(tf.Apply(i, text.c_str(), name, type, &record, kind)));
        RunAfterBindHooks(e, name, &record);
      }
    }
    for (const std::string& name : dataColumns) {
      const std::size_t pos = ColumnOf(row, name);
      std::wstring text;
      if (row.get_indicator(pos) != soci::i_null)
        FormatCellText(row, pos, db::ColumnType(row, pos), kFormDataFormat, text);
      form.set_attribute(L"data-" + qv::Utf8ToWide(name), text);
    }
    RunAfterBindHooks(form, std::string(), &record);
    result = json::value(true);
  } catch (const std::exception& e) {
    result = FailureMap(e);
    mayRepeat = MayRepeatAfterReconnect(e, false);
  }
}

void UpdateOnce(const element& form, const std::vector<json::value>& argv, bool insert, json::value& result,
                bool& mayRepeat) {
  mayRepeat = false;
  try {
    db::ListStatement ls;
    if (!Resolve(StatementText(argv), argv, ls, result, ErrorMap(2, "sql undefined"))) return;
    const wchar_t* exclusion = insert ? L"not_insert" : L"not_update";
    const std::wstring selector = std::wstring(L"[field]:not([") + exclusion + L"])";
    // Every field is checked before anything is bound or sent.
    const std::vector<element> elems = FieldSet(form, selector.c_str(), exclusion);
    for (const element& e : elems) {
      if (e.get_attribute(L"field", L"").empty()) {
        result = ErrorMap(3, "field not found");
        return;
      }
    }
    soci::session& session = FormSession(form);
    CAnyTypeHolderList holders;
    soci::statement st(session);
    for (const element& e : elems) {
      // Values travel as bound text by the field's name, never inside the statement.
      ::BindJsonValue(qv::WideToUtf8(e.get_attribute(L"field", L"")), st, holders,
                      db::SqlValue(qv::WideToUtf8(ElementValueText(e, L""))));
    }
    db::BindListValues(st, holders, ls);
    st.alloc();
    st.prepare(ls.sql);
    st.define_and_bind();
    st.execute(true);
    if (!insert) {
      result = CodeMap(0);
      return;
    }
    long long id = 0;
    session << "SELECT LAST_INSERT_ID() ", soci::into(id);
    json::value r = CodeMap(0);
    r.set_item("insert_id", json::value(id));
    result = r;
  } catch (const std::exception& e) {
    result = FailureMap(e);
    // A change is repeated only when it certainly never reached the server.
    mayRepeat = MayRepeatAfterReconnect(e, true);
  }
}

}  // namespace

db_info_behavior::db_info_behavior() : behavior(HANDLE_METHOD_CALL, "db-info") {}

void db_info_behavior::Bind(const element& form, const std::vector<json::value>& argv, json::value& result) {
  bool mayRepeat = false;
  BindOnce(form, argv, result, mayRepeat);
  if (mayRepeat && !IsConfigForm(form) && ReconnectDb()) BindOnce(form, argv, result, mayRepeat);
}

void db_info_behavior::Update(const element& form, const std::vector<json::value>& argv, bool insert,
                              json::value& result) {
  bool mayRepeat = false;
  UpdateOnce(form, argv, insert, result, mayRepeat);
  if (!mayRepeat || IsConfigForm(form)) return;
  // The first failure's result stands when the reconnection fails.
  json::value first = result;
  if (ReconnectDb())
    UpdateOnce(form, argv, insert, result, mayRepeat);
  else
    result = first;
}

void db_info_behavior::ClearAll(const element& form) {
  for (const element& e : FieldSet(form, L"[field]:not([not_bind])", L"not_bind"))
    e.set_value(json::value(L""));
}

bool db_info_behavior::handle_method_call(dom::element he, METHOD_PARAMS& p) {
  if (p.methodID != XCALL) return false;
  auto& x = static_cast<XCALL_PARAMS&>(p);
  std::string name = x.method_name;
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "clear_all") {
    ClearAll(he);
    return true;
  }
  if (x.argv.empty()) return false;
  if (name == "bind") {
    Bind(he, x.argv, x.retval);
    return true;
  }
  if (name == "update" || name == "insert") {
    Update(he, x.argv, name == "insert", x.retval);
    return true;
  }
  return false;
}

}  // namespace htmlayout
