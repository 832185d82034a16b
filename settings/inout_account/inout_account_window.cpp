#include "settings/inout_account/inout_account_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/htmlayout/events.h"
#include "widgets/db_info/named_record.h"

using htmlayout::dom::element;

const WindowClassRegistration& CInOutAccountWindow::Registration() {
  static const WindowClassRegistration r{"InOutAccountWindow",
                                         "CInOutAccountWindow",
                                         L"setting/config/inout_account.html",
                                         L"收支账户",
                                         500,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CInOutAccountWindow::OnCreate(void* param) {
  name_ = FindCtrl(this, "#edt_accountname");
  accountId_ = param ? *static_cast<const int*>(param) : 0;
  if (!param) return SetTitle(L"新建收支账户");
  SetTitle(L"编辑收支账户");
  FindCtrl(this, "#account_info")
      .xcall("bind", {json::value("cfg_single_account_info"), json::value(accountId_)});
  name_.set_attribute(L"orig_value", ElementValueText(name_, L""));
}

bool CInOutAccountWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CInOutAccountWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CInOutAccountWindow::OnSave() {
  // As entered: a name of blanks is a name here.
  const std::wstring name = ElementValueText(name_, L"");
  if (name.empty()) return ShowMessage(false, L"账户名不能为空!", hwnd());
  long long count = 0;
  const db::GuardedResult counted = db::GuardedRead("g_cfg_inoutaccountlist by AccountName", [&] {
    count = 0;
    ForEachServerRow("SELECT COUNT(*) FROM g_cfg_inoutaccountlist WHERE AccountName=:AccountName;",
                     [&](const soci::row& r) { return count = db::CellInt(r, 0), false; }, {name});
  });
  if (counted.outcome != db::GuardedOutcome::kDone) {
    if (!counted.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  std::wstring original;
  const bool edit = accountId_ != 0;
  const bool hasOriginal = edit && settings::OriginalName(name_, original);
  if (settings::NameTakenByOther(name, hasOriginal ? &original : nullptr, count))
    return ShowMessage(false, L"该账户名已存在!", hwnd());
  json::value result;
  element form = FindCtrl(this, "#account_info");
  if (edit)
    form.xcall("update", {json::value("cfg_update_account"), json::value(accountId_)}, &result);
  else
    form.xcall("insert", {json::value("cfg_insert_account")}, &result);
  const int code = settings::FormResultCode(result);
  if (code == -2) return ShowMessage(false, L"该账户名已存在!", hwnd());
  if (code != 0) return ShowMessage(false, L"保存账户信息失败!", hwnd());
  ShowMessage(false, L"保存账户信息成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CInOutAccountWindow);
