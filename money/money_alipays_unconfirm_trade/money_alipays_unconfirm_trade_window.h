#pragma once
// "MoneyAlipaysUnConfirmTradeWindow" (平台订单确认分析): downloaded platform orders by a
// kind of time, shop, state and their confirmation, booking and rights-protection flags,
// with the filter's totals; the order's detail and account lines, and marking the last
// filter's orders or the ticked ones as booked. A tab; no parameter, nothing returned.
#include <optional>
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

class CMoneyAlipaysUnConfirmTradeWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyAlipaysUnConfirmTradeWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  struct FilterForm {
    std::wstring tradeNo;
    int timeType = 0;  // 0 到账, 1 交易, 2 付款, 3 发货, 4 维权
    std::wstring beginDate, endDate;
    int shop = -1, tradeStatus = -1, confirmed = -1, marked = -1, inRight = -1;
  };
  // The form's condition, every value bound, the end day taken whole; nothing, with the
  // refusal, when a date is missing or is no date.
  static std::optional<db::SqlFilter> FilterFor(const FilterForm& form, std::wstring& refusal);

  struct Search {
    const char* key = nullptr;
    std::wstring value;
    const wchar_t* refusal = nullptr;
  };
  static Search SearchFor(int type, const std::wstring& typed);

 private:
  void OnFilter();
  void OnShowAll();
  void OnSearch();
  void OnReset();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnViewOrder();
  void OnViewAccountLines();
  void OnMarkFilterBooked();
  void OnMarkSelectedBooked();
  void OnExport();
  void ShowFilterTotals(const db::SqlFilter& filter);
  void TellMarked(bool done, bool unknown);

  htmlayout::dom::element list_;
  db::SqlFilter lastFilter_;
};
