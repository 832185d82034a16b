#pragma once
// "PurchaseSelectWarehouseWindow": the warehouses of the daily purchase alarm (run
// without a parameter: the choice is stored as the alarm's setting and the alarm is
// opened) or of one purchase order (run with the address of a json map whose
// "WarehouseIDList" holds the current list; the choice goes back there). Ends with 1
// after a confirmed, non-empty choice.
#include <string>

#include "app/registry/window_classes.h"

// Ticks the warehouse boxes under `list` whose ids the comma list names.
void SelectWarehouseRowsByIds(const std::wstring& ids, const htmlayout::dom::element& list);

class CPurchaseSelectWarehouseWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CPurchaseSelectWarehouseWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // Ids of the ticked warehouses joined by ","; empty (after telling why) when an
  // outsourced warehouse is ticked with others.
  std::wstring GetCheckedWarehouseList();

 private:
  void OnSave();
  void FilterWarehouses();
  void CheckSavedWarehouses();
  void OnCancel();

  htmlayout::dom::element list_;
  json::value* map_ = nullptr;
};
