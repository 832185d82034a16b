// The stock-out inspection: lines with stock, scans and typed counts, colours, totals
// and the confirmation.
#include "stock/stockout_check_ok/stockout_check_ok_window.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {
// Load passes this key to the column collection, the row query and the field binding, so the known
// columns and the rows come from the same statement.
constexpr char kInspectionLinesKey[] = "stock_out_check_outdetail_stockoutid";

// Finds the cell by its field attribute, then reads an input through its value and other tags
// through their text, so a typed count and a displayed one come back alike. A row without the cell
// gives an empty string, which CountOf turns into 0.
std::wstring CellText(const element& row, const wchar_t* field) {
  const element cell = row.find_first(std::wstring(L"[field='") + field + L"']");
  if (!cell) return {};
  if (cell.tag() == L"input") return cell.get_value().to_string();
  return cell.text();
}

std::wstring Plain(const decimal& d) {
  // Fixed notation with the digits it needs: "3", "2.5".
  std::wstring text = d.ToWString(0);
  // The test for a point protects whole numbers: without it "100" would be stripped to "1". With a
  // point, "2.50" becomes "2.5", and "3.00" loses its zeros here and the bare point in the step
  // after the loop.
  if (text.find(L'.') != std::wstring::npos) {
    while (!text.empty() && text.back() == L'0') text.pop_back();
    if (!text.empty() && text.back() == L'.') text.pop_back();
  }
  return text.empty() ? L"0" : text;
}
}  // namespace

namespace stockout_check_ok {
decimal CountOf(const std::wstring& text) {
  // Blanks around a number are dropped first; text made of blanks alone is answered as 0 here and
  // does not reach the decimal constructor.
  const std::wstring t = Trim(text);
  return t.empty() ? decimal(0) : decimal(t);
}

// The order of the tests matters: equality comes first, so a line with 0 to ship and 0 inspected
// already counts as complete. With 5 to ship, 5 inspected gives green, 6 red, 3 yellow and 0
// white.
const wchar_t* InspectionColour(const decimal& toShip, const decimal& inspected) {
  if (inspected == toShip) return L"#53FF53";
  if (inspected > toShip) return L"#FF9999";
  if (inspected != decimal(0)) return L"#FFFF37";
  return L"#FFFFFF";
}
}  // namespace stockout_check_ok

using stockout_check_ok::CountOf;

const WindowClassRegistration& CStockOutCheckOkWindow::Registration() {
  static const WindowClassRegistration r{"StockOutCheckOkWindow", "CStockOutCheckOkWindow",
                                         L"Stock/stock_io/stock_out_check_ok.html", L"检验审核出库", 1024, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CStockOutCheckOkWindow::~CStockOutCheckOkWindow() { list_ = element(); }

void CStockOutCheckOkWindow::OnCreate(void* param) {
  list_ = FindCtrl(this, "#spec_list");
  if (!param) return;
  SetTitle(L"检验审核出库");
  // The number is copied out of the caller's int, so later steps do not depend on the pointer.
  stockoutId_ = *static_cast<int*>(param);
  SetCtrlCaption(this, "#btn_save", L"确定");
  if (stockoutId_ < 1) {
    Tell(hwnd(), L"无效的出库单ID!");
    CloseWithResult(this, 2);
    return;
  }
  try {
    Load();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
  // Colours and totals are worked out from the cells, so this has to come after Load has filled
  // them. After a failed load it covers whatever lines were appended before the error.
  RefreshRows();
}

// Works in two steps: the document's head gives the warehouse, and the lines are then queried with
// both the document and that warehouse. The second step cannot run before the first, because the
// window is given the document's ID alone.
void CStockOutCheckOkWindow::Load() {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  int id = stockoutId_;
  RunSql(s, "SELECT StockoutNO, WarehouseID, TheCause, Remark FROM g_stock_stockout  WHERE StockOutID=:StockOutID "),
      soci::into(r), soci::use(id);
  // No row means the ID belongs to no document; the window then answers 2, as it does for an ID
  // below 1.
  if (!s.got_data() || r.size() < 4) {
    Tell(hwnd(), L"无效的出库单ID!");
    CloseWithResult(this, 2);
    return;
  }
  const int warehouseId = static_cast<int>(db::CellInt(r, 1));
  SetCtrlText(this, "#sel_stockoutid", qv::Utf8ToWide(db::CellText(r, 0)));
  if (element wh = FindCtrl(this, "#sel_warehouselist")) wh.set_value(json::value(warehouseId));
  stock_lines::SetCaptionText(FindCtrl(this, "#sel_stockout_cause"), qv::Utf8ToWide(db::CellText(r, 2)));
  SetCtrlText(this, "#edt_remark", qv::Utf8ToWide(db::CellText(r, 3)));
  // The page supplies a sample row that is cloned for each line, so the layout of a line is
  // changed in the HTML, not here.
  const element templ = FindCtrl(this, "table.spec_field > tr");
  if (!templ || !list_) return;
  std::set<std::string> dataColumns;
  CollectDataColumns(kInspectionLinesKey, dataColumns);
  ForEachServerRow(
      kInspectionLinesKey,
      [&](const soci::row& row) {
        const element line = templ.clone();
        list_.append(line);
        std::vector<std::string> fields;
        // A fresh copy for each row, so that nothing done to the set while one row is bound can
        // carry over to the next.
        std::set<std::string> data = dataColumns;
        BindRowFields(fields, kInspectionLinesKey, row, line, data);
        // The statement's first column becomes rec_id. OnScan looks a line up by putting a SpecID
        // there, and the refresh, the totals and the confirmation pick their rows by this
        // attribute, so a line without it would be left out of all of them.
        line.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(row, 0)));
        return true;
      },
      {stockoutId_, warehouseId});
}

bool CStockOutCheckOkWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockOutCheckOkWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnConfirm),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_FOCUS, "[field='OriginalGoodsCount']", FOCUS_GOT, &W::OnCountFocus),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CStockOutCheckOkWindow::RefreshRows() {
  if (!list_) return;
  for (const element& row : list_.select_all(L":root > tr[rec_id]")) RefreshRow(row);
  RefreshTotals();
}

void CStockOutCheckOkWindow::RefreshRow(const element& row) {
  const decimal toShip = CountOf(CellText(row, L"GoodsCount"));
  const decimal inspected = CountOf(CellText(row, L"OriginalGoodsCount"));
  const decimal stock = CountOf(CellText(row, L"Stock"));
  if (toShip > stock)
    row.set_style_attribute(L"background", L"pink");
  else
    row.set_style_attribute(L"background", nullptr);
  row.set_style_attribute(L"background-color", stockout_check_ok::InspectionColour(toShip, inspected));
}

// Sums both columns anew from the cells instead of adjusting the old totals, so it can be called
// after a change of one row or of many and gives the same result.
void CStockOutCheckOkWindow::RefreshTotals() {
  decimal toShip = 0, inspected = 0;
  if (list_)
    for (const element& row : list_.select_all(L":root > tr[rec_id]")) {
      toShip = toShip + CountOf(CellText(row, L"GoodsCount"));
      inspected = inspected + CountOf(CellText(row, L"OriginalGoodsCount"));
    }
  SetCtrlText(this, "#goods_count", Plain(toShip));
  SetCtrlText(this, "#originalgoodscount", Plain(inspected));
}

bool CStockOutCheckOkWindow::OnCountFocus(const element& he, void* prm) {
  const auto* p = static_cast<htmlayout::FOCUS_PARAMS*>(prm);
  // The event's target can lie deep inside the line, so the loop climbs to the nearest tr. If it
  // runs out of parents no line is recoloured, but the totals are still summed.
  element row = p && p->target ? p->target : he;
  while (row && row.tag() != L"tr") row = row.parent();
  if (row) RefreshRow(row);
  RefreshTotals();
  return false;
}

void CStockOutCheckOkWindow::OnScan() {
  const std::wstring code = Trim(GetCtrlText(this, "#edt_barcode", L""));
  if (code.empty()) return;
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  if (!hit.is_map()) {
    Tell(hwnd(), L"没有找到该条码对应的货品!");
    return;
  }
  if (hit.get_item("bFit").get(0) == 1) {
    Tell(hwnd(), L"不支持组合装扫条码, 请扫描单品");
    return;
  }
  // A result without a SpecID gives 0 and is then looked up like any other number.
  const int specId = hit.get_item("SpecID").get(0);
  const element row = list_ ? list_.find_first(L":root > tr[rec_id='" + std::to_wstring(specId) + L"']") : element();
  if (!row) {
    Tell(hwnd(), L"出库单不含此货品!");
  } else if (const element edit = row.find_first(L"[field='OriginalGoodsCount']")) {
    // One piece per scan, whatever the barcode record counts.
    const long long now = std::wcstoll(CellText(row, L"OriginalGoodsCount").c_str(), nullptr, 10);
    // An empty cell was read as 0, so the first scan writes "1"; a cell with "4" becomes "5". The
    // new value must be in the cell before the two refreshes below, since they read the cells.
    edit.set_value(json::value(std::to_wstring(now + 1)));
    RefreshRow(row);
    RefreshTotals();
    row.scroll_to_view();
    BasicTools::UnselectAllRows(row);
  }
  // The box is emptied and focused for the next scan, also when the document lacks the goods. The
  // returns further up leave the code standing in it.
  SetCtrlText(this, "#edt_barcode", L"");
  if (const element e = FindCtrl(this, "#edt_barcode")) e.set_state(htmlayout::STATE_FOCUS, 0);
}

void CStockOutCheckOkWindow::OnConfirm() {
  if (list_)
    for (const element& row : list_.select_all(L":root > tr[rec_id]")) {
      // Counts are compared as numbers read afresh from the cells, not by the row colours, and the
      // first line that differs ends the check with the window still open.
      if (CountOf(CellText(row, L"GoodsCount")) != CountOf(CellText(row, L"OriginalGoodsCount"))) {
        Tell(hwnd(), L"存在检验量不等于出库量的货品");
        return;
      }
    }
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CStockOutCheckOkWindow);
