#pragma once
// "MoneyCodlistChargeWindow" (货到付款结算), a tab: cash-on-delivery bills of one
// logistics company gathered in the list (a period, single waybills, a waybill sheet),
// checked row by row and settled into one receivable. The list is the working set.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CMoneyCodlistChargeWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyCodlistChargeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The import's rows for these waybills (a sheet's column in order); false on a
  // database error, the rows added so far staying.
  bool AppendSheetWaybills(const std::vector<std::wstring>& waybills);

 private:
  void OnSearch();
  void OnAddBill();
  void OnSave();
  void OnReset();
  void OnShowDetail();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* prm);
  void OnLinkedOperation();
  void OnCancelBills();
  void OnDropRows();
  void OnImport();
  void OnExport();
  void UpdateTotals();
  // A row that came from the server; else its 提示 says so.
  bool CheckValid(const htmlayout::dom::element& row);
  htmlayout::dom::element AppendTemplateRow();

  htmlayout::dom::element list_;
};
