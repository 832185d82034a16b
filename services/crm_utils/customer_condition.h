#pragma once
// Customer conditions built from the advanced search's rows. A row is a map with
// "source_btn" (the kind) and the kind's texts (goodsid an int). The rows are kept
// as AdvancedSearchData text ({"0": row text, ..., "max": n}); that text is the one
// source a window rebuilds a group's condition from. The filter form binds every
// typed or chosen value; the literal form is written only for other readers of a
// group's statement and is never run here.
#include <string>
#include <string_view>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"

namespace CrmUtils {

inline constexpr const wchar_t* kInvalidDateText = L"无效的日期,请重新选择!";
inline constexpr const wchar_t* kEmptyInputText = L"输入不能为空!";
inline constexpr const wchar_t* kBirthdayRangeText = L"输入错误，请重新输入(月：1-12,日：1-31)";
inline constexpr const wchar_t* kInvalidNumberText = L"请输入有效的数字!";
inline constexpr const wchar_t* kInvalidChoiceText = L"无效的选择,请重新选择!";

// The kinds, by their source button ids, in the order of the source list.
const std::vector<std::wstring>& ConditionKinds();
// Kinds whose condition spans two rows of the builder (start and end).
bool IsTwoRowKind(std::wstring_view sourceBtn);

// Rows of AdvancedSearchData text. Text that is not a JSON object gives no rows and
// *ok false; members that are empty or not row objects are passed over.
std::vector<json::value> ReadAdvancedSearchData(std::wstring_view text, bool* ok = nullptr);
std::wstring WriteAdvancedSearchData(const std::vector<json::value>& rows);

// The comparison of a row's "condition" value ("1" >=, "0" =, "-1" <=; missing is
// "1"); nullptr for any other value.
const char* ConditionOperator(std::wstring_view conditionValue);

struct ConditionBuild {
  db::SqlFilter filter;
  std::wstring statement;  // the literal form
  std::wstring error;      // empty when every row was sound
};
// Both forms of the rows, in row order; rows of unknown kinds add nothing. The
// first unsound row stops the build with its message in `error`.
ConditionBuild BuildCustomerCondition(const std::vector<json::value>& rows);

// A group's filter from its stored data: empty data gives an empty filter (every
// customer); unreadable data or rows gives false.
bool GroupFilterFromData(std::wstring_view data, db::SqlFilter& filter);

}  // namespace CrmUtils
