#pragma once
// Freight settlement without its window: the statement import into the session's own
// temporary table, and the settlement of one company's open bills (of a period, or of
// the imported statement) into one payable.
#include <string>

#include "db/decimal.h"
#include "services/list_import/import_run.h"

namespace soci {
class session;
}

namespace PostageCharge {

// Gives the session its own temp_import_money_postage (it hides the shared one) and
// empties it: imports of other sessions never see or remove these rows. Answers the
// server connection the table belongs to.
long long PrepareImportTable(soci::session& session);
// The server connection `session` is on now.
long long ConnectionId(soci::session& session);

// A statement row: an empty waybill is dropped without a line; cells go as they are,
// the procedure names a fee or weight that is no number.
void AppendImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
// The import as the run sees it: the session's table (not staged), 100 rows a statement.
ListImport::ImportMember PostageImport();

struct SettleRequest {
  bool importMode = false;
  std::wstring begin, end;  // dates of the period (filter mode); the end covers its day
  int logisticId = 0;       // filter mode
  // Import mode: the connection the statement was imported on (PrepareImportTable). The
  // table goes with its connection, so after a reconnect the import is gone.
  long long importConnection = 0;
  decimal amount;
  std::wstring summary;
  int operatorId = 0;
};

// What a settlement whose reply was lost is told: read back as stored (or not known), or
// read back as not stored.
extern const wchar_t kUnknownOutcomeText[];
extern const wchar_t kNotStoredText[];
// What an import-mode settlement is told when its connection was reopened since the import.
extern const wchar_t kImportLostText[];

struct SettleResult {
  bool done = false;
  int dueId = 0;
  std::wstring message;  // what the user is told
  bool importLost = false;  // the import is to be loaded again; nothing was settled
};

// Reads the bills locked in one transaction, writes the payable and marks every bill
// read; any step short of that rolls all back.
SettleResult Settle(const SettleRequest& request);

}  // namespace PostageCharge
