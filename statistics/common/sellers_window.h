#pragma once
// The frame both seller analyses share: reset, search, export and the drill-down of a
// row; each window gives its identity and whether it ranks slow sellers.
#include "app/registry/window_classes.h"
#include "statistics/common/sellers.h"

class CSellerAnalysisWindow : public CBaseWindow {
 public:
  ~CSellerAnalysisWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  explicit CSellerAnalysisWindow(bool slow) : slow_(slow) {}

 private:
  void OnSearch();
  void OnReset();
  void OnExport();
  bool OnRowDoubleClick(const htmlayout::dom::element& he, void* params);

  const bool slow_;
  htmlayout::dom::element list_;
};
