#pragma once
// "TradeStatWindow" (订单货品分析): goods lines of orders summed by the order and goods
// columns whose tiles the user drags into the grouping and measures areas.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"

class CTradeStatWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CTradeStatWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The chosen SKUs' barcodes for the edit; throws on a database failure.
  static std::wstring SpecBarcodes(const std::vector<int>& specIds);

 private:
  void OnQuery();
  void OnExport();
  void OnIncludedGoods() { PickGoods(included_, "#edt_inc_goodsspec"); }
  void OnExcludedGoods() { PickGoods(excluded_, "#edt_uinc_goodsspec"); }
  void PickGoods(std::vector<int>& list, const char* edit);
  void OnSaveGroup();
  bool OnRestoreGroup(const htmlayout::dom::element& span, void*);
  bool OnDeleteGroup(const htmlayout::dom::element& del, void*);

  htmlayout::dom::element filterTags_;
  std::vector<int> included_, excluded_;  // SpecID
};
