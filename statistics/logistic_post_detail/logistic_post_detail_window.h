#pragma once
// "LogisticPostDetailWindow" (物流追踪明细账): the tracked waybills with their orders over a
// range of the chosen time, their tracking status and history; works only while the
// server's tracking switch is on.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace db {
class SqlFilter;
}

class CLogisticPostDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CLogisticPostDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnSeeTel();
  void OnHistory();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const db::SqlFilter& filter);

  htmlayout::dom::element list_;
};
