#pragma once
// "InvalidListWindow": the read-only list of the orders a batch operation refused,
// opened modeless by ShowInvalidList with an InvalidListParams block (title,
// captions, rows). It fills its table once while it is created and returns nothing.
#include "app/registry/window_classes.h"
#include "services/trade_utils/trade_types.h"

class CInvalidListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;

 private:
  void OnParams(const InvalidListParams& params);
};
