#pragma once
// "PurchaseAlarmProviderWindow" (选择供货商): the provider and the days of sales the
// daily alarm buys for. Run modally with the alarm's json map {SpecID, PurcahseDay,
// ProviderID, HaveProvider, ProviderName}: it offers the SKU's providers (HaveProvider
// 1) or, when it has none, every provider (0); 确定 writes ProviderName, PurcahseDay and
// ProviderID back and ends with 1.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CPurchaseAlarmProviderWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseAlarmProviderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void PickProvider();
  void OnSave();
  void OnCancel();

  json::value* map_ = nullptr;
  bool allProviders_ = false;
};
