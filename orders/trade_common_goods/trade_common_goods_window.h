#pragma once
// "TradeCommonGoodsWindow" (自定义拆分): splits many orders at once by the same pieces
// of their common SKUs, repeated a number of times; a saved scheme fills the pieces.
// Run modally with the address of the caller's std::vector<int> of TradeIDs, after
// the caller filled the session's temp_trades_common_goods (SP_TRADE_COMMON_GOODS).
// 1 when at least one order was split; 2 when all were refused or no parameter came.
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"

class CTradeCommonGoodsWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeCommonGoodsWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadCommonGoods();
  void OnSplit();
  void OnEditSchemes();
  void OnLoadScheme();
  void Say(const std::wstring& text);

  htmlayout::dom::element list_;
  const std::vector<int>* tradeIds_ = nullptr;
};
