#pragma once
// The keyword searches of the order desks: each desk has a table from its search
// types to a list statement and the form the keyword takes. Equality searches bind the
// trimmed keyword as typed; LIKE searches take the user's "%", "_" and "\" literally
// and add their own wildcards. Lengths are measured on the trimmed keyword.
#include <cstddef>
#include <string>
#include <vector>

namespace order_search {

enum class KeywordShape {
  Equal,     // the trimmed keyword
  Prefix,    // escaped, then "%"
  Contains,  // escaped, blanks and U+3000 as "%", "%" on both sides
  NickName,  // escaped, blanks and U+3000 as "%", then "%"
  Custom,    // the desk completes the values itself (look-ups, two statements)
};

struct KeywordSearchRow {
  int type = 0;
  const char* key = nullptr;
  KeywordShape shape = KeywordShape::Equal;
  std::size_t minLength = 0;          // on the trimmed keyword
  const wchar_t* tooShort = nullptr;  // shown when shorter
};

struct KeywordSearch {
  const char* key = nullptr;          // null: nothing to bind
  std::vector<std::wstring> values;   // bound in order
  const wchar_t* refusal = nullptr;   // shown instead of binding
  const KeywordSearchRow* row = nullptr;
};

// The row of `type` in the desk's table, null when the table has none.
const KeywordSearchRow* FindKeywordRow(const KeywordSearchRow* table, std::size_t size, int type);
template <std::size_t N>
const KeywordSearchRow* FindKeywordRow(const KeywordSearchRow (&table)[N], int type) {
  return FindKeywordRow(table, N, type);
}

// The keyword in the row's shape (Custom gives the trimmed keyword).
std::wstring ShapeKeyword(KeywordShape shape, const std::wstring& keyword);
// "\", "%" and "_" of the keyword taken literally in a LIKE pattern.
std::wstring EscapeLikeText(const std::wstring& text);

// The search of `type` by the desk's table: no key when the type is not in it, a
// refusal when the keyword is too short, else the key and the shaped keyword.
KeywordSearch BuildKeywordSearch(const KeywordSearchRow* table, std::size_t size, int type,
                                 const std::wstring& keyword);
template <std::size_t N>
KeywordSearch BuildKeywordSearch(const KeywordSearchRow (&table)[N], int type, const std::wstring& keyword) {
  return BuildKeywordSearch(table, N, type, keyword);
}

}  // namespace order_search
