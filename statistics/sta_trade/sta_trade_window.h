#pragma once
// "TradeStatWindow" (订单货品分析): goods lines of orders summed by the order and goods
// columns whose tiles the user drags into the grouping and measures areas.
#include <string>
#include <vector>

#include "statistics/common/analysis_window.h"

class CTradeStatWindow : public CAnalysisWindow {
 public:
  static const WindowClassRegistration& Registration();
  CTradeStatWindow() : CAnalysisWindow(sta_analysis::Form::Trade) {}
  ~CTradeStatWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The chosen SKUs' barcodes for the edit; throws on a database failure.
  static std::wstring SpecBarcodes(const std::vector<int>& specIds);

 protected:
  sta_analysis::FilterInput Filter() override;

 private:
  void OnIncludedGoods() { PickGoods(included_, "#edt_inc_goodsspec"); }
  void OnExcludedGoods() { PickGoods(excluded_, "#edt_uinc_goodsspec"); }
  void PickGoods(std::vector<int>& list, const char* edit);

  std::vector<int> included_, excluded_;  // SpecID
};
