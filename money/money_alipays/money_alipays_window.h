#pragma once
// "MoneyAlipaysWindow" (平台账户明细): the platforms' payment-account lines of a
// period, shop, category and state with their income, expense and net totals; searches
// by payment number, order number or memo, and the export. It changes nothing. A tab;
// no parameter, nothing returned.
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

class CMoneyAlipaysWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CMoneyAlipaysWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // What a search binds: its key and pattern, or a refusal; no key for an unknown kind.
  struct Search {
    const char* key = nullptr;
    std::wstring pattern;
    const wchar_t* refusal = nullptr;
  };
  static Search SearchFor(int type, const std::wstring& typed);

 private:
  void OnFilter();
  void OnShowAll();
  void OnSearch();
  void OnReset();
  void OnAccountTypeChanged();
  void OnViewSource();
  bool OnRowDblClick(const htmlayout::dom::element&, void*) { return true; }
  void OnExport();

  htmlayout::dom::element list_;
};
