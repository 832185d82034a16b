#include "orders/common/trade_split_batch.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace trade_split {

int RunBatchSplit(win::HWND owner, const wchar_t* title, const char* call, const db::SqlValues& values,
                  std::size_t orders) {
  CErrorList errors(title);
  errors.SetHeader(L"订单编号", L"错误原因");
  std::size_t refused = 0;
  try {
    ForEachServerRow(
        call,
        [&](const soci::row& r) {
          errors.AddRow(qv::Utf8ToWide(db::CellText(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)));
          ++refused;
          return true;
        },
        values);
    std::string passed = "0";
    ForEachServerRow("SELECT @trade_split_passcount", [&](const soci::row& r) {
      passed = db::CellText(r, 0);
      return false;
    });
    ShowMessage(false, L"批量拆分成功" + qv::Utf8ToWide(passed) + L" 个订单", owner);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
    return 0;
  }
  if (refused > 0) ShowErrorList(errors, owner);
  return refused == orders ? 2 : 1;
}

}  // namespace trade_split
