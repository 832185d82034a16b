#pragma once
// The base of every concrete window. Its command handling, event map and element
// helpers come with the window base class; here it carries the creation defaults.
#include "app/framework/cool_window.h"

class CBaseWindow : public htmlayout::CCoolWindow {
public:
  CBaseWindow() = default;
  bool ModalFlag = false;
};
