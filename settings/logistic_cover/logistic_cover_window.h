#pragma once
// "LogisticCoverWindow": which companies deliver to a district and which addresses
// there they do not reach, the caller's company marked. Run modally by the order review
// and the logistics matching with a LogisticCoverParams block; read only.
#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "services/trade_utils/order_dialog_params.h"

class CLogisticCoverWindow : public CBaseWindowT<LogisticCoverParams> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(LogisticCoverParams& params) override;
};
