#pragma once
// The live staff rankings of 实时看板: one list ranking today's staff, bound again every
// five minutes by a timer of the UI thread; the warehouse views sort by orders or goods
// from their context menu, and each sort starts the five minutes again.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/win/win.h"

class CLiveRankingWindow : public CBaseWindow {
 public:
  static constexpr win::UINT kRefreshMs = 300000;

  ~CLiveRankingWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const std::wstring& SortField() const { return sortField_; }
  win::UINT RefreshTimer() const { return timer_; }

 protected:
  virtual const char* ListSelector() const = 0;
  // The statement of a sort field ("TradeCount" or "GoodsCount").
  virtual const char* KeyFor(const std::wstring& sortField) const = 0;
  // Whether the page offers the sort menu.
  virtual bool Sortable() const { return true; }

 private:
  void Refresh();
  void StartTimer();
  bool OnSort(const htmlayout::dom::element& he, void* params);

  std::wstring sortField_ = L"TradeCount";
  htmlayout::dom::element list_;
  win::UINT timer_ = 0;
};
