#pragma once
// "CBillFieldMapWindow" (数值关联): other captions for the fields and columns of a
// bill template. The caller hands the address of its list; the dialog writes only
// the new captions back, row by row.
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/registry/window_classes.h"

struct BillFieldCaption {
  std::wstring caption;     // as the canvas shows it
  std::wstring newCaption;  // filled by the caller with the caption when none other yet
};

class CBillFieldMapWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void FillFieldCaptionList();
  void OnConfirm();
  void OnCancel();

  htmlayout::dom::element list_;
  std::vector<BillFieldCaption>* captions_ = nullptr;
};
