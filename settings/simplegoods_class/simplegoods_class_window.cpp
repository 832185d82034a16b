#include "settings/simplegoods_class/simplegoods_class_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "settings/common/catalog_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CSimpleGoodsClassWindow::Registration() {
  static const WindowClassRegistration r{"SimpleGoodsClassWindow", "CSimpleGoodsClassWindow",
                                         L"setting/config/simplegoods_class.html", L"货品摘要分组", 500, 400,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CSimpleGoodsClassWindow::~CSimpleGoodsClassWindow() = default;

void CSimpleGoodsClassWindow::OnCreate(void* param) {
  classId_ = param ? *static_cast<const int*>(param) : 0;
  if (classId_ == 0) return SetTitle(L"新建分组");
  SetTitle(L"修改分组");
  std::wstring name;
  int condition = 0;
  try {
    ForEachServerRow("select ClassName,ClassCondition from g_cfg_simplegoodsclass where ClassID=:p1",
                     [&](const soci::row& r) {
                       name = qv::Utf8ToWide(db::CellText(r, 0));
                       condition = static_cast<int>(db::CellInt(r, 1));
                       return false;
                     },
                     {classId_});
  } catch (const std::exception& e) {
    ShowMessage(false, qv::Utf8ToWide(db::ErrorMessage(e)), hwnd());
  }
  SetCtrlText(this, "#edt_classname", name);
  SetCtrlInt(this, "#sel_condition_type", condition);
}

bool CSimpleGoodsClassWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CSimpleGoodsClassWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CSimpleGoodsClassWindow::OnCancel() { CloseWithResult(this, 2); }

void CSimpleGoodsClassWindow::OnSave() {
  const std::wstring name = GetCtrlText(this, "#edt_classname", L"");
  if (name.empty()) return ShowMessage(false, L"分组名不能为空!", hwnd());
  if (name.size() > 20) return ShowMessage(false, L"分组名过长!", hwnd());
  const element form = FindCtrl(this, "#class_info");
  if (!form) return;
  json::value result;
  try {
    // Another group of that name, the edited group's own row left out: a rename onto
    // an existing name is refused as a new group's would be.
    long long others = 0;
    ForEachServerRow("SELECT COUNT(*) FROM g_cfg_simplegoodsclass WHERE ClassName=:ClassName AND ClassID<>:ClassID",
                     [&](const soci::row& r) { return others = db::CellInt(r, 0), false; }, {name, classId_});
    if (others > 0) return ShowMessage(false, L"该组名已存在!", hwnd());
    if (classId_ == 0)
      form.xcall("insert", {json::value("cfg_insert_simplegoods_class")}, &result);
    else
      form.xcall("update", {json::value("cfg_update_simplegoods_class"), json::value(classId_)}, &result);
  } catch (const std::exception& e) {
    return ShowMessage(false, qv::Utf8ToWide(db::ErrorMessage(e)), hwnd());
  }
  const int code = result.is_map() ? result.get_item("code").get(-1) : -1;
  if (code != 0 && db::IsConnectionLost(code)) {
    // The reply was lost and the form did not send the change again: the group holding
    // the name tells whether it was stored.
    bool stored = false;
    const db::GuardedResult g = db::GuardedRead("simplegoods class read back", [&] {
      stored = false;
      ForEachServerRow(classId_ == 0 ? "SELECT ClassID FROM g_cfg_simplegoodsclass WHERE ClassName=:ClassName"
                                     : "SELECT ClassID FROM g_cfg_simplegoodsclass WHERE ClassName=:ClassName AND "
                                       "ClassID=:ClassID",
                       [&](const soci::row&) { return stored = true, false; },
                       classId_ == 0 ? db::SqlValues{name} : db::SqlValues{name, classId_});
    });
    if (g.outcome != db::GuardedOutcome::kDone) {
      if (!g.reconnectFailed) ShowMessage(false, settings::kOutcomeUnknown, hwnd());
      return;
    }
    if (!stored) return ShowMessage(false, L"网络中断，分组未保存，已重新连接，请重新保存", hwnd());
    ShowMessage(false, L"网络中断，已重新连接并核对：保存成功!", hwnd());
    return CloseWithResult(this, 1);
  }
  if (code != 0) {
    const std::wstring error = result.is_map() ? result.get_item("error").get(L"") : std::wstring();
    return ShowMessage(false, error.empty() ? L"保存失败" : error, hwnd());
  }
  ShowMessage(false, L"保存成功!", hwnd());
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSimpleGoodsClassWindow);
