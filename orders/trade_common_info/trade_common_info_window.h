#pragma once
// "TradeCommonInfoModifyWindow": changes shop, warehouse, charge type, order type,
// flag, salesman and invoice switch (and, for cash on delivery, the logistics
// company) of the review's ticked orders one by one. Run modally with the address of
// a TradeCommonInfoModifyParam; 1 when any order was changed, else 2.
#include <string>
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/trade_utils/order_dialog_params.h"
#include "services/trade_utils/trade_types.h"

class CTradeCommonInfoModifyWindow : public CBaseWindowT<TradeCommonInfoModifyParam> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(TradeCommonInfoModifyParam& params) override;

 private:
  void FillOptions();
  void OnSave();
  // The log line naming the controls whose shown value changed since opening.
  std::wstring ChangeLog() const;
  void PatchReviewRow(int tradeId, bool logisticApplied, int logistic, int shop, int warehouse);

  std::vector<int> tradeIds_;
  htmlayout::dom::element tradeList_, logisticSelect_;
};

// The code that answers the cash-on-delivery company of a shop (-1 for none chosen):
// the shop's own setting, else the common one; 0 when neither is set.
int CodLogisticForShop(int shop);
