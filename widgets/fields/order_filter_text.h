#pragma once
// Reading and resetting the filter panels of the order desks (print centre, review
// desk): date bounds parsed into one form before they are bound, id lists read as
// integers, LIKE texts whose wildcards the user keeps, and the reset of every control.
#include <optional>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// "YYYY-M-D" with an optional "H:MM[:SS]" (blank or "T" between) as
// "YYYY-MM-DD HH:MM:SS"; nothing for any other text or an impossible date.
std::optional<std::string> ParseFilterDateTime(const std::wstring& text);
// A LIKE text whose "%" and "_" stay wildcards: only the escape character "\" is
// taken literally.
std::string EscapeLikeBackslash(const std::string& text);
// The text of a date or time control; the reset's -1 and no value read as empty.
std::wstring OrderFilterControlText(const htmlayout::dom::element& control);
// The entries of a list value as integers (an entry that is none counts as 0); a
// value that is no list has none.
std::vector<int> OrderFilterIds(const json::value& value);
// Empties every control inside the panel: texts and times "", editable drop-downs
// "全部", check boxes and radio buttons off, anything else (drop-downs, dates, check
// lists) the integer -1. Hidden cells keep their values.
void ResetOrderFilterPanel(const htmlayout::dom::element& panel);

// A run of a filter panel stopped by the panel's values, with the message to show.
struct OrderFilterStop {
  std::wstring text;
  bool ownerless = false;
};

// The where text under construction; every value gets a name of its own.
class OrderFilterWhere {
 public:
  void Code(const std::string& code) { filter_.Add(code); }
  // Appends `code` with "?" standing for the value's placeholder.
  void Bind(const std::string& code, const db::SqlValue& value) {
    const std::string name = "f" + std::to_string(++count_);
    std::string text = code;
    text.replace(text.find('?'), 1, ":" + name);
    filter_.Add(text, {{name, value}});
  }
  const db::SqlFilter& filter() const { return filter_; }

 private:
  db::SqlFilter filter_;
  int count_ = 0;
};

// A date bound of the panel as "YYYY-MM-DD HH:MM:SS": empty when none, else a time
// that parses (OrderFilterStop "时间格式不正确!" otherwise).
std::string OrderFilterTime(const std::wstring& text);
// A date control with its time of day; midnight and no time add nothing.
std::string OrderFilterDateAndTime(const std::wstring& date, const std::wstring& time);
// " AND column <=?", ">=?" or "BETWEEN ? AND ?" with the bounds bound; nothing without.
void OrderFilterRange(OrderFilterWhere& w, const std::string& column, const std::string& b, const std::string& e);
// Integer min/max pair: nothing, a lower bound, equality or a range; OrderFilterStop
// with `refusal` when min is above a non-zero max.
void OrderFilterCountRange(OrderFilterWhere& w, const char* column, int min, int max, const wchar_t* refusal);
// A weight bound as the decimal type writes it; a text that is no plain number is 0.
decimal OrderFilterWeight(const std::wstring& text);
// The weight boxes' min/max pair, bound: nothing when both are 0, a lower bound without
// a max, equality or a range; OrderFilterStop "填写重量区间有误!" when max is below min.
void OrderFilterWeightRange(OrderFilterWhere& w, const char* column, const std::wstring& minText,
                            const std::wstring& maxText);
// " AND column IN (...)" of the ids; nothing for none.
void OrderFilterIdList(OrderFilterWhere& w, const char* column, const std::vector<int>& ids);
// The flag switch: 0 orders without a flag, 1 those with one of `flags` (any flag when
// none is picked); any other state adds nothing.
void OrderFilterFlagState(OrderFilterWhere& w, const char* column, int state, const std::vector<int>& flags);

// Rows of one of the session's filter tables (a name of the code's own).
int OrderFilterRowCount(const char* table);
// A goods-name pattern: typed "%", "_" and "\" match themselves, blanks anything.
std::string OrderFilterGoodsNamePattern(const std::wstring& text);
// " AND <column> IN (?,...)" with the checked provinces' names bound; nothing when
// none or all are checked.
void OrderFilterProvinces(OrderFilterWhere& w, const htmlayout::dom::element& select, const std::string& column);
// Fills the session's combination-pack table for the orders of `status` from the
// panel's query parameters and narrows `idColumn` to them; OrderFilterStop with the
// procedure's message when it refuses. Database errors reach the caller.
void OrderFilterFitGoods(OrderFilterWhere& w, const htmlayout::dom::element& panel, int status,
                         const std::string& idColumn);
// The online-delivery state (1 reachable, 2 unreachable, 3 to confirm) of the orders
// of the alias ("vt", "vt3").
void OrderFilterSendStatus(OrderFilterWhere& w, int state, const std::string& alias);
// The handling-days bounds as the text's last segment (HAVING).
void OrderFilterHandleDays(OrderFilterWhere& w, int min, int max);
// Pages the list with the statement and the filter; false when the list reports a failure.
bool BindOrderFilter(const htmlayout::dom::element& list, const char* key, const OrderFilterWhere& w);
// The one decimal a statement selects, the filter at its filter marker, on the
// calling thread's server session. Database errors reach the caller.
decimal ReadOrderFilterSum(const char* sql, const db::SqlFilter& filter);
