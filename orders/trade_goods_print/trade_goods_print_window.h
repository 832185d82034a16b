#pragma once
// "TradeGoodsPrintWindow": the goods lines of orders awaiting shipment, filtered by a
// scanned merchant code or barcode, sorting-bill numbers and order flags, printed as
// one label set per line on a format of the label program, each printed line then
// marked "已打印". A tab of the main window (订  单 > 订单货品打印); no parameter.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CTradeGoodsPrintWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeGoodsPrintWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // At most this many lines are listed at once.
  static constexpr int kMaxLines = 5000;
  // Printed lines are marked in batches of this many.
  static constexpr int kMarkBatch = 100;

 private:
  void LoadPrinters();
  void RestoreFlags();
  void OnScan();
  void OnDeleteChecked();
  void OnClear();
  bool OnRefreshTemplates();
  void OnPrint();
  void OnExport();
  // Red tip, and a message box unless turned off.
  void ErrorTip(const std::wstring& text);
  void UpdateTotal();
  std::vector<htmlayout::dom::element> DataRows() const;
  // Marks the lines "已打印"; false after telling a database failure.
  bool MarkPrinted(const std::vector<int>& recIds);

  htmlayout::dom::element goodsList_;
};
