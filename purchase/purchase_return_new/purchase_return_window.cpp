// The purchase-return editor: registration, opening a new or stored return, the
// header pickers, the barcode panel's switch and the event map.
#include "purchase/purchase_return_new/purchase_return_window.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/purchase_utils/purchase_params.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPurchaseReturnWindow::Registration() {
  // Built on the first call and kept for the life of the program; later calls hand out the same
  // object, so the reference stays valid.
  static const WindowClassRegistration r{"PurchaseReturnWindow", "CPurchaseReturnWindow",
                                         L"purchase/purchase_return/purchase_return_new.html", L"采购退货单", 1000, 600,
                                         0x12050000, 0x52050000, 0};
  return r;
}

// Lets go of the page elements the window holds. kept_ is switched to an empty element first,
// since OnCreate attached it to the same element that list_ refers to.
CPurchaseReturnWindow::~CPurchaseReturnWindow() {
  kept_.Attach(element());
  templates_.clear();
  list_ = element();
  header_ = element();
  barcodes_ = element();
}

// The order of steps matters. The list and panel elements and showBarcodeInfo_ must be set before
// LoadReturn, which fills the first and tests the second. FillHeaderDefaults follows because it
// reads the arrival order id that LoadHeader puts on the page. The snapshot is taken last, when
// header and lines stand as opened.
void CPurchaseReturnWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#purchase_list");
  kept_.Attach(list_);
  header_ = FindCtrl(this, "#purchase_new");
  barcodes_ = FindCtrl(this, "#tab_goodsbarcode_list");
  try {
    showBarcodeInfo_ = BasicTools::GetSysConfigInt("trade_bPurchaseOrder_ShowBarcodeInfo");
  } catch (const std::exception&) {
    // A setting that can't be read counts as switched off: the window still opens, without the
    // barcode panel's data.
    showBarcodeInfo_ = 0;
  }
  if (showBarcodeInfo_ == 0) SetCtrlAttr(this, "body", L"nobarcode", L"true");
  const json::value* params = static_cast<const json::value*>(param);
  if (params && params->is_map()) {
    const json::value id = params->get_item(PurchaseUtils::kOrderParamOrderId);
    // Without an integer order id orderId_ stays 0, and the window goes on as a new return.
    if (id.is_int()) {
      orderId_ = id.get(0);
      // Only the exact text "view" opens the return for reading; another or missing type opens it
      // for editing.
      view_ = params->get_item(PurchaseUtils::kOrderParamType).to_string() == L"view";
      LoadReturn(view_);
    }
  }
  if (orderId_ < 1) {
    // A new return starts with no provider and no warehouse chosen.
    for (const char* sel : {"#sel_provider", "#sel_ware"})
      if (element e = FindCtrl(this, sel)) e.set_value(json::value(0));
  }
  FillHeaderDefaults();
  TakeSnapshot();
}

// Fills the page from the stored return: header, check and send flags, newest log line, detail
// lines and, when switched on, the barcode panel. An exception in one step skips the steps after
// it and is told to the user, not passed on to OnCreate.
void CPurchaseReturnWindow::LoadReturn(bool view) {
  try {
    soci::session& s = *CreateDbConnection();
    // A return that is not stored loads an empty header and no lines.
    LoadHeader(s);
    // Returning false ends the reading after the first row. With no row both opened values keep
    // their initial 0.
    ForEachRow(
        "SELECT bChk, bSnd FROM g_purchase_return WHERE OrderID=:OrderID", s,
        [&](const soci::row& r) {
          openedChk_ = static_cast<int>(db::CellInt(r, 0));
          openedSnd_ = static_cast<int>(db::CellInt(r, 1));
          return false;
        },
        {orderId_});
    // Read before the detail lines, so a change logged while these are being bound is newer than
    // the line remembered here.
    loadedLogId_ = LastLogId(s, orderId_, false);
    if (list_) list_.set_attribute(L"row_template", L".import > tr");
    std::set<std::string> data;
    CollectDataColumns("purchase_return__get_detail2", data);
    // One plan serves all rows of the loop, so it has to be built for the very statement that is
    // run below.
    RowBindPlan plan("purchase_return__get_detail2", data);
    ForEachRow(
        "purchase_return__get_detail2", s,
        [&](const soci::row& r) {
          // An empty element from AppendBound turns into false and stops the loop.
          return static_cast<bool>(AppendBound(".import > tr", "purchase_return__get_detail2", r, &plan));
        },
        {orderId_});
    if (list_) list_.remove_attribute(L"row_template");
    if (view) {
      SetReadOnly(true);
      SetCtrlAttr(this, "body", L"show_mode", L"view");
    }
    // Needs both the setting and the panel element; a page without the panel skips the whole
    // block, reconciling included.
    if (showBarcodeInfo_ != 0 && barcodes_) {
      const element templ = Template(".barcodetmp > tr");
      std::set<std::string> barcodeData;
      CollectDataColumns("purchase_return__get_detail_barcode", barcodeData);
      RowBindPlan barcodePlan("purchase_return__get_detail_barcode", barcodeData);
      ForEachRow(
          "purchase_return__get_detail_barcode", s,
          [&](const soci::row& r) {
            if (!templ) return false;
            // Each row gets its own clone, so the template stays unfilled for the next one. The
            // clone is put into the panel before it is bound.
            const element row = templ.clone();
            barcodes_.append(row);
            barcodePlan.Bind(r, row);
            return true;
          },
          {orderId_});
      // Has to wait until all stored barcodes are in the panel, because the panel is read just
      // once for all lines.
      ReconcileAllLines();
    }
  } catch (const std::exception&) {
    purchase_text::Tell(hwnd(), L"加载失败!");
  }
  // Stands outside the try, so the total is worked out from the lines on the page after a failed
  // load too.
  UpdateTotal();
}

// Puts the stored header into the page's controls and reports whether a row was found. Without a
// row the controls keep their content; LoadReturn doesn't use the result.
bool CPurchaseReturnWindow::LoadHeader(soci::session& s) {
  bool found = false;
  ForEachRow(
      "purchase_return__get_order_by_id", s,
      [&](const soci::row& r) {
        found = true;
        // ProviderID, WarehouseID, OrderNO, FlagID, MoneyTotal, RegDate, RegOperatorID, OrderRemark, AOrderID.
        const auto text = [&](std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); };
        const auto number = [&](std::size_t i) { return static_cast<int>(db::CellInt(r, i)); };
        // Cells are taken by position, so the statement's column order must stay as listed above.
        // Column 5, RegDate, is not used here.
        if (element e = FindCtrl(this, "#sel_provider")) e.set_value(json::value(number(0)));
        if (element e = FindCtrl(this, "#sel_ware")) e.set_value(json::value(number(1)));
        if (element e = FindCtrl(this, "#sel_flag")) e.set_value(json::value(number(3)));
        SetCtrlText(this, "[field=OrderNO]", text(2));
        SetCtrlText(this, "[field=RegOperatorID]", std::to_wstring(number(6)));
        SetCtrlText(this, "[field=OrderRemark]", text(7));
        // FillHeaderDefaults reads this id back from the page to look up the arrival order's
        // number.
        SetCtrlText(this, "#edt_orderid", std::to_wstring(number(8)));
        // Shown with four decimals: a stored 12.5 appears as 12.5000.
        SetCtrlText(this, "#goods_count", decimal(text(4)).ToWString(4));
        return false;
      },
      {orderId_});
  // Taken from the selects and not from the row, so the members match what the page shows; 0
  // stands for nothing chosen.
  provider_ = GetCtrlInt(this, "#sel_provider", 0);
  warehouse_ = GetCtrlInt(this, "#sel_ware", 0);
  return found;
}

// Gives a new return its number and operator, and any return the number of its arrival order. A
// stored return keeps the number and operator LoadHeader has set.
void CPurchaseReturnWindow::FillHeaderDefaults() {
  if (orderId_ < 1) {
    std::wstring number;
    try {
      number = BasicTools::GenerateDocumentNo(L"g_purchase_return", L"OrderNO");
    } catch (const std::exception&) {
      // A number that can't be generated leaves the field empty and doesn't keep the window from
      // opening.
      number.clear();
    }
    SetCtrlText(this, "[field=OrderNO]", number);
    SetCtrlText(this, "[field=RegOperatorID]", std::to_wstring(BasicTools::GetCurrentUserId()));
  }
  std::wstring arrival;
  const int aorder = GetCtrlInt(this, "#edt_orderid", 0);
  // An id of 0 or less means no arrival order, and the query is spared.
  if (aorder > 0) {
    try {
      ForEachServerRow(
          "SELECT AOrderNO FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID",
          [&](const soci::row& r) {
            arrival = qv::Utf8ToWide(db::CellText(r, 0));
            return false;
          },
          {aorder});
    } catch (const std::exception&) {
      arrival.clear();
    }
  }
  // Written in every case, so the field is emptied when there is no order, no matching row or a
  // failed query.
  SetCtrlText(this, "#edt_orderno", arrival);
}

// The first argument of set_state names the bits to set, the second those to clear. True therefore
// sets STATE_DISABLED and clears nothing; false sets nothing and clears it. Only elements of class
// "print" inside the header are touched.
void CPurchaseReturnWindow::SetReadOnly(bool readOnly) {
  if (!header_) return;
  for (element e : header_.select_all(L".print"))
    e.set_state(readOnly ? unsigned(htmlayout::STATE_DISABLED) : 0u, readOnly ? 0u : unsigned(htmlayout::STATE_DISABLED));
}

// Only ever sets the marks: passing false leaves an existing mark in place and doesn't remove it.
void CPurchaseReturnWindow::MarkChanged(bool header, bool lines) {
  if (header && header_) header_.set_attribute(L"changed", L"true");
  if (lines && list_) list_.set_attribute(L"changed", L"true");
}

bool CPurchaseReturnWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReturnWindow;
  // The empty entry ends the map and must stay last. Deleting is reached both by its button and by
  // a double click on the list, and one focus entry covers the three editable cells of a line.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_items", BUTTON_CLICK, &W::OnAddItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sel_fit", BUTTON_CLICK, &W::OnAddPacks),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_items", BUTTON_CLICK, &W::OnDeleteItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_list", TABLE_ROW_DBL_CLICK, &W::OnDeleteItems),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_provider", BUTTON_CLICK, &W::OnAddProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_ware", BUTTON_CLICK, &W::OnAddWarehouse),
      QV_EVENT(HANDLE_FOCUS, "[field='Price'],[field='num'],[field='PriceDis']", FOCUS_LOST, &W::OnCellLeft),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnEditFlags),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_to_all", BUTTON_CLICK, &W::OnApplyToAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_order", BUTTON_CLICK, &W::OnTakeArrivalOrder),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_stockcheckorder", BUTTON_CLICK, &W::OnTakeStockChecks),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode_ps", BUTTON_CLICK, &W::OnSwitchBarcodePanel),
      {},
  };
  // An event taken by the map ends here and doesn't reach the change tracking below.
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  if (group == HANDLE_BEHAVIOR_EVENT && prm) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    if ((p->cmd == EDIT_VALUE_CHANGED || p->cmd == SELECT_SELECTION_CHANGED) && p->heTarget) {
      const element target = p->heTarget;
      // The header test looks exactly two levels up: the control's parent must have "bar" as its
      // whole class attribute and be a direct child of header_. A control nested deeper would not
      // mark the header, whereas the list test climbs through any depth.
      const element row = target.parent();
      // A user's change in a header row (provider, warehouse, remark, flag).
      if (row && row.get_attribute(L"class", L"") == L"bar" && row.parent() == header_) MarkChanged(true, false);
      // Any edit typed into a line.
      for (element up = target.parent(); up; up = up.parent())
        if (up == list_) {
          MarkChanged(false, true);
          break;
        }
    }
  }
  // Marking a change doesn't consume the event; the base class still gets it.
  return CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CPurchaseReturnWindow::OnSwitchBarcodePanel() {
  const element body = FindCtrl(this, "body");
  const element panel = FindCtrl(this, "#left_tabs");
  if (!body || !panel) return;
  // The body's attribute is the panel's state, so each click reads it, flips it and sets the
  // panel's display to match.
  const bool show = !body.has_attribute(L"barcode_shown");
  if (show)
    body.set_attribute(L"barcode_shown", L"true");
  else
    body.remove_attribute(L"barcode_shown");
  panel.set_style_attribute(L"display", show ? L"block" : L"none");
}

// The map carries values both ways: Type and bGetData go in, and OperationID is read from it after
// the dialog ends with 1. Any other result leaves provider and select as they were.
void CPurchaseReturnWindow::OnAddProvider() {
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(3));
  m.set_item("bGetData", json::value(1));
  if (RunWindowModalByName("BaseSettingWindow", hwnd(), &m, nullptr) != 1) return;
  const json::value id = m.get_item("OperationID");
  // A missing or non-integer id becomes 0, which ProviderAndWarehouseFirst treats as no provider.
  provider_ = id.is_int() ? id.get(0) : 0;
  if (element select = FindCtrl(this, "#sel_provider")) {
    // Refreshed before the value is set, so that a provider just added is among the options to
    // choose from.
    select.xcall("refresh", {});
    select.set_value(json::value(provider_));
  }
  MarkChanged(true, false);
}

// The same exchange as in OnAddProvider, with Type 1 in place of 3.
void CPurchaseReturnWindow::OnAddWarehouse() {
  json::value m = json::value::make_map();
  m.set_item("Type", json::value(1));
  m.set_item("bGetData", json::value(1));
  if (RunWindowModalByName("BaseSettingWindow", hwnd(), &m, nullptr) != 1) return;
  const json::value id = m.get_item("OperationID");
  warehouse_ = id.is_int() ? id.get(0) : 0;
  if (element select = FindCtrl(this, "#sel_ware")) select.set_value(json::value(warehouse_));
  MarkChanged(true, false);
}

void CPurchaseReturnWindow::OnEditFlags() {
  int kind = 4;
  // The dialog gets a pointer to a local variable, which is valid because the modal call returns
  // before the function does.
  if (RunWindowModalByName("FlagWindow", hwnd(), &kind, nullptr) != 1) return;
  // Only the options are reloaded. No flag is chosen here, so the header isn't marked as changed.
  if (element flags = FindCtrl(this, "#sel_flag")) flags.xcall("refresh", {});
}

// Reads both selects again, as the user may have changed them since the members were last set. The
// provider is tested first: with both missing, only the provider's message appears.
bool CPurchaseReturnWindow::ProviderAndWarehouseFirst() {
  provider_ = GetCtrlInt(this, "#sel_provider", 0);
  warehouse_ = GetCtrlInt(this, "#sel_ware", 0);
  if (provider_ < 1) {
    purchase_text::Tell(hwnd(), L"请先选择供货商");
    return false;
  }
  if (warehouse_ < 1) {
    purchase_text::Tell(hwnd(), L"请先选择仓库");
    return false;
  }
  return true;
}

QV_REGISTER_WINDOW(CPurchaseReturnWindow);
