/*
 * Reads and writes the cells of an order line by field name, and builds the SQL that turns a list
 * of SKU ids into new lines. A cell is found by LineCell or LineCells and then goes through
 * CellText or SetCellText, which hide whether it is a table cell or an input; LineText and
 * SetLineText join the two steps. Counts pass through CountOfText, so the whole-number setting is
 * applied in one place. Nothing is remembered between calls.
 */
#include "purchase/purchase_order/purchase_order_text.h"

#include <cwctype>
#include <ctime>

#include "app/elements/element_helpers.h"
#include "platform/base/textfuncs.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/goods_count.h"

using htmlayout::dom::element;

namespace purchase_text {

void Tell(win::HWND owner, const std::wstring& text) {
  win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK);
}

bool Ask(win::HWND owner, const std::wstring& text) {
  return win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
}

namespace {
std::wstring FormatNow(const wchar_t* format) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Room for the longest result asked for here, the 19 characters of NowText, plus the terminator.
  wchar_t buf[64];
  std::wcsftime(buf, 64, format, &tm);
  return buf;
}
bool SameFieldName(const std::wstring& a, const wchar_t* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  // Both names must end together, otherwise "num" would match "number".
  return i == a.size() && !b[i];
}
}  // namespace

std::wstring TodayText() { return FormatNow(L"%Y-%m-%d"); }
std::wstring NowText() { return FormatNow(L"%Y-%m-%d %H:%M:%S"); }

std::vector<std::wstring> SplitCommaList(const std::wstring& text) {
  std::vector<std::wstring> out;
  std::size_t start = 0;
  // The bound includes text.size() because a trailing comma leaves start exactly there, where
  // substr is still valid and yields an empty piece. So "3,,8," gives "3" and "8".
  while (start <= text.size()) {
    const std::size_t comma = text.find(L',', start);
    std::wstring piece = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
    if (!piece.empty()) out.push_back(piece);
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return out;
}

element LineCell(const element& line, const wchar_t* field) {
  if (!line) return element();
  for (const element& e : line.select_all(L"[field]"))
    if (SameFieldName(e.get_attribute(L"field", L""), field)) return e;
  return element();
}

std::vector<element> LineCells(const element& line, const std::vector<const wchar_t*>& fields) {
  std::vector<element> out(fields.size());
  if (!line) return out;
  for (const element& e : line.select_all(L"[field]")) {
    const std::wstring name = e.get_attribute(L"field", L"");
    // The first matching element in the line keeps its slot, as in LineCell. The loop does not
    // stop at a match, so a name listed twice in fields fills both slots.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (!out[i] && SameFieldName(name, fields[i])) out[i] = e;
  }
  return out;
}

std::wstring CellText(const element& cell, const wchar_t* def) {
  if (!cell) return def;
  // A td holds its text directly, while an input must be asked for its value; SetCellText makes
  // the same split when writing.
  std::wstring text = cell.tag() == L"td" ? cell.text() : ElementValueText(cell, L"");
  text = ::Trim(text);
  return text.empty() ? std::wstring(def) : text;
}

void SetCellText(const element& cell, const std::wstring& text) {
  if (!cell) return;
  if (cell.tag() == L"td")
    cell.set_text(text);
  else
    cell.set_value(json::value(text));
}

std::wstring LineText(const element& line, const wchar_t* field, const wchar_t* def) {
  return CellText(LineCell(line, field), def);
}

void SetLineText(const element& line, const wchar_t* field, const std::wstring& text) {
  SetCellText(LineCell(line, field), text);
}

int LeadingInt(const std::wstring& text) {
  const std::wstring t = ::Trim(text);
  long v = 0;
  std::size_t i = 0;
  const bool minus = !t.empty() && t[0] == L'-';
  if (minus) i = 1;
  // Reading stops at the first character that is no digit: "12.7" gives 12, "-3x" gives -3 and
  // "abc" gives 0.
  for (; i < t.size() && t[i] >= L'0' && t[i] <= L'9'; ++i) {
    v = v * 10 + (t[i] - L'0');
    if (v > 1000000000L) break;
  }
  return static_cast<int>(minus ? -v : v);
}

decimal CountOfText(const std::wstring& text) {
  if (BasicTools::IsIntGoodsCount()) return decimal(LeadingInt(text));
  return decimal(text);
}

decimal LineCount(const element& line) { return CountOfText(LineText(line, L"num", L"0")); }

std::string PriceOfSource(int source) {
  // The expressions rely on the aliases gp and gs of NewLinesStatement, and case 1 also on its
  // join to the bound provider. IFNULL turns a missing price into zero.
  switch (source) {
    case 1: return "IFNULL(gp.Price,0.0000)";
    case 2: return "IFNULL(gs.SpecPriceDetail,0.0000)";
    case 3: return "IFNULL(gs.SpecPriceWholesale,0.0000)";
    case 4: return "IFNULL(gs.SpecPriceMember,0.0000)";
    case 5: return "IFNULL(gs.SpecPricePurchase,0.0000)";
    default: return "0.0000";
  }
}

// The warehouse and provider conditions sit in the joins, not in WHERE, so a SKU without stock or
// provider rows still gives a line with zeros. Grouping by SpecID folds the warehouse rows into
// one. specIds is inserted twice, for the filter and for the order, and must not be empty, since
// IN () is no valid SQL.
std::string NewLinesStatement(const std::string& specIds, const std::string& warehouseIds, int source) {
  return "SELECT gs.SpecID, gs.SpecBarCode, g.GoodsNO, g.GoodsName, " + std::string(kPicNameColumn) +
         " AS PicName, gb.Brand, gs.SpecCode, gs.SpecName, g.GaugeCase, g.GoodsID, g.bMultiSpec, 0 AS num, " +
         std::string(kFigureColumns) + ", " + PriceOfSource(source) +
         " AS Price, 1 AS PriceDis, 0 AS Amount, '' AS Remark FROM g_goods_goodsspec gs LEFT JOIN "
         "g_goods_goodslist g ON g.GoodsID=gs.GoodsID LEFT JOIN g_goods_goodsbrand gb ON gb.BrandID=g.BrandID "
         "LEFT JOIN g_goods_provider gp ON gp.SpecID=gs.SpecID AND gp.ProviderID=:ProviderID LEFT JOIN "
         "g_stock_spec ss ON ss.SpecID=gs.SpecID AND ss.WarehouseID IN (" +
         warehouseIds +
         ") LEFT JOIN g_sta_specallsell sta ON sta.SpecID=gs.SpecID AND sta.WarehouseID=ss.WarehouseID WHERE "
         "gs.SpecID IN (" +
         specIds + ") GROUP BY gs.SpecID ORDER BY FIELD(gs.SpecID, " + specIds + ")";
}

}  // namespace purchase_text
