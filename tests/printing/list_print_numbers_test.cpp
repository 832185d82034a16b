// The waybill print engine given a stored template's far numbers: every sprite is laid
// out within the page, and nothing on the way is cast out of an int's range.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "platform/base/textconv.h"
#include "services/list_print/list_print.h"
#include "support/print_fixture.h"

namespace {

using htmlayout::dom::element;

class ListPrintNumbers : public printtest::PrintFixture {};

TEST_F(ListPrintNumbers, FarSpriteNumbersStayWithinThePage) {
  struct Case {
    const char* tmpl;
  } cases[] = {
      {R"({"width":9,"height":9,"sprites":[{"field":"StaticText","left":3e8,"top":-3e8,"width":2e9,"xoff":-2e9}]})"},
      {R"({"width":1,"height":2147483647,"sprites":[{"field":"StaticText","top":1e308,"height":1e308,"yoff":-1e308}]})"},
      {R"({"width":1e30,"height":-1e30,"sprites":[{"field":"StaticText","left":1,"indent":1e300,"indenty":-1e300}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    bool ok = false;
    const json::value tmpl = json::value::parse_json(c.tmpl, &ok);
    ASSERT_TRUE(ok);
    CListPrint doc;
    if (!doc.LoadPage(tmpl)) continue;  // a template without a usable width is refused
    doc.AddWaybillPages(json::value::make_map(), qv::Utf8ToWide(c.tmpl), {});
    PrintJobRecord r;
    r.layoutWidth = 800;
    r.layoutHeight = 0;
    doc.LayoutPage(r);
    EXPECT_GE(r.layoutHeight, 0);
    EXPECT_LE(r.layoutHeight, 800 * 100);
    for (const element& s : doc.root().select_all(L"body > .panel [ind]"))
      for (const wchar_t* name : {L"left", L"top", L"width", L"height"}) {
        const std::wstring v = s.get_style_attribute(name);
        const long long px = std::wcstoll(v.c_str(), nullptr, 10);
        EXPECT_LE(px < 0 ? -px : px, 2LL * 800 * 100) << qv::WideToUtf8(name) << " " << qv::WideToUtf8(v);
      }
  }
}

}  // namespace
