#pragma once
// "CrmCustomerTradeListWindow": the completed orders of one customer and the goods of
// the clicked one. Run modally with a map {CustomerID, TradeID}; a double-clicked
// order's id goes into TradeID and the result is 1.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CCrmCustomerTradeListWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCrmCustomerTradeListWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void ShowAll();
  void OnSearch();
  bool OnRowClick(const htmlayout::dom::element& list, void* params);
  bool OnChoose(const htmlayout::dom::element& list, void* params);
  void OnExport();

  json::value* param_ = nullptr;
  htmlayout::dom::element orders_;
  int customerId_ = 0;
  int tradeId_ = 0;
};
