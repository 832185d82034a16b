#pragma once
// "sell_detail" (销售明细账): every shipped goods line over a limited date range, paged by
// the server's SP_SALES_DETAIL_QUERY, with the totals it leaves in the session.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace sell_detail {

// The refusal of a range of `days` whole days under the day limit (0 or less: 90), or "".
std::wstring CheckDayRange(int days, int limit);

}  // namespace sell_detail

class CSellDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnSeeTel();
  void OnSelectCustomer();
  void OnSelectGoods();
  void ClearCustomer();
  void ClearGoods();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  // SET, bind and totals on the UI thread's session, in this order.
  void Bind(const std::wstring& query);
  void RefreshTotals();

  int customerId_ = 0;
  int goodsId_ = 0;
  htmlayout::dom::element list_;
  bool zeroCostProfit_ = false;
};
