/*
 * Keeps each SKU's position rows in g_stock_positions in step with the default position stored in
 * g_stock_spec, and logs what was changed. The small helpers at the top run single statements and
 * rely on a caller's transaction; the editing operations open a CTransactionGuard, check or lock
 * the rows, write, log and commit last, so an exception on the way leaves nothing behind. Two
 * facts about the default must agree: the PositionsID in g_stock_spec and the lowest Priority
 * among the SKU's rows. The two shelving calls differ, since a stored procedure does the work and
 * answers through session variables. The guarded wrapper at the end relies on the log lines the
 * other operations write.
 */
#include "services/stock_utils/positions.h"

#include <soci/soci.h>

#include <cwctype>
#include <optional>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/stock_utils/stock_logs.h"

namespace StockUtils {

namespace {

// Values are listed in placeholder order, so a statement ending in this clause takes SKU,
// position, warehouse last, after the values of its own SET part. Several functions here take
// warehouse before position, so the two integers are easily swapped.
constexpr char kRowWhere[] = " WHERE SpecID=:SpecID AND PositionsID=:PositionsID AND WarehouseID=:WarehouseID";

// Returning false ends the reading after the first row. Both a missing row and a NULL cell give an
// empty optional, which lets callers tell "nothing" from a stored 0.
std::optional<int> ReadInt(const std::string& sql, const db::SqlValues& values) {
  std::optional<int> out;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        if (r.size() > 0 && r.get_indicator(0) != soci::i_null) out = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      values);
  return out;
}

// Reads the default from g_stock_spec, not from the priorities. The result 0 stands for no default
// as well as for no stock row.
int DefaultPosition(int specId, int warehouseId) {
  return ReadInt("SELECT PositionsID FROM g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID",
                 {specId, warehouseId})
      .value_or(0);
}

void SetDates(int specId, int positionsId, int warehouseId, const PositionAssignment& a) {
  ExecuteSql(std::string("UPDATE g_stock_positions SET ProductionDate=:ProductionDate,Shelflife=:Shelflife") +
                 kRowWhere,
             {StoredPositionDate(a.ProductionDate), StoredPositionDate(a.Shelflife), specId, positionsId,
              warehouseId});
}

// Moves the row and sets its dates; it keeps RecID, Stock and Priority.
void MoveRow(int specId, int from, int to, int warehouseId, const PositionAssignment& a) {
  // The old and the new position need separate placeholders: the WHERE still finds the row by the
  // position it is leaving.
  ExecuteSql(
      "UPDATE g_stock_positions SET ProductionDate=:ProductionDate,Shelflife=:Shelflife,PositionsID=:NewPositionsID "
      "WHERE SpecID=:SpecID AND PositionsID=:PositionsID AND WarehouseID=:WarehouseID",
      {StoredPositionDate(a.ProductionDate), StoredPositionDate(a.Shelflife), to, specId, from, warehouseId});
}

// The default and transfer options of one SKU on its position; the amount moved.
decimal ApplyOptions(int specId, int positionsId, const PositionAssignment& a) {
  // The SKU's row on this position must exist by now: the default swap reads its priority, and the
  // transfer adds to it with an UPDATE that creates no row. Callers therefore insert or move the
  // row first.
  if (a.MakeDefault) SetDefaultPosition(specId, a.WarehouseID, positionsId);
  return a.FromTemporary ? TransferFromTemporaryPosition(specId, a.WarehouseID, positionsId) : decimal();
}

// The dates go in as entered, so "none" is logged as an empty text and not as the zero date the
// position row stores.
void Log(int specId, int positionsId, int other, const decimal& amount, int kind, const PositionAssignment& a) {
  PositionsOperation op;
  op.SpecID = specId;
  op.PositionsID = positionsId;
  op.OtherPositionsID = other;
  op.WarehouseID = a.WarehouseID;
  op.Count = amount;
  op.OperationKind = kind;
  op.bDefault = a.MakeDefault ? 1 : 0;
  op.bStockChange = a.FromTemporary ? 1 : 0;
  op.ProductionDate = a.ProductionDate;
  op.ShelfLife = a.Shelflife;
  InsertPositionsOperationLog(op);
}

// For callers that need only the existence of the row; the record read is dropped.
bool HasRow(int specId, int positionsId, int warehouseId) {
  SpecPositionRecord r;
  return ReadSpecPosition(specId, warehouseId, positionsId, r);
}

// One SKU of a batch change: false when it has no row on `from`.
bool ChangeOne(int specId, int from, int to, const PositionAssignment& a) {
  // Example with 3 pieces on `from` and 10 on `to`: one row with 13 remains on `to` in either
  // merge. If `to` is the default, its row stays and the other is deleted; otherwise the `from`
  // row moves over with the entered dates and its own priority, and the old `to` row is deleted.
  const int wh = a.WarehouseID;
  SpecPositionRecord old;
  if (!ReadSpecPosition(specId, wh, from, old)) return false;
  decimal amount;
  if (to == 0) {
    // The row stays where it is and its dates are not written; the log line below then carries 0
    // as the other position.
    amount = ApplyOptions(specId, from, a);
  } else {
    if (to == from) {
      SetDates(specId, from, wh, a);
    } else {
      SpecPositionRecord there;
      if (!ReadSpecPosition(specId, wh, to, there)) {
        MoveRow(specId, from, to, wh, a);
      } else {
        const int def = DefaultPosition(specId, wh);
        if (def == to) {
          // The default row survives with its own dates and priority.
          ExecuteSql("DELETE From g_stock_positions Where RecID=:RecID", {old.RecID});
          ExecuteSql(std::string("Update g_stock_positions Set Stock=Stock+:Stock") + kRowWhere,
                     {old.Stock, specId, to, wh});
        } else {
          // Deleted before the move, so the SKU never has two rows on `to`; its stock was read
          // into `there` and is added back by the next statement.
          ExecuteSql("DELETE from g_stock_positions where RecID=:RecID", {there.RecID});
          ExecuteSql(
              "UPDATE g_stock_positions SET ProductionDate=:ProductionDate,Shelflife=:Shelflife,"
              "PositionsID=:NewPositionsID,Stock=Stock+:Stock WHERE SpecID=:SpecID And PositionsID=:PositionsID "
              "And WarehouseID=:WarehouseID",
              {StoredPositionDate(a.ProductionDate), StoredPositionDate(a.Shelflife), to, there.Stock, specId, from,
               wh});
          // The row that was the default now has a new position id, so g_stock_spec has to follow
          // it.
          if (def == from)
            ExecuteSql("Update g_stock_spec Set PositionsID=:PositionsID Where SpecID=:SpecID And WarehouseID=:WarehouseID",
                       {to, specId, wh});
        }
      }
    }
    amount = ApplyOptions(specId, to, a);
  }
  Log(specId, from, to, amount, kPositionsModify, a);
  return true;
}

// Runs one step per SKU inside a single transaction. The first failure leaves through the
// exception, the guard ends without a commit, and the SKUs done before it are undone too.
template <typename Each>
void RunBatch(const std::vector<int>& specIds, const BatchProgress& progress, Each each) {
  CTransactionGuard guard(CreateDbConnection());
  std::size_t done = 0;
  for (int specId : specIds) {
    try {
      // An unreadable id reads as 0: no SKU, so nothing is written for it.
      if (specId > 0) each(specId);
    } catch (const std::exception& e) {
      // Wraps the error so that the caller learns which SKU stopped the batch; of the original
      // exception only its text is kept.
      throw BatchPositionError(specId, e.what());
    }
    // Skipped ids count as handled: for the ids 7, 0, 9 the callback gets 1, 2, 3. It runs before
    // the commit, so the numbers show progress, not stored work.
    if (progress) progress(++done);
  }
  guard.Commit();
}

}  // namespace

// `out` is written only on success, and the input is copied first, so both arguments may be the
// same string. "2024-2-9" becomes "2024-02-09"; "2024-5" and "2024--6" are refused.
bool NormalizePositionDate(const std::wstring& text, std::wstring& out) {
  std::wstring t = Trim(text);
  if (t.empty()) {
    out.clear();
    return true;
  }
  int part[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int i = 0;
  for (wchar_t c : t) {
    if (c == L'-') {
      // Refusing a third dash here also keeps `i` inside the two arrays.
      if (++i > 2) return false;
    } else if (c >= L'0' && c <= L'9') {
      // Counting digits before using them caps the year at 9999 and month and day at 99, so the
      // multiplication cannot overflow however long the text is.
      if (++digits[i] > (i == 0 ? 4 : 2)) return false;
      part[i] = part[i] * 10 + (c - L'0');
    } else {
      return false;
    }
  }
  if (i != 2 || digits[0] != 4 || digits[1] == 0 || digits[2] == 0) return false;
  const int y = part[0], m = part[1], d = part[2];
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The year limit also refuses the zero date "0000-00-00"; "no date" is entered as an empty text.
  // The month must be checked before it indexes kDays below.
  if (y < 1000 || m < 1 || m > 12 || d < 1) return false;
  // Gregorian rule: 2000 and 2024 have a February 29, 1900 and 2023 do not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  wchar_t buf[16];
  swprintf(buf, 16, L"%04d-%02d-%02d", y, m, d);
  out = buf;
  return true;
}

// Any text that is not empty passes unchanged and unchecked, so it must already be normalized.
std::wstring StoredPositionDate(const std::wstring& normalized) {
  return normalized.empty() ? std::wstring(L"0000-00-00") : normalized;
}

// Fills `out` only when the row exists; on false the record keeps what it held. The three ids are
// copied from the arguments, and IFNULL turns a NULL date into an empty text.
bool ReadSpecPosition(int specId, int warehouseId, int positionsId, SpecPositionRecord& out) {
  bool found = false;
  ForEachServerRow(
      std::string("SELECT RecID,Stock,Priority,IFNULL(DATE_FORMAT(ProductionDate,'%Y-%m-%d'),''),"
                  "IFNULL(DATE_FORMAT(Shelflife,'%Y-%m-%d'),'') FROM g_stock_positions") +
          kRowWhere,
      [&](const soci::row& r) {
        found = true;
        out.RecID = static_cast<int>(db::CellInt(r, 0));
        out.SpecID = specId;
        out.WarehouseID = warehouseId;
        out.PositionsID = positionsId;
        out.Stock = decimal(db::CellText(r, 1));
        out.Priority = static_cast<int>(db::CellInt(r, 2));
        out.ProductionDate = qv::Utf8ToWide(db::CellText(r, 3));
        out.Shelflife = qv::Utf8ToWide(db::CellText(r, 4));
        return false;
      },
      {specId, positionsId, warehouseId});
  return found;
}

// Lower priority comes first. With 300 on the new position and 100 on the current default, the new
// one gets 100 and the old one 300. Swapping keeps the order in line with g_stock_spec, so a later
// RefreshDefaultPosition does not undo the choice.
void SetDefaultPosition(int specId, int warehouseId, int positionsId) {
  const int current = DefaultPosition(specId, warehouseId);
  if (current == positionsId) return;
  const std::string priority = std::string("SELECT Priority From g_stock_positions") + kRowWhere;
  // Both priorities are read before either is written; otherwise the second update would copy back
  // the value just set.
  const std::optional<int> mine = ReadInt(priority, {specId, positionsId, warehouseId});
  const std::optional<int> theirs =
      current != 0 ? ReadInt(priority, {specId, current, warehouseId}) : std::optional<int>();
  // Without a partner row there is no priority to take: the new default keeps its own.
  if (mine && theirs) {
    const std::string set = std::string("UPDATE g_stock_positions SET Priority=:Priority") + kRowWhere;
    ExecuteSql(set, {*theirs, specId, positionsId, warehouseId});
    ExecuteSql(set, {*mine, specId, current, warehouseId});
  }
  ExecuteSql("UPDATE g_stock_spec SET PositionsID=:PositionsID WHERE SpecID=:SpecID and WarehouseID=:WarehouseID",
             {positionsId, specId, warehouseId});
}

decimal TransferFromTemporaryPosition(int specId, int warehouseId, int positionsId) {
  // Negative ids are temporary positions. Moving temporary stock onto its own row would first
  // double it and then set it to 0, losing the stock.
  if (positionsId < 0) return decimal();
  const int temp = TemporaryPositionId(warehouseId);
  SpecPositionRecord t;
  if (!ReadSpecPosition(specId, warehouseId, temp, t) || t.Stock == decimal()) return decimal();
  // The SKU needs a row on the target position: this UPDATE adds to an existing row and creates
  // none.
  ExecuteSql(std::string("Update g_stock_positions SET Stock=Stock+:Stock") + kRowWhere,
             {t.Stock, specId, positionsId, warehouseId});
  ExecuteSql(std::string("Update g_stock_positions SET Stock=0") + kRowWhere, {specId, temp, warehouseId});
  return t.Stock;
}

// Derives the default from the order of the rows: with priority 100 on position 5 and 300 on
// position 8, the default becomes 5. Call it after the rows have their final state, since it sees
// only what is stored at that moment.
void RefreshDefaultPosition(int specId, int warehouseId) {
  const int first = ReadInt("SELECT PositionsID FROM g_stock_positions WHERE SpecID=:SpecID AND "
                            "WarehouseID=:WarehouseID ORDER BY Priority ASC LIMIT 1",
                            {specId, warehouseId})
                        .value_or(0);
  ExecuteSql("UPDATE g_stock_spec SET PositionsID=:PositionsID WHERE SpecID=:SpecID and WarehouseID=:WarehouseID",
             {first, specId, warehouseId});
}

PositionChange AddSpecPosition(int specId, int positionsId, const PositionAssignment& a) {
  CTransactionGuard guard(CreateDbConnection());
  if (HasRow(specId, positionsId, a.WarehouseID)) return PositionChange::kAlreadyThere;
  // The current Unix time as priority puts the new row behind rows added earlier, so adding a
  // position does not by itself put it first.
  ExecuteSql(
      "INSERT INTO g_stock_positions(SpecID,PositionsID,ProductionDate,Shelflife,Priority,WarehouseID) "
      "VALUES(:SpecID,:PositionsID,:ProductionDate,:Shelflife,(unix_timestamp(NOW())),:WarehouseID)",
      {specId, positionsId, StoredPositionDate(a.ProductionDate), StoredPositionDate(a.Shelflife), a.WarehouseID});
  const decimal amount = ApplyOptions(specId, positionsId, a);
  Log(specId, positionsId, 0, amount, kPositionsAdd, a);
  guard.Commit();
  return PositionChange::kSaved;
}

PositionChange ChangeSpecPosition(int specId, int current, int chosen, const PositionAssignment& a) {
  // Only a move is refused: with `chosen` equal to `current` the temporary row may still get dates
  // and options.
  if (chosen != current && current < 0) return PositionChange::kTemporaryIsFixed;
  CTransactionGuard guard(CreateDbConnection());
  if (chosen == current) {
    SetDates(specId, current, a.WarehouseID, a);
  } else {
    // Checked before the move, which would otherwise leave the SKU with two rows on one position.
    // Unlike the batch change, a single change does not merge rows.
    if (HasRow(specId, chosen, a.WarehouseID)) return PositionChange::kAlreadyThere;
    MoveRow(specId, current, chosen, a.WarehouseID, a);
  }
  // By now the row lies on `chosen`, so the options act there. The log names the old position
  // first and the new one second; both are equal when only the dates changed.
  const decimal amount = ApplyOptions(specId, chosen, a);
  Log(specId, current, chosen, amount, kPositionsModify, a);
  guard.Commit();
  return PositionChange::kSaved;
}

void BatchAddPosition(const std::vector<int>& specIds, int positionsId, const PositionAssignment& a,
                      const BatchProgress& progress) {
  RunBatch(specIds, progress, [&](int specId) {
    // IGNORE lets a row that already exists keep its dates and priority instead of failing the
    // batch. The options and the log line below still apply to that SKU.
    ExecuteSql(
        "INSERT IGNORE INTO g_stock_positions(SpecID,PositionsID,ProductionDate,Shelflife,Priority,WarehouseID) "
        "VALUES(:SpecID,:PositionsID,:ProductionDate,:Shelflife,(unix_timestamp(NOW())),:WarehouseID)",
        {specId, positionsId, StoredPositionDate(a.ProductionDate), StoredPositionDate(a.Shelflife), a.WarehouseID});
    const decimal amount = ApplyOptions(specId, positionsId, a);
    Log(specId, positionsId, 0, amount, kPositionsAdd, a);
  });
}

void BatchChangePosition(const std::vector<int>& specIds, int from, int to, const PositionAssignment& a,
                         const BatchProgress& progress) {
  // The result of ChangeOne is dropped, so a SKU without a row on `from` gets no log line but
  // still counts as progress.
  RunBatch(specIds, progress, [&](int specId) { ChangeOne(specId, from, to, a); });
}

decimal DeleteSpecPosition(int specId, int warehouseId, int positionsId) {
  // The test also refuses 0, the value used for "no position".
  if (positionsId <= 0) throw std::invalid_argument("the temporary position cannot be deleted");
  CTransactionGuard guard(CreateDbConnection());
  SpecPositionRecord row;
  // Nothing to delete is no error: the result is 0 and no log line is written.
  if (!ReadSpecPosition(specId, warehouseId, positionsId, row)) {
    guard.Commit();
    return decimal();
  }
  ExecuteSql("DELETE FROM g_stock_positions WHERE RecID=:RecID", {row.RecID});
  const int temp = TemporaryPositionId(warehouseId);
  // Deleting a row with 4 pieces in warehouse 2 adds 4 to position -2. A row with no stock leaves
  // the temporary row alone and does not create one.
  if (row.Stock != decimal()) {
    // Stock must never vanish with its row: a missing temporary row is made here.
    if (HasRow(specId, temp, warehouseId))
      ExecuteSql(std::string("UPDATE g_stock_positions SET Stock=Stock+:Stock") + kRowWhere,
                 {row.Stock, specId, temp, warehouseId});
    else
      ExecuteSql(
          "INSERT INTO g_stock_positions(SpecID,PositionsID,WarehouseID,Stock,Priority) "
          "VALUES(:SpecID,:PositionsID,:WarehouseID,:Stock,(unix_timestamp(NOW())))",
          {specId, temp, warehouseId, row.Stock});
  }
  // Runs after the delete and after a temporary row may have been made, so the removed position
  // cannot be chosen again as default.
  RefreshDefaultPosition(specId, warehouseId);
  PositionsOperation op;
  op.SpecID = specId;
  op.PositionsID = positionsId;
  op.WarehouseID = warehouseId;
  op.Count = row.Stock;
  op.OperationKind = kPositionsDelete;
  InsertPositionsOperationLog(op);
  guard.Commit();
  return row.Stock;
}

void SwapPositionPriority(int specId, int warehouseId, int loweredRecId, int raisedRecId) {
  if (loweredRecId == raisedRecId) throw std::invalid_argument("a row cannot swap with itself");
  CTransactionGuard guard(CreateDbConnection());
  // The stored priorities decide, not what a list showed before someone else reordered.
  struct Row {
    int positionsId = 0;
    long long priority = 0;
    bool found = false;
  } lowered, raised;
  // FOR UPDATE holds both rows until the transaction ends, so the priorities read here are still
  // valid when they are written back crosswise. The SKU and warehouse conditions make a foreign
  // RecID count as not found.
  ForEachServerRow(
      "SELECT RecID, PositionsID, Priority FROM g_stock_positions WHERE RecID IN (:RecID, :RecID2) "
      "AND SpecID=:SpecID AND WarehouseID=:WarehouseID FOR UPDATE",
      [&](const soci::row& r) {
        // The IN list admits just the two ids, so a row that is not `lowered` must be `raised`.
        // True is returned to go on to the second row.
        Row& x = db::CellInt(r, 0) == loweredRecId ? lowered : raised;
        x.positionsId = static_cast<int>(db::CellInt(r, 1));
        x.priority = db::CellInt(r, 2);
        x.found = true;
        return true;
      },
      {loweredRecId, raisedRecId, specId, warehouseId});
  if (!lowered.found || !raised.found) throw std::invalid_argument("the position row is gone");
  // With 100 stored for `lowered` and 300 for `raised`, the first gets 300 and the second 100. The
  // values come from the records read above, so the first update does not affect the second.
  ExecuteSql("UPDATE g_stock_positions SET Priority=:Priority WHERE RecID=:RecID", {raised.priority, loweredRecId});
  ExecuteSql("UPDATE g_stock_positions SET Priority=:Priority WHERE RecID=:RecID", {lowered.priority, raisedRecId});
  RefreshDefaultPosition(specId, warehouseId);
  PositionsOperation op;
  op.SpecID = specId;
  op.PositionsID = lowered.positionsId;
  op.OtherPositionsID = raised.positionsId;
  op.WarehouseID = warehouseId;
  op.OperationKind = kPositionsSwap;
  InsertPositionsOperationLog(op);
  guard.Commit();
}

void ShelveFromTemporary(int specId, int warehouseId, int positionsId, const decimal& count,
                         const std::wstring& date) {
  // Both rows are checked before the first write because an UPDATE on a missing row changes
  // nothing and raises no error; one side of the move would then be lost.
  CTransactionGuard guard(CreateDbConnection());
  if (!HasRow(specId, positionsId, warehouseId)) throw std::invalid_argument("the SKU is not on that position");
  // Without a temporary row the quantity would come from nowhere.
  if (!HasRow(specId, TemporaryPositionId(warehouseId), warehouseId))
    throw std::invalid_argument("the SKU has no temporary stock");
  // Each row changes by the quantity, so what others moved meanwhile stays.
  ExecuteSql(std::string("UPDATE g_stock_positions SET Stock=Stock-:Stock") + kRowWhere,
             {count, specId, TemporaryPositionId(warehouseId), warehouseId});
  ExecuteSql(std::string("UPDATE g_stock_positions SET Stock=Stock+:Stock") + kRowWhere,
             {count, specId, positionsId, warehouseId});
  PositionsOperation op;
  op.SpecID = specId;
  op.PositionsID = positionsId;
  // Naming the same position twice, with the stock flag set, gives the same kind of log line as an
  // edit that keeps the position and takes over temporary stock.
  op.OtherPositionsID = positionsId;
  op.WarehouseID = warehouseId;
  op.Count = count;
  op.OperationKind = kPositionsModify;
  op.bStockChange = 1;
  // The zero date is logged as empty, as in the other log lines without a date.
  op.ProductionDate = date == L"0000-00-00" ? std::wstring() : date;
  InsertPositionsOperationLog(op);
  guard.Commit();
}

namespace {

// The stored stock of the row, locked until the transaction ends; nothing when missing.
std::optional<decimal> LockedStock(const std::string& sql, const db::SqlValues& values) {
  // The lock comes from the FOR UPDATE in the caller's SQL, so it lasts only if the caller has a
  // transaction open.
  std::optional<decimal> out;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        out = decimal(db::CellText(r, 0));
        return false;
      },
      values);
  return out;
}

// Takes position before warehouse, unlike ReadSpecPosition. A missing row raises here, so callers
// may ignore the result and use the call just to lock the row and prove it exists.
decimal LockedPositionStock(int specId, int positionsId, int warehouseId) {
  const std::optional<decimal> s =
      LockedStock(std::string("SELECT Stock FROM g_stock_positions") + kRowWhere + " FOR UPDATE",
                  {specId, positionsId, warehouseId});
  if (!s) throw PositionTransferRefused(PositionTransferRefused::kRowMissing, "the position row is gone");
  return *s;
}

// The stock value itself is not compared with anything; what counts is that the row exists and
// stays locked.
void LockSpecStock(int specId, int warehouseId) {
  if (!LockedStock("SELECT Stock FROM g_stock_spec WHERE SpecID=:SpecID AND WarehouseID=:WarehouseID FOR UPDATE",
                   {specId, warehouseId}))
    throw PositionTransferRefused(PositionTransferRefused::kRowMissing, "the SKU has no stock row");
}

// The whole stock may go: 5 of 5 passes, 6 of 5 is refused, and 0, 0.5 or a negative count is an
// invalid argument. PositionTransferRefused derives from std::invalid_argument, so a handler that
// tells them apart must catch it first.
void CheckMove(const decimal& count, const decimal& stored) {
  if (count < decimal(1)) throw std::invalid_argument("nothing to move");
  if (count > stored) throw PositionTransferRefused(PositionTransferRefused::kAboveStock, "above the stored stock");
}

// Adds relative to the stored value; a negative delta takes stock off.
void AddToPosition(int specId, int positionsId, int warehouseId, const decimal& delta) {
  ExecuteSql(std::string("UPDATE g_stock_positions SET Stock=Stock+:Stock") + kRowWhere,
             {delta, specId, positionsId, warehouseId});
}

std::wstring SpecBarcode(int specId) {
  std::wstring out;
  ForEachServerRow(
      "SELECT SpecBarcode FROM g_goods_goodsspec WHERE SpecID=:SpecID",
      [&](const soci::row& r) {
        out = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      },
      {specId});
  return out;
}

}  // namespace

// Both rows are locked and checked before the first write. g_stock_spec stays untouched, because
// the SKU's total in the warehouse does not change.
void TransferBetweenPositions(int specId, int warehouseId, int outPos, int inPos, const decimal& count) {
  if (outPos == inPos) throw std::invalid_argument("the same position on both sides");
  CTransactionGuard guard(CreateDbConnection());
  CheckMove(count, LockedPositionStock(specId, outPos, warehouseId));
  LockedPositionStock(specId, inPos, warehouseId);
  AddToPosition(specId, outPos, warehouseId, decimal() - count);
  AddToPosition(specId, inPos, warehouseId, count);
  PositionsOperation op;
  op.SpecID = specId;
  op.PositionsID = outPos;
  op.OtherPositionsID = inPos;
  op.WarehouseID = warehouseId;
  op.Count = count;
  op.OperationKind = kPositionsTransfer;
  InsertPositionsOperationLog(op);
  guard.Commit();
}

// The two positions may be the same, since the rows belong to different SKUs. For a count of 3,
// the out SKU goes from 10 to 7 and the in SKU from 2 to 5, on the position rows and by the same
// difference in g_stock_spec.
void ConvertSpecStock(int outSpec, int outPos, int inSpec, int inPos, int warehouseId, const decimal& count) {
  if (outSpec == inSpec) throw std::invalid_argument("a SKU cannot be converted into itself");
  CTransactionGuard guard(CreateDbConnection());
  CheckMove(count, LockedPositionStock(outSpec, outPos, warehouseId));
  LockedPositionStock(inSpec, inPos, warehouseId);
  // All four rows are confirmed before any stock changes; an UPDATE on a missing stock row would
  // pass silently and leave the two tables apart.
  LockSpecStock(outSpec, warehouseId);
  LockSpecStock(inSpec, warehouseId);
  const decimal minus = decimal() - count;
  AddToPosition(outSpec, outPos, warehouseId, minus);
  ExecuteSql("UPDATE g_stock_spec SET Stock=Stock+:Stock WHERE SpecID=:SpecID AND WarehouseID=:WarehouseID",
             {minus, outSpec, warehouseId});
  AddToPosition(inSpec, inPos, warehouseId, count);
  ExecuteSql("UPDATE g_stock_spec SET Stock=Stock+:Stock WHERE SpecID=:SpecID AND WarehouseID=:WarehouseID",
             {count, inSpec, warehouseId});
  PositionsOperation op;
  op.WarehouseID = warehouseId;
  op.Count = count;
  op.SpecID = outSpec;
  op.PositionsID = outPos;
  op.OtherPositionsID = inPos;
  op.OperationKind = kPositionsConvertOut;
  op.OtherSpec = SpecBarcode(inSpec);
  InsertPositionsOperationLog(op);
  // The same record is reused with the sides exchanged. Count stays positive in both lines; only
  // the operation kind tells out from in.
  op.SpecID = inSpec;
  op.PositionsID = inPos;
  op.OtherPositionsID = outPos;
  op.OperationKind = kPositionsConvertIn;
  op.OtherSpec = SpecBarcode(outSpec);
  InsertPositionsOperationLog(op);
  guard.Commit();
}

namespace {
// MySQL user variables belong to the connection, so this must run on the session that made the
// call, before another call overwrites them. A NULL code reads as 0, and the message is fetched
// only for a code other than 0.
ShelvingAnswer ReadShelvingAnswer() {
  ShelvingAnswer a;
  a.code = ReadInt(" select @Code ", {}).value_or(0);
  if (a.code != 0)
    ForEachServerRow(
        " select @ErrorMsg ",
        [&](const soci::row& r) {
          if (r.get_indicator(0) != soci::i_null) a.message = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {});
  return a;
}
}  // namespace

ShelvingAnswer ShelveCheckedToDefaults(const std::vector<int>& specIds, int warehouseId) {
  // The list is made of integers only, so nothing typed reaches the procedure.
  ExecuteSql("call SP_POSITIONS_TRANSFER_CHECKED(@Code, @ErrorMsg, :SpecIDS,:WarehouseID,:OperatorID)",
             {JoinIntsA(",", specIds), warehouseId, BasicTools::GetCurrentUserId()});
  return ReadShelvingAnswer();
}

ShelvingAnswer ShelveWarehouseToDefaults(int warehouseId) {
  ExecuteSql("call SP_POSITIONS_TRANSFER_BAT(@Code, @ErrorMsg,:WarehouseID,:OperatorID)",
             {warehouseId, BasicTools::GetCurrentUserId()});
  return ReadShelvingAnswer();
}

// Counts rows, not pieces: a temporary row whose stock is 0 is enough for true.
bool WarehouseUsesTemporaryPosition(int warehouseId) {
  return ReadInt("select count(*) from g_stock_positions WHERE PositionsID=:PositionsID AND WarehouseID=:WarehouseID",
                 {TemporaryPositionId(warehouseId), warehouseId})
             .value_or(0) > 0;
}

db::GuardedResult GuardedPositionsChange(const std::string& what, int specId, int warehouseId,
                                         const std::function<void()>& change) {
  return GuardedPositionsChange(what, std::vector<int>{specId}, warehouseId, change);
}

// The change must write at least one log line for one of these SKUs in this warehouse, in its own
// transaction; otherwise a lost reply cannot be recognised as stored. The "0" for an empty list
// keeps the IN clause valid SQL.
db::GuardedResult GuardedPositionsChange(const std::string& what, const std::vector<int>& specIds, int warehouseId,
                                         const std::function<void()>& change) {
  // Integers only in the list.
  const std::string ids = specIds.empty() ? std::string("0") : JoinIntsA(",", specIds);
  const auto lines = [&] {
    return ReadInt("SELECT COUNT(*) FROM g_stock_operpositionslog WHERE SpecID IN (" + ids +
                       ") AND WarehouseID=:WarehouseID",
                   {warehouseId})
        .value_or(0);
  };
  int before = 0;
  // The count has to be taken before the change runs. If even this read fails, the change is not
  // started and the read's outcome is returned.
  const db::GuardedResult read = db::GuardedRead(what + " log", [&] { before = lines(); });
  if (read.outcome != db::GuardedOutcome::kDone) return read;
  // With 12 lines before, finding 13 afterwards means the transaction was committed; still 12
  // means it was not.
  return db::GuardedChange(what, change, [&] { return lines() > before; });
}

}  // namespace StockUtils
