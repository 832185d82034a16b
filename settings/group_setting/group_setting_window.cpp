/*
 * Creates or renames a position group, stored as a row of type 13 in g_cfg_otherlist; a group id
 * above 0 selects the rename. Opening a stored group shows its name and loads a record of it for
 * the save to use. Saving trims the name, refuses one held by another group, then passes the write
 * and the data for judging its outcome to SaveLoaded. Unless that answers kNotDone, the row caches
 * and the system configuration are dropped and the window closes with 1.
 */
#include "settings/group_setting/group_setting_window.h"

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
#include "services/basic_tools/catalog_helpers.h"
#include "services/basic_tools/sys_config.h"
#include "settings/common/loaded_save.h"
#include "widgets/layouts/cache_items.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGroupSettingWindow::Registration() {
  static const WindowClassRegistration r{"GroupSettingWindow",
                                         "CGroupSettingWindow",
                                         L"setting/cargo_setting/group_setting.html",
                                         L"分组设置",
                                         600,
                                         300,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CGroupSettingWindow::OnCreate(void* param) {
  if (const auto* m = static_cast<const json::value*>(param)) {
    if (!settings::IntMember(*m, "GroupID", groupId_)) groupId_ = 0;
    if (!settings::IntMember(*m, "WarehouseID", warehouseId_)) warehouseId_ = 0;
  }
  // A new group has nothing to show, and loaded_ stays in its default state. OnSave makes the same
  // test and then passes no loaded record.
  if (groupId_ <= 0) return;
  try {
    ForEachServerRow("SELECT ListValue From g_cfg_otherlist WHERE ListNO=:ListNO AND ListType=13",
                     [&](const soci::row& r) {
                       SetCtrlText(this, "#group_name", qv::Utf8ToWide(db::CellText(r, 0)));
                       return false;
                     },
                     {groupId_});
    // Selects the same column and row as the query for display, so the record covers just the name
    // that this window edits.
    loaded_ = change_outcome::LoadedRecord(
        "SELECT ListValue FROM g_cfg_otherlist WHERE ListNO=:ListNO AND ListType=13", {groupId_});
    loaded_.Load();
  } catch (const std::exception&) {
    // the name stays empty; a save then asks for one
  }
}

bool CGroupSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CGroupSettingWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGroupSettingWindow::OnSave() {
  // A name made only of spaces becomes empty here and is refused. The trimmed text is the one
  // compared and stored.
  const std::wstring name = Trim(GetCtrlText(this, "#group_name"));
  if (name.empty()) return ShowMessage(false, L"请输入分组名称", hwnd());
  try {
    bool taken = false;
    // The search is not limited to a warehouse, so a name can be used once across all of them.
    ForEachServerRow("SELECT ListNO FROM g_cfg_otherlist where ListValue=:GroupName And ListType=13",
                     [&](const soci::row& r) {
                       // The group's own row does not count as a clash: group 5 saved under its
                       // present name finds ListNO 5 and passes, while a row with ListNO 7 sets
                       // the flag and ends the loop. A new group compares with id 0.
                       if (db::CellInt(r, 0) != groupId_) taken = true;
                       return !taken;
                     },
                     {name});
    if (taken) {
      ShowMessage(false, L"已存在同名分组名，请重新输入!", hwnd());
      if (const element e = FindCtrl(this, "#group_name")) e.set_focus();
      return;
    }
  } catch (const std::exception&) {
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  settings::LoadedSave save;
  save.what = groupId_ > 0 ? "position group rename" : "new position group";
  save.loaded = groupId_ > 0 ? &loaded_ : nullptr;
  save.changedText = L"分组已经被系统或者其它人员修改，请重新打开后再修改！";
  // The callbacks capture the local name by reference, so they must run before this method
  // returns.
  save.write = [&] {
    if (groupId_ > 0) {
      ExecuteSql("UPDATE g_cfg_otherlist SET ListValue=:GroupName WHERE ListNO=:GroupID AND ListType=13",
                 {name, groupId_});
      return std::wstring();
    }
    // The largest id is read locked, so two administrators never take the same one.
    long long next = 1;
    // IFNULL turns the result for an empty table into 0, so the first group gets 1; with a largest
    // id of 12 the next is 13. A FOR UPDATE lock lasts only as long as its transaction, so this
    // read and the insert below must share one.
    ForEachServerRow("SELECT IFNULL(MAX(ListNO),0) From g_cfg_otherlist WHERE ListType=13 FOR UPDATE",
                     [&](const soci::row& r) { return next = db::CellInt(r, 0) + 1, false; });
    ExecuteSql(
        "INSERT INTO g_cfg_otherlist(ListType,ListNO,ListValue,ExtraID) "
        "VALUES(13,:GroupID,:GroupName,:WarehouseID)",
        {static_cast<int>(next), name, warehouseId_});
    return std::wstring();
  };
  // The name is unique (checked above): a new group of that name is the one sent.
  if (groupId_ <= 0)
    save.stored = [&] {
      return change_outcome::HasRow(
          "SELECT 1 FROM g_cfg_otherlist WHERE ListType=13 AND ListValue=:GroupName", {name});
    };
  save.texts = {L"保存成功", L"网络中断，分组未保存，已重新连接，请重新保存", L"网络错误，请重试", false};
  // After kNotDone the window stays open with the typed name, ready for another try.
  if (settings::SaveLoaded(hwnd(), save) == change_outcome::Told::kNotDone) return;
  // Cached rows and settings may still hold the old name or lack the new group, so they are
  // dropped before the window closes and its caller goes on.
  htmlayout::RemoveRowCaches();
  BasicTools::ForgetSysConfig();
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGroupSettingWindow);
