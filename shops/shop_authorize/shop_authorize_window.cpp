#include "shops/shop_authorize/shop_authorize_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/shop_auth/embedded_auth_view.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kCaption[] = L"雀洛管理系统";

// Platforms whose keys come from a browser flow only: 手动输入 stays hidden for them.
bool HidesManualButton(int shopType) {
  static const std::set<int> types{1, 2, 3, 6, 7, 9, 13, 17, 20, 21, 22, 24, 28, 31, 32, 37, 39, 47, 50, 51};
  return types.count(shopType) != 0;
}

// Platforms whose keys are typed once the application keys are in.
bool GoesToManualEntry(int shopType) {
  static const std::set<int> types{8,  10, 11, 12, 16, 17, 18, 25, 26, 27, 29, 33, 34, 35,
                                   36, 38, 48, 53, 56, 57, 59, 61, 63, 64, 65, 66, 69, 70};
  return types.count(shopType) != 0;
}

}  // namespace

const WindowClassRegistration& CShopAuthorizeWindow::Registration() {
  static const WindowClassRegistration r{"ShopAuthorizeWindow", "CShopAuthorizeWindow",
                                         L"api_setting/shop_authorize/shop_authorize.html", L"淘宝店铺授权", 900, 600,
                                         0x12040000, 0x52040000, 0};
  return r;
}

CShopAuthorizeWindow::CShopAuthorizeWindow() = default;
CShopAuthorizeWindow::~CShopAuthorizeWindow() = default;

void CShopAuthorizeWindow::OnCreate(void*) {
  browser_ = ShopAuth::CreateEmbeddedAuthView(hwnd(), FindCtrl(this, "#wgt_explorer"));
  MakeFlow();
  try {
    list_ = FindCtrl(this, "#shop_list");
    if (list_) list_.xcall("page_bind", {json::value("shop_authorize__shoplist")});
    SetCtrlAttr(this, "#btn_manual", L"style", L"display:none");
  } catch (const std::exception& e) {
    Message(qv::Utf8ToWide(e.what()));
  }
}

void CShopAuthorizeWindow::MakeFlow() {
  flow_ = std::make_unique<ShopAuth::ShopAuthFlow>(
      browser_.get(), ShopAuth::FlowHooks{[this](const std::wstring& m) { Message(m); }, [this] { RefreshList(); },
                                          [](const std::wstring& url) { return win::ShellOpen(url); }});
}

void CShopAuthorizeWindow::ReplaceBrowser(std::unique_ptr<ShopAuth::AuthBrowser> browser) {
  flow_.reset();
  browser_ = std::move(browser);
  MakeFlow();
}

void CShopAuthorizeWindow::OnDestroy() {
  // The view goes first: no page of it may reach the flow once the window is gone.
  flow_.reset();
  browser_.reset();
  CBaseWindow::OnDestroy();
}

bool CShopAuthorizeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#shop_list tr[rec_id]", MOUSE_DCLICK, &CShopAuthorizeWindow::OnShopRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_manual", BUTTON_CLICK, &CShopAuthorizeWindow::OnManualInput),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_master_auth", BUTTON_CLICK, &CShopAuthorizeWindow::OnShopAuthorize),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_alipay_auth", BUTTON_CLICK, &CShopAuthorizeWindow::OnAlipayAuthorize),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_wwplugin_auth", BUTTON_CLICK, &CShopAuthorizeWindow::OnPluginAuthorize),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &CShopAuthorizeWindow::OnCancelAuthorize),
      QV_CLICK("#shop_list tr[rec_id]", &CShopAuthorizeWindow::OnShopRowClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CShopAuthorizeWindow::Message(const std::wstring& text) { ShowMessage(false, text, hwnd()); }

void CShopAuthorizeWindow::RefreshList() {
  if (list_) list_.xcall("refresh", {});
}

bool CShopAuthorizeWindow::OnShopRowClick(const element& row) {
  if (!row) {
    Message(L"请选择店铺!");
    return true;
  }
  settings::SelectRow(row);
  const std::wstring type = row.get_attribute(L"data-ShopType", L"");
  const bool hide = !type.empty() && HidesManualButton(std::wcstol(type.c_str(), nullptr, 10));
  SetCtrlAttr(this, "#btn_manual", L"style", hide ? L"display:none" : L"display:block");
  return true;
}

bool CShopAuthorizeWindow::OnShopRowDoubleClick(const element& row) {
  settings::SelectRow(row);
  OnShopAuthorize();
  return true;
}

int CShopAuthorizeWindow::CheckedShop(const wchar_t* noneText, const wchar_t* invalidText, std::wstring* name) {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) {
    Message(noneText);
    return 0;
  }
  const int id = settings::RowId(row);
  if (id <= 0) {
    Message(invalidText);
    return 0;
  }
  if (name) {
    const element cell = row.find_first(L"[field=\"ShopName\"]");
    *name = cell ? cell.text() : L"";
  }
  return id;
}

void CShopAuthorizeWindow::OnManualInput() {
  const int id = CheckedShop(L"请选择要手动输入的店铺!", L"选择的店铺无效,请重新选择!");
  if (id) OpenManualEntry(id);
}

void CShopAuthorizeWindow::OpenManualEntry(int shopId) {
  manualParam_ = ShopAuthInputParam{shopId, 1};
  OpenWindowByName(hwnd(), nullptr, "TBAppInputWindow", &manualParam_, true, nullptr);
}

void CShopAuthorizeWindow::OnCancelAuthorize() {
  std::wstring name;
  const int id = CheckedShop(L"请选择店铺!", L"选择的店铺无效,请重新选择!", &name);
  if (!id) return;
  if (!AskYesNo(kCaption, hwnd(), L"确认取消对店铺【" + name + L"】的授权？")) return;
  try {
    ExecuteSql("UPDATE g_cfg_shoplist SET bAuthorize=0 where ShopID=:ShopID", {id});
  } catch (const std::exception&) {
    Message(L"操作失败");
    return;
  }
  Message(L"授权已取消");
  RefreshList();
}

void CShopAuthorizeWindow::OnShopAuthorize() {
  std::wstring name;
  const int id = CheckedShop(L"请选择店铺!", L"选择的店铺无效,请重新选择!", &name);
  if (!id) return;
  if (!AskYesNo(kCaption, hwnd(), L"确认对店铺【" + name + L"】授权")) return;
  int type = -1;
  try {
    ForEachServerRow(
        "select ShopType from g_cfg_shoplist where ShopID=:ShopID",
        [&](const soci::row& r) {
          type = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {id});
  } catch (const std::exception&) {
    Message(L"数据库异常");
    return;
  }
  if (type < 0) {
    Message(L"选择的店铺无效,请重新选择!");
    return;
  }
  if (flow_->StartDictionary(type, id)) return;
  if (flow_->StartRelay(type, id)) return;
  ShopAuthInputParam keys{id, 0};
  if (RunWindowModalByName("TBAppInputWindow", hwnd(), &keys, nullptr) != 1) return;
  if (type == 5) {
    flow_->StartRegistration(id);
  } else if (GoesToManualEntry(type)) {
    OpenManualEntry(id);
  } else if (type == 39) {
    RunPinduoduoNotice(id);
  } else {
    Message(L"该平台目前不支持");
  }
}

void CShopAuthorizeWindow::RunPinduoduoNotice(int shopId) {
  try {
    if (!ShopAuth::InPinduoduoList(qv::WideToUtf8(BasicTools::GetAccount())) ||
        BasicTools::GetSysConfigInt("shop_auth_b_pdd_handled") == 1) {
      OpenManualEntry(shopId);
      return;
    }
    if (!AskYesNo(kCaption, hwnd(),
                  L"您已经使用雀洛第三方接口的方式对接拼多多平台,请根据雀洛的文档进行处理后，联系雀洛客服人员进行处理!\n"
                  L"点是 下载 切换注意事项!"))
      return;
    const std::wstring guide = ShopAuth::PinduoduoGuideUrl();
    if (guide.empty() || !win::ShellOpen(guide)) Message(L"网络错误，请重试!");
  } catch (const std::exception&) {
    Message(L"网络错误，请重试!");
  }
}

void CShopAuthorizeWindow::OnAlipayAuthorize() {
  const int id = CheckedShop(L"请选择店铺!", L"选择店铺无效, 请重新选择!");
  if (!id) return;
  int type = 0;
  try {
    ForEachServerRow(
        "select ShopType from g_cfg_shoplist where ShopID=:ShopID",
        [&](const soci::row& r) {
          type = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {id});
  } catch (const std::exception&) {
    Message(L"操作失败");
    return;
  }
  if (type != 1 && type != 2) {
    Message(L"店铺类型不正确");
    return;
  }
  flow_->OpenAlipay();
}

void CShopAuthorizeWindow::OnPluginAuthorize() { flow_->StartPlugin(); }

QV_REGISTER_WINDOW(CShopAuthorizeWindow);
