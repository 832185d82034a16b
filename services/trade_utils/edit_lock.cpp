#include "services/trade_utils/edit_lock.h"

#include <algorithm>
#include <string>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "db/sql/row_cells.h"

namespace {

std::wstring TextOf(const soci::row& r, const char* column) {
  return qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, column)));
}

int IdOf(const soci::row& r) {
  return static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "TradeID")));
}

// One failure row per result row of the procedure; the ids in the order they came.
void ReadRefusals(soci::rowset<soci::row>& result, TradeErrorRows& rows, std::vector<int>* ids) {
  for (const soci::row& r : result) {
    const int id = IdOf(r);
    rows.push_back({TextOf(r, "TradeNO"), TextOf(r, "ErrorMsg"), std::to_wstring(id)});
    if (ids) ids->push_back(id);
  }
}

}  // namespace

bool CheckoutTrades(const std::vector<int>& tradeIds, bool force, int checkoutType, TradeErrorRows& rows) {
  int uid = BasicTools::GetCurrentUserId();
  std::string ids = JoinIntsA(",", tradeIds);
  int forceFlag = force ? 1 : 0;
  try {
    soci::rowset<soci::row> result =
        (PrepareSql(*CreateDbConnection(), "call SP_CHECKOUT_TRADES(:CurrentUserID, :TradeIDs, :bForce, :CheckoutType)"),
         soci::use(uid, "CurrentUserID"), soci::use(ids, "TradeIDs"), soci::use(forceFlag, "bForce"),
         soci::use(checkoutType, "CheckoutType"));
    ReadRefusals(result, rows, nullptr);
  } catch (const soci::soci_error&) {
    return false;
  }
  return true;
}

bool CheckinTrades(const std::vector<int>& tradeIds, TradeErrorRows& rows) {
  int uid = BasicTools::GetCurrentUserId();
  std::string ids = JoinIntsA(",", tradeIds);
  try {
    soci::rowset<soci::row> result =
        (PrepareSql(*CreateDbConnection(), "call SP_CHECKIN_TRADES(:CurrentUserID, :TradeIDs)"),
         soci::use(uid, "CurrentUserID"), soci::use(ids, "TradeIDs"));
    ReadRefusals(result, rows, nullptr);
  } catch (const soci::soci_error&) {
    return false;
  }
  return true;
}

bool CheckTradesEditable(std::vector<int>& tradeIds, bool needLock, bool checkRefund, bool checkStatus,
                         int tradeStatus, TradeErrorRows& rows) {
  int uid = BasicTools::GetCurrentUserId();
  std::string ids = JoinIntsA(",", tradeIds);
  int lock = needLock ? 1 : 0, refund = checkRefund ? 1 : 0, status = checkStatus ? 1 : 0;
  std::vector<int> refused;
  try {
    soci::rowset<soci::row> result =
        (PrepareSql(*CreateDbConnection(),
                    "call SP_CHECK_TRADE_EDITABLE(:CurrentUserID, "
                    ":TradeIDs,:NeedLock,:CheckRefund,:CheckStatus,:TradeStatus)"),
         soci::use(uid, "CurrentUserID"), soci::use(ids, "TradeIDs"), soci::use(lock, "NeedLock"),
         soci::use(refund, "CheckRefund"), soci::use(status, "CheckStatus"), soci::use(tradeStatus, "TradeStatus"));
    ReadRefusals(result, rows, &refused);
  } catch (const soci::soci_error&) {
    return false;
  }
  // Only the first copy goes: an id given twice and refused once keeps one copy.
  for (int id : refused) {
    auto it = std::find(tradeIds.begin(), tradeIds.end(), id);
    if (it != tradeIds.end()) tradeIds.erase(it);
  }
  return true;
}
