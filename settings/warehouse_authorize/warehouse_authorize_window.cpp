#include "settings/warehouse_authorize/warehouse_authorize_window.h"

#include <cwctype>
#include <set>
#include <string>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CWarehouseAuthorizeWindow::Registration() {
  static const WindowClassRegistration r{"WarehouseAuthorizeWindow", "CWarehouseAuthorizeWindow",
                                         L"setting/newsetting/warehouse_power.html", L"科捷仓库授权", 800, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

namespace {

enum class Field { kText, kSecret, kCheck };

struct Member {
  int kind;
  const char* name;
  const char* selector;
  Field field;
};

// The kinds' members in the order they are written.
constexpr Member kMembers[] = {
    {1, "Key", "#edt_key", Field::kSecret},
    {1, "CustID", "#edt_custid", Field::kText},
    {1, "CompID", "#edt_compid", Field::kText},
    {1, "PlanID", "#edt_planid", Field::kText},
    {1, "StockID", "#edt_stockid", Field::kText},
    {1, "StockName", "#edt_stockname", Field::kText},
    {1, "VendeeCode", "#edt_vendeecode", Field::kText},
    {1, "GoodsGroup", "#edt_goodsgroup", Field::kText},
    {3, "SFcompany", "#sf_edt_company", Field::kText},
    {3, "SFwarehouse", "#sf_edt_warehouse", Field::kText},
    {3, "SFcheckword", "#sf_edt_checkword", Field::kSecret},
    {3, "SFaccount", "#sf_edt_account", Field::kText},
    {3, "SFValueInsured", "#sf_edt_value_insured", Field::kCheck},
    {7, "GSMcompany", "#gsm_edt_company", Field::kText},
    {7, "GSMvendor", "#gsm_edt_vendor", Field::kText},
    {7, "Key", "#gsm_edt_key", Field::kSecret},
    {7, "Salecompany", "#gsm_edt_salecompany", Field::kText},
    {8, "UserID", "#hg_edt_userid", Field::kText},
    {8, "Password", "#hg_edt_password", Field::kSecret},
    {8, "CustomsCode", "#hg_edt_customscode", Field::kText},
    {8, "OrgName", "#hg_edt_orgname", Field::kText},
    {8, "customs", "#hg_edt_customs", Field::kText},
    {8, "bNoPayOrder", "#hg_edt_bnopayorder", Field::kCheck},
    {9, "use_id", "#qm_edt_userid", Field::kText},
    {9, "customer_id", "#qm_edt_customer_id", Field::kText},
    {9, "ext_warehouse_code", "#qm_edt_ext_warehouse_code", Field::kText},
    {9, "api_url", "#qm_edt_api_url", Field::kText},
};

struct Section {
  int kind;
  const char* selector;
  const wchar_t* caption;
};

constexpr Section kSections[] = {
    {1, "#kj_div", L"科捷仓储授权"}, {3, "#sf_div", L"顺丰仓储授权"},   {7, "#gsm_div", L"GSM仓储授权"},
    {8, "#hg_div", L"跨境购仓储授权"}, {9, "#qm_div", L"奇门仓储授权"},
};

const Section* SectionOf(int kind) {
  for (const Section& s : kSections)
    if (s.kind == kind) return &s;
  return nullptr;
}

// A member as text: strings as they are, numbers in their plain form, anything else empty.
std::wstring MemberText(const json::value* map, const char* name) {
  if (!map || !map->is_map()) return {};
  const json::value v = map->get_item(name);
  if (v.is_string()) return v.get_chars();
  if (v.is_number() || v.is_bool()) return ValueToText(v, L"", false);
  return {};
}

int KindOf(const json::value* map) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item("WMSType");
  if (v.is_int()) return v.get(0);
  // A map read back from stored JSON text may hold the kind as a text.
  if (v.is_string()) {
    const std::wstring& t = v.get_chars();
    if (t.empty() || t.size() > 3) return 0;
    for (std::size_t i = 0; i < t.size(); ++i)
      if (!(std::iswdigit(t[i]) || (i == 0 && t[i] == L'-' && t.size() > 1))) return 0;
    return std::stoi(t);
  }
  return 0;
}

}  // namespace

CWarehouseAuthorizeWindow::~CWarehouseAuthorizeWindow() = default;

void CWarehouseAuthorizeWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  kind_ = KindOf(map_);
  const Section* section = SectionOf(kind_);
  if (!section) return;
  SetTitle(section->caption);
  if (element div = FindCtrl(this, section->selector)) div.set_style_attribute(L"display", L"block");
  for (const Member& m : kMembers) {
    if (m.kind != kind_) continue;
    const std::wstring text = MemberText(map_, m.name);
    switch (m.field) {
      case Field::kCheck:
        SetCtrlBool(this, m.selector, text == L"1");
        break;
      case Field::kSecret:
        // The stored secret never reaches the page; the field says that one is kept.
        if (!text.empty()) SetCtrlAttr(this, m.selector, L"placeholder", L"已保存，不修改请留空");
        break;
      case Field::kText:
        SetCtrlText(this, m.selector, text);
        break;
    }
  }
  if (kind_ == 8) {
    LoadShopKeys();
    ShowShopKey();
  }
}

bool CWarehouseAuthorizeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CWarehouseAuthorizeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#hg_edt_shopkey", EDIT_VALUE_CHANGED, &W::StoreShopKey),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#hg_sel_shopid", SELECT_SELECTION_CHANGED, &W::ShowShopKey),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CWarehouseAuthorizeWindow::OnCancel() { CloseWithResult(this, 0); }

// Each shop option carries its code while the dialog is open.
void CWarehouseAuthorizeWindow::LoadShopKeys() {
  bool ok = false;
  const json::value codes =
      json::value::from_string(MemberText(map_, "ShopKeyInfo"), json::CVT_JSON_LITERAL, &ok);
  for (const element& option : FindCtrl(this, "#hg_sel_shopid").select_all(L"option")) {
    const json::value code = ok && codes.is_map() ? codes.get_item(option.get_attribute(L"value", L"")) : json::value();
    std::wstring text;
    if (code.is_string())
      text = code.get_chars();
    else if (code.is_number())
      text = ValueToText(code, L"", false);
    option.set_attribute(L"shopkey", text);
  }
}

void CWarehouseAuthorizeWindow::ShowShopKey() {
  const int shop = GetCtrlInt(this, "#hg_sel_shopid", 0);
  if (shop == 0) return;
  const element option = FindCtrl(this, "#hg_sel_shopid option[value=\"" + std::to_string(shop) + "\"]");
  SetCtrlText(this, "#hg_edt_shopkey", option ? option.get_attribute(L"shopkey", L"") : std::wstring());
}

void CWarehouseAuthorizeWindow::StoreShopKey() {
  const int shop = GetCtrlInt(this, "#hg_sel_shopid", 0);
  if (shop == 0) return;
  const element option = FindCtrl(this, "#hg_sel_shopid option[value=\"" + std::to_string(shop) + "\"]");
  if (option) option.set_attribute(L"shopkey", GetCtrlText(this, "#hg_edt_shopkey", L""));
}

// Written by the JSON writer, so a code holding quotes or braces stays one value.
// Codes kept for shops the list no longer offers stay: the dialog could not show them.
std::wstring CWarehouseAuthorizeWindow::ShopKeyInfoText() const {
  json::value out = json::value::make_map();
  std::set<std::wstring> listed;
  for (const element& option : FindCtrl(this, "#hg_sel_shopid").select_all(L"option")) {
    const std::wstring shop = option.get_attribute(L"value", L"");
    listed.insert(shop);
    const std::wstring code = Trim(option.get_attribute(L"shopkey", L""));
    if (!shop.empty() && !code.empty()) out.set_item(shop, json::value(code));
  }
  bool ok = false;
  const json::value stored =
      json::value::from_string(MemberText(map_, "ShopKeyInfo"), json::CVT_JSON_LITERAL, &ok);
  if (ok && stored.is_map()) {
    for (int i = 0; i < stored.length(); ++i) {
      const json::value key = stored.key(i);
      const std::wstring shop = key.is_string() ? key.get_chars() : ValueToText(key, L"", false);
      if (!shop.empty() && !listed.count(shop)) out.set_item(shop, stored.get_item(key));
    }
  }
  return out.to_string(json::CVT_JSON_LITERAL);
}

void CWarehouseAuthorizeWindow::OnSave() {
  if (map_ && map_->is_map() && SectionOf(kind_)) {
    std::wstring key = Trim(GetCtrlText(this, "#edt_key", L""));
    if (key.empty()) key = Trim(GetCtrlText(this, "#gsm_edt_key", L""));
    for (const Member& m : kMembers) {
      if (m.kind != kind_) continue;
      std::wstring text;
      if (m.field == Field::kCheck)
        text = GetCtrlBool(this, m.selector, false) ? L"1" : L"0";
      else if (std::string(m.name) == "Key")
        text = key;
      else
        text = Trim(GetCtrlText(this, m.selector, L""));
      // An empty secret field means "unchanged": the stored value was never shown.
      if (m.field == Field::kSecret && text.empty()) continue;
      map_->set_item(m.name, json::value(text));
    }
    if (kind_ == 8) map_->set_item("ShopKeyInfo", json::value(ShopKeyInfoText()));
  }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CWarehouseAuthorizeWindow);
