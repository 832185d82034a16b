#pragma once
// "HistoryConfigWindow": starts an order archive run on the server (SP_HISTORY_DATA)
// outside working hours after two confirmations, and lists the earlier runs. A tab
// of the main window; no parameter.
#include "app/registry/window_classes.h"

class CHistoryConfigWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CHistoryConfigWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnArchive();

  htmlayout::dom::element logList_;
};
