#include <gtest/gtest.h>

#include <random>

#include "htmlayout_fixture.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

// Touches everything a page load and a window would: selectors, styles, text, markup.
void Exercise(Document& doc) {
  static const wchar_t* sels[] = {L"#list > tr", L":root > tr:checked", L"[field]:not([not_bind])",
                                  L"td:nth-child(2)", L"widget[type=select-dropdown] caption", L"*"};
  for (auto* s : sels) doc.root().find_first(s);
  unsigned n = 0;
  doc.root().select(L"*", [&](const element& e) {
    e.behaviors();
    e.is_visible();
    e.get_style_attribute(L"-after-bind");
    e.get_ctl_type();
    return ++n > 400;
  });
  std::wstring html = doc.root().html();
  Document again;
  again.LoadHtmlW(html);
  doc.root().text();
}

TEST(HtmlRobustness, MutatedPagesAndSheetsNeverCrashOrHang) {
  std::string page = qvtest::ReadFileBytes(qvtest::DataDir() / "htmlayout" / "page.html");
  std::string sheet = qvtest::ReadFileBytes(qvtest::DataDir() / "htmlayout" / "master.css");
  std::mt19937 rng(20261217);
  const char noise[] = "<>\"'&;/={}[]()!-:#.~*@\\ \n\xE4\xB8";
  for (int round = 0; round < 300; ++round) {
    std::string p = page, c = sheet + "\n@media print{ a{b:c} } @set s { :root{x:y} }";
    int edits = 1 + int(rng() % 12);
    for (int k = 0; k < edits; ++k) {
      std::string& t = (rng() % 3) ? p : c;
      if (t.empty()) continue;
      size_t at = rng() % t.size();
      switch (rng() % 4) {
        case 0: t.erase(at, 1 + rng() % 20); break;
        case 1: t.insert(at, 1, noise[rng() % (sizeof noise - 1)]); break;
        case 2: t[at] = noise[rng() % (sizeof noise - 1)]; break;
        case 3: t.resize(at); break;
      }
    }
    Document doc([&](const std::wstring& url, std::string& bytes) {
      bytes = url.find(L".css") != std::wstring::npos ? c : p.substr(0, p.size() / 2);
      return true;
    });
    doc.LoadHtml(p, L"app:/page.html");
    doc.AppendStyleSheet(c);
    htmlayout::ClearMasterCSS();
    htmlayout::AppendMasterCSS(c);
    Exercise(doc);
    // the mutated text also as a selector and as an inline style
    std::wstring sel = qv::Utf8ToWide(p.substr(rng() % (p.size() + 1), 30));
    doc.root().find_first(sel);
    element body = doc.root().child(0);
    if (body) {
      body.set_attribute(L"style", qv::Utf8ToWide(c.substr(0, 200)));
      body.get_style_attribute(L"display");
      body.set_html(qv::Utf8ToWide(p.substr(0, p.size() / 3)));
    }
  }
  htmlayout::ClearMasterCSS();
}

TEST(HtmlRobustness, PathologicalInputs) {
  Document doc;
  std::wstring deep;
  for (int i = 0; i < 20000; ++i) deep += L"<div><span>";
  doc.LoadHtmlW(deep);
  EXPECT_TRUE(doc.root().find_first(L"div span div"));
  Exercise(doc);

  const wchar_t* odd[] = {L"<", L"<a", L"<a href='x", L"<!--", L"<!-- x", L"</", L"</>", L"<<<>>>", L"&#xFFFFFFFF;&#0;&#;&",
                          L"<script>", L"<style>a{", L"<table><tr><td><table><tr><td>x</table>y</table>",
                          L"<p><p><p></p></p></p>", L"<a b=c d='e\"f' g=\"h'i\" j k/>", L"<include>",
                          L"<style>@media print {{{{</style><style>}}}}a{b:c</style><style>@set x{</style>"};
  for (auto* s : odd) {
    Document d;
    d.LoadHtmlW(s);
    Exercise(d);
  }
  const wchar_t* bad_selectors[] = {L"[", L"[a=", L"[a=\"b", L":not(", L":not(a", L":nth-child(", L":nth-child(x)",
                                    L"a >", L"> a", L",", L"a,,b", L"#", L".", L"a::before", L"\\", L"[a~]"};
  for (auto* s : bad_selectors) EXPECT_FALSE(doc.root().find_first(s)) << s;
}

}  // namespace
