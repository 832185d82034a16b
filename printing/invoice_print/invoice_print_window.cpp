/*
 * Shows the invoice data of one order in a window. OnCreate takes the TradeID, lets the goods list
 * bind itself to it, reads receiver, title and total from the order row, and adds the current
 * local time. The database work sits in one try block, so a failure in any step ends in a single
 * message.
 */
#include "printing/invoice_print/invoice_print_window.h"

#include <soci/soci.h>

#include <ctime>
#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CPrintInvoiceWindow::Registration() {
  static const WindowClassRegistration r{"PrintInvoiceWindow", "CPrintInvoiceWindow",
                                         L"trade/trade_print/invoice_print.html", L"打印发票", 850, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CPrintInvoiceWindow::OnCreate(void* param) {
  // A null parameter becomes TradeID 0 instead of being followed.
  tradeId_ = param ? *static_cast<int*>(param) : 0;
  try {
    if (const element list = FindCtrl(this, "#tradegoodslist"))
      list.xcall("bind", {json::value("trade_print__invoice"), json::value(tradeId_)});
    // These stay empty when no row matches, and the fields are then set to empty text.
    std::string sndTo, title, total;
    ForEachServerRow(
        "SELECT SndTo, InvoiceTitle, GoodsTotal FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          sndTo = db::CellText(r, 0);
          title = db::CellText(r, 1);
          total = db::CellText(r, 2);
          // One order has one row, so false ends the reading after the first.
          return false;
        },
        {tradeId_});
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    wchar_t stamp[32];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 give 2024-03. The full stamp has 19
    // characters, well within the 32 of the buffer.
    std::swprintf(stamp, 32, L"%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    SetCtrlText(this, "#time", stamp);
    SetCtrlText(this, "#txt_sndto", qv::Utf8ToWide(sndTo));
    SetCtrlText(this, "#invlicetitle", qv::Utf8ToWide(title));
    SetCtrlText(this, "#txt_goodstotal", qv::Utf8ToWide(total));
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    win::SetFocus(hwnd());
  }
}

bool CPrintInvoiceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPrintInvoiceWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// What the invoice prints is not settled; the button stays without an action.
void CPrintInvoiceWindow::OnPrint() {}

QV_REGISTER_WINDOW(CPrintInvoiceWindow);
