/*
 * Shows the storage positions of one warehouse and gives the double-clicked one back to the
 * opener. OnCreate takes the warehouse id from the opener's map, fills the shelf select and lists
 * the whole warehouse. Choosing a shelf, searching and cancelling a search then rebind the same
 * list through Bind, with shelfId_ remembering the shelf to return to. OnPick writes the result
 * into the map before it closes the window.
 */
#include "goods/goods_positions_select/goods_positions_select_window.h"

#include <soci/soci.h>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

const WindowClassRegistration& CGoodsPositionsSelectWindow::Registration() {
  static const WindowClassRegistration r{"GoodsPositionsSelectWindow", "GoodsPositionsSelectWindow",
                                         L"goods_mgr/goods_select/goods_positions_select.html", L"选择货位", 1000, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsPositionsSelectWindow::~CGoodsPositionsSelectWindow() = default;

void CGoodsPositionsSelectWindow::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  // Without a usable map the warehouse id stays 0, and OnPick has nowhere to write.
  if (map_ && map_->is_map()) warehouseId_ = map_->get_item("WarehouseID").get(0);
  list_ = FindCtrl(this, "#positions_list");
  if (element shelves = FindCtrl(this, "#sel_shelf"))
    shelves.xcall("bind_select", {json::value("setting_get__shelfselect"), json::value(warehouseId_)});
  ListWarehouse();
}

bool CGoodsPositionsSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsPositionsSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_shelf", SELECT_SELECTION_CHANGED, &W::OnShelf),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#positions_list", TABLE_ROW_DBL_CLICK, &W::OnPick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsPositionsSelectWindow::Bind(const char* key, const std::vector<json::value>& values) {
  if (!list_) return;
  // The list control takes the statement key first, then the values to bind in the order given.
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  list_.xcall("page_bind", args);
}

// Every position of the warehouse: its shelves' ids, written from integers only.
void CGoodsPositionsSelectWindow::ListWarehouse() {
  // Cleared before the query, so a failed query or a warehouse without shelves leaves an empty
  // list, not the previous rows.
  if (list_) list_.xcall("clear_all", {});
  std::vector<int> shelves;
  try {
    ForEachServerRow("SELECT ShelfID FROM g_cfg_shelflist WHERE WarehouseID=:WarehouseID", [&](const soci::row& r) {
      shelves.push_back(static_cast<int>(db::CellInt(r, 0)));
      return true;
    }, {warehouseId_});
  } catch (const std::exception&) {
    goods_pick::Say(hwnd(), L"网络错误，请重试");
    return;
  }
  // Without shelves the filter below would be a bare "()".
  if (shelves.empty()) return;
  db::SqlFilter f;
  // Shelves 3 and 7 become the text "(3,7)".
  f.Add("(" + JoinIntsA(",", shelves) + ")");
  Bind("setting_get__positionselect", {f.ToValue()});
}

bool CGoodsPositionsSelectWindow::OnShelf(const element&, void*) {
  shelfId_ = GetCtrlInt(this, "#sel_shelf", 0);
  // Shelf 0 stands for no particular shelf: with a known warehouse it brings back the full list,
  // otherwise the shelf statement is bound with 0.
  if (shelfId_ != 0 || warehouseId_ == 0)
    Bind("setting_get__positionlist_by_shelf", {json::value(shelfId_)});
  else
    ListWarehouse();
  return true;
}

void CGoodsPositionsSelectWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return;
  // The text is wrapped for a match anywhere in the name: "A1" is bound as "%A1%". The warehouse
  // id must stay the second value.
  Bind("setting_search__position", {json::value(qv::WideToUtf8(L"%" + text + L"%")), json::value(warehouseId_)});
}

// Goes back to what was listed before the search: the remembered shelf, or the whole warehouse
// when that is 0. The shelf select itself is not touched.
void CGoodsPositionsSelectWindow::OnSearchCancel() {
  if (shelfId_ == 0)
    ListWarehouse();
  else
    Bind("setting_get__positionlist", {json::value(shelfId_)});
}

bool CGoodsPositionsSelectWindow::OnPick(const element&, void* prm) {
  // The event may come from an element inside a row, so the parents are climbed up to the tr. If
  // there is none, the event counts as handled and the dialog stays open.
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  while (row && row.tag() != L"tr") row = row.parent();
  if (!row) return true;
  // Must come before closing, because the opener reads the map once the modal run returns.
  if (map_ && map_->is_map()) map_->set_item("PositionsID", json::value(goods_pick::RowId(row)));
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CGoodsPositionsSelectWindow);
