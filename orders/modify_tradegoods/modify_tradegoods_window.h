#pragma once
// "ModifyTradeGoodsWindow": one goods line of an order awaiting review (quantity,
// remark, goods), opened modally with a json map {TradeID, RecID}. Ends with 1 after
// a save (also when nothing was changed); the change adds to the order's GoodsChanged.
#include "app/registry/window_classes.h"
#include "db/decimal.h"

class CModifyTradeGoodsWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnSelectGoods();
  void OnSellCountLeft();
  void MarkChanged();

  int tradeId_ = 0;
  int recId_ = 0;
  htmlayout::dom::element form_;
  decimal openingCount_;
};

// Line total = quantity × price − discount of the window's goods-line form, written
// with four decimals into [field=SellTotal]. The add-goods dialog uses it too.
void RecalcTradeGoodsTotal(CBaseWindow* window);
