#pragma once
// The preview windows of stock bills: "StockinPrintWindow", "StockoutPrintWindow" and
// "StockTransferPrintWindow", run modally by the print entries of services/stock_bill/
// with a PrintRequestRecord. They show every document as a bill; result 1 once printed.
#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/stock_bill/stock_bill.h"

class CStockBillPrintWindow : public CBaseWindowT<PrintRequestRecord> {
 public:
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;
  bool Loaded() const { return loaded_; }

 protected:
  virtual StockBillKindId KindId() const = 0;
  void OnParams(PrintRequestRecord& request) override;

 private:
  void OnPrintClick();
  void OnPrinterSetting();
  void OnCancel();

  StockBillData data_;
  bool loaded_ = false;  // documents and layout both in place
};

class CStockinPrintWindow : public CStockBillPrintWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  StockBillKindId KindId() const override { return StockBillKindId::Stockin; }
};

class CStockoutPrintWindow : public CStockBillPrintWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  StockBillKindId KindId() const override { return StockBillKindId::Stockout; }
};

class CStockTransferPrintWindow : public CStockBillPrintWindow {
 public:
  static const WindowClassRegistration& Registration();

 protected:
  StockBillKindId KindId() const override { return StockBillKindId::Transfer; }
};
