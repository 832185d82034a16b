/*
 * Ties the page for reviewing purchase orders to a shared desk object and shared handlers.
 * OnCreate sets the desk to review mode, attaches it to the page and binds its lists. After that,
 * HandleEvent routes clicks, menu items and selections to handlers inherited from the base class,
 * since this class declares none of its own. The desk has to be attached before anything else uses
 * it.
 */
#include "purchase/purchase_review/purchase_review_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPurchaseReviewWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseReviewWindow", "CPurchaseReviewWindow",
                                         L"purchase/purchase_order/purchase_review.html", L"采购单审核", 1000, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

// Exceptions stop here and are shown as a message, so a failed binding leaves the window open with
// whatever was filled before it.
void CPurchaseReviewWindow::OnCreate(void*) {
  try {
    purchase_list::ListSetup setup;
    // Has to be set before Attach, which receives the setup.
    setup.review = true;
    // Comes first: BindFixed and detail_ below are used on the attached desk.
    desk_.Attach(element(root()), hwnd(), setup);
    desk_.BindFixed();
    // Names the statement for the order lines without an order id, as no row has been clicked yet.
    if (desk_.detail_) desk_.detail_.xcall("attach", {json::value("purchase_mgr__get_detail_byorderid")});
  } catch (const std::exception& e) {
    ShowMessageA(true, e.what(), nullptr);
  }
}

// Buttons and menu items for the same action share a handler, so a change to OnReview, for
// example, affects both ways of starting it.
bool CPurchaseReviewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReviewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::OnDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_new_purchase", MENU_ITEM_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_purchase", MENU_ITEM_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_purchase", MENU_ITEM_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_purchase", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_purchase", BUTTON_CLICK, &W::OnModify),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_purchase", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnCause),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_class", SELECT_SELECTION_CHANGED, &W::OnClass),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_purchase", MENU_ITEM_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_multicheck_purchase", MENU_ITEM_CLICK, &W::OnBatchReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_check_purchase", MENU_ITEM_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_check_purchase", BUTTON_CLICK, &W::OnReview),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_merge_purchase", MENU_ITEM_CLICK, &W::OnMerge),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_tab", ELEMENT_EXPANDED, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#set_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnFlagManager),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      {},
  };
  // What the map does not handle goes straight to CEmbeddedWindow, so a new control on the page
  // needs an entry above before its shared handler runs.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CPurchaseReviewWindow);
