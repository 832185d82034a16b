/*
 * Turns three texts from the caller into bound values and pages the list with them once, when the
 * window is created. Values() does the checking without touching the page, and OnCreate() puts the
 * query key in front of its result.
 */
#include "statistics/sales_detail/sales_detail_window.h"

#include <cwchar>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "widgets/fields/order_filter_text.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

const WindowClassRegistration& CSalesDetailWindow::Registration() {
  static const WindowClassRegistration r{"SalesDetailWindow",
                                         "CSalesDetailWindow",
                                         L"statistic/sta_goods/sales_detail.html",
                                         L"销售明细",
                                         1000,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CSalesDetailWindow::~CSalesDetailWindow() = default;

// Needs at least three texts and ignores further ones. A bad time refuses the whole set, while a
// bad id only becomes 0.
std::optional<std::vector<json::value>> CSalesDetailWindow::Values(const std::vector<std::wstring>& texts) {
  if (texts.size() < 3) return std::nullopt;
  const std::wstring id = Trim(texts[0]);
  wchar_t* end = nullptr;
  const long long v = std::wcstoll(id.c_str(), &end, 10);
  // The whole text must be a number that fits a positive int: "42" gives 42, while "42a", "-1" and
  // "3000000000" give 0.
  const int specId = !id.empty() && end && *end == 0 && v > 0 && v <= 0x7fffffff ? static_cast<int>(v) : 0;
  const auto begin = ParseFilterDateTime(Trim(texts[1])), finish = ParseFilterDateTime(Trim(texts[2]));
  if (!begin || !finish) return std::nullopt;
  return std::vector<json::value>{json::value(specId), json::value(qv::Utf8ToWide(*begin)),
                                  json::value(qv::Utf8ToWide(*finish))};
}

void CSalesDetailWindow::OnCreate(void* param) {
  // The cast cannot check its source, so param must be null or point to a vector of std::wstring.
  const auto* texts = static_cast<const std::vector<std::wstring>*>(param);
  const auto values = texts ? Values(*texts) : std::nullopt;
  if (!values) return;
  try {
    // The key comes first, then the values in the order SpecID, TimeBegin, TimeEnd.
    std::vector<json::value> argv{json::value("sales_details__all")};
    argv.insert(argv.end(), values->begin(), values->end());
    if (const auto list = FindCtrl(this, "#sales_detail_list")) list.xcall("page_bind", argv);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

QV_REGISTER_WINDOW(CSalesDetailWindow);
