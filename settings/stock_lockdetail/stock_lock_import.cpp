// The stock lock strategy's sheet of merchant codes and quantities, apart from its
// window.
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/text_tools.h"
#include "settings/stock_lockdetail/stock_lockdetail_window.h"

namespace stock_lock {

// Text that is no decimal, or one that is not finite, gives a default decimal; 1.5 comes back as
// 1.5.
decimal LockQuantityOf(const std::wstring& text) {
  if (!decimal::IsDecimal(text)) return decimal();
  const decimal d(text);
  return d.IsFinite() ? d : decimal();
}

ListImport::ImportMember LockImportMember() {
  ListImport::ImportMember m;
  m.headings = L"(SpecBarcode,商家编码)(num,数量)";
  m.required = L"SpecBarcode";
  m.captions = {L"商家编码", L"错误信息"};
  m.table = "tmp_stock_lock_spec";
  m.columns = {"SpecBarcode", "Num"};
  m.staged = false;
  // The window merges its lines from the session's table after the run.
  m.callingThread = true;
  // Runs before the first row is appended, on the session whose table the window reads later, so
  // an earlier sheet's rows must not remain.
  m.start = [](ListImport::ImportRunContext& c) {
    ExecuteWithValues(c.Session(), kLockTempTable);
    ExecuteWithValues(c.Session(), kLockTempEmpty);
  };
  m.appendRow = [](ListImport::ImportRunContext& c, const ListImport::ImportRow& row) {
    const std::wstring code = ListImport::Cell(row, L"SpecBarcode");
    std::wstring num = ListImport::Cell(row, L"num");
    if (code.empty()) return c.Refuse(code + L"***", L"商家编码不能为空");
    // Must precede the number check: a blank quantity is taken as 0, while abc is refused.
    if (num.empty()) num = L"0";
    if (!BasicTools::IsDecimalText(num) || ListImport::IsNoNumber(num)) return c.Refuse(code + L"***", L"录入的数量异常");
    // The values follow the order of m.columns: code, then quantity.
    c.Accept(code + L"***", {qv::WideToUtf8(code), LockQuantityOf(num)});
  };
  // The left join keeps codes without a goods row and gives them SpecID 0, the mark the query
  // below selects on.
  m.afterSheet = [](ListImport::ImportRunContext& c) {
    ExecuteWithValues(c.Session(),
                      "UPDATE tmp_stock_lock_spec tmp LEFT JOIN g_goods_goodsspec gs ON gs.SpecBarcode=tmp.SpecBarcode "
                      "SET tmp.SpecID=IFNULL(gs.SpecID,0)");
  };
  // The unknown codes are the run's answer rows.
  m.procedure = "SELECT SpecBarcode, '未找到对应货品' AS ErrorMsg FROM tmp_stock_lock_spec WHERE SpecID=0";
  // Same order as m.captions, so each column falls under its heading.
  m.resultColumns = {"SpecBarcode", "ErrorMsg"};
  m.listReported = false;
  return m;
}

}  // namespace stock_lock
