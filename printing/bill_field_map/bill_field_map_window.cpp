/*
 * Lets the user give other captions to a list of fields, one table row per list entry with the
 * shown caption beside an edit box. The window works directly on the caller's vector, which must
 * outlive it and keep its size and order while it is open. An entry's index, stored on its row,
 * leads back from the row to the entry on saving. The window closes with 1 after saving and with 2
 * on cancel.
 */
#include "printing/bill_field_map/bill_field_map_window.h"

#include <string>

#include "app/base/validation.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CBillFieldMapWindow::Registration() {
  static const WindowClassRegistration r{"CBillFieldMapWindow", "CBillFieldMapWindow",
                                         L"setting/design_setting/bill_field_map.html", L"数值关联", 1000, 700,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CBillFieldMapWindow::OnCreate(void* param) {
  CBaseWindow::OnCreate(param);
  list_ = FindCtrl(this, "#field_list");
  // Without a list captions_ stays null, which filling and saving both check before they touch it.
  if (!param) {
    ShowMessage(false, L"无效的传入参数!", hwnd());
    return;
  }
  captions_ = static_cast<std::vector<BillFieldCaption>*>(param);
  FillFieldCaptionList();
}

void CBillFieldMapWindow::FillFieldCaptionList() {
  if (!list_ || !captions_) return;
  htmlayout::Document& doc = *list_.document();
  for (size_t k = 0; k < captions_->size(); ++k) {
    const BillFieldCaption& c = (*captions_)[k];
    element tr = element::create(doc, L"tr");
    list_.append(tr);
    // The index counts from 0: the third entry is marked "2", and saving finds it again with
    // [field_pos='2'].
    tr.set_attribute(L"field_pos", std::to_wstring(k));
    element name = element::create(doc, L"td", c.caption);
    tr.append(name);
    element cell = element::create(doc, L"td");
    tr.append(cell);
    element edit = element::create(doc, L"input");
    edit.set_attribute(L"type", L"text");
    edit.set_attribute(L"class", L"caption_edit");
    cell.append(edit);
    edit.set_value(json::value(c.newCaption));
  }
}

bool CBillFieldMapWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CBillFieldMapWindow::OnConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &CBillFieldMapWindow::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CBillFieldMapWindow::OnCancel() { CloseWithResult(this, 2); }

void CBillFieldMapWindow::OnConfirm() {
  if (captions_ && list_) {
    for (size_t k = 0; k < captions_->size(); ++k) {
      element row = list_.find_first(L"[field_pos='" + std::to_wstring(k) + L"']");
      const std::wstring shown = row ? GetElemText(row, "td:first-child") : std::wstring();
      // The row must still show the caption it was built from. A row that is gone reads as empty
      // text, and a mismatch keeps the window open.
      if (shown != (*captions_)[k].caption) {
        ShowMessage(false, L"关联失败!", hwnd());
        return;
      }
      (*captions_)[k].newCaption = GetElemText(row, "input.caption_edit");
    }
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CBillFieldMapWindow);
