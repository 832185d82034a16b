// The outsourced stock order editor: registration, its modes, the header rules that
// tie order type, warehouse type, warehouses, goods type and cause together, the cause
// picker and the snapshot the change log compares with.
#include "stock/outerstock_order_new/outerstock_order_new_window.h"

#include <cwchar>
#include <exception>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "stock/common/change_log.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {


// The warehouse type whose second warehouse follows rules of its own. It is also the value assumed
// when the type control gives none. OnSave tests the same type as a plain 3, so both have to
// change together.
constexpr int kOuterSfWarehouse = 3;

// Flags may be passed as true or as 1, so a boolean is turned into 1 or 0 before the usual integer
// reading applies.
int OuterOrderMapInt(const json::value& map, const char* name) {
  const json::value v = OpenerMember(map, name);
  if (v.is_bool()) return v.get(false) ? 1 : 0;
  return OpenerInt(map, name);
}

// A control that the page does not have is passed over.
void OuterShow(const element& e, bool on) {
  if (e) e.set_style_attribute(L"display", on ? L"block" : L"none");
}

}  // namespace

const WindowClassRegistration& COuterStockOrderNewWindow::Registration() {
  static const WindowClassRegistration r{"OuterStockOrderNewWindow", "COuterStockOrderNewWindow",
                                         L"stock/stock_outer/outerstock_order_new.html", L"新建委外出入库单", 1000, 650,
                                         0x12040000, 0x52040000, 0};
  return r;
}

COuterStockOrderNewWindow::~COuterStockOrderNewWindow() { specList_ = element(); }

std::vector<element> COuterStockOrderNewWindow::Lines() const { return ListLines(specList_); }

element COuterStockOrderNewWindow::LineOf(int specId) const { return LineOfSpec(specList_, specId); }

// Clones the page's template row and appends it to the list at once. It returns an empty element
// if the template or the list is absent, which callers have to test. They must also set rec_id and
// destroy the line again if filling it fails.
element COuterStockOrderNewWindow::NewLineFromTemplate() {
  const element templ = FindCtrl(this, ".spec_field > tr");
  if (!templ || !specList_) return element();
  const element line = templ.clone();
  specList_.append(line);
  return line;
}

void COuterStockOrderNewWindow::ClearLines() { ClearListElement(specList_, true); }

int COuterStockOrderNewWindow::Warehouse() const { return GetCtrlInt(this, "#sel_warehouse", 0); }

// TakeSnapshot and BuildChangeLog both use this list, so a control added here is remembered at
// opening and compared at saving. Controls the page lacks are skipped.
std::vector<element> COuterStockOrderNewWindow::HeaderControls() const {
  std::vector<element> out;
  for (const char* sel : {"#sel_order_type", "#sel_order_subtype", "#sel_goods_type", "#sel_stockinout_cause",
                          "#sel_warehouse", "#sel_warehouse2", "#sel_warehouse_type", "#edt_remark"})
    if (const element e = FindCtrl(this, sel)) out.push_back(e);
  return out;
}

// Switches the input off during a save and on again afterwards.
void COuterStockOrderNewWindow::Lock(bool on) {
  // The order's kind and warehouses are fixed once the order exists.
  if (orderId_ < 1)
    for (const char* sel : {"#sel_order_type", "#sel_order_subtype", "#sel_goods_type", "#sel_warehouse",
                            "#sel_warehouse2", "#sel_warehouse_type"})
      Enable(FindCtrl(this, sel), !on);
  for (const char* sel : {"#sel_stockinout_cause", "#btn_save", "#btn_clear", "#btn_delete", "#btn_add_spec", ".import"})
    Enable(FindCtrl(this, sel), !on);
  for (const char* sel : {"#edt_remark", "#edit_barcode"})
    if (const element e = FindCtrl(this, sel))
      e.set_state(on ? unsigned(htmlayout::STATE_READONLY) : 0u, on ? 0u : unsigned(htmlayout::STATE_READONLY));
}

// Without a parameter the window creates an order; with one it opens the order named there, either
// to edit it, to show it or to derive a new one from it.
void COuterStockOrderNewWindow::OnCreate(void* param) {
  specList_ = FindCtrl(this, "#spec_list");
  if (!param) {
    // Fills the warehouse and cause lists and shows the controls that suit the page's initial
    // choices.
    OnWarehouseTypeChanged();
    return;
  }
  SetTitle(L"修改委外出入库单");
  // The opener has to pass a pointer to a json::value; the cast does not check it.
  const json::value& p = *static_cast<const json::value*>(param);
  if (p.is_map()) {
    orderId_ = OuterOrderMapInt(p, "OrderID");
    readOnly_ = OuterOrderMapInt(p, "ReadOnly") != 0;
    newByOrder_ = OuterOrderMapInt(p, "NewByOrder") == 1;
  }
  if (orderId_ < 1) {
    orderId_ = 0;
    Tell(hwnd(), L"无效的委外出入库单ID!");
    // The window closes with 2 when the order cannot be worked on and with 1 after a save, so the
    // opener can tell them apart.
    CloseWithResult(this, 2);
    return;
  }
  OpenGivenDocument(this, L"无效的委外出入库单ID!", [this] { return OpenOrder(); });
}

// Loads header, lines and snapshot in that order, and returns false if the order does not exist.
bool COuterStockOrderNewWindow::OpenOrder() {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  int id = orderId_;
  RunSql(s, "SELECT OuterType,OuterSubType,WarehouseID,WarehouseID2, WarehouseType,Remark,Cause,bInferior FROM "
            "g_outerstock_order WHERE OrderID=:OrderID"),
      soci::into(r), soci::use(id);
  if (!s.got_data() || r.size() < 8) return false;
  // Read before the lines are loaded. If another save falls between the two, the ids differ at
  // saving time and the edit is refused, instead of replacing lines the user has not seen.
  loadedLogId_ = LastLogId(s, id, false);
  const int type = static_cast<int>(db::CellInt(r, 0));
  const int warehouse = static_cast<int>(db::CellInt(r, 2)), warehouse2 = static_cast<int>(db::CellInt(r, 3));
  // Sets a select by value, if the page has it. The types are set first because the rebinding
  // below chooses its lists by them.
  const auto set = [this](const char* sel, int v) {
    if (const element e = FindCtrl(this, sel)) e.set_value(json::value(v));
  };
  set("#sel_order_type", newByOrder_ ? 1 : type);
  set("#sel_order_subtype", static_cast<int>(db::CellInt(r, 1)));
  set("#sel_goods_type", static_cast<int>(db::CellInt(r, 7)));
  set("#sel_warehouse_type", static_cast<int>(db::CellInt(r, 4)));
  SetCtrlText(this, "#edt_remark", qv::Utf8ToWide(db::CellText(r, 5)));
  // Has to run between the types and the remaining selects: it binds the warehouse and cause lists
  // anew, so those values are set after it. An outbound transfer from warehouse 5 to 8 then opens
  // as an inbound order with 8 first and 5 second.
  OnWarehouseTypeChanged();
  // The inbound order made from an outbound transfer runs the other way.
  set("#sel_warehouse", newByOrder_ ? warehouse2 : warehouse);
  set("#sel_warehouse2", newByOrder_ ? warehouse : warehouse2);
  set("#sel_stockinout_cause", static_cast<int>(std::wcstol(qv::Utf8ToWide(db::CellText(r, 6)).c_str(), nullptr, 10)));

  std::set<std::string> dataColumns;
  // Collected once for all rows; each row then binds with a copy, so that one row's binding does
  // not affect the next.
  CollectDataColumns(kOuterLineKey, dataColumns);
  ForEachServerRow(
      kOuterLineKey,
      [&](const soci::row& row) {
        const element line = NewLineFromTemplate();
        // Without a template or list element no line can be made, so the callback reports false.
        if (!line) return false;
        std::vector<std::string> fields;
        std::set<std::string> data = dataColumns;
        try {
          BindRowFields(fields, kOuterLineKey, row, line, data);
        } catch (...) {
          // The line is already in the list, so a failed binding removes it before the error goes
          // on.
          line.destroy();
          throw;
        }
        // The first column of the line query becomes the line's SpecID for the save, so it has to
        // stay in first place.
        line.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(row, 0)));
        return true;
      },
      {orderId_});
  RecountTotal();
  // The kind and warehouses of a loaded order cannot be changed, and Lock leaves these controls
  // alone from here on.
  for (const char* sel : {"#sel_order_type", "#sel_order_subtype", "#sel_goods_type", "#sel_warehouse",
                          "#sel_warehouse2", "#sel_warehouse_type"})
    Enable(FindCtrl(this, sel), false);
  // When the order is only the source of a new one, remark, lines and save button stay usable in
  // spite of the read-only flag. Only the title differs.
  if (readOnly_ && newByOrder_) {
    SetTitle(L"引用新建委外出入库单");
  } else if (readOnly_) {
    for (const char* sel : {"#edt_remark", "#edit_barcode"})
      if (const element e = FindCtrl(this, sel)) e.set_state(htmlayout::STATE_READONLY, 0);
    for (const char* sel : {"#btn_save", "#btn_clear", "#btn_delete", "#btn_add_spec", ".import"})
      Enable(FindCtrl(this, sel), false);
  }
  // Taken last, when all values are in place; earlier, the loading itself would show up in the
  // change log as the user's edits. A read-only order is not edited, so it needs none.
  if (!readOnly_) TakeSnapshot();
  return true;
}

// Keeps the header values and one map for each line, as shown on screen. BuildChangeLog reads the
// members by these names, so a rename has to be made in both places.
void COuterStockOrderNewWindow::TakeSnapshot() {
  change_log::KeepShownValues(HeaderControls());
  loadedRows_.clear();
  for (const element& row : Lines()) {
    json::value m = json::value::make_map();
    // Stored as an integer, since BuildChangeLog uses it as the key for matching lines; the other
    // members are text.
    m.set_item("RecID", json::value(row.get_attribute_int(L"rec_id", 0)));
    m.set_item("GoodsCount", json::value(CellText(row, L"GoodsCount", L"0.0000")));
    m.set_item("GoodsPrice", json::value(CellText(row, L"GoodsPrice", L"0.0000")));
    for (const wchar_t* f : {L"Remark", L"SpecBarcode", L"GoodsName", L"SpecName"})
      m.set_item(qv::WideToUtf8(f).c_str(), json::value(CellText(row, f, L"")));
    loadedRows_.push_back(m);
  }
}

bool COuterStockOrderNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = COuterStockOrderNewWindow;
  // The table is static and holds member pointers, so it is built once and serves every instance.
  // The empty entry at its end closes it. A double click on a line runs the same OnDelete as the
  // button and so works on the marked rows.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_spec", BUTTON_CLICK, &W::OnAddGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_list", TABLE_ROW_DBL_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_order_subtype", SELECT_SELECTION_CHANGED, &W::OnOrderTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_warehouse_type", SELECT_SELECTION_CHANGED, &W::OnWarehouseTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_order_type", SELECT_SELECTION_CHANGED, &W::OnOrderTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_type", BUTTON_CLICK, &W::OnPickCause),
      QV_EVENT(HANDLE_FOCUS, "#spec_list [field='GoodsCount']", FOCUS_GOT | SINKING, &W::OnCountFocus),
      QV_EVENT(HANDLE_KEY, "#spec_list [field=GoodsCount]", KEY_DOWN, &W::OnCountKey),
      {},
  };
  // The base class sees an event only if no handler in the table has consumed it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Binds the warehouse lists for the chosen type, then lets OnOrderTypeChanged do whatever also
// depends on the order type.
void COuterStockOrderNewWindow::OnWarehouseTypeChanged() {
  const int type = GetCtrlInt(this, "#sel_warehouse_type", kOuterSfWarehouse);
  try {
    if (const element wh = FindCtrl(this, "#sel_warehouse"))
      wh.xcall("bind_select", {json::value("sellback_get_out_warehouse"), json::value(type)});
    // For type 3 the second list depends on the order type as well, so OnOrderTypeChanged binds
    // it.
    if (type != kOuterSfWarehouse)
      if (const element wh2 = FindCtrl(this, "#sel_warehouse2"))
        wh2.xcall("bind_select", {json::value("sellback_get_out_warehouse"), json::value(type)});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  // Runs after a failed binding too, so that the visible controls still match the choices.
  OnOrderTypeChanged();
}

// Shows or hides the dependent controls and binds the lists that follow the order's direction.
// OnSave applies the same conditions to the stored values, so a change here has to be made there
// too.
void COuterStockOrderNewWindow::OnOrderTypeChanged() {
  const bool out = GetCtrlInt(this, "#sel_order_type", 0) == 0;
  const bool other = GetCtrlInt(this, "#sel_order_subtype", 0) == 0;
  const int type = GetCtrlInt(this, "#sel_warehouse_type", kOuterSfWarehouse);
  const element root = specList_ ? specList_.root() : element();
  if (const element body = root ? root.find_first(L"body") : element()) body.set_attribute(L"saveprice", L"true");
  // An outbound order of subtype 0 shows the second warehouse for type 3 and the goods type for
  // type 9. Any other outbound subtype shows the second warehouse only, and an inbound order shows
  // neither.
  OuterShow(FindCtrl(this, "#div_warehouse2"), out && (!other || type == kOuterSfWarehouse));
  OuterShow(FindCtrl(this, "#sel_goods_type"), type == 9 && out && other);
  try {
    if (type == kOuterSfWarehouse)
      if (const element wh2 = FindCtrl(this, "#sel_warehouse2")) {
        // An outbound other order of an SF warehouse may name any warehouse.
        if (out && other)
          wh2.xcall("bind_select", {json::value("common__get_warehousename_normal_all")});
        else
          wh2.xcall("bind_select", {json::value("sellback_get_out_warehouse"), json::value(kOuterSfWarehouse)});
      }
    // Outbound and inbound orders have separate cause lists, so a change of direction needs a new
    // binding.
    if (const element cause = FindCtrl(this, "#sel_stockinout_cause"))
      cause.xcall("bind_select", {json::value(out ? "cfg_stockout_cause" : "cfg_stockin_cause")});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Opens the catalog of causes for the order's direction and selects the one picked there.
void COuterStockOrderNewWindow::OnPickCause() {
  const int kind = GetCtrlInt(this, "#sel_order_type", 0);
  const element cause = FindCtrl(this, "#sel_stockinout_cause");
  // Any other order type has no catalog, so the control is only refreshed.
  if (kind != 0 && kind != 1) {
    if (cause) cause.xcall("refresh", {});
    return;
  }
  const int id = BasicTools::SelectOtherConfigValue(kind == 0 ? 11 : 10, hwnd());
  try {
    // Bound again, so a cause added in the catalog is offered; the save then reads the
    // RecID of the cause shown.
    if (cause) {
      cause.xcall("bind_select", {json::value(kind == 0 ? "cfg_stockout_cause" : "cfg_stockin_cause")});
      // Set after the binding, so that a cause just added is already in the list. Without a pick
      // there is no positive id and nothing is set.
      if (id > 0) cause.set_value(json::value(id));
    }
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

bool COuterStockOrderNewWindow::OnCountFocus() {
  // A count typed by hand is added in when the user moves on to another count; the
  // focus itself goes on.
  RecountTotal();
  // False leaves the event unhandled, so the cell still gets its focus.
  return false;
}

// Enter moves on to the count of the next line, which also brings the total up to date through
// OnCountFocus. Other keys go on to the edit.
bool COuterStockOrderNewWindow::OnCountKey(const element& edit, void* prm) {
  const auto* p = static_cast<const htmlayout::KEY_PARAMS*>(prm);
  if (!p || p->key_code != htmlayout::VK_RETURN) return false;
  element line = edit;
  while (line && line.tag() != L"tr") line = line.parent();
  // The last line has no next one, so the focus stays where it is. Enter counts as handled even
  // then.
  const element next = line ? line.next_sibling() : element();
  if (const element count = next ? next.find_first(L"[field=GoodsCount]") : element()) count.set_focus();
  return true;
}

QV_REGISTER_WINDOW(COuterStockOrderNewWindow);
