#pragma once
// "SellBackDetailWindow" (售后退货明细账): the goods lines of returns and exchanges with
// their stocked-in counts, a totals line counting each return's money once, and the
// return opened by a double click.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace sellback_detail {

// An export cell: names for ids, texts for statuses, anything else as shown.
std::wstring ExportCell(const std::wstring& field, const std::wstring& value);

}  // namespace sellback_detail

namespace db {
class SqlFilter;
}

class CSellBackDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSellBackDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnBrand();
  void OnClass();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const db::SqlFilter& filter);

  htmlayout::dom::element list_;
  std::vector<int> brands_, classes_;
};
