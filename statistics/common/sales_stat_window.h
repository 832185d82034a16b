#pragma once
// The daily and monthly sales reports: one shop drop-down, a range, a list grouped by
// day or month over g_sta_daysell and one totals line over the list's scope.
#include <optional>
#include <string>

#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "statistics/common/sales_scope.h"

class CSalesStatWindow : public CEmbeddedWindow {
 public:
  ~CSalesStatWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  // The registry name, whose page rights guard the cost columns.
  virtual const char* WindowName() const = 0;
  virtual const char* ListKey() const = 0;
  // " GROUP BY ... ORDER BY ..." of the list.
  virtual const char* Grouping() const = 0;
  // The range of the filter bar as [begin, end) dates, or a refusal shown to the user.
  virtual std::optional<std::pair<std::string, std::string>> ReadRange(std::wstring& refusal) = 0;
  // Show all's range: empty sides leave it open.
  virtual std::pair<std::string, std::string> WholeRange() const = 0;
  virtual void WriteDefaultRange() = 0;

  // Binds the list and fills the totals over one scope.
  void ShowScope(const db::SqlFilter& scope);
  void OnSearch();
  void OnReset();
  void OnShowAll();
  void OnExport();

  htmlayout::dom::element list_, shops_;
};
