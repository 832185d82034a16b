#pragma once
// Imports of customers and members from sheets through the common import run
// (services/list_import/import_run.h): the chooser's kinds 5 and 13. Both fill
// g_temp_import_customer; a member row carries its member number in CustomerName,
// its label in ClassName, total points in TradeCount and usable points in Age.
#include <string>

#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace CrmUtils {

// The blacklist code of a cell: "正常用户"/"0" 0, "预黑名单"/"1" 1, "黑名单"/"2" 2,
// anything else 0. The cell is trimmed first.
int BlacklistCode(const std::wstring& cell);

void ImportCustomers(win::HWND owner);
void AppendCustomerImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
// The member as the run sees it, heading map chosen by "import_competitorid".
ListImport::ImportMember CustomerImport();

void ImportMembers(win::HWND owner);
void AppendMemberImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
// One heading map whatever the setting says.
ListImport::ImportMember MemberImport();

}  // namespace CrmUtils
