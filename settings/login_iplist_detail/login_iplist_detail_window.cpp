/*
 * Edits one allowed address or range, or makes a new one when the id is 0. OnCreate fills the form
 * and keeps the entry twice: as texts for the log line and as a LoadedRecord for the save to check
 * against. OnSave validates the typed addresses, normalises them and hands SaveLoaded two
 * callbacks, one that writes and one that looks for the written log row. The window stays open
 * while a save is not done.
 */
#include "settings/login_iplist_detail/login_iplist_detail_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "settings/common/loaded_save.h"
#include "settings/login_iplist_detail/ip_text.h"

using htmlayout::dom::element;

namespace {
const char kIpInsert[] =
    "INSERT g_login_ip_whitelist SET IpMaxValue=INET_ATON(:IpMaxValue), IpMinValue=INET_ATON(:IpMinValue), "
    "bBlockUp=:bBlockUp";
const char kIpUpdate[] =
    "UPDATE g_login_ip_whitelist SET IpMaxValue=INET_ATON(:IpMaxValue), IpMinValue=INET_ATON(:IpMinValue), "
    "bBlockUp=:bBlockUp WHERE RecID=:RecID";
const char kIpLog[] = "INSERT g_login_admin_log(UserID, `Type`, Content) VALUES(@cur_user_id, 1, :Content)";

std::wstring IpRangeText(const std::wstring& end, const std::wstring& start) {
  return end == start ? end : end + L"-" + start;
}
}  // namespace

const WindowClassRegistration& CLoginIpDetailWindow::Registration() {
  static const WindowClassRegistration r{"LoginIpDetailWindow",
                                         "CLoginIpDetailWindow",
                                         L"setting/login_setting/login_iplist_detail.html",
                                         L"编辑允许登录IP",
                                         440,
                                         260,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CLoginIpDetailWindow::OnCreate(void* param) {
  recId_ = param ? *static_cast<const int*>(param) : 0;
  if (recId_ == 0) return;
  // Tells an id without an entry from a failed query, which arrives as an exception and gets its
  // own message.
  bool found = false;
  try {
    ForEachServerRow("login_setting_iplist_info",
                     [&](const soci::row& r) {
                       found = true;
                       loadedEnd_ = qv::Utf8ToWide(db::CellText(r, 1));
                       loadedStart_ = qv::Utf8ToWide(db::CellText(r, 2));
                       loadedBlocked_ = db::CellInt(r, 3) != 0 ? 1 : 0;
                       return false;
                     },
                     {recId_});
    // Reads the same three columns that kIpUpdate writes; a column added to one belongs in the
    // other too.
    loaded_ = change_outcome::LoadedRecord(
        "SELECT IpMaxValue, IpMinValue, bBlockUp FROM g_login_ip_whitelist WHERE RecID=:RecID", {recId_});
    loaded_.Load();
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  if (!found) {
    ShowMessage(false, L"无效的参数传递!", hwnd());
    // Callers refresh their list on result 1, so 2 closes the window without a refresh.
    return CloseWithResult(this, 2);
  }
  // The table has no mark for a single address: equal bounds mean one, and it goes into the single
  // box.
  if (loadedEnd_ != loadedStart_) {
    SetCtrlBool(this, "#rd_iprange", true);
    SetCtrlText(this, "#ipt_maxvalue", loadedEnd_);
    SetCtrlText(this, "#ipt_minvalue", loadedStart_);
  } else {
    SetCtrlText(this, "#ipt_ipvalue", loadedEnd_);
  }
  SetCtrlBool(this, "#ip_disabled", loadedBlocked_ != 0);
}

bool CLoginIpDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CLoginIpDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CLoginIpDetailWindow::OnSave() {
  std::wstring end, start;
  if (!GetCtrlBool(this, "#rd_iprange", false)) {
    // One address becomes a range of one, so the checks and statements below handle ranges alone.
    end = start = Trim(GetCtrlText(this, "#ipt_ipvalue", L""));
    if (end.empty()) return ShowMessage(false, L"请输入完整的IP地址!", hwnd());
  } else {
    end = Trim(GetCtrlText(this, "#ipt_maxvalue", L""));
    start = Trim(GetCtrlText(this, "#ipt_minvalue", L""));
    if (end.empty() || start.empty()) return ShowMessage(false, L"请输入完整的IP地址!", hwnd());
  }
  const auto endValue = settings::IpAddressValue(end), startValue = settings::IpAddressValue(start);
  if (!endValue || !startValue) return ShowMessage(false, L"请输入正确的IP地址!", hwnd());
  if (*endValue < *startValue) return ShowMessage(false, L"起始IP不能大于结束IP!", hwnd());
  // INET_ATON reads "1..2.3" as three parts: the server gets the text each part as its number.
  end = settings::NormalIpAddress(end);
  start = settings::NormalIpAddress(start);
  const int blocked = GetCtrlBool(this, "#ip_disabled", false) ? 1 : 0;
  const std::wstring flag = std::wstring(L"停用:") + (blocked ? L"是" : L"否");
  // A lost reply is read back from the log line written in the same transaction.
  long long logRow = 0;
  settings::LoadedSave save;
  save.what = "login ip save";
  // A new entry has no stored state to compare with, hence the null.
  save.loaded = recId_ > 0 ? &loaded_ : nullptr;
  save.changedText = L"IP白名单已经被系统或者其它人员修改，请重新打开后再修改！";
  // Both callbacks capture this function's locals by reference, so they may run only until OnSave
  // returns. SaveLoaded has to finish with them before that.
  save.write = [&] {
    soci::session& s = *CreateDbConnection();
    if (recId_ == 0) {
      ExecuteWithValues(s, kIpInsert, {end, start, blocked});
      ExecuteWithValues(s, kIpLog, {L"添加IP白名单：" + IpRangeText(end, start) + flag});
    } else {
      ExecuteWithValues(s, kIpUpdate, {end, start, blocked, recId_});
      ExecuteWithValues(s, kIpLog,
                        {L"修改IP白名单：从" + IpRangeText(loadedEnd_, loadedStart_) + L"到" +
                         IpRangeText(end, start) + (blocked != loadedBlocked_ ? flag : std::wstring())});
    }
    // Has to follow the log insert directly: the id wanted is that of the log row, and another
    // insert in between would replace it.
    logRow = change_outcome::LastInsertId();
    return std::wstring();
  };
  save.stored = [&] {
    // Zero means the write never got past its log insert, so there is no row to look for.
    return logRow > 0 &&
           change_outcome::HasRow("SELECT 1 FROM g_login_admin_log WHERE RecID=:RecID", {logRow});
  };
  save.texts = {L"操作成功!", L"网络中断，IP白名单未保存，已重新连接，请重新保存", L"网络错误，请重试", true};
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CLoginIpDetailWindow);
