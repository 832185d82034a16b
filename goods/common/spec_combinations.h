#pragma once
// The SKUs a goods gets from ticked spec options: one combination per choice of one
// ticked option in every slot that has one. Id, name and code of a combination come
// from the same options, so an option without a number never shifts another
// combination's code onto a row.
#include <string>
#include <vector>

// One option of a spec class (g_cfg_goodsspec).
struct SpecOptionRecord {
  int OptionID = 0;
  int OptionClassID = 0;
  std::wstring OptionName;
  std::wstring OptionNO;
};

namespace spec_combinations {

struct Combination {
  std::wstring ids;   // OptionIDs joined by "," in slot order (SpecOptionID)
  std::wstring name;  // option names joined without a separator
  std::wstring code;  // option numbers joined without a separator; an empty one adds nothing
};

// Slots in page order, each with its ticked options in the drop-down's order. The
// first slot varies fastest; a slot without a tick is left out. No tick at all gives
// one combination with empty texts.
std::vector<Combination> Combine(const std::vector<std::vector<SpecOptionRecord>>& slots);

// The pieces a drop-down caption shows for its ticked options: "," and blanks both
// separate (a name holding either counts as several).
std::vector<std::wstring> CaptionNames(const std::wstring& caption);

}  // namespace spec_combinations
