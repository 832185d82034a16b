// The operator registration's sheet import, apart from its dialog.
#include <string>

#include "platform/base/textfuncs.h"
#include "statistics/import_performance/import_performance_window.h"

namespace sta_perf {

// Describes the import without running it. For typeNo 0 the headings become
// "(TradeUseID,物流单号)(UserNO,用户编号)"; another value names the order number instead.
ListImport::ImportMember OperatorImport(int typeNo, int role, int cover) {
  const std::wstring number = typeNo == 0 ? L"物流单号" : L"订单编号";
  ListImport::ImportMember m;
  m.headings = L"(TradeUseID," + number + L")(UserNO,用户编号)";
  m.required = L"TradeUseID,UserNO";
  m.captions = {number, L"工号", L"错误信息"};
  m.table = "g_temp_import_matchper";
  m.columns = {"TradeUseID", "UserNO"};
  // Captures nothing, so it stays usable after this function has returned. Each row is either
  // refused for an empty cell or accepted with its values in the order of m.columns.
  m.appendRow = [](ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
    const std::wstring no = Trim(ListImport::Cell(row, L"TradeUseID"));
    const std::wstring user = Trim(ListImport::Cell(row, L"UserNO"));
    const std::wstring prefix = no + L"***" + user + L"***";
    if (no.empty() || user.empty()) return c.Refuse(prefix, L"录入信息为空，无法匹配到对应信息");
    // A repeated number goes twice: the procedure decides which registration holds.
    c.Accept(prefix, {no, user});
  };
  m.procedure = "call SP_IMPORT_BATCH_PERFORMANCE(:ImportTypeNO,:ImportType,:Cover)";
  // Values follow the order of the placeholders: typeNo goes to :ImportTypeNO and role to
  // :ImportType. The similar names make them easy to swap.
  m.procedureValues = {typeNo, role, cover};
  m.resultColumns = {"TradeUseID", "UserNO", "ErrorMsg"};
  m.listReported = false;
  m.doneText = L"导入完成";
  return m;
}

}  // namespace sta_perf
