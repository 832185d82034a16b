#pragma once
// "LogisticTraceOuterWindow": the route of a waybill number of a logistics company
// as the server's print service answers it. Run modally with a map {logisticid,
// postid}; returns nothing and closes itself with 1 after any failure.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CLogisticTraceOuterWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;

 private:
  void Fail(const std::wstring& message, bool owned = true);

  json::value param_, answer_;
};
