/*
 * Runs the login control switch, the two lists of allowed addresses and operators, and the two
 * logs. The address list is bound on opening, while the other three wait until their tab is first
 * shown. New and changed entries go through modal detail windows, and a result of 1 refreshes the
 * list. Deletions and the import from the log go through ChangeWithLog instead. The handlers for
 * the switch and the operators check IsAdmin themselves, whatever state the controls are in.
 */
#include "settings/login_safe_setting/login_control_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/system_log.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/login_iplist_detail/ip_text.h"
#include "widgets/layouts/cache_items.h"

using htmlayout::dom::element;

namespace {
// @cur_user_id is a MySQL session variable, so this has to run on a connection where it was set;
// on another one it reads as NULL.
const char kLcLog[] = "INSERT g_login_admin_log(UserID, `Type`, Content) VALUES(@cur_user_id, 1, :Content)";
const wchar_t kLcNotAdmin[] = L"权限不足，只有admin可执行此操作";

// Takes the text as the list shows it, found by the cell's field attribute; empty when the row has
// no such cell.
std::wstring CellOf(const element& row, const wchar_t* field) {
  const element cell = row.find_first(std::wstring(L"td[field=") + field + L"]");
  return cell ? cell.text() : std::wstring();
}
}  // namespace

const WindowClassRegistration& CLoginControlWindow::Registration() {
  static const WindowClassRegistration r{"LoginControlWindow",
                                         "CLoginControlWindow",
                                         L"setting/login_setting/login_safe_setting.html",
                                         L"登录安全控制",
                                         700,
                                         500,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

bool CLoginControlWindow::IsAdmin() const {
  // An exact comparison: "Admin" does not match.
  return BasicTools::GetCurrentUser().UserName == L"admin";
}

void CLoginControlWindow::OnCreate(void*) {
  ipList_ = FindCtrl(this, "#ip_list");
  userList_ = FindCtrl(this, "#user_list");
  ipLog_ = FindCtrl(this, "#login_ip_log");
  adminLog_ = FindCtrl(this, "#admin_log");
  // This only lifts the disabled state and never sets it; OnSwitch repeats the check before it
  // writes.
  if (IsAdmin()) SetCtrlState(this, "#enable_login_ctl", 0, htmlayout::STATE_DISABLED);
  try {
    // Stays 0 when the setting has no row, so a missing setting shows as off.
    long long on = 0;
    ForEachServerRow("select CfgValue from g_cfg_sys where CfgKey='login_EnableIPControl'",
                     [&](const soci::row& r) { return on = std::atoll(db::CellText(r, 0).c_str()), false; });
    // Setting the box from code can raise the same state event as a click. The flag makes OnSwitch
    // ignore it; otherwise merely opening the window could ask for confirmation and write the
    // setting.
    switching_ = true;
    SetCtrlBool(this, "#enable_login_ctl", on != 0);
    switching_ = false;
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  settings::BindList(ipList_, "login_setting_iplist_all");
}

bool CLoginControlWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLoginControlWindow;
  // A double-click on a row runs the same handler as the modify button. Those handlers take no
  // element and work on the list's current row.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#enable_login_ctl", BUTTON_STATE_CHANGED, &W::OnSwitch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#login_tabs", ACTIVATE_CHILD, &W::OnTab),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_ip", BUTTON_CLICK, &W::OnNewIp),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_ip", BUTTON_CLICK, &W::OnModifyIp),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_ip", BUTTON_CLICK, &W::OnDeleteIp),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_user", BUTTON_CLICK, &W::OnNewUser),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_user", BUTTON_CLICK, &W::OnModifyUser),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_user", BUTTON_CLICK, &W::OnDeleteUser),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_whitelist", BUTTON_CLICK, &W::OnAddFromLog),
      QV_EVENT(HANDLE_MOUSE, "#ip_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnModifyIp),
      QV_EVENT(HANDLE_MOUSE, "#user_list tr[rec_id]", MOUSE_DCLICK | SINKING, &W::OnModifyUser),
      QV_CLICK("table tr[rec_id]", &W::OnRowClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CLoginControlWindow::OnRowClick(const element& row) {
  return settings::SelectRow(row);
}

bool CLoginControlWindow::OnTab(const element&) {
  const std::wstring panel = GetCtrlValue(this, "#login_tabs").to_string();
  const element content = FindCtrl(this, L"#login_tabs > div[name=" + panel + L"]");
  // The panel's own "loaded" attribute remembers the first visit, and a missing one counts as "0".
  // Later visits return here, so a list keeps its rows and position until something refreshes it.
  // The address panel has no branch below because OnCreate has already bound it.
  if (!content || content.get_attribute(L"loaded", L"0") != L"0") return false;
  if (panel == L"user_whitelist") {
    content.set_attribute(L"loaded", L"1");
    settings::BindList(userList_, "login_setting_userlist_all");
  } else if (panel == L"login_ip_log") {
    content.set_attribute(L"loaded", L"1");
    ipLog_.xcall("page_bind", {json::value("login_setting_ip_log")});
  } else if (panel == L"admin_log") {
    content.set_attribute(L"loaded", L"1");
    adminLog_.xcall("page_bind", {json::value("login_setting_admin_log")});
  }
  return false;
}

bool CLoginControlWindow::OnSwitch(const element&) {
  if (switching_) return true;
  // The box has already changed when this runs, so this is the state the user asks for and !on is
  // the one to go back to.
  const bool on = GetCtrlBool(this, "#enable_login_ctl", false);
  // Used on refusal, on a "no" and on a failed write, so that the box keeps showing what is
  // stored. The flag stops the reset from being handled as another switch.
  const auto putBack = [&] {
    switching_ = true;
    SetCtrlBool(this, "#enable_login_ctl", !on);
    switching_ = false;
  };
  if (!IsAdmin()) return putBack(), true;
  if (!AskYesNo(L"雀洛管理系统", hwnd(), on ? L"确定启用安全登录控制吗？" : L"确定禁用安全登录控制吗？"))
    return putBack(), true;
  try {
    // Creates the setting the first time and overwrites it later, which relies on CfgKey being a
    // unique key.
    ExecuteSql(
        "insert into g_cfg_sys(CfgKey, CfgValue) values('login_EnableIPControl', :Enabled) on duplicate key "
        "update "
        "CfgValue=VALUES(CfgValue)",
        {on ? 1 : 0});
  } catch (const std::exception&) {
    putBack();
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return true;
  }
  // Cached settings are dropped after the write has succeeded; dropped earlier, they could be
  // filled again with the old value.
  htmlayout::RemoveRowCaches();
  BasicTools::ForgetSysConfig();
  BasicTools::WriteSystemLog(L"系统设置", on ? L"启用安全登录控制" : L"禁用安全登录控制");
  return true;
}

bool CLoginControlWindow::ChangeWithLog(const char* sql, const db::SqlValues& values,
                                        const std::wstring& log) {
  try {
    soci::session& s = *CreateDbConnection();
    // Both statements must use the session the guard was opened on. If either throws, Commit is
    // skipped and neither the change nor its log row is kept.
    CTransactionGuard guard(&s);
    ExecuteWithValues(s, sql, values);
    ExecuteWithValues(s, kLcLog, {log});
    guard.Commit();
  } catch (const std::exception&) {
    // The message is shown here, so callers just stop on false.
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return false;
  }
  return true;
}

void CLoginControlWindow::OnNewIp() {
  // Id 0 asks the detail window for a new entry. It gets a pointer to this local, which lives as
  // long as the modal call runs.
  int id = 0;
  if (RunWindowModalByName("LoginIpDetailWindow", hwnd(), &id, nullptr) == 1) ipList_.xcall("refresh", {});
}

void CLoginControlWindow::OnModifyIp() {
  int id = settings::RowId(settings::CurrentRow(ipList_));
  // Id 0 would open the window for a new entry, so a missing selection has to stop here.
  if (id == 0) return ShowMessage(false, L"请选择IP地址", hwnd());
  if (RunWindowModalByName("LoginIpDetailWindow", hwnd(), &id, nullptr) == 1) ipList_.xcall("refresh", {});
}

void CLoginControlWindow::OnDeleteIp() {
  const element row = settings::CurrentRow(ipList_);
  const int id = settings::RowId(row);
  if (id == 0) return ShowMessage(false, L"请选择IP地址", hwnd());
  // Read before the row is deleted, as the question and the log line both name the address.
  const std::wstring text = CellOf(row, L"IP");
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定删除IP“" + text + L"”")) return;
  if (ChangeWithLog("delete from g_login_ip_whitelist where RecID=:RecID", {id}, L"删除IP白名单:" + text))
    ipList_.xcall("refresh", {});
}

void CLoginControlWindow::OnNewUser() {
  if (!IsAdmin()) return ShowMessage(false, kLcNotAdmin, hwnd());
  int id = 0;
  if (RunWindowModalByName("LoginUserDetailWindow", hwnd(), &id, nullptr) == 1)
    userList_.xcall("refresh", {});
}

void CLoginControlWindow::OnModifyUser() {
  // Checked here and not just on the button, because a double-click on a row leads here too.
  if (!IsAdmin()) return ShowMessage(false, kLcNotAdmin, hwnd());
  int id = settings::RowId(settings::CurrentRow(userList_));
  if (id == 0) return ShowMessage(false, L"请选择IP地址", hwnd());
  if (RunWindowModalByName("LoginUserDetailWindow", hwnd(), &id, nullptr) == 1)
    userList_.xcall("refresh", {});
}

void CLoginControlWindow::OnDeleteUser() {
  if (!IsAdmin()) return ShowMessage(false, kLcNotAdmin, hwnd());
  const element row = settings::CurrentRow(userList_);
  const int id = settings::RowId(row);
  if (id == 0) return ShowMessage(false, L"请选择IP地址", hwnd());
  const std::wstring name = CellOf(row, L"Username");
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定删除用户白名单“" + name + L"”")) return;
  // Rows of this list are keyed by the operator's UserID, unlike the address list with its RecID.
  if (ChangeWithLog("delete from g_login_user_whitelist where UserID=:UserID", {id},
                    L"删除用户白名单:" + name))
    userList_.xcall("refresh", {});
}

void CLoginControlWindow::OnAddFromLog() {
  const element row = settings::CurrentRow(ipLog_);
  if (settings::RowId(row) == 0) return ShowMessage(false, L"请选择要导入的IP", hwnd());
  // Comes back empty when the cell is missing or holds no address. The normal form is then used
  // for the check, the insert and the log line alike.
  const std::wstring ip = settings::NormalIpAddress(CellOf(row, L"IP"));
  if (ip.empty()) return ShowMessage(false, L"请选择IP", hwnd());
  bool inside = false;
  try {
    ForEachServerRow(
        "select 1 from g_login_ip_whitelist where INET_ATON(:IP) between IpMinValue and IpMaxValue AND "
        "bBlockUp=0",
        [&](const soci::row&) { return inside = true, false; }, {ip});
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  if (inside) return ShowMessage(false, L"IP白名单里已包含IP" + ip, hwnd());
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定将IP：" + ip + L"加入白名单")) return;
  // Stored as a range of one, with the address as both bounds, and enabled.
  if (!ChangeWithLog("INSERT g_login_ip_whitelist SET IpMaxValue=INET_ATON(:IpMaxValue), "
                     "IpMinValue=INET_ATON(:IpMinValue), bBlockUp=:bBlockUp",
                     {ip, ip, 0}, L"导入IP白名单：" + ip))
    return;
  // The import starts from the log's tab, but the list that changed is the address list.
  ipList_.xcall("refresh", {});
  ShowMessage(false, L"IP导入成功", hwnd());
}

QV_REGISTER_WINDOW(CLoginControlWindow);
