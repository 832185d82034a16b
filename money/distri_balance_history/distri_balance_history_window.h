#pragma once
// "DistriBalanceHistoryWindow" (分销商结算历史), a tab: the distributor settlements,
// newest first, with the lines of the clicked one; searched by receipt or settlement
// number, filtered by settlement time, operator and distributor, exported, and the
// first checked one cancelled on the server. No parameter, no result.
#include <optional>
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CDistriBalanceHistoryWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistriBalanceHistoryWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // The search's condition (text and values bound), or the refusal in `refusal`;
  // neither for a kind that searches nothing.
  static std::optional<db::SqlFilter> SearchCondition(int kind, const std::wstring& text,
                                                      const wchar_t*& refusal);
  // The filter's condition over the settlement time (whole end day), operator and
  // distributor (-1 adds nothing), or the refusal.
  static std::optional<db::SqlFilter> FilterCondition(const std::wstring& start, const std::wstring& end,
                                                      int operatorId, int distributorId,
                                                      const wchar_t*& refusal);

 private:
  void OnSearch();
  void OnShowAll();
  void OnFilter();
  void OnReset();
  void OnExport();
  bool OnRowClick(const htmlayout::dom::element& row, void* params);
  void OnCancelSettlement();
  void SetDefaultPeriod();
  void Say(const std::wstring& text);

  htmlayout::dom::element orders_;
  htmlayout::dom::element details_;
};
