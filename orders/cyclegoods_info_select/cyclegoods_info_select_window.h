#pragma once
// "CycleGoodsInfoSelectWindow": picks periodic goods for a periodic order. Run modally
// with a std::vector<json::value>*; on 保存 it appends one map per checked row
// ({CycleID, CycleNO, CycleName, nGoodsType}) and ends with 1.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CCycleGoodsInfoSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CCycleGoodsInfoSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnShowAll();
  bool OnGoodsRowClick(const htmlayout::dom::element& row, void* params);
  void OnSave();

  htmlayout::dom::element goodsList_;
  std::vector<json::value>* chosen_ = nullptr;
};
