#include "crm/crm_call_search/call_history_import.h"

#include <soci/soci.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"

namespace call_search {

namespace {

constexpr const wchar_t* kNoTime = L"0000-00-00 00:00:00";

// Staged in this order, before the twenty attributes; ImportRowID takes the sheet row,
// so the server's "第N行" names the row the user sees.
constexpr const char* kLeadColumns[] = {"ImportRowID", "Tel",     "TelType",        "Operator", "NickName",
                                        "HandleInfo",  "TradeNO", "LastHandleTime", "BusTime"};

// What the server stored and skipped over the parts of one run; not known when it
// does not tell.
struct Outcome {
  long long stored = 0, skipped = 0;
  bool known = true;
};

std::vector<std::string> StagedColumns() {
  std::vector<std::string> columns(std::begin(kLeadColumns), std::end(kLeadColumns));
  for (int i = 1; i <= 20; ++i) columns.push_back("Reserve" + std::to_string(i));
  return columns;
}

std::wstring TimeOrZero(std::wstring t) {
  return t.empty() ? kNoTime : t;
}

}  // namespace

void AppendHisCallRow(ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
  using ListImport::Cell;
  const std::wstring tel = Cell(row, L"Tel");
  const std::wstring prefix = tel + L"***";
  if (tel.empty()) c.Refuse(prefix, L"联系电话为空!");
  db::SqlValues values{c.SheetRow(),
                       tel,
                       Cell(row, L"TelType"),
                       Cell(row, L"Operator"),
                       Cell(row, L"NickName"),
                       Cell(row, L"HandleInfo"),
                       Cell(row, L"TradeNO"),
                       TimeOrZero(Cell(row, L"LastHandleTime")),
                       TimeOrZero(Cell(row, L"BusTime"))};
  for (int i = 1; i <= 20; ++i) values.emplace_back(Cell(row, (L"Reserve" + std::to_wstring(i)).c_str()));
  c.Accept(prefix, std::move(values));
}

ListImport::ImportMember HisCallImport() {
  ListImport::ImportMember m;
  m.headings =
      L"(Tel,来电号码)(NickName,客户网名)(Operator,处理人)(TelType,来电类型)(BusTime,业务日期)"
      L"(LastHandleTime,处理时间)(HandleInfo,上次处理内容)";
  for (int i = 1; i <= 20; ++i)
    m.headings += L"(Reserve" + std::to_wstring(i) + L",自定义属性" + std::to_wstring(i) + L")";
  m.required = L"Tel,NickName";
  m.captions = {L"来电号码", L"错误信息"};
  m.table = "g_tmp_hiscalllist";
  m.columns = StagedColumns();
  m.appendRow = AppendHisCallRow;
  m.procedure = "CALL SP_IMPORT_HISCALL(@HISCALL_ResultCode, @HISCALL_ErrorMsg);";
  m.outputVariable = true;
  m.resultCodeVariable = "@HISCALL_ResultCode";
  m.messageVariable = "@HISCALL_ErrorMsg";
  m.reportedPrefix = L"***";
  // The server turns about a few thousand staged calls a second into calls and notes:
  // a part of this many finishes far within the reply time-out, whatever the sheet.
  m.partRows = kHisCallPartRows;
  // A member may run more than once: each run counts from nothing.
  auto outcome = std::make_shared<Outcome>();
  m.start = [outcome](ListImport::ImportRunContext&) { *outcome = Outcome(); };
  m.end = [outcome](ListImport::ImportRunContext& c) {
    ForEachRow("SELECT @HISCALL_Stored, @HISCALL_Skipped;", c.Session(), [&](const soci::row& r) {
      const long long stored = db::CellInt(r, 0, -1), skipped = db::CellInt(r, 1, -1);
      if (stored < 0 || skipped < 0) {
        outcome->known = false;
      } else {
        outcome->stored += stored;
        outcome->skipped += skipped;
      }
      return false;
    });
  };
  m.doneMessage = [outcome](const ListImport::ImportRunContext&) {
    return HisCallDoneText(outcome->known, outcome->stored, outcome->skipped);
  };
  return m;
}

std::wstring HisCallDoneText(bool known, long long stored, long long skipped) {
  if (!known) return L"处理完成！";
  const std::wstring skippedText =
      skipped ? std::to_wstring(skipped) + L"行与已有来电重复，已跳过" : std::wstring();
  if (stored == 0)
    return skipped ? L"未导入任何来电：" + skippedText : std::wstring(L"未导入任何来电，原因见错误列表");
  if (skipped == 0) return L"处理完成！";
  return L"处理完成！已导入" + std::to_wstring(stored) + L"条来电，" + skippedText;
}

}  // namespace call_search
