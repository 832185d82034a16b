/*
 * Turns the search boxes and filter panels of two lists into SQL conditions, and stored codes into
 * export text. Each condition begins with " AND ", so it can only follow an existing WHERE clause.
 * Typed text is bound as a parameter, while column names are literals of this code and integers
 * are written into the SQL directly. The date ranges of both panels share one rule: HalfRange
 * turns a single date away before AddRange runs. KeepKnownOption stands apart and works on a
 * drop-down of the page.
 */
#include "orders/common/hg_filters.h"

#include <cwctype>

#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"

namespace trade_hg {

namespace {

// Words split at blanks and ideographic spaces, each taken literally, in that order
// anywhere in the column.
std::string WordsPattern(const std::wstring& text) {
  // For example, "red cup" becomes "%red%cup%", which finds "red tea cup" but not "cup red". Empty
  // or blank text leaves just "%", which matches any non-null value.
  std::string out = "%";
  std::wstring word;
  auto flush = [&] {
    if (word.empty()) return;
    // The word is escaped before its "%" is added; escaping the finished pattern would turn the
    // wildcards into plain characters.
    out += db::SqlFilter::EscapeLike(qv::WideToUtf8(word)) + "%";
    word.clear();
  };
  for (wchar_t c : text) {
    if (c == L' ' || c == L'\t' || c == 0x3000)
      flush();
    else
      word += c;
  }
  // The last word has no blank after it, so it needs this extra flush.
  flush();
  return out;
}

db::SqlFilter Equals(const char* column, const std::wstring& text) {
  db::SqlFilter f;
  f.Add(std::string(" AND ") + column + "=:kw", {{"kw", db::SqlValue(qv::WideToUtf8(text))}});
  return f;
}

db::SqlFilter EitherLike(const char* a, const char* b, const std::wstring& text) {
  const std::string pattern = WordsPattern(text);
  db::SqlFilter f;
  // The same pattern is bound under two names, one for each column.
  f.Add(std::string(" AND (") + a + " LIKE :kw1 OR " + b + " LIKE :kw2)",
        {{"kw1", db::SqlValue(pattern)}, {"kw2", db::SqlValue(pattern)}});
  return f;
}

bool HalfRange(const std::wstring& begin, const std::wstring& end) {
  // True when exactly one of the two is filled in; both empty means no date condition.
  return begin.empty() != end.empty();
}

// Expects HalfRange to have been false, so an empty begin means that end is empty too. The end
// date gets 23:59:59 and so counts as a whole day: from 2024-01-01 to 2024-01-01 covers that
// single day.
void AddRange(db::SqlFilter& f, const char* column, const std::wstring& begin, const std::wstring& end) {
  if (begin.empty()) return;
  f.Add(std::string(" AND ") + column + " BETWEEN :date_begin AND :date_end",
        {{"date_begin", db::SqlValue(qv::WideToUtf8(begin))},
         {"date_end", db::SqlValue(qv::WideToUtf8(end) + " 23:59:59")}});
}

// Reads the number at the start of a text: " 12abc" gives 12, "-3" gives -3, and text without
// leading digits gives 0.
int LeadingInt(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  long long v = 0;
  // The bound on v ends the loop after six significant digits at the latest, so the result is at
  // most 999999 and fits an int.
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && v < 100000; ++i)
    v = v * 10 + (text[i] - L'0');
  return static_cast<int>(negative ? -v : v);
}

}  // namespace

db::SqlFilter SpecMatchSearch(int kind, const std::wstring& text) {
  switch (kind) {
    case 1:
      return Equals("hs.ProductID", text);
    case 2:
      return Equals("gs.SpecBarCode", text);
    case 3:
      return EitherLike("hs.HgGoodsName", "hs.HgGoodsEnName", text);
    case 4:
      return Equals("hs.TariffNO", text);
    case 5:
      return Equals("hs.HsCode", text);
    case 6:
      return Equals("hs.HgBrand", text);
    case 7:
      return EitherLike("gg.GoodsName", "gg.GoodsName2", text);
    default:
      return {};
  }
}

db::SqlFilter CustomerSearch(int kind, const std::wstring& text) {
  switch (kind) {
    case 1:
      return Equals("hc.Account", text);
    case 2:
      return Equals("hc.IDNum", text);
    case 3:
      return Equals("hc.Name", text);
    case 4:
      return Equals("hc.Phone", text);
    case 5:
      return Equals("cc.NickName", text);
    default:
      return {};
  }
}

std::optional<db::SqlFilter> SpecMatchPanelFilter(const std::wstring& begin, const std::wstring& end,
                                                  int status, int lock, int bound) {
  if (HalfRange(begin, end)) return std::nullopt;
  db::SqlFilter f;
  AddRange(f, "hs.CreateTime", begin, end);
  // -1 stands for no restriction, here and in the other integer filters; 0 is a real value and
  // does filter.
  if (status != -1) f.Add(" AND hs.HgStatus=" + std::to_string(status));
  if (lock != -1) f.Add(" AND hs.bGjLock=" + std::to_string(lock));
  // The comparison yields 1 or 0 in SQL, so bound 1 keeps rows with a SpecID above 0 and bound 0
  // keeps the rows with 0 or less.
  if (bound != -1) f.Add(" AND (hs.SpecID>0)=" + std::to_string(bound));
  return f;
}

std::optional<db::SqlFilter> CustomerPanelFilter(const std::wstring& begin, const std::wstring& end,
                                                 int orderFrom, int regStatus) {
  if (HalfRange(begin, end)) return std::nullopt;
  db::SqlFilter f;
  AddRange(f, "hc.CreateTime", begin, end);
  if (orderFrom != -1) f.Add(" AND hc.OrderFrom=" + std::to_string(orderFrom));
  if (regStatus != -1) f.Add(" AND hc.RegStatus=" + std::to_string(regStatus));
  return f;
}

db::SqlFilter SiteFilter(int orderFrom) {
  db::SqlFilter f;
  if (orderFrom != -1) f.Add(" AND hc.OrderFrom=" + std::to_string(orderFrom));
  return f;
}

std::wstring SpecMatchExportField(const std::wstring& field, const std::wstring& value) {
  if (field != L"HgStatus") return value;
  if (value == L"0") return L"未申报";
  if (value == L"1") return L"待审批";
  if (value == L"2") return L"审批通过";
  if (value == L"3") return L"审批不通过";
  if (value == L"9") return L"已锁定";
  // A code without a text is exported as it is stored, unlike RegStatus and OrderFrom below, which
  // give an empty cell.
  return value;
}

std::wstring TransformHgCustomerExportField(const std::wstring& field, const std::wstring& value) {
  if (field == L"RegStatus") {
    if (value == L"0") return L"未认证";
    if (value == L"1") return L"认证通过";
    if (value == L"2") return L"认证未通过";
    return {};
  }
  if (field == L"OrderFrom") {
    // The index is the OrderFrom code, so the positions must not shift: 12 gives 唯品会平台 and 18
    // gives 京东国际. Empty entries hold the place of codes without a name.
    static const wchar_t* const kSites[20] = {
        L"自建网站", L"淘宝",     L"天猫",     L"天猫国际", L"善融商务",   L"1号店", L"苏宁易购", L"宁波保税",
        L"洋码头",   L"顺丰嘿客", L"",         L"",         L"唯品会平台", L"",      L"",         L"",
        L"",         L"",         L"京东国际", L""};
    const int code = LeadingInt(value);
    // The range check keeps negative and large codes from reading outside the table.
    return code >= 0 && code < 20 ? kSites[code] : L"";
  }
  return value;
}

void KeepKnownOption(const htmlayout::dom::element& select) {
  if (!select) return;
  const json::value v = select.get_value();
  // A missing value counts as empty text, so an option whose value is "" still matches it.
  const std::wstring current = v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
  htmlayout::dom::element first;
  for (const htmlayout::dom::element& o : select.select_all(L"option")) {
    if (!first) first = o;
    if (o.get_attribute(L"value", L"") == current) return;
  }
  // Reached only when no option matched. The first option's value is set as an integer, with 0
  // standing in for a missing one; a list without options is left alone.
  if (first) select.set_value(json::value(first.get_attribute_int(L"value", 0)));
}

}  // namespace trade_hg
