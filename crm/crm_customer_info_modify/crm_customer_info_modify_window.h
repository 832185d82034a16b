#pragma once
// "CrmCustomerInfoModify" (CRM修改客户信息): picks one customer label or the six
// self-defined property values for the data mining window's batch; it writes
// nothing. Run modally with the address of a CrmUtils::CustomerInfoModifyRequest.
#include "app/registry/window_classes.h"

namespace CrmUtils {
struct CustomerInfoModifyRequest;
}

class CCrmCustomerInfoModify : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmCustomerInfoModify() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool OnSave(const htmlayout::dom::element&);

  htmlayout::dom::element labelField_;
  CrmUtils::CustomerInfoModifyRequest* request_ = nullptr;
};
