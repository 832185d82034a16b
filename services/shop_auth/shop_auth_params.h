#pragma once
// The parameter of the manual key entry dialog ("TBAppInputWindow"); the opener keeps
// it alive until the dialog has read it during creation.
#include <cstdint>

struct ShopAuthInputParam {
  std::int32_t ShopID = 0;
  // 0: application keys only (closes at once for platforms above 4); 1: full entry.
  std::uint8_t Mode = 1;
};
