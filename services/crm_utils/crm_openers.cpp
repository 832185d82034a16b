#include "services/crm_utils/crm_openers.h"

#include <arpa/inet.h>

#include <soci/soci.h>

#include <cstdio>
#include <exception>

#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"

namespace CrmUtils {

namespace {

void SetResult(json::value* result, const wchar_t* code, const wchar_t* msg) {
  if (!result) return;
  if (!result->is_map()) *result = json::value::make_map();
  result->set_item("code", json::value(code));
  result->set_item("msg", json::value(msg));
}

// UTF-8 bytes, "%XX" for all but letters, digits and "-._~": a nick cannot add
// parameters of its own to the link.
std::wstring PercentEncode(const std::wstring& text) {
  std::wstring out;
  for (unsigned char c : qv::WideToUtf8(text)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<wchar_t>(c);
    } else {
      wchar_t hex[4];
      std::swprintf(hex, 4, L"%%%02X", c);
      out += hex;
    }
  }
  return out;
}

bool AllDigits(const std::wstring& text) {
  for (wchar_t c : text)
    if (c < L'0' || c > L'9') return false;
  return true;
}

std::wstring ReadLocal(const char* sql, bool& found) {
  std::wstring value;
  found = false;
  ForEachRow(sql, LocalConfigSession(), [&](const soci::row& r) {
    found = true;
    value = qv::Utf8ToWide(db::CellText(r, 0));
    return false;
  });
  return value;
}

void ReplaceLocal(const std::string& key, const db::SqlValue& value) {
  // Keys are this file's own constants; only the value is bound.
  ExecuteWithValues(LocalConfigSession(), "delete from config where key='" + key + "';");
  ExecuteWithValues(LocalConfigSession(), "insert into config (key, value) values('" + key + "', ?);", {value});
}

}  // namespace

bool RunAdvancedSearch(win::HWND owner, db::SqlFilter& filter) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(1));
  if (RunWindowModalByName("CrmAdvancedSearchWindow", owner, &params, nullptr) != 1) return false;
  const json::value sql = params.get_item("sql");
  if (sql.is_undefined() || sql.is_null()) {
    filter = db::SqlFilter();
    return true;
  }
  try {
    const db::SqlValue v(sql);
    if (!db::SqlFilter::IsFilter(v)) return false;
    filter = db::SqlFilter::FromValue(v);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool EditClassSearch(int classId, int type, win::HWND owner) {
  json::value params = json::value::make_map();
  params.set_item("type", json::value(type));
  params.set_item("ClassID", json::value(classId));
  return RunWindowModalByName("CrmAdvancedSearchWindow", owner, &params, nullptr) == 1;
}

bool OpenQqChat(const std::wstring& qq, json::value* result) {
  if (qq.empty() && result) {
    SetResult(result, L"-1", L"QQ为空");
    return false;
  }
  if (!AllDigits(qq)) {
    SetResult(result, L"-1", L"QQ号码无效");
    return false;
  }
  if (!win::ShellOpen(kQqChatLinkPrefix + qq)) {
    SetResult(result, L"-2", L"QQ打开失败!");
    return false;
  }
  return true;
}

bool OpenWangwangChat(const std::wstring& nick, json::value* result) {
  if (nick.empty() && result) {
    SetResult(result, L"-1", L"旺旺号为空");
    return false;
  }
  if (!win::ShellOpen(kWebChatLinkPrefix + PercentEncode(nick) + kWebChatLinkSuffix)) {
    SetResult(result, L"-2", L"旺旺打开失败!");
    return false;
  }
  SetResult(result, L"0", L"打开成功!");
  return true;
}

bool OpenAddMarketingWindow(win::HWND owner, std::wstring& name, std::wstring& summary, int& remainDays) {
  json::value params = json::value::make_map();
  if (RunWindowModalByName("CrmAddMarketingWindow", owner, &params, nullptr) != 1) return false;
  auto text = [&](const char* key) {
    const json::value v = params.get_item(key);
    return v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
  };
  name = text("marketing_name");
  summary = text("marketing_summary");
  const json::value days = params.get_item("marketing_remain_days");
  remainDays = days.is_int() ? days.get(0) : 0;
  return true;
}

void InsertMarketingAction(int marketingId, int actionType, const std::wstring& remark) {
  ExecuteSql(
      "INSERT INTO g_customer_marketingaction SET MarketingID=:p1, CustomerID=:p2, ActionType=:p3,  "
      "ActionOperator=:p4, Remark=:p5, ActionTime=NOW() ",
      {marketingId, 0, actionType, BasicTools::GetCurrentUserId(), remark});
}

bool PickCustomer(win::HWND owner, int& customerId, bool showHistory) {
  BasicTools::CustomerPickParams pick;
  pick.CustomerID = customerId;
  pick.ShowHistory = showHistory ? 1 : 0;
  if (RunWindowModalByName("CrmCustomerListWindow", owner, &pick, nullptr) != 1) return false;
  customerId = pick.CustomerID;
  return true;
}

int GetCallCenterPort() {
  try {
    bool found = false;
    const std::wstring v = ReadLocal("select value from config where key='crm_callcener_listen_port'", found);
    const int port = found ? static_cast<int>(std::wcstol(v.c_str(), nullptr, 10)) : 0;
    return port > 0 ? port : kDefaultCallCenterPort;
  } catch (const std::exception&) {
    return kDefaultCallCenterPort;
  }
}

bool SetCallCenterPort(int port) {
  try {
    ReplaceLocal("crm_callcener_listen_port", port == 0 ? kDefaultCallCenterPort : port);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool GetCallCenterTrimSettings(std::wstring& prefix, std::wstring& suffix, std::wstring& marker) {
  try {
    bool found = false;
    std::wstring v = ReadLocal("select value from config where key='crm_callcener_trim_pre'", found);
    if (found) prefix = v;
    v = ReadLocal("select value from config where key='crm_callcener_trim_tail'", found);
    if (found) suffix = v;
    v = ReadLocal("select value from config where key='crm_callcener_trim_actiontype'", found);
    if (found) marker = v;
  } catch (const std::exception&) {
    return false;
  }
  if (prefix.empty()) prefix = kDefaultCallerIdPrefix;
  return true;
}

bool SetCallCenterTrimSettings(const std::wstring& prefix, const std::wstring& suffix, const std::wstring& marker) {
  try {
    ReplaceLocal("crm_callcener_trim_pre", prefix);
    ReplaceLocal("crm_callcener_trim_tail", suffix);
    ReplaceLocal("crm_callcener_trim_actiontype", marker);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

namespace {

// The addresses of a peer list, split at blanks, commas and semicolons.
std::vector<std::string> SplitPeers(const std::string& peers) {
  std::vector<std::string> out;
  std::string one;
  for (char c : peers + " ") {
    if (c == ' ' || c == ',' || c == ';' || c == '\t' || c == '\r' || c == '\n') {
      if (!one.empty()) out.push_back(one);
      one.clear();
    } else {
      one += c;
    }
  }
  return out;
}

bool IsIpAddress(const std::string& text) {
  unsigned char buf[sizeof(in6_addr)];
  return inet_pton(AF_INET, text.c_str(), buf) == 1 || inet_pton(AF_INET6, text.c_str(), buf) == 1;
}

}  // namespace

std::wstring GetCallCenterAllowedPeersText() {
  try {
    bool found = false;
    return ReadLocal("select value from config where key='crm_callcener_allowed_peers'", found);
  } catch (const std::exception&) {
    return {};
  }
}

bool SetCallCenterAllowedPeers(const std::wstring& text, std::wstring* bad) {
  const std::vector<std::string> peers = SplitPeers(qv::WideToUtf8(text));
  for (const std::string& p : peers)
    if (!IsIpAddress(p)) {
      if (bad) *bad = qv::Utf8ToWide(p);
      return false;
    }
  std::string joined;
  for (const std::string& p : peers) joined += (joined.empty() ? "" : " ") + p;
  try {
    ReplaceLocal("crm_callcener_allowed_peers", qv::Utf8ToWide(joined));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void GetCallCenterListenSettings(std::string& address, std::vector<std::string>& allowedPeers) {
  address.clear();
  allowedPeers.clear();
  try {
    bool found = false;
    address = qv::WideToUtf8(Trim(ReadLocal("select value from config where key='crm_callcener_listen_addr'", found)));
    allowedPeers =
        SplitPeers(qv::WideToUtf8(ReadLocal("select value from config where key='crm_callcener_allowed_peers'", found)));
  } catch (const std::exception&) {
    address.clear();
    allowedPeers.clear();
  }
}

}  // namespace CrmUtils
