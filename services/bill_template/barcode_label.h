#pragma once
// The barcode label template: a label of fixed size in millimetres with text and
// barcode elements, stored as JSON in g_cfg_barcode_template.Data. Reading and
// writing are pure so that a layout round-trips the same in the designer and tests.
//
// Positions and sizes are fractions of the canvas size in pixels at the time of the
// save (`width`, `height`), so a reload places each element where it was, whatever
// size the canvas has now.
#include <string>
#include <string_view>
#include <vector>

struct BarcodeLabelSprite {
  bool barcode = false;
  std::wstring field;  // empty: the element carries no field
  double left = 0, top = 0;
  // Barcode elements.
  int line_height = 0;  // bar height in mm; 0 when not set
  // Text elements.
  double width = 0, height = 0, xoff = 0, yoff = 0, indent = 0, indenty = 0;
  std::wstring desc;
  std::wstring size;  // "12pt"; empty for the default 10.5pt
  bool bold = false, underline = false, italic = false;
  bool single_line = false;
  std::wstring text_align;  // only kept for single-line elements

  bool operator==(const BarcodeLabelSprite&) const = default;
};

struct BarcodeLabelTemplate {
  int width = 0, height = 0;  // canvas in pixels when saved
  std::wstring page_width = L"60", page_height = L"40";  // mm, decimal texts
  std::vector<BarcodeLabelSprite> sprites;

  bool operator==(const BarcodeLabelTemplate&) const = default;
};

// Missing numbers read as 0, missing texts as empty, unknown keys are ignored; so
// do numbers beyond a double and integers beyond the int range. A page size that is
// missing, 0 or beyond kLabelMaxMm becomes 60 x 40. Text that is no JSON map gives an
// empty template of that size.
BarcodeLabelTemplate ReadBarcodeLabel(std::string_view utf8);
// Keys in the designer's order; a barcode element writes only left, top, field,
// barcode and line_height, a text element its optional keys only when set.
std::string WriteBarcodeLabel(const BarcodeLabelTemplate& tpl);

// A millimetre text with only the decimals it needs: 60, 62.5; "60" for text that is
// no positive number below kLabelMaxMm (the double form gives an empty text then).
inline constexpr double kLabelMaxMm = 1e6;
std::wstring LabelMmText(std::wstring_view text, const wchar_t* fallback);
std::wstring LabelMmText(double mm);

// Where the designer places an element, in pixels of the saved canvas (each value
// truncated towards zero; 0 where it would leave the int range).
struct LabelSpriteBox {
  int x = 0, y = 0;
  int w = 0, h = 0;    // style width and height: border box less xoff / yoff
  int ix = 0, iy = 0;  // indent block
};
LabelSpriteBox PlaceLabelSprite(const BarcodeLabelSprite& s, int canvasWidth, int canvasHeight);
