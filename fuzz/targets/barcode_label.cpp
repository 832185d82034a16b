// A barcode label template as stored on the server (JSON text in
// g_cfg_barcode_template.Data), read as the designer and the label print read it.
//
// Invariants: what is written from a read template reads back as the same template
// and writes the same text again (a label survives being saved and reopened); every
// element gets a place on the canvas it was saved on; the page sizes are positive
// millimetre texts.
#include <string>

#include "fuzz/fuzz_target.h"
#include "services/bill_template/barcode_label.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const BarcodeLabelTemplate tpl = ReadBarcodeLabel(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string stored = WriteBarcodeLabel(tpl);
  const BarcodeLabelTemplate reread = ReadBarcodeLabel(stored);
  QV_FUZZ_CHECK(WriteBarcodeLabel(reread) == stored);
  QV_FUZZ_CHECK(WriteBarcodeLabel(ReadBarcodeLabel(WriteBarcodeLabel(reread))) == stored);
  for (const std::wstring* mm : {&tpl.page_width, &tpl.page_height}) {
    const std::wstring shown = LabelMmText(*mm, L"60");
    QV_FUZZ_CHECK(!shown.empty() && shown[0] != L'-' && shown != L"0");
  }
  for (const BarcodeLabelSprite& s : tpl.sprites) {
    PlaceLabelSprite(s, tpl.width, tpl.height);
    PlaceLabelSprite(s, 0, 0);
  }
  return 0;
}
