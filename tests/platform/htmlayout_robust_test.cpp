/*
 * Feeds the HTML engine damaged, extreme and random input and mostly checks that every call
 * returns; a few cases also check what a search finds. Exercise is the common probe of the first
 * two tests: it searches, reads styles, serialises and parses again. The random tests draw from
 * generators with fixed seeds. The last test runs itself again as a child process, because what it
 * checks happens while a program is ending.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "htmlayout_fixture.h"
#include "support/test_paths.h"
#include "platform/htmlayout/input.h"

using htmlayout::Document;
using htmlayout::dom::element;

namespace {

// Touches everything a page load and a window would: selectors, styles, text, markup.
void Exercise(Document& doc) {
  static const wchar_t* sels[] = {L"#list > tr",
                                  L":root > tr:checked",
                                  L"[field]:not([not_bind])",
                                  L"td:nth-child(2)",
                                  L"widget[type=select-dropdown] caption",
                                  L"*"};
  for (auto* s : sels) doc.root().find_first(s);
  // Returning true ends the walk, so at most 401 elements are probed however large the damaged
  // page has become.
  unsigned n = 0;
  doc.root().select(L"*", [&](const element& e) {
    e.behaviors();
    e.is_visible();
    e.get_style_attribute(L"-after-bind");
    e.get_ctl_type();
    return ++n > 400;
  });
  // Whatever tree the damaged markup gave must serialise to markup that a second document can
  // load; the two trees are not compared.
  std::wstring html = doc.root().html();
  Document again;
  again.LoadHtmlW(html);
  doc.root().text();
}

TEST(HtmlRobustness, MutatedPagesAndSheetsNeverCrashOrHang) {
  std::string page = qvtest::ReadFileBytes(qvtest::DataDir() / "htmlayout" / "page.html");
  std::string sheet = qvtest::ReadFileBytes(qvtest::DataDir() / "htmlayout" / "master.css");
  std::mt19937 rng(20261217);
  // The last two bytes begin a three-byte UTF-8 character and go in singly, so edits also leave
  // broken sequences. The sizeof noise - 1 below keeps the terminating null out of the draw.
  const char noise[] = "<>\"'&;/={}[]()!-:#.~*@\\ \n\xE4\xB8";
  for (int round = 0; round < 300; ++round) {
    std::string p = page, c = sheet + "\n@media print{ a{b:c} } @set s { :root{x:y} }";
    int edits = 1 + int(rng() % 12);
    for (int k = 0; k < edits; ++k) {
      // Two edits in three go to the page, the rest to the sheet.
      std::string& t = (rng() % 3) ? p : c;
      // An earlier resize(0) or erase may have emptied the text, and the modulus below would then
      // divide by zero.
      if (t.empty()) continue;
      size_t at = rng() % t.size();
      switch (rng() % 4) {
        case 0:
          // erase stops at the end of the string, so the count needs no bound of its own.
          t.erase(at, 1 + rng() % 20);
          break;
        case 1:
          t.insert(at, 1, noise[rng() % (sizeof noise - 1)]);
          break;
        case 2:
          t[at] = noise[rng() % (sizeof noise - 1)];
          break;
        case 3:
          t.resize(at);
          break;
      }
    }
    // Anything that is not a sheet is answered with the first half of the damaged page, so an
    // included page usually breaks off in mid-markup. The lambda refers to p and c, which are
    // declared before doc and so outlive it.
    Document doc([&](const std::wstring& url, std::string& bytes) {
      bytes = url.find(L".css") != std::wstring::npos ? c : p.substr(0, p.size() / 2);
      return true;
    });
    doc.LoadHtml(p, L"app:/page.html");
    doc.AppendStyleSheet(c);
    // The master sheet is shared by all documents: without the clearing, each round would add its
    // sheet to those of the rounds before.
    htmlayout::ClearMasterCSS();
    htmlayout::AppendMasterCSS(c);
    Exercise(doc);
    // the mutated text also as a selector and as an inline style
    std::wstring sel = qv::Utf8ToWide(p.substr(rng() % (p.size() + 1), 30));
    // The start drawn above may equal p.size(), for which substr gives an empty string; the + 1
    // also keeps the modulus above zero when the edits emptied the page.
    doc.root().find_first(sel);
    element body = doc.root().child(0);
    // The edits may have left the root without a child.
    if (body) {
      body.set_attribute(L"style", qv::Utf8ToWide(c.substr(0, 200)));
      body.get_style_attribute(L"display");
      body.set_html(qv::Utf8ToWide(p.substr(0, p.size() / 3)));
    }
  }
  // Later tests in this process would otherwise be styled by the last round's damaged sheet.
  htmlayout::ClearMasterCSS();
}

TEST(HtmlRobustness, PathologicalInputs) {
  Document doc;
  std::wstring deep;
  // 40,000 opening tags and no closing one: code that recurses once per nesting level would need a
  // stack frame for each.
  for (int i = 0; i < 20000; ++i) deep += L"<div><span>";
  doc.LoadHtmlW(deep);
  EXPECT_TRUE(doc.root().find_first(L"div span div"));
  Exercise(doc);

  const wchar_t* odd[] = {L"<",
                          L"<a",
                          L"<a href='x",
                          L"<!--",
                          L"<!-- x",
                          L"</",
                          L"</>",
                          L"<<<>>>",
                          L"&#xFFFFFFFF;&#0;&#;&",
                          L"<script>",
                          L"<style>a{",
                          L"<table><tr><td><table><tr><td>x</table>y</table>",
                          L"<p><p><p></p></p></p>",
                          L"<a b=c d='e\"f' g=\"h'i\" j k/>",
                          L"<include>",
                          L"<style>@media print {{{{</style><style>}}}}a{b:c</style><style>@set x{</style>"};
  for (auto* s : odd) {
    Document d;
    d.LoadHtmlW(s);
    Exercise(d);
  }
  const wchar_t* bad_selectors[] = {
      L"[", L"[a=",  L"[a=\"b", L":not(", L":not(a",    L":nth-child(", L":nth-child(x)", L"a >", L"> a",
      L",", L"a,,b", L"#",      L".",     L"a::before", L"\\",          L"[a~]"};
  // The deep page is still loaded, so a selector wrongly cut down to its readable part, such as "a
  // >" to "a", is searched for in a real tree.
  for (auto* s : bad_selectors) EXPECT_FALSE(doc.root().find_first(s)) << s;
}

// Pages that include themselves or each other more than once: a parse reads only so
// many includes (256), so such a page loads at once instead of growing exponentially
// with the include depth; a plain chain of includes is read whole.
TEST(HtmlRobustness, IncludesThatMultiply) {
  struct Case {
    const char* name;
    std::map<std::wstring, std::string> pages;  // app:/<name> -> markup
    size_t minMarks, maxMarks;                  // <b> elements the page ends up with
  };
  // 257 marks are the first page's own plus one for each of the 256 includes allowed; the chain
  // stays under the limit with one mark from each of its three pages.
  const Case cases[] = {
      {"itself twice",
       {{L"app:/page.html", "<b></b><include src=page.html></include><include src=page.html></include>"}}, 257,
       257},
      {"each other twice",
       {{L"app:/a.html", "<b></b><include src=b.html></include><include src=b.html></include>"},
        {L"app:/b.html", "<b></b><include src=a.html></include><include src=a.html></include>"}},
       257, 257},
      // eight levels of two includes of the next page: 511 pages unbounded
      {"side by side", {}, 257, 257},
      {"a chain", {{L"app:/a.html", "<b></b><include src=b.html></include>"},
                   {L"app:/b.html", "<b></b><include src=c.html></include>"}, {L"app:/c.html", "<b></b>"}},
       3, 3},
  };
  for (const Case& c : cases) {
    std::map<std::wstring, std::string> pages = c.pages;
    // An empty map stands for the generated pages p0 to p8. Unbounded, p0 is read once, p1 twice
    // and so on to p8 256 times, 511 in all; p9 is not in the map, so the loader refuses it.
    if (pages.empty())
      for (int k = 0; k < 9; ++k)
        pages[L"app:/p" + std::to_wstring(k) + L".html"] =
            "<b></b><include src=p" + std::to_string(k + 1) + ".html></include><include src=p" +
            std::to_string(k + 1) + ".html></include>";
    Document doc([&](const std::wstring& url, std::string& bytes) {
      auto it = pages.find(url);
      if (it == pages.end()) return false;
      bytes = it->second;
      return true;
    });
    // The map is sorted by URL, so the page loaded first is a.html, p0.html or page.html.
    const std::wstring first = pages.begin()->first;
    doc.LoadHtml(pages.begin()->second, first);
    const size_t marks = doc.root().select_all(L"b").size();
    EXPECT_GE(marks, c.minMarks) << c.name;
    EXPECT_LE(marks, c.maxMarks) << c.name;
  }
}

TEST(HtmlRobustness, RandomInputOnAControlsPage) {
  // handlers that rebuild the page while events are under way
  struct Vandal : htmlayout::event_handler {
    explicit Vandal(std::mt19937* rng) : event_handler(htmlayout::HANDLE_ALL), rng(rng) {}
    bool handle_event(element he, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
      // Four draws in sixteen disturb the page and the rest leave it alone, so a round is not over
      // after its first few events.
      switch ((*rng)() % 16) {
        case 0:
          p.heTarget.destroy();
          break;
        case 1:
          he.post_event(0x150);
          break;
        case 2:
          // The root has no parent, nor has a target that was taken out of the page.
          if (p.heTarget.parent()) p.heTarget.parent().set_html(L"<b>gone</b>");
          break;
        case 3:
          p.heTarget.start_timer(5, 1);
          break;
        default:
          break;
      }
      return (*rng)() % 5 == 0;
    }
    bool handle_timer(element he, htmlayout::TIMER_PARAMS&) override { return (*rng)() % 2; }
    std::mt19937* rng;
  };
  std::mt19937 rng(7);
  uint64_t now = 0;
  for (int round = 0; round < 20; ++round) {
    Vandal vandal(&rng);  // outlives the page: elements kept alive by handles still hold it
    qvtest::HtmlFixtureLoader loader;
    Document doc;
    // Time moves only by the additions to now below, so timers do not depend on how fast the
    // machine runs.
    doc.SetClock([&] { return now; });
    qvtest::LoadFixturePage(doc, loader, "controls.html");
    if (round % 2) doc.AttachWindowEventHandler(&vandal);
    for (int step = 0; step < 60; ++step) {
      // Gathered anew at each step, since the step before may have destroyed or replaced any
      // element.
      auto all = doc.root().select_all(L"*");
      if (all.empty()) break;
      element e = all[rng() % all.size()];
      // Attached before this step's input, so the chosen element's handler can already act on it;
      // in even rounds these are the only vandals.
      if (step % 7 == 0) e.attach_event_handler(&vandal);
      switch (rng() % 10) {
        case 0:
          htmlayout::input::Click(e);
          break;
        case 1:
          htmlayout::input::DoubleClick(e);
          break;
        case 2:
          htmlayout::input::RightClick(e);
          break;
        case 3:
          htmlayout::input::TypeText(e, L"ab\n");
          break;
        case 4:
          htmlayout::input::Key(doc, rng() % 120, rng() % 8, wchar_t(rng() % 2 ? L'x' : 0));
          break;
        case 5:
          htmlayout::input::Drag(e, int(rng() % 200) - 100, int(rng() % 200) - 100);
          break;
        case 6:
          // The element is picked blindly, so it may have no such option or be no control at all.
          htmlayout::input::ChooseOption(e, json::value(int(rng() % 4)));
          break;
        case 7:
          htmlayout::input::Hover(e);
          break;
        case 8:
          e.set_value(json::value(int(rng() % 3)));
          e.get_value();
          break;
        case 9:
          e.set_attribute(L"class", L"counting tabs plain");
          break;
      }
      // The clock moves first, by 0 to 19, so that timers can fall due in DoTimers; events posted
      // by the input or by a timer handler are then delivered in the same step.
      now += rng() % 20;
      doc.DoTimers();
      doc.DoPostedEvents();
    }
  }
}

// A page still open when the program ends is released by a static destroyed after the
// engine's selector cache: its searches then must still find what they look for. Run in
// a fresh process of this program, so the page's holder comes before the cache.
struct PageAtExit {
  std::unique_ptr<Document> doc = std::make_unique<Document>();
  ~PageAtExit() {
    // a selector the cache never held, so a dead cache would take it in
    const bool found = static_cast<bool>(doc->root().find_first(L"#late > span.kept"));
    // _Exit ends the process here without running further destructors, so the exit code is the
    // search's answer: 0 when found, 3 when not.
    std::_Exit(found ? 0 : 3);
  }
};

TEST(HtmlRobustness, APageSearchedAsTheProgramEndsFindsItsElements) {
  if (std::getenv("QV_PAGE_AT_EXIT_CHILD")) {
    // Built before the first search, because statics are destroyed in the reverse order of their
    // construction.
    static PageAtExit page;
    page.doc->LoadHtmlW(L"<html><body><div id=late><span class=kept>x</span></div></body></html>");
    // This search puts the selector cache to use while the program still runs, with a selector
    // other than the one the destructor looks for.
    ASSERT_TRUE(page.doc->root().find_first(L"div#late"));
    return;
  }
  // The parent takes this path; the variable it sets sends the child into the branch above.
  EXPECT_EQ(qvtest::RunCaseInFreshProcess("HtmlRobustness.APageSearchedAsTheProgramEndsFindsItsElements",
                                          "QV_PAGE_AT_EXIT_CHILD=1"),
            0);
}

}  // namespace
