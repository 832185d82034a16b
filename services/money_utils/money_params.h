#pragma once
// Parameters the money windows hand each other.
#include <string>

// The due the quick receipt and payment dialog settles; the opener keeps it alive for
// the modal run.
struct QuickDueParam {
  int DueID = 0;
  std::wstring DueType;  // "应收" or "应付"
};
