// The rank prices' sheet import, apart from its window.
#include <optional>

#include "db/sql/statement_helpers.h"
#include "money/distri_rank_price/distri_rank_price_window.h"

using ListImport::Cell;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

void RankPriceStagingTable(ImportRunContext& c) {
  ExecuteWithValues(c.Session(),
                    "CREATE TEMPORARY TABLE IF NOT EXISTS temp_import_distri_updateprice(RankName varchar(50),"
                    "SpecBarcode varchar(50),RankPrice DECIMAL(19,4),Remark varchar(200))");
  ExecuteWithValues(c.Session(), "TRUNCATE TABLE temp_import_distri_updateprice");
}

void AppendPriceRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring rank = Cell(row, L"RankName"), code = Cell(row, L"SpecBarcode");
  const std::wstring price = Cell(row, L"RankPrice"), remark = Cell(row, L"Remark");
  const std::wstring prefix = rank + L"***" + code + L"***";
  if (rank.empty()) return c.Refuse(prefix, L"分销级别不能为空");
  if (code.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  const std::optional<decimal> value = ListImport::ImportNumber(price);
  if (!value) return c.Refuse(prefix, L"分销价格有误");
  c.Accept(prefix, {rank, code, *value, remark});
}

}  // namespace

ListImport::ImportMember CDistriRankPriceWindow::PriceImportMember(int operatorId) {
  ListImport::ImportMember m;
  m.headings = L"(RankName,分销级别)(SpecBarcode,商家编码)(RankPrice,分销价格)(Remark,备注)";
  m.required = L"RankName,SpecBarcode,RankPrice";
  m.captions = {L"分销级别", L"商家编码", L"错误信息"};
  m.table = "temp_import_distri_updateprice";
  m.columns = {"RankName", "SpecBarcode", "RankPrice", "Remark"};
  // The session's own temporary table, made by the start step.
  m.staged = false;
  m.start = RankPriceStagingTable;
  m.appendRow = AppendPriceRow;
  m.procedure = "call SP_IMPORT_UPDATE_DISTRI_PRICE(:OperatorID)";
  m.procedureValues = {operatorId};
  m.resultColumns = {"RankName", "SpecBarcode", "ErrorMsg"};
  // Refused rows come back as rows; a failure of the run itself is the server's, in
  // the server's words: told in the window's, and logged.
  m.failedText = L"导入分销价格失败，请稍后重试";
  m.end = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), "TRUNCATE TABLE temp_import_distri_updateprice"); };
  return m;
}
