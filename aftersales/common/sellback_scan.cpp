/*
 * Compares received goods with expected goods, using the rows of an HTML list as the store: each
 * row's SellCount cell holds the expected count and its ChkCount cell the received one.
 * FillCountEdits seeds both cells, so it has to run before totals, colours or additions are read
 * from them. Resolve turns a scanned code into a SKU or a pack, PackParts gives a pack's SKUs with
 * their counts, and RowOfSpec finds the row that AddToCheckCount raises. Colours are not tied to
 * the cells, so Recolour has to run again after a count changes.
 */
#include "aftersales/common/sellback_scan.h"

#include <exception>

#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace sellback_scan {

// Yes adds the counts of the pack's parts, no leaves the user to scan the parts one by one. The
// array is visible to other sources because the header declares it extern first; a const array at
// namespace scope is otherwise internal.
const wchar_t kPackQuestion[] =
    L"该条码为组合装,若您希望将其对应\n的子货品量累加,请点击\"是\",  若希\n望自己扫描子货品条码请选择\"否\".";

bool IsDataRow(const element& row) {
  if (row.tag() != L"tr") return false;
  const std::wstring cls = row.get_attribute(L"class", L"");
  // The class test is a substring match, so a class such as "list-header" also drops the row, as
  // does a th at any depth inside it.
  return cls.find(L"header") == std::wstring::npos && !row.find_first(L"th");
}

std::vector<element> DataRows(const element& list) {
  std::vector<element> out;
  if (!list) return out;
  for (unsigned i = 0; i < list.children_count(); ++i)
    if (const element row = list.child(i); IsDataRow(row)) out.push_back(row);
  return out;
}

// The first match wins. A row without data-SpecID reads as 0, so asking for SKU 0 would return
// such a row.
element RowOfSpec(const element& list, int specId) {
  for (const element& row : DataRows(list))
    if (row.get_attribute_int(L"data-SpecID", 0) == specId) return row;
  return element();
}

element FieldCell(const element& row, const wchar_t* field) {
  return row ? row.find_first(std::wstring(L"[field='") + field + L"']") : element();
}

namespace {
std::wstring TextOfCell(const element& cell, const wchar_t* def) {
  if (!cell) return def;
  return cell.tag() == L"input" ? ElementValueText(cell, def) : cell.text();
}
}  // namespace

std::wstring CellText(const element& row, const wchar_t* field, const wchar_t* def) {
  return TextOfCell(FieldCell(row, field), def);
}

void SetCellText(const element& row, const wchar_t* field, const std::wstring& text) {
  element cell = row ? row.find_first(std::wstring(L"[field='") + field + L"']") : element();
  if (!cell) return;
  if (cell.tag() == L"input")
    cell.set_value(json::value(text));
  else
    cell.set_text(text);
}

decimal CellCount(const element& row, const wchar_t* field, const decimal& def) {
  return CountOfCell(FieldCell(row, field), def);
}

decimal CountOfCell(const element& cell, const decimal& def) {
  const std::wstring text = TextOfCell(cell, L"");
  // Blank text is caught here as well, before Parse sees it.
  if (!BasicTools::IsDecimalText(text, true) || text.find_first_not_of(L" \t\r\n") == std::wstring::npos) return def;
  try {
    return decimal::Parse(qv::WideToUtf8(text));
  } catch (const std::exception&) {
    return def;
  }
}

std::wstring TwoDecimals(const decimal& d) { return d.ToWString(2); }

void ChooseOnly(const element& row) {
  if (!row) return;
  row.scroll_to_view();
  BasicTools::UnselectAllRows(row);
}

// The cell's text is the running total: "2.00" plus 0.5 is written back as "2.50", and an empty
// cell starts from 0.
void AddToCheckCount(const element& row, const decimal& count) {
  SetCellText(row, L"ChkCount", TwoDecimals(CellCount(row, L"ChkCount") + count));
  ChooseOnly(row);
}

void FillCountEdits(const element& list, int digits) {
  for (const element& row : DataRows(list)) {
    decimal sell(0);
    try {
      // An unreadable attribute leaves sell at 0, so one bad row does not stop the rows after it
      // from being filled.
      sell = decimal::Parse(qv::WideToUtf8(row.get_attribute(L"data-SellCount", L"0")));
    } catch (const std::exception&) {
    }
    // With digits 0 a count of 2.5 shows as "2.5" beside a received "0"; with digits 2 they are
    // "2.50" and "0.00".
    SetCellText(row, L"SellCount", digits == 0 ? sell.ToWString(4, true) : sell.ToWString(digits));
    SetCellText(row, L"ChkCount", digits == 0 ? std::wstring(L"0") : decimal(0).ToWString(digits));
  }
}

std::wstring ExpectedTotal(const element& list) {
  decimal sum(0);
  for (const element& row : DataRows(list)) sum = sum + CellCount(row, L"SellCount");
  return sum.ToWString(2);
}

// Equality is tested first, so 0 received of 0 expected is green, not white. With 5 expected, 5
// gives green, 6 red, 3 yellow and 0 white.
const wchar_t* RowColour(const decimal& expected, const decimal& received) {
  if (received == expected) return L"#53FF53";
  if (received > expected) return L"#FF9999";
  return received != decimal(0) ? L"#FFFF37" : L"#FFFFFF";
}

void PaintRow(const element& row, const wchar_t* colour) {
  if (row.get_style_attribute(L"background-color") != colour) row.set_style_attribute(L"background-color", colour);
}

int Recolour(const element& list) {
  int over = 0;
  for (const element& row : DataRows(list)) {
    const decimal expected = CellCount(row, L"SellCount"), received = CellCount(row, L"ChkCount");
    PaintRow(row, RowColour(expected, received));
    if (received > expected) ++over;
  }
  return over;
}

void CopyExpectedCounts(const element& list) {
  for (const element& row : DataRows(list))
    SetCellText(row, L"ChkCount", BasicTools::GoodsCountText(CellCount(row, L"SellCount")));
}

Hit Resolve(win::HWND owner, const std::wstring& code) {
  // Each early return hands back this default Hit, whose found is false; an id below 1 counts as
  // not found.
  Hit h;
  const json::value hit = GoodsUtils::ResolveBarcode(owner, code, false);
  if (!hit.is_map()) return h;
  const json::value spec = hit.get_item("SpecID");
  if (!spec.is_int() || spec.get(0) < 1) return h;
  const json::value fit = hit.get_item("bFit");
  h.found = true;
  h.pack = !fit.is_int() || fit.get(0) != 0;  // a hit without a flag counts as a pack
  h.id = spec.get(0);
  return h;
}

std::vector<PackPart> PackParts(int fitId) {
  std::vector<PackPart> parts;
  // Parse is not guarded here, so a GoodsCount that is no number raises to the caller too.
  ForEachServerRow(
      "select SpecID, GoodsCount from g_goods_fitdetail where FitID=:FitID ",
      [&](const soci::row& r) {
        parts.push_back({static_cast<int>(db::CellInt(r, 0)), decimal::Parse(db::CellText(r, 1))});
        return true;
      },
      {fitId});
  return parts;
}

Sound::Sound(const wchar_t* name) { loaded_ = player_.Load(std::wstring(L"/wav/") + name); }

void Sound::Play() {
  if (loaded_) player_.Play(true);
}

// A result of 0 does not tell a switch that is off from one that could not be read.
int Setting(const char* key) {
  try {
    return BasicTools::GetSysConfigInt(key);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace sellback_scan
