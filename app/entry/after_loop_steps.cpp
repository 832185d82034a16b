#include "app/entry/after_loop_steps.h"

#include <vector>

namespace qv {

namespace {
std::vector<AfterLoopStepFn>& AfterLoopSteps() {
  static std::vector<AfterLoopStepFn> steps;
  return steps;
}
}  // namespace

bool RegisterAfterLoopStep(AfterLoopStepFn fn) {
  AfterLoopSteps().push_back(fn);
  return true;
}

void RunAfterLoopSteps() {
  for (AfterLoopStepFn fn : AfterLoopSteps()) fn();
}

}  // namespace qv
