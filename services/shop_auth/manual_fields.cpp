#include "services/shop_auth/manual_fields.h"

#include <initializer_list>

#include "platform/htmlayout/value.h"

namespace ShopAuth {
namespace {

bool In(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (x == v) return true;
  return false;
}

ManualLayout L(const wchar_t* account, const wchar_t* key, const wchar_t* secret, const wchar_t* session,
               unsigned ro) {
  ManualLayout l;
  l.hint[0] = account;
  l.hint[1] = key;
  l.hint[2] = secret;
  l.hint[3] = session;
  l.readOnly = ro;
  return l;
}

constexpr unsigned A = kAccount, K = kAppKey, S = kAppSecret, X = kSessionKey;

}  // namespace

std::optional<ManualLayout> BuiltInLayout(int t) {
  if (In(t, {1, 2, 3})) return L(L"", L"", L"", L"", A);
  if (t == 4) return L(L"卖家QQ号", L"appOAuthID", L"secretOAuthKey", L"授权码", 0);
  if (t == 5) return L(L"卖家编号,商城编号", L"AWS 访问键编号", L"", L"密钥", S);
  if (t == 6) {
    ManualLayout l = L(L"商家ID", L"", L"商家密钥", L"商家 Key", K);
    l.fixedAppKey = L"qvx";
    return l;
  }
  if (t == 7) return L(L"店铺编号", L"无", L"Key", L"无", K | X);
  if (t == 8) return L(L"商家ID", L"无", L"商家Key", L"无", K | X);
  if (t == 10) return L(L"", L"用户名", L"密码", L"API URL", A);
  if (t == 11) return L(L"", L"用户名", L"密码", L"APIkey", A);
  if (t == 12) return L(L"供应商Id", L"用户名", L"密码", L"加密KEY,加密IV", 0);
  if (t == 14) return L(L"供货商ID", L"", L"", L"", K | S | X);
  if (t == 16) return L(L"", L"Client_ID", L"client_key", L"sign", A);
  if (t == 17) return L(L"", L"AppId", L"AppSecret", L"", A | X);
  if (t == 18) return L(L"", L"Key", L"", L"API URL", A);
  if (In(t, {20, 31, 32, 47, 50})) return L(L"", L"", L"", L"API秘钥", A | K | S);
  if (In(t, {21, 22})) return L(L"", L"", L"", L"AppSession", A | K | S);
  if (In(t, {24, 51})) return L(L"", L"", L"", L"商家token", A | K | S);
  if (t == 25) return L(L"", L"应用Key值", L"应用密码", L"授权码", A);
  if (t == 26) return L(L"", L"merchantId", L"secret key", L"", A | X);
  if (In(t, {27, 53, 59})) return L(L"", L"Appkey", L"AppSecret", L"", A | X);
  if (In(t, {28, 38})) return L(L"", L"AppID", L"AppSecret", L"", A | X);
  if (t == 29) return L(L"", L"", L"", L"商户key", A | K | S);
  if (t == 33) return L(L"", L"登录百度MALL的用户名称", L"登录百度MALL的用户密码", L"API接口名称token", A);
  if (t == 34) return L(L"", L"vendor_key", L"secret", L"", A | X);
  if (t == 35) return L(L"", L"appkey", L"secret", L"", A | X);
  if (t == 36) return L(L"", L"商户编号", L"商户秘钥", L"", A | X);
  if (t == 37) return L(L"", L"", L"", L"API秘钥", K | S);
  if (t == 39) return L(L"", L"接入码", L"Secret", L"", A | X);
  if (t == 48) return L(L"", L"appkey", L"token", L"", A | X);
  if (t == 56) return L(L"", L"app-id", L"app-secret", L"", A | X);
  if (t == 57) return L(L"", L"key", L"partner", L"", A | X);
  if (t == 61) return L(L"", L"", L"", L"", A | K | S | X);
  if (t == 63) return L(L"", L"api_key", L"api_secret", L"", A | X);
  if (t == 64) return L(L"", L"appId", L"privateKey", L"", A | X);
  if (t == 65) return L(L"", L"key", L"Partner", L"", A | X);
  if (t == 66) return L(L"", L"", L"", L"supplierDockId", A | K | S);
  if (t == 69) return L(L"", L"APPkey", L"Appsecret", L"", A | X);
  if (t == 70) return L(L"", L"", L"", L"sessionKey", A | K | S);
  if (t == 71) return L(L"", L"", L"", L"access_token", A | K | S);
  return std::nullopt;
}

std::optional<ManualLayout> LayoutFromManualInfo(const std::string& manualInfo) {
  const json::value v = json::value::parse_json(manualInfo);
  if (!v.is_map()) return std::nullopt;
  static const char* const hints[4] = {"account", "appkey", "appsecret", "sessionkey"};
  static const char* const flags[4] = {"accountreadonly", "appkeyreadonly", "appsecretreadonly",
                                       "sessionkeyreadonly"};
  static const unsigned bits[4] = {kAccount, kAppKey, kAppSecret, kSessionKey};
  ManualLayout l;
  for (int i = 0; i < 4; ++i) {
    const json::value h = v.get_item(hints[i]);
    if (h.is_string()) l.hint[i] = h.get(L"");
    const json::value f = v.get_item(flags[i]);
    if (f.is_string() && f.get(L"") == L"1") l.readOnly |= bits[i];
  }
  return l;
}

std::optional<unsigned> RequiredFields(int t, bool appOnly) {
  if (appOnly) {
    if (t == 1 || t == 2) return K | S;
    if (t == 4) return A | K | S;
    return std::nullopt;
  }
  if (In(t, {1, 2, 3, 16, 25})) return K | S | X;
  if (In(t, {4, 6, 12})) return A | K | S | X;
  if (t == 5) return A | K | X;
  if (In(t, {7, 8})) return A | S;
  if (In(t, {10, 11, 33})) return K | S | X;
  if (t == 14) return A;
  if (In(t, {17, 26, 27, 28, 34, 35, 36, 38, 39, 48, 53, 56, 57, 59, 63, 64, 65, 69})) return K | S;
  if (t == 18) return K | X;
  if (In(t, {20, 21, 22, 24, 29, 31, 32, 37, 47, 50, 51, 66, 70, 71})) return X;
  return std::nullopt;
}

}  // namespace ShopAuth
