#pragma once
// "SellBackAnalysisWindow" (退换统计分析): returns of a period summed per shop, order
// salesman, reason or registering user; a group lists its returns, and a return opens.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace sellback_analysis {

// The group statement of a grouping (0-3; any other the shop's).
const char* GroupKey(int grouping);

}  // namespace sellback_analysis

class CSellBackAnalysisWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellBackAnalysisWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(int grouping, int status, const std::string& begin, const std::string& end);

  htmlayout::dom::element list_;
};
