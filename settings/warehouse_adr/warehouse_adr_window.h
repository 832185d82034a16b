#pragma once
// "WarehouseAdrWindow": the address-to-warehouse rules the server applies when it
// refreshes an order's warehouse by address. Opened from the warehouse catalogue;
// rules are added and edited in "WarehouseAdrDetailWindow", disabled and enabled here.
#include "app/registry/window_classes.h"

class CWarehouseAdrWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void OnNew();
  void OnModify();
  bool OnRowDoubleClick(const htmlayout::dom::element& row);
  void OnBlock();
  void OnUnblock();
  void OnSearch();
  void OnCancelSearch();
  void Edit();
  void SetBlocked(int value);
  void Refresh();
  void BindAll();

  htmlayout::dom::element list_;
};
