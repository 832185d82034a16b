#pragma once
// Start-up steps that areas above the shell register statically (the cell
// transforms, the after-bind decorators) and the entry runs in order before the
// window class is registered.
namespace qv {

using StartupStepFn = void (*)();

// Orders of the known steps; steps of equal order run in registration order.
constexpr int kStartupCellTransforms = 100;
constexpr int kStartupAfterBindHandlers = 200;
constexpr int kStartupLoginHooks = 300;

bool RegisterStartupStep(int order, const char* name, StartupStepFn fn);
// Runs every registered step, lowest order first.
void RunStartupSteps();

}  // namespace qv

#define QV_STARTUP_STEP_CAT2(a, b) a##b
#define QV_STARTUP_STEP_CAT(a, b) QV_STARTUP_STEP_CAT2(a, b)
// Registers fn as a start-up step from a source file of any area.
#define QV_STARTUP_STEP(order, name, fn)                              \
  static const bool QV_STARTUP_STEP_CAT(qv_startup_step_, __LINE__) = \
      ::qv::RegisterStartupStep(order, name, fn)
