#pragma once
// SKUs by merchant code for the sheet imports: the typed codes are looked up a batch
// at a time (kSpecCodesPerLookup codes a statement, every code a bound value), never
// one statement per sheet row.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace GoodsUtils {

constexpr std::size_t kSpecCodesPerLookup = 100;

// One SKU the server matched to a typed code (the server folds letter case, so
// `code` may differ from what was typed in case only).
struct SpecCodeRow {
  std::wstring code;  // as stored
  int specId = 0;
  bool blocked = false;  // the SKU or its goods
  bool fit = false;      // a combination pack
  std::wstring goodsNo, goodsName, specCode, specName;
};

// Every SKU matching one of `codes` (duplicates and empty codes are sent once or not
// at all), in statement order; `session` is the caller's, so a worker thread passes
// its own. Raises on database failures.
void ForEachSpecByCodes(soci::session& session, const std::vector<std::wstring>& codes,
                        const std::function<void(const SpecCodeRow&)>& each);

}  // namespace GoodsUtils
