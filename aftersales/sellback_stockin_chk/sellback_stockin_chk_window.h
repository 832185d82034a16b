#pragma once
// "SellbackStockInChkWindow" (退货入库审核, a tab from 售 后 > 退换管理): received returns
// whose stock-in awaits review (status 5); approving the selected stock-ins, review by
// batch, the stock-in document and rejecting a stock-in back to receipt. No parameter.
#include <string>
#include <vector>

#include "aftersales/common/sellback_worklist_frame.h"
#include "app/registry/window_classes.h"
#include "services/trade_utils/trade_types.h"

class CSellbackStockInChkWindow : public CSellbackWorklistFrame {
 public:
  static const WindowClassRegistration& Registration();
  CSellbackStockInChkWindow();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  bool SearchOwnKind(int kind, const std::wstring& text) override;

 private:
  void OnApprove();
  void OnRejectStockIn();
  void OnStockInDetail();
  void OnBatchReview();
};

namespace sellback_stockin_chk {
// Has the server review the stock-ins of the returns; one row (number, reason) per
// refused return. Raises on a database error.
TradeErrorRows ApproveStockIns(const std::vector<int>& ids);
}  // namespace sellback_stockin_chk
