// A bill template as stored on the server (JSON text in g_cfg_sys), parsed and drawn
// by every renderer the print pages and designers use, then read back from a designer
// canvas as a save does.
//
// Invariants: the stored form of a parsed template parses back to the same map and
// stores the same again (a number beyond a double is stored as null); a
// canvas read back and drawn again reads back the same (a template survives being
// saved and reopened any number of times).
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/bill_template/bill_render.h"
#include "services/bill_template/bill_template.h"

using htmlayout::dom::element;

namespace {

const char* const kBlocks[] = {"title", "header", "table", "footer"};

void DrawEverywhere(const json::value& tpl, htmlayout::Document& page) {
  element root = page.root();
  for (const char* key : kBlocks) {
    const json::value block = tpl.get_item(key);
    element b = root.find_first(L"#print");
    RenderBillTemplateBlock(block, b);
    RenderDocumentBillBlock(block, b);
    RenderReturnBillBlock(block, b);
    RenderCollectBillBlock(block, b);
    RenderSortingBillBlock(block, b);
    element d = root.find_first(L"#designer");
    RenderSendBillDesignerBlock(d, block, root);
    RenderCollectDesignerBlock(d, block, root);
    b.set_html(L"");
  }
  BillTableHasGrid(tpl.get_item(kBillTable));
  std::wstring width, left;
  BillTableCentring(tpl.get_item(kBillTable), &width, &left);
}

// Draws each block on a designer canvas and reads it back, as the designer saves.
json::value ThroughCanvas(const json::value& tpl, htmlayout::Document& page) {
  json::value out;
  element canvas = page.root().find_first(L"#canvas");
  for (const char* key : kBlocks) {
    RenderBillDesignerBlock(canvas, tpl.get_item(key));
    ReadBillTemplateBlock(key, canvas, out);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static htmlayout::Document* page = [] {
    auto* d = new htmlayout::Document();
    d->LoadHtmlW(
        L"<html><body style='width:800px'><div block id=print style='width:600px'></div>"
        L"<div block id=designer style='width:600px'></div><div id=barcode_size></div>"
        L"<div block id=canvas style='width:600px'></div></body></html>");
    return d;
  }();
  const json::value tpl = ParseBillTemplate(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string stored = BillTemplateToText(tpl);
  const json::value reread = ParseBillTemplate(std::string_view(stored));
  QV_FUZZ_CHECK(BillTemplateToText(reread) == stored);
  // Only a number beyond a double (read as infinite, stored as null) may change.
  if (stored.find("null") == std::string::npos) QV_FUZZ_CHECK(reread == tpl);
  for (const char* option : {kBillWrapCols, kBillMaxRows, kBillMaxRowsFit, kBillUseTableWidth, kBillUnshowGoods})
    GetBillTemplateOption(tpl, option);

  DrawEverywhere(tpl, *page);
  const json::value once = ThroughCanvas(tpl, *page);
  const json::value twice = ThroughCanvas(once, *page);
  QV_FUZZ_CHECK(twice == once);
  return 0;
}
