/*
 * Starts a server-side archive run and pages the log of earlier runs. One click on the button
 * passes a chain of gates, each of which can end it: the server's hour, the month count, a
 * question and, depending on a stored setting, a count of the affected orders with a second
 * question. Only then does the stored procedure run, and its summary is read back through session
 * variables. The work is synchronous, so the window does not respond while the server is busy.
 */
#include "orders/history_config/history_config_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

const char kHisLogKey[] = "history_config_hishandles";

// The first cell of the statement's first row as text (a time as "YYYY-MM-DD
// hh:mm:ss"); `fallback` when it gives no row.
std::string HisFirstCell(const std::string& sql, const db::SqlValues& values, const std::string& fallback) {
  std::string out = fallback;
  // The callback returns false to stop after one row, so `out` keeps the fallback only when no row
  // came at all.
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        // The null test must come first: reading a null as std::tm throws in SOCI. A null goes to
        // CellText like the other types.
        if (r.get_indicator(0) != soci::i_null && r.get_properties(0).get_data_type() == soci::dt_date) {
          std::tm t = r.get<std::tm>(0);
          char buf[32];
          std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
          out = buf;
        } else {
          out = db::CellText(r, 0);
        }
        return false;
      },
      values);
  return out;
}

long long HisFirstInt(const std::string& sql, const db::SqlValues& values) {
  long long out = 0;
  // The comma expression stores the cell and then yields false, which ends the reading. No row
  // leaves 0.
  ForEachServerRow(sql, [&](const soci::row& r) { return out = db::CellInt(r, 0), false; }, values);
  return out;
}

}  // namespace

const WindowClassRegistration& CHistoryConfigWindow::Registration() {
  static const WindowClassRegistration r{"HistoryConfigWindow", "CHistoryConfigWindow",
                                         L"trade/trade_history/history_config.html", L"归档设置", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

CHistoryConfigWindow::~CHistoryConfigWindow() { logList_ = element(); }

void CHistoryConfigWindow::OnCreate(void*) {
  logList_ = FindCtrl(this, "#tb_list");
  // The list gets only the statement key, no values; OnArchive refreshes it after a run.
  if (logList_) logList_.xcall("page_bind", {json::value(kHisLogKey)});
}

void CHistoryConfigWindow::OnArchive() {
  // The server's clock decides: the run loads the server, not the workstation.
  long long hour = 0;
  try {
    hour = HisFirstInt("SELECT HOUR(NOW())", {});
  } catch (const std::exception&) {
    return;
  }
  // HOUR gives whole hours, so 9 to 18 blocks 09:00:00 through 18:59:59; at 19:00 the hour is 19
  // and the run may start.
  if (hour >= 9 && hour <= 18) {
    ShowMessage(false, L"执行本次操作可能消耗大量服务器资源,请在9:00-19:00时间段外执行!", hwnd());
    return;
  }
  // An empty field falls back to 0 and is refused with the small values; 4 is the lowest count
  // that passes.
  const int months = GetCtrlInt(this, "#his_trade_month", 0);
  if (months <= 3) {
    ShowMessage(false, L"请输入要归档的订单时间范围或者归档时间范围不能在 3 个月内!", hwnd());
    return;
  }
  if (!AskYesNo(nullptr, hwnd(),
                L"确定执行该操作,该操作可能会执行时间较久,建议在业务空闲时间执行该操作\r\n"
                L"客户端无响应后,可以尝试刷新下面归档日志判断服务器是否已经执行成功"))
    return;
  try {
    const std::string modeText =
        HisFirstCell("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='history_trade_uncheck_tradenum'", {}, "");
    // No stored value means mode 0. Mode 0 counts only orders in status 0 or 11, mode 1 counts
    // every order sent before the cutoff, and mode 2 skips count and second question altogether;
    // another value stops the run.
    const int mode = modeText.empty() ? 0 : std::atoi(modeText.c_str());
    if (mode != 2) {
      // The cutoff comes from the server's clock, as the hour did. It is kept as text so the count
      // can bind it.
      const std::string cutoff =
          HisFirstCell("select DATE_SUB(NOW(), INTERVAL :Month MONTH) ", {db::SqlValue(months)}, "0000-00-00 00:00:00");
      const char* countSql =
          mode == 0 ? "SELECT COUNT(TradeID) FROM g_trade_tradelist FORCE INDEX(IDX_SND_TIME) WHERE SndTime<:ptime2  "
                      "AND TradeStatus IN(0,11);"
          : mode == 1 ? "SELECT COUNT(TradeID) FROM g_trade_tradelist FORCE INDEX(IDX_SND_TIME) WHERE SndTime<:ptime2"
                      : nullptr;
      if (!countSql) {
        ShowMessage(false, L"归档数量设置异常！", hwnd());
        return;
      }
      const long long count = HisFirstInt(countSql, {db::SqlValue(cutoff)});
      if (count <= 0) {
        ShowMessage(false, L"要归档的订单数为0!", hwnd());
        return;
      }
      if (!AskYesNo(L"", hwnd(), L"要归档的订单数为:" + std::to_wstring(count) + L"个订单,确认继续?")) return;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"计算待归档的订单数失败!", hwnd());
    return;
  }
  std::wstring summary;
  try {
    // The procedure writes its results to MySQL user variables. These belong to one connection, so
    // the SELECT below has to run on the same connection as the CALL.
    ExecuteWithValues(*CreateDbConnection(),
                      "CALL SP_HISTORY_DATA(@his_trade_P_ResultCode, @his_trade_P_Summary, :Type, :Month, '');",
                      {db::SqlValue(0), db::SqlValue(months)});
    ForEachServerRow("SELECT @his_trade_P_ResultCode, @his_trade_P_Summary", [&](const soci::row& r) {
      // Column 1 is the summary; column 0, the result code, is not looked at.
      summary = qv::Utf8ToWide(db::CellText(r, 1));
      return false;
    });
  } catch (const std::exception&) {
    ShowMessage(false,
                L"归档发生异常(如果第一次进行归档,且数据量较大,可能客户端执行超时,但是服务器端仍在执行该归档操作,"
                L"请过几分钟后重试,或者刷新下方归档记录看是否归档完毕)",
                hwnd());
    return;
  }
  // Whatever the result code: the summary says what happened.
  ShowMessage(false, summary, hwnd());
  if (logList_) logList_.xcall("refresh", {});
}

bool CHistoryConfigWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CHistoryConfigWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_histrade", BUTTON_CLICK, &W::OnArchive),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CHistoryConfigWindow);
