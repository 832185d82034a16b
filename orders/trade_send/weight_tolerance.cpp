/*
 * Decides whether a measured weight lies too far from its estimate. The settings' texts are parsed
 * into a WeightTolerance, and the three-argument check applies that to one pair of weights. The
 * two-argument check does the same with the tolerance kept in gTolerance, which is filled on
 * demand and guarded by gMutex. A login-state reset empties it, so the next check reads the
 * settings again.
 */
#include "orders/trade_send/weight_tolerance.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "services/basic_tools/current_user.h"
#include "services/basic_tools/sys_config.h"

namespace TradeSend {

namespace {

std::mutex gMutex;
std::optional<WeightTolerance> gTolerance;

void ForgetTolerance() {
  std::lock_guard<std::mutex> lock(gMutex);
  gTolerance.reset();
}
const BasicTools::LoginStateReset kForgetAtLogout(&ForgetTolerance);

int IntOf(const std::map<std::string, std::string>& m, const char* key) {
  const auto it = m.find(key);
  return it == m.end() ? 0 : std::atoi(it->second.c_str());
}

decimal DecimalOf(const std::map<std::string, std::string>& m, const char* key) {
  const auto it = m.find(key);
  if (it == m.end() || !decimal::IsDecimal(it->second)) return decimal(0);
  return decimal(it->second);
}

}  // namespace

WeightTolerance ParseWeightTolerance(const std::map<std::string, std::string>& m) {
  WeightTolerance t;
  t.below = IntOf(m, "trade_bBelowWeightRange");
  t.less = DecimalOf(m, "trade_WeightLess");
  t.less2 = DecimalOf(m, "trade_WeightLess2");
  const char* ways[] = {"trade_WeightWay", "trade_WeightWay2", "trade_WeightWay3"};
  const char* ranges[] = {"trade_WeightRange", "trade_WeightRange2", "trade_WeightRange3"};
  const char* percents[] = {"trade_WeightPercent", "trade_WeightPercent2", "trade_WeightPercent3"};
  for (int i = 0; i < 3; ++i) t.rules[i] = {IntOf(m, ways[i]), DecimalOf(m, ranges[i]), DecimalOf(m, percents[i])};
  return t;
}

bool IsWeightOutOfRange(const WeightTolerance& t, decimal est, decimal meas) {
  const decimal zero(0);
  if (est < zero) est = zero;
  if (meas < zero) meas = zero;
  if (est == meas) return false;
  if (est > meas && t.below == 2) return false;
  if (est < meas && t.below == 1) return false;
  const decimal diff = est > meas ? est - meas : meas - est;
  int interval = 2;
  // The estimate alone picks the rule, and both bounds are inclusive. With less 1 and less2 5, an
  // estimate of 1 uses rules[0], 5 uses rules[1] and 5.01 uses rules[2]; with less2 0, everything
  // above 1 uses rules[2].
  if (est <= t.less || t.less == zero)
    interval = 0;
  else if (t.less2 != zero && est <= t.less2)
    interval = 1;
  const WeightRule& r = t.rules[interval];
  // An estimate of 2 with percent 5 gives q = 0.1. With range 0.05, way 2 then allows a difference
  // of up to 0.15 inclusive, way 3 up to 0.05 and way 4 up to 0.1.
  const decimal q = est * r.percent / decimal(100);
  switch (r.way) {
    case 0: return diff > r.range;
    case 1: return diff > q;
    case 2: return diff > r.range + q;
    case 3: return diff > r.range || diff > q;
    case 4: return diff > r.range && diff > q;
    default: return false;
  }
}

bool IsWeightOutOfRange(decimal estimated, decimal measured) {
  WeightTolerance t;
  {
    std::unique_lock<std::mutex> lock(gMutex);
    if (!gTolerance) {
      // The lock is released while the settings are read, so other callers do not wait for that.
      // Two early callers may both read; the later result stays.
      lock.unlock();
      const std::vector<std::string> keys = {
          "trade_bBelowWeightRange", "trade_WeightLess",    "trade_WeightWay",      "trade_WeightRange",
          "trade_WeightPercent",     "trade_WeightLess2",   "trade_WeightWay2",     "trade_WeightRange2",
          "trade_WeightPercent2",    "trade_WeightWay3",    "trade_WeightRange3",   "trade_WeightPercent3"};
      const WeightTolerance read = ParseWeightTolerance(BasicTools::GetSysConfigs(keys));
      lock.lock();
      gTolerance = read;
    }
    t = *gTolerance;
  }
  return IsWeightOutOfRange(t, estimated, measured);
}

}  // namespace TradeSend
