#pragma once
// "PrintInvoiceWindow" (打印发票): the invoice of one order, its title, receiver, goods
// lines and goods total, opened modally by the order query with an int* TradeID.
// Returns nothing; its print button has no printing behind it yet.
#include "app/registry/window_classes.h"

class CPrintInvoiceWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnPrint();

  int tradeId_ = 0;
};
