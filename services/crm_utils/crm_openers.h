#pragma once
// Small services the customer windows share: the advanced customer search and label
// searches, chats with a customer, a new marketing task's data and its action log,
// the customer picker, and the call-centre listener's workstation settings.
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace CrmUtils {

// The two chat links; the number or the percent-encoded nick follows the prefix.
inline constexpr const wchar_t* kQqChatLinkPrefix = L"tencent://message/?Menu=yes&uin=";
inline constexpr const wchar_t* kWebChatLinkPrefix = L"https://webchat.quorvane.cn/chat?touid=";
inline constexpr const wchar_t* kWebChatLinkSuffix = L"&site=platform&status=2&charset=utf-8";

// "CrmAdvancedSearchWindow" with {type: 1}. On OK the window leaves the built
// condition under "sql" as a filter value (db::SqlFilter::ToValue), handed out in
// `filter`; a plain text there is refused (false, `filter` untouched), as is a
// cancel. No "sql" on OK gives an empty filter.
bool RunAdvancedSearch(win::HWND owner, db::SqlFilter& filter);
// The same window with {type, ClassID} (2 edit a label's search, 3 a new label).
bool EditClassSearch(int classId, int type, win::HWND owner);

// The system's handler opens the chat. An empty number or nick (with a holder) gives
// code "-1"; a QQ number that is not all ASCII digits "-1" with "QQ号码无效"; a failed
// open "-2". The web chat writes code "0" and "打开成功!" on success. `result` may be null.
bool OpenQqChat(const std::wstring& qq, json::value* result);
bool OpenWangwangChat(const std::wstring& nick, json::value* result);

// "CrmAddMarketingWindow"; on OK the three values (days 0 when no integer).
bool OpenAddMarketingWindow(win::HWND owner, std::wstring& name, std::wstring& summary, int& remainDays);
// One action row for the whole task (CustomerID 0) by the current user; database
// failures raise.
void InsertMarketingAction(int marketingId, int actionType, const std::wstring& remark);

// "CrmCustomerListWindow" with a CustomerPickParams block; on OK the chosen id.
// `showHistory` asks the chooser to offer the customers' history orders.
bool PickCustomer(win::HWND owner, int& customerId, bool showHistory = false);

inline constexpr int kDefaultCallCenterPort = 30003;
inline constexpr const wchar_t* kDefaultCallerIdPrefix = L"callerid=";
// The listener's port: the stored value when above 0, else 30003 (also on failure).
int GetCallCenterPort();
// 0 stores 30003. False on a database failure.
bool SetCallCenterPort(int port);
// Rows that exist overwrite the outputs; an empty prefix then becomes "callerid=".
bool GetCallCenterTrimSettings(std::wstring& prefix, std::wstring& suffix, std::wstring& marker);
// Each key replaced in turn; a failure stops with false, the keys done stay.
bool SetCallCenterTrimSettings(const std::wstring& prefix, const std::wstring& suffix, const std::wstring& marker);
// The workstation's listen address (crm_callcener_listen_addr; empty: every interface)
// and the phone box's addresses (crm_callcener_allowed_peers, separated by blanks,
// commas or semicolons; none: the workstation alone). Empty on a failed read.
void GetCallCenterListenSettings(std::string& address, std::vector<std::string>& allowedPeers);
// The allowed peers as typed (crm_callcener_allowed_peers); empty when none or unread.
std::wstring GetCallCenterAllowedPeersText();
// Stores the allowed peers; every one must be an IPv4 or IPv6 address: the first that
// is not comes back in `bad` and nothing is stored. False then, or on a failed write.
bool SetCallCenterAllowedPeers(const std::wstring& text, std::wstring* bad);

}  // namespace CrmUtils
