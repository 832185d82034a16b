#include "orders/common/trade_state_calls.h"

#include <string>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/waybill_commands.h"

namespace TradeStates {

namespace {

Refused ReadRefused(const char* sql, const db::SqlValues& values) {
  Refused out;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        out.ids.insert(static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "BillID"))));
        out.rows.push_back(TradeBatch::ReadRefusedRow(r));
        return true;
      },
      values);
  return out;
}

}  // namespace

Refused CheckTrades(const std::vector<int>& ids, bool force, bool automatic) {
  return ReadRefused(
      "call SP_CHECK_TRADES(:CurrentUserID,:bForceCheck,:bFinanceCheck,:bAutoCheck,:NeedCheckLock,:TradeIDs)",
      {BasicTools::GetCurrentUserId(), force ? 1 : 0, 0, automatic ? 1 : 0, 1, JoinIntsA(",", ids)});
}

Refused CancelTrades(const std::vector<int>& ids, const std::wstring& reason, const std::vector<int>& yundaIds) {
  Refused out = ReadRefused("call SP_CANCEL_TRADES(:CurrentUserID,:NeedCheckLock,:Reason,:TradeIDs)",
                            {BasicTools::GetCurrentUserId(), 1, qv::WideToUtf8(reason), JoinIntsA(",", ids)});
  const std::vector<int> cancelled = Passed(yundaIds, out.ids);
  if (!cancelled.empty()) TradeUtils::CancelLogisticPrintTrades(TradeBatch::IdText(cancelled));
  return out;
}

std::vector<int> Passed(const std::vector<int>& ids, const std::set<int>& refused) {
  std::vector<int> out;
  for (int id : ids)
    if (!refused.count(id)) out.push_back(id);
  return out;
}

}  // namespace TradeStates
