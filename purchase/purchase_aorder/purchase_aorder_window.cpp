// The arrival order editor: registration, opening (header, lines, SN codes, modes)
// and the event map.
#include "purchase/purchase_aorder/purchase_aorder_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/binding/row_bind_plan.h"
#include "app/elements/element_helpers.h"
#include "app/elements/template_lines.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/sys_config.h"
#include "services/purchase_utils/arrival_orders.h"

using htmlayout::dom::element;
using namespace purchase_text;

// Opens one arrival order in the editor and routes its events. OnCreate reads the parameters,
// finds the page's controls, then loads the header before the lines, because the header supplies
// the state, order and change time that the line query and the later save depend on. The mode then
// decides what is locked: viewing disables the fields and rows, correcting checks the SN codes
// against the line counts. Totals and the snapshot come last, once the page is filled. Rows are
// read back from the page itself through LineRows and SnRows, so the page holds the edited lines
// until they are saved.
const WindowClassRegistration& CPurchaseAOrderWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseAOrderWindow", "CPurchaseAOrderWindow",
                                         L"purchase/purchase_arrival/purchase_aorder.html", L"到货单", 1100, 600,
                                         0x120F0000, 0x520F0000, 0};
  return r;
}

// Detaches keptLines_ from the table and lets go of the page elements before the base class
// destructor runs.
CPurchaseAOrderWindow::~CPurchaseAOrderWindow() {
  keptLines_.Attach(element());
  newLineTemplate_ = element();
  lines_ = element();
  stockinDetail_ = element();
  warehouse_ = element();
  snList_ = element();
  lineSnapshot_.clear();
}

namespace {
// Header and fixed rows are told by a part of their class text; a row without a class counts as a
// line. The null check matters, as a string_view cannot be built from a null pointer.
bool IsArrivalLine(const element& row) {
  if (row.tag() != L"tr") return false;
  const wchar_t* c = row.get_attribute(L"class");
  const std::wstring_view cls = c ? c : L"";
  return cls.find(L"header") == std::wstring_view::npos && cls.find(L"fixed") == std::wstring_view::npos;
}
}  // namespace

// Hidden rows, meaning lines removed but not yet saved, are included, so callers that want the
// live lines must test for the attribute themselves. Without a table the result is empty.
std::vector<element> CPurchaseAOrderWindow::LineRows() const {
  std::vector<element> out;
  for (unsigned i = 0; lines_ && i < lines_.children_count(); ++i)
    if (const element row = lines_.child(i); IsArrivalLine(row)) out.push_back(row);
  return out;
}

// Static because it runs in the initializer of keptLines_, while the window is still being
// constructed.
BasicTools::KeptLines::Hooks CPurchaseAOrderWindow::LineHooks() {
  BasicTools::KeptLines::Hooks h;
  h.isLine = IsArrivalLine;
  // RowOfSpec searches with the same form of key, false and the SpecID; the two have to stay alike
  // or lines would no longer be found.
  h.key = [](const element& line) { return BasicTools::KeptLines::Key{false, line.get_attribute_int(L"data-SpecID", 0)}; };
  h.share = [](const element& line) {
    // A removed line stays in the table but adds an empty share, so the totals drop as soon as it
    // is hidden.
    if (line.has_attribute(L"hidden")) return BasicTools::KeptLines::Share{};
    // the three cells found in one walk of the line
    const std::vector<element> cells = LineCells(line, {L"GoodsCount", L"Price", L"PriceDis"});
    const decimal n = CellNumber(cells[0]);
    // Goods value first, then pieces: price 10, factor 0.8 and count 5 give 40 and 5.
    return BasicTools::KeptLines::Share{CellNumber(cells[1]) * CellNumber(cells[2]) * n, n, decimal()};
  };
  return h;
}

std::vector<element> CPurchaseAOrderWindow::SnRows() const {
  std::vector<element> out;
  for (unsigned i = 0; snList_ && i < snList_.children_count(); ++i) {
    const element row = snList_.child(i);
    if (row.tag() == L"tr" && row.get_attribute(L"class", L"").find(L"header") == std::wstring::npos)
      out.push_back(row);
  }
  return out;
}

// Compared as values, never through a selector built from page text.
element CPurchaseAOrderWindow::RowOfSpec(int specId) { return keptLines_.Find({false, specId}); }

void CPurchaseAOrderWindow::MarkChanged() {
  if (lines_) lines_.set_attribute(L"changed", L"true");
}

void CPurchaseAOrderWindow::OnCreate(void* param) {
  // The caller passes the address of a json map, which is read only during this call. Without a
  // map nothing is loaded and lines_ stays empty, so pressing save just closes the window.
  const auto* params = static_cast<const json::value*>(param);
  if (!params || !params->is_map()) {
    Tell(hwnd(), L"请选择到库单");
    return;
  }
  try {
    allWarehouses_ = BasicTools::GetSysConfigInt("trade_bcan_modify_aorder_all_warehouse");
  } catch (const std::exception&) {
    // If the setting cannot be read, the narrower choice applies: only the warehouses of the
    // purchase order are offered.
    allWarehouses_ = 0;
  }
  mode_ = params->get_item("type").to_string();
  const json::value id = params->get_item("order_id");
  const json::value sn = params->get_item("use_sn");
  // An id that is missing or not an integer becomes 0, and the header lookup then decides whether
  // such an arrival exists.
  aorderId_ = id.is_int() ? id.get(0) : 0;
  useSn_ = sn.is_int() ? sn.get(0) : 0;
  // The controls must be found before loading: LoadHeader fills warehouse_, and LoadLines and
  // LoadSnCodes append to lines_ and snList_ and do nothing without them.
  lines_ = FindCtrl(this, "#purchase_detail");
  keptLines_.Attach(lines_);
  stockinDetail_ = FindCtrl(this, "#stockin_detail");
  warehouse_ = FindCtrl(this, "#sel_ware");
  snList_ = FindCtrl(this, "#tab_goodssncode_list");
  try {
    // Must precede LoadLines, which picks its query by the curStatus_ set here. An arrival that is
    // gone closes the window with 1.
    if (!LoadHeader()) {
      Tell(hwnd(), L"该到货单不存在");
      CloseWithResult(this, 1);
      return;
    }
    LoadLines();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  const auto hideSn = [&] {
    for (const char* sel : {"#div_barcode_ps", "#left_tabs"})
      if (element e = FindCtrl(this, sel)) e.set_style_attribute(L"display", L"none");
  };
  if (mode_ == L"view") {
    for (const char* sel : {"#sel_provider", "#sel_price", "#exp", "#sel_ware", "[field=OtherFee]",
                            "[field=FavourableTotal]"})
      SetCtrlState(this, sel, htmlayout::STATE_DISABLED, 0);
    SetCtrlAttr(this, "body", L"show_mode", L"view");
    // Stays 0 if the setting cannot be read, so the remark is then locked and the save button
    // hidden.
    int remark = 0;
    try {
      remark = RemarkSetting();
    } catch (const std::exception&) {
      Tell(hwnd(), L"网络错误，请重试");
    }
    if (remark != 1) {
      SetCtrlState(this, "#edt_remark", htmlayout::STATE_DISABLED, 0);
      if (element save = FindCtrl(this, "#btn_save")) save.set_style_attribute(L"display", L"none");
    }
    for (const element& row : LineRows()) {
      row.set_state(htmlayout::STATE_DISABLED, 0);
      // The inputs are disabled one by one in addition to their row.
      for (element e : row.select_all(L"input")) e.set_state(htmlayout::STATE_DISABLED, 0);
    }
    hideSn();
  } else if (mode_ == L"mod") {
    if (useSn_ != 1) {
      hideSn();
    } else {
      // Compares pieces on the lines with codes in the database, since SaveAll insists on one code
      // for each piece.
      long long sum = 0;
      try {
        LoadSnCodes();
        snCountAtLoad_ = PurchaseUtils::CountArrivalSnRows(*CreateDbConnection(), aorderId_);
      } catch (const std::exception&) {
        Tell(hwnd(), L"网络错误，请重试");
        return;
      }
      for (const element& row : LineRows()) {
        const element count = LineCell(row, L"GoodsCount");
        // With SN codes the count cannot be typed; it has to agree with the number of codes
        // listed.
        if (count) count.set_state(htmlayout::STATE_DISABLED, 0);
        // Takes the whole number at the start of the text, so a count shown as 5.0000 adds 5.
        sum += LeadingInt(LineText(row, L"GoodsCount", L"0"));
      }
      // Lines adding up to 5 with 4 codes stored report one missing code and end with 2, before
      // anything can be edited.
      if (sum != snCountAtLoad_) {
        Tell(hwnd(), L"SN码到货单存在" + std::to_wstring(sum - snCountAtLoad_) + L"个编码不存在，禁止操作！");
        CloseWithResult(this, 2);
        return;
      }
    }
    SetCtrlState(this, "#sel_provider", htmlayout::STATE_DISABLED, 0);
    SetCtrlState(this, "#exp", htmlayout::STATE_DISABLED, 0);
  }
  RecalcArrivalTotals();
  // Has to follow the loading and the totals: the change log compares against this state, and a
  // field filled afterwards would be reported as an edit by the user.
  TakeArrivalSnapshot();
  if (lines_) lines_.set_attribute(L"changed", L"false");
}

bool CPurchaseAOrderWindow::LoadHeader() {
  PurchaseUtils::ArrivalOrderRecord a;
  if (!PurchaseUtils::ReadArrivalOrder(*CreateDbConnection(), aorderId_, a)) return false;
  // The state and change time kept here are the version the save compares with the locked row, so
  // they must come from the same read as the values shown.
  orderId_ = a.OrderID;
  curStatus_ = a.CurStatus;
  lastModifyTime_ = a.LastModifyTime;
  if (warehouse_) {
    // Either a named query lists the warehouses, or FIND_IN_SET limits them to those in the
    // order's comma-separated list.
    if (allWarehouses_ != 0)
      warehouse_.xcall("bind_select", {json::value("common__get_warehousename")});
    else
      warehouse_.xcall("bind_select", {json::value("SELECT cw.WarehouseID, cw.WarehouseName FROM g_cfg_warehouselist "
                                                   "cw LEFT JOIN g_purchase_order po ON FIND_IN_SET(cw.WarehouseID, "
                                                   "po.WarehouseIDList) WHERE po.OrderID=:OrderID"),
                                       json::value(orderId_)});
  }
  const std::vector<std::wstring> ids = SplitCommaList(a.WarehouseIDList);
  // For a list of 3,7 this is 3, and for an empty list 0. SaveAll moves the stock on the way in
  // this warehouse, whichever one is selected on the page.
  firstOrderWarehouse_ = ids.empty() ? 0 : LeadingInt(ids.front());
  // Set after bind_select has filled the list, so the stored warehouse has an option to select.
  if (element w = FindCtrl(this, "#sel_ware")) w.set_value(json::value(a.WarehouseID));
  if (element p = FindCtrl(this, "#sel_provider")) p.set_value(json::value(a.ProviderID));
  if (element p = FindCtrl(this, "#sel_price")) p.set_value(json::value(a.PriceID));
  // Keeps the date part of the time text; text shorter than ten characters is kept whole.
  SetCtrlText(this, "#exp", a.RegDate.substr(0, 10));
  SetCtrlText(this, "#edt_remark", a.Remark);
  SetCtrlText(this, "[field=OtherFee]", a.OtherFee.ToWString(4));
  SetCtrlText(this, "[field=FavourableTotal]", a.FavourableTotal.ToWString(4));
  return true;
}

void CPurchaseAOrderWindow::LoadLines() {
  const element templ = FindCtrl(this, "table.order > tr");
  // Without a template row or a table nothing is loaded, and OnSave then refuses the arrival as
  // empty.
  if (!templ || !lines_) return;
  // In stock or settled, the quantity shown is what went into stock.
  const char* key = curStatus_ == PurchaseUtils::kArrivalAwaitingSettlement ||
                            curStatus_ == PurchaseUtils::kArrivalFinished
                        ? "purchase_mgr__get_arrivalorder_detail_return"
                        : "purchase_mgr__get_arrivalorder_detail";
  // The plan and the template are prepared once and used again for each row the query returns.
  RowBindPlan plan(key);
  const TemplateLines made(templ);
  ForEachServerRow(
      key,
      [&](const soci::row& r) {
        const element row = made.Make();
        lines_.append(row);
        plan.Bind(r, row, made);
        return true;
      },
      {aorderId_});
}

void CPurchaseAOrderWindow::LoadSnCodes() {
  const element templ = FindCtrl(this, "table.sn > tr");
  // As with the lines, a missing template or list leaves the SN list empty and raises no error.
  if (!templ || !snList_) return;
  constexpr const char* kKey = "purchase_mgr__get_arrivalorder_detail_sn";
  RowBindPlan plan(kKey);
  const TemplateLines made(templ);
  ForEachServerRow(
      kKey,
      [&](const soci::row& r) {
        const element row = made.Make();
        snList_.append(row);
        plan.Bind(r, row, made);
        return true;
      },
      {aorderId_});
}

bool CPurchaseAOrderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseAOrderWindow;
  // Built on the first event and shared by later ones. Double-clicking a line runs the same
  // handler as the delete button, and the SN list pairs its double click with the menu item
  // likewise. The empty entry closes the table.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del", BUTTON_CLICK, &W::OnRemoveLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_multisel_spec", BUTTON_CLICK, &W::OnPickSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_FOCUS, "[field='Price'],[field='GoodsCount'],[field='PriceDis']", FOCUS_LOST,
               &W::OnLineCellLeft),
      QV_EVENT(HANDLE_FOCUS, "[field='OtherFee'],[field='FavourableTotal']", FOCUS_LOST, &W::OnFeeCellLeft),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='Price'],[field='GoodsCount'],[field='PriceDis']", EDIT_VALUE_CHANGED,
               &W::OnLineValueChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_detail > tr:not(.header)", TABLE_ROW_DBL_CLICK, &W::OnRemoveLines),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_apply_to_all", BUTTON_CLICK, &W::OnApplyToAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_price", SELECT_SELECTION_CHANGED, &W::OnPriceSourceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProviderChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_goodssncode_list > tr:not(.header)", TABLE_ROW_DBL_CLICK,
               &W::OnRemoveSnCodes),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_delselect", MENU_ITEM_CLICK, &W::OnRemoveSnCodes),
      {},
  };
  // An event that no entry handles goes on to the base window; a handled one stops here.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CPurchaseAOrderWindow);
