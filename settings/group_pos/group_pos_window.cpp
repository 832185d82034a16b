/*
 * Edits which positions belong to a group: one list shows the members, the other the candidates,
 * and adding or removing writes to g_cfg_positionsgroup and then reloads the member list. source_
 * records the filter behind the candidate list and must change together with each new binding of
 * that list, because adding all does not read the rows shown but repeats the same choice in SQL.
 * Double clicks go through the same two methods as the add and remove buttons. A statement that
 * throws ends its handler before the reload.
 */
#include "settings/group_pos/group_pos_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/catalog_helpers.h"
#include "settings/common/like_pattern.h"

using htmlayout::dom::element;

namespace {

constexpr char kGroupMembers[] = "setting_get__group_pos_list";
constexpr char kWarehousePositions[] = "setting_get__get_positions_list";
constexpr char kShelfPositions[] = "setting_get__positionlist_by_shelf";
constexpr char kSearchPositions[] = "setting_search__position";
// Shared start of the three add-all statements. Each appends a SELECT that must give its columns
// in this order: group, position, warehouse.
constexpr char kAddAllHead[] = "insert ignore into g_cfg_positionsgroup(GroupID,PositionsID,WarehouseID) ";

// Takes rows in the checked state as well as rows whose check attribute is 1, so either way of
// marking counts. A missing list gives an empty vector, which the callers treat as nothing to do.
std::vector<element> TickedRows(const element& list) {
  return list ? list.select_all(L"tr:checked,tr[check='1']") : std::vector<element>();
}

}  // namespace

const WindowClassRegistration& CGroupPosWindow::Registration() {
  static const WindowClassRegistration r{"GroupPosWindow",
                                         "CGroupPosWindow",
                                         L"setting/cargo_setting/group_pos.html",
                                         L"分组设置",
                                         900,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

void CGroupPosWindow::OnCreate(void* param) {
  // Without a parameter, or with a member that cannot be read, the ids are 0 and the queries below
  // run with 0.
  if (const auto* m = static_cast<const json::value*>(param)) {
    if (!settings::IntMember(*m, "GroupID", groupId_)) groupId_ = 0;
    if (!settings::IntMember(*m, "WarehouseID", warehouseId_)) warehouseId_ = 0;
  }
  groupList_ = FindCtrl(this, "#group_pos_list");
  posList_ = FindCtrl(this, "#pos_list");
  // The default source is the whole warehouse, which matches the binding of the candidate list at
  // the end of this method.
  source_ = {};
  try {
    // The LEFT JOIN keeps the group's name on show even when its warehouse row is missing. If the
    // query throws, the method returns and none of the lists is bound.
    ForEachServerRow(
        "SELECT ol.ListValue,wl.WarehouseName From g_cfg_otherlist ol LEFT JOIN g_cfg_warehouselist wl On "
        "ol.ExtraID=wl.WarehouseID WHERE ol.ListType=13 And ol.ListNO=:GroupID And ol.ExtraID=:WarehouseID",
        [&](const soci::row& r) {
          SetCtrlText(this, "#edt_group", qv::Utf8ToWide(db::CellText(r, 0)));
          SetCtrlText(this, "#edt_warehouse", qv::Utf8ToWide(db::CellText(r, 1)));
          return false;
        },
        {groupId_, warehouseId_});
  } catch (const std::exception&) {
    return;
  }
  settings::BindList(groupList_, kGroupMembers, {json::value(groupId_)});
  if (const element shelves = FindCtrl(this, "#sel_shelflist"))
    shelves.xcall("bind_select", {json::value("setting_get__shelfselect"), json::value(warehouseId_)});
  settings::BindList(posList_, kWarehousePositions, {json::value(warehouseId_)});
}

bool CGroupPosWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGroupPosWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pos_add", BUTTON_CLICK, &W::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pos_rm", BUTTON_CLICK, &W::OnRemove),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pos_add_all", BUTTON_CLICK, &W::OnAddAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#pos_rm_all", BUTTON_CLICK, &W::OnRemoveAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_shelflist", SELECT_SELECTION_CHANGED, &W::OnShelfChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_MOUSE, "#pos_list tr[rec_id]", MOUSE_DCLICK, &W::OnAddRow),
      QV_EVENT(HANDLE_MOUSE, "#group_pos_list tr[rec_id]", MOUSE_DCLICK, &W::OnRemoveRow),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGroupPosWindow::RefreshGroup() {
  if (groupList_) groupList_.xcall("refresh", {});
}

void CGroupPosWindow::OnAdd() {
  // In the candidate list rec_id holds a position's id, which goes into PositionsID below. In the
  // member list it holds the id of the membership row instead.
  const std::vector<element> rows = TickedRows(posList_);
  if (rows.empty()) return;
  try {
    // One statement runs for each ticked row. A row that would break a unique key is skipped by
    // "insert ignore" and does not end the loop with an error.
    for (const element& row : rows)
      ExecuteSql(
          "insert ignore into g_cfg_positionsgroup(GroupID,PositionsID,WarehouseID) "
          "Values(:GroupID,:PositionsID,:WarehouseID)",
          {groupId_, row.get_attribute_int(L"rec_id", 0), warehouseId_});
  } catch (const std::exception&) {
    return;
  }
  RefreshGroup();
}

bool CGroupPosWindow::OnAddRow(const element& row) {
  // OnAdd works on the marked rows, so an unchecked row is selected first. A checked one is left
  // alone to keep a larger selection whole: with rows A and B checked, a double click on B adds
  // both.
  if (!row.get_state(htmlayout::STATE_CHECKED)) settings::SelectRow(row);
  OnAdd();
  return true;
}

void CGroupPosWindow::OnRemove() {
  const std::vector<element> rows = TickedRows(groupList_);
  if (rows.empty()) return;
  try {
    // Deletes by the RecID of the membership row, so the position itself stays in the warehouse
    // and can be added again.
    for (const element& row : rows)
      ExecuteSql("DELETE From g_cfg_positionsgroup WHERE RecID=:RecID",
                 {row.get_attribute_int(L"rec_id", 0)});
  } catch (const std::exception&) {
    return;
  }
  RefreshGroup();
}

bool CGroupPosWindow::OnRemoveRow(const element& row) {
  if (!row.get_state(htmlayout::STATE_CHECKED)) settings::SelectRow(row);
  OnRemove();
  return true;
}

void CGroupPosWindow::OnAddAll() {
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定要添加右边列表中的所有货位吗？")) return;
  // One of three fixed statements; the shelf and the typed pattern travel as values.
  try {
    // The kind picks the statement that matches the last binding of the candidate list. With group
    // 4, warehouse 2 and shelf 7 chosen, the shelf case binds 4, 2 and 7.
    switch (source_.kind) {
      case Source::kWarehouse:
        // The warehouse id is bound twice, first as the value to insert and then as the filter.
        // Because the filter tests a column of the joined shelf table, positions without a shelf
        // drop out despite the LEFT JOIN.
        ExecuteSql(std::string(kAddAllHead) +
                       "SELECT :GroupID,PositionsID,:WarehouseID FROM g_cfg_positionslist pl LEFT JOIN "
                       "g_cfg_shelflist sl USING(ShelfID) WHERE sl.WarehouseID=:ShelfWarehouseID",
                   {groupId_, warehouseId_, warehouseId_});
        break;
      case Source::kShelf:
        // The shelf id alone limits the rows here, while the warehouse inserted is still the
        // window's. This relies on the shelf box having been filled for that same warehouse.
        ExecuteSql(std::string(kAddAllHead) +
                       "SELECT :GroupID,PositionsID,:WarehouseID FROM g_cfg_positionslist pl LEFT JOIN "
                       "g_cfg_shelflist sl USING(ShelfID) WHERE sl.ShelfID=:ShelfID",
                   {groupId_, warehouseId_, source_.shelfId});
        break;
      case Source::kSearch:
        // Binds the pattern kept by OnSearch, not the present text of the search box, so typing
        // after a search does not change what is added.
        ExecuteSql(std::string(kAddAllHead) +
                       "SELECT :GroupID,PositionsID,:WarehouseID FROM g_cfg_positionslist left join "
                       "g_cfg_shelflist using(ShelfID) WHERE PositionsName LIKE :str and "
                       "WarehouseID=:ShelfWarehouseID",
                   {groupId_, warehouseId_, source_.pattern, warehouseId_});
        break;
    }
  } catch (const std::exception&) {
    return;
  }
  RefreshGroup();
}

void CGroupPosWindow::OnRemoveAll() {
  if (!AskYesNo(L"雀洛管理系统", hwnd(), L"确定移除分组内的所有货位吗？")) return;
  try {
    // Goes by the group id alone, so it empties the group whatever is ticked or shown in the
    // member list.
    ExecuteSql("DELETE From g_cfg_positionsgroup WHERE GroupID=:GroupID", {groupId_});
  } catch (const std::exception&) {
    return;
  }
  RefreshGroup();
}

bool CGroupPosWindow::OnShelfChanged(const element&, void*) {
  // 0 stands for no particular shelf and is also the fallback when the box gives no number; both
  // lead back to the whole warehouse.
  const int shelf = GetCtrlInt(this, "#sel_shelflist", 0);
  if (shelf == 0) {
    settings::BindList(posList_, kWarehousePositions, {json::value(warehouseId_)});
    source_ = {};
  } else {
    settings::BindList(posList_, kShelfPositions, {json::value(shelf)});
    source_ = {Source::kShelf, shelf, {}};
  }
  return true;
}

void CGroupPosWindow::OnSearch() {
  const std::wstring pattern = settings::ContainsPattern(GetCtrlText(this, "#edt_key"));
  // An empty pattern leaves both the list and source_ as they were, so the two still agree.
  if (pattern.empty()) return;
  settings::BindList(posList_, kSearchPositions, {json::value(pattern), json::value(warehouseId_)});
  // Replaces the whole source, so a shelf chosen earlier no longer limits what adding all inserts;
  // the search covers the full warehouse.
  source_ = {Source::kSearch, 0, pattern};
}

QV_REGISTER_WINDOW(CGroupPosWindow);
