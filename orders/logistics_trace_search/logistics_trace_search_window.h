#pragma once
// "LogisticsTraceSearchWindow": the parcel trace of a platform order as the server's
// logistics service answers it. Run modally with a map {TradeNO2, ShopID}; returns
// nothing and closes itself with 1 after any failure.
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"

class CLogisticsTraceSearchWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;

 private:
  void Fail(const std::wstring& message);

  json::value param_, answer_;
};
