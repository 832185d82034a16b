// The transfer approval window.
#include "stock/transfer_check/transfer_check_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/goods_count.h"
#include "services/list_export/list_export.h"
#include "services/stock_utils/transfer_corrections.h"
#include "stock/common/document_saves.h"
#include "services/stock_utils/transfers.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"
#include "stock/transfer_select/transfer_select_window.h"

using htmlayout::dom::element;
using stock_lines::Tell;

// Backslashes are doubled before the pattern is built, because a backslash is the escape character
// in a MySQL like pattern. The status is fixed here, so a search never leaves the orders awaiting
// approval.
db::SqlFilter transfer_check::SearchFilter(int kind, const std::wstring& keyword) {
  const std::wstring pattern = MakeLikePattern(stock_documents_list::DoubledBackslashes(keyword));
  return transfer_select::SearchFilter(kind, pattern, kTransferAwaitingApproval, 0);
}

const WindowClassRegistration& CTransferCheckWindow::Registration() {
  static const WindowClassRegistration r{"TransferCheckWindow", "CTransferCheckWindow",
                                         L"Stock/stock_transfer/transfer_check.html", L"调拨单审核", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

// Lets go of both page elements before the member and base class destructors run.
CTransferCheckWindow::~CTransferCheckWindow() {
  list_ = element();
  detail_ = element();
}

// Both elements must be found before BindPending; without the list it does nothing and the window
// stays empty.
void CTransferCheckWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#transfer_list");
  detail_ = FindCtrl(this, "#transfer_detail");
  BindPending();
}

// Binds the list to all orders awaiting approval. It is also the handler of the button that
// cancels a search, and it runs after an approval or a change, so a search result gives way to the
// full list then.
void CTransferCheckWindow::BindPending() {
  if (list_)
    list_.xcall("page_bind",
                {json::value("stock_transfer__transferlist_by_Status"), json::value(kTransferAwaitingApproval)});
}

// Approve, cancel and export act on one order only: with several rows checked, the first is taken
// and the others are left alone. With none checked the returned element is empty.
element CTransferCheckWindow::FirstChecked() const {
  const std::vector<element> rows = stock_documents_list::SelectedRows(list_);
  return rows.empty() ? element() : rows.front();
}

bool CTransferCheckWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTransferCheckWindow;
  // The list has two entries, one for a click and one for a double click; the empty entry ends the
  // table.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::BindPending),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#transfer_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ok", BUTTON_CLICK, &W::OnApprove),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer_chg", BUTTON_CLICK, &W::OnChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Shows the lines of the clicked order in the detail table. Returns true on every path, so the
// event counts as handled even when only a message was shown.
bool CTransferCheckWindow::OnRowClick(const element&, void* prm) {
  const element row = stock_documents_list::EventRow(prm);
  // A click on the heading row also arrives here and has no order behind it.
  if (!row || row.get_attribute(L"class", L"") == L"header") {
    Tell(hwnd(), L"请选择调拨单");
    return true;
  }
  if (detail_)
    detail_.xcall("bind",
                  {json::value("stock_transfer__get_transfer_detail"), json::value(stock_documents_list::RowId(row))});
  return true;
}

// The change acts on the first checked order, whichever row was double-clicked.
bool CTransferCheckWindow::OnRowDoubleClick(const element&, void*) {
  OnChange();
  return true;
}

// The keyword is taken as typed: only a fully empty one is refused, and spaces count as text.
void CTransferCheckWindow::OnSearch() {
  const int kind = GetCtrlInt(this, "#sel_search_cause", 0);
  const std::wstring keyword = GetCtrlText(this, "#edit_keyword", L"");
  if (keyword.empty()) {
    Tell(hwnd(), L"请输入查询关键字");
    return;
  }
  // Uses the same page_bind call as BindPending, with a different statement and a filter value
  // instead of the status.
  if (list_)
    list_.xcall("page_bind", {json::value("stock_transfer__transferlist_by_condition"),
                              transfer_check::SearchFilter(kind, keyword).ToValue()});
}

// Takes one of two ways, by the row's data-bOuterOrder: below 1 the order is approved here,
// otherwise it is handed to the outer system. Both ways end by binding the pending list again, so
// an approved order drops out of it.
void CTransferCheckWindow::OnApprove() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择需要审核的调拨单");
    return;
  }
  const int id = stock_documents_list::RowId(row);
  // A row without the attribute counts as 0 and takes the ordinary approval.
  const int outer = row.get_attribute_int(L"data-bOuterOrder", 0);
  const int outWarehouse = row.get_attribute_int(L"data-OutWarehouseID", 0);
  if (outer < 1) {
    // On false the list is not bound again, so the checked row stays for another try.
    if (!stock_saves::RunTransferStep(
            hwnd(), "transfer approval", id, L"调拨单审核通过", [&] { return StockUtils::ApproveTransfer(id); },
            L"审核完成", L"网络中断，调拨单未审核，已重新连接，请重试", L"调拨单未知错误"))
      return;
    BindPending();
    return;
  }
  // Handed to the outer system: what it took is its own, no read of ours tells it.
  try {
    // Another user may have approved or cancelled it since the list was read.
    const StockUtils::TransferDeliverResult r =
        StockUtils::DeliverTransferToOuter(id, outWarehouse, kTransferAwaitingApproval);
    if (r.code == StockUtils::kDeliverNoNumber) return;
    if (r.code == StockUtils::kDeliverWrongStatus) {
      Tell(hwnd(), r.message);
      return;
    }
    // The outer system's own reason is put behind a fixed prefix, so the user can tell it from a
    // message of this program.
    if (r.code == StockUtils::kDeliverRefused) {
      Tell(hwnd(), L"委外仓库返回错误：" + r.message);
      return;
    }
  } catch (const std::exception& e) {
    // True means the lost reply has been told to the user. The list is read again then, as the
    // order may have been taken after all; any other error leaves it unchanged.
    if (stock_saves::TellLostOuterStep(hwnd(), e)) return BindPending();
    Tell(hwnd(), L"调拨单未知错误");
    return;
  }
  // Reached only when no exception came and none of the three codes above was returned.
  Tell(hwnd(), L"审核完成");
  BindPending();
}

void CTransferCheckWindow::OnChange() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) {
    Tell(hwnd(), L"请选择要修改的调拨单");
    return;
  }
  int id = stock_documents_list::RowId(row);
  // The window gets the address of the local id, valid for the whole modal call. Only result 1
  // leads to a reload.
  if (RunWindowModalByName("StockTransferWindow", hwnd(), &id, nullptr) == 1) BindPending();
}

// Checks the order, asks the user, then cancels. The first status check spares the user a question
// about an order that can no longer be cancelled; the step itself is given the same two allowed
// statuses again.
void CTransferCheckWindow::OnCancel() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择行");
    return;
  }
  const int id = stock_documents_list::RowId(row);
  try {
    // Refused without a query, since no order has such an id.
    if (id <= 0) {
      Tell(hwnd(), L"调拨单不存在");
      return;
    }
    // Read from the database and not from the row, which may be out of date. The value -2 is
    // handled as an order that does not exist.
    const int status = StockUtils::TransferStatusNow(id);
    if (status == -2) {
      Tell(hwnd(), L"调拨单不存在");
      return;
    }
    // The list is bound to orders awaiting approval, but one that has meanwhile moved on to
    // awaiting stock-out may still be cancelled.
    if (status != kTransferAwaitingApproval && status != kTransferAwaitingOut) {
      Tell(hwnd(), L"调拨单不是待审核或待出库状态, 不能取消");
      return;
    }
    if (!stock_lines::Ask(hwnd(), L"确定要取消吗?")) return;
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  // Read again under lock: the order may have moved on while the question was open.
  if (!stock_saves::RunTransferStep(
          hwnd(), "transfer cancel", id, L"取消调拨单",
          [&] { return StockUtils::CancelTransfer(id, {kTransferAwaitingApproval, kTransferAwaitingOut}); },
          L"操作成功", L"网络中断，调拨单未取消，已重新连接，请重试", L"网络错误，请重试"))
    return;
  // Refreshes the list instead of calling BindPending, so this handler does not itself replace a
  // search with the pending query.
  if (list_) list_.xcall("refresh", {});
}

// Exports the lines of the first checked order, using the same catalog statement that fills the
// detail table.
void CTransferCheckWindow::OnExport() {
  const element row = FirstChecked();
  if (!row) {
    Tell(hwnd(), L"请选择行");
    return;
  }
  const char* sql = GetCatalogSql("stock_transfer__get_transfer_detail");
  // A statement missing from the catalog gives an empty text instead of building a string from a
  // null pointer.
  std::string text = sql ? sql : "";
  const std::string marker = ":TransferID";
  // The export takes finished SQL text without bound values, so the id is written into it: for
  // order 42, ":TransferID" becomes "42". It comes from RowId as a number and needs no quotes.
  // Only the first occurrence is replaced.
  if (const auto at = text.find(marker); at != std::string::npos)
    text.replace(at, marker.size(), std::to_string(stock_documents_list::RowId(row)));
  // The width of 17 just holds the longest name, TransferoutCount, with its 16 characters and the
  // closing zero; a longer name needs a larger width.
  static const wchar_t kCounts[][17] = {L"Stock", L"OrderCount", L"SndCount", L"GoodsCount", L"TransferoutCount",
                                        L"TransferinCount"};
  // Called with a column's field name and value. The six count columns are formatted as goods
  // counts and the rest pass unchanged, so the names above must match those in the heading list
  // below exactly.
  const auto cell = [](const std::wstring& field, const std::wstring& value) {
    for (const wchar_t* c : kCounts)
      if (field == c) return BasicTools::FormatGoodsCount(value);
    return value;
  };
  try {
    ListExport::ExportQueryToExcel(
        hwnd(), text,
        L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
        L"(PositionsName,拣货货位)(Stock,库存)(OrderCount,销售订购)(SndCount,待发货)(GoodsCount,调拨数量)"
        L"(TransferoutCount,调出数量)(TransferinCount,调入数量)(Remark,备注)",
        cell);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

QV_REGISTER_WINDOW(CTransferCheckWindow);
