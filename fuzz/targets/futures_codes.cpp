// What the futures windows read from scanned or typed text: the order id lists the
// futures desk joins into its batch calls (ParseTradeIds, cut by ChunkTradeIds), the
// piece count of a count search, the search conditions of the code picker and the
// code list on a scanned code, and the sort levels of the label run.
//
// Invariants: every id is a positive int that stands alone, trimmed, between the
// commas of the text, and the runs give the ids back in order within their limit; a
// count is the trimmed text's own integer or 0; whatever was scanned reaches a
// condition only as a bound value, so the condition's code text is the same for any
// non-empty text and passes the plain-code check; a sort clause is plain code, and
// none without a first level.
#include <climits>
#include <cwctype>
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/trade_utils/futures_orders.h"
#include "services/trade_utils/futures_ucodes.h"

namespace {

// The id lists trim as the C library sees blanks.
std::wstring Trimmed(const std::wstring& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::iswspace(s[b])) ++b;
  while (e > b && std::iswspace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::vector<std::wstring> CommaFields(const std::wstring& s) {
  std::vector<std::wstring> out;
  size_t from = 0;
  for (;;) {
    const size_t to = s.find(L',', from);
    out.push_back(Trimmed(s.substr(from, to == std::wstring::npos ? std::wstring::npos : to - from)));
    if (to == std::wstring::npos) return out;
    from = to + 1;
  }
}

void CheckIds(const std::wstring& text, size_t limit) {
  const std::vector<int> ids = TradeUtils::ParseTradeIds(text);
  const std::vector<std::wstring> fields = CommaFields(text);
  QV_FUZZ_CHECK(ids.size() <= fields.size());
  // Each id is the next field, in order, that is its decimal digits (leading zeros
  // allowed).
  size_t f = 0;
  for (int id : ids) {
    QV_FUZZ_CHECK(id > 0);
    bool found = false;
    for (; f < fields.size() && !found; ++f) {
      const std::wstring& s = fields[f];
      if (s.empty() || s.size() > 10 || s.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
      found = std::stoll(qv::WideToUtf8(s)) == id;
    }
    QV_FUZZ_CHECK(found);
  }
  const std::vector<std::vector<int>> runs = TradeUtils::ChunkTradeIds(ids, limit);
  std::vector<int> joined;
  for (const std::vector<int>& run : runs) {
    QV_FUZZ_CHECK(!run.empty() && run.size() <= (limit ? limit : 1));
    joined.insert(joined.end(), run.begin(), run.end());
  }
  QV_FUZZ_CHECK(joined == ids);
}

void CheckCount(const std::wstring& text) {
  const int n = TradeUtils::UcodeCountKeyword(text);
  const std::wstring t = Trim(text);
  size_t at = !t.empty() && (t[0] == L'-' || t[0] == L'+') ? 1 : 0;
  const bool digits = at < t.size() && t.find_first_not_of(L"0123456789", at) == std::wstring::npos;
  if (!digits) {
    QV_FUZZ_CHECK(n == 0);
    return;
  }
  while (at + 1 < t.size() && t[at] == L'0') ++at;
  const std::wstring magnitude = t.substr(at);
  if (magnitude.size() > 10) {
    QV_FUZZ_CHECK(n == 0);
    return;
  }
  const long long v = (t[0] == L'-' ? -1 : 1) * std::stoll(qv::WideToUtf8(magnitude));
  QV_FUZZ_CHECK(n == ((v >= INT_MIN && v <= INT_MAX) ? v : 0) || (v == INT_MIN && n == 0));
}

void CheckBound(const db::SqlFilter& got, const db::SqlFilter& plain, bool empty) {
  QV_FUZZ_CHECK(got.empty() == empty);
  if (empty) return;
  QV_FUZZ_CHECK(got.text() == plain.text());
  QV_FUZZ_CHECK(db::IsPlainSqlCode(got.text()));
  QV_FUZZ_CHECK(got.values().size() == plain.values().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  qvfuzz::Input in(data, size);
  const size_t limit = in.Byte();
  int levels[3];
  for (int& l : levels) l = static_cast<int8_t>(in.Byte()) % 24;
  const std::wstring scanned = qv::Utf8ToWide(in.Piece(4096));
  const std::wstring ids = qv::Utf8ToWide(in.Rest());

  CheckIds(ids, limit);
  CheckIds(scanned, limit);
  CheckCount(scanned);
  CheckCount(ids.substr(0, 64));

  const bool empty = Trim(scanned).empty();
  for (int kind = 0; kind <= 11; ++kind) {
    // "7": a text the count kinds read as a number, so both sides bind the same value.
    const db::SqlFilter pick = TradeUtils::UcodePickCondition(kind, scanned);
    CheckBound(pick, TradeUtils::UcodePickCondition(kind, L"7"), empty || kind < 1 || kind > 10);
    const db::SqlFilter search = TradeUtils::UcodeSearchCondition(kind, scanned);
    CheckBound(search, TradeUtils::UcodeSearchCondition(kind, L"7"), empty || kind < 1 || kind > 5);
  }

  const std::string clause = TradeUtils::UcodePrintSortClause(levels[0], levels[1], levels[2]);
  QV_FUZZ_CHECK(db::IsPlainSqlCode(clause));
  if (levels[0] == 0) QV_FUZZ_CHECK(clause.empty());
  for (int k = 1; k <= 3; ++k) TradeUtils::UcodeSortLevelRepeats(levels, k);
  return 0;
}
