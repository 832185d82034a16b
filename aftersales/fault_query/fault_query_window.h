#pragma once
// "FaultQueryWindow" (追责查询): every fault, filtered, edited, cancelled and exported,
// with the fault templates of each source kind. A tab of the main window.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

namespace fault_query {

// The filter panel as read from the page (texts trimmed).
struct FilterForm {
  std::wstring begin, end;
  int sourceType = -1, faultType = 0, manType = 0, canceled = -1;
  std::wstring faultMan, sourceNo, moneyFrom, moneyTo;
};

// The list's statement key and its filter, every value bound; empty `refusal` when
// it may be shown.
struct FilterOutcome {
  std::wstring refusal;
  const char* key = nullptr;
  db::SqlFilter filter;
};
FilterOutcome BuildFaultFilter(const FilterForm& form);

}  // namespace fault_query

class CFaultQueryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CFaultQueryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  htmlayout::dom::element CheckedRow() const;
  void Say(const std::wstring& text);
  void OnRowClick();
  void OnRowDblClick();
  void OnFilter();
  void OnReset();
  void OnShowAll();
  void OnCancelFault();
  void OnExport();
  void OnModify();
  void OnRelatedBusiness();
  bool OnRuleItem(const htmlayout::dom::element& he, void* params);

  htmlayout::dom::element list_, info_;
};
