#pragma once
// "StockInOutDetailWindow": the stock-out and stock-in lines of one SKU in one or all
// warehouses, optionally over a period. Run modally with the value map the stock
// windows send (specid, warehouseid, begin_date, end_date).
#include "app/registry/window_classes.h"
#include "stock/common/stock_movement.h"

class CStockInOutDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CStockInOutDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnExportOut();
  void OnExportIn();
  bool OnOutDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnInDoubleClick(const htmlayout::dom::element& list, void* params);

  htmlayout::dom::element StockinList, StockoutList;
  StockMovementParams DetailParams;
};

namespace stock_movement {
// Opens the document of a double-clicked row (its rec_id) in the detail window named.
void OpenRowDocument(win::HWND owner, void* eventParams, const char* window);
// Exports a bound list with the status texts of stock-ins or stock-outs.
void ExportWithStatusTexts(const htmlayout::dom::element& list, win::HWND owner, bool stockout);
}  // namespace stock_movement
