#pragma once
// "LogisticSynDetailWindow" (修改物流): the logistics company and waybill number of the
// system order linked to one platform order. Run modally with a std::wstring* holding
// the platform order's BillID; 1 after a save or when nothing changed, 2 when
// cancelled. A saved change puts the platform order back to sync state 0. Not
// registered as "LogisticDetailWindow": the base settings open that name as the
// company editor with an int*, which this dialog would read as a text.
#include <string>

#include "app/registry/window_classes.h"

class CLogisticDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSave();
  void OnCancel();

  std::wstring billId_;
  int logisticId_ = 0;
  std::wstring postId_;
};
