#pragma once
// "RecordSorterWindow" (二次分拣单): the secondary-sorting desk, a tab of the main
// window (订单 > 二次分拣), without parameter or result. Scanned orders awaiting
// shipment make one batch for one picker; the batch is saved through
// SP_RECORD_SORTER and printed as a sorting bill with a slot per order.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CRecordSorterWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CRecordSorterWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnGetPicker();
  void OnAddOrders();
  void OnDeleteChecked();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnClear();
  void OnExport();
  void OnPrint();
  void OnPrinterSetting();
  void OnSave();
  void OnNewBatch();
  void OnReset();
  void OnSorterSwitch();

  void FocusLater(const char* selector);
  void EmptyAndFocus(const char* selector);
  void Recount();
  void ClearRows();
  std::vector<int> BatchIds() const;
  // One call of the procedure: 0 saved, >0 refused (message shown), <0 database error.
  int CallRecordSorter(const std::wstring& pickerName, const std::string& ids);

  htmlayout::dom::element list_;
  int completedToo_ = 0;
  int pickerId_ = 0;
  bool editMode_ = true;
};
