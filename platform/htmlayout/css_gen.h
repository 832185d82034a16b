#pragma once
// Generation counter of the process-wide master sheet (engine-internal).
#include "platform/base/textconv.h"

namespace htmlayout::css {
unsigned MasterGeneration();
}
