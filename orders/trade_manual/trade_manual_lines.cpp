// The manual order's goods lines: adding by id (pack picker, scan), merging the SKU
// picker's rows, writing a stored line back, the price types and the customer's last
// price.
#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/binding/cell_format.h"
#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/row_cursor.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_manual/trade_manual_goods_texts.h"
#include "orders/trade_manual/trade_manual_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/typed_value.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/pickers.h"
#include "services/bill_printer/document_print.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;
using trade_info::RowDecimal;
using trade_info::RowField;
using trade_info::SetRowField;
using trade_manual::BindManualLineTexts;
using trade_manual::ManualGoodsTexts;
using trade_manual::ManualLineLayout;

namespace {

// Both a lookup key and a source of structure: single rows are read by it, ManualDataColumns takes
// the line's data columns from it, and GoodsBySpecIdsSql rewrites its condition for many ids.
constexpr char kManualSpecKey[] = "trade_manual__goodsinfo_goodsid";
constexpr char kManualPackKey[] = "trade_manual__goodsfitinfo_recid";
// An aggregate without GROUP BY gives one row even when no detail matches, and IFNULL turns the
// NULL sum of such a pack into 0, so ManualFirstDecimal gets a number to read.
constexpr char kManualPackWeightSql[] =
    "SELECT IFNULL(SUM(SpecWeight), 0) FROM g_goods_fitdetail gf LEFT JOIN g_goods_goodsspec gs ON "
    "gf.SpecID=gs.SpecID WHERE gf.FitID=:FitID ";

// The callback returns false to stop after the first row. When nothing matches, the result stays
// undefined, which callers detect with is_map() and report as an unknown item.
json::value ManualFirstRow(const std::string& keyOrSql, const db::SqlValues& values) {
  json::value row;
  ForEachServerRow(
      keyOrSql,
      [&](const soci::row& r) {
        row = RowToPrintMap(r);
        return false;
      },
      values);
  return row;
}

// Reads the first column of the first row. Without a row the default decimal is returned, so the
// caller can't tell "no row" from that value.
decimal ManualFirstDecimal(const std::string& keyOrSql, const db::SqlValues& values) {
  decimal v;
  ForEachServerRow(
      keyOrSql,
      [&](const soci::row& r) {
        v = decimal(db::CellText(r, 0));
        return false;
      },
      values);
  return v;
}

// A missing member and a null one both become empty text, so callers can write the result into a
// cell without testing it.
std::wstring ManualMapText(const json::value& row, const char* name) {
  const json::value v = row.get_item(name);
  return v.is_undefined() || v.is_null() ? std::wstring() : ValueToText(v, L"", false);
}

// The goods row into a line as the record binding would put it (the key has no cell
// transforms and the template no after-bind hooks): cells by field, rec_id, the data
// columns as "data-" attributes. Done by hand, since the general binding resolves
// styles per cell and a pick of hundreds of SKUs spent most of its time there.
// A cell of a line: a plain cell takes its text, an edit its value.
void SetManualCell(const element& line, const wchar_t* field, const std::wstring& text) {
  // A template may leave a field out, in which case the write is dropped silently.
  const element cell = trade_info::RowCell(line, field);
  if (!cell) return;
  if (cell.tag() == L"td")
    cell.set_text(text);
  else
    cell.set_value(json::value(text));
}

// The cells a picked row fills itself.
bool ManualPickedField(const std::wstring& field) {
  // AvailableCount and bFit belong to the list although the picker's row does not supply them: the
  // merge computes both itself. BindManualLine, ManualShownColumns and ManualLineLayout share this
  // list, so a field added here must also be written by the code that fills picked lines, or its
  // cell stays as the template has it.
  static const wchar_t* const kPicked[] = {L"SellCount",  L"SellDis",        L"Remark",    L"PriceDetail",
                                           L"PriceDetailDis", L"SellTotal", L"AvailableCount", L"bFit"};
  for (const wchar_t* f : kPicked)
    if (field == f) return true;
  return false;
}

// Column names are compared in upper case on both sides, so a template field "SpecName" matches a
// column "SPECNAME" or "specname".
std::string ManualUpper(std::string name) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char may hold for bytes above 127.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Collected on the first call and kept for the life of the process. The set removes duplicates and
// gives a sorted order, which the attribute lists built from it follow.
const std::vector<std::string>& ManualDataColumns() {
  static const std::vector<std::string> columns = [] {
    std::set<std::string> set;
    CollectDataColumns(kManualSpecKey, set);
    return std::vector<std::string>(set.begin(), set.end());
  }();
  return columns;
}

// The element of a line's cell that carries its field: the cell or its first child with one.
element ManualFieldCell(const element& td) {
  // The cell itself wins over its children, and the search goes one level down. A field nested
  // deeper is not found and the cell counts as having none.
  if (td.get_attribute(L"field")) return td;
  for (unsigned k = 0; k < td.children_count(); ++k)
    if (td.child(k).get_attribute(L"field")) return td.child(k);
  return element();
}

// The members of a picked row a merge reads, read once, by keys made once: a look-up by
// name made a key value per member read.
struct ManualPickedRow {
  // Stays 0 when the row has no SpecID.
  int specId = 0;
  std::wstring number, sellDis, remark, price, priceDis, sellTotal, barcode;

  explicit ManualPickedRow(const json::value& row) {
    static const json::value kSpecId(L"SpecID"), kNumber(L"Number"), kSellDis(L"SellDis"), kRemark(L"Remark"),
        kPrice(L"Price"), kPriceDis(L"PriceDis"), kSellTotal(L"SellTotal"), kBarcode(L"SpecBarcode");
    // A member that is absent, undefined or null leaves its text empty, matching what
    // ManualMapText gives for the same row.
    auto text = [&row](const json::value& key, std::wstring& out) {
      const json::value* v = row.find_item(key);
      if (v && !v->is_undefined() && !v->is_null()) out = ValueToText(*v, L"", false);
    };
    const json::value* id = row.find_item(kSpecId);
    specId = id ? ValueToInt(*id, 0) : 0;
    text(kNumber, number);
    text(kSellDis, sellDis);
    text(kRemark, remark);
    text(kPrice, price);
    text(kPriceDis, priceDis);
    text(kSellTotal, sellTotal);
    text(kBarcode, barcode);
  }
};

// With pickedFollow the cells named by ManualPickedField are left alone, because the caller fills
// them next. The data attributes are written in both cases.
void BindManualLine(const element& line, const json::value& row, bool pickedFollow = false) {
  const std::vector<std::string>& columns = ManualDataColumns();
  if (!row.is_map()) return;
  // The id is the value of the row's first column, so the column order of the statement matters:
  // moving another column to the front would change rec_id.
  line.set_attribute(L"rec_id", row.length() > 0 ? ValueToText(row.get_item(row.key(0)), L"", false) : L"");
  for (unsigned i = 0; i < line.children_count(); ++i) {
    const element td = line.child(i);
    const element cell = ManualFieldCell(td);
    if (!cell) continue;
    const std::wstring field = cell.get_attribute(L"field", L"");
    if (pickedFollow && ManualPickedField(field)) continue;
    const json::value v = GetJsonRowField(qv::WideToUtf8(field).c_str(), row);
    const std::wstring text = v.is_undefined() || v.is_null() ? std::wstring() : ValueToText(v, L"", false);
    // A plain cell takes its text directly: cheaper than a value, and the same on screen.
    if (cell == td)
      cell.set_text(text);
    else
      cell.set_value(json::value(text));
  }
  // Written for columns without a visible cell too. FindLine, LinePriceByType and ApplyLastPrices
  // work from "data-" attributes of the line and not from its cells.
  for (const std::string& name : columns) {
    const json::value v = GetJsonRowField(name.c_str(), row);
    line.set_attribute(L"data-" + qv::Utf8ToWide(name),
                       v.is_undefined() || v.is_null() ? std::wstring() : ValueToText(v, L"", false));
  }
}

// The picker's row values into a line, texts as they come.
void WriteManualPickedValues(const element& line, const json::value& row) {
  // The picker's names differ from the line's: Number goes to SellCount, Price to PriceDetail and
  // PriceDis to PriceDetailDis. The count alone is reformatted, through decimal and
  // GoodsCountText.
  SetManualCell(line, L"SellCount", BasicTools::GoodsCountText(decimal(ManualMapText(row, "Number"))));
  SetManualCell(line, L"SellDis", ManualMapText(row, "SellDis"));
  SetManualCell(line, L"Remark", ManualMapText(row, "Remark"));
  SetManualCell(line, L"PriceDetail", ManualMapText(row, "Price"));
  SetManualCell(line, L"PriceDetailDis", ManualMapText(row, "PriceDis"));
  SetManualCell(line, L"SellTotal", ManualMapText(row, "SellTotal"));
}

// As WriteManualPickedValues, on a new line of the layout.
void WriteManualPickedValues(const element& line, const ManualLineLayout& layout, const ManualPickedRow& row) {
  using L = ManualLineLayout;
  L::Put(line, layout.sellCount, BasicTools::GoodsCountText(decimal(row.number)));
  L::Put(line, layout.sellDis, row.sellDis);
  L::Put(line, layout.remark, row.remark);
  L::Put(line, layout.price, row.price);
  L::Put(line, layout.priceDis, row.priceDis);
  L::Put(line, layout.sellTotal, row.sellTotal);
}

}  // namespace

void CTradeManualWindow::BindLineRow(const element& line, const json::value& row, bool pickedFollow) {
  BindManualLine(line, row, pickedFollow);
}

// Gives the lines in table order, without header rows, and an empty list while there is no table.
// The elements are handles to the rows on screen, so writing to one changes the table.
std::vector<element> CTradeManualWindow::Lines() const {
  std::vector<element> lines;
  if (!goodsTable_) return lines;
  // The table's own kids, each tested: a search from the table walks every cell of every line.
  const unsigned n = goodsTable_.children_count();
  lines.reserve(n);
  for (unsigned i = 0; i < n; ++i)
    if (element kid = goodsTable_.child(i); kid.test(L"tr:not(.header)")) lines.push_back(std::move(kid));
  return lines;
}

// `kind` "any": any line of the id; "spec" its single SKU line; "pack" its pack line.
element CTradeManualWindow::FindLine(const wchar_t* kind, int id) const {
  const std::wstring k = kind;
  for (const element& line : Lines()) {
    if (line.get_attribute_int(L"data-SpecID", 0) != id) continue;
    const int fit = line.get_attribute_int(L"data-bFit", 0);
    // The two comparisons must agree: "pack" with fit 1 is true == true and matches, "spec" with
    // fit 0 is false == false and matches, while "spec" with fit 1 is false == true and the search
    // goes on.
    if (k == L"any" || (k == L"pack") == (fit == 1)) return line;
  }
  return element();
}

// An empty templ means the window's own template is looked up. With append false the clone stays
// outside the table and the caller has to append it. The result is empty when the template or the
// table is missing.
element CTradeManualWindow::NewLineFromTemplate(element templ, bool append) {
  if (!templ) templ = FindCtrl(this, lineTemplate_.c_str());
  if (!templ || !goodsTable_) return element();
  element line = templ.clone();
  if (append) goodsTable_.append(line);
  return line;
}

void CTradeManualWindow::ShowLine(const element& line) {
  if (!line) return;
  line.scroll_to_view();
  BasicTools::UnselectAllRows(line);
}

// Reads the price from the attributes stored when the line was bound, so changing the price type
// needs no query. Type 1 and unlisted types use PriceDetail.
decimal CTradeManualWindow::LinePriceByType(const element& line, int priceType) const {
  const wchar_t* attr = L"data-PriceDetail";
  switch (priceType) {
    case 2: attr = L"data-PriceWholesale"; break;
    case 3: attr = L"data-PriceMember"; break;
    case 4: attr = L"data-PricePurchase"; break;
    case 5: attr = L"data-Price1"; break;
    case 6: attr = L"data-Price2"; break;
    case 7: attr = L"data-Price3"; break;
    case 8: attr = L"data-SpecLastPurchasePrice"; break;
    // Type 10 is the customer's last price, which is not stored on the line. The default decimal
    // is a placeholder until ApplyLastPrices looks the price up.
    case 10: return decimal();
    default: break;
  }
  // A missing attribute reads as "0", so the conversion still gets a number.
  return decimal(Trim(line.get_attribute(attr, L"0")));
}

// An item already in the table has its count raised by one, so scanning the same code on a line
// with 3 gives 4. Otherwise a new line is read, bound, and given stock and price. Returns the line
// so the caller can go on with ApplyLastPrices, or an empty element when none could be made.
element CTradeManualWindow::AddGoodsLineById(int id, bool pack) {
  if (goodsTable_) goodsTable_.xcall("unselect_all", {});
  if (element line = FindLine(pack ? L"pack" : L"spec", id)) {
    const int count = ElementValueInt(trade_info::RowCell(line, L"SellCount"), 0);
    BasicTools::SetGoodsCountValue("[field=SellCount]", decimal(count + 1), line);
    // The count was set by code, so the line's dependent amounts have to be recalculated here.
    RecalcGoodsLine(line);
    ShowLine(line);
    return line;
  }
  try {
    const json::value row = ManualFirstRow(pack ? kManualPackKey : kManualSpecKey, {db::SqlValue(id)});
    if (!row.is_map()) {
      Message(L"该单品不存在");
      return element();
    }
    const element line = NewLineFromTemplate();
    if (!line) return element();
    BindManualLine(line, row);
    // The cell shows a word, while FindLine tests the data-bFit attribute. Changing this text does
    // not affect how the line is found.
    SetRowField(line, L"bFit", pack ? L"是" : L"否");
    // A pack's weight is derived from its parts, so it comes from a second query and is stored as
    // an attribute with four decimals.
    if (pack)
      line.set_attribute(L"data-SpecWeight", ManualFirstDecimal(kManualPackWeightSql, {db::SqlValue(id)}).ToWString(4));
    const int warehouse = GetCtrlInt(this, "#warehouse", 0);
    // Stock is kept per warehouse. Without one the function ends here, with the new line already
    // in the table and holding the values of the goods row.
    if (warehouse < 1) {
      Message(L"无仓库信息,无法获得货品可订购量");
      return line;
    }
    const decimal stock =
        ManualFirstDecimal(pack ? "common__get_fitgoods_available_stock" : "common__get_goods_available_stock",
                           {db::SqlValue(id), db::SqlValue(warehouse)});
    BasicTools::SetGoodsCountValue("[field=AvailableCount]", stock, line);
    // Discounted price and total start out equal to the price, which is what one piece at a rate
    // of 1 comes to.
    const std::wstring price = LinePriceByType(line, GetCtrlInt(this, "#price_type", 1)).ToWString(4);
    SetRowField(line, L"PriceDetail", price);
    SetRowField(line, L"PriceDetailDis", price);
    SetRowField(line, L"SellTotal", price);
    ShowLine(line);
    return line;
  } catch (const std::exception&) {
    Message(L"网络错误，请重试");
    return element();
  }
}

// Writes one stored or picked row into the table. An item already there has its count, discount,
// remark and prices overwritten without a question and without a query; a new one first reads its
// goods data and stock.
void CTradeManualWindow::PutGoodsLineFromRow(const json::value& row) {
  if (goodsTable_) goodsTable_.xcall("unselect_all", {});
  const int specId = ValueToInt(row.get_item("SpecID"), 0);
  if (element line = FindLine(L"any", specId)) {
    WriteManualPickedValues(line, row);
    ShowLine(line);
    return;
  }
  try {
    const json::value goods = ManualFirstRow(kManualSpecKey, {db::SqlValue(specId)});
    if (!goods.is_map()) {
      Message(L"该单品不存在");
      return;
    }
    const element line = NewLineFromTemplate();
    if (!line) return;
    BindManualLine(line, goods);
    SetRowField(line, L"bFit", L"否");
    const int warehouse = GetCtrlInt(this, "#warehouse", 0);
    if (warehouse < 1) {
      Message(L"无仓库信息,无法获得货品可订购量");
      return;
    }
    const decimal stock =
        ManualFirstDecimal("common__get_goods_available_stock", {db::SqlValue(specId), db::SqlValue(warehouse)});
    // Has to follow BindManualLine, which writes all field cells of the line, including these. In
    // the reverse order the row's own count and prices would be lost.
    WriteManualPickedValues(line, row);
    BasicTools::SetGoodsCountValue("[field=AvailableCount]", stock, line);
    ShowLine(line);
  } catch (const std::exception&) {
    Message(L"网络错误，请重试");
  }
}

// Works in two passes. The first handles picks already in the table, asking before each overwrite,
// and gathers the new ids. The second reads goods and stock for all new ids with one query each
// and appends the lines in the order they were picked.
void CTradeManualWindow::MergePickedSpecs(const std::vector<json::value>& picked) {
  CErrorList errors(L"错误列表");
  errors.SetHeader(L"商家编码", L"错误信息");
  const int warehouse = GetCtrlInt(this, "#warehouse", 0);
  if (warehouse < 1) {
    Message(L"无仓库信息,无法获得货品可订购量");
    return;
  }
  if (goodsTable_) goodsTable_.xcall("unselect_all", {});
  element touched;
  // Marked by position in the pick, so the second pass skips these rows whether or not the user
  // agreed to the overwrite.
  std::vector<bool> existing(picked.size(), false);
  std::vector<int> newIds;
  std::map<int, std::wstring> barcodes;
  // Index of the single SKU lines, so a long pick does not walk the table per row.
  std::map<int, element> specLines;
  // emplace keeps the first line of a SKU, the same one FindLine would return for "spec". Pack
  // lines are left out because their ids may coincide with SKU ids.
  for (const element& line : Lines())
    if (line.get_attribute_int(L"data-bFit", 0) == 0) specLines.emplace(line.get_attribute_int(L"data-SpecID", 0), line);
  std::vector<ManualPickedRow> rows;
  rows.reserve(picked.size());
  // rows[i] is the parsed form of picked[i]; both passes rely on the shared index.
  for (const json::value& row : picked) rows.emplace_back(row);
  for (std::size_t i = 0; i < picked.size(); ++i) {
    const json::value& row = picked[i];
    const int specId = rows[i].specId;
    const auto at = specLines.find(specId);
    if (at != specLines.end()) {
      existing[i] = true;
      const element& line = at->second;
      const std::wstring q = L"商家编码：" + RowField(line, L"SpecBarCode", L"") + L"；货品名称：" +
                             RowField(line, L"GoodsName", L"") + L"；规格名称：" + RowField(line, L"SpecName", L"") +
                             L"；规格码：" + RowField(line, L"SpecCode", L"") + L"；将用数量：" +
                             rows[i].number + L"覆盖当前数量：" + RowField(line, L"SellCount", L"") +
                             L"。是否继续？";
      // Declining leaves the line as it is. It still counts as existing, so no second line is
      // added for the SKU.
      if (Ask(q)) {
        WriteManualPickedValues(line, row);
        touched = line;
      }
      continue;
    }
    if (std::find(newIds.begin(), newIds.end(), specId) == newIds.end()) newIds.push_back(specId);
    // Kept for the error list: an id the database does not know has no goods row to take a code
    // from.
    barcodes[specId] = rows[i].barcode;
  }
  std::set<int> missing;
  try {
    if (!newIds.empty()) {
      ManualGoodsTexts goods;
      const element templ = FindCtrl(this, lineTemplate_.c_str());
      // False leaves the picked columns out of the read, since the picker's row fills those cells.
      // The pack flag is still read, as ManualShownColumns asks for it regardless.
      trade_manual::ReadManualGoodsTexts(newIds, trade_manual::ManualShownColumns(templ, false), goods);
      std::vector<int> found;
      // The set puts the ids in ascending order, and so the entries of the error list and the ids
      // of the stock query too.
      for (int id : std::set<int>(newIds.begin(), newIds.end())) {
        // An id with no goods row is reported and skipped; the other picks still go through.
        if (goods.bySpec.count(id))
          found.push_back(id);
        else {
          missing.insert(id);
          errors.AddLine(barcodes[id] + L"****单品不存在");
        }
      }
      std::map<int, decimal> stock;
      if (!found.empty()) {
        db::SqlFilter stockIds;
        stockIds.AddIdList("SpecID", found);
        // If one of the three counts is NULL the whole difference is NULL and becomes 0. Parts are
        // rounded down: a stock of 10.5 with 2 sent and 3 ordered leaves 5.5 and shows as 5.
        ForEachServerRow(
            "SELECT SpecID, FLOOR(IFNULL((Stock-SndCount-OrderCount),0)) AS AvailableCount FROM g_stock_spec WHERE "
            "WarehouseID=:WarehouseID" + stockIds.text(),
            [&](const soci::row& r) {
              stock[static_cast<int>(db::CellInt(r, 0))] = decimal(db::CellText(r, 1));
              return true;
            },
            {db::SqlValue(warehouse)});
      }
      // Built once for the batch, after the goods were read, because it resolves template cells to
      // the columns of that result.
      const ManualLineLayout layout(templ, goods);
      // Column names are stored in upper case, hence the spelling.
      const std::size_t* fitColumn = goods.Column("BFIT");
      for (std::size_t i = 0; i < picked.size(); ++i) {
        const int specId = rows[i].specId;
        if (existing[i] || missing.count(specId)) continue;
        // Filled before it joins the table: the table is not restyled for every cell.
        const element line = NewLineFromTemplate(templ, false);
        if (!line) break;
        // The goods cells and the picked cells are separate lists in the layout, so this call
        // leaves the picker's cells untouched and the next one fills them.
        BindManualLineTexts(line, goods, layout, specId);
        WriteManualPickedValues(line, layout, rows[i]);
        const auto s = stock.find(specId);
        // A SKU without a stock row in this warehouse gets the default decimal.
        ManualLineLayout::Put(line, layout.available,
                              BasicTools::GoodsCountText(s == stock.end() ? decimal() : s->second));
        const std::wstring* fit = fitColumn ? goods.Text(specId, *fitColumn) : nullptr;
        ManualLineLayout::Put(line, layout.fit, fit && *fit == L"1" ? L"是" : L"否");
        goodsTable_.append(line);
        touched = line;
      }
    }
  } catch (const std::exception&) {
    Message(L"网络错误，请重试");
  }
  // The view moves to the last line written, once for the whole pick and not once per line.
  if (touched) {
    touched.scroll_to_view();
    if (goodsTable_) goodsTable_.xcall("unselect_all", {});
  }
  // Placed after the try block, so SKUs already found missing are listed even if a later step
  // failed.
  if (!errors.Rows.empty()) ShowErrorList(errors, hwnd());
}

void CTradeManualWindow::OnSelectGoods() {
  const int priceType = GetCtrlInt(this, "#price_type", 1);
  std::vector<json::value> picked;
  if (!GoodsUtils::SelectSpecsWithPrice(&picked, priceType + 1, true, hwnd(), 0) || picked.empty()) return;
  MergePickedSpecs(picked);
  // The merge returns no lines, so they are looked up again by id. SKUs missing from the database
  // have none and drop out here.
  std::vector<element> lines;
  for (const json::value& row : picked)
    if (element line = FindLine(L"spec", ValueToInt(row.get_item("SpecID"), 0))) lines.push_back(line);
  if (!lines.empty()) ApplyLastPrices(lines);
  // Comes last because ApplyLastPrices may still change line prices.
  RecalcOrderAmounts();
}

void CTradeManualWindow::OnSelectGoodsFit() {
  std::vector<int> packs;
  GoodsFitPickParams params;
  params.bMulti = true;
  // The picker writes its choice through this pointer, so packs has to live until the modal call
  // returns; being a local of this function it does.
  params.result = &packs;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || packs.empty()) return;
  std::vector<element> lines;
  for (int id : packs) {
    AddGoodsLineById(id, true);
    // Packs that could not be added have no line and are left out of the price step.
    if (element line = FindLine(L"pack", id)) lines.push_back(line);
  }
  if (!lines.empty()) ApplyLastPrices(lines);
  RecalcOrderAmounts();
}

void CTradeManualWindow::OnBarcode() {
  const element input = FindCtrl(this, "#barcode");
  const std::wstring code = Trim(ElementValueText(input, L""));
  if (code.empty()) return;
  // A result that is not a map means no match. The code then stays in the input for correction,
  // whereas a successful scan empties it.
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), code, false);
  if (!hit.is_map()) {
    SetCtrlText(this, "#hisbarcode", code.c_str());
    Message(L"没有找到该条码对应的货品!");
    if (input) input.set_focus();
    return;
  }
  const json::value fit = hit.get_item("bFit");
  // Anything but the integer 1, including a missing member, means a single SKU. For a pack, SpecID
  // carries the pack's id.
  const bool pack = fit.is_int() && fit.get(0) == 1;
  // A scanned line takes the customer's last price as the pickers' lines do.
  if (element line = AddGoodsLineById(ValueToInt(hit.get_item("SpecID"), 0), pack)) ApplyLastPrices({line});
  RecalcOrderAmounts();
  if (input) {
    // Focus goes back to the input so the next scan lands there.
    input.set_focus();
    input.set_value(json::value(L""));
  }
  SetCtrlText(this, "#hisbarcode", code.c_str());
}

// Reprices all lines from their stored attributes. With price 10, rate 0.9 and count 3, a line
// gets a discounted price of 9.0000 and a total of 27.0000.
void CTradeManualWindow::OnPriceTypeChanged() {
  const int priceType = GetCtrlInt(this, "#price_type", 1);
  const std::vector<element> lines = Lines();
  if (lines.empty()) return;
  for (const element& line : lines) {
    const decimal price = LinePriceByType(line, priceType);
    SetRowField(line, L"PriceDetail", price.ToWString(4));
    const decimal rate = RowDecimal(line, L"SellDis", L"0.0");
    SetRowField(line, L"PriceDetailDis", (price * rate).ToWString(4));
    // Computed from price and rate again, not from the discounted price's text, so rounding that
    // text to four decimals does not carry into the total.
    SetRowField(line, L"SellTotal", (RowDecimal(line, L"SellCount", L"0.0") * price * rate).ToWString(4));
  }
  // Under type 10 the loop above has set placeholder prices, and this call replaces them. For
  // other types it returns at once.
  ApplyLastPricesToAll();
  RecalcOrderAmounts();
  if (goodsTable_) goodsTable_.set_attribute(L"changed", L"true");
}

// Does nothing unless price type 10 is chosen, so callers can run it after any change. True also
// covers "nothing to do"; false means a line without an id or a failed query.
bool CTradeManualWindow::ApplyLastPrices(std::vector<element> lines) {
  if (GetCtrlInt(this, "#price_type", 0) != 10) return true;
  // The price cell is changed as the user would, so the line and the amounts follow.
  auto setPrice = [this](const element& line, const std::wstring& text) {
    SetRowField(line, L"PriceDetail", text);
    if (const element cell = trade_info::RowCell(line, L"PriceDetail")) OnCellEdited(cell);
  };
  // Without a customer there is no order history, so all lines, packs included, are set to zero.
  if (customerId_ < 1) {
    for (const element& line : lines) setPrice(line, L"0.00");
    return true;
  }
  std::vector<int> specIds;
  std::vector<element> single;
  for (const element& line : lines) {
    const int specId = line.get_attribute_int(L"data-SpecID", 0);
    // Checked for all lines before the first price is written, so a line without an id ends the
    // call with no line changed.
    if (specId < 1) return false;
    if (line.get_attribute_int(L"data-bFit", 0) != 0) continue;
    specIds.push_back(specId);
    single.push_back(line);
  }
  // The last price is looked up per SKU, so pack lines get zero instead.
  for (const element& line : lines)
    if (line.get_attribute_int(L"data-bFit", 0) != 0) setPrice(line, L"0.00");
  if (specIds.empty()) return true;
  std::map<int, decimal> last;
  try {
    db::SqlFilter ids;
    ids.AddIdList("tg.SpecID", specIds);
    // The stored statement holds a marker where the id condition goes; the customer id is bound as
    // a value in the call below.
    const std::string sql = ReplaceWhereMarker(ResolveSql("trade_manual_goodsinfo_lastprice"), ids.text());
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          // Newest order first: the first row of a SKU is its last price.
          last.emplace(static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)));
          return true;
        },
        {db::SqlValue(customerId_)});
  } catch (const std::exception&) {
    Message(L"加载数据失败!");
    return false;
  }
  for (const element& line : single) {
    const auto at = last.find(line.get_attribute_int(L"data-SpecID", 0));
    // A SKU this customer has not bought before gets 0.00. Last prices are written with two
    // decimals, unlike the four used for the other price types.
    setPrice(line, (at == last.end() ? decimal() : at->second).ToWString(2));
  }
  return true;
}

bool CTradeManualWindow::ApplyLastPricesToAll() { return ApplyLastPrices(Lines()); }

namespace trade_manual {

std::string GoodsBySpecIdsSql(const std::vector<int>& specIds) {
  // The record's own condition names one SKU; the ids take its place.
  const std::string sql = ResolveSql(kManualSpecKey);
  db::SqlFilter ids;
  ids.AddIdList("gs.SpecID", specIds);
  // rfind cuts at the last " WHERE ", so one inside an earlier subquery survives, while anything
  // after the final condition goes with it. TRUE gives the filter's text a condition to attach to.
  // The stored statement must use the alias gs and spell WHERE in capitals between spaces.
  return sql.substr(0, sql.rfind(" WHERE ")) + " WHERE TRUE" + ids.text();
}

// Lists the columns worth turning into text, in upper case: those of the template's cells plus the
// data columns. With an empty template the cells are simply left out.
std::set<std::string> ManualShownColumns(const element& templ, bool pickedToo) {
  // The pack flag is asked for up front because the merge reads it, although its cell counts as
  // picked and would be skipped below.
  std::set<std::string> shown{"BFIT"};
  for (unsigned i = 0; templ && i < templ.children_count(); ++i) {
    const element cell = ManualFieldCell(templ.child(i));
    if (!cell) continue;
    const std::wstring field = cell.get_attribute(L"field", L"");
    if (pickedToo || !ManualPickedField(field)) shown.insert(ManualUpper(qv::WideToUtf8(field)));
  }
  for (const std::string& name : ManualDataColumns()) shown.insert(ManualUpper(name));
  return shown;
}

void ReadManualGoodsTexts(const std::vector<int>& specIds, const std::set<std::string>& shown,
                          ManualGoodsTexts& into) {
  // An empty list ends here, before a statement is built without ids to narrow it.
  if (specIds.empty()) return;
  std::vector<bool> wanted;  // by column: the first (the line's rec_id) and the shown ones
  std::vector<int> types;    // by column, read once for the statement
  ForEachServerCursorRow(GoodsBySpecIdsSql(specIds), [&](const db::RowCursor& r) {
    // An empty wanted marks the first row, when the column names, choices and types are worked out
    // for all rows that follow.
    if (wanted.empty()) {
      wanted.assign(r.size(), false);
      types.assign(r.size(), -1);
      for (std::size_t i = 0; i < r.size(); ++i) {
        std::string name = ManualUpper(r.get_properties(i).get_name());
        wanted[i] = i == 0 || shown.count(name) > 0;
        if (wanted[i]) types[i] = db::ColumnType(r, i);
        // All columns are entered, also those not wanted. Asking for one outside shown therefore
        // finds the column but gets empty text. The name is moved away here, so its look-up in
        // shown has to come first.
        into.columns.emplace(std::move(name), i);
      }
    }
    // The first row of a SKU holds, as a single look-up takes the first.
    const int id = static_cast<int>(db::CellInt(r, 0));
    if (into.bySpec.count(id)) return true;
    // Each text as the row's value map gives it (decimals with four places, dates as
    // dates), so a line bound from here is the line one bound by its own statement.
    std::vector<std::wstring> texts(r.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      // Skipped columns and NULLs keep the empty string the vector was created with, so positions
      // still match the column indexes.
      if (!wanted[i] || r.get_indicator(i) == soci::i_null) continue;
      // Texts, decimals and integers go from the reply's bytes to the map's text, no map
      // made for them; dates and doubles take the map's own rules.
      if (types[i] != db::dt_date && types[i] != db::dt_double &&
          FormatCellText(r, i, types[i], kRecordDataFormat, texts[i]))
        continue;
      const json::value v = RowCellToJson(r, i, types[i]);
      if (!v.is_undefined() && !v.is_null()) texts[i] = ValueToText(v, L"", false);
    }
    into.bySpec.emplace(id, std::move(texts));
    return true;
  });
}

// Records where each field sits in the template, by cell index and child index, so clones can be
// filled by position without a search per field. It holds for lines that keep the template's
// structure.
ManualLineLayout::ManualLineLayout(const element& templ, const ManualGoodsTexts& goods) {
  auto column = [&](const std::string& name) -> const std::size_t* {
    const auto at = goods.columns.find(ManualUpper(name));
    return at == goods.columns.end() ? nullptr : &at->second;
  };
  for (unsigned i = 0; templ && i < templ.children_count(); ++i) {
    const element td = templ.child(i);
    Cell c;
    c.td = i;
    if (!td.get_attribute(L"field")) {
      // A negative inner means the cell itself carries the field; otherwise it is the index of the
      // first child that does. Cells with neither are left out of the layout.
      for (unsigned k = 0; c.inner < 0 && k < td.children_count(); ++k)
        if (td.child(k).get_attribute(L"field")) c.inner = static_cast<int>(k);
      if (c.inner < 0) continue;
    }
    const element own = c.inner < 0 ? td : td.child(static_cast<unsigned>(c.inner));
    c.field = own.get_attribute(L"field", L"");
    // The control type is read for input elements and left unset for others, which Put then fills
    // through the general value call.
    if (c.inner >= 0 && own.tag() == L"input") c.ctl = own.get_ctl_type();
    // Points into goods.columns, so the texts object has to outlive the layout.
    c.column = column(qv::WideToUtf8(c.field));
    byField.emplace(c.field, c);
    (ManualPickedField(c.field) ? pickedCells : goodsCells).push_back(c);
  }
  for (const std::string& name : ManualDataColumns()) dataAttrs.emplace_back(L"data-" + qv::Utf8ToWide(name), column(name));
  std::set<std::wstring> lowered;
  dataAppended = static_cast<bool>(templ);
  for (const auto& [attr, col] : dataAttrs) {
    std::wstring lower = attr;
    for (wchar_t& ch : lower)
      if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
    // Attributes may be appended without a search when the template has none of them and no two
    // names become equal in lower case, as data-SpecID and data-SPECID both would as data-specid.
    // One clash turns the shortcut off for the whole layout.
    dataAppended = dataAppended && !templ.has_attribute(lower) && lowered.insert(lower).second;
    // Same order as dataAttrs; BindManualLineAttributes pairs the two lists by index.
    dataKeys.emplace_back(lower);
  }
  // Gives a pointer into byField, or null for a field the template lacks. It is used after the
  // loop above has finished filling byField.
  auto cell = [this](const wchar_t* field) -> const Cell* {
    const auto at = byField.find(field);
    return at == byField.end() ? nullptr : &at->second;
  };
  sellCount = cell(L"SellCount");
  sellDis = cell(L"SellDis");
  remark = cell(L"Remark");
  price = cell(L"PriceDetail");
  priceDis = cell(L"PriceDetailDis");
  sellTotal = cell(L"SellTotal");
  available = cell(L"AvailableCount");
  fit = cell(L"bFit");
  amountsPlaced = static_cast<bool>(templ);
  // The five amount cells must all exist, and the look-up by field name must reach the same
  // element as the stored position. A template with a field occurring twice could fail this test.
  for (const auto& [field, placed] : {std::pair{L"SellCount", sellCount}, std::pair{L"PriceDetail", price},
                                      std::pair{L"SellDis", sellDis}, std::pair{L"SellTotal", sellTotal},
                                      std::pair{L"PriceDetailDis", priceDis}})
    amountsPlaced = amountsPlaced && placed && trade_info::RowCell(templ, field) == At(templ, *placed);
  // a plain cell keeps its text as set, a text edit gives back the text it was given
  const auto readBack = [](const Cell* c) { return c && (c->inner < 0 || c->ctl == htmlayout::CTL_EDIT); };
  // Covers count, price and rate, the three inputs of a line's total.
  textsReadBack = amountsPlaced && readBack(sellCount) && readBack(price) && readBack(sellDis);
}

element ManualLineLayout::At(const element& line, const Cell& c) {
  const element td = line.child(c.td);
  return c.inner < 0 ? td : td.child(static_cast<unsigned>(c.inner));
}

// Writes in one of three ways: as text for a plain cell, through the typed setter when the control
// type is known from the layout, and as a general value otherwise.
void ManualLineLayout::Put(const element& line, const Cell& c, const std::wstring& text) {
  const element cell = At(line, c);
  if (!cell) return;
  if (c.inner < 0)
    cell.set_text(text);
  else if (c.ctl >= 0)
    htmlayout::dom::set_value_text_typed(cell, text, c.ctl);
  else
    cell.set_value(json::value(text));
}

// A field the template does not have is ignored.
void ManualLineLayout::Put(const element& line, const wchar_t* field, const std::wstring& text) const {
  const auto at = byField.find(field);
  if (at != byField.end()) Put(line, at->second, text);
}

// An id that was not read leaves the line as cloned. The merge does not ask for the picked cells
// here and writes them from the picker's row instead.
void BindManualLineTexts(const element& line, const ManualGoodsTexts& goods, const ManualLineLayout& layout,
                         int specId, bool pickedToo) {
  const auto row = goods.bySpec.find(specId);
  if (row == goods.bySpec.end()) return;
  const std::vector<std::wstring>& texts = row->second;
  BindManualLineCells(line, texts, layout, pickedToo);
  BindManualLineAttributes(line, texts, layout);
}

namespace {

// Returns a reference, so the empty text has to be a static. It stands in for a field without a
// column and for an index beyond the row's texts.
const std::wstring& ManualColumnText(const std::vector<std::wstring>& texts, const std::size_t* column) {
  static const std::wstring kNone;
  return column && *column < texts.size() ? texts[*column] : kNone;
}

}  // namespace

// Goods cells without a matching column are written as empty text, which clears whatever the
// template had in them.
void BindManualLineCells(const element& line, const std::vector<std::wstring>& texts, const ManualLineLayout& layout,
                         bool pickedToo) {
  for (const ManualLineLayout::Cell& c : layout.goodsCells)
    ManualLineLayout::Put(line, c, ManualColumnText(texts, c.column));
  if (pickedToo)
    for (const ManualLineLayout::Cell& c : layout.pickedCells)
      ManualLineLayout::Put(line, c, ManualColumnText(texts, c.column));
}

void BindManualLineAttributes(const element& line, const std::vector<std::wstring>& texts,
                              const ManualLineLayout& layout) {
  // rec_id first, as a bound line has its attributes
  line.set_attribute(L"rec_id", texts.empty() ? std::wstring() : texts[0]);
  // Setting by name replaces an attribute the template already carries, so this slower way is used
  // when the layout found a clash.
  if (!layout.dataAppended) {
    for (const auto& [attr, column] : layout.dataAttrs) line.set_attribute(attr, ManualColumnText(texts, column));
    return;
  }
  // Appending relies on what was checked on the template, so the line must be a fresh clone that
  // has not had its data attributes bound yet.
  line.reserve_attributes(static_cast<unsigned>(layout.dataKeys.size()));
  for (std::size_t i = 0; i < layout.dataKeys.size(); ++i)
    htmlayout::dom::append_new_attribute(line, layout.dataKeys[i], ManualColumnText(texts, layout.dataAttrs[i].second));
}

}  // namespace trade_manual
