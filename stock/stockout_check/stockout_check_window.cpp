// The stock-out check window: lists, searches, correction, cancel and the batch check.
#include "stock/stockout_check/stockout_check_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/stock_utils/stock_documents.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/stockin_check/stockin_check_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kUncheckedOutKey[] = "stock_io__stockoutlist0_all";
constexpr char kOutLinesKey[] = "stock_io__get_stockout_detail";
}  // namespace

const WindowClassRegistration& CStockOutCheckWindow::Registration() {
  static const WindowClassRegistration r{"StockOutCheckWindow", "CStockOutCheckWindow",
                                         L"Stock/stock_io/stockout_check.html", L"出库单审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockOutCheckWindow::~CStockOutCheckWindow() {
  list_ = element();
  detail_ = element();
}

namespace {

int StockoutStatus(int stockoutId) {
  int status = -99;
  soci::indicator ind = soci::i_null;
  int id = stockoutId;
  RunSql(*CreateDbConnection(), "SELECT Status FROM g_stock_stockout WHERE StockoutID=:StockoutID"),
      soci::into(status, ind), soci::use(id);
  return ind == soci::i_ok ? status : -99;
}

}  // namespace

void CStockOutCheckWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stockout_list");
  detail_ = FindCtrl(this, "#stockout_detail");
  if (detail_) detail_.xcall("attach", {json::value(kOutLinesKey)});
}

bool CStockOutCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockOutCheckWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::OnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockout_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockout_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_check_ok", BUTTON_CLICK, &W::OnCheckAfterInspection),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CStockOutCheckWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row || !detail_) return true;
  detail_.xcall("bind", {json::value(kOutLinesKey), json::value(stock_documents_list::RowId(row))});
  return true;
}

bool CStockOutCheckWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  int id = stock_documents_list::RowId(row);
  if (RunWindowModalByName("StockOutWindow", hwnd(), &id, nullptr) == 1 && list_)
    list_.xcall("page_bind", {json::value(kUncheckedOutKey)});
  return true;
}

void CStockOutCheckWindow::OnSearch() {
  static const char* const kKeys[] = {
      nullptr,
      "stock_io__stockoutlist0_by_stockoutno",
      "stock_io__stockoutlist0_by_goodsno",
      "stock_io__stockoutlist0_by_goodsname",
      "stock_io__stockoutlist0_by_remark",
      "stock_io__stockoutlist0_by_warehouse",
      "stock_io__stockoutlist0_by_operator",
  };
  const int mode = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = Trim(GetCtrlText(this, "#edit_keyword", L""));
  if (keyword.empty()) {
    Tell(hwnd(), L"查询关键词不能为空");
    return;
  }
  if (mode < 1 || mode > 6 || !list_) return;
  list_.xcall("page_bind", {json::value(kKeys[mode]), json::value(stockin_check::ContainsPattern(keyword))});
}

void CStockOutCheckWindow::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value(kUncheckedOutKey)});
}

void CStockOutCheckWindow::OnCancel() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  const int id = stock_documents_list::RowId(rows.front());
  StockOpResult r;
  const db::GuardedResult g = db::GuardedChange(
      "stockout cancel", [&] { r = StockUtils::CancelStockout(id, L""); },
      // A cancelled document stays at -1: there, the cancel is stored.
      [&] { return StockoutStatus(id) == -1; });
  switch (g.outcome) {
    case db::GuardedOutcome::kDone:
      if (g.readBack) {
        Tell(hwnd(), L"网络中断，已重新连接并核对：出库单已取消");
        break;
      }
      if (const json::value code = r.get_item("code"); code.is_int() && code.get(0) < 0) {
        Tell(hwnd(), r.get_item("msg").to_string());
        return;
      }
      break;
    case db::GuardedOutcome::kFailed:
      if (!g.reconnectFailed) Tell(hwnd(), g.readBack ? L"网络中断，出库单未取消，已重新连接，请重试" : L"网络错误，请重试");
      return;
    default:
      if (!g.reconnectFailed) Tell(hwnd(), L"操作结果未知，已重新读取，请核对");
      break;
  }
  list_.xcall("refresh", {});
}

void CStockOutCheckWindow::OnCheck() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要审核的出库单");
    return;
  }
  CheckRows(rows);
}

void CStockOutCheckWindow::OnCheckAfterInspection() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择出库单");
    return;
  }
  int id = stock_documents_list::RowId(rows.front());
  if (RunWindowModalByName("StockOutCheckOkWindow", hwnd(), &id, nullptr) != 1) return;
  CheckRows({rows.front()});
}

void CStockOutCheckWindow::CheckRows(const std::vector<element>& rows) {
  CErrorList report(L"审核失败出库单列表");
  report.SetHeader(L"出库单号", L"错误原因");
  const int operatorId = BasicTools::GetCurrentUserId();
  for (const element& row : rows) {
    std::wstring stockoutNo, refusal;
    bool refused = false;
    const int id = stock_documents_list::RowId(row);
    const db::GuardedResult r = db::GuardedChange(
        "stockout check",
        [&] {
          refused = false;
          soci::session& s = *CreateDbConnection();
          CTransactionGuard guard(&s);
          int stockoutId = id;
          int op = operatorId;
          RunSql(s, "call SP_STOCKOUT_CHECK(@Code, @ErrorMsg, @StockoutNO, :OperatorID, :StockoutID, 0)"),
              soci::use(op), soci::use(stockoutId);
          int code = 0;
          RunSql(s, " select @Code "), soci::into(code);
          if (code != 0) {
            soci::indicator msgInd = soci::i_null, noInd = soci::i_null;
            RunSql(s, " select @ErrorMsg, @StockoutNO "), soci::into(refusal, msgInd), soci::into(stockoutNo, noInd);
            guard.Rollback();
            if (msgInd != soci::i_ok) refusal.clear();
            if (noInd != soci::i_ok) stockoutNo.clear();
            refused = true;
            return;
          }
          guard.Commit();
        },
        // A checked document stays at 1: there, the check is stored.
        [&] { return StockoutStatus(id) == 1; });
    // A document the procedure did not find has its number only on the row.
    if (stockoutNo.empty()) stockoutNo = stock_documents_list::RowNumber(row);
    if (r.outcome == db::GuardedOutcome::kDone && !refused) continue;
    if (r.outcome == db::GuardedOutcome::kDone) {
      report.AddRow(stockoutNo, refusal);
    } else if (r.outcome == db::GuardedOutcome::kFailed) {
      report.AddRow(stockoutNo, r.readBack ? L"网络中断，未审核，已重新连接" : L"未知错误");
      if (r.reconnectFailed) break;
    } else {
      report.AddRow(stockoutNo, L"操作结果未知，已重新读取，请核对");
      if (r.outcome == db::GuardedOutcome::kUnknownDown) break;
    }
  }
  if (report.Rows.empty())
    Tell(hwnd(), L"审核完成");
  else
    ShowErrorList(report, hwnd());
  if (list_) list_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CStockOutCheckWindow);
