#pragma once
// A SKU's stock spread over the storage positions of a warehouse: the position row,
// the default position and the temporary position (-WarehouseID), and the operations
// the position windows share. Every operation runs on the thread's server session in
// one transaction with its log line (joining one the caller holds) and raises on a
// database error after rolling its own back.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/sql/guarded_run.h"

namespace StockUtils {

struct SpecPositionRecord {
  int RecID = 0;
  int SpecID = 0;
  int WarehouseID = 0;
  int PositionsID = 0;  // -WarehouseID is the warehouse's temporary position
  decimal Stock;
  std::wstring ProductionDate;  // "%Y-%m-%d", "0000-00-00" none
  std::wstring Shelflife;
  int Priority = 0;  // ascending; the first row is the default position
};

inline int TemporaryPositionId(int warehouseId) { return -warehouseId; }

// A date as the position rows take it: empty, or a real calendar date written
// "%Y-%m-%d" (one-digit month and day are accepted and padded). False for anything else.
bool NormalizePositionDate(const std::wstring& text, std::wstring& out);
// The text a row stores for an entered date: the zero date for none.
std::wstring StoredPositionDate(const std::wstring& normalized);

// The SKU's row on that position, if any.
bool ReadSpecPosition(int specId, int warehouseId, int positionsId, SpecPositionRecord& out);

// Makes the position the SKU's default by swapping its priority with the current
// default's row; without such a partner row the position keeps its own priority.
void SetDefaultPosition(int specId, int warehouseId, int positionsId);
// Moves the SKU's whole temporary stock (a negative one too) onto the position;
// the amount moved, 0 when nothing moved.
decimal TransferFromTemporaryPosition(int specId, int warehouseId, int positionsId);
// Writes the position of the SKU's first row by priority (0 without rows) as its default.
void RefreshDefaultPosition(int specId, int warehouseId);

// What the position editor applies with a position.
struct PositionAssignment {
  int WarehouseID = 0;
  std::wstring ProductionDate;  // normalized, empty = none
  std::wstring Shelflife;
  bool MakeDefault = false;
  bool FromTemporary = false;
};

enum class PositionChange {
  kSaved,
  kAlreadyThere,      // the SKU already lies on the chosen position: nothing written
  kTemporaryIsFixed,  // the temporary position's row keeps its position
};

// Gives the SKU a new position row; kAlreadyThere when it has one on that position.
PositionChange AddSpecPosition(int specId, int positionsId, const PositionAssignment& a);
// Moves the SKU's row from `current` to `chosen` (or only sets its dates when equal).
PositionChange ChangeSpecPosition(int specId, int current, int chosen, const PositionAssignment& a);

// A batch failure: nothing of the batch was kept.
class BatchPositionError : public std::runtime_error {
 public:
  BatchPositionError(int specId, const std::string& what) : std::runtime_error(what), specId_(specId) {}
  int SpecID() const { return specId_; }

 private:
  int specId_;
};

// Called after each SKU with the number handled so far.
using BatchProgress = std::function<void(std::size_t done)>;
// One position for many SKUs; a SKU already there keeps its row.
void BatchAddPosition(const std::vector<int>& specIds, int positionsId, const PositionAssignment& a,
                      const BatchProgress& progress = {});
// Replaces `from` by `to` for many SKUs (to 0: only the options act on `from`),
// merging with a row the SKU already has on `to`. SKUs without a row on `from` are skipped.
void BatchChangePosition(const std::vector<int>& specIds, int from, int to, const PositionAssignment& a,
                         const BatchProgress& progress = {});

// Deletes the SKU's row on a real position; its stock goes to the temporary row,
// which is made when missing. Returns the stock moved. Refuses the temporary position.
decimal DeleteSpecPosition(int specId, int warehouseId, int positionsId);

// Swaps the priorities of two of the SKU's rows (by RecID) as stored, refreshes the
// default position and logs `lowered` (its row moves down) against `raised`. Raises
// std::invalid_argument when either row is not the SKU's in that warehouse.
void SwapPositionPriority(int specId, int warehouseId, int loweredRecId, int raisedRecId);

// Puts `count` from the temporary position onto the SKU's row on the position, with
// its log line. Raises std::invalid_argument when the SKU has no row there or no
// temporary row.
void ShelveFromTemporary(int specId, int warehouseId, int positionsId, const decimal& count,
                         const std::wstring& date);

// Why a transfer or conversion wrote nothing.
class PositionTransferRefused : public std::invalid_argument {
 public:
  enum Reason { kRowMissing, kAboveStock };
  PositionTransferRefused(Reason r, const std::string& what) : std::invalid_argument(what), reason_(r) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// Moves `count` of the SKU from its row on `outPos` to its row on `inPos`, with the log
// line. The rows are read locked: a missing row or a count above the stored out stock
// is refused (PositionTransferRefused), so half a move never happens.
void TransferBetweenPositions(int specId, int warehouseId, int outPos, int inPos, const decimal& count);

// Turns `count` of `outSpec` on `outPos` into as much of `inSpec` on `inPos`: both
// position rows and both SKUs' stock rows change by the count, and each SKU gets a log
// line. Refused like a transfer, also when a stock row is missing.
void ConvertSpecStock(int outSpec, int outPos, int inSpec, int inPos, int warehouseId, const decimal& count);

// What a shelving procedure answered: code 0 is success, else `message` says why.
struct ShelvingAnswer {
  int code = 0;
  std::wstring message;
};
// Moves the temporary stock of the SKUs onto their default positions on the server;
// the procedure keeps its own transaction (none may be open). Raises on a database error.
ShelvingAnswer ShelveCheckedToDefaults(const std::vector<int>& specIds, int warehouseId);
ShelvingAnswer ShelveWarehouseToDefaults(int warehouseId);
// True when some SKU of the warehouse has a row on its temporary position.
bool WarehouseUsesTemporaryPosition(int warehouseId);

// Runs a change of the SKU's positions in the warehouse through db::GuardedChange; a
// reply lost on the way is read back by the positions log, which gets a line in the
// change's transaction: one more line of the SKU there than before it means stored.
db::GuardedResult GuardedPositionsChange(const std::string& what, int specId, int warehouseId,
                                         const std::function<void()>& change);
// The same for a change of several SKUs: more lines of them than before means stored.
db::GuardedResult GuardedPositionsChange(const std::string& what, const std::vector<int>& specIds, int warehouseId,
                                         const std::function<void()>& change);

}  // namespace StockUtils
