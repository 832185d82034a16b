#include "app/entry/after_loop_steps.h"

#include <vector>

namespace qv {

namespace {
std::vector<AfterLoopStepFn>& Steps() {
  static std::vector<AfterLoopStepFn> steps;
  return steps;
}
}  // namespace

bool RegisterAfterLoopStep(AfterLoopStepFn fn) {
  Steps().push_back(fn);
  return true;
}

void RunAfterLoopSteps() {
  for (AfterLoopStepFn fn : Steps()) fn();
}

}  // namespace qv
