#pragma once
// "TradeAddGoodsWindow": one SKU added to, or a quantity of it removed from, every
// order of a batch in one server call. Run modally with the address of a
// TradeAddGoodsParams (mode 0 add, above 0 delete); 1 when the server refused no
// order, otherwise the dialog stays open with the refused orders listed.
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/trade_utils/order_dialog_params.h"

class CTradeAddGoodsWindow : public CBaseWindowT<TradeAddGoodsParams> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(TradeAddGoodsParams& params) override;

 private:
  void FillSku(int specId);
  void OnAmountChanged();
  void OnSave();

  std::vector<int> TradeIDs;
  int Mode = 0;
  htmlayout::dom::element GoodsForm;
};
