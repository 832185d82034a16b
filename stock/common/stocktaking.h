#pragma once
// Stocktaking sheets (g_stock_pd) and their lines (g_stock_pddetail): the records,
// their codes, the block of the custom selection, the candidate sets of the new-sheet
// modes and the writes every stocktaking window shares. Writes raise on a server
// error and run on the calling thread's session, inside the caller's transaction.
#include <soci/once-temp-type.h>

#include <functional>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/sql/sql_filter.h"

namespace stocktaking {

// The picked counting sheets (g_stock_checkspec) as the list of an IN (...): integers
// from the picker only.
std::string CountSheetIdList(const std::vector<int>& sheets);
// The first column of the statement's first row as a number; 0 without a row. Raises
// on a server error.
long long CountOf(const std::string& sql, const db::SqlValues& values);
// Whether every sheet of `ids` counted by position in `warehouse`. Raises on a server error.
bool CountSheetsOfWarehouse(const std::string& ids, int warehouse);

// A sheet: the book quantities of chosen (SKU, position) pairs of one warehouse.
struct StockPdSheet {
  int PdID = 0;
  std::wstring PdNO;
  int OperatorID = 0;  // creator (UID)
  int Status = 0;      // StockPdStatus
  std::wstring Summary;
  int WarehouseID = 0;
  int FlagID = 0;      // record flag of kPdFlagType; 0 none
  int PdUid = 0;       // who counted (server)
  std::wstring CreateTime;
  std::wstring PdTime;
};

// One (SKU, position) pair of a sheet; a sheet holds a pair at most once.
struct StockPdLine {
  int RecID = 0;
  int PdID = 0;
  int SpecID = 0;
  int PositionsID = 0;
  decimal StockOld;  // book quantity when the sheet was made
  decimal StockPd;   // counted quantity, 0 until counted
  std::wstring Remark;
  decimal PriceCost;    // the server's, when it books the count
  decimal ExceedCount;
  decimal ExceedMoney;
};

enum StockPdStatus : int {
  kPdCancelled = -1,  // 已取消
  kPdUncounted = 0,   // 未盘点
  kPdCounted = 1,     // 已盘点
};

// What a failed server statement of the stocktaking windows tells the user.
inline constexpr wchar_t kNetworkErrorText[] = L"网络错误，请重试";
// Record flags of sheets (g_cfg_recordflag.FlagType).
inline constexpr int kPdFlagType = 11;
// Fault records made from a sheet carry this source type and the PdID.
inline constexpr int kPdFaultSource = 4;
// Candidate sets of this many rows are written on the server, never listed.
inline constexpr long long kLargeSetRows = 500;

// The answer of the custom selection dialog; the caller owns it and sets WarehouseID,
// the dialog overwrites the rest when it returns 1.
struct UserDefinedPdParams {
  int WarehouseID = 0;
  std::string ShelfIDs;  // "(3,7)", or empty for all shelves
  decimal MinPrice;      // SpecPriceDetail above it; 0 no condition
  decimal MaxStock;      // position stock below it; 0 no condition
  std::string ClassIDs;  // "0" all, "-1" without class, else the class and its sub-classes
  std::string BrandIDs;  // the same for brands
  int SellDays = 0;      // stock below the sales rows of that many days; 0 no condition
  int FlagID = 0;        // goods flag; 0 no condition
};

// The new-sheet window's selection modes that fill the list from a catalog statement.
enum class PdMode { kWholeWarehouse, kIncBySpec, kIncByPosition, kToday };
// The mode's list statement (catalog key), bound with the WarehouseID alone.
const char* ModeStatement(PdMode mode, bool defaultPositionOnly);

// The candidate set of a custom selection as joins and conditions for
// "stock_pd__speclist_condition": ids are written as integers, the price, stock and
// sales figures are bound. Throws std::invalid_argument when an id list holds
// anything but integers. With the block's defaults it is the whole warehouse.
db::SqlFilter CandidateFilter(const UserDefinedPdParams& params, bool defaultPositionOnly);

// The number of candidate rows. Raises.
long long CountCandidates(const db::SqlFilter& candidates);

// A new sheet in state 0 with the next number; 0 when no number could be had (the
// number service has told the user), and nothing is written then; `number` gets the
// sheet's number. Raises.
int CreateSheet(int warehouseId, const std::wstring& summary, std::wstring* number = nullptr);
// Whether the sheet is stored under that number (the read back of a save whose reply
// was lost: a sheet and its lines are written in one transaction). Raises.
bool SheetStored(int pdId, const std::wstring& number);
// Whether the sheet is counted (the read back of a count whose reply was lost: only an
// uncounted sheet takes one, and its last chunk books it). Raises.
bool SheetCounted(int pdId);
// "Status|FlagID" of the sheet as stored, empty when there is none. Raises.
std::string SheetState(int pdId);
// One line with its book quantity.
void InsertLine(int pdId, int specId, int positionsId, const decimal& stockOld);
// Every candidate row as a line with its current stock, in one statement.
void InsertCandidateLines(int pdId, const db::SqlFilter& candidates);

enum class CancelOutcome { kCancelled, kCounted, kMissing };
// Cancels an uncounted sheet in one transaction (read FOR UPDATE); a counted one
// stays as it is.
CancelOutcome CancelSheet(int pdId);

// A text of a plain non-negative figure: digits with at most one ".", at least one digit.
bool IsPlainFigure(const std::wstring& text);

// The surplus account last used for a count on this workstation: the statement on
// `s` (the local config session), run when the caller's expression with its target
// ends; no row leaves the target as it was.
soci::details::once_temp_type QueryPdAccountSetting(soci::session& s);

// The counts of a sheet handed to SP_PD_ENTRY, 100 lines a call: every full chunk goes
// out as it fills, the last one with bLast 1 (an empty sheet sends one empty chunk), and
// CallNum counts the calls. Runs on `s` inside the caller's transaction, so a refusal
// leaves the caller to roll back every chunk sent before it. Raises on server errors.
class PdEntryChunks {
 public:
  static constexpr int kChunkLines = 100;
  // `total` is the number of lines that will be added; `progress` gets the percentage
  // after each chunk the server took.
  PdEntryChunks(soci::session& s, int pdId, int account, int total, std::function<void(int)> progress = {});
  // False once the server refused a chunk (Refusal() says why); later lines are ignored.
  bool Add(int recId, int positionsId, const std::wstring& count, const std::wstring& remark);
  // Sends what is left as the last chunk, unless the last full chunk already was.
  bool Finish();
  const std::wstring& Refusal() const { return refusal_; }

 private:
  bool Send(int last);

  soci::session& s_;
  int pdId_, account_, total_;
  std::function<void(int)> progress_;
  std::wstring chunk_;
  int added_ = 0, calls_ = 0;
  bool lastSent_ = false;
  std::wstring refusal_;
};

// One line's part of a chunk: "RecID,PositionsID,StockPd,Remark"; an empty count is
// "-1" (not counted), an empty remark " ", commas in the remark become blanks.
std::wstring PdEntryLine(int recId, int positionsId, const std::wstring& count, const std::wstring& remark);

}  // namespace stocktaking
