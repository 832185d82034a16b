/*
 * Fills a read-only card from a JSON map that the opener hands to OnCreate: a caption, an optional
 * legend, and a statement name with its filter value, which the page element #fd_info turns into
 * content through its bind call. No member keeps any of it, so after OnCreate the code here only
 * handles the cancel button.
 */
#include "money/money_postage_detail/money_postage_detail_window.h"

#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CMoneyPostageDetailWindow::Registration() {
  static const WindowClassRegistration r{"MoneyPostageDetailWindow",
                                         "CMoneyPostageDetailWindow",
                                         L"money/money_settle/money_postage_detail.html",
                                         L"详细信息",
                                         600,
                                         400,
                                         0x92CC0000,
                                         0x92CC0000,
                                         0};
  return r;
}

CMoneyPostageDetailWindow::~CMoneyPostageDetailWindow() = default;

// The cast from void* is unchecked, so the opener must pass a json::value pointer; the test after
// it catches only null and values that are not maps. Title and legend are set even when the page
// has no #fd_info.
void CMoneyPostageDetailWindow::OnCreate(void* param) {
  const element info = FindCtrl(this, "#fd_info");
  const auto* map = static_cast<const json::value*>(param);
  if (!map || !map->is_map()) return ShowMessage(false, L"无效的界面交互,请重新打开该界面!", hwnd());
  SetTitle(map->get_item("title").to_string().c_str());
  const std::wstring legend = map->get_item("legend_title").to_string();
  if (!legend.empty()) SetCtrlText(this, "#lg_title", legend);
  if (!info) return;
  // An absent sqlwhere becomes an empty string, so bind gets two arguments either way.
  json::value filter = map->get_item("sqlwhere");
  if (filter.is_undefined()) filter = json::value(L"");
  info.xcall("bind", {json::value(map->get_item("sqlname").to_string()), filter});
}

bool CMoneyPostageDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyPostageDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CMoneyPostageDetailWindow::OnClose() {
  htmlayout::CCoolWindow::CloseWithResult(this, 2);
}

QV_REGISTER_WINDOW(CMoneyPostageDetailWindow);
