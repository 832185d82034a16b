#include "services/basic_tools/record_flag.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "services/basic_tools/current_user.h"

namespace BasicTools {

namespace {

struct FlagCache {
  std::mutex mutex;
  std::unordered_map<int, RecordFlag> flags;
  // Lists ask for ids without a flag (0 above all) on every row; each costs one
  // request only once.
  std::unordered_map<int, bool> unknown;
  unsigned generation = 0;  // a clear while a load runs drops that load
};

FlagCache& Cache() {
  static FlagCache cache;
  return cache;
}

const LoginStateReset kClearFlagsAtLogout(&ClearRecordFlagCache);

}  // namespace

RecordFlag GetRecordFlag(int flagId) {
  FlagCache& c = Cache();
  unsigned generation;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.flags.find(flagId);
    if (it != c.flags.end()) return it->second;
    if (c.unknown.count(flagId)) return RecordFlag{flagId, {}, {}};
    generation = c.generation;
  }
  // The request runs without the lock: other threads keep reading the cache.
  std::vector<RecordFlag> loaded;
  {
    RecordFlag f;
    soci::indicator idInd, colorInd, nameInd;
    int id = flagId;
    soci::statement st =
        (PrepareSql(
             *CreateDbConnection(),
             "SELECT FlagID,BgColor,FlagName  FROM  g_cfg_recordflag where FlagType IN (SELECT FlagType FROM "
             "g_cfg_recordflag WHERE FlagID=:FlagID)"),
         soci::into(f.FlagID, idInd), soci::into(f.BgColor, colorInd), soci::into(f.FlagName, nameInd),
         soci::use(id, "FlagID"));
    st.execute();
    while (st.fetch())
      if (idInd == soci::i_ok) loaded.push_back(f);
  }
  RecordFlag result{flagId, {}, {}};
  std::lock_guard<std::mutex> lock(c.mutex);
  for (const RecordFlag& f : loaded) {
    if (f.FlagID == flagId) result = f;
    if (generation == c.generation) c.flags[f.FlagID] = f;
  }
  if (result.BgColor.empty() && result.FlagName.empty() && generation == c.generation &&
      !c.flags.count(flagId))
    c.unknown[flagId] = true;
  return result;
}

void ClearRecordFlagCache() {
  FlagCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.flags.clear();
  c.unknown.clear();
  ++c.generation;
}

}  // namespace BasicTools
