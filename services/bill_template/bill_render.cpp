#include "services/bill_template/bill_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"
#include "services/bill_template/bill_template.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;

namespace {

element Create(const element& near, const wchar_t* tag, std::wstring_view text = {}) {
  return element::create(*near.document(), tag, text);
}

std::wstring Mm(int v) {
  return std::to_wstring(v) + L"mm";
}

bool Blank(const std::wstring& s) {
  for (wchar_t c : s)
    if (c != L' ' && c != L'\t' && c != L'\r' && c != L'\n') return false;
  return true;
}

void ShowPicture(const std::wstring& ref, const element& picture) {
  // references come from shared templates: only the picture folder and web addresses
  GetLocalPicturePath(ref, picture, true, false, true);
}

}  // namespace

std::wstring BillBarcodeSample(const std::wstring& field) {
  struct Sample {
    const wchar_t* field;
    const wchar_t* value;
  };
  static const Sample kSamples[] = {{L"TradeNO", L"JY201310271234"},
                                    {L"TradeNO2", L"ORDER1234567890"},
                                    {L"PostID", L"123123123"},
                                    {L"PrintCollectNO", L"20140219"}};
  for (const auto& s : kSamples)
    if (::wcscasecmp(field.c_str(), s.field) == 0) return s.value;
  return {};
}

namespace {

void PrintStyle(const json::value& style, const element& el) {
  ApplyBillStyle(style, el, false, false);
}
void DocumentStyle(const json::value& style, const element& el) {
  ApplyDocumentBillStyle(style, el, false);
}
void DesignerStyle(const json::value& style, const element& el) {
  ApplyBillStyleInDesigner(style, el, false);
}
void TextStyle(const json::value& style, const element& el) {
  ApplyBillStyle(style, el, true, false);
}
void SendDesignerStyle(const json::value& style, const element& el) {
  ApplyBillStyleWithTableWidth(style, el, false);
}

constexpr BillFieldVariant kPrintField{false, true, true, true, true, false, &PrintStyle};
constexpr BillFieldVariant kDocumentField{false, false, false, true, true, false, &DocumentStyle};
// Return bills print the captions as saved, each with its "："
constexpr BillFieldVariant kReturnField{false, false, false, false, false, true, &DocumentStyle};
constexpr BillFieldVariant kDesignerField{true, false, false, true, true, false, &DesignerStyle};
constexpr BillFieldVariant kSendDesignerField{true, true, true, true, true, false, &SendDesignerStyle};
// summary and sorting canvases: no sequence-number kind, no replaced captions
// collect and sorting bills: captions as saved, each with its "："
constexpr BillFieldVariant kCollectPrintField{false, false, false, false, false, true, &TextStyle, true};
constexpr BillFieldVariant kSortingPrintField{false, false, false, false, false, true, &TextStyle, false};
constexpr BillFieldVariant kCollectDesignerField{true, false, false, false, false, false, &SendDesignerStyle};

void PrintField(const json::value& f, const element& c, const element&) {
  BuildBillFieldWith(f, c, kPrintField);
}
void CollectPrintField(const json::value& f, const element& c, const element&) {
  BuildBillFieldWith(f, c, kCollectPrintField);
}
void SortingPrintField(const json::value& f, const element& c, const element&) {
  BuildBillFieldWith(f, c, kSortingPrintField);
}
void DocumentField(const json::value& f, const element& c, const element&) {
  BuildBillFieldWith(f, c, kDocumentField);
}
void ReturnField(const json::value& f, const element& c, const element&) {
  BuildBillFieldWith(f, c, kReturnField);
}
void DesignerField(const json::value& f, const element& c, const element&) {
  BuildBillFieldWith(f, c, kDesignerField);
}
void SendDesignerField(const json::value& f, const element& c, const element& d) {
  BuildBillFieldWith(f, c, kSendDesignerField, d);
}
void CollectDesignerField(const json::value& f, const element& c, const element& d) {
  BuildBillFieldWith(f, c, kCollectDesignerField, d);
}

// Print elements of one field: `el` is already in its container.
void FillPrintField(const json::value& f, const element& el, const BillFieldVariant& v, const std::wstring& field,
                    std::wstring caption, bool barcode) {
  const bool single = BillTemplateInt(f, "single") != 0;
  if (barcode) {
    el.set_attribute(L"field", field);
    el.set_attribute(L"barcode", L"");
    const std::wstring scale = BillTemplateText(f, "scale");
    if (v.scale && !scale.empty()) el.set_attribute(L"scale", scale);
  } else if (field == kStaticTextField) {
    el.set_html(StaticTextHtml(caption));
  } else if ((v.staticPicture && field == kStaticPictureField) ||
             (v.topPackageCode && field == kTopPackageCodeField)) {
    element pic = Create(el, L"picture");
    el.append(pic);
    pic.set_attribute(L"single", L"");
    if (field == kTopPackageCodeField) pic.set_attribute(L"toppackagecode", L"true");
    ShowPicture(caption, pic);
  } else if (single) {
    el.set_attribute(L"field", field);
    el.set_text(caption);
  } else if (v.printOrder && field == kPrintOrderField) {
    el.append(Create(el, L"div", caption));
    element value = Create(el, L"div");
    el.append(value);
    value.set_attribute(L"field", kPrintOrderField);
  } else {
    if (v.replaceCaption) ApplyBillFieldCaption(f, caption);
    el.append(!v.colonOnBlank && Blank(caption) ? Create(el, L"div") : Create(el, L"div", caption + L"："));
    element value = Create(el, L"div");
    el.append(value);
    value.set_attribute(L"field", field);
  }
}

// Canvas elements of one field: `el` is the field's `div`, already in its container.
void FillCanvasField(const json::value& f, const element& el, const BillFieldVariant& v, const std::wstring& field,
                     const std::wstring& caption, const element& designer) {
  if (field == kStaticTextField) {
    el.set_value(json::value(caption));
  } else if (field == kStaticPictureField || (v.topPackageCode && field == kTopPackageCodeField)) {
    element pic = Create(el, L"picture");
    el.append(pic);
    pic.set_attribute(L"nopreview", L"1");
    ShowPicture(caption, pic);
    el.set_attribute(L"picurl", caption);
    el.set_attribute(L"single", L"");
  } else if (BillTemplateInt(f, "single") != 0) {
    if (BillTemplateInt(f, "barcode") != 0) {
      el.set_attribute(L"barcode", L"");
      const std::wstring scale = v.scale ? BillTemplateText(f, "scale") : std::wstring();
      if (!scale.empty()) {
        // kept on the element too, so the next save writes the size it shows
        el.set_attribute(L"scale", scale);
        if (designer) {
          if (element size = designer.find_first(L"#barcode_size")) size.set_value(json::value(scale));
        }
        const std::wstring image = L"url(barcode:scale=" + scale + L";value=" + BillBarcodeSample(field) + L")";
        el.set_style_attribute(L"foreground-image", image.c_str());
      }
    }
    el.set_value(json::value(caption));
  } else if (field == kPrintOrderField) {
    el.append(Create(el, L"div", L"1"));
  } else {
    el.append(Create(el, L"div", caption + L"："));
    el.append(Create(el, L"div", L"XXXXX"));
    if (v.replaceCaption) SetBillFieldReplaceAttributes(f, el);
  }
}

}  // namespace

// ---- style appliers ----

void ApplyBillStyleWith(const json::value& style, const element& el, bool textOnly, bool tableWidth,
                        const BillStyleVariant& variant) {
  if (!el || !style.is_map()) return;
  const std::wstring size = BillTemplateText(style, "font_size");
  if (!size.empty()) el.set_style_attribute(L"font-size", size.c_str());
  const std::wstring align = BillTemplateText(style, "text_align");
  if (!align.empty()) el.set_style_attribute(L"text-align", align.c_str());
  if (BillTemplateInt(style, "bold")) el.set_style_attribute(L"font-weight", L"bold");
  if (BillTemplateInt(style, "italic")) el.set_style_attribute(L"font-style", L"italic");
  if (BillTemplateInt(style, "underline")) el.set_style_attribute(L"text-decoration", L"underline");
  const std::wstring width = BillTemplateText(style, "table_width");
  if (!width.empty()) {
    if (variant.tableWidth == BillTableWidth::SelfWhenAsked && tableWidth) {
      el.set_style_attribute(L"width", width.c_str());
    } else if (variant.tableWidth == BillTableWidth::Parent) {
      if (element parent = el.parent()) parent.set_style_attribute(L"width", width.c_str());
    }
  }
  if (textOnly) return;
  const std::wstring border = BillTemplateText(style, "border_style");
  if (!border.empty()) el.set_attribute(L"bstyle", border);
  if (int m = BillTemplateInt(style, "margin"); m > 0) el.set_style_attribute(L"margin", Mm(m).c_str());
  if (int p = BillTemplateInt(style, "padding"); p > 0) el.set_style_attribute(L"padding", Mm(p).c_str());
}

void ApplyBillStyle(const json::value& style, const element& el, bool textOnly, bool tableWidth) {
  ApplyBillStyleWith(style, el, textOnly, tableWidth, {BillTableWidth::SelfWhenAsked});
}

void ApplyDocumentBillStyle(const json::value& style, const element& el, bool textOnly) {
  ApplyBillStyleWith(style, el, textOnly, false, {BillTableWidth::Never});
}

void ApplyBillStyleInDesigner(const json::value& style, const element& el, bool textOnly) {
  ApplyBillStyleWith(style, el, textOnly, false, {BillTableWidth::Never});
}

void ApplyBillStyleWithTableWidth(const json::value& style, const element& el, bool textOnly) {
  ApplyBillStyleWith(style, el, textOnly, false, {BillTableWidth::Parent});
}

// ---- captions ----

void ApplyBillFieldCaption(const json::value& field, std::wstring& caption) {
  if (BillTemplateText(field, "breplace", L"false") == L"true") caption = BillTemplateText(field, "replacename");
}

void SetBillFieldReplaceAttributes(const json::value& field, const element& el) {
  if (BillTemplateText(field, "breplace", L"false") == L"false") return;
  el.set_attribute(L"breplace", L"true");
  el.set_attribute(L"replacename", BillTemplateText(field, "replacename"));
}

std::wstring StaticTextHtml(const std::wstring& caption) {
  std::wstring out;
  out.reserve(caption.size());
  for (wchar_t c : caption) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L' ': out += L"&nbsp;"; break;
      default: out += c;
    }
  }
  return out;
}

// ---- field builders ----

void BuildBillFieldWith(const json::value& f, const element& container, const BillFieldVariant& v,
                        const element& designer) {
  if (!container || !f.is_map()) return;
  const std::wstring field = BillTemplateText(f, "field");
  if (field.empty()) return;
  const std::wstring caption = BillTemplateText(f, "name");
  const std::wstring width = BillTemplateText(f, "width");
  element el;
  if (v.canvas) {
    el = Create(container, L"div");
    el.set_attribute(L"field", field);
    el.set_attribute(L"tabindex", L"10");
    container.append(el);
    FillCanvasField(f, el, v, field, caption, designer);
  } else {
    const bool barcode = BillTemplateInt(f, "barcode") != 0;
    el = Create(container, barcode ? L"picture" : L"div");
    container.append(el);
    el.set_attribute(L"attr", L"");
    FillPrintField(f, el, v, field, caption, barcode);
  }
  if (!width.empty()) el.set_style_attribute(L"width", width.c_str());
  if (v.style) v.style(f, el);
}

void RenderBillTemplateField(const json::value& field, const element& container) {
  BuildBillFieldWith(field, container, kPrintField);
}
void RenderCollectBillField(const json::value& field, const element& container) {
  BuildBillFieldWith(field, container, kCollectPrintField);
}
void RenderSortingBillField(const json::value& field, const element& container) {
  BuildBillFieldWith(field, container, kSortingPrintField);
}
void BuildDocumentBillField(const json::value& field, const element& container) {
  BuildBillFieldWith(field, container, kDocumentField);
}
void BuildReturnBillField(const json::value& field, const element& container) {
  BuildBillFieldWith(field, container, kReturnField);
}
void BuildDesignerBillField(const json::value& field, const element& container) {
  BuildBillFieldWith(field, container, kDesignerField);
}
void BuildSendBillDesignerField(const json::value& field, const element& container, const element& designer) {
  BuildBillFieldWith(field, container, kSendDesignerField, designer);
}

// ---- block renderers ----

void RenderBillBlockWith(const json::value& block, const element& blockEl, const BillBlockVariant& v,
                         const element& designer) {
  if (!blockEl) return;
  if (v.canvas) blockEl.clear_children();
  if (!block.is_map()) return;
  v.style(block, blockEl);
  const json::value* rows = block.find_item(json::value("rows"));
  if (!rows || !rows->is_array()) return;
  for (int i = 0; i < rows->length(); ++i) {
    const json::value entry = rows->get_item(i);
    if (BillTemplateHasArray(entry, "fields")) {
      element row = Create(blockEl, L"div");
      row.set_attribute(L"row", L"");
      if (v.canvas) row.set_attribute(L"tabindex", L"10");
      blockEl.append(row);
      v.style(entry, row);
      const json::value fields = entry.get_item("fields");
      for (int k = 0; k < fields.length(); ++k) v.field(fields.get_item(k), row, designer);
    } else if (entry.is_map()) {
      v.field(entry, blockEl, designer);
    }
  }
}

void RenderBillTemplateBlock(const json::value& block, const element& blockEl) {
  RenderBillBlockWith(block, blockEl, {&PrintField, &PrintStyle, false});
}
void RenderCollectBillBlock(const json::value& block, const element& blockEl) {
  RenderBillBlockWith(block, blockEl, {&CollectPrintField, &PrintStyle, false});
}
void RenderSortingBillBlock(const json::value& block, const element& blockEl) {
  RenderBillBlockWith(block, blockEl, {&SortingPrintField, &PrintStyle, false});
}
void RenderDocumentBillBlock(const json::value& block, const element& blockEl) {
  RenderBillBlockWith(block, blockEl, {&DocumentField, &DocumentStyle, false});
}
void RenderReturnBillBlock(const json::value& block, const element& blockEl) {
  RenderBillBlockWith(block, blockEl, {&ReturnField, &DocumentStyle, false});
}
void RenderBillDesignerBlock(const element& blockEl, const json::value& block) {
  RenderBillBlockWith(block, blockEl, {&DesignerField, &DesignerStyle, true});
}
void RenderSendBillDesignerBlock(const element& blockEl, const json::value& block, const element& designer) {
  RenderBillBlockWith(block, blockEl, {&SendDesignerField, &SendDesignerStyle, true}, designer);
}
void RenderCollectDesignerBlock(const element& blockEl, const json::value& block, const element& designer) {
  RenderBillBlockWith(block, blockEl, {&CollectDesignerField, &SendDesignerStyle, true}, designer);
}

// ---- read-back ----

std::wstring FontSizeToOptionValue(const wchar_t* cssSize, bool* isDefault) {
  std::wstring t = cssSize && *cssSize ? cssSize : L"10.5pt";
  if (!t.empty() && t[0] == L'#') t.erase(0, 1);
  std::wstring result = L"pt10.5";
  const size_t p = t.find(L'p');
  if (p != std::wstring::npos) {
    std::wstring n = t.substr(0, p);
    if (n.find(L'.') != std::wstring::npos) {
      while (!n.empty() && n.back() == L'0') n.pop_back();
      if (!n.empty() && n.back() == L'.') n.pop_back();
    }
    result = L"pt" + n;
  }
  if (isDefault) *isDefault = result == L"pt10.5";
  return result;
}

namespace {

// The leading integer of a length ("2mm" is 2; a leading "#" skipped); 0 without digits.
int LeadingInt(const std::wstring& v) {
  size_t i = !v.empty() && v[0] == L'#' ? 1 : 0;
  long n = 0;
  bool digits = false;
  for (; i < v.size() && v[i] >= L'0' && v[i] <= L'9' && n < 100000; ++i) n = n * 10 + (v[i] - L'0'), digits = true;
  return digits ? static_cast<int>(n) : 0;
}

void ReadBoxStyle(json::value& style, const element& el) {
  const std::wstring border = el.get_declared_style(L"border-top-style");
  if (!border.empty() && ::wcscasecmp(border.c_str(), L"none") != 0) style.set_item("border_style", border);
  if (int m = LeadingInt(el.get_declared_style(L"margin-top")); m > 0) style.set_item("margin", m);
  if (int p = LeadingInt(el.get_declared_style(L"padding-top")); p > 0) style.set_item("padding", p);
}

int ContentWidth(const element& el) {
  return el.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS).width();
}

// A row's content width less its shown children's horizontal margins.
int RowRoom(const element& row) {
  int room = ContentWidth(row);
  for (unsigned k = 0; k < row.children_count(); ++k) {
    const element c = row.child(k);
    room -= c.get_box(htmlayout::MARGIN_BOX, htmlayout::DOCUMENT_COORDS).width() -
            c.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width();
  }
  return std::max(0, room);
}

}  // namespace

void ReadBillStyleFromElement(json::value& style, const element& el, bool textOnly) {
  if (!el) return;
  const std::wstring size = el.get_declared_style(L"font-size");
  bool isDefault = true;
  const std::wstring option = FontSizeToOptionValue(size.empty() ? nullptr : size.c_str(), &isDefault);
  if (!isDefault) style.set_item("font_size", option.substr(2) + L"pt");
  const std::wstring align = el.get_declared_style(L"text-align");
  if (!align.empty()) style.set_item("text_align", align);
  // the designers set font-weight only to bold and remove it otherwise
  if (!el.get_declared_style(L"font-weight").empty()) style.set_item("bold", true);
  if (el.get_declared_style(L"font-style") == L"italic") style.set_item("italic", true);
  if (el.get_declared_style(L"text-decoration") == L"underline") style.set_item("underline", true);
  if (textOnly) return;
  ReadBoxStyle(style, el);
}

int BillRowSpacingShare(int n) {
  if (n <= 0) return 0;  // a row without fields has no gaps
  return (4 * n - 4 + n - 1) / n;
}

json::value ReadBillFieldWith(const element& el, int containerWidth, int spacing, const BillReadVariant& v) {
  json::value f = json::value::make_map();
  const std::wstring field = el.get_attribute(L"field", L"");
  f.set_item("field", field);
  if (field == kStaticTextField) {
    f.set_item("name", el.get_value().to_string());
  } else if (field == kStaticPictureField || (v.topPackagePicture && field == kTopPackageCodeField)) {
    f.set_item("name", el.get_attribute(L"picurl", L""));
  } else if (element caption = el.find_first(L":root > div")) {
    std::wstring name = caption.get_value().to_string();
    if (!name.empty()) name.pop_back();  // its "："
    f.set_item("name", name);
    if (v.replaceCaption && el.get_attribute(L"breplace", L"") == L"true") {
      f.set_item("breplace", L"true");
      f.set_item("replacename", el.get_attribute(L"replacename", L""));
    }
  } else {
    f.set_item("name", el.get_value().to_string());
    f.set_item("single", true);
    if (el.has_attribute(L"barcode")) {
      f.set_item("barcode", true);
      if (v.scale && el.has_attribute(L"scale")) f.set_item("scale", el.get_attribute(L"scale", L""));
    }
  }
  if (containerWidth > 0) {
    // the engine gives a % width to the content box, so that is what is measured
    const int w = ContentWidth(el);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f%%", (w + spacing) * 100.0 / containerWidth);
    f.set_item("width", buf);
  }
  ReadBillStyleFromElement(f, el, false);
  return f;
}

void ReadBillBlockWith(const char* key, const element& block, json::value& tpl, const BillReadVariant& v) {
  if (!block) return;
  const int width = ContentWidth(block);
  json::value rows = json::value::make_array();
  for (unsigned i = 0; i < block.children_count(); ++i) {
    const element child = block.child(i);
    if (child.has_attribute(L"row")) {
      json::value row = json::value::make_map();
      ReadBoxStyle(row, child);
      const unsigned n = child.children_count();
      // a row's % widths are of the room its fields' margins leave: measured the same
      // way, a share comes back as the width it was given whatever margins it has
      const int rowWidth = RowRoom(child);
      json::value fields = json::value::make_array();
      for (unsigned k = 0; k < n; ++k) fields.append(ReadBillFieldWith(child.child(k), rowWidth, 0, v));
      if (n == 0 && v.emptyRow == BillEmptyRow::NullField) fields.append(json::value::null());
      if (n > 0 || v.emptyRow != BillEmptyRow::NoFields) row.set_item("fields", fields);
      rows.set_item(static_cast<int>(i), row);
    } else if (child.has_attribute(L"field")) {
      rows.set_item(static_cast<int>(i), ReadBillFieldWith(child, width, 0, v));
    } else {
      rows.set_item(static_cast<int>(i), json::value::null());
    }
  }
  json::value map = json::value::make_map();
  map.set_item("rows", rows);
  ReadBillStyleFromElement(map, block, false);
  tpl.set_item(key, map);
}

void ReadBillTemplateBlock(const char* key, const element& block, json::value& tpl) {
  ReadBillBlockWith(key, block, tpl, kSendBillReadVariant);
}
json::value ReadBillTemplateField(const element& el, int containerWidth, int spacing) {
  return ReadBillFieldWith(el, containerWidth, spacing, kSendBillReadVariant);
}
void ReadDesignerBlockWithScale(const char* key, const element& block, json::value& tpl) {
  ReadBillBlockWith(key, block, tpl, kDesignerScaleReadVariant);
}
json::value ReadDesignerFieldWithScale(const element& el, int containerWidth, int spacing) {
  return ReadBillFieldWith(el, containerWidth, spacing, kDesignerScaleReadVariant);
}
void ReadPlainBillTemplateBlock(const char* key, const element& block, json::value& tpl) {
  ReadBillBlockWith(key, block, tpl, kPlainReadVariant);
}
json::value ReadPlainBillTemplateField(const element& el, int containerWidth, int spacing) {
  return ReadBillFieldWith(el, containerWidth, spacing, kPlainReadVariant);
}
