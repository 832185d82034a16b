// A platform's print-data answer (Yixun's electronic waybill, Dangdang's cash-on-
// delivery waybill) read into the order row before its waybill is composed.
// Input: the first byte picks the platform, the rest is the answer's text (UTF-8).
//
// Invariants: an accepted answer writes its fields and leaves no refusal code; a
// refused one sets code -1; a Yixun answer too short for its fixed cuts is the one
// failure that raises (std::runtime_error, caught by the load); the row stays a map.
#include <stdexcept>
#include <string>

#include "app/binding/record_binding.h"
#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/waybill_print/platform_print_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const std::wstring answer = qv::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  json::value row = json::value::make_map();
  row.set_item("ShopID", json::value(3));
  row.set_item("TradeNO2", json::value(L"T100"));
  row.set_item("PostID", json::value(L"P1"));
  bool ok = false;
  try {
    ok = data[0] % 2 ? ApplyYixunAnswer(answer, row) : ApplyDangdangAnswer(answer, row);
  } catch (const std::runtime_error&) {
    QV_FUZZ_CHECK(data[0] % 2 == 1);
    return 0;
  }
  QV_FUZZ_CHECK(row.is_map());
  const json::value code = row.get_item("code");
  if (ok) {
    QV_FUZZ_CHECK(!code.is_int() || code.get(0) == 0);
    if (data[0] % 2) QV_FUZZ_CHECK(GetJsonRowField("PackageCount", row).get_chars().size() >= 3);
  } else {
    QV_FUZZ_CHECK(code.is_int() && code.get(0) == -1);
  }
  return 0;
}
