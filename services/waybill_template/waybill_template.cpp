/*
 * Converts waybill templates between JSON text, value maps and plain structs, and resolves
 * goods-field masks into column names and captions. Reading goes from text through
 * ParseWaybillTemplateValue to the struct readers, which replace wrongly typed members with
 * defaults. Writing builds a map in a fixed member order and leaves out several members that equal
 * their defaults, relying on the readers to restore them. A member added to a struct therefore
 * needs matching changes in its reader and writer, or it is lost when a template is read and
 * written back.
 */
#include "services/waybill_template/waybill_template.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "platform/base/textconv.h"

namespace {

json::value WtText(const std::wstring& s) {
  return json::value(s);
}

std::wstring WtLower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// Text that starts with no number converts to 0 and so counts as not positive, as does the default
// scale "0.0".
bool WtPositive(const std::wstring& decimalText) {
  return std::wcstod(decimalText.c_str(), nullptr) > 0;
}

// Decimal texts may arrive as numbers in templates from elsewhere.
std::wstring WtDecimalTextOf(const json::value& v, const wchar_t* def) {
  if (v.is_string()) return v.get_chars();
  if (v.is_number()) return v.to_string();
  return def;
}

// Anything but an array gives an empty list, so a template without sprites still reads.
std::vector<WaybillSprite> WtReadSprites(const json::value& list) {
  std::vector<WaybillSprite> out;
  if (!list.is_array()) return out;
  for (int i = 0; i < list.length(); ++i) out.push_back(ReadWaybillSprite(list.get_item(i)));
  return out;
}

json::value WtWriteSprites(const std::vector<WaybillSprite>& sprites) {
  json::value list = json::value::make_array();
  for (const auto& s : sprites) list.append(WriteWaybillSprite(s));
  return list;
}

}  // namespace

// Booleans are accepted so that flags such as `bold`, written as true, and `barcode`, written as
// 1, go through the same reader. A float such as 12.0 is not converted and gives `def`.
int TemplateIntOf(const json::value& v, int def) {
  if (v.is_bool()) return v.get(false) ? 1 : 0;
  if (v.is_int32()) return v.get(0);
  return def;
}

double TemplateNumberOf(const json::value& v) {
  // Integers of any width are accepted here, unlike in TemplateIntOf, because coordinates may be
  // stored without a fraction.
  if (v.is_int()) return static_cast<double>(v.get(0LL));
  // Beyond a double reads as missing: it would be written as null.
  if (v.is_float() && std::isfinite(v.get(0.0))) return v.get(0.0);
  return 0;
}

std::wstring TemplateTextOf(const json::value& v) {
  return v.is_string() ? v.get_chars() : std::wstring();
}

WaybillSprite ReadWaybillSprite(const json::value& v) {
  WaybillSprite s;
  s.left = TemplateNumberOf(v.get_item("left"));
  s.top = TemplateNumberOf(v.get_item("top"));
  s.width = TemplateNumberOf(v.get_item("width"));
  s.height = TemplateNumberOf(v.get_item("height"));
  s.xoff = TemplateNumberOf(v.get_item("xoff"));
  s.yoff = TemplateNumberOf(v.get_item("yoff"));
  s.fontFamily = TemplateTextOf(v.get_item("font-family"));
  s.desc = TemplateTextOf(v.get_item("desc"));
  s.field = TemplateTextOf(v.get_item("field"));
  s.barcode = TemplateIntOf(v.get_item("barcode")) != 0;
  s.encoding = TemplateIntOf(v.get_item("encoding"));
  // The fallback "0.0" is not positive, so WriteWaybillSprite leaves it out and an absent scale
  // stays absent after a round trip.
  s.scale = WtDecimalTextOf(v.get_item("scale"), L"0.0");
  s.location = TemplateIntOf(v.get_item("location"));
  s.range = TemplateIntOf(v.get_item("range"));
  s.notext = TemplateIntOf(v.get_item("notext"));
  s.indent = TemplateNumberOf(v.get_item("indent"));
  s.indenty = TemplateNumberOf(v.get_item("indenty"));
  s.size = TemplateTextOf(v.get_item("size"));
  s.bold = TemplateIntOf(v.get_item("bold")) != 0;
  s.underline = TemplateIntOf(v.get_item("underline")) != 0;
  s.italic = TemplateIntOf(v.get_item("italic")) != 0;
  return s;
}

// Position and text members are written even when zero or empty; the optional ones are left out at
// their defaults, which ReadWaybillSprite fills in again.
json::value WriteWaybillSprite(const WaybillSprite& s) {
  json::value m = json::value::make_map();
  m.set_item("left", json::value(s.left));
  m.set_item("top", json::value(s.top));
  m.set_item("width", json::value(s.width));
  m.set_item("height", json::value(s.height));
  m.set_item("xoff", json::value(s.xoff));
  m.set_item("yoff", json::value(s.yoff));
  m.set_item("font-family", WtText(s.fontFamily));
  m.set_item("desc", WtText(s.desc));
  m.set_item("field", WtText(s.field));
  // Barcode settings are stored only while the flag is set. Turning a sprite back into text and
  // saving it drops its encoding, scale, location, range and notext.
  if (s.barcode) {
    m.set_item("barcode", json::value(1));
    if (s.encoding > 0) m.set_item("encoding", json::value(s.encoding));
    if (WtPositive(s.scale)) m.set_item("scale", WtText(s.scale));
    if (s.location > 0) m.set_item("location", json::value(s.location));
    if (s.range > 0) m.set_item("range", json::value(s.range));
    // Any positive value is normalised to 1, so a sprite read with notext 5 is written with 1.
    if (s.notext > 0) m.set_item("notext", json::value(1));
  }
  m.set_item("indent", json::value(s.indent));
  m.set_item("indenty", json::value(s.indenty));
  // An empty size already means 10.5 points, so the explicit default is left out and reads back as
  // empty.
  if (!s.size.empty() && s.size != L"10.5pt") m.set_item("size", WtText(s.size));
  if (s.bold) m.set_item("bold", json::value(true));
  if (s.underline) m.set_item("underline", json::value(true));
  if (s.italic) m.set_item("italic", json::value(true));
  return m;
}

WaybillAddInfo ReadWaybillAddInfo(const json::value& v) {
  WaybillAddInfo a;
  a.goodsFields = TemplateIntOf(v.get_item("goods_fields"));
  a.gFieldsStr = TemplateTextOf(v.get_item("GFieldsStr"));
  a.gtrMaxCount = TemplateIntOf(v.get_item("Gtrmaxcount"));
  a.borderPos = TemplateIntOf(v.get_item("borderpos"));
  a.gBeginNum = TemplateIntOf(v.get_item("GBeginNum"));
  a.gBeyondCnt = TemplateIntOf(v.get_item("GBeyondCnt"));
  a.useTradeGoodsRemark = TemplateIntOf(v.get_item("usetradegoodsremark"));
  a.sprites = WtReadSprites(v.get_item("sprites"));
  return a;
}

json::value WriteWaybillAddInfo(const WaybillAddInfo& a) {
  json::value m = json::value::make_map();
  m.set_item("goods_fields", json::value(a.goodsFields));
  m.set_item("GFieldsStr", WtText(a.gFieldsStr));
  m.set_item("Gtrmaxcount", json::value(a.gtrMaxCount));
  m.set_item("borderpos", json::value(a.borderPos));
  m.set_item("GBeginNum", json::value(a.gBeginNum));
  m.set_item("GBeyondCnt", json::value(a.gBeyondCnt));
  m.set_item("usetradegoodsremark", json::value(a.useTradeGoodsRemark));
  m.set_item("sprites", WtWriteSprites(a.sprites));
  return m;
}

// Valid JSON that is not a map, such as an array or a bare number, is refused too, so callers can
// look up members at once.
std::optional<json::value> ParseWaybillTemplateValue(const std::wstring& text) {
  bool ok = false;
  json::value v = json::value::from_string(text, json::CVT_JSON_LITERAL, &ok);
  if (!ok || !v.is_map()) return std::nullopt;
  return v;
}

// Works on any value map and does not fail: missing or wrongly typed members give defaults.
// Members without a counterpart in the struct are not carried over, so writing the result drops
// them.
WaybillTemplate ReadWaybillTemplate(const json::value& v) {
  WaybillTemplate t;
  t.width = TemplateIntOf(v.get_item("width"));
  t.height = TemplateIntOf(v.get_item("height"));
  t.pageWidth = WtDecimalTextOf(v.get_item("page_width"), L"");
  t.pageHeight = WtDecimalTextOf(v.get_item("page_height"), L"");
  t.goodsFields = TemplateIntOf(v.get_item("goods_fields"));
  t.gFieldsStr = TemplateTextOf(v.get_item("GFieldsStr"));
  t.sprites = WtReadSprites(v.get_item("sprites"));
  t.separateWord = TemplateTextOf(v.get_item("separate_word"));
  t.specSeparateWord = TemplateTextOf(v.get_item("spec_separate_word"));
  t.useTradeGoodsRemark = TemplateIntOf(v.get_item("usetradegoodsremark"));
  json::value add = v.get_item("addinfo");
  // Without a map the optional stays empty, which tells "no add-on page" apart from an add-on page
  // with default settings.
  if (add.is_map()) t.addInfo = ReadWaybillAddInfo(add);
  json::value ml = v.get_item("margin_left"), mt = v.get_item("margin_top");
  // The margins stay unset unless the template gives a text or number, so the writer does not add
  // margins to a template that had none.
  if (ml.is_string() || ml.is_number()) t.marginLeft = WtDecimalTextOf(ml, L"0");
  if (mt.is_string() || mt.is_number()) t.marginTop = WtDecimalTextOf(mt, L"0");
  return t;
}

std::optional<WaybillTemplate> ReadWaybillTemplate(const std::wstring& text) {
  auto v = ParseWaybillTemplateValue(text);
  if (!v) return std::nullopt;
  return ReadWaybillTemplate(*v);
}

json::value WriteWaybillTemplateValue(const WaybillTemplate& t) {
  json::value m = json::value::make_map();
  m.set_item("width", json::value(t.width));
  m.set_item("height", json::value(t.height));
  m.set_item("page_width", WtText(t.pageWidth));
  m.set_item("page_height", WtText(t.pageHeight));
  m.set_item("goods_fields", json::value(t.goodsFields));
  m.set_item("GFieldsStr", WtText(t.gFieldsStr));
  m.set_item("sprites", WtWriteSprites(t.sprites));
  m.set_item("separate_word", WtText(t.separateWord));
  m.set_item("spec_separate_word", WtText(t.specSeparateWord));
  m.set_item("usetradegoodsremark", json::value(t.useTradeGoodsRemark));
  if (t.marginLeft) m.set_item("margin_left", WtText(*t.marginLeft));
  if (t.marginTop) m.set_item("margin_top", WtText(*t.marginTop));
  // readers of older builds still split at the first "addinfo": keep it last
  if (t.addInfo) m.set_item("addinfo", WriteWaybillAddInfo(*t.addInfo));
  return m;
}

std::wstring WriteWaybillTemplate(const WaybillTemplate& t) {
  return WriteWaybillTemplateValue(t).to_string(json::CVT_JSON_LITERAL);
}

// Hands out the parsed map itself rather than a WaybillAddInfo, so members the struct does not
// know remain visible to the caller.
json::value WaybillAddInfoValue(const std::wstring& templateText) {
  auto v = ParseWaybillTemplateValue(templateText);
  if (!v) return {};
  json::value add = v->get_item("addinfo");
  return add.is_map() ? add : json::value();
}

// Empty entries are kept because the position in the list is what a mask bit refers to: "a,,b"
// gives three entries, and an empty text gives one empty entry.
std::vector<std::wstring> SplitCommaList(const std::wstring& text) {
  std::vector<std::wstring> out;
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = text.find(L',', from);
    if (comma == std::wstring::npos) {
      out.push_back(text.substr(from));
      return out;
    }
    out.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
}

// The table order is the meaning of the mask bits, so entries must not be moved or inserted in
// between. Mask 0x11 has bits 0 and 4 set and appends GoodsName and PlatSpecName, or GoodsName and
// Remark when `remarkForSpec` is set.
void AppendGoodsFieldsByMask(std::vector<std::wstring>& columns, unsigned mask, bool remarkForSpec) {
  static const wchar_t* const kFixed[] = {L"GoodsName",     L"GoodsName2", L"SpecName",    L"PlatGoodsName",
                                          L"PlatSpecName",  L"GoodsNO",    L"SpecBarcode", L"Barcode",
                                          L"PositionsName", L"SellCount",  L"SpecCode"};
  for (unsigned bit = 0; bit < std::size(kFixed); ++bit) {
    if (!(mask & (1u << bit))) continue;
    columns.push_back(bit == 4 && remarkForSpec ? std::wstring(L"Remark") : std::wstring(kFixed[bit]));
  }
}

// With mask 5 and the list "GoodsNO,SellCount,Barcode", bits 0 and 2 select GoodsNO and Barcode.
// Names are returned as given, without a check against known columns.
std::vector<std::wstring> ChooseGoodsFields(unsigned mask, const std::wstring& fieldList, bool remarkForSpec) {
  std::vector<std::wstring> out;
  if (fieldList.empty()) {
    AppendGoodsFieldsByMask(out, mask, remarkForSpec);
    return out;
  }
  std::vector<std::wstring> names = SplitCommaList(fieldList);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::wstring name = names[i];
    // This match is case-sensitive, unlike the caption lookup in GoodsColumnCaption.
    if (name == L"PlatSpecName" && remarkForSpec) name = L"Remark";
    // Shifting a 32-bit value by 32 or more is undefined, so the index wraps: the 33rd name shares
    // bit 0 with the first.
    if (mask & (1u << (i % 32))) out.push_back(name);
  }
  return out;
}

// The column is lower-cased before the comparison, so names in the table must be lower case or
// they would never match.
std::wstring GoodsColumnCaption(const std::wstring& column) {
  static const std::pair<const wchar_t*, const wchar_t*> kCaptions[] = {
      {L"goodsname", L"货品名称"},      {L"goodsname2", L"货品简称"},
      {L"specname", L"规格名"},         {L"platgoodsname", L"平台货品名"},
      {L"platspecname", L"平台规格名"}, {L"goodsno", L"货品编号"},
      {L"specbarcode", L"商家编码"},    {L"barcode", L"条码"},
      {L"positionsname", L"货位"},      {L"sellcount", L"货品数量"},
      {L"speccode", L"规格码"},         {L"sellprice", L"单价"},
      {L"selltotal", L"合计"},          {L"remark", L"备注"}};
  const std::wstring lower = WtLower(column);
  for (const auto& [name, caption] : kCaptions)
    if (lower == name) return caption;
  return {};
}

std::string WaybillTemplateToWlt(const std::wstring& text) {
  // Converts without checking for loss; ExportWaybillTemplateFile makes the round-trip check.
  return qv::WideToAnsi(text);
}

// `text` is assigned only on success and `error` only on failure. The size is checked before
// decoding, so an oversized file is neither converted nor parsed.
bool WaybillTemplateFromWlt(std::string_view bytes, std::wstring* text, std::wstring* error) {
  if (bytes.empty() || bytes.size() > kWltMaxBytes) {
    *error = L"模板文件大小不正确";
    return false;
  }
  std::wstring read = qv::AnsiToWide(bytes);
  bool ok = false;
  // The parsed value is discarded because only the outcome matters; the caller gets the decoded
  // text with its layout and unknown members intact.
  json::value::from_string(read, json::CVT_JSON_LITERAL, &ok);
  if (!ok) {
    *error = L"模板文件格式不正确";
    return false;
  }
  *text = std::move(read);
  return true;
}
