#include "orders/trade_detail/trade_detail_window.h"

#include <cwchar>
#include <exception>
#include <stdexcept>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

const char kHeaderKey[] = "trade_chk__get_all_tradeinfo_by_tradeid";

// The `val` of a dropdown's current option, 0 without one.
int CurrentOptionVal(const element& dropdown) {
  element option = dropdown ? dropdown.find_first(L"popup > option:current") : element();
  return option ? option.get_attribute_int(L"val", 0) : 0;
}

}  // namespace

const WindowClassRegistration& CTradeDetailWindow::Registration() {
  static const WindowClassRegistration r{"TradeDetailWindow", "CTradeDetailWindow", L"trade/common/trade_detail.html",
                                         L"订单明细", 1000, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CTradeDetailWindow::~CTradeDetailWindow() {
  baseInfo_ = goodsList_ = logList_ = element();
}

void CTradeDetailWindow::OnCreate(void* param) {
  tradeId_ = param ? *static_cast<const int*>(param) : 0;
  // Without an order the handles stay empty, so no tab ever runs a statement.
  if (tradeId_ < 1) return;
  try {
    baseInfo_ = FindCtrl(this, "#trade_baseinfo");
    goodsList_ = FindCtrl(this, "#trade_goodslist");
    logList_ = FindCtrl(this, "#trade_loglist");
    LoadRegions();
    if (!baseInfo_) throw std::runtime_error("no header panel");
    baseInfo_.xcall("bind", {json::value(kHeaderKey), json::value(tradeId_)});
    baseInfo_.set_attribute(L"loaded", L"1");
  } catch (const std::exception&) {
    ShowMessage(false, L"加载失败！", hwnd());
  }
}

void CTradeDetailWindow::LoadRegions() {
  element province = FindCtrl(this, "#sd_province");
  element city = FindCtrl(this, "#sd_city");
  element town = FindCtrl(this, "#sd_town");
  if (!province) return;
  province.xcall("bind_select", {json::value("common__get_all_province")});
  const int provinceId = CurrentOptionVal(province);
  if (!provinceId || !city) return;
  city.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(provinceId)});
  const int cityId = CurrentOptionVal(city);
  if (!cityId || !town) return;
  town.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(cityId)});
}

void CTradeDetailWindow::LoadOnce(const element& target, const char* key) {
  if (!target) return;
  const std::wstring loaded = target.get_attribute(L"loaded", L"");
  if (!loaded.empty() && std::wcstol(loaded.c_str(), nullptr, 10) != 0) return;
  // A failed bind leaves the list empty; the list reports it in its result only.
  target.xcall("bind", {json::value(key), json::value(tradeId_)});
  target.set_attribute(L"loaded", L"1");
}

bool CTradeDetailWindow::OnTabActivated(const element&, void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  const element tab = p ? p->he : element();
  if (!tab || !tab.test(L".tabs > .strip > div[panel]")) return false;
  struct TabRow {
    const wchar_t* panel;
    const wchar_t* exportStyle;
    element CTradeDetailWindow::*target;
    const char* key;
  };
  static const TabRow kTabs[] = {
      {L"trade_baseinfo", L"display:none", &CTradeDetailWindow::baseInfo_, kHeaderKey},
      {L"trade_goodsinfo", L"display:block", &CTradeDetailWindow::goodsList_, "trade_chk__trade_goodslist3"},
      {L"trade_loginfo", L"display:none", &CTradeDetailWindow::logList_, "trade_chk__trade_log"},
  };
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  for (const TabRow& row : kTabs) {
    if (!SameTextIgnoringCase(panel, row.panel)) continue;
    if (element button = FindCtrl(this, "#btn_export")) button.set_attribute(L"style", row.exportStyle);
    LoadOnce(this->*row.target, row.key);
    break;
  }
  return true;
}

void CTradeDetailWindow::OnClose() {
  CloseWithResult(this, 2);
}

void CTradeDetailWindow::OnExport() {
  try {
    ListExport::ExportListData(goodsList_ ? goodsList_ : FindCtrl(this, "#trade_goodslist"), hwnd(),
                               ListExport::ExportListOptions(), nullptr);
  } catch (const std::exception&) {
    ShowMessage(false, L"导出excel失败！", hwnd());
  }
}

bool CTradeDetailWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".tabs", ACTIVATE_CHILD, &CTradeDetailWindow::OnTabActivated),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &CTradeDetailWindow::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &CTradeDetailWindow::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeDetailWindow);
