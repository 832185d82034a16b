#pragma once
// Bill templates to page elements (print pages and designer canvases) and designer
// canvases back to template maps. Every renderer is the same loop over a block's rows;
// the variants differ only in their field builder and style applier.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

using BillElement = htmlayout::dom::element;

// ---- style appliers ----

// Where a style map's `table_width` goes.
enum class BillTableWidth {
  Never,
  SelfWhenAsked,  // the element's own width, only with the caller's table-width flag
  Parent,         // the parent's width, whenever present (a header cell sizes its column)
};
struct BillStyleVariant {
  BillTableWidth tableWidth = BillTableWidth::Never;
};
// Applies a BillStyle map: text styles always, box styles (bstyle, margin, padding)
// unless text-only. A zero flag leaves the element's current value alone.
void ApplyBillStyleWith(const json::value& style, const BillElement& el, bool textOnly, bool tableWidth,
                        const BillStyleVariant& variant);
void ApplyBillStyle(const json::value& style, const BillElement& el, bool textOnly, bool tableWidth);
void ApplyDocumentBillStyle(const json::value& style, const BillElement& el, bool textOnly);
void ApplyBillStyleInDesigner(const json::value& style, const BillElement& el, bool textOnly);
void ApplyBillStyleWithTableWidth(const json::value& style, const BillElement& el, bool textOnly);

// ---- captions ----

// With `breplace` "true" the caption becomes `replacename` (empty included).
void ApplyBillFieldCaption(const json::value& field, std::wstring& caption);
// Marks a canvas element as replaced whenever `breplace` is anything but "false".
void SetBillFieldReplaceAttributes(const json::value& field, const BillElement& el);
// A StaticText caption as element HTML: markup characters escaped, every blank kept.
std::wstring StaticTextHtml(const std::wstring& caption);

// The value a designer's barcode sample encodes for a field (case ignored); empty for
// fields without one.
std::wstring BillBarcodeSample(const std::wstring& field);

// ---- field builders ----

using BillStyleApplier = void (*)(const json::value& style, const BillElement& el);

// What a field builder draws; one row per builder (the rows are in bill_render.cpp).
struct BillFieldVariant {
  bool canvas = false;          // designer elements (values, samples, tabindex) instead of print ones
  bool scale = false;           // a barcode's `scale` is read
  bool topPackageCode = false;  // "TopPackageCode" is a picture kind
  bool printOrder = true;       // "PrintOrder" is drawn as caption and sequence number
  bool replaceCaption = true;   // print: replaced captions; canvas: replacement attributes
  bool colonOnBlank = false;    // a blank caption still gets its "："
  BillStyleApplier style = nullptr;
  bool staticPicture = true;  // false: "StaticPicture" is a data field
};

// Appends the element of one field map to the container; nothing for an empty `field`.
// `designer` is the designer page's root (its `#barcode_size` follows a barcode's scale);
// it may be null.
void BuildBillFieldWith(const json::value& field, const BillElement& container, const BillFieldVariant& variant,
                        const BillElement& designer = {});

void RenderBillTemplateField(const json::value& field, const BillElement& container);
void BuildDocumentBillField(const json::value& field, const BillElement& container);
void BuildReturnBillField(const json::value& field, const BillElement& container);
void BuildDesignerBillField(const json::value& field, const BillElement& container);
void BuildSendBillDesignerField(const json::value& field, const BillElement& container, const BillElement& designer);
// Collect and sorting bills: no barcode scale, no special kinds, captions as saved
// (each data caption with its "："), text styles only; StaticPicture on collect bills only.
void RenderCollectBillField(const json::value& field, const BillElement& container);
void RenderSortingBillField(const json::value& field, const BillElement& container);

// ---- block renderers ----

using BillFieldBuilder = void (*)(const json::value& field, const BillElement& container, const BillElement& designer);
struct BillBlockVariant {
  BillFieldBuilder field;
  BillStyleApplier style;
  bool canvas = false;  // empties the block first; rows get tabindex before they are appended
};
// Styles the block, then draws its rows: an entry with a `fields` array is a row, a map
// without one is a field placed in the block, anything else is skipped.
void RenderBillBlockWith(const json::value& block, const BillElement& blockEl, const BillBlockVariant& variant,
                         const BillElement& designer = {});

void RenderBillTemplateBlock(const json::value& block, const BillElement& blockEl);
void RenderDocumentBillBlock(const json::value& block, const BillElement& blockEl);
void RenderReturnBillBlock(const json::value& block, const BillElement& blockEl);
void RenderCollectBillBlock(const json::value& block, const BillElement& blockEl);
void RenderSortingBillBlock(const json::value& block, const BillElement& blockEl);
void RenderBillDesignerBlock(const BillElement& blockEl, const json::value& block);
void RenderSendBillDesignerBlock(const BillElement& blockEl, const json::value& block, const BillElement& designer);
// The summary and sorting canvases: as the delivery note's, without the sequence-number
// kind and replaced captions; "TopPackageCode" is a data field.
void RenderCollectDesignerBlock(const BillElement& blockEl, const json::value& block, const BillElement& designer);

// ---- read-back ----

// A CSS font size as the value of the designers' font-size list ("pt12"); the flag
// tells the default size ("pt10.5"). Null text is no size.
std::wstring FontSizeToOptionValue(const wchar_t* cssSize, bool* isDefault);
// Adds the style keys the element's declared style calls for (never inherited values).
void ReadBillStyleFromElement(json::value& style, const BillElement& el, bool textOnly);

// How an empty row is written back.
enum class BillEmptyRow {
  EmptyFields,  // "fields": []
  NullField,    // "fields": [null]
  NoFields,     // no "fields" array at all
};
struct BillReadVariant {
  bool replaceCaption = true;     // breplace / replacename from the element
  bool scale = true;              // a barcode's scale attribute
  bool topPackagePicture = true;  // "TopPackageCode" takes its name from picurl
  BillEmptyRow emptyRow = BillEmptyRow::EmptyFields;
};
inline constexpr BillReadVariant kSendBillReadVariant{true, true, true, BillEmptyRow::EmptyFields};
inline constexpr BillReadVariant kDesignerScaleReadVariant{true, true, true, BillEmptyRow::NullField};
inline constexpr BillReadVariant kPlainReadVariant{false, false, false, BillEmptyRow::NoFields};

// One canvas field as a field map: `spacing` pixels are added to its content width
// before its share of the container is taken.
json::value ReadBillFieldWith(const BillElement& el, int containerWidth, int spacing, const BillReadVariant& variant);
// One canvas block into tpl[key].
void ReadBillBlockWith(const char* key, const BillElement& block, json::value& tpl, const BillReadVariant& variant);
// The spacing share of a row of n fields: its 4-pixel gaps spread over the fields.
int BillRowSpacingShare(int n);

void ReadBillTemplateBlock(const char* key, const BillElement& block, json::value& tpl);
json::value ReadBillTemplateField(const BillElement& el, int containerWidth, int spacing);
void ReadDesignerBlockWithScale(const char* key, const BillElement& block, json::value& tpl);
json::value ReadDesignerFieldWithScale(const BillElement& el, int containerWidth, int spacing);
void ReadPlainBillTemplateBlock(const char* key, const BillElement& block, json::value& tpl);
json::value ReadPlainBillTemplateField(const BillElement& el, int containerWidth, int spacing);
