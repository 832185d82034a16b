#include "crm/sms_send_log/sms_recharge.h"

#include <soci/soci.h>

#include <cwctype>

#include "app/common/dialogs.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/shell.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"

namespace sms_log {

std::wstring RechargeAddress(const std::wstring& configured, const std::wstring& account) {
  const std::wstring address = Trim(configured);
  std::wstring scheme;
  for (wchar_t c : address.substr(0, address.find(L':')))
    scheme += static_cast<wchar_t>(std::towlower(c));
  if ((scheme != L"http" && scheme != L"https") || address.compare(scheme.size(), 3, L"://") != 0 ||
      address.size() <= scheme.size() + 3)
    return {};
  std::string encoded;
  BasicTools::UrlEncode(qv::WideToAnsi(account).c_str(), &encoded);
  return address + L"?seller_account=" + qv::Utf8ToWide(encoded);
}

void OpenSmsRecharge(win::HWND owner) {
  bool found = false;
  std::wstring configured;
  ForEachServerRow(
      "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='system_info_sm_Recharge_URL'",
      [&](const soci::row& r) {
        found = true;
        configured = qv::Utf8ToWide(db::CellText(r, 0));
        return false;
      });
  if (!found) return ShowMessage(true, L"短信充值系统配置未开启，请联系技术人员！", owner);
  const std::wstring page = RechargeAddress(configured, BasicTools::GetAccount());
  if (page.empty() || !win::ShellOpen(page))
    ShowMessage(true, L"启动浏览器异常!请前往" + configured + L"进行短信充值", owner);
}

}  // namespace sms_log
