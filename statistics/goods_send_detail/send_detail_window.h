#pragma once
// "SendDetailWindow" (发货明细账): the shipped orders of a time range of the chosen kind,
// narrowed by shops, warehouses, companies, province and city, with their totals.
#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"

namespace db {
class SqlFilter;
}

class CSendDetailWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CSendDetailWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnSearch();
  void OnShowAll();
  void OnReset();
  void OnExport();
  void OnSeeTel();
  void OnProvince();
  bool OnRowDblClick(const htmlayout::dom::element& he, void* params);
  void Bind(const db::SqlFilter& filter);

  htmlayout::dom::element list_;
  bool rightsLimited_ = false;
};
