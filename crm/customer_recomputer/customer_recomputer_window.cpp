#include "crm/customer_recomputer/customer_recomputer_window.h"

#include "app/registry/window_registry.h"

const WindowClassRegistration& CCustomerReCoumputer::Registration() {
  static const WindowClassRegistration r{"CustomerReCoumputer", "CCustomerReCoumputer",
                                         L"crm/customer_recomputer.html", L"客户档案", 400, 200,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CCustomerReCoumputer::~CCustomerReCoumputer() = default;

void CCustomerReCoumputer::OnCreate(void* param) { customerId_ = static_cast<int*>(param); }

bool CCustomerReCoumputer::HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) {
  return CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CCustomerReCoumputer);
