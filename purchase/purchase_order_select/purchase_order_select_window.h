#pragma once
// "PurchaseOrderSelectWindow" (选择采购单): picks one purchase order that is still
// open for goods. Run modally with the address of a json map whose "OrderState" is 0
// (orders 执行中 or 部分到货) or -1 (any state); on a double click that passes the
// checks it writes the order's head fields into the same map (PurchaseOrderPickKeys
// in services/purchase_utils/purchase_params.h) and ends with 1.
#include <string>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace purchase_order_select {

// Orders of the state filter (0: 执行中 or 部分到货, -1: any) with at least one warehouse
// the client handles itself.
db::SqlFilter BaseCondition(int orderState);
// The list statements by the page's field rights: users who may not see money get
// statements without it, so neither the list nor what is read from it holds it.
const char* OrderListKey(const htmlayout::dom::element& body);
const char* OrderLinesKey(const htmlayout::dom::element& body);
// Binds the first page of `list` with `extra` followed by `base`.
void BindOrderList(const htmlayout::dom::element& list, const htmlayout::dom::element& body,
                   const db::SqlFilter& base, const db::SqlFilter& extra = {});
// Shows the lines of the order in `row`; false when `row` is no order row.
bool ShowOrderLines(const htmlayout::dom::element& lines, const htmlayout::dom::element& body,
                    const htmlayout::dom::element& row);

}  // namespace purchase_order_select

class CPurchaseOrderSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseOrderSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The order list bound with the base condition and `extra` in front of it.
  void BindOrderList(const db::SqlFilter& extra = {});
  // A click on an order row: its lines in the goods list.
  bool OnOrderRowClick(const htmlayout::dom::element& he, void* params);

 protected:
  // Finds the two lists and builds the base condition from the caller's map.
  void AttachLists(json::value* param);
  // False with the message shown when the order has no lines or blocked goods; the
  // messages start with `which` ("该采购单" or the order's number).
  bool CheckOrder(int orderId, const std::wstring& which, const wchar_t* emptyTail);
  // The searches and the warehouse filter both pickers run alike.
  void OnSearch();
  void OnWarehouse();

  htmlayout::dom::element list_;
  htmlayout::dom::element detail_;
  htmlayout::dom::element body_;
  db::SqlFilter base_;
  json::value* param_ = nullptr;

 private:
  bool OnOrderRowDoubleClick(const htmlayout::dom::element& he, void* params);
  void OnSearchCancel();
  void OnSearchCause();
  void OnProvider();
};
