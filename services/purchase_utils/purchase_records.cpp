/*
 * Maps order status codes to display text, and packs or reads the json maps that the purchase
 * order editor and the order picker are opened with. The keys are the contract with those windows,
 * so a renamed key must change on both sides.
 */
#include "services/purchase_utils/purchase_records.h"

#include "services/purchase_utils/purchase_params.h"

#include <cwchar>

namespace PurchaseUtils {

// The code is the index into kTexts, so the texts must keep the order of PurchaseOrderStatus: 3
// gives 部分到货, while 11 or -1 gives an empty text.
const wchar_t* PurchaseOrderStatusText(int status) {
  static const wchar_t* const kTexts[] = {L"待审核", L"执行中", L"被取消", L"部分到货", L"已到货", L"已完成",
                                          L"被中止", L"递交失败", L"接单失败", L"已接单", L"递交中"};
  return status >= 0 && status <= 10 ? kTexts[status] : L"";
}

// A null type is stored as empty text, for which the editor shows an empty page.
json::value OrderEditorParams(const wchar_t* type, int orderId) {
  json::value m = json::value::make_map();
  m.set_item(kOrderParamType, json::value(type ? type : L""));
  m.set_item(kOrderParamOrderId, json::value(orderId));
  return m;
}

json::value AutoOrderEditorParams(const std::vector<SuggestedLine>& lines, int providerId,
                                  const std::wstring& warehouseIds) {
  json::value data = json::value::make_array();
  for (const SuggestedLine& l : lines) {
    json::value item = json::value::make_map();
    item.set_item("SpecID", json::value(l.SpecID));
    item.set_item("Count", json::value(l.Count));
    data.append(item);
  }
  json::value m = json::value::make_map();
  m.set_item(kOrderParamType, json::value(L"auto"));
  m.set_item(kOrderParamData, data);
  m.set_item(kOrderParamProviderId, json::value(providerId));
  m.set_item(kOrderParamWarehouseId, json::value(warehouseIds));
  return m;
}

json::value OrderPickParams(int orderState) {
  json::value m = json::value::make_map();
  m.set_item("OrderID", json::value(0));
  m.set_item("OrderNO", json::value(L""));
  m.set_item("OrderState", json::value(orderState));
  m.set_item("Remark", json::value(L""));
  return m;
}

// A value that is no int is parsed from its text up to the first non-digit: "12" gives 12, "abc"
// gives 0.
int OrderPickInt(const json::value& params, const char* key) {
  const json::value v = params.get_item(key);
  if (v.is_int()) return v.get(0);
  return static_cast<int>(std::wcstol(v.to_string().c_str(), nullptr, 10));
}

}  // namespace PurchaseUtils
