#pragma once
// The authorisation flows of one shop authorisation window: the dictionary address,
// the built-in platform pages with the relay callback, the plug-in and Alipay pages,
// reading a finished page's code and the token exchange. Hosts, application ids and
// relay pages are deployment settings (g_cfg_sys keys beginning with shop_auth_).
//
// A flow captures its shop when it starts; only a top-frame page of the flow's own
// session, from the expected host and path and carrying the flow's state, is read.
// Everything else is ignored and logged without its address's query.
#include <functional>
#include <optional>
#include <string>

#include "services/shop_auth/auth_browser.h"
#include "services/shop_auth/auth_state.h"

namespace json {
class value;
}

namespace ShopAuth {

struct FlowHooks {
  std::function<void(const std::wstring&)> message;
  std::function<void()> refresh;
  // The desktop's "open" action; only https addresses reach it.
  std::function<bool(const std::wstring&)> openExternal;
};

// The deployment setting of the key; empty when missing or unreadable.
std::string Setting(const std::string& key);

// Scheme, host and port of an address in lower case ("https://127.0.0.1:8443"), its
// path, and the decoded value of one query key.
struct ParsedUrl {
  std::string origin, path, query;
};
std::optional<ParsedUrl> ParseUrl(const std::string& url);
std::optional<std::string> QueryValue(const std::string& query, const std::string& key);
// application/x-www-form-urlencoded escaping of one value.
std::string FormEscape(const std::string& value);

// Whether the logged-in account is one of those told about the Pinduoduo switch-over
// (exact, case-sensitive). The guide's address, https only; empty when not set.
bool InPinduoduoList(const std::string& account);
std::wstring PinduoduoGuideUrl();

class ShopAuthFlow {
 public:
  ShopAuthFlow(AuthBrowser* browser, FlowHooks hooks);
  ~ShopAuthFlow();
  ShopAuthFlow(const ShopAuthFlow&) = delete;
  ShopAuthFlow& operator=(const ShopAuthFlow&) = delete;

  // True when the route dealt with the shop (a failure shown included), false when the
  // next route must be tried.
  bool StartDictionary(int shopType, int shopId);
  bool StartRelay(int shopType, int shopId);
  // The seller registration page of 亚马逊.
  void StartRegistration(int shopId);
  void StartPlugin();
  // The Alipay subscription page; the shop being authorised stays as it is.
  void OpenAlipay();

  void OnPage(const std::string& uri, const std::wstring& text, bool topFrame, int session);
  // The token endpoint's answer for the flow with this serial.
  void OnTokenAnswer(unsigned serial, int shopId, const json::value& answer);

  int shop() const { return shop_; }
  unsigned serial() const { return serial_; }

 private:
  struct Expected {
    std::string origin, path, state;
    bool any = false;  // false: this flow takes no code from a page
  };
  void Begin(int shopId, bool keySlot2, Expected expect, bool endSession, const std::string& url);
  struct Prepared {
    AuthState state;
    int subType = 0;
  };
  // Creates the shop's Sign when it has none and asks the server for a nonce.
  Prepared PrepareState(int shopId, int shopType, bool withSubType);
  void StorePaipaiKey(int shopId, const std::wstring& code, const std::wstring& rest);
  void ExchangeToken(int shopId, int shopType, const std::wstring& code, const std::string& appKey,
                     const std::string& appSecret);
  void BindPluginCode(const std::wstring& code);

  AuthBrowser* browser_;
  FlowHooks hooks_;
  int shop_ = 0;
  bool keySlot2_ = false;
  unsigned serial_ = 0;
  int session_ = -1;
  Expected expect_;
};

}  // namespace ShopAuth
