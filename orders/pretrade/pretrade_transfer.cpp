// Transfer to review (plain and forced), the server's stock refresh and the stock
// detail of one pre-order. The server decides which orders move; the client sends
// the checked ids, reports the refusals and drops the rows that left the list.
#include <ctime>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/pretrade/pretrade_window.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace {

// The last argument is what separates the plain call (0) from the forced one (1). The first is a
// MySQL user variable, through which the procedure hands back its count.
constexpr const char* kPreTransferSql = "CALL SP_PRETRADES_TO_CHK(@PRETRADES_TO_CHK_PassCount, :TradeIDS, :OperatorID, 0);";
constexpr const char* kPreTransferForcedSql =
    "CALL SP_PRETRADES_TO_CHK(@PRETRADES_TO_CHK_PassCount, :TradeIDS, :OperatorID, 1);";
constexpr const char* kPrePassCountSql = "SELECT @PRETRADES_TO_CHK_PassCount;";
constexpr const char* kPreStockRefreshSql = "CALL SP_PRETRADE_STOCK_REFRESH(@ResultCode, @Msg, :OperatorID);";
constexpr const char* kPreStockMsgSql = "SELECT @Msg";
// This is a statement key, not SQL text; ForEachServerRow is given either kind.
constexpr const char* kPreStockLinesKey = "trade_pre__trade_goodslist_stock";
// Gives the moment from which an order claims stock: TradeTime for Chargetype 4 with TradeFrom 1,
// the current time for TradeFrom 5, PayTime otherwise.
constexpr const char* kPreReserveTimeSql =
    "SELECT CASE WHEN Chargetype=4 AND TradeFrom=1 THEN TradeTime WHEN TradeFrom=5 THEN NOW() ELSE PayTime END AS "
    "NewPayTime FROM g_trade_tradelist WHERE TradeID=:TradeID ";
// Sums what other status 1 orders claim of the same SpecID in the same warehouse before the given
// time. The comparison is strict: against 10:00:00, an order paid at 09:59:59 counts and one paid
// at 10:00:00 does not. With no match SUM is NULL, which IFNULL turns into 0.
constexpr const char* kPreClaimedSql =
    "SELECT IFNULL(SUM(SellCount), 0) FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt USING(TradeID)  "
    "WHERE TradeStatus=1 AND TradeFrom IN (1,2) AND tg.TradeID<>:TradeID AND tg.SpecID=:SpecID AND "
    "WarehouseID=:WarehouseID  AND (CASE WHEN ChargeType=4 AND TradeFrom=1 THEN TradeTime<:PayTime ELSE "
    "PayTime<:PayTime END)";

// An index at or past the row's size is taken as a column the row lacks and gives an empty text,
// so callers need no check of their own.
std::wstring PreRowCell(const soci::row& r, const char* column) {
  const std::size_t at = db::ColumnIndex(r, column);
  return at < r.size() ? qv::Utf8ToWide(db::CellText(r, at)) : std::wstring();
}

// Quantities show with exactly two decimals; a cell that is no number shows 0.00.
std::wstring PreQuantity(const std::wstring& text) {
  // An empty text becomes "0" before the test, so a NULL or missing column takes the normal path:
  // "" gives 0.00 and "3.5" gives 3.50.
  const std::wstring t = text.empty() ? L"0" : text;
  return (decimal::IsDecimal(t) ? decimal(t) : decimal(0)).ToWString(2);
}

// The first value of a one-row statement as text; empty when nothing is read.
std::string PreScalarText(const char* sql, const db::SqlValues& values = {}) {
  // Both exits of the row callback return false, which ends the reading after the first row. A
  // NULL first cell leaves the result empty, just as no row does.
  std::string out;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        if (r.size() == 0 || r.get_indicator(0) == soci::i_null) return false;
        // A date is written out in MySQL's own format, because OnStockDetail binds the text back
        // as :PayTime. It takes 19 characters and the terminator, well within the buffer.
        if (db::ColumnType(r, 0) == db::dt_date) {
          const std::tm t = r.get<std::tm>(0);
          char text[32];
          std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
          out = text;
        } else {
          out = db::CellText(r, 0);
        }
        return false;
      },
      values);
  return out;
}

}  // namespace

void CPreTradeWindow::AddTransferEvents(EventList& m) {
  using namespace htmlayout;
  using W = CPreTradeWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_submit", BUTTON_CLICK, &W::OnTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_trade_forcechk", MENU_ITEM_CLICK, &W::OnForcedTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chk_goods_refresh", BUTTON_CLICK, &W::OnStockRefresh),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_goodsstatus", MENU_ITEM_CLICK, &W::OnStockDetail),
  });
}

void CPreTradeWindow::OnTransfer() { Transfer(false); }
void CPreTradeWindow::OnForcedTransfer() { Transfer(true); }

// Sends the checked ids in one call and learns the outcome in two ways: the result rows name the
// refused orders, and a session variable holds the number that passed. The first feeds the error
// list and decides which rows stay; the second feeds the totals.
void CPreTradeWindow::Transfer(bool forced) {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要转入审核的订单!", hwnd());
    return;
  }
  CErrorList report(L"预订单转审核错误列表");
  report.SetHeader(L"订单编号", L"错误原因");
  const std::wstring ids = TradeBatch::IdText(TradeBatch::RowIds(rows));
  const int selected = static_cast<int>(rows.size());
  // Only the forced transfer asks first. Declining leaves before the server is called, so nothing
  // has changed.
  if (forced && !AskYesNo(L"雀洛管理系统", hwnd(),
                          L"确定将选中的" + std::to_wstring(selected) + L"个订单强制转入审核?"))
    return;
  std::set<std::wstring> refused;
  int passed = 0;
  try {
    // Each row returned is one refusal. The callback returns true so that all of them are read,
    // and the order number is kept in the set for the row removal below.
    ForEachServerRow(
        forced ? kPreTransferForcedSql : kPreTransferSql,
        [&](const soci::row& r) {
          const std::wstring tradeNo = PreRowCell(r, "TradeNO");
          report.AddRow(tradeNo, PreRowCell(r, "ErrorMsg"));
          refused.insert(tradeNo);
          return true;
        },
        {qv::WideToUtf8(ids), BasicTools::GetCurrentUserId()});
    // A user variable belongs to its connection, so the count must be read after the CALL and on
    // the same session. A text that is no number counts as 0 passed.
    const std::string pass = PreScalarText(kPrePassCountSql);
    passed = decimal::IsDecimal(pass) ? decimal(pass).ToInt() : 0;
  } catch (const std::exception&) {
    // Leaving here keeps all rows in the list, since the outcome is not known on this side.
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  // The failures are the difference, not the number of refusal rows: 5 selected with 3 passed
  // shows 2 failed.
  ShowMessage(false,
              L"共审核" + std::to_wstring(selected) + L"个\n成功转入审核" + std::to_wstring(passed) + L"个\n失败" +
                  std::to_wstring(selected - passed) + L"个",
              hwnd());
  if (passed != selected) ShowErrorList(report, nullptr);
  // The parent has to be fetched before the loop, because a destroyed row no longer leads to its
  // list.
  const element list = rows.empty() ? element() : rows.front().parent();
  // Rows are matched by the text of their TradeNO cell, so that cell and the procedure's TradeNO
  // column must hold the same form of the number.
  for (element row : rows)
    if (!refused.count(GetElemText(row, "[field=TradeNO]"))) row.destroy();
  htmlayout::db_list_behavior::RecountRows(list);
}

// The pay-time setting only chooses the wording of the question here; the statement itself
// receives nothing but the operator's id. If the setting can't be read, it counts as switched off.
void CPreTradeWindow::OnStockRefresh() {
  int byPayTime = 0;
  try {
    byPayTime = BasicTools::GetSysConfigInt("trade_bPreTradeStockByPayTime");
  } catch (const std::exception&) {
    byPayTime = 0;
  }
  const std::wstring head = L"该操作自动将货品库存充足的订单自动转入审核\r(当前只刷新从平台抓取下来的订单)\r";
  if (!AskYesNo(L"雀洛管理系统", hwnd(),
                head + (byPayTime == 1 ? L"已开启按照付款时间占用库存" : L"未开启按照付款时间占用库存")))
    return;
  std::string msg;
  try {
    ExecuteSql(kPreStockRefreshSql, {BasicTools::GetCurrentUserId()});
    msg = PreScalarText(kPreStockMsgSql);
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  ShowMessage(false, qv::Utf8ToWide(msg), hwnd());
  // The list is read again because the server chose which orders moved, so there are no checked
  // rows to remove one by one.
  if (tradeList_) tradeList_.xcall("refresh", {});
  ResetDetails();
}

void CPreTradeWindow::OnStockDetail() {
  // One order is shown even when several are checked: the first match in document order, by
  // selection or by check mark.
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked,tr[check=1]") : element();
  if (!row) return;
  const int tradeId = row.get_attribute_int(L"rec_id", 0);
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  CErrorList report(L"订单货品库存详细");
  // The *** marks separate eleven columns. The text built for each line below must keep the same
  // number and order, or values land under the wrong heading.
  report.SetHeaderText(
      L"货品编号***品名***规格码***规格名称***数量***实际库存***订购量***待发货量***预占用库存***采购在途量***备注");
  try {
    int byPayTime = 0;
    try {
      byPayTime = BasicTools::GetSysConfigInt("trade_bPreTradeStockByPayTime");
    } catch (const std::exception&) {
      byPayTime = 0;
    }
    struct Line {
      std::wstring text;
      int specId, warehouseId;
    };
    // The two ids are kept beside the text because the claimed sum is looked up per SpecID and
    // warehouse after the reading ends.
    std::vector<Line> lines;
    ForEachServerRow(
        kPreStockLinesKey,
        [&](const soci::row& r) {
          std::wstring text;
          const std::wstring cells[] = {PreRowCell(r, "TradeGoodsNO"), PreRowCell(r, "TradeGoodsName"),
                                        PreRowCell(r, "TradeSpecCode"), PreRowCell(r, "TradeSpecName"),
                                        PreQuantity(PreRowCell(r, "SellCount")), PreQuantity(PreRowCell(r, "Stock")),
                                        PreQuantity(PreRowCell(r, "OrderCount")), PreQuantity(PreRowCell(r, "SndCount"))};
          // Each of the eight cells is followed by a separator, so the placeholder added next
          // stands alone as the ninth column.
          for (const std::wstring& c : cells) text += c + L"***";
          // The claimed quantity goes between the stock figures and the rest.
          text += L"\x01";
          text += L"***" + PreQuantity(PreRowCell(r, "OnwayCount")) + L"***" + PreRowCell(r, "Remark");
          const std::wstring spec = PreRowCell(r, "SpecID"), wh = PreRowCell(r, "WarehouseID");
          lines.push_back({text, decimal::IsDecimal(spec) ? decimal(spec).ToInt() : 0,
                           decimal::IsDecimal(wh) ? decimal(wh).ToInt() : 0});
          return true;
        },
        {tradeId});
    // The lines are read first: the claimed sums run on the same session.
    const std::string payTime = byPayTime == 1 ? PreScalarText(kPreReserveTimeSql, {tradeId}) : std::string();
    for (Line& line : lines) {
      std::wstring claimed = L"0.00";
      // With the setting off no sum is queried and the column stays 0.00. With it on, the values
      // follow the order in which the names first appear in the statement: order, SpecID,
      // warehouse, time.
      if (byPayTime == 1)
        claimed = PreQuantity(qv::Utf8ToWide(
            PreScalarText(kPreClaimedSql, {tradeId, line.specId, line.warehouseId, payTime})));  // :PayTime twice, bound once
      const std::size_t at = line.text.find(L'\x01');
      line.text.replace(at, 1, claimed);
      report.AddLine(line.text);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  ShowErrorList(report, hwnd());
}
