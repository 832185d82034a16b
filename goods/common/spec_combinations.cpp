/*
 * Builds SKU combinations slot by slot, each round extending every combination made so far, and
 * splits drop-down captions into names.
 */
#include "goods/common/spec_combinations.h"

#include "platform/base/textfuncs.h"

namespace spec_combinations {

std::vector<Combination> Combine(const std::vector<std::vector<SpecOptionRecord>>& slots) {
  // Starts from one empty combination, since with none the first slot would have nothing to
  // extend.
  std::vector<Combination> out(1);
  for (const std::vector<SpecOptionRecord>& slot : slots) {
    if (slot.empty()) continue;
    std::vector<Combination> next;
    next.reserve(out.size() * slot.size());
    // Options outside, earlier combinations inside makes the first slot vary fastest: slots {A,B}
    // and {1,2} give A1, B1, A2, B2.
    for (const SpecOptionRecord& option : slot)
      for (const Combination& before : out) {
        Combination c = before;
        const std::wstring id = std::to_wstring(option.OptionID);
        c.ids = c.ids.empty() ? id : c.ids + L"," + id;
        c.name += ::Trim(option.OptionName);
        c.code += ::Trim(option.OptionNO);
        next.push_back(std::move(c));
      }
    out = std::move(next);
  }
  return out;
}

std::vector<std::wstring> CaptionNames(const std::wstring& caption) {
  std::vector<std::wstring> out;
  std::wstring piece;
  const auto flush = [&] {
    const std::wstring t = ::Trim(piece);
    if (!t.empty()) out.push_back(t);
    piece.clear();
  };
  for (wchar_t ch : caption) {
    if (ch == L',' || ch == L' ' || ch == L'\t' || ch == L'\u3000') flush();
    else piece += ch;
  }
  // The last piece has no separator after it to flush it.
  flush();
  return out;
}

}  // namespace spec_combinations
