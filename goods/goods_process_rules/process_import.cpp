#include "goods/goods_process_rules/process_import.h"

#include <memory>
#include <set>
#include <string>

#include "app/common/dialogs.h"
#include "db/decimal.h"
#include "db/sql/statement_helpers.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_import/import_run.h"

namespace goods_process {

namespace {

using ListImport::Cell;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

// Sheet text as a number; empty, unparsable and non-finite text is 0.
decimal NumberOf(const std::wstring& text) {
  if (!decimal::IsDecimal(text)) return decimal();
  const decimal d(text);
  return d.IsFinite() ? d : decimal();
}

void AppendRow(ImportRunContext& c, std::set<std::wstring>& failed, const ImportRow& row) {
  std::wstring name = Cell(row, L"ProcessName"), fee = Cell(row, L"OtherFee"), blocked = Cell(row, L"bBlockUp");
  std::wstring remark = Cell(row, L"Remark"), type = Cell(row, L"InOutType"), code = Cell(row, L"SpecBarcode");
  const std::wstring numberText = Cell(row, L"Number");
  const std::wstring prefix = name + L"***";
  // A template already refused is dropped whole: its later rows are neither staged nor listed.
  if (failed.count(name)) return;
  std::wstring errors;
  if (name.size() > 50) errors += L"加工名称长度不得大于50 ", name.clear();
  if (remark.size() > 128) errors += L"备注长度不得大于128 ", remark.clear();
  if (code.size() > 50) errors += L"商家编码长度不得大于50 ", code.clear();
  const decimal number = NumberOf(numberText);
  if (!(number > decimal())) errors += L"原料/成品数量必须大于0 ";
  if (!BasicTools::IsDecimalText(fee) || ListImport::IsNoNumber(fee)) errors += L"加工费用金额不正确 ", fee = L"0";
  int inOut = type == L"原料" ? 0 : type == L"成品" ? 1 : -1;
  if (inOut < 0) errors += L"单品类型错误(不为'原料'或'成品') ";
  const int block = blocked == L"1" || blocked == L"是" || blocked == L"停用" ? 1 : 0;
  const bool bad = !errors.empty();
  if (bad) {
    failed.insert(name);
    c.Errors().AddLine(prefix + errors);
  }
  // A refused row is staged too, so the server refuses its template as a whole.
  c.Accept(prefix, {name, NumberOf(fee), block, remark, inOut, code, number, bad ? 1 : 0});
}

}  // namespace

ListImport::ImportMember ProcessImportMember(int bUpdate) {
  ListImport::ImportMember m;
  m.headings = kTemplateColumns;
  m.required = L"ProcessName,InOutType,SpecBarcode,Number";
  m.captions = {L"加工名称", L"错误信息"};
  m.table = "tmp_process_detail";
  m.columns = {"ProcessName", "OtherFee", "bBlockUp", "Remark", "InOutType", "SpecBarCode", "Number", "bError"};
  // The table is the session's own temporary one, made before the first row.
  m.staged = false;
  m.start = [](ImportRunContext& c) {
    ExecuteWithValues(c.Session(),
                      "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_process_detail(ProcessID INT DEFAULT 0,ProcessName "
                      "VARCHAR(50),OtherFee DECIMAL(19,4),bBlockUp INT DEFAULT 0,Remark VARCHAR(128),InOutType "
                      "INT,SpecID INT DEFAULT 0,SpecBarcode VARCHAR(50),Number DECIMAL(19,4),bError INT)");
    ExecuteWithValues(c.Session(), "TRUNCATE TABLE tmp_process_detail");
  };
  auto failed = std::make_shared<std::set<std::wstring>>();
  m.appendRow = [failed](ImportRunContext& c, const ImportRow& row) { AppendRow(c, *failed, row); };
  m.procedure = "call SP_IMPORT_PROCESS(:bUpdate)";
  m.procedureValues = {bUpdate};
  m.resultColumns = {"ProcessName", "ErrorMsg"};
  return m;
}

void ImportTemplates(win::HWND owner) {
  const int bUpdate = AskYesNo(L"雀洛管理系统", owner, L"导入时是否删除已有同名方案？") ? 1 : 0;
  ListImport::RunImport(owner, ProcessImportMember(bUpdate));
}

}  // namespace goods_process
