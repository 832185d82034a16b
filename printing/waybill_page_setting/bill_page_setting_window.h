#pragma once
// "BillPageSetting": the paper size of the template being designed and the print
// offsets of every printer of the workstation, per logistics company for waybills
// and per printer for all other bills.
#include <tuple>

#include "app/base/base_window_t.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"

// LogisticID (< 1: the offsets of the bills other than waybills), paper width and
// height in millimetres (written back on 确定), and a kind the callers keep for
// themselves.
using PaperSettingRequest = std::tuple<int&, decimal&, decimal&, int&>;

class CBillPageSettingWindow : public CBaseWindowT<PaperSettingRequest> {
 public:
  static const WindowClassRegistration& Registration();
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 protected:
  void OnParams(PaperSettingRequest& request) override;

 private:
  void OnSave();
};
