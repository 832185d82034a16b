#pragma once
// "SchedulesWindow" (待办事项): how much work waits in each queue, counted by three
// statements run one after another from the UI thread's timers; a count opens its
// queue's window through the main menu's item, under the item's right.
#include <string>

#include "app/registry/window_classes.h"
#include "platform/win/win.h"

class CSchedulesWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  // The count statements: purchase and others (types 1-8), returns and stock (1-7),
  // orders (1-6); each row is (CountType, RecordCount).
  static const char* const kCountSql[3];
  // When each statement runs after a refresh, in ms.
  static constexpr win::UINT kCountDelayMs[3] = {10, 100, 200};

  ~CSchedulesWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  win::UINT AutoRefreshTimer() const { return timer_; }

 private:
  void RefreshAll();
  void Count(int statement);
  void Show(const char* selector, const std::wstring& text);
  bool OnOpenQueue(const htmlayout::dom::element& he, void* params);
  void OnSettlement();
  void OnAutoRefresh();

  win::UINT timer_ = 0;
  // The pending counts of the last refresh, killed with the window.
  win::UINT countTimers_[3] = {0, 0, 0};
};
