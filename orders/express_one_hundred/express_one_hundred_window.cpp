/*
 * Turns a waybill number and a logistics company id into a web address and opens it, all within
 * OnCreate. The company's row yields the logistics type, the system configuration yields the base
 * address, and TrackingAddress joins them with the number. Each failure shows its own message and
 * returns before navigation, leaving the window open without an address. The static helpers touch
 * no window state, so they can be called without an open window.
 */
#include "orders/express_one_hundred/express_one_hundred_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/host/ax_host.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/value.h"
#include "services/basic_tools/sys_config.h"

namespace {

const char kExpressTrackUrlKey[] = "trade_express_track_url";

}  // namespace

const WindowClassRegistration& CExpressOneHundredWindow::Registration() {
  static const WindowClassRegistration r{"ExpressOneHundredWindow", "CExpressOneHundredWindow",
                                         L"trade/trade_query/express_one_hundred.html", L"物流信息查询", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

bool CExpressOneHundredWindow::UsesCarrierCode(const std::wstring& erpCode) {
  // The comparison is exact and case-sensitive: "JD" matches, "jd" does not.
  return erpCode == L"TOP" || erpCode == L"JD" || erpCode == L"PDD";
}

std::wstring CExpressOneHundredWindow::LogisticsType(const std::wstring& erpCode, const std::wstring& customerPwd) {
  // For the three platform codes customerPwd is returned even when it is empty; there is no
  // fallback to erpCode.
  return UsesCarrierCode(erpCode) ? customerPwd : erpCode;
}

std::wstring CExpressOneHundredWindow::TrackingAddress(const std::wstring& base, const std::wstring& postId,
                                                       const std::wstring& logisticsType) {
  // Blanks around the configured value are removed before the scheme test. Trailing slashes go
  // afterwards, so a base ending in "//" is still joined to the path by a single slash. Both
  // parameters are escaped, so an "&" inside a waybill number cannot start another query
  // parameter.
  std::wstring root = Trim(base);
  if (!CWebBrowserHost::IsWebAddress(root)) return {};
  while (!root.empty() && root.back() == L'/') root.pop_back();
  return root + L"/client_help/v1-new/express/express_one_hundred.php?logistics_no=" + UrlEscape(postId) +
         L"&logistics_type=" + UrlEscape(logisticsType);
}

void CExpressOneHundredWindow::OnCreate(void* param) {
  json::value map;
  // The caller's value is copied; with a null parameter the map stays undefined and both lookups
  // below take their defaults.
  if (const auto* p = static_cast<const json::value*>(param)) map = *p;
  const json::value post = map.is_map() ? map.get_item("PostID") : json::value();
  // An absent or null number becomes empty text instead of whatever to_string would give for such
  // a value.
  const std::wstring postId = post.is_undefined() || post.is_null() ? std::wstring() : post.to_string();
  const json::value logistic = map.is_map() ? map.get_item("LogisticID") : json::value();
  // An id that is not an integer, such as a number held as text, counts as 0.
  const int logisticId = logistic.is_int() ? logistic.get(0) : 0;

  // Kept apart from erpCode so that a company whose code is empty is not mistaken for a missing
  // company.
  bool found = false;
  std::wstring erpCode, customerPwd;
  try {
    ForEachServerRow(
        "SELECT ErpLogisticCode FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID",
        [&](const soci::row& r) {
          found = true;
          erpCode = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {db::SqlValue(logisticId)});
    // The column holds the carrier's code only for these kinds and an account
    // password for the others, so it is read for these alone.
    if (found && UsesCarrierCode(erpCode))
      ForEachServerRow(
          "SELECT CustomerPwd FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID",
          [&](const soci::row& r) { return customerPwd = qv::Utf8ToWide(db::CellText(r, 0)), false; },
          {db::SqlValue(logisticId)});
  } catch (const std::exception&) {
    ShowMessage(false, L"查询物流信息时发生异常！", hwnd());
    return;
  }
  if (!found) {
    ShowMessage(false, L"未找到所使用的物流信息,请检查物流公司是否存在！", hwnd());
    return;
  }
  std::wstring base;
  try {
    // A failed read is swallowed on purpose: base stays empty, TrackingAddress then returns an
    // empty address, and the user gets the same message as for an unset one.
    base = qv::Utf8ToWide(BasicTools::GetSysConfig(kExpressTrackUrlKey));
  } catch (const std::exception&) {
  }
  const std::wstring url = TrackingAddress(base, postId, LogisticsType(erpCode, customerPwd));
  if (url.empty()) {
    ShowMessage(false, L"物流跟踪页面的地址未设置或不是http/https地址,请在系统设置中设置后再查询！", hwnd());
    return;
  }
  // The address is put on the page before the browser is started, so it can be read there whatever
  // the browser does.
  SetCtrlText(this, "#txt_url", url);
  CWebBrowserHost::Navigate(url);
}

QV_REGISTER_WINDOW(CExpressOneHundredWindow);
