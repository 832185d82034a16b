/*
 * Shows the paper size it is handed and one row per printer with its left and top print offsets,
 * then writes both back on save. The offsets live in the workstation's local config table, while
 * the size goes through the caller's own decimals, which the request tuple holds by reference.
 * Reading and saving build their config keys with the same helper, from the company id and the
 * printer name shown in the row. Saving stores the offsets first and touches the caller's size
 * once they are written.
 */
#include "printing/waybill_page_setting/bill_page_setting_window.h"

#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"

using htmlayout::dom::element;

namespace {

// From id 1 up a company has its own offsets per printer; 0 and negative ids use the send bill
// key, which has no company part.
std::string MarginKey(bool left, int logisticId, const std::wstring& printer) {
  return logisticId >= 1 ? WaybillMarginKey(left, logisticId, printer) : SendBillMarginKey(left, printer);
}

decimal ReadMargin(const std::string& key) {
  std::string k = key, v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  s << "select value from config where key=?", soci::use(k), soci::into(v, ind);
  // A missing row, a NULL and text that is no number read as 0, so a printer without stored
  // offsets still gets a row.
  if (!s.got_data() || ind != soci::i_ok || !decimal::IsDecimal(v)) return decimal(0);
  return decimal(v);
}

decimal TextToDecimal(const std::wstring& text) {
  if (!decimal::IsDecimal(text)) return decimal(0);
  decimal d(text);
  return d.IsFinite() ? d : decimal(0);
}

}  // namespace

const WindowClassRegistration& CBillPageSettingWindow::Registration() {
  static const WindowClassRegistration r{"BillPageSetting", "CBillPageSettingWindow",
                                         L"setting/waybill_page_setting.html", L"纸张设置", 800, 450,
                                         0x928C0000, 0x928C0000, 0x80};
  return r;
}

void CBillPageSettingWindow::OnParams(PaperSettingRequest& request) {
  const int logisticId = std::get<0>(request);
  SetCtrlText(this, "#page_width", std::get<1>(request).ToWString(0));
  SetCtrlText(this, "#page_height", std::get<2>(request).ToWString(0));

  std::vector<std::wstring> printers;
  EnumPrinterNames(&printers);
  element tmpl = FindCtrl(this, L"table.temp > tr");
  element table = FindCtrl(this, L"#offset_list table");
  if (!tmpl || !table) return;
  try {
    // The name put into the first cell is what OnSave reads back to build the key, so that cell
    // must hold the bare printer name.
    for (const std::wstring& name : printers) {
      element row = tmpl.clone();
      table.append(row);
      element cell = row.child(0);
      if (cell) cell.set_text(name.c_str());
      SetCtrlText(row, ".page_margin_left", ReadMargin(MarginKey(true, logisticId, name)).ToWString(0));
      SetCtrlText(row, ".page_margin_top", ReadMargin(MarginKey(false, logisticId, name)).ToWString(0));
    }
  } catch (const std::exception&) {
    // The rows filled so far stay; a printer without its row keeps its stored offsets.
  }
}

bool CBillPageSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CBillPageSettingWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CBillPageSettingWindow::OnSave() {
  if (!params_ || !ValidateInputs()) return;
  const int logisticId = std::get<0>(*params_);
  try {
    for (const element& row : FindCtrl(this, L"#offset_list table").select_all(L"tr")) {
      element cell = row.child(0);
      const std::wstring name = cell ? cell.text() : std::wstring();
      for (bool left : {true, false}) {
        std::string k = MarginKey(left, logisticId, name);
        std::string v = qv::WideToUtf8(GetCtrlText(row, left ? ".page_margin_left" : ".page_margin_top", L"0"));
        // A cleared field is stored as 0, which is also how ReadMargin reads a missing value.
        if (v.empty()) v = "0";
        // The write replaces the value under its key, so saving again after a failure part way
        // just repeats the rows already stored.
        LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k),
            soci::use(v);
      }
    }
  } catch (const std::exception& e) {
    // Closing with 1 would let the user believe the offsets were stored.
    ShowMessage(true, L"保存失败：" + LocalWriteFailureText(e), hwnd());
    return;
  }
  // Only now: a failed save that the user then closes leaves the caller's size as it was.
  std::get<1>(*params_) = TextToDecimal(GetCtrlText(this, "#page_width"));
  std::get<2>(*params_) = TextToDecimal(GetCtrlText(this, "#page_height"));
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CBillPageSettingWindow);
