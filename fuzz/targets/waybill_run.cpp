// What a waybill print run reads from its stored template and the server's print
// rows before it renders: the paper and offsets, whether the template prints any of
// the rows' columns, the goods-information column of the print statements (from the
// template's goods field mask and field list) and the joined goods lines the
// server's separators come back in.
// Input: the template text, the print rows (a JSON array of maps), the separators'
// texts as length-prefixed pieces (fuzz_target.h); the rest is a goods-information
// value as the server returns it (UTF-8).
//
// Invariants: the paper sizes and offsets are the template's decimal texts cut down
// to whole units, within the int range; the goods column is the empty column or one
// GROUP_CONCAT of known expressions only (the template's words never reach the
// statement); a joined value is the raw value with each field separator replaced by
// the word and each line separator by the SKU separator (`spec_separate_word`); a template that prints data
// names a column one of the rows holds.
#include <algorithm>
#include <climits>
#include <cwctype>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/waybill_print/waybill_print_data.h"
#include "services/waybill_print/waybill_run.h"
#include "services/waybill_template/waybill_template.h"

namespace {

// The leading decimal of the text times 10^digits, rounded down, for texts of at most
// 11 whole digits; nullopt for longer ones (the run only bounds those).
std::optional<long long> Reference(const std::wstring& text, int digits) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  std::string whole, frac;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) whole += static_cast<char>(text[i]);
  if (i < text.size() && text[i] == L'.')
    for (++i; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) frac += static_cast<char>(text[i]);
  if (whole.empty() && frac.empty()) return 0;
  while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
  if (whole.size() > 11) return std::nullopt;
  const bool dropped = frac.size() > static_cast<std::size_t>(digits) &&
                       frac.find_first_not_of('0', static_cast<std::size_t>(digits)) != std::string::npos;
  frac.resize(static_cast<std::size_t>(digits), '0');
  long long v = std::stoll((whole.empty() ? "0" : whole) + frac);
  if (negative) v = -v - (dropped ? 1 : 0);
  return v;
}

int Clamped(long long v) {
  return static_cast<int>(std::clamp<long long>(v, -INT_MAX, INT_MAX));
}

std::wstring TextOr(const json::value& t, const char* key, const wchar_t* missing) {
  const json::value v = t.get_item(key);
  return v.is_string() ? v.get_chars() : std::wstring(missing);
}

void CheckPaperField(const json::value& t, const char* key, const wchar_t* missing, int digits, int got) {
  const std::wstring text = TextOr(t, key, missing);
  if (const auto r = Reference(text, digits)) QV_FUZZ_CHECK(got == Clamped(*r));
  QV_FUZZ_CHECK(got >= -INT_MAX);
}

const char* const kExpressions[] = {
    "vg.GoodsName", "vg.TradeGoodsName", "gg.GoodsName2", "vg.GoodsName2", "vg.SpecName", "vg.TradeSpecName",
    "vg.PlatGoodsName", "vg.Remark", "vg.PlatSpecName", "vg.GoodsNO", "vg.TradeGoodsNO", "gs.SpecBarcode",
    "vg.SpecBarcode", "gs.Barcode", "vg.Barcode", "cp.PositionsName", "vg.PositionsName",
    "CAST(vg.SellCount AS SIGNED)", "vg.SpecCode", "gs.SpecCode", "vg.SellPrice",
    "ROUND(((`vg`.`SellCount` * `vg`.`SellPrice`) - `vg`.`DiscountMoney`),4)", "vg.SellTotal"};

// A list of known expressions joined by ",".
bool KnownList(std::string_view list) {
  if (list.empty()) return false;
  while (true) {
    bool matched = false;
    for (const char* e : kExpressions) {
      const std::string_view ex(e);
      if (list.substr(0, ex.size()) == ex && (list.size() == ex.size() || list[ex.size()] == ',')) {
        list.remove_prefix(ex.size());
        matched = true;
        break;
      }
    }
    if (!matched) return false;
    if (list.empty()) return true;
    list.remove_prefix(1);
  }
}

void CheckGoodsColumn(const std::string& column, bool sorted) {
  if (column == "'' AS GoodsInfo") return;
  const std::string head = std::string("GROUP_CONCAT(CONCAT_WS('") + kGoodsFieldSeparator + "',";
  std::string tail = std::string(")") + (sorted ? " ORDER BY tmp.RecID ASC" : "") + " SEPARATOR '" +
                     kGoodsLineSeparator + "') AS GoodsInfo";
  QV_FUZZ_CHECK(column.size() > head.size() + tail.size());
  QV_FUZZ_CHECK(column.compare(0, head.size(), head) == 0);
  QV_FUZZ_CHECK(column.compare(column.size() - tail.size(), tail.size(), tail) == 0);
  QV_FUZZ_CHECK(KnownList(std::string_view(column).substr(head.size(), column.size() - head.size() - tail.size())));
}

bool RowsHold(const json::value& sprites, const std::vector<json::value>& rows) {
  for (int i = 0; sprites.is_array() && i < sprites.length(); ++i) {
    const json::value f = sprites.get_item(i).get_item("field");
    if (!f.is_string()) continue;
    std::wstring upper = f.get_chars();
    for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    for (const json::value& r : rows)
      if (r.is_map() && !r.get_item(upper).is_undefined()) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  qvfuzz::Input in(data, size);
  const auto parsed = ParseWaybillTemplateValue(qv::Utf8ToWide(in.Piece(32768)));
  if (!parsed) return 0;  // the run refuses it before reading it
  const json::value& t = *parsed;
  bool ok = false;
  const json::value rowsValue = json::value::parse_json(in.Piece(8192), &ok);
  std::vector<json::value> rows;
  for (int i = 0; ok && rowsValue.is_array() && i < rowsValue.length() && i < 100; ++i)
    rows.push_back(rowsValue.get_item(i));
  const std::wstring word = qv::Utf8ToWide(in.Piece(64));
  const std::wstring specText = qv::Utf8ToWide(in.Piece(64));
  const std::wstring raw = qv::Utf8ToWide(in.Rest());

  const WaybillPaper paper = ReadWaybillPaper(t);
  if (t.is_map()) {
    CheckPaperField(t, "page_width", L"231", 1, paper.paperWidth);
    CheckPaperField(t, "page_height", L"127", 1, paper.paperHeight);
    CheckPaperField(t, "margin_left", L"0", 2, paper.left);
    CheckPaperField(t, "margin_top", L"0", 2, paper.top);
  }

  const bool prints = WaybillTemplatePrintsData(t, rows);
  if (rows.empty()) QV_FUZZ_CHECK(prints);
  if (!rows.empty() && prints) {
    const json::value addinfo = t.is_map() ? t.get_item("addinfo") : json::value();
    QV_FUZZ_CHECK(RowsHold(t.get_item("sprites"), rows) || RowsHold(addinfo.get_item("sprites"), rows));
  }

  const unsigned mask = t.is_map() ? static_cast<unsigned>(TemplateIntOf(t.get_item("goods_fields"))) : 0u;
  const std::wstring fieldList = t.is_map() ? TemplateTextOf(t.get_item("GFieldsStr")) : std::wstring();
  for (const WaybillGoodsStatement st : {WaybillGoodsStatement::Main, WaybillGoodsStatement::Fit,
                                         WaybillGoodsStatement::Sorted, WaybillGoodsStatement::SortedFit})
    for (const bool remark : {false, true})
      CheckGoodsColumn(WaybillGoodsInfoColumn(st, mask, fieldList, remark),
                       st == WaybillGoodsStatement::Sorted || st == WaybillGoodsStatement::SortedFit);

  const std::wstring spec = ReadSeparatorEscapes(specText);
  QV_FUZZ_CHECK(spec.size() <= specText.size());
  if (specText.find(L'\\') == std::wstring::npos) QV_FUZZ_CHECK(spec == specText);
  const std::wstring joined = JoinWaybillGoodsInfo(raw, word, spec);
  std::wstring expected;
  for (const wchar_t c : raw)
    expected += c == static_cast<wchar_t>(kGoodsFieldSeparator) ? word
                : c == static_cast<wchar_t>(kGoodsLineSeparator) ? spec
                                                                  : std::wstring(1, c);
  QV_FUZZ_CHECK(joined == expected);
  return 0;
}
