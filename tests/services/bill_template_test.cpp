// Bill templates: the reading rules of the format, the element trees every renderer
// makes of one template, and a designer canvas read back into a template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

// Reports bad JSON as a test failure but still returns the value, so a typing error in a test's
// literal shows up with its text.
json::value Json(const char* text) {
  bool ok = false;
  json::value v = json::value::parse_json(text, &ok);
  EXPECT_TRUE(ok) << text;
  return v;
}

// An element that was not found becomes "-", which keeps a comparison readable instead of calling
// html on an empty handle.
std::string Html(const element& e) {
  return e ? qv::WideToUtf8(e.html(true)) : "-";
}

// A print page with one block element.
struct Page {
  Page() { doc.LoadHtmlW(L"<html><body><div block id=b></div></body></html>"); }
  // Looks the block up anew on each call, so callers need not keep a handle while a renderer
  // changes the tree.
  element Block() { return doc.root().find_first(L"#b"); }
  Document doc;
};

TEST(BillTemplateFormat, ReadingRules) {
  // text keys only from JSON strings, integer keys from integers and booleans
  struct Case {
    const char* json;
    const char* key;
    std::wstring text;
    int integer;
  };
  const Case cases[] = {
      {R"({"width": 210})", "width", L"", 210},
      {R"({"width": "210"})", "width", L"210", 0},
      {R"({"bold": 1})", "bold", L"", 1},
      {R"({"bold": true})", "bold", L"", 1},
      {R"({"bold": "true"})", "bold", L"true", 0},
      {R"({"bold": false})", "bold", L"", 0},
      {R"({"margin": 2.5})", "margin", L"", 0},
      {R"({"field": ""})", "field", L"", 0},
      {R"({})", "field", L"", 0},
  };
  for (const auto& c : cases) {
    const json::value map = Json(c.json);
    EXPECT_EQ(BillTemplateText(map, c.key), c.text) << c.json;
    EXPECT_EQ(BillTemplateInt(map, c.key), c.integer) << c.json;
  }

  // bold 1 and true render bold, the text "true" does not
  for (const auto& [style, bold] : std::vector<std::pair<const char*, bool>>{
           {R"({"bold": 1})", true}, {R"({"bold": true})", true}, {R"({"bold": "true"})", false}}) {
    // A new page for each style keeps a font weight set by one case from leaking into the next.
    Page page;
    ApplyBillStyle(Json(style), page.Block(), false, false);
    EXPECT_EQ(page.Block().get_style_attribute(L"font-weight"), bold ? L"bold" : L"") << style;
  }

  // grid lines unless 0 or false
  struct Grid {
    const char* json;
    bool lines;
  };
  // Here again the JSON type decides: the number 0 and false switch the grid off, but the text "0"
  // leaves it on, as does a missing key.
  for (const auto& g : {Grid{R"({})", true}, Grid{R"({"grid": 1})", true}, Grid{R"({"grid": false})", false},
                        Grid{R"({"grid": 0})", false}, Grid{R"({"grid": "0"})", true}})
    EXPECT_EQ(BillTableHasGrid(Json(g.json)), g.lines) << g.json;

  // table width: 0 and 100 are natural, anything else centred
  struct Width {
    const char* json;
    bool centred;
    std::wstring width, left;
  };
  // The left offset is half of what the width leaves free: 80% gives (100 - 80) / 2 = 10%, and 75%
  // gives 12.5%. The bare number 80 is not a text, so it counts as no width and the table stays
  // natural.
  for (const auto& w : {Width{R"({"width": "100%"})", false, L"", L""}, Width{R"({"width": "0"})", false, L"", L""},
                        Width{R"({"width": ""})", false, L"", L""},
                        Width{R"({"width": "80%"})", true, L"80%", L"10%"},
                        Width{R"({"width": "75%"})", true, L"75%", L"12.5%"},
                        Width{R"({"width": 80})", false, L"", L""}}) {
    // Both outputs start empty, so the natural cases also show that nothing is written to them.
    std::wstring width, left;
    EXPECT_EQ(BillTableCentring(Json(w.json), &width, &left), w.centred) << w.json;
    EXPECT_EQ(width, w.width) << w.json;
    EXPECT_EQ(left, w.left) << w.json;
  }

  // capitalised options through the row-field helpers; writers keep the JSON types
  json::value tpl = ParseBillTemplate(std::string_view(R"({"WRAP_COLS": 3, "MAX_ROWS": true, "max_rows_fit": 9})"));
  // The boolean true reads as 1. The key max_rows_fit is in lower case and is not taken for the
  // option, so that one reads as 0.
  EXPECT_EQ(GetBillTemplateOption(tpl, kBillWrapCols), 3);
  EXPECT_EQ(GetBillTemplateOption(tpl, kBillMaxRows), 1);
  EXPECT_EQ(GetBillTemplateOption(tpl, kBillMaxRowsFit), 0);
  SetBillTemplateOption(tpl, kBillUseTableWidth, 1);
  tpl.set_item("bold", true);
  // The round trip through text has to keep 1 an integer and true a boolean, because the readers
  // above treat JSON types differently and a changed type would alter the rendering.
  const json::value again = ParseBillTemplate(std::string_view(BillTemplateToText(tpl)));
  EXPECT_TRUE(again.get_item("USE_TABLE_WIDTH").is_int());
  EXPECT_TRUE(again.get_item("bold").is_bool());
  EXPECT_EQ(again, tpl);

  // text that does not parse, or is no object, is a template without keys
  for (const char* bad : {"{\"width\": ", "", "[1,2]", "\"210\"", "not json"}) {
    const json::value t = ParseBillTemplate(std::string_view(bad));
    EXPECT_TRUE(t.is_map()) << bad;
    EXPECT_EQ(t.length(), 0) << bad;
  }

  // every kind is listed once, with its designer
  for (int i = 0; i < kBillKindCount; ++i) EXPECT_EQ(FindBillKind(kBillKinds[i].key), &kBillKinds[i]);
  EXPECT_STREQ(FindBillKind("trade_SendBillTemplate")->designer, "SendBillDesignWindow");
  EXPECT_EQ(FindBillKind("nope"), nullptr);
}

TEST(BillTemplateFormat, BlockEntriesRowsAndFieldsInPlace) {
  Page page;
  // Seven entries give four children: the first row, two empty rows and the Remark field. The
  // null, the 7 and the map that has neither fields nor a field are skipped without leaving a gap.
  RenderBillTemplateBlock(Json(R"({"rows": [
      {"fields": [{"field": "ShopName", "name": "店铺"}, {"field": "", "name": "丢弃"}]},
      {"fields": []},
      {"fields": [null]},
      null, 7,
      {"field": "Remark", "name": "备注", "width": "50%"},
      {"border_style": "solid"}
    ], "border_style": "dashed", "margin": 2, "padding": 0})"),
                          page.Block());
  element b = page.Block();
  EXPECT_EQ(b.get_attribute(L"bstyle", L""), L"dashed");
  // Margin and padding numbers are written as millimetres, so 2 becomes 2mm. A padding of 0 writes
  // no style at all.
  EXPECT_EQ(b.get_style_attribute(L"margin"), L"2mm");
  EXPECT_EQ(b.get_style_attribute(L"padding"), L"");
  ASSERT_EQ(b.children_count(), 4u);
  EXPECT_TRUE(b.child(0).has_attribute(L"row"));
  EXPECT_EQ(b.child(0).children_count(), 1u);  // the field without `field` is not drawn
  // an empty row, written either way
  for (unsigned i : {1u, 2u}) {
    EXPECT_TRUE(b.child(i).has_attribute(L"row")) << i;
    EXPECT_EQ(b.child(i).children_count(), 0u) << i;
  }
  // a field map straight in the block, below the rows
  EXPECT_TRUE(b.child(3).has_attribute(L"attr"));
  EXPECT_EQ(b.child(3).get_style_attribute(L"width"), L"50%");
}

TEST(BillTemplateRender, StyleAppliersDifferOnlyInWhereTheColumnWidthGoes) {
  const json::value style = Json(R"({"font_size": "12pt", "bold": true, "table_width": "30.000000%",
                                     "border_style": "solid", "margin": 3, "padding": 1})");
  using Applier = void (*)(const json::value&, const element&);
  // For one shared style, states where table_width should land, on the cell itself, on its parent
  // or nowhere, and whether the box properties (border style, margin, padding) are applied. Font
  // size and weight are expected from each applier.
  struct Case {
    const char* name;
    Applier apply;
    const wchar_t* ownWidth;
    const wchar_t* parentWidth;
    bool box;
  };
  const Case cases[] = {
      {"print", [](const json::value& s, const element& e) { ApplyBillStyle(s, e, false, false); }, L"", L"", true},
      {"print, table width", [](const json::value& s, const element& e) { ApplyBillStyle(s, e, false, true); },
       L"30.000000%", L"", true},
      {"print, text only", [](const json::value& s, const element& e) { ApplyBillStyle(s, e, true, true); },
       L"30.000000%", L"", false},
      {"document", [](const json::value& s, const element& e) { ApplyDocumentBillStyle(s, e, false); }, L"", L"",
       true},
      {"designer", [](const json::value& s, const element& e) { ApplyBillStyleInDesigner(s, e, false); }, L"", L"",
       true},
      {"designer, column", [](const json::value& s, const element& e) { ApplyBillStyleWithTableWidth(s, e, true); },
       L"", L"30.000000%", false},
  };
  for (const auto& c : cases) {
    Page page;
    // The cell needs a parent because the designer's column applier writes the width there. The
    // block serves as that parent, and its own width shows whether an applier touched it.
    element cell = element::create(page.doc, L"div");
    page.Block().append(cell);
    c.apply(style, cell);
    EXPECT_EQ(cell.get_style_attribute(L"font-size"), L"12pt") << c.name;
    EXPECT_EQ(cell.get_style_attribute(L"font-weight"), L"bold") << c.name;
    EXPECT_EQ(cell.get_style_attribute(L"width"), c.ownWidth) << c.name;
    EXPECT_EQ(page.Block().get_style_attribute(L"width"), c.parentWidth) << c.name;
    EXPECT_EQ(cell.get_attribute(L"bstyle", L""), c.box ? L"solid" : L"") << c.name;
    EXPECT_EQ(cell.get_style_attribute(L"margin"), c.box ? L"3mm" : L"") << c.name;
    EXPECT_EQ(cell.get_style_attribute(L"padding"), c.box ? L"1mm" : L"") << c.name;
  }
}

// One template holding every kind of field, placed straight in a block so that child i
// of the block is field i; the last one, without `field`, is drawn by no renderer.
const char kAllKinds[] = R"({"rows": [
  {"field": "TradeNO", "name": "订单条码", "single": true, "barcode": true},
  {"field": "PostID", "name": "运单条码", "single": true, "barcode": true, "scale": "0.5"},
  {"field": "StaticText", "name": "A  B"},
  {"field": "StaticText", "name": "<b>&"},
  {"field": "StaticPicture", "name": "logo.png"},
  {"field": "TopPackageCode", "name": "pack.png"},
  {"field": "ShopName", "name": "店铺", "single": true},
  {"field": "PrintOrder", "name": "序号"},
  {"field": "ReceiverName", "name": "收货人", "bold": true},
  {"field": "Remark", "name": "  "},
  {"field": "Tel", "name": "电话", "breplace": "true", "replacename": ""},
  {"field": "Address", "name": "地址", "breplace": "1", "replacename": "送至"},
  {"field": "Mobile", "name": "手机", "breplace": "true", "replacename": "联系"},
  {"field": "", "name": "不画"}
]})";

TEST(BillTemplateRender, EveryFieldKindThroughEveryRenderer) {
  // Has to be declared before the included table, whose rows are read as this type. The text
  // columns stand in the order of the renderer numbers 0 to 4 used below.
  struct Golden {
    const char* kind;
    const char* print;     // RenderBillTemplateBlock
    const char* document;  // RenderDocumentBillBlock
    const char* ret;       // RenderReturnBillBlock
    const char* designer;  // RenderBillDesignerBlock
    const char* send;      // RenderSendBillDesignerBlock
  };
#include "bill_template_golden.inc"
  const json::value tpl = Json(kAllKinds);
  std::vector<std::vector<std::string>> got(5);
  for (int r = 0; r < 5; ++r) {
    Page page;
    element designer = page.doc.root();
    // Only the last renderer receives the surrounding designer, where it is expected to select the
    // barcode size, so only this page gets the list. It is added to the body and not to the block,
    // which keeps the block's child numbers equal to the field numbers.
    if (r == 4) {
      element size = element::create(page.doc, L"select");
      size.set_attribute(L"id", L"barcode_size");
      designer.find_first(L"body").append(size);
      size.set_html(L"<option value='1.0'>1.0</option><option value='0.5'>0.5</option>");
    }
    switch (r) {
      case 0: RenderBillTemplateBlock(tpl, page.Block()); break;
      case 1: RenderDocumentBillBlock(tpl, page.Block()); break;
      case 2: RenderReturnBillBlock(tpl, page.Block()); break;
      case 3: RenderBillDesignerBlock(page.Block(), tpl); break;
      case 4: RenderSendBillDesignerBlock(page.Block(), tpl, designer); break;
    }
    // Child i must be field i for the comparison with row i of the golden table, so the children
    // are collected in document order.
    for (unsigned i = 0; i < page.Block().children_count(); ++i) got[r].push_back(Html(page.Block().child(i)));
    // printed static text keeps both blanks as no-break spaces
    if (r < 3) {
      EXPECT_EQ(page.Block().child(2).text(), L"A\u00a0\u00a0B") << "renderer " << r;
    }
    if (r == 4) {
      // the scaled barcode shows a sample of its size and sets the size list
      element scaled = page.Block().child(1);
      EXPECT_EQ(scaled.get_style_attribute(L"foreground-image"), L"url(barcode:scale=0.5;value=123123123)");
      EXPECT_EQ(page.doc.root().find_first(L"#barcode_size").get_value().to_string(), L"0.5");
    }
  }
  const int n = static_cast<int>(sizeof kGolden / sizeof kGolden[0]);
  // Checks the counts before the loop below indexes got by row; a renderer that drops or adds a
  // field stops the test here instead of causing a read past the end.
  for (int r = 0; r < 5; ++r) ASSERT_EQ(static_cast<int>(got[r].size()), n) << "renderer " << r;
  for (int i = 0; i < n; ++i) {
    const Golden& g = kGolden[i];
    EXPECT_EQ(got[0][i], g.print) << g.kind;
    EXPECT_EQ(got[1][i], g.document) << g.kind;
    EXPECT_EQ(got[2][i], g.ret) << g.kind;
    EXPECT_EQ(got[3][i], g.designer) << g.kind;
    EXPECT_EQ(got[4][i], g.send) << g.kind;
  }
}

TEST(BillTemplateRender, FontSizeOptionsAndDeclaredStyles) {
  struct Case {
    const wchar_t* css;
    std::wstring option;
    bool isDefault;
  };
  // Trailing zeros go, so 10.50pt becomes pt10.5 and 12.00pt becomes pt12, and a leading # is
  // ignored. A size not given in points, or none at all, falls back to the default pt10.5.
  for (const auto& c : {Case{L"10.50pt", L"pt10.5", true}, Case{L"12pt", L"pt12", false},
                        Case{L"10pt", L"pt10", false}, Case{L"12.00pt", L"pt12", false},
                        Case{L"#14pt", L"pt14", false}, Case{L"1em", L"pt10.5", true},
                        Case{nullptr, L"pt10.5", true}}) {
    // Starts as the opposite of the expected value, so the check fails if the function leaves the
    // flag unwritten.
    bool isDefault = !c.isDefault;
    EXPECT_EQ(FontSizeToOptionValue(c.css, &isDefault), c.option) << (c.css ? qv::WideToUtf8(c.css) : "none");
    EXPECT_EQ(isDefault, c.isDefault) << (c.css ? qv::WideToUtf8(c.css) : "none");
  }

  // a field in a bold block is not bold itself; a page rule that names it is
  Document doc;
  doc.LoadHtmlW(
      L"<html><head><style>div[block] { font-weight: bold; font-size: 14pt }"
      L" div[head] { font-weight: bold; text-align: center }</style></head><body>"
      L"<div block><div field=A id=a>x</div><div field=B head id=h>y</div></div></body></html>");
  json::value a = json::value::make_map(), h = json::value::make_map();
  // Field A gets bold and 14pt only from its block, so nothing is recorded for it; otherwise
  // inherited styles would be saved as the field's own. Field B is matched by the head rule itself
  // and records its bold and alignment, but not the block's font size.
  ReadBillStyleFromElement(a, doc.root().find_first(L"#a"), false);
  ReadBillStyleFromElement(h, doc.root().find_first(L"#h"), true);
  EXPECT_EQ(a.length(), 0) << a.to_utf8(json::CVT_JSON_LITERAL);
  EXPECT_EQ(h, Json(R"({"text_align": "center", "bold": true})"));
}

// A designer canvas served from a string: rows flow horizontally with 4 px between
// their fields, as on the designers' pages; the block's content is 400 px wide.
const wchar_t kCanvas[] =
    L"<html><head><style>"
    L"body { margin: 0 } #panel { width: 410px }"
    L"div[row] { flow: horizontal } div[row] > div { margin-left: 4px }"
    L"div[row] > div:first-child { margin-left: 0 }"
    L"[bstyle=dashed] { border: 1px dashed black }"
    L"</style></head><body><div id=panel><div block id=title></div></div></body></html>";

TEST(BillTemplateReadBack, CanvasRoundTrip) {
  Document doc;
  doc.LoadHtmlW(kCanvas);
  element block = doc.root().find_first(L"#title");
  // The rows cover text, replaced caption, scaled barcode, static text, package picture, an empty
  // row and a field placed straight in the block, so each form has to survive the trip through the
  // element tree.
  const json::value tpl = Json(R"({"title": {"rows": [
      {"fields": [
        {"field": "ReceiverName", "name": "收货人", "width": "25.000000%", "font_size": "12pt"},
        {"field": "Tel", "name": "电话", "width": "25.000000%", "breplace": "true", "replacename": "联系电话"},
        {"field": "PostID", "name": "运单", "width": "25.000000%", "single": true, "barcode": true, "scale": "0.5"},
        {"field": "StaticText", "name": "谢谢惠顾", "width": "25.000000%", "bold": true}]},
      {"fields": [{"field": "TopPackageCode", "name": "pack.png", "width": "50%"}], "margin": 2, "border_style": "dashed"},
      {"fields": []},
      {"field": "Remark", "name": "备注", "text_align": "right", "italic": true, "underline": true}
    ], "border_style": "dashed", "padding": 1}})");
  RenderSendBillDesignerBlock(block, tpl.get_item("title"), doc.root());

  json::value back = json::value::make_map();
  ReadBillTemplateBlock("title", block, back);
  // The result is a normalised form of the input: the width 50% comes back as 50.000000%, and
  // Remark, which had no width, comes back with 100.000000%. The row and block styles return on
  // the level where they were given.
  const json::value expected = Json(R"({"title": {"rows": [
      {"fields": [
        {"field": "ReceiverName", "name": "收货人", "width": "25.000000%", "font_size": "12pt"},
        {"field": "Tel", "name": "电话", "breplace": "true", "replacename": "联系电话", "width": "25.000000%"},
        {"field": "PostID", "name": "运单", "single": true, "barcode": true, "scale": "0.5", "width": "25.000000%"},
        {"field": "StaticText", "name": "谢谢惠顾", "width": "25.000000%", "bold": true}]},
      {"fields": [{"field": "TopPackageCode", "name": "pack.png", "width": "50.000000%"}],
       "border_style": "dashed", "margin": 2},
      {"fields": []},
      {"field": "Remark", "name": "备注", "width": "100.000000%", "text_align": "right", "italic": true,
       "underline": true}
    ], "border_style": "dashed", "padding": 1}})");
  EXPECT_EQ(back, expected) << back.to_utf8(json::CVT_JSON_LITERAL);

  // the other readers: an empty row as [null], or without fields; no replacement,
  // scale or package picture for the plain reader
  json::value scaled = json::value::make_map(), plain = json::value::make_map();
  // Both read the same canvas as above, so any difference in the results comes from the reader.
  // Row 2 is the empty one.
  ReadDesignerBlockWithScale("title", block, scaled);
  ReadPlainBillTemplateBlock("title", block, plain);
  EXPECT_EQ(scaled.get_item("title").get_item("rows").get_item(2), Json(R"({"fields": [null]})"));
  EXPECT_EQ(plain.get_item("title").get_item("rows").get_item(2), Json(R"({})"));
  // Field 1 is Tel with its replacement caption and field 2 is PostID with its scale, the two
  // places where the plain reader must leave the extra keys out.
  const json::value plainRow = plain.get_item("title").get_item("rows").get_item(0).get_item("fields");
  EXPECT_TRUE(plainRow.get_item(1).get_item("breplace").is_undefined());
  EXPECT_TRUE(plainRow.get_item(2).get_item("scale").is_undefined());
  const json::value pack = plain.get_item("title").get_item("rows").get_item(1).get_item("fields").get_item(0);
  // The plain reader knows the package picture only as a single field: the name is empty and
  // pack.png is not carried over.
  EXPECT_EQ(pack.get_item("name"), json::value(""));
  EXPECT_EQ(pack.get_item("single"), json::value(true));

  // saved and rendered again, the canvas is the same
  Document again;
  // A fresh document ensures that the second result comes only from the saved text and not from
  // elements of the first canvas.
  again.LoadHtmlW(kCanvas);
  element block2 = again.root().find_first(L"#title");
  RenderSendBillDesignerBlock(block2, ParseBillTemplate(std::string_view(BillTemplateToText(back))).get_item("title"),
                              again.root());
  json::value back2 = json::value::make_map();
  ReadBillTemplateBlock("title", block2, back2);
  // Compares with the first result and not with the original template, because the widths were
  // normalised on the first pass. From then on, saving and reading must change nothing, or a
  // template would drift each time it is edited.
  EXPECT_EQ(back2, back);
}

TEST(BillTemplateReadBack, SpacingShare) {
  // ceil((4n - 4) / n); no gaps without fields
  const int shares[] = {0, 0, 2, 3, 3, 4, 4};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(BillRowSpacingShare(n), shares[n]) << n;
}

}  // namespace
