#include "app/entry/startup_steps.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qv {

namespace {

struct Step {
  int order;
  std::string name;
  StartupStepFn fn;
};

// Function-local: registrations run during static initialisation, in any order of
// the translation units.
std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

}  // namespace

bool RegisterStartupStep(int order, const char* name, StartupStepFn fn) {
  if (!fn) return false;
  Steps().push_back({order, name ? name : "", fn});
  return true;
}

void RunStartupSteps() {
  std::vector<Step> steps = Steps();
  std::stable_sort(steps.begin(), steps.end(),
                   [](const Step& a, const Step& b) { return a.order < b.order; });
  for (const Step& s : steps) s.fn();
}

}  // namespace qv
