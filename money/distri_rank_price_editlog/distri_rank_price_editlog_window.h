#pragma once
// "DistriRankPriceEditlogWindow" (价格修改日志), a tab: every logged change of a rank
// price, newest first, searched by merchant code or filtered by period, operator and
// rank. It changes nothing.
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CDistriRankPriceEditlogWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistriRankPriceEditlogWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The filter panel's condition: dates parsed and bound (the end through its whole
  // day), operator and rank unless -1. Throws OrderFilterStop for a date that is none.
  static db::SqlFilter PanelFilter(const std::wstring& begin, const std::wstring& end, int operatorId, int rankId);

 private:
  void OnSearch();
  void OnShowAll();
  void OnFilter();
  void OnResetFilter();
  void OnExport();
  void SetDefaultPanel();

  htmlayout::dom::element list_;
};
