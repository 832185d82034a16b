/*
 * Lists one shop's platform items that still need matching and shows the SKUs of the item that was
 * clicked. The list elements do their own loading: the code hands them a record key and values,
 * and shopId_ is the shop used in each goods query. OnCreate must find the lists before binding
 * them, because an empty handle makes the binding calls do nothing. A search replaces the goods
 * binding, and cancelling it or changing the shop brings the full list back.
 */
#include "stock/api_goods_import/api_goods_import_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/stock_sync.h"

using htmlayout::dom::element;

namespace {

const char kImportAllKey[] = "api_goods__goods_for_import_all";

}  // namespace

const WindowClassRegistration& CApiGoodsImportWindow::Registration() {
  static const WindowClassRegistration r{"ApiGoodsImportWindow", "CApiGoodsImportWindow",
                                         L"Stock/stock_syn/api_goods_import.html", L"查看未匹配货品", 1010, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CApiGoodsImportWindow::~CApiGoodsImportWindow() {
  goods_ = element();
  specs_ = element();
}

void CApiGoodsImportWindow::OnCreate(void* param) {
  goods_ = FindCtrl(this, "#goods_list");
  specs_ = FindCtrl(this, "#spec_list");
  shopId_ = GetCtrlInt(this, "#sel_shoplist", 0);
  // A shop id above 0 from the opener overrides the selector's value and disables the selector, so
  // the user stays with that shop. Without a parameter the selector's own value, or 0, is used.
  const int given = param ? *static_cast<const int*>(param) : 0;
  if (given > 0) {
    shopId_ = given;
    SetCtrlInt(this, "#sel_shoplist", given);
    SetCtrlAttr(this, "#sel_shoplist", L"disabled", L"1");
  }
  BindAll();
  // The SKU list is only attached to its record key here, with no item id; OnGoodsClick supplies
  // one when it binds the list.
  if (specs_) specs_.xcall("attach", {json::value("api_goods__goodsspec_by_iid")});
}

// Turns the chosen search type and the typed text into a query, or into a refusal with key left
// null. Type 1 with " cup " gives the title key and the pattern "%cup%"; a blank keyword is
// refused before the type is looked at.
CApiGoodsImportWindow::Search CApiGoodsImportWindow::BuildSearch(int type, const std::wstring& typed) {
  Search s;
  const std::wstring keyword = Trim(typed);
  if (keyword.empty()) {
    s.refusal = L"请输入搜索关键词";
    return s;
  }
  switch (type) {
    case 1: s.key = "api_goods__goods_for_import_title"; break;
    case 2: s.key = "api_goods__goods_for_import_goodsno"; break;
    default: s.refusal = L"请选择输入类型"; return s;
  }
  s.pattern = L"%" + keyword + L"%";
  return s;
}

void CApiGoodsImportWindow::BindAll() {
  if (goods_) goods_.xcall("page_bind", {json::value(kImportAllKey), json::value(shopId_)});
}

bool CApiGoodsImportWindow::OnShopChanged(const element&, void* prm) {
  // The event may come from the option itself, in which case its value attribute is read directly;
  // otherwise the selector is asked.
  const element source = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  const std::vector<int> v = ApiUtils::ParseIdList(
      source && source.tag() == L"option" ? source.get_attribute(L"value", L"")
                                          : std::to_wstring(GetCtrlInt(this, "#sel_shoplist", 0)));
  // Anything but exactly one parsed id counts as no particular shop and becomes 0.
  shopId_ = v.size() == 1 ? v[0] : 0;
  BindAll();
  return true;
}

bool CApiGoodsImportWindow::OnGoodsClick(const element&, void* prm) {
  const element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // Clicks that did not come from a table row are reported as unhandled, so the base class can
  // still receive them.
  if (!row || row.tag() != L"tr" || !specs_) return false;
  specs_.xcall("bind", {json::value("api_goods__goodsspec_by_iid"),
                        json::value(qv::WideToUtf8(row.get_attribute(L"data-NumIID", L"")))});
  return true;
}

void CApiGoodsImportWindow::OnSearch() {
  const Search s = BuildSearch(GetCtrlInt(this, "#sel_select_type", 0), GetCtrlText(this, "#edit_keyword", L""));
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  // The values go in the order key, shop, pattern, which extends the order BindAll uses by one
  // value.
  if (goods_)
    goods_.xcall("page_bind", {json::value(s.key), json::value(shopId_), json::value(qv::WideToUtf8(s.pattern))});
}

void CApiGoodsImportWindow::OnSearchCancel() { BindAll(); }

// Closes with result 1. The download result window ignores that value and simply refreshes once
// this window is gone.
void CApiGoodsImportWindow::OnBack() { CloseWithResult(this, 1); }

bool CApiGoodsImportWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CApiGoodsImportWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_shoplist", SELECT_SELECTION_CHANGED, &W::OnShopChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_CLICK, &W::OnGoodsClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_goto_result", BUTTON_CLICK, &W::OnBack),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CApiGoodsImportWindow);
