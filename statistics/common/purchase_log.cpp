/*
 * Builds a catalog key from the derived window's prefix and a suffix, binds it to the log list and
 * reports a failed load. The page opens with the full list; a search, the period tree or the
 * cancel button each replace it with another key, so the last action decides what is shown.
 * Derived windows supply the prefix, the document editor and the message for a row without an id.
 */
#include "statistics/common/purchase_log.h"

#include <cwchar>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/platform_order_list.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "statistics/common/log_browser.h"

using htmlayout::dom::element;

CPurchaseLogWindow::~CPurchaseLogWindow() {
  list_ = element();
}

void CPurchaseLogWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#log_list");
  OnShowAll();
}

bool CPurchaseLogWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseLogWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnShowAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tr_account", SELECT_SELECTION_CHANGED, &W::OnTreeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#log_list", TABLE_ROW_DBL_CLICK, &W::OnRowDblClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// The key is prefix, "_log_" and suffix: "purchaseorder" with "today" gives
// "purchaseorder_log_today".
void CPurchaseLogWindow::Bind(const char* suffix, const std::vector<json::value>& values) {
  const std::string key = std::string(KeyPrefix()) + "_log_" + suffix;
  if (const auto failed = sta_log::PageBind(list_, key.c_str(), values))
    ShowMessage(false, L"获取数据失败：" + *failed, hwnd());
}

void CPurchaseLogWindow::OnShowAll() {
  Bind("list");
}

void CPurchaseLogWindow::OnSearch() {
  searchStyle_ = GetCtrlInt(this, "#search_style", 0);
  // Blank input stops here and leaves the list as it was; after a bind the box is emptied. The
  // number is bound as typed, operator and text as contains patterns.
  const std::wstring text = GetCtrlText(this, "#search_text", L"");
  if (Trim(text).empty()) return ShowMessage(false, L"请输入搜索内容！", hwnd());
  if (searchStyle_ == 1)
    Bind("searchno", {json::value(text)});
  else if (searchStyle_ == 2)
    Bind("searchname", {json::value(sta_log::ContainsPattern(text))});
  else if (searchStyle_ == 3)
    Bind("searchlog", {json::value(sta_log::ContainsPattern(text))});
  else if (list_)
    list_.xcall("clear_all", {});
  SetCtrlText(this, "#search_text", L"");
}

bool CPurchaseLogWindow::OnTreeChanged(const element& tree, void*) {
  element option = tree.find_first(L"option:current");
  if (!option) option = tree.find_first(L"option:checked");
  const wchar_t* text = option ? option.get_attribute(L"value") : nullptr;
  // A missing option or value counts as 0, the full list. Positive values change nothing.
  const int value = text && *text ? static_cast<int>(std::wcstol(text, nullptr, 10)) : 0;
  if (value == 0)
    Bind("list");
  else if (value == -1)
    Bind("today");
  else if (value == -2)
    Bind("yestoday");
  else if (value == -3)
    Bind("month");
  else if (value < -3 && list_)
    list_.xcall("clear_all", {});
  return true;
}

void CPurchaseLogWindow::OnExport() {
  sta_log::ExportList(list_, hwnd());
}

bool CPurchaseLogWindow::OnRowDblClick(const element&, void* params) {
  const element row = PlatformOrderList::EventRow(params);
  const int id = row ? row.get_attribute_int(L"rec_id", 0) : 0;
  if (id <= 0) {
    ShowMessage(false, InvalidRowText(), hwnd());
    return false;
  }
  // Only a result of 1 from the editor reloads the list; other results leave it alone.
  if (OpenDocument(id) == 1 && list_) list_.xcall("refresh", {});
  return true;
}
