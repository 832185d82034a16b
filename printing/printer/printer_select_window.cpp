/*
 * Shows and stores which printer each bill kind uses, and opens the template window that belongs
 * to a kind. The table kRows drives it all: OnCreate fills and enables the rows, OnSave writes
 * them to the local config, and OnTemplateButton looks up the row of the clicked button. kind_
 * decides only what is enabled; a save covers the whole table, so OnCreate has to load every row
 * first. The caller gets 1 after a save and 2 after a cancel.
 */
#include "printing/printer/printer_select_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

namespace {

// One bill kind as the dialog sees it: select and button are CSS selectors in the page, window is
// the name a window is registered under. button and window are null together, so a test of button
// also guards window.
struct PrinterRow {
  int kind;
  const wchar_t* select;
  const wchar_t* button;  // null: the kind has no template
  const char* window;     // null: nothing is opened
};

// In the order the rows are saved.
const PrinterRow kRows[] = {
    {kWaybillPrinter, L"#waybill_printer", L"#btn_waybill_temp", "BaseSettingWindow"},
    {kSendBillPrinter, L"#sendbill_printer", L"#btn_sendbill_page_setting", "SendBillDesignWindow"},
    {kReturnBillPrinter, L"#returnbill_printer", L"#btn_returnbill_page_setting", "ReturnBillDesignWindow"},
    {kCollectBillPrinter, L"#collectbill_printer", L"#btn_collectbill_page_setting", "SendBillCollectDesignWindow"},
    {kSingleCollectBillPrinter, L"#singlecollectbill_printer", L"#btn_singlecollectbill_page_setting",
     "SendBillSingleCollectDesignWindow"},
    {kSalesBillPrinter, L"#salesbill_printer", L"#btn_salesbill_page_setting", "SalesBillDesignWindow"},
    {kPurchaseOrderPrinter, L"#purchase_order_printer", L"#btn_purchase_order_page_setting",
     "PurchaseOrderTemplateWindow"},
    {kPurchaseAOrderPrinter, L"#purchase_aorder_printer", L"#btn_purchase_aorder_page_setting",
     "PurchaseAOrderTemplateWindow"},
    {kSellbackPrinter, L"#sellback_printer", L"#btn_sellback_page_setting", "SellbackPrintDesignWindow"},
    {kProcessPrinter, L"#process_printer", L"#btn_process_page_setting", "GoodsProcessPrintDesignWindow"},
    {kOtherBillPrinter, L"#other_printer", nullptr, nullptr},
};

// The texts are copied into locals because soci::use binds variables by reference until the
// statement runs at the end of the expression. A database error passes through to OnSave, which
// reports it.
void WriteConfig(const char* key, const std::string& value) {
  std::string k = key, v = value;
  LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
}

}  // namespace

const WindowClassRegistration& CPrinterSelectWindow::Registration() {
  // The settings dialogs' style group.
  static const WindowClassRegistration r{"select_printer", "CPrinterSelectWindow", L"setting/printer.html",
                                         L"打印机设置", 450, 250, 0x928C0000, 0x928C0000, 0x80};
  return r;
}

void CPrinterSelectWindow::OnCreate(void* param) {
  kind_ = param ? *static_cast<int*>(param) : 0;
  // 0 stands for "all rows": 12 or -1 becomes 0, while 5 stays 5.
  if (kind_ < 1 || kind_ > 11) kind_ = 0;

  std::vector<std::wstring> printers;
  EnumPrinterNames(&printers);
  for (const PrinterRow& row : kRows)
    AppendOptionElements(printers, FindCtrl(this, std::wstring(row.select) + L" > popup"));

  for (const PrinterRow& row : kRows) {
    // Fresh for each row, so a failed read leaves the field empty instead of showing the printer
    // of the row before.
    std::wstring name;
    try {
      ReadBillPrinterName(row.kind, &name);
    } catch (const std::exception&) {
    }
    // A stored printer that is gone stays selectable, so saving another kind's row
    // does not silently clear this one.
    if (!name.empty() && std::find(printers.begin(), printers.end(), name) == printers.end())
      AppendOptionElements({name}, FindCtrl(this, std::wstring(row.select) + L" > popup"));
    SetCtrlText(this, row.select, name);
  }
  // Asking is the default: no row, a null value or a failed read leaves 1. A stored "0" gives 0,
  // and so does text that is no number, through atoi.
  int ask = 1;
  try {
    std::string v;
    soci::indicator ind = soci::i_null;
    soci::session& s = LocalConfigSession();
    s << "select value from config where key='show_printer_dlg'", soci::into(v, ind);
    if (s.got_data() && ind == soci::i_ok) ask = std::atoi(v.c_str());
  } catch (const std::exception&) {
  }
  SetCtrlInt(this, "#show_printer_dlg", ask);

  // Nothing here sets the disabled state, it is only taken away, so a row is locked only if the
  // page starts it that way. Opened with kSalesBillPrinter, just #salesbill_printer and its button
  // are released.
  for (const PrinterRow& row : kRows) {
    const bool mine = kind_ == 0 || kind_ == row.kind;
    if (!mine) continue;
    SetCtrlState(this, row.select, 0, htmlayout::STATE_DISABLED);
    if (row.button) SetCtrlState(this, row.button, 0, htmlayout::STATE_DISABLED);
  }
}

bool CPrinterSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CPrinterSelectWindow::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &CPrinterSelectWindow::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "button[template]", BUTTON_CLICK, &CPrinterSelectWindow::OnTemplateButton),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CPrinterSelectWindow::OnSave() {
  try {
    for (const PrinterRow& row : kRows)
      WriteConfig(BillPrinterKey(row.kind), qv::WideToUtf8(GetCtrlText(this, row.select, L"")));
    int ask = GetCtrlInt(this, "#show_printer_dlg", 1);
    LocalConfigSession() << "insert or replace into config(key, value) values('show_printer_dlg', ?)",
        soci::use(ask);
  } catch (const std::exception& e) {
    // Closing with 1 would print on a printer the user believes was stored.
    ShowMessage(true, L"保存失败：" + LocalWriteFailureText(e), hwnd());
    return;
  }
  CloseWithResult(this, 1);
}

void CPrinterSelectWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CPrinterSelectWindow::OnTemplateButton(const element& button) {
  // The event map catches every button with a template attribute, so the row is found by testing
  // the button against each selector. The row without a button is skipped, as it has no selector
  // to test.
  for (const PrinterRow& row : kRows) {
    if (!row.button || !button.test(row.button)) continue;
    if (row.kind == kWaybillPrinter) {
      // The logistics companies in browse mode, where their waybill templates live.
      json::value prm = json::value::make_map();
      prm.set_item("Type", json::value(4));
      prm.set_item("bGetData", json::value(0));
      // prm can be a local because the modal call returns only after the window has closed.
      RunWindowModalByName(row.window, hwnd(), &prm, nullptr);
    } else {
      RunWindowModalByName(row.window, hwnd(), nullptr, nullptr);
    }
    return true;
  }
  return false;
}

QV_REGISTER_WINDOW(CPrinterSelectWindow);
