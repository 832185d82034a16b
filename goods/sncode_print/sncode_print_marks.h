#pragma once
// Server work of the SN label window: the codes of the print list read as rows, the
// printed check before a run and the printed mark with its log after one.
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace sncode_print {

inline constexpr char kRowsKey[] = "goods_sncode_print__rows";
inline constexpr wchar_t kPrintLog[] = L"打印SN码";

// The key's text with " AND SNID IN (...)" in its filter marker, from the integers.
std::string WithIds(const char* key, const std::vector<int>& ids);
// How many of the codes are marked printed already.
long long CountPrinted(soci::session& session, const std::vector<int>& ids);
// Marks the codes printed (only those still unprinted) and writes one log row per
// code, both or neither; answers how many codes the mark changed.
long long MarkPrinted(soci::session& session, const std::vector<int>& ids);

}  // namespace sncode_print
