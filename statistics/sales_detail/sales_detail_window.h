#pragma once
// "SalesDetailWindow" (销售明细): the completed order lines of one SKU within a time range.
// Parameter: a std::vector<std::wstring> of the SKU id, the begin and the end time.
#include <optional>
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/sql/sql_value.h"

class CSalesDetailWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSalesDetailWindow() override;
  void OnCreate(void* param) override;

  // The three bound values (SpecID, TimeBegin, TimeEnd); nothing when a time is no
  // calendar time. A SKU id that is no integer is 0.
  static std::optional<std::vector<json::value>> Values(const std::vector<std::wstring>& texts);
};
