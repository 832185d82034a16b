// The transfer stock-in: the counted lines against what is still in transit, the
// other cost, then the save.
#include "stock/transfer_in/transfer_in_window.h"

#include <exception>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "services/stock_utils/transfer_corrections.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Ask;
using stock_lines::Tell;

namespace {

// The null at the end marks where the list stops, so new boxes go before it.
constexpr const char* kTransferInBoxes[] = {"#edt_orderno", "#edt_outwarehouse", "#edt_inwarehouse",
                                            "#edt_cause",   "#edt_othercost",    nullptr};
// Used both for the base class and in OnSave, so the two keep working on the same cell when the
// page changes.
constexpr wchar_t kTransferInRemaining[] = L"[field='TransferoutCount']";
constexpr wchar_t kTransferInWrongStatus[] = L"调拨单不是待入库或部分入库状态，请重新引用其它调拨单";

}  // namespace

const WindowClassRegistration& CTransferInWindow::Registration() {
  static const WindowClassRegistration r{"TransferInWindow", "CTransferInWindow",
                                         L"Stock/stock_transfer/transfer_in.html", L"调拨入库", 1024, 600,
                                         0x12040000, 0x52040000, 0};
  return r;
}

CTransferInWindow::CTransferInWindow()
    : CTransferScanWindow({true, "stock_transfer__get_transferin_detail", kTransferInRemaining, kTransferInBoxes}) {}

// Goes from checks to question to save: the status is read afresh from the server, since the order
// may have moved on after it was loaded, then the counts are compared with the page, and the write
// comes last.
void CTransferInWindow::OnSave() {
  int status = -2;
  try {
    soci::session& s = *CreateDbConnection();
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT status from g_stock_transfer WHERE TransferID = :TransferID"), soci::into(status, ind),
        soci::use(transferId_);
    // A missing order and a NULL status both end up as -2, so the test below has a single value
    // for "no status known".
    if (!s.got_data() || ind != soci::i_ok) status = -2;
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (status != kTransferAwaitingIn && status != kTransferPartlyIn) {
    Tell(hwnd(), kTransferInWrongStatus);
    ClearShown(false);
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
  // ReadLines fills the lines and the rows side by side, so index i means the same goods in both.
  // With 10 remaining, a count of 12 checks the row and stops, 7 is remembered for one question
  // after the loop, and 10 passes quietly.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const decimal remaining = transfer_scan::RowCount(rows[i], kTransferInRemaining);
    if (move.lines[i].Count > remaining) {
      rows[i].set_state(htmlayout::STATE_CHECKED, 0);
      Tell(hwnd(), L"调入数量不能超出调出数量");
      return;
    }
    if (move.lines[i].Count != remaining) differ = true;
  }
  if (differ && !Ask(hwnd(), L"调入数量不等于调出数量，是否继续？")) return;

  const json::value cost = GetCtrlValue(this, "#edt_othercost");
  // A box that yields no text counts as a cost of zero.
  move.OtherCost = decimal(cost.is_string() ? cost.to_string() : std::wstring(L"0.0000"));
  move.TransferID = transferId_;
  move.OutWarehouseID = outWarehouse_;
  move.InWarehouseID = inWarehouse_;
  move.TransferNO = GetCtrlText(this, "#edt_orderno", L"");
  TransferSaveResult result;
  // The step captures move and result by reference and fills result from inside, so both have to
  // live until the guarded call is back.
  const db::GuardedResult r = StockUtils::GuardedTransferStep(
      "transfer in", transferId_, L"调拨入库", [&] { result = StockUtils::ReceiveTransfer(move); });
  // The details in result are used just for a step that is done and was not settled by reading
  // back. Other outcomes go straight to TellSaveOutcome.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack) {
    // The range test lets a result without a row, such as line -1, through without touching rows.
    if (result.line >= 0 && result.line < static_cast<int>(rows.size()))
      rows[result.line].set_state(htmlayout::STATE_CHECKED, 0);
    for (const std::wstring& message : result.messages) Tell(hwnd(), message);
    if (result.code == kTransferWrongStatus) ClearShown(false);
    // Messages can come with a successful save too, so they are shown first and just a code other
    // than saved ends here.
    if (result.code != kTransferSaved) return;
  }
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
      hwnd(), r, L"调拨入库操作成功", L"网络中断，调拨入库未保存，已重新连接，请重新保存", L"");
  // When nothing was stored, the order and its counts stay on the page and the user can save again
  // without recounting.
  if (told == stock_saves::SaveTold::kNotSaved || told == stock_saves::SaveTold::kFailed) return;
  // Stored, or it may be: the order is chosen again, so it is never received twice unseen.
  transferId_ = 0;
  ClearShown(true);
}

QV_REGISTER_WINDOW(CTransferInWindow);
