#include "services/shop_auth/auth_flow.h"

#include <soci/soci.h>

#include <cstdio>
#include <exception>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/support/xml_http_request.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/sys_config.h"
#include "services/shop_auth/auth_code.h"
#include "services/shop_auth/auth_state.h"

namespace ShopAuth {
namespace {

const char kCallbackPath[] = "/auth2.php";
const char kPaipaiTokenPath[] = "/my/app/getAppTempToken.xhtml";

struct BuiltInPage {
  int type;
  const char* path;
  // {A} the application id, {R} the relay callback address escaped, {r} unescaped.
  // An empty path means the relay's own forward page.
  const char* query;
};

const BuiltInPage kPages[] = {
    {1, "/authorize", "response_type=code&client_id={A}&redirect_uri={R}&state="},
    {2, "/authorize", "response_type=code&client_id={A}&redirect_uri={R}&state="},
    {3, "/oauth/authorize", "response_type=code&client_id={A}&redirect_uri={R}&state="},
    {6, "/login/authorize.do", "client_id={A}&response_type=code&redirect_uri={R}&state="},
    {7, "/authorize", "appId={A}&redirectUrl={R}&responseType=persistentToken&state="},
    {9, "", "/alibaba_forward.php?state="},
    {13, "/api/oauth/authorize", "response_type=code&client_id={A}&redirect_uri={R}&state="},
    {14, "/oauth2/authorize", "client_id={A}&response_type=code&redirect_uri={R}&state="},
    {20, "/authorize", "client_id={A}&redirect_uri={R}&response_type=code&state="},
    {21, "/openapi/api_v1_oauth/index", "app_key={A}&redirect_uri={R}&response_type=code&state="},
    {22, "/outer/oauth/erp.html", "app_id={A}&params="},
    {24, "/oauth/code", "response_type=code&client_id={A}&redirect_uri={R}&state="},
    {28, "/fuwu/b/oauth2/authorize",
     "enter=wm&view=pc&response_type=code&scope=default&client_id={A}&redirect_uri={R}&state="},
    {31, "/authorize", "response_type=code&client_id={A}&redirect_uri={R}&state="},
    {32, "/oauth2/authorize", "appkey={A}&redirect_uri={R}&response_type=code&state="},
    {37, "", "/smt_forward.php?state="},
    {47, "/authorize", "appid={A}&redirect_uri={R}&response_type=code&state="},
    {50, "/oauth/authorize", "response_type=code&client_id={A}&redirect_uri={r}&type=101&state="},
    {51, "/authorize", "client_id={A}&response_type=code&redirect_uri={R}&state="},
    {71, "/camel/outer/oauth", "response_type=code&app_id={A}&redirect_uri={R}&state="},
};

// Taobao's distribution shops use Taobao's pages; 易迅 uses Paipai's.
int HostType(int shopType) {
  if (shopType == 2) return 1;
  if (shopType == 15) return 4;
  return shopType;
}

std::string TrimSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

std::string HostOf(int shopType) { return TrimSlash(Setting("shop_auth_host_" + std::to_string(HostType(shopType)))); }
std::string RelayBase() { return TrimSlash(Setting("shop_auth_relay_url")); }

std::string Escape(const std::string& s) { return qv::WideToUtf8(UrlEscapeUtf8(s)); }

void ReplaceAllIn(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

void LogIgnored(const std::string& uri, const char* why) {
  // Never the query: it may hold the code.
  const std::optional<ParsedUrl> u = ParseUrl(uri);
  std::fprintf(stderr, "shop auth: page %s%s ignored (%s)\n", u ? u->origin.c_str() : "?", u ? u->path.c_str() : "",
               why);
}

// The one-time nonce the server issues for the shop's next authorisation.
std::optional<std::string> FetchNonce(int shopId) {
  std::string nonce;
  ForEachServerRow(
      "CALL SP_SHOP_AUTH_NONCE(:ShopID)",
      [&](const soci::row& r) {
        nonce = db::CellText(r, 0);
        return false;
      },
      {shopId});
  if (!IsUsableNonce(nonce)) return std::nullopt;
  return nonce;
}

}  // namespace

std::string Setting(const std::string& key) {
  try {
    return BasicTools::GetSysConfig(key);
  } catch (const std::exception&) {
    return {};
  }
}

std::optional<ParsedUrl> ParseUrl(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return std::nullopt;
  const size_t hostEnd = url.find_first_of("/?#", scheme + 3);
  ParsedUrl u;
  u.origin = url.substr(0, hostEnd);
  for (char& c : u.origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (u.origin.find('@') != std::string::npos) return std::nullopt;  // user info hides the real host
  if (hostEnd == std::string::npos) {
    u.path = "/";
    return u;
  }
  const size_t queryAt = url.find_first_of("?#", hostEnd);
  u.path = url.substr(hostEnd, queryAt == std::string::npos ? std::string::npos : queryAt - hostEnd);
  if (u.path.empty()) u.path = "/";
  if (queryAt != std::string::npos && url[queryAt] == '?') {
    const size_t frag = url.find('#', queryAt);
    u.query = url.substr(queryAt + 1, frag == std::string::npos ? std::string::npos : frag - queryAt - 1);
  }
  return u;
}

std::optional<std::string> QueryValue(const std::string& query, const std::string& key) {
  size_t at = 0;
  while (at <= query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string_view pair(query.data() + at, end - at);
    const size_t eq = pair.find('=');
    if (Decode(pair.substr(0, eq)) == key) return eq == std::string_view::npos ? "" : Decode(pair.substr(eq + 1));
    at = end + 1;
  }
  return std::nullopt;
}

std::string FormEscape(const std::string& value) { return Escape(value); }

bool InPinduoduoList(const std::string& account) {
  const std::string list = Setting("shop_auth_pdd_accounts");
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    if (end > at && !account.empty() && list.compare(at, end - at, account) == 0) return true;
    at = end + 1;
  }
  return false;
}

std::wstring PinduoduoGuideUrl() {
  const std::string base = TrimSlash(Setting("shop_auth_pdd_guide_url"));
  if (base.rfind("https://", 0) != 0) return {};
  return qv::Utf8ToWide(base + "/pdd/") + UrlEscapeUtf8("雀洛对接拼多多切换流程及注意事项.zip");
}

ShopAuthFlow::ShopAuthFlow(AuthBrowser* browser, FlowHooks hooks) : browser_(browser), hooks_(std::move(hooks)) {
  if (browser_)
    browser_->SetPageFinished([this](const std::string& uri, const std::wstring& text, bool top, int session) {
      OnPage(uri, text, top, session);
    });
}

ShopAuthFlow::~ShopAuthFlow() {
  if (browser_) browser_->SetPageFinished(nullptr);
}

void ShopAuthFlow::Begin(int shopId, bool keySlot2, Expected expect, bool endSession, const std::string& url) {
  shop_ = shopId;
  keySlot2_ = keySlot2;
  expect_ = std::move(expect);
  ++serial_;
  if (!browser_) {
    // No display to show the platform's page in.
    hooks_.message(L"此功能暂不可用");
    return;
  }
  if (endSession) browser_->EndSession();
  session_ = browser_->Session();
  browser_->Navigate(url);
}

ShopAuthFlow::Prepared ShopAuthFlow::PrepareState(int shopId, int shopType, bool withSubType) {
  std::string sign;
  int subType = 0;
  ForEachServerRow(
      "select Sign, SubType from g_cfg_shoplist where ShopID=:ShopID",
      [&](const soci::row& r) {
        sign = db::CellText(r, 0);
        subType = static_cast<int>(db::CellInt(r, 1));
        return false;
      },
      {shopId});
  if (sign.empty()) {
    const std::optional<std::string> made = MakeSign();
    if (!made) throw std::runtime_error("no random bytes");
    sign = *made;
    ExecuteSql("update g_cfg_shoplist set Sign=:Sign where ShopID=:ShopId", {sign, shopId});
  }
  const std::optional<std::string> nonce = FetchNonce(shopId);
  if (!nonce) throw std::runtime_error("no nonce");
  return {BuildAuthState(*nonce, shopId, shopType, sign, withSubType ? std::optional<int>(subType) : std::nullopt),
          subType};
}

bool ShopAuthFlow::StartDictionary(int shopType, int shopId) {
  std::string master, shopUrl;
  bool found = false;
  try {
    ForEachServerRow(
        "SELECT MasterAuthURL,ShopURL FROM quorv_dict.g_cfg_shopauthorize WHERE ShopType=:ShopType",
        [&](const soci::row& r) {
          found = true;
          master = db::CellText(r, 0);
          shopUrl = db::CellText(r, 1);
          return false;
        },
        {shopType});
  } catch (const std::exception&) {
    hooks_.message(L"查询授权连接时发生异常！");
    return false;
  }
  if (!found) return false;
  if (!master.empty()) {
    Prepared prepared;
    try {
      prepared = PrepareState(shopId, shopType, false);
    } catch (const std::exception&) {
      hooks_.message(L"操作失败");
      return true;
    }
    const std::string url = master + prepared.state.inUrl;
    Expected e{RelayBase(), kCallbackPath, prepared.state.text, true};
    if (shopType == 17) {
      // 口袋通 authorises in the user's own browser; nothing comes back to this view.
      shop_ = shopId;
      ++serial_;
      expect_ = {};
      if (url.rfind("https://", 0) != 0 || !hooks_.openExternal || !hooks_.openExternal(qv::Utf8ToWide(url)))
        hooks_.message(L"操作失败");
      return true;
    }
    Begin(shopId, keySlot2_, e, true, url);
    return true;
  }
  if (!shopUrl.empty()) Begin(0, keySlot2_, {}, true, shopUrl);
  return true;
}

bool ShopAuthFlow::StartRelay(int shopType, int shopId) {
  if (shopType == 4 || shopType == 15) {
    const std::string host = HostOf(4);
    const std::string url = host + kPaipaiTokenPath + "?appOAuthID=" + Escape(Setting("shop_auth_appid_4"));
    Begin(shopId, true, {host, kPaipaiTokenPath, "", true}, true, url);
    return true;
  }
  const BuiltInPage* page = nullptr;
  for (const BuiltInPage& p : kPages)
    if (p.type == shopType) page = &p;
  // A platform without a page takes no nonce: the server would keep one nobody uses.
  if (!page) return false;
  Prepared prepared;
  try {
    prepared = PrepareState(shopId, shopType, true);
  } catch (const std::exception&) {
    hooks_.message(L"操作失败");
    return true;
  }
  const int subType = prepared.subType;
  const std::string relay = RelayBase();
  const std::string callback = relay + kCallbackPath;
  std::string app = Setting("shop_auth_appid_" + std::to_string(HostType(shopType)));
  if (shopType == 28 && subType != 1) app = Setting("shop_auth_appid_28_2");
  std::string query = page->query;
  ReplaceAllIn(query, "{A}", Escape(app));
  ReplaceAllIn(query, "{R}", Escape(callback));
  ReplaceAllIn(query, "{r}", callback);
  const std::string url = (*page->path ? HostOf(shopType) + page->path + "?" : relay) + query + prepared.state.inUrl;
  Begin(shopId, true, {relay, kCallbackPath, prepared.state.text, true}, true, url);
  return true;
}

void ShopAuthFlow::StartRegistration(int shopId) {
  Begin(shopId, false, {}, true, HostOf(5) + "/gp/mws/registration/register.html");
}

void ShopAuthFlow::StartPlugin() {
  const std::string host = HostOf(1);
  Begin(0, false, {host, "/authorize", "", true}, false,
        host + "/authorize?response_type=code&client_id=" + Escape(Setting("shop_auth_plugin_appkey")) +
            "&redirect_uri=urn:ietf:wg:oauth:2.0:oob");
}

void ShopAuthFlow::OpenAlipay() {
  if (!browser_) {
    hooks_.message(L"此功能暂不可用");
    return;
  }
  browser_->Navigate(TrimSlash(Setting("shop_auth_alipay_host")) + "/subscribe.htm?id=top." +
                     Escape(Setting("shop_auth_appid_1")));
}

void ShopAuthFlow::OnPage(const std::string& uri, const std::wstring& text, bool topFrame, int session) {
  const std::optional<PageCode> code = ReadAuthCode(text);
  if (!code) return;
  if (!topFrame) return LogIgnored(uri, "not the top frame");
  if (!expect_.any) return LogIgnored(uri, "no flow expects a code");
  if (session != session_) return LogIgnored(uri, "page of an earlier flow");
  const std::optional<ParsedUrl> u = ParseUrl(uri);
  if (!u || expect_.origin.empty() || u->origin != expect_.origin || u->path != expect_.path)
    return LogIgnored(uri, "unexpected host or path");
  if (!expect_.state.empty() && QueryValue(u->query, "state") != expect_.state)
    return LogIgnored(uri, "state of another flow");
  // One code per flow: a reload of the same page stores nothing twice.
  const int shopId = shop_;
  expect_ = {};

  if (shopId == 0) return BindPluginCode(code->code);
  std::string appKey, appSecret;
  int shopType = 0;
  try {
    ForEachServerRow(
        "select AppKey,AppSecret,ShopType from g_cfg_shoplist where ShopID=:ShopID",
        [&](const soci::row& r) {
          appKey = db::CellText(r, 0);
          appSecret = db::CellText(r, 1);
          shopType = static_cast<int>(db::CellInt(r, 2));
          return false;
        },
        {shopId});
  } catch (const std::exception&) {
    hooks_.message(L"数据库异常");
    return;
  }
  if (shopType == 4 || shopType == 15) return StorePaipaiKey(shopId, code->code, code->rest);
  if (shopType >= 1 && shopType <= 3) return ExchangeToken(shopId, shopType, code->code, appKey, appSecret);
  hooks_.message(L"该平台目前不支持");
}

void ShopAuthFlow::BindPluginCode(const std::wstring& code) {
  std::optional<std::string> nonce;
  try {
    nonce = FetchNonce(0);
  } catch (const std::exception&) {
  }
  if (!nonce) {
    hooks_.message(L"操作失败");
    return;
  }
  if (browser_)
    browser_->Navigate(RelayBase() + "/bindsa.php?state=1-" + *nonce + "&code=" + Escape(qv::WideToUtf8(code)));
}

void ShopAuthFlow::StorePaipaiKey(int shopId, const std::wstring& code, const std::wstring& rest) {
  const std::wstring account = ReadBracketedAccount(rest);
  if (account.empty()) return;
  try {
    ExecuteSql(keySlot2_ ? "UPDATE g_cfg_shoplist SET bAuthorize=1,SessionDate=NOW(),PlatformAccount=:PlatformAccount,"
                           "SessionKey2=:SessionKey2 WHERE ShopID=:ShopID"
                         : "UPDATE g_cfg_shoplist SET bAuthorize=1,SessionDate=NOW(),PlatformAccount=:PlatformAccount,"
                           "SessionKey=:SessionKey WHERE ShopID=:ShopID",
               {account, code, shopId});
  } catch (const std::exception&) {
    hooks_.message(L"写数据库失败!");
    return;
  }
  hooks_.message(L"保存Session Key成功!");
  if (hooks_.refresh) hooks_.refresh();
}

void ShopAuthFlow::ExchangeToken(int shopId, int shopType, const std::wstring& code, const std::string& appKey,
                                 const std::string& appSecret) {
  const std::string url = HostOf(shopType) + (shopType == 3 ? "/oauth/token" : "/token");
  if (url.rfind("https://", 0) != 0) {
    hooks_.message(L"授权失败！");
    return;
  }
  const std::string body = "code=" + FormEscape(qv::WideToUtf8(code)) +
                           "&grant_type=authorization_code&client_id=" + FormEscape(appKey) +
                           "&client_secret=" + FormEscape(appSecret) +
                           "&redirect_uri=" + FormEscape("urn:ietf:wg:oauth:2.0:oob");
  CSimpleXMLHttpRequest request;
  request.SetFormContentType();
  const unsigned serial = serial_;
  bool answered = false;
  const bool ok = request.Post(url, body.c_str(), [&](const json::value& answer, CSimpleXMLHttpRequest*) {
    answered = true;
    OnTokenAnswer(serial, shopId, answer);
  });
  if (!ok && !answered) hooks_.message(L"授权失败！");
}

void ShopAuthFlow::OnTokenAnswer(unsigned serial, int shopId, const json::value& answer) {
  // The user started another shop meanwhile: this key belongs to nobody current.
  if (serial != serial_) {
    std::fprintf(stderr, "shop auth: token answer of an earlier flow dropped\n");
    return;
  }
  const json::value token = answer.is_map() ? answer.get_item("access_token") : json::value();
  const std::wstring text = token.is_string() ? token.get(L"") : L"";
  if (text.empty()) {
    hooks_.message(L"授权失败！");
    return;
  }
  try {
    ExecuteSql("UPDATE g_cfg_shoplist SET bAuthorize=1, SessionDate=NOW(), SessionKey=:SessionKey WHERE ShopID=:ShopID",
               {text, shopId});
  } catch (const std::exception&) {
    hooks_.message(L"写数据库失败!");
    return;
  }
  hooks_.message(L"保存Session Key成功!");
  if (hooks_.refresh) hooks_.refresh();
}

}  // namespace ShopAuth
