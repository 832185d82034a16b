#pragma once
// "BarcodePrintFromOrderWindow" (选择单据导入): the documents of one kind (purchase
// orders, stock-ins, stock-outs, arrivals) with their filters and number search, the
// lines of the clicked document, and those lines handed back as (SpecID, quantity)
// pairs. Run modally with the address of an OrderGoodsPickParams; writes nothing.
#include <string>

#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "services/goods_utils/picker_params.h"

namespace order_goods_pick {

// The number search of a kind as a list binding: the statement and its value. Kinds 1
// and 4 are a filter with the number bound, 2 and 3 the number as the by-number
// statement's value. False for another kind.
bool NumberSearch(int kind, const std::wstring& number, std::string* key, json::value* value);
// The purchase-order class filter of an option value (0 and unknown values: none).
db::SqlFilter PurchaseClassFilter(int value);
// The arrival class filter of an option value.
db::SqlFilter ArrivalClassFilter(int value);

}  // namespace order_goods_pick

class CBarcodePrintFromOrderWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CBarcodePrintFromOrderWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindDocuments();
  void FillCauses(const char* selector, const char* key);
  void OnSearch();
  void OnReset();
  bool OnPurchaseClass(const htmlayout::dom::element& he, void* params);
  bool OnArrivalClass(const htmlayout::dom::element& he, void* params);
  bool OnStockType(const htmlayout::dom::element& he, void* params);
  bool OnDocumentClick(const htmlayout::dom::element& he, void* params);
  bool OnDocumentDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnConfirm();

  OrderGoodsPickParams* params_ = nullptr;
  int kind_ = 0;
  htmlayout::dom::element orders_;
  htmlayout::dom::element lines_;
};
