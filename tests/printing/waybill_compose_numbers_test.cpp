// The waybill preview's composer given a stored template's far numbers: each sprite is
// placed within the page's range (its share taken within the page), the goods pages
// of any rows-per-page count reach no row outside the order's goods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/waybill_print/waybill_compose.h"
#include "services/waybill_template/waybill_template.h"

namespace {

using htmlayout::dom::element;

// The .temp block holds the patterns, two kinds of sprite and a page panel; #panel is where the
// composed pages go.
const wchar_t kPage[] =
    L"<html><body><div id=panel></div><div class=temp><div class=sprite><div></div><p></p></div>"
    L"<picture class=sprite></picture><div class=panel><picture class=background></picture></div></div>"
    L"</body></html>";

// The container points into the document, so the two are kept together and the document lives as
// long as the element is used.
struct Composed {
  htmlayout::Document doc;
  element container;
};

// Returns nothing because ASSERT_TRUE needs a void function; the result goes out through the first
// parameter.
void Compose(Composed& out, const std::wstring& tmpl, const std::vector<json::value>& goods) {
  out.doc.LoadHtmlW(kPage);
  WaybillComposer c;
  c.root = out.doc.root();
  const auto value = ParseWaybillTemplateValue(tmpl);
  ASSERT_TRUE(value);
  c.tmpl = *value;
  out.container = out.doc.root().find_first(L"#panel");
  // The panel is cloned so that the pattern stays in place, and it is attached to the container
  // before composing.
  element panel = out.doc.root().find_first(L".temp > .panel").clone();
  out.container.append(panel);
  c.ComposeOrderWaybill(goods, panel, json::value::make_map());
}

// Shares are limited to -1..1 and then multiplied by the page size. In the first case the width is
// 0.5*400 less the offset 0.1*400, which gives 160. In the third, 2e9 and -2e9 become 1 and -1, so
// the width is 1-(-1)=2. The page size is limited too: 2147483647 becomes 1048576.
TEST(WaybillComposeNumbers, SpriteSharesAreTakenWithinThePage) {
  struct Case {
    const wchar_t* tmpl;
    const wchar_t* left;
    const wchar_t* top;
    const wchar_t* width;
    const wchar_t* height;
  } cases[] = {
      {LR"({"width":400,"height":300,"sprites":[{"left":0.25,"top":0.5,"width":0.5,"height":0.2,"xoff":0.1}]})",
       L"100", L"150", L"160", L"60"},
      {LR"({"width":9,"height":9,"sprites":[{"left":3e8,"top":-3e8}]})", L"9", L"-9", L"0", L"0"},
      {LR"({"width":1,"height":1,"sprites":[{"width":2e9,"xoff":-2e9}]})", L"0", L"0", L"2", L"0"},
      {LR"({"width":2147483647,"height":10,"sprites":[{"left":1.0,"top":1e400}]})", L"1048576", L"10", L"0", L"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.tmpl));
    Composed out;
    Compose(out, c.tmpl, {});
    const element s = out.container.find_first(L".sprite");
    ASSERT_TRUE(s);
    EXPECT_EQ(s.get_style_attribute(L"left"), c.left);
    EXPECT_EQ(s.get_style_attribute(L"top"), c.top);
    EXPECT_EQ(s.get_style_attribute(L"width"), c.width);
    EXPECT_EQ(s.get_style_attribute(L"height"), c.height);
  }
}

// With one row per page the three goods spread over several tables, with the largest int they fit
// in one, and a negative count yields no goods rows.
TEST(WaybillComposeNumbers, AnyRowsPerPageCountReachesOnlyTheOrdersGoods) {
  std::vector<json::value> goods;
  for (int i = 0; i < 3; ++i) {
    json::value g = json::value::make_map();
    g.set_item("GoodsName", json::value(L"G" + std::to_wstring(i)));
    goods.push_back(g);
  }
  struct Case {
    const wchar_t* perPage;
    std::size_t rows;  // over all goods pages
  } cases[] = {{L"1", 3}, {L"2147483647", 3}, {L"-1", 0}, {L"-2147483648", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.perPage));
    Composed out;
    Compose(out,
            std::wstring(LR"({"width":100,"height":100,"sprites":[],"addinfo":{"goods_fields":1,"Gtrmaxcount":)") +
                c.perPage + LR"(,"GBeginNum":1,"sprites":[{"field":"GoodsInfo","width":1.0,"height":1.0}]}})",
            goods);
    std::size_t rows = 0;
    // One child of each table is not a goods row and is left out of the sum.
    for (const element& table : out.container.select_all(L"table")) rows += table.children_count() - 1;
    EXPECT_EQ(rows, c.rows);
  }
}

}  // namespace
