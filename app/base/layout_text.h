#pragma once
// The one reader of column-layout texts and catalog Captions fields:
// "(field,caption)(field,caption),(field,caption)". Groups before the first ","
// between groups are shown, the ones after it hidden. Column-width layouts use the
// same groups with a width (pixels or "*") in place of the caption.
#include <string>
#include <string_view>
#include <vector>

struct LayoutGroup {
  std::wstring field;
  std::wstring value;  // caption or width
  bool hidden = false;
};

// Reads groups from the start up to the first place that is no group; text after
// the last group is ignored. A field runs to the first ",", a value to the next
// ")", each at least one character (so a caption holding ")" or a field holding ","
// cannot be written).
std::vector<LayoutGroup> ParseLayoutText(std::wstring_view text);
