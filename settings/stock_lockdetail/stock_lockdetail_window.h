#pragma once
// "StockLockDetailWindow": one stock lock strategy (name, warehouse, period, lines of
// SKUs and locked quantities). Run modally by "StockLockWindow" with no parameter for
// a new strategy or the address of an int holding its LockID; answers 1 after a save.
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "db/sql/sql_value.h"
#include "services/list_import/import_run.h"

namespace soci {
class row;
class session;
}

namespace stock_lock {

inline constexpr wchar_t kModule[] = L"库存锁定策略";

// The period's text from a date and a time control: the bare date at midnight, else
// the date, a blank and the time. Start and end are compared as these texts.
std::wstring PeriodText(const std::wstring& date, const std::wstring& time);

// The session's table of imported and checked lines. The save's removal looks up each
// stored line's SpecID here: without the key that is a scan of the whole table per line,
// and a DELETE leaves the emptied rows of a temporary table behind (they are never
// purged), so each save of the session scanned more.
inline constexpr char kLockTempTable[] =
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_stock_lock_spec(SpecID INT,SpecBarcode VARCHAR(50),Num DECIMAL(19,4),"
    "KEY(SpecID))";
// DELETE, not TRUNCATE: the save empties it inside its transaction.
inline constexpr char kLockTempEmpty[] = "DELETE FROM tmp_stock_lock_spec";

// A quantity as the lines keep it: the decimal the text holds, 0 when it holds none.
decimal LockQuantityOf(const std::wstring& text);

// The import of merchant codes and quantities into tmp_stock_lock_spec on the
// caller's session (a table of that session, so no copy is made); stock_lock_import.cpp.
ListImport::ImportMember LockImportMember();

// The strategy's lines become `lines` (SpecID and quantity each), inside the caller's
// transaction: lines no longer listed are removed, the others inserted or updated.
void SaveLockLines(soci::session& s, int lockId, const std::vector<db::SqlValues>& lines);

}  // namespace stock_lock

class CStockLockDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockLockDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  int LockId() const { return lockId_; }

 private:
  void OnSave();
  void OnAddSpec();
  void OnDeleteSpec();
  bool OnRowDoubleClick(const htmlayout::dom::element& row);
  void OnImport();
  void OnQuoteSheets();

  // Saves inside one transaction; false with the message shown.
  bool Save();
  htmlayout::dom::element LineOf(int specId) const;
  htmlayout::dom::element AppendLine(const soci::row& r);
  // Merges the rows of a goods statement: an existing line takes the row's Stock,
  // else the row becomes a new line.
  void MergeRows(const std::string& sql, const db::SqlValues& values);
  int Warehouse();
  void LoadRecord();

  htmlayout::dom::element info_;
  htmlayout::dom::element lines_;
  int lockId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored strategy as the page shows it
};
