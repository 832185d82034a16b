#pragma once
// Record flags (g_cfg_recordflag): the colour and name a list shows for a FlagID.
#include <string>

struct RecordFlag {
  int FlagID = 0;
  std::wstring FlagName;
  std::wstring BgColor;
};

namespace BasicTools {

// The flag from the process-wide cache; a miss loads every flag of the same type
// in one request. An unknown id gives empty texts (and is remembered as unknown
// until the cache is cleared). A database failure raises and caches nothing.
RecordFlag GetRecordFlag(int flagId);
// Called after flags were edited; the next lookups reload. The logout clears it too.
void ClearRecordFlagCache();

}  // namespace BasicTools
