// Texts stored on the server that the client takes apart: column layouts and catalog
// captions "(field,caption)...", the placeholders "{.name.}" of customer messages and
// the id lists of stock-sync rules. Input: the first byte picks the reader, the rest is
// the text in UTF-8.
//
// Invariants: layout groups hold a field without "," and a value without ")" after
// their first character, shown ones before hidden ones, and written back in the same notation they read the same;
// every placeholder name found is in the text as written, each finds its value when
// all have one, and filling none changes nothing; an id list written and read again is the same
// list, read alike from its narrow and its wide form.
#include <string>

#include "app/base/layout_text.h"
#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/api_utils/stock_sync.h"
#include "services/crm_utils/crm_macros.h"

namespace {

void Layout(const std::wstring& text) {
  const std::vector<LayoutGroup> groups = ParseLayoutText(text);
  std::wstring written;
  bool hidden = false;
  for (const LayoutGroup& g : groups) {
    QV_FUZZ_CHECK(!g.field.empty() && !g.value.empty());
    // the first character of each is taken whatever it is: "(,,x)" is the field ","
    QV_FUZZ_CHECK(g.field.find(L',', 1) == std::wstring::npos && g.value.find(L')', 1) == std::wstring::npos);
    QV_FUZZ_CHECK(!hidden || g.hidden);
    if (g.hidden && !hidden) written += L",";
    hidden = g.hidden;
    written += L"(" + g.field + L"," + g.value + L")";
  }
  const std::vector<LayoutGroup> again = ParseLayoutText(written);
  QV_FUZZ_CHECK(again.size() == groups.size());
  for (size_t i = 0; i < again.size(); ++i)
    QV_FUZZ_CHECK(again[i].field == groups[i].field && again[i].value == groups[i].value &&
                  again[i].hidden == groups[i].hidden);
}

void Macros(const std::wstring& text) {
  CrmUtils::TemplateMacroNames names;
  QV_FUZZ_CHECK(CrmUtils::ParseTemplateMacros(text, names) == static_cast<int>(names.size()));
  CrmUtils::TemplateMacroMap values;
  for (const std::wstring& n : names) {
    QV_FUZZ_CHECK(text.find(L"{." + n + L".}") != std::wstring::npos);
    values[n] = L"v";
  }
  std::wstring same = text;
  QV_FUZZ_CHECK(CrmUtils::FillTemplateMacros({}, same, names) == 0 && same == text);
  std::wstring filled = text;
  QV_FUZZ_CHECK(CrmUtils::FillTemplateMacros(values, filled, names) == static_cast<int>(names.size()));
  CrmUtils::IsMailMacro(text);
  CrmUtils::IsSmsMacro(text);
  CrmUtils::IsTradeSmsMacro(text);
}

void Ids(std::string_view text) {
  const std::vector<int> ids = ApiUtils::ParseIdList(text);
  QV_FUZZ_CHECK(ApiUtils::ParseIdList(qv::Utf8ToWide(text)) == ids || qv::WideToUtf8(qv::Utf8ToWide(text)) != text);
  const std::string joined = ApiUtils::JoinIdList(ids);
  QV_FUZZ_CHECK(ApiUtils::ParseIdList(joined) == ids);
  QV_FUZZ_CHECK(ApiUtils::JoinIdList(ApiUtils::ParseIdList(joined)) == joined);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Layout(qv::Utf8ToWide(text)); break;
    case 1: Macros(qv::Utf8ToWide(text)); break;
    default: Ids(text); break;
  }
  return 0;
}
