// Declared-style queries (what a designer reads back from its canvas) and the block
// model's horizontal flow, percentage widths and physical lengths.
#include <gtest/gtest.h>

#include <string>

#include "platform/htmlayout/htmlayout.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

element Id(Document& doc, const wchar_t* id) {
  return doc.root().find_first(std::wstring(L"#") + id);
}

TEST(HtmlDeclaredStyle, OwnAndRuleValuesCountInheritedAndInitialOnesDoNot) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><head><style>"
      L"#block { font-weight: bold; font-size: 14pt; text-align: center }"
      L"div[head] { font-weight: bold }"
      L"[bstyle=dashed] { border: 1px dashed black }"
      L"#late { margin-top: 1mm; margin: 3mm 1mm }"
      L"#early { margin: 3mm; margin-top: 5mm }"
      L"</style></head><body>"
      L"<div id=block><div id=field>x</div><div id=head head>h</div></div>"
      L"<div id=framed bstyle=dashed>d</div><div id=late>l</div><div id=early>e</div>"
      L"</body></html>");
  element field = Id(doc, L"field");
  // the computed query keeps inheriting
  EXPECT_EQ(field.get_style_attribute(L"font-weight"), L"bold");
  EXPECT_EQ(field.get_declared_style(L"font-weight"), L"");
  EXPECT_EQ(field.get_declared_style(L"font-size"), L"");
  EXPECT_EQ(field.get_declared_style(L"text-align"), L"");
  EXPECT_EQ(Id(doc, L"head").get_declared_style(L"font-weight"), L"bold");
  EXPECT_EQ(Id(doc, L"block").get_declared_style(L"font-size"), L"14pt");
  EXPECT_EQ(field.get_declared_style(L"margin-top"), L"");

  field.set_style_attribute(L"font-size", L"12pt");
  field.set_style_attribute(L"margin", L"2mm");
  EXPECT_EQ(field.get_declared_style(L"font-size"), L"12pt");
  EXPECT_EQ(field.get_declared_style(L"margin-top"), L"2mm");
  EXPECT_EQ(field.get_declared_style(L"padding-top"), L"");

  // longhands read from the shorthand that set them, and a later shorthand wins
  EXPECT_EQ(Id(doc, L"framed").get_declared_style(L"border-top-style"), L"dashed");
  EXPECT_EQ(Id(doc, L"block").get_declared_style(L"border-top-style"), L"");
  EXPECT_EQ(Id(doc, L"late").get_declared_style(L"margin-top"), L"3mm");
  EXPECT_EQ(Id(doc, L"late").get_declared_style(L"margin-left"), L"1mm");
  EXPECT_EQ(Id(doc, L"early").get_declared_style(L"margin-top"), L"5mm");
  EXPECT_EQ(Id(doc, L"early").get_declared_style(L"margin-bottom"), L"3mm");
}

int Width(const element& e) {
  return e.get_box(htmlayout::BORDER_BOX, htmlayout::DOCUMENT_COORDS).width();
}

// A hidden child of a row or a horizontal flow takes no room, its margin neither: the
// next one stands where it would without it.
TEST(HtmlFlowGeometry, HiddenChildrenSideBySideTakeNoRoomWithTheirMargins) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><head><style>"
      L"body { margin: 0 } #panel { width: 400px } div[row] { flow: horizontal }"
      L"td, div[row] > div { width: 50px; margin-right: 6px } .gone { display: none; margin: 0 30px 0 20px }"
      L"</style></head><body><div id=panel>"
      L"<table><tr><td id=ta>a</td><td class=gone>h</td><td id=tb>b</td></tr></table>"
      L"<div row><div id=fa>a</div><div class=gone>h</div><div id=fb>b</div></div>"
      L"</div></body></html>");
  for (const auto& [a, b] : {std::pair{L"ta", L"tb"}, std::pair{L"fa", L"fb"}}) {
    EXPECT_EQ(Width(Id(doc, b)), 50) << b;
    EXPECT_EQ(Id(doc, b).get_location().left, Id(doc, a).get_location().right + 6) << b;
  }
}

TEST(HtmlFlowGeometry, HorizontalFlowSharesTheRestAfterFixedWidthsAndGaps) {
  Document doc;
  doc.LoadHtmlW(
      L"<html><head><style>"
      L"body { margin: 0 } #panel { width: 400px } div[row] { flow: horizontal }"
      L"div[row] > div { margin-left: 4px } div[row] > div:first-child { margin-left: 0 }"
      L"</style></head><body><div id=panel>"
      L"<div row id=four><div id=a>a</div><div id=b>b</div><div id=c>c</div><div id=d>d</div></div>"
      L"<div row id=mixed><div id=half style='width: 50%'>h</div><div id=px style='width: 100px'>p</div>"
      L"<div id=rest>r</div></div>"
      L"<div id=mm style='width: 10mm; height: 1in; margin-top: 2mm; padding-left: 6pt'>m</div>"
      L"</div></body></html>");
  // four fields, three gaps of 4 px: (400 - 12) / 4 each, side by side, one line high
  for (const wchar_t* id : {L"a", L"b", L"c", L"d"}) EXPECT_EQ(Width(Id(doc, id)), 97) << id;
  EXPECT_EQ(Id(doc, L"b").get_location().left, 101);
  EXPECT_EQ(Id(doc, L"d").get_location().right, 400);
  EXPECT_EQ(Id(doc, L"a").get_location().top, Id(doc, L"d").get_location().top);
  EXPECT_EQ(Id(doc, L"four").get_location().height(), 20);

  // a % width is of what the row's gaps leave; the child without one takes the rest
  EXPECT_EQ(Width(Id(doc, L"half")), (400 - 8) / 2);
  EXPECT_EQ(Width(Id(doc, L"px")), 100);
  EXPECT_EQ(Width(Id(doc, L"rest")), 400 - 196 - 4 - 100 - 4);

  // physical lengths at 96 px per inch
  element mm = Id(doc, L"mm");
  EXPECT_EQ(mm.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS).width(), 38);
  EXPECT_EQ(mm.get_box(htmlayout::CONTENT_BOX, htmlayout::DOCUMENT_COORDS).height(), 96);
  EXPECT_EQ(mm.get_box(htmlayout::PADDING_BOX, htmlayout::DOCUMENT_COORDS).width(), 38 + 8);
  EXPECT_EQ(mm.get_location().top - Id(doc, L"mixed").get_location().bottom, 8);

  // a box the view sends back still wins over the flow
  Id(doc, L"b").set_location({150, 0, 160, 20});
  EXPECT_EQ(Width(Id(doc, L"b")), 10);
}

}  // namespace
