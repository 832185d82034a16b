#pragma once
// "PurchaseReturnCheckWindow" (退货验货): the lines of one return (a value map
// {"OrderID", "OrderNO"}) counted by scanning or by hand; marks the return checked
// when every line's count matches. Ends with 1 once checked. Counts are not stored.
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

class CPurchaseReturnCheckWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseReturnCheckWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void LoadLines();
  std::vector<htmlayout::dom::element> Lines() const;
  void OnScan();
  void OnCopyCounts();
  void OnSave();
  bool OnCountLeft(const htmlayout::dom::element& edit, void* params);
  void OnClose() { CloseWithResult(this, 2); }

  int orderId_ = 0;
  htmlayout::dom::element list_;
};
