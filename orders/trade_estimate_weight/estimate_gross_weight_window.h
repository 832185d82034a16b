#pragma once
// "EstimateGrossWeightWindow": the parcel weight of one order (`int*` order id): the
// goods lines' weights plus the weight of the package used automatically. Read-only;
// returns nothing.
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CEstimateGrossWeightWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Fill();
  void OnClose();

  int tradeId_ = 0;
  htmlayout::dom::element goodsList_;
  decimal goodsWeight_;
};
