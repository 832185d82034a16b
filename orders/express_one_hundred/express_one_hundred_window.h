#pragma once
// "ExpressOneHundredWindow": the tracking page of a waybill number. There is no
// embedded browser here: the address opens in the desktop's browser and the
// window shows it. Run modally with a map {PostID, LogisticID}; returns nothing.
#include <string>

#include "app/registry/window_classes.h"

class CExpressOneHundredWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;

  // The tracking page's address for a base address, waybill number and logistics
  // type; empty when the base is no http or https address.
  static std::wstring TrackingAddress(const std::wstring& base, const std::wstring& postId,
                                      const std::wstring& logisticsType);
  // The logistics type of a company: the carrier code kept in CustomerPwd for the
  // platforms' electronic waybills, the company's own code otherwise.
  static bool UsesCarrierCode(const std::wstring& erpCode);
  static std::wstring LogisticsType(const std::wstring& erpCode, const std::wstring& customerPwd);
};
