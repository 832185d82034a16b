#pragma once
// "SendBillTemplateDetailWindow": name and disabled flag of one named delivery-note
// template; a new one starts from the shared delivery-note template.
#include "printing/common/template_detail.h"

class CSendBillTemplateDetailWindow : public CTemplateDetailWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const Kind& kind() const override;
  std::vector<int> SameNamed(const std::wstring& name) override;
  json::value InsertExtra() override;
};
