#pragma once
// "OriTradeDetailWindow": one platform order read-only ("原始单明细"), its form and
// its goods lines, run modally with an `int*` BillID by the original orders window.
// Returns nothing the caller uses.
#include "app/registry/window_classes.h"

class COriTradeDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
};
