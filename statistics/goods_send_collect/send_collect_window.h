#pragma once
// "SendCollectWindow" (发货汇总账): shipped orders of a send-time range per shop, warehouse
// or company, with a sum row; a group drills down by the grouping and range that made it.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace send_collect {

// The drill-down column of a grouping (1 shop, 2 warehouse, 3 company), else nullptr.
const char* GroupColumn(int grouping);

}  // namespace send_collect

class CSendCollectWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSendCollectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnReset();
  void OnExport();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);

  htmlayout::dom::element list_;
  int grouping_ = 0;
  std::string begin_, end_;
};
