#pragma once
// When a weighed parcel is too far from its estimate: three estimate intervals, each
// with its own way of comparing (difference, ratio, both added, either, both), and a
// switch to alarm only for lighter or only for heavier parcels.
#include <map>
#include <string>

#include "db/decimal.h"

namespace TradeSend {

struct WeightRule {
  int way = 0;      // 0 difference, 1 ratio, 2 difference plus ratio, 3 either, 4 both
  decimal range;    // kg
  decimal percent;  // of the estimate
};

struct WeightTolerance {
  int below = 0;  // 0 both sides, 1 only lighter, 2 only heavier
  decimal less;   // upper estimate of interval 1; 0 every estimate
  decimal less2;  // upper estimate of interval 2; 0 none
  WeightRule rules[3];
};

// From the settings' texts (a value without leading digits or no decimal counts 0).
WeightTolerance ParseWeightTolerance(const std::map<std::string, std::string>& settings);

bool IsWeightOutOfRange(const WeightTolerance& t, decimal estimated, decimal measured);
// With the server's settings, read on the first call after a login.
bool IsWeightOutOfRange(decimal estimated, decimal measured);

}  // namespace TradeSend
