#pragma once
// A fault (追责): who answers for a loss on one source document, of which kind, the
// amount involved and a free text. Records are never deleted; cancelling sets a flag.
#include <string>

#include "db/decimal.h"
#include "services/sales_service_utils/sellback_types.h"

struct FaultRecord {
  int FaultID = 0;
  std::wstring FaultNO;
  int FaultType = 0;     // RecID of a fault type (g_cfg_otherlist type 14)
  int FaultManType = 0;  // MoneyCustomerType
  int FaultManID = 0;
  std::wstring FaultManName;
  std::wstring FaultInfo;
  decimal FaultMoney;
  int SourceType = 0;  // FaultSourceType
  int SourceID = 0;
  std::wstring SourceNO;
  int OperatorID = 0;
  std::wstring CreateTime;
  int bCanceled = 0;
};

namespace fault {

// The statement that reads the source number by its id (":SourceID"); null for a
// kind without one.
const char* SourceNumberSql(int sourceType);
// The document type that opens the source through BasicTools::OpenDocumentByType;
// 0 for a kind that opens nothing.
int SourceDocumentType(int sourceType);

// The amount as typed: empty is 0; false for text that is no plain number.
bool ParseFaultMoney(const std::wstring& typed, decimal& out);

// The export's text of a cell: party and source kinds and 是/否 by their codes, any
// other column or value unchanged.
std::wstring TransformFaultField(const std::wstring& field, const std::wstring& value);

// The form of the new-fault window as read from its page.
struct FaultForm {
  int faultType = -1;  // -1 none chosen
  int manType = -1;
  std::wstring manName, info, money;
};

// Checks the form in the window's order and fills the record's type, party, text and
// amount; empty when it may be saved, else the refusal's message. Reads the party
// from the database (errors reach the caller).
std::wstring CheckFaultForm(const FaultForm& form, FaultRecord& record);

}  // namespace fault
