// The positions window: tree, SKU lists, searches and the position rows of a SKU.
#include "stock/stock_positions/stock_positions_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "app/common/prompt.h"
#include "db/sql/sql_filter.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/basic_tools/goods_count.h"
#include "services/list_export/query_export.h"
#include "services/money_utils/money_lists.h"
#include "services/stock_utils/position_imports.h"
#include "services/stock_utils/positions.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_documents_list::RowId;
using stock_lines::Ask;
using stock_lines::Tell;

namespace {
constexpr char kAllSpecs[] = "stock_positions__speclist_all";
constexpr char kSpecPositions[] = "stock_positions__get_specpositions_by_id";
constexpr char kSpecLog[] = "stock_positions__get_positionslog_by_id";

// Appends one node to the tree. The level tells OnTreeSelection how to read the value: 0 is the
// whole warehouse, 1 a shelf, 2 a position. Setting one of the two expansion states clears the
// other, so a node never carries both.
element AddOption(const element& parent, const std::wstring& text, int value, const wchar_t* level, bool expanded) {
  element o = element::create(*parent.document(), L"option", text);
  o.set_attribute(L"value", std::to_wstring(value));
  o.set_attribute(L"level", level);
  parent.append(o);
  o.set_state(expanded ? htmlayout::STATE_EXPANDED : htmlayout::STATE_COLLAPSED,
              expanded ? htmlayout::STATE_COLLAPSED : htmlayout::STATE_EXPANDED);
  return o;
}

// The event can come from a cell or from something inside it, so this climbs to the enclosing tr.
// The result is empty when there is none. prm must not be null.
element ClickedRow(void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  while (row && row.tag() != L"tr") row = row.parent();
  return row;
}
}  // namespace

namespace stock_positions {
// Maps a search kind from 1 to 7 to its statement. ExportFor indexes its own column table with the
// same number, so both tables must keep the same order: kind 5 is the position name in each.
// Another kind gives a null key, and OnSearch then does nothing.
SearchBinding SearchFor(int kind, const std::wstring& text) {
  static const char* const kKeys[] = {
      nullptr,
      "stock_positions__get_speclist_by_goodsno",
      "stock_positions__get_speclist_by_goodsname",
      "stock_positions__get_speclist_by_specbarcode",
      "stock_positions__get_speclist_by_barcode",
      "stock_positions__get_speclist_by_positionsName",
      "stock_positions__get_speclist_by_GoodsName2",
      "stock_positions__get_speclist_by_SpecName",
  };
  if (kind < 1 || kind > 7) return {};
  return {kKeys[kind], MakeLikePattern(text)};
}

// Pairs of result column and caption. The column names have to match the names and aliases
// selected in ExportFor; SpecID and PositionsID are selected there but have no caption here.
const wchar_t kExportCaptions[] =
    L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecCode,规格码)(SpecName,规格名称)"
    L"(PositionsName,货位)(Stock,库存量)(ProductionDate,生产日期)(Shelflife,保质期)";

// Builds the export query for the filter that the SKU list was last bound with. It yields one row
// for each stored position row, so a SKU kept in three positions gives three rows.
ExportStatement ExportFor(int warehouseId, const CStockPositionsWindow::ExportFilter& filter) {
  using F = CStockPositionsWindow::ExportFilter;
  ExportStatement st;
  // A negative PositionsID is the temporary position and is shown as 暂存. The LEFT JOIN keeps rows
  // that have no entry in the position table, which an inner join would drop. Blocked SKUs,
  // blocked goods and goods with bFit set are left out.
  st.sql =
      "SELECT p.SpecID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, gs.SpecBarcode, "
      "IF(p.PositionsID < 0, '暂存', IFNULL(pl.PositionsName, '')) AS PositionsName, p.Stock, p.PositionsID, "
      "IFNULL(DATE_FORMAT(p.ProductionDate, '%Y-%m-%d'), '') AS ProductionDate, "
      "IFNULL(DATE_FORMAT(p.Shelflife, '%Y-%m-%d'), '') AS Shelflife "
      "FROM g_stock_positions p JOIN g_goods_goodsspec gs ON gs.SpecID = p.SpecID "
      "JOIN g_goods_goodslist g ON g.GoodsID = gs.GoodsID "
      "LEFT JOIN g_cfg_positionslist pl ON pl.PositionsID = p.PositionsID "
      "WHERE p.WarehouseID = :WarehouseID AND gs.bBlockUp = 0 AND g.bBlockUp = 0 AND g.bFit = 0";
  // Values carry no names, so they must be pushed in the order in which their placeholders appear
  // in the text. The warehouse comes first, and bind adds each condition together with its value.
  st.values.push_back(db::SqlValue(warehouseId));
  const auto bind = [&](const std::string& condition, const db::SqlValue& v) {
    st.sql += condition;
    st.values.push_back(v);
  };
  switch (filter.kind) {
    case F::kSearch: {
      static const char* const kColumns[] = {
          nullptr,         " AND g.GoodsNO LIKE :Pattern", " AND g.GoodsName LIKE :Pattern",
          " AND gs.SpecBarcode LIKE :Pattern",
          " AND EXISTS (SELECT 1 FROM g_goods_barcode b WHERE b.SpecID = gs.SpecID AND b.Barcode LIKE :Pattern)",
          " AND pl.PositionsName LIKE :Pattern", " AND g.GoodsName2 LIKE :Pattern", " AND gs.SpecName LIKE :Pattern",
      };
      // Keeps the index inside kColumns. A kind outside the range adds no condition, so the query
      // would cover the whole warehouse.
      if (filter.searchKind >= 1 && filter.searchKind <= 7)
        bind(kColumns[filter.searchKind], db::SqlValue(qv::WideToUtf8(filter.pattern)));
      break;
    }
    // The id may be negative here, since the tree passes the temporary position through the same
    // filter kind.
    case F::kPosition: bind(" AND p.PositionsID = :PositionsID", db::SqlValue(filter.id)); break;
    // A row without an entry in the position table has a NULL ShelfID and fails this test, so such
    // rows drop out in spite of the LEFT JOIN.
    case F::kShelf: bind(" AND pl.ShelfID = :ShelfID", db::SqlValue(filter.id)); break;
    // Keeps a temporary row only if its SKU has no other position in this warehouse. A SKU with
    // rows at -3 and 12 is left out; one with just -3 stays.
    case F::kTemporaryOnly:
      st.sql +=
          " AND p.PositionsID < 0 AND NOT EXISTS (SELECT 1 FROM g_stock_positions o WHERE o.SpecID = p.SpecID "
          "AND o.WarehouseID = p.WarehouseID AND o.PositionsID <> p.PositionsID)";
      break;
    case F::kNone: break;
  }
  // PositionsName is the alias here, so temporary rows sort by the shown 暂存 and not by the joined
  // column.
  st.sql += " ORDER BY gs.SpecBarcode, PositionsName";
  return st;
}
}  // namespace stock_positions

const WindowClassRegistration& CStockPositionsWindow::Registration() {
  static const WindowClassRegistration r{"StockPositionsWindow", "CStockPositionsWindow",
                                         L"Stock/stock_positions/stock_positions.html", L"货位库存管理", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockPositionsWindow::~CStockPositionsWindow() {
  specs_ = element();
  positions_ = element();
  log_ = element();
}

// The warehouse is read first because both the SKU list and the tree are bound to it. The lower
// lists stay unbound until a SKU row is clicked or a tab is opened with one highlighted.
void CStockPositionsWindow::OnCreate(void*) {
  warehouseId_ = GetCtrlInt(this, "#warehouse_list", 0);
  filter_ = {};
  specs_ = FindCtrl(this, "#all_spec_list");
  positions_ = FindCtrl(this, "#spec_positions");
  log_ = FindCtrl(this, "#positionslog_list");
  BindSpecs(kAllSpecs, {json::value(warehouseId_)}, {});
  BuildPositionsTree();
  int limitDates = 0;
  try {
    // If the setting can't be read, limitDates stays 0 and the button for moving stock by expiry
    // date is hidden, just as when the feature is off.
    limitDates = BasicTools::GetSysConfigInt("stock_bStartLimitDateManagement");
  } catch (const std::exception&) {
  }
  if (limitDates == 0) SetCtrlAttr(this, "#btn_limitdate_transfer", L"style", L"display:none");
}

bool CStockPositionsWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockPositionsWindow;
  // Static and shared by the windows of this class; the empty entry closes it. Selectors here have
  // to match the ids in the page, since a handler whose selector matches nothing is simply not
  // reached.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#all_spec_list", TABLE_ROW_CLICK, &W::OnSpecRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#positions_list", SELECT_SELECTION_CHANGED, &W::OnTreeSelection),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse_list", SELECT_SELECTION_CHANGED, &W::OnWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_sp", BUTTON_CLICK, &W::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_sp", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_sp", BUTTON_CLICK, &W::OnChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_moveup", BUTTON_CLICK, &W::OnMoveUp),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_movedown", BUTTON_CLICK, &W::OnMoveDown),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_exchange", BUTTON_CLICK, &W::OnExchange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_limitdate_transfer", BUTTON_CLICK, &W::OnLimitDateTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_positions", TABLE_ROW_DBL_CLICK, &W::OnPositionRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_add_pos_multi", MENU_ITEM_CLICK, &W::OnBatchAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_chg_pos_multi", MENU_ITEM_CLICK, &W::OnBatchChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#lower_tabs > .strip > div[panel]", ELEMENT_EXPANDED, &W::OnTabExpanded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer", BUTTON_CLICK, &W::OnPositionsTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_spec_transfer", BUTTON_CLICK, &W::OnSpecTransfer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer_checked", BUTTON_CLICK, &W::OnShelveChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_transfer_bat", BUTTON_CLICK, &W::OnShelveWarehouse),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_sp", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_sp", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_sp_adv", BUTTON_CLICK, &W::OnImportWithOptions),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_positions", BUTTON_CLICK, &W::OnEmptyPositions),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mature", BUTTON_CLICK, &W::OnExpiring),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

namespace {
constexpr wchar_t kImportNotice[] = L"导入的货位如果在系统中不存在的话,请准确选择货架,否则会将其创建到未知货架!";
}

// The SKU list is refreshed whatever the import did. The lower lists are not touched, so they keep
// the rows loaded before it.
void CStockPositionsWindow::OnImport() {
  Tell(hwnd(), kImportNotice);
  // The plain import never carries options.
  StockUtils::ImportPositions(json::value(), hwnd());
  if (specs_) specs_.xcall("refresh", {});
}

// The modal result is not looked at: the list is refreshed even if the settings window was closed
// without an import.
void CStockPositionsWindow::OnImportWithOptions() {
  Tell(hwnd(), kImportNotice);
  RunWindowModalByName("StockPositionImportSettingWindow", hwnd(), nullptr, nullptr);
  if (specs_) specs_.xcall("refresh", {});
}

// Exports by filter_, the filter of the last bind, and not by what the search box holds now. The
// query has no limit, so it takes in the rows of all pages.
void CStockPositionsWindow::OnExport() {
  const stock_positions::ExportStatement st = stock_positions::ExportFor(warehouseId_, filter_);
  try {
    ListExport::ExportQueryToExcel(
        hwnd(), st.sql, stock_positions::kExportCaptions,
        [](const std::wstring& field, const std::wstring& v) {
          // Only the Stock column is reformatted; other cells go out as they were read.
          return field == L"Stock" ? BasicTools::FormatGoodsCount(v) : v;
        },
        st.values);
  } catch (const std::exception&) {
    Tell(hwnd(), L"导出失败");
  }
}

// The SKU list is bound here only, so that filter_ changes together with the list and OnExport
// covers the same selection. A caller must pass a key and a filter that describe the same rows. An
// empty filter stands for the whole warehouse.
void CStockPositionsWindow::BindSpecs(const char* key, const std::vector<json::value>& values,
                                      const ExportFilter& filter) {
  filter_ = filter;
  if (!specs_) return;
  // page_bind takes the statement key first and then the values in the order the statement expects
  // them.
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  specs_.xcall("page_bind", args);
}

// Empties the lists of the former SKU once another set of SKUs is loaded above. specId_ keeps its
// value, so it does not prove that a SKU is being shown.
void CStockPositionsWindow::ClearLower() {
  if (positions_) ClearListElement(positions_, true);
  if (log_) ClearListElement(log_, true);
}

// Binds both lower lists to the current warehouse and SKU, so warehouseId_ and specId_ have to be
// set before the call.
void CStockPositionsWindow::BindLower() {
  if (positions_) positions_.xcall("bind", {json::value(kSpecPositions), json::value(warehouseId_), json::value(specId_)});
  if (log_) log_.xcall("bind", {json::value(kSpecLog), json::value(warehouseId_), json::value(specId_)});
}

// Passes no ids, so the lists reload for whatever BindLower or OnTabExpanded bound last, even if
// specId_ has changed since.
void CStockPositionsWindow::RefreshLower() {
  if (positions_) positions_.xcall("refresh", {});
  if (log_) log_.xcall("refresh", {});
}

// Rebuilds the tree for the current warehouse: the root, its shelves, the positions under each
// shelf and two entries for temporary stock. Rows are first read into vectors and become nodes
// only after the read has ended.
void CStockPositionsWindow::BuildPositionsTree() {
  const element tree = FindCtrl(this, "#positions_list");
  if (!tree) return;
  tree.clear_children();
  const element root = AddOption(tree, L"全部", 0, L"0", false);
  struct Shelf {
    int id;
    std::wstring name;
  };
  struct Position {
    int id, shelf;
    std::wstring name;
  };
  std::vector<Shelf> shelves;
  std::vector<Position> positions;
  // The body empties both vectors before it reads, so running it a second time can't list a shelf
  // or position twice.
  const db::GuardedResult r = db::GuardedRead("position tree", [&] {
    shelves.clear();
    positions.clear();
    ForEachServerRow(
        "select ShelfID,ShelfName from g_cfg_shelflist WHERE WarehouseID=:WarehouseID AND ShelfID>0  ORDER BY "
        "ShelfName asc ",
        [&](const soci::row& row) {
          shelves.push_back({static_cast<int>(db::CellInt(row, 0)), qv::Utf8ToWide(db::CellText(row, 1))});
          return true;
        },
        {warehouseId_});
    // The shelf query takes ids above 0, while this one takes ids other than 0. Positions on a
    // negative shelf id therefore arrive without a shelf node, and the loop below gathers them
    // under 未知货架.
    ForEachServerRow(
        "SELECT pl.PositionsID, pl.ShelfID, pl.PositionsName FROM g_cfg_positionslist pl JOIN g_cfg_shelflist sl "
        "ON sl.ShelfID=pl.ShelfID WHERE sl.WarehouseID=:WarehouseID AND sl.ShelfID<>0 AND pl.PositionsID>0 "
        "ORDER BY pl.PositionsName",
        [&](const soci::row& row) {
          positions.push_back({static_cast<int>(db::CellInt(row, 0)), static_cast<int>(db::CellInt(row, 1)),
                               qv::Utf8ToWide(db::CellText(row, 2))});
          return true;
        },
        {warehouseId_});
  });
  // A failed read does not end the method: the tree is still built from the rows that had arrived,
  // and the root and temporary entries are always added.
  if (r.outcome != db::GuardedOutcome::kDone && !r.reconnectFailed) Tell(hwnd(), L"网络错误，请重试");
  std::vector<std::pair<int, element>> shelfOptions;
  for (const Shelf& s : shelves) shelfOptions.emplace_back(s.id, AddOption(root, s.name, s.id, L"1", false));
  element unknown;
  int lastShelf = 0;
  element under;
  for (const Position& p : positions) {
    // Rows come sorted by position name, so the shelf can change at any row. The parent is looked
    // up again only then: shelves 4, 4, 7 need two lookups. An empty parent also forces a new
    // lookup.
    if (p.shelf != lastShelf || !under) {
      lastShelf = p.shelf;
      under = element();
      if (p.shelf < 0) {
        // Positions whose shelf could not be resolved share one node.
        if (!unknown) unknown = AddOption(root, L"未知货架", 0, L"1", false);
        under = unknown;
      } else {
        // If the shelf is not among the options, under stays empty and the position is left out of
        // the tree.
        for (const auto& [id, option] : shelfOptions)
          if (id == p.shelf) under = option;
      }
    }
    if (under) AddOption(under, p.name, p.id, L"2", false);
  }
  // AddOption made the root collapsed; it is opened here so that the shelves show at once.
  root.set_state(htmlayout::STATE_EXPANDED, htmlayout::STATE_COLLAPSED);
  // These two share level 2 with real positions, and OnTreeSelection tells them apart by value:
  // below 0 is the temporary position, 0 is SKUs with temporary stock only, above 0 a real
  // position.
  AddOption(root, L"暂存", StockUtils::TemporaryPositionId(warehouseId_), L"2", false);
  AddOption(root, L"只有暂存", 0, L"2", false);
}

// Translates the chosen node into a list statement and the matching export filter, which must be
// changed together. The filter's fields are kind, id, search kind and pattern.
bool CStockPositionsWindow::OnTreeSelection(const element& tree, void*) {
  // The selected attribute is the fallback when no option is current. With neither, the lists stay
  // as they are.
  element option = tree.find_first(L"option:current");
  if (!option) option = tree.find_first(L"option[selected]");
  if (!option) return true;
  const int value = option.get_attribute_int(L"value", 0);
  const int level = option.get_attribute_int(L"level", 0);
  const json::value wh(warehouseId_);
  if (level == 0) {
    BindSpecs(kAllSpecs, {wh}, {});
  } else if (level == 1) {
    BindSpecs("stock_positions__get_speclist_by_shelfID", {wh, json::value(value)},
              {ExportFilter::kShelf, value, 0, {}});
  } else if (level == 2 && value < 0) {
    BindSpecs("stock_positions__get_speclist_by_positionsIDTmp", {wh, json::value(value)},
              {ExportFilter::kPosition, value, 0, {}});
  } else if (level == 2 && value > 0) {
    BindSpecs("stock_positions__get_speclist_by_positionsID", {wh, json::value(value)},
              {ExportFilter::kPosition, value, 0, {}});
  } else if (level == 2) {
    BindSpecs("stock_positions__get_speclist_by_positionsIDOnlyTmp", {wh}, {ExportFilter::kTemporaryOnly, 0, 0, {}});
  } else {
    return true;
  }
  ClearLower();
  return true;
}

// A change of warehouse drops the search or tree filter in force. The id is updated first, because
// the list, the tree and the filter of the next export depend on it.
bool CStockPositionsWindow::OnWarehouse(const element&, void*) {
  warehouseId_ = GetCtrlInt(this, "#warehouse_list", 0);
  BindSpecs(kAllSpecs, {json::value(warehouseId_)}, {});
  ClearLower();
  BuildPositionsTree();
  return true;
}

// Searches the whole current warehouse, not the node chosen in the tree, because the bind replaces
// the former filter.
void CStockPositionsWindow::OnSearch() {
  const int kind = GetCtrlInt(this, "#search_cause", 0);
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Tell(hwnd(), L"请输入查询关键字");
    return;
  }
  const stock_positions::SearchBinding b = stock_positions::SearchFor(kind, text);
  if (!b.key) return;
  // The pattern goes into the filter as well as the bind, so an export looks for the same text
  // even if the box is edited afterwards.
  BindSpecs(b.key, {json::value(warehouseId_), json::value(b.pattern)}, {ExportFilter::kSearch, 0, kind, b.pattern});
}

void CStockPositionsWindow::OnSearchCancel() {
  BindSpecs(kAllSpecs, {json::value(warehouseId_)}, {});
  ClearLower();
}

// Makes the highlighted SKU the current one. specId_ has to be set before BindLower, which passes
// it to both lists; adding and reordering positions work on it too.
bool CStockPositionsWindow::OnSpecRowClick(const element&, void*) {
  const element row = specs_ ? specs_.find_first(L":root > tr:checked") : element();
  if (!row) return true;
  specId_ = RowId(row);
  BindLower();
  return true;
}

// Loads the list of an opened tab unless its loaded attribute says that this was done. Without a
// highlighted SKU nothing is loaded and the attribute is not set, so a later opening can still
// load it.
bool CStockPositionsWindow::OnTabExpanded(const element& tab, void*) {
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  const element body = root().find_first(L"body");
  // A null value removes the attribute, so body carries it only while the log tab is open.
  if (body) body.set_attribute(L"notabstockpositions", panel == L"positions_log" ? L"true" : nullptr);
  if (!specs_ || !specs_.find_first(L":root > tr:checked")) return true;
  const element list = panel == L"positions_log" ? log_ : positions_;
  if (!list || list.get_attribute_int(L"loaded", 0) != 0) return true;
  list.set_attribute(L"loaded", L"1");
  list.xcall("bind", {json::value(panel == L"positions_log" ? kSpecLog : kSpecPositions), json::value(warehouseId_),
                      json::value(specId_)});
  return true;
}

std::vector<element> CStockPositionsWindow::PositionRows() const {
  return positions_ ? positions_.select_all(L":root > tr:not(.header)") : std::vector<element>{};
}

// Takes highlighted rows only. The header is excluded so that it can't be taken for a position or
// counted among the two rows OnExchange needs.
std::vector<element> CStockPositionsWindow::CheckedPositionRows() const {
  return positions_ ? positions_.select_all(L":root > tr:checked:not(.header)") : std::vector<element>{};
}

// A result of 1 means that something was saved. The lower lists are reloaded then, while the SKU
// list stays as it is.
void CStockPositionsWindow::RunEditor(json::value& params) {
  if (RunWindowModalByName("AddPositionsWindow", hwnd(), &params, nullptr) == 1) RefreshLower();
}

// Needs a chosen row as well as specId_, since that id survives a reload of the SKU list. The
// position is added to specId_.
void CStockPositionsWindow::OnAdd() {
  if (!specs_ || !specs_.find_first(L":root > tr:checked, :root > tr[check=\"1\"]") || specId_ == 0) {
    Tell(hwnd(), L"请先选择单品");
    return;
  }
  json::value m;
  // Type selects what AddPositionsWindow does: 1 adds a position, 0 changes one, 2 and 3 are the
  // batch forms of adding and changing.
  m.set_item("Type", json::value(1));
  m.set_item("SpecID", json::value(specId_));
  m.set_item("WarehouseID", json::value(warehouseId_));
  RunEditor(m);
}

// Edits the first highlighted position row, even if more are highlighted.
void CStockPositionsWindow::OnChange() {
  const std::vector<element> rows = CheckedPositionRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请先选择要修改的行");
    return;
  }
  const element& row = rows.front();
  json::value m;
  m.set_item("Type", json::value(0));
  // The row's own SKU id comes first; specId_ serves only when the row lacks the attribute.
  m.set_item("SpecID", json::value(row.get_attribute_int(L"data-SpecID", specId_)));
  m.set_item("WarehouseID", json::value(warehouseId_));
  m.set_item("PositionsID", json::value(row.get_attribute_int(L"data-PositionsID", 0)));
  m.set_item("Shelflife", json::value(GetElemText(row, "td[field=Shelflife]", L"")));
  m.set_item("ProductionDate", json::value(GetElemText(row, "td[field=ProductionDate]", L"")));
  RunEditor(m);
}

bool CStockPositionsWindow::OnPositionRowDoubleClick(const element&, void* prm) {
  const element row = ClickedRow(prm);
  if (!row) return true;
  // OnChange finds its row by the checked state, so the row has to be marked before the call.
  row.set_state(htmlayout::STATE_CHECKED);
  OnChange();
  return true;
}

// Takes rows that are highlighted as well as rows ticked with check="1", and hands their ids over
// as one text: SKUs 12 and 15 become "12 15".
void CStockPositionsWindow::OnBatchAdd() {
  std::vector<int> ids;
  if (specs_)
    specs_.select(L":root > tr:checked, :root > tr[check=\"1\"]", [&](const element& row) {
      ids.push_back(RowId(row));
      // False lets the walk go on to the next row; true would end it after the first.
      return false;
    });
  if (ids.empty()) {
    Tell(hwnd(), L"请选择要批量操作的货品");
    return;
  }
  json::value m;
  m.set_item("Type", json::value(2));
  m.set_item("WarehouseID", json::value(warehouseId_));
  m.set_item("SpecIDVec", json::value(JoinInts(L" ", ids)));
  if (RunWindowModalByName("AddPositionsWindow", hwnd(), &m, nullptr) == 1) RefreshLower();
}

// Selects rows the same way as OnBatchAdd and differs in the Type it passes.
void CStockPositionsWindow::OnBatchChange() {
  std::vector<int> ids;
  if (specs_)
    specs_.select(L":root > tr:checked, :root > tr[check=\"1\"]", [&](const element& row) {
      ids.push_back(RowId(row));
      return false;
    });
  if (ids.empty()) {
    Tell(hwnd(), L"请选择要批量操作的货品");
    return;
  }
  json::value m;
  m.set_item("Type", json::value(3));
  m.set_item("WarehouseID", json::value(warehouseId_));
  m.set_item("SpecIDVec", json::value(JoinInts(L" ", ids)));
  if (RunWindowModalByName("AddPositionsWindow", hwnd(), &m, nullptr) == 1) RefreshLower();
}

// Deletes the first highlighted position row only. Its stock is moved to the temporary position,
// which is why that position itself is refused.
void CStockPositionsWindow::OnDelete() {
  const std::vector<element> rows = CheckedPositionRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要删除的行");
    return;
  }
  const element& row = rows.front();
  const int positionsId = row.get_attribute_int(L"data-PositionsID", 0);
  if (positionsId < 0) {
    Tell(hwnd(), L"暂存货位无法删除");
    return;
  }
  const int specId = row.get_attribute_int(L"data-SpecID", specId_);
  // The shown stock only picks the question to ask. A missing cell reads as 0.0, which compares as
  // zero and brings the plain question.
  const decimal shown(qv::WideToUtf8(GetElemText(row, "td[field=Stock]", L"0.0")));
  if (!Ask(hwnd(), shown != decimal() ? L"货位的库存不为0,删除操作会把库存转移到暂存货位，确定操作吗？"
                                      : L"确定要删除货位吗"))
    return;
  // The stored stock moves to the temporary row, whatever the list showed.
  const db::GuardedResult r = StockUtils::GuardedPositionsChange(
      "delete position row", specId, warehouseId_,
      [&] { StockUtils::DeleteSpecPosition(specId, warehouseId_, positionsId); });
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
      hwnd(), r, L"删除成功", L"网络中断，货位未删除，已重新连接，请重试", L"删除货位失败");
  // An unknown outcome reloads too, since the row may be gone already.
  if (told == stock_saves::SaveTold::kSaved || told == stock_saves::SaveTold::kUnknown) RefreshLower();
}

// Exchanges the priorities of two position rows of the current SKU, given by their record ids, and
// then highlights the row with keepRecId again so that the user can go on moving it.
void CStockPositionsWindow::Swap(const element& upper, const element& lower, int keepRecId) {
  const int upperRec = RowId(upper), lowerRec = RowId(lower);
  const db::GuardedResult r = StockUtils::GuardedPositionsChange(
      "swap position priorities", specId_, warehouseId_,
      [&] { StockUtils::SwapPositionPriority(specId_, warehouseId_, upperRec, lowerRec); });
  const stock_saves::SaveTold told = stock_saves::TellSaveOutcome(
      hwnd(), r, L"", L"网络中断，货位顺序未调整，已重新连接，请重试", L"调整货位顺序失败");
  // Runs after a failure too, so the order shown is the stored one. It has to come before the
  // highlighting, which searches the reloaded rows.
  RefreshLower();
  if (told != stock_saves::SaveTold::kSaved) return;
  for (const element& row : PositionRows())
    if (RowId(row) == keepRecId) row.set_state(htmlayout::STATE_CHECKED);
}

// Swaps the first highlighted row with the one above it. With rows A, B, C and C highlighted the
// order becomes A, C, B, and C stays highlighted for the next step. The top row has nothing above
// it and is left alone, which also keeps it - 1 inside the vector.
void CStockPositionsWindow::OnMoveUp() {
  const std::vector<element> rows = PositionRows();
  if (rows.size() < 2) return;
  const auto it = std::find_if(rows.begin(), rows.end(), [](const element& e) { return e.get_state(htmlayout::STATE_CHECKED); });
  if (it == rows.end() || it == rows.begin()) return;
  Swap(*(it - 1), *it, RowId(*it));
}

void CStockPositionsWindow::OnMoveDown() {
  const std::vector<element> rows = PositionRows();
  if (rows.size() < 2) return;
  const auto it = std::find_if(rows.begin(), rows.end(), [](const element& e) { return e.get_state(htmlayout::STATE_CHECKED); });
  // The last row can't go down; the test also keeps it + 1 from being dereferenced at the end.
  if (it == rows.end() || it + 1 == rows.end()) return;
  Swap(*it, *(it + 1), RowId(*it));
}

// The two rows need not be neighbours. After the swap the one that stood lower is highlighted.
void CStockPositionsWindow::OnExchange() {
  const std::vector<element> rows = CheckedPositionRows();
  if (rows.size() != 2) {
    Tell(hwnd(), L"请选中需要交换的两行");
    return;
  }
  Swap(rows[0], rows[1], RowId(rows[1]));
}

// Takes highlighted rows only: a row that is merely ticked with check="1" does not count here,
// though it does in OnBatchAdd. Rows without a usable id are skipped, so 0 never appears in the
// result.
std::vector<int> CStockPositionsWindow::CheckedSpecs() const {
  std::vector<int> ids;
  if (specs_)
    for (const element& row : specs_.select_all(L":root > tr:checked:not(.header)"))
      if (const int id = RowId(row); id != 0) ids.push_back(id);
  return ids;
}

// Picks one SKU for the move windows. With 12 and 15 highlighted and 15 shown below, it is 15; if
// 9 is shown below, it is 12, the first. 0 means that none is highlighted.
int CStockPositionsWindow::SpecToMove() const {
  const std::vector<int> checked = CheckedSpecs();
  if (checked.empty()) return 0;
  // The SKU whose rows are shown below, when it is among the checked ones.
  return std::find(checked.begin(), checked.end(), specId_) != checked.end() ? specId_ : checked.front();
}

// Common path of the three move commands, which differ in the window they open and in the refusal
// text. A result of 1 reloads the upper and the lower lists.
void CStockPositionsWindow::RunMoveWindow(const char* name, const wchar_t* refusal) {
  const int spec = SpecToMove();
  if (spec == 0) {
    Tell(hwnd(), refusal);
    return;
  }
  json::value m;
  m.set_item("SpecID", json::value(spec));
  m.set_item("WarehouseID", json::value(warehouseId_));
  if (RunWindowModalByName(name, hwnd(), &m, nullptr) != 1) return;
  if (specs_) specs_.xcall("refresh", {});
  RefreshLower();
}

void CStockPositionsWindow::OnPositionsTransfer() { RunMoveWindow("PositionsTransferWindow", L"请选择要调拨的单品"); }
void CStockPositionsWindow::OnSpecTransfer() { RunMoveWindow("SpecTransferWindow", L"请选择要调拨的单品"); }
void CStockPositionsWindow::OnLimitDateTransfer() { RunMoveWindow("LimitDateTransferWindow", L"请选择要上架的单品"); }

// A setting that can't be read counts as off, the same choice OnCreate makes for the button.
bool CStockPositionsWindow::LimitDatesOn() {
  try {
    return BasicTools::GetSysConfigInt("stock_bStartLimitDateManagement") != 0;
  } catch (const std::exception&) {
    return false;
  }
}

// With expiry management on, this asks one more question and may go on, whereas OnShelveWarehouse
// refuses outright. The selection is read only after the questions are answered.
void CStockPositionsWindow::OnShelveChecked() {
  if (LimitDatesOn() && !Ask(hwnd(), L"当前已开启了有效期管理,确定继续进行批量上架操作?")) return;
  if (!Ask(hwnd(), L"批量上架是把暂存货位上的货品都上架到默认货位上去,确定上架吗?")) return;
  const std::vector<int> ids = CheckedSpecs();
  if (ids.empty()) {
    Tell(hwnd(), L"请选择要批量操作的货品");
    return;
  }
  StockUtils::ShelvingAnswer a;
  const db::GuardedResult r =
      db::GuardedChange("shelve checked", [&] { a = StockUtils::ShelveCheckedToDefaults(ids, warehouseId_); });
  // Failure has two layers: the outcome tells whether the call went through, and a.code whether
  // the procedure accepted the request. The code has a meaning only after kDone, so the outcome is
  // tested first.
  if (r.outcome != db::GuardedOutcome::kDone) {
    // Many SKUs at once: no read of ours tells what the procedure did, so it is read again.
    stock_saves::TellSaveOutcome(hwnd(), r, L"", L"", L"上架失败");
    // A plain failure needs no reload; after the other outcomes stock may have moved.
    if (r.outcome != db::GuardedOutcome::kFailed && specs_) specs_.xcall("refresh", {});
    return;
  }
  if (a.code != 0) {
    Tell(hwnd(), a.message);
    return;
  }
  Tell(hwnd(), L"批量上架成功");
  if (specs_) specs_.xcall("refresh", {});
}

// Moves the temporary stock of the whole warehouse, whatever is highlighted or filtered in the
// list.
void CStockPositionsWindow::OnShelveWarehouse() {
  if (LimitDatesOn()) {
    Tell(hwnd(), L"开启了有效期管理之后不支持批量上架");
    return;
  }
  if (!Ask(hwnd(), L"批量调拨是对本仓库内所有货品进行操作：把暂存货位上的货品都调拨到默认货位上去。确定调拨吗？"))
    return;
  bool uses = false;
  // A read made before the change, so that a warehouse without temporary positions gets an
  // explanation and no procedure call. If the read fails, the change is not attempted.
  const db::GuardedResult used = db::GuardedRead(
      "temporary rows", [&] { uses = StockUtils::WarehouseUsesTemporaryPosition(warehouseId_); });
  if (used.outcome != db::GuardedOutcome::kDone) {
    if (!used.reconnectFailed) Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (!uses) {
    Tell(hwnd(), L"本仓库没有启用暂存货位，不用批量调拨");
    return;
  }
  StockUtils::ShelvingAnswer a;
  const db::GuardedResult r =
      db::GuardedChange("shelve warehouse", [&] { a = StockUtils::ShelveWarehouseToDefaults(warehouseId_); });
  if (r.outcome != db::GuardedOutcome::kDone) {
    stock_saves::TellSaveOutcome(hwnd(), r, L"", L"", L"调拨失败");
    // As the change may have been carried out, both the SKU list and the lower lists are read
    // again.
    if (r.outcome != db::GuardedOutcome::kFailed) {
      if (specs_) specs_.xcall("refresh", {});
      RefreshLower();
    }
    return;
  }
  if (a.code != 0) {
    Tell(hwnd(), a.message);
    return;
  }
  Tell(hwnd(), L"批量调拨成功");
  if (specs_) specs_.xcall("refresh", {});
  RefreshLower();
}

void CStockPositionsWindow::OnEmptyPositions() {
  const std::wstring warehouse = GetCtrlText(this, "#warehouse_list", L"");
  if (warehouse.empty()) return;
  MoneyUtils::OpenCommonDetailWindow(L"未使用的货位", {}, hwnd(), "stock_positions__empty",
                                     json::value(GetCtrlInt(this, "#warehouse_list", 0)));
}

// Lists position rows of the chosen warehouse whose shelf life ends within the typed number of
// days, together with those that have no expiry date.
void CStockPositionsWindow::OnExpiring() {
  if (GetCtrlText(this, "#warehouse_list", L"").empty()) return;
  std::wstring answer;
  if (!PromptText(answer, L"保质期剩余天数", hwnd(), L"查看即将到期货品货位", L"", 0, nullptr)) return;
  if (answer.empty()) {
    Tell(hwnd(), L"剩余天数不能为空");
    return;
  }
  if (!BasicTools::IsDecimalText(answer)) {
    Tell(hwnd(), L"无效的输入!");
    return;
  }
  // The typed days and the warehouse go in as bound integers, never as statement text.
  long long days = 0;
  // Reads the leading digits only, so "12.7" gives 12. Capping at 1000000000 in each round keeps a
  // very long number from overflowing.
  for (wchar_t c : answer) {
    if (c < L'0' || c > L'9') break;
    days = std::min<long long>(days * 10 + (c - L'0'), 1000000000LL);
  }
  db::SqlFilter f;
  // With 30 days, a date 10 days ahead gives 10 and is listed; one that passed 5 days ago gives -5
  // and is listed too. NULL and the zero date need their own tests because DATEDIFF yields NULL
  // for them. The brackets keep the warehouse condition in force for all three cases.
  f.Add(" AND (DATEDIFF(p.Shelflife,NOW()) <= :Days OR p.Shelflife IS NULL OR DATE(p.Shelflife) = :NoDate) "
        "AND p.WarehouseID = :WarehouseID",
        {{"Days", db::SqlValue(days)}, {"NoDate", db::SqlValue(std::string("0000-00-00"))},
         {"WarehouseID", db::SqlValue(GetCtrlInt(this, "#warehouse_list", 0))}});
  MoneyUtils::OpenCommonDetailWindow(L"即将到期货品货位", {}, hwnd(), "stock_mature__expiry", f.ToValue());
}

QV_REGISTER_WINDOW(CStockPositionsWindow);
