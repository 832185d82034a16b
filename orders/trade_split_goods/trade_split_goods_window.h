#pragma once
// "TradeSplitGoodsWindow" (批量按单品拆分订单): splits one SKU, named by its merchant
// code, out of many orders by SP_TRADE_SPLIT_SPEC_BATCH. Run modally with the address
// of the caller's std::vector<int> of TradeIDs; 1 when at least one order was split,
// 2 when all were refused or no parameter came.
#include <vector>

#include "app/registry/window_classes.h"

class CTradeSplitGoodsWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // More orders than this are refused before anything is sent.
  static constexpr std::size_t kMaxOrders = 500;

 private:
  void OnSplitType();
  void OnPickSpec();
  void OnSplit();
  void Say(const std::wstring& text);

  const std::vector<int>* tradeIds_ = nullptr;
};
