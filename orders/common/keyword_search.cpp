/*
 * Looks up a search type in a desk's table, checks the keyword's length and shapes the keyword for
 * the row's statement. The caller gets a key with one value, a refusal text, or neither when the
 * type is unknown. Results point into the table, so the table must outlive them.
 */
#include "orders/common/keyword_search.h"

#include "db/sql/sql_filter.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace order_search {

const KeywordSearchRow* FindKeywordRow(const KeywordSearchRow* table, std::size_t size, int type) {
  for (std::size_t i = 0; i < size; ++i)
    if (table[i].type == type) return &table[i];
  return nullptr;
}

std::wstring EscapeLikeText(const std::wstring& text) {
  return qv::Utf8ToWide(db::SqlFilter::EscapeLike(qv::WideToUtf8(text)));
}

std::wstring ShapeKeyword(KeywordShape shape, const std::wstring& keyword) {
  const std::wstring k = Trim(keyword);
  switch (shape) {
    case KeywordShape::Equal:
    case KeywordShape::Custom:
      return k;
    // Escaping comes before the wildcard is added: "50%" becomes "50\%%", where only the last "%"
    // is a wildcard.
    case KeywordShape::Prefix:
      return EscapeLikeText(k) + L"%";
    case KeywordShape::Contains:
      return MakeLikePattern(EscapeLikeText(k));
    case KeywordShape::NickName: {
      std::wstring p;
      // Blanks inside the name match any run of characters: "a b" becomes "a%b%".
      for (wchar_t c : EscapeLikeText(k)) p += (c == L' ' || c == L'\x3000') ? L'%' : c;
      return p + L"%";
    }
  }
  return k;
}

KeywordSearch BuildKeywordSearch(const KeywordSearchRow* table, std::size_t size, int type,
                                 const std::wstring& keyword) {
  KeywordSearch s;
  const KeywordSearchRow* row = FindKeywordRow(table, size, type);
  if (!row) return s;
  s.row = row;
  const std::wstring k = Trim(keyword);
  // On refusal the row is set but key stays null, so callers can tell it from a search that is
  // ready to bind.
  if (k.size() < row->minLength) {
    s.refusal = row->tooShort;
    return s;
  }
  s.key = row->key;
  s.values.push_back(ShapeKeyword(row->shape, k));
  return s;
}

}  // namespace order_search
