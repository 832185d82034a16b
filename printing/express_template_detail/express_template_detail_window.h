#pragma once
// "ExpressTemplateDetailWindow": name, logistics company and disabled flag of one
// named waybill template; a new one copies its company's own layout and picture.
#include "printing/common/template_detail.h"

class CExpressTemplateDetailWindow : public CTemplateDetailWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  const Kind& kind() const override;
  void PrepareForm() override;
  std::vector<int> SameNamed(const std::wstring& name) override;
  json::value InsertExtra() override;
};
