#include "shops/tb_app_input/tb_app_input_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/framework/cool_window.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/shop_auth/manual_fields.h"
#include "services/shop_auth/shop_auth_params.h"

using htmlayout::dom::element;
using namespace ShopAuth;

namespace {

constexpr wchar_t kKeptHint[] = L"已保存，留空不修改";
const char* const kInputs[4] = {"#edt_account", "#edt_appkey", "#edt_appsecret", "#edt_sessionkey"};
constexpr unsigned kBits[4] = {kAccount, kAppKey, kAppSecret, kSessionKey};
constexpr unsigned kReadOnlyState = 0x100;

}  // namespace

const WindowClassRegistration& CTBAppInputWindow::Registration() {
  static const WindowClassRegistration r{"TBAppInputWindow", "CTBAppInputWindow",
                                         L"api_setting/shop_authorize/tb_app_input.html", L"输入授权信息", 400, 300,
                                         0x92880000, 0x92880000, 0};
  return r;
}

void CTBAppInputWindow::OnCreate(void* param) {
  const auto* p = static_cast<const ShopAuthInputParam*>(param);
  if (!p) return;
  shopId_ = p->ShopID;
  appOnly_ = p->Mode == 0;
  std::string account, appKey, manualInfo;
  std::wstring shopName;
  try {
    // Only whether the secrets are set comes back, never their text.
    ForEachServerRow(
        "select PlatformAccount,AppKey,(AppSecret is not null and AppSecret<>''),"
        "(SessionKey is not null and SessionKey<>''),ShopType,ShopName from g_cfg_shoplist where ShopID=:ShopID",
        [&](const soci::row& r) {
          account = db::CellText(r, 0);
          appKey = db::CellText(r, 1);
          hasSecret_ = db::CellInt(r, 2) != 0;
          hasSession_ = db::CellInt(r, 3) != 0;
          shopType_ = static_cast<int>(db::CellInt(r, 4));
          shopName = qv::Utf8ToWide(db::CellText(r, 5));
          return false;
        },
        {shopId_});
    ForEachServerRow(
        "SELECT ManualInfo FROM quorv_dict.g_cfg_shopauthorize WHERE ShopType=:ShopType",
        [&](const soci::row& r) {
          manualInfo = db::CellText(r, 0);
          return false;
        },
        {shopType_});
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库错误", hwnd());
    return;
  }
  if (appOnly_ && shopType_ > 4) {
    htmlayout::CCoolWindow::CloseWithResult(this, 1);
    return;
  }
  SetCtrlText(this, "#txt_shopname", shopName);
  SetCtrlText(this, "#edt_account", qv::Utf8ToWide(account));
  SetCtrlText(this, "#edt_appkey", qv::Utf8ToWide(appKey));
  if (appOnly_) {
    if (element body = FindCtrl(this, "body")) body.set_attribute(L"apponly", L"true");
  }
  std::optional<ManualLayout> layout;
  if (!manualInfo.empty()) {
    layout = LayoutFromManualInfo(manualInfo);
    if (!layout) layout = ManualLayout{};
  } else {
    layout = BuiltInLayout(shopType_);
    if (!layout) {
      ShowMessage(false, L"平台不支持", hwnd());
      return;
    }
  }
  for (int i = 0; i < 4; ++i) {
    std::wstring hint = layout->hint[i];
    if ((i == 2 && hasSecret_) || (i == 3 && hasSession_)) hint = kKeptHint;
    SetCtrlAttr(this, kInputs[i], L"novalue", hint.c_str());
    const bool ro = (layout->readOnly & kBits[i]) != 0;
    SetCtrlState(this, kInputs[i], ro ? kReadOnlyState : 0, ro ? 0 : kReadOnlyState);
  }
  if (layout->fixedAppKey) SetCtrlText(this, "#edt_appkey", *layout->fixedAppKey);
}

bool CTBAppInputWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &CTBAppInputWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTBAppInputWindow::OnSave() {
  const std::wstring account = GetCtrlText(this, "#edt_account");
  std::wstring appKey = GetCtrlText(this, "#edt_appkey");
  const std::wstring secret = GetCtrlText(this, "#edt_appsecret");
  const std::wstring session = appOnly_ ? L"" : GetCtrlText(this, "#edt_sessionkey");
  if (const auto l = BuiltInLayout(shopType_); l && l->fixedAppKey) appKey = *l->fixedAppKey;

  const std::optional<unsigned> required = RequiredFields(shopType_, appOnly_);
  if (!required) {
    ShowMessage(false, L"平台不支持", hwnd());
    return;
  }
  // A stored secret counts as given: the form never holds it.
  unsigned filled = 0;
  if (!account.empty()) filled |= kAccount;
  if (!appKey.empty()) filled |= kAppKey;
  if (!secret.empty() || hasSecret_) filled |= kAppSecret;
  if (!session.empty() || hasSession_) filled |= kSessionKey;
  if ((*required & ~filled) != 0) {
    ShowMessage(false, L"输入有误,请重新输入", hwnd());
    return;
  }

  std::string sql = "update g_cfg_shoplist set AppKey=:AppKey";
  db::SqlValues values{appKey};
  if (!secret.empty()) {
    sql += ", AppSecret=:AppSecret";
    values.emplace_back(secret);
  }
  if (!session.empty()) {
    sql += ", SessionKey=:SessionKey";
    values.emplace_back(session);
  }
  if (!account.empty()) {
    sql += ", PlatformAccount=:PlatformAccount";
    values.emplace_back(account);
  }
  if (!appOnly_) sql += ", bAuthorize=1, SessionDate=now()";
  sql += " where ShopID=:ShopID";
  values.emplace_back(shopId_);
  try {
    ExecuteSql(sql, values);
  } catch (const std::exception&) {
    ShowMessage(false, L"数据库异常", hwnd());
    return;
  }
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CTBAppInputWindow);
