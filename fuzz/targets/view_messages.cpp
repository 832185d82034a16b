// Messages from the web view's bridge (one JSON text a line) applied to a page with
// the usual controls, as the display back-end applies them, the view's operations built
// after each one.
//
// Invariants: a message of any shape is applied or refused, a failure inside stays an
// exception the back-end catches (never a crash); what the view is sent after each
// message is JSON.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/display/mirror.h"
#include "platform/htmlayout/htmlayout.h"
#include "platform/htmlayout/journal.h"

using htmlayout::Document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  Document doc;
  doc.LoadHtmlW(
      L"<html><body><div id=form><input id=name value='abc'/><input type=password id=pw/>"
      L"<input type=checkbox id=tick/><input type=radio name=r/><input type=radio name=r checked/>"
      L"<select id=kind><option value=1>one</option><option value=2 selected>two</option></select>"
      L"<widget type=select-dropdown id=dd><caption>x</caption><popup><option>a</option></popup></widget>"
      L"<textarea id=memo>line</textarea><input type=date id=day value='2026-01-02'/>"
      L"<button id=ok>确定</button><menu><li>菜单<popup><li>子项</li></popup></li></menu></div>"
      L"<table class=listview id=list><tr><th>编号</th><th>名称</th></tr>"
      L"<tr><td>1</td><td>甲</td></tr><tr><td>2</td><td>乙</td></tr></table></body></html>");
  htmlayout::journal::Enable(doc);
  qvdisplay::MirrorState view;
  qvdisplay::ApplyViewMessage(doc, view, nlohmann::json{{"t", "ready"}});
  QV_FUZZ_CHECK(nlohmann::json::accept(qvdisplay::BuildOpsText(doc, view)));
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  int messages = 0;
  for (size_t at = 0; at < all.size() && messages < 64;) {
    size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    const nlohmann::json msg = nlohmann::json::parse(all.substr(at, end - at), nullptr, false);
    at = end + 1;
    if (msg.is_discarded()) continue;
    ++messages;
    try {
      qvdisplay::ApplyViewMessage(doc, view, msg);
      if (doc.HasPostedEvents()) doc.DoPostedEvents();
    } catch (const nlohmann::json::exception&) {
      // the back-end catches a handler's failure
    }
    QV_FUZZ_CHECK(nlohmann::json::accept(qvdisplay::BuildOpsText(doc, view)));
  }
  return 0;
}
