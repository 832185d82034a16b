// A waybill template: a ".wlt" file a user imports into the designer, and the template
// text stored on the server that the designer, the print window and the log read.
// Input: the first byte picks the form (even: .wlt bytes, odd: stored text in UTF-8).
//
// Invariants: an accepted file's stored text, exported and imported again, stores the
// same text; the stored text is a fixed point of reading and writing and carries no
// null; a stored text read and written becomes a fixed point after one round; reading
// the add-on page and the log text of any stored text returns.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/waybill_template/waybill_template.h"
#include "services/waybill_template/waybill_template_design.h"

namespace {

bool HasNull(const json::value& v) {
  if (v.is_null()) return true;
  for (int i = 0; (v.is_map() || v.is_array()) && i < v.length(); ++i)
    if (HasNull(v.get_item(i))) return true;
  return false;
}

void CheckFixedPoint(const std::wstring& text) {
  const auto read = ReadWaybillTemplate(text);
  if (!read) return;
  const std::wstring once = WriteWaybillTemplate(*read);
  const auto again = ReadWaybillTemplate(once);
  QV_FUZZ_CHECK(again.has_value());
  const std::wstring twice = WriteWaybillTemplate(*again);
  QV_FUZZ_CHECK(WriteWaybillTemplate(*ReadWaybillTemplate(twice)) == twice);
  QV_FUZZ_CHECK(twice == once);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kWltMaxBytes + 2) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    std::wstring error;
    const auto stored = ImportWaybillTemplateFile(bytes, &error);
    if (!stored) {
      QV_FUZZ_CHECK(!error.empty());
      return 0;
    }
    const auto value = ParseWaybillTemplateValue(*stored);
    QV_FUZZ_CHECK(value && !HasNull(*value));
    CheckFixedPoint(*stored);
    QV_FUZZ_CHECK(WriteWaybillTemplate(*ReadWaybillTemplate(*stored)) == *stored);
    if (const auto wlt = ExportWaybillTemplateFile(*stored)) {
      std::wstring again_error;
      QV_FUZZ_CHECK(ImportWaybillTemplateFile(*wlt, &again_error) == stored);
    }
    WaybillTemplateLogEvents(L"导入物流单模板：", 7, false, 9, *stored);
    return 0;
  }
  const std::wstring text = qv::Utf8ToWide(bytes);
  CheckFixedPoint(text);
  WaybillAddInfoValue(text);
  WaybillTemplateLogEvents(L"保存物流单模板：", 1, true, 0, text);
  std::wstring kept, error;
  WaybillTemplateFromWlt(WaybillTemplateToWlt(text), &kept, &error);
  return 0;
}
