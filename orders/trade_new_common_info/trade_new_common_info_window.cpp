#include "orders/trade_new_common_info/trade_new_common_info_window.h"

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

struct CommonInfoField {
  const char* selector;
  const char* key;
};
constexpr CommonInfoField kNewCommonInfoFields[] = {
    {"#logistic", "logistic"},   {"#shop", "shopid"},         {"#warehouse", "warehouse"},
    {"#accounttype", "accounttype"}, {"#tradetype", "tradetype"}, {"#tradeflag", "tradeflag"},
    {"#binvoice", "binvoice"},
};

}  // namespace

const WindowClassRegistration& CTradeCommonInfo::Registration() {
  static const WindowClassRegistration r{"TradeCommonInfoWindow", "CTradeCommonInfo",
                                         L"trade/trade_new/trade_common_info.html", L"修改订单信息", 520, 400,
                                         0x92C80000, 0x92C80000, 0};
  return r;
}

void CTradeCommonInfo::OnCreate(void* param) { map_ = static_cast<json::value*>(param); }

void CTradeCommonInfo::OnConfirm() {
  if (map_ && map_->is_map()) {
    for (const CommonInfoField& f : kNewCommonInfoFields) {
      map_->set_item(f.key, json::value(GetCtrlText(this, f.selector, L"0")));
    }
  }
  CloseWithResult(this, 1);
}

bool CTradeCommonInfo::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CTradeCommonInfo::OnConfirm),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeCommonInfo);
