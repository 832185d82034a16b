#pragma once
// The batch look-ups of the goods lists: a pasted list of goods numbers or merchant
// codes is split into codes, staged in the session's temporary table (every code a
// bound value) and the list is bound with a condition on that table; codes that match
// nothing are listed.
#include <functional>
#include <string>
#include <vector>

#include "platform/win/win.h"

namespace json {
class value;
}
namespace soci {
class session;
}

namespace goods_common {

// One of the two look-ups.
struct BatchKind {
  const char* table;   // session temporary table
  const char* column;  // its one column
  const char* unmatchedSql;
  const wchar_t* nothingUsable;
  const wchar_t* unmatchedTitle;
  const wchar_t* unmatchedCaption;
};
extern const BatchKind kBatchGoodsNo;
extern const BatchKind kBatchSpecBarcode;

// The codes of a typed list: line breaks, commas, blanks and tabs all separate;
// empty pieces are left out; repeats stay (the table's unique index drops them).
std::vector<std::wstring> BatchPieces(const std::wstring& typed);
// Creates (if needed) and empties the session's table, then inserts the pieces.
void StageBatchPieces(soci::session& session, const BatchKind& kind, const std::vector<std::wstring>& pieces);
// INSERT IGNORE of the pieces, every one bound, kBatchInsertRows per statement.
void InsertBatchPieces(soci::session& session, const BatchKind& kind, const std::vector<std::wstring>& pieces);
constexpr std::size_t kBatchInsertRows = 500;
// Codes of the table that match nothing, in the order the server returns them.
std::vector<std::wstring> UnmatchedPieces(soci::session& session, const BatchKind& kind);

// The whole look-up as a list window runs it: the remembered text in the editor, an
// unusable list forgotten with the kind's message, the staging, `bind` with the
// list's condition on the table (`condition`, fixed code text), the unmatched codes
// listed. A failure says "筛选出现异常!" with the server's message; the list keeps
// what it showed.
using BindList = std::function<void(const json::value& filter)>;
void RunBatchLookup(win::HWND owner, std::wstring& remembered, const BatchKind& kind, const char* condition,
                    const BindList& bind);

}  // namespace goods_common
