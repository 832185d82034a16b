#pragma once
// Parameter block of the match editor "ApiMatchDetailWindow", run modally by name with
// its address. Exactly one id edits that match (system item and settings); any other
// count edits the settings of all of them. Result 1: saved; the caller reads its rows
// again. The block is the caller's and outlives the modal run; the editor copies it.
#include <vector>

struct ApiMatchDetailParams {
  std::vector<int> RecIDs;
};
