#pragma once
// "TradeSimpleGoodsSelectWindow": the goods-summary condition groups and their
// conditions; creates, changes and deletes them and returns the chosen group.
// Parameter: SimpleGoodsPickParams (optional: from the menu it works on its own).
#include <map>
#include <string>

#include "app/registry/window_classes.h"
#include "services/trade_utils/order_dialog_params.h"

class CTradeSimpleGoodsSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void ShowTitle(const std::wstring& name);
  void OnNewClass();
  void OnModClass();
  void OnDelClass();
  void OnNewType();
  bool OnModType();
  void OnDelType();
  bool OnClassClick(const htmlayout::dom::element& he, void* params);
  void OnClear();
  bool OnChoose();

  htmlayout::dom::element classList_;
  htmlayout::dom::element typeList_;
  SimpleGoodsPickParams* params_ = nullptr;
  SimpleGoodsPickParams own_;
  std::map<int, std::wstring>* map_ = nullptr;  // the caller's, or ownMap_
  std::map<int, std::wstring> ownMap_;
  int classId_ = 0;
};
