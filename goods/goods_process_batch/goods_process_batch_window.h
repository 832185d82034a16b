#pragma once
// "GoodsProcessBatchWindow" (批量加工): runs up to a hundred processing templates at once,
// run modally by the template list with a std::vector<int>* of ProcessIDs (copied at
// creation). Each plan is checked and run in its own transaction; plans that went
// through leave the page, the refusals are listed. No result.
#include <vector>

#include "app/registry/window_classes.h"

class CGoodsProcessBatchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CGoodsProcessBatchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnStart();

  htmlayout::dom::element list_;
  std::vector<int> ids_;
};
