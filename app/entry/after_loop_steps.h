#pragma once
// Steps that services above the entry register statically and the entry runs
// once the message loop has ended, before the remaining windows are destroyed
// (readers that post to windows are stopped there).
namespace qv {

using AfterLoopStepFn = void (*)();

bool RegisterAfterLoopStep(AfterLoopStepFn fn);
// Runs every registered step, in registration order.
void RunAfterLoopSteps();

}  // namespace qv
