#pragma once
// Filters for list statements. A filter is code text with named placeholders
// (":kw") plus the values for them; whatever a user typed travels only as a value.
// Windows hand a filter to a list as one engine value (ToValue); the list puts the
// text at the statement's filter marker and binds the values by name. The value
// carries a mark keyed by this process, so only text the program built comes back
// as code: a value made elsewhere (a page, a stored value) is refused.
//
//   db::SqlFilter f;
//   f.AddContains("g.GoodsName", "kw", typedText).AddIdList("g.ClassID", classIds);
//   list.xcall("page_bind", {"goods_mgr__all_goodslist_byclass", f.ToValue()});
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/sql/sql_value.h"

namespace json {
class value;
}

namespace db {

// Whether the text may stand in a statement as code: no quote of any kind, no
// backslash, no statement separator and no comment marker. Text that fails this
// could end a literal or hide the rest of the statement.
bool IsPlainSqlCode(std::string_view text);
// What a refused filter text is told with.
inline constexpr char kNotPlainCodeText[] = "筛选条件含有引号、反斜杠、分号或注释，不能作为语句的一部分，未执行查询";

class SqlFilter {
 public:
  // Member names of the engine value form.
  static constexpr const char* kTextKey = "$where";
  static constexpr const char* kValuesKey = "$values";
  static constexpr const char* kMarkKey = "$mark";

  // Appends code text (usually starting with " and ") whose placeholders the
  // values fill by name. Throws std::invalid_argument for text that is not plain
  // code or a value name that is not an identifier.
  SqlFilter& Add(std::string_view fragment, const SqlValue::Members& values = {});
  // " and <column> like :<name>" matching the text anywhere, with its wildcard
  // characters taken literally.
  SqlFilter& AddContains(std::string_view column, std::string_view name, std::string_view text);
  // " and <column> = :<name>".
  SqlFilter& AddEquals(std::string_view column, std::string_view name, const SqlValue& value);
  // " and <column> in (1,2,3)"; an empty list matches nothing.
  SqlFilter& AddIdList(std::string_view column, const std::vector<int>& ids);

  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }
  const SqlValue::Members& values() const { return values_; }

  // The engine value form: {"$where": text, "$values": {name: value, ...},
  // "$mark": the text's mark}.
  json::value ToValue() const;
  // Whether a bound value has the filter form.
  static bool IsFilter(const SqlValue& v);
  // The filter a value of the filter form holds. Throws std::invalid_argument
  // when its text is not plain code or its mark is not the one ToValue gave this
  // text, so a forged value cannot carry SQL.
  static SqlFilter FromValue(const SqlValue& v);

  // The text with \, % and _ escaped for LIKE (backslash is the escape character).
  static std::string EscapeLike(std::string_view text);

 private:
  std::string text_;
  SqlValue::Members values_;
};

}  // namespace db
