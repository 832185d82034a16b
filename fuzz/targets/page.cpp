// A page and its style sheet as the engine loads them (pages of the page archive and
// from the server's templates): markup with includes and linked sheets, a sheet
// appended, and the selector and style queries every window makes.
//
// Invariants: the markup the engine writes out reads back to markup it writes out
// the same way (serialising is a fixed point after one round); every query returns;
// what a view is sent of the page is JSON.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "platform/display/mirror.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/journal.h"

using htmlayout::Document;
using htmlayout::dom::element;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  qvfuzz::Input in(data, size);
  const std::string sheet(in.Piece(16384));
  const std::string page(in.Rest());
  Document doc([&](const std::wstring& url, std::string& bytes) {
    bytes = url.find(L".css") != std::wstring::npos ? sheet : page.substr(0, page.size() / 2);
    return true;
  });
  doc.LoadHtml(page, L"app:/fuzz/page.html");
  doc.AppendStyleSheet(sheet);
  static const wchar_t* const kSelectors[] = {L"#list > tr", L"[field]:not([not_bind])", L"td:nth-child(2)",
                                             L"widget[type=select-dropdown] caption", L"*"};
  for (const wchar_t* s : kSelectors) doc.root().find_first(s);
  unsigned n = 0;
  doc.root().select(L"*", [&](const element& e) {
    e.behaviors();
    e.is_visible();
    e.get_style_attribute(L"display");
    e.get_style_attribute(L"-after-bind");
    e.get_ctl_type();
    return ++n > 300;
  });
  // The page's own text as a selector, as a window's find with a typed key.
  doc.root().find_first(qv::Utf8ToWide(page.substr(0, 40)));

  htmlayout::journal::Enable(doc);
  qvdisplay::MirrorState view;
  qvdisplay::ApplyViewMessage(doc, view, nlohmann::json{{"t", "ready"}});
  QV_FUZZ_CHECK(nlohmann::json::accept(qvdisplay::BuildOpsText(doc, view)));

  const std::wstring once = doc.root().html();
  Document again;
  again.LoadHtmlW(once);
  const std::wstring twice = again.root().html();
  Document third;
  third.LoadHtmlW(twice);
  QV_FUZZ_CHECK(third.root().html() == twice);
  return 0;
}
