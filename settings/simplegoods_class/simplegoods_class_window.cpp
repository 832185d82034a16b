#include "settings/simplegoods_class/simplegoods_class_window.h"

#include <soci/soci.h>

#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "settings/common/loaded_save.h"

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
  const db::GuardedResult r = db::GuardedRead("g_cfg_simplegoodsclass by ClassID", [&] {
    name.clear();
    condition = 0;
    ForEachServerRow("select ClassName,ClassCondition from g_cfg_simplegoodsclass where ClassID=:p1",
                     [&](const soci::row& row) {
                       name = qv::Utf8ToWide(db::CellText(row, 0));
                       condition = static_cast<int>(db::CellInt(row, 1));
                       return false;
                     },
                     {classId_});
  });
  if (r.outcome != db::GuardedOutcome::kDone && !r.reconnectFailed)
    ShowMessage(false, qv::Utf8ToWide(r.message), hwnd());
  SetCtrlText(this, "#edt_classname", name);
  SetCtrlInt(this, "#sel_condition_type", condition);
  loaded_ = change_outcome::LoadedRecord(
      "SELECT ClassName, ClassCondition FROM g_cfg_simplegoodsclass WHERE ClassID=:ClassID", {classId_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // A group never read refuses its save as changed rather than overwrite it.
  }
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
  // Bound in the order of the form's fields, as the form's own methods would bind them.
  const std::wstring condition = GetCtrlText(this, "#sel_condition_type", L"");
  // Another group of that name, the edited group's own row left out: a rename onto
  // an existing name is refused as a new group's would be.
  long long others = 0;
  const db::GuardedResult check = db::GuardedRead("g_cfg_simplegoodsclass by ClassName", [&] {
    others = 0;
    ForEachServerRow("SELECT COUNT(*) FROM g_cfg_simplegoodsclass WHERE ClassName=:ClassName AND ClassID<>:ClassID",
                     [&](const soci::row& r) { return others = db::CellInt(r, 0), false; }, {name, classId_});
  });
  if (check.outcome != db::GuardedOutcome::kDone) {
    if (!check.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(check.message), hwnd());
    return;
  }
  if (others > 0) return ShowMessage(false, L"该组名已存在!", hwnd());

  const bool isNew = classId_ == 0;
  settings::LoadedSave save;
  save.oneStatement = true;
  save.what = isNew ? "cfg_insert_simplegoods_class" : "cfg_update_simplegoods_class";
  save.loaded = isNew ? nullptr : &loaded_;
  save.changedText = L"分组已经被系统或者其它人员修改，请重新打开后再修改！";
  save.write = [&] {
    if (isNew)
      ExecuteSql("cfg_insert_simplegoods_class", {name, condition});
    else
      ExecuteSql("cfg_update_simplegoods_class", {name, condition, classId_});
    return std::wstring();
  };
  // The name was free before the insert, so a group of that name is the one sent; an
  // edited group holds what was sent.
  save.stored = [&] {
    return isNew ? change_outcome::HasRow("SELECT 1 FROM g_cfg_simplegoodsclass WHERE ClassName=:ClassName",
                                          {name})
                 : change_outcome::HasRow(
                       "SELECT 1 FROM g_cfg_simplegoodsclass WHERE ClassID=:ClassID AND ClassName=:ClassName "
                       "AND "
                       "ClassCondition=:ClassCondition",
                       {classId_, name, condition});
  };
  save.texts = {L"保存成功!", L"网络中断，分组未保存，已重新连接，请重新保存", L"", true};
  // An unknown outcome closes too: the opener reads its list again, nothing is sent twice.
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CSimpleGoodsClassWindow);
