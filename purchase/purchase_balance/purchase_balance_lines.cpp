// Goods lines of a free settlement: the SKU picker, combination packs, scans, the
// cell checks, apply to all, delete, repricing by price source or provider, and the
// sheet import (a member of the one line-import run).
#include <cwctype>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/base/validation.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/purchase_balance/purchase_balance_window.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/list_import/import_run.h"
#include "services/purchase_utils/purchase_sku_rows.h"

using htmlayout::dom::element;
using purchase_balance::DecimalOf;
using purchase_text::LineText;
using purchase_text::SetLineText;
using purchase_text::Tell;

namespace {

// Adds, changes, reprices and removes the goods lines of a free settlement directly in the page
// table, which holds the lines' state. Picker rows and newly met packs or scans go through
// AddOrUpdateLine, while a pack or scan already listed just gains one piece; the sheet import
// builds its own lines. A change of price, discount or count is followed by RecomputeAmount for
// that line and by RecalcFreeTotals once for the whole action. OnCellChanged remembers the edited
// cell so that OnApplyToAll can copy its value to the other lines. Repricing touches only lines
// that carry the "new" attribute.
std::wstring LineMapText(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  return v.is_undefined() || v.is_null() ? std::wstring() : v.to_string();
}
// Accepts an integer or a text that starts with one, because the maps come from different sources.
// An empty text, or a value of another kind, gives 0.
int LineMapInt(const json::value& m, const char* key) {
  const json::value v = m.get_item(key);
  if (v.is_int()) return v.get(0);
  const std::wstring t = v.is_string() ? v.to_string() : std::wstring();
  return t.empty() ? 0 : purchase_text::LeadingInt(t);
}
std::wstring Cell(const soci::row& r, std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); }

// The SKU's price by the source (1 the provider's), 0 for a SKU or source without one.
decimal PriceOfSource(int specId, int source, int providerId) {
  std::string sql;
  switch (source) {
    case 1:
      sql = "SELECT IFNULL(Price,0.0000)  FROM g_goods_provider  WHERE SpecID=:SpecID AND ProviderID=:ProviderID";
      break;
    case 2:
      sql = "SELECT IFNULL(SpecPriceDetail,0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID";
      break;
    case 3:
      sql = "SELECT IFNULL(SpecPriceWholesale,0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID";
      break;
    case 4:
      sql = "SELECT IFNULL(SpecPriceMember,0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID";
      break;
    case 5:
      sql = "SELECT IFNULL(SpecPricePurchase,0.0000)  FROM g_goods_goodsspec   WHERE SpecID=:SpecID";
      break;
    default:
      // A source outside 1 to 5, such as the 0 of an unset selection, gives zero without asking
      // the server.
      return decimal();
  }
  decimal price;
  db::SqlValues values{specId};
  // Only the provider statement has a second placeholder, so the provider is bound for source 1
  // alone; the number of values has to match the statement.
  if (source == 1) values.emplace_back(providerId);
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        // One row is enough. If none comes, price keeps its default, which callers take as 0.
        price = DecimalOf(Cell(r, 0));
        return false;
      },
      values);
  return price;
}

decimal RetailPrice(int specId) {
  decimal price;
  ForEachServerRow(
      "SELECT SpecPriceDetail FROM g_goods_goodsspec where specid=:specid",
      [&](const soci::row& r) {
        price = DecimalOf(Cell(r, 0));
        return false;
      },
      {specId});
  return price;
}

// Lower case lets the comparisons in OnApplyToAll work whatever case the page uses: "PriceDis" is
// compared as "pricedis". A null element gives an empty name.
std::wstring FieldOf(const element& e) {
  std::wstring f = e ? e.get_attribute(L"field", L"") : L"";
  for (wchar_t& c : f) c = static_cast<wchar_t>(std::towlower(c));
  return f;
}

}  // namespace

// Collects the goods rows into a vector first, so callers can delete or append rows while they
// loop over the result.
std::vector<element> CPurchaseBalanceWindow::Lines() const {
  std::vector<element> out;
  const int fixed = lines_ ? lines_.get_attribute_int(L"fixedrows", 0) : 0;
  for (unsigned i = 0; lines_ && i < lines_.children_count(); ++i) {
    const element row = lines_.child(i);
    // The index counts all children of the table, so fixedrows="1" skips the first child, whatever
    // it is.
    if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
    if (std::wstring(row.get_attribute(L"class", L"")).starts_with(L"header")) continue;
    out.push_back(row);
  }
  return out;
}

// Returns the first line with that SKU, or a null element, which callers test to choose between
// adding a piece and making a line. A line without the attribute compares as 0.
element CPurchaseBalanceWindow::LineOf(int specId) const {
  for (const element& row : Lines())
    if (row.get_attribute_int(L"data-SpecID", 0) == specId) return row;
  return element();
}

// Clears the selection even when the line is null, then checks the given line and scrolls it into
// view, so the user sees what the last action changed.
void CPurchaseBalanceWindow::ChooseOnly(const element& line) {
  if (lines_) lines_.xcall("unselect_all", {});
  if (!line) return;
  line.set_state(htmlayout::STATE_CHECKED, 0);
  line.scroll_to_view();
}

// Amount is price times discount times count: 10 at 0.9 for 3 pieces is 27, written with four
// decimals. It changes only this line, so the caller still has to refresh the totals.
void CPurchaseBalanceWindow::RecomputeAmount(const element& line) {
  // The count as shown: 2.5 pieces are paid as 2.5, as they are booked.
  const decimal amount = DecimalOf(LineText(line, L"Price", L"0.0")) * DecimalOf(LineText(line, L"PriceDis", L"0.0")) *
                         DecimalOf(LineText(line, L"num", L"0.0"));
  SetLineText(line, L"Amount", amount.ToWString(4));
}

// Raises the shown count by one, from 2.5 to 3.5 for example, and keeps the line's price and
// discount. No query is needed.
void CPurchaseBalanceWindow::AddOnePiece(const element& line) {
  ChooseOnly(line);
  SetLineText(line, L"num", BasicTools::GoodsCountText(DecimalOf(LineText(line, L"num", L"0")) + decimal(1)));
  RecomputeAmount(line);
}

// For a SKU already listed the count is replaced, not increased, and the remark is overwritten
// even by an empty one. Discount and price change only when the map carries them. Errors are
// reported here and not passed on, so a caller looping over several rows goes on with the next.
void CPurchaseBalanceWindow::AddOrUpdateLine(const json::value& info) {
  const int specId = LineMapInt(info, "SpecID");
  const std::wstring number = LineMapText(info, "Number"), dis = LineMapText(info, "SellDis"), price = LineMapText(info, "Price");
  try {
    element line = LineOf(specId);
    if (!line) {
      soci::row row;
      // Queried before anything is appended, so an unknown SKU leaves no empty line in the table.
      if (!PurchaseUtils::QuerySpecWithPrice(specId, GetCtrlInt(this, "#sel_provider", 0),
                                             GetCtrlInt(this, "#sel_price", 0), row))
        return;
      const element templ = FindCtrl(this, "table.detail > tr");
      if (!templ || !lines_) return;
      line = templ.clone();
      lines_.append(line);
      SetLineText(line, L"SpecBarCode", Cell(row, 1));
      SetLineText(line, L"GoodsNO", Cell(row, 2));
      SetLineText(line, L"GoodsName", Cell(row, 3));
      SetLineText(line, L"SpecCode", Cell(row, 5));
      SetLineText(line, L"SpecName", Cell(row, 6));
      // A starting price from the chosen source; a Price in the map replaces it further down.
      SetLineText(line, L"Price", DecimalOf(Cell(row, 8)).ToWString(4));
      // Both attributes hold the SKU id and both are needed: repricing reads rec_id, LineOf reads
      // data-SpecID.
      line.set_attribute(L"rec_id", std::to_wstring(specId));
      line.set_attribute(L"data-SpecID", std::to_wstring(specId));
      line.set_attribute(L"data-GoodsID", std::to_wstring(LineMapInt(info, "GoodsID")));
      SetLineText(line, L"SpecPriceDetail", RetailPrice(specId).ToWString(4));
    }
    // A map without a count means one piece.
    SetLineText(line, L"num", BasicTools::GoodsCountText(DecimalOf(number.empty() ? L"1" : number)));
    if (!dis.empty()) SetLineText(line, L"PriceDis", dis);
    SetLineText(line, L"Remark", LineMapText(info, "Remark"));
    if (!price.empty()) SetLineText(line, L"Price", price);
    // Must come after count, discount and price are written, since it reads them back from the
    // cells.
    RecomputeAmount(line);
    ChooseOnly(line);
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
}

void CPurchaseBalanceWindow::OnPickSpecs() {
  std::vector<json::value> rows;
  if (!GoodsUtils::SelectSpecsWithPrice(&rows, GetCtrlInt(this, "#sel_price", 2), true, hwnd(),
                                        GetCtrlInt(this, "#sel_provider", 0)) ||
      rows.empty())
    return;
  // The totals are computed once after the loop and not for each picked row.
  for (const json::value& row : rows) AddOrUpdateLine(row);
  RecalcFreeTotals();
}

int CPurchaseBalanceWindow::PackSpec(int goodsId) { return GoodsUtils::GetGoodsSpecId(goodsId); }

// The picker writes goods ids into packs through p.result, and any result but 1 adds nothing. Each
// pack is turned into its own SKU; one already listed gains a piece, another gets a line with
// count 1 and discount 1.
void CPurchaseBalanceWindow::OnPickPacks() {
  std::vector<int> packs;
  GoodsFitPickParams p;
  p.bMulti = true;
  p.result = &packs;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &p, nullptr) != 1) return;
  try {
    for (int goodsId : packs) {
      const int specId = PackSpec(goodsId);
      if (const element line = LineOf(specId)) {
        AddOnePiece(line);
      } else {
        json::value info = json::value::make_map();
        info.set_item("SpecID", json::value(specId));
        info.set_item("Number", json::value(L"1"));
        // Passing the price in the map makes it win over the one AddOrUpdateLine reads with the
        // SKU.
        info.set_item("Price",
                      json::value(PriceOfSource(specId, GetCtrlInt(this, "#sel_price", 0),
                                                GetCtrlInt(this, "#sel_provider", 0))
                                      .ToWString(4)));
        info.set_item("SellDis", json::value(L"1.0000"));
        AddOrUpdateLine(info);
      }
    }
    RecalcFreeTotals();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Scanning the same code twice gives one line with count 2, because the second scan finds the line
// of the first. An unknown code is reported and stays in the field.
void CPurchaseBalanceWindow::OnScan() {
  const std::wstring code = Trim(GetCtrlText(this, "#edit_barcode", L""));
  if (code.empty()) return;
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  if (!hit.is_map()) {
    Tell(hwnd(), L"没有找到该条码对应的货品!");
    return;
  }
  try {
    int specId = LineMapInt(hit, "SpecID");
    // A pack's hit names its goods; its line is the pack's own SKU. Every scan is one piece.
    if (LineMapInt(hit, "bFit") == 1) specId = PackSpec(specId);
    if (const element line = LineOf(specId)) {
      AddOnePiece(line);
    } else {
      json::value info = json::value::make_map();
      info.set_item("SpecID", json::value(specId));
      info.set_item("Number", json::value(L"1"));
      info.set_item("Price", json::value(PriceOfSource(specId, GetCtrlInt(this, "#sel_price", 0),
                                                       GetCtrlInt(this, "#sel_provider", 0))
                                             .ToWString(4)));
      info.set_item("SellDis", json::value(L"1.0000"));
      AddOrUpdateLine(info);
    }
    RecalcFreeTotals();
    // Cleared and focused again so that the next scan can follow at once; after an error the code
    // is kept.
    SetCtrlText(this, "#edit_barcode", L"");
    if (element edit = FindCtrl(this, "#edit_barcode")) edit.set_focus();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

// Checks the new value against the cell's own v_range before anything is computed. A value outside
// it shows the cell's v_tip and returns false, leaving amount, totals and the remembered cell as
// they were.
bool CPurchaseBalanceWindow::OnCellChanged(const element& cell, void*) {
  if (!cell) return false;
  const wchar_t* range = cell.get_attribute(L"v_range");
  if (range && !IsValueInRange(ElementValueText(cell, L""), range)) {
    Tell(hwnd(), cell.get_attribute(L"v_tip", L""));
    return false;
  }
  // The uid is kept and not the element, so OnApplyToAll looks the cell up afresh and notices when
  // its line has been deleted.
  lastEditedCell_ = cell.uid();
  const element line = cell.find_nearest_parent(L"tr");
  if (line) RecomputeAmount(line);
  RecalcFreeTotals();
  return true;
}

// Copies the last edited count, price or discount to all lines and recomputes each. It does
// nothing when no cell was edited, the cell is gone, it lies outside #purchase_detail, or it
// belongs to another field.
void CPurchaseBalanceWindow::OnApplyToAll() {
  if (lastEditedCell_ == 0 || !lines_ || !lines_.document()) return;
  const element cell = lines_.document()->GetElementByUID(lastEditedCell_);
  if (!cell || !cell.find_nearest_parent(L"#purchase_detail")) return;
  const std::wstring field = FieldOf(cell);
  std::wstring value;
  if (field == L"num")
    value = BasicTools::GoodsCountText(DecimalOf(ElementValueText(cell, L"0")));
  else if (field == L"price" || field == L"pricedis")
    value = DecimalOf(ElementValueText(cell, L"0.0")).ToWString(4);
  else
    return;
  // Turns the lower-cased name back into the spelling used for writing the cells.
  const wchar_t* name = field == L"num" ? L"num" : field == L"price" ? L"Price" : L"PriceDis";
  for (const element& line : Lines()) {
    SetLineText(line, name, value);
    RecomputeAmount(line);
  }
  RecalcFreeTotals();
}

// Lines of a settlement bound to an arrival order cannot be deleted here. Otherwise a line counts
// as chosen when it is in the checked state or has check="1", and the user must confirm.
bool CPurchaseBalanceWindow::OnDelete(const element&, void*) {
  if (arrivalOrderId_ > 0) return true;
  std::vector<element> chosen;
  for (const element& line : Lines())
    if (line.get_state(htmlayout::STATE_CHECKED) || line.get_attribute_int(L"check", 0) == 1) chosen.push_back(line);
  if (chosen.empty()) {
    Tell(hwnd(), L"请选择要删除的货品");
    return true;
  }
  if (!purchase_text::Ask(hwnd(), L"你确定删除所选择的货品?")) return true;
  if (lines_) lines_.set_attribute(L"changed", L"true");
  // Only chosen lines with the "new" attribute leave the table; others stay even though they were
  // chosen.
  for (const element& line : chosen)
    if (line.get_attribute(L"new") != nullptr) line.destroy();
  RecalcFreeTotals();
  return true;
}

// Only source 1 depends on the provider, so with any other source the prices are still right and
// nothing is queried.
void CPurchaseBalanceWindow::RepriceForProvider(int providerId) {
  if (GetCtrlInt(this, "#sel_price", 0) != 1) return;
  std::vector<element> fresh;
  for (const element& line : Lines())
    if (line.get_attribute(L"new") != nullptr) fresh.push_back(line);
  // Returning here also keeps n above zero and avoids showing a progress window for no work.
  if (fresh.empty()) return;
  ShowProgress(L"处理中...", hwnd());
  try {
    const int n = static_cast<int>(fresh.size());
    for (int k = 0; k < n; ++k) {
      SetLineText(fresh[k], L"Price",
                  PriceOfSource(fresh[k].get_attribute_int(L"rec_id", 0), 1, providerId).ToWString(4));
      RecomputeAmount(fresh[k]);
      // The share of finished lines in percent: the second of three gives 200/3 = 66.
      UpdateProgress((k + 1) * 100 / n);
    }
  } catch (const std::exception&) {
    // The progress window is closed before the message on this path too. Lines handled before the
    // failure keep their new price and amount.
    CloseProgress();
    Tell(hwnd(), L"网络错误，请重试");
    return;
  }
  CloseProgress();
  RecalcFreeTotals();
}

// Works like RepriceForProvider but for any source, which is taken from the element that raised
// the event, or from #sel_price when that has no value.
bool CPurchaseBalanceWindow::OnPriceSource(const element& he, void*) {
  const int source = he ? he.get_attribute_int(L"value", GetCtrlInt(this, "#sel_price", 0)) : 0;
  std::vector<element> fresh;
  for (const element& line : Lines())
    if (line.get_attribute(L"new") != nullptr) fresh.push_back(line);
  ShowProgress(L"处理中...", hwnd());
  try {
    const int provider = GetCtrlInt(this, "#sel_provider", 0);
    const int n = static_cast<int>(fresh.size());
    // With no new lines the body does not run, so the division by n is not reached.
    for (int k = 0; k < n; ++k) {
      SetLineText(fresh[k], L"Price",
                  PriceOfSource(fresh[k].get_attribute_int(L"rec_id", 0), source, provider).ToWString(4));
      RecomputeAmount(fresh[k]);
      UpdateProgress((k + 1) * 100 / n);
    }
  } catch (const std::exception&) {
    CloseProgress();
    Tell(hwnd(), L"网络错误，请重试");
    return true;
  }
  CloseProgress();
  RecalcFreeTotals();
  return true;
}

void CPurchaseBalanceWindow::OnImport() {
  const int provider = GetCtrlInt(this, "#sel_provider", 0);
  // A provider is required first because ImportLine looks prices up from source 1, the provider's
  // own price.
  if (provider < 1) {
    Tell(hwnd(), L"请先选择供货商");
    return;
  }
  ListImport::LineImportMember member;
  // Each pair is a field name and the sheet heading it is read from. ImportLine finds its cells by
  // the field names, so the two must be changed together.
  member.headings =
      L"(SpecBarcode,商家编码)(GoodsNO,货品编号)(GoodsName,货品名称)(SpecName,规格名称)(SpecCode,规格码)(num,数量)"
      L"(Stock,库存)(Price,单价)(Remark,备注)";
  member.required = L"SpecBarcode";
  member.header = L"商家编码***货品名称***规格***错误原因";
  // The provider is captured by value, so all rows of one run are priced for the same provider.
  member.appendRow = [this, provider](const ListImport::ImportRow& row) { return ImportLine(row, provider); };
  const bool whole = ListImport::RunLineImport(hwnd(), member);
  if (whole) Tell(hwnd(), L"导入成功");
  // Done even when some rows were refused, since the accepted ones are already in the table.
  if (lines_) lines_.set_attribute(L"changed", L"true");
  RecalcFreeTotals();
}

// Appends one sheet row as a line. An empty result means no error; otherwise the text has four
// parts split by "***", in the order of member.header, with the reason last.
std::wstring CPurchaseBalanceWindow::ImportLine(const std::map<std::wstring, std::wstring>& row, int providerId) {
  // A column missing from the sheet reads as an empty text, the same as an empty cell.
  const auto cell = [&row](const wchar_t* name) {
    const auto it = row.find(name);
    return it == row.end() ? std::wstring() : Trim(it->second);
  };
  const std::wstring code = cell(L"SpecBarcode"), count = cell(L"num"), price = cell(L"Price");
  int specId = 0;
  long long blocked = 0;
  decimal retail;
  // The two block flags are added, so a stopped SKU or a stopped goods entry is enough to make the
  // sum 1 or more. The LEFT JOIN with IFNULL still finds a SKU that has no goods row.
  ForEachServerRow(
      "SELECT gs.SpecID, gs.SpecPriceDetail, IFNULL(gs.bBlockUp,0)+IFNULL(g.bBlockUp,0) FROM g_goods_goodsspec gs "
      "LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID WHERE gs.SpecBarcode=:SpecBarcode",
      [&](const soci::row& r) {
        specId = static_cast<int>(db::CellInt(r, 0));
        retail = DecimalOf(Cell(r, 1));
        blocked = db::CellInt(r, 2);
        return false;
      },
      {qv::WideToUtf8(code)});
  // specId is still 0 when no row matched the barcode.
  if (specId < 1) return code + L"***" + L" " + L"***" + L" " + L"***" + L"未找到该商家编码对应的单品";
  if (blocked >= 1) return code + L"***" + L" " + L"***" + L" " + L"***" + L"该单品或对应货品已停用";
  // A count or price that is no number would be stored as 0: the row is refused instead.
  if ((!count.empty() && !BasicTools::IsDecimalText(count)) || (!price.empty() && !BasicTools::IsDecimalText(price)) ||
      ListImport::IsNoNumber(count) || ListImport::IsNoNumber(price))
    return code + L"***" + L" " + L"***" + L" " + L"***" + L"数量或单价不是数字";
  soci::row sku;
  if (!PurchaseUtils::QuerySpecWithPrice(specId, providerId, 1, sku))
    return code + L"***" + L" " + L"***" + L" " + L"***" + L"未找到该商家编码对应的单品";
  const element templ = FindCtrl(this, ".import> tr");
  if (!templ || !lines_) return L"";
  const element line = templ.clone();
  // Appended without a look at LineOf, so an imported row gets a line of its own even if its SKU
  // is already listed.
  lines_.append(line);
  SetLineText(line, L"SpecBarCode", Cell(sku, 1));
  SetLineText(line, L"GoodsNO", Cell(sku, 2));
  SetLineText(line, L"GoodsName", Cell(sku, 3));
  SetLineText(line, L"SpecCode", Cell(sku, 5));
  SetLineText(line, L"SpecName", Cell(sku, 6));
  SetLineText(line, L"Price", DecimalOf(Cell(sku, 8)).ToWString(4));
  line.set_attribute(L"rec_id", std::to_wstring(specId));
  line.set_attribute(L"data-SpecID", std::to_wstring(specId));
  // Must follow the provider price above, so that a price given in the sheet replaces it.
  if (!price.empty()) SetLineText(line, L"Price", price);
  SetLineText(line, L"Remark", cell(L"Remark"));
  SetLineText(line, L"num", BasicTools::GoodsCountText(DecimalOf(count)));
  SetLineText(line, L"SpecPriceDetail", retail.ToWString(4));
  SetLineText(line, L"Amount",
              (DecimalOf(LineText(line, L"Price", L"0.0")) * DecimalOf(LineText(line, L"num", L"0.0"))).ToWString(4));
  return L"";
}
