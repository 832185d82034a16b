/*
 * Fills a start and an end from the caller's map and the current time, then writes the chosen
 * texts back into that same map. The map is shared by pointer from OnCreate to OnSave, so it must
 * stay alive while the window is open. Dates and times are passed through as the widgets' text,
 * without parsing or reformatting.
 */
#include "orders/datetime_selector/datetime_selector_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textfuncs.h"

using htmlayout::dom::element;

namespace {

// The widgets' own text, never a parsed date.
std::wstring WidgetText(CBaseWindow* w, const char* selector) {
  const element e = FindCtrl(w, selector);
  return e ? e.get_attribute(L"value", L"") : std::wstring();
}

}  // namespace

const WindowClassRegistration& CDateTimeSelectorWindow::Registration() {
  static const WindowClassRegistration r{"DateTimeSelectorWindow", "CDateTimeSelectorWindow",
                                         L"trade/common/datetime_selector.html", L"选择时间", 350, 150, 0x12000000,
                                         0x52000000, 0};
  return r;
}

void CDateTimeSelectorWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  // A value that is not a map is treated like a missing one, so later code needs to test only for
  // null.
  if (map_ && !map_->is_map()) map_ = nullptr;
  if (!map_) {
    ShowMessage(false, L"无效的界面交互!", hwnd());
    // The close is posted rather than sent, so it is handled after OnCreate has returned. It
    // carries 2, the same result as a cancel.
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  const std::wstring start = map_->get_item("startdate").to_string();
  // A missing start date falls back to the text of GetDateText(0).
  SetCtrlAttr(this, "#date_begin", L"value", start.empty() ? GetDateText(0) : start);
  // The end starts at this moment.
  const std::wstring now = GetNowText();
  // The current time is cut by position: "2024-05-01 13:45:00" gives the date "2024-05-01" from
  // the first ten characters and the time "13:45:00" from index 11. The length test keeps substr
  // from throwing on a shorter text.
  SetCtrlAttr(this, "#date_end", L"value", now.substr(0, 10));
  SetCtrlAttr(this, "#time_end", L"value", now.size() > 11 ? now.substr(11) : std::wstring());
  const std::wstring title = map_->get_item("title").to_string();
  if (!title.empty()) SetTitle(title.c_str());
}

void CDateTimeSelectorWindow::OnSave() {
  const std::wstring dateBegin = WidgetText(this, "#date_begin");
  const std::wstring timeBegin = WidgetText(this, "#time_begin");
  const std::wstring dateEnd = WidgetText(this, "#date_end");
  const std::wstring timeEnd = WidgetText(this, "#time_end");
  // The first failing check decides the message. Only the two dates are required here; the map is
  // tested again because the window can still receive clicks until the posted close is handled.
  const wchar_t* refusal = dateBegin.empty() ? L"请输入开始日期!"
                           : dateEnd.empty() ? L"请输入结束日期!"
                           : !map_           ? L"无效的界面交互!"
                                             : nullptr;
  if (refusal) {
    ShowMessage(false, refusal, hwnd());
    return;
  }
  // Nothing is written before all checks have passed, so a refused or cancelled dialog leaves the
  // caller's map as it was. The joined values put one space between the parts, as in "2024-05-01
  // 08:00:00".
  map_->set_item("date_begin", json::value(dateBegin));
  map_->set_item("date_end", json::value(dateEnd));
  map_->set_item("time_begin", json::value(timeBegin));
  map_->set_item("time_end", json::value(timeEnd));
  map_->set_item("datetime_begin", json::value(dateBegin + L" " + timeBegin));
  map_->set_item("datetime_end", json::value(dateEnd + L" " + timeEnd));
  CloseWithResult(this, 1);
}

void CDateTimeSelectorWindow::OnCancel() {
  CloseWithResult(this, 2);
}

bool CDateTimeSelectorWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using W = CDateTimeSelectorWindow;
  // Save is matched by id, cancel by class, so several elements of the page can act as cancel.
  static const EventMapEntry map[] = {
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, "#btn_save", htmlayout::BUTTON_CLICK, &W::OnSave),
      QV_EVENT(htmlayout::HANDLE_BEHAVIOR_EVENT, ".btn_cancel", htmlayout::BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CDateTimeSelectorWindow);
