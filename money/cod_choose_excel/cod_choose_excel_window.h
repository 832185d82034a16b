#pragma once
// "CodChooseExcelWindow" (选择Excel), a dialog run by the cash-on-delivery settlement:
// the workbook, worksheet and waybill column of its import. Parameter: the address of
// the caller's ChooseExcelAnswer; result 1 when confirmed.
#include "app/registry/window_classes.h"
#include "money/common/choose_excel.h"

class CCodChooseExcelWindow : public CChooseExcelWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCodChooseExcelWindow() override;
};
