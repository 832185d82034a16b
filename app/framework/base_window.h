#pragma once
// The window base class lives with the base window commands.
#include "app/base/base_window.h"
