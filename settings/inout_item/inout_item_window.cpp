#include "settings/inout_item/inout_item_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "widgets/db_info/named_record.h"

using htmlayout::dom::element;

const WindowClassRegistration& CInOutItemWindow::Registration() {
  static const WindowClassRegistration r{"InOutItemWindow",
                                         "CInOutItemWindow",
                                         L"setting/config/inout_item.html",
                                         L"收支项目",
                                         500,
                                         400,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CInOutItemWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#item_info");
  itemId_ = param ? *static_cast<const int*>(param) : 0;
  if (!param) return SetTitle(L"添加收支项目");
  SetTitle(L"编辑收支项目");
  form_.xcall("bind", {json::value("cfg_single_inoutitem"), json::value(itemId_)});
  FindCtrl(this, "#edt_itemname").set_attribute(L"orig_value", GetCtrlText(this, "#edt_itemname", L""));
}

bool CInOutItemWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CInOutItemWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CInOutItemWindow::OnSave() {
  const std::wstring name = GetCtrlText(this, "#edt_itemname", L"");
  if (Trim(name).empty()) return ShowMessage(false, L"收支项目名称不能为空!", hwnd());
  long long count = 0;
  const db::GuardedResult counted = db::GuardedRead("g_cfg_inoutitemlist by ItemName", [&] {
    count = 0;
    ForEachServerRow("SELECT COUNT(*) from g_cfg_inoutitemlist WHERE ItemName=:ItemName; ",
                     [&](const soci::row& r) { return count = db::CellInt(r, 0), false; }, {name});
  });
  if (counted.outcome != db::GuardedOutcome::kDone) {
    if (!counted.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  std::wstring original;
  const bool edit = itemId_ >= 1;
  const bool hasOriginal = edit && settings::OriginalName(FindCtrl(this, "#edt_itemname"), original);
  if (settings::NameTakenByOther(name, hasOriginal ? &original : nullptr, count))
    return ShowMessage(false, L"该收支项目名称已存在!", hwnd());
  json::value result;
  if (edit)
    form_.xcall("update", {json::value("cfg_update_inoutitem"), json::value(itemId_)}, &result);
  else
    form_.xcall("insert", {json::value("cfg_insert_inoutitem")}, &result);
  const int code = settings::FormResultCode(result);
  if (code == -2) return ShowMessage(false, L"该收支项目名称已存在!", hwnd());
  if (code != 0) return ShowMessage(false, L"保存收支项目失败!", hwnd());
  ShowMessage(false, L"保存成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CInOutItemWindow);
