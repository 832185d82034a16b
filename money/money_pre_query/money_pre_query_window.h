#pragma once
// "MoneyPreQueryWindow" (预收/付款查询): the advance money counterparts paid in or were
// paid, one row per movement with the bill that moved it; "MoneyPreDetailWindow"
// (预收/付款明细, money/money_pre_detail/) is the same list over the uses of advances
// against dues. Both only read: filter, search, totals, export, the bill behind a row.
// Tabs of the main window; no parameter, nothing returned.
#include <string>

#include "app/registry/window_classes.h"
#include "app/base/embedded_window.h"
#include "db/sql/sql_filter.h"
#include "money/common/money_list_frame.h"
#include "platform/htmlayout/dom.h"

class CMoneyPreQueryWindow : public CEmbeddedWindow {
 public:
  // The statement keys of one member of the family.
  struct Keys {
    const char* all;
    const char* filter;  // $WHERE$
    const char* sums;    // $WHERE$
    money_list::SearchKeys search;
    bool billDetail;  // 收支明细 and the double click open the receipt or payment bill
  };
  static const WindowClassRegistration& Registration();
  CMoneyPreQueryWindow();
  explicit CMoneyPreQueryWindow(const Keys& keys) : keys_(keys) {}
  ~CMoneyPreQueryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The filter of the totals: the last filter's, empty after show all.
  const db::SqlFilter& Condition() const { return condition_; }

 private:
  void Say(const std::wstring& text);
  void BindList(const char* key, const std::vector<json::value>& values = {});
  void ShowFilterTotals();
  void OnCustomerTypeChanged();
  void OnPickCounterpart();
  void OnFilter();
  void OnReset();
  void OnSearch();
  void OnShowAll();
  void OnInOutDetail();
  bool OnRowDblClick(const htmlayout::dom::element& list, void* params);
  void OnLinkedOperation();
  void OnExport();

  const Keys keys_;
  htmlayout::dom::element list_;
  db::SqlFilter condition_;
};
