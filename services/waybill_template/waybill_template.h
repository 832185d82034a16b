#pragma once
// The waybill template of a logistics company: paper, background frame, the sprites
// placed on the form and the optional goods add-on page. One reader and one writer for
// every user of the template text (designer, print window, list-print engine), and the
// byte form of ".wlt" exchange files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/htmlayout/value.h"

struct WaybillSprite {
  double left = 0, top = 0, width = 0, height = 0, xoff = 0, yoff = 0;
  std::wstring fontFamily;
  std::wstring desc;
  std::wstring field;
  bool barcode = false;
  int encoding = 0;
  std::wstring scale = L"0.0";
  int location = 0;
  int range = 0;
  int notext = 0;
  double indent = 0, indenty = 0;
  std::wstring size;  // "12pt"; empty: 10.5 points
  bool bold = false, underline = false, italic = false;
};

struct WaybillAddInfo {
  int goodsFields = 0;
  std::wstring gFieldsStr;
  int gtrMaxCount = 0;
  int borderPos = 0;
  int gBeginNum = 0;
  int gBeyondCnt = 0;
  int useTradeGoodsRemark = 0;
  std::vector<WaybillSprite> sprites;
};

struct WaybillTemplate {
  int width = 0;
  int height = 0;
  std::wstring pageWidth, pageHeight;
  int goodsFields = 0;
  std::wstring gFieldsStr;
  std::vector<WaybillSprite> sprites;
  std::wstring separateWord;
  std::wstring specSeparateWord;
  int useTradeGoodsRemark = 0;
  std::optional<WaybillAddInfo> addInfo;
  // only in imported or stock templates; written back when present
  std::optional<std::wstring> marginLeft, marginTop;
};

// Typed reads of template values: an integer, float, text or map is taken only when the
// value has that type (a boolean reads as 0 or 1); anything else gives the default, as
// do an integer beyond 32 bits and a number beyond a double.
int TemplateIntOf(const json::value& v, int def = 0);
double TemplateNumberOf(const json::value& v);
std::wstring TemplateTextOf(const json::value& v);

WaybillSprite ReadWaybillSprite(const json::value& v);
json::value WriteWaybillSprite(const WaybillSprite& s);
WaybillAddInfo ReadWaybillAddInfo(const json::value& v);
json::value WriteWaybillAddInfo(const WaybillAddInfo& a);

// A text that does not parse to a map is no template: nullopt.
std::optional<json::value> ParseWaybillTemplateValue(const std::wstring& text);
std::optional<WaybillTemplate> ReadWaybillTemplate(const std::wstring& text);
WaybillTemplate ReadWaybillTemplate(const json::value& v);
// The value in writing order (addinfo last, sprites last within it).
json::value WriteWaybillTemplateValue(const WaybillTemplate& t);
std::wstring WriteWaybillTemplate(const WaybillTemplate& t);

// The add-on page of a template text as a value map: the parsed template's `addinfo`
// member, whatever its texts contain. Undefined when the text is no template or has
// no add-on map.
json::value WaybillAddInfoValue(const std::wstring& templateText);

// Goods-field names chosen by a mask: with a field list bit i selects its i-th name,
// without it the bits have the fixed order; PlatSpecName becomes Remark when asked.
std::vector<std::wstring> SplitCommaList(const std::wstring& text);
std::vector<std::wstring> ChooseGoodsFields(unsigned mask, const std::wstring& fieldList, bool remarkForSpec);
// Appends the fixed-order columns of the mask (bits 0-10).
void AppendGoodsFieldsByMask(std::vector<std::wstring>& columns, unsigned mask, bool remarkForSpec);
// The goods table caption of a column; empty for an unknown name.
std::wstring GoodsColumnCaption(const std::wstring& column);

// ".wlt" files: the template text in the ANSI code page, no header, no terminator.
inline constexpr std::size_t kWltMaxBytes = 102400;
std::string WaybillTemplateToWlt(const std::wstring& text);
// false with a message when the bytes are outside 1..kWltMaxBytes or are no template;
// the text is kept as read.
bool WaybillTemplateFromWlt(std::string_view bytes, std::wstring* text, std::wstring* error);
