#pragma once
// "GoodsDaySendWindow" (发货日报表): one row per send date with its orders and sums; a day
// drills down to its orders within the shops, warehouses and companies of the search.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

class CGoodsDaySendWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsDaySendWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);

  htmlayout::dom::element list_;
};
