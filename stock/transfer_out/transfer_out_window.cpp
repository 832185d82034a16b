// The transfer stock-out: the checks of the counted lines against the source
// warehouse's stock, then the save.
#include "stock/transfer_out/transfer_out_window.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/lookups.h"
#include "services/stock_utils/stock_queries.h"
#include "services/stock_utils/transfer_corrections.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Ask;
using stock_lines::Tell;

namespace {

// Ends with a null like the list of the stock-in window, but has no box for other cost.
constexpr const char* kTransferOutBoxes[] = {"#edt_orderno", "#edt_outwarehouse", "#edt_inwarehouse", "#edt_cause",
                                             nullptr};

void TransferOutPink(const element& row) { row.set_style_attribute(L"background", L"pink"); }

}  // namespace

const WindowClassRegistration& CTransferOutWindow::Registration() {
  static const WindowClassRegistration r{"TransferOutWindow", "CTransferOutWindow",
                                         L"Stock/stock_transfer/transfer_out.html", L"调拨出/入库", 1024, 600,
                                         0x12040000, 0x52040000, 0};
  return r;
}

CTransferOutWindow::CTransferOutWindow()
    : CTransferScanWindow({false, "stock_transfer__get_transferout_detail", L"[id=goods_count]", kTransferOutBoxes}) {}

// Two kinds of line are checked in two ways. An ordinary line is asked about by SpecID, and the
// service gives the verdict and the message. A bFit line has its stock fetched by GoodsID, and the
// comparison and the message are made here.
bool CTransferOutWindow::CheckRowStock(const element& row, const TransferLine& line) {
  try {
    if (!line.bFit) {
      const StockOpResult enough = StockUtils::CheckStockEnough(line.SpecID, outWarehouse_, kStockActual, line.Count);
      const int code = enough.get_item("code").get(0);
      // Has to stand before the test for negative codes, since -99 is negative too. The throw
      // leads to the handler below, so this code is reported as a network error and not with the
      // service's message.
      if (code == -99) throw std::runtime_error("stock");
      if (code < 0) {
        TransferOutPink(row);
        Tell(hwnd(), enough.get_item("msg").to_string());
        return false;
      }
      return true;
    }
    const decimal stock = StockUtils::GetFitGoodsStock(line.GoodsID, outWarehouse_);
    // Taking out the whole stock is allowed: with 5 in stock, a count of 5 passes and 6 is
    // refused.
    if (line.Count > stock) {
      TransferOutPink(row);
      Tell(hwnd(), L"组合装库存不足 \n货品名称: " + BasicTools::GetGoodsName(line.GoodsID) + L" \n仓库: " +
                       BasicTools::GetWarehouseName(outWarehouse_) + L" \n当前库存:" + stock.ToWString(2) + L" ");
      return false;
    }
    return true;
  } catch (const std::exception&) {
    // A stock that cannot be read is no pass.
    TransferOutPink(row);
    Tell(hwnd(), L"网络错误，请重试");
    return false;
  }
}

// Checks the order's status on the server, then the lines and their stock, then asks about
// differing counts, and writes last. Each early return before the save leaves transferId_ as it
// was, so the user can correct the page and try again.
void CTransferOutWindow::OnSave() {
  int status = -2;
  try {
    soci::session& s = *CreateDbConnection();
    soci::indicator ind = soci::i_null;
    RunSql(s, "select Status from g_stock_transfer where TransferID=:TransferID "), soci::into(status, ind),
        soci::use(transferId_);
    // No row and a NULL status are both folded into -2, which also resets whatever the fetch left
    // in the variable.
    if (!s.got_data() || ind != soci::i_ok) status = -2;
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (status != kTransferAwaitingOut) {
    Tell(hwnd(), L"调拨单状态不正确");
    return;
  }
  if (Rows().empty()) {
    Tell(hwnd(), L"请先选择调拨单");
    return;
  }
  TransferMove move;
  std::vector<element> rows;
  if (!ReadLines(move.lines, rows)) return;
  bool differ = false;
  // A count that differs from the order, up or down, is just noted: with 10 ordered, 8 and 12 both
  // lead to the one question after the loop. Short stock is stricter and ends the save at the
  // first such row, so later rows are not yet checked or coloured.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The same selector is passed to the base class in the constructor; the two have to be changed
    // together.
    const decimal ordered = transfer_scan::RowCount(rows[i], L"[id=goods_count]");
    if (move.lines[i].Count != ordered) differ = true;
    if (!CheckRowStock(rows[i], move.lines[i])) return;
  }
  if (differ && !Ask(hwnd(), L"调出数量不等于开单调拨数量，是否继续？")) return;

  move.TransferID = transferId_;
  move.OutWarehouseID = outWarehouse_;
  move.InWarehouseID = inWarehouse_;
  move.TransferNO = GetCtrlText(this, "#edt_orderno", L"");
  TransferSaveResult result;
  // The lambda writes its answer into result by reference, while r tells how the guarded run
  // itself ended. Both are needed: a run can be done and still carry a refusal in result.code.
  const db::GuardedResult r = StockUtils::GuardedTransferStep(
      "transfer out", transferId_, L"调拨出库", [&] { result = StockUtils::TakeTransferOut(move); });
  // After a read-back the outcome is known from r and not from result, so result is consulted just
  // for a plain finished run.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack) {
    for (const std::wstring& message : result.messages) Tell(hwnd(), message);
    if (result.code != kTransferSaved) return;
  }
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
      hwnd(), r, L"调拨出库操作成功", L"网络中断，调拨出库未保存，已重新连接，请重新保存", L"");
  // These two outcomes keep the order loaded for another attempt. Any other one goes on to clear
  // it.
  if (told == stock_saves::SaveTold::kNotSaved || told == stock_saves::SaveTold::kFailed) return;
  // Stored, or it may be: the order is chosen again, so it is never taken out twice unseen.
  transferId_ = 0;
  ClearShown(true);
}

QV_REGISTER_WINDOW(CTransferOutWindow);
