#pragma once
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "statistics/common/performance.h"

// Per user, the orders whose waybill and delivery note they printed; a row's context
// menu lists the orders behind either count.
class CPrinterPerformanceWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPrinterPerformanceWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  const sta_perf::Scope& LastScope() const { return scope_; }

 private:
  void OnFilter();
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnWaybills() { Drill(true); }
  void OnNotes() { Drill(false); }
  void Drill(bool waybills);
  void Bind(const sta_perf::Scope& scope);

  htmlayout::dom::element list_;
  sta_perf::Scope scope_;
};
