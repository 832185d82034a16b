#include "services/stock_utils/position_imports.h"

#include <cwchar>
#include <cwctype>

#include "db/sql/statement_helpers.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"

namespace StockUtils {

using ListImport::Cell;
using ListImport::ImportMember;
using ListImport::ImportRow;
using ListImport::ImportRunContext;

namespace {

// Goods without a position sit on the warehouse's temporary position and shelf.
constexpr const wchar_t* kTemporaryPosition = L"暂存";
constexpr const wchar_t* kZeroDate = L"0000-00-00 00:00:00";

constexpr const wchar_t* kOwnHeadings =
    L"(SpecBarcode, "
    L"商家编码)(WarehouseName,仓库名称)(ShelfName,货架)(PositionsName,库位)(bDefPos,是否默认货位)"
    L"(ProductionDate,生产日期)(Shelflife,保质期)";
constexpr const wchar_t* kCompetitorHeadings =
    L"(GoodsNO,商品代码)(GoodsName,商品名称)(SpecName, 规格名称)(SpecCode, 规格代码)(SpecBarcode, 商家编码)"
    L"(Barcode,商品条码)(WarehouseName,仓库名称)(PositionsName,库位名称)(ShelfName,货架名称)"
    L"(bDefPos,是否默认货位)(ProductionDate,生产日期)(Shelflife,保质期)";
constexpr const wchar_t* kShelfHeadings = L"(WarehouseName,仓库)(ShelfName,货架)(PositionsName,库位)";

// A key sent again moves the position to the later row's shelf and takes its flag.
constexpr const char* kUpdateLaterRow =
    " ON DUPLICATE KEY UPDATE bDefPos=VALUES(bDefPos),ShelfName=VALUES(ShelfName) ";

constexpr const char* kTruncate = "TRUNCATE TABLE g_temp_import_positions;";

// Reads up to `most` digits at `i` (at least one); false when none is there.
bool Digits(const std::wstring& s, std::size_t& i, std::size_t most, int& out) {
  std::size_t n = 0;
  out = 0;
  while (i < s.size() && n < most && s[i] >= L'0' && s[i] <= L'9') {
    out = out * 10 + (s[i] - L'0');
    ++i;
    ++n;
  }
  return n > 0;
}

bool Punctuation(wchar_t c) {
  return c < 0x80 && std::iswpunct(static_cast<wint_t>(c));
}

// At least one ASCII punctuation character.
bool Separator(const std::wstring& s, std::size_t& i) {
  const std::size_t from = i;
  while (i < s.size() && Punctuation(s[i])) ++i;
  return i > from;
}

bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool ValidDateTime(int y, int mo, int d, int h, int mi, int se) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The years a date column is made for; a strict server may refuse others.
  if (y < 1000 || mo < 1 || mo > 12 || d < 1) return false;
  if (d > kDays[mo - 1] + (mo == 2 && LeapYear(y) ? 1 : 0)) return false;
  return h >= 0 && h < 24 && mi >= 0 && mi < 60 && se >= 0 && se < 60;
}

bool ReadDateTime(const std::wstring& s, int& y, int& mo, int& d, int& h, int& mi, int& se) {
  h = mi = se = 0;
  const bool allDigits = !s.empty() && s.find_first_not_of(L"0123456789") == std::wstring::npos;
  if (allDigits) {
    if (s.size() != 8 && s.size() != 14) return false;
    std::size_t i = 0;
    Digits(s, i, 4, y);
    Digits(s, i, 2, mo);
    Digits(s, i, 2, d);
    if (s.size() == 14) {
      Digits(s, i, 2, h);
      Digits(s, i, 2, mi);
      Digits(s, i, 2, se);
    }
    return true;
  }
  std::size_t i = 0;
  int yearDigits = 0;
  {
    const std::size_t from = i;
    if (!Digits(s, i, 4, y)) return false;
    yearDigits = static_cast<int>(i - from);
  }
  if (yearDigits != 4 || !Separator(s, i) || !Digits(s, i, 2, mo) || !Separator(s, i) || !Digits(s, i, 2, d))
    return false;
  if (i == s.size()) return true;
  // The time follows after blanks (or ISO's "T"): hour and minute, seconds optional.
  const std::size_t before = i;
  while (i < s.size() && (s[i] == L' ' || s[i] == L'\t')) ++i;
  if (i == before && i < s.size() && (s[i] == L'T' || s[i] == L't')) ++i;
  if (i == before) return false;
  if (!Digits(s, i, 2, h) || !Separator(s, i) || !Digits(s, i, 2, mi)) return false;
  if (i < s.size() && Separator(s, i) && !Digits(s, i, 2, se)) return false;
  // A fraction of a second is dropped, as the date column keeps whole seconds.
  if (i < s.size() && s[i] == L'.') {
    int fraction;
    ++i;
    while (Digits(s, i, 9, fraction)) {
    }
  }
  return i == s.size();
}

}  // namespace

std::wstring ImportDateText(const std::wstring& cell) {
  int y, mo, d, h, mi, se;
  if (!ReadDateTime(Trim(cell), y, mo, d, h, mi, se) || !ValidDateTime(y, mo, d, h, mi, se)) return kZeroDate;
  wchar_t text[32];
  std::swprintf(text, sizeof text / sizeof *text, L"%04d-%d-%02d %02d:%02d:%02d", y, mo, d, h, mi, se);
  return text;
}

void AppendPositionsImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring specBarcode = Cell(row, L"SpecBarcode");
  std::wstring position = Cell(row, L"PositionsName"), shelf = Cell(row, L"ShelfName");
  if (position.empty() || position == kTemporaryPosition) position = shelf = kTemporaryPosition;
  const std::wstring flag = Cell(row, L"bDefPos");
  // Only "是" and "1": this flag does not take the "√" the goods flags take.
  const int defaultPosition = flag == L"是" || flag == L"1" ? 1 : 0;
  // The dates are read here: a strict server refuses a statement holding a date it
  // cannot read, which would lose the whole batch instead of one row's date.
  c.Accept(specBarcode + L"***",
           {Cell(row, L"GoodsNO"), Cell(row, L"GoodsName"), Cell(row, L"SpecName"), Cell(row, L"SpecCode"),
            specBarcode, Cell(row, L"Barcode"), Cell(row, L"WarehouseName"), position, shelf, defaultPosition,
            ImportDateText(Cell(row, L"ProductionDate")), ImportDateText(Cell(row, L"Shelflife"))});
}

void AppendShelfPositionsImportRow(ImportRunContext& c, const ImportRow& row) {
  const std::wstring warehouse = Trim(Cell(row, L"WarehouseName")), shelf = Trim(Cell(row, L"ShelfName"));
  std::wstring position = Trim(Cell(row, L"PositionsName"));
  // The temporary position is the shelf's own; the row only names the shelf.
  if (position == kTemporaryPosition) position.clear();
  c.Accept(warehouse + L" " + shelf + L" " + position + L"***", {warehouse, position, shelf});
}

ImportMember PositionsImport(const json::value& options) {
  auto option = [&](const char* key) {
    if (!options.is_map()) return 0;
    const json::value v = options.get_item(key);
    return v.is_int() ? v.get(0) : 0;
  };
  ImportMember m;
  m.headings = ListImport::ChooseHeadings(kOwnHeadings, kCompetitorHeadings);
  m.required = L"SpecBarcode,WarehouseName,PositionsName";
  m.captions = {L"错误字段", L"错误信息"};
  m.table = "g_temp_import_positions";
  m.closeProgressLast = true;
  m.columns = {"GoodsNO",       "GoodsName",     "SpecName",  "SpecCode", "SpecBarcode",    "Barcode",
               "WarehouseName", "PositionsName", "ShelfName", "bDefPos",  "ProductionDate", "Shelflife"};
  m.form.suffix = kUpdateLaterRow;
  m.start = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), kTruncate); };
  m.appendRow = AppendPositionsImportRow;
  m.procedure = "call SP_IMPORT_POSITIONS(:OperatorID, :bSetZero, :bClearPosition, :bDefPositon)";
  m.procedureValues = {BasicTools::GetCurrentUserId(), option("bsetzero"), option("bclearposition"),
                       option("bdefpostion")};
  m.resultColumns = {"Input", "ErrorMsg"};
  return m;
}

ImportMember ShelfPositionsImport() {
  ImportMember m;
  m.headings = kShelfHeadings;
  m.required = L"WarehouseName,ShelfName,PositionsName";
  m.captions = {L"错误字段", L"错误信息"};
  m.table = "g_temp_import_positions";
  m.closeProgressLast = true;
  m.columns = {"WarehouseName", "PositionsName", "ShelfName"};
  m.form.ignore = true;
  m.start = [](ImportRunContext& c) { ExecuteWithValues(c.Session(), kTruncate); };
  m.appendRow = AppendShelfPositionsImportRow;
  m.procedure = "call SP_IMPORT_SHELFPOSITIONS(:OperatorID)";
  m.procedureValues = {BasicTools::GetCurrentUserId()};
  m.resultColumns = {"Input", "ErrorMsg"};
  return m;
}

void ImportPositions(const json::value& options, win::HWND parent) {
  ListImport::RunImport(parent, PositionsImport(options));
}

void ImportShelfPositions(win::HWND parent) {
  ListImport::RunImport(parent, ShelfPositionsImport());
}

}  // namespace StockUtils
