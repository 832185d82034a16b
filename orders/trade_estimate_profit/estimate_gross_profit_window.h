#pragma once
// "EstimateGrossProfitWindow": received amount minus compensation refund minus goods
// cost of one order (`int*` order id), with the profit the server recorded once the
// order is completed. Read-only; returns nothing.
#include "app/registry/window_classes.h"

class CEstimateGrossProfitWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Fill();
  void OnClose();

  int tradeId_ = 0;
};
