#pragma once
// "WarehouseSpecSelectWindow": SKUs with a stock row in one warehouse, with their
// stock figures. Run modally with the address of a WarehouseSpecPickParams; result 1
// leaves the chosen SpecIDs in its vector (single mode: exactly one).
#include "app/registry/window_classes.h"
#include "db/sql/sql_filter.h"
#include "services/goods_utils/picker_params.h"

class CWarehouseSpecSelectWindow : public CBaseWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CWarehouseSpecSelectWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

 private:
  void ShowAll();
  void OnWarehouseChanged();
  void OnSearch();
  void OnTreeChanged(const char* tree, const char* column);
  void OnClassChanged() { OnTreeChanged("#tr_class", "g.ClassID"); }
  void OnBrandChanged() { OnTreeChanged("#tr_brand", "g.BrandID"); }
  bool OnSpecDoubleClick(const htmlayout::dom::element& list, void* params);
  bool OnChosenDoubleClick(const htmlayout::dom::element& list, void* params);
  void OnAdd();
  void Take(const std::vector<htmlayout::dom::element>& rows);
  void AddChosen(const htmlayout::dom::element& source);
  void OnDelete();
  void OnClear();
  void OnSave();

  WarehouseSpecPickParams* params_ = nullptr;
  bool multi_ = false;
  int warehouseId_ = 0;
  htmlayout::dom::element specList_, chosenList_;
};
