/*
 * Drives three linked lists: the warehouse picked in the drop-down decides the shelf and group
 * lists, and the shelf clicked decides the position list. The shelf and position handlers read the
 * current selection, refuse with a message when it or a typed name is missing, run the change
 * through settings::RunChange and then refresh what it affected. Only the chosen shelf is
 * remembered in a member, shelf_; warehouse, position and group are read back from the page when
 * needed. Handlers that act on a shelf ask ShelfId() for it, since a rebind can drop its row while
 * shelf_ still holds the id.
 */
#include "settings/cargo_setting/cargo_setting_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/soci/type_codes.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/stock_utils/position_imports.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

const WindowClassRegistration& CCargoSettingWindow::Registration() {
  static const WindowClassRegistration r{"CargoSettingWindow", "CCargoSettingWindow",
                                         L"setting/cargo_setting/cargo_setting.html", L"货位设置", 1000, 600,
                                         0x90CF0000, 0x90CF0000, 0};
  return r;
}

void CCargoSettingWindow::OnCreate(void*) {
  // The warehouses come first because OnWarehouseChanged reads the selection made here. With no
  // warehouse selected the id falls back to 0 and the three lists are cleared.
  LoadWarehouses();
  OnWarehouseChanged();
}

void CCargoSettingWindow::LoadWarehouses() {
  element sel = FindCtrl(this, "#sel_warehouse");
  if (!sel) return;
  std::vector<std::pair<int, std::wstring>> rows;
  const db::GuardedResult read = db::GuardedRead("setting_warehouse_list", [&] {
    // Each run of the read starts from an empty vector, so a repeated run cannot list a warehouse
    // twice.
    rows.clear();
    ForEachServerRow("setting_warehouse_list", [&](const soci::row& r) {
      // A row without an id could not be selected later, so it is passed over; returning true goes
      // on to the next row.
      if (r.size() < 2 || r.get_indicator(0) == soci::i_null) return true;
      rows.emplace_back(static_cast<int>(db::CellInt(r, 0)), qv::Utf8ToWide(db::CellText(r, 1)));
      return true;
    });
  });
  // The page is touched only after a complete read, so a failed one adds no partial set of
  // options. When the reconnect itself failed, this message is left out.
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) settings::Warn(hwnd(), L"网络错误，请重试");
    return;
  }
  for (const auto& [id, name] : rows) {
    element option = element::create(*sel.document(), L"option", name);
    option.set_attribute(L"value", std::to_wstring(id));
    sel.append(option);
  }
  // The value set is the first option's own, so the drop-down starts on a real warehouse and
  // WarehouseId() has something to read.
  if (element first = sel.find_first(L"option")) sel.set_value(json::value(first.get_attribute_int(L"value", 0)));
}

int CCargoSettingWindow::WarehouseId() { return GetCtrlInt(this, "#sel_warehouse", 0); }

int CCargoSettingWindow::ShelfId() {
  // The shelf must still be listed: a refresh may have dropped it.
  element list = FindCtrl(this, "#shelf_list");
  // With shelf_ at 12 this looks for tr[rec_id="12"] and gives 12 only if that row exists. The
  // member itself is not reset, so callers must use the returned value, where 0 means no shelf.
  if (shelf_ && list && list.find_first(L"tr[rec_id=\"" + std::to_wstring(shelf_) + L"\"]")) return shelf_;
  return 0;
}

// Also serves as the full refresh after a shelf is deleted or a sheet is imported, not just as the
// selection handler.
void CCargoSettingWindow::OnWarehouseChanged() {
  const int wh = WarehouseId();
  // The old shelf belongs to the list about to be replaced, so it is forgotten and its positions
  // are cleared before anything is bound for the new warehouse.
  shelf_ = 0;
  ClearListElement(FindCtrl(this, "#position_list"), true);
  if (wh == 0) {
    ClearListElement(FindCtrl(this, "#shelf_list"), true);
    ClearListElement(FindCtrl(this, "#group_list"), true);
    return;
  }
  settings::BindList(FindCtrl(this, "#shelf_list"), "setting_get__shelflist", {json::value(wh)});
  settings::BindList(FindCtrl(this, "#group_list"), "setting_get__pos_group_list", {json::value(wh)});
}

bool CCargoSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  // The table ends with an empty entry. The shelf list has its own click handler because a shelf
  // click loads positions, while position and group rows only need to be marked.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED,
               &CCargoSettingWindow::OnWarehouseChanged),
      QV_CLICK("#shelf_list tr[rec_id]", &CCargoSettingWindow::OnShelfClick),
      QV_CLICK("#position_list tr[rec_id], #group_list tr[rec_id]", &CCargoSettingWindow::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_shelf", BUTTON_CLICK, &CCargoSettingWindow::OnAddShelf),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_shelf", BUTTON_CLICK, &CCargoSettingWindow::OnDelShelf),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_position", BUTTON_CLICK, &CCargoSettingWindow::OnAddPosition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_position", BUTTON_CLICK, &CCargoSettingWindow::OnDelPosition),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_group", BUTTON_CLICK, &CCargoSettingWindow::OnAddGroup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_edit_group", BUTTON_CLICK, &CCargoSettingWindow::OnEditGroup),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_group_pos", BUTTON_CLICK, &CCargoSettingWindow::OnGroupPositions),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &CCargoSettingWindow::OnImport),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

bool CCargoSettingWindow::OnShelfClick(const element& row) {
  settings::SelectRow(row);
  // shelf_ must be set before LoadPositions, which gets the shelf through ShelfId().
  shelf_ = settings::RowId(row);
  LoadPositions();
  return false;
}

// No id is kept here: the delete and group handlers ask CurrentRow for the marked row when they
// run.
bool CCargoSettingWindow::OnRowClick(const element& row) { return settings::SelectRow(row); }

void CCargoSettingWindow::LoadPositions() {
  const int shelf = ShelfId();
  if (shelf == 0) {
    ClearListElement(FindCtrl(this, "#position_list"), true);
    return;
  }
  settings::BindList(FindCtrl(this, "#position_list"), "setting_get__positionlist_by_shelf", {json::value(shelf)});
}

void CCargoSettingWindow::OnAddShelf() {
  const int wh = WarehouseId();
  if (wh == 0) {
    settings::Warn(hwnd(), L"请先选择仓库!");
    return;
  }
  // Trimming comes before the empty test, so a name of blanks is refused, and the trimmed text is
  // what gets stored and looked up.
  const std::wstring name = settings::Trimmed(GetCtrlText(this, "#shelf_name"));
  if (name.empty()) {
    settings::Warn(hwnd(), L"货架名称不能为空!");
    return;
  }
  // The query describes the table once the insert is in: for warehouse 3 and name A1, some row
  // with that pair. Its values follow the order of the placeholders. On failure the typed name
  // stays in the edit for another try.
  if (!settings::RunChange(hwnd(), "setting_insert__shelf", {wh, name},
                           {settings::StoredRows::kSome,
                            "SELECT 1 FROM g_cfg_shelflist WHERE WarehouseID=:WarehouseID AND ShelfName=:ShelfName",
                            {wh, name}}))
    return;
  SetCtrlText(this, "#shelf_name", L"");
  // The position list is not reloaded here, so the chosen shelf has to stay the same across the
  // rebind for the two to agree.
  const int keep = shelf_;
  settings::BindList(FindCtrl(this, "#shelf_list"), "setting_get__shelflist", {json::value(wh)});
  shelf_ = keep;
}

void CCargoSettingWindow::OnDelShelf() {
  const int shelf = ShelfId();
  if (shelf == 0) {
    settings::Warn(hwnd(), L"请先选择货架!");
    return;
  }
  // Positions hold stock; a shelf goes only once it is empty.
  const int positions = settings::CountRows(hwnd(), "setting_get__positionlist_by_shelf", {shelf});
  // A negative count means the rows could not be counted. The shelf is then left alone, as nothing
  // shows that it is empty.
  if (positions < 0) return;
  if (positions > 0) {
    settings::Warn(hwnd(), L"该货架下还有货位，不能删除!");
    return;
  }
  if (win::MessageBoxW(hwnd(), L"确定要删除该货架吗?", settings::kBoxCaption, win::MB_YESNO | win::MB_ICONQUESTION) !=
      win::IDYES)
    return;
  // For a delete the check is reversed: kNone expects the query to find no row with this ShelfID
  // once the change is stored.
  if (!settings::RunChange(hwnd(), "setting_del__shelf", {shelf, shelf},
                           {settings::StoredRows::kNone, "SELECT 1 FROM g_cfg_shelflist WHERE ShelfID=:ShelfID",
                            {shelf}, L"删除成功", L"网络中断，货架未删除，已重新连接，请重试"}))
    return;
  // Clears shelf_ along with the positions shown, so no later action refers to the deleted shelf.
  OnWarehouseChanged();
}

void CCargoSettingWindow::OnAddPosition() {
  const int shelf = ShelfId();
  if (shelf == 0) {
    settings::Warn(hwnd(), L"请先选择货架!");
    return;
  }
  const std::wstring name = settings::Trimmed(GetCtrlText(this, "#position_name"));
  if (name.empty()) {
    settings::Warn(hwnd(), L"货位名称不能为空!");
    return;
  }
  // The lookup is limited to this shelf, so a position of the same name on another shelf does not
  // count as this one stored.
  if (!settings::RunChange(hwnd(), "setting_insert__position", {shelf, name},
                           {settings::StoredRows::kSome,
                            "SELECT 1 FROM g_cfg_positionslist WHERE ShelfID=:ShelfID AND PositionsName=:PositionsName",
                            {shelf, name}}))
    return;
  SetCtrlText(this, "#position_name", L"");
  LoadPositions();
}

void CCargoSettingWindow::OnDelPosition() {
  // No marked row gives id 0, which ends in the message below before the user is asked to confirm
  // anything.
  const int id = settings::RowId(settings::CurrentRow(FindCtrl(this, "#position_list")));
  if (id == 0) {
    settings::Warn(hwnd(), L"请先选择货位!");
    return;
  }
  if (win::MessageBoxW(hwnd(), L"确定要删除该货位吗?", settings::kBoxCaption, win::MB_YESNO | win::MB_ICONQUESTION) !=
      win::IDYES)
    return;
  if (!settings::RunChange(hwnd(), "setting_del__position", {id},
                           {settings::StoredRows::kNone,
                            "SELECT 1 FROM g_cfg_positionslist WHERE PositionsID=:PositionsID", {id}, L"删除成功",
                            L"网络中断，货位未删除，已重新连接，请重试"}))
    return;
  LoadPositions();
}

// A groupId of 0 opens the dialog for a new group; OnEditGroup passes the id of the marked row.
// The warehouse is checked here for both.
void CCargoSettingWindow::RunGroupDialog(int groupId) {
  const int wh = WarehouseId();
  if (wh == 0) {
    settings::Warn(hwnd(), L"请先选择仓库!");
    return;
  }
  json::value m = json::value::make_map();
  m.set_item("GroupID", json::value(groupId));
  m.set_item("WarehouseID", json::value(wh));
  // The map is a local passed by address, which works because the dialog is modal and ends before
  // this method returns. Its result is not read, so the group list is rebound however the dialog
  // ended.
  RunWindowModalByName("GroupSettingWindow", hwnd(), &m, nullptr);
  settings::BindList(FindCtrl(this, "#group_list"), "setting_get__pos_group_list", {json::value(wh)});
}

void CCargoSettingWindow::OnAddGroup() { RunGroupDialog(0); }

void CCargoSettingWindow::OnEditGroup() {
  const int id = settings::RowId(settings::CurrentRow(FindCtrl(this, "#group_list")));
  if (id == 0) {
    settings::Warn(hwnd(), L"请先选择分组!");
    return;
  }
  RunGroupDialog(id);
}

void CCargoSettingWindow::OnGroupPositions() {
  const int id = settings::RowId(settings::CurrentRow(FindCtrl(this, "#group_list")));
  if (id == 0) {
    settings::Warn(hwnd(), L"请先选择分组!");
    return;
  }
  json::value m = json::value::make_map();
  m.set_item("GroupID", json::value(id));
  m.set_item("WarehouseID", json::value(WarehouseId()));
  RunWindowModalByName("GroupPosWindow", hwnd(), &m, nullptr);
}

void CCargoSettingWindow::OnImport() {
  StockUtils::ImportShelfPositions(hwnd());
  // The sheet may have added shelves and positions to the warehouse shown.
  const int keep = shelf_;
  // This resets shelf_ to 0, hence the copy taken before it. LoadPositions then checks the
  // restored id against the shelf list and clears the positions if the shelf is not there.
  OnWarehouseChanged();
  shelf_ = keep;
  LoadPositions();
}

QV_REGISTER_WINDOW(CCargoSettingWindow);
