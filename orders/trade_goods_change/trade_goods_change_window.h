#pragma once
// "TradeChangeGoodsWindow": replaces one SKU by another SKU or pack in many orders,
// both named by merchant code. Run modally with the address of the order id list;
// 1 when the server refused no order, otherwise the dialog stays open.
#include <vector>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"

class CTradeChangeGoodsWindow : public CBaseWindowT<std::vector<int>> {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(std::vector<int>& ids) override;

 private:
  void OnPickOut();
  void OnPickIn();
  void OnPickPackIn();
  void OnSave();
  void PickSku(const char* field);
  void WriteSpecCode(int specId, const char* field);

  std::vector<int> tradeIds_;
};
