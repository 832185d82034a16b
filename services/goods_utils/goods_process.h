#pragma once
// Processing templates (加工模板) and their runs: the records, the template list's
// keyword filter, the one wrapper of SP_GOODS_PROCESS both run windows use, a batch
// plan's checks and run, and the editor's checks and save. Everything here works on
// the session it is given, so the windows and their tests share it.
#include <string>
#include <vector>

#include "db/decimal.h"
#include "db/sql/sql_filter.h"

namespace soci {
class session;
}

// A row of g_goods_process.
struct ProcessTemplateRecord {
  int ProcessID = 0;
  std::wstring ProcessName;  // at most 50 characters
  decimal OtherFee;
  int bBlockUp = 0;
  std::wstring Remark;  // at most 128 characters
};

// A row of g_goods_processdetail: quantity of one SKU per run.
struct ProcessTemplateLine {
  int ProcessDetailID = 0;
  int ProcessID = 0;
  int SpecID = 0;
  int bProduct = 0;  // 1 product (成品), 0 material (原料)
  decimal Number;
  std::wstring SpecBarcode;  // as the editor shows it; the save goes by SpecID
};

namespace goods_process {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";
inline constexpr int kMaxBatchPlans = 100;

// The template list's keyword search: kinds 1 name, 2/3 material merchant code / goods
// name, 4/5 product merchant code / goods name, anything else no condition. The typed
// text becomes a bound LIKE pattern (words in order, "%" and "_" stay wildcards).
db::SqlFilter KeywordFilter(int kind, const std::wstring& keyword);

struct ProcessRunArgs {
  std::wstring remark;
  int accountId = 0;
  int operatorId = 0;
  int processId = 0;
  int runs = 0;
  int productsWarehouseId = 0;
  int materialWarehouseId = 0;
  decimal otherFee;
};

struct ProcessRunResult {
  int code = -1;
  std::wstring message;
  bool ok() const { return code == 0; }
};

// One call of SP_GOODS_PROCESS with bound arguments, then "SELECT @Code, @ErrorMsg" on
// the same session. Opens no transaction; database errors raise.
ProcessRunResult RunGoodsProcess(soci::session& s, const ProcessRunArgs& args);
// The run in a transaction of its own (or the caller's when one is open): any code
// other than 0 and any error roll it back, so a refused run books nothing.
ProcessRunResult RunGoodsProcessAtomically(soci::session& s, const ProcessRunArgs& args);

// One plan of the batch run as its row shows it.
struct BatchPlan {
  int processId = 0;
  int runs = 0;
  std::wstring name, remark, fee;
};
struct BatchPlanOutcome {
  bool done = false;
  std::wstring line;  // the error list's line (name + "***" + reason) when refused
};
// The client's checks (id, runs, blocked lines, short materials) and then the run in
// its own transaction; a database error refuses the plan with "***处理过程中发生异常".
BatchPlanOutcome RunBatchPlan(soci::session& s, const BatchPlan& plan, int accountId, int operatorId,
                              int productsWarehouseId, int materialWarehouseId);

// The editor's checks in the order the user hears them; the empty text when the
// template may be saved. Line numbers are the typed texts of the count edits.
struct EditorLine {
  int specId = 0;
  std::wstring specBarcode;
  std::wstring numberText;
};
std::wstring CheckTemplate(const std::wstring& name, const std::vector<EditorLine>& materials,
                           const std::vector<EditorLine>& products);

// What refused a save inside its transaction (nothing of it stays).
struct TemplateSaveRefused {
  std::wstring message;
};
// Writes the header and the lines (products, then materials) in one transaction: a
// new template when header.ProcessID is 0, else the update with its lines replaced.
// Lines go by their SpecID; a SKU that no longer exists refuses the whole save with
// "货品[code]不存在，请删除后重新添加" (TemplateSaveRefused). Gives the template's id.
int SaveTemplate(soci::session& s, const ProcessTemplateRecord& header, const std::vector<EditorLine>& materials,
                 const std::vector<EditorLine>& products);

}  // namespace goods_process
