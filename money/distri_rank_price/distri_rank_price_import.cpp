// The rank prices' sheet import, apart from its window.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// "第N行": the sheet row as the user sees it (the headings are row 1). A rank and code
// may stand on several rows, so the reason alone does not say which.
std::wstring SheetRowText(int row) {
  return L"第" + std::to_wstring(row) + L"行";
}

// The sheet rows of the accepted rows by rank and code, in sheet order: the server's
// refusals name only the rank and code, and come in sheet order too.
struct AcceptedRows {
  struct Rows {
    std::vector<int> rows;
    std::size_t named = 0;  // refusals of this rank and code named so far
  };
  std::map<std::pair<std::wstring, std::wstring>, Rows> byKey;
};

void AppendPriceRow(ImportRunContext& c, const ImportRow& row, AcceptedRows& accepted) {
  const std::wstring rank = Cell(row, L"RankName"), code = Cell(row, L"SpecBarcode");
  const std::wstring price = Cell(row, L"RankPrice"), remark = Cell(row, L"Remark");
  const std::wstring prefix = rank + L"***" + code + L"***" + SheetRowText(c.SheetRow());
  if (rank.empty()) return c.Refuse(prefix, L"分销级别不能为空");
  if (code.empty()) return c.Refuse(prefix, L"商家编码不能为空");
  const std::optional<decimal> value = ListImport::ImportNumber(price);
  if (!value) return c.Refuse(prefix, L"分销价格有误");
  accepted.byKey[{rank, code}].rows.push_back(c.SheetRow());
  c.Accept(prefix, {rank, code, *value, remark});
}

// A refusal (rank, code, reason) gets the sheet row of the next accepted row of its rank
// and code; one more refusal than rows (a second reason for the same row) names the last.
void NameRefusedRow(std::vector<std::wstring>& cells, AcceptedRows& accepted) {
  if (cells.size() < 3) return;
  const auto it = accepted.byKey.find({cells[0], cells[1]});
  if (it == accepted.byKey.end() || it->second.rows.empty()) return;
  AcceptedRows::Rows& r = it->second;
  const int row = r.rows[std::min(r.named, r.rows.size() - 1)];
  ++r.named;
  cells[2] = SheetRowText(row) + cells[2];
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
  // A member may run more than once: each run names its own rows.
  auto accepted = std::make_shared<AcceptedRows>();
  m.start = [accepted](ImportRunContext& c) {
    *accepted = AcceptedRows();
    RankPriceStagingTable(c);
  };
  m.appendRow = [accepted](ImportRunContext& c, const ImportRow& row) { AppendPriceRow(c, row, *accepted); };
  m.resultCells = [accepted](std::vector<std::wstring>& cells) { NameRefusedRow(cells, *accepted); };
  m.procedure = "call SP_IMPORT_UPDATE_DISTRI_PRICE(:OperatorID)";
  m.procedureValues = {operatorId};
  m.resultColumns = {"RankName", "SpecBarcode", "ErrorMsg"};
  // Refused rows come back as rows; a failure of the run itself is the server's, in
  // the server's words: told in the window's, and logged.
  m.failedText = L"导入分销价格失败，请稍后重试";
  m.end = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), "TRUNCATE TABLE temp_import_distri_updateprice"); };
  return m;
}
