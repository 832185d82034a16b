#pragma once
// "PostageChooseExcelWindow" (选择Excel), the freight statement's sheet chooser: the
// workbook, worksheet and the waybill, fee and weight columns. Parameter: the address
// of the caller's ChooseExcelAnswer; result 1 when confirmed. They only choose; the
// opener reads the workbook.
#include "app/registry/window_classes.h"
#include "money/common/choose_excel.h"

class CPostageChooseExcelWindow : public CChooseExcelWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPostageChooseExcelWindow() override;

 protected:
  std::vector<const char*> ColumnSelects() const override { return {"#postid_col", "#postage_col", "#weight_col"}; }
  void AfterColumnsFilled() override;
  bool CheckOwnColumns() override;
  void WriteOwnColumns(ChooseExcelAnswer& answer) override;
};
