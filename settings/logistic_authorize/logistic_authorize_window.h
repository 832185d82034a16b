#pragma once
// "LogisticAuthorizeWindow": the e-waybill account of one logistics company, in the
// form its interface code (ErpLogisticCode) asks for. Run modally by the logistics
// catalogue with the address of the company's LogisticID; 1 after a save. Stored
// passwords never reach the page: an empty password field keeps the stored one.
#include <string>

#include "app/common/change_outcome.h"
#include "app/registry/window_classes.h"

namespace logistic_authorize {
struct Variant;
}

class CLogisticAuthorizeWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnAddress();
  void OnSelectionChanged();
  void ShowCarrierRows();
  void ShowInsuranceRows();
  void ShowAddressButton();
  void LayOut();
  void AfterLoad();
  bool InsuredValueValid();
  void Write();

  int LogisticID = 0;
  std::wstring ErpLogisticCode;
  std::wstring loadedCarrier_;
  std::wstring loadedMonthCard_;
  const logistic_authorize::Variant* variant_ = nullptr;
  change_outcome::LoadedRecord loaded_;  // the stored account as the form shows it
};
