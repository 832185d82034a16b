#pragma once
// "PurchaseOrderSelectBatchWindow" (选择采购单): ticks several open purchase orders of
// one provider for the batch arrival check. Run modally with the address of a json map
// holding "Provider" (an integer) and "OrderID" (empty text); on 确定 with every ticked
// order passing its checks, "OrderID" becomes their ids joined by "," in list order and
// the window ends with 1. Without a provider it ends at once with 2.
#include <string>
#include <vector>

#include "db/sql/sql_filter.h"
#include "purchase/purchase_order_select/purchase_order_select_window.h"

namespace purchase_order_select_batch {
// The open orders (执行中 or 部分到货) of the provider with a warehouse the client handles.
db::SqlFilter BaseCondition(int providerId);
// The ids a picker left in the map's "OrderID", in their order; anything that is no
// positive integer is dropped, so only integers ever reach a statement.
std::vector<int> ParseOrderIds(const std::wstring& text);
}  // namespace purchase_order_select_batch

// Shares the single picker's row click, searches, warehouse filter and order checks.
class CPurchaseOrderSelectBatchWindow : public CPurchaseOrderSelectWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  bool Confirm();
  void CancelSearch();
  void OnSearchCauseChanged();
};
