/*
 * Shows the purchase orders and passes the user's actions on, while the list work itself lies in
 * desk_. OnCreate ties desk_ to the loaded page first, and the later steps build on that.
 * HandleEvent looks an event up in a table of selectors and event codes and calls the handler
 * named there; many of these just forward to desk_. Printing, template design, the stock-in detail
 * and the fault rule menu have code of their own, which takes ids from page elements and hands
 * them to desk_, a modal window or the print function.
 */
#include "purchase/purchase_stock/purchase_stock_window.h"

#include <exception>
#include <vector>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "platform/htmlayout/events.h"
#include "printing/purchase_order_print/purchase_order_print.h"
#include "purchase/purchase_order/purchase_order_text.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPurchaseStockWindow::Registration() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers that hold it.
  static const WindowClassRegistration r{"PurchaseStockWindow", "CPurchaseStockWindow",
                                         L"purchase/purchase_order/purchase_stock.html", L"采购单查询", 1000, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

void CPurchaseStockWindow::OnCreate(void*) {
  try {
    // Attach has to come first: it hands desk_ the page root and the window handle, and
    // desk_.detail_ is read below. A standard exception in one step skips the steps after it; the
    // catch shows its text and OnCreate returns normally.
    desk_.Attach(element(root()), hwnd(), purchase_list::ListSetup{});
    if (const element body = FindElem(element(root()), "body")) {
      body.set_attribute(L"menu_mode", L"default");
      body.set_attribute(L"stockin_mode", L"default");
    }
    // With an empty detail_ only this call is left out; the fault rules and the bindings below
    // still follow.
    if (desk_.detail_) desk_.detail_.xcall("attach", {json::value("purchase_mgr__get_orderdetail")});
    // This is the menu whose li items OnFaultRule answers, so the id here and the selector in the
    // event table must stay the same.
    desk_.FillFaultRules(FindElem(element(root()), "#mun_new_fault_rule"));
    desk_.BindFixed();
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), nullptr);
  }
}

bool CPurchaseStockWindow::OnFaultRule(const element& he, void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // The element named in the event parameters goes first; he stands in when the parameters or
  // their element are missing. An item without a "value" attribute passes 0 on as the rule id.
  const element item = p && p->he ? p->he : he;
  desk_.OnFaultFromRule(item ? item.get_attribute_int(L"value", 0) : 0);
  return true;
}

void CPurchaseStockWindow::OnPrint() {
  const element list = desk_.list();
  // Takes rows that are in the checked state or carry check=1. A row without a positive rec_id is
  // left out: rows with rec_id 12, none and 15 give the ids 12 and 15.
  std::vector<int> ids;
  if (list)
    for (const element& row : list.select_all(L"tr:checked, tr[check=1]"))
      if (const int id = row.get_attribute_int(L"rec_id", 0); id > 0) ids.push_back(id);
  // No ticked row ends the call silently and leaves the stored preview switch as it was. A missing
  // list ends here too, so the list passed to the print below is a real element.
  if (ids.empty()) return;
  try {
    // The print call takes no preview argument; the switch goes into the local config under its
    // key, as 1 or 0. It must be written before printing starts.
    int preview = GetCtrlBool(this, "#chk_print_preview") ? 1 : 0;
    soci::session& local = LocalConfigSession();
    // Deleting before inserting leaves one row for the key, whether or not one was there. The
    // key's spelling is part of the stored data, so both statements must use it letter for letter.
    local << "DELETE FROM config WHERE key='pruchase_stock_bprint_preview'";
    local << "INSERT INTO config(key,value)VALUES('pruchase_stock_bprint_preview',?)", soci::use(preview);
  } catch (const std::exception&) {
    // the print goes on with the switch stored before
  }
  PrintPurchaseOrders(hwnd(), GetCtrlInt(this, "#sel_template_order", 0), ids, &list);
}

void CPurchaseStockWindow::OnDesign() {
  // OnPrint reads the same select box, so the template opened for design is the one that would be
  // printed. The window gets the address of n, which stays alive because the modal run ends before
  // this method returns.
  int n = GetCtrlInt(this, "#sel_template_order", 0);
  RunWindowModalByName("PurchaseOrderTemplateWindow", hwnd(), &n, nullptr);
}

bool CPurchaseStockWindow::OnStockinOpen(const element&, void* prm) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  // The element is tested before its tag is read, so missing parameters or an empty element give
  // id 0. So does a double click that names something other than a tr, and the user is then asked
  // to pick a stock-in.
  const element row = p ? p->he : element();
  const int id = row && row.tag() == L"tr" ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id <= 0) {
    purchase_text::Tell(hwnd(), L"请选择入库单");
    return false;
  }
  int stockinId = id;
  RunWindowModalByName("StockinDetailWindow", hwnd(), &stockinId, nullptr);
  return true;
}

bool CPurchaseStockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseStockWindow;
  // The table is static and so built only once. One handler may serve several elements: the menu
  // item and the button for a new order both reach OnNew, and "#btn_all_purchase" clears the
  // search just as "#btn_search_cancel" does. A new control needs its selector, event code and
  // handler here, or it falls through to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::OnDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stockin_detail", TABLE_ROW_DBL_CLICK, &W::OnStockinOpen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_purchase", MENU_ITEM_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_purchase", MENU_ITEM_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_purchase", MENU_ITEM_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_purchase", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_purchase", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_purchase", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_all_purchase", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sort_purchase", BUTTON_CLICK, &W::OnPanelFilter),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset_purchase", BUTTON_CLICK, &W::OnPanelReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_multicheck_purchase", MENU_ITEM_CLICK, &W::OnBatchReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_check_purchase", MENU_ITEM_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_merge_purchase", MENU_ITEM_CLICK, &W::OnMerge),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_purchase", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_again_submit", MENU_ITEM_CLICK, &W::OnResubmit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_abort_purchase", MENU_ITEM_CLICK, &W::OnAbort),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_resume_purchase", MENU_ITEM_CLICK, &W::OnResume),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_part_purchase", MENU_ITEM_CLICK, &W::OnStopWait),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault", MENU_ITEM_CLICK, &W::OnNewFault),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mun_new_fault_rule > li", MENU_ITEM_CLICK, &W::OnFaultRule),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_stop_wait_goods", MENU_ITEM_CLICK, &W::OnClearOnway),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#li_mnu_sort_jos_detail", MENU_ITEM_CLICK, &W::OnOuterQuery),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_design", BUTTON_CLICK, &W::OnDesign),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_tab", ELEMENT_EXPANDED, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#set_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list > tr", POPUP_REQUEST, &W::OnMenu),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      {},
  };
  // The base class sees only events for which the table dispatch returned false.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CPurchaseStockWindow);
