// The counting sheet editor: registration, opening a sheet for editing or viewing,
// the snapshot its change log compares with, and the list actions.
#include "stock/counting_sheet/counting_sheet_window.h"

#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/elements/template_lines.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/pickers.h"
#include "stock/common/change_log.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

constexpr char kCountLineFields[] = "stock_checkspec_detail_havePositions_byid";

}  // namespace

const WindowClassRegistration& CStockCheckSpecNewWindow::Registration() {
  static const WindowClassRegistration r{"StockCheckSpecNewWindow", "CStockCheckSpecNewWindow",
                                         L"stock/stock_checkspec/stock_checkspec_new.html", L"货品计数", 1000, 650,
                                         0x12040000, 0x52040000, 0};
  return r;
}

CStockCheckSpecNewWindow::~CStockCheckSpecNewWindow() {
  specList_ = element();
  lineTemplate_ = element();
  headerControls_.clear();
}

std::vector<element> CStockCheckSpecNewWindow::Lines() const { return ListLines(specList_); }

// The first match in list order wins. With positions off, the position given by the caller is
// ignored and the SKU alone decides. An empty element, which tests as false, means that there is
// no such line.
element CStockCheckSpecNewWindow::LineAt(int specId, int positionsId) const {
  for (const element& row : Lines()) {
    if (row.get_attribute_int(L"rec_id", 0) != specId) continue;
    if (!havePositions_ || row.get_attribute_int(L"data-PositionsID", 0) == positionsId) return row;
  }
  return element();
}

element CStockCheckSpecNewWindow::NewLineFromTemplate() {
  if (!lineTemplate_ || !specList_) return element();
  const element line = lineTemplate_.clone();
  specList_.append(line);
  return line;
}

void CStockCheckSpecNewWindow::ClearLines() { ClearListElement(specList_, true); }

int CStockCheckSpecNewWindow::Warehouse() const { return GetCtrlInt(this, "#sel_warehouse", 0); }

std::vector<element> CStockCheckSpecNewWindow::HeaderControls() const { return headerControls_; }

// The remark gets the read-only state instead of being disabled. The positions switch is not in
// this list because OpenSheet disables it in both modes.
void CStockCheckSpecNewWindow::EnableEditing(bool on) {
  for (const char* sel : {"#sel_warehouse", "#edit_barcode", "#sel_checkspec_type", "#btn_save", "#btn_clear",
                          "#btn_delete", "#btn_add_spec", ".import"})
    Enable(FindCtrl(this, sel), on);
  if (const element remark = FindCtrl(this, "#edt_remark"))
    remark.set_state(on ? 0 : htmlayout::STATE_READONLY, on ? htmlayout::STATE_READONLY : 0);
}

// The attribute is present on the body while positions are on and removed while they are off,
// although its name reads the other way.
void CStockCheckSpecNewWindow::ShowPositionsArea(bool on) {
  const element root = specList_ ? specList_.root() : element();
  if (!root) return;
  const element body = root.find_first(L"body");
  if (!body) return;
  if (on)
    body.set_attribute(L"nohave_positionsname", L"true");
  else
    body.remove_attribute(L"nohave_positionsname");
}

void CStockCheckSpecNewWindow::OnCreate(void* param) {
  specList_ = FindCtrl(this, "#spec_list");
  lineTemplate_ = FindCtrl(this, ".spec_field > tr");
  // Found before there are lines: a search of the page once they are there walks them all.
  headerControls_ = {FindCtrl(this, "#sel_warehouse"), FindCtrl(this, "#sel_checkspec_type"),
                     FindCtrl(this, "#edt_remark"), FindCtrl(this, "#chk_havepositions")};
  havePositions_ = false;
  currentPosition_ = 0;
  warehouse_ = 0;
  // No parameter means a new sheet: sheetId_ stays 0 and no sheet is read from the server.
  if (!param) return;
  SetTitle(L"修改货品计数单");
  const json::value& p = *static_cast<const json::value*>(param);
  if (!p.is_map()) {
    Tell(hwnd(), L"无效的计数单ID!");
    CloseWithResult(this, 2);
    return;
  }
  sheetId_ = OpenerInt(p, "OrderID");
  const json::value ro = OpenerMember(p, "ReadOnly");
  // The opener may send ReadOnly as a bool or as a number; for a number, anything but 0 is
  // read-only.
  readOnly_ = ro.is_bool() ? ro.get(false) : OpenerInt(p, "ReadOnly") != 0;
  if (sheetId_ < 1) {
    Tell(hwnd(), L"无效的计数单ID!");
    CloseWithResult(this, 2);
    return;
  }
  OpenGivenDocument(this, L"无效的计数单ID!", [this] { return OpenSheet(); });
}

// Reads the header row first and then the lines. False means that there was no usable header row;
// database errors are not caught here and go on to the caller.
bool CStockCheckSpecNewWindow::OpenSheet() {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  int id = sheetId_;
  RunSql(s, "SELECT WarehouseID, StockCheckType,Remark,bHavePositions FROM g_stock_checkspec WHERE "
            "StockCheckID=:StockCheckID "),
      soci::into(r), soci::use(id);
  // Columns 0 to 3 are read below without further checks.
  if (!s.got_data() || r.size() < 4) return false;
  loadedLogId_ = LastLogId(s, id, false);
  // The member is set before the select gets its value: should that raise a selection event,
  // OnWarehouseChanged sees no difference and leaves the lines alone. havePositions_ and its box
  // follow the same order for the same reason.
  warehouse_ = static_cast<int>(db::CellInt(r, 0));
  if (const element wh = FindCtrl(this, "#sel_warehouse")) wh.set_value(json::value(warehouse_));
  if (const element type = FindCtrl(this, "#sel_checkspec_type"))
    type.set_value(json::value(static_cast<int>(db::CellInt(r, 1))));
  SetCtrlText(this, "#edt_remark", qv::Utf8ToWide(db::CellText(r, 2)));
  havePositions_ = db::CellInt(r, 3) == 1;
  SetCtrlBool(this, "#chk_havepositions", havePositions_);
  ShowPositionsArea(havePositions_);
  SetCtrlText(this, "#edit_positions", L"暂存");
  // An opened sheet starts at the temporary position of its warehouse, for example -4 for
  // warehouse 4.
  currentPosition_ = -warehouse_;

  std::set<std::string> dataColumns;
  CollectDataColumns("stock_checkspec_detailchange_byid", dataColumns);
  // The binding is worked out for the first line and kept for the others.
  RowBindPlan plan("stock_checkspec_detailchange_byid", dataColumns);
  const TemplateLines made(lineTemplate_);
  loadedRows_.clear();
  const LineSnapshot snapshot(lineTemplate_);
  // Reused from line to line: in edit mode snapshot.Of reads it right after Bind, before the next
  // row is bound.
  std::vector<element> cells;  // the line's cells as the bind wrote them
  ForEachServerRow(
      "stock_checkspec_detailchange_byid",
      [&](const soci::row& row) {
        const element line = NewLineFromTemplate();
        if (!line) return false;
        try {
          plan.Bind(row, line, made, cells);
        } catch (...) {
          line.destroy();
          throw;
        }
        // Read while the line's nodes are still in the cache: nothing later in the
        // open writes to a line once it is bound.
        if (!readOnly_) loadedRows_.push_back(snapshot.Of(line, cells));
        return true;
      },
      {sheetId_});
  // The positions switch is locked in edit and view mode alike, so an opened sheet keeps the
  // setting it was loaded with.
  Enable(headerControls_[3], false);
  if (readOnly_)
    EnableEditing(false);
  else
    change_log::KeepShownValues(HeaderControls());
  return true;
}

// Cells are taken by their places in the template; a line of another shape is searched.
CStockCheckSpecNewWindow::LineSnapshot::LineSnapshot(const element& templ)
    : made_(templ, true),
      count_(made_.FieldOf(L"GoodsCount")),
      remark_(made_.FieldOf(L"Remark")),
      barcode_(made_.FieldOf(L"SpecBarcode")),
      goods_(made_.FieldOf(L"GoodsName")),
      position_(made_.FieldOf(L"PositionsName")),
      spec_(made_.FieldOf(L"SpecName")) {
  // bound_ is filled in this order, and Of uses the same numbers: 0 for the count, 1 the remark, 2
  // the barcode, 3 the goods name, 4 the position and 5 the spec name. A change of order here has
  // to be made there too.
  for (const TemplateLines::Field* f : {&count_, &remark_, &barcode_, &goods_, &position_, &spec_})
    bound_.push_back(made_.BoundIndex(*f));
}

// Looks for the cell in three steps: by its index among the bound cells, then by its place in the
// template, and last by searching the line for the field name. With bound at -1 or an empty cells
// list the first step is skipped.
std::wstring CStockCheckSpecNewWindow::LineSnapshot::Text(const element& row, const TemplateLines::Field& f,
                                                          int bound, const std::vector<element>& cells,
                                                          const wchar_t* def) const {
  const element at = bound >= 0 && static_cast<std::size_t>(bound) < cells.size() ? cells[bound]
                                                                                 : made_.Placed(row, f);
  return at ? TextOfCell(at, def) : CellText(row, f.name.c_str(), def);
}

CStockCheckSpecNewWindow::ShownLine CStockCheckSpecNewWindow::LineSnapshot::Of(
    const element& row, const std::vector<element>& cells) const {
  // The values fill ShownLine by position, so their order must stay that of the struct's members.
  return {row.get_attribute_int(L"rec_id", 0),
          Text(row, count_, bound_[0], cells, L"0.0000"),
          Text(row, remark_, bound_[1], cells, L""),
          Text(row, barcode_, bound_[2], cells, L""),
          Text(row, goods_, bound_[3], cells, L""),
          Text(row, position_, bound_[4], cells, L""),
          Text(row, spec_, bound_[5], cells, L"")};
}

// Tries the map first and passes on to the base class what the map did not handle. A double click
// on a row ends in the same OnDelete as the button, so it acts on the lines marked as checked.
bool CStockCheckSpecNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockCheckSpecNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnAddGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_positions", BUTTON_STATE_CHANGED, &W::OnTempPositionToggled),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_havepositions", BUTTON_STATE_CHANGED, &W::OnHavePositionsToggled),
      QV_EVENT(HANDLE_KEY, "#spec_list [field=GoodsCount]", KEY_DOWN, &W::OnCountKey),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// True means that the key was used up, which holds for Enter even on the last line, where there is
// no next count to focus. Other keys return false and are left to further handling.
bool CStockCheckSpecNewWindow::OnCountKey(const element& edit, void* prm) {
  const auto* p = static_cast<const htmlayout::KEY_PARAMS*>(prm);
  if (!p || p->key_code != htmlayout::VK_RETURN) return false;
  // Enter goes on to the next line's count, as counting down a list.
  element line = edit;
  while (line && line.tag() != L"tr") line = line.parent();
  const element next = line ? line.next_sibling() : element();
  if (const element count = next ? next.find_first(L"[field=GoodsCount]") : element()) count.set_focus();
  return true;
}

// Picked SKUs that already have a line at the current position are updated in place; the rest are
// gathered in fresh and read with one statement.
void CStockCheckSpecNewWindow::OnAddGoods() {
  if (havePositions_ && Warehouse() == 0) {
    Tell(hwnd(), L"记录货位时必须选择仓库!");
    return;
  }
  try {
    std::vector<json::value> chosen;
    if (!GoodsUtils::SelectSpecsWithPrice(&chosen, 2, true, hwnd(), 0) || chosen.empty()) return;
    struct Picked {
      decimal number;
      std::wstring remark;
    };
    std::map<int, Picked> picked;
    std::vector<int> fresh;
    // The listed lines by SKU and position, the first of each as LineAt finds it: the
    // picked SKUs are many, and each would walk every line.
    std::map<std::pair<int, int>, element> listed;
    // With positions off, the position part of the key is 0 both here and in the search below, so
    // SKU 7 is found under (7, 0) whatever its line's attribute says. emplace keeps the first line
    // of a key.
    for (const element& line : Lines())
      listed.emplace(std::make_pair(line.get_attribute_int(L"rec_id", 0),
                                    havePositions_ ? line.get_attribute_int(L"data-PositionsID", 0) : 0),
                     line);
    for (const json::value& row : chosen) {
      const int specId = OpenerInt(row, "SpecID");
      const json::value n = row.get_item("Number");
      std::wstring text = ::Trim(n.is_int() ? std::to_wstring(n.get(0)) : n.to_string());
      // An empty or unreadable number counts as 0, which keeps such text away from the decimal
      // constructor.
      if (text.empty() || !IsDecimalText(text)) text = L"0";
      const json::value rm = row.get_item("Remark");
      Picked p{decimal(qv::WideToUtf8(text)), rm.is_string() ? rm.to_string() : std::wstring()};
      // A SKU chosen twice keeps the last number and remark: 2 and then 5 gives 5.
      picked[specId] = p;
      // A listed SKU takes the picked number instead of adding to it.
      const auto at = listed.find({specId, havePositions_ ? currentPosition_ : 0});
      if (at != listed.end()) {
        const element& line = at->second;
        SetCell(line, L"GoodsCount", p.number.ToWString(2));
        SetCell(line, L"Remark", p.remark);
      } else {
        fresh.push_back(specId);
      }
    }
    // With nothing new there is no statement to run; an empty IN list would not be valid SQL.
    if (fresh.empty()) return;
    const std::wstring position = GetCtrlText(this, "#edit_positions", L"");
    std::set<std::string> dataColumns;
    int added = 0;
    element last;
    // Scrolls to the last new line, if one was added since the previous scroll. With 120 new lines
    // it scrolls at 50, at 100 and once more after the loop; with 100 the closing call does
    // nothing.
    const auto scroll = [&] {
      if (!last) return;
      last.scroll_to_view();
      BasicTools::UnselectAllRows(last);
    };
    // The ids are the picker's integers; only they reach the statement text.
    ForEachServerRow(
        "select gs.SpecID, gs.SpecBarcode, g.GoodsID, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.SpecName, '1' AS "
        "GoodsCount,'' AS Remark,'' AS PositionsName  from g_goods_goodsspec gs  left join g_goods_goodslist g on "
        "gs.GoodsID=g.GoodsID  where gs.SpecID IN ( " +
            JoinIntsA(",", fresh) + ")",
        [&](const soci::row& r) {
          const element line = NewLineFromTemplate();
          if (!line) return false;
          std::vector<std::string> fields;
          std::set<std::string> data = dataColumns;
          try {
            BindRowFields(fields, kCountLineFields, r, line, data);
          } catch (...) {
            line.destroy();
            throw;
          }
          // The server may return the rows in another order than they were picked, so the number
          // and remark are found again by the id.
          const int specId = static_cast<int>(db::CellInt(r, 0));
          line.set_attribute(L"rec_id", std::to_wstring(specId));
          line.set_attribute(L"data-bFit", L"0");
          line.set_attribute(L"data-GoodsID", qv::Utf8ToWide(db::CellText(r, 2)));
          line.set_attribute(L"data-PositionsID", std::to_wstring(currentPosition_));
          // Written after the bind, because the statement supplies a fixed count of 1 and empty
          // texts for the remark and position.
          SetCell(line, L"GoodsCount", picked[specId].number.ToWString(2));
          SetCell(line, L"Remark", picked[specId].remark);
          SetCell(line, L"PositionsName", position);
          last = line;
          if (++added % 50 == 0) {
            scroll();
            last = element();
          }
          return true;
        });
    scroll();
  } catch (const std::exception&) {
    Tell(hwnd(), L"货品添加失败");
  }
}

void CStockCheckSpecNewWindow::OnClear() {
  if (!HasLines()) return;
  if (!Ask(hwnd(), L"是否要清空列表?")) return;
  ClearLines();
}

// A line counts as chosen by its checked state or by a check attribute of 1. The lines are
// gathered before the question, and a No removes none of them.
void CStockCheckSpecNewWindow::OnDelete() {
  std::vector<element> checked;
  for (const element& row : Lines())
    if (row.get_state(htmlayout::STATE_CHECKED) || row.get_attribute_int(L"check", 0) == 1) checked.push_back(row);
  if (checked.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return;
  }
  if (!Ask(hwnd(), L"确定从列表中删除?")) return;
  for (const element& row : checked) row.destroy();
}

QV_REGISTER_WINDOW(CStockCheckSpecNewWindow);
