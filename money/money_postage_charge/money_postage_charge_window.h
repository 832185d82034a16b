#pragma once
// "MoneyPostageChargeWindow" (货运费结算), a tab: one logistics company's open freight
// bills, of a period or of its imported statement, settled into one payable.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CMoneyPostageChargeWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyPostageChargeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnAddBill();
  void OnSave();
  void OnReset();
  void OnShowDetail();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* prm);
  void OnLinkedOperation();
  void OnCancelBills();
  void OnImport();
  // `ask`: the user is asked first whether the list may go.
  void Import(bool ask);
  // Import mode on a connection other than the import's: its table is gone, so what the
  // list reads under that name is no longer the statement.
  bool ImportLost();
  void OfferImportAgain();
  void OnExport();
  void BindBillList();
  void ShowTotals();
  void ShowImportedCompany();
  void ShowDetail(const htmlayout::dom::element& row);

  htmlayout::dom::element list_;
  std::wstring begin_, end_;
  std::wstring threshold_ = L"0";  // of the last import
  int company_ = 0;
  bool importMode_ = false;
  long long importConnection_ = 0;  // the connection whose table holds the import
};
