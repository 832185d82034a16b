/*
 * Looks up the parcel trace of one platform order and lays it out in the dialog. OnCreate runs the
 * server command, walks down the JSON reply to trace_list, appends the steps and then fills the
 * four fields. A failed command, a refused code or a reply without a usable trace goes to Fail,
 * which tells the reason and closes the dialog.
 */
#include "orders/logistics_trace_search/logistics_trace_search_window.h"

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "orders/common/logistic_trace_rows.h"
#include "platform/base/textconv.h"
#include "services/ext_command/ext_command.h"

using htmlayout::dom::element;

const WindowClassRegistration& CLogisticsTraceSearchWindow::Registration() {
  static const WindowClassRegistration r{"LogisticsTraceSearchWindow", "CLogisticsTraceSearchWindow",
                                         L"trade/logistic_syn/logistics_trace_search.html", L"物流信息查询", 600,
                                         400, 0x120C0000, 0x520C0000, 0};
  return r;
}

void CLogisticsTraceSearchWindow::Fail(const std::wstring& message) {
  ShowMessage(false, message, hwnd());
  CloseWithResult(this, 1);
}

void CLogisticsTraceSearchWindow::OnCreate(void* param) {
  if (const auto* map = static_cast<const json::value*>(param)) param_ = *map;
  const std::wstring tradeNo2 = LogisticTraceText(param_, "TradeNO2");
  const json::value shop = param_.is_map() ? param_.get_item("ShopID") : json::value();
  const int shopId = shop.is_int() ? shop.get(0) : 0;
  // Success is 1 here, so the starting 0 already means failure.
  int code = 0;
  std::wstring text;
  try {
    ExtCommand("logistics", "logistics_trace_search_cmd").Arg(tradeNo2).Arg(shopId).Answer(code).Answer(text).Run();
  } catch (const std::exception&) {
    Fail(L"查询出现异常!");
    return;
  }
  if (code != 1) {
    Fail(text);
    return;
  }
  answer_ = json::value::parse_json(qv::WideToUtf8(text));
  // Each level is read only when its parent is a map; anything else becomes an undefined value
  // that the check below turns away.
  const json::value trace = answer_.is_map() ? answer_.get_item("trace_list") : json::value();
  const json::value attributes = trace.is_map() ? trace.get_item("@attributes") : json::value();
  const json::value list = attributes.is_map() ? attributes.get_item("list") : json::value();
  // The list flag has to be the string "true"; a JSON boolean true is refused as well.
  if (!trace.is_map() || trace.length() == 0 || !list.is_string() || list.to_string() != L"true") {
    Fail(L"查询失败:" + LogisticTraceText(answer_, "sub_msg"));
    return;
  }
  AppendLogisticTraceSteps(FindCtrl(this, "#transit_step_info"), FindCtrl(this, "#info_temp > tr"),
                           trace.get_item("transit_step_info"));
  // A member the answer lacks leaves its field as it is.
  const std::pair<const char*, const char*> fields[] = {
      {"#edit_company", "company_name"}, {"#edit_logistic", "out_sid"}, {"#edit_status", "status"}, {"#edit_trade", "tid"}};
  // The trace's own member wins over the one at the top level: with tid in both, the one inside
  // trace_list is shown. A member present as null empties its field.
  for (const auto& [selector, member] : fields)
    if (!trace.get_item(member).is_undefined() || !answer_.get_item(member).is_undefined()) {
      const json::value v = trace.get_item(member).is_undefined() ? answer_.get_item(member) : trace.get_item(member);
      if (element e = FindCtrl(this, selector)) e.set_text(v.is_null() ? std::wstring() : v.to_string());
    }
}

QV_REGISTER_WINDOW(CLogisticsTraceSearchWindow);
