#include "orders/common/batch_procedure_report.h"

#include <soci/soci.h>

#include "app/common/error_list.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace TradeBatch {

bool RunBatchGoodsProcedure(const std::string& sql, const db::SqlValues& values, win::HWND owner) {
  CErrorList report(L"错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        report.AddRow(qv::Utf8ToWide(db::CellText(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)));
        return true;
      },
      values);
  if (report.Rows.empty()) return true;
  ShowErrorList(report, owner);
  return false;
}

}  // namespace TradeBatch
