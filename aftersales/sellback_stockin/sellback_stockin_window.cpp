// The return stock-in list: the frame's list with receiving, send-back and cancel.
#include "aftersales/sellback_stockin/sellback_stockin_window.h"

#include <vector>

#include "aftersales/common/sellback_worklist.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;
namespace sbl = sellback_list;
namespace sbw = sellback_worklist;

namespace {

// Sets up the stock-in list on top of the shared worklist frame: this code supplies query keys,
// messages and search kinds, and the frame does the listing. Its own handlers cover receiving,
// sending back to review and cancelling. The last two follow one path: collect the ids, ask the
// user, call the shared operation, show its message, then refresh if rows may have changed. The
// single and batch forms differ in where the ids come from and in the flag passed to the
// operation.
const std::vector<sbl::SearchKind>& StockInKinds() {
  static const std::vector<sbl::SearchKind> kinds = {
      {0, "sellback__all_stockin_tradeno", false, false, true},
      {1, "sellback__all_stockin_origtradeno", false, false, true},
      {2, "sellback__all_stockin_rcvpostid", false, false, true},
      {3, "sellback__all_stockin_nickname", false, false, true},
      {13, "sellback__all_stockin_CustomerName", true, false, true},
      {4, "sellback__all_stockin_area", true, true, true},
      {5, "sellback__all_stockin_customertel", true, false, true},
      {6, "sellback__all_stockin_backgoodsname", true, true, true},
      {7, "sellback__all_stockin_sendbackgoodsname", true, true, false},
      {11, "sellback__all_backgoods_specbarcode", true, true, true},
      {12, "sellback__all_sendbackgoods_specbarcode", true, true, true},
      {8, "sellback__all_stockin_thecause", true, false, true},
      {9, "sellback__all_stockin_remark", true, false, true},
  };
  return kinds;
}

// Filled by position, so the order must follow the fields of Keys. The search kinds are left null
// because the list is built at run time and cannot be part of a constant.
constexpr CSellbackWorklistFrame::Keys kStockInKeys{"sellback__all_stockin",
                                             "sellback__all_stockin_filer",
                                             "sellback__detail_tradeid",
                                             0,
                                             nullptr,
                                             L"请选中要入库的退换单!",
                                             L"该退换单无换出货品,无法打开该明细界面!"};

// Completes a copy of the constant with the search kinds. The pointer stays valid because the list
// is a function-local static.
CSellbackWorklistFrame::Keys StockInKeys() {
  CSellbackWorklistFrame::Keys k = kStockInKeys;
  k.kinds = &StockInKinds();
  return k;
}

}  // namespace

const WindowClassRegistration& CSellbackStockInWindow::Registration() {
  static const WindowClassRegistration r{"SellbackStockInWindow", "CSellbackStockInWindow",
                                         L"sales_service/sellback/sellback_stockin.html", L"退货入库", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

// The frame gets its keys during construction, before any list is bound.
CSellbackStockInWindow::CSellbackStockInWindow() : CSellbackWorklistFrame(StockInKeys()) {}

// The toolbar button and the menu item share OnStockIn. What this map does not handle goes on to
// the frame, which has events of its own.
bool CSellbackStockInWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSellbackStockInWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_stockin", BUTTON_CLICK, &W::OnStockIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_stockin", MENU_ITEM_CLICK, &W::OnStockIn),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_return_check", MENU_ITEM_CLICK, &W::OnSendBack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_return_check_batck", MENU_ITEM_CLICK, &W::OnSendBackBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_cancel", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_cancel_batch", MENU_ITEM_CLICK, &W::OnCancelBatch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CSellbackWorklistFrame::HandleEvent(he, group, prm);
}

void CSellbackStockInWindow::OnStockIn() {
  int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选中要入库的退换单!");
    return;
  }
  // Only a result of 1 from the receiving window reloads the list; any other way of closing it
  // leaves the rows and the user's place alone.
  if (RunWindowModalByName("SellbackStockInOPWindow", hwnd(), &id, nullptr) == 1) RefreshList();
}

// Sends the one current return back to review, after a question that names its number.
void CSellbackStockInWindow::OnSendBack() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要驳回审核的退换单!");
    return;
  }
  if (!sbl::Ask(hwnd(), L"确定驳回审核退换单[" + sbl::RowField(current_, L"SellBackNO") + L"]")) return;
  const sbw::SendBackResult r = sbw::SendBackSellbacks({id}, false);
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    // A failure can still have sent some returns back, and those rows are out of date, so sentBack
    // decides the refresh and not the code.
    if (!r.sentBack.empty()) RefreshList();
    return;
  }
  sbl::Tell(hwnd(), r.msg + L"驳回审核该退换单成功!");
  RefreshList();
}

// Works on the checked rows. If, say, one of three returns was sent back before the operation
// failed, the message is shown and the list is still reloaded.
void CSellbackStockInWindow::OnSendBackBatch() {
  const std::vector<int> ids = sbw::CheckedIds(list_);
  if (ids.empty()) {
    sbl::Tell(hwnd(), L"请选择要驳回审核的退换单!");
    return;
  }
  if (!sbl::Ask(hwnd(), L"确定驳回审核退换单吗？")) return;
  const sbw::SendBackResult r = sbw::SendBackSellbacks(ids, true);
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    if (!r.sentBack.empty()) RefreshList();
    return;
  }
  sbl::Tell(hwnd(), r.msg + L"批量驳回审核该退换单成功!");
  RefreshList();
}

// Cancels the one current return; declining the question changes nothing.
void CSellbackStockInWindow::OnCancel() {
  const int id = CurrentId();
  if (id == -1) {
    sbl::Tell(hwnd(), L"请选择要取消的退换单号!");
    return;
  }
  if (!sbl::Ask(hwnd(), L"确定取消该退换单[" + sbl::RowField(current_, L"SellBackNO") + L"]")) return;
  const sbl::OpResult r = sbw::CancelReviewedSellbacks({id}, false);
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    // After an ordinary refusal the rows still hold. With an unknown outcome the cancel may have
    // gone through, so the list is read again to show the actual state.
    if (r.code == sbl::kOutcomeUnknown) RefreshList();
    return;
  }
  sbl::Tell(hwnd(), r.msg + L"取消该退换单成功!");
  RefreshList();
}

// The batch form for the checked rows, with the same rule for an unknown outcome.
void CSellbackStockInWindow::OnCancelBatch() {
  const std::vector<int> ids = sbw::CheckedIds(list_);
  if (ids.empty()) {
    sbl::Tell(hwnd(), L"请选择要取消的退换单!");
    return;
  }
  if (!sbl::Ask(hwnd(), L"确定取消退换单吗？")) return;
  const sbl::OpResult r = sbw::CancelReviewedSellbacks(ids, true);
  if (r.code != 0) {
    sbl::Tell(hwnd(), r.msg);
    if (r.code == sbl::kOutcomeUnknown) RefreshList();
    return;
  }
  // The operation's own message is put in front of the success text, so remarks returned with code
  // 0 also reach the user.
  sbl::Tell(hwnd(), r.msg + L"取消该退换单成功!");
  RefreshList();
}

QV_REGISTER_WINDOW(CSellbackStockInWindow);
