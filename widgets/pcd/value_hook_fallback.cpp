// Stand-in for the value hook's switch until the field widgets' own definitions are
// linked in; theirs are strong and take over.
#include "widgets/pcd/pcd.h"

namespace {
bool g_fallbackHookEnabled = true;
}

__attribute__((weak)) void SetValueHookEnabled(bool enabled) { g_fallbackHookEnabled = enabled; }
__attribute__((weak)) bool IsValueHookEnabled() { return g_fallbackHookEnabled; }
