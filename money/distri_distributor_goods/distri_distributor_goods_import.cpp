// The distributor goods' sheet import, apart from its window.
#include "db/sql/statement_helpers.h"
#include "money/distri_distributor_goods/distri_distributor_goods_window.h"

using ListImport::Cell;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// The statements in this file spell the table name out again, so a rename has to change them
// together with this constant.
constexpr const char* kImportTable = "temp_import_distri_goods";

void StagingTable(ImportRunContext& c) {
  ExecuteWithValues(c.Session(),
                    "CREATE TEMPORARY TABLE IF NOT EXISTS temp_import_distri_goods(DistributorName varchar(50),"
                    "SpecBarcode varchar(50),Remark varchar(200))");
  // A temporary table lives as long as its connection, so a second import in the same session
  // finds the old one; emptying it keeps earlier rows out of this run.
  ExecuteWithValues(c.Session(), "TRUNCATE TABLE temp_import_distri_goods");
}

void AppendGoodsRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring name = Cell(row, L"DistributorName"), code = Cell(row, L"SpecBarcode");
  const std::wstring prefix = name + L"***" + code + L"***";
  // The name is tested first, so a row lacking both reports only the distributor. Name A with code
  // B1 gives the prefix A***B1***, its parts in the order of the captions below.
  if (name.empty()) return c.Refuse(prefix, L"分销商不能为空");
  if (code.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  c.Accept(prefix, {name, code, Cell(row, L"Remark")});
}

}  // namespace

ListImport::ImportMember CDistributorGoodsWindow::ImportMember(int operatorId) {
  ListImport::ImportMember m;
  m.headings = L"(DistributorName,分销商)(SpecBarcode,商家编码)(Remark,备注)";
  m.required = L"DistributorName,SpecBarcode";
  m.captions = {L"分销商", L"商家编码", L"错误信息"};
  m.table = kImportTable;
  // Same order as the values AppendGoodsRow passes to Accept; change both together.
  m.columns = {"DistributorName", "SpecBarcode", "Remark"};
  m.staged = false;
  m.start = StagingTable;
  m.appendRow = AppendGoodsRow;
  m.procedure = "call SP_IMPORT_DISTRIBUTOR_GOODS(:OperatorID)";
  m.procedureValues = {operatorId};
  m.resultColumns = {"DistributorName", "SpecBarcode", "ErrorMsg"};
  m.end = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), "TRUNCATE TABLE temp_import_distri_goods;"); };
  return m;
}
