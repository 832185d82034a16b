/*
 * Checks and normalises templates for the designer and for file exchange, and builds its barcode
 * previews, bounds messages and log lines. An import runs in a fixed order: size check, decoding,
 * parsing, reading into the struct, cleaning, and writing back as new text. Cleaning drops a
 * sprite with an unusable field name but merely resets other unusable values. Export refuses text
 * that the ANSI code page cannot reproduce exactly.
 */
#include "services/waybill_template/waybill_template_design.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "db/decimal.h"
#include "platform/base/textconv.h"

namespace {

bool WdPositive(const std::wstring& text) {
  const decimal d(text);
  return d.IsFinite() && d > decimal(0);
}

bool SourceStartsNoCase(const std::wstring& s, const wchar_t* prefix) {
  const size_t n = std::wcslen(prefix);
  return s.size() > n && ::wcsncasecmp(s.c_str(), prefix, n) == 0;
}

// Field names end up in column lists and lookups of the print run: plain names only.
bool IsFieldName(const std::wstring& name) {
  if (name.empty() || name.size() > 64) return false;
  for (wchar_t c : name)
    if (!(std::iswalnum(c) && c < 0x80) && c != L'_') return false;
  return true;
}

bool IsPictureField(const std::wstring& field) {
  return ::wcscasecmp(field.c_str(), L"StaticPicture") == 0 || ::wcscasecmp(field.c_str(), L"TopPackageCode") == 0;
}

// One bad name rejects the whole list, since removing it would shift the mask bits of the names
// after it. An empty list is valid and selects the fixed order.
bool IsFieldList(const std::wstring& list) {
  if (list.empty()) return true;
  for (const std::wstring& n : SplitCommaList(list))
    if (!IsFieldName(n)) return false;
  return true;
}

// Paper sizes and offsets reach the printer's page setup: plain decimals only.
std::wstring DecimalOr(const std::wstring& text) {
  // A leading minus is allowed but no plus, blank or exponent: "-1.5" and ".5" pass, while "1e3"
  // and "1.2.3" give an empty text.
  size_t i = !text.empty() && text[0] == L'-' ? 1 : 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= L'0' && text[i] <= L'9') {
      digits = true;
    } else if (text[i] == L'.' && !point) {
      point = true;
    } else {
      return {};
    }
  }
  return digits && text.size() <= 32 ? text : std::wstring();
}

// The designer never writes a number beyond a double; one would be stored as null.
bool HasNumberBeyondDouble(const json::value& v) {
  if (v.is_float()) return !std::isfinite(v.get(0.0));
  if (!v.is_map() && !v.is_array()) return false;
  // Maps and arrays are both walked by index, so a number at any depth is found.
  for (int i = 0; i < v.length(); ++i)
    if (HasNumberBeyondDouble(v.get_item(i))) return true;
  return false;
}

void CleanSprites(std::vector<WaybillSprite>& sprites) {
  std::vector<WaybillSprite> kept;
  for (WaybillSprite& s : sprites) {
    // An empty field is kept; a nonempty one that is no plain name removes the whole sprite.
    if (!s.field.empty() && !IsFieldName(s.field)) continue;
    if (IsPictureField(s.field) && !IsWaybillPictureSource(s.desc)) s.desc.clear();
    // These characters could end a quoted value or a style declaration, so the font name is reset
    // as a whole.
    if (!s.fontFamily.empty() && s.fontFamily.find_first_of(L";{}\"") != std::wstring::npos) s.fontFamily.clear();
    if (DecimalOr(s.scale).empty() || !WdPositive(s.scale)) s.scale = L"0.0";
    kept.push_back(std::move(s));
  }
  sprites = std::move(kept);
}

}  // namespace

// Matches the field without regard to case and overwrites just the values listed for it; other
// settings stay as they were.
void ApplyFixedBarcodeValues(WaybillSprite& s) {
  const std::wstring& f = s.field;
  auto is = [&](const wchar_t* name) { return ::wcscasecmp(f.c_str(), name) == 0; };
  if (is(L"QRCode") || is(L"PackageAdr")) s.encoding = 58;
  if (is(L"TradeNOCode")) s.encoding = 8;
  if (is(L"PostIDCodeSF")) s.encoding = 20;
  if (is(L"PostIDCodeZT")) s.range = 270;
  if (is(L"PostIDCode") || is(L"PostIDNOTEXT")) s.notext = 1;
  if (is(L"PackageBarcode")) s.encoding = 8, s.notext = 1;
}

// Encoding 20 with scale "0.0" and zeros gives
// "barcode:encoding=20;scale=0.5;notext=0;range=0;value=EXPRESS123456".
std::wstring WaybillBarcodePreview(int encoding, const std::wstring& scale, int notext, int range) {
  std::wstring a = L"barcode:";
  if (encoding > 0) a += L"encoding=" + std::to_wstring(encoding) + L";";
  a += L"scale=" + (WdPositive(scale) ? scale : std::wstring(L"0.5")) + L";";
  a += L"notext=" + std::to_wstring(notext > 0 ? notext : 0) + L";";
  a += L"range=" + std::to_wstring(range > 0 ? range : 0) + L";";
  return a + L"value=EXPRESS123456";
}

// Touching an edge is allowed: with width 100, right 100 passes and 101 is reported. Several
// problems are joined in one text, and an empty result means the box fits.
std::wstring WaybillBoundsProblems(int left, int top, int right, int bottom, int width, int height) {
  std::wstring out;
  if (top < 0) out += L"【上方超范围】";
  if (left < 0) out += L"【左侧超范围】";
  if (bottom > height) out += L"【下方超范围】";
  if (right > width) out += L"【右侧超范围】";
  return out;
}

// Exactly 30 by 50 is accepted; a size that is not a finite number counts as too small.
bool WaybillPaperTooSmall(const std::wstring& widthMm, const std::wstring& heightMm) {
  const decimal w(widthMm), h(heightMm);
  return !w.IsFinite() || !h.IsFinite() || w < decimal(30) || h < decimal(50);
}

bool IsWaybillPictureSource(const std::wstring& src) {
  if (SourceStartsNoCase(src, L"https://") || SourceStartsNoCase(src, L"http://"))
    return src.find_first_of(L" \t\r\n\"'") == std::wstring::npos;
  // Everything else must be a bare file name: "logo.png" passes, while a path, a drive letter or a
  // leading dot is refused.
  if (src.empty() || src.size() > 100 || src[0] == L'.') return false;
  return src.find_first_of(L"/\\:") == std::wstring::npos;
}

std::wstring WaybillTemplateLogEvents(const std::wstring& prefix, int logisticId, bool isDefault, int templateId,
                                      const std::wstring& templateText) {
  // Text that does not parse is logged with default values, so the event is still written.
  const WaybillTemplate t = ReadWaybillTemplate(templateText).value_or(WaybillTemplate{});
  std::wstring e = prefix + L"logi:" + std::to_wstring(logisticId) + L";";
  if (!isDefault) e += L"temp:" + std::to_wstring(templateId) + L";";
  e += L"goods_fields:" + std::to_wstring(t.goodsFields) + L";GFieldsStr:" + t.gFieldsStr + L";separate_word:" +
       t.separateWord + L";spec_separate_word:" + t.specSeparateWord + L";";
  if (t.addInfo) {
    const WaybillAddInfo& a = *t.addInfo;
    e += L"addinfo:true;goods_fields:" + std::to_wstring(a.goodsFields) + L";GFieldsStr:" + a.gFieldsStr +
         L";Gtrmaxcount:" + std::to_wstring(a.gtrMaxCount) + L";borderpos:" + std::to_wstring(a.borderPos) +
         L";GBeginNum:" + std::to_wstring(a.gBeginNum) + L";GBeyondCnt:" + std::to_wstring(a.gBeyondCnt) +
         L";usetradegoodsremark:" + std::to_wstring(a.useTradeGoodsRemark) + L";";
  }
  return e;
}

std::optional<std::wstring> ImportWaybillTemplateFile(std::string_view bytes, std::wstring* error) {
  if (bytes.empty() || bytes.size() > kWltMaxBytes) {
    *error = kWltSizeText;
    return std::nullopt;
  }
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const std::wstring text = bytes.substr(0, kBom.size()) == kBom ? qv::Utf8ToWide(bytes.substr(kBom.size()))
                                                                  : qv::AnsiToWide(bytes);
  auto value = ParseWaybillTemplateValue(text);
  // The number check must run on the raw value, because TemplateNumberOf would turn such a number
  // into 0 and hide it.
  if (!value || HasNumberBeyondDouble(*value)) {
    *error = kWltNotMapText;
    return std::nullopt;
  }
  WaybillTemplate t = ReadWaybillTemplate(*value);
  t.pageWidth = DecimalOr(t.pageWidth);
  t.pageHeight = DecimalOr(t.pageHeight);
  // A malformed margin becomes an empty text but stays present; ReadWaybillPaper then reads it as
  // 0.
  if (t.marginLeft) t.marginLeft = DecimalOr(*t.marginLeft);
  if (t.marginTop) t.marginTop = DecimalOr(*t.marginTop);
  if (!IsFieldList(t.gFieldsStr)) t.gFieldsStr.clear();
  CleanSprites(t.sprites);
  if (t.addInfo) {
    if (!IsFieldList(t.addInfo->gFieldsStr)) t.addInfo->gFieldsStr.clear();
    CleanSprites(t.addInfo->sprites);
  }
  return WriteWaybillTemplate(t);
}

std::optional<std::string> ExportWaybillTemplateFile(const std::wstring& text) {
  std::string bytes = qv::WideToAnsi(text);
  // Converts back and compares, because a character the code page lacks would otherwise be changed
  // without notice in the file.
  if (qv::AnsiToWide(bytes) != text) return std::nullopt;
  return bytes;
}
