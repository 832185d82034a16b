// Lines of the stock-in editor: a goods line added or raised, scanning by barcode or
// merchant code, the priced SKU picker, storage positions and the line's figures
// while the user types.
#include <exception>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/pickers.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_in/stock_in_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// One SKU as a line: its cost price and default position in the warehouse.
constexpr const char* kStockInGoodsLine =
    "select gs.SpecID, gs.SpecBarcode, g.GoodsNO, g.GoodsName, gs.SpecCode, gs.Barcode, gs.SpecName, '1' AS "
    "GoodsCount, '' AS Remark, pl.PositionsName, ss.PositionsID, IFNULL(ss.PriceCost,0.0000) AS Price from "
    "g_goods_goodsspec gs left join g_stock_spec ss on ss.SpecID=gs.SpecID and WarehouseID = :WarehouseID left "
    "join g_cfg_positionslist pl on pl.PositionsID = ss.PositionsID left join g_goods_goodslist g on "
    "g.GoodsID=gs.GoodsID where gs.SpecID=:SpecID";
// These indexes count from 0 in the select list of kStockInGoodsLine: PositionsID is its eleventh
// column and Price its twelfth. A column added or moved in that statement must be followed here.
constexpr std::size_t kLinePositionsId = 10;
constexpr std::size_t kLinePrice = 11;

// The line (a row of #spec_list) that holds a control of it.
element StockInLineOf(const element& e) {
  // The climb starts at the element itself and ends at the first tr whose direct parent is
  // spec_list, so a tr of a table nested inside a cell is passed over. An element outside the list
  // gives an empty element, which callers test before they use it.
  for (element p = e; p; p = p.parent()) {
    const element up = p.parent();
    if (p.tag() == L"tr" && up && up.get_attribute(L"id", L"") == L"spec_list") return p;
  }
  return element();
}

// Appends the positions the server gives for the SKU in this warehouse: column 0 becomes the
// option's value, column 1 its text. Options are added to whatever the popup already holds, so a
// second call on the same line would list them twice. A missing select or popup leaves the line
// unchanged.
void StockInAddOptions(const element& select, int warehouseId, int specId) {
  const element popup = select ? select.find_first(L"popup") : element();
  if (!popup) return;
  ForEachServerRow(
      "stock_positions__get_positionselect_spec",
      [&](const soci::row& r) {
        element option = element::create(*popup.document(), L"option", qv::Utf8ToWide(db::CellText(r, 1)));
        option.set_attribute(L"value", qv::Utf8ToWide(db::CellText(r, 0)));
        popup.append(option);
        return true;
      },
      {warehouseId, specId});
}

}  // namespace

// Sets the SKU that OnScan hands to AddSnCode for a scanned text that matches no goods. A line
// without rec_id gives 0, which AddSnCode refuses as no goods chosen.
void CStockInWindow::MakeCurrentSnGoods(const element& line) {
  snGoods_ = line.get_attribute_int(L"rec_id", 0);
  SetCtrlText(this, "#sn_specbarcode", CellText(line, L"SpecBarcode", L""));
}

// Reads the SKU with kStockInGoodsLine and appends it as a row cloned from the page's template.
// The result is empty when the template, the list or the SKU is missing, and then the price is
// left untouched; `price` may be null. The count, the money and the pack marks are left to
// AddLine.
element CStockInWindow::NewLine(soci::session& s, int specId, decimal* price) {
  // found once: a selector of classes walks the page past every line
  if (!lineTemplate_ || !lineTemplate_.is_connected()) lineTemplate_ = FindCtrl(this, "table.spec_field > tr");
  const element templ = lineTemplate_;
  if (!templ || !specList_) return element();
  soci::row r;
  RunSql(s, kStockInGoodsLine), soci::into(r), soci::use(warehouse_), soci::use(specId);
  if (!s.got_data() || r.size() <= kLinePrice) return element();
  const element line = AppendBoundLine(specList_, templ, r);
  const element select = LineControl(line, L"sel_pos");
  StockInAddOptions(select, warehouse_, specId);
  // The caption is made read-only, so a position is picked from the list and not typed.
  if (const element caption = select ? select.find_first(L":root > caption") : element())
    caption.set_state(htmlayout::STATE_READONLY, 0);
  // The position is null when the left join finds no stock row for this warehouse or the row names
  // no position. The line then gets the temporary position, whose id is the warehouse's id
  // negated: warehouse 3 gives -3. The cell and the dropdown must both be set, because Save reads
  // the cell and the user sees the dropdown.
  if (r.get_indicator(kLinePositionsId) == soci::i_null) {
    SetCell(line, L"PositionsName", L"暂存");
    SetCell(line, L"PositionsID", std::to_wstring(-warehouse_));
    ShowPosition(select, -warehouse_, L"暂存");
  } else {
    ShowPosition(select, static_cast<int>(db::CellInt(r, kLinePositionsId)), CellText(line, L"PositionsName", L""));
  }
  if (price) *price = decimal(db::CellText(r, kLinePrice));
  // rec_id carries the SKU's id, not a record's: Save and MakeCurrentSnGoods read it as SpecID.
  line.set_attribute(L"rec_id", std::to_wstring(specId));
  return line;
}

// Keeps one line per SKU: a line that exists is raised by `count`, otherwise a new one is
// appended. `pack` and `goodsId` are stored on a new line only. Database errors are told here and
// not passed on, so OnAddSpecs goes on with its next SKU.
void CStockInWindow::AddLine(int count, bool pack, int specId, int goodsId) {
  try {
    soci::session& s = *CreateDbConnection();
    if (element line = LineOf(specId)) {
      // In SN mode the count follows the scanned codes, so scanning the goods again only makes its
      // line the current one.
      if (snMode_) {
        MakeCurrentSnGoods(line);
      } else {
        soci::row r;
        // The cost price is read again for a raised line and is 0 when the query gives no row.
        RunSql(s, kStockInGoodsLine), soci::into(r), soci::use(warehouse_), soci::use(specId);
        decimal price = s.got_data() && r.size() > kLinePrice ? decimal(db::CellText(r, kLinePrice)) : decimal();
        // A purchase order's line keeps the order's price.
        const element priceCell = Cell(line, L"Price");
        if (priceCell && priceCell.has_attribute(L"readonly")) price = CellDecimal(line, L"Price", L"0");
        // Typed counts may hold decimals: they are kept, not cut to whole pieces.
        const decimal total = CellDecimal(line, L"GoodsCount", L"0") + decimal(count);
        // With 2.5 on the line and one more scanned the total is 3.5; at a price of 4 the money
        // becomes 14.
        SetCell(line, L"GoodsCount", total.ToWString(4, true));
        SetCell(line, L"Price", price.ToWString(4));
        if (const element money = LineControl(line, L"price_all"))
          money.set_value(json::value((price * total).ToWString(4)));
      }
      kept_.Note(line);
      line.scroll_to_view();
      BasicTools::UnselectAllRows(line);
      return;
    }
    decimal price;
    // Asked before NewLine appends its row; the new line is handed to KeepNew only when the answer
    // was yes.
    const bool kept = kept_.Kept();
    const element line = NewLine(s, specId, &price);
    if (!line) return;
    SetCell(line, L"GoodsCount", std::to_wstring(count));
    if (const element money = LineControl(line, L"price_all"))
      money.set_value(json::value((price * decimal(count)).ToWString(4)));
    SetCell(line, L"Price", price.ToWString(4));
    line.set_attribute(L"rec_id", std::to_wstring(specId));
    // Save reads both marks back: with data-bFit 1, WriteLines splits the line into the members of
    // the pack data-GoodsID, and ApplySnMode drops such lines when SN mode is switched on.
    line.set_attribute(L"data-bFit", pack ? L"1" : L"0");
    line.set_attribute(L"data-GoodsID", std::to_wstring(goodsId));
    if (kept) kept_.KeepNew(line);
    // A line in SN mode starts at 0 with its count locked, since AddSnCode adds 1 for each code.
    // Scanning the goods therefore only chooses them, and Save refuses the line until a code has
    // been scanned.
    if (snMode_) {
      SetCell(line, L"GoodsCount", L"0");
      Enable(Cell(line, L"GoodsCount"), false);
      MakeCurrentSnGoods(line);
    }
    line.scroll_to_view();
    BasicTools::UnselectAllRows(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

// A scanned text is looked up as goods first; only in SN mode is a text without a match taken as a
// code of the current goods. Refusals that return without done() leave the text in the box.
void CStockInWindow::OnScan() {
  // SaveCorrection deletes codes that were dropped from the list and inserts none, so a code added
  // to a stored document would not be saved.
  if (documentId_ > 0 && snMode_) {
    Tell(hwnd(), L"SN入库单在修改时只能做删除操作!");
    return;
  }
  // Each mode has its own drop-down for the kind of code, and ApplySnMode shows the one that is
  // read here.
  const int kind = GetCtrlInt(this, snMode_ ? "#sel_code_sn" : "#sel_code", 0);
  const std::wstring text = ::Trim(GetCtrlText(this, "#edt_barcode", L""));
  if (text.empty()) return;
  const auto done = [this] {
    SetCtrlText(this, "#edt_barcode", L"");
    SetCtrlState(this, "#edt_barcode", htmlayout::STATE_FOCUS, 0);
    // what the scan changed noted its line
    ShowTotals(kept_.Sum());
  };
  try {
    stock_lines::ScannedGoods hit;
    if (!stock_lines::FindScannedGoods(hwnd(), kind, text, hit)) {
      if (!snMode_) {
        Tell(hwnd(), kind == 1 ? L"没有找到该商家编码对应的货品!" : L"没有找到该条码对应的货品!");
        return;
      }
      AddSnCode(snGoods_, text);
      return done();
    }
    const bool pack = hit.pack;
    const int id = hit.specId, goodsId = hit.goodsId;
    if (pack && snMode_) {
      Tell(hwnd(), L"扫描SN码入库不支持扫描组合装");
      return;
    }
    if (pack && documentId_ > 0) {
      Tell(hwnd(), L"修改入库单不支持扫描组合装");
      return;
    }
    // A pack is found by its goods, so the SKU that keys its line is looked up from goodsId.
    const int specId = pack ? GoodsUtils::GetGoodsSpecId(goodsId) : id;
    // A SKU that already has a line needs no query; any other must be among the details of the
    // referenced purchase order.
    if (purchaseOrder_ > 0 && !LineOf(specId)) {
      soci::session& s = *CreateDbConnection();
      int recId = 0;
      soci::indicator ind = soci::i_null;
      RunSql(s, "SELECT RecID FROM g_purchase_orderdetail WHERE SpecID=:SpecID and OrderID=:OrderID"),
          soci::into(recId, ind), soci::use(specId), soci::use(purchaseOrder_);
      if (!s.got_data()) {
        Tell(hwnd(), L"采购单中没有此货品，不能添加");
        return;
      }
    }
    AddLine(1, pack, specId, goodsId);
    done();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CStockInWindow::OnAddSpecs() {
  if (purchaseOrder_ > 0) {
    Tell(hwnd(), L"引用采购单禁止手动添加货品！");
    return;
  }
  std::vector<json::value> chosen;
  if (!GoodsUtils::SelectSpecsWithPrice(&chosen, 2, true, hwnd(), 0, warehouse_)) return;
  for (const json::value& row : chosen) {
    const int specId = static_cast<int>(std::wcstol(row.get_item("SpecID").to_string().c_str(), nullptr, 10));
    const json::value number = row.get_item("Number");
    // The picker may give the number as an integer or as text; both are brought to text and parsed
    // in one way.
    const std::wstring text = ::Trim(number.is_int() ? std::to_wstring(number.get(0)) : number.to_string());
    wchar_t* end = nullptr;
    // Parsing stops at the first character that is no digit, and only the end of the text or a
    // point is accepted there: "3.0000" and "3.7" both give 3, "3a" is skipped, and ".5" gives 0
    // and is skipped too.
    const long count = std::wcstol(text.c_str(), &end, 10);
    // A count that is no number is 0, and a line of 0 pieces is none.
    if (text.empty() || (end && *end != L'\0' && *end != L'.') || count <= 0) continue;
    AddLine(static_cast<int>(count), false, specId, 0);
  }
  UpdateTotals();
}

// The parameter map works both ways: it takes the warehouse to the window and brings the chosen
// PositionsID back. Any result other than 1 leaves the line as it was.
void CStockInWindow::OnPickPosition(const element& button) {
  const element line = StockInLineOf(button);
  if (!line) return;
  // The warehouse is taken from its drop-down again, so the window is opened for the one shown;
  // the old value stays when none can be read.
  warehouse_ = GetCtrlInt(this, "#sel_warehouselist", warehouse_);
  json::value params = json::value::make_map();
  params.set_item("WarehouseID", json::value(warehouse_));
  params.set_item("PositionsID", json::value(0));
  if (RunWindowModalByName("GoodsPositionsSelectWindow", hwnd(), &params, nullptr) != 1) return;
  const int pos = params.get_item("PositionsID").get(0);
  try {
    std::wstring name;
    soci::indicator ind = soci::i_null;
    soci::session& s = *CreateDbConnection();
    RunSql(s, "select PositionsName from g_cfg_positionslist where PositionsID=:PositionsID"), soci::into(name, ind),
        soci::use(pos);
    // A position without a name is still stored by its id, with an empty name shown.
    if (!s.got_data() || ind != soci::i_ok) name.clear();
    SetCell(line, L"PositionsName", name);
    SetCell(line, L"PositionsID", std::to_wstring(pos));
    ShowPosition(LineControl(line, L"sel_pos"), pos, name);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Copies the dropdown's value into the PositionsID cell, which is what Save reads. The value may
// arrive as a number or as text, and a dropdown without a value leaves the cell alone.
void CStockInWindow::OnPositionChosen(const element& select) {
  const element line = StockInLineOf(select);
  if (!line) return;
  const json::value v = select.get_value();
  if (v.is_undefined() || v.is_null()) return;
  SetCell(line, L"PositionsID", v.is_int() ? std::to_wstring(v.get(0)) : v.to_string());
}

// Keeps count, price and money in step as the user types. A typed count or price recomputes the
// money, and typed money recomputes the price: 4 pieces at 2.5 show 10, and typing 12 as money
// makes the price 3. The edited figure is read from the control itself, the other one from its
// cell.
bool CStockInWindow::OnLineKeyUp(const element& edit, void*) {
  const element line = StockInLineOf(edit);
  if (!line) return false;
  // a refused figure stays on the page and counts in the next totals
  kept_.Note(line);
  const element money = LineControl(line, L"price_all");
  const std::wstring field = edit.get_attribute(L"field", L"");
  const auto lower = [](std::wstring t) {
    for (auto& c : t) c = static_cast<wchar_t>(std::towlower(c));
    return t;
  };
  const std::wstring f = lower(field);
  const std::wstring own = ::Trim(ElementValueText(edit, L""));
  if (f == L"goodscount") {
    const decimal count(own.empty() ? std::wstring(L"0.0") : own);
    if (count <= decimal(0)) {
      Tell(hwnd(), L"入库数量必须大于0");
      return false;
    }
    if (money) money.set_value(json::value((count * CellDecimal(line, L"Price", L"0.0000")).ToWString(4)));
  } else if (f == L"price") {
    const decimal price(own.empty() ? std::wstring(L"0.0") : own);
    if (money) money.set_value(json::value((price * CellDecimal(line, L"GoodsCount", L"0.0000")).ToWString(4)));
  } else if (field.empty() && lower(edit.get_attribute(L"id", L"")) == L"price_all") {
    const decimal count = CellDecimal(line, L"GoodsCount", L"0.0000");
    // The count is the divisor below, so 0 must be refused before the price is worked out.
    if (count <= decimal(0)) {
      Tell(hwnd(), L"入库数量必须大于0");
      return false;
    }
    const decimal total(own.empty() ? std::wstring(L"0.0") : own);
    SetCell(line, L"Price", (total / count).ToWString(4));
  }
  ShowTotals(kept_.Sum());
  return true;
}

// The event's `he` is the element that was clicked, perhaps deep inside a cell, so its line is
// searched upwards; a double click outside the lines changes nothing.
bool CStockInWindow::OnLineDoubleClick(const element&, void* prm) {
  const element row = StockInLineOf(static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he);
  if (row) MakeCurrentSnGoods(row);
  return true;
}
