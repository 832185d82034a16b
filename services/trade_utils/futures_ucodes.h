#pragma once
// The unique codes of futures pieces past their order: the search conditions of the
// code picker and the code list, the arrival scan and its registration, the batch
// invalidation, and the label run that moves printed codes on to 待验货. Nothing here
// shows a box: each operation answers what the window tells the user.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/sql/sql_filter.h"

class LabelPrintRun;

namespace TradeUtils {

// ---- Search conditions (all typed text travels as bound values) ----

// The number of a count search: the trimmed text as a decimal integer, 0 when it
// is not one (also when it only starts with digits or does not fit).
int UcodeCountKeyword(const std::wstring& text);
// The picker's ten search kinds on the trimmed keyword: 1 code, 2 order number
// (equal as typed), 3-8 contains, 9 order piece count above, 10 at most; another
// kind or an empty keyword adds nothing.
db::SqlFilter UcodePickCondition(int kind, const std::wstring& keyword);
// The brand filter of the picker: below 0 codes without brand, 0 every brand, a
// brand with the ids of every brand nested under it (all depths).
db::SqlFilter UcodeBrandCondition(int brandId, const std::vector<int>& nestedIds);
// The ids of every brand under the brand (all depths), from the brand table, so a
// flat brand list on a page still filters by the whole branch. Throws on a
// database failure.
std::vector<int> NestedBrandIds(int brandId);
// The code list's five search kinds (1 code, 2 order number, 3 merchant code,
// 4 goods number, 5 goods name); another kind or an empty text adds nothing.
db::SqlFilter UcodeSearchCondition(int kind, const std::wstring& text);
// The state tree: -1 every code, else the codes of that state.
db::SqlFilter UcodeStateCondition(int state);

// ---- Arrival registration ----

// How many codes one registration takes: the scan refuses once more are listed.
inline constexpr std::size_t kArrivalListLimit = 1000;

struct ArrivalRow {
  std::wstring Ucode, SpecBarcode, TradeNO, GoodsNO, GoodsName, SpecCode, SpecName;
  int SpecID = 0;
  int TradeID = 0;
};

enum class ArrivalScanVerdict { kAdd, kListed, kRefused, kFull };

struct ArrivalScan {
  ArrivalScanVerdict verdict = ArrivalScanVerdict::kRefused;
  std::wstring message;  // refusals and the full list
  ArrivalRow row;        // kAdd: the row to list; kListed: only Ucode
};

// Checks one scanned text against the server and the codes listed so far.
ArrivalScan ScanArrivalUcode(const std::wstring& text, const std::vector<std::wstring>& listed);

struct UcodeWrite {
  bool ok = false;
  std::wstring message;  // the text to show: success or why nothing changed
};

// Marks every listed code arrived with one log line each, all or nothing: a code
// another workstation registered, printed back or invalidated since its scan
// rolls the whole list back.
UcodeWrite RegisterUcodeArrivals(const std::vector<std::wstring>& codes);

// ---- Invalidation ----

inline constexpr std::size_t kInvalidateLimit = 500;

struct ListedUcode {
  std::wstring Ucode;
  std::wstring Status;  // the row's state as listed, a decimal text
};

// Invalidates the selected codes (states 1 to 3) with one log line each, in one
// transaction; refusals and failures change nothing.
UcodeWrite InvalidateUcodes(const std::vector<ListedUcode>& selected);

// ---- Label run ----

// The sort clause of one pick from the three levels (0 none): empty while level 1
// is unset; level 3 counts only after level 2.
std::string UcodePrintSortClause(int level1, int level2, int level3);
// Whether level k (1-3) repeats one of the other two set levels.
bool UcodeSortLevelRepeats(const int (&levels)[3], int k);

// One row of the print list as the server gives it for a pick: the texts of the
// code statement's columns as shown (LogisticID still an id), under the column
// names of the statement, which all rows of one read share. A row's texts lie in
// one buffer: a pick of a thousand codes reads twenty thousand cells.
struct UcodePrintRecord {
  std::shared_ptr<const std::vector<std::string>> columns;
  std::wstring texts;               // the columns' texts one after another
  std::vector<std::uint32_t> ends;  // where each column's text ends in `texts`
};
// The rows for the picked codes in the order of the three sort levels, codes no
// longer there left out. The codes reach the server through the session's own
// pick table. Throws on a database failure.
std::vector<UcodePrintRecord> ReadUcodePrintRows(const std::vector<std::wstring>& codes, int level1, int level2,
                                                 int level3);
// The picker's rows for codes still waiting for their label, through the same table.
std::vector<UcodePrintRecord> ReadUcodePickRows(const std::vector<std::wstring>& codes);
// A column's text by name (ASCII case ignored); empty when the row has none.
std::wstring_view RecordText(const UcodePrintRecord& rec, std::string_view column);

struct UcodeLabelRow {
  std::wstring Ucode;
  std::vector<std::wstring> cells;  // one per header, in column order
  int copies = 0;
};

struct UcodeLabelRun {
  bool complete = false;              // every row with a count was printed and marked
  std::vector<std::wstring> printed;  // codes moved to 待验货 and logged
  std::wstring message;               // the text to show (打印完成 when complete)
};

// Prints the rows on a run whose format is set up: first the server must still
// have every listed code waiting for its label, then each row with a count hands
// every cell under its header and prints its copies. The codes printed are marked
// and logged even when a later row fails.
UcodeLabelRun PrintUcodeLabels(LabelPrintRun& run, const std::vector<std::wstring>& headers,
                               const std::vector<UcodeLabelRow>& rows);

}  // namespace TradeUtils
