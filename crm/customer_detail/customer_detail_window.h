#pragma once
// "CrmCustomerDetailWindow": one customer's base data, consumption statistics, ratings
// and notes. Run modally with the address of an int CustomerID (null: a new customer);
// 1 after a save.
#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

class CCrmCustomerDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmCustomerDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindForm();
  void OnSave();
  // The save's checks and writes, told; kUnknown when the list must be read again.
  change_outcome::Told Save();
  void OnRecommender();
  void OnProvince();
  void OnCity();
  void OnAddNote();
  void OnModifyNote();
  void OnDeleteNote();
  bool OnTab(const htmlayout::dom::element& tabs, void* params);

  htmlayout::dom::element form_, notes_;
  int customerId_ = 0;
  change_outcome::LoadedRecord loaded_;  // the stored customer as the form shows it
};
