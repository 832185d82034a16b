#include "orders/common/platform_order_list.h"

#include <string>

#include "app/base/base_window.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace PlatformOrderList {

json::value Page(const element& list, const char* key, const std::vector<json::value>& values) {
  json::value result;
  if (!list) return result;
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  list.xcall("page_bind", args, &result);
  return result;
}

void RunSearch(CBaseWindow* window, const element& list, const Search& search) {
  if (search.refusal) {
    ShowMessage(false, search.refusal, window->hwnd());
    return;
  }
  if (search.key) Page(list, search.key, search.values);
}

element EventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p && p->he && p->he.tag() == L"tr" ? p->he : element();
}

void ShowOrder(CBaseWindow* window, const element& row, const element& goods, const char* goodsKey,
               const json::value& billId) {
  const element customerRemark = row.find_first(L"td[field='CustomerRemark']");
  const element remark = row.find_first(L"td[field='Remark']");
  SetCtrlText(window, "#customer_remark", customerRemark ? customerRemark.text() : std::wstring());
  SetCtrlText(window, "#remark", remark ? remark.text() : std::wstring());
  if (!goods) return;
  json::value result;
  goods.xcall("bind", {json::value(goodsKey), billId}, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(false, result.get_item("error").to_string(), window->hwnd());
}

}  // namespace PlatformOrderList
