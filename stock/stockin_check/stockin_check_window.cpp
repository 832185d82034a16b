// The stock-in check window: lists, searches, correction, cancel and the batch check.
#include "stock/stockin_check/stockin_check_window.h"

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

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
constexpr char kCheckListAllKey[] = "stock_io__stockinlist0_all";
constexpr char kDetailKey[] = "stock_io__get_stockin_detail";
}  // namespace

namespace stockin_check {
std::wstring ContainsPattern(const std::wstring& keyword) {
  std::wstring out = L"%";
  for (wchar_t c : keyword) {
    out.push_back(c);
    if (c == L'\\') out.push_back(c);
  }
  out.push_back(L'%');
  return out;
}
}  // namespace stockin_check

const WindowClassRegistration& CStockInCheckWindow::Registration() {
  static const WindowClassRegistration r{"StockInCheckWindow", "CStockInCheckWindow",
                                         L"Stock/stock_io/stockin_check.html", L"入库单审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockInCheckWindow::~CStockInCheckWindow() {
  list_ = element();
  detail_ = element();
}

void CStockInCheckWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#stockin_list");
  detail_ = FindCtrl(this, "#stockin_detail");
  stock_documents_list::AttachStockinLines(detail_);
}

bool CStockInCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockInCheckWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::OnCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockin_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

bool CStockInCheckWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  stock_documents_list::BindStockinLines(detail_, stock_documents_list::RowId(row));
  return true;
}

bool CStockInCheckWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  if (!row) return true;
  int id = stock_documents_list::RowId(row);
  if (RunWindowModalByName("StockInWindow", hwnd(), &id, nullptr) == 1 && list_)
    list_.xcall("page_bind", {json::value(kCheckListAllKey)});
  return true;
}

void CStockInCheckWindow::OnSearch() {
  static const char* const kKeys[] = {
      nullptr,
      "stock_io__stockinlist0_by_stockinno",
      "stock_io__stockinlist0_by_goodsno",
      "stock_io__stockinlist0_by_goodsname",
      "stock_io__stockinlist0_by_remark",
      "stock_io__stockinlist0_by_warehouse",
      "stock_io__stockinlist0_by_operator",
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

void CStockInCheckWindow::OnSearchCancel() {
  if (list_) list_.xcall("page_bind", {json::value(kCheckListAllKey)});
}

void CStockInCheckWindow::OnCancel() { stock_documents_list::CancelFirstSelected(hwnd(), list_); }

void CStockInCheckWindow::OnCheck() {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要审核的入库单");
    return;
  }
  CErrorList report(L"审核失败入库单列表");
  report.SetHeader(L"入库单号", L"错误原因");
  const int operatorId = BasicTools::GetCurrentUserId();
  for (const element& row : rows) {
    std::wstring stockinNo, refusal;
    bool refused = false;
    const int id = stock_documents_list::RowId(row);
    const db::GuardedResult r = db::GuardedChange(
        "stockin check",
        [&] {
          refused = false;
          soci::session& s = *CreateDbConnection();
          CTransactionGuard guard(&s);
          int stockinId = id;
          int op = operatorId;
          RunSql(s, "call SP_STOCKIN_CHECK(@Code, @ErrorMsg, @StockinNO, :OperatorID, :StockinID)"), soci::use(op),
              soci::use(stockinId);
          int code = 0;
          RunSql(s, " select @Code "), soci::into(code);
          if (code != 0) {
            soci::indicator msgInd = soci::i_null, noInd = soci::i_null;
            RunSql(s, " select @ErrorMsg, @StockinNO "), soci::into(refusal, msgInd), soci::into(stockinNo, noInd);
            guard.Rollback();
            if (msgInd != soci::i_ok) refusal.clear();
            if (noInd != soci::i_ok) stockinNo.clear();
            refused = true;
            return;
          }
          guard.Commit();
        },
        // A checked document stays at 1: there, the check is stored.
        [&] {
          int status = 0;
          soci::indicator ind = soci::i_null;
          int stockinId = id;
          RunSql(*CreateDbConnection(), "SELECT Status FROM g_stock_stockin WHERE StockinID=:StockinID"),
              soci::into(status, ind), soci::use(stockinId);
          return ind == soci::i_ok && status == 1;
        });
    // The procedure may not have found the document: its number is still on the row.
    if (stockinNo.empty()) stockinNo = stock_documents_list::RowNumber(row);
    if (r.outcome == db::GuardedOutcome::kDone && !refused) continue;
    if (r.outcome == db::GuardedOutcome::kDone) {
      report.AddRow(stockinNo, refusal);
    } else if (r.outcome == db::GuardedOutcome::kFailed) {
      report.AddRow(stockinNo, r.readBack ? L"网络中断，未审核，已重新连接" : L"未知错误");
      if (r.reconnectFailed) break;
    } else {
      report.AddRow(stockinNo, L"操作结果未知，已重新读取，请核对");
      if (r.outcome == db::GuardedOutcome::kUnknownDown) break;
    }
  }
  if (report.Rows.empty())
    Tell(hwnd(), L"审核完成");
  else
    ShowErrorList(report, hwnd());
  if (list_) list_.xcall("refresh", {});
}

QV_REGISTER_WINDOW(CStockInCheckWindow);
