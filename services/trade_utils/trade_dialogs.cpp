/*
 * Opens registered windows modally and hands their answers back to the caller. Inputs and answers
 * share one parameter object: a window is given it, and on a return value of 1 the chosen values
 * are read from it. Two functions also use the database, one to store the options of the revert
 * dialog, the other to find the shop and platform number before its window opens.
 */
#include "services/trade_utils/trade_dialogs.h"

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/value.h"

namespace TradeUtils {

namespace {

// The same map later carries the answer: the callers read "reason" from it once the dialog has
// closed.
json::value ReasonParams(const wchar_t* title, const wchar_t* tip, int octype, int listtype) {
  json::value map = json::value::make_map();
  map.set_item("title", json::value(title));
  map.set_item("tip", json::value(tip));
  map.set_item("octype", json::value(octype));
  map.set_item("listtype", json::value(listtype));
  return map;
}

}  // namespace

bool SelectTrade(win::HWND owner, int& tradeId, int& specId, const std::wstring& tradeNo) {
  json::value info;
  std::wstring number = Trim(tradeNo);
  // The map holds addresses of local variables. That works because the modal call returns before
  // they go out of scope.
  TradeSelectParams params{{"TradeStatus", nullptr}, {"tradeinfo", &info}};
  // A number of blanks only is empty after trimming and is left out, so the picker opens as if
  // none had been given.
  if (!number.empty()) params["tradeno"] = &number;
  if (RunWindowModalByName("TradeSelectWindow", owner, &params, nullptr) != 1) return false;
  tradeId = info.get_item("TradeID").get(0);
  specId = info.get_item("SpecID").get(0);
  return true;
}

bool ChooseCancelReason(win::HWND owner, std::wstring& reason) {
  json::value map = ReasonParams(L"选择取消订单原因", L"请选择取消订单的原因:", 7, 3);
  if (RunWindowModalByName("TradeCancelReasonWindow", owner, &map, nullptr) != 1) return false;
  reason = map.get_item("reason").get(L"");
  return true;
}

// Uses the same window as ChooseCancelReason, told apart by the title, tip, octype and listtype in
// the map.
bool ChooseRevertCheckReason(win::HWND owner, std::wstring& reason) {
  json::value map = ReasonParams(L"订单驳回审核原因", L"请选择驳回审核的原因:", 8, 6);
  if (RunWindowModalByName("TradeCancelReasonWindow", owner, &map, nullptr) != 1) return false;
  reason = map.get_item("reason").get(L"");
  int clearExpress = map.get_item("bclearexpress").get(0);
  int clearSendbill = map.get_item("bclearsendbill").get(0);
  try {
    // Both variables are set on each confirmed call, also to 0, so a choice from an earlier order
    // does not stay behind in the session.
    RunSql(*CreateDbConnection(),
           "SET @TRADE_REVERT_CHECK_OPTIONS_bClearExpress=:bClearExpress, "
           "@TRADE_REVERT_CHECK_OPTIONS_bClearSendbill=:bClearSendbill"),
        soci::use(clearExpress, "bClearExpress"), soci::use(clearSendbill, "bClearSendbill");
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool OpenLogisticsTraceSearch(int tradeId, win::HWND owner) {
  try {
    int shopId = 0;
    std::wstring tradeNo2;
    {
      // The session is kept by reference because got_data is asked of it after the query. The
      // block ends the row's life before the modal window opens.
      soci::session& s = *CreateDbConnection();
      soci::row r;
      RunSql(s,
             "SELECT tt.ShopID, tt.PostID, tt.TradeNO2, cl.LogisticName FROM g_trade_tradelist tt LEFT JOIN "
             "g_cfg_logisticlist cl ON tt.LogisticID=cl.LogisticID WHERE TradeID=:TradeID"),
          soci::into(r), soci::use(tradeId, "TradeID");
      if (s.got_data() && r.size() > 0) {
        shopId = static_cast<int>(db::CellInt(r, db::ColumnIndex(r, "ShopID")));
        tradeNo2 = qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, "TradeNO2")));
      }
    }
    // A merged order holds the numbers of all its platform orders.
    ReplaceAll(L",", L" ", tradeNo2);
    // A number text of "A1,A2" has become "A1 A2" by now; it splits into two entries and the
    // first, "A1", is searched.
    std::vector<std::wstring> numbers;
    SplitBySpace(tradeNo2, numbers);
    if (numbers.empty()) {
      ShowMessage(false, L"获取原始单号失败！", owner);
      return false;
    }
    json::value map = json::value::make_map();
    map.set_item("ShopID", json::value(shopId));
    map.set_item("TradeNO2", json::value(numbers.front()));
    RunWindowModalByName("LogisticsTraceSearchWindow", owner, &map, nullptr);
    // True means the window was run; its own result is not looked at.
    return true;
  } catch (const std::exception&) {
    ShowMessage(false, L"查询出现异常!", owner);
    return false;
  }
}

}  // namespace TradeUtils
