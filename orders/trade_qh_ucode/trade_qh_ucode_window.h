#pragma once
// "TradeQhUcodeWindow": the unique codes of futures orders by state or search, the
// log of a clicked code, export, batch invalidation and the code's order; a tab of
// the main window (订  单 > 期货订单 > 期货唯一码管理), without parameter or result.
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"

class CTradeQhUcodeWindow : public CBaseWindow {
 public:
  ~CTradeQhUcodeWindow() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void Fill(const db::SqlFilter& condition);
  htmlayout::dom::element FirstSelected() const;
  void OnSearch();
  void OnCancelSearch();
  bool OnRowClick(const htmlayout::dom::element& row);
  void OnStatusChanged();
  void OnExport();
  void OnInvalidate();
  void OnOpenOrder();

  htmlayout::dom::element list_;
  htmlayout::dom::element log_;
};
