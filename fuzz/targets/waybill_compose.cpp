// A stored waybill template composed into the print window's page for one order, as
// the preview does: the main page, then the goods pages of its goods block.
// Input: a template text, an order row (a JSON map) and the order's goods rows (a JSON
// array of maps), as length-prefixed pieces (fuzz_target.h), the goods last.
//
// Invariants: composing returns; every placed sprite's box is within the bound the
// composer keeps numbers in (so no position or size overflowed on the way); there are
// no more goods pages than goods rows (or two, for a goods block and no rows).
#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/waybill_print/waybill_compose.h"
#include "services/waybill_template/waybill_template.h"

using htmlayout::dom::element;

namespace {

const wchar_t kPage[] =
    L"<html><head><style>#panel > .panel { position: relative; display: block; }"
    L" .sprite { position: absolute; overflow: hidden; } .temp { display: none; }</style></head><body>"
    L"<div id=panel></div><div class=temp><div class=sprite><div></div><p></p></div>"
    L"<picture class=sprite></picture><div class=panel><picture class=background></picture></div></div>"
    L"</body></html>";

json::value ParseJson(std::string_view text) {
  bool ok = false;
  json::value v = json::value::from_string(qv::Utf8ToWide(text), json::CVT_JSON_LITERAL, &ok);
  return ok ? v : json::value();
}

// A placed sprite's style number: within twice the composer's bound of a million pixels.
void CheckPx(const element& e, const wchar_t* name) {
  const std::wstring v = e.get_style_attribute(name);
  if (v.empty()) return;
  const long long n = std::wcstoll(v.c_str(), nullptr, 10);
  QV_FUZZ_CHECK(n >= -(2ll << 20) && n <= (2ll << 20));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  qvfuzz::Input in(data, size);
  const auto tmpl = ParseWaybillTemplateValue(qv::Utf8ToWide(in.Piece(32768)));
  if (!tmpl) return 0;  // the window refuses it before composing
  const json::value row = ParseJson(in.Piece(8192));
  const json::value goodsValue = ParseJson(in.Rest());
  std::vector<json::value> goods;
  for (int i = 0; goodsValue.is_array() && i < goodsValue.length() && i < 200; ++i)
    goods.push_back(goodsValue.get_item(i));

  htmlayout::Document doc;
  doc.LoadHtmlW(kPage);
  WaybillComposer c;
  c.root = doc.root();
  c.tmpl = *tmpl;
  c.background = L"";
  element container = doc.root().find_first(L"#panel");
  element panel = doc.root().find_first(L".temp > .panel").clone();
  container.append(panel);
  c.ComposeOrderWaybill(goods, panel, row.is_map() ? row : json::value::make_map());

  // the main page, and a goods page per row at most (two for a goods block without rows)
  QV_FUZZ_CHECK(container.children_count() <= 1 + std::max<std::size_t>(goods.size(), 2));
  for (const element& s : container.select_all(L".sprite")) {
    for (const wchar_t* name : {L"left", L"top", L"width", L"height"}) CheckPx(s, name);
    if (element indent = s.find_first(L"div")) {
      CheckPx(indent, L"width");
      CheckPx(indent, L"height");
    }
  }
  return 0;
}
