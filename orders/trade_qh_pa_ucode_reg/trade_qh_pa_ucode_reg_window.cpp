/*
 * Builds a batch of scanned piece codes as rows on the page and registers them as arrived in one
 * call. The rows are the store: the repeat check, the count and the save read the codes back from
 * their data-Ucode attributes, so the window keeps no second list in step. TradeUtils judges a
 * scan and does the write, and the window turns the answers into rows, focus and messages.
 * confirmed_ splits the work in two phases: while it is false rows can be added and deleted, and
 * after a successful save they stay frozen until the save button clears them.
 */
#include "orders/trade_qh_pa_ucode_reg/trade_qh_pa_ucode_reg_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/trade_utils/futures_ucodes.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kArrivalCaption[] = L"雀洛管理系统";

// Setting data-Ucode is what makes the row count: until then Rows() passes over a freshly appended
// clone.
void FillArrivalRow(const element& row, const TradeUtils::ArrivalRow& r) {
  SetElemText(row, "[field=Ucode]", r.Ucode);
  SetElemText(row, "[field=SpecBarCode]", r.SpecBarcode);
  SetElemText(row, "[field=TradeNO]", r.TradeNO);
  SetElemText(row, "[field=GoodsNO]", r.GoodsNO);
  SetElemText(row, "[field=GoodsName]", r.GoodsName);
  SetElemText(row, "[field=SpecCode]", r.SpecCode);
  SetElemText(row, "[field=SpecName]", r.SpecName);
  row.set_attribute(L"data-Ucode", r.Ucode.c_str());
  row.set_attribute(L"rec_id", std::to_wstring(r.SpecID).c_str());
}

}  // namespace

const WindowClassRegistration& CTradeQhPAUcodeRegWindow::Registration() {
  static const WindowClassRegistration r{"TradeQhPAUcodeRegWindow",
                                         "CTradeQhPAUcodeRegWindow",
                                         L"trade/trade_qh/trade_qh_purchase_a_ucode_reg.html",
                                         L"采购到货唯一码登记",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

void CTradeQhPAUcodeRegWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#ucode_detail");
  confirmed_ = false;
  FocusScan(false);
}

bool CTradeQhPAUcodeRegWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeQhPAUcodeRegWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnDeleteRow),
      QV_EVENT(HANDLE_MOUSE, "#ucode_detail > tr:not(.header)", MOUSE_DCLICK, &W::OnDeleteRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_ucode", BUTTON_CLICK, &W::OnScanUcode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Children without data-Ucode, such as a header, are skipped. The result is a snapshot, so a
// caller may destroy rows while looping over it without shifting the index of a live child list.
std::vector<element> CTradeQhPAUcodeRegWindow::Rows() const {
  std::vector<element> rows;
  if (!list_) return rows;
  for (unsigned i = 0; i < list_.children_count(); ++i) {
    const element r = list_.child(i);
    if (r.get_attribute(L"data-Ucode")) rows.push_back(r);
  }
  return rows;
}

std::vector<std::wstring> CTradeQhPAUcodeRegWindow::ListedCodes() const {
  std::vector<std::wstring> codes;
  for (const element& r : Rows()) codes.push_back(r.get_attribute(L"data-Ucode", L""));
  return codes;
}

void CTradeQhPAUcodeRegWindow::FocusScan(bool empty) {
  if (empty) SetCtrlText(this, "#edit_ucode", L"");
  if (const element e = FindCtrl(this, "#edit_ucode")) e.set_focus();
}

void CTradeQhPAUcodeRegWindow::OnScanUcode() {
  if (confirmed_) return;
  try {
    // Read before the new row is appended, so the service compares the scan with the earlier rows
    // alone.
    const std::vector<std::wstring> listed = ListedCodes();
    const TradeUtils::ArrivalScan scan = TradeUtils::ScanArrivalUcode(GetCtrlText(this, "#edit_ucode"), listed);
    switch (scan.verdict) {
      case TradeUtils::ArrivalScanVerdict::kRefused:
        ShowMessage(false, scan.message, hwnd());
        FocusScan(false);
        return;
      // A full list leaves the scanned text in place and moves the focus to the save button, as
      // registering the batch is the next step.
      case TradeUtils::ArrivalScanVerdict::kFull:
        ShowMessage(false, scan.message, hwnd());
        if (const element b = FindCtrl(this, "#btn_save")) b.set_focus();
        return;
      case TradeUtils::ArrivalScanVerdict::kListed:
        // Compared in code, not through a selector: the code is outside text.
        for (const element& r : Rows())
          if (r.get_attribute(L"data-Ucode", L"") == scan.row.Ucode) {
            BasicTools::UnselectAllRows(r);
            r.scroll_to_view();
            break;
          }
        FocusScan(true);
        return;
      case TradeUtils::ArrivalScanVerdict::kAdd:
        break;
    }
    // The blank row lives in a separate table of the page. Without it, or without the list,
    // nothing is added and the scanned text stays.
    const element tmpl = root().find_first(L"table.new > tr");
    if (!list_ || !tmpl) return;
    element row = tmpl.clone();
    list_.append(row);
    FillArrivalRow(row, scan.row);
    row.scroll_to_view();
    list_.xcall("unselect_all", {});
    // listed predates the append, hence the plus one: with 4 codes listed before, the count shows
    // 5.
    SetCtrlInt(this, "#goodstotalcount", static_cast<int>(listed.size()) + 1);
    FocusScan(true);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Serves both the button and a double click, and removes one row per call: the first that is
// checked or carries the check attribute. A frozen list is left alone.
bool CTradeQhPAUcodeRegWindow::OnDeleteRow() {
  if (confirmed_ || !list_) return true;
  element chosen;
  for (const element& r : Rows())
    if (r.get_state(htmlayout::STATE_CHECKED) || r.get_attribute(L"check")) {
      chosen = r;
      break;
    }
  if (!chosen) return true;
  if (!AskYesNo(kArrivalCaption, hwnd(), L"你确定删除此记录?")) return true;
  chosen.destroy();
  // Counted again from the page after the removal, so the number follows the rows that are really
  // there.
  SetCtrlInt(this, "#goodstotalcount", static_cast<int>(Rows().size()));
  return true;
}

// Sets the flag and the controls together so they can't disagree. The two masks swap between
// disabling and enabling, and the caption names what the next click of the save button will do.
void CTradeQhPAUcodeRegWindow::SetConfirmed(bool confirmed) {
  confirmed_ = confirmed;
  const unsigned dis = htmlayout::STATE_DISABLED;
  for (const char* sel : {"#edit_ucode", "#btn_del"}) SetCtrlState(this, sel, confirmed ? dis : 0, confirmed ? 0 : dis);
  SetCtrlCaption(this, "#btn_save", confirmed ? L"继续登记" : L"确认登记");
}

void CTradeQhPAUcodeRegWindow::OnSave() {
  if (confirmed_) {
    for (const element& r : Rows()) r.destroy();
    SetCtrlInt(this, "#goodstotalcount", 0);
    // Must come before FocusScan: the scan field is disabled while confirmed, and a disabled field
    // can't take the focus.
    SetConfirmed(false);
    FocusScan(true);
    return;
  }
  if (list_) list_.xcall("unselect_all", {});
  const std::vector<std::wstring> codes = ListedCodes();
  if (codes.empty()) return;
  const TradeUtils::UcodeWrite w = TradeUtils::RegisterUcodeArrivals(codes);
  if (!w.ok) {
    // The changed-state refusal is the workstation's news, not the window's.
    const bool changed = w.message == L"唯一码登记状态已改变，请确认后重试！";
    // The refusal is recognised by its exact text, so the literal above must stay identical to the
    // message the service returns. After any refusal confirmed_ stays false and the rows remain
    // for another try.
    ShowMessage(false, w.message, changed ? nullptr : hwnd());
    return;
  }
  SetConfirmed(true);
  ShowMessage(false, w.message, hwnd());
}

QV_REGISTER_WINDOW(CTradeQhPAUcodeRegWindow);
