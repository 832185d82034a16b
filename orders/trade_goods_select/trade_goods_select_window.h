#pragma once
// "TradeGoodsSelectWindow" (包含货品选择): edits the goods conditions of an order
// filter panel. Run modally with a GoodsConditionPickParams; the caller's rows change
// in place (a deletion at once, every listed row on save). 1 means saved, with the
// relation and "仅包含以下货品" written back; anything else leaves them as they were.
#include <vector>

#include "app/registry/window_classes.h"
#include "services/trade_utils/order_dialog_params.h"

class CTradeGoodsSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeGoodsSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnAddGoods();
  void OnAddByCode();
  void OnDeleteGoods();
  // Lists the SKUs in the given order, each with its row's relation; false after
  // "存在无效的货品数据!" for a SKU the goods statement did not return.
  bool ListSpecs(const std::vector<int>& specIds, const GoodsConditionRows* values);

  GoodsConditionPickParams* params_ = nullptr;
  GoodsConditionPickParams own_;
  GoodsConditionRows ownRows_;
  htmlayout::dom::element goodsList_;
};
