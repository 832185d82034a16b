#pragma once
// "ClassBrandSelectWindow": one goods class and one brand, each with its sub-tree, to
// filter goods by. Run modally with the address of a ClassBrandPickParams ("ClassID"
// and "BrandID" -> std::vector<int>), which it empties at opening; 保存 fills each
// list (0 alone: all; -1 alone: none; else the node and every node below it) and ends
// with 1. Closing gives 2 with both lists empty.
#include <vector>

#include "app/registry/window_classes.h"

class CClassBrandSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CClassBrandSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  std::vector<int>* classIds_ = nullptr;
  std::vector<int>* brandIds_ = nullptr;
};
