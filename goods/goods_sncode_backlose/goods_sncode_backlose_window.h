#pragma once
// "GoodsSncodeBackLoseWindow" (返厂丢失): takes warehouse SN codes out of a warehouse as
// returned to the factory or lost. Parameter: none, or the address of a
// std::vector<std::wstring> of codes to stage at once. Result 1 once a save reached
// the push to the outer warehouse, whatever the push answered.
#include "app/registry/window_classes.h"

class CGoodsSncodeBackLoseWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsSncodeBackLoseWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void BindList();
  void OnImport();
  void OnClear();
  void OnSave();

  htmlayout::dom::element list_;
};
