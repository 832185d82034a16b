// 导入成本价/警戒库存,容量库存, shared by the stock lists.
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "platform/base/textconv.h"

#include "platform/base/textfuncs.h"
#include "services/list_import/import_run.h"
#include "stock/common/stock_list_actions.h"

namespace stock_list_actions {
namespace {

constexpr wchar_t kS[] = L"***";
constexpr wchar_t kHeadings[] =
    L"(WarehouseName,仓库)(SpecBarcode,商家编码)(PriceCost,成本价)(AlarmStock,警戒库存)(CapacityStock,容量库存)";

// Checks one sheet row and either refuses it with a reason or passes it on. The first failed test
// decides the message, so a row lacking both the code and the warehouse is told about the code.
void AppendRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
  const std::wstring warehouse = Trim(ListImport::Cell(row, L"WarehouseName"));
  const std::wstring spec = ListImport::Cell(row, L"SpecBarcode");
  const std::wstring cost = ListImport::Cell(row, L"PriceCost"), alarm = ListImport::Cell(row, L"AlarmStock"),
                     capacity = ListImport::Cell(row, L"CapacityStock");
  // Holds the first two of the three captions in PriceCostImport, so the reason given to Refuse
  // lands under the third.
  const std::wstring prefix = warehouse + kS + spec + kS;
  if (spec.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  if (warehouse.empty()) return c.Refuse(prefix, L"仓库不能为空");
  // One of the three values is enough; the missing ones are passed on as empty texts.
  if (cost.empty() && alarm.empty() && capacity.empty())
    return c.Refuse(prefix, L"成本价和警戒库存,容量库存不能同时为空");
  // The values must stand in the same order as m.columns below.
  c.Accept(prefix, {warehouse, spec, cost, alarm, capacity});
}

}  // namespace

// Describes the import as data: accepted rows are meant for m.table, m.procedure works on them,
// and m.resultColumns match the captions one by one.
ListImport::ImportMember PriceCostImport() {
  ListImport::ImportMember m;
  m.headings = ListImport::ChooseHeadings(kHeadings, kHeadings);
  m.required = L"WarehouseName,SpecBarcode";
  m.captions = {L"仓库", L"商家编码", L"错误信息"};
  m.table = "g_temp_update_pricecost";
  m.columns = {"WarehouseName", "SpecBarcode", "PriceCost", "AlarmStock", "CapacityStock"};
  m.appendRow = AppendRow;
  m.procedure = "call SP_IMPORT_PRICECOST()";
  m.resultColumns = {"WarehouseName", "SpecBarcode", "ErrorMsg"};
  return m;
}

// An exception is shown to the user and becomes kNotRun, so callers need no handler.
ListImport::ImportEnd ImportPriceCost(win::HWND owner) {
  try {
    return ListImport::RunImportTold(owner, PriceCostImport());
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
    return ListImport::ImportEnd::kNotRun;
  }
}

}  // namespace stock_list_actions
